// CFrameWnd's control bars: finding, showing and docking them, View menu
// commands that toggle them, and the keyboard indicators of status bars.
#include <afxwin.h>

#include <afxext.h>

// Docks a frame's control bars, shows and hides them, toggles them from menu commands and lights
// the lock-key panes of a status bar. Bars are found by window id through GetControlBar. Docking
// rewrites a bar's alignment and border style bits, and RecalcLayout then moves the windows to
// match. The mask kept here limits the side DockControlBar picks when the caller names none; 0
// stands for no limit.
void CFrameWnd::EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY; }

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT) {
    if (pBar == nullptr) return;
    // The side asked for, or the first side the bar and the frame allow.
    DWORD side = 0;
    switch (nDockBarID) {
    case AFX_IDW_DOCKBAR_TOP: side = CBRS_ALIGN_TOP; break;
    case AFX_IDW_DOCKBAR_BOTTOM: side = CBRS_ALIGN_BOTTOM; break;
    case AFX_IDW_DOCKBAR_LEFT: side = CBRS_ALIGN_LEFT; break;
    case AFX_IDW_DOCKBAR_RIGHT: side = CBRS_ALIGN_RIGHT; break;
    default: {
        // A bar that allows left and right in a frame that allows bottom and left leaves only
        // left.
        const DWORD allowed = pBar->m_dwDockStyle & (m_dwDockStyle != 0 ? m_dwDockStyle : CBRS_ALIGN_ANY);
        for (DWORD candidate : {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT})
            if (allowed & candidate) {
                side = candidate;
                break;
            }
        // With no side in common the bar keeps the alignment it already has.
        if (side == 0) side = pBar->GetBarStyle() & CBRS_ALIGN_ANY;
        break;
    }
    }
    // The border faces the view.
    DWORD style = pBar->GetBarStyle() & ~(CBRS_ALIGN_ANY | CBRS_BORDER_ANY);
    switch (side) {
    case CBRS_ALIGN_TOP: style |= CBRS_TOP; break;
    case CBRS_ALIGN_BOTTOM: style |= CBRS_BOTTOM; break;
    case CBRS_ALIGN_LEFT: style |= CBRS_LEFT; break;
    case CBRS_ALIGN_RIGHT: style |= CBRS_RIGHT; break;
    default: break;
    }
    pBar->SetBarStyle(style);
    pBar->m_pDockSite = this;
    RecalcLayout();
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) {
    CWnd* pWnd = GetDescendantWindow(static_cast<int>(nID), TRUE);
    // Any descendant may carry the id, so the class is checked before the cast.
    if (pWnd == nullptr || !pWnd->IsKindOf(RUNTIME_CLASS(CControlBar))) return nullptr;
    return static_cast<CControlBar*>(pWnd);
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
    if (pBar == nullptr) return;
    pBar->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    // The delayed layout is done by OnIdleUpdateCmdUI, so several bars can change for one layout
    // pass.
    if (bDelay)
        m_nIdleFlags |= idleLayout;
    else
        RecalcLayout();
}

BOOL CFrameWnd::OnBarCheck(UINT nID) {
    CControlBar* pBar = GetControlBar(nID);
    // FALSE from an ON_COMMAND_EX handler lets the command go on to other handlers.
    if (pBar == nullptr) return FALSE;
    ShowControlBar(pBar, !pBar->IsVisible(), FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
    CControlBar* pBar = GetControlBar(pCmdUI->m_nID);
    if (pBar == nullptr) {
        pCmdUI->ContinueRouting();
        return;
    }
    pCmdUI->SetCheck(pBar->IsVisible());
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI) {
    UINT vk = 0;
    switch (pCmdUI->m_nID) {
    case ID_INDICATOR_CAPS: vk = VK_CAPITAL; break;
    case ID_INDICATOR_NUM: vk = VK_NUMLOCK; break;
    case ID_INDICATOR_SCRL: vk = VK_SCROLL; break;
    default: pCmdUI->ContinueRouting(); return;
    }
    // The low bit of GetKeyState is the toggle state, so the pane shows whether the lock is on and
    // not whether the key is down.
    pCmdUI->Enable(::GetKeyState(static_cast<int>(vk)) & 1);
}
