/*
 * These tests run the welcome dialog for real and judge it from outside. Each one hands RunModal a
 * probe that works on the live window: it reads which links show, sets the check box and presses a
 * control. What the probe copied into locals is then compared with the feature switches, the
 * installer parameters and the stored disable option. The first two tests share a sandbox fixture.
 * The last one runs in a child process, because the edition it needs must be chosen before the
 * installer interface exists.
 */
#include "MsiInterface.h"
#include "ResUiTestSupport.h"
#include "Variant.h"
#include "WelcomeDlg.h"
#include "resource.h"

#include <platform/test_paths.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>
#include <vector>

namespace {

using namespace resui_test;

// Gives a control's rectangle in the dialog's client coordinates. GetWindowRect answers in screen
// coordinates, and MapWindowPoints shifts both corners, hence the count of 2. With the client area
// starting at screen (100, 50), a control at (144, 270) comes out at (44, 220).
CRect ChildRect(HWND dialog, int id) {
    CRect rect;
    HWND child = ::GetDlgItem(dialog, id);
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Tests the control's own style bit, not IsWindowVisible, which would also depend on whether the
// parent windows are shown.
bool Visible(HWND dialog, int id) { return (::GetWindowLongA(::GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0; }

// The sandbox supplies folder_, app_ and SetEnv, which the tests below use for their files,
// profile and environment.
class WelcomeTest : public resui_test::Sandbox {};

// The standard edition: the links its features allow, laid over the
// picture at its size; a click reports the link and keeps the check box.
TEST_F(WelcomeTest, ReportsTheClickedLinkAndRemembersTheChoice) {
    // An ASSERT, because the expectations below hold for the standard edition only.
    ASSERT_EQ(CMsiInterface::GetMsiInterface().GetProductFlavor(), CMsiInterface::flavorStandard);
    // The option has to start at 0, otherwise the 1 expected after the first run would prove
    // nothing.
    EXPECT_EQ(CWelcomeDlg::GetPersistantDisable(), 0);
    CWelcomeDlg dialog;
    CSize client;
    std::vector<int> shown;
    CString resources, title;
    // The probe copies sizes and texts out, since the controls can no longer be read once RunModal
    // has returned.
    const INT_PTR result = RunModal(dialog, IDC_WELCOME_DISABLE, [&](HWND h) {
        CRect rect;
        ::GetClientRect(h, &rect);
        client = rect.Size();
        // Link ids are consecutive, so subtracting the first id gives the CWelcomeDlg button
        // index.
        for (int id = IDC_WELCOME_FIRST_LINK; id <= IDC_WELCOME_LAST_LINK; ++id)
            if (Visible(h, id)) shown.push_back(id - IDC_WELCOME_FIRST_LINK);
        resources = Text(h, IDC_WELCOME_FIRST_LINK + CWelcomeDlg::Resources);
        char text[64] = {};
        ::GetWindowTextA(h, text, sizeof text);
        title = text;
        EXPECT_TRUE(Visible(h, IDC_WELCOME_DISABLE));
        EXPECT_TRUE(platform::testing::SaveWindowPng(
            h, platform::testing::BuildPath("KVRESDATA100_PICTURES", "/welcome_dialog.png")));
        ::CheckDlgButton(h, IDC_WELCOME_DISABLE, BST_CHECKED);
        // The box is ticked before this press because the press ends the dialog, and the choice is
        // expected to be stored by then.
        Press(h, IDC_WELCOME_FIRST_LINK + CWelcomeDlg::Envelope);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetClickedButton(), CWelcomeDlg::Envelope);
    EXPECT_EQ(client, CSize(620, 480));
    EXPECT_STREQ(title, resui_test::kAppName);
    std::vector<int> expected;
    // Builds the expected indices in ascending order, the order in which the probe filled shown,
    // so the vectors can be compared directly. With only featureJobs off, the list holds every
    // index except Jobs.
    for (int i = 0; i < CWelcomeDlg::ButtonCount; ++i) {
        const bool jobs = CVariant::IsFeatureEnabled(CVariant::featureJobs);
        const bool jobApp = CVariant::IsFeatureEnabled(CVariant::featureJobApp);
        const bool resourcesOn = CVariant::IsFeatureEnabled(CVariant::featureResources);
        if ((i == CWelcomeDlg::Jobs && !jobs) || (i == CWelcomeDlg::JobApp && !jobApp) ||
            (i == CWelcomeDlg::Resources && !resourcesOn))
            continue;
        expected.push_back(i);
    }
    EXPECT_EQ(shown, expected);
    // The label is compared only when the link is enabled.
    if (CVariant::IsFeatureEnabled(CVariant::featureResources)) {
        EXPECT_STREQ(resources, CMsiInterface::GetMsiInterface().GetParam(CMsiInterface::paramResourcesLabel));
    }
    EXPECT_EQ(CWelcomeDlg::GetPersistantDisable(), 1);

    // The next time the box shows the choice; closing keeps it, unticking
    // and closing clears it.
    CWelcomeDlg again;
    // Starts as unticked, so the check below fails if the probe never runs.
    UINT checked = 0;
    RunModal(again, IDC_WELCOME_DISABLE, [&](HWND h) {
        checked = ::IsDlgButtonChecked(h, IDC_WELCOME_DISABLE);
        ::CheckDlgButton(h, IDC_WELCOME_DISABLE, BST_UNCHECKED);
        Press(h, IDOK);
    });
    EXPECT_EQ(checked, static_cast<UINT>(BST_CHECKED));
    // Closing with IDOK, without pressing a link, is expected to report NewResume.
    EXPECT_EQ(again.GetClickedButton(), CWelcomeDlg::NewResume);
    EXPECT_EQ(CWelcomeDlg::GetPersistantDisable(), 0);
    CWelcomeDlg::SetPersistantDisable(5);
    // The 5 must be stored as 1. The default of -1 differs from 1u, so a missing entry fails too.
    EXPECT_EQ(app_->GetProfileInt("options", "DisableWelcomeDialog", -1), 1u);
}

// "Download update" opens the free-updates address with the desktop's
// opener.
TEST_F(WelcomeTest, DownloadUpdateOpensTheUpdatesAddress) {
    const auto script = folder_ / "opener.sh";
    const auto opened = folder_ / "opened.txt";
    // The script writes its argument to a ".part" file and then renames it, so the polling loop
    // below never sees a half-written file. The printf adds no line end, which allows an exact
    // comparison.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened.string() << ".part' && mv '"
                          << opened.string() << ".part' '" << opened.string() << "'\n";
    ::chmod(script.c_str(), 0755);
    SetEnv("CVDESK_OPEN_COMMAND", script.c_str());
    CWelcomeDlg dialog;
    RunModal(dialog, IDC_WELCOME_DISABLE, [&](HWND h) { Press(h, IDC_WELCOME_DOWNLOAD); });
    // Waits up to about 3 seconds (300 rounds of 10 ms) for the opener's file. If it never
    // appears, the address reads as empty.
    for (int i = 0; i < 300 && !std::filesystem::exists(opened); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(opened);
    const std::string address((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(address, std::string(CMsiInterface::GetMsiInterface().GetParam(CMsiInterface::paramFreeUpdatesURL)));
}

// The reduced edition hides the practice, jobs, job application and video
// links and the check box; Contacts takes the practice row's first place,
// Resources shows its label.  The edition is fixed when the installer
// interface is first made, so it is looked at in a process of its own.
TEST(WelcomeEdition, ReducedEditionShowsFewerLinks) {
    // The threadsafe style starts the test program afresh for the child, so no installer interface
    // made by an earlier test is carried over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Expectations failing in the child would not reach the parent, so faults are gathered in a
    // string. The child must exit with 0 and print "wrong:" directly followed by a line end;
    // "wrong: check box" would not match.
    EXPECT_EXIT(
        {
            setenv("CVDESK_CONFIG_PRODUCTFLAVOR", "1", 1);
            const std::string folder = "/tmp/resui-reduced-" + std::to_string(getpid());
            setenv("CVDESK_REGISTRY_DIR", folder.c_str(), 1);
            setenv("CVDESK_MACHINE_REGISTRY_DIR", folder.c_str(), 1);
            CVtAppBase app(resui_test::kAppName);
            std::string wrong;
            CWelcomeDlg dialog;
            RunModal(dialog, IDC_WELCOME_DISABLE, [&](HWND h) {
                for (int index : {CWelcomeDlg::Interview, CWelcomeDlg::Salary, CWelcomeDlg::Jobs, CWelcomeDlg::JobApp,
                                  CWelcomeDlg::Video})
                    if (Visible(h, IDC_WELCOME_FIRST_LINK + index)) wrong += " shown " + std::to_string(index);
                if (Visible(h, IDC_WELCOME_DISABLE)) wrong += " check box";
                if (!Visible(h, IDC_WELCOME_FIRST_LINK + CWelcomeDlg::Resources)) wrong += " no resources";
                if (Text(h, IDC_WELCOME_FIRST_LINK + CWelcomeDlg::Resources) != "&Job Resources")
                    wrong += " label";
                // Interview's place in the template, scaled: (22, 110) units.
                const CRect contacts = ChildRect(h, IDC_WELCOME_FIRST_LINK + CWelcomeDlg::Contacts);
                // Both template units are doubled: 22 becomes 44 and 110 becomes 220.
                if (contacts.TopLeft() != CPoint(44, 220)) wrong += " contacts not first of the row";
                platform::testing::SaveWindowPng(
                    h, platform::testing::BuildPath("KVRESDATA100_PICTURES", "/welcome_dialog_reduced.png"));
            });
            std::filesystem::remove_all(folder);
            std::fprintf(stderr, "wrong:%s\n", wrong.c_str());
            std::exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "wrong:\n");
}

}  // namespace
