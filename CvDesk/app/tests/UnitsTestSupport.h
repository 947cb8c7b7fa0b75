// What the tests of lengths in the user's unit share: a folder of the
// test's own as the Windows folder (WIN.INI) and the registry, an
// application whose profile lives there, and the user's choice of unit
// made as the user makes it, in the options dialog.
#pragma once
#include <platform/registry_testing.h>
#include <platform/test_folder.h>
#include <platform/testing.h>

#include <MsiInterface.h>
#include <OptionsDlg.h>

#include <afxwin.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace units_test {

// The options dialog's unit buttons.
constexpr int kOptionsInches = 1056;
constexpr int kOptionsMetric = 1057;

class UnitsTest : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        for (const char* folder : {"windows", "registry", "machine"})
            std::filesystem::create_directories(std::filesystem::path(root_) / folder);
        SetEnv("CVDESK_WINDOWS_DIR", (root_ + "/windows").c_str());
        SetEnv("CVDESK_REGISTRY_DIR", (root_ + "/registry").c_str());
        SetEnv("CVDESK_MACHINE_REGISTRY_DIR", (root_ + "/machine").c_str());
        app_.SetRegistryKey(CMsiInterface::GetMsiInterface().GetParam(CMsiInterface::paramRegistryRoot));
    }
    void TearDown() override {
        ChooseUnit(COptionsDlg::inches);  // the unit the other tests of the process expect
        TestFolder::TearDown();
    }

    // Writes WIN.INI's [intl] section with the given lines.
    void WriteIntl(const std::string& lines) {
        std::ofstream(root_ + "/windows/win.ini") << "[intl]\r\n" << lines;
    }

    // Picks the unit in the options dialog and presses OK.
    static void ChooseUnit(COptionsDlg::iMeasure unit) {
        s_button = unit == COptionsDlg::inches ? kOptionsInches : kOptionsMetric;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, &UnitsTest::Choose);
        COptionsDlg::GetOptions().DoModal();
        ::KillTimer(nullptr, timer);
        EXPECT_EQ(COptionsDlg::GetOptions().GetMeasurements(), unit);
    }

private:
    static void CALLBACK Choose(HWND, UINT, UINT_PTR, DWORD) {
        HWND dialog = nullptr;
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND w, LPARAM found) -> BOOL {
                if (!::IsWindowVisible(w) || ::GetDlgItem(w, kOptionsInches) == nullptr) return TRUE;
                *reinterpret_cast<HWND*>(found) = w;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&dialog));
        if (dialog == nullptr) return;
        ::CheckRadioButton(dialog, kOptionsInches, kOptionsMetric, s_button);
        ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    }

    static inline int s_button = kOptionsInches;
    CWinApp app_{"CvDesk"};
};

}  // namespace units_test
