// CPoint, CSize, CRect and the rectangle functions beneath them.
#include <afx.h>
#include <atltypes.h>

#include <gtest/gtest.h>

namespace {

std::string Str(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

TEST(RectFunctionsTest, SetOperations) {
    struct Case {
        const char* what;
        RECT a, b;
        BOOL intersects;
        RECT intersection;
        BOOL unites;
        RECT unionRect;
        BOOL subtracts;
        RECT difference;
    } cases[] = {
        {"overlap", {0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}, TRUE, {0, 0, 15, 15}, TRUE, {0, 0, 10, 10}},
        {"disjoint", {0, 0, 5, 5}, {6, 6, 9, 9}, FALSE, {0, 0, 0, 0}, TRUE, {0, 0, 9, 9}, TRUE, {0, 0, 5, 5}},
        {"touching edges", {0, 0, 5, 5}, {5, 0, 9, 5}, FALSE, {0, 0, 0, 0}, TRUE, {0, 0, 9, 5}, TRUE, {0, 0, 5, 5}},
        {"empty second is ignored", {1, 1, 4, 4}, {50, 50, 50, 60}, FALSE, {0, 0, 0, 0}, TRUE, {1, 1, 4, 4}, TRUE, {1, 1, 4, 4}},
        {"both empty", {3, 3, 3, 3}, {5, 5, 4, 9}, FALSE, {0, 0, 0, 0}, FALSE, {0, 0, 0, 0}, FALSE, {0, 0, 0, 0}},
        {"covers the left side", {0, 0, 10, 10}, {-1, -1, 4, 11}, TRUE, {0, 0, 4, 10}, TRUE, {-1, -1, 10, 11}, TRUE, {4, 0, 10, 10}},
        {"covers the bottom", {0, 0, 10, 10}, {0, 6, 10, 20}, TRUE, {0, 6, 10, 10}, TRUE, {0, 0, 10, 20}, TRUE, {0, 0, 10, 6}},
        {"hole in the middle", {0, 0, 10, 10}, {2, 2, 8, 8}, TRUE, {2, 2, 8, 8}, TRUE, {0, 0, 10, 10}, TRUE, {0, 0, 10, 10}},
        {"covers all", {2, 2, 4, 4}, {0, 0, 10, 10}, TRUE, {2, 2, 4, 4}, TRUE, {0, 0, 10, 10}, FALSE, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        RECT r{9, 9, 9, 9};
        EXPECT_EQ(IntersectRect(&r, &c.a, &c.b), c.intersects) << c.what;
        EXPECT_EQ(Str(r), Str(c.intersection)) << c.what;
        EXPECT_EQ(UnionRect(&r, &c.a, &c.b), c.unites) << c.what;
        EXPECT_EQ(Str(r), Str(c.unionRect)) << c.what;
        EXPECT_EQ(SubtractRect(&r, &c.a, &c.b), c.subtracts) << c.what;
        EXPECT_EQ(Str(r), Str(c.difference)) << c.what;
    }
}

TEST(RectFunctionsTest, PointsEmptinessAndNullPointers) {
    RECT r{0, 0, 10, 5};
    struct Case {
        POINT pt;
        BOOL inside;
    } points[] = {{{0, 0}, TRUE}, {{9, 4}, TRUE}, {{10, 4}, FALSE}, {{9, 5}, FALSE}, {{-1, 0}, FALSE}};
    for (const Case& c : points) EXPECT_EQ(PtInRect(&r, c.pt), c.inside) << c.pt.x << "," << c.pt.y;
    RECT inverted{10, 0, 0, 5};
    EXPECT_TRUE(IsRectEmpty(&inverted));
    EXPECT_FALSE(IsRectEmpty(&r));
    EXPECT_FALSE(SetRect(nullptr, 1, 2, 3, 4));
    EXPECT_FALSE(CopyRect(&r, nullptr));
    EXPECT_FALSE(OffsetRect(nullptr, 1, 1));
    EXPECT_FALSE(EqualRect(&r, nullptr));
    EXPECT_FALSE(PtInRect(nullptr, POINT{0, 0}));
}

TEST(CRectTest, MembersAndOperators) {
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(r.Width(), 100);
    EXPECT_EQ(r.Height(), 50);
    EXPECT_EQ(r.Size(), CSize(100, 50));
    EXPECT_EQ(r.TopLeft(), CPoint(10, 20));
    EXPECT_EQ(r.BottomRight(), CPoint(110, 70));
    EXPECT_EQ(r.CenterPoint(), CPoint(60, 45));
    r.TopLeft() = CPoint(0, 0);  // a reference into the rectangle
    EXPECT_EQ(Str(r), "0,0,110,70");

    struct Case {
        const char* what;
        CRect result;
        RECT expected;
    } cases[] = {
        {"+ point", CRect(0, 0, 4, 4) + CPoint(1, 2), {1, 2, 5, 6}},
        {"- size", CRect(0, 0, 4, 4) - CSize(1, 2), {-1, -2, 3, 2}},
        {"+ rect inflates", CRect(5, 5, 10, 10) + CRect(1, 2, 3, 4), {4, 3, 13, 14}},
        {"- rect deflates", CRect(5, 5, 10, 10) - CRect(1, 1, 1, 1), {6, 6, 9, 9}},
        {"& intersects", CRect(0, 0, 10, 10) & CRect(5, 5, 20, 20), {5, 5, 10, 10}},
        {"| unites", CRect(0, 0, 10, 10) | CRect(5, 5, 20, 20), {0, 0, 20, 20}},
        {"| ignores empty", CRect(0, 0, 10, 10) | CRect(50, 50, 40, 60), {0, 0, 10, 10}},
        {"point + rect", CPoint(1, 1) + CRect(0, 0, 2, 2), {1, 1, 3, 3}},
        {"size - rect", CSize(1, 1) - CRect(0, 0, 2, 2), {-1, -1, 1, 1}},
        {"MulDiv", CRect(1, 3, 10, -5).MulDiv(3, 2), {2, 5, 15, -8}},
    };
    for (const Case& c : cases) EXPECT_EQ(Str(c.result), Str(c.expected)) << c.what;

    CRect m(0, 0, 10, 10);
    m.InflateRect(1, 2);
    EXPECT_EQ(Str(m), "-1,-2,11,12");
    m.DeflateRect(1, 2, 3, 4);
    EXPECT_EQ(Str(m), "0,0,8,8");
    m.InflateRect(CSize(1, 1));
    m.DeflateRect(CRect(1, 1, 1, 1));
    EXPECT_EQ(Str(m), "0,0,8,8");
    m.OffsetRect(CPoint(2, 3));
    EXPECT_EQ(Str(m), "2,3,10,11");
    m.MoveToXY(20, 30);
    EXPECT_EQ(Str(m), "20,30,28,38");
    m.MoveToX(0);
    m.MoveToY(1);
    EXPECT_EQ(Str(m), "0,1,8,9");
    CRect n(10, 10, 0, 0);
    EXPECT_TRUE(n.IsRectEmpty());
    n.NormalizeRect();
    EXPECT_EQ(Str(n), "0,0,10,10");
    n &= CRect(20, 20, 30, 30);
    EXPECT_TRUE(n.IsRectNull());
    n |= CRect(1, 1, 2, 2);
    EXPECT_EQ(Str(n), "1,1,2,2");
    n += CPoint(1, 1);
    n -= CSize(2, 2);
    EXPECT_EQ(Str(n), "0,0,1,1");
    EXPECT_TRUE(n == CRect(0, 0, 1, 1));
    EXPECT_TRUE(n != CRect(0, 0, 1, 2));
    EXPECT_TRUE(n.PtInRect(CPoint(0, 0)));
    EXPECT_FALSE(n.PtInRect(CPoint(1, 0)));
    n.SetRectEmpty();
    EXPECT_TRUE(n.IsRectNull());
    LPCRECT asPointer = CRect(1, 2, 3, 4);
    (void)asPointer;
}

TEST(CPointSizeTest, Operators) {
    CPoint p(3, 4);
    EXPECT_EQ(p + CSize(1, 1), CPoint(4, 5));
    EXPECT_EQ(p - CPoint(1, 1), CSize(2, 3));  // the difference of points is a size
    EXPECT_EQ(-p, CPoint(-3, -4));
    p += CPoint(1, 1);
    p -= CSize(2, 2);
    EXPECT_EQ(p, CPoint(2, 3));
    p.Offset(1, 1);
    EXPECT_EQ(p, CPoint(3, 4));
    // The packed forms of messages: signed 16-bit halves.
    EXPECT_EQ(CPoint(static_cast<LPARAM>(MAKELONG(-5, 7))), CPoint(-5, 7));
    EXPECT_EQ(CSize(static_cast<DWORD>(MAKELONG(10, -2))), CSize(10, -2));
    CSize s(5, 6);
    EXPECT_EQ(s + CSize(1, 1), CSize(6, 7));
    EXPECT_EQ(-s, CSize(-5, -6));
    EXPECT_EQ(s + CPoint(1, 1), CPoint(6, 7));
    s -= CSize(5, 6);
    EXPECT_EQ(s, CSize(0, 0));
}

}  // namespace
