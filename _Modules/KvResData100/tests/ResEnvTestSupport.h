// What the shared-services tests of the installation and its folders
// share: a folder of the test's own holding the user's home, XDG folders,
// temporary folder and both registry hives, and an application whose
// profile lives under the installation's registry root.
#pragma once
#include <platform/registry_testing.h>
#include <platform/test_folder.h>
#include <platform/testing.h>

#include <MsiInterface.h>

#include <afxwin.h>
#include <winreg.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace resenv_test {

class ResEnvTest : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        for (const char* folder : {"home/Documents", "data", "config", "tmp", "registry", "machine", "windows"})
            std::filesystem::create_directories(Path(folder));
        SetEnv("HOME", Path("home").c_str());
        SetEnv("XDG_DATA_HOME", Path("data").c_str());
        SetEnv("XDG_CONFIG_HOME", Path("config").c_str());
        SetEnv("TMPDIR", Path("tmp").c_str());
        SetEnv("CVDESK_REGISTRY_DIR", Path("registry").c_str());
        SetEnv("CVDESK_MACHINE_REGISTRY_DIR", Path("machine").c_str());
        SetEnv("CVDESK_WINDOWS_DIR", Path("windows").c_str());
        PlatformRegistryReset();
        app.SetRegistryKey(CMsiInterface::GetMsiInterface().GetParam(CMsiInterface::paramRegistryRoot));
        platform::testing::ClearRecordedMessageBoxes();
    }
    void TearDown() override {
        PlatformRegistryReset();
        TestFolder::TearDown();
        PlatformRegistryReset();
    }

    static std::string RegistryRoot() {
        return std::string(CMsiInterface::GetMsiInterface().GetParam(CMsiInterface::paramRegistryRoot));
    }

    // Writes a value of the policies key under the hive.
    static void SetPolicy(HKEY hive, const char* name, const void* data, DWORD size, DWORD type) {
        const std::string key = "Software\\Policies\\" + RegistryRoot() + "\\" + kProfile + "\\options";
        HKEY handle = nullptr;
        ASSERT_EQ(RegCreateKeyExA(hive, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(handle, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(handle);
    }
    static void SetPolicy(HKEY hive, const char* name, const char* text) {
        SetPolicy(hive, name, text, static_cast<DWORD>(std::strlen(text) + 1), REG_SZ);
    }

    static constexpr const char* kProfile = "CvDesk";
    CWinApp app{kProfile};
};

}  // namespace resenv_test
