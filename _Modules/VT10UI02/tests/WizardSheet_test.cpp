// The wizard: its size from the strips and pages and where its buttons go,
// the Back, Next and Finish states from the page's position and from
// SetWizardButtons, moving through the pages with the keyboard and the
// mouse (also when a page jumps over another), a page shown again showing
// its data as it is then, PressButton, and a picture of the test
// application's two-page wizard.
#include "DialogTestSupport.h"

#include <platform/test_paths.h>

#include <VT10UI02.h>
#include <Vt10UI01.h>
#include <WizardPage.h>
#include <WizardSheet.h>
#include <afxdlgs.h>
#include <uisupport/TransparentDIBSection.h>
#include <resource.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::testing::PressKey;
using Log = std::vector<std::string>;

CWindowsResource Picture(CVT10UI02::RESOURCE key, LPCSTR type) { return CVT10UI02::GetResource(key, type); }
CWindowsResource Picture(CVt10UI01::RESOURCE key, LPCSTR type) { return CVt10UI01::GetResource(key, type); }

// A page on one of the library's wizard templates with a background, that
// keeps the "Spelling" check box (on the options template) in a member and
// may jump: Next to the page `nextJump`, Back to `backJump` (-1: the
// neighbour).  Finish ends the wizard.
class CTestWizardPage : public CWizardPage {
public:
    CTestWizardPage(UINT templateId, CWizardSheet* sheet, const CWindowsResource& background, Log* log,
                    const char* name)
        : CWizardPage(templateId, sheet, CVT10UI02::GetInstanceHandle()), m_log(log), m_name(name) {
        // As the test application sets its pages: transparent colour
        // 0x800000, stretched whole.
        SetBackground(background, RGB(0, 0, 128), FALSE);
    }
    void OnWizardNext() override {
        m_log->push_back("next " + m_name);
        if (nextJump < 0) return CWizardPage::OnWizardNext();
        UpdateData(TRUE);
        GetParent()->SetActivePage(GetParent()->GetPage(static_cast<UINT>(nextJump)));
    }
    void OnWizardBack() override {
        m_log->push_back("back " + m_name);
        if (backJump < 0) return CWizardPage::OnWizardBack();
        UpdateData(TRUE);
        GetParent()->SetActivePage(GetParent()->GetPage(static_cast<UINT>(backJump)));
    }
    void OnWizardFinish() override {
        m_log->push_back("finish " + m_name);
        CWizardPage::OnWizardFinish();
        GetParent()->EndDialog(ID_WIZFINISH);
    }

    int nextJump = -1;
    int backJump = -1;
    BOOL spelling = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        if (::GetDlgItem(m_hWnd, 1040) != nullptr) DDX_Check(pDX, 1040, spelling);
        CWizardPage::DoDataExchange(pDX);
    }

private:
    Log* m_log;
    std::string m_name;
};

class CTestWizard : public CWizardSheet {
public:
    explicit CTestWizard(Log* log) : CWizardSheet("Test Wizard", nullptr), m_log(log) {}
    void OnCancel() override { m_log->push_back("cancel"); }
    void EndDialog(int result) override {
        m_log->push_back("end " + std::to_string(result));
        CWizardSheet::EndDialog(result);
    }
    afx_msg LRESULT OnCommandHelp(WPARAM, LPARAM) {
        m_log->push_back("help");
        return TRUE;
    }
    void Arrange(const CRect& area) { ArrangeButtons(&area); }
    int Result() const { return m_nModalResult; }
    DECLARE_MESSAGE_MAP()

private:
    Log* m_log;
};

BEGIN_MESSAGE_MAP(CTestWizard, CWizardSheet)
    ON_MESSAGE(WM_COMMANDHELP, &CTestWizard::OnCommandHelp)
END_MESSAGE_MAP()

class WizardTest : public ::testing::Test {
protected:
    void TearDown() override {
        m_wizard.reset();
        platform::testing::PumpUntilIdle();
    }
    // A wizard with the auditor's strips (630 x 64 and 47 x 47) and pages
    // of 630 x 332, the options template first.
    CTestWizard& Open(int pageCount) {
        m_wizard = std::make_unique<CTestWizard>(&m_log);
        m_pages.clear();
        m_wizard->SetTopStrip(Picture(CVt10UI01::AUDITOR_TOP_STRIP, RT_BITMAP));
        m_wizard->SetBottomStrip(Picture(CVt10UI01::AUDITOR_BOTTOM_STRIP, RT_BITMAP));
        const char* names[] = {"first", "second", "third"};
        for (int i = 0; i < pageCount; ++i) {
            m_pages.push_back(new CTestWizardPage(
                i % 2 == 0 ? IDD_WIZARD_OPTIONS : IDD_WIZARD_PROGRESS, m_wizard.get(),
                Picture(i % 2 == 0 ? CVt10UI01::AUDITOR_OPTIONS_BACKGROUND : CVt10UI01::AUDITOR_CHECKING_BACKGROUND,
                        "JPEG"),
                &m_log, names[i]));
            m_wizard->AddPage(m_pages.back());
        }
        EXPECT_TRUE(m_wizard->Create(nullptr));
        m_wizard->ShowWindow(SW_SHOW);
        platform::testing::PumpUntilIdle();
        return *m_wizard;
    }
    HWND Button(int id) const { return ::GetDlgItem(m_wizard->m_hWnd, id); }
    CRect ButtonRect(int id) const { return dlgtest::ChildRect(Button(id)); }
    // Back enabled, Next shown, Next enabled, Finish shown, Finish enabled.
    std::vector<bool> States() const {
        auto visible = [&](int id) { return (::GetWindowLongA(Button(id), GWL_STYLE) & WS_VISIBLE) != 0; };
        auto enabled = [&](int id) { return ::IsWindowEnabled(Button(id)) != FALSE; };
        return {enabled(IDC_WIZARD_BACK), visible(IDC_WIZARD_NEXT), enabled(IDC_WIZARD_NEXT),
                visible(IDC_WIZARD_FINISH), enabled(IDC_WIZARD_FINISH)};
    }

    Log m_log;
    std::unique_ptr<CTestWizard> m_wizard;
    std::vector<CTestWizardPage*> m_pages;
};

TEST_F(WizardTest, SizeFromTheStripsAndTheTallestPage) {
    struct Case {
        const char* name;
        CWindowsResource top, bottom;
        std::vector<CWindowsResource> pages;
        CSize client;
        int topHeight;
    } const cases[] = {
        {"auditor strips and pages", Picture(CVt10UI01::AUDITOR_TOP_STRIP, RT_BITMAP),
         Picture(CVt10UI01::AUDITOR_BOTTOM_STRIP, RT_BITMAP),
         {Picture(CVt10UI01::AUDITOR_OPTIONS_BACKGROUND, "JPEG"),
          Picture(CVt10UI01::AUDITOR_CHECKING_BACKGROUND, "JPEG")},
         {630, 443}, 64},
        // The width is the top strip's, whatever the pages' widths; the
        // height takes the tallest page.
        {"pages of other sizes", Picture(CVT10UI02::BITMAP_8036, RT_BITMAP), Picture(CVT10UI02::BITMAP_8037, RT_BITMAP),
         {Picture(CVT10UI02::PANEL_BACKGROUND, "PNG"), Picture(CVT10UI02::SHEET_BACKGROUND, "PNG")},
         {630, 36 + 300 + 47}, 36},
        {"no bottom strip", Picture(CVT10UI02::BITMAP_8036, RT_BITMAP), CWindowsResource(),
         {Picture(CVT10UI02::JPEG_8038, "JPEG")}, {630, 36 + 332}, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestWizard wizard(&m_log);
        wizard.SetTopStrip(c.top);
        wizard.SetBottomStrip(c.bottom);
        std::vector<CTestWizardPage*> pages;
        for (const CWindowsResource& background : c.pages) {
            pages.push_back(new CTestWizardPage(IDD_WIZARD_PROGRESS, &wizard, background, &m_log, "page"));
            wizard.AddPage(pages.back());
        }
        ASSERT_TRUE(wizard.Create(nullptr));
        EXPECT_EQ(dlgtest::ClientSize(&wizard), c.client);
        // Every page sits under the top strip at its picture's size.
        for (size_t i = 0; i < pages.size(); ++i) {
            CTransparentDIBSection picture;
            picture.LoadFromResource(c.pages[i], CTransparentDIBSection::NoTransparency,
                                     CTransparentDIBSection::KindFromType);
            EXPECT_EQ(dlgtest::ChildRect(pages[i]->m_hWnd), CRect(CPoint(0, c.topHeight), picture.GetSize()))
                << i;
        }
        wizard.DestroyWindow();
    }
}

TEST_F(WizardTest, ButtonsInTheBottomArea) {
    CTestWizard& wizard = Open(2);
    ASSERT_EQ(dlgtest::ClientSize(&wizard), CSize(630, 443));
    // Each button keeps the size the template gave it (50 x 14 units, a
    // pixel more or less by where it lay).  The bottom 47 pixels, 10 in
    // from either side: Help and Cancel from the left, 4 apart, and Back
    // and Next 4 apart, centred in the rest; Finish on Next's place.  All
    // centred vertically in the 47 pixels.
    const CSize help = ButtonRect(IDC_WIZARD_HELP).Size(), cancel = ButtonRect(IDC_WIZARD_CANCEL).Size(),
                back = ButtonRect(IDC_WIZARD_BACK).Size(), next = ButtonRect(IDC_WIZARD_NEXT).Size();
    EXPECT_NEAR(help.cx, 88, 1);
    EXPECT_EQ(help.cy, 23);
    auto top = [](CSize size) { return 396 + (47 - size.cy) / 2; };
    const int rest = 10 + help.cx + 4 + cancel.cx + 4;
    const int left = rest + (620 - rest - (back.cx + next.cx + 4)) / 2;
    EXPECT_EQ(ButtonRect(IDC_WIZARD_HELP), CRect(CPoint(10, top(help)), help));
    EXPECT_EQ(ButtonRect(IDC_WIZARD_CANCEL), CRect(CPoint(10 + help.cx + 4, top(cancel)), cancel));
    EXPECT_EQ(ButtonRect(IDC_WIZARD_BACK), CRect(CPoint(left, top(next)), back));
    EXPECT_EQ(ButtonRect(IDC_WIZARD_NEXT), CRect(CPoint(left + back.cx + 4, top(next)), next));
    EXPECT_EQ(ButtonRect(IDC_WIZARD_FINISH), ButtonRect(IDC_WIZARD_NEXT));

    // A given area: buttons of their own sizes, the group centred in what
    // Help and Cancel leave.
    ::MoveWindow(Button(IDC_WIZARD_HELP), 0, 0, 60, 20, FALSE);
    ::MoveWindow(Button(IDC_WIZARD_CANCEL), 0, 0, 70, 24, FALSE);
    ::MoveWindow(Button(IDC_WIZARD_BACK), 0, 0, 80, 30, FALSE);
    ::MoveWindow(Button(IDC_WIZARD_NEXT), 0, 0, 90, 20, FALSE);
    wizard.Arrange(CRect(100, 200, 500, 240));
    EXPECT_EQ(ButtonRect(IDC_WIZARD_HELP), CRect(100, 210, 160, 230));
    EXPECT_EQ(ButtonRect(IDC_WIZARD_CANCEL), CRect(164, 208, 234, 232));
    // The group: 80 + 4 + 90 wide, as high as Next, centred in 238 ... 500.
    EXPECT_EQ(ButtonRect(IDC_WIZARD_BACK), CRect(282, 210, 362, 240));
    EXPECT_EQ(ButtonRect(IDC_WIZARD_NEXT), CRect(366, 210, 456, 230));
    EXPECT_EQ(ButtonRect(IDC_WIZARD_FINISH), CRect(366, 210, 456, 230));
}

TEST_F(WizardTest, ButtonLookAndCaption) {
    CTestWizard& wizard = Open(2);
    CString caption;
    wizard.GetWindowText(caption);
    EXPECT_EQ(std::string(caption), "Test Wizard");
    for (int id : {IDC_WIZARD_HELP, IDC_WIZARD_CANCEL, IDC_WIZARD_BACK, IDC_WIZARD_NEXT, IDC_WIZARD_FINISH}) {
        SCOPED_TRACE(id);
        auto* button = dynamic_cast<CButton2*>(CWnd::FromHandlePermanent(Button(id)));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetStateColor(CButton1::PartText, CButton1::StateNormal), RGB(0, 0, 0));
        EXPECT_NE(button->GetImageList(1), nullptr);
    }
    auto* back = static_cast<CButton2*>(CWnd::FromHandlePermanent(Button(IDC_WIZARD_BACK)));
    auto* next = static_cast<CButton2*>(CWnd::FromHandlePermanent(Button(IDC_WIZARD_NEXT)));
    EXPECT_NE(back->GetImageList(0), nullptr);
    EXPECT_EQ(back->GetFlags(), static_cast<DWORD>(CButton1::FlagGroupImageFirst));
    EXPECT_NE(next->GetImageList(0), nullptr);
    EXPECT_EQ(next->GetFlags(), static_cast<DWORD>(CButton1::FlagGroupTextFirst));
    wizard.SetFinishText("Done");
    CString finish;
    CWnd::FromHandle(Button(IDC_WIZARD_FINISH))->GetWindowText(finish);
    EXPECT_EQ(std::string(finish), "Done");

    // The title may come from a string of a module.
    CWizardSheet titled(IDS_CANCEL, nullptr, CVT10UI02::GetInstanceHandle());
    ASSERT_TRUE(titled.Create(nullptr));
    titled.GetWindowText(caption);
    EXPECT_EQ(std::string(caption), "Cancel");
    titled.DestroyWindow();
}

TEST_F(WizardTest, SetWizardButtonsFlags) {
    CTestWizard& wizard = Open(2);
    struct Case {
        DWORD flags;
        std::vector<bool> states;  // Back enabled, Next shown and enabled, Finish shown and enabled
    } const cases[] = {
        {0, {false, true, false, false, false}},
        {PSWIZB_BACK, {true, true, false, false, false}},
        {PSWIZB_NEXT, {false, true, true, false, false}},
        {PSWIZB_BACK | PSWIZB_NEXT, {true, true, true, false, false}},
        {PSWIZB_FINISH, {false, false, false, true, true}},
        {PSWIZB_FINISH | PSWIZB_DISABLEDFINISH, {false, false, false, true, false}},
        {PSWIZB_DISABLEDFINISH, {false, true, false, false, false}},
        {PSWIZB_BACK | PSWIZB_NEXT | PSWIZB_FINISH, {true, false, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        wizard.SetWizardButtons(c.flags);
        EXPECT_EQ(States(), c.states);
    }
}

TEST_F(WizardTest, ThreePagesWithTheKeyboardAndTheMouse) {
    CTestWizard& wizard = Open(3);
    dlgtest::ClassLibraryKeys keys;
    // Page 0: Back disabled, Next enabled; the focus on the page.
    EXPECT_EQ(wizard.GetActiveIndex(), 0u);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, true, false, false}));
    EXPECT_TRUE(::IsChild(m_pages[0]->m_hWnd, ::GetFocus()));
    // Enter goes to the default Next, which saves the page's data.
    platform::testing::Click(::GetDlgItem(m_pages[0]->m_hWnd, 1040));
    PressKey(VK_RETURN);
    EXPECT_EQ(wizard.GetActiveIndex(), 1u);
    EXPECT_TRUE(m_pages[0]->spelling);
    EXPECT_EQ(States(), (std::vector<bool>{true, true, true, false, false}));
    // Alt+N: the last page shows Finish in Next's place.
    PressKey('N', {VK_MENU});
    EXPECT_EQ(wizard.GetActiveIndex(), 2u);
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false, true, true}));
    // Next on the last page saves its data and stays.
    ::SendMessageA(::GetDlgItem(m_pages[2]->m_hWnd, 1040), BM_SETCHECK, BST_CHECKED, 0);
    wizard.PressButton(PSBTN_NEXT);
    EXPECT_EQ(wizard.GetActiveIndex(), 2u);
    EXPECT_TRUE(m_pages[2]->spelling);
    // Alt+B and a click on Back go back to the first page.
    PressKey('B', {VK_MENU});
    EXPECT_EQ(wizard.GetActiveIndex(), 1u);
    platform::testing::Click(Button(IDC_WIZARD_BACK));
    EXPECT_EQ(wizard.GetActiveIndex(), 0u);
    EXPECT_EQ(m_log, (Log{"next first", "next second", "next third", "back third", "back second"}));
    // Escape cancels.
    PressKey(VK_ESCAPE);
    EXPECT_EQ(m_log.back(), "cancel");
}

TEST_F(WizardTest, APageShownAgainShowsItsDataAsItIsThen) {
    CTestWizard& wizard = Open(3);
    HWND spelling = ::GetDlgItem(m_pages[0]->m_hWnd, 1040);
    ASSERT_NE(spelling, nullptr);
    wizard.PressButton(PSBTN_NEXT);
    ASSERT_EQ(wizard.GetActiveIndex(), 1u);
    m_pages[0]->spelling = TRUE;  // while the page is hidden
    EXPECT_EQ(::SendMessageA(spelling, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    wizard.PressButton(PSBTN_BACK);
    ASSERT_EQ(wizard.GetActiveIndex(), 0u);
    EXPECT_EQ(::SendMessageA(spelling, BM_GETCHECK, 0, 0), BST_CHECKED);
    // What the user sets is saved on the way out and shown on the way back.
    ::SendMessageA(spelling, BM_SETCHECK, BST_UNCHECKED, 0);
    wizard.PressButton(PSBTN_NEXT);
    EXPECT_FALSE(m_pages[0]->spelling);
    wizard.PressButton(PSBTN_BACK);
    EXPECT_EQ(::SendMessageA(spelling, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(WizardTest, APageThatSkipsAnother) {
    CTestWizard& wizard = Open(3);
    dlgtest::ClassLibraryKeys keys;
    m_pages[0]->nextJump = 2;
    m_pages[2]->backJump = 0;
    platform::testing::Click(Button(IDC_WIZARD_NEXT));
    EXPECT_EQ(wizard.GetActiveIndex(), 2u);
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false, true, true}));
    EXPECT_FALSE(m_pages[1]->IsWindowVisible());
    PressKey('B', {VK_MENU});
    EXPECT_EQ(wizard.GetActiveIndex(), 0u);
    EXPECT_TRUE(m_pages[0]->IsWindowVisible());
    PressKey(VK_RETURN);
    EXPECT_EQ(wizard.GetActiveIndex(), 2u);
    // Finish, clicked, ends the wizard through the page.
    platform::testing::Click(Button(IDC_WIZARD_FINISH));
    EXPECT_EQ(m_log, (Log{"next first", "back third", "next first", "finish third",
                          "end " + std::to_string(ID_WIZFINISH)}));
    EXPECT_EQ(wizard.Result(), ID_WIZFINISH);
}

TEST_F(WizardTest, OnePageWizard) {
    CTestWizard& wizard = Open(1);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false, true, true}));
    wizard.PressButton(PSBTN_BACK);
    wizard.PressButton(PSBTN_NEXT);
    EXPECT_EQ(wizard.GetActiveIndex(), 0u);
}

TEST_F(WizardTest, PressButtonValues) {
    struct Case {
        int button;
        Log log;
    } const cases[] = {
        {PSBTN_BACK, {"back second"}},
        {PSBTN_NEXT, {"next second"}},
        {PSBTN_FINISH, {"finish second", "end " + std::to_string(ID_WIZFINISH)}},
        {PSBTN_APPLYNOW, {}},
        {PSBTN_CANCEL, {"cancel"}},
        {PSBTN_HELP, {"help"}},
        {7, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        CTestWizard& wizard = Open(3);
        wizard.SetActivePage(1u);
        m_log.clear();
        wizard.PressButton(c.button);
        EXPECT_EQ(m_log, c.log);
    }
    // OK: the class library's, which saves and ends the dialog with IDOK.
    CTestWizard& wizard = Open(2);
    wizard.PressButton(PSBTN_OK);
    EXPECT_EQ(wizard.Result(), IDOK);
    EXPECT_FALSE(wizard.IsWindowVisible());
}

TEST_F(WizardTest, PageIndexAndPagesNotInTheWizard) {
    CTestWizard& wizard = Open(2);
    EXPECT_EQ(wizard.GetPageIndex(m_pages[1]), 1u);
    CTestWizardPage stranger(IDD_WIZARD_PROGRESS, &wizard, CWindowsResource(), &m_log, "stranger");
    EXPECT_EQ(wizard.GetPageIndex(&stranger), 0u);
    EXPECT_FALSE(wizard.SetActivePage(&stranger));
    EXPECT_TRUE(wizard.SetActivePage(m_pages[1]));
    EXPECT_EQ(wizard.GetActivePage(), m_pages[1]);
    EXPECT_EQ(wizard.GetPage(0), m_pages[0]);
}

TEST_F(WizardTest, AWizardWithoutPages) {
    CTestWizard& wizard = Open(0);
    EXPECT_EQ(wizard.GetActivePage(), nullptr);
    wizard.PressButton(PSBTN_BACK);
    wizard.PressButton(PSBTN_NEXT);
    wizard.PressButton(PSBTN_FINISH);
    EXPECT_TRUE(m_log.empty());
    EXPECT_TRUE(wizard.IsWindowVisible());
}

TEST_F(WizardTest, PictureOfTheTestApplicationsWizard) {
    // Built as the test application builds it.
    m_wizard = std::make_unique<CTestWizard>(&m_log);
    m_wizard->SetTopStrip(Picture(CVT10UI02::BITMAP_8036, RT_BITMAP));
    m_wizard->SetBottomStrip(Picture(CVT10UI02::BITMAP_8037, RT_BITMAP));
    m_wizard->AddPage(
        new CTestWizardPage(IDD_WIZARD_PROGRESS, m_wizard.get(), Picture(CVT10UI02::JPEG_8038, "JPEG"), &m_log, "a"));
    m_wizard->AddPage(
        new CTestWizardPage(IDD_WIZARD_OPTIONS, m_wizard.get(), Picture(CVT10UI02::JPEG_8039, "JPEG"), &m_log, "b"));
    ASSERT_TRUE(m_wizard->Create(nullptr));
    m_wizard->ShowWindow(SW_SHOW);
    platform::testing::PumpUntilIdle();
    EXPECT_EQ(dlgtest::ClientSize(m_wizard.get()), CSize(630, 36 + 332 + 47));

    platform::testing::ClientPicture picture(m_wizard->m_hWnd);
    EXPECT_EQ(picture.Count(platform::testing::ClientPicture::kUnpainted), 0);
    // The top strip is drawn at its own place and the page over its area:
    // the page's pixels are those of its picture, not the backdrop's.
    platform::testing::ClientPicture page(m_wizard->GetPage(0)->m_hWnd);
    EXPECT_EQ(page.Width(), 630);
    EXPECT_EQ(page.Height(), 332);
    ASSERT_TRUE(platform::testing::SaveWindowPng(
        m_wizard->m_hWnd, platform::testing::BuildPath("VT10UI02_PICTURES", "/wizard_two_pages.png")));
}

}  // namespace
