// HKEY_CLASSES_ROOT over the user's classes and the machine's (read-only).
#include "RegistryFixture.h"

#include <vector>

namespace {

// Builds two layers of HKEY_CLASSES_ROOT and checks how lookups and writes pass between them.
// SetUp first makes the machine folder the main registry folder and fills it, then switches back
// to the user's folder and names the machine folder through a second variable. Each switch is
// followed by PlatformRegistryReset, so the next call works from the new folders. Read then looks
// up default strings through the combined view, and the second test finally reads the machine's
// file by itself to see that it did not change.
class MachineClassesTest : public RegistryTest {
protected:
    void SetUp() override {
        // The base SetUp has to come first because it makes dir_, in which the machine folder is
        // placed.
        RegistryTest::SetUp();
        machine_ = dir_ + "/machine";
        std::filesystem::create_directories(machine_);
        // The machine's classes, written as a registration would write them.
        setenv("CVDESK_REGISTRY_DIR", machine_.c_str(), 1);
        PlatformRegistryReset();
        HKEY key = nullptr;
        // {M} exists only on the machine's side, while Shared is made on both sides with different
        // strings, so a read shows which layer answered.
        ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "CLSID\\{M}\\InprocServer32", 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        SetString(key, "machine.so");
        RegCloseKey(key);
        ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "Shared", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        SetString(key, "machine");
        RegCloseKey(key);
        // Filling the folder may leave a lock file. It is removed here so that a lock found later
        // can only come from use as the machine layer.
        std::filesystem::remove(machine_ + "/classes_root.reg.lock");
        // The user's own classes, with the machine folder beside them.
        setenv("CVDESK_REGISTRY_DIR", dir_.c_str(), 1);
        setenv("CVDESK_MACHINE_REGISTRY_DIR", machine_.c_str(), 1);
        PlatformRegistryReset();
        // This also gives the user's file a CLSID key of its own, which a test needs to search
        // below a key present in both layers.
        ASSERT_EQ(
            RegCreateKeyExA(HKEY_CLASSES_ROOT, "CLSID\\{U}", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        RegCloseKey(key);
        ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "Shared", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        SetString(key, "user");
        RegCloseKey(key);
    }
    void TearDown() override {
        // The variable belongs to the whole process and would otherwise give later tests a machine
        // layer.
        unsetenv("CVDESK_MACHINE_REGISTRY_DIR");
        RegistryTest::TearDown();
    }
    static void SetString(HKEY key, const char* text) {
        // The null name selects the key's default value, and the size counts the terminator:
        // "user" is stored as 5 bytes.
        RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                       static_cast<DWORD>(strlen(text) + 1));
    }
    static std::string Read(HKEY root, const char* path) {
        char buffer[64] = {};
        DWORD size = sizeof buffer;
        if (RegGetValueA(root, path, nullptr, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS) return "<none>";
        return buffer;
    }
    std::string machine_;
};

TEST_F(MachineClassesTest, KeysMissingFromTheUsersClassesAreFoundInTheMachines) {
    EXPECT_EQ(Read(HKEY_CLASSES_ROOT, "CLSID\\{M}\\InprocServer32"), "machine.so");
    EXPECT_EQ(Read(HKEY_CLASSES_ROOT, "Shared"), "user") << "the user's key hides the machine's";
    // Below a key the user's file has, by a handle of it.
    HKEY clsid = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, &clsid), ERROR_SUCCESS);
    // The handle belongs to the user's CLSID, which has {U} but not {M}. The relative lookup must
    // still continue in the machine's CLSID.
    EXPECT_EQ(Read(clsid, "{M}\\InprocServer32"), "machine.so");
    RegCloseKey(clsid);
    EXPECT_EQ(Read(HKEY_CLASSES_ROOT, "CLSID\\{Nowhere}"), "<none>");
    // Other roots have no machine fallback.
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "CLSID\\{M}\\InprocServer32"), "<none>");
}

TEST_F(MachineClassesTest, MachineKeysOpenReadOnlyAndWritesGoToTheUsersFile) {
    HKEY machineKey = nullptr;
    // Opening with full access succeeds although the key is read-only; the denial comes from the
    // writing calls that follow.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID\\{M}", 0, KEY_ALL_ACCESS, &machineKey), ERROR_SUCCESS);
    const char text[] = "changed";
    EXPECT_EQ(RegSetValueExA(machineKey, "x", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text),
              ERROR_ACCESS_DENIED);
    HKEY sub = nullptr;
    EXPECT_EQ(RegCreateKeyExA(machineKey, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyA(machineKey, "InprocServer32"), ERROR_ACCESS_DENIED);
    RegCloseKey(machineKey);
    EXPECT_FALSE(std::filesystem::exists(machine_ + "/classes_root.reg.lock")) << "the machine folder is only read";

    // Creating the path through HKEY_CLASSES_ROOT makes the user's own key,
    // which from then on hides the machine's.
    HKEY user = nullptr;
    // The path already exists in the machine's layer, yet create must not return that read-only
    // key, or the SetString after it would have no effect.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "CLSID\\{M}\\InprocServer32", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &user, nullptr),
              ERROR_SUCCESS);
    SetString(user, "user.so");
    RegCloseKey(user);
    EXPECT_EQ(Read(HKEY_CLASSES_ROOT, "CLSID\\{M}\\InprocServer32"), "user.so");
    // The machine folder becomes the main one and the second layer is switched off, so the last
    // read sees that file without the user's key in front.
    setenv("CVDESK_REGISTRY_DIR", machine_.c_str(), 1);
    unsetenv("CVDESK_MACHINE_REGISTRY_DIR");
    PlatformRegistryReset();
    EXPECT_EQ(Read(HKEY_CLASSES_ROOT, "CLSID\\{M}\\InprocServer32"), "machine.so") << "the machine's file is unchanged";
}

}  // namespace
