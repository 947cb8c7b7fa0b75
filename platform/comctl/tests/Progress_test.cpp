// The progress bar: its range, position and step messages and what they
// answer, the fill it paints up to the position, and the marquee.
#include "ControlTestSupport.h"

#include <thread>

namespace {

using comctl_test::ControlTest;
using comctl_test::Picture;

class ProgressTest : public ControlTest {
protected:
    HWND MakeBar(DWORD style = 0, RECT at = {10, 10, 210, 30}) { return Make(PROGRESS_CLASSA, style, "", 100, at); }
};

TEST_F(ProgressTest, MessagesAnswerAsDocumented) {
    HWND bar = MakeBar();
    constexpr LRESULT kDefault = static_cast<LRESULT>(CLR_DEFAULT);
    struct Row {
        const char* what;
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT answer;
    };
    const Row rows[] = {
        {"default range 0..100, set 10..60 returns the old one", PBM_SETRANGE, 0, MAKELPARAM(10, 60), MAKELONG(0, 100)},
        {"position below the range is clamped to it", PBM_GETPOS, 0, 0, 10},
        {"SETPOS returns the previous position", PBM_SETPOS, 30, 0, 10},
        {"SETPOS beyond the range clamps", PBM_SETPOS, 500, 0, 30},
        {"clamped to the top", PBM_GETPOS, 0, 0, 60},
        {"DELTAPOS returns the previous position", PBM_DELTAPOS, static_cast<WPARAM>(-20), 0, 60},
        {"moved by the delta", PBM_GETPOS, 0, 0, 40},
        {"SETSTEP returns the previous step (10)", PBM_SETSTEP, 15, 0, 10},
        {"STEPIT returns the previous position", PBM_STEPIT, 0, 0, 40},
        {"stepped", PBM_GETPOS, 0, 0, 55},
        {"STEPIT past the end starts over from the beginning", PBM_STEPIT, 0, 0, 55},
        {"wrapped, keeping what went beyond", PBM_GETPOS, 0, 0, 20},
        {"GETRANGE(TRUE) is the low limit", PBM_GETRANGE, TRUE, 0, 10},
        {"GETRANGE(FALSE) is the high limit", PBM_GETRANGE, FALSE, 0, 60},
        {"SETRANGE32 returns the old range", PBM_SETRANGE32, 0, 100000, MAKELONG(10, 60)},
        {"the 32-bit high limit", PBM_GETRANGE, FALSE, 0, 100000},
        {"SETBARCOLOR returns the previous colour", PBM_SETBARCOLOR, 0, RGB(255, 0, 0), kDefault},
        {"SETBKCOLOR returns the previous colour", PBM_SETBKCOLOR, 0, RGB(0, 0, 255), kDefault},
        {"SETSTATE returns the previous state", PBM_SETSTATE, PBST_ERROR, 0, PBST_NORMAL},
        {"an unknown state is refused", PBM_SETSTATE, 7, 0, 0},
        {"marquee needs PBS_MARQUEE", PBM_SETMARQUEE, TRUE, 0, FALSE},
    };
    for (const Row& row : rows) EXPECT_EQ(SendMessageA(bar, row.msg, row.wParam, row.lParam), row.answer) << row.what;
    PBRANGE range{};
    SendMessageA(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, 100000);
}

// The span of highlight-coloured columns of a horizontal bar.
int FilledWidth(const Picture& p, COLORREF color) {
    const RECT box = p.Bounds(color);
    return IsRectEmpty(&box) ? 0 : box.right - box.left;
}

TEST_F(ProgressTest, SmoothBarIsFilledToItsPosition) {
    HWND bar = MakeBar(PBS_SMOOTH, {10, 10, 214, 30});
    const COLORREF hi = GetSysColor(COLOR_HIGHLIGHT);
    struct Row {
        int pos;
        int percent;
    };
    for (const Row row : {Row{0, 0}, Row{25, 25}, Row{50, 50}, Row{100, 100}}) {
        SendMessageA(bar, PBM_SETPOS, row.pos, 0);
        Picture p(bar);
        const int inner = p.Width() - 4;  // a pixel of border and one of margin each side
        EXPECT_NEAR(FilledWidth(p, hi), inner * row.percent / 100, 1) << "position " << row.pos;
        if (row.pos > 0) {
            EXPECT_EQ(p.At(2 + 1, p.Height() / 2), hi) << "the fill starts at the left";
        }
    }
    // The unfilled rest is the face colour.
    SendMessageA(bar, PBM_SETPOS, 50, 0);
    Picture p(bar);
    EXPECT_EQ(p.At(p.Width() - 5, p.Height() / 2), GetSysColor(COLOR_3DFACE));
}

TEST_F(ProgressTest, BlocksLeaveGapsAndVerticalFillsFromTheBottom) {
    const COLORREF hi = GetSysColor(COLOR_HIGHLIGHT);
    HWND blocks = MakeBar(0, {10, 10, 214, 30});
    SendMessageA(blocks, PBM_SETPOS, 100, 0);
    Picture b(blocks);
    int gaps = 0;
    for (int x = 3; x < b.Width() - 3; ++x)
        if (b.At(x, b.Height() / 2) != hi) ++gaps;
    EXPECT_GT(gaps, 5) << "blocks have gaps between them";

    HWND vertical = MakeBar(PBS_VERTICAL | PBS_SMOOTH, {250, 10, 270, 114});
    SendMessageA(vertical, PBM_SETPOS, 50, 0);
    Picture v(vertical);
    const RECT filled = v.Bounds(hi);
    ASSERT_FALSE(IsRectEmpty(&filled));
    EXPECT_GE(filled.bottom, v.Height() - 3);
    EXPECT_NEAR(filled.top, v.Height() / 2, 2);
}

TEST_F(ProgressTest, BarColourAndMarquee) {
    HWND bar = MakeBar(PBS_SMOOTH);
    SendMessageA(bar, PBM_SETBARCOLOR, 0, RGB(0, 128, 0));
    SendMessageA(bar, PBM_SETPOS, 50, 0);
    EXPECT_GT(Picture(bar).Count(RGB(0, 128, 0)), 100);

    HWND marquee = MakeBar(PBS_MARQUEE | PBS_SMOOTH, {10, 50, 210, 70});
    const COLORREF hi = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(Picture(marquee).Count(hi), 0) << "nothing moves before PBM_SETMARQUEE";
    EXPECT_EQ(SendMessageA(marquee, PBM_SETMARQUEE, TRUE, 5), TRUE);
    const RECT first = Picture(marquee).Bounds(hi);
    EXPECT_FALSE(IsRectEmpty(&first));
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    platform::testing::PumpUntilIdle(200);
    const RECT later = Picture(marquee).Bounds(hi);
    EXPECT_NE(first.left, later.left) << "the run of blocks travels on its timer";
    SendMessageA(marquee, PBM_SETMARQUEE, FALSE, 0);
    EXPECT_EQ(Picture(marquee).Count(hi), 0);
}

}  // namespace
