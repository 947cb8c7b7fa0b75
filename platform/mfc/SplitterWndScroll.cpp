// CSplitterWnd: the scroll bars it shares among its panes.  A column's
// panes share the horizontal bar under it and a row's panes the vertical
// bar beside it; what one pane scrolls along a shared bar, the others
// sharing it scroll too.
#include <afxext.h>

#include <algorithm>

namespace {

// Lets each pane scroll in turn from the position the bar had before the
// first one moved it (each pane moves the bar as it scrolls); the bar then
// stays where the last pane that moved it took it.  TRUE when any did.
BOOL ReplayOnPanes(CScrollBar* pBar, int nOld, const std::vector<CWnd*>& panes,
                   const std::function<BOOL(CWnd*)>& scrollPane) {
    if (pBar == nullptr) return FALSE;
    int nNew = pBar->GetScrollPos();
    BOOL bResult = FALSE;
    for (CWnd* pPane : panes) {
        pBar->SetScrollPos(nOld, FALSE);
        if (scrollPane(pPane)) bResult = TRUE;
        if (pBar->GetScrollPos() != nOld) nNew = pBar->GetScrollPos();
    }
    pBar->SetScrollPos(nNew, TRUE);
    return bResult;
}

CScrollView* AsScrollView(CWnd* pWnd) {
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CScrollView)) ? static_cast<CScrollView*>(pWnd) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// The bars.
BOOL CSplitterWnd::CreateScrollBarCtrl(DWORD dwStyle, UINT nID) {
    auto pBar = std::make_unique<CScrollBar>();
    if (!pBar->Create(dwStyle | WS_CHILD | WS_VISIBLE | WS_DISABLED, CRect(0, 0, 0, 0), this, nID)) return FALSE;
    m_scrollBars.push_back(std::move(pBar));
    return TRUE;
}

CScrollBar* CSplitterWnd::SharedScrollBar(bool bVert, int index) const {
    if (m_hWnd == nullptr || index < 0 || index >= (bVert ? m_nMaxRows : m_nMaxCols)) return nullptr;
    HWND hWndBar = ::GetDlgItem(m_hWnd, (bVert ? AFX_IDW_VSCROLL_FIRST : AFX_IDW_HSCROLL_FIRST) + index);
    if (hWndBar == nullptr) return nullptr;
    for (const auto& pBar : m_scrollBars)
        if (pBar->m_hWnd == hWndBar) return pBar.get();
    return nullptr;
}

void CSplitterWnd::DeleteScrollBar(bool bVert, int index, int count) {
    CScrollBar* pBar = SharedScrollBar(bVert, index);
    if (pBar == nullptr) return;
    pBar->DestroyWindow();
    std::erase_if(m_scrollBars, [pBar](const auto& p) { return p.get() == pBar; });
    const int nFirst = bVert ? AFX_IDW_VSCROLL_FIRST : AFX_IDW_HSCROLL_FIRST;
    for (int i = index + 1; i < count; ++i)
        if (CScrollBar* pNext = SharedScrollBar(bVert, i)) pNext->SetDlgCtrlID(nFirst + i - 1);
}

CRect CSplitterWnd::RowSplitBox() const {
    if (!(GetStyle() & SPLS_DYNAMIC_SPLIT) || !m_bHasVScroll || m_nRows >= m_nMaxRows) return CRect(0, 0, 0, 0);
    CRect client;
    GetClientRect(&client);
    return CRect(client.right - ::GetSystemMetrics(SM_CXVSCROLL), client.top, client.right,
                 std::min<int>(client.top + m_cySplitter, client.bottom));
}

CRect CSplitterWnd::ColumnSplitBox() const {
    if (!(GetStyle() & SPLS_DYNAMIC_SPLIT) || !m_bHasHScroll || m_nCols >= m_nMaxCols) return CRect(0, 0, 0, 0);
    CRect client;
    GetClientRect(&client);
    return CRect(client.left, client.bottom - ::GetSystemMetrics(SM_CYHSCROLL),
                 std::min<int>(client.left + m_cxSplitter, client.right), client.bottom);
}

void CSplitterWnd::LayoutScrollBars(HDWP& hDWP, const CRect& inside) {
    CRect client;
    GetClientRect(&client);
    const int cxVScroll = ::GetSystemMetrics(SM_CXVSCROLL);
    const int cyHScroll = ::GetSystemMetrics(SM_CYHSCROLL);
    // The corner where the two kinds of bar meet is left to the face.
    const int cornerBottom = client.bottom - (m_bHasHScroll ? cyHScroll : 0);
    const int cornerRight = client.right - (m_bHasVScroll ? cxVScroll : 0);
    // A bar runs along its row (column) with the panes' borders, the
    // first from the split box or the edge, the last to the corner; a
    // hidden row's (column's) bar is hidden with it.
    auto place = [&](CScrollBar* pBar, const CRect& rect) {
        if (pBar == nullptr) return;
        const bool bShow = rect.left < rect.right && rect.top < rect.bottom;
        hDWP = ::DeferWindowPos(hDWP, pBar->m_hWnd, nullptr, rect.left, rect.top, std::max<int>(rect.Width(), 0),
                                std::max<int>(rect.Height(), 0),
                                SWP_NOZORDER | SWP_NOACTIVATE | (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    };
    auto layoutBars = [&](bool bVert) {
        const std::vector<CRowColInfo>& infos = bVert ? m_rowInfo : m_colInfo;
        const int count = bVert ? m_nRows : m_nCols;
        const int gap = bVert ? m_cySplitterGap : m_cxSplitterGap;
        const int border = bVert ? m_cyBorder : m_cxBorder;
        const CRect box = bVert ? RowSplitBox() : ColumnSplitBox();
        const int first = box.IsRectEmpty() ? (bVert ? client.top : client.left) : (bVert ? box.bottom : box.right);
        const int last = bVert ? cornerBottom : cornerRight;
        int pos = bVert ? inside.top : inside.left;
        for (int i = 0; i < count; ++i) {
            const int size = infos[static_cast<size_t>(i)].nCurSize;
            const int start = i == 0 ? first : pos - border;
            const int end = size == 0 ? start : i + 1 == count ? last : pos + size + border;
            place(SharedScrollBar(bVert, i), bVert ? CRect(client.right - cxVScroll, start, client.right, end)
                                                   : CRect(start, client.bottom - cyHScroll, end, client.bottom));
            pos += size + gap;
        }
    };
    if (m_bHasVScroll) layoutBars(true);
    if (m_bHasHScroll) layoutBars(false);
}

// ---------------------------------------------------------------------------
// Scrolling the panes.
void CSplitterWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (pScrollBar == nullptr) {
        CWnd::OnHScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    PassScrollToPanes(WM_HSCROLL, nSBCode, nPos, pScrollBar);
}

void CSplitterWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (pScrollBar == nullptr) {
        CWnd::OnVScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    PassScrollToPanes(WM_VSCROLL, nSBCode, nPos, pScrollBar);
}

void CSplitterWnd::PassScrollToPanes(UINT message, UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    const bool bVert = message == WM_VSCROLL;
    const int index = ::GetDlgCtrlID(pScrollBar->m_hWnd) - (bVert ? AFX_IDW_VSCROLL_FIRST : AFX_IDW_HSCROLL_FIRST);
    CScrollBar* pBar = SharedScrollBar(bVert, index);
    if (pBar == nullptr || pBar->m_hWnd != pScrollBar->m_hWnd || index >= (bVert ? m_nRows : m_nCols)) return;
    // Every pane of the row (column) hears of it, as from its own bar.
    std::vector<CWnd*> panes;
    for (int i = 0; i < (bVert ? m_nCols : m_nRows); ++i)
        if (CWnd* pPane = bVert ? GetPane(index, i) : GetPane(i, index)) panes.push_back(pPane);
    const WPARAM wParam = MAKEWPARAM(nSBCode, nPos);
    const auto lParam = reinterpret_cast<LPARAM>(pBar->m_hWnd);
    ReplayOnPanes(pBar, pBar->GetScrollPos(), panes, [&](CWnd* pPane) {
        pPane->SendMessage(message, wParam, lParam);
        return TRUE;
    });
}

BOOL CSplitterWnd::ScrollPanes(CView* pViewFrom, const std::function<BOOL(CScrollView*, bool, bool)>& fn) {
    int rowFrom = 0;
    int colFrom = 0;
    CScrollView* pFrom = AsScrollView(pViewFrom);
    if (pFrom == nullptr || !IsChildPane(pFrom, &rowFrom, &colFrom)) return FALSE;
    CScrollBar* pVert = pFrom->GetScrollBarCtrl(SB_VERT);
    CScrollBar* pHorz = pFrom->GetScrollBarCtrl(SB_HORZ);
    const int nOldVert = pVert != nullptr ? pVert->GetScrollPos() : 0;
    const int nOldHorz = pHorz != nullptr ? pHorz->GetScrollPos() : 0;
    BOOL bResult = fn(pFrom, true, true);
    // The others of its row follow its vertical part, the others of its
    // column its horizontal part.
    std::vector<CWnd*> rowPanes;
    for (int col = 0; col < m_nCols; ++col)
        if (col != colFrom) rowPanes.push_back(GetPane(rowFrom, col));
    std::vector<CWnd*> colPanes;
    for (int row = 0; row < m_nRows; ++row)
        if (row != rowFrom) colPanes.push_back(GetPane(row, colFrom));
    auto follow = [&fn](bool bHorz, bool bVert) {
        return [&fn, bHorz, bVert](CWnd* pPane) {
            CScrollView* pView = AsScrollView(pPane);
            return pView != nullptr && fn(pView, bHorz, bVert);
        };
    };
    if (ReplayOnPanes(pVert, nOldVert, rowPanes, follow(false, true))) bResult = TRUE;
    if (ReplayOnPanes(pHorz, nOldHorz, colPanes, follow(true, false))) bResult = TRUE;
    return bResult;
}

BOOL CSplitterWnd::DoScroll(CView* pViewFrom, UINT nScrollCode, BOOL bDoScroll) {
    return ScrollPanes(pViewFrom, [nScrollCode, bDoScroll](CScrollView* pView, bool bHorz, bool bVert) {
        const UINT nCode = MAKEWORD(bHorz ? LOBYTE(nScrollCode) : 0xFF, bVert ? HIBYTE(nScrollCode) : 0xFF);
        return pView->OnScroll(nCode, 0, bDoScroll);
    });
}

BOOL CSplitterWnd::DoScrollBy(CView* pViewFrom, CSize sizeScroll, BOOL bDoScroll) {
    return ScrollPanes(pViewFrom, [sizeScroll, bDoScroll](CScrollView* pView, bool bHorz, bool bVert) {
        return pView->OnScrollBy(CSize(bHorz ? sizeScroll.cx : 0, bVert ? sizeScroll.cy : 0), bDoScroll);
    });
}
