// CWnd's message dispatch: window messages through the message maps,
// commands and notifications through OnCmdMsg, reflection of control
// messages back to the control's object, and the window's original
// procedure for everything else.
#include <afxocc.h>
#include <afxwin.h>
#include <commctrl.h>

namespace {

// A command-UI object that only records whether the command is enabled:
// OnCommand asks it before routing a menu or accelerator command, so that
// a command disabled since its menu was shown does not run.
class CTestCmdUI : public CCmdUI {
public:
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL bOn) override {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCSTR) override {}
};

bool IsCtlColor(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

}  // namespace

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    // The focus given to a window of controls goes on to the control that had it.
    if (message == WM_SETFOCUS && m_pCtrlCont != nullptr && m_pCtrlCont->HandleSetFocus()) return 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult)) lResult = DefWindowProc(message, wParam, lParam);
    // The controls of a window close when it goes, after its own handler
    // (which may still talk to them) and before their windows go.
    if (message == WM_DESTROY && m_pCtrlCont != nullptr) m_pCtrlCont->CloseContainer();
    return lResult;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        if (pResult) *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        if (pNMHDR == nullptr || pNMHDR->hwndFrom == nullptr || !OnNotify(wParam, lParam, &lResult)) return FALSE;
        if (pResult) *pResult = lResult;
        return TRUE;
    }
    if (message == WM_INITMENUPOPUP) AfxGetThreadState()->m_hTrackingMenu = reinterpret_cast<HMENU>(wParam);

    // The WM_CTLCOLOR* messages reach the one WM_CTLCOLOR entry.
    AFX_CTLCOLOR ctl{};
    UINT nMsg = message;
    LPARAM lParamEntry = lParam;
    if (IsCtlColor(message)) {
        ctl.hWnd = reinterpret_cast<HWND>(lParam);
        ctl.hDC = reinterpret_cast<HDC>(wParam);
        ctl.nCtlType = message - WM_CTLCOLORMSGBOX;
        nMsg = WM_CTLCOLOR;
        lParamEntry = reinterpret_cast<LPARAM>(&ctl);
    }

    AFX_MSGCALL call{};
    call.message = message;
    call.wParam = wParam;
    call.lParam = lParamEntry;
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != nullptr;
         pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        const AFX_MSGMAP_ENTRY* pEntry = FindWindowMessageEntry(pMap->lpEntries, nMsg);
        if (pEntry == nullptr) continue;
        const BOOL bHandled = pEntry->pfn(this, call);
        if (bHandled && pResult) *pResult = call.lResult;
        return bHandled;
    }
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper != nullptr) return ::CallWindowProcA(m_pfnSuper, m_hWnd, nMsg, wParam, lParam);
    WNDPROC pfnWndProc = *GetSuperWndProcAddr();
    if (pfnWndProc == nullptr) return ::DefWindowProcA(m_hWnd, nMsg, wParam, lParam);
    return ::CallWindowProcA(pfnWndProc, m_hWnd, nMsg, wParam, lParam);
}

LRESULT CWnd::Default() {
    const MSG& m = AfxGetThreadState()->m_lastSentMsg;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT nID = LOWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    AFX_THREAD_STATE* st = AfxGetThreadState();
    if (hWndCtrl == nullptr) {
        // A menu item or an accelerator: only an enabled command runs.
        if (nID == 0) return FALSE;
        CTestCmdUI state;
        state.m_nID = nID;
        OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
        if (!state.m_bEnabled) return TRUE;
        nCode = CN_COMMAND;
    } else {
        // While UpdateData runs, the controls' own notifications are
        // side effects of setting them: they are dropped.
        if (st->m_hLockoutNotifyWindow == m_hWnd) return TRUE;
        // The control's object sees its notification first.
        if (ReflectLastMsg(hWndCtrl)) return TRUE;
        if (nID == 0) return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
    auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    HWND hWndCtrl = pNMHDR->hwndFrom;
    const UINT nID = static_cast<UINT>(static_cast<WORD>(::GetDlgCtrlID(hWndCtrl)));
    const int nCode = static_cast<int>(pNMHDR->code);
    if (AfxGetThreadState()->m_hLockoutNotifyWindow == m_hWnd) return TRUE;
    if (ReflectLastMsg(hWndCtrl, pResult)) return TRUE;
    AFX_NOTIFY notify{pResult, pNMHDR};
    return OnCmdMsg(nID, MAKELONG(nCode, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    switch (message) {
    // Messages that keep their parameters.
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM: return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND: {
        const int nCode = HIWORD(wParam);
        if (CWnd::OnCmdMsg(0, MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr)) {
            if (pResult) *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }
    case WM_NOTIFY: {
        auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        AFX_NOTIFY notify{pResult, pNMHDR};
        return CWnd::OnCmdMsg(0, MAKELONG(static_cast<int>(pNMHDR->code), WM_REFLECT_BASE + WM_NOTIFY), &notify,
                              nullptr);
    }
    default:
        if (IsCtlColor(message)) {
            AFX_CTLCOLOR ctl{m_hWnd, reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
            return CWnd::OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&ctl), pResult);
        }
        return FALSE;
    }
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult) {
    const MSG& m = AfxGetThreadState()->m_lastSentMsg;
    return OnChildNotify(m.message, m.wParam, m.lParam, pResult);
}

BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    return pWnd != nullptr && pWnd->SendChildNotifyLastMsg(pResult);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

namespace {

// The container's wrapper of a control window: the CWnd through which the
// container created the control.  The control's own object is the window's
// permanent CWnd; the wrapper stands for it on the container's side, as a
// control made by another module would be seen, so it is offered the
// message first.
CWnd* ControlWrapper(HWND hWnd) {
    CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(hWnd));
    if (pParent == nullptr || pParent->m_pCtrlCont == nullptr) return nullptr;
    COleControlSite* pSite = pParent->m_pCtrlCont->FindSite(hWnd);
    return pSite != nullptr ? pSite->m_pWndCtrl : nullptr;
}

}  // namespace

BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    // The nearest window with tool tips sees the message first (here, so
    // that windows overriding PreTranslateMessage keep their tips).
    bool tipsDone = false;
    for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        CWnd* pWrapper = ControlWrapper(hWnd);
        if (pWrapper != nullptr && pWrapper != pWnd && pWrapper->PreTranslateMessage(pMsg)) return TRUE;
        if (pWnd != nullptr && !tipsDone && (pWnd->m_nFlags & WF_TOOLTIPS)) {
            pWnd->FilterToolTipMessage(pMsg);
            tipsDone = true;
        }
        if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg)) return TRUE;
        if (hWnd == hWndStop) break;
    }
    return FALSE;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
    SendMessageToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

void PASCAL CWnd::SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                           BOOL bOnlyPerm) {
    for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild != nullptr;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        if (bOnlyPerm) {
            if (CWnd* pWnd = FromHandlePermanent(hWndChild)) AfxCallWndProc(pWnd, hWndChild, message, wParam, lParam);
        } else {
            ::SendMessageA(hWndChild, message, wParam, lParam);
        }
        if (bDeep && ::GetTopWindow(hWndChild) != nullptr)
            SendMessageToDescendants(hWndChild, message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

// ---------------------------------------------------------------------------
// The handlers CWnd's own map holds: they give a control's object its
// reflected message first, and pass system-wide changes on to children.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
ON_WM_CTLCOLOR()
ON_WM_COMPAREITEM()
ON_WM_DELETEITEM()
ON_WM_CHARTOITEM()
ON_WM_VKEYTOITEM()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_PARENTNOTIFY()
ON_WM_NCDESTROY()
ON_WM_SYSCOLORCHANGE()
ON_WM_SETTINGCHANGE()
ON_WM_DISPLAYCHANGE()
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, &CWnd::OnToolTipText)
END_MESSAGE_MAP()

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT) {
    LRESULT lResult = 0;
    if (pWnd != nullptr && pWnd->SendChildNotifyLastMsg(&lResult)) return reinterpret_cast<HBRUSH>(lResult);
    return reinterpret_cast<HBRUSH>(Default());
}

namespace {

// The popup among `hMenu` and its submenus that holds item `itemID`.
HMENU FindPopupHolding(HMENU hMenu, UINT itemID, int depth = 0) {
    if (hMenu == nullptr || depth > 16) return nullptr;
    const int n = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < n; ++i) {
        if (HMENU sub = ::GetSubMenu(hMenu, i)) {
            if (HMENU found = FindPopupHolding(sub, itemID, depth + 1)) return found;
        } else if (::GetMenuItemID(hMenu, i) == itemID) {
            return hMenu;
        }
    }
    return nullptr;
}

}  // namespace

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (lpDrawItemStruct->CtlType == ODT_MENU) {
        if (CMenu* pMenu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(lpDrawItemStruct->hwndItem))) {
            pMenu->DrawItem(lpDrawItemStruct);
            return;
        }
    } else if (ReflectLastMsg(lpDrawItemStruct->hwndItem)) {
        return;
    }
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    if (lpMeasureItemStruct->CtlType == ODT_MENU) {
        // The item is in the popup being shown, or in the window's menu.
        HMENU hMenu = FindPopupHolding(AfxGetThreadState()->m_hTrackingMenu, lpMeasureItemStruct->itemID);
        if (hMenu == nullptr) hMenu = FindPopupHolding(::GetMenu(m_hWnd), lpMeasureItemStruct->itemID);
        if (CMenu* pMenu = CMenu::FromHandlePermanent(hMenu)) {
            pMenu->MeasureItem(lpMeasureItemStruct);
            return;
        }
    } else if (HWND hWndChild = ::GetDlgItem(m_hWnd, nIDCtl); hWndChild != nullptr && ReflectLastMsg(hWndChild)) {
        return;
    }
    Default();
}

int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT lpCompareItemStruct) {
    LRESULT lResult = 0;
    if (ReflectLastMsg(lpCompareItemStruct->hwndItem, &lResult)) return static_cast<int>(lResult);
    return static_cast<int>(Default());
}

void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT lpDeleteItemStruct) {
    if (ReflectLastMsg(lpDeleteItemStruct->hwndItem)) return;
    Default();
}

int CWnd::OnCharToItem(UINT, CListBox* pListBox, UINT) {
    LRESULT lResult = 0;
    if (pListBox != nullptr && ReflectLastMsg(reinterpret_cast<CWnd*>(pListBox)->m_hWnd, &lResult))
        return static_cast<int>(lResult);
    return static_cast<int>(Default());
}

int CWnd::OnVKeyToItem(UINT, CListBox* pListBox, UINT) {
    LRESULT lResult = 0;
    if (pListBox != nullptr && ReflectLastMsg(reinterpret_cast<CWnd*>(pListBox)->m_hWnd, &lResult))
        return static_cast<int>(lResult);
    return static_cast<int>(Default());
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar) {
    if (pScrollBar != nullptr && ReflectLastMsg(reinterpret_cast<CWnd*>(pScrollBar)->m_hWnd)) return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar) {
    if (pScrollBar != nullptr && ReflectLastMsg(reinterpret_cast<CWnd*>(pScrollBar)->m_hWnd)) return;
    Default();
}

void CWnd::OnParentNotify(UINT message, LPARAM lParam) {
    const UINT event = LOWORD(message);
    if ((event == WM_CREATE || event == WM_DESTROY) && ReflectLastMsg(reinterpret_cast<HWND>(lParam))) return;
    Default();
}

namespace {

// A top-level window passes a change of the system's colours or settings
// on to its children's objects, which may cache brushes or metrics.
void PassOnToDescendants(CWnd* pWnd) {
    if (pWnd->GetStyle() & WS_CHILD) return;
    const MSG& m = AfxGetThreadState()->m_lastSentMsg;
    const MSG copy = m;
    pWnd->SendMessageToDescendants(copy.message, copy.wParam, copy.lParam, TRUE, TRUE);
}

}  // namespace

void CWnd::OnSysColorChange() {
    PassOnToDescendants(this);
    Default();
}

void CWnd::OnSettingChange(UINT, LPCSTR) {
    PassOnToDescendants(this);
    Default();
}

void CWnd::OnDisplayChange(UINT, int, int) {
    PassOnToDescendants(this);
    Default();
}

void CWnd::OnNcDestroy() {
    // The end of the thread's main window ends the thread's loop.
    if (CWinThread* pThread = AfxGetThread()) {
        if (pThread->m_pMainWnd == this) {
            AfxPostQuitMessage(0);
            pThread->m_pMainWnd = nullptr;
        }
        if (pThread->m_pActiveWnd == this) pThread->m_pActiveWnd = nullptr;
    }
    // The original procedure hears WM_NCDESTROY; then the window gets its
    // original procedure back and the object lets go of it.
    const auto procNow = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC));
    Default();
    if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC)) == procNow) {
        WNDPROC pfnSuper = *GetSuperWndProcAddr();
        if (pfnSuper != nullptr) ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnSuper));
    }
    Detach();
    PostNcDestroy();
}
