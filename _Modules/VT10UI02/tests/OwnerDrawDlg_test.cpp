// The owner-drawn dialog base: templates from the module named, rescaled
// templates, conversion of the template's controls, the Video button and
// its handler, safe disabling, the dialog key, the background and the
// modal loop with the dialog manager's keys.
#include "DialogTestSupport.h"

#include <Button2.h>
#include <OwnerDrawDlg.h>
#include <VT10UI02.h>

#include <uisupport/Edit2.h>
#include <uisupport/Static2.h>
#include <uisupport/TransparentDIBSection.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using dlgtest::TestModule;

// A dialog that shows what the base keeps and records video clicks.
class CProbeDlg : public COwnerDrawDlg {
    DECLARE_DYNAMIC(CProbeDlg)
public:
    using COwnerDrawDlg::COwnerDrawDlg;
    std::vector<std::string> videoClicks;
    void OnVideoClicked(const char* videoContext) override { videoClicks.push_back(videoContext); }
    const CWindowsResource& Background() const { return m_backgroundResource; }
    BOOL NineGrid() const { return m_bNineGrid; }
    COLORREF Transparent() const { return m_crTransparent; }
    void SetScale(CSize scale) { m_sizeTemplateScale = scale; }
};
IMPLEMENT_DYNAMIC(CProbeDlg, COwnerDrawDlg)

class CSecondProbeDlg : public CProbeDlg {
    DECLARE_DYNAMIC(CSecondProbeDlg)
public:
    using CProbeDlg::CProbeDlg;
};
IMPLEMENT_DYNAMIC(CSecondProbeDlg, CProbeDlg)

// A dialog whose check box is enabled by an update handler.
class CIdleDlg : public COwnerDrawDlg {
public:
    using COwnerDrawDlg::COwnerDrawDlg;
    BOOL allowCheck = FALSE;
    void OnUpdateCheck(CCmdUI* pCmdUI) { pCmdUI->Enable(allowCheck); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CIdleDlg, COwnerDrawDlg)
    ON_UPDATE_COMMAND_UI(IDC_CHECK, &CIdleDlg::OnUpdateCheck)
END_MESSAGE_MAP()

class CHandler : public COwnerDrawDlg::CEvent {
public:
    explicit CHandler(BOOL answer) : m_answer(answer) {}
    BOOL HandleVideoClicked(const char* videoContext) override {
        contexts.push_back(videoContext);
        return m_answer;
    }
    std::vector<std::string> contexts;

private:
    BOOL m_answer;
};

class OwnerDrawDlgTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (auto& dialog : m_dialogs)
            if (::IsWindow(dialog->GetSafeHwnd())) dialog->DestroyWindow();
        platform::testing::PumpUntilIdle();
    }
    CProbeDlg& Open(UINT id, const char* videoContext = "") {
        m_dialogs.push_back(std::make_unique<CProbeDlg>(id, nullptr, TestModule()));
        CProbeDlg& dialog = *m_dialogs.back();
        dialog.SetVideoContext(videoContext);
        EXPECT_TRUE(dialog.Create(nullptr));
        dialog.ShowWindow(SW_SHOW);
        platform::testing::PumpUntilIdle();
        return dialog;
    }
    std::vector<std::unique_ptr<CProbeDlg>> m_dialogs;
};

TEST_F(OwnerDrawDlgTest, ConstructionDefaults) {
    CProbeDlg dialog(IDD_CONTROLS, nullptr, TestModule());
    EXPECT_EQ(dialog.GetHelpID(), UINT(IDD_CONTROLS));
    EXPECT_EQ(dialog.m_lpszTemplateName, nullptr);
    EXPECT_EQ(dialog.Background().GetInstanceHandle(), CVT10UI02::GetInstanceHandle());
    EXPECT_EQ(dialog.Background().GetID(), 8017u);
    EXPECT_STREQ(dialog.Background().GetType(), "PNG");
    EXPECT_FALSE(dialog.NineGrid());
    EXPECT_EQ(dialog.Transparent(), COLORREF(0xFF0000));
    EXPECT_TRUE(dialog.GetVideoContext().IsEmpty());
    EXPECT_EQ(CProbeDlg().GetHelpID(), 0u);
}

TEST_F(OwnerDrawDlgTest, TemplateComesFromTheModuleNamed) {
    CProbeDlg elsewhere(IDD_CONTROLS, nullptr, CVT10UI02::GetInstanceHandle());
    EXPECT_FALSE(elsewhere.Create(nullptr));
    CProbeDlg missing(IDD_MISSING, nullptr, TestModule());
    EXPECT_EQ(missing.DoModal(), -1);
    missing.SetScale(CSize(2, 2));
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_FALSE(missing.Create(nullptr));
}

TEST_F(OwnerDrawDlgTest, ChildrenBecomeOwnerDrawnControls) {
    CProbeDlg& dialog = Open(IDD_CONTROLS, "intro");
    auto object = [&](int id) { return CWnd::FromHandlePermanent(::GetDlgItem(dialog.m_hWnd, id)); };
    EXPECT_TRUE(object(IDOK)->IsKindOf(RUNTIME_CLASS(CButton2)));
    EXPECT_TRUE(object(IDC_GROUP)->IsKindOf(RUNTIME_CLASS(CButton2)));
    EXPECT_EQ(object(IDC_OWNERDRAWN), nullptr);
    // The library carries its own copy of the UI support library, so its
    // CStatic2 is known here by name.
    ASSERT_NE(object(IDC_LABEL), nullptr);
    EXPECT_STREQ(object(IDC_LABEL)->GetRuntimeClass()->m_lpszClassName, "CStatic2");
    auto* field = dynamic_cast<CEdit2*>(object(IDC_FIELD));
    auto* readOnly = dynamic_cast<CEdit2*>(object(IDC_READONLY));
    ASSERT_NE(field, nullptr);
    ASSERT_NE(readOnly, nullptr);
    // Navy on white; read-only fields show the background's centre colour.
    EXPECT_EQ(field->SetColor(CEdit2::colorText, 0), RGB(0, 0, 128));
    EXPECT_EQ(field->SetColor(CEdit2::colorBackground, 0), RGB(255, 255, 255));
    CTransparentDIBSection panel;
    panel.LoadFromResource(CVT10UI02::GetResource(CVT10UI02::PANEL_BACKGROUND, "PNG"), -1, 0);
    ASSERT_FALSE(panel.IsEmpty());
    const COLORREF centre = panel.GetPixel(panel.GetSize().cx / 2, panel.GetSize().cy / 2);
    EXPECT_EQ(dialog.GetBackgndColor(nullptr), centre);
    EXPECT_EQ(readOnly->SetColor(CEdit2::colorReadOnlyBackground, 0), centre);
}

TEST_F(OwnerDrawDlgTest, VideoButtonAndItsHandler) {
    CProbeDlg& plain = Open(IDD_CONTROLS);
    EXPECT_EQ(::GetDlgItem(plain.m_hWnd, COwnerDrawDlg::IDC_VIDEO), nullptr);

    CProbeDlg& dialog = Open(IDD_CONTROLS, "intro");
    HWND video = ::GetDlgItem(dialog.m_hWnd, COwnerDrawDlg::IDC_VIDEO);
    ASSERT_NE(video, nullptr);
    ::SendMessageA(video, BM_CLICK, 0, 0);
    EXPECT_EQ(dialog.videoClicks, std::vector<std::string>{"intro"});

    CHandler taker(TRUE);
    EXPECT_EQ(dialog.SetEventHandler(&taker), nullptr);
    ::SendMessageA(video, BM_CLICK, 0, 0);
    EXPECT_EQ(taker.contexts.size(), 1u);
    EXPECT_EQ(dialog.videoClicks.size(), 1u);

    CHandler decliner(FALSE);
    EXPECT_EQ(dialog.SetEventHandler(&decliner), &taker);
    ::SendMessageA(video, BM_CLICK, 0, 0);
    EXPECT_EQ(decliner.contexts, std::vector<std::string>{"intro"});
    EXPECT_EQ(dialog.videoClicks.size(), 2u);
    dialog.SetEventHandler(nullptr);
}

TEST_F(OwnerDrawDlgTest, SafeEnableChildMovesTheFocusOn) {
    CProbeDlg& dialog = Open(IDD_CONTROLS);
    CWnd* check = dialog.GetDlgItem(IDC_CHECK);
    check->SetFocus();
    ASSERT_EQ(::GetFocus(), check->m_hWnd);
    CWnd* next = dialog.GetNextDlgTabItem(check);
    dialog.SafeEnableChild(check, FALSE);
    EXPECT_FALSE(check->IsWindowEnabled());
    EXPECT_EQ(::GetFocus(), next->m_hWnd);

    // With every other tab item disabled the focus stays where it is.
    dialog.SafeEnableChild(check, TRUE);
    check->SetFocus();
    for (HWND child = ::GetWindow(dialog.m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (child != check->m_hWnd) ::EnableWindow(child, FALSE);
    dialog.SafeEnableChild(check, FALSE);
    EXPECT_FALSE(check->IsWindowEnabled());
    // No disabled item took the focus (disabling the focus window itself
    // leaves the focus nowhere).
    EXPECT_TRUE(::GetFocus() == check->m_hWnd || ::GetFocus() == nullptr);
}

TEST_F(OwnerDrawDlgTest, IdleTimeRefreshesTheControls) {
    CIdleDlg dialog(IDD_CONTROLS, nullptr, TestModule());
    ASSERT_TRUE(dialog.Create(nullptr));
    dialog.SendMessage(WM_KICKIDLE);
    EXPECT_FALSE(dialog.GetDlgItem(IDC_CHECK)->IsWindowEnabled());
    // Controls without a handler are left enabled.
    EXPECT_TRUE(dialog.GetDlgItem(IDC_RADIO)->IsWindowEnabled());
    dialog.allowCheck = TRUE;
    dialog.SendMessage(WM_KICKIDLE);
    EXPECT_TRUE(dialog.GetDlgItem(IDC_CHECK)->IsWindowEnabled());
    dialog.DestroyWindow();
}

TEST_F(OwnerDrawDlgTest, DialogKey) {
    const long long module = static_cast<long long>(reinterpret_cast<INT_PTR>(TestModule()));
    CProbeDlg dialog(IDD_CONTROLS, nullptr, TestModule());
    dialog.SetHelpID(0);
    EXPECT_EQ(std::string(dialog.GetDlgKey(0)), std::to_string(module) + "\\201\\0\\\\CProbeDlg\\");

    COwnerDrawDlg named(CWindowsResource(TestModule(), 0, RT_DIALOG), nullptr);
    EXPECT_EQ(named.GetHelpID(), 0u);

    // Embedded dialogs add their keys in sorted order whatever their order
    // among the children.
    CProbeDlg& host = Open(IDD_CONTROLS, "intro");
    CSecondProbeDlg second(IDD_CHILD, nullptr, TestModule());
    CProbeDlg first(IDD_CHILD, nullptr, TestModule());
    ASSERT_TRUE(second.Create(&host));
    ASSERT_TRUE(first.Create(&host));
    const std::string childKey = std::to_string(module) + "\\202\\202\\\\";
    EXPECT_EQ(std::string(host.GetDlgKey(0)), std::to_string(module) + "\\201\\201\\intro\\CProbeDlg\\" + "\\" +
                                                  childKey + "CProbeDlg\\" + "\\" + childKey + "CSecondProbeDlg\\");
    second.DestroyWindow();
    first.DestroyWindow();
}

TEST_F(OwnerDrawDlgTest, TemplateScaleGivesFixedPixels) {
    CProbeDlg dialog(IDD_STANDARD, nullptr, TestModule());
    dialog.SetScale(CSize(2, 2));
    ASSERT_TRUE(dialog.Create(nullptr));
    const CRect apply = dlgtest::ChildRect(&dialog, IDC_APPLY);
    // Template x 10 and y 30 at 2 pixels per unit; the template scaling
    // may round a pixel away.
    EXPECT_NEAR(apply.left, 20, 1);
    EXPECT_NEAR(apply.top, 60, 1);
    dialog.DestroyWindow();
}

TEST_F(OwnerDrawDlgTest, BackgroundIsDrawnStretchedOrAsANineGrid) {
    CProbeDlg& dialog = Open(IDD_CONTROLS);
    CTransparentDIBSection panel;
    panel.LoadFromResource(CVT10UI02::GetResource(CVT10UI02::PANEL_BACKGROUND, "PNG"), -1, 0);
    const CSize size = panel.GetSize();
    // Stretched whole: the image's centre lands on the client's centre.
    const CSize client = dlgtest::ClientSize(&dialog);
    platform::testing::ClientPicture stretched(dialog.m_hWnd);
    const COLORREF centre = panel.GetPixel(size.cx / 2, size.cy / 2);
    EXPECT_TRUE(stretched.At(client.cx / 2, client.cy / 2 - 1) == centre ||
                stretched.At(client.cx / 2, client.cy / 2) == centre);
    // A nine-grid keeps the corners at their own size.
    dialog.SetBackground(CVT10UI02::GetResource(CVT10UI02::PANEL_BACKGROUND, "PNG"), 0, TRUE);
    platform::testing::ClientPicture grid(dialog.m_hWnd);
    EXPECT_EQ(grid.At(2, 2), panel.GetPixel(2, 2));
    EXPECT_EQ(grid.At(client.cx - 3, client.cy - 3), panel.GetPixel(size.cx - 3, size.cy - 3));
}

TEST_F(OwnerDrawDlgTest, ModalLoopRunsFromTheTemplate) {
    for (int scale : {0, 2}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        CProbeDlg dialog(IDD_CONTROLS, nullptr, TestModule());
        dialog.SetScale(CSize(scale, scale));
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
            // Waits for the loop to show the dialog.
            HWND shown = platform::testing::FindWindowByText("Controls");
            if (shown == nullptr || !::IsWindowVisible(shown))
                return;
            ::KillTimer(nullptr, id);
            ::PostMessageA(shown, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        ::KillTimer(nullptr, timer);
    }
}

}  // namespace
