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

BOOL CSplitterWnd::SplitRow(int cyBefore) {
    if (!(GetStyle() & SPLS_DYNAMIC_SPLIT) || m_nRows >= m_nMaxRows || m_pDynamicViewClass == nullptr) return FALSE;
    // Both rows must be at least their minimum.
    CRect client;
    GetClientRect(&client);
    const int cyInside = client.Height() - 2 * m_cyBorder;
    const int cyNew = cyInside - cyBefore - m_cySplitterGap;
    const int rowNew = m_nRows;
    if (cyBefore < m_rowInfo[static_cast<size_t>(rowNew - 1)].nMinSize ||
        cyNew < m_rowInfo[static_cast<size_t>(rowNew)].nMinSize)
        return FALSE;
    m_rowInfo[static_cast<size_t>(rowNew - 1)].nIdealSize = cyBefore;
    m_rowInfo[static_cast<size_t>(rowNew)].nIdealSize = cyNew;
    ++m_nRows;
    for (int col = 0; col < m_nCols; ++col) {
        CCreateContext context = SplitContext(rowNew - 1, col);
        if (!CreateView(rowNew, col, m_pDynamicViewClass, CSize(0, 0), &context)) {
            // All or nothing: the panes made so far go again.
            for (int made = 0; made < col; ++made) DeleteView(rowNew, made);
            --m_nRows;
            RecalcLayout();
            return FALSE;
        }
        GetPane(rowNew, col)->SendMessage(WM_INITIALUPDATE);
    }
    RecalcLayout();
    return TRUE;
}

BOOL CSplitterWnd::SplitColumn(int cxBefore) {
    if (!(GetStyle() & SPLS_DYNAMIC_SPLIT) || m_nCols >= m_nMaxCols || m_pDynamicViewClass == nullptr) return FALSE;
    CRect client;
    GetClientRect(&client);
    const int cxInside = client.Width() - 2 * m_cxBorder;
    const int cxNew = cxInside - cxBefore - m_cxSplitterGap;
    const int colNew = m_nCols;
    if (cxBefore < m_colInfo[static_cast<size_t>(colNew - 1)].nMinSize ||
        cxNew < m_colInfo[static_cast<size_t>(colNew)].nMinSize)
        return FALSE;
    m_colInfo[static_cast<size_t>(colNew - 1)].nIdealSize = cxBefore;
    m_colInfo[static_cast<size_t>(colNew)].nIdealSize = cxNew;
    ++m_nCols;
    for (int row = 0; row < m_nRows; ++row) {
        CCreateContext context = SplitContext(row, colNew - 1);
        if (!CreateView(row, colNew, m_pDynamicViewClass, CSize(0, 0), &context)) {
            for (int made = 0; made < row; ++made) DeleteView(made, colNew);
            --m_nCols;
            RecalcLayout();
            return FALSE;
        }
        GetPane(row, colNew)->SendMessage(WM_INITIALUPDATE);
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
