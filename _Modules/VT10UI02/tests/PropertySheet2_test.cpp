// The standard property sheet and its pages: the size it opens at and the
// layout of bar, tabs, column, pages and strip for any client size, one-page
// sheets, the keyboard and the tabs through the dialog manager, pages that
// keep their controls while hidden, data exchange over all pages, and a
// picture of a two-page sheet.
#include "DialogTestSupport.h"

#include <platform/test_paths.h>

#include <PropertyPage2.h>
#include <PropertySheet2.h>
#include <VT10UI02.h>
#include <resource.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using dlgtest::ChildRect;
using dlgtest::ClientSize;
using dlgtest::TestModule;

using dlgtest::kAppName;

// A page of the test template made exactly `size` pixels large, holding an
// edit whose text it exchanges and a check box.
class CSizedPage : public CPropertyPage2 {
public:
    CSizedPage(CPropertySheet2* sheet, CSize size, const char* caption)
        : CPropertyPage2(IDD_PAGE_FORM, sheet, TestModule()), m_size(size), m_caption(caption) {}
    BOOL OnInitDialog() override {
        SetWindowPos(nullptr, 0, 0, m_size.cx, m_size.cy, SWP_NOMOVE | SWP_NOZORDER);
        SetWindowText(m_caption);
        return CPropertyPage2::OnInitDialog();
    }
    void OnSetActive() override {
        ++activations;
        CPropertyPage2::OnSetActive();
    }
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_PAGE_NAME, field);
        CPropertyPage2::DoDataExchange(pDX);
    }
    CString field;
    int activations = 0;

private:
    CSize m_size;
    CString m_caption;
};

class CTestSheet : public CPropertySheet2 {
public:
    using CPropertySheet2::CPropertySheet2;
    using CPropertySheet2::GetTabControl;
    LAYOUT Layout() {
        LAYOUT layout;
        CalculateResizeLayout(&layout);
        return layout;
    }
    void SetActivePage(UINT index) override {
        selections.push_back(index);
        CPropertySheet2::SetActivePage(index);
    }
    BOOL OnInitDialog() override {
        pagesBeforeInit = GetPageCount() > 0 && ::IsWindow(CPropertySheet1::GetPage(0)->GetSafeHwnd());
        return CPropertySheet2::OnInitDialog();
    }
    std::vector<UINT> selections;
    bool pagesBeforeInit = false;
};

class PropertySheet2Test : public ::testing::Test {
protected:
    void SetUp() override { AfxSetAppName(kAppName); }
    void TearDown() override {
        if (m_sheet && ::IsWindow(m_sheet->m_hWnd)) m_sheet->DestroyWindow();
        m_sheet.reset();
        platform::testing::PumpUntilIdle();
        AfxSetAppName(nullptr);
    }
    // A sheet with one page per size, opened modeless and shown.
    CTestSheet& Open(std::vector<CSize> pages, bool column = true, CPropertySheet2::FLAGS flags = {},
                     const char* video = "") {
        m_sheet = std::make_unique<CTestSheet>(nullptr, flags);
        if (!column) m_sheet->SetLeftColumnImage(CWindowsResource());
        m_sheet->SetVideoContext(video);
        for (size_t i = 0; i < pages.size(); ++i) {
            const std::string caption = "Page " + std::to_string(i + 1);
            m_sheet->AddPage(new CSizedPage(m_sheet.get(), pages[i], caption.c_str()));
        }
        EXPECT_TRUE(m_sheet->Create(nullptr));
        m_sheet->ShowWindow(SW_SHOW);
        platform::testing::PumpUntilIdle();
        return *m_sheet;
    }
    CSizedPage* Page(int index) const { return static_cast<CSizedPage*>(m_sheet->GetPage(index)); }
    CRect Button(int id) const {
        HWND button = ::GetDlgItem(m_sheet->m_hWnd, id);
        return button ? ChildRect(button) : CRect();
    }
    std::unique_ptr<CTestSheet> m_sheet;
};

TEST_F(PropertySheet2Test, InitialSizeAndLayout) {
    // The sheet's column is the library's 188 x 325 picture; the bar is 64
    // pixels high and the strip 40.
    const std::vector<CSize> two = {{300, 200}, {250, 260}};
    struct Case {
        const char* name;
        int screenWidth;
        std::vector<CSize> pages;
        bool column;
        CSize client;
        CRect tabs, leftColumn, pages_;
        int columnWidth;
    } const cases[] = {
        // 260 * 188 / 325 = 150.
        {"two pages, column", 1024, two, true, {450, 364}, {150, 32, 450, 64}, {0, 64, 150, 324},
         {150, 64, 450, 324}, 150},
        {"two pages, no column", 1024, two, false, {300, 364}, {0, 32, 300, 64}, {}, {0, 64, 300, 324}, 0},
        {"small screen drops the column", 640, two, true, {300, 364}, {0, 32, 300, 64}, {}, {0, 64, 300, 324}, 0},
        // 200 * 188 / 325 = 115; no tabs below two pages.
        {"one page", 1024, {{300, 200}}, true, {415, 304}, {}, {0, 64, 115, 264}, {115, 64, 415, 264}, 115},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlgtest::ScreenSize screen(c.screenWidth, 768);
        CTestSheet& sheet = Open(c.pages, c.column);
        ASSERT_EQ(ClientSize(&sheet), c.client);
        const CPropertySheet2::LAYOUT layout = sheet.Layout();
        EXPECT_EQ(layout.rcTopBar, CRect(0, 0, c.client.cx, 64));
        EXPECT_EQ(layout.rcTabs, c.tabs);
        EXPECT_EQ(layout.rcLeftColumn, c.leftColumn);
        EXPECT_EQ(layout.rcPages, c.pages_);
        EXPECT_EQ(layout.rcButtons, CRect(0, c.client.cy - 40, c.client.cx, c.client.cy));
        EXPECT_EQ(layout.nLeftColumnWidth, c.columnWidth);
        // The windows are where the layout says.
        for (int i = 0; i < sheet.GetPageCount(); ++i) EXPECT_EQ(ChildRect(Page(i)->m_hWnd), c.pages_);
        ASSERT_NE(sheet.GetTabControl(), nullptr);
        EXPECT_EQ(ChildRect(sheet.GetTabControl()->m_hWnd), c.tabs);
        // Only the first page shows.
        EXPECT_EQ(sheet.GetActiveIndex(), 0u);
        for (int i = 0; i < sheet.GetPageCount(); ++i) EXPECT_EQ(Page(i)->IsWindowVisible() != FALSE, i == 0);
        sheet.DestroyWindow();
    }
}

TEST_F(PropertySheet2Test, ButtonStripBeforeAndAfterResizing) {
    struct Case {
        const char* name;
        const char* video;
        CRect help, video_;
    } const cases[] = {
        {"no video", "", {20, 333, 92, 355}, {}},
        {"video", "intro", {20, 333, 92, 355}, {101, 333, 173, 355}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestSheet& sheet = Open({{300, 200}, {250, 260}}, true, {}, c.video);
        ASSERT_EQ(ClientSize(&sheet), CSize(450, 364));
        EXPECT_EQ(Button(ID_HELP), c.help);
        EXPECT_EQ(Button(COwnerDrawDlg::IDC_VIDEO), c.video_);
        EXPECT_EQ(Button(IDCANCEL), CRect(358, 333, 430, 355));
        EXPECT_EQ(Button(IDOK), CRect(277, 333, 349, 355));
        // Strip buttons have the highlighted look.
        auto* ok = dynamic_cast<CButton2*>(CWnd::FromHandlePermanent(::GetDlgItem(sheet.m_hWnd, IDOK)));
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->GetStateColor(CButton1::PartText, CButton1::StateNormal), RGB(0, 0, 0));

        // 100 wider and 50 higher: the page area is 310 high, the column
        // 310 * 188 / 325 = 179 wide.
        CRect window;
        sheet.GetWindowRect(&window);
        sheet.SetWindowPos(nullptr, 0, 0, window.Width() + 100, window.Height() + 50, SWP_NOMOVE | SWP_NOZORDER);
        platform::testing::PumpUntilIdle();
        ASSERT_EQ(ClientSize(&sheet), CSize(550, 414));
        const CPropertySheet2::LAYOUT layout = sheet.Layout();
        EXPECT_EQ(layout.rcLeftColumn, CRect(0, 64, 179, 374));
        EXPECT_EQ(layout.rcTabs, CRect(179, 32, 550, 64));
        EXPECT_EQ(ChildRect(Page(0)->m_hWnd), CRect(179, 64, 550, 374));
        EXPECT_EQ(ChildRect(Page(1)->m_hWnd), CRect(179, 64, 550, 374));
        EXPECT_EQ(ChildRect(sheet.GetTabControl()->m_hWnd), CRect(179, 32, 550, 64));
        EXPECT_EQ(Button(IDCANCEL), CRect(458, 383, 530, 405));
        EXPECT_EQ(Button(IDOK), CRect(377, 383, 449, 405));
        EXPECT_EQ(Button(ID_HELP), c.help + CPoint(0, 50));
        EXPECT_EQ(Button(COwnerDrawDlg::IDC_VIDEO), c.video_.IsRectEmpty() ? CRect() : c.video_ + CPoint(0, 50));
        sheet.DestroyWindow();
    }
}

TEST_F(PropertySheet2Test, TabTextsAreThePageCaptionsInUpperCase) {
    CTestSheet& sheet = Open({{300, 200}, {250, 260}});
    CTabCtrl2* tabs = sheet.GetTabControl();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetButtonCount(), 2);
    CString text;
    tabs->GetButton(0)->GetWindowText(text);
    EXPECT_EQ(std::string(text), "PAGE 1");
    tabs->GetButton(1)->GetWindowText(text);
    EXPECT_EQ(std::string(text), "PAGE 2");
    EXPECT_EQ(tabs->GetButton(0)->GetCheck(), BST_CHECKED);
    EXPECT_EQ(tabs->GetButton(1)->GetCheck(), BST_UNCHECKED);
}

TEST_F(PropertySheet2Test, CaptionAndTitle) {
    // One page: no tab shows, the caption is the application's name and the
    // bar carries the title.
    CTestSheet& one = Open({{300, 200}});
    one.SetWindowTextA("Edit the name");
    CString caption;
    one.GetWindowText(caption);
    EXPECT_EQ(std::string(caption), kAppName);
    EXPECT_EQ(std::string(one.GetTitle()), "Edit the name");
    ASSERT_NE(one.GetTabControl(), nullptr);
    EXPECT_TRUE(ChildRect(one.GetTabControl()->m_hWnd).IsRectEmpty());
    platform::testing::ClientPicture picture(one.m_hWnd);
    EXPECT_EQ(picture.Count(platform::testing::ClientPicture::kUnpainted), 0);
    EXPECT_GT(picture.Count(RGB(255, 255, 255), RECT{10, 0, 415, 64}), 20);  // the white title
    one.DestroyWindow();

    // Two pages: the text is the caption and the bar shows the tabs.
    CTestSheet& two = Open({{300, 200}, {250, 260}});
    two.SetWindowTextA("Edit the name");
    two.GetWindowText(caption);
    EXPECT_EQ(std::string(caption), "Edit the name");
    EXPECT_TRUE(two.GetTitle().IsEmpty());
}

TEST_F(PropertySheet2Test, KeyboardAndTabsThroughTheDialogManager) {
    CTestSheet& sheet = Open({{300, 200}, {250, 260}});
    dlgtest::DialogKeys keys(sheet.m_hWnd);
    CTabCtrl2* tabs = sheet.GetTabControl();
    ASSERT_NE(tabs, nullptr);
    // The shown page is the sheet's first child: Tab from its last control
    // goes on to the strip's buttons and then the tabs; Shift+Tab from its
    // first control goes back to the last tab.
    Page(0)->GetDlgItem(IDC_PAGE_APPLY)->SetFocus();
    std::vector<HWND> order;
    for (int i = 0; i < 6; ++i) {
        platform::testing::PressKey(VK_TAB);
        order.push_back(::GetFocus());
    }
    EXPECT_EQ(order, (std::vector<HWND>{::GetDlgItem(sheet.m_hWnd, ID_HELP), ::GetDlgItem(sheet.m_hWnd, IDOK),
                                         ::GetDlgItem(sheet.m_hWnd, IDCANCEL), tabs->GetButton(0)->m_hWnd,
                                         tabs->GetButton(1)->m_hWnd, Page(0)->GetDlgItem(IDC_PAGE_NAME)->m_hWnd}));
    platform::testing::PressKey(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(::GetFocus(), tabs->GetButton(1)->m_hWnd);

    // A click on the second tab shows page 2; the sheet checks the tab again
    // without being told a second time.
    sheet.selections.clear();
    platform::testing::Click(tabs->GetButton(1)->m_hWnd);
    platform::testing::PumpUntilIdle();
    EXPECT_EQ(sheet.selections, (std::vector<UINT>{1}));
    EXPECT_EQ(sheet.GetActiveIndex(), 1u);
    EXPECT_FALSE(Page(0)->IsWindowVisible());
    EXPECT_TRUE(Page(1)->IsWindowVisible());
    EXPECT_EQ(Page(1)->activations, 1);
    EXPECT_EQ(tabs->GetCurSel(), 1);
    EXPECT_EQ(tabs->GetButton(0)->GetCheck(), BST_UNCHECKED);
    // Back to the first tab from the keyboard: space on the focused tab.
    tabs->GetButton(0)->SetFocus();
    platform::testing::PressKey(VK_SPACE);
    EXPECT_EQ(sheet.GetActiveIndex(), 0u);
    EXPECT_TRUE(Page(0)->IsWindowVisible());
}

TEST_F(PropertySheet2Test, PagesKeepTheirControlsWhileHidden) {
    // The sheet's pages live as long as the sheet, and their data goes
    // through the sheet's exchange: a switch neither saves a page nor
    // reloads it, so what was typed is there when the page is shown
    // again, and the page hears that it is shown (OnSetActive) should it
    // want to show its members then.
    CTestSheet& sheet = Open({{300, 200}, {250, 260}}, true, CPropertySheet2::FLAG_EXCHANGE_ALL_PAGES);
    CTabCtrl2* tabs = sheet.GetTabControl();
    ASSERT_NE(tabs, nullptr);
    CWnd* name = Page(0)->GetDlgItem(IDC_PAGE_NAME);
    name->SetWindowText("typed");
    Page(0)->field = "member";
    for (int tab : {1, 0}) {
        platform::testing::Click(tabs->GetButton(tab)->m_hWnd);
        platform::testing::PumpUntilIdle();
        ASSERT_EQ(sheet.GetActiveIndex(), static_cast<UINT>(tab));
    }
    EXPECT_EQ(Page(0)->activations, 2);
    CString text;
    name->GetWindowText(text);
    EXPECT_EQ(std::string(text), "typed");
    EXPECT_EQ(std::string(Page(0)->field), "member");
    EXPECT_TRUE(sheet.UpdateData(TRUE));
    EXPECT_EQ(std::string(Page(0)->field), "typed");
}

TEST_F(PropertySheet2Test, Flags) {
    struct Case {
        const char* name;
        CPropertySheet2::FLAGS flags;
        bool pagesBeforeInit;
        bool allPagesSaved;
    } const cases[] = {
        {"none", {}, false, false},
        {"create pages on create", CPropertySheet2::FLAG_CREATE_PAGES_ON_CREATE, true, false},
        {"exchange all pages", CPropertySheet2::FLAG_EXCHANGE_ALL_PAGES, false, true},
        {"both", CPropertySheet2::FLAG_CREATE_PAGES_ON_CREATE | CPropertySheet2::FLAG_EXCHANGE_ALL_PAGES, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestSheet& sheet = Open({{300, 200}, {250, 260}}, true, c.flags);
        EXPECT_EQ(sheet.GetFlags(), c.flags);
        EXPECT_EQ(sheet.pagesBeforeInit, c.pagesBeforeInit);
        // Either way the sheet opens at the size its pages need.
        EXPECT_EQ(ClientSize(&sheet), CSize(450, 364));
        Page(0)->GetDlgItem(IDC_PAGE_NAME)->SetWindowText("first");
        Page(1)->GetDlgItem(IDC_PAGE_NAME)->SetWindowText("second");
        EXPECT_TRUE(sheet.UpdateData(TRUE));
        EXPECT_EQ(std::string(Page(0)->field), c.allPagesSaved ? "first" : "");
        EXPECT_EQ(std::string(Page(1)->field), c.allPagesSaved ? "second" : "");
        sheet.DestroyWindow();
    }
}

TEST_F(PropertySheet2Test, SheetWithoutPagesOrWithAPageThatFails) {
    // No pages: the template's size, no page shown, the strip still laid out.
    CTestSheet& empty = Open({});
    const CSize client = ClientSize(&empty);
    EXPECT_EQ(empty.GetActiveIndex(), 0u);
    EXPECT_EQ(empty.GetActivePage(), nullptr);
    EXPECT_EQ(Button(IDCANCEL).right, client.cx - 20);
    empty.DestroyWindow();

    // A page whose template is missing keeps no window: its tab is empty and
    // hidden, and resizing does not lay the sheet out again.
    m_sheet = std::make_unique<CTestSheet>(nullptr, CPropertySheet2::FLAGS{});
    m_sheet->AddPage(new CPropertyPage2(IDD_MISSING, m_sheet.get(), TestModule()));
    m_sheet->AddPage(new CSizedPage(m_sheet.get(), {300, 200}, "Works"));
    ASSERT_TRUE(m_sheet->Create(nullptr));
    platform::testing::PumpUntilIdle();
    CTestSheet& sheet = *m_sheet;
    EXPECT_EQ(m_sheet->GetPage(0)->GetSafeHwnd(), nullptr);
    ASSERT_TRUE(::IsWindow(Page(1)->m_hWnd));
    CTabCtrl2* tabs = sheet.GetTabControl();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetButtonCount(), 2);
    EXPECT_FALSE(tabs->GetButton(0)->IsWindowVisible());
    EXPECT_EQ(ChildRect(tabs->GetButton(1)->m_hWnd).left, 0);
    const CRect placed = ChildRect(Page(1)->m_hWnd);
    EXPECT_EQ(placed, sheet.Layout().rcPages);
    CRect window;
    sheet.GetWindowRect(&window);
    sheet.SetWindowPos(nullptr, 0, 0, window.Width() + 60, window.Height() + 60, SWP_NOMOVE | SWP_NOZORDER);
    platform::testing::PumpUntilIdle();
    EXPECT_EQ(ChildRect(Page(1)->m_hWnd), placed);
}

TEST_F(PropertySheet2Test, PageKeepsItsOpeningSizeAsItsMinimum) {
    CTestSheet& sheet = Open({{300, 200}, {250, 260}});
    EXPECT_EQ(Page(0)->GetParent(), &sheet);
    EXPECT_EQ(Page(0)->GetMinimumTrackingSize(), CSize(300, 200));
    EXPECT_EQ(Page(1)->GetMinimumTrackingSize(), CSize(250, 260));
}

// The sheet as the library's test application builds it: the column
// picture, the two test pages of the library and no sizing border.
class CTwoPageSheet : public CPropertySheet2 {
public:
    CTwoPageSheet() {
        AddPage(new CPropertyPage2(IDD_TEST_PAGE1, this, CVT10UI02::GetInstanceHandle()));
        AddPage(new CPropertyPage2(IDD_TEST_PAGE2, this, CVT10UI02::GetInstanceHandle()));
    }
    BOOL OnInitDialog() override {
        const BOOL result = CPropertySheet2::OnInitDialog();
        if (IsResizableBorder()) EnableResizeBorder(FALSE);
        return result;
    }
};

TEST_F(PropertySheet2Test, PictureOfATwoPageSheet) {
    CTwoPageSheet sheet;
    ASSERT_TRUE(sheet.Create(nullptr));
    sheet.SetWindowTextA("Test Property Sheet");
    sheet.ShowWindow(SW_SHOW);
    platform::testing::PumpUntilIdle();
    EXPECT_FALSE(sheet.IsResizableBorder());
    // The test pages can be used: their templates do not disable them.
    EXPECT_TRUE(sheet.GetPage(0)->IsWindowEnabled());
    EXPECT_TRUE(sheet.GetPage(1)->IsWindowEnabled());
    platform::testing::ClientPicture picture(sheet.m_hWnd);
    EXPECT_EQ(picture.Count(platform::testing::ClientPicture::kUnpainted), 0);
    EXPECT_TRUE(platform::testing::SaveWindowPng(
        sheet.m_hWnd, platform::testing::BuildPath("VT10UI02_PICTURES", "/sheet_two_pages.png")));
    sheet.DestroyWindow();
}

}  // namespace
