// The "ScrollBar" control: its messages, where its thumb goes, its
// alignment styles, the mouse and the keyboard, and its parent's colours.
#include "ScrollBarTestSupport.h"

namespace scrollbar_test {
namespace {

class ScrollBarControlTest : public ScrollBarFixture {
protected:
    void SetUp() override {
        ScrollBarFixture::SetUp();
        parent_ = MakeWindow(WS_POPUP, 50, 50, 400, 300);
    }
    HWND parent_ = nullptr;
};

TEST_F(ScrollBarControlTest, StartsWithAnEmptyRangeAndAnswersItsMessages) {
    HWND sb = MakeControl(parent_, SBS_HORZ, 10, 10, 200, 16);
    int lo = -1, hi = -1;
    SendMessageA(sb, SBM_GETRANGE, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 0);

    EXPECT_EQ(SendMessageA(sb, SBM_SETRANGE, 0, 50), 0);
    EXPECT_EQ(SendMessageA(sb, SBM_SETPOS, 30, TRUE), 0);   // the previous position
    EXPECT_EQ(SendMessageA(sb, SBM_GETPOS, 0, 0), 30);
    EXPECT_EQ(SendMessageA(sb, SBM_SETPOS, 80, FALSE), 30);
    EXPECT_EQ(SendMessageA(sb, SBM_GETPOS, 0, 0), 50);      // clamped
    // A narrower range moves the position and answers the old one.
    EXPECT_EQ(SendMessageA(sb, SBM_SETRANGEREDRAW, 0, 20), 50);
    EXPECT_EQ(SendMessageA(sb, SBM_GETPOS, 0, 0), 20);
    EXPECT_EQ(SendMessageA(sb, SBM_SETRANGE, 0, 40), 0);    // position unchanged

    SCROLLINFO si{sizeof(si), SIF_PAGE | SIF_POS, 0, 0, 11, 39, 0};
    EXPECT_EQ(SendMessageA(sb, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&si)), 30);
    SCROLLINFO got{sizeof(got), SIF_ALL, -1, -1, 0, -1, -1};
    EXPECT_TRUE(SendMessageA(sb, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&got)));
    EXPECT_EQ(got.nMax, 40);
    EXPECT_EQ(got.nPage, 11u);
    EXPECT_EQ(got.nPos, 30);

    EXPECT_TRUE(SendMessageA(sb, SBM_ENABLE_ARROWS, ESB_DISABLE_LTUP, 0));
    EXPECT_FALSE(SendMessageA(sb, SBM_ENABLE_ARROWS, ESB_DISABLE_LTUP, 0));
}

// SB_CTL in the scroll functions reaches the control.
TEST_F(ScrollBarControlTest, ScrollFunctionsWithSbCtlGoToTheControl) {
    HWND sb = MakeControl(parent_, SBS_VERT, 10, 10, 16, 200);
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 10, 110, 20, 200, 0};
    EXPECT_EQ(SetScrollInfo(sb, SB_CTL, &si, TRUE), 91);
    EXPECT_EQ(SendMessageA(sb, SBM_GETPOS, 0, 0), 91);
    EXPECT_EQ(GetScrollPos(sb, SB_CTL), 91);
    EXPECT_EQ(SetScrollPos(sb, SB_CTL, 40, TRUE), 91);
    int lo = 0, hi = 0;
    EXPECT_TRUE(GetScrollRange(sb, SB_CTL, &lo, &hi));
    EXPECT_EQ(lo, 10);
    EXPECT_EQ(hi, 110);
    EXPECT_TRUE(SetScrollRange(sb, SB_CTL, 0, 5, TRUE));
    EXPECT_EQ(GetScrollPos(sb, SB_CTL), 0);  // page 6 of 0..5 leaves no room
    EXPECT_TRUE(EnableScrollBar(sb, SB_CTL, ESB_DISABLE_BOTH));
    SCROLLBARINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetScrollBarInfo(sb, OBJID_CLIENT, &info));
    EXPECT_TRUE(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
    // The control's own window bars are not SB_CTL.
    EXPECT_TRUE(ShowScrollBar(sb, SB_CTL, FALSE));
    EXPECT_FALSE(IsWindowVisible(sb));
}

// The thumb on a vertical control 232 pixels long: 16-pixel arrows and a
// 200-pixel track.  Its length is page * track / (max - min + 1), at least
// SM_CYVTHUMB; it travels the rest of the track in proportion to the position.
TEST_F(ScrollBarControlTest, ThumbSizeAndPlaceFollowPageAndPosition) {
    HWND sb = MakeControl(parent_, SBS_VERT, 10, 10, 16, 232);
    struct {
        int min, max;
        UINT page;
        int pos;
        int top, bottom;  // from the bar's top; 0, 0: no thumb
    } cases[] = {
        {0, 100, 0, 0, 16, 32},     {0, 100, 0, 100, 200, 216}, {0, 100, 0, 50, 108, 124},
        {0, 99, 50, 0, 16, 116},    {0, 99, 50, 50, 116, 216},  {0, 99, 25, 25, 66, 116},
        {0, 999, 1, 0, 16, 32},     {-100, 100, 0, 0, 108, 124}, {0, 0, 0, 0, 0, 0},
        {0, 10, 11, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " page " << c.page << " pos " << c.pos);
        SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, c.min, c.max, c.page, c.pos, 0};
        SetScrollInfo(sb, SB_CTL, &si, TRUE);
        SCROLLBARINFO info{};
        info.cbSize = sizeof(info);
        ASSERT_TRUE(GetScrollBarInfo(sb, OBJID_CLIENT, &info));
        EXPECT_EQ(info.dxyLineButton, 16);
        EXPECT_EQ(info.xyThumbTop, c.top);
        EXPECT_EQ(info.xyThumbBottom, c.bottom);
    }
    // A bar disabled at both ends shows no thumb.
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_POS, 0, 100, 0, 0, 0};
    SetScrollInfo(sb, SB_CTL, &si, TRUE);
    EnableScrollBar(sb, SB_CTL, ESB_DISABLE_BOTH);
    SCROLLBARINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetScrollBarInfo(sb, OBJID_CLIENT, &info));
    EXPECT_EQ(info.xyThumbBottom, 0);
}

TEST_F(ScrollBarControlTest, AlignmentStylesSizeTheControl) {
    struct {
        DWORD style;
        RECT want;  // parent client coordinates
    } cases[] = {
        {SBS_HORZ | SBS_TOPALIGN, {10, 20, 210, 36}},
        {SBS_HORZ | SBS_BOTTOMALIGN, {10, 104, 210, 120}},
        {SBS_VERT | SBS_LEFTALIGN, {10, 20, 26, 120}},
        {SBS_VERT | SBS_RIGHTALIGN, {194, 20, 210, 120}},
        {SBS_SIZEBOX | SBS_SIZEBOXTOPLEFTALIGN, {10, 20, 26, 36}},
        {SBS_SIZEBOX | SBS_SIZEBOXBOTTOMRIGHTALIGN, {194, 104, 210, 120}},
        {SBS_HORZ, {10, 20, 210, 120}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        HWND sb = MakeControl(parent_, c.style, 10, 20, 200, 100);
        RECT r{};
        GetWindowRect(sb, &r);
        MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, c.want.left);
        EXPECT_EQ(r.top, c.want.top);
        EXPECT_EQ(r.right, c.want.right);
        EXPECT_EQ(r.bottom, c.want.bottom);
        DestroyWindow(sb);
    }
}

TEST_F(ScrollBarControlTest, MouseRequestsGoToTheParentNamingTheControl) {
    HWND sb = MakeControl(parent_, SBS_HORZ, 10, 10, 200, 16);
    SetScrollRange(sb, SB_CTL, 0, 100, TRUE);
    POINT right{200 - 8, 8};
    ClientToScreen(sb, &right);
    PressAt(right, true);
    ASSERT_EQ(Codes(), (std::vector<UINT>{SB_LINERIGHT, SB_ENDSCROLL}));
    for (const Request& r : Requests()) {
        EXPECT_EQ(r.msg, static_cast<UINT>(WM_HSCROLL));
        EXPECT_EQ(r.from, sb);
    }
    // Dragging the thumb: 168-pixel track, 16-pixel thumb, 152 pixels of travel.
    Requests().clear();
    POINT grab{16 + 8, 8};
    ClientToScreen(sb, &grab);
    platform::user::InjectMouseMove(grab);
    platform::testing::PumpUntilIdle();
    platform::user::InjectMouseButton(VK_LBUTTON, true, grab);
    platform::user::InjectMouseMove(POINT{grab.x + 76, grab.y});
    platform::user::InjectMouseButton(VK_LBUTTON, false, POINT{grab.x + 76, grab.y});
    platform::testing::PumpUntilIdle(5000);
    ASSERT_EQ(Codes(), (std::vector<UINT>{SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
    EXPECT_EQ(Requests()[0].pos, 50);
    EXPECT_EQ(Requests()[0].from, sb);
}

TEST_F(ScrollBarControlTest, KeysWithTheFocusSendRequestsAndEndScrollOnRelease) {
    HWND vert = MakeControl(parent_, SBS_VERT | WS_TABSTOP, 10, 10, 16, 200, 1);
    HWND horz = MakeControl(parent_, SBS_HORZ | WS_TABSTOP, 40, 10, 200, 16, 2);
    EXPECT_EQ(SendMessageA(vert, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
    struct {
        UINT vk;
        UINT code;
    } keys[] = {
        {VK_UP, SB_LINEUP},       {VK_LEFT, SB_LINEUP},     {VK_DOWN, SB_LINEDOWN}, {VK_RIGHT, SB_LINEDOWN},
        {VK_PRIOR, SB_PAGEUP},    {VK_NEXT, SB_PAGEDOWN},   {VK_HOME, SB_TOP},      {VK_END, SB_BOTTOM},
    };
    for (HWND sb : {vert, horz}) {
        SetFocus(sb);
        ASSERT_EQ(GetFocus(), sb);
        for (const auto& k : keys) {
            SCOPED_TRACE(k.vk);
            Requests().clear();
            platform::testing::PressKey(k.vk);
            ASSERT_EQ(Codes(), (std::vector<UINT>{k.code, SB_ENDSCROLL}));
            EXPECT_EQ(Requests()[0].msg, static_cast<UINT>(sb == vert ? WM_VSCROLL : WM_HSCROLL));
            EXPECT_EQ(Requests()[0].from, sb);
        }
    }
    // Other keys are not the control's.
    Requests().clear();
    platform::testing::PressKey('A');
    EXPECT_TRUE(Requests().empty());
}

// A class built on the control's procedure (a superclass) keeps each
// window's own state, as the control does.
TEST_F(ScrollBarControlTest, ASuperclassKeepsItsOwnState) {
    WNDCLASSA base{};
    ASSERT_TRUE(GetClassInfoA(nullptr, "ScrollBar", &base));
    WNDCLASSA derived = base;
    derived.hInstance = GetModuleHandleA(nullptr);
    derived.lpszClassName = "DerivedScrollBar";
    ASSERT_TRUE(RegisterClassA(&derived));
    HWND a = CreateWindowExA(0, "DerivedScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 0, 0, 16, 100, parent_,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
    HWND b = MakeControl(parent_, SBS_VERT, 20, 0, 16, 100);
    ASSERT_NE(a, nullptr);
    SetScrollRange(a, SB_CTL, 0, 10, FALSE);
    SetScrollRange(b, SB_CTL, 0, 90, FALSE);
    SetScrollPos(a, SB_CTL, 7, FALSE);
    SetScrollPos(b, SB_CTL, 70, FALSE);
    EXPECT_EQ(GetScrollPos(a, SB_CTL), 7);
    EXPECT_EQ(GetScrollPos(b, SB_CTL), 70);
    SCROLLBARINFO info{};
    info.cbSize = sizeof(info);
    EXPECT_TRUE(GetScrollBarInfo(a, OBJID_CLIENT, &info));
    DestroyWindow(a);
}

// With the focus the thumb blinks: the caret lies inside it.
TEST_F(ScrollBarControlTest, TheFocusIsTheCaretOverTheThumb) {
    HWND sb = MakeControl(parent_, SBS_VERT | WS_TABSTOP, 10, 10, 16, 232);
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_POS, 0, 100, 0, 50, 0};
    SetScrollInfo(sb, SB_CTL, &si, TRUE);
    SetFocus(sb);
    platform::testing::PumpUntilIdle();
    POINT caret{-1, -1};
    ASSERT_TRUE(GetCaretPos(&caret));
    EXPECT_EQ(caret.x, 2);
    EXPECT_EQ(caret.y, 108 + 2);  // the thumb at 108..124
    si.nPos = 0;
    SetScrollInfo(sb, SB_CTL, &si, TRUE);
    platform::testing::PumpUntilIdle();
    ASSERT_TRUE(GetCaretPos(&caret));
    EXPECT_EQ(caret.y, 16 + 2);
}

// The track is painted with the brush the parent answers to
// WM_CTLCOLORSCROLLBAR; the classic checker otherwise.
TEST_F(ScrollBarControlTest, TheParentsBrushPaintsTheTrack) {
    HWND sb = MakeControl(parent_, SBS_HORZ, 10, 10, 200, 16);
    SetScrollRange(sb, SB_CTL, 0, 100, TRUE);
    platform::testing::PumpUntilIdle();
    HDC dc = GetDC(sb);
    COLORREF a = GetPixel(dc, 100, 8);
    COLORREF b = GetPixel(dc, 101, 8);
    EXPECT_NE(a, b);  // the checker
    ReleaseDC(sb, dc);

    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    CtlColorAnswer() = red;
    InvalidateRect(sb, nullptr, TRUE);
    platform::testing::PumpUntilIdle();
    dc = GetDC(sb);
    EXPECT_EQ(GetPixel(dc, 100, 8), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 101, 8), RGB(255, 0, 0));
    // The thumb (at the start of the track) keeps the face colour.
    EXPECT_EQ(GetPixel(dc, 24, 8), GetSysColor(COLOR_3DFACE));
    ReleaseDC(sb, dc);
    CtlColorAnswer() = nullptr;
    DeleteObject(red);
}

}  // namespace
}  // namespace scrollbar_test
