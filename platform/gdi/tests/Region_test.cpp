// Regions: construction, combination, queries and the HRGN functions.
#include <platform/gdi/Region.h>
#include <winbase.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using platform::gdi::Region;
using platform::gdi::RegionOp;

namespace {

bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Str(const std::vector<RECT>& rects) {
    std::string s;
    for (const RECT& r : rects)
        s += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
             std::to_string(r.bottom) + ")";
    return s;
}

// The rectangles of a region as GetRegionData reports them.
std::vector<RECT> RectsOf(HRGN rgn) {
    DWORD size = GetRegionData(rgn, 0, nullptr);
    std::vector<unsigned char> buffer(size);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    if (GetRegionData(rgn, size, data) != size) return {};
    std::vector<RECT> rects(data->rdh.nCount);
    if (!rects.empty()) std::memcpy(rects.data(), buffer.data() + sizeof(RGNDATAHEADER), rects.size() * sizeof(RECT));
    return rects;
}

// The region's pixels in [0, w) x [0, h), painted from its rectangles.
std::vector<std::string> MaskOf(HRGN rgn, int w, int h, int ox = 0, int oy = 0) {
    std::vector<std::string> mask(h, std::string(w, '.'));
    for (const RECT& r : RectsOf(rgn))
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x)
                if (x - ox >= 0 && x - ox < w && y - oy >= 0 && y - oy < h) mask[y - oy][x - ox] = '#';
    return mask;
}

HRGN RgnFromRects(const std::vector<RECT>& rects) {
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& r : rects) {
        HRGN part = CreateRectRgnIndirect(&r);
        CombineRgn(rgn, rgn, part, RGN_OR);
        DeleteObject(part);
    }
    return rgn;
}

// The canonical band form: bands sorted and disjoint, spans sorted and
// never touching, no two adjacent bands with the same spans.
::testing::AssertionResult IsCanonical(const Region& region) {
    const auto& rects = region.Rects();
    size_t i = 0;
    std::vector<std::pair<LONG, LONG>> previous;
    LONG previousBottom = 0;
    bool first = true;
    while (i < rects.size()) {
        const LONG top = rects[i].top, bottom = rects[i].bottom;
        if (top >= bottom) return ::testing::AssertionFailure() << "empty band at " << i;
        if (!first && top < previousBottom) return ::testing::AssertionFailure() << "bands overlap at " << i;
        std::vector<std::pair<LONG, LONG>> spans;
        for (; i < rects.size() && rects[i].top == top; ++i) {
            if (rects[i].bottom != bottom) return ::testing::AssertionFailure() << "ragged band at " << i;
            if (rects[i].left >= rects[i].right) return ::testing::AssertionFailure() << "empty span at " << i;
            if (!spans.empty() && spans.back().second >= rects[i].left)
                return ::testing::AssertionFailure() << "spans touch at " << i;
            spans.emplace_back(rects[i].left, rects[i].right);
        }
        if (!first && top == previousBottom && spans == previous)
            return ::testing::AssertionFailure() << "unmerged bands at " << top;
        previous = std::move(spans);
        previousBottom = bottom;
        first = false;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

struct CombineCase {
    const char* name;
    std::vector<RECT> a, b;
    int mode;
    std::vector<RECT> expected;
    int kind;
};

TEST(RegionCombine, GivesExactBandedRectangles) {
    const std::vector<RECT> sq1{{0, 0, 10, 10}}, sq2{{5, 5, 15, 15}};
    const CombineCase cases[] = {
        {"or overlap", sq1, sq2, RGN_OR, {{0, 0, 10, 5}, {0, 5, 15, 10}, {5, 10, 15, 15}}, COMPLEXREGION},
        {"and overlap", sq1, sq2, RGN_AND, {{5, 5, 10, 10}}, SIMPLEREGION},
        {"xor overlap", sq1, sq2, RGN_XOR,
         {{0, 0, 10, 5}, {0, 5, 5, 10}, {10, 5, 15, 10}, {5, 10, 15, 15}}, COMPLEXREGION},
        {"diff overlap", sq1, sq2, RGN_DIFF, {{0, 0, 10, 5}, {0, 5, 5, 10}}, COMPLEXREGION},
        {"diff reversed", sq2, sq1, RGN_DIFF, {{10, 5, 15, 10}, {5, 10, 15, 15}}, COMPLEXREGION},
        {"side by side merge", {{0, 0, 5, 5}}, {{5, 0, 10, 5}}, RGN_OR, {{0, 0, 10, 5}}, SIMPLEREGION},
        {"stacked merge", {{0, 0, 5, 5}}, {{0, 5, 5, 10}}, RGN_OR, {{0, 0, 5, 10}}, SIMPLEREGION},
        {"stacked unequal", {{0, 0, 5, 5}}, {{0, 5, 6, 10}}, RGN_OR, {{0, 0, 5, 5}, {0, 5, 6, 10}}, COMPLEXREGION},
        {"gap between bands", {{0, 0, 5, 2}}, {{0, 3, 5, 5}}, RGN_OR, {{0, 0, 5, 2}, {0, 3, 5, 5}}, COMPLEXREGION},
        {"disjoint and", {{0, 0, 5, 5}}, {{5, 5, 9, 9}}, RGN_AND, {}, NULLREGION},
        {"hole", {{0, 0, 9, 9}}, {{3, 3, 6, 6}}, RGN_DIFF,
         {{0, 0, 9, 3}, {0, 3, 3, 6}, {6, 3, 9, 6}, {0, 6, 9, 9}}, COMPLEXREGION},
        {"filling the hole", {{0, 0, 9, 3}, {0, 3, 3, 6}, {6, 3, 9, 6}, {0, 6, 9, 9}}, {{3, 3, 6, 6}}, RGN_OR,
         {{0, 0, 9, 9}}, SIMPLEREGION},
        {"xor itself", sq1, sq1, RGN_XOR, {}, NULLREGION},
        {"diff everything", sq1, {{-5, -5, 20, 20}}, RGN_DIFF, {}, NULLREGION},
        {"or with empty", sq1, {}, RGN_OR, sq1, SIMPLEREGION},
        {"and two spans", {{0, 0, 3, 4}, {5, 0, 8, 4}}, {{2, 2, 6, 6}}, RGN_AND,
         {{2, 2, 3, 4}, {5, 2, 6, 4}}, COMPLEXREGION},
        {"copy", sq2, sq1, RGN_COPY, sq2, SIMPLEREGION},
        {"negative coordinates", {{-10, -10, -5, -5}}, {{-7, -7, 0, 0}}, RGN_AND, {{-7, -7, -5, -5}},
         SIMPLEREGION},
    };
    for (const auto& c : cases) {
        HRGN a = RgnFromRects(c.a), b = RgnFromRects(c.b), dst = CreateRectRgn(100, 100, 101, 101);
        EXPECT_EQ(CombineRgn(dst, a, b, c.mode), c.kind) << c.name;
        EXPECT_EQ(Str(RectsOf(dst)), Str(c.expected)) << c.name;
        // The destination may also be one of the sources.
        EXPECT_EQ(CombineRgn(a, a, b, c.mode), c.kind) << c.name;
        EXPECT_TRUE(EqualRgn(a, dst)) << c.name;
        DeleteObject(a);
        DeleteObject(b);
        DeleteObject(dst);
    }
}

TEST(RegionCreate, EmptyWhenCornersAreNotOrdered) {
    const RECT cases[] = {{5, 0, 5, 10}, {6, 0, 5, 10}, {0, 10, 5, 10}, {0, 11, 5, 10}};
    for (const RECT& r : cases) {
        HRGN rgn = CreateRectRgnIndirect(&r);
        ASSERT_NE(rgn, nullptr);
        RECT box{1, 1, 1, 1};
        EXPECT_EQ(GetRgnBox(rgn, &box), NULLREGION);
        EXPECT_TRUE(box == (RECT{0, 0, 0, 0}));
        HRGN ellipse = CreateEllipticRgnIndirect(&r);
        ASSERT_NE(ellipse, nullptr);
        EXPECT_EQ(GetRgnBox(ellipse, &box), NULLREGION);
        HRGN rounded = CreateRoundRectRgn(r.left, r.top, r.right, r.bottom, 2, 2);
        EXPECT_EQ(GetRgnBox(rounded, &box), NULLREGION);
        for (HRGN h : {rgn, ellipse, rounded}) DeleteObject(h);
    }
    HRGN rgn = CreateRectRgn(1, 2, 3, 4);
    EXPECT_TRUE(SetRectRgn(rgn, 9, 9, 3, 3));
    RECT box;
    EXPECT_EQ(GetRgnBox(rgn, &box), NULLREGION);
    EXPECT_TRUE(SetRectRgn(rgn, -3, -2, 4, 5));
    EXPECT_EQ(GetRgnBox(rgn, &box), SIMPLEREGION);
    EXPECT_TRUE(box == (RECT{-3, -2, 4, 5}));
    DeleteObject(rgn);
}

struct ShapeCase {
    const char* name;
    HRGN (*make)();
    std::vector<std::string> mask;
};

TEST(RegionShapes, CoverThePixelsWhoseCentresAreInside) {
    const ShapeCase cases[] = {
        {"ellipse 1x1", [] { return CreateEllipticRgn(0, 0, 1, 1); }, {"#"}},
        {"ellipse 3x3 is square", [] { return CreateEllipticRgn(0, 0, 3, 3); }, {"###", "###", "###"}},
        {"ellipse 4x4", [] { return CreateEllipticRgn(0, 0, 4, 4); }, {".##.", "####", "####", ".##."}},
        {"ellipse 5x5", [] { return CreateEllipticRgn(0, 0, 5, 5); },
         {".###.", "#####", "#####", "#####", ".###."}},
        {"ellipse 8x4", [] { return CreateEllipticRgn(0, 0, 8, 4); },
         {".######.", "########", "########", ".######."}},
        {"ellipse 10x10", [] { return CreateEllipticRgn(0, 0, 10, 10); },
         {"...####...", ".########.", ".########.", "##########", "##########", "##########", "##########",
          ".########.", ".########.", "...####..."}},
        {"round rect 8x6 corners 4x4", [] { return CreateRoundRectRgn(0, 0, 8, 6, 4, 4); },
         {".######.", "########", "########", "########", "########", ".######."}},
        {"round rect 12x8 corners 8x6", [] { return CreateRoundRectRgn(0, 0, 12, 8, 8, 6); },
         {"..########..", ".##########.", "############", "############", "############", "############",
          ".##########.", "..########.."}},
        {"round rect no rounding", [] { return CreateRoundRectRgn(0, 0, 3, 2, 0, 0); }, {"###", "###"}},
        {"triangle: left edges in, right edges out", [] {
             const POINT p[] = {{0, 0}, {4, 0}, {0, 4}};
             return CreatePolygonRgn(p, 3, ALTERNATE);
         },
         {"###.", "##..", "#...", "...."}},
        {"centre on a right edge is out", [] {
             const POINT p[] = {{0, 0}, {2, 2}, {0, 4}};
             return CreatePolygonRgn(p, 3, WINDING);
         },
         {"..", "#.", "#.", ".."}},
        {"centre on a left edge is in", [] {
             const POINT p[] = {{2, 0}, {0, 2}, {2, 4}};
             return CreatePolygonRgn(p, 3, WINDING);
         },
         {".#", "##", "##", ".#"}},
    };
    for (const auto& c : cases) {
        HRGN rgn = c.make();
        ASSERT_NE(rgn, nullptr) << c.name;
        const int h = static_cast<int>(c.mask.size()), w = static_cast<int>(c.mask[0].size());
        EXPECT_EQ(MaskOf(rgn, w + 2, h + 2, -1, -1), [&] {
            std::vector<std::string> framed(h + 2, std::string(w + 2, '.'));
            for (int y = 0; y < h; ++y) framed[y + 1].replace(1, w, c.mask[y]);
            return framed;
        }()) << c.name;
        auto object = platform::gdi::LookupRegion(rgn);
        EXPECT_TRUE(IsCanonical(object->region)) << c.name;
        DeleteObject(rgn);
    }
}

TEST(RegionShapes, AreIndependentOfTheirOrigin) {
    HRGN at0 = CreateEllipticRgn(0, 0, 7, 5), moved = CreateEllipticRgn(-30, 40, -23, 45);
    EXPECT_EQ(OffsetRgn(at0, -30, 40), COMPLEXREGION);
    EXPECT_TRUE(EqualRgn(at0, moved));
    HRGN rr0 = CreateRoundRectRgn(0, 0, 12, 8, 8, 6), rr = CreateRoundRectRgn(5, -9, 17, -1, -8, -6);
    EXPECT_EQ(OffsetRgn(rr0, 5, -9), COMPLEXREGION);
    EXPECT_TRUE(EqualRgn(rr0, rr));
    for (HRGN r : {at0, moved, rr0, rr}) DeleteObject(r);
}

TEST(RegionShapes, RoundRectWithFullCornersIsTheEllipse) {
    HRGN ellipse = CreateEllipticRgn(2, 3, 21, 14);
    HRGN full = CreateRoundRectRgn(2, 3, 21, 14, 19, 11);
    HRGN oversized = CreateRoundRectRgn(2, 3, 21, 14, 500, 500);
    EXPECT_TRUE(EqualRgn(ellipse, full));
    EXPECT_TRUE(EqualRgn(ellipse, oversized));
    for (HRGN r : {ellipse, full, oversized}) DeleteObject(r);
}

TEST(RegionShapes, PolygonRectangleEqualsRectRegionInEitherOrientation) {
    const POINT cw[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
    const POINT ccw[] = {{1, 1}, {1, 4}, {5, 4}, {5, 1}};
    HRGN rect = CreateRectRgn(1, 1, 5, 4);
    for (int mode : {ALTERNATE, WINDING}) {
        HRGN a = CreatePolygonRgn(cw, 4, mode), b = CreatePolygonRgn(ccw, 4, mode);
        EXPECT_TRUE(EqualRgn(a, rect));
        EXPECT_TRUE(EqualRgn(b, rect));
        DeleteObject(a);
        DeleteObject(b);
    }
    DeleteObject(rect);
}

TEST(RegionShapes, StarFillModes) {
    // A pentagram drawn point to point: its centre pentagon is crossed twice
    // (outside under ALTERNATE) but wound once (inside under WINDING).
    const POINT star[] = {{50, 0}, {79, 90}, {2, 35}, {97, 35}, {21, 90}};
    HRGN alternate = CreatePolygonRgn(star, 5, ALTERNATE);
    HRGN winding = CreatePolygonRgn(star, 5, WINDING);
    EXPECT_FALSE(PtInRegion(alternate, 50, 50));
    EXPECT_TRUE(PtInRegion(winding, 50, 50));
    for (POINT arm : {POINT{50, 10}, POINT{10, 37}, POINT{88, 37}, POINT{25, 82}, POINT{74, 82}}) {
        EXPECT_TRUE(PtInRegion(alternate, arm.x, arm.y)) << arm.x << "," << arm.y;
        EXPECT_TRUE(PtInRegion(winding, arm.x, arm.y)) << arm.x << "," << arm.y;
    }
    // WINDING adds exactly the centre pentagon to ALTERNATE.
    HRGN extra = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(extra, winding, alternate, RGN_DIFF), COMPLEXREGION);
    HRGN lost = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(lost, alternate, winding, RGN_DIFF), NULLREGION);
    RECT box;
    GetRgnBox(extra, &box);
    EXPECT_GE(box.left, 30);
    EXPECT_LE(box.right, 70);
    EXPECT_GE(box.top, 35);
    EXPECT_LE(box.bottom, 72);
    // Two separate polygons of one poly-polygon, one of them inside-out.
    const POINT two[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {10, 0}, {10, 4}, {14, 4}, {14, 0}};
    const INT counts[] = {4, 4};
    HRGN both = CreatePolyPolygonRgn(two, counts, 2, WINDING);
    EXPECT_EQ(Str(RectsOf(both)), "(0,0,4,4)(10,0,14,4)");
    for (HRGN r : {alternate, winding, extra, lost, both}) DeleteObject(r);
}

TEST(RegionData, LayoutAndRoundTrip) {
    HRGN rgn = RgnFromRects({{0, 0, 10, 10}});
    HRGN hole = CreateRectRgn(3, 3, 6, 6);
    CombineRgn(rgn, rgn, hole, RGN_DIFF);
    const DWORD size = GetRegionData(rgn, 0, nullptr);
    EXPECT_EQ(size, sizeof(RGNDATAHEADER) + 4 * sizeof(RECT));
    EXPECT_EQ(sizeof(RGNDATAHEADER), 32u);
    std::vector<unsigned char> buffer(size + 8);
    EXPECT_EQ(GetRegionData(rgn, size - 1, reinterpret_cast<RGNDATA*>(buffer.data())), 0u);
    EXPECT_EQ(GetRegionData(rgn, size + 8, reinterpret_cast<RGNDATA*>(buffer.data())), size + 8);
    const auto* data = reinterpret_cast<const RGNDATA*>(buffer.data());
    EXPECT_EQ(data->rdh.dwSize, 32u);
    EXPECT_EQ(data->rdh.iType, static_cast<DWORD>(RDH_RECTANGLES));
    EXPECT_EQ(data->rdh.nCount, 4u);
    EXPECT_EQ(data->rdh.nRgnSize, 4 * sizeof(RECT));
    EXPECT_TRUE(data->rdh.rcBound == (RECT{0, 0, 10, 10}));
    EXPECT_EQ(Str(RectsOf(rgn)), "(0,0,10,3)(0,3,3,6)(6,3,10,6)(0,6,10,10)");

    HRGN copy = ExtCreateRegion(nullptr, size, data);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(EqualRgn(copy, rgn));

    // An empty region is a bare header.
    HRGN empty = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetRegionData(empty, 0, nullptr), 32u);
    for (HRGN r : {rgn, hole, copy, empty}) DeleteObject(r);
}

TEST(RegionData, ExtCreateRegionTakesAnyRectanglesAndScales) {
    struct {
        RGNDATAHEADER rdh;
        RECT rects[3];
    } data{{32, RDH_RECTANGLES, 3, 0, {0, 0, 0, 0}}, {{4, 0, 8, 2}, {0, 0, 5, 2}, {9, 9, 9, 12}}};
    HRGN merged = ExtCreateRegion(nullptr, sizeof data, reinterpret_cast<const RGNDATA*>(&data));
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(Str(RectsOf(merged)), "(0,0,8,2)");

    const XFORM scale{2.0f, 0.0f, 0.0f, 3.0f, 10.0f, -5.0f};
    HRGN scaled = ExtCreateRegion(&scale, sizeof data, reinterpret_cast<const RGNDATA*>(&data));
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(Str(RectsOf(scaled)), "(10,-5,26,1)");
    const XFORM mirror{-1.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f};
    HRGN mirrored = ExtCreateRegion(&mirror, sizeof data, reinterpret_cast<const RGNDATA*>(&data));
    ASSERT_NE(mirrored, nullptr);
    EXPECT_EQ(Str(RectsOf(mirrored)), "(-8,0,0,1)");

    const XFORM rotate{0.0f, 1.0f, -1.0f, 0.0f, 0.0f, 0.0f};
    SetLastError(0);
    EXPECT_EQ(ExtCreateRegion(&rotate, sizeof data, reinterpret_cast<const RGNDATA*>(&data)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    auto bad = data;
    bad.rdh.iType = 0;
    EXPECT_EQ(ExtCreateRegion(nullptr, sizeof bad, reinterpret_cast<const RGNDATA*>(&bad)), nullptr);
    bad = data;
    bad.rdh.dwSize = 16;
    EXPECT_EQ(ExtCreateRegion(nullptr, sizeof bad, reinterpret_cast<const RGNDATA*>(&bad)), nullptr);
    bad = data;
    bad.rdh.nCount = 1000000;  // promises more rectangles than the buffer holds
    EXPECT_EQ(ExtCreateRegion(nullptr, sizeof bad, reinterpret_cast<const RGNDATA*>(&bad)), nullptr);
    EXPECT_EQ(ExtCreateRegion(nullptr, sizeof data - 1, reinterpret_cast<const RGNDATA*>(&data)), nullptr);
    EXPECT_EQ(ExtCreateRegion(nullptr, sizeof data, nullptr), nullptr);
    for (HRGN r : {merged, scaled, mirrored}) DeleteObject(r);
}

TEST(RegionOffset, MovesAndRefusesToOverflow) {
    HRGN rgn = RgnFromRects({{0, 0, 4, 4}, {2, 2, 8, 8}});
    const auto before = RectsOf(rgn);
    EXPECT_EQ(OffsetRgn(rgn, 10, -20), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(rgn, 10, -20));
    EXPECT_FALSE(PtInRegion(rgn, 0, 0));
    EXPECT_EQ(OffsetRgn(rgn, -10, 20), COMPLEXREGION);
    EXPECT_EQ(Str(RectsOf(rgn)), Str(before));

    EXPECT_EQ(OffsetRgn(rgn, 0x7ffffff8, 0), ERROR);
    EXPECT_EQ(OffsetRgn(rgn, 0, -0x7fffffff - 1), COMPLEXREGION);  // top 0 + INT_MIN still fits
    EXPECT_EQ(OffsetRgn(rgn, 0, -1), ERROR);
    EXPECT_EQ(OffsetRgn(rgn, 0, 0x7fffffff), COMPLEXREGION);
    EXPECT_EQ(OffsetRgn(rgn, 0, 1), COMPLEXREGION);
    EXPECT_EQ(Str(RectsOf(rgn)), Str(before));

    HRGN empty = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(OffsetRgn(empty, 0x7fffffff, 0x7fffffff), NULLREGION);
    DeleteObject(rgn);
    DeleteObject(empty);
}

TEST(RegionQueries, PointsAndRectangles) {
    HRGN rgn = RgnFromRects({{0, 0, 10, 3}, {0, 3, 3, 6}, {6, 3, 10, 6}});
    struct {
        int x, y;
        BOOL in;
    } points[] = {{0, 0, TRUE}, {9, 2, TRUE}, {10, 0, FALSE}, {0, 3, TRUE}, {3, 3, FALSE},
                  {5, 5, FALSE}, {6, 5, TRUE}, {9, 6, FALSE}, {-1, 0, FALSE}};
    for (const auto& p : points) EXPECT_EQ(PtInRegion(rgn, p.x, p.y), p.in) << p.x << "," << p.y;
    struct {
        RECT r;
        BOOL in;
    } rects[] = {{{3, 3, 6, 6}, FALSE}, {{3, 3, 7, 6}, TRUE}, {{6, 6, 3, 3}, FALSE}, {{7, 6, 3, 3}, TRUE},
                 {{10, 0, 20, 20}, FALSE}, {{2, 5, 2, 6}, FALSE}, {{-5, -5, 1, 1}, TRUE}};
    for (const auto& c : rects) EXPECT_EQ(RectInRegion(rgn, &c.r), c.in) << Str({c.r});
    DeleteObject(rgn);
}

TEST(RegionHandles, BadAndForeignHandlesFail) {
    class NotARegion : public platform::gdi::GdiObject {
    public:
        DWORD ObjectType() const override { return OBJ_PEN; }
    };
    HRGN foreign = static_cast<HRGN>(platform::gdi::InsertGdiObject(std::make_shared<NotARegion>()));
    HRGN deleted = CreateRectRgn(0, 0, 1, 1);
    ASSERT_TRUE(DeleteObject(deleted));
    HRGN good = CreateRectRgn(0, 0, 5, 5);
    RECT r{0, 0, 1, 1};
    for (HRGN bad : {HRGN{}, reinterpret_cast<HRGN>(0x1234), foreign, deleted}) {
        auto expectInvalid = [](const char* call) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE)) << call;
            SetLastError(0);
        };
        SetLastError(0);
        EXPECT_EQ(CombineRgn(bad, good, good, RGN_OR), ERROR);
        expectInvalid("CombineRgn dst");
        EXPECT_EQ(CombineRgn(good, bad, good, RGN_OR), ERROR);
        expectInvalid("CombineRgn src1");
        EXPECT_EQ(CombineRgn(good, good, bad, RGN_AND), ERROR);
        expectInvalid("CombineRgn src2");
        EXPECT_EQ(OffsetRgn(bad, 1, 1), ERROR);
        expectInvalid("OffsetRgn");
        EXPECT_FALSE(SetRectRgn(bad, 0, 0, 1, 1));
        expectInvalid("SetRectRgn");
        EXPECT_FALSE(PtInRegion(bad, 0, 0));
        expectInvalid("PtInRegion");
        EXPECT_FALSE(RectInRegion(bad, &r));
        expectInvalid("RectInRegion");
        EXPECT_EQ(GetRgnBox(bad, &r), ERROR);
        expectInvalid("GetRgnBox");
        EXPECT_FALSE(EqualRgn(bad, good));
        expectInvalid("EqualRgn");
        EXPECT_EQ(GetRegionData(bad, 0, nullptr), 0u);
        expectInvalid("GetRegionData");
    }
    // RGN_COPY ignores the second source.
    HRGN dst = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(dst, good, nullptr, RGN_COPY), SIMPLEREGION);
    EXPECT_EQ(CombineRgn(dst, good, good, 0), ERROR);
    EXPECT_EQ(CombineRgn(dst, good, good, 6), ERROR);
    EXPECT_EQ(GetObjectType(good), static_cast<DWORD>(OBJ_REGION));
    char buffer[64];
    EXPECT_EQ(GetObject(good, sizeof buffer, buffer), 0);

    const POINT pts[] = {{0, 0}, {4, 0}, {0, 4}};
    const INT zero[] = {3, 1};
    EXPECT_EQ(CreatePolygonRgn(pts, 3, 0), nullptr);
    EXPECT_EQ(CreatePolygonRgn(pts, 1, WINDING), nullptr);
    EXPECT_EQ(CreatePolygonRgn(nullptr, 3, WINDING), nullptr);
    EXPECT_EQ(CreatePolyPolygonRgn(pts, zero, 2, WINDING), nullptr);
    EXPECT_EQ(CreatePolyPolygonRgn(pts, zero, 0, WINDING), nullptr);
    EXPECT_EQ(CreateRectRgnIndirect(nullptr), nullptr);
    for (HRGN h : {HRGN(foreign), good, dst}) DeleteObject(h);
}

// Random combine sequences on a small grid, checked pixel by pixel against
// a bitmap, together with the band form and the engine's row and clip
// queries.
TEST(RegionModel, RandomCombinesMatchABitmap) {
    constexpr int W = 48, H = 40;
    using Bitmap = std::vector<std::vector<bool>>;
    std::mt19937 rng(20260112);
    auto randomRect = [&] {
        std::uniform_int_distribution<int> x(-4, W + 4), y(-4, H + 4);
        int x0 = x(rng), x1 = x(rng), y0 = y(rng), y1 = y(rng);
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
        return RECT{x0, y0, x1, y1};
    };
    auto paint = [&](const RECT& r) {
        Bitmap b(H, std::vector<bool>(W, false));
        for (int y = std::max(0, int(r.top)); y < std::min(H, int(r.bottom)); ++y)
            for (int x = std::max(0, int(r.left)); x < std::min(W, int(r.right)); ++x) b[y][x] = true;
        return b;
    };
    // Everything stays inside the grid: the random rectangles are clipped
    // to it before they take part.
    const Region grid(0, 0, W, H);
    for (int sequence = 0; sequence < 40; ++sequence) {
        Region region;
        Bitmap model(H, std::vector<bool>(W, false));
        for (int step = 0; step < 25; ++step) {
            const RECT r = randomRect();
            const Region operand = Region::Combine(Region(r), grid, RegionOp::And);
            const Bitmap painted = paint(r);
            const RegionOp op = static_cast<RegionOp>(std::uniform_int_distribution<int>(0, 3)(rng));
            region = Region::Combine(region, operand, op);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const bool a = model[y][x], b = painted[y][x];
                    switch (op) {
                        case RegionOp::And: model[y][x] = a && b; break;
                        case RegionOp::Or: model[y][x] = a || b; break;
                        case RegionOp::Xor: model[y][x] = a != b; break;
                        case RegionOp::Diff: model[y][x] = a && !b; break;
                    }
                }
            ASSERT_TRUE(IsCanonical(region)) << "sequence " << sequence << " step " << step;
            Bitmap fromRects(H, std::vector<bool>(W, false));
            for (const RECT& rc : region.Rects())
                for (LONG y = rc.top; y < rc.bottom; ++y)
                    for (LONG x = rc.left; x < rc.right; ++x) fromRects[y][x] = true;
            ASSERT_EQ(fromRects, model) << "sequence " << sequence << " step " << step;

            // Point, row and clip queries agree with the model.
            const RECT probe = randomRect();
            const Bitmap probePixels = paint(probe);
            bool anyInProbe = false;
            Bitmap clipped(H, std::vector<bool>(W, false));
            std::vector<RECT> parts;
            region.ClipRect(probe, parts);
            for (const RECT& rc : parts)
                for (LONG y = rc.top; y < rc.bottom; ++y)
                    for (LONG x = rc.left; x < rc.right; ++x) clipped[y][x] = true;
            for (int y = 0; y < H; ++y) {
                std::vector<bool> row(W, false);
                LONG lastRight = -1000;
                region.ForEachSpanInRow(y, probe.left, probe.right, [&](LONG l, LONG r2) {
                    EXPECT_GT(l, lastRight);
                    EXPECT_LT(l, r2);
                    lastRight = r2;
                    for (LONG x = l; x < r2; ++x) row[x] = true;
                });
                for (int x = 0; x < W; ++x) {
                    ASSERT_EQ(region.Contains(x, y), model[y][x]);
                    const bool inProbeRow = x >= probe.left && x < probe.right;
                    ASSERT_EQ(row[x], model[y][x] && inProbeRow) << x << "," << y;
                    ASSERT_EQ(clipped[y][x], model[y][x] && probePixels[y][x]) << x << "," << y;
                    anyInProbe = anyInProbe || (model[y][x] && probePixels[y][x]);
                }
            }
            ASSERT_EQ(region.Intersects(probe), anyInProbe);
            // Rebuilding from the rectangles gives the same canonical list.
            ASSERT_TRUE(Region::FromRects(region.Rects().data(), region.RectCount()) == region);
        }
    }
}
