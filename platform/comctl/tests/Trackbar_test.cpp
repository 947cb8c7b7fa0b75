// The trackbar: its messages and answers, the scroll codes the keys and
// the mouse send the parent, ticks, the selection, buddies, and the thumb
// painted where the position is.
#include "ControlTestSupport.h"

#include <thread>

namespace {

using comctl_test::ControlTest;
using comctl_test::Picture;
using comctl_test::Recorded;

class TrackbarTest : public ControlTest {
protected:
    HWND MakeBar(DWORD style = 0, RECT at = {10, 10, 310, 50}) { return Make(TRACKBAR_CLASSA, style, "", 5, at); }
    LRESULT Send(HWND h, UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessageA(h, msg, w, l); }
    std::vector<WORD> Codes() {
        std::vector<WORD> codes;
        for (const auto& s : Recorded().scrolls) codes.push_back(s.code);
        return codes;
    }
    POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
};

TEST_F(TrackbarTest, MessagesAnswerAsDocumented) {
    HWND bar = MakeBar();
    struct Row {
        const char* what;
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT answer;
    };
    const Row rows[] = {
        {"default minimum", TBM_GETRANGEMIN, 0, 0, 0},
        {"default maximum", TBM_GETRANGEMAX, 0, 0, 100},
        {"default line size", TBM_GETLINESIZE, 0, 0, 1},
        {"default page size: a fifth of the range", TBM_GETPAGESIZE, 0, 0, 20},
        {"SETPAGESIZE returns the previous size", TBM_SETPAGESIZE, 0, 10, 20},
        {"SETLINESIZE returns the previous size", TBM_SETLINESIZE, 0, 2, 1},
        {"SETRANGE", TBM_SETRANGE, TRUE, MAKELPARAM(10, 50), 0},
        {"the position moved into the range", TBM_GETPOS, 0, 0, 10},
        {"SETPOS beyond the range", TBM_SETPOS, TRUE, 90, 0},
        {"is clamped", TBM_GETPOS, 0, 0, 50},
        {"SETRANGEMAX", TBM_SETRANGEMAX, TRUE, 200, 0},
        {"the new maximum", TBM_GETRANGEMAX, 0, 0, 200},
        {"the page size the program set stays", TBM_GETPAGESIZE, 0, 0, 10},
        {"a tick in the range", TBM_SETTIC, 0, 30, TRUE},
        {"a tick outside the range is refused", TBM_SETTIC, 0, 500, FALSE},
        {"first, last and one set", TBM_GETNUMTICS, 0, 0, 3},
        {"the set tick", TBM_GETTIC, 0, 0, 30},
        {"no such tick", TBM_GETTIC, 1, 0, -1},
        {"no such tick position", TBM_GETTICPOS, 5, 0, -1},
        {"SETSEL", TBM_SETSEL, FALSE, MAKELPARAM(20, 40), 0},
        {"selection start", TBM_GETSELSTART, 0, 0, 20},
        {"selection end", TBM_GETSELEND, 0, 0, 40},
        {"SETSELEND", TBM_SETSELEND, FALSE, 45, 0},
        {"the new end", TBM_GETSELEND, 0, 0, 45},
        {"CLEARSEL", TBM_CLEARSEL, FALSE, 0, 0},
        {"no selection", TBM_GETSELEND, 0, 0, 0},
        {"CLEARTICS", TBM_CLEARTICS, FALSE, 0, 0},
        {"the first and last remain", TBM_GETNUMTICS, 0, 0, 2},
    };
    for (const Row& row : rows) EXPECT_EQ(Send(bar, row.msg, row.wParam, row.lParam), row.answer) << row.what;
}

TEST_F(TrackbarTest, AutoTicksFollowTheFrequency) {
    HWND bar = MakeBar(TBS_AUTOTICKS);
    Send(bar, TBM_SETTICFREQ, 10);
    EXPECT_EQ(Send(bar, TBM_GETNUMTICS), 11);
    const auto* tics = reinterpret_cast<const DWORD*>(Send(bar, TBM_GETPTICS));
    ASSERT_NE(tics, nullptr);
    EXPECT_EQ(tics[0], 10u);
    EXPECT_EQ(tics[8], 90u);
    EXPECT_LT(Send(bar, TBM_GETTICPOS, 0), Send(bar, TBM_GETTICPOS, 1)) << "positions grow along the channel";
    HWND none = MakeBar(TBS_NOTICKS, {10, 60, 310, 100});
    EXPECT_EQ(Send(none, TBM_GETNUMTICS), 0);
    EXPECT_FALSE(Send(none, TBM_SETTIC, 0, 50));
}

TEST_F(TrackbarTest, ThumbGeometry) {
    HWND bar = MakeBar();
    RECT thumb{}, channel{};
    Send(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    Send(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    EXPECT_LT(thumb.left, channel.left + 10) << "position 0 is at the channel's start";
    EXPECT_GT(thumb.bottom - thumb.top, channel.bottom - channel.top);
    Send(bar, TBM_SETPOS, TRUE, 100);
    RECT end{};
    Send(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&end));
    EXPECT_GT(end.right, channel.right - 10);
    EXPECT_EQ(end.right - end.left, thumb.right - thumb.left);

    const LRESULT length = Send(bar, TBM_GETTHUMBLENGTH);
    Send(bar, TBM_SETTHUMBLENGTH, 8);
    EXPECT_EQ(Send(bar, TBM_GETTHUMBLENGTH), length) << "only TBS_FIXEDLENGTH takes a length";
    HWND fixed = MakeBar(TBS_FIXEDLENGTH, {10, 60, 310, 100});
    Send(fixed, TBM_SETTHUMBLENGTH, 8);
    EXPECT_EQ(Send(fixed, TBM_GETTHUMBLENGTH), 8);
}

TEST_F(TrackbarTest, KeysSendTheirScrollCodes) {
    struct Row {
        UINT vk;
        DWORD style;
        WORD code;
        int pos;  // from 50, line 1, page 20
    };
    const Row rows[] = {
        {VK_RIGHT, 0, TB_LINEDOWN, 51},        {VK_LEFT, 0, TB_LINEUP, 49},
        {VK_DOWN, 0, TB_LINEDOWN, 51},         {VK_UP, 0, TB_LINEUP, 49},
        {VK_NEXT, 0, TB_PAGEDOWN, 70},         {VK_PRIOR, 0, TB_PAGEUP, 30},
        {VK_END, 0, TB_BOTTOM, 100},           {VK_HOME, 0, TB_TOP, 0},
        {VK_DOWN, TBS_DOWNISLEFT, TB_LINEUP, 49}, {VK_UP, TBS_DOWNISLEFT, TB_LINEDOWN, 51},
        {VK_DOWN, TBS_VERT, TB_LINEDOWN, 51},
    };
    for (const Row& row : rows) {
        HWND bar = MakeBar(row.style, (row.style & TBS_VERT) ? RECT{10, 10, 50, 310} : RECT{10, 10, 310, 50});
        Send(bar, TBM_SETPOS, TRUE, 50);
        SetFocus(bar);
        platform::testing::PumpUntilIdle();
        Recorded().Clear();
        platform::testing::PressKey(row.vk);
        ASSERT_EQ(Recorded().scrolls.size(), 2u) << "key " << row.vk;
        EXPECT_EQ(Recorded().scrolls[0].msg, static_cast<UINT>((row.style & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL));
        EXPECT_EQ(Recorded().scrolls[0].code, row.code) << "key " << row.vk;
        EXPECT_EQ(Recorded().scrolls[0].from, bar);
        EXPECT_EQ(Recorded().scrolls[1].code, TB_ENDTRACK) << "releasing the key ends the move";
        EXPECT_EQ(Send(bar, TBM_GETPOS), row.pos) << "key " << row.vk;
        DestroyWindow(bar);
    }
}

TEST_F(TrackbarTest, DraggingTheThumbTracksThenEnds) {
    HWND bar = MakeBar();
    RECT thumb{}, channel{};
    Send(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    Send(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    const POINT from = Centre(thumb);
    const POINT to{(channel.left + channel.right) / 2, from.y};
    platform::testing::Drag(bar, from, to);
    const auto codes = Codes();
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.front(), TB_THUMBTRACK);
    EXPECT_EQ(codes[codes.size() - 2], TB_THUMBPOSITION);
    EXPECT_EQ(codes.back(), TB_ENDTRACK);
    const WORD at = Recorded().scrolls[codes.size() - 2].pos;
    EXPECT_NEAR(at, 50, 2) << "the middle of the channel";
    EXPECT_EQ(Send(bar, TBM_GETPOS), at);
}

TEST_F(TrackbarTest, ClickingTheChannelPages) {
    HWND bar = MakeBar();
    RECT thumb{}, channel{};
    Send(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    Send(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    platform::testing::Click(bar, POINT{channel.right - 5, Centre(thumb).y});
    const auto codes = Codes();
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes.front(), TB_PAGEDOWN);
    EXPECT_EQ(codes.back(), TB_ENDTRACK);
    EXPECT_EQ(Send(bar, TBM_GETPOS), 20);
    Recorded().Clear();
    platform::testing::Click(bar, POINT{channel.left + 1, Centre(thumb).y});
    EXPECT_EQ(Codes().front(), TB_PAGEUP);
    EXPECT_EQ(Send(bar, TBM_GETPOS), 0);
}

TEST_F(TrackbarTest, BuddiesSitAtTheEnds) {
    HWND bar = MakeBar(0, {100, 100, 300, 140});
    HWND left = Make("Static", 0, "lo", 11, {0, 0, 30, 20});
    HWND right = Make("Static", 0, "hi", 12, {0, 0, 30, 20});
    EXPECT_EQ(Send(bar, TBM_SETBUDDY, TRUE, reinterpret_cast<LPARAM>(left)), 0);
    EXPECT_EQ(Send(bar, TBM_SETBUDDY, FALSE, reinterpret_cast<LPARAM>(right)), 0);
    EXPECT_EQ(reinterpret_cast<HWND>(Send(bar, TBM_GETBUDDY, TRUE)), left);
    EXPECT_EQ(reinterpret_cast<HWND>(Send(bar, TBM_SETBUDDY, FALSE, 0)), right) << "returns the previous buddy";
    RECT lr{};
    GetWindowRect(left, &lr);
    MapWindowPoints(HWND_DESKTOP, parent_, reinterpret_cast<POINT*>(&lr), 2);
    EXPECT_EQ(lr.right, 100);
    EXPECT_EQ(lr.top, 110) << "centred beside the trackbar";
}

TEST_F(TrackbarTest, ThumbIsPaintedAtThePosition) {
    HWND bar = MakeBar(TBS_BOTH);
    const COLORREF light = GetSysColor(COLOR_3DHILIGHT);
    RECT thumb{};
    Send(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    Picture start(bar);
    EXPECT_EQ(start.At(thumb.left, Centre(thumb).y), light) << "a raised thumb";
    Send(bar, TBM_SETPOS, TRUE, 80);
    RECT moved{};
    Send(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&moved));
    Picture later(bar);
    EXPECT_EQ(later.At(moved.left, Centre(moved).y), light);
    EXPECT_NE(later.At(thumb.left, Centre(thumb).y), light) << "the old place shows the channel or background";
}

}  // namespace

namespace {

using comctl_test::Recorded;

class TrackbarHoldTest : public comctl_test::ControlTest {};

// Holding the button down on the channel keeps paging toward the mouse and
// stops there.
TEST_F(TrackbarHoldTest, HoldingOnTheChannelRepeatsPages) {
    HWND bar = Make(TRACKBAR_CLASSA, 0, "", 5, {10, 10, 310, 50});
    SendMessageA(bar, TBM_SETPAGESIZE, 0, 10);
    RECT thumb{}, channel{};
    SendMessageA(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    SendMessageA(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    const POINT at{channel.left + (channel.right - channel.left) * 6 / 10, (thumb.top + thumb.bottom) / 2};
    platform::testing::MoveMouse(bar, at);
    SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    for (int i = 0; i < 30; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        platform::testing::PumpUntilIdle(100);
    }
    SendMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    const LRESULT pos = SendMessageA(bar, TBM_GETPOS, 0, 0);
    EXPECT_GE(pos, 50) << "several pages";
    EXPECT_LE(pos, 70) << "and no further than the mouse";
    size_t pages = 0;
    for (const auto& s : Recorded().scrolls) pages += s.code == TB_PAGEDOWN;
    EXPECT_GE(pages, 5u);
    EXPECT_EQ(Recorded().scrolls.back().code, TB_ENDTRACK);
}

}  // namespace

namespace {

using comctl_test::Picture;
using comctl_test::Recorded;

class TrackbarDrawTest : public comctl_test::ControlTest {};

TEST_F(TrackbarDrawTest, CustomDrawOffersChannelTicksAndThumb) {
    HWND bar = Make(TRACKBAR_CLASSA, 0, "", 5, {10, 10, 310, 50});
    DWORD thumbAnswer = CDRF_DODEFAULT;
    Recorded().onNotify = [&](NMHDR* hdr) -> LRESULT {
        if (hdr->code != NM_CUSTOMDRAW) return 0;
        const auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(hdr);
        if (cd->dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        if (cd->dwDrawStage == CDDS_ITEMPREPAINT && cd->dwItemSpec == TBCD_THUMB) return thumbAnswer;
        return CDRF_DODEFAULT;
    };
    Picture drawn(bar);
    std::vector<DWORD_PTR> items;
    for (const auto& n : Recorded().With(NM_CUSTOMDRAW)) {
        const NMCUSTOMDRAW cd = n.As<NMCUSTOMDRAW>();
        if (cd.dwDrawStage == CDDS_ITEMPREPAINT) items.push_back(cd.dwItemSpec);
    }
    EXPECT_EQ(items, (std::vector<DWORD_PTR>{TBCD_CHANNEL, TBCD_TICS, TBCD_THUMB}));
    RECT thumb{};
    SendMessageA(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    const NMCUSTOMDRAW last = Recorded().With(NM_CUSTOMDRAW).back().As<NMCUSTOMDRAW>();
    EXPECT_TRUE(EqualRect(&last.rc, &thumb));

    thumbAnswer = CDRF_SKIPDEFAULT;
    Picture skipped(bar);
    EXPECT_FALSE(skipped.SameAs(drawn, thumb)) << "the parent drew the thumb: nothing of ours there";
    const COLORREF light = GetSysColor(COLOR_3DHILIGHT);
    EXPECT_LT(skipped.Count(light, thumb) + 10, drawn.Count(light, thumb)) << "no thumb edges, only the channel's";
}

}  // namespace
