#include "TestImages.h"
#include "uisupport_test_resource.h"

#include <uisupport/TransparentDIBSection.h>

#include <gtest/gtest.h>

using uisupport_test::MakeBitmap;
using uisupport_test::Target;

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kGround = RGB(0, 200, 0);
constexpr COLORREF kAbsent = RGB(1, 1, 1);  // a key colour no test image holds

std::unique_ptr<CTransparentDIBSection> Image(int width, int height, const std::function<COLORREF(int, int)>& colour,
                                              COLORREF transparent) {
    auto image = std::make_unique<CTransparentDIBSection>();
    image->Attach(MakeBitmap(width, height, colour));
    image->SetTransparentColor(transparent);
    return image;
}

}  // namespace

TEST(TransparentDraw, KeyColourShowsTheGroundThrough) {
    struct Case {
        const char* what;
        COLORREF transparent;
        bool magentaShows;
    };
    const Case cases[] = {
        {"-2 takes the top-left pixel", CTransparentDIBSection::TopLeftPixel, false},
        {"an explicit colour", kMagenta, false},
        {"-1 draws every pixel", CTransparentDIBSection::NoTransparency, true},
    };
    for (const Case& c : cases) {
        CTransparentDIBSection image;
        image.LoadFromResource(CWindowsResource(::GetModuleHandleA(nullptr), IDR_KEY_PNG, "PNG"), c.transparent, 0);
        Target target(4, 4, kGround);
        ASSERT_TRUE(image.Draw(target.DC(), CRect(0, 0, 4, 4))) << c.what;
        EXPECT_EQ(target.At(0, 0), c.magentaShows ? kMagenta : kGround) << c.what;
        EXPECT_EQ(target.At(3, 2), c.magentaShows ? kMagenta : kGround) << c.what;
        EXPECT_EQ(target.At(1, 1), RGB(0, 0, 128)) << c.what;
        EXPECT_EQ(target.At(2, 2), RGB(0, 128, 0)) << c.what;
    }
}

TEST(TransparentDraw, GhostMakesEveryOtherOpaquePixelTransparent) {
    const auto blue = [](int, int) { return RGB(0, 0, 255); };
    auto image = Image(8, 8, blue, kAbsent);
    Target ghosted(8, 8, kGround);
    ASSERT_TRUE(image->Draw(ghosted.DC(), CRect(0, 0, 8, 8), TRUE));
    EXPECT_EQ(ghosted.Count(RGB(0, 0, 255), CRect(0, 0, 8, 8)), 32);
    EXPECT_EQ(ghosted.Count(kGround, CRect(0, 0, 8, 8)), 32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x + 1 < 8; ++x) EXPECT_NE(ghosted.At(x, y), ghosted.At(x + 1, y)) << x << "," << y;
    EXPECT_NE(ghosted.At(0, 0), ghosted.At(0, 1));

    // Without a transparent colour the flag changes nothing.
    auto opaque = Image(8, 8, blue, CTransparentDIBSection::NoTransparency);
    Target plain(8, 8, kGround);
    ASSERT_TRUE(opaque->Draw(plain.DC(), CRect(0, 0, 8, 8), TRUE));
    EXPECT_EQ(plain.Count(RGB(0, 0, 255), CRect(0, 0, 8, 8)), 64);
}

TEST(TransparentDraw, StretchDrawAndAnEmptyImage) {
    // Left half red, right half blue: the right half stretched over 8 x 4.
    auto image = Image(4, 2, [](int x, int) { return x < 2 ? RGB(255, 0, 0) : RGB(0, 0, 255); }, kAbsent);
    Target target(8, 4, kGround);
    ASSERT_TRUE(image->StretchDraw(target.DC(), CRect(0, 0, 8, 4), CRect(2, 0, 4, 2)));
    EXPECT_EQ(target.Count(RGB(0, 0, 255), CRect(0, 0, 8, 4)), 32);

    CTransparentDIBSection empty;
    EXPECT_EQ(empty.GetSize(), CSize(0, 0));
    EXPECT_FALSE(empty.Draw(target.DC(), CRect(0, 0, 8, 4)));
    EXPECT_TRUE(empty.DrawTiled(target.DC(), CRect(0, 0, 8, 4)));
    empty.DrawNineGrid(target.DC(), CRect(0, 0, 8, 4));
    EXPECT_EQ(target.Count(RGB(0, 0, 255), CRect(0, 0, 8, 4)), 32);
}

// A 30 x 30 image whose nine 10 x 10 cells have colours of their own, each
// with a marker pixel at its top-left, so that tiles can be counted.
namespace {

constexpr COLORREF kMarker = RGB(255, 255, 255);

COLORREF CellColour(int col, int row) {
    return RGB(40 + 60 * col, 40 + 60 * row, 100);
}

COLORREF NineGridPixel(int x, int y) {
    if (x % 10 == 0 && y % 10 == 0) return kMarker;
    return CellColour(x / 10, y / 10);
}

}  // namespace

TEST(NineGrid, CornersKeepTheirSizeAndEdgesAndCentreAreTiled) {
    auto image = Image(30, 30, NineGridPixel, kAbsent);
    Target target(100, 100, kGround);
    image->DrawNineGrid(target.DC(), CRect(0, 0, 100, 100));

    struct Cell {
        const char* what;
        CRect area;
        int col, row;
        int tiles;
    };
    const Cell cells[] = {
        {"top-left", CRect(0, 0, 10, 10), 0, 0, 1},       {"top edge", CRect(10, 0, 90, 10), 1, 0, 8},
        {"top-right", CRect(90, 0, 100, 10), 2, 0, 1},    {"left edge", CRect(0, 10, 10, 90), 0, 1, 8},
        {"centre", CRect(10, 10, 90, 90), 1, 1, 64},      {"right edge", CRect(90, 10, 100, 90), 2, 1, 8},
        {"bottom-left", CRect(0, 90, 10, 100), 0, 2, 1},  {"bottom edge", CRect(10, 90, 90, 100), 1, 2, 8},
        {"bottom-right", CRect(90, 90, 100, 100), 2, 2, 1},
    };
    for (const Cell& c : cells) {
        EXPECT_EQ(target.Count(kMarker, c.area), c.tiles) << c.what;
        EXPECT_EQ(target.Count(CellColour(c.col, c.row), c.area), c.area.Width() * c.area.Height() - c.tiles)
            << c.what;
        EXPECT_EQ(target.At(c.area.left, c.area.top), kMarker) << c.what << ": a tile starts at the cell's corner";
    }
}

TEST(NineGrid, TooSmallADestinationOverlapsTheCornersAndDrawsNoEdges) {
    auto image = Image(30, 30, NineGridPixel, kAbsent);
    Target target(16, 16, kGround);
    image->DrawNineGrid(target.DC(), CRect(0, 0, 16, 16));
    // The right and bottom corners start at 6, drawn over the left ones.
    EXPECT_EQ(target.At(5, 1), CellColour(0, 0));
    EXPECT_EQ(target.At(6, 0), kMarker);
    EXPECT_EQ(target.At(7, 1), CellColour(2, 0));
    EXPECT_EQ(target.At(1, 7), CellColour(0, 2));
    EXPECT_EQ(target.At(7, 7), CellColour(2, 2));
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            if (col == 1 || row == 1) {
                EXPECT_EQ(target.Count(CellColour(col, row), CRect(0, 0, 16, 16)), 0);
            }
    EXPECT_EQ(target.Count(kGround, CRect(0, 0, 16, 16)), 0);
}

TEST(NineGrid, SplitsOddSizesWithTheRemainderInTheLastCell) {
    // 10 pixels split 3, 3, 4: columns of colour by source cell.
    auto image = Image(10, 10, [](int x, int y) { return CellColour(x < 3 ? 0 : x < 6 ? 1 : 2, y < 3 ? 0 : y < 6 ? 1 : 2); },
              kAbsent);
    Target target(10, 10, kGround);
    image->DrawNineGrid(target.DC(), CRect(0, 0, 10, 10));
    EXPECT_EQ(target.At(2, 2), CellColour(0, 0));
    EXPECT_EQ(target.At(3, 2), CellColour(1, 0));
    EXPECT_EQ(target.At(6, 6), CellColour(2, 2));
    EXPECT_EQ(target.At(5, 9), CellColour(1, 2));
}

TEST(Tiled, RepeatsFromTheCornerAndClipsTheLastColumnAndRow) {
    // 40 x 30 with a marker at its top-left and a second one at (19, 9).
    const auto pixel = [](int x, int y) {
        if (x == 0 && y == 0) return kMarker;
        if (x == 19 && y == 9) return RGB(0, 0, 0);
        return RGB(100, 100, 200);
    };
    auto image = Image(40, 30, pixel, kAbsent);
    Target target(110, 80, kGround);
    ASSERT_TRUE(image->DrawTiled(target.DC(), CRect(0, 0, 100, 70)));
    for (int x : {0, 40, 80})
        for (int y : {0, 30, 60}) EXPECT_EQ(target.At(x, y), kMarker) << x << "," << y;
    EXPECT_EQ(target.Count(kMarker, CRect(0, 0, 110, 80)), 9);
    // The clipped tiles show the image's own top-left part, unscaled.
    EXPECT_EQ(target.At(99, 69), RGB(0, 0, 0));
    EXPECT_EQ(target.Count(RGB(0, 0, 0), CRect(0, 0, 110, 80)), 9);
    EXPECT_EQ(target.Count(kGround, CRect(0, 0, 100, 70)), 0);
    EXPECT_EQ(target.Count(kGround, CRect(100, 0, 110, 80)), 10 * 80);
    EXPECT_EQ(target.Count(kGround, CRect(0, 70, 100, 80)), 100 * 10);
}

TEST(ImageListCopy, LoadingTwiceReplacesTheFirstImage) {
    HBITMAP strip = MakeBitmap(48, 16, [](int x, int) {
        return x < 16 ? RGB(255, 0, 0) : x < 32 ? RGB(0, 255, 0) : RGB(0, 0, 255);
    });
    CImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR24, 3, 0));
    ASSERT_EQ(::ImageList_Add(list.GetSafeHandle(), strip, nullptr), 0);
    ::DeleteObject(strip);

    CTransparentDIBSection image;
    image.LoadFromImageList(nullptr, &list, 0);
    EXPECT_EQ(image.GetSize(), CSize(16, 16));
    EXPECT_EQ(image.GetPixel(5, 5), RGB(255, 0, 0));
    const HBITMAP first = image.Detach();
    image.Attach(first);
    image.LoadFromImageList(nullptr, &list, 2);
    EXPECT_EQ(image.GetPixel(5, 5), RGB(0, 0, 255));
    EXPECT_EQ(::GetObjectType(first), 0u) << "the first bitmap is deleted";

    image.LoadFromImageList(nullptr, &list, 9);
    EXPECT_EQ(image.GetSize(), CSize(0, 0)) << "an index outside the list leaves the image empty";
}
