// Profile values under any hive, key paths and trees, the write probe, the
// key object, the folder picker and the folder utilities.
#include "ResEnvTestSupport.h"

#include <RegistryUtil2.h>

#include <afxwin.h>
#include <platform/testing.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using resenv_test::ResEnvTest;

bool KeyExists(HKEY hive, const char* path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(hive, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

class RegistryUtilTest : public ResEnvTest {};

TEST_F(RegistryUtilTest, ProfileValuesUnderEveryHive) {
    // The current user's values are the application's profile.
    for (HKEY hive : {static_cast<HKEY>(nullptr), HKEY_CURRENT_USER}) {
        EXPECT_TRUE(CRegistryUtil2::WriteProfileStringA("options", "CDDrive", "D:", hive));
        EXPECT_TRUE(CRegistryUtil2::WriteProfileInt("options", "maximize", 1, hive));
    }
    EXPECT_EQ(std::string(app.GetProfileString("options", "CDDrive")), "D:");
    EXPECT_EQ(CRegistryUtil2::GetProfileIntA("options", "maximize", 0), 1u);

    // Another hive: the same relative key, below "Software".
    EXPECT_EQ(std::string(CRegistryUtil2::GetProfileStringA("options", "CDDrive", "none", HKEY_LOCAL_MACHINE)),
              "none");
    EXPECT_EQ(CRegistryUtil2::GetProfileIntA("options", "maximize", 7, HKEY_LOCAL_MACHINE), 7u);
    EXPECT_TRUE(CRegistryUtil2::WriteProfileStringA("options", "CDDrive", "E:", HKEY_LOCAL_MACHINE));
    EXPECT_TRUE(CRegistryUtil2::WriteProfileInt("options", "maximize", -2, HKEY_LOCAL_MACHINE));
    const std::string key = "Software\\" + RegistryRoot() + "\\" + kProfile + "\\options";
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, key.c_str()));
    EXPECT_EQ(std::string(CRegistryUtil2::GetProfileStringA("options", "CDDrive", "", HKEY_LOCAL_MACHINE)), "E:");
    EXPECT_EQ(static_cast<int>(CRegistryUtil2::GetProfileIntA("options", "maximize", 0, HKEY_LOCAL_MACHINE)), -2);
    // A number read as text, or text read as a number, gives the default.
    EXPECT_EQ(std::string(CRegistryUtil2::GetProfileStringA("options", "maximize", "d", HKEY_LOCAL_MACHINE)), "d");
    EXPECT_EQ(CRegistryUtil2::GetProfileIntA("options", "CDDrive", 5, HKEY_LOCAL_MACHINE), 5u);
    // The user's profile is untouched.
    EXPECT_EQ(std::string(app.GetProfileString("options", "CDDrive")), "D:");
}

TEST_F(RegistryUtilTest, KeyPathsAndTrees) {
    EXPECT_FALSE(CRegistryUtil2::EnsureRegistryKeyExists(HKEY_LOCAL_MACHINE, ""));
    EXPECT_TRUE(CRegistryUtil2::EnsureRegistryKeyExists(HKEY_LOCAL_MACHINE, "One\\Two\\Three"));
    for (const char* level : {"One", "One\\Two", "One\\Two\\Three"}) EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, level));
    EXPECT_TRUE(CRegistryUtil2::EnsureRegistryKeyExists(HKEY_LOCAL_MACHINE, "One\\Two"));  // already there

    EXPECT_TRUE(CRegistryUtil2::EnsureRegistryKeyExists(HKEY_LOCAL_MACHINE, "One\\Two\\Four\\Five"));
    EXPECT_EQ(CRegistryUtil2::DelRegTree(HKEY_LOCAL_MACHINE, "One\\Two"), ERROR_SUCCESS);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "One\\Two"));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "One"));
    EXPECT_EQ(CRegistryUtil2::DelRegTree(HKEY_LOCAL_MACHINE, "Missing"), ERROR_FILE_NOT_FOUND);

    CKvRegKey root;
    ASSERT_EQ(root.Create(HKEY_CURRENT_USER, "Tree"), ERROR_SUCCESS);
    EXPECT_EQ(root.SetKeyValue("A\\B", "text", "name"), ERROR_SUCCESS);
    EXPECT_EQ(CKvRegKey::SetValue(root, "C", "other"), ERROR_SUCCESS);
    EXPECT_EQ(root.SetValue(DWORD{42}, "n"), ERROR_SUCCESS);
    DWORD n = 0;
    EXPECT_EQ(root.QueryValue(n, "n"), ERROR_SUCCESS);
    EXPECT_EQ(n, 42u);
    CKvRegKey a;
    ASSERT_EQ(a.Open(root, "A\\B", KEY_READ), ERROR_SUCCESS);
    char text[16] = "";
    DWORD size = sizeof text;
    EXPECT_EQ(a.QueryValue(text, "name", &size), ERROR_SUCCESS);
    EXPECT_EQ(std::string(text), "text");
    EXPECT_EQ(size, 5u);  // with its terminating zero
    a.Close();
    EXPECT_EQ(root.DeleteValue("n"), ERROR_SUCCESS);
    EXPECT_NE(root.DeleteSubKey("A"), ERROR_SUCCESS);  // it has a sub-key
    EXPECT_EQ(root.RecurseDeleteKey("A"), ERROR_SUCCESS);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Tree\\A"));
    EXPECT_EQ(root.DeleteSubKey("C"), ERROR_SUCCESS);

    HKEY raw = root.Detach();
    EXPECT_EQ(static_cast<HKEY>(root), nullptr);
    root.Attach(raw);  // closed by the destructor
}

// The probe deletes and makes its key afresh, so a key of that name left
// in place shows that the answer came from the cache.
TEST_F(RegistryUtilTest, WriteProbeIsCachedUnlessForced) {
    const char* probe = "kvtestkey010303.document";
    auto plant = [&] {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, probe, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    };
    EXPECT_TRUE(CRegistryUtil2::CanWriteToRegistry(TRUE));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, probe));  // removed again
    plant();
    EXPECT_TRUE(CRegistryUtil2::CanWriteToRegistry(FALSE));
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, probe));  // answered from the cache
    EXPECT_TRUE(CRegistryUtil2::CanWriteToRegistry(TRUE));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, probe));

    // The other class keeps a cache of its own, not probed yet.
    plant();
    EXPECT_TRUE(CRegistryWriteTest::CanWriteToRegistry(FALSE));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, probe));
    plant();
    EXPECT_TRUE(CRegistryWriteTest::CanWriteToRegistry(FALSE));
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, probe));
}

TEST_F(RegistryUtilTest, FolderUtilities) {
    Write("tree/a/b/file.txt", "x");
    Write("tree/top.txt", "y");
    CKvDirUtil::DeleteDirectoryRecursively((Path("tree") + "\\").c_str());
    EXPECT_FALSE(std::filesystem::exists(Path("tree")));
    CKvDirUtil::DeleteDirectoryRecursively(Path("missing").c_str());  // nothing to do

    struct Drive {
        int index;
        CKvDirUtil::DRIVE_TYPE type;
    } drives[] = {{2, CKvDirUtil::driveFixed}, {26, CKvDirUtil::driveNone}, {-1, CKvDirUtil::driveNone}};
    for (const Drive& d : drives) EXPECT_EQ(CKvDirUtil::GetDriveTypeEx(d.index), d.type) << d.index;

    struct Parent {
        const char* path;
        const char* parent;
    } parents[] = {{"C:\\a\\b.txt", "C:\\a\\"}, {"C:\\a\\", "C:\\a\\"}, {"/x/y", "/x/"}, {"b.txt", ""}};
    for (const Parent& p : parents) EXPECT_EQ(std::string(CKvDirUtil::GetParentFolder(p.path)), p.parent) << p.path;
}

TEST_F(RegistryUtilTest, FolderPicker) {
    std::filesystem::create_directories(Path("pick/me"));
    platform::testing::PushBrowseFolderAnswer(Path("pick/me"));
    EXPECT_EQ(std::string(CBrowseForFolder::Browse(nullptr, "Select Folder")), Path("pick/me"));
    const auto records = platform::testing::RecordedCommonDialogs();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().kind, platform::testing::CommonDialogKind::BrowseFolder);
    EXPECT_EQ(records.back().flags & BIF_RETURNONLYFSDIRS, static_cast<DWORD>(BIF_RETURNONLYFSDIRS));
    platform::testing::PushBrowseFolderCancel();
    EXPECT_EQ(std::string(CBrowseForFolder::Browse(nullptr, "Select Folder")), "");
    platform::testing::ClearRecordedCommonDialogs();
}

}  // namespace
