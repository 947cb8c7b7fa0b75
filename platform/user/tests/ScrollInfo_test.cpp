// SetScrollInfo / GetScrollInfo and the older functions on a window's own
// scroll bars: clamping, masks, errors, and the bars appearing and
// disappearing with their range.
#include "ScrollBarTestSupport.h"

namespace scrollbar_test {
namespace {

class ScrollInfoTest : public ScrollBarFixture {};

struct ClampCase {
    int min, max;
    UINT page;
    int pos;
    UINT wantPage;
    int wantPos;
};

// The position stays within [min, max - max(page - 1, 0)]; the page within
// [0, max - min + 1].
TEST_F(ScrollInfoTest, PageAndPositionAreClamped) {
    HWND hwnd = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VSCROLL, 10, 10, 300, 200);
    const ClampCase cases[] = {
        {0, 100, 0, 50, 0, 50},    {0, 100, 0, 100, 0, 100},   {0, 100, 0, 150, 0, 100},
        {0, 100, 10, 95, 10, 91},  {0, 100, 10, -5, 10, 0},    {0, 100, 1, 100, 1, 100},
        {0, 100, 200, 50, 101, 0}, {0, 100, 101, 3, 101, 0},   {10, 20, 0, 5, 0, 10},
        {-50, 50, 10, 50, 10, 41}, {5, 5, 0, 7, 0, 5},         {0, 9, 5, 9, 5, 5},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " page " << c.page << " pos " << c.pos);
        SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, c.min, c.max, c.page, c.pos, 0};
        EXPECT_EQ(SetScrollInfo(hwnd, SB_VERT, &si, TRUE), c.wantPos);
        SCROLLINFO got{sizeof(got), SIF_ALL, -1, -1, 999, -1, -1};
        ASSERT_TRUE(GetScrollInfo(hwnd, SB_VERT, &got));
        EXPECT_EQ(got.nMin, c.min);
        EXPECT_EQ(got.nMax, c.max);
        EXPECT_EQ(got.nPage, c.wantPage);
        EXPECT_EQ(got.nPos, c.wantPos);
        EXPECT_EQ(got.nTrackPos, c.wantPos);  // not dragging: the position
    }
}

// A later page or range change clamps a position set earlier.
TEST_F(ScrollInfoTest, NarrowingTheRangeMovesThePosition) {
    HWND hwnd = MakeWindow(WS_OVERLAPPEDWINDOW | WS_HSCROLL, 10, 10, 300, 200);
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_POS, 0, 200, 0, 180, 0};
    EXPECT_EQ(SetScrollInfo(hwnd, SB_HORZ, &si, FALSE), 180);
    SCROLLINFO page{sizeof(page), SIF_PAGE, 0, 0, 50, 0, 0};
    EXPECT_EQ(SetScrollInfo(hwnd, SB_HORZ, &page, FALSE), 151);
    EXPECT_EQ(GetScrollPos(hwnd, SB_HORZ), 151);
    EXPECT_TRUE(SetScrollRange(hwnd, SB_HORZ, 0, 100, FALSE));
    EXPECT_EQ(GetScrollPos(hwnd, SB_HORZ), 51);
}

TEST_F(ScrollInfoTest, GetScrollInfoFillsOnlyTheMaskedFields) {
    HWND hwnd = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VSCROLL, 10, 10, 300, 200);
    SCROLLINFO set{sizeof(set), SIF_ALL, 3, 70, 8, 20, 0};
    SetScrollInfo(hwnd, SB_VERT, &set, FALSE);
    struct {
        UINT mask;
        int min, max;
        UINT page;
        int pos;
    } cases[] = {
        {SIF_RANGE, 3, 70, 777, -7},
        {SIF_PAGE, -7, -7, 8, -7},
        {SIF_POS, -7, -7, 777, 20},
        {SIF_RANGE | SIF_POS, 3, 70, 777, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        SCROLLINFO got{sizeof(got), c.mask, -7, -7, 777, -7, -7};
        EXPECT_TRUE(GetScrollInfo(hwnd, SB_VERT, &got));
        EXPECT_EQ(got.nMin, c.min);
        EXPECT_EQ(got.nMax, c.max);
        EXPECT_EQ(got.nPage, c.page);
        EXPECT_EQ(got.nPos, c.pos);
        EXPECT_EQ(got.nTrackPos, -7);
    }
    // Asking for nothing retrieves nothing.
    SCROLLINFO none{sizeof(none), 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(GetScrollInfo(hwnd, SB_VERT, &none));
    // The older structure without nTrackPos is accepted.
    SCROLLINFO old{sizeof(SCROLLINFO) - sizeof(int), SIF_POS, 0, 0, 0, 0, 0};
    EXPECT_TRUE(GetScrollInfo(hwnd, SB_VERT, &old));
    EXPECT_EQ(old.nPos, 20);
}

TEST_F(ScrollInfoTest, BadArgumentsFailWithTheirErrors) {
    HWND hwnd = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VSCROLL, 10, 10, 300, 200);
    SCROLLINFO si{sizeof(si) + 4, SIF_ALL, 0, 10, 0, 0, 0};
    SetLastError(0);
    EXPECT_FALSE(GetScrollInfo(hwnd, SB_VERT, &si));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    SetLastError(0);
    EXPECT_EQ(SetScrollInfo(hwnd, SB_VERT, &si, FALSE), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    si.cbSize = sizeof(si);
    SetLastError(0);
    EXPECT_FALSE(GetScrollInfo(hwnd, 7, &si));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(GetScrollInfo(hwnd, SB_VERT, nullptr));

    // A window that never had a horizontal bar has no state to report.
    SetLastError(0);
    EXPECT_FALSE(GetScrollInfo(hwnd, SB_HORZ, &si));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_SCROLLBARS));
    EXPECT_EQ(GetScrollPos(hwnd, SB_HORZ), 0);
    int lo = -1, hi = -1;
    EXPECT_FALSE(GetScrollRange(hwnd, SB_HORZ, &lo, &hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 0);

    // A range wider than MAXLONG.
    SetLastError(0);
    EXPECT_FALSE(SetScrollRange(hwnd, SB_VERT, -10, 0x7FFFFFFF, FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_SCROLLBAR_RANGE));

    SetLastError(0);
    EXPECT_FALSE(GetScrollInfo(reinterpret_cast<HWND>(0x7777), SB_VERT, &si));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(ScrollInfoTest, OlderFunctionsReturnWhatTheyDocument) {
    HWND hwnd = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VSCROLL, 10, 10, 300, 200);
    EXPECT_TRUE(SetScrollRange(hwnd, SB_VERT, 0, 40, FALSE));
    EXPECT_EQ(SetScrollPos(hwnd, SB_VERT, 25, TRUE), 0);   // the previous position
    EXPECT_EQ(SetScrollPos(hwnd, SB_VERT, 99, TRUE), 25);
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 40);              // clamped
    int lo = -1, hi = -1;
    EXPECT_TRUE(GetScrollRange(hwnd, SB_VERT, &lo, &hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 40);
}

bool HasStyle(HWND hwnd, DWORD bit) { return (GetWindowLongA(hwnd, GWL_STYLE) & bit) != 0; }

int ClientWidth(HWND hwnd) {
    RECT rc{};
    GetClientRect(hwnd, &rc);
    return rc.right;
}

// A window bar is there while its range leaves something to scroll; with
// SIF_DISABLENOSCROLL it stays, disabled, instead of going.
TEST_F(ScrollInfoTest, WindowBarsFollowTheirRange) {
    HWND hwnd = MakeWindow(WS_OVERLAPPEDWINDOW, 10, 10, 300, 200);
    const int bare = ClientWidth(hwnd);
    struct {
        const char* what;
        UINT mask;
        int min, max;
        UINT page;
        bool shown;
        bool disabled;
    } steps[] = {
        {"a range appears", SIF_RANGE, 0, 100, 0, true, false},
        {"an empty range hides", SIF_RANGE, 0, 0, 0, false, false},
        {"a range again", SIF_RANGE | SIF_PAGE, 0, 100, 50, true, false},
        {"a page as large as the range hides", SIF_PAGE, 0, 100, 101, false, false},
        {"a page one short still scrolls", SIF_PAGE, 0, 100, 100, true, false},
        {"disable instead of hide", SIF_RANGE | SIF_DISABLENOSCROLL, 0, 0, 0, true, true},
        {"enabled again with a range", SIF_RANGE | SIF_DISABLENOSCROLL, 0, 300, 0, true, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        SCROLLINFO si{sizeof(si), s.mask, s.min, s.max, s.page, 0, 0};
        SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
        EXPECT_EQ(HasStyle(hwnd, WS_VSCROLL), s.shown);
        // The non-client area is laid out again: the bar takes its width.
        EXPECT_EQ(ClientWidth(hwnd), s.shown ? bare - GetSystemMetrics(SM_CXVSCROLL) : bare);
        SCROLLBARINFO info{};
        info.cbSize = sizeof(info);
        ASSERT_TRUE(GetScrollBarInfo(hwnd, OBJID_VSCROLL, &info));
        EXPECT_EQ((info.rgstate[0] & STATE_SYSTEM_INVISIBLE) != 0, !s.shown);
        if (s.shown) {
            EXPECT_EQ((info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) != 0, s.disabled);
        }
    }
    // Changing only the position never shows or hides.
    SetScrollRange(hwnd, SB_VERT, 0, 0, FALSE);
    SetScrollPos(hwnd, SB_VERT, 10, TRUE);
    EXPECT_FALSE(HasStyle(hwnd, WS_VSCROLL));
}

TEST_F(ScrollInfoTest, ShowScrollBarShowsAndHidesEachBar) {
    HWND hwnd = MakeWindow(WS_OVERLAPPEDWINDOW, 10, 10, 300, 200);
    RECT before{};
    GetClientRect(hwnd, &before);
    EXPECT_TRUE(ShowScrollBar(hwnd, SB_BOTH, TRUE));
    EXPECT_TRUE(HasStyle(hwnd, WS_HSCROLL));
    EXPECT_TRUE(HasStyle(hwnd, WS_VSCROLL));
    RECT both{};
    GetClientRect(hwnd, &both);
    EXPECT_EQ(both.right, before.right - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(both.bottom, before.bottom - GetSystemMetrics(SM_CYHSCROLL));
    RECT bar{};
    ASSERT_TRUE(platform::user::WindowScrollBarRect(hwnd, SB_HORZ, bar));
    EXPECT_EQ(bar.bottom - bar.top, GetSystemMetrics(SM_CYHSCROLL));
    EXPECT_TRUE(ShowScrollBar(hwnd, SB_HORZ, FALSE));
    EXPECT_FALSE(HasStyle(hwnd, WS_HSCROLL));
    EXPECT_TRUE(HasStyle(hwnd, WS_VSCROLL));
    EXPECT_FALSE(platform::user::WindowScrollBarRect(hwnd, SB_HORZ, bar));
    SetLastError(0);
    EXPECT_FALSE(ShowScrollBar(hwnd, 9, TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(ScrollInfoTest, EnableScrollBarReportsWhetherAnythingChanged) {
    HWND hwnd = MakeWindow(WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL, 10, 10, 300, 200);
    EXPECT_TRUE(EnableScrollBar(hwnd, SB_VERT, ESB_DISABLE_UP));
    EXPECT_FALSE(EnableScrollBar(hwnd, SB_VERT, ESB_DISABLE_UP));  // already so
    SCROLLBARINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetScrollBarInfo(hwnd, OBJID_VSCROLL, &info));
    EXPECT_TRUE(info.rgstate[1] & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_FALSE(info.rgstate[5] & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_TRUE(EnableScrollBar(hwnd, SB_BOTH, ESB_DISABLE_BOTH));
    ASSERT_TRUE(GetScrollBarInfo(hwnd, OBJID_HSCROLL, &info));
    EXPECT_TRUE(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_TRUE(EnableScrollBar(hwnd, SB_BOTH, ESB_ENABLE_BOTH));
    EXPECT_FALSE(EnableScrollBar(hwnd, SB_BOTH, ESB_ENABLE_BOTH));
}

TEST_F(ScrollInfoTest, GetScrollBarInfoChecksItsArguments) {
    HWND hwnd = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VSCROLL, 10, 10, 300, 200);
    SCROLLBARINFO info{};
    info.cbSize = sizeof(info) - 4;
    EXPECT_FALSE(GetScrollBarInfo(hwnd, OBJID_VSCROLL, &info));
    info.cbSize = sizeof(info);
    EXPECT_FALSE(GetScrollBarInfo(hwnd, 12345, &info));
    // OBJID_CLIENT names a scroll-bar control, which this window is not.
    EXPECT_FALSE(GetScrollBarInfo(hwnd, OBJID_CLIENT, &info));
    // The vertical bar lies on screen right of the client area, its arrows
    // SM_CYVSCROLL long.
    ASSERT_TRUE(GetScrollBarInfo(hwnd, OBJID_VSCROLL, &info));
    RECT client{};
    GetClientRect(hwnd, &client);
    POINT corner{client.right, client.top};
    ClientToScreen(hwnd, &corner);
    EXPECT_EQ(info.rcScrollBar.left, corner.x);
    EXPECT_EQ(info.rcScrollBar.top, corner.y);
    EXPECT_EQ(info.rcScrollBar.right - info.rcScrollBar.left, GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(info.rcScrollBar.bottom - info.rcScrollBar.top, client.bottom);
    EXPECT_EQ(info.dxyLineButton, GetSystemMetrics(SM_CYVSCROLL));
}

}  // namespace
}  // namespace scrollbar_test
