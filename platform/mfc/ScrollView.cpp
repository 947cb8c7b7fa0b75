// CScrollView: a view larger than its window.  The document's size, page
// and line are kept in pixels; the scroll bars show what the client size
// leaves to scroll, and OnPrepareDC moves the viewport origin by the
// scroll position so that OnDraw draws in document coordinates.  The bars
// are the window's own, or in a splitter the bars it shares along the
// pane's row and column (GetScrollBarCtrl): those take no room from the
// client area, are disabled rather than hidden, and scrolling with them
// scrolls the other panes that share them.
#include <afxwin.h>

#include <platform/mfc/afx_frame.h>
#include <platform/mfc/afx_splitter.h>

#include <algorithm>
#include <climits>
#include <utility>

namespace {

// SPI_GETWHEELSCROLLLINES' answer for "a page per notch".
constexpr UINT kWheelPageScroll = UINT_MAX;

// A size in logical units of nMapMode as pixels of the screen (both
// positive: the modes with an upward y axis give a negative y).
CSize LogicalToDevice(int nMapMode, SIZE size) {
    CSize result(size);
    if (nMapMode != MM_TEXT) {
        CWindowDC dc(nullptr);
        dc.SetMapMode(nMapMode);
        dc.LPtoDP(&result);
    }
    return CSize(std::abs(result.cx), std::abs(result.cy));
}

int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

// Whether pWnd scrolls along nBar: its own bar shows, or a shared one
// stands in for it and is enabled.
bool HasBar(const CWnd* pWnd, int nBar) {
    if (CScrollBar* pBar = pWnd->GetScrollBarCtrl(nBar)) return pBar->IsWindowEnabled() != FALSE;
    return (pWnd->GetStyle() & (nBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) != 0;
}

// The position the bar nBar can take at most (0 for a bar not in use).
int ScrollLimit(CWnd* pWnd, int nBar) {
    if (!HasBar(pWnd, nBar)) return 0;
    return std::max(pWnd->GetScrollLimit(nBar), 0);
}

}  // namespace

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

const SIZE CScrollView::sizeDefault = {0, 0};

CScrollView::CScrollView() : m_nMapMode(MM_NONE), m_bCenter(FALSE), m_bInsideUpdate(FALSE) {}

CScrollView::~CScrollView() = default;

// ---------------------------------------------------------------------------
// Sizes.
void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine) {
    if (nMapMode < MM_TEXT || nMapMode > MM_TWIPS || sizeTotal.cx < 0 || sizeTotal.cy < 0)
        AfxThrowInvalidArgException();
    const int nOldMapMode = m_nMapMode;
    const CSize oldTotal = m_totalDev;
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    m_totalDev = LogicalToDevice(nMapMode, sizeTotal);
    m_pageDev = LogicalToDevice(nMapMode, sizePage);
    m_lineDev = LogicalToDevice(nMapMode, sizeLine);
    // The default page is a tenth of the document, the default line a
    // tenth of the page.
    if (m_pageDev.cx == 0) m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0) m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0) m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0) m_lineDev.cy = m_pageDev.cy / 10;
    if (m_hWnd == nullptr) return;
    UpdateBars();
    if (nOldMapMode != m_nMapMode || oldTotal != m_totalDev) Invalidate(TRUE);
}

void CScrollView::SetScaleToFitSize(SIZE sizeTotal) {
    if (sizeTotal.cx < 0 || sizeTotal.cy < 0) AfxThrowInvalidArgException();
    m_nMapMode = MM_SCALETOFIT;
    m_totalLog = sizeTotal;
    m_pageDev = m_lineDev = CSize(0, 0);
    m_totalDev = CSize(0, 0);
    if (m_hWnd == nullptr) return;
    CRect rect;
    GetClientRect(&rect);
    m_totalDev = rect.Size();
    UpdateBars();
    Invalidate(TRUE);
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const {
    nMapMode = m_nMapMode;
    sizeTotal = m_totalDev;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

// ---------------------------------------------------------------------------
// Positions.
CPoint CScrollView::GetDeviceScrollPosition() const {
    return CPoint(HasBar(this, SB_HORZ) ? GetScrollPos(SB_HORZ) : 0, HasBar(this, SB_VERT) ? GetScrollPos(SB_VERT) : 0);
}

CPoint CScrollView::GetScrollPosition() const {
    CPoint pt = GetDeviceScrollPosition();
    if (m_nMapMode != MM_TEXT && m_nMapMode != MM_NONE && m_nMapMode != MM_SCALETOFIT) {
        CWindowDC dc(nullptr);
        dc.SetMapMode(m_nMapMode);
        dc.DPtoLP(&pt);
    }
    return pt;
}

void CScrollView::ScrollToPosition(POINT ptLog) {
    CPoint pt(ptLog);
    if (m_nMapMode != MM_TEXT && m_nMapMode != MM_NONE && m_nMapMode != MM_SCALETOFIT) {
        CWindowDC dc(nullptr);
        dc.SetMapMode(m_nMapMode);
        dc.LPtoDP(&pt);
    }
    pt.x = Clamp(pt.x, 0, ScrollLimit(this, SB_HORZ));
    pt.y = Clamp(pt.y, 0, ScrollLimit(this, SB_VERT));
    ScrollToDevicePosition(pt);
}

void CScrollView::ScrollToDevicePosition(POINT ptDev) {
    int dx = 0;
    int dy = 0;
    if (HasBar(this, SB_HORZ)) {
        const int xOrig = GetScrollPos(SB_HORZ);
        SetScrollPos(SB_HORZ, ptDev.x);
        dx = xOrig - GetScrollPos(SB_HORZ);
    }
    if (HasBar(this, SB_VERT)) {
        const int yOrig = GetScrollPos(SB_VERT);
        SetScrollPos(SB_VERT, ptDev.y);
        dy = yOrig - GetScrollPos(SB_VERT);
    }
    if (dx != 0 || dy != 0) ScrollWindow(dx, dy);
}

void CScrollView::CenterOnPoint(CPoint ptCenter) {
    CRect rect;
    GetClientRect(&rect);
    const CPoint pt(Clamp(ptCenter.x - rect.Width() / 2, 0, ScrollLimit(this, SB_HORZ)),
                    Clamp(ptCenter.y - rect.Height() / 2, 0, ScrollLimit(this, SB_VERT)));
    ScrollToDevicePosition(pt);
}

// ---------------------------------------------------------------------------
// The bars.
void CScrollView::CheckScrollBars(BOOL& bHasHorzBar, BOOL& bHasVertBar) const {
    bHasHorzBar = HasBar(this, SB_HORZ);
    bHasVertBar = HasBar(this, SB_VERT);
}

void CScrollView::GetScrollBarSizes(CSize& sizeSb) {
    // What the window's own bars take from the client area: the width of
    // the vertical bar, the height of the horizontal one.  A shared bar
    // lies outside the pane and takes nothing.
    sizeSb.cx = GetScrollBarCtrl(SB_VERT) != nullptr ? 0 : ::GetSystemMetrics(SM_CXVSCROLL);
    sizeSb.cy = GetScrollBarCtrl(SB_HORZ) != nullptr ? 0 : ::GetSystemMetrics(SM_CYHSCROLL);
}

BOOL CScrollView::GetTrueClientSize(CSize& size, CSize& sizeSb) {
    // The window less its frame: what the client area is without bars
    // (a window too small for its bars may not have given them room).
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    CRect rectFrame(0, 0, 0, 0);
    ::AdjustWindowRectEx(&rectFrame, GetStyle() & ~(WS_HSCROLL | WS_VSCROLL), FALSE, GetExStyle());
    size = CSize(std::max(rectWindow.Width() - rectFrame.Width(), 0), std::max(rectWindow.Height() - rectFrame.Height(), 0));
    GetScrollBarSizes(sizeSb);
    return size.cx > sizeSb.cx && size.cy > sizeSb.cy;
}

void CScrollView::GetScrollBarState(CSize sizeClient, CSize& needSb, CSize& sizeRange, CPoint& ptMove,
                                    BOOL bInsideClient) {
    CSize sizeSb;
    GetScrollBarSizes(sizeSb);
    sizeRange = m_totalDev - sizeClient;  // > 0: something to scroll
    ptMove = GetDeviceScrollPosition();
    // A bar takes room from the other direction, which may then need its
    // bar too; two rounds settle it.
    needSb.cx = sizeRange.cx > 0;
    needSb.cy = sizeRange.cy > 0;
    if (bInsideClient) {
        for (int round = 0; round < 2; ++round) {
            if (needSb.cx && !needSb.cy) {
                needSb.cy = sizeRange.cy + sizeSb.cy > 0;
            } else if (needSb.cy && !needSb.cx) {
                needSb.cx = sizeRange.cx + sizeSb.cx > 0;
            }
        }
        if (needSb.cy) sizeRange.cx += sizeSb.cx;
        if (needSb.cx) sizeRange.cy += sizeSb.cy;
    }
    ptMove.x = needSb.cx ? Clamp(ptMove.x, 0, sizeRange.cx) : 0;
    ptMove.y = needSb.cy ? Clamp(ptMove.y, 0, sizeRange.cy) : 0;
}

void CScrollView::UpdateBars() {
    // Showing or hiding a bar resizes the client area, which comes back
    // here through WM_SIZE: the first call decides for both.
    if (m_bInsideUpdate || m_hWnd == nullptr || m_nMapMode == MM_NONE) return;
    m_bInsideUpdate = TRUE;
    struct Leave {
        BOOL& flag;
        ~Leave() { flag = FALSE; }
    } leave{m_bInsideUpdate};

    CSize sizeClient;
    CSize sizeSb;
    const BOOL bRoom = GetTrueClientSize(sizeClient, sizeSb);
    if (m_nMapMode == MM_SCALETOFIT || !bRoom) {
        // Nothing scrolls (or nothing could show the bars): back to the
        // top left without bars.
        ScrollToDevicePosition(CPoint(0, 0));
        EnableScrollBarCtrl(SB_BOTH, FALSE);
        return;
    }
    CSize needSb;
    CSize sizeRange;
    CPoint ptMove;
    GetScrollBarState(sizeClient, needSb, sizeRange, ptMove, TRUE);
    if (needSb.cx) sizeClient.cy -= sizeSb.cy;
    if (needSb.cy) sizeClient.cx -= sizeSb.cx;

    // The position within the new range first, then the bars.  A shared
    // bar coming into use is enabled first, at the top left where the
    // view is, so that the position counts.
    for (const auto& [nBar, need] : {std::pair{SB_HORZ, needSb.cx != 0}, std::pair{SB_VERT, needSb.cy != 0}}) {
        CScrollBar* pBar = GetScrollBarCtrl(nBar);
        if (need && pBar != nullptr && !pBar->IsWindowEnabled()) {
            pBar->SetScrollPos(0, FALSE);
            pBar->EnableWindow(TRUE);
        }
    }
    ScrollToDevicePosition(ptMove);
    // Each bar: the document's extent, a client's worth per page.
    const struct {
        int nBar;
        bool need;
        int total, client, pos;
    } bars[] = {{SB_HORZ, needSb.cx != 0, m_totalDev.cx, sizeClient.cx, ptMove.x},
                {SB_VERT, needSb.cy != 0, m_totalDev.cy, sizeClient.cy, ptMove.y}};
    for (const auto& bar : bars) {
        if (bar.need) {
            SCROLLINFO info{};
            info.cbSize = sizeof(info);
            info.fMask = SIF_PAGE | SIF_RANGE | SIF_POS;
            info.nMin = 0;
            info.nMax = bar.total - 1;
            info.nPage = static_cast<UINT>(bar.client);
            info.nPos = bar.pos;
            SetScrollInfo(bar.nBar, &info, TRUE);
        }
        EnableScrollBarCtrl(bar.nBar, bar.need);
    }
}

void CScrollView::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) {
    if (nAdjustType != adjustOutside) {
        CView::CalcWindowRect(lpClientRect, nAdjustType);
        return;
    }
    // The window that shows lpClientRect of the document: the edge, and
    // the bars the document needs at that size.
    const CSize sizeClient(lpClientRect->right - lpClientRect->left, lpClientRect->bottom - lpClientRect->top);
    ::AdjustWindowRectEx(lpClientRect, 0, FALSE, GetExStyle());
    if (m_nMapMode == MM_SCALETOFIT || m_nMapMode == MM_NONE) return;
    CSize sizeSb;
    GetScrollBarSizes(sizeSb);
    if (m_totalDev.cy > sizeClient.cy) lpClientRect->right += sizeSb.cx;
    if (m_totalDev.cx > sizeClient.cx) lpClientRect->bottom += sizeSb.cy;
}

void CScrollView::ResizeParentToFit(BOOL bShrinkOnly) {
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame == nullptr || m_nMapMode == MM_NONE) return;
    // The view's window now and the window that would show the document.
    CRect rectNow;
    GetWindowRect(&rectNow);
    CSize sizeClient;
    CSize sizeSb;
    GetTrueClientSize(sizeClient, sizeSb);
    CSize sizeWanted = m_totalDev;
    if (bShrinkOnly) {
        sizeWanted.cx = std::min(sizeWanted.cx, sizeClient.cx);
        sizeWanted.cy = std::min(sizeWanted.cy, sizeClient.cy);
    }
    CRect rectWanted(0, 0, sizeWanted.cx, sizeWanted.cy);
    CalcWindowRect(&rectWanted, adjustOutside);
    const CSize delta = rectWanted.Size() - rectNow.Size();
    if (delta == CSize(0, 0)) return;
    CRect rectFrame;
    pFrame->GetWindowRect(&rectFrame);
    pFrame->SetWindowPos(nullptr, 0, 0, rectFrame.Width() + delta.cx, rectFrame.Height() + delta.cy,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------------------
// Drawing.
void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    if (pDC == nullptr) return;
    switch (m_nMapMode) {
    case MM_NONE:
        pDC->SetMapMode(MM_TEXT);
        break;
    case MM_SCALETOFIT:
        // Extents must not be zero; an empty document or window maps 1:1.
        pDC->SetMapMode(MM_ANISOTROPIC);
        pDC->SetWindowExt(std::max<LONG>(m_totalLog.cx, 1), std::max<LONG>(m_totalLog.cy, 1));
        pDC->SetViewportExt(std::max<LONG>(m_totalDev.cx, 1), std::max<LONG>(m_totalDev.cy, 1));
        break;
    default:
        pDC->SetMapMode(m_nMapMode);
        break;
    }
    // A printed page starts at the origin; on screen the document moves by
    // the scroll position, or sits in the middle when smaller.
    const CPoint ptVpOrg = pInfo == nullptr && !pDC->IsPrinting() ? ScreenOrigin() : CPoint(0, 0);
    pDC->SetViewportOrg(ptVpOrg);
    CView::OnPrepareDC(pDC, pInfo);
}

CPoint CScrollView::ScreenOrigin() const {
    CPoint origin = -GetDeviceScrollPosition();
    if (m_bCenter && m_nMapMode != MM_SCALETOFIT) {
        CRect rect;
        GetClientRect(&rect);
        if (m_totalDev.cx < rect.Width()) origin.x = (rect.Width() - m_totalDev.cx) / 2;
        if (m_totalDev.cy < rect.Height()) origin.y = (rect.Height() - m_totalDev.cy) / 2;
    }
    return origin;
}

void CScrollView::FillOutsideRect(CDC* pDC, CBrush* pBrush) {
    if (pDC == nullptr || pBrush == nullptr) return;
    // Where the document lies in the client area, in pixels.
    const CPoint origin = ScreenOrigin();
    CRect client;
    GetClientRect(&client);
    const CRect doc(origin, m_nMapMode == MM_SCALETOFIT ? client.Size() : m_totalDev);

    const int nSaved = pDC->SaveDC();
    pDC->SetMapMode(MM_TEXT);
    pDC->SetViewportOrg(0, 0);
    pDC->SetWindowOrg(0, 0);
    // The strips right and left of the document, then above and below it.
    const CRect strips[] = {
        {doc.right, client.top, client.right, client.bottom},
        {client.left, client.top, doc.left, client.bottom},
        {std::max(doc.left, client.left), client.top, std::min(doc.right, client.right), doc.top},
        {std::max(doc.left, client.left), doc.bottom, std::min(doc.right, client.right), client.bottom},
    };
    for (const CRect& strip : strips)
        if (strip.left < strip.right && strip.top < strip.bottom) pDC->FillRect(&strip, pBrush);
    pDC->RestoreDC(nSaved);
}

// ---------------------------------------------------------------------------
// Messages.
void CScrollView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    if (nType == SIZE_MINIMIZED) return;
    if (m_nMapMode == MM_SCALETOFIT)
        SetScaleToFitSize(m_totalLog);
    else
        UpdateBars();
}

namespace {

// Whether a scroll message from pScrollBar is about the view's own
// scrolling: its window bar (no control), or the shared bar standing in.
bool IsViewBar(const CWnd* pView, int nBar, const CScrollBar* pScrollBar) {
    if (pScrollBar == nullptr) return true;
    const CScrollBar* pShared = pView->GetScrollBarCtrl(nBar);
    return pShared != nullptr && pShared->m_hWnd == pScrollBar->m_hWnd;
}

}  // namespace

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    // A scroll-bar or slider control inside the view speaks for itself.
    if (!IsViewBar(this, SB_HORZ, pScrollBar)) {
        CView::OnHScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    OnScroll(MAKEWORD(nSBCode, 0xFF), nPos);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (!IsViewBar(this, SB_VERT, pScrollBar)) {
        CView::OnVScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    OnScroll(MAKEWORD(0xFF, nSBCode), nPos);
}

int CScrollView::ScrollTarget(int nBar, UINT nCode, UINT nPos, int nLine, int nPage) {
    const int nOrig = GetScrollPos(nBar);
    switch (nCode) {
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return INT_MAX;
    case SB_LINEUP:
        return nOrig - nLine;
    case SB_LINEDOWN:
        return nOrig + nLine;
    case SB_PAGEUP:
        return nOrig - nPage;
    case SB_PAGEDOWN:
        return nOrig + nPage;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The message carries 16 bits; a longer range reads the bar's own
        // tracked position.
        if (GetScrollLimit(nBar) > 0xFFFF) {
            SCROLLINFO info{};
            if (GetScrollInfo(nBar, &info, SIF_TRACKPOS)) return info.nTrackPos;
        }
        return static_cast<int>(nPos);
    }
    default:
        return nOrig;
    }
}

BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll) {
    const int xOrig = GetScrollPos(SB_HORZ);
    const int yOrig = GetScrollPos(SB_VERT);
    const UINT nHorz = LOBYTE(nScrollCode);
    const UINT nVert = HIBYTE(nScrollCode);
    const int x = nHorz == 0xFF ? xOrig : ScrollTarget(SB_HORZ, nHorz, nPos, m_lineDev.cx, m_pageDev.cx);
    const int y = nVert == 0xFF ? yOrig : ScrollTarget(SB_VERT, nVert, nPos, m_lineDev.cy, m_pageDev.cy);
    // 64-bit differences: SB_BOTTOM asks for INT_MAX.
    const auto dx = static_cast<long long>(x) - xOrig;
    const auto dy = static_cast<long long>(y) - yOrig;
    const BOOL bResult = OnScrollBy(CSize(static_cast<int>(std::clamp<long long>(dx, INT_MIN, INT_MAX)),
                                          static_cast<int>(std::clamp<long long>(dy, INT_MIN, INT_MAX))),
                                    bDoScroll);
    if (bResult && bDoScroll) UpdateWindow();
    return bResult;
}

BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll) {
    // Only a direction with a bar scrolls.
    BOOL bHasHorzBar = FALSE;
    BOOL bHasVertBar = FALSE;
    CheckScrollBars(bHasHorzBar, bHasVertBar);
    if (!bHasHorzBar) sizeScroll.cx = 0;
    if (!bHasVertBar) sizeScroll.cy = 0;
    const int xOrig = bHasHorzBar ? GetScrollPos(SB_HORZ) : 0;
    const int yOrig = bHasVertBar ? GetScrollPos(SB_VERT) : 0;
    const int x = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(xOrig) + sizeScroll.cx, 0, ScrollLimit(this, SB_HORZ)));
    const int y = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(yOrig) + sizeScroll.cy, 0, ScrollLimit(this, SB_VERT)));
    if (x == xOrig && y == yOrig) return FALSE;
    if (bDoScroll) {
        ScrollWindow(xOrig - x, yOrig - y);
        if (x != xOrig) SetScrollPos(SB_HORZ, x);
        if (y != yOrig) SetScrollPos(SB_VERT, y);
    }
    return TRUE;
}

BOOL CScrollView::OnMouseWheel(UINT fFlags, short zDelta, CPoint point) {
    // Shift and Ctrl with the wheel mean something else to the program
    // (zooming, say): the parent hears of it.
    if (fFlags & (MK_SHIFT | MK_CONTROL)) return CView::OnMouseWheel(fFlags, zDelta, point);
    return DoMouseWheel(fFlags, zDelta, point);
}

BOOL CScrollView::DoMouseWheel(UINT, short zDelta, CPoint) {
    BOOL bHasHorzBar = FALSE;
    BOOL bHasVertBar = FALSE;
    CheckScrollBars(bHasHorzBar, bHasVertBar);
    if (!bHasHorzBar && !bHasVertBar) return FALSE;
    UINT nLines = 3;
    ::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0);
    const int nPage = bHasVertBar ? m_pageDev.cy : m_pageDev.cx;
    const int nLine = bHasVertBar ? m_lineDev.cy : m_lineDev.cx;
    int nDisplacement = 0;
    if (nLines == kWheelPageScroll) {
        nDisplacement = zDelta > 0 ? -nPage : nPage;
    } else {
        // Lines for the notches turned, but never more than a page.
        const int nToScroll = ::MulDiv(-zDelta, static_cast<int>(std::min<UINT>(nLines, 1000)), WHEEL_DELTA);
        nDisplacement = Clamp(nToScroll * nLine, -nPage, nPage);
    }
    // In a splitter the panes sharing the bar scroll with this one.
    const CSize sizeScroll = bHasVertBar ? CSize(0, nDisplacement) : CSize(nDisplacement, 0);
    CSplitterWnd* pSplitter = GetParentSplitter(this, TRUE);
    const BOOL bResult = pSplitter != nullptr ? pSplitter->DoScrollBy(this, sizeScroll, TRUE) : OnScrollBy(sizeScroll, TRUE);
    if (bResult) UpdateWindow();
    return bResult;
}
