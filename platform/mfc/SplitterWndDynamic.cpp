// CSplitterWnd: splitting a dynamic splitter into rows and columns of new
// views of its class and joining them again, from the keyboard too.
#include <afxext.h>

#include <platform/mfc/afx_frame.h>

CCreateContext CSplitterWnd::SplitContext(int row, int col) const {
    // New panes show the document of the pane they are split from.
    CCreateContext context;
    context.m_pNewViewClass = m_pDynamicViewClass;
    context.m_pCurrentFrame = GetParentFrame();
    if (CWnd* pPane = GetPane(row, col); pPane != nullptr && pPane->IsKindOf(RUNTIME_CLASS(CView))) {
        context.m_pLastView = static_cast<CView*>(pPane);
        context.m_pCurrentDoc = context.m_pLastView->GetDocument();
    }
    return context;
}

BOOL CSplitterWnd::SplitRow(int cyBefore) { return Split(true, cyBefore); }

BOOL CSplitterWnd::SplitColumn(int cxBefore) { return Split(false, cxBefore); }

// Adds a row (or column) after the last one: the last takes `before`
// pixels, the new one the rest, each at least its minimum; its panes are
// new views of the splitter's class showing the documents of the panes
// they are split from.
BOOL CSplitterWnd::Split(bool bRows, int before) {
    int& nCount = bRows ? m_nRows : m_nCols;
    const int nMax = bRows ? m_nMaxRows : m_nMaxCols;
    if (!(GetStyle() & SPLS_DYNAMIC_SPLIT) || nCount >= nMax || m_pDynamicViewClass == nullptr) return FALSE;
    std::vector<CRowColInfo>& infos = bRows ? m_rowInfo : m_colInfo;
    CRect rectInside;
    GetInsideRect(rectInside);
    const int inside = bRows ? rectInside.Height() : rectInside.Width();
    const int after = inside - before - (bRows ? m_cySplitterGap : m_cxSplitterGap);
    const int nNew = nCount;
    if (before < infos[static_cast<size_t>(nNew - 1)].nMinSize || after < infos[static_cast<size_t>(nNew)].nMinSize)
        return FALSE;
    infos[static_cast<size_t>(nNew - 1)].nIdealSize = before;
    infos[static_cast<size_t>(nNew)].nIdealSize = after;
    ++nCount;
    // The new row's (column's) shared bar comes first: its panes find it
    // when they set up their scrolling.
    if (bRows ? m_bHasVScroll : m_bHasHScroll) {
        const UINT nIDBar = static_cast<UINT>((bRows ? AFX_IDW_VSCROLL_FIRST : AFX_IDW_HSCROLL_FIRST) + nNew);
        if (!CreateScrollBarCtrl(bRows ? SBS_VERT : SBS_HORZ, nIDBar)) {
            --nCount;
            return FALSE;
        }
    }
    const int nOther = bRows ? m_nCols : m_nRows;
    for (int i = 0; i < nOther; ++i) {
        const int row = bRows ? nNew : i;
        const int col = bRows ? i : nNew;
        CCreateContext context = bRows ? SplitContext(nNew - 1, i) : SplitContext(i, nNew - 1);
        if (!CreateView(row, col, m_pDynamicViewClass, CSize(0, 0), &context)) {
            // All or nothing: the panes made so far go again.
            for (int made = 0; made < i; ++made) DeleteView(bRows ? nNew : made, bRows ? made : nNew);
            DeleteScrollBar(bRows, nNew, nCount);
            --nCount;
            RecalcLayout();
            return FALSE;
        }
        GetPane(row, col)->SendMessage(WM_INITIALUPDATE);
    }
    RecalcLayout();
    return TRUE;
}

void CSplitterWnd::DeleteView(int row, int col) {
    CWnd* pPane = GetPane(row, col);
    if (pPane == nullptr) return;
    // The active pane hands the activation on before it goes.
    if (GetActivePane() == pPane) ActivateNext(FALSE);
    if (CFrameWnd* pFrame = GetParentFrame(); pFrame != nullptr && pFrame->GetActiveView() == pPane)
        pFrame->SetActiveView(nullptr, FALSE);
    pPane->DestroyWindow();
}

void CSplitterWnd::DeleteRow(int rowDelete) {
    if (m_nRows <= 1 || rowDelete < 0 || rowDelete >= m_nRows) return;
    for (int col = 0; col < m_nCols; ++col) DeleteView(rowDelete, col);
    // The rows below move up, with their ids.
    for (int row = rowDelete + 1; row < m_nRows; ++row)
        for (int col = 0; col < m_nCols; ++col)
            if (CWnd* pPane = GetPane(row, col)) pPane->SetDlgCtrlID(IdFromRowCol(row - 1, col));
    DeleteScrollBar(true, rowDelete, m_nRows);
    const int nMin = m_rowInfo[static_cast<size_t>(rowDelete)].nMinSize;
    m_rowInfo.erase(m_rowInfo.begin() + rowDelete);
    m_rowInfo.push_back(CRowColInfo{nMin, 0, 0});
    --m_nRows;
    RecalcLayout();
}

void CSplitterWnd::DeleteColumn(int colDelete) {
    if (m_nCols <= 1 || colDelete < 0 || colDelete >= m_nCols) return;
    for (int row = 0; row < m_nRows; ++row) DeleteView(row, colDelete);
    for (int col = colDelete + 1; col < m_nCols; ++col)
        for (int row = 0; row < m_nRows; ++row)
            if (CWnd* pPane = GetPane(row, col)) pPane->SetDlgCtrlID(IdFromRowCol(row, col - 1));
    DeleteScrollBar(false, colDelete, m_nCols);
    const int nMin = m_colInfo[static_cast<size_t>(colDelete)].nMinSize;
    m_colInfo.erase(m_colInfo.begin() + colDelete);
    m_colInfo.push_back(CRowColInfo{nMin, 0, 0});
    --m_nCols;
    RecalcLayout();
}

BOOL CSplitterWnd::DoKeyboardSplit() {
    if (!(GetStyle() & SPLS_DYNAMIC_SPLIT) || m_bTracking) return FALSE;
    // Unsplit: the box of what can split; split: the bar (or crossing).
    int ht = noHit;
    const bool canRows = m_nRows < m_nMaxRows;
    const bool canCols = m_nCols < m_nMaxCols;
    if (m_nRows == 1 && m_nCols == 1)
        ht = canRows && canCols ? bothSplitterBox : canRows ? vSplitterBox : hSplitterBox;
    else if (m_nRows > 1 && m_nCols > 1)
        ht = splitterIntersection1;
    else if (m_nRows > 1)
        ht = vSplitterBar1;
    else
        ht = hSplitterBar1;
    m_hWndFocusBefore = ::GetFocus();
    StartTracking(ht);
    if (!m_bTracking) {
        m_hWndFocusBefore = nullptr;
        return FALSE;
    }
    // The keys come to the splitter; a box's tracker starts in the middle.
    SetFocus();
    CRect inside;
    GetInsideRect(inside);
    if (ht == vSplitterBox) MoveTracker(CPoint(m_rectTracker.left, inside.top + inside.Height() / 2));
    if (ht == hSplitterBox) MoveTracker(CPoint(inside.left + inside.Width() / 2, m_rectTracker.top));
    return TRUE;
}
