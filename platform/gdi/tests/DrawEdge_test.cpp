// DrawEdge in the classic colours: which colour each side of each border
// takes, the corners the dark sides own, BF_MIDDLE and BF_ADJUST.
#include "DrawTestSupport.h"

#include <gtest/gtest.h>

using drawtest::Canvas;

namespace {
std::map<COLORREF, char> SystemNames() {
    return {{GetSysColor(COLOR_3DLIGHT), 'l'},   {GetSysColor(COLOR_3DHILIGHT), 'w'},
            {GetSysColor(COLOR_3DSHADOW), 's'},  {GetSysColor(COLOR_3DDKSHADOW), 'd'},
            {GetSysColor(COLOR_3DFACE), 'f'},    {RGB(0, 255, 0), 'x'}};
}
}  // namespace

TEST(DrawEdge, BordersInTheClassicColours) {
    struct Case {
        const char* name;
        UINT edge, flags;
        std::vector<std::string> rows;
        RECT adjusted;
    } cases[] = {
        {"raised", EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST, {"lllld", "lwwsd", "lwfsd", "lsssd", "ddddd"},
         {2, 2, 3, 3}},
        {"sunken", EDGE_SUNKEN, BF_RECT | BF_ADJUST, {"ssssw", "sddlw", "sdxlw", "slllw", "wwwww"}, {2, 2, 3, 3}},
        {"etched", EDGE_ETCHED, BF_RECT, {"ssssw", "swwsw", "swxsw", "ssssw", "wwwww"}, {0, 0, 5, 5}},
        {"raised outer, top and left only", BDR_RAISEDOUTER, BF_TOPLEFT | BF_ADJUST,
         {"lllll", "lxxxx", "lxxxx", "lxxxx", "lxxxx"}, {1, 1, 5, 5}},
        // A diagonal towards the top-right corner, the inner border beside it.
        {"diagonal", EDGE_RAISED, BF_DIAGONAL_ENDTOPRIGHT, {"xxxsd", "xxsdx", "xsdxx", "sdxxx", "dxxxx"}, {0, 0, 5, 5}},
        {"flat", EDGE_RAISED, BF_RECT | BF_FLAT, {"sssss", "sfffs", "sfxfs", "sfffs", "sssss"}, {0, 0, 5, 5}},
    };
    for (const Case& k : cases) {
        Canvas c(5, 5);
        c.Clear(RGB(0, 255, 0));
        RECT r{0, 0, 5, 5};
        ASSERT_TRUE(DrawEdge(c.dc(), &r, k.edge, k.flags)) << k.name;
        EXPECT_EQ(c.Rows(SystemNames()), k.rows) << k.name;
        EXPECT_EQ(r.left, k.adjusted.left) << k.name;
        EXPECT_EQ(r.top, k.adjusted.top) << k.name;
        EXPECT_EQ(r.right, k.adjusted.right) << k.name;
        EXPECT_EQ(r.bottom, k.adjusted.bottom) << k.name;
    }
}

TEST(DrawEdge, Errors) {
    Canvas c(5, 5);
    EXPECT_FALSE(DrawEdge(c.dc(), nullptr, EDGE_RAISED, BF_RECT));
    RECT r{0, 0, 5, 5};
    EXPECT_FALSE(DrawEdge(reinterpret_cast<HDC>(0x7777), &r, EDGE_RAISED, BF_RECT));
}
