#include "MsiInterface.h"
#include "OptionsDlg.h"
#include "PageSetupDlg.h"
#include "ResUiTestSupport.h"
#include "SplashDlg.h"
#include "WelcomeDlg.h"
#include "resource.h"

#include <platform/test_paths.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using namespace resui_test;

// Cancels the next dialog holding the control `marker` that opens while
// the object lives (one nested in the dialog a script is acting in), and
// tells whether one did.
class NestedDialogCancel {
public:
    explicit NestedDialogCancel(int marker) {
        Marker() = marker;
        Seen() = false;
        m_timer = ::SetTimer(nullptr, 0, 10, &NestedDialogCancel::Tick);
    }
    ~NestedDialogCancel() { ::KillTimer(nullptr, m_timer); }
    NestedDialogCancel(const NestedDialogCancel&) = delete;
    NestedDialogCancel& operator=(const NestedDialogCancel&) = delete;
    bool WasSeen() const { return Seen(); }

private:
    static int& Marker() {
        static int marker = 0;
        return marker;
    }
    static bool& Seen() {
        static bool seen = false;
        return seen;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        HWND found = nullptr;
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND w, LPARAM out) -> BOOL {
                if (!::IsWindowVisible(w) || ::GetDlgItem(w, Marker()) == nullptr) return TRUE;
                *reinterpret_cast<HWND*>(out) = w;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
        if (found == nullptr || Seen()) return;
        Seen() = true;
        ::PostMessageA(found, WM_COMMAND, IDCANCEL, 0);
    }
    UINT_PTR m_timer;
};

int s_videoTests = 0;
void CALLBACK CountVideoTest() { ++s_videoTests; }

class OptionsTest : public Sandbox {
protected:
    // Runs the options dialog with a step.
    INT_PTR RunOptions(resenv_test::DialogScript::Step step) {
        return RunModal(COptionsDlg::GetOptions(), IDC_OPTIONS_INCHES, std::move(step));
    }
};

// The dialog shows the options held, stores what is chosen on OK and the
// other modules see it at once: the page set-up then measures in
// centimetres.
TEST_F(OptionsTest, ChangesAndStoresTheOptions) {
    COptionsDlg& options = COptionsDlg::GetOptions();
    ASSERT_EQ(options.GetMeasurements(), COptionsDlg::inches);
    UINT inches = 0, videoShown = 0, maximized = 0;
    const INT_PTR result = RunOptions([&](HWND h) {
        inches = ::IsDlgButtonChecked(h, IDC_OPTIONS_INCHES);
        maximized = ::IsDlgButtonChecked(h, IDC_OPTIONS_MAXIMIZED);
        videoShown = ::IsWindowVisible(::GetDlgItem(h, IDC_OPTIONS_VIDEO_TEST));
        EXPECT_TRUE(platform::testing::SaveWindowPng(
            h, platform::testing::BuildPath("KVRESDATA100_PICTURES", "/options_dialog.png")));
        ::CheckRadioButton(h, IDC_OPTIONS_INCHES, IDC_OPTIONS_METRIC, IDC_OPTIONS_METRIC);
        ::CheckDlgButton(h, IDC_OPTIONS_MAXIMIZED, BST_UNCHECKED);
        ::CheckDlgButton(h, IDC_OPTIONS_SKIP_WELCOME, BST_CHECKED);
        Press(h, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(inches, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(maximized, static_cast<UINT>(BST_CHECKED)) << "maximized when nothing is stored";
    EXPECT_TRUE(videoShown);  // the standard edition has the practice and the videos
    EXPECT_EQ(options.GetMeasurements(), COptionsDlg::metric);
    EXPECT_EQ(options.GetMaximize(), 0);
    EXPECT_EQ(app_->GetProfileInt("intl", "iMeasure", -1), 0u);
    EXPECT_EQ(app_->GetProfileInt("options", "maximize", -1), 0u);
    EXPECT_EQ(CWelcomeDlg::GetPersistantDisable(), 1);

    std::ofstream(folder_ / "windows" / "win.ini") << "[intl]\r\niCountry=49\r\n";
    CPageSetupDlg pageSetup;
    CString width;
    RunModal(pageSetup, IDC_PAGESETUP_WIDTH, [&](HWND h) { width = Text(h, IDC_PAGESETUP_WIDTH); });
    EXPECT_STREQ(width, "21.00cm");


    // Back to inches, maximized, for the other tests of this process.
    RunOptions([&](HWND h) {
        EXPECT_EQ(::IsDlgButtonChecked(h, IDC_OPTIONS_METRIC), static_cast<UINT>(BST_CHECKED));
        EXPECT_EQ(::IsDlgButtonChecked(h, IDC_OPTIONS_SKIP_WELCOME), static_cast<UINT>(BST_CHECKED));
        ::CheckRadioButton(h, IDC_OPTIONS_INCHES, IDC_OPTIONS_METRIC, IDC_OPTIONS_INCHES);
        ::CheckDlgButton(h, IDC_OPTIONS_MAXIMIZED, BST_CHECKED);
        Press(h, IDOK);
    });
    EXPECT_EQ(options.GetMeasurements(), COptionsDlg::inches);
    EXPECT_EQ(options.GetMaximize(), 1);
}

// The buttons: the video-player test runs the program's callback; the
// file locations and the language options open their dialogs.
TEST_F(OptionsTest, ButtonsOpenTheirDialogsAndTheVideoTest) {
    COptionsDlg& options = COptionsDlg::GetOptions();
    s_videoTests = 0;
    bool fileLocations = false, language = false;
    RunOptions([&](HWND h) {
        Press(h, IDC_OPTIONS_VIDEO_TEST);  // no callback yet
        options.SetTestVideoPlayer(&CountVideoTest);
        Press(h, IDC_OPTIONS_VIDEO_TEST);
        {
            NestedDialogCancel cancel(IDC_ENV_FILELOC_FOLDER);
            Press(h, IDC_OPTIONS_FILE_LOCATIONS);
            fileLocations = cancel.WasSeen();
        }
        {
            NestedDialogCancel cancel(6436);  // the language combo box
            Press(h, IDC_OPTIONS_LANGUAGE);
            language = cancel.WasSeen();
        }
    });
    options.SetTestVideoPlayer(nullptr);
    EXPECT_EQ(s_videoTests, 1);
    EXPECT_TRUE(fileLocations);
    EXPECT_TRUE(language);
}

// Read once, the first time: without stored values the Windows unit and a
// maximized window.  Looked at in a process of its own.
TEST_F(OptionsTest, DefaultsFollowWindows) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::ofstream(folder_ / "windows" / "win.ini") << "[intl]\r\niMeasure=0\r\n";
            const COptionsDlg& options = COptionsDlg::GetOptions();
            std::string wrong;
            if (options.GetMeasurements() != COptionsDlg::metric) wrong += " unit";
            if (options.GetMaximize() != 1) wrong += " maximize";
            std::fprintf(stderr, "wrong:%s\n", wrong.c_str());
            std::exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "wrong:\n");
}

class SplashTest : public Sandbox {};

// The edition's picture in a top-most window of its size in the middle
// of the screen; the wait ends when the display time is over.
TEST_F(SplashTest, ShowsThePictureUntilTheDisplayTimeIsOver) {
    auto* splash = new CSplashDlg;
    splash->Show();
    HWND hwnd = splash->GetSafeHwnd();
    ASSERT_NE(hwnd, nullptr);
    platform::testing::PumpUntilIdle();
    EXPECT_EQ(splash->GetState(), CSplashDlg::shown);
    EXPECT_TRUE(::GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    CRect client, window;
    ::GetClientRect(hwnd, &client);
    ::GetWindowRect(hwnd, &window);
    EXPECT_EQ(client.Size(), CSize(452, 192));
    EXPECT_LE(std::abs(window.left + window.right - ::GetSystemMetrics(SM_CXSCREEN)), 1) << "centred";
    EXPECT_LE(std::abs(window.top + window.bottom - ::GetSystemMetrics(SM_CYSCREEN)), 1) << "centred";
    EXPECT_TRUE(
        platform::testing::SaveWindowPng(hwnd, platform::testing::BuildPath("KVRESDATA100_PICTURES", "/splash.png")));

    // The display timer's tick ends the wait.
    ::PostMessageA(hwnd, WM_TIMER, 1, 0);
    splash->WaitAndHide();
    EXPECT_EQ(splash->GetState(), CSplashDlg::timeOver);
    ::DestroyWindow(hwnd);  // the object goes with its window
    EXPECT_FALSE(::IsWindow(hwnd));
}

// A quit message ends the wait and is left for the main loop.
TEST_F(SplashTest, AQuitMessageEndsTheWait) {
    auto* splash = new CSplashDlg;
    splash->Show();
    HWND hwnd = splash->GetSafeHwnd();
    ASSERT_NE(hwnd, nullptr);
    ::PostQuitMessage(7);
    splash->WaitAndHide();
    EXPECT_EQ(splash->GetState(), CSplashDlg::shown);
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    ::DestroyWindow(hwnd);
}

}  // namespace
