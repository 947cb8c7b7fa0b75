// Lines: the pixels a one-pixel line takes in every octant (end point
// excluded), the cosmetic pen styles, the binary raster modes, wide pens,
// Bezier curves and the current position.
#include "DrawTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using drawtest::Canvas;
using drawtest::Selected;

namespace {

std::string Pixels(const std::vector<POINT>& pts) {
    std::vector<std::pair<LONG, LONG>> sorted;
    for (const POINT& p : pts) sorted.emplace_back(p.x, p.y);
    std::sort(sorted.begin(), sorted.end());
    std::string out;
    for (const auto& [x, y] : sorted) out += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
    return out;
}

std::vector<POINT> DrawLine(POINT a, POINT b) {
    Canvas c(16, 16);
    MoveToEx(c.dc(), a.x, a.y, nullptr);
    EXPECT_TRUE(LineTo(c.dc(), b.x, b.y));
    return c.Inked();
}

}  // namespace

// From (6, 6) in each octant.  Where the exact line passes halfway between
// two pixels, the smaller coordinate is taken.
TEST(DrawLines, OctantsExcludeTheEndPoint) {
    struct Case {
        POINT to;
        const char* pixels;
    } cases[] = {
        {{10, 8}, "(6,6)(7,6)(8,7)(9,7)"},  // x-major, down-right
        {{8, 10}, "(6,6)(6,7)(7,8)(7,9)"},  // y-major, down-right
        {{4, 10}, "(4,9)(5,7)(5,8)(6,6)"},  // y-major, down-left
        {{2, 8}, "(3,7)(4,7)(5,6)(6,6)"},   // x-major, down-left
        {{2, 4}, "(3,4)(4,5)(5,5)(6,6)"},   // x-major, up-left
        {{4, 2}, "(4,3)(5,4)(5,5)(6,6)"},   // y-major, up-left
        {{8, 2}, "(6,5)(6,6)(7,3)(7,4)"},   // y-major, up-right
        {{10, 4}, "(6,6)(7,5)(8,5)(9,4)"},  // x-major, up-right
        {{10, 6}, "(6,6)(7,6)(8,6)(9,6)"},  // horizontal
        {{6, 9}, "(6,6)(6,7)(6,8)"},        // vertical
        {{9, 9}, "(6,6)(7,7)(8,8)"},        // diagonal
        {{6, 6}, ""},                       // no length: nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pixels(DrawLine({6, 6}, c.to)), c.pixels) << "to " << c.to.x << "," << c.to.y;
}

TEST(DrawLines, ReverseLineTakesTheSamePixels) {
    const POINT ends[][2] = {{{1, 2}, {14, 7}}, {{3, 1}, {8, 14}}, {{14, 1}, {1, 12}}, {{2, 9}, {13, 3}}};
    for (const auto& e : ends) {
        auto forward = DrawLine(e[0], e[1]);
        auto backward = DrawLine(e[1], e[0]);
        forward.push_back(e[1]);
        backward.push_back(e[0]);
        EXPECT_EQ(Pixels(forward), Pixels(backward));
    }
}

TEST(DrawLines, FarEndPointsAreClippedNotWalked) {
    Canvas c(16, 16);
    MoveToEx(c.dc(), -100000000, 5, nullptr);
    ASSERT_TRUE(LineTo(c.dc(), 100000000, 5));
    EXPECT_EQ(c.Inked().size(), 16u);
}

// Cosmetic styles as a raster display draws them; the gaps take the
// background colour in OPAQUE mode and are left alone in TRANSPARENT mode.
TEST(DrawLines, CosmeticPenStyles) {
    const DWORD user[] = {2, 1};
    struct Case {
        const char* name;
        HPEN pen;
        int bkMode;
        const char* row;
    } cases[] = {
        {"solid", CreatePen(PS_SOLID, 0, 0), OPAQUE, "########################"},
        {"dash", CreatePen(PS_DASH, 1, 0), TRANSPARENT, "##################......"},
        {"dot", CreatePen(PS_DOT, 1, 0), TRANSPARENT, "###...###...###...###..."},
        {"dot opaque", CreatePen(PS_DOT, 1, 0), OPAQUE, "###rrr###rrr###rrr###rrr"},
        {"dashdot", CreatePen(PS_DASHDOT, 1, 0), TRANSPARENT, "#########......###......"},
        {"dashdotdot", CreatePen(PS_DASHDOTDOT, 1, 0), TRANSPARENT, "#########...###...###..."},
        {"alternate", [] {
             LOGBRUSH lb{BS_SOLID, 0, 0};
             return ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &lb, 0, nullptr);
         }(),
         TRANSPARENT, "#.#.#.#.#.#.#.#.#.#.#.#."},
        {"user", [&] {
             LOGBRUSH lb{BS_SOLID, 0, 0};
             return ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &lb, 2, user);
         }(),
         TRANSPARENT, "##.##.##.##.##.##.##.##."},
        {"null", CreatePen(PS_NULL, 1, 0), OPAQUE, "........................"},
    };
    for (const Case& k : cases) {
        ASSERT_NE(k.pen, nullptr) << k.name;
        Canvas c(24, 3);
        Selected pen(c.dc(), k.pen);
        SetBkMode(c.dc(), k.bkMode);
        SetBkColor(c.dc(), RGB(255, 0, 0));
        MoveToEx(c.dc(), 0, 1, nullptr);
        LineTo(c.dc(), 24, 1);
        EXPECT_EQ(c.Rows({{RGB(255, 0, 0), 'r'}})[1], k.row) << k.name;
    }
}

TEST(DrawLines, StyleContinuesAcrossPolylineVertices) {
    Canvas c(12, 3);
    Selected pen(c.dc(), CreatePen(PS_DOT, 1, 0));
    SetBkMode(c.dc(), TRANSPARENT);
    const POINT pts[] = {{0, 1}, {4, 1}, {12, 1}};
    ASSERT_TRUE(Polyline(c.dc(), pts, 3));
    EXPECT_EQ(c.Rows()[1], "###...###...");
}

// Every binary raster mode on pen pixels and on brush pixels, channel by
// channel: pen P = (0x55, 0xF0, 0x0F) over destination D = (0x0F, 0x33, 0xCC).
TEST(DrawLines, BinaryRasterModes) {
    const BYTE P[3] = {0x55, 0xF0, 0x0F}, D[3] = {0x0F, 0x33, 0xCC};
    using Fn = BYTE (*)(BYTE, BYTE);
    struct Case {
        int mode;
        Fn f;
    } cases[] = {
        {R2_BLACK, [](BYTE, BYTE) -> BYTE { return 0; }},
        {R2_NOTMERGEPEN, [](BYTE p, BYTE d) -> BYTE { return ~(p | d); }},
        {R2_MASKNOTPEN, [](BYTE p, BYTE d) -> BYTE { return ~p & d; }},
        {R2_NOTCOPYPEN, [](BYTE p, BYTE) -> BYTE { return ~p; }},
        {R2_MASKPENNOT, [](BYTE p, BYTE d) -> BYTE { return p & ~d; }},
        {R2_NOT, [](BYTE, BYTE d) -> BYTE { return ~d; }},
        {R2_XORPEN, [](BYTE p, BYTE d) -> BYTE { return p ^ d; }},
        {R2_NOTMASKPEN, [](BYTE p, BYTE d) -> BYTE { return ~(p & d); }},
        {R2_MASKPEN, [](BYTE p, BYTE d) -> BYTE { return p & d; }},
        {R2_NOTXORPEN, [](BYTE p, BYTE d) -> BYTE { return ~(p ^ d); }},
        {R2_NOP, [](BYTE, BYTE d) -> BYTE { return d; }},
        {R2_MERGENOTPEN, [](BYTE p, BYTE d) -> BYTE { return ~p | d; }},
        {R2_COPYPEN, [](BYTE p, BYTE) -> BYTE { return p; }},
        {R2_MERGEPENNOT, [](BYTE p, BYTE d) -> BYTE { return p | ~d; }},
        {R2_MERGEPEN, [](BYTE p, BYTE d) -> BYTE { return p | d; }},
        {R2_WHITE, [](BYTE, BYTE) -> BYTE { return 0xFF; }},
    };
    const COLORREF pen = RGB(P[0], P[1], P[2]), dst = RGB(D[0], D[1], D[2]);
    for (const Case& k : cases) {
        const COLORREF expected = RGB(k.f(P[0], D[0]), k.f(P[1], D[1]), k.f(P[2], D[2]));
        Canvas c(4, 2);
        c.Clear(dst);
        Selected p(c.dc(), CreatePen(PS_SOLID, 0, pen));
        Selected b(c.dc(), CreateSolidBrush(pen));
        SetROP2(c.dc(), k.mode);
        MoveToEx(c.dc(), 0, 0, nullptr);
        LineTo(c.dc(), 2, 0);
        EXPECT_EQ(GetPixel(c.dc(), 1, 0), expected) << "pen, mode " << k.mode;
        EXPECT_EQ(GetPixel(c.dc(), 2, 0), dst) << "end point, mode " << k.mode;
        // The brush: a rectangle without a pen fills (0,1)-(2,2).
        SelectObject(c.dc(), GetStockObject(NULL_PEN));
        Rectangle(c.dc(), 0, 1, 3, 3);
        EXPECT_EQ(GetPixel(c.dc(), 1, 1), expected) << "brush, mode " << k.mode;
        EXPECT_EQ(GetPixel(c.dc(), 2, 1), dst) << "outside the brush, mode " << k.mode;
    }
}

TEST(DrawLines, XorPolylineTouchesEachPixelOnce) {
    Canvas c(10, 10);
    Selected pen(c.dc(), CreatePen(PS_SOLID, 0, RGB(255, 255, 255)));
    SetROP2(c.dc(), R2_XORPEN);
    const POINT square[] = {{2, 2}, {7, 2}, {7, 7}, {2, 7}, {2, 2}};
    ASSERT_TRUE(Polyline(c.dc(), square, 5));
    EXPECT_EQ(c.Inked().size(), 20u);  // the 5x5 square's border, none twice
}

TEST(DrawLines, WidePenIsCentredWithRoundEnds) {
    Canvas c(16, 9);
    Selected pen(c.dc(), CreatePen(PS_SOLID, 3, 0));
    MoveToEx(c.dc(), 3, 4, nullptr);
    LineTo(c.dc(), 12, 4);
    const auto rows = c.Rows();
    EXPECT_EQ(rows[2], "................");
    EXPECT_EQ(rows[3], "..############..");
    EXPECT_EQ(rows[4], "..############..");
    EXPECT_EQ(rows[5], "..############..");
    EXPECT_EQ(rows[6], "................");
}

TEST(DrawLines, GeometricFlatCapEndsAtTheEndPoints) {
    Canvas c(16, 9);
    LOGBRUSH lb{BS_SOLID, 0, 0};
    Selected pen(c.dc(), ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT, 3, &lb, 0, nullptr));
    MoveToEx(c.dc(), 3, 4, nullptr);
    LineTo(c.dc(), 12, 4);
    EXPECT_EQ(c.Rows()[4], "...#########....");
}

TEST(DrawLines, CurrentPosition) {
    Canvas c(16, 16);
    POINT old{-1, -1};
    ASSERT_TRUE(MoveToEx(c.dc(), 3, 4, &old));
    EXPECT_EQ(old.x, 0);
    EXPECT_EQ(old.y, 0);
    LineTo(c.dc(), 8, 4);
    const POINT more[] = {{8, 9}, {2, 9}};
    ASSERT_TRUE(PolylineTo(c.dc(), more, 2));
    POINT cp{};
    GetCurrentPositionEx(c.dc(), &cp);
    EXPECT_EQ(cp.x, 2);
    EXPECT_EQ(cp.y, 9);
    // Polyline neither uses nor moves the current position.
    const POINT other[] = {{0, 0}, {1, 0}};
    Polyline(c.dc(), other, 2);
    GetCurrentPositionEx(c.dc(), &cp);
    EXPECT_EQ(cp.x, 2);
    const POINT curve[] = {{4, 12}, {6, 12}, {8, 14}};
    ASSERT_TRUE(PolyBezierTo(c.dc(), curve, 3));
    GetCurrentPositionEx(c.dc(), &cp);
    EXPECT_EQ(cp.x, 8);
    EXPECT_EQ(cp.y, 14);
}

TEST(DrawLines, BezierRunsFromFirstToLastPoint) {
    Canvas c(20, 12);
    const POINT pts[] = {{1, 10}, {5, 0}, {14, 0}, {18, 10}};
    ASSERT_TRUE(PolyBezier(c.dc(), pts, 4));
    EXPECT_EQ(GetPixel(c.dc(), 1, 10), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(c.dc(), 18, 10), RGB(255, 255, 255));  // the end point, excluded
    // The curve's top lies at three quarters of the control height.
    const auto inked = c.Inked();
    LONG top = 100;
    for (const POINT& p : inked) top = std::min(top, p.y);
    EXPECT_GE(top, 2);
    EXPECT_LE(top, 3);
}

TEST(DrawLines, Errors) {
    Canvas c(4, 4);
    const POINT one[] = {{0, 0}};
    EXPECT_FALSE(Polyline(c.dc(), one, 1));
    EXPECT_FALSE(Polyline(c.dc(), nullptr, 2));
    const POINT four[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    EXPECT_FALSE(PolyBezier(c.dc(), four, 3));
    EXPECT_FALSE(PolyBezierTo(c.dc(), four, 4));
    const DWORD counts[] = {2, 1};
    EXPECT_FALSE(PolyPolyline(c.dc(), four, counts, 2));
    SetLastError(0);
    EXPECT_FALSE(LineTo(reinterpret_cast<HDC>(0x7777), 1, 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(DrawLines, InformationContextMovesButDrawsNothing) {
    HDC ic = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(ic, nullptr);
    MoveToEx(ic, 1, 1, nullptr);
    EXPECT_TRUE(LineTo(ic, 5, 6));
    POINT cp{};
    GetCurrentPositionEx(ic, &cp);
    EXPECT_EQ(cp.x, 5);
    EXPECT_EQ(cp.y, 6);
    DeleteDC(ic);
}

// Geometric styles scale with the width: a dash of three widths, a gap of one.
TEST(DrawLines, GeometricDashesAndHatchedPens) {
    Canvas c(24, 5);
    LOGBRUSH lb{BS_SOLID, 0, 0};
    {
        Selected pen(c.dc(), ExtCreatePen(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT, 2, &lb, 0, nullptr));
        MoveToEx(c.dc(), 0, 2, nullptr);
        LineTo(c.dc(), 24, 2);
    }
    const auto rows = c.Rows();
    EXPECT_EQ(rows[0], "........................");
    EXPECT_EQ(rows[1], "######..######..######..");
    EXPECT_EQ(rows[2], "######..######..######..");
    EXPECT_EQ(rows[3], "........................");

    // A pen that paints through a hatched brush: vertical hatch lines only.
    Canvas h(16, 12);
    SetBkMode(h.dc(), TRANSPARENT);
    LOGBRUSH hatch{BS_HATCHED, RGB(0, 0, 0), HS_VERTICAL};
    {
        Selected pen(h.dc(), ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT, 8, &hatch, 0, nullptr));
        MoveToEx(h.dc(), 0, 6, nullptr);
        LineTo(h.dc(), 16, 6);
    }
    EXPECT_EQ(h.Rows()[5], ".......#.......#");
}
