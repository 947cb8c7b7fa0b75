// CSplitterWnd: creation, the panes, the layout of rows and columns, the
// active pane, painting in the classic look, and commands passed on to
// the frame.
#include <afxext.h>

#include <platform/mfc/afx_frame.h>

#include <algorithm>

namespace {

// Tiles a window with a grid of child views. Creation fixes the row and column counts, makes the
// window and then any shared scroll bars; a static grid gets its panes through later CreateView
// calls, while a dynamic one makes its first pane itself. Panes are found by control id, which
// encodes row and column, so no list of them is kept. RecalcLayout turns ideal and minimum sizes
// into current sizes, and painting, pane stepping and bar placement read those stored sizes. Size
// changes made through the setters therefore take effect only at the next RecalcLayout.
constexpr int kMaxPanes = 16;  // rows or columns of a static splitter

}  // namespace

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
ON_WM_SETCURSOR()
ON_WM_MOUSEMOVE()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONUP()
ON_WM_CANCELMODE()
ON_WM_CAPTURECHANGED()
ON_WM_KEYDOWN()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

CSplitterWnd::CSplitterWnd()
    : m_pDynamicViewClass(nullptr), m_nMaxRows(0), m_nMaxCols(0), m_cxSplitter(7), m_cySplitter(7),
      m_cxBorderShare(0), m_cyBorderShare(0), m_cxSplitterGap(7), m_cySplitterGap(7), m_cxBorder(2), m_cyBorder(2),
      m_nRows(0), m_nCols(0), m_bTracking(FALSE), m_bTracking2(FALSE), m_htTrack(noHit), m_hWndFocusBefore(nullptr),
      m_bHasHScroll(FALSE), m_bHasVScroll(FALSE) {}

CSplitterWnd::~CSplitterWnd() = default;

// ---------------------------------------------------------------------------
// Creation.
BOOL CSplitterWnd::CreateCommon(CWnd* pParentWnd, SIZE sizeMin, DWORD dwStyle, UINT nID) {
    if (pParentWnd == nullptr || m_hWnd != nullptr) return FALSE;
    // The tables are sized for the maximum counts, not the current ones, so that a later split
    // finds an entry ready for the new row or column.
    m_colInfo.assign(static_cast<size_t>(m_nMaxCols), CRowColInfo{static_cast<int>(sizeMin.cx), 0, 0});
    m_rowInfo.assign(static_cast<size_t>(m_nMaxRows), CRowColInfo{static_cast<int>(sizeMin.cy), 0, 0});
    // WS_HSCROLL and WS_VSCROLL ask for the shared bars (see the header):
    // the splitter window has no bars of its own.  Its kind (SPLS_) is in
    // the low word of its style, which belongs to its window class.
    m_bHasHScroll = (dwStyle & WS_HSCROLL) != 0;
    m_bHasVScroll = (dwStyle & WS_VSCROLL) != 0;
    // The scroll styles are taken out here because Windows would otherwise give the splitter
    // window standard bars of its own beside the shared ones.
    const DWORD style = (dwStyle & ~(WS_HSCROLL | WS_VSCROLL)) | WS_CHILD;
    LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW), nullptr);
    if (!CreateEx(0, lpszClass, nullptr, style, CRect(0, 0, 0, 0), pParentWnd, nID)) return FALSE;
    // The bars are children of the splitter, so its window has to exist first. One is made for
    // each current column, and below for each current row; Split adds the bar for a later one.
    for (int col = 0; m_bHasHScroll && col < m_nCols; ++col)
        if (!CreateScrollBarCtrl(SBS_HORZ, static_cast<UINT>(AFX_IDW_HSCROLL_FIRST + col))) return FailCreate();
    for (int row = 0; m_bHasVScroll && row < m_nRows; ++row)
        if (!CreateScrollBarCtrl(SBS_VERT, static_cast<UINT>(AFX_IDW_VSCROLL_FIRST + row))) return FailCreate();
    return TRUE;
}

// Destroying the splitter window takes with it any bars or panes already made as its children. The
// constant FALSE lets callers undo and report failure in one statement.
BOOL CSplitterWnd::FailCreate() {
    DestroyWindow();
    return FALSE;
}

// Makes the grid without any panes; the caller fills each cell with CreateView. Current and
// maximum counts are equal and the dynamic style is cleared, so Split refuses to work on such a
// splitter.
BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID) {
    if (nRows < 1 || nRows > kMaxPanes || nCols < 1 || nCols > kMaxPanes) return FALSE;
    m_nRows = m_nMaxRows = nRows;
    m_nCols = m_nMaxCols = nCols;
    m_pDynamicViewClass = nullptr;
    return CreateCommon(pParentWnd, CSize(0, 0), dwStyle & ~SPLS_DYNAMIC_SPLIT, nID);
}

// Starts as a single pane that can later be split up to two rows and two columns. A 1 by 1 maximum
// is refused because nothing could ever be split.
BOOL CSplitterWnd::Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin, CCreateContext* pContext,
                          DWORD dwStyle, UINT nID) {
    if (nMaxRows < 1 || nMaxRows > 2 || nMaxCols < 1 || nMaxCols > 2 || (nMaxRows == 1 && nMaxCols == 1))
        return FALSE;
    if (pContext == nullptr || pContext->m_pNewViewClass == nullptr) return FALSE;
    m_nMaxRows = nMaxRows;
    m_nMaxCols = nMaxCols;
    m_nRows = m_nCols = 1;
    // The class is remembered because Split creates the views of new rows and columns from it,
    // long after this context is gone.
    m_pDynamicViewClass = pContext->m_pNewViewClass;
    // CreateCommon must run before CreateView, which needs the splitter's window as parent and the
    // size tables filled.
    if (!CreateCommon(pParentWnd, sizeMin, dwStyle | SPLS_DYNAMIC_SPLIT, nID)) return FALSE;
    if (!CreateView(0, 0, m_pDynamicViewClass, CSize(0, 0), pContext)) return FailCreate();
    m_colInfo[0].nIdealSize = m_colInfo[0].nMinSize;
    m_rowInfo[0].nIdealSize = m_rowInfo[0].nMinSize;
    return TRUE;
}

// Makes the view for one cell of the current grid and gives it the control id by which GetPane
// finds it. It does not lay out: the pane stays at the origin with its initial size until
// RecalcLayout runs.
BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext) {
    if (m_hWnd == nullptr || row < 0 || row >= m_nRows || col < 0 || col >= m_nCols || pViewClass == nullptr)
        return FALSE;
    if (GetPane(row, col) != nullptr) return FALSE;  // one window per pane
    CObject* pObject = pViewClass->CreateObject();
    if (pObject == nullptr) return FALSE;
    // The cast below is unchecked, so the type has to be proved here. An object that is no window
    // has no window cleanup to delete it, so it is deleted directly.
    if (!pObject->IsKindOf(RUNTIME_CLASS(CWnd))) {
        delete pObject;
        return FALSE;
    }
    auto* pWnd = static_cast<CWnd*>(pObject);
    // The splitter draws the panes' borders itself.
    const DWORD dwStyle = AFX_WS_DEFAULT_VIEW & ~WS_BORDER;
    const CRect rect(CPoint(0, 0), sizeInit);
    // A pane that cannot be made deletes itself (PostNcDestroy).
    if (!pWnd->Create(nullptr, nullptr, dwStyle, rect, this, static_cast<UINT>(IdFromRowCol(row, col)), pContext))
        return FALSE;
    // In a static splitter the largest initial size in a column or row wins: panes 100 and 150
    // wide in one column give an ideal width of 150. A dynamic splitter skips this, since Create
    // and Split set the ideal sizes themselves.
    if (!(GetStyle() & SPLS_DYNAMIC_SPLIT)) {
        auto& colInfo = m_colInfo[static_cast<size_t>(col)];
        auto& rowInfo = m_rowInfo[static_cast<size_t>(row)];
        colInfo.nIdealSize = std::max(colInfo.nIdealSize, static_cast<int>(sizeInit.cx));
        rowInfo.nIdealSize = std::max(rowInfo.nIdealSize, static_cast<int>(sizeInit.cy));
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Rows, columns, panes.

// Each row (column) in order gets its ideal size as far as there is room;
// an ideal size under the minimum hides it; the last one takes the rest,
// unless that is under its minimum, when the one before takes it.
void CSplitterWnd::LayoutRowCol(std::vector<CRowColInfo>& infos, int nSize, int nGap) {
    // Example with size 100, gap 7 and two entries: an ideal of 80 leaves 20, less the gap 13. If
    // the last minimum is 10, the result is 80 and 13; if it is 20, the last is hidden and the
    // first grows to 93.
    int remaining = std::max(nSize, 0);
    const size_t n = infos.size();
    for (size_t i = 0; i < n; ++i) {
        auto& info = infos[i];
        const bool last = i + 1 == n;
        int size = 0;
        if (last) {
            size = remaining;
            // A lone entry takes all the room even when that is below its minimum, because there
            // is no neighbour to give it to.
            if (i > 0 && size < info.nMinSize) {
                infos[i - 1].nCurSize += size;
                size = 0;
            }
        } else {
            const int ideal = info.nIdealSize < info.nMinSize ? 0 : info.nIdealSize;
            size = std::min(ideal, remaining);
        }
        info.nCurSize = size;
        remaining -= size;
        // The gap is taken off after a hidden entry too. The code that walks the positions also
        // adds a gap after each entry, so both must keep counting it the same way.
        if (!last) remaining = std::max(remaining - nGap, 0);
    }
}

// Indexes are checked against the maximum, so a row not yet split off can be queried as well. A
// bad index throws instead of returning a failure.
void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const {
    if (row < 0 || row >= m_nMaxRows) AfxThrowInvalidArgException();
    cyCur = m_rowInfo[static_cast<size_t>(row)].nCurSize;
    cyMin = m_rowInfo[static_cast<size_t>(row)].nMinSize;
}

// Only stores the values; nothing moves until RecalcLayout. An ideal size below the minimum hides
// the row, unless it is the last one, which takes what is left.
void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin) {
    if (row < 0 || row >= m_nMaxRows || cyIdeal < 0 || cyMin < 0) AfxThrowInvalidArgException();
    m_rowInfo[static_cast<size_t>(row)].nIdealSize = cyIdeal;
    m_rowInfo[static_cast<size_t>(row)].nMinSize = cyMin;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const {
    if (col < 0 || col >= m_nMaxCols) AfxThrowInvalidArgException();
    cxCur = m_colInfo[static_cast<size_t>(col)].nCurSize;
    cxMin = m_colInfo[static_cast<size_t>(col)].nMinSize;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin) {
    if (col < 0 || col >= m_nMaxCols || cxIdeal < 0 || cxMin < 0) AfxThrowInvalidArgException();
    m_colInfo[static_cast<size_t>(col)].nIdealSize = cxIdeal;
    m_colInfo[static_cast<size_t>(col)].nMinSize = cxMin;
}

// Returns null for a cell outside the current grid and for one whose view has not been made. The
// permanent lookup never creates a temporary wrapper object, so callers can compare the pointers.
CWnd* CSplitterWnd::GetPane(int row, int col) const {
    if (m_hWnd == nullptr || row < 0 || row >= m_nRows || col < 0 || col >= m_nCols) return nullptr;
    HWND hWnd = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col));
    return hWnd != nullptr ? CWnd::FromHandlePermanent(hWnd) : nullptr;
}

// Accepts direct children only, so a control inside a pane does not count as the pane. The outputs
// are written only on success.
BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol) {
    if (pWnd == nullptr || pWnd->m_hWnd == nullptr || ::GetParent(pWnd->m_hWnd) != m_hWnd) return FALSE;
    const int nID = ::GetDlgCtrlID(pWnd->m_hWnd) - AFX_IDW_PANE_FIRST;
    if (nID < 0) return FALSE;
    // Reverses the id scheme of 16 ids per row: offset 18 is row 1, column 2. This is why a static
    // splitter may have at most 16 columns; a 17th would share an id with the next row.
    const int row = nID / 16;
    const int col = nID % 16;
    if (row >= m_nRows || col >= m_nCols) return FALSE;
    if (pRow != nullptr) *pRow = row;
    if (pCol != nullptr) *pCol = col;
    return TRUE;
}

// With the default border and gap, a first column 100 wide puts column 1 at 2 + 100 + 7 = 109. A
// hidden column still adds its gap.
int CSplitterWnd::ColumnLeft(int col) const {
    CRect inside;
    GetInsideRect(inside);
    int x = inside.left;
    for (int i = 0; i < col; ++i) x += m_colInfo[static_cast<size_t>(i)].nCurSize + m_cxSplitterGap;
    return x;
}

int CSplitterWnd::RowTop(int row) const {
    CRect inside;
    GetInsideRect(inside);
    int y = inside.top;
    for (int i = 0; i < row; ++i) y += m_rowInfo[static_cast<size_t>(i)].nCurSize + m_cySplitterGap;
    return y;
}

// The area left for panes and gaps. For a client width of 300, a vertical bar 17 wide and a border
// of 2, it runs from 2 to 281. In a tiny window it shrinks to empty but never turns inside out.
void CSplitterWnd::GetInsideRect(CRect& rect) const {
    GetClientRect(&rect);
    // The shared bars (and the split boxes at their ends).
    if (m_bHasVScroll) rect.right -= ::GetSystemMetrics(SM_CXVSCROLL);
    if (m_bHasHScroll) rect.bottom -= ::GetSystemMetrics(SM_CYHSCROLL);
    rect.DeflateRect(m_cxBorder, m_cyBorder);
    if (rect.right < rect.left) rect.right = rect.left;
    if (rect.bottom < rect.top) rect.bottom = rect.top;
}

void CSplitterWnd::RecalcLayout() {
    if (m_hWnd == nullptr || m_nRows == 0 || m_nCols == 0) return;
    CRect inside;
    GetInsideRect(inside);
    // Only the entries in use are laid out. With the whole table, an unused second entry would
    // count as the last one and take the remaining room.
    std::vector<CRowColInfo> cols(m_colInfo.begin(), m_colInfo.begin() + m_nCols);
    std::vector<CRowColInfo> rows(m_rowInfo.begin(), m_rowInfo.begin() + m_nRows);
    LayoutRowCol(cols, inside.Width(), m_cxSplitterGap);
    LayoutRowCol(rows, inside.Height(), m_cySplitterGap);
    // The sizes must be stored before LayoutScrollBars runs, because it reads them from the
    // members.
    std::copy(cols.begin(), cols.end(), m_colInfo.begin());
    std::copy(rows.begin(), rows.end(), m_rowInfo.begin());

    // Room for one move per pane plus one bar for each row and each column.
    HDWP hDWP = ::BeginDeferWindowPos(m_nRows * m_nCols + m_nRows + m_nCols);
    LayoutScrollBars(hDWP, inside);
    int y = inside.top;
    for (int row = 0; row < m_nRows; ++row) {
        const int cy = rows[static_cast<size_t>(row)].nCurSize;
        int x = inside.left;
        for (int col = 0; col < m_nCols; ++col) {
            const int cx = cols[static_cast<size_t>(col)].nCurSize;
            // The deferred handle may change with each call, so the returned one has to be carried
            // on. An empty cell is skipped but still takes up its space.
            if (CWnd* pPane = GetPane(row, col))
                hDWP = ::DeferWindowPos(hDWP, pPane->m_hWnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
            x += cx + m_cxSplitterGap;
        }
        y += cy + m_cySplitterGap;
    }
    ::EndDeferWindowPos(hDWP);
    // Borders and gaps are drawn by the splitter at positions that may just have moved.
    Invalidate(TRUE);
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy) {
    // Minimized or empty sizes are ignored, so the last real layout is kept rather than collapsing
    // each pane to nothing.
    if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0) RecalcLayout();
    CWnd::OnSize(nType, cx, cy);
}

// ---------------------------------------------------------------------------
// The active pane.
CWnd* CSplitterWnd::GetActivePane(int* pRow, int* pCol) {
    CWnd* pPane = nullptr;
    if (CFrameWnd* pFrame = GetParentFrame()) pPane = pFrame->GetActiveView();
    // The focus is asked only when the frame has no active view. An active view that lies outside
    // this splitter gives null, without a second try.
    if (pPane == nullptr) pPane = CWnd::FromHandlePermanent(::GetFocus());
    if (pPane != nullptr && !IsChildPane(pPane, pRow, pCol)) pPane = nullptr;
    return pPane;
}

// A given window takes precedence over the row and column. Views are activated through the frame
// so that its active view stays in step; other windows just get the focus.
void CSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd) {
    CWnd* pPane = pWnd != nullptr ? pWnd : GetPane(row, col);
    if (pPane == nullptr) return;
    CFrameWnd* pFrame = GetParentFrame();
    if (pPane->IsKindOf(RUNTIME_CLASS(CView)) && pFrame != nullptr)
        pFrame->SetActiveView(static_cast<CView*>(pPane));
    else
        pPane->SetFocus();
}

BOOL CSplitterWnd::CanActivateNext(BOOL) { return m_nRows * m_nCols > 1; }

void CSplitterWnd::ActivateNext(BOOL bPrev) {
    int row = 0;
    int col = 0;
    if (GetActivePane(&row, &col) == nullptr) {
        SetActivePane(0, 0);
        return;
    }
    // Row by row, wrapping around; hidden panes (size 0) are skipped.
    const int count = m_nRows * m_nCols;
    int index = row * m_nCols + col;
    for (int step = 1; step < count; ++step) {
        // Stepping back adds count - 1 so the index never goes negative: with four panes, back
        // from 0 gives 3, and forward from 3 gives 0. The loop ends before reaching the start
        // again, so nothing happens when the other panes are all hidden.
        index = (index + (bPrev ? count - 1 : 1)) % count;
        const int r = index / m_nCols;
        const int c = index % m_nCols;
        if (m_rowInfo[static_cast<size_t>(r)].nCurSize > 0 && m_colInfo[static_cast<size_t>(c)].nCurSize > 0) {
            SetActivePane(r, c);
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Painting.
BOOL CSplitterWnd::OnEraseBkgnd(CDC*) { return TRUE; }  // OnPaint covers everything the panes do not

// Without a device context it draws nothing and only marks the rectangle for repainting.
void CSplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rectArg) {
    if (pDC == nullptr) {
        InvalidateRect(&rectArg);
        return;
    }
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF hilite = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF frame = ::GetSysColor(COLOR_WINDOWFRAME);
    CRect rect = rectArg;
    switch (nType) {
    case splitBorder:
        // Sunken: shadow over highlight, then the frame colour over face.
        pDC->Draw3dRect(&rect, shadow, hilite);
        rect.DeflateRect(1, 1);
        pDC->Draw3dRect(&rect, frame, face);
        break;
    case splitBox:
        // Raised, with a dark outer edge.
        pDC->Draw3dRect(&rect, face, frame);
        rect.DeflateRect(1, 1);
        pDC->Draw3dRect(&rect, hilite, shadow);
        rect.DeflateRect(1, 1);
        pDC->FillSolidRect(&rect, face);
        break;
    case splitBar:
    case splitIntersection:
        pDC->FillSolidRect(&rect, face);
        break;
    }
}

void CSplitterWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The face under everything; the panes paint over their cells.
    OnDrawSplitter(&dc, splitBar, client);
    CRect inside;
    GetInsideRect(inside);
    for (const CRect& box : {RowSplitBox(), ColumnSplitBox()})
        if (!box.IsRectEmpty()) OnDrawSplitter(&dc, splitBox, box);
    // A sunken border round each pane that shows.
    if (m_cxBorder == 0 && m_cyBorder == 0) return;
    // This walk must match the one in RecalcLayout, or the borders would not line up with the
    // panes.
    int y = inside.top;
    for (int row = 0; row < m_nRows; ++row) {
        const int cy = m_rowInfo[static_cast<size_t>(row)].nCurSize;
        int x = inside.left;
        for (int col = 0; col < m_nCols; ++col) {
            const int cx = m_colInfo[static_cast<size_t>(col)].nCurSize;
            if (cx > 0 && cy > 0) {
                CRect cell(x, y, x + cx, y + cy);
                // The border lies outside the pane's own rectangle. With the defaults, two
                // neighbours use 2 pixels each of the 7-pixel gap, leaving 3 of plain face between
                // them.
                cell.InflateRect(m_cxBorder, m_cyBorder);
                OnDrawSplitter(&dc, splitBorder, cell);
            }
            x += cx + m_cxSplitterGap;
        }
        y += cy + m_cySplitterGap;
    }
}

// ---------------------------------------------------------------------------
// Commands and notifications the splitter does not handle are its frame's.
BOOL CSplitterWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (CWnd::OnCommand(wParam, lParam)) return TRUE;
    CFrameWnd* pFrame = GetParentFrame();
    // A frame result of 0 counts as not handled, as does having no frame.
    return pFrame != nullptr && pFrame->SendMessage(WM_COMMAND, wParam, lParam) != 0;
}

BOOL CSplitterWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (CWnd::OnNotify(wParam, lParam, pResult)) return TRUE;
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame == nullptr) return FALSE;
    *pResult = pFrame->SendMessage(WM_NOTIFY, wParam, lParam);
    // The notification counts as handled whatever the frame answered; the answer itself travels
    // back in pResult.
    return TRUE;
}
