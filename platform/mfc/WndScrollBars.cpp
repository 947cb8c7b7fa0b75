// CWnd: the window's scroll bars.  A window's SB_HORZ and SB_VERT calls go
// to the scroll-bar control GetScrollBarCtrl names when there is one, so
// that the panes of a splitter drive the bars it shares along their rows
// and columns; otherwise to the window's own bars.
#include <afxwin.h>

#include <algorithm>

namespace {

// The control standing in for nBar of pWnd, NULL for SB_CTL and SB_BOTH.
CScrollBar* ControlFor(const CWnd* pWnd, int nBar) {
    if (nBar != SB_HORZ && nBar != SB_VERT) return nullptr;
    return pWnd->GetScrollBarCtrl(nBar);
}

}  // namespace

CScrollBar* CWnd::GetScrollBarCtrl(int nBar) const {
    if (m_hWnd == nullptr || (nBar != SB_HORZ && nBar != SB_VERT)) return nullptr;
    const DWORD dwStyle = GetStyle();
    // A window with a bar of its own in that direction uses it.
    if (dwStyle & (nBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) return nullptr;
    if (!(dwStyle & WS_CHILD)) return nullptr;
    const int nID = ::GetDlgCtrlID(m_hWnd);
    if (nID < AFX_IDW_PANE_FIRST || nID > AFX_IDW_PANE_LAST) return nullptr;  // not a pane
    const int nPane = nID - AFX_IDW_PANE_FIRST;
    const int nIDBar = nBar == SB_HORZ ? AFX_IDW_HSCROLL_FIRST + nPane % 16 : AFX_IDW_VSCROLL_FIRST + nPane / 16;
    // The bars are the pane's siblings, children of its splitter.
    HWND hWndBar = ::GetDlgItem(::GetParent(m_hWnd), nIDBar);
    CWnd* pBar = hWndBar != nullptr ? FromHandlePermanent(hWndBar) : nullptr;
    return pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CScrollBar)) ? static_cast<CScrollBar*>(pBar) : nullptr;
}

int CWnd::GetScrollPos(int nBar) const {
    if (CScrollBar* pBar = ControlFor(this, nBar)) return pBar->GetScrollPos();
    return ::GetScrollPos(m_hWnd, nBar);
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw) {
    if (CScrollBar* pBar = ControlFor(this, nBar)) return pBar->SetScrollPos(nPos, bRedraw);
    return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
}

void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const {
    if (CScrollBar* pBar = ControlFor(this, nBar))
        pBar->GetScrollRange(lpMinPos, lpMaxPos);
    else
        ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos);
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
    if (CScrollBar* pBar = ControlFor(this, nBar))
        pBar->SetScrollRange(nMinPos, nMaxPos, bRedraw);
    else
        ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) {
    if (lpScrollInfo == nullptr) return FALSE;
    if (CScrollBar* pBar = ControlFor(this, nBar)) return pBar->GetScrollInfo(lpScrollInfo, nMask);
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
    if (lpScrollInfo == nullptr) return FALSE;
    if (CScrollBar* pBar = ControlFor(this, nBar)) return pBar->SetScrollInfo(lpScrollInfo, bRedraw);
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    // The API answers the new position; the class library's answer is
    // whether it was applied.
    ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
    return ::IsWindow(m_hWnd);
}

int CWnd::GetScrollLimit(int nBar) {
    if (CScrollBar* pBar = ControlFor(this, nBar)) return pBar->GetScrollLimit();
    int nMin = 0;
    int nMax = 0;
    GetScrollRange(nBar, &nMin, &nMax);
    SCROLLINFO info{};
    if (GetScrollInfo(nBar, &info, SIF_PAGE)) nMax -= std::max<int>(static_cast<int>(info.nPage) - 1, 0);
    return nMax;
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow) {
    if (nBar == SB_BOTH && (ControlFor(this, SB_HORZ) != nullptr || ControlFor(this, SB_VERT) != nullptr)) {
        ShowScrollBar(SB_HORZ, bShow);
        ShowScrollBar(SB_VERT, bShow);
        return;
    }
    if (CScrollBar* pBar = ControlFor(this, static_cast<int>(nBar)))
        pBar->ShowScrollBar(bShow);
    else
        ::ShowScrollBar(m_hWnd, static_cast<int>(nBar), bShow);
}

BOOL CWnd::EnableScrollBar(int nSBFlags, UINT nArrowFlags) {
    if (nSBFlags == SB_BOTH && (ControlFor(this, SB_HORZ) != nullptr || ControlFor(this, SB_VERT) != nullptr)) {
        const BOOL bHorz = EnableScrollBar(SB_HORZ, nArrowFlags);
        const BOOL bVert = EnableScrollBar(SB_VERT, nArrowFlags);
        return bHorz || bVert;
    }
    if (CScrollBar* pBar = ControlFor(this, nSBFlags)) return pBar->EnableScrollBar(nArrowFlags);
    return ::EnableScrollBar(m_hWnd, static_cast<UINT>(nSBFlags), nArrowFlags);
}

void CWnd::EnableScrollBarCtrl(int nBar, BOOL bEnable) {
    if (nBar == SB_BOTH) {
        EnableScrollBarCtrl(SB_HORZ, bEnable);
        EnableScrollBarCtrl(SB_VERT, bEnable);
        return;
    }
    if (CScrollBar* pBar = ControlFor(this, nBar))
        pBar->EnableWindow(bEnable);
    else
        ::ShowScrollBar(m_hWnd, nBar, bEnable);
}
