// CSplitterWnd: what is under the mouse, and dragging a bar or a split
// box with the mouse or the keyboard.  While tracking, an inverted line
// shows where the bar will go; releasing it resizes (or, for a box,
// splits) and a row or column dragged below its minimum is hidden (in a
// dynamic splitter, deleted).
#include <afxext.h>

#include <algorithm>

namespace {

bool IsColumnBar(int ht) { return ht >= 201 && ht <= 215; }
bool IsRowBar(int ht) { return ht >= 101 && ht <= 115; }
bool IsIntersection(int ht) { return ht >= 301 && ht < 301 + 16 * 16; }

}  // namespace

int CSplitterWnd::HitTest(CPoint pt) const {
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(pt)) return noHit;
    CRect inside;
    GetInsideRect(inside);
    if (RowSplitBox().PtInRect(pt)) return vSplitterBox;
    if (ColumnSplitBox().PtInRect(pt)) return hSplitterBox;
    // A bar is the space between two panes, borders included.
    const int cxGap = std::max(m_cxSplitterGap, 1);
    const int cyGap = std::max(m_cySplitterGap, 1);
    int colBar = -1;
    for (int col = 0; col + 1 < m_nCols && colBar < 0; ++col) {
        const int x = ColumnLeft(col) + m_colInfo[static_cast<size_t>(col)].nCurSize;
        if (pt.x >= x && pt.x < x + cxGap) colBar = col;
    }
    int rowBar = -1;
    for (int row = 0; row + 1 < m_nRows && rowBar < 0; ++row) {
        const int y = RowTop(row) + m_rowInfo[static_cast<size_t>(row)].nCurSize;
        if (pt.y >= y && pt.y < y + cyGap) rowBar = row;
    }
    if (colBar >= 0 && rowBar >= 0) return splitterIntersection1 + rowBar * 16 + colBar;
    if (colBar >= 0) return hSplitterBar1 + colBar;
    if (rowBar >= 0) return vSplitterBar1 + rowBar;
    return noHit;
}

void CSplitterWnd::GetHitRect(int ht, CRect& rect) {
    CRect inside;
    GetInsideRect(inside);
    CRect client;
    GetClientRect(&client);
    // A column tracker is a vertical line as wide as the bar, centred in
    // the space between the panes; a row tracker likewise.
    auto columnTracker = [&](int col) {
        const int x = ColumnLeft(col) + m_colInfo[static_cast<size_t>(col)].nCurSize +
                      (m_cxSplitterGap - m_cxSplitter) / 2;
        return CRect(x, inside.top, x + m_cxSplitter, inside.bottom);
    };
    auto rowTracker = [&](int row) {
        const int y = RowTop(row) + m_rowInfo[static_cast<size_t>(row)].nCurSize +
                      (m_cySplitterGap - m_cySplitter) / 2;
        return CRect(inside.left, y, inside.right, y + m_cySplitter);
    };
    if (ht == vSplitterBox) {
        rect = CRect(inside.left, client.top, inside.right, client.top + m_cySplitter);
    } else if (ht == hSplitterBox) {
        rect = CRect(client.left, inside.top, client.left + m_cxSplitter, inside.bottom);
    } else if (ht == bothSplitterBox) {
        // From the keyboard: a column tracker in the middle.
        const int x = inside.left + inside.Width() / 2;
        rect = CRect(x, inside.top, x + m_cxSplitter, inside.bottom);
    } else if (IsColumnBar(ht)) {
        rect = columnTracker(ht - hSplitterBar1);
    } else if (IsRowBar(ht)) {
        rect = rowTracker(ht - vSplitterBar1);
    } else if (IsIntersection(ht)) {
        rect = columnTracker((ht - splitterIntersection1) % 16);
    } else {
        rect.SetRectEmpty();
    }
}

void CSplitterWnd::StartTracking(int ht) {
    if (ht == noHit || m_bTracking) return;
    CRect inside;
    GetInsideRect(inside);
    GetHitRect(ht, m_rectTracker);
    m_htTrack = ht;
    m_bTracking2 = FALSE;
    // The tracker stays within the two panes it lies between (a box within
    // the whole inside).
    m_rectLimit = inside;
    if (IsColumnBar(ht) || IsIntersection(ht)) {
        const int col = (IsColumnBar(ht) ? ht - hSplitterBar1 : (ht - splitterIntersection1) % 16);
        m_rectLimit.left = ColumnLeft(col);
        m_rectLimit.right = ColumnLeft(col + 1) + m_colInfo[static_cast<size_t>(col + 1)].nCurSize;
    }
    if (IsRowBar(ht) || IsIntersection(ht)) {
        const int row = (IsRowBar(ht) ? ht - vSplitterBar1 : (ht - splitterIntersection1) / 16);
        m_rectLimit.top = RowTop(row);
        m_rectLimit.bottom = RowTop(row + 1) + m_rowInfo[static_cast<size_t>(row + 1)].nCurSize;
    }
    if (IsIntersection(ht) || ht == bothSplitterBox) {
        // The row tracker goes with the column tracker.
        m_bTracking2 = TRUE;
        if (IsIntersection(ht)) {
            const int row = (ht - splitterIntersection1) / 16;
            const int y = RowTop(row) + m_rowInfo[static_cast<size_t>(row)].nCurSize +
                          (m_cySplitterGap - m_cySplitter) / 2;
            m_rectTracker2 = CRect(inside.left, y, inside.right, y + m_cySplitter);
        } else {
            const int y = inside.top + inside.Height() / 2;
            m_rectTracker2 = CRect(inside.left, y, inside.right, y + m_cySplitter);
        }
    }
    SetCapture();
    m_bTracking = TRUE;
    OnInvertTracker(m_rectTracker);
    if (m_bTracking2) OnInvertTracker(m_rectTracker2);
}

// Moves the tracker so that its top left is at pt (the column tracker
// only sideways, the row tracker only up and down), within the limits.
void CSplitterWnd::MoveTracker(CPoint pt) {
    if (!m_bTracking) return;
    const bool rowsOnly = m_htTrack == vSplitterBox || IsRowBar(m_htTrack);
    CRect rect = m_rectTracker;
    if (rowsOnly) {
        const int y = std::clamp<int>(pt.y, m_rectLimit.top, std::max<int>(m_rectLimit.top, m_rectLimit.bottom - rect.Height()));
        rect.OffsetRect(0, y - rect.top);
    } else {
        const int x = std::clamp<int>(pt.x, m_rectLimit.left, std::max<int>(m_rectLimit.left, m_rectLimit.right - rect.Width()));
        rect.OffsetRect(x - rect.left, 0);
    }
    if (rect != m_rectTracker) {
        OnInvertTracker(m_rectTracker);
        m_rectTracker = rect;
        OnInvertTracker(m_rectTracker);
    }
    if (m_bTracking2) {
        CRect rect2 = m_rectTracker2;
        const int y = std::clamp<int>(pt.y, m_rectLimit.top, std::max<int>(m_rectLimit.top, m_rectLimit.bottom - rect2.Height()));
        rect2.OffsetRect(0, y - rect2.top);
        if (rect2 != m_rectTracker2) {
            OnInvertTracker(m_rectTracker2);
            m_rectTracker2 = rect2;
            OnInvertTracker(m_rectTracker2);
        }
    }
}

void CSplitterWnd::StopTracking(BOOL bAccept) {
    if (!m_bTracking) return;
    OnInvertTracker(m_rectTracker);
    if (m_bTracking2) OnInvertTracker(m_rectTracker2);
    m_bTracking = FALSE;
    const BOOL bTracking2 = m_bTracking2;
    m_bTracking2 = FALSE;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    if (m_hWndFocusBefore != nullptr) {
        if (::IsWindow(m_hWndFocusBefore)) ::SetFocus(m_hWndFocusBefore);
        m_hWndFocusBefore = nullptr;
    }
    if (!bAccept) return;

    const int ht = m_htTrack;
    // Where the split goes, measured from where the first pane will start.
    const int xSplit = m_rectTracker.left - m_cxBorder - (m_cxSplitterGap - m_cxSplitter) / 2;
    const int ySplit = m_rectTracker.top - m_cyBorder - (m_cySplitterGap - m_cySplitter) / 2;
    if (ht == vSplitterBox) {
        SplitRow(ySplit);
    } else if (ht == hSplitterBox) {
        SplitColumn(xSplit);
    } else if (ht == bothSplitterBox) {
        if (bTracking2) SplitRow(m_rectTracker2.top - m_cyBorder - (m_cySplitterGap - m_cySplitter) / 2);
        SplitColumn(xSplit);
    } else if (IsColumnBar(ht)) {
        TrackColumnSize(m_rectTracker.left, ht - hSplitterBar1);
    } else if (IsRowBar(ht)) {
        TrackRowSize(m_rectTracker.top, ht - vSplitterBar1);
    } else if (IsIntersection(ht)) {
        TrackColumnSize(m_rectTracker.left, (ht - splitterIntersection1) % 16);
        TrackRowSize(m_rectTracker2.top, (ht - splitterIntersection1) / 16);
    }
    RecalcLayout();
}

// One bar dragged to pos (the tracker's edge): the row or column before
// it takes the new size, a middle one after it keeps its far edge.  The
// answer is the index that fell under its minimum and is to be deleted
// in a dynamic splitter (-1: none); in a static one it is hidden.
int CSplitterWnd::TrackSize(std::vector<CRowColInfo>& infos, int count, int index, int pos, int start,
                            int nextEnd, int gap, int splitter, bool dynamic) {
    auto& info = infos[static_cast<size_t>(index)];
    const int size = pos - (gap - splitter) / 2 - start;
    if (size < info.nMinSize) {
        info.nIdealSize = 0;  // too small to see
        return dynamic ? index : -1;
    }
    info.nIdealSize = size;
    auto& next = infos[static_cast<size_t>(index + 1)];
    const int nextSize = nextEnd - (start + size + gap);
    // The last one takes what is left.
    const bool middle = index + 2 < count;
    if (middle) next.nIdealSize = std::max(nextSize, 0);
    if (nextSize >= next.nMinSize) return -1;
    if (dynamic) return index + 1;
    if (middle) next.nIdealSize = 0;
    return -1;
}

void CSplitterWnd::TrackColumnSize(int x, int col) {
    if (col < 0 || col + 1 >= m_nCols) return;
    const int nextEnd = ColumnLeft(col + 1) + m_colInfo[static_cast<size_t>(col + 1)].nCurSize;
    const int gone = TrackSize(m_colInfo, m_nCols, col, x, ColumnLeft(col), nextEnd, m_cxSplitterGap, m_cxSplitter,
                               (GetStyle() & SPLS_DYNAMIC_SPLIT) != 0);
    if (gone >= 0) DeleteColumn(gone);
}

void CSplitterWnd::TrackRowSize(int y, int row) {
    if (row < 0 || row + 1 >= m_nRows) return;
    const int nextEnd = RowTop(row + 1) + m_rowInfo[static_cast<size_t>(row + 1)].nCurSize;
    const int gone = TrackSize(m_rowInfo, m_nRows, row, y, RowTop(row), nextEnd, m_cySplitterGap, m_cySplitter,
                               (GetStyle() & SPLS_DYNAMIC_SPLIT) != 0);
    if (gone >= 0) DeleteRow(gone);
}

void CSplitterWnd::OnInvertTracker(const CRect& rect) {
    if (rect.IsRectEmpty() || m_hWnd == nullptr) return;
    // The line is drawn over the panes: the splitter's DC must not clip
    // its children while it draws.
    const bool bClip = (GetStyle() & WS_CLIPCHILDREN) != 0;
    if (bClip) ModifyStyle(WS_CLIPCHILDREN, 0);
    if (HDC hDC = ::GetDC(m_hWnd)) {
        CBrush* pBrush = CDC::GetHalftoneBrush();
        HGDIOBJ hOld = pBrush != nullptr ? ::SelectObject(hDC, pBrush->m_hObject) : nullptr;
        ::PatBlt(hDC, rect.left, rect.top, rect.Width(), rect.Height(), pBrush != nullptr ? PATINVERT : DSTINVERT);
        if (hOld != nullptr) ::SelectObject(hDC, hOld);
        ::ReleaseDC(m_hWnd, hDC);
    }
    if (bClip) ModifyStyle(0, WS_CLIPCHILDREN);
}

// ---------------------------------------------------------------------------
// The mouse and the keyboard.
void CSplitterWnd::OnLButtonDown(UINT, CPoint pt) {
    if (m_bTracking) return;
    const int ht = HitTest(pt);
    if (ht == noHit) return;
    StartTracking(ht);
    if (m_bTracking) m_ptTrackOffset = pt - m_rectTracker.TopLeft();
}

void CSplitterWnd::OnMouseMove(UINT, CPoint pt) {
    if (m_bTracking) MoveTracker(pt - m_ptTrackOffset);
}

void CSplitterWnd::OnLButtonUp(UINT, CPoint) { StopTracking(TRUE); }

void CSplitterWnd::OnLButtonDblClk(UINT, CPoint pt) {
    if (!(GetStyle() & SPLS_DYNAMIC_SPLIT)) return;
    // A box splits in the middle; a bar unsplits.
    CRect inside;
    GetInsideRect(inside);
    const int ht = HitTest(pt);
    if (ht == vSplitterBox)
        SplitRow(inside.Height() / 2);
    else if (ht == hSplitterBox)
        SplitColumn(inside.Width() / 2);
    else if (IsRowBar(ht))
        DeleteRow(ht - vSplitterBar1 + 1);
    else if (IsColumnBar(ht))
        DeleteColumn(ht - hSplitterBar1 + 1);
}

void CSplitterWnd::OnCancelMode() {
    StopTracking(FALSE);
    CWnd::OnCancelMode();
}

void CSplitterWnd::OnCaptureChanged(CWnd* pWnd) {
    if (m_bTracking && (pWnd == nullptr || pWnd->m_hWnd != m_hWnd)) StopTracking(FALSE);
    CWnd::OnCaptureChanged(pWnd);
}

void CSplitterWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (!m_bTracking) {
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    // Ctrl moves a pixel at a time.
    const int step = ::GetKeyState(VK_CONTROL) < 0 ? 1 : 16;
    CPoint pt = m_rectTracker.TopLeft();
    if (m_bTracking2) pt.y = m_rectTracker2.top;
    switch (nChar) {
    case VK_RETURN:
        StopTracking(TRUE);
        return;
    case VK_ESCAPE:
        StopTracking(FALSE);
        return;
    case VK_LEFT:
        pt.x -= step;
        break;
    case VK_RIGHT:
        pt.x += step;
        break;
    case VK_UP:
        pt.y -= step;
        break;
    case VK_DOWN:
        pt.y += step;
        break;
    default:
        return;
    }
    MoveTracker(pt);
}

BOOL CSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (nHitTest != HTCLIENT || pWnd == nullptr || pWnd->m_hWnd != m_hWnd)
        return CWnd::OnSetCursor(pWnd, nHitTest, message);
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    const int ht = m_bTracking ? m_htTrack : HitTest(pt);
    LPCSTR cursor = IDC_ARROW;
    if (ht == vSplitterBox || IsRowBar(ht))
        cursor = IDC_SIZENS;
    else if (ht == hSplitterBox || IsColumnBar(ht))
        cursor = IDC_SIZEWE;
    else if (ht == bothSplitterBox || IsIntersection(ht))
        cursor = IDC_SIZEALL;
    ::SetCursor(::LoadCursorA(nullptr, cursor));
    return TRUE;
}
