// CScrollView: the scroll sizes in every mapping mode, the bars a client
// size needs, the SB_ codes and the wheel, the positions, the viewport
// origin OnDraw sees, scale-to-fit, the outside strips and fitting the
// frame to the document.
#include <afxwin.h>
#include <afxext.h>
#include <platform/testing.h>
#include <platform/user/WindowObject.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class CTestScrollView : public CScrollView {
    DECLARE_DYNCREATE(CTestScrollView)
public:
    CTestScrollView() = default;
    using CScrollView::m_bCenter;
    using CScrollView::CenterOnPoint;
    CPoint drawnOrigin{-1, -1};
    int drawnMapMode = 0;
    int draws = 0;
    void OnDraw(CDC* pDC) override {
        ++draws;
        drawnOrigin = pDC->GetViewportOrg();
        drawnMapMode = pDC->GetMapMode();
    }
};
IMPLEMENT_DYNCREATE(CTestScrollView, CScrollView)

// The view's client size as it is without its bars.
CSize TrueClient(CWnd* pView) {
    CRect rect;
    pView->GetClientRect(&rect);
    CSize size = rect.Size();
    if (pView->GetStyle() & WS_VSCROLL) size.cx += ::GetSystemMetrics(SM_CXVSCROLL);
    if (pView->GetStyle() & WS_HSCROLL) size.cy += ::GetSystemMetrics(SM_CYHSCROLL);
    return size;
}

class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "scroll", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800,
                                    600, nullptr, nullptr));
        view = new CTestScrollView;
        // No border: the client area is the window.
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent,
                                 AFX_IDW_PANE_FIRST));
    }
    void TearDown() override {
        parent.DestroyWindow();
        platform::testing::PumpUntilIdle();
        CWnd::DeleteTempMap();
    }
    void SetClient(int cx, int cy) {
        view->MoveWindow(0, 0, cx, cy);
        platform::testing::PumpUntilIdle();
    }
    int Pos(int nBar) { return view->GetScrollPos(nBar); }
    bool Shown(DWORD bit) { return (view->GetStyle() & bit) != 0; }
    int Limit(int nBar) { return Shown(nBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL) ? view->GetScrollLimit(nBar) : 0; }

    CWnd parent;
    CTestScrollView* view = nullptr;  // deletes itself with its window
};

// Which bars a client size needs: a bar takes room from the other
// direction, and that may make the other bar needed too.
TEST_F(ScrollViewTest, BarsFollowTheClientSize) {
    const int sb = ::GetSystemMetrics(SM_CXVSCROLL);
    const int sbh = ::GetSystemMetrics(SM_CYHSCROLL);
    struct Case {
        CSize total;
        CSize client;
        bool horz, vert;
    };
    const Case cases[] = {
        {{200, 100}, {300, 200}, false, false},
        {{300, 200}, {300, 200}, false, false},          // exactly fits
        {{1000, 100}, {300, 200}, true, false},          // the horizontal bar leaves room enough
        {{1000, 200 - sbh + 1}, {300, 200}, true, true},  // ... or not
        {{300 - sb, 1000}, {300, 200}, false, true},
        {{300 - sb + 1, 1000}, {300, 200}, true, true},
        {{1000, 1000}, {300, 200}, true, true},
        {{1000, 1000}, {12, 12}, false, false},          // no room for two bars: none
    };
    for (const Case& c : cases) {
        // Both orders: sizes first, then the client, and the other way.
        for (bool sizesFirst : {true, false}) {
            SetClient(600, 500);
            if (sizesFirst) view->SetScrollSizes(MM_TEXT, c.total);
            SetClient(c.client.cx, c.client.cy);
            if (!sizesFirst) view->SetScrollSizes(MM_TEXT, c.total);
            SCOPED_TRACE(testing::Message() << c.total.cx << "x" << c.total.cy << " in " << c.client.cx << "x"
                                            << c.client.cy << (sizesFirst ? " sizes first" : " client first"));
            EXPECT_EQ(Shown(WS_HSCROLL), c.horz);
            EXPECT_EQ(Shown(WS_VSCROLL), c.vert);
            BOOL bHorz = FALSE, bVert = FALSE;
            view->CheckScrollBars(bHorz, bVert);
            EXPECT_EQ(bHorz != FALSE, c.horz);
            EXPECT_EQ(bVert != FALSE, c.vert);
            EXPECT_EQ(TrueClient(view), c.client) << "the client area gave the bars their room";
            CRect client;
            view->GetClientRect(&client);
            if (c.horz) {
                EXPECT_EQ(Limit(SB_HORZ), c.total.cx - client.Width());
            }
            if (c.vert) {
                EXPECT_EQ(Limit(SB_VERT), c.total.cy - client.Height());
            }
        }
    }
}

TEST_F(ScrollViewTest, GrowingTheClientKeepsThePositionInRangeAndHidesTheBars) {
    view->SetScrollSizes(MM_TEXT, CSize(1000, 1000));
    view->SendMessage(WM_VSCROLL, SB_BOTTOM);
    view->SendMessage(WM_HSCROLL, SB_RIGHT);
    EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(Limit(SB_HORZ), Limit(SB_VERT)));
    SetClient(700, 600);
    CRect client;
    view->GetClientRect(&client);
    EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(1000 - client.Width(), 1000 - client.Height()));
    SetClient(1000, 1000);
    EXPECT_FALSE(Shown(WS_HSCROLL));
    EXPECT_FALSE(Shown(WS_VSCROLL));
    EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(0, 0));
}

// Sizes in each mapping mode become pixels of the screen; the default
// page is a tenth of the document and the default line a tenth of a page.
TEST_F(ScrollViewTest, ScrollSizesInEveryMappingModeAndTheDefaultPageAndLine) {
    CWindowDC screen(nullptr);
    const int dpiX = screen.GetDeviceCaps(LOGPIXELSX);
    const int dpiY = screen.GetDeviceCaps(LOGPIXELSY);
    struct Case {
        int mode;
        int unitsPerInch;  // 0: pixels
    };
    const Case cases[] = {{MM_TEXT, 0},       {MM_LOMETRIC, 254},  {MM_HIMETRIC, 2540},
                          {MM_LOENGLISH, 100}, {MM_HIENGLISH, 1000}, {MM_TWIPS, 1440}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const CSize total(5000, 8000);
        view->SetScrollSizes(c.mode, total);
        int mode = 0;
        SIZE dTotal{}, dPage{}, dLine{};
        view->GetDeviceScrollSizes(mode, dTotal, dPage, dLine);
        EXPECT_EQ(mode, c.mode);
        const int cx = c.unitsPerInch ? ::MulDiv(total.cx, dpiX, c.unitsPerInch) : total.cx;
        const int cy = c.unitsPerInch ? ::MulDiv(total.cy, dpiY, c.unitsPerInch) : total.cy;
        EXPECT_NEAR(dTotal.cx, cx, 1);
        EXPECT_NEAR(dTotal.cy, cy, 1) << "positive although y points up";
        EXPECT_EQ(dPage.cx, dTotal.cx / 10);
        EXPECT_EQ(dPage.cy, dTotal.cy / 10);
        EXPECT_EQ(dLine.cx, dPage.cx / 10);
        EXPECT_EQ(dLine.cy, dPage.cy / 10);
        EXPECT_EQ(view->GetTotalSize(), total);
    }
    // Given page and line sizes are converted too.
    view->SetScrollSizes(MM_TWIPS, CSize(14400, 14400), CSize(1440, 2880), CSize(144, 288));
    int mode = 0;
    SIZE dTotal{}, dPage{}, dLine{};
    view->GetDeviceScrollSizes(mode, dTotal, dPage, dLine);
    EXPECT_EQ(CSize(dPage), CSize(dpiX, 2 * dpiY));
    EXPECT_EQ(CSize(dLine), CSize(::MulDiv(144, dpiX, 1440), ::MulDiv(288, dpiY, 1440)));
}

TEST_F(ScrollViewTest, AModeItCannotScrollInOrANegativeSizeIsRefused) {
    for (int mode : {MM_ISOTROPIC, MM_ANISOTROPIC, 0, 99}) {
        EXPECT_THROW(
            {
                try {
                    view->SetScrollSizes(mode, CSize(100, 100));
                } catch (CException* e) {
                    const bool ok = e->IsKindOf(RUNTIME_CLASS(CInvalidArgException));
                    e->Delete();
                    if (ok) throw 1;
                }
            },
            int)
            << mode;
    }
    try {
        view->SetScrollSizes(MM_TEXT, CSize(-1, 100));
        ADD_FAILURE() << "a negative size was taken";
    } catch (CException* e) {
        e->Delete();
    }
}

// Each SB_ code of each bar, from a starting position, with a page of
// 150 x 120 and a line of 15 x 12 pixels; the client is 300 x 200 and the
// document 1000 x 1000.
TEST_F(ScrollViewTest, EveryScrollCodeMovesByItsStepWithinRange) {
    view->SetScrollSizes(MM_TEXT, CSize(1000, 1000), CSize(150, 120), CSize(15, 12));
    const int hLimit = Limit(SB_HORZ);
    const int vLimit = Limit(SB_VERT);
    ASSERT_GT(hLimit, 600);
    ASSERT_GT(vLimit, 700);
    struct Case {
        UINT message;
        UINT code;
        int start;
        int thumb;
        int expected;  // -1: the limit
    };
    const Case cases[] = {
        {WM_VSCROLL, SB_LINEDOWN, 0, 0, 12},       {WM_VSCROLL, SB_LINEUP, 100, 0, 88},
        {WM_VSCROLL, SB_LINEUP, 5, 0, 0},          {WM_VSCROLL, SB_PAGEDOWN, 0, 0, 120},
        {WM_VSCROLL, SB_PAGEUP, 500, 0, 380},      {WM_VSCROLL, SB_PAGEUP, 60, 0, 0},
        {WM_VSCROLL, SB_TOP, 400, 0, 0},           {WM_VSCROLL, SB_BOTTOM, 0, 0, -1},
        {WM_VSCROLL, SB_THUMBTRACK, 0, 345, 345},  {WM_VSCROLL, SB_THUMBPOSITION, 0, 9999, -1},
        {WM_VSCROLL, SB_ENDSCROLL, 77, 0, 77},     {WM_HSCROLL, SB_LINERIGHT, 0, 0, 15},
        {WM_HSCROLL, SB_LINELEFT, 100, 0, 85},     {WM_HSCROLL, SB_PAGERIGHT, 0, 0, 150},
        {WM_HSCROLL, SB_PAGELEFT, 200, 0, 50},     {WM_HSCROLL, SB_LEFT, 300, 0, 0},
        {WM_HSCROLL, SB_RIGHT, 0, 0, -1},          {WM_HSCROLL, SB_THUMBTRACK, 0, 222, 222},
        {WM_HSCROLL, SB_PAGERIGHT, 600, 0, -1},
    };
    for (const Case& c : cases) {
        const int nBar = c.message == WM_HSCROLL ? SB_HORZ : SB_VERT;
        const int other = nBar == SB_HORZ ? SB_VERT : SB_HORZ;
        view->ScrollToPosition(nBar == SB_HORZ ? CPoint(c.start, 33) : CPoint(33, c.start));
        view->SendMessage(c.message, MAKEWPARAM(c.code, c.thumb));
        SCOPED_TRACE(testing::Message() << (nBar == SB_HORZ ? "horizontal " : "vertical ") << c.code << " from "
                                        << c.start);
        EXPECT_EQ(Pos(nBar), c.expected == -1 ? (nBar == SB_HORZ ? hLimit : vLimit) : c.expected);
        EXPECT_EQ(Pos(other), 33) << "the other bar stays";
    }
}

TEST_F(ScrollViewTest, DraggingTheThumbTracksTheView) {
    view->SetScrollSizes(MM_TEXT, CSize(300, 2000));
    SCROLLBARINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(::GetScrollBarInfo(view->m_hWnd, OBJID_VSCROLL, &info));
    CPoint thumb(info.rcScrollBar.left + (info.rcScrollBar.right - info.rcScrollBar.left) / 2,
                 info.rcScrollBar.top + (info.xyThumbTop + info.xyThumbBottom) / 2);
    // The press starts the bar's tracking loop, which takes the moves
    // queued behind it.
    platform::user::InjectMouseMove(thumb);
    platform::testing::PumpUntilIdle();
    platform::user::InjectMouseButton(VK_LBUTTON, true, thumb);
    for (int dy : {20, 40, 60}) platform::user::InjectMouseMove(CPoint(thumb.x, thumb.y + dy));
    platform::user::InjectMouseButton(VK_LBUTTON, false, CPoint(thumb.x, thumb.y + 60));
    platform::testing::PumpUntilIdle(5000);
    EXPECT_GT(Pos(SB_VERT), 0);
    EXPECT_EQ(view->GetDeviceScrollPosition().y, Pos(SB_VERT));
    EXPECT_EQ(view->drawnOrigin.y, -Pos(SB_VERT)) << "the view repainted at the new place";
}

TEST_F(ScrollViewTest, TheWheelScrollsLinesUpToAPage) {
    UINT saved = 3;
    ::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &saved, 0);
    ::SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, 3, nullptr, 0);
    struct Case {
        CSize total, page, line;
        UINT keys;
        short delta;
        CPoint expected;
    };
    const Case cases[] = {
        {{250, 2000}, {0, 100}, {0, 10}, 0, -WHEEL_DELTA, {0, 30}},   // three lines down
        {{250, 2000}, {0, 100}, {0, 10}, 0, -2 * WHEEL_DELTA, {0, 60}},
        {{250, 2000}, {0, 100}, {0, 50}, 0, -WHEEL_DELTA, {0, 100}},  // capped at a page
        {{250, 2000}, {0, 100}, {0, 10}, 0, WHEEL_DELTA, {0, 0}},     // up from the top
        {{2000, 150}, {100, 0}, {10, 0}, 0, -WHEEL_DELTA, {30, 0}},   // only a horizontal bar
        {{250, 2000}, {0, 100}, {0, 10}, MK_CONTROL, -WHEEL_DELTA, {0, 0}},
        {{250, 2000}, {0, 100}, {0, 10}, MK_SHIFT, -WHEEL_DELTA, {0, 0}},
    };
    for (const Case& c : cases) {
        view->SetScrollSizes(MM_TEXT, c.total, c.page, c.line);
        view->ScrollToPosition(CPoint(0, 0));
        view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(c.keys, static_cast<WORD>(c.delta)), 0);
        EXPECT_EQ(view->GetDeviceScrollPosition(), c.expected) << c.delta << " keys " << c.keys;
    }
    // A page per notch.
    ::SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, UINT_MAX, nullptr, 0);
    view->SetScrollSizes(MM_TEXT, CSize(250, 2000), CSize(0, 100), CSize(0, 10));
    view->ScrollToPosition(CPoint(0, 0));
    view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(0, 100));
    ::SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, saved, nullptr, 0);
}

TEST_F(ScrollViewTest, PositionsInLogicalUnitsAreClampedToTheRange) {
    view->SetScrollSizes(MM_TEXT, CSize(1000, 1000));
    const CPoint limit(Limit(SB_HORZ), Limit(SB_VERT));
    struct Case {
        CPoint asked, expected;
    };
    const Case cases[] = {{{100, 150}, {100, 150}}, {{-50, -1}, {0, 0}}, {{5000, 5000}, limit}, {{0, 5000}, {0, limit.y}}};
    for (const Case& c : cases) {
        view->ScrollToPosition(c.asked);
        EXPECT_EQ(view->GetScrollPosition(), c.expected) << c.asked.x << "," << c.asked.y;
        EXPECT_EQ(view->GetDeviceScrollPosition(), c.expected);
    }
    // With y pointing up, a position below the top has a negative y.
    view->SetScrollSizes(MM_LOENGLISH, CSize(1000, 1000));  // ten inches
    CWindowDC screen(nullptr);
    const int dpi = screen.GetDeviceCaps(LOGPIXELSY);
    view->ScrollToPosition(CPoint(100, -200));
    EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(::MulDiv(100, dpi, 100), ::MulDiv(200, dpi, 100)));
    const CPoint back = view->GetScrollPosition();
    EXPECT_NEAR(back.x, 100, 1);
    EXPECT_NEAR(back.y, -200, 1);
    view->ScrollToPosition(CPoint(100, 200));  // above the document's top
    EXPECT_EQ(view->GetDeviceScrollPosition().y, 0);
}

// OnDraw sees the mapping mode and the viewport moved by the scroll
// position; a printer DC (or a print's pInfo) starts at the origin.
TEST_F(ScrollViewTest, OnDrawSeesTheViewportMovedByTheScrollPosition) {
    view->SetScrollSizes(MM_LOMETRIC, CSize(3000, 3000));
    view->ScrollToPosition(CPoint(0, 0));
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 140));
    view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 90));
    view->Invalidate();
    view->UpdateWindow();
    EXPECT_EQ(view->drawnOrigin, CPoint(-90, -140));
    EXPECT_EQ(view->drawnMapMode, MM_LOMETRIC);

    CClientDC screenDc(view);
    CPrintInfo info;
    view->OnPrepareDC(&screenDc, &info);
    EXPECT_EQ(screenDc.GetViewportOrg(), CPoint(0, 0)) << "printing with pInfo";
    CDC printer;
    ASSERT_TRUE(printer.CreateCompatibleDC(nullptr));
    printer.m_bPrinting = TRUE;
    view->OnPrepareDC(&printer);
    EXPECT_EQ(printer.GetViewportOrg(), CPoint(0, 0)) << "a printing DC";
    EXPECT_EQ(printer.GetMapMode(), MM_LOMETRIC);
}

TEST_F(ScrollViewTest, ASmallerDocumentIsCentredWhenAsked) {
    view->SetScrollSizes(MM_TEXT, CSize(100, 50));
    CClientDC dc(view);
    view->OnPrepareDC(&dc);
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(0, 0));
    view->m_bCenter = TRUE;
    view->OnPrepareDC(&dc);
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(100, 75));
    // Only the direction that is smaller is centred.
    view->SetScrollSizes(MM_TEXT, CSize(1000, 50));
    view->ScrollToPosition(CPoint(40, 0));
    view->OnPrepareDC(&dc);
    CRect client;
    view->GetClientRect(&client);
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(-40, (client.Height() - 50) / 2));
    view->CenterOnPoint(CPoint(500, 0));
    EXPECT_EQ(view->GetDeviceScrollPosition().x, 500 - client.Width() / 2);
}

TEST_F(ScrollViewTest, ScaleToFitMapsTheDocumentOntoTheClientWithoutBars) {
    view->SetScrollSizes(MM_TEXT, CSize(1000, 1000));
    ASSERT_TRUE(Shown(WS_VSCROLL));
    view->SetScaleToFitSize(CSize(600, 100));
    EXPECT_FALSE(Shown(WS_HSCROLL));
    EXPECT_FALSE(Shown(WS_VSCROLL));
    CClientDC dc(view);
    view->OnPrepareDC(&dc);
    CPoint corner(600, 100);
    dc.LPtoDP(&corner);
    EXPECT_EQ(corner, CPoint(300, 200));
    // It follows the client size.
    SetClient(150, 400);
    view->OnPrepareDC(&dc);
    corner = CPoint(600, 100);
    dc.LPtoDP(&corner);
    EXPECT_EQ(corner, CPoint(150, 400));
    view->SetScaleToFitSize(CSize(0, 0));  // an empty document maps 1:1 and draws nothing
    view->OnPrepareDC(&dc);
}

TEST_F(ScrollViewTest, FillOutsideRectPaintsWhereTheDocumentIsNot) {
    CClientDC screen(view);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 300, 200));
    CBitmap* old = dc.SelectObject(&bitmap);
    const COLORREF white = RGB(255, 255, 255), red = RGB(255, 0, 0);
    CBrush brush(red);
    struct Case {
        BOOL center;
        CPoint inside, outside1, outside2;
    };
    // 100 x 50 at the top left, or in the middle.
    const Case cases[] = {{FALSE, {50, 25}, {150, 25}, {50, 100}}, {TRUE, {150, 100}, {50, 100}, {150, 10}}};
    for (const Case& c : cases) {
        view->m_bCenter = c.center;
        view->SetScrollSizes(MM_TEXT, CSize(100, 50));
        dc.FillSolidRect(0, 0, 300, 200, white);
        view->OnPrepareDC(&dc);  // a prepared DC is fine too
        view->FillOutsideRect(&dc, &brush);
        EXPECT_EQ(dc.GetViewportOrg(), c.center ? CPoint(100, 75) : CPoint(0, 0)) << "the DC is as it was";
        dc.SetViewportOrg(0, 0);
        EXPECT_EQ(dc.GetPixel(c.inside), white);
        EXPECT_EQ(dc.GetPixel(c.outside1), red);
        EXPECT_EQ(dc.GetPixel(c.outside2), red);
    }
    dc.SelectObject(old);
}

// A frame made to fit its view's document.
class CFitFrame : public CFrameWnd {};

TEST_F(ScrollViewTest, ResizeParentToFitSizesTheFrameSoTheDocumentShowsWhole) {
    auto* frame = new CFitFrame;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CTestScrollView);
    ASSERT_TRUE(frame->Create(nullptr, "fit", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 400), nullptr,
                              nullptr, 0, &context));
    auto* pView = static_cast<CTestScrollView*>(frame->GetDescendantWindow(AFX_IDW_PANE_FIRST));
    ASSERT_NE(pView, nullptr);
    platform::testing::PumpUntilIdle();
    const CSize before = TrueClient(pView);

    pView->SetScrollSizes(MM_TEXT, CSize(200, 1000));
    pView->ResizeParentToFit(TRUE);  // narrower, but never taller
    platform::testing::PumpUntilIdle();
    CRect client;
    pView->GetClientRect(&client);
    EXPECT_EQ(client.Width(), 200) << "room for the document beside its bar";
    EXPECT_EQ(TrueClient(pView).cy, before.cy);
    EXPECT_TRUE(pView->GetStyle() & WS_VSCROLL);

    pView->SetScrollSizes(MM_TEXT, CSize(640, 330));
    pView->ResizeParentToFit(FALSE);
    platform::testing::PumpUntilIdle();
    pView->GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(640, 330));
    EXPECT_FALSE(pView->GetStyle() & (WS_HSCROLL | WS_VSCROLL));
    frame->DestroyWindow();
}

}  // namespace
