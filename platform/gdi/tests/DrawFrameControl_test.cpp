// DrawFrameControl in the classic look: what each kind of control puts
// where, in which colours.
#include "DrawTestSupport.h"

#include <gtest/gtest.h>

using drawtest::Canvas;

namespace {
int Count(const Canvas& c, COLORREF color, RECT area) {
    int n = 0;
    for (LONG y = area.top; y < area.bottom; ++y)
        for (LONG x = area.left; x < area.right; ++x) n += GetPixel(c.dc(), x, y) == color;
    return n;
}
}  // namespace

TEST(DrawFrameControl, CheckBoxShowsTheMarkOnlyWhenChecked) {
    for (UINT state : {0u, static_cast<UINT>(DFCS_CHECKED)}) {
        Canvas c(13, 13);
        RECT r{0, 0, 13, 13};
        ASSERT_TRUE(DrawFrameControl(c.dc(), &r, DFC_BUTTON, DFCS_BUTTONCHECK | state));
        const RECT inside{2, 2, 11, 11};
        const int mark = Count(c, GetSysColor(COLOR_WINDOWTEXT), inside);
        EXPECT_EQ(mark + Count(c, GetSysColor(COLOR_WINDOW), inside), 81);
        if (state)
            EXPECT_GT(mark, 10);
        else
            EXPECT_EQ(mark, 0);
        // The sunken box: shadow at the top-left corner.
        EXPECT_EQ(GetPixel(c.dc(), 0, 0), GetSysColor(COLOR_3DSHADOW));
    }
}

TEST(DrawFrameControl, RadioMaskIsASymmetricBlackDisc) {
    Canvas c(12, 12);
    RECT r{0, 0, 12, 12};
    ASSERT_TRUE(DrawFrameControl(c.dc(), &r, DFC_BUTTON, DFCS_BUTTONRADIOMASK));
    const auto rows = c.Rows();
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            EXPECT_EQ(rows[y][x], rows[y][11 - x]);
            EXPECT_EQ(rows[y][x], rows[11 - y][x]);
        }
    EXPECT_EQ(rows[0][0], '.');
    EXPECT_EQ(rows[6][6], '#');
    EXPECT_EQ(rows[6][0], '#');
}

TEST(DrawFrameControl, ScrollArrowPointsItsWay) {
    Canvas c(16, 16);
    RECT r{0, 0, 16, 16};
    ASSERT_TRUE(DrawFrameControl(c.dc(), &r, DFC_SCROLL, DFCS_SCROLLUP));
    // The glyph's rows widen downwards.
    std::vector<int> widths;
    for (LONG y = 2; y < 14; ++y) {
        const int n = Count(c, GetSysColor(COLOR_BTNTEXT), RECT{2, y, 14, y + 1});
        if (n) widths.push_back(n);
    }
    EXPECT_EQ(widths, (std::vector<int>{1, 3, 5, 7}));
    EXPECT_EQ(GetPixel(c.dc(), 8, 3), GetSysColor(COLOR_3DFACE));
}

TEST(DrawFrameControl, MenuMarksAreBlackOnWhite) {
    for (UINT mark : {static_cast<UINT>(DFCS_MENUCHECK), static_cast<UINT>(DFCS_MENUBULLET),
                      static_cast<UINT>(DFCS_MENUARROW)}) {
        Canvas c(16, 16);
        c.Clear(RGB(0, 255, 0));
        RECT r{0, 0, 16, 16};
        ASSERT_TRUE(DrawFrameControl(c.dc(), &r, DFC_MENU, mark));
        const RECT all{0, 0, 16, 16};
        const int black = Count(c, RGB(0, 0, 0), all);
        EXPECT_GT(black, 4) << mark;
        EXPECT_EQ(black + Count(c, RGB(255, 255, 255), all), 256) << mark;
    }
}

TEST(DrawFrameControl, PushButtonAndErrors) {
    Canvas c(20, 10);
    RECT r{0, 0, 20, 10};
    ASSERT_TRUE(DrawFrameControl(c.dc(), &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT));
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.bottom, 8);
    EXPECT_EQ(GetPixel(c.dc(), 10, 5), GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(GetPixel(c.dc(), 19, 9), GetSysColor(COLOR_3DDKSHADOW));
    RECT q{0, 0, 10, 10};
    EXPECT_FALSE(DrawFrameControl(c.dc(), &q, 99, 0));
    EXPECT_FALSE(DrawFrameControl(c.dc(), nullptr, DFC_BUTTON, 0));
    for (UINT caption : {DFCS_CAPTIONCLOSE, DFCS_CAPTIONMIN, DFCS_CAPTIONMAX, DFCS_CAPTIONRESTORE, DFCS_CAPTIONHELP})
        EXPECT_TRUE(DrawFrameControl(c.dc(), &q, DFC_CAPTION, caption | DFCS_INACTIVE));
    EXPECT_TRUE(DrawFrameControl(c.dc(), &q, DFC_SCROLL, DFCS_SCROLLSIZEGRIP));
}
