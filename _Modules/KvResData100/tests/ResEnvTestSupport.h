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
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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

// Acts as the user in the modal dialogs that a call opens itself: each time
// a dialog holding the control `marker` shows, the next step runs on it
// and then the dialog is cancelled unless the step ended it (a step posts
// IDOK, or clicks what ends it).  With no step left the dialog is
// cancelled at once.  One script at a time.
class DialogScript {
public:
    using Step = std::function<void(HWND dialog)>;

    DialogScript(int marker, std::vector<Step> steps) {
        marker_ = marker;
        steps_.assign(steps.begin(), steps.end());
        handled_ = nullptr;
        shown_ = 0;
        timer_ = ::SetTimer(nullptr, 0, 10, &DialogScript::Tick);
    }
    ~DialogScript() { ::KillTimer(nullptr, timer_); }
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // How many times a dialog was shown.
    int Shown() const { return shown_; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (handled_ && ::IsWindow(handled_)) return;  // still closing
        HWND dialog = nullptr;
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND w, LPARAM found) -> BOOL {
                if (!::IsWindowVisible(w) || !::GetDlgItem(w, marker_)) return TRUE;
                *reinterpret_cast<HWND*>(found) = w;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&dialog));
        if (!dialog) return;
        handled_ = dialog;
        ++shown_;
        platform::testing::PumpUntilIdle();
        Step step;
        if (!steps_.empty()) {
            step = std::move(steps_.front());
            steps_.pop_front();
        }
        if (step) step(dialog);
        if (::IsWindow(dialog)) ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }

    static inline int marker_ = 0;
    static inline std::deque<Step> steps_;
    static inline HWND handled_ = nullptr;
    static inline int shown_ = 0;
    UINT_PTR timer_ = 0;
};

inline std::string ItemText(HWND dialog, int id) {
    char text[MAX_PATH] = "";
    ::GetDlgItemTextA(dialog, id, text, MAX_PATH);
    return text;
}

// Types the text into the edit and presses OK.
inline DialogScript::Step Answer(int edit, std::string text, std::vector<std::string>* shown = nullptr) {
    return [edit, text, shown](HWND dialog) {
        if (shown) shown->push_back(ItemText(dialog, edit));
        ::SetDlgItemTextA(dialog, edit, text.c_str());
        ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    };
}

// Records what the edit shows and cancels.
inline DialogScript::Step Cancel(int edit, std::vector<std::string>* shown) {
    return [edit, shown](HWND dialog) { shown->push_back(ItemText(dialog, edit)); };
}

}  // namespace resenv_test
