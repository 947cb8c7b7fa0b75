// CSplitterWnd: static layouts from ideal and minimum sizes, the fixed
// left column a document frame keeps, pane ids, the active pane's
// commands, dragging a bar, dynamic and keyboard splits, the scroll bars
// shared along rows and columns, and a picture of a two-column frame.
#include <afxext.h>
#include <platform/test_folder.h>
#include <platform/testing.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Views_test_ids.h"

namespace {

std::vector<std::string>& SplitterLog() {
    static std::vector<std::string> log;
    return log;
}

class CPaneView : public CView {
    DECLARE_DYNCREATE(CPaneView)
public:
    void OnDraw(CDC* pDC) override {
        CRect rect;
        GetClientRect(&rect);
        const int col = (GetDlgCtrlID() - AFX_IDW_PANE_FIRST) % 16;
        pDC->FillSolidRect(&rect, col == 0 ? RGB(200, 220, 255) : RGB(255, 255, 255));
        pDC->TextOut(4, 4, col == 0 ? "Tasks" : "Document");
    }

protected:
    afx_msg void OnPaneCmd() { SplitterLog().push_back("pane " + std::to_string(GetDlgCtrlID() - AFX_IDW_PANE_FIRST)); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CPaneView, CView)
BEGIN_MESSAGE_MAP(CPaneView, CView)
ON_COMMAND(ID_PANE_CMD, &CPaneView::OnPaneCmd)
END_MESSAGE_MAP()

// A tall and wide document: 2000 x 3000 pixels, a page of a tenth and a
// line of a hundredth of it.
class CScrollPane : public CScrollView {
    DECLARE_DYNCREATE(CScrollPane)
public:
    void OnInitialUpdate() override {
        CScrollView::OnInitialUpdate();
        SetScrollSizes(MM_TEXT, CSize(2000, 3000));
    }
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CScrollPane, CScrollView)

// The document frame's splitter: the left column at 175 pixels (at least
// 87), the right one the rest (at least half of it), at every size.
class CTaskSplitter : public CSplitterWnd {
public:
    bool fixedLeft = false;
    int inversions = 0;
    std::vector<CRect> trackers;
    void Flat() {
        // Without borders or gaps between the panes.
        m_cxBorder = m_cyBorder = 0;
        m_cxSplitterGap = m_cySplitterGap = 0;
    }
    void OnInvertTracker(const CRect& rect) override {
        ++inversions;
        trackers.push_back(rect);
        CSplitterWnd::OnInvertTracker(rect);
    }
    using CSplitterWnd::HitTest;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy) {
        CSplitterWnd::OnSize(nType, cx, cy);
        if (!fixedLeft || cx == 0) return;
        const int left = 175;
        SetColumnInfo(0, left, left / 2);
        const int right = std::max(cx - left, 0);
        SetColumnInfo(1, right, right / 2);
        RecalcLayout();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTaskSplitter, CSplitterWnd)
ON_WM_SIZE()
END_MESSAGE_MAP()

class CSplitFrame : public CFrameWnd {
public:
    CTaskSplitter m_wndSplitter;
    int rows = 1, cols = 2;
    bool fixedLeft = false;
    bool flat = false;
    bool dynamic = false;
    DWORD scrollBars = 0;  // WS_HSCROLL, WS_VSCROLL of a static splitter
    CRuntimeClass* paneClass = RUNTIME_CLASS(CPaneView);

protected:
    BOOL OnCreateClient(LPCREATESTRUCTA, CCreateContext* pContext) override {
        m_wndSplitter.fixedLeft = fixedLeft;
        if (flat) m_wndSplitter.Flat();
        if (dynamic) return m_wndSplitter.Create(this, 2, 2, CSize(20, 20), pContext);
        if (!m_wndSplitter.CreateStatic(this, rows, cols, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | scrollBars))
            return FALSE;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                if (!m_wndSplitter.CreateView(r, c, paneClass, CSize(c == 0 ? 100 : 800, 100), pContext))
                    return FALSE;
        m_wndSplitter.SetActivePane(0, cols - 1);
        return TRUE;
    }
    afx_msg void OnFrameOnly() { SplitterLog().push_back("frame"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSplitFrame, CFrameWnd)
ON_COMMAND(ID_FRAME_ONLY_CMD, &CSplitFrame::OnFrameOnly)
END_MESSAGE_MAP()

class SplitterTest : public ::testing::Test {
protected:
    void SetUp() override { SplitterLog().clear(); }
    void TearDown() override {
        if (frame != nullptr && ::IsWindow(frame->m_hWnd)) frame->DestroyWindow();
        platform::testing::PumpUntilIdle();
        CWnd::DeleteTempMap();
    }
    // A frame whose client area (and so the splitter) is cx x cy.
    CSplitFrame* Make(int cx, int cy, void (*setup)(CSplitFrame&) = nullptr) {
        frame = new CSplitFrame;
        if (setup != nullptr) setup(*frame);
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CPaneView);
        EXPECT_TRUE(frame->Create(nullptr, "split", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1300, 700), nullptr,
                                  nullptr, 0, &context));
        Resize(cx, cy);
        return frame;
    }
    // The splitter itself is sized (a frame has a smallest width).
    void Resize(int cx, int cy) {
        Splitter().MoveWindow(0, 0, cx, cy);
        Splitter().RecalcLayout();
        platform::testing::PumpUntilIdle();
    }
    CTaskSplitter& Splitter() { return frame->m_wndSplitter; }
    int Cur(int col) {
        int cur = 0, min = 0;
        Splitter().GetColumnInfo(col, cur, min);
        return cur;
    }
    CRect PaneRect(int row, int col) { return RectInSplitter(Splitter().GetPane(row, col)->m_hWnd); }
    CRect RectInSplitter(HWND hWnd) {
        CRect rect;
        ::GetWindowRect(hWnd, &rect);
        Splitter().ScreenToClient(&rect);
        return rect;
    }
    // The splitter's shared bar of a row (bVert) or column.
    HWND Bar(bool bVert, int index) {
        return ::GetDlgItem(Splitter().m_hWnd, (bVert ? AFX_IDW_VSCROLL_FIRST : AFX_IDW_HSCROLL_FIRST) + index);
    }
    CScrollView& ScrollPane(int row, int col) {
        auto* pView = dynamic_cast<CScrollView*>(Splitter().GetPane(row, col));
        EXPECT_NE(pView, nullptr);
        return *pView;
    }
    CSplitFrame* frame = nullptr;
};

// Two columns over a client width: 2 pixels of border each side, 7 for
// the bar between.  The first column gets its ideal size while there is
// room; under its minimum it is hidden; the last takes the rest unless
// that is under its own minimum.
TEST_F(SplitterTest, ColumnsFollowTheirIdealAndMinimumSizes) {
    struct Case {
        int ideal0, min0, min1, width;
        int cur0, cur1;
    };
    const Case cases[] = {
        {100, 20, 0, 400, 100, 289},  //
        {100, 20, 0, 90, 86, 0},      // no room for the second
        {10, 20, 0, 400, 0, 389},     // the first is too small to see
        {350, 20, 60, 400, 389, 0},   // the rest is under the second's minimum
        {350, 20, 39, 400, 350, 39},  // ... exactly at it
    };
    Make(400, 300);
    for (const Case& c : cases) {
        Splitter().SetColumnInfo(0, c.ideal0, c.min0);
        Splitter().SetColumnInfo(1, 0, c.min1);
        Resize(c.width, 300);
        SCOPED_TRACE(testing::Message() << c.ideal0 << "/" << c.min0 << " " << c.min1 << " at " << c.width);
        EXPECT_EQ(Cur(0), c.cur0);
        EXPECT_EQ(Cur(1), c.cur1);
        EXPECT_EQ(PaneRect(0, 0), CRect(2, 2, 2 + c.cur0, 298));
        EXPECT_EQ(PaneRect(0, 1).left, 2 + c.cur0 + 7);
        EXPECT_EQ(PaneRect(0, 1).Width(), c.cur1);
    }
    // Rows likewise.
    Splitter().SetRowInfo(0, 50, 10);
    Splitter().RecalcLayout();
    int cur = 0, min = 0;
    Splitter().GetRowInfo(0, cur, min);
    EXPECT_EQ(cur, 296) << "one row takes the whole height";
    EXPECT_EQ(min, 10);
}

TEST_F(SplitterTest, CreateViewRaisesTheIdealSizesOfAStaticSplitter) {
    Make(1200, 300);
    EXPECT_EQ(Cur(0), 100) << "the left pane's initial width";
    EXPECT_EQ(Cur(1), 1200 - 4 - 100 - 7);
    EXPECT_FALSE(Splitter().CreateView(0, 0, RUNTIME_CLASS(CPaneView), CSize(10, 10), nullptr)) << "taken";
    EXPECT_FALSE(Splitter().CreateView(0, 2, RUNTIME_CLASS(CPaneView), CSize(10, 10), nullptr)) << "no column 2";
    try {
        Splitter().SetColumnInfo(2, 10, 10);
        ADD_FAILURE() << "column 2 was taken";
    } catch (CInvalidArgException* e) {
        e->Delete();
    }
}

// The left column is put back to 175 pixels at every size; below that
// the right column gets nothing.
TEST_F(SplitterTest, TheTaskColumnKeepsItsWidthAtEverySize) {
    struct Case {
        bool flat;
        int width;
        int cur0, cur1;
    };
    const Case cases[] = {
        {true, 800, 175, 625}, {true, 400, 175, 225}, {true, 175, 175, 0}, {true, 120, 120, 0},
        {false, 800, 175, 614}, {false, 300, 175, 114}, {false, 190, 179, 0}, {false, 150, 146, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.flat ? "flat " : "bordered ") << c.width);
        Make(c.width, 300, c.flat ? +[](CSplitFrame& f) { f.fixedLeft = true, f.flat = true; }
                                   : +[](CSplitFrame& f) { f.fixedLeft = true; });
        EXPECT_EQ(Cur(0), c.cur0);
        EXPECT_EQ(Cur(1), c.cur1);
        int cur = 0, min = 0;
        Splitter().GetColumnInfo(0, cur, min);
        EXPECT_EQ(min, 87);
        frame->DestroyWindow();
        frame = nullptr;
    }
}

TEST_F(SplitterTest, PanesHaveTheIdsOfTheirRowAndColumn) {
    Make(600, 400, +[](CSplitFrame& f) { f.rows = 2, f.cols = 3; });
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            CWnd* pPane = Splitter().GetPane(r, c);
            ASSERT_NE(pPane, nullptr);
            EXPECT_EQ(pPane->GetDlgCtrlID(), AFX_IDW_PANE_FIRST + r * 16 + c);
            EXPECT_EQ(Splitter().IdFromRowCol(r, c), AFX_IDW_PANE_FIRST + r * 16 + c);
            int row = -1, col = -1;
            EXPECT_TRUE(Splitter().IsChildPane(pPane, row, col));
            EXPECT_EQ(row, r);
            EXPECT_EQ(col, c);
        }
    EXPECT_EQ(Splitter().GetPane(2, 0), nullptr);
    EXPECT_FALSE(Splitter().IsChildPane(frame, nullptr, nullptr));
    EXPECT_EQ(Splitter().GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(Splitter().GetRowCount(), 2);
    EXPECT_EQ(Splitter().GetColumnCount(), 3);
}

TEST_F(SplitterTest, CommandsGoToTheActivePane) {
    Make(600, 400);
    int row = -1, col = -1;
    EXPECT_EQ(Splitter().GetActivePane(&row, &col), Splitter().GetPane(0, 1));
    EXPECT_EQ(col, 1);
    frame->SendMessage(WM_COMMAND, ID_PANE_CMD);
    Splitter().SetActivePane(0, 0);
    EXPECT_EQ(frame->GetActiveView(), Splitter().GetPane(0, 0));
    frame->SendMessage(WM_COMMAND, ID_PANE_CMD);
    // The next pane, and a click, activate too.
    frame->SendMessage(WM_COMMAND, ID_NEXT_PANE);
    EXPECT_EQ(frame->GetActiveView(), Splitter().GetPane(0, 1));
    platform::testing::Click(Splitter().GetPane(0, 0)->m_hWnd);
    EXPECT_EQ(frame->GetActiveView(), Splitter().GetPane(0, 0));
    // What the splitter does not handle is its frame's.
    Splitter().SendMessage(WM_COMMAND, ID_FRAME_ONLY_CMD);
    EXPECT_EQ(SplitterLog(), (std::vector<std::string>{"pane 1", "pane 0", "frame"}));
}

TEST_F(SplitterTest, DraggingTheBarResizesAndBelowTheMinimumHides) {
    Make(600, 400);
    Splitter().SetColumnInfo(0, 200, 50);
    Splitter().RecalcLayout();
    const CPoint bar(2 + 200 + 3, 200);
    EXPECT_NE(Splitter().HitTest(bar), 0);
    platform::testing::Drag(Splitter().m_hWnd, bar, CPoint(bar.x + 60, bar.y + 30));
    EXPECT_EQ(Cur(0), 260);
    EXPECT_FALSE(Splitter().IsTracking());
    EXPECT_GE(Splitter().inversions, 4);
    EXPECT_EQ(Splitter().inversions % 2, 0) << "every line drawn was taken away again";
    EXPECT_EQ(Splitter().trackers.front().Height(), 396) << "the line runs the panes' height";
    EXPECT_EQ(Splitter().trackers.back().left, 2 + 260) << "and moves only sideways";

    // Further than the next pane goes: held at its edge, and the last
    // column, now under its minimum, is hidden.
    platform::testing::Drag(Splitter().m_hWnd, CPoint(2 + 260 + 3, 100), CPoint(900, 100));
    EXPECT_EQ(Cur(1), 0);
    EXPECT_EQ(Cur(0), 600 - 4 - 7);
    // Back to the left, past the first column's minimum: it is hidden.
    platform::testing::Drag(Splitter().m_hWnd, CPoint(2 + Cur(0) + 3, 100), CPoint(30, 100));
    EXPECT_EQ(Cur(0), 0);
    EXPECT_EQ(Cur(1), 600 - 4 - 7);
}

TEST_F(SplitterTest, ADynamicSplitterSplitsAndJoinsItsViews) {
    Make(600, 400, +[](CSplitFrame& f) { f.dynamic = true; });
    EXPECT_EQ(Splitter().GetRowCount(), 1);
    EXPECT_EQ(Splitter().GetColumnCount(), 1);
    ASSERT_NE(Splitter().GetPane(0, 0), nullptr);
    EXPECT_FALSE(Splitter().SplitRow(5)) << "under the minimum of 20";

    // Window > Split from the keyboard: both trackers start in the middle,
    // the arrows move them, Enter splits there.
    Splitter().SetActivePane(0, 0);
    frame->SendMessage(WM_COMMAND, ID_WINDOW_SPLIT);
    EXPECT_TRUE(Splitter().IsTracking());
    platform::testing::PressKey(VK_LEFT);
    platform::testing::PressKey(VK_RETURN);
    EXPECT_FALSE(Splitter().IsTracking());
    ASSERT_EQ(Splitter().GetColumnCount(), 2);
    ASSERT_EQ(Splitter().GetRowCount(), 2);
    int cx = 0, cy = 0, min = 0;
    Splitter().GetColumnInfo(0, cx, min);
    // The middle of the pane: the splitter less its shared bars and the
    // borders.
    const int cxBar = ::GetSystemMetrics(SM_CXVSCROLL);
    const int cyBar = ::GetSystemMetrics(SM_CYHSCROLL);
    EXPECT_EQ(cx, (600 - cxBar - 4) / 2 - 16);
    Splitter().GetRowInfo(0, cy, min);
    EXPECT_EQ(cy, (400 - cyBar - 4) / 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) EXPECT_TRUE(Splitter().GetPane(r, c)->IsKindOf(RUNTIME_CLASS(CPaneView)));

    // Joining: the panes of the column go and the rest take their ids.
    CWnd* pRight = Splitter().GetPane(1, 1);
    Splitter().DeleteColumn(0);
    EXPECT_EQ(Splitter().GetColumnCount(), 1);
    EXPECT_EQ(Splitter().GetPane(1, 0), pRight);
    EXPECT_EQ(pRight->GetDlgCtrlID(), AFX_IDW_PANE_FIRST + 16);
    // Dragging a bar of a dynamic splitter below the minimum unsplits.
    Splitter().GetRowInfo(0, cy, min);
    platform::testing::Drag(Splitter().m_hWnd, CPoint(300, 2 + cy + 3), CPoint(300, 10));
    EXPECT_EQ(Splitter().GetRowCount(), 1);

    ASSERT_TRUE(Splitter().SplitRow(150));
    EXPECT_EQ(Splitter().GetRowCount(), 2);
    ASSERT_NE(Splitter().GetPane(1, 0), nullptr);
    Splitter().GetRowInfo(0, cy, min);
    EXPECT_EQ(cy, 150);
    EXPECT_FALSE(Splitter().SplitRow(100)) << "two rows at most";
}

// WS_HSCROLL and WS_VSCROLL make bars of the splitter's own: one beside
// each row along the right and one under each column along the bottom,
// with the panes' borders; the corner between is left to the face.  A
// dynamic splitter's split boxes sit at the ends of the first ones.
TEST_F(SplitterTest, SharedBarsSitBesideTheirRowsAndUnderTheirColumns) {
    const int cx = ::GetSystemMetrics(SM_CXVSCROLL);
    const int cy = ::GetSystemMetrics(SM_CYHSCROLL);
    struct Case {
        const char* what;
        bool vert;
        int index;
        CRect rect;
    };
    // 2 x 2 in 600 x 400: the panes inside (2, 2, 600 - cx - 2, 400 - cy - 2),
    // column 0 200 wide, row 0 150 high, 7 pixels between.
    const Case staticCases[] = {
        {"row 0", true, 0, CRect(600 - cx, 0, 600, 154)},
        {"row 1", true, 1, CRect(600 - cx, 157, 600, 400 - cy)},
        {"column 0", false, 0, CRect(0, 400 - cy, 204, 400)},
        {"column 1", false, 1, CRect(207, 400 - cy, 600 - cx, 400)},
    };
    Make(600, 400, +[](CSplitFrame& f) { f.rows = 2, f.cols = 2, f.scrollBars = WS_HSCROLL | WS_VSCROLL; });
    Splitter().SetColumnInfo(0, 200, 10);
    Splitter().SetRowInfo(0, 150, 10);
    Resize(600, 400);
    EXPECT_EQ(PaneRect(1, 1), CRect(209, 159, 600 - cx - 2, 400 - cy - 2));
    for (const Case& c : staticCases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(Bar(c.vert, c.index), nullptr);
        EXPECT_EQ(RectInSplitter(Bar(c.vert, c.index)), c.rect);
    }
    // Each pane's bars are its row's and its column's; it has none of its
    // own, nor has the splitter.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            CWnd* pPane = Splitter().GetPane(r, c);
            EXPECT_EQ(pPane->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
            ASSERT_NE(pPane->GetScrollBarCtrl(SB_VERT), nullptr);
            EXPECT_EQ(pPane->GetScrollBarCtrl(SB_VERT)->m_hWnd, Bar(true, r));
            EXPECT_EQ(pPane->GetScrollBarCtrl(SB_HORZ)->m_hWnd, Bar(false, c));
        }
    EXPECT_EQ(Splitter().GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
    EXPECT_EQ(Bar(true, 2), nullptr);
    // A hidden column's bar is hidden with it.
    Splitter().SetColumnInfo(0, 5, 10);
    Resize(600, 400);
    EXPECT_FALSE(::IsWindowVisible(Bar(false, 0)));
    EXPECT_EQ(RectInSplitter(Bar(false, 1)), CRect(7, 400 - cy, 600 - cx, 400)) << "past the gap, as its pane";
    frame->DestroyWindow();

    // A dynamic splitter: the boxes take the first few pixels of the bars,
    // and go when the splitter has split that way.
    Make(600, 400, +[](CSplitFrame& f) { f.dynamic = true; });
    EXPECT_EQ(RectInSplitter(Bar(true, 0)), CRect(600 - cx, 7, 600, 400 - cy));
    EXPECT_EQ(RectInSplitter(Bar(false, 0)), CRect(7, 400 - cy, 600 - cx, 400));
    EXPECT_EQ(Splitter().HitTest(CPoint(600 - cx / 2, 3)), 1) << "the box that splits rows";
    EXPECT_EQ(Splitter().HitTest(CPoint(3, 400 - cy / 2)), 2) << "the box that splits columns";
    EXPECT_EQ(Splitter().HitTest(CPoint(3, 3)), 0) << "no box at the top left any more";
    // Dragging the row box down splits where the tracker (the 7-pixel bar
    // between the rows) is let go, with a bar for the new row.
    platform::testing::Drag(Splitter().m_hWnd, CPoint(600 - cx / 2, 3), CPoint(600 - cx / 2, 123));
    ASSERT_EQ(Splitter().GetRowCount(), 2);
    int cyRow = 0, cyMin = 0;
    Splitter().GetRowInfo(0, cyRow, cyMin);
    EXPECT_EQ(cyRow, 120 - 2);
    EXPECT_EQ(RectInSplitter(Bar(true, 0)), CRect(600 - cx, 0, 600, 2 + 118 + 2));
    EXPECT_EQ(RectInSplitter(Bar(true, 1)).bottom, 400 - cy);
    EXPECT_EQ(Splitter().GetPane(1, 0)->GetScrollBarCtrl(SB_VERT)->m_hWnd, Bar(true, 1));
    // Joining takes the first row's bar away; the other takes its id.
    HWND hBarLower = Bar(true, 1);
    Splitter().DeleteRow(0);
    EXPECT_EQ(Bar(true, 0), hBarLower);
    EXPECT_EQ(Bar(true, 1), nullptr);
    EXPECT_EQ(RectInSplitter(Bar(true, 0)), CRect(600 - cx, 7, 600, 400 - cy)) << "the box is back";
}

// The panes of a row share its vertical bar: scrolling one with the bar,
// the wheel or the splitter's DoScroll scrolls the other by as much; the
// horizontal bars of the two columns stay apart.
TEST_F(SplitterTest, ThePanesOfARowScrollTogether) {
    Make(600, 400, +[](CSplitFrame& f) {
        f.rows = 1, f.cols = 2, f.scrollBars = WS_HSCROLL | WS_VSCROLL, f.paneClass = RUNTIME_CLASS(CScrollPane);
    });
    frame->InitialUpdateFrame(nullptr, TRUE);
    Splitter().SetColumnInfo(0, 250, 10);
    Resize(600, 400);
    CScrollView& left = ScrollPane(0, 0);
    CScrollView& right = ScrollPane(0, 1);
    CScrollBar* pBar = left.GetScrollBarCtrl(SB_VERT);
    ASSERT_NE(pBar, nullptr);
    EXPECT_TRUE(pBar->IsWindowEnabled()) << "something to scroll";
    EXPECT_EQ(left.GetScrollLimit(SB_VERT), 3000 - (400 - ::GetSystemMetrics(SM_CYHSCROLL) - 4));
    // The shared bars take nothing from the panes' client areas.
    CRect client;
    left.GetClientRect(&client);
    EXPECT_EQ(client.Size(), PaneRect(0, 0).Size());

    // What the bar tells the splitter of a click on its down arrow: a line
    // (30 pixels) for both.
    Splitter().SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(pBar->m_hWnd));
    EXPECT_EQ(left.GetScrollPosition(), CPoint(0, 30));
    EXPECT_EQ(right.GetScrollPosition(), CPoint(0, 30));
    EXPECT_EQ(pBar->GetScrollPos(), 30);
    // The thumb dragged, then the wheel over the right pane (three lines).
    Splitter().SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 90), reinterpret_cast<LPARAM>(pBar->m_hWnd));
    EXPECT_EQ(left.GetScrollPosition().y, 90);
    EXPECT_EQ(right.GetScrollPosition().y, 90);
    platform::testing::Wheel(right.m_hWnd, CPoint(50, 50), -WHEEL_DELTA);
    EXPECT_EQ(left.GetScrollPosition().y, 180);
    EXPECT_EQ(right.GetScrollPosition().y, 180);
    // DoScroll with a page down and a line right: the vertical part goes
    // to both, the horizontal to the left pane's column only.
    EXPECT_TRUE(Splitter().DoScroll(&left, MAKEWORD(SB_LINEDOWN, SB_PAGEDOWN)));
    EXPECT_EQ(left.GetScrollPosition(), CPoint(20, 480));
    EXPECT_EQ(right.GetScrollPosition(), CPoint(0, 480));
    EXPECT_EQ(left.GetScrollBarCtrl(SB_HORZ)->GetScrollPos(), 20);
    EXPECT_EQ(right.GetScrollBarCtrl(SB_HORZ)->GetScrollPos(), 0);
    // At the end both stop at the limit, and asking for more scrolls nothing.
    EXPECT_TRUE(Splitter().DoScrollBy(&right, CSize(0, 100000)));
    EXPECT_EQ(left.GetScrollPosition().y, left.GetScrollLimit(SB_VERT));
    EXPECT_EQ(right.GetScrollPosition().y, left.GetScrollLimit(SB_VERT));
    EXPECT_FALSE(Splitter().DoScrollBy(&right, CSize(0, 10)));
    EXPECT_FALSE(Splitter().DoScroll(nullptr, MAKEWORD(0xFF, SB_LINEUP)));

    // A document that fits disables the bar (it stays) and scrolls home.
    for (CScrollView* pView : {&left, &right}) pView->SetScrollSizes(MM_TEXT, CSize(100, 100));
    EXPECT_TRUE(::IsWindowVisible(pBar->m_hWnd));
    EXPECT_FALSE(pBar->IsWindowEnabled());
    EXPECT_EQ(left.GetScrollPosition(), CPoint(0, 0));
    EXPECT_EQ(right.GetScrollPosition(), CPoint(0, 0));
    EXPECT_FALSE(Splitter().DoScrollBy(&left, CSize(0, 10)));
}

TEST_F(SplitterTest, ATwoColumnFrameLooksClassic) {
    Make(500, 300, +[](CSplitFrame& f) { f.fixedLeft = true; });
    // The frame itself at a size that shows the splitter whole.
    CRect rect(0, 0, 500, 300);
    ::AdjustWindowRectEx(&rect, frame->GetStyle(), FALSE, frame->GetExStyle());
    frame->SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOMOVE | SWP_NOZORDER);
    platform::testing::PumpUntilIdle();
    ASSERT_EQ(Cur(0), 175);
    frame->UpdateWindow();
    const platform::testing::ScratchFolder folder("cvdesk-splitter");
    ASSERT_TRUE(platform::testing::SaveWindowPng(frame->m_hWnd, folder.File("frame.png")));
    // The bar between the panes is the button face; each pane has a
    // sunken border (shadow at its top left).
    platform::testing::ClientPicture picture(Splitter().m_hWnd);
    const int barX = 2 + 175 + 3;
    EXPECT_EQ(picture.At(barX, 150), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(picture.At(0, 150), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(picture.At(2 + 175 + 1, 150), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(picture.At(2 + 175 + 7 - 2, 150), ::GetSysColor(COLOR_BTNSHADOW));
}

}  // namespace
