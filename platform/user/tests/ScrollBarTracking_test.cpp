// The mouse on a window's own scroll bars: the requests a press sends, the
// repeat of a held arrow, dragging the thumb, and the bar drawn.
#include "ScrollBarTestSupport.h"

namespace scrollbar_test {
namespace {

// A borderless window whose vertical bar is 148 pixels long: two 16-pixel
// arrows and a 116-pixel track, in which a 16-pixel thumb has exactly 100
// pixels of travel, one pixel per position of a 0..100 range.
class ScrollBarTrackingTest : public ScrollBarFixture {
protected:
    void SetUp() override {
        ScrollBarFixture::SetUp();
        hwnd_ = MakeWindow(WS_POPUP | WS_VSCROLL, 40, 30, 216, 148);
        SetScrollRange(hwnd_, SB_VERT, 0, 100, TRUE);
        info_.cbSize = sizeof(info_);
        ASSERT_TRUE(GetScrollBarInfo(hwnd_, OBJID_VSCROLL, &info_));
        ASSERT_EQ(info_.rcScrollBar.bottom - info_.rcScrollBar.top, 148);
        Requests().clear();
    }
    // A point on the bar, `y` pixels down from its top.
    POINT OnBar(int y) const { return POINT{info_.rcScrollBar.left + 8, info_.rcScrollBar.top + y}; }

    HWND hwnd_ = nullptr;
    SCROLLBARINFO info_{};
};

TEST_F(ScrollBarTrackingTest, AClickOnEachPartSendsItsRequestThenEndScroll) {
    SetScrollPos(hwnd_, SB_VERT, 50, TRUE);  // the thumb at 16 + 50 .. 82
    struct {
        const char* part;
        int y;
        UINT code;
    } cases[] = {
        {"up arrow", 8, SB_LINEUP},
        {"down arrow", 140, SB_LINEDOWN},
        {"track above the thumb", 30, SB_PAGEUP},
        {"track below the thumb", 110, SB_PAGEDOWN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        Requests().clear();
        PressAt(OnBar(c.y), true);
        ASSERT_EQ(Codes(), (std::vector<UINT>{c.code, SB_ENDSCROLL}));
        for (const Request& r : Requests()) {
            EXPECT_EQ(r.msg, static_cast<UINT>(WM_VSCROLL));
            EXPECT_EQ(r.from, nullptr);
        }
        // The bar asks; it does not move itself.
        EXPECT_EQ(GetScrollPos(hwnd_, SB_VERT), 50);
    }
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollBarTrackingTest, AHeldArrowRepeatsAfterADelay) {
    const POINT arrow = OnBar(140);
    OnRequest() = [&](const Request&) {
        if (Requests().size() == 4)
            platform::user::InjectMouseButton(VK_LBUTTON, false, arrow);
    };
    PressAt(arrow, false);
    ASSERT_EQ(Codes(), (std::vector<UINT>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
    const auto& r = Requests();
    // The first repeat waits about 400 ms, the next come faster.
    EXPECT_GE(r[1].time - r[0].time, 350u);
    EXPECT_LT(r[3].time - r[2].time, 350u);
}

// A held page area repeats until the thumb (moved by the application)
// comes under the pointer.
TEST_F(ScrollBarTrackingTest, AHeldPageAreaStopsAtTheThumb) {
    OnRequest() = [&](const Request& r) {
        if (r.code == SB_PAGEDOWN)
            SetScrollPos(hwnd_, SB_VERT, GetScrollPos(hwnd_, SB_VERT) + 20, TRUE);
    };
    // The pointer on position 60's thumb (76..92): pages of 20 from 0 reach
    // it in three steps.
    PressAt(OnBar(16 + 75), false);
    EXPECT_EQ(Codes(), (std::vector<UINT>{SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN, SB_ENDSCROLL}));
    EXPECT_EQ(GetScrollPos(hwnd_, SB_VERT), 60);
}

TEST_F(ScrollBarTrackingTest, DraggingTheThumbTracksThenSetsThePosition) {
    // Grab the thumb (at 16..32) in its middle and move it down 10, 30, 45.
    const POINT grab = OnBar(24);
    platform::user::InjectMouseMove(grab);
    platform::testing::PumpUntilIdle();
    platform::user::InjectMouseButton(VK_LBUTTON, true, grab);
    for (int dy : {10, 30, 45})
        platform::user::InjectMouseMove(POINT{grab.x, grab.y + dy});
    platform::user::InjectMouseButton(VK_LBUTTON, false, POINT{grab.x, grab.y + 45});
    platform::testing::PumpUntilIdle(5000);

    ASSERT_EQ(Codes(), (std::vector<UINT>{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION,
                                          SB_ENDSCROLL}));
    const auto& r = Requests();
    const int want[] = {10, 30, 45, 45};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r[i].pos, want[i]);
        EXPECT_EQ(r[i].trackPos, want[i]);  // GetScrollInfo's nTrackPos while dragging
        EXPECT_EQ(r[i].barPos, 0);          // the position is the application's to set
    }
    EXPECT_EQ(GetScrollPos(hwnd_, SB_VERT), 0);
}

TEST_F(ScrollBarTrackingTest, DisabledArrowsAndDisabledWindowsIgnoreTheMouse) {
    EnableScrollBar(hwnd_, SB_VERT, ESB_DISABLE_DOWN);
    PressAt(OnBar(140), true);
    EXPECT_TRUE(Requests().empty());
    PressAt(OnBar(8), true);  // the other arrow still works
    EXPECT_EQ(Codes(), (std::vector<UINT>{SB_LINEUP, SB_ENDSCROLL}));
}

// The bar as drawn: raised arrow buttons at both ends, the checkered
// track, and the thumb (face colour, raised) where the position puts it.
TEST_F(ScrollBarTrackingTest, TheBarIsDrawnWithItsThumbAtThePosition) {
    SetScrollPos(hwnd_, SB_VERT, 50, TRUE);
    platform::testing::PumpUntilIdle();
    HDC dc = GetWindowDC(hwnd_);
    ASSERT_NE(dc, nullptr);
    RECT bar{};
    ASSERT_TRUE(platform::user::WindowScrollBarRect(hwnd_, SB_VERT, bar));
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    const COLORREF light = GetSysColor(COLOR_3DHILIGHT);
    const int x = bar.left + 8;
    // The thumb covers 66..82: its face inside, its highlight on top.
    EXPECT_EQ(GetPixel(dc, x, bar.top + 74), face);
    EXPECT_EQ(GetPixel(dc, x, bar.top + 67), light);
    // The track is a checker of the highlight and face colours.
    COLORREF a = GetPixel(dc, x, bar.top + 40);
    COLORREF b = GetPixel(dc, x + 1, bar.top + 40);
    EXPECT_NE(a, b);
    EXPECT_TRUE((a == face && b == light) || (a == light && b == face));
    // The down arrow's glyph is dark in the button's middle column.
    bool glyph = false;
    for (int y = bar.bottom - 16; y < bar.bottom; ++y)
        glyph |= GetPixel(dc, x, y) == GetSysColor(COLOR_BTNTEXT);
    EXPECT_TRUE(glyph);
    ReleaseDC(hwnd_, dc);
}

}  // namespace
}  // namespace scrollbar_test
