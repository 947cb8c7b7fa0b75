// CSplitterWnd: a window divided into rows and columns of panes (views or
// frames), with bars the user drags to resize them.  A static splitter
// has its panes from the start (CreateStatic, CreateView); a dynamic one
// starts with one pane and splits into at most nMaxRows x nMaxCols panes
// of one view class, from its split boxes or the keyboard.  The panes'
// ids are AFX_IDW_PANE_FIRST + row * 16 + col.
//
// WS_HSCROLL and WS_VSCROLL given to the splitter become scroll-bar
// controls of its own: one along the bottom under each column (ids
// AFX_IDW_HSCROLL_FIRST + col) and one along the right beside each row
// (AFX_IDW_VSCROLL_FIRST + row).  The panes of a column share its
// horizontal bar and the panes of a row its vertical one (their
// CWnd::GetScrollBarCtrl answers them), so that they scroll together.  A
// dynamic splitter's split boxes sit at the ends of these bars: above the
// first vertical bar (it splits rows) and left of the first horizontal
// bar (it splits columns).
#pragma once
#include <afxwin.h>

#include <functional>
#include <memory>
#include <vector>

class CScrollView;

// The splitter's style: a dynamic splitter (Create) can split and unsplit.
#define SPLS_DYNAMIC_SPLIT 0x0001L
#define SPLS_INVERT_TRACKER 0x0002L

class PLATFORM_API CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    CSplitterWnd();
    ~CSplitterWnd() override;

    // A dynamic splitter of at most nMaxRows x nMaxCols (each 1 or 2)
    // panes of pContext->m_pNewViewClass; sizeMin is the smallest size a
    // new row or column may have.  The first pane is made now.
    virtual BOOL Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin, CCreateContext* pContext,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | SPLS_DYNAMIC_SPLIT,
                        UINT nID = AFX_IDW_PANE_FIRST);
    // A static splitter of nRows x nCols (1..16 each); the panes come from
    // CreateView.
    virtual BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                              UINT nID = AFX_IDW_PANE_FIRST);
    // The pane (row, col): a window of pViewClass (a view, a frame, any
    // creatable window).  In a static splitter sizeInit raises the row's
    // and column's ideal sizes.  FALSE when the pane exists already or
    // cannot be made.
    virtual BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int GetMaxRowCount() const { return m_nMaxRows; }
    int GetMaxColumnCount() const { return m_nMaxCols; }
    // The current size (of the last layout) and the minimum; the ideal
    // size and the minimum, which RecalcLayout applies.  An ideal size
    // under the minimum hides the row or column.
    void GetRowInfo(int row, int& cyCur, int& cyMin) const;
    void SetRowInfo(int row, int cyIdeal, int cyMin);
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
    void SetColumnInfo(int col, int cxIdeal, int cxMin);

    CWnd* GetPane(int row, int col) const;
    BOOL IsChildPane(CWnd* pWnd, int* pRow, int* pCol);
    BOOL IsChildPane(CWnd* pWnd, int& row, int& col) { return IsChildPane(pWnd, &row, &col); }
    int IdFromRowCol(int row, int col) const { return AFX_IDW_PANE_FIRST + row * 16 + col; }
    BOOL IsTracking() const { return m_bTracking; }

    // Places the panes and bars for the client size and the row and
    // column sizes.
    virtual void RecalcLayout();

    // The frame's active view when it is one of the panes (else the pane
    // with the focus); SetActivePane makes a view pane the frame's active
    // view, and gives any other pane the focus.
    virtual CWnd* GetActivePane(int* pRow = nullptr, int* pCol = nullptr);
    virtual void SetActivePane(int row, int col, CWnd* pWnd = nullptr);
    virtual BOOL CanActivateNext(BOOL bPrev = FALSE);
    virtual void ActivateNext(BOOL bPrev = FALSE);

    // A dynamic splitter: split with the keyboard (arrow keys move the
    // tracker, Enter splits there, Escape cancels); FALSE when it cannot.
    virtual BOOL DoKeyboardSplit();
    // Splits the single row (column) at cyBefore (cxBefore) pixels into
    // the pane; the new panes are views of the splitter's view class.
    virtual BOOL SplitRow(int cyBefore);
    virtual BOOL SplitColumn(int cxBefore);
    virtual void DeleteRow(int rowDelete);
    virtual void DeleteColumn(int colDelete);
    virtual void DeleteView(int row, int col);

    enum ESplitType { splitBox, splitBar, splitIntersection, splitBorder };
    // Draws a part in the classic look: raised bars and boxes, sunken pane
    // borders.  A null pDC (the part changed) repaints it.
    virtual void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect);
    // Inverts the tracker line on the screen (drawn over the panes).
    virtual void OnInvertTracker(const CRect& rect);

    // Scrolls pViewFrom, and with it the other panes that share the bar
    // that moves: the panes of its row for the vertical part, of its
    // column for the horizontal part (as CScrollView::OnScroll and
    // OnScrollBy).  TRUE when any pane scrolled (or, with !bDoScroll,
    // could).
    virtual BOOL DoScroll(CView* pViewFrom, UINT nScrollCode, BOOL bDoScroll = TRUE);
    virtual BOOL DoScrollBy(CView* pViewFrom, CSize sizeScroll, BOOL bDoScroll = TRUE);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    struct CRowColInfo {
        int nMinSize;    // below it the row or column is hidden
        int nIdealSize;  // what the user or the program asked for
        int nCurSize;    // what the last layout gave
    };

    // What HitTest answers: the split boxes, the bars between rows (v)
    // and columns (h), their crossings.
    enum HitTestValue {
        noHit = 0,
        vSplitterBox = 1,
        hSplitterBox = 2,
        bothSplitterBox = 3,
        vSplitterBar1 = 101,
        hSplitterBar1 = 201,
        splitterIntersection1 = 301,
    };

    CRuntimeClass* m_pDynamicViewClass;
    int m_nMaxRows;
    int m_nMaxCols;
    // Metrics of the classic look: the bar, the space between two panes,
    // the border drawn around each pane.
    int m_cxSplitter, m_cySplitter;
    int m_cxBorderShare, m_cyBorderShare;
    int m_cxSplitterGap, m_cySplitterGap;
    int m_cxBorder, m_cyBorder;
    int m_nRows;
    int m_nCols;
    std::vector<CRowColInfo> m_colInfo;
    std::vector<CRowColInfo> m_rowInfo;

    // Tracking a bar (or a box, or both bars at a crossing).
    BOOL m_bTracking;
    BOOL m_bTracking2;
    CPoint m_ptTrackOffset;
    CRect m_rectLimit;
    CRect m_rectTracker;
    CRect m_rectTracker2;
    int m_htTrack;
    HWND m_hWndFocusBefore;  // where the focus goes back after keyboard tracking
    // The shared scroll bars (WS_HSCROLL, WS_VSCROLL at creation).
    BOOL m_bHasHScroll;
    BOOL m_bHasVScroll;

    // A shared bar: SBS_HORZ or SBS_VERT in dwStyle, its id nID.  Made
    // disabled; the panes enable it when they have something to scroll.
    virtual BOOL CreateScrollBarCtrl(DWORD dwStyle, UINT nID);

    virtual int HitTest(CPoint pt) const;
    // The client area less the shared scroll bars and the outer borders:
    // where the panes go.
    virtual void GetInsideRect(CRect& rect) const;
    virtual void GetHitRect(int ht, CRect& rect);
    virtual void StartTracking(int ht);
    virtual void TrackRowSize(int y, int row);
    virtual void TrackColumnSize(int x, int col);
    virtual void StopTracking(BOOL bAccept);

    // Where row or column i starts inside the splitter (pixels).
    int ColumnLeft(int col) const;
    int RowTop(int row) const;
    void MoveTracker(CPoint pt);

    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnMouseMove(UINT nFlags, CPoint pt);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint pt);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint pt);
    afx_msg void OnCancelMode();
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    DECLARE_MESSAGE_MAP()

private:
    static void LayoutRowCol(std::vector<CRowColInfo>& infos, int nSize, int nGap);
    static int TrackSize(std::vector<CRowColInfo>& infos, int count, int index, int pos, int start, int nextEnd,
                         int gap, int splitter, bool dynamic);
    BOOL Split(bool bRows, int before);
    BOOL CreateCommon(CWnd* pParentWnd, SIZE sizeMin, DWORD dwStyle, UINT nID);
    BOOL FailCreate();  // destroys what creation made so far
    // The context new panes of a split get: the document of pane (row, col).
    CCreateContext SplitContext(int row, int col) const;

    // The shared bar of column (bVert: row) index, NULL when there is none.
    CScrollBar* SharedScrollBar(bool bVert, int index) const;
    // Takes away the bar of a row or column deleted; the bars after it
    // take the ids of their new places.
    void DeleteScrollBar(bool bVert, int index, int count);
    // The split boxes, empty when the splitter cannot split that way.
    CRect RowSplitBox() const;
    CRect ColumnSplitBox() const;
    // The shared bars along the right and bottom, beside and under their
    // rows and columns.
    void LayoutScrollBars(HDWP& hDWP, const CRect& inside);
    // Sends a bar's message to the panes that share it, each starting from
    // the position the bar had.
    void PassScrollToPanes(UINT message, UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    // DoScroll's and DoScrollBy's walk: fn(pane, bHorz, bVert) scrolls a
    // pane in the directions given.
    BOOL ScrollPanes(CView* pViewFrom, const std::function<BOOL(CScrollView*, bool, bool)>& fn);

    std::vector<std::unique_ptr<CScrollBar>> m_scrollBars;
};
