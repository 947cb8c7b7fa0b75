// SetPixel and GetPixel on DIB sections of every depth: SetPixel returns
// the colour the surface stores; pixels outside the surface or the clip
// region read CLR_INVALID.
#include "DrawTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

using drawtest::Canvas;

TEST(DrawPixel, RoundTripOnEveryDepth) {
    const RGBQUAD mono[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    const RGBQUAD four[3] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {0, 200, 0, 0}};     // black, white, green
    const RGBQUAD eight[2] = {{255, 0, 0, 0}, {0, 0, 255, 0}};                       // blue, red
    struct Case {
        int bpp;
        const RGBQUAD* colors;
        int count;
        COLORREF set;
        COLORREF expected;  // CLR_INVALID: within 8 per channel of `set`
    } cases[] = {
        {1, mono, 2, RGB(200, 30, 60), RGB(0, 0, 0)},
        {1, mono, 2, RGB(200, 230, 160), RGB(255, 255, 255)},
        {4, four, 3, RGB(20, 180, 40), RGB(0, 200, 0)},
        {8, eight, 2, RGB(200, 30, 60), RGB(255, 0, 0)},
        {16, nullptr, 0, RGB(13, 200, 255), CLR_INVALID},
        {24, nullptr, 0, RGB(13, 200, 255), RGB(13, 200, 255)},
        {32, nullptr, 0, RGB(13, 200, 255), RGB(13, 200, 255)},
    };
    for (const Case& k : cases) {
        Canvas c(5, 4, k.bpp, k.colors, k.count);
        ASSERT_TRUE(c.Valid()) << k.bpp;
        const COLORREF set = SetPixel(c.dc(), 2, 1, k.set);
        EXPECT_EQ(GetPixel(c.dc(), 2, 1), set) << k.bpp;
        if (k.expected != CLR_INVALID) {
            EXPECT_EQ(set, k.expected) << k.bpp;
        } else {
            EXPECT_LE(std::abs(GetRValue(set) - GetRValue(k.set)), 8) << k.bpp;
            EXPECT_LE(std::abs(GetGValue(set) - GetGValue(k.set)), 8) << k.bpp;
            EXPECT_LE(std::abs(GetBValue(set) - GetBValue(k.set)), 8) << k.bpp;
        }
        EXPECT_TRUE(SetPixelV(c.dc(), 0, 0, k.set)) << k.bpp;
        EXPECT_EQ(GetPixel(c.dc(), 0, 0), set) << k.bpp;
    }
}

TEST(DrawPixel, OutsideTheSurfaceOrTheClip) {
    Canvas c(5, 4);
    EXPECT_EQ(GetPixel(c.dc(), 5, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(c.dc(), -1, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(c.dc(), 0, 4, RGB(1, 2, 3)), CLR_INVALID);
    IntersectClipRect(c.dc(), 1, 1, 3, 3);
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(c.dc(), 3, 1, RGB(1, 2, 3)), CLR_INVALID);
    EXPECT_FALSE(SetPixelV(c.dc(), 3, 1, RGB(1, 2, 3)));
    EXPECT_EQ(SetPixel(c.dc(), 2, 2, RGB(1, 2, 3)), RGB(1, 2, 3));
    SelectClipRgn(c.dc(), nullptr);
    EXPECT_EQ(GetPixel(c.dc(), 3, 1), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(c.dc(), 2, 2), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(reinterpret_cast<HDC>(0x7777), 0, 0), CLR_INVALID);
}

TEST(DrawPixel, MappedCoordinates) {
    Canvas c(8, 8);
    SetMapMode(c.dc(), MM_ANISOTROPIC);
    SetWindowExtEx(c.dc(), 1, 1, nullptr);
    SetViewportExtEx(c.dc(), 2, 2, nullptr);
    SetPixel(c.dc(), 3, 2, RGB(0, 0, 0));
    SetMapMode(c.dc(), MM_TEXT);
    EXPECT_EQ(GetPixel(c.dc(), 6, 4), RGB(0, 0, 0));
    EXPECT_EQ(c.Inked().size(), 1u);
}
