// The standard dialog: the size it opens at, where its controls move, the
// layout of title bar, left column, content and strip for any client size,
// the strip's buttons and their places, the keyboard through the dialog
// manager, the caption, and a picture of the whole dialog.
#include "DialogTestSupport.h"

#include <Dialog2.h>
#include <VT10UI02.h>

#include <gtest/gtest.h>
#include <platform/test_folder.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using dlgtest::TestModule;

using dlgtest::kAppName;

// The standard test template, made exactly 300 x 200 pixels before the
// standard dialog lays itself out.
class CStandardDlg : public CDialog2 {
public:
    CStandardDlg(BOOL noStrip, UINT helpId, const char* video, bool column)
        : CDialog2(IDD_STANDARD, nullptr, TestModule(), noStrip) {
        SetHelpID(helpId);
        SetVideoContext(video);
        if (!column) SetLeftColumnImage(CWindowsResource());
    }
    std::vector<int> ended;
    CPoint applyAsDesigned;
    BOOL OnInitDialog() override {
        CRect window(0, 0, 300, 200);
        CalcWindowRect(&window);
        SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER);
        applyAsDesigned = dlgtest::ChildRect(this, IDC_APPLY).TopLeft();
        return CDialog2::OnInitDialog();
    }
    LAYOUT Layout() {
        LAYOUT layout;
        CalculateResizeLayout(&layout);
        return layout;
    }

protected:
    void OnOK() override { ended.push_back(IDOK); }
    void OnCancel() override { ended.push_back(IDCANCEL); }
};

class Dialog2Test : public ::testing::Test {
protected:
    void SetUp() override { AfxSetAppName(kAppName); }
    void TearDown() override {
        if (m_dialog && ::IsWindow(m_dialog->m_hWnd)) m_dialog->DestroyWindow();
        platform::testing::PumpUntilIdle();
        AfxSetAppName(nullptr);
    }
    CStandardDlg& Open(BOOL noStrip, UINT helpId, const char* video, bool column) {
        m_dialog = std::make_unique<CStandardDlg>(noStrip, helpId, video, column);
        EXPECT_TRUE(m_dialog->Create(nullptr));
        m_dialog->ShowWindow(SW_SHOW);
        platform::testing::PumpUntilIdle();
        return *m_dialog;
    }
    CRect Button(int id) const {
        HWND button = ::GetDlgItem(m_dialog->m_hWnd, id);
        return button ? dlgtest::ChildRect(button) : CRect();
    }
    std::unique_ptr<CStandardDlg> m_dialog;
};

TEST_F(Dialog2Test, OpeningSizeControlsAndLayout) {
    // The default left column is the image library's 214 x 363 picture; the
    // title bar is 64 pixels high.
    struct Case {
        const char* name;
        int screenWidth;
        bool column;
        BOOL noStrip;
        CSize client;  // initial client size
        CSize shift;   // how far the template's controls moved
        CRect leftColumn, content, buttons;
    } const cases[] = {
        {"column and strip", 1024, true, FALSE, {417, 304}, {117, 64},
         {0, 64, 117, 264}, {117, 64, 417, 264}, {0, 264, 417, 304}},
        {"small screen", 640, true, FALSE, {300, 304}, {0, 64},
         {0, 0, 0, 0}, {0, 64, 300, 264}, {0, 264, 300, 304}},
        {"no strip", 1024, true, TRUE, {417, 264}, {117, 64},
         {0, 64, 117, 264}, {117, 64, 417, 264}, {0, 0, 0, 0}},
        {"no column", 1024, false, FALSE, {300, 304}, {0, 64},
         {0, 0, 0, 0}, {0, 64, 300, 264}, {0, 264, 300, 304}},
        {"no column, no strip", 1024, false, TRUE, {300, 264}, {0, 64},
         {0, 0, 0, 0}, {0, 64, 300, 264}, {0, 264, 300, 264}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlgtest::ScreenSize screen(c.screenWidth, 768);
        CStandardDlg& dialog = Open(c.noStrip, 0, "", c.column);
        EXPECT_EQ(dlgtest::ClientSize(&dialog), c.client);
        EXPECT_EQ(Button(IDC_APPLY).TopLeft(), dialog.applyAsDesigned + c.shift);
        const CDialog2::LAYOUT layout = dialog.Layout();
        EXPECT_EQ(layout.rcLeftColumn, c.leftColumn);
        EXPECT_EQ(layout.rcContent, c.content);
        EXPECT_EQ(layout.rcButtons, c.buttons);
        EXPECT_EQ(layout.rcClient, CRect(CPoint(0, 0), c.client));
        // The dialog cannot be made smaller than it opened.
        CRect window;
        dialog.GetWindowRect(&window);
        EXPECT_EQ(dialog.GetMinimumTrackingSize(), window.Size());
        EXPECT_EQ(::IsWindow(::GetDlgItem(dialog.m_hWnd, IDOK)) != FALSE, !c.noStrip);
        dialog.DestroyWindow();
    }
}

TEST_F(Dialog2Test, LayoutFollowsTheClientSize) {
    CStandardDlg& dialog = Open(FALSE, 0, "", true);
    CRect window;
    dialog.GetWindowRect(&window);
    dialog.SetWindowPos(nullptr, 0, 0, window.Width() + 100, window.Height() + 136, SWP_NOMOVE | SWP_NOZORDER);
    // 517 x 440: the column is 336 high and 336 * 214 / 363 = 198 wide.
    ASSERT_EQ(dlgtest::ClientSize(&dialog), CSize(517, 440));
    const CDialog2::LAYOUT layout = dialog.Layout();
    EXPECT_EQ(layout.rcLeftColumn, CRect(0, 64, 198, 400));
    EXPECT_EQ(layout.rcContent, CRect(198, 64, 517, 400));
    EXPECT_EQ(layout.rcButtons, CRect(0, 400, 517, 440));
    // The strip's buttons went with the bottom-right corner.
    EXPECT_EQ(Button(IDCANCEL), CRect(437, 409, 497, 431));
}

TEST_F(Dialog2Test, StripButtonsAndTheirPlaces) {
    struct Case {
        const char* name;
        UINT helpId;
        const char* video;
        CRect help, video_, ok, cancel;
    } const cases[] = {
        {"all four", 5, "intro", {20, 273, 80, 295}, {89, 273, 149, 295}, {268, 273, 328, 295}, {337, 273, 397, 295}},
        {"no help", 0, "intro", {}, {20, 273, 80, 295}, {268, 273, 328, 295}, {337, 273, 397, 295}},
        {"ok and cancel", 0, "", {}, {}, {268, 273, 328, 295}, {337, 273, 397, 295}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStandardDlg& dialog = Open(FALSE, c.helpId, c.video, true);
        EXPECT_EQ(Button(ID_HELP), c.help);
        EXPECT_EQ(Button(COwnerDrawDlg::IDC_VIDEO), c.video_);
        EXPECT_EQ(Button(IDOK), c.ok);
        EXPECT_EQ(Button(IDCANCEL), c.cancel);
        CString text;
        ::GetDlgItem(dialog.m_hWnd, IDOK) && (dialog.GetDlgItem(IDOK)->GetWindowText(text), true);
        EXPECT_EQ(std::string(text), "OK");
        dialog.GetDlgItem(IDCANCEL)->GetWindowText(text);
        EXPECT_EQ(std::string(text), "Cancel");
        // Every strip button has the highlighted look: black text on the
        // highlighted faces.
        auto* cancel = dynamic_cast<CButton2*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog.m_hWnd, IDCANCEL)));
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->GetStateColor(CButton1::PartText, CButton1::StateNormal), RGB(0, 0, 0));
        EXPECT_NE(cancel->GetImageList(1), nullptr);
        dialog.DestroyWindow();
    }
}

TEST_F(Dialog2Test, KeyboardThroughTheDialogManager) {
    CStandardDlg& dialog = Open(FALSE, 5, "intro", true);
    dlgtest::DialogKeys keys(dialog.m_hWnd);
    // Tab order: the template's controls, then Help, Video, OK and Cancel.
    dialog.GetDlgItem(IDC_NAME)->SetFocus();
    std::vector<int> order;
    for (int i = 0; i < 6; ++i) {
        platform::testing::PressKey(VK_TAB);
        order.push_back(::GetDlgCtrlID(::GetFocus()));
    }
    EXPECT_EQ(order, (std::vector<int>{IDC_APPLY, ID_HELP, COwnerDrawDlg::IDC_VIDEO, IDOK, IDCANCEL, IDC_NAME}));
    // Enter in the edit presses the default button, OK; Escape cancels.
    platform::testing::PressKey(VK_RETURN);
    platform::testing::PressKey(VK_ESCAPE);
    EXPECT_EQ(dialog.ended, (std::vector<int>{IDOK, IDCANCEL}));
    // A click on Cancel.
    platform::testing::Click(::GetDlgItem(dialog.m_hWnd, IDCANCEL));
    EXPECT_EQ(dialog.ended.back(), IDCANCEL);
}

TEST_F(Dialog2Test, CaptionShowsTheApplicationAndTheBarTheTitle) {
    CStandardDlg& dialog = Open(FALSE, 0, "", true);
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(std::string(caption), kAppName);
    EXPECT_EQ(std::string(dialog.GetTitle()), "Sample title");
    dialog.SetWindowTextA("Another title");
    dialog.GetWindowText(caption);
    EXPECT_EQ(std::string(caption), kAppName);
    EXPECT_EQ(std::string(dialog.GetTitle()), "Another title");
}

TEST_F(Dialog2Test, PictureOfTheWholeDialog) {
    CStandardDlg& dialog = Open(FALSE, 5, "intro", true);
    platform::testing::ClientPicture picture(dialog.m_hWnd);
    // The title bar, the left column and the strip are all painted.
    EXPECT_EQ(picture.Count(platform::testing::ClientPicture::kUnpainted), 0);
    // White title text lies in the bar.
    EXPECT_GT(picture.Count(RGB(255, 255, 255), RECT{10, 0, 417, 64}), 20);
    const platform::testing::ScratchFolder folder("vt10ui02-dialog2");
    ASSERT_TRUE(platform::testing::SaveWindowPng(dialog.m_hWnd, folder.File("dialog2.png")));
}

}  // namespace
