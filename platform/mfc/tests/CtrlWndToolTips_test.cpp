// CWnd's own tool tips: EnableToolTips, the message pre-translation that
// relays the mouse to the thread's tool-tip control, OnToolHitTest
// overridden by a window, and CWnd's default TTN_NEEDTEXT answer from the
// string resources.
//
// These go through CWnd's members EnableToolTips, OnToolHitTest and
// OnToolTipText and the tool-tip step of WalkPreTranslateTree.
#include "CtrlTestSupport.h"
#include "DocViewResources.h"

namespace {

BOOL EnableTips(CWnd& wnd, BOOL bEnable) { return wnd.EnableToolTips(bEnable); }

// The thread's tool-tip control owned by hWndOwner.
CToolTipCtrl* ThreadToolTip(HWND hWndOwner) {
    for (HWND h = ::FindWindowExA(nullptr, nullptr, TOOLTIPS_CLASSA, nullptr); h != nullptr;
         h = ::FindWindowExA(nullptr, h, TOOLTIPS_CLASSA, nullptr))
        if (::GetWindow(h, GW_OWNER) == hWndOwner) return static_cast<CToolTipCtrl*>(CWnd::FromHandlePermanent(h));
    return nullptr;
}

// The mouse over hWnd at pt, as the thread's message pump offers it.
void MouseOver(HWND hWnd, POINT pt) {
    MSG msg{};
    msg.hwnd = hWnd;
    msg.message = WM_MOUSEMOVE;
    msg.lParam = MAKELPARAM(pt.x, pt.y);
    CWnd::WalkPreTranslateTree(nullptr, &msg);
}

// A window whose tools are two halves of its client area.
class CHalvesWnd : public CWnd {
public:
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override {
        CRect client;
        GetClientRect(&client);
        const bool left = point.x < client.Width() / 2;
        pTI->hwnd = m_hWnd;
        pTI->uId = left ? 1 : 2;
        pTI->rect = left ? CRect(0, 0, client.Width() / 2, client.bottom)
                         : CRect(client.Width() / 2, 0, client.right, client.bottom);
        pTI->lpszText = const_cast<LPSTR>(left ? "left half" : "right half");
        return static_cast<INT_PTR>(pTI->uId);
    }
};

using CtrlWndToolTipsTest = CtrlTest;

TEST_F(CtrlWndToolTipsTest, PlainWindowGivesItsControlsTipsFromTheStringResource) {
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "tips", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    CButton button;
    ASSERT_TRUE(button.Create("View", WS_VISIBLE | BS_PUSHBUTTON, Box(20, 20, 80, 24), &wnd, ID_VIEW_CMD));
    ASSERT_TRUE(EnableTips(wnd, TRUE));
    MouseOver(button.m_hWnd, CPoint(10, 10));
    CToolTipCtrl* pTip = ThreadToolTip(wnd.m_hWnd);
    ASSERT_NE(pTip, nullptr);
    ASSERT_EQ(pTip->GetToolCount(), 1);
    CString text;
    pTip->GetText(text, &button);
    EXPECT_STREQ(text, "View command");
    EXPECT_TRUE(EnableTips(wnd, FALSE));
    wnd.DestroyWindow();
}

TEST_F(CtrlWndToolTipsTest, OverriddenHitTestNamesTheTools) {
    CHalvesWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "halves", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                             nullptr));
    ASSERT_TRUE(EnableTips(wnd, TRUE));
    CRect client;
    wnd.GetClientRect(&client);
    const struct {
        int x;
        UINT_PTR id;
        const char* text;
    } rows[] = {{10, 1, "left half"}, {client.right - 10, 2, "right half"}, {20, 1, "left half"}};
    for (const auto& row : rows) {
        MouseOver(wnd.m_hWnd, CPoint(row.x, 20));
        CToolTipCtrl* pTip = ThreadToolTip(wnd.m_hWnd);
        ASSERT_NE(pTip, nullptr);
        EXPECT_EQ(pTip->GetToolCount(), 1) << row.x;
        CString text;
        pTip->GetText(text, &wnd, row.id);
        EXPECT_STREQ(text, row.text) << row.x;
    }
    wnd.DestroyWindow();
}

}  // namespace
