// Closed figures: rectangles with and without pens, PS_INSIDEFRAME, the
// ellipse's symmetry and its agreement with CreateEllipticRgn, polygons
// against FillRgn of the same polygon, arcs in both directions, chords
// and pies.
#include "ColorTestSupport.h"
#include "DrawTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

using drawtest::Canvas;
using drawtest::Selected;

namespace {
const std::map<COLORREF, char> kNames{{kGray, 'g'}};

RECT InkBounds(const Canvas& c) {
    RECT r{1000, 1000, -1000, -1000};
    for (const POINT& p : c.Inked()) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x + 1);
        r.bottom = std::max(r.bottom, p.y + 1);
    }
    return r;
}
}  // namespace

TEST(DrawShapes, RectangleExcludesRightAndBottomEdges) {
    struct Case {
        const char* name;
        bool nullPen;
        RECT r;
        std::vector<std::string> rows;
    } cases[] = {
        {"pen and brush", false, {1, 1, 7, 5}, {"........", ".######.", ".#gggg#.", ".#gggg#.", ".######.", "........"}},
        {"reversed corners", false, {7, 5, 1, 1}, {"........", ".######.", ".#gggg#.", ".#gggg#.", ".######.", "........"}},
        // With a null pen the filled area is one pixel smaller.
        {"null pen", true, {1, 1, 7, 5}, {"........", ".ggggg..", ".ggggg..", ".ggggg..", "........", "........"}},
        {"one pixel wide", false, {2, 1, 3, 5}, {"........", "..#.....", "..#.....", "..#.....", "..#.....", "........"}},
        {"empty", false, {2, 1, 2, 5}, {"........", "........", "........", "........", "........", "........"}},
    };
    for (const Case& k : cases) {
        Canvas c(8, 6);
        Selected brush(c.dc(), CreateSolidBrush(kGray));
        if (k.nullPen) SelectObject(c.dc(), GetStockObject(NULL_PEN));
        ASSERT_TRUE(Rectangle(c.dc(), k.r.left, k.r.top, k.r.right, k.r.bottom));
        EXPECT_EQ(c.Rows(kNames), k.rows) << k.name;
    }
}

TEST(DrawShapes, WidePenAndInsideFrame) {
    struct Case {
        int style;
        RECT ink;
    } cases[] = {
        // A 3-pixel pen centred on the outline reaches one pixel outside.
        {PS_SOLID, {2, 2, 10, 9}},
        // PS_INSIDEFRAME keeps it inside the bounding rectangle.
        {PS_INSIDEFRAME, {3, 3, 9, 8}},
    };
    for (const Case& k : cases) {
        Canvas c(12, 11);
        Selected pen(c.dc(), CreatePen(k.style, 3, 0));
        SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
        Rectangle(c.dc(), 3, 3, 9, 8);
        const RECT r = InkBounds(c);
        EXPECT_EQ(r.left, k.ink.left) << k.style;
        EXPECT_EQ(r.top, k.ink.top) << k.style;
        EXPECT_EQ(r.right, k.ink.right) << k.style;
        EXPECT_EQ(r.bottom, k.ink.bottom) << k.style;
    }
    // Ellipses too.
    Canvas c(20, 20);
    Selected pen(c.dc(), CreatePen(PS_INSIDEFRAME, 4, 0));
    Ellipse(c.dc(), 2, 3, 17, 15);
    const RECT r = InkBounds(c);
    EXPECT_GE(r.left, 2);
    EXPECT_GE(r.top, 3);
    EXPECT_LE(r.right, 17);
    EXPECT_LE(r.bottom, 15);
}

TEST(DrawShapes, EllipseIsSymmetricAndCoversItsRegion) {
    const RECT boxes[] = {{0, 0, 11, 9}, {1, 2, 13, 8}, {0, 0, 4, 4}, {2, 1, 16, 13}};
    for (const RECT& b : boxes) {
        Canvas c(18, 16);
        Selected brush(c.dc(), CreateSolidBrush(kGray));
        ASSERT_TRUE(Ellipse(c.dc(), b.left, b.top, b.right, b.bottom));
        const auto rows = c.Rows(kNames);
        HRGN rgn = CreateEllipticRgn(b.left, b.top, b.right, b.bottom);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 18; ++x) {
                const bool inked = rows[y][x] != '.';
                EXPECT_EQ(inked, PtInRegion(rgn, x, y) != FALSE) << x << "," << y;
                // Mirror images across both axes of the bounding rectangle.
                if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) {
                    const int mx = b.left + b.right - 1 - x, my = b.top + b.bottom - 1 - y;
                    EXPECT_EQ(rows[y][x], rows[y][mx]) << x << "," << y;
                    EXPECT_EQ(rows[y][x], rows[my][x]) << x << "," << y;
                }
            }
        DeleteObject(rgn);
        // The pen draws the boundary, the brush the inside.
        const int cy = (b.top + b.bottom) / 2;
        EXPECT_EQ(rows[cy][b.left], '#');
        EXPECT_EQ(rows[cy][b.right - 1], '#');
    }
}

TEST(DrawShapes, NullPenEllipseIsOnePixelSmaller) {
    Canvas c(16, 16);
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
    Ellipse(c.dc(), 1, 1, 13, 11);
    HRGN rgn = CreateEllipticRgn(1, 1, 12, 10);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(GetPixel(c.dc(), x, y) == 0, PtInRegion(rgn, x, y) != FALSE) << x << "," << y;
    DeleteObject(rgn);
}

TEST(DrawShapes, RoundRectCoversItsRegion) {
    Canvas c(20, 16);
    Selected brush(c.dc(), CreateSolidBrush(kGray));
    ASSERT_TRUE(RoundRect(c.dc(), 1, 2, 18, 14, 8, 6));
    HRGN rgn = CreateRoundRectRgn(1, 2, 18, 14, 8, 6);
    const auto rows = c.Rows(kNames);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x) EXPECT_EQ(rows[y][x] != '.', PtInRegion(rgn, x, y) != FALSE) << x << "," << y;
    DeleteObject(rgn);
    EXPECT_EQ(rows[8][1], '#');
    EXPECT_EQ(rows[8][5], 'g');
}

// The same polygon drawn without a pen and filled as a region covers the
// same pixels, in both fill modes.
TEST(DrawShapes, PolygonMatchesFillRgnOfItsRegion) {
    const POINT star[] = {{10, 1}, {14, 18}, {1, 7}, {19, 7}, {5, 18}};
    const POINT twoPolys[] = {{1, 1}, {9, 1}, {9, 9}, {1, 9}, {5, 5}, {18, 5}, {18, 16}, {5, 16}};
    const INT counts[] = {4, 4};
    for (int mode : {ALTERNATE, WINDING}) {
        Canvas drawn(20, 20), filled(20, 20);
        SelectObject(drawn.dc(), GetStockObject(NULL_PEN));
        SelectObject(drawn.dc(), GetStockObject(BLACK_BRUSH));
        SetPolyFillMode(drawn.dc(), mode);
        ASSERT_TRUE(Polygon(drawn.dc(), star, 5));
        HRGN rgn = CreatePolygonRgn(star, 5, mode);
        ASSERT_TRUE(FillRgn(filled.dc(), rgn, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
        DeleteObject(rgn);
        EXPECT_EQ(drawn.Rows(), filled.Rows()) << "star, mode " << mode;
        EXPECT_GT(drawn.Inked().size(), 50u);
        // The star's centre is inside in WINDING mode only.
        EXPECT_EQ(GetPixel(drawn.dc(), 10, 9) == 0, mode == WINDING);

        Canvas drawn2(20, 20), filled2(20, 20);
        SelectObject(drawn2.dc(), GetStockObject(NULL_PEN));
        SelectObject(drawn2.dc(), GetStockObject(BLACK_BRUSH));
        SetPolyFillMode(drawn2.dc(), mode);
        ASSERT_TRUE(PolyPolygon(drawn2.dc(), twoPolys, counts, 2));
        HRGN rgn2 = CreatePolyPolygonRgn(twoPolys, counts, 2, mode);
        FillRgn(filled2.dc(), rgn2, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        DeleteObject(rgn2);
        EXPECT_EQ(drawn2.Rows(), filled2.Rows()) << "two squares, mode " << mode;
    }
}

TEST(DrawShapes, PolygonOutlineRunsThroughEveryVertex) {
    Canvas c(8, 8);
    SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
    const POINT tri[] = {{1, 1}, {6, 1}, {1, 6}};
    ASSERT_TRUE(Polygon(c.dc(), tri, 3));
    for (const POINT& p : tri) EXPECT_EQ(GetPixel(c.dc(), p.x, p.y), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(c.dc(), 2, 2), RGB(255, 255, 255));
    EXPECT_FALSE(Polygon(c.dc(), tri, 1));
}

TEST(DrawShapes, ArcFollowsTheArcDirection) {
    // From the rightmost point to the topmost one.
    for (int dir : {AD_COUNTERCLOCKWISE, AD_CLOCKWISE}) {
        Canvas c(21, 21);
        SetArcDirection(c.dc(), dir);
        ASSERT_TRUE(Arc(c.dc(), 0, 0, 21, 21, 20, 10, 10, 0));
        int upperRight = 0, elsewhere = 0;
        for (const POINT& p : c.Inked()) (p.x >= 10 && p.y <= 10 ? upperRight : elsewhere)++;
        if (dir == AD_COUNTERCLOCKWISE) {
            EXPECT_GT(upperRight, 10);
            EXPECT_EQ(elsewhere, 0);
        } else {
            EXPECT_GT(elsewhere, 3 * upperRight);
        }
        // Arcs fill nothing: the centre stays white.
        EXPECT_EQ(GetPixel(c.dc(), 10, 10), RGB(255, 255, 255));
    }
}

TEST(DrawShapes, ChordAndPieFillTheirSlice) {
    Canvas pie(21, 21), chord(21, 21);
    for (Canvas* c : {&pie, &chord}) SelectObject(c->dc(), GetStockObject(GRAY_BRUSH));
    // The upper-right quarter.
    ASSERT_TRUE(Pie(pie.dc(), 0, 0, 21, 21, 20, 10, 10, 0));
    ASSERT_TRUE(Chord(chord.dc(), 0, 0, 21, 21, 20, 10, 10, 0));
    const COLORREF gray = GetPixel(pie.dc(), 14, 6);
    EXPECT_NE(gray, RGB(255, 255, 255));
    EXPECT_NE(gray, RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(pie.dc(), 5, 15), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(pie.dc(), 10, 10), RGB(0, 0, 0));  // the pie's centre lies on its outline
    // The chord's straight side cuts the pie's inner corner off.
    EXPECT_EQ(GetPixel(chord.dc(), 12, 8), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(chord.dc(), 16, 4), gray);
}

TEST(DrawShapes, RotatedWorldTransformDrawsPolygons) {
    Canvas c(30, 30);
    SetGraphicsMode(c.dc(), GM_ADVANCED);
    const XFORM rotate45{0.70710678f, 0.70710678f, -0.70710678f, 0.70710678f, 15, 2};
    ASSERT_TRUE(SetWorldTransform(c.dc(), &rotate45));
    SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
    ASSERT_TRUE(Rectangle(c.dc(), 0, 0, 12, 12));
    ModifyWorldTransform(c.dc(), nullptr, MWT_IDENTITY);
    // A diamond: its top corner at (15, 2), its centre near (15, 10.5).
    EXPECT_EQ(GetPixel(c.dc(), 15, 11), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(c.dc(), 5, 4), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(c.dc(), 25, 4), RGB(255, 255, 255));
}

// Figures far larger than the surface draw their visible part quickly.
TEST(DrawShapes, HugeFiguresDrawTheirVisiblePart) {
    Canvas c(8, 8);
    SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
    ASSERT_TRUE(Ellipse(c.dc(), -100000000, -100000000, 100000000, 100000000));
    EXPECT_EQ(c.Inked().size(), 64u);
    Canvas t(8, 8);
    SelectObject(t.dc(), GetStockObject(BLACK_BRUSH));
    SelectObject(t.dc(), GetStockObject(NULL_PEN));
    const POINT tri[] = {{4, -100000000}, {100000000, 100000000}, {-100000000, 100000000}};
    ASSERT_TRUE(Polygon(t.dc(), tri, 3));
    EXPECT_EQ(t.Inked().size(), 64u);
    Canvas p(8, 8);
    Selected pen(p.dc(), CreatePen(PS_SOLID, 3, 0));
    SelectObject(p.dc(), GetStockObject(NULL_BRUSH));
    // The top of the outline crosses the canvas on rows 1 to 3.
    ASSERT_TRUE(Ellipse(p.dc(), -100000000, 2, 100000000, 100000000));
    const auto rows = p.Rows();
    EXPECT_EQ(rows[0], "........");
    EXPECT_EQ(rows[1], "########");
    EXPECT_EQ(rows[3], "########");
    EXPECT_EQ(rows[4], "........");
    // Figures reaching the ends of the coordinate plane, with and without a pen.
    for (HGDIOBJ penObject : {GetStockObject(BLACK_PEN), GetStockObject(NULL_PEN)}) {
        Canvas e(8, 8);
        SelectObject(e.dc(), GetStockObject(BLACK_BRUSH));
        SelectObject(e.dc(), penObject);
        ASSERT_TRUE(Ellipse(e.dc(), INT_MIN + 1, INT_MIN + 1, INT_MAX, INT_MAX));
        EXPECT_EQ(e.Inked().size(), 64u);
        ASSERT_TRUE(RoundRect(e.dc(), INT_MIN + 1, INT_MIN + 1, INT_MAX, INT_MAX, 16, 16));
        ASSERT_TRUE(Ellipse(e.dc(), 61838, 0, INT_MAX, INT_MAX));
    }
}
