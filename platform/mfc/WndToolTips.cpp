// The tool tips of windows: the thread's tool-tip control that windows
// share once they call EnableToolTips, the default hit test (the child
// control under the mouse), the filter that relays a window's mouse
// messages to the control, and the default tip text from the string
// resources.
#include <afxcmn.h>

#include <memory>
#include <string>

namespace {

// What the thread's tool-tip support keeps: the control, and the tool the
// mouse was last over (so that the control holds just that one tool).
struct ToolTipThreadState {
    std::unique_ptr<CToolTipCtrl> tip;
    HWND hWndOwner = nullptr;  // the window whose tool is in the control
    INT_PTR nLastHit = -1;
    TOOLINFO lastTool{};
    std::string text;  // a tip text too long for NMTTDISPINFO::szText

    ~ToolTipThreadState() {
        // At thread exit the window manager may be gone: let the window go
        // with the thread rather than destroy it here.
        if (tip) tip->m_hWnd = nullptr;
    }
    bool TipAlive() const { return tip && tip->m_hWnd != nullptr && ::IsWindow(tip->m_hWnd); }
    void ForgetTool() {
        if (TipAlive() && nLastHit != -1) tip->SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&lastTool));
        nLastHit = -1;
        hWndOwner = nullptr;
        lastTool = TOOLINFO{};
    }
};

ToolTipThreadState& State() {
    thread_local ToolTipThreadState state;
    return state;
}

bool IsMouseMessage(UINT message) {
    return message == WM_MOUSEMOVE || (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK);
}

bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_KEYUP || message == WM_SYSKEYUP;
}

// A group box frames other controls: the tip belongs to what it frames.
bool IsGroupBox(HWND hWnd) {
    char className[16] = {};
    ::GetClassNameA(hWnd, className, sizeof(className));
    return ::lstrcmpiA(className, "Button") == 0 &&
           (static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE)) & BS_TYPEMASK) == BS_GROUPBOX;
}

}  // namespace

BOOL AFXAPI AfxEnableToolTips(CWnd* pWnd, BOOL bEnable) {
    if (pWnd == nullptr || pWnd->m_hWnd == nullptr) return FALSE;
    ToolTipThreadState& st = State();
    if (!bEnable) {
        pWnd->m_nFlags &= ~WF_TOOLTIPS;
        if (st.hWndOwner == pWnd->m_hWnd) {
            if (st.TipAlive()) st.tip->Pop();
            st.ForgetTool();
        }
        return TRUE;
    }
    if (!st.TipAlive()) {
        // The control is owned by the window's top-level window; when that
        // one goes, so does the control, and the next window makes another.
        if (!st.tip) st.tip = std::make_unique<CToolTipCtrl>();
        st.nLastHit = -1;
        st.hWndOwner = nullptr;
        CWnd* pOwner = pWnd->GetTopLevelParent();
        if (pOwner == nullptr) pOwner = pWnd;
        if (!st.tip->Create(pOwner, TTS_ALWAYSTIP)) return FALSE;
        st.tip->Activate(TRUE);
    }
    pWnd->m_nFlags |= WF_TOOLTIPS;
    return TRUE;
}

INT_PTR AFXAPI AfxDefaultToolHitTest(const CWnd* pWnd, CPoint point, TOOLINFO* pTI) {
    if (pWnd == nullptr || pWnd->m_hWnd == nullptr) return -1;
    POINT screen = point;
    ::ClientToScreen(pWnd->m_hWnd, &screen);
    for (HWND hChild = ::GetWindow(pWnd->m_hWnd, GW_CHILD); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(hChild) || IsGroupBox(hChild)) continue;
        RECT rc{};
        ::GetWindowRect(hChild, &rc);
        if (!::PtInRect(&rc, screen)) continue;
        const int nID = ::GetDlgCtrlID(hChild);
        if (pTI != nullptr) {
            pTI->hwnd = pWnd->m_hWnd;
            pTI->uId = reinterpret_cast<UINT_PTR>(hChild);
            pTI->uFlags |= TTF_IDISHWND;
            pTI->lpszText = LPSTR_TEXTCALLBACK;
        }
        return nID;
    }
    return -1;
}

void AFXAPI AfxCancelToolTips(BOOL) {
    ToolTipThreadState& st = State();
    if (st.TipAlive()) st.tip->Pop();
}

void AFXAPI AfxFilterToolTipMessage(CWnd* pWnd, MSG* pMsg) {
    if (pWnd == nullptr || pMsg == nullptr || (pWnd->m_nFlags & WF_TOOLTIPS) == 0) return;
    ToolTipThreadState& st = State();
    // The control went with the window that owned it: make another.
    if (!st.TipAlive() && !AfxEnableToolTips(pWnd, TRUE)) return;
    if (IsKeyMessage(pMsg->message)) {
        if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) AfxCancelToolTips(TRUE);
        return;
    }
    if (!IsMouseMessage(pMsg->message)) return;
    if (pMsg->hwnd != pWnd->m_hWnd && !::IsChild(pWnd->m_hWnd, pMsg->hwnd)) return;

    // The mouse in pWnd's client coordinates.
    POINT pt{static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam))};
    ::MapWindowPoints(pMsg->hwnd, pWnd->m_hWnd, &pt, 1);

    TOOLINFO ti{};
    ti.cbSize = sizeof(TOOLINFO);
    const INT_PTR nHit = pWnd->OnToolHitTest(CPoint(pt), &ti);
    const bool sameTool = nHit == st.nLastHit && st.hWndOwner == pWnd->m_hWnd &&
                          (nHit == -1 || (ti.hwnd == st.lastTool.hwnd && ti.uId == st.lastTool.uId));
    if (!sameTool) {
        // Another tool: the control gets it in place of the last one.
        st.tip->Pop();
        st.ForgetTool();
        if (nHit != -1) {
            ti.cbSize = sizeof(TOOLINFO);
            ti.uFlags &= ~TTF_SUBCLASS;  // the messages come from here
            if (ti.hwnd == nullptr) ti.hwnd = pWnd->m_hWnd;
            if (st.tip->SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti))) {
                st.nLastHit = nHit;
                st.hWndOwner = pWnd->m_hWnd;
                st.lastTool = ti;
                st.lastTool.lpszText = nullptr;
            }
        }
    }
    if (st.nLastHit == -1) return;

    // The control matches a window tool by the message's window and a
    // rectangle tool by its owner's client coordinates.
    MSG relay = *pMsg;
    HWND hWndTool = (st.lastTool.uFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(st.lastTool.uId) : st.lastTool.hwnd;
    if (relay.hwnd != hWndTool) {
        POINT ptTool{static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam))};
        ::MapWindowPoints(pMsg->hwnd, hWndTool, &ptTool, 1);
        relay.hwnd = hWndTool;
        relay.lParam = MAKELPARAM(ptTool.x, ptTool.y);
    }
    st.tip->RelayEvent(&relay);
}

BOOL AFXAPI AfxToolTipTextFromResource(NMHDR* pNMHDR, LRESULT* pResult) {
    if (pNMHDR == nullptr || (pNMHDR->code != TTN_NEEDTEXTA)) return FALSE;
    auto* pTTT = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
    UINT_PTR nID = pNMHDR->idFrom;
    // A window tool is named by its handle: its control id names the string.
    if (pTTT->uFlags & TTF_IDISHWND) nID = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(nID)));
    if (nID == 0 || nID > 0xFFFF) return FALSE;
    CString full;
    if (!full.LoadString(static_cast<UINT>(nID))) return FALSE;
    // "status-bar prompt\ntool tip": the tip is the part after '\n'; a
    // string without one is the tip as a whole.
    const int nNewLine = full.Find('\n');
    const CString tip = nNewLine >= 0 ? full.Mid(nNewLine + 1) : full;

    ToolTipThreadState& st = State();
    if (tip.GetLength() < static_cast<int>(sizeof(pTTT->szText))) {
        ::lstrcpynA(pTTT->szText, tip, sizeof(pTTT->szText));
        pTTT->lpszText = pTTT->szText;
    } else {
        st.text.assign(static_cast<LPCSTR>(tip), static_cast<size_t>(tip.GetLength()));
        pTTT->lpszText = st.text.data();
    }
    pTTT->hinst = nullptr;
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
}

// ---------------------------------------------------------------------------
// CWnd's members.
BOOL CWnd::EnableToolTips(BOOL bEnable) { return AfxEnableToolTips(this, bEnable); }
INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const { return AfxDefaultToolHitTest(this, point, pTI); }
void CWnd::FilterToolTipMessage(MSG* pMsg) { AfxFilterToolTipMessage(this, pMsg); }
void PASCAL CWnd::CancelToolTips(BOOL bKeys) { AfxCancelToolTips(bKeys); }
BOOL CWnd::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) { return AfxToolTipTextFromResource(pNMHDR, pResult); }
