// Print preview from a view in an MDI child frame: the preview takes the
// whole main frame (its MDI client hides, with the child in it), the
// frame's menu and its own bars go away, the page commands reach the
// preview view through the frame, the page text comes back on the
// message line after a menu prompt, and Close gives the frame its menu,
// bars and child back with the view active.
#include "PrintingTestSupport.h"

#include <afxpriv.h>
#include <platform/testing.h>

#include <gtest/gtest.h>

namespace printing_test {
namespace {

namespace pt = platform::testing;

class CPagesMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CPagesMainFrame)
public:
    CStatusBar m_wndStatusBar;
    CDialogBar m_wndBar;

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA lpcs) {
        if (CMDIFrameWnd::OnCreate(lpcs) == -1) return -1;
        static const UINT indicators[] = {ID_SEPARATOR};
        if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 1)) return -1;
        if (!m_wndBar.Create(this, IDD_PAGES_BAR, CBRS_TOP | WS_VISIBLE, AFX_IDW_PAGES_BAR)) return -1;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CPagesMainFrame, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(CPagesMainFrame, CMDIFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

class CPagesMdiApp : public CWinApp {
public:
    CPagesMdiApp() : CWinApp("Pages") {}
    BOOL InitInstance() override {
        AddDocTemplate(new CMultiDocTemplate(IDR_PAGES, RUNTIME_CLASS(CPagesDoc), RUNTIME_CLASS(CMDIChildWnd),
                                             RUNTIME_CLASS(CPagesView)));
        auto* pFrame = new CPagesMainFrame;
        if (!pFrame->LoadFrame(IDR_PAGES)) {
            delete pFrame;
            return FALSE;
        }
        m_pMainWnd = pFrame;
        pFrame->ShowWindow(SW_SHOWNORMAL);
        return TRUE;
    }

protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPagesMdiApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
END_MESSAGE_MAP()

class MdiPreviewTest : public ::testing::Test, protected PrintingSandbox {
protected:
    void SetUp() override {
        EnterSandbox();
        ASSERT_TRUE(app.InitInstance());
        app.OnFileNew();
        Main()->MoveWindow(0, 0, 800, 600);
        pt::PumpUntilIdle();
        child = Main()->MDIGetActive();
        ASSERT_NE(child, nullptr);
        view = static_cast<CPagesView*>(child->GetActiveView());
        ASSERT_NE(view, nullptr);
        static_cast<CPagesDoc*>(view->GetDocument())->m_nPages = 2;
        view->previewPages = 2;
    }
    void TearDown() override {
        if (app.m_pMainWnd != nullptr) app.m_pMainWnd->DestroyWindow();
        LeaveSandbox();
    }
    CPagesMainFrame* Main() { return static_cast<CPagesMainFrame*>(app.m_pMainWnd); }
    CPreviewView* Preview() {
        CView* pView = Main()->GetActiveView();
        return pView != nullptr && pView->IsKindOf(RUNTIME_CLASS(CPreviewView)) ? static_cast<CPreviewView*>(pView)
                                                                                : nullptr;
    }
    HWND Bar(int nID) { return ::GetDlgItem(Main()->m_hWnd, nID); }
    std::string StatusText() {
        CString text;
        Main()->m_wndStatusBar.GetWindowText(text);
        return text.GetString();
    }
    // The program's idle time: the frame's menu and command UI, the
    // preview's status text.
    void Idle() {
        app.OnIdle(0);
        pt::PumpUntilIdle();
    }

    CPagesMdiApp app;
    CMDIChildWnd* child = nullptr;
    CPagesView* view = nullptr;
};

TEST_F(MdiPreviewTest, ThePreviewTakesTheMainFrameAndGivesEverythingBack) {
    HMENU hMenu = ::GetMenu(Main()->m_hWnd);
    ASSERT_NE(hMenu, nullptr);
    Main()->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);  // routed to the child's view
    pt::PumpUntilIdle();
    CPreviewView* preview = Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetParentFrame(), Main());
    EXPECT_EQ(preview->GetPagesShown(), 2u);
    EXPECT_EQ(StatusText(), "Pages 1-2");
    // The MDI client (with the child in it), the menu and the frame's own
    // bar are away; the preview bar and the status bar show.
    EXPECT_FALSE(::IsWindowVisible(Main()->m_hWndMDIClient));
    EXPECT_FALSE(child->IsWindowVisible());
    EXPECT_EQ(::GetMenu(Main()->m_hWnd), nullptr);
    EXPECT_FALSE(::IsWindowVisible(Bar(AFX_IDW_PAGES_BAR)));
    EXPECT_TRUE(::IsWindowVisible(Bar(AFX_IDW_PREVIEW_BAR)));
    EXPECT_TRUE(::IsWindowVisible(Bar(AFX_IDW_STATUS_BAR)));
    // The preview fills what the bars leave of the frame.
    CRect client, previewRect;
    Main()->GetClientRect(&client);
    preview->GetWindowRect(&previewRect);
    Main()->ScreenToClient(&previewRect);
    EXPECT_EQ(previewRect.Width(), client.Width());
    EXPECT_GT(previewRect.Height(), client.Height() / 2);

    // The page commands reach the preview through the frame.
    Main()->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
    EXPECT_EQ(preview->GetPagesShown(), 1u);
    EXPECT_EQ(StatusText(), "Page 1");
    Main()->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
    EXPECT_EQ(preview->GetCurrentPage(), 2u);
    EXPECT_EQ(StatusText(), "Page 2");

    // A menu prompt (the system menu's, say) and the menu closing put the
    // idle message on the line; the next idle time puts the page back.
    Main()->SendMessage(WM_MENUSELECT, MAKEWPARAM(SC_CLOSE, MF_SYSMENU), reinterpret_cast<LPARAM>(::GetSystemMenu(Main()->m_hWnd, FALSE)));
    EXPECT_NE(StatusText(), "Page 2");
    Main()->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    Idle();
    EXPECT_EQ(StatusText(), "Page 2");
    // A text the program put there itself stays.
    Main()->SetMessageText("Working");
    Idle();
    EXPECT_EQ(StatusText(), "Working");

    Main()->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    pt::PumpUntilIdle();
    EXPECT_EQ(Preview(), nullptr);
    EXPECT_EQ(Bar(AFX_IDW_PREVIEW_BAR), nullptr);
    EXPECT_EQ(::GetMenu(Main()->m_hWnd), hMenu);
    EXPECT_TRUE(::IsWindowVisible(Main()->m_hWndMDIClient));
    EXPECT_EQ(::GetDlgCtrlID(Main()->m_hWndMDIClient), AFX_IDW_PANE_FIRST);
    EXPECT_TRUE(::IsWindowVisible(Bar(AFX_IDW_PAGES_BAR)));
    EXPECT_EQ(Main()->MDIGetActive(), child);
    EXPECT_TRUE(child->IsWindowVisible());
    EXPECT_EQ(child->GetActiveView(), view);
    EXPECT_EQ(Main()->GetActiveFrame(), child);
    EXPECT_EQ(StatusText(), "Ready");
    // The child's view has the commands again.
    view->calls.clear();
    Main()->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    ASSERT_FALSE(view->calls.empty());
    EXPECT_EQ(view->calls.front(), "prepare");
}

// A maximized child stays maximized through the preview, and the frame's
// menu comes back as it was.
TEST_F(MdiPreviewTest, AMaximizedChildComesBackMaximized) {
    Main()->MDIMaximize(child);
    pt::PumpUntilIdle();
    ASSERT_TRUE(child->IsZoomed());
    HMENU hMenu = ::GetMenu(Main()->m_hWnd);
    const int nItems = ::GetMenuItemCount(hMenu);
    Main()->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    pt::PumpUntilIdle();
    ASSERT_NE(Preview(), nullptr);
    EXPECT_EQ(::GetMenu(Main()->m_hWnd), nullptr);
    Idle();
    EXPECT_EQ(::GetMenu(Main()->m_hWnd), nullptr) << "the idle menu update leaves the preview without a menu";
    Main()->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    pt::PumpUntilIdle();
    EXPECT_TRUE(child->IsZoomed());
    EXPECT_EQ(::GetMenu(Main()->m_hWnd), hMenu);
    EXPECT_EQ(::GetMenuItemCount(hMenu), nItems);
    EXPECT_EQ(Main()->MDIGetActive(), child);
}

}  // namespace
}  // namespace printing_test
