// The library's test application: its dialog (the strip with only "&Close",
// the initial choice, the buttons that stay centred on resize, a picture),
// and the exported entry that runs the application and ends the process
// with exit code 0.
#include "DialogTestSupport.h"

#include <KvTestApp.h>
#include <TestMainDlg.h>
#include <VT10UI02.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

constexpr char kAppName[] = "Test Application";

constexpr int kGo = 1024;
constexpr int kResize = 1040;
constexpr int kMultiplePages = 1041;
constexpr int kImage = 1042;
constexpr int kPropertySheet = 1056;
constexpr int kWizard = 1057;
constexpr int kDialogButtons[] = {kGo, kResize, kMultiplePages, kImage, kPropertySheet, kWizard};

class CTestMainProbe : public CTestMainDlg {
public:
    LAYOUT Layout() {
        LAYOUT layout;
        CalculateResizeLayout(&layout);
        return layout;
    }
};

class TestMainDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        AfxSetAppName(kAppName);
        m_dialog = std::make_unique<CTestMainProbe>();
        ASSERT_TRUE(m_dialog->Create(nullptr));
        m_dialog->ShowWindow(SW_SHOW);
        platform::testing::PumpUntilIdle();
    }
    void TearDown() override {
        if (m_dialog && ::IsWindow(m_dialog->m_hWnd)) m_dialog->DestroyWindow();
        platform::testing::PumpUntilIdle();
        AfxSetAppName(nullptr);
    }
    HWND Item(int id) const { return ::GetDlgItem(m_dialog->m_hWnd, id); }
    CString Text(int id) const {
        char text[64] = {};
        ::GetWindowTextA(Item(id), text, sizeof text);
        return text;
    }
    std::unique_ptr<CTestMainProbe> m_dialog;
};

TEST_F(TestMainDlgTest, OpensWithTheSheetChosenAndOnlyCloseInTheStrip) {
    CTestMainProbe& dialog = *m_dialog;
    EXPECT_EQ(dialog.GetTitle(), "Test Dialog");
    EXPECT_TRUE(dialog.Layout().rcLeftColumn.IsRectEmpty()) << "no picture column";

    struct Expected {
        int id;
        const char* text;
        UINT check;
    } const buttons[] = {
        {kGo, "&Go", BST_UNCHECKED},
        {kPropertySheet, "Property Sheet", BST_CHECKED},
        {kWizard, "Wizard", BST_UNCHECKED},
        {kResize, "&Resize", BST_UNCHECKED},
        {kMultiplePages, "Multiple pages", BST_UNCHECKED},
        {kImage, "&Image", BST_UNCHECKED},
    };
    for (const Expected& e : buttons) {
        SCOPED_TRACE(e.text);
        // Each is bound to a library button, not to a plain or auto-deleted one.
        CWnd* button = CWnd::FromHandlePermanent(Item(e.id));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->IsKindOf(RUNTIME_CLASS(CButton2)));
        EXPECT_EQ(Text(e.id), e.text);
        EXPECT_EQ(dialog.IsDlgButtonChecked(e.id), e.check);
    }

    // The strip: OK exists but is hidden; Cancel reads "&Close" at the
    // right-hand place.  Help (the template's help id) stays on the left.
    ASSERT_NE(Item(IDOK), nullptr);
    EXPECT_FALSE(::IsWindowVisible(Item(IDOK)));
    ASSERT_NE(Item(IDCANCEL), nullptr);
    EXPECT_TRUE(::IsWindowVisible(Item(IDCANCEL)));
    EXPECT_EQ(Text(IDCANCEL), "&Close");
    const CSize client = dlgtest::ClientSize(&dialog);
    const CRect close = dlgtest::ChildRect(&dialog, IDCANCEL);
    EXPECT_EQ(close.right, client.cx - CDialog2::kButtonMargin);
    EXPECT_EQ(close.bottom, client.cy - (CDialog2::kStripHeight - CDialog2::kButtonHeight) / 2);
    ASSERT_NE(Item(ID_HELP), nullptr);
    EXPECT_EQ(dlgtest::ChildRect(&dialog, ID_HELP).left, CDialog2::kButtonMargin);
    EXPECT_EQ(Item(COwnerDrawDlg::IDC_VIDEO), nullptr);

    EXPECT_TRUE(platform::testing::SaveWindowPng(dialog.m_hWnd, VT10UI02_PICTURES "/test_main_dialog.png"));
}

TEST_F(TestMainDlgTest, ButtonsStayCentredWhenTheDialogIsResized) {
    CTestMainProbe& dialog = *m_dialog;
    CRect before[std::size(kDialogButtons)];
    for (size_t i = 0; i < std::size(kDialogButtons); ++i) before[i] = dlgtest::ChildRect(&dialog, kDialogButtons[i]);
    CRect window;
    dialog.GetWindowRect(&window);
    dialog.SetWindowPos(nullptr, 0, 0, window.Width() + 120, window.Height() + 60, SWP_NOMOVE | SWP_NOZORDER);
    platform::testing::PumpUntilIdle();

    // Half the growth moves each button; none changes its size.
    for (size_t i = 0; i < std::size(kDialogButtons); ++i) {
        SCOPED_TRACE(kDialogButtons[i]);
        CRect expected = before[i];
        expected.OffsetRect(60, 30);
        EXPECT_EQ(dlgtest::ChildRect(&dialog, kDialogButtons[i]), expected);
    }
    // "&Close" follows the strip's right edge.
    const CSize client = dlgtest::ClientSize(&dialog);
    EXPECT_EQ(dlgtest::ChildRect(&dialog, IDCANCEL).right, client.cx - CDialog2::kButtonMargin);
    EXPECT_FALSE(::IsWindowVisible(Item(IDOK)));
}

// The entry runs the application in a process of its own: the test dialog
// opens modally, "&Close" is pressed, and the process ends with code 0.
TEST(TestAppEntryTest, RunsTheTestDialogAndEndsTheProcessWithZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
                // The dialog shows the application's name, the library's
                // module name, as its caption; the modal loop shows it.
                HWND shown = platform::testing::FindWindowByText("VT10UI02");
                auto* dialog = dynamic_cast<CTestMainDlg*>(CWnd::FromHandlePermanent(shown));
                static int ticks = 0;
                if (++ticks > 250) std::_Exit(3);  // no test dialog within 5 s
                if (dialog == nullptr || !::IsWindowVisible(shown)) return;
                ::KillTimer(nullptr, id);
                std::fprintf(stderr, "open: %s\n", dialog->GetTitle().GetString());
                platform::testing::Click(::GetDlgItem(shown, IDCANCEL));
            });
            test(nullptr, CVT10UI02::GetInstanceHandle(), const_cast<char*>(""), SW_SHOWDEFAULT);
        },
        ::testing::ExitedWithCode(0), "open: Test Dialog");
}

}  // namespace
