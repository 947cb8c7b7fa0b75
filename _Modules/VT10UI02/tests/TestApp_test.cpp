// The library's test application: its dialog (the strip with only "&Close",
// the initial choice, the buttons that stay centred on resize, a picture),
// what "&Go" opens (the property sheet with the options checked, its test
// pages, the two-page wizard), and the exported entry that runs the
// application and ends the process with exit code 0.
#include "DialogTestSupport.h"

#include <platform/test_paths.h>

#include <ButtonStrip.h>
#include <KvTestApp.h>
#include <TestMainDlg.h>
#include <TestPropertyPage.h>
#include <TestPropertySheet.h>
#include <TestWizardPage.h>
#include <VT10UI02.h>
#include <WizardSheet.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using dlgtest::kAppName;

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
    void Click(int id) const { platform::testing::Click(Item(id)); }
    // Presses "&Go" and hands the sheet or wizard it opens, once shown, to
    // `inspect`; then cancels it.  False when nothing opened.
    bool Go(const std::function<void(CPropertySheet1&)>& inspect) {
        static const std::function<void(CPropertySheet1&)>* pending = nullptr;
        static bool seen = false;
        pending = &inspect;
        seen = false;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
            HWND active = ::GetActiveWindow();
            auto* sheet = dynamic_cast<CPropertySheet1*>(CWnd::FromHandlePermanent(active));
            if (sheet == nullptr || !::IsWindowVisible(active)) return;
            ::KillTimer(nullptr, id);
            seen = true;
            (*pending)(*sheet);
            ::PostMessageA(active, WM_COMMAND, IDCANCEL, 0);
        });
        Click(kGo);
        // Nothing may stay open past the test.
        ::KillTimer(nullptr, timer);
        return seen;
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
    EXPECT_EQ(close.right, client.cx - BUTTON_STRIP::kMargin);
    EXPECT_EQ(close.bottom, client.cy - (CDialog2::kStripHeight - BUTTON_STRIP::kButtonHeight) / 2);
    ASSERT_NE(Item(ID_HELP), nullptr);
    EXPECT_EQ(dlgtest::ChildRect(&dialog, ID_HELP).left, BUTTON_STRIP::kMargin);
    EXPECT_EQ(Item(COwnerDrawDlg::IDC_VIDEO), nullptr);

    EXPECT_TRUE(platform::testing::SaveWindowPng(
        dialog.m_hWnd, platform::testing::BuildPath("VT10UI02_PICTURES", "/test_main_dialog.png")));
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
    EXPECT_EQ(dlgtest::ChildRect(&dialog, IDCANCEL).right, client.cx - BUTTON_STRIP::kMargin);
    EXPECT_FALSE(::IsWindowVisible(Item(IDOK)));
}

TEST_F(TestMainDlgTest, GoOpensThePropertySheetWithTheOptionsChecked) {
    struct Case {
        const char* name;
        std::vector<int> clicks;  // buttons clicked before "&Go"
        int options;
        int pages;
        bool column;
        bool sizingBorder;
    } const cases[] = {
        {"image, two pages, fixed", {kImage, kMultiplePages}, 5, 2, true, false},
        {"plain, resizable", {kResize}, 2, 1, false, true},
        {"nothing checked", {}, 0, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int id : c.clicks) Click(id);
        int options = -1, pages = -1, columnWidth = -1;
        BOOL sizingBorder = -1;
        bool tabs = false;
        const bool opened = Go([&](CPropertySheet1& shown) {
            auto* sheet = dynamic_cast<CTestPropertySheet*>(&shown);
            ASSERT_NE(sheet, nullptr);
            options = sheet->GetOptions();
            pages = sheet->GetPageCount();
            CPropertySheet2::LAYOUT layout;
            sheet->CalculateResizeLayout(&layout);
            columnWidth = layout.nLeftColumnWidth;
            sizingBorder = sheet->IsResizableBorder();
            HWND tabStrip = ::GetDlgItem(sheet->m_hWnd, CPropertySheet2::kTabCtrlID);
            tabs = tabStrip != nullptr && !layout.rcTabs.IsRectEmpty();
            if (c.options == 5) {
                EXPECT_TRUE(platform::testing::SaveWindowPng(
                    sheet->m_hWnd, platform::testing::BuildPath("VT10UI02_PICTURES", "/test_property_sheet.png")));
            }
        });
        ASSERT_TRUE(opened);
        EXPECT_EQ(options, c.options);
        EXPECT_EQ(pages, c.pages);
        EXPECT_EQ(columnWidth > 0, c.column) << columnWidth;
        EXPECT_EQ(sizingBorder != FALSE, c.sizingBorder);
        EXPECT_EQ(tabs, c.pages > 1);
        // Back to nothing checked for the next case.
        for (int id : c.clicks) Click(id);
    }
}

TEST_F(TestMainDlgTest, TheFirstTestPageStepsCheck3AndKeepsItsControlsCentred) {
    Click(kResize);
    std::vector<UINT> states;
    UINT option1 = 0, option2 = 0;
    CPoint moved, expected;
    ASSERT_TRUE(Go([&](CPropertySheet1& sheet) {
        auto* page = dynamic_cast<CTestPropertyPage*>(sheet.GetPage(0));
        ASSERT_NE(page, nullptr);
        option1 = page->IsDlgButtonChecked(1056);
        option2 = page->IsDlgButtonChecked(1057);
        HWND check3 = ::GetDlgItem(page->m_hWnd, 1040);
        ASSERT_NE(check3, nullptr);
        states.push_back(page->IsDlgButtonChecked(1040));
        for (int i = 0; i < 3; ++i) {
            platform::testing::Click(check3);
            states.push_back(page->IsDlgButtonChecked(1040));
        }
        // Growing the sheet grows the page; its controls take half the
        // growth as a move.
        const CSize pageBefore = dlgtest::ClientSize(page);
        const CRect before = dlgtest::ChildRect(check3);
        CRect window;
        sheet.GetWindowRect(&window);
        sheet.SetWindowPos(nullptr, 0, 0, window.Width() + 100, window.Height() + 60, SWP_NOMOVE | SWP_NOZORDER);
        platform::testing::PumpUntilIdle();
        const CSize growth = dlgtest::ClientSize(page) - pageBefore;
        expected = before.TopLeft() + CPoint(growth.cx / 2, growth.cy / 2);
        moved = dlgtest::ChildRect(check3).TopLeft();
        EXPECT_NE(growth, CSize(0, 0));
    }));
    EXPECT_EQ(option1, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(option2, static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(states, (std::vector<UINT>{BST_INDETERMINATE, BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE}));
    EXPECT_EQ(moved, expected);
}

TEST_F(TestMainDlgTest, GoWithWizardOpensTheTwoPageWizard) {
    Click(kWizard);
    ASSERT_EQ(m_dialog->IsDlgButtonChecked(kPropertySheet), static_cast<UINT>(BST_UNCHECKED));
    int pages = -1;
    bool testPages = false;
    CSize client, page;
    CString caption;
    ASSERT_TRUE(Go([&](CPropertySheet1& shown) {
        auto* wizard = dynamic_cast<CWizardSheet*>(&shown);
        ASSERT_NE(wizard, nullptr);
        pages = wizard->GetPageCount();
        testPages = pages == 2 && dynamic_cast<CTestWizardPage*>(wizard->GetPage(0)) != nullptr &&
                    dynamic_cast<CTestWizardPage*>(wizard->GetPage(1)) != nullptr;
        client = dlgtest::ClientSize(wizard);
        page = dlgtest::ClientSize(wizard->GetPage(0));
        EXPECT_TRUE(platform::testing::SaveWindowPng(
            wizard->m_hWnd, platform::testing::BuildPath("VT10UI02_PICTURES", "/test_wizard.png")));
    }));
    EXPECT_EQ(pages, 2);
    EXPECT_TRUE(testPages);
    // The 630 x 36 top strip, the 630 x 332 page pictures and the 47-pixel
    // bottom strip.
    EXPECT_EQ(page, CSize(630, 332));
    EXPECT_EQ(client, CSize(630, 36 + 332 + 47));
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
