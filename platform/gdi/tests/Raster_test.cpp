// Raster operations and the blit engine on small pictures with exact pixels.
#include <platform/gdi/Raster.h>

#include <climits>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

using namespace platform::gdi;

namespace {

const RECT kAll{0, 0, 1 << 20, 1 << 20};

// A picture whose pixels are given row by row as stored values.
OwnedPixels Picture(int bpp, int width, int height, std::vector<DWORD> values, const std::vector<RGBQUAD>& colors = {}) {
    OwnedPixels p(width, height, bpp, colors.empty() ? nullptr : colors.data(), static_cast<int>(colors.size()));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!values.empty()) p.View().SetRaw(x, y, values[static_cast<std::size_t>(y) * width + x]);
    return p;
}

std::vector<DWORD> Values(const PixelBuffer& p) {
    std::vector<DWORD> out;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) out.push_back(p.GetRaw(x, y));
    return out;
}

// Bit i of each of these words carries P, S and D of truth-table row i.
constexpr DWORD kD = 0xAA, kS = 0xCC, kP = 0xF0;

TEST(Rop3, EveryCodeFollowsItsTruthTableOnWords) {
    for (int index = 0; index < 256; ++index)
        EXPECT_EQ(ApplyRop3(static_cast<BYTE>(index), kD, kS, kP) & 0xFF, static_cast<DWORD>(index)) << index;
}

// The same truth table drawn through the blit engine: a destination, source
// and pattern of eight pixels, one per (P, S, D) row, each pixel all zeros
// or all ones; monochrome and 32 bpp take different paths.
TEST(Rop3, EveryCodeFollowsItsTruthTableOnPixels) {
    for (int bpp : {1, 32}) {
        const DWORD one = bpp == 1 ? 1u : 0xFFFFFFu;
        std::vector<DWORD> d, s, p;
        for (int i = 0; i < 8; ++i) {
            d.push_back((i & 1) ? one : 0);
            s.push_back(((i >> 1) & 1) ? one : 0);
            p.push_back(((i >> 2) & 1) ? one : 0);
        }
        OwnedPixels src = Picture(bpp, 8, 1, s), pattern = Picture(bpp, 8, 1, p);
        for (int index = 0; index < 256; ++index) {
            OwnedPixels dst = Picture(bpp, 8, 1, d);
            BlitPattern brush;
            brush.bits = &pattern.View();
            DWORD rop = static_cast<DWORD>(index) << 16;
            ASSERT_TRUE(BitBltPixels(dst.View(), RECT{0, 0, 8, 1}, &src.View(), POINT{0, 0}, brush, rop, BlitColors{},
                                     {&kAll, 1}));
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(dst.View().GetRaw(i, 0) & one, ((index >> i) & 1) ? one : 0u) << bpp << " " << index;
        }
    }
}

TEST(Rop3, NamedCodesAreTheirDocumentedFunctions) {
    struct Case {
        DWORD rop;
        std::function<DWORD(DWORD, DWORD, DWORD)> f;  // (d, s, p)
    } cases[] = {
        {SRCCOPY, [](DWORD, DWORD s, DWORD) { return s; }},
        {SRCPAINT, [](DWORD d, DWORD s, DWORD) { return d | s; }},
        {SRCAND, [](DWORD d, DWORD s, DWORD) { return d & s; }},
        {SRCINVERT, [](DWORD d, DWORD s, DWORD) { return d ^ s; }},
        {SRCERASE, [](DWORD d, DWORD s, DWORD) { return s & ~d; }},
        {NOTSRCCOPY, [](DWORD, DWORD s, DWORD) { return ~s; }},
        {NOTSRCERASE, [](DWORD d, DWORD s, DWORD) { return ~(d | s); }},
        {MERGECOPY, [](DWORD, DWORD s, DWORD p) { return p & s; }},
        {MERGEPAINT, [](DWORD d, DWORD s, DWORD) { return ~s | d; }},
        {PATCOPY, [](DWORD, DWORD, DWORD p) { return p; }},
        {PATPAINT, [](DWORD d, DWORD s, DWORD p) { return p | ~s | d; }},
        {PATINVERT, [](DWORD d, DWORD, DWORD p) { return p ^ d; }},
        {DSTINVERT, [](DWORD d, DWORD, DWORD) { return ~d; }},
        {BLACKNESS, [](DWORD, DWORD, DWORD) { return 0u; }},
        {WHITENESS, [](DWORD, DWORD, DWORD) { return 0xFFFFFFFFu; }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyRop3(Rop3Index(c.rop), kD, kS, kP) & 0xFF, c.f(kD, kS, kP) & 0xFF) << std::hex << c.rop;
    EXPECT_EQ(MAKEROP4(SRCCOPY, PATCOPY), 0xF0CC0020u);
    EXPECT_FALSE(Rop3UsesSource(Rop3Index(PATINVERT)));
    EXPECT_TRUE(Rop3UsesSource(Rop3Index(MERGECOPY)));
    EXPECT_FALSE(Rop3UsesPattern(Rop3Index(SRCCOPY)));
}

TEST(Rop2, EveryModeIsItsDocumentedFunction) {
    const DWORD pen = 0xC, d = 0xA;  // bit i: pen = i >> 1, destination = i & 1
    struct Case {
        int mode;
        DWORD expected;
    } cases[] = {
        {R2_BLACK, 0},           {R2_NOTMERGEPEN, ~(pen | d)}, {R2_MASKNOTPEN, ~pen & d}, {R2_NOTCOPYPEN, ~pen},
        {R2_MASKPENNOT, pen & ~d}, {R2_NOT, ~d},               {R2_XORPEN, pen ^ d},      {R2_NOTMASKPEN, ~(pen & d)},
        {R2_MASKPEN, pen & d},   {R2_NOTXORPEN, ~(pen ^ d)},   {R2_NOP, d},               {R2_MERGENOTPEN, ~pen | d},
        {R2_COPYPEN, pen},       {R2_MERGEPENNOT, pen | ~d},   {R2_MERGEPEN, pen | d},    {R2_WHITE, 0xF},
    };
    for (const Case& c : cases) EXPECT_EQ(ApplyRop2(c.mode, pen, d) & 0xF, c.expected & 0xF) << c.mode;
    EXPECT_EQ(ApplyRop2(0, pen, d), d);
}

TEST(BitBlt, MonochromeAndColourConvertWithTheContextColours) {
    BlitColors colors;
    colors.textColor = RGB(255, 0, 0);
    colors.backgroundColor = RGB(0, 0, 255);
    colors.sourceBackground = RGB(0, 255, 0);
    // Monochrome to colour: 0 bits take the text colour, 1 bits the background.
    OwnedPixels mono = Picture(1, 2, 1, {0, 1});
    OwnedPixels colour = Picture(32, 2, 1, {0, 0});
    ASSERT_TRUE(BitBltPixels(colour.View(), RECT{0, 0, 2, 1}, &mono.View(), POINT{0, 0}, {}, SRCCOPY, colors,
                             {&kAll, 1}));
    EXPECT_EQ(Values(colour.View()), (std::vector<DWORD>{0xFF0000, 0x0000FF}));
    // Colour to monochrome: the source background becomes 1, the rest 0.
    OwnedPixels source = Picture(32, 3, 1, {0x00FF00, 0xFFFFFF, 0x000000});
    OwnedPixels out = Picture(1, 3, 1, {});
    ASSERT_TRUE(BitBltPixels(out.View(), RECT{0, 0, 3, 1}, &source.View(), POINT{0, 0}, {}, SRCCOPY, colors,
                             {&kAll, 1}));
    EXPECT_EQ(Values(out.View()), (std::vector<DWORD>{1, 0, 0}));
}

TEST(BitBlt, OverlappingCopiesReadTheSourceFirst) {
    for (int bpp : {32, 8, 4}) {
        OwnedPixels p = Picture(bpp, 4, 2, {1, 2, 3, 4, 5, 6, 7, 8});
        // Right by one within the same picture.
        ASSERT_TRUE(BitBltPixels(p.View(), RECT{1, 0, 4, 2}, &p.View(), POINT{0, 0}, {}, SRCCOPY, {}, {&kAll, 1}));
        EXPECT_EQ(Values(p.View()), (std::vector<DWORD>{1, 1, 2, 3, 5, 5, 6, 7})) << bpp;
        // Up by one, left by one.
        ASSERT_TRUE(BitBltPixels(p.View(), RECT{0, 0, 3, 1}, &p.View(), POINT{1, 1}, {}, SRCCOPY, {}, {&kAll, 1}));
        EXPECT_EQ(Values(p.View()), (std::vector<DWORD>{5, 6, 7, 3, 5, 5, 6, 7})) << bpp;
    }
}

TEST(BitBlt, ClipsToTheClipListAndTheSource) {
    OwnedPixels dst = Picture(8, 4, 1, {0, 0, 0, 0});
    OwnedPixels src = Picture(8, 3, 1, {9, 9, 9});
    const RECT clip[] = {{0, 0, 1, 1}, {2, 0, 4, 1}};
    ASSERT_TRUE(BitBltPixels(dst.View(), RECT{0, 0, 4, 1}, &src.View(), POINT{0, 0}, {}, SRCCOPY, {}, clip));
    // Column 1 is clipped away, column 3 has no source pixel.
    EXPECT_EQ(Values(dst.View()), (std::vector<DWORD>{9, 0, 9, 0}));
    EXPECT_TRUE(BitBltPixels(dst.View(), RECT{0, 0, 4, 1}, &src.View(), POINT{0, 0}, {}, WHITENESS, {}, {}));
    EXPECT_EQ(Values(dst.View()), (std::vector<DWORD>{9, 0, 9, 0}));
    EXPECT_FALSE(BitBltPixels(dst.View(), RECT{0, 0, 4, 1}, nullptr, POINT{0, 0}, {}, SRCCOPY, {}, {&kAll, 1}));
}

TEST(PatBlt, SolidAndPatternBrushes) {
    OwnedPixels dst = Picture(32, 3, 2, {0, 0, 0, 0, 0, 0x0000FF});
    BlitPattern solid;
    solid.color = RGB(0, 0, 255);
    ASSERT_TRUE(PatBltPixels(dst.View(), RECT{0, 0, 2, 1}, solid, PATCOPY, {}, {&kAll, 1}));
    ASSERT_TRUE(PatBltPixels(dst.View(), RECT{2, 1, 3, 2}, solid, PATINVERT, {}, {&kAll, 1}));
    EXPECT_EQ(Values(dst.View()), (std::vector<DWORD>{0x0000FF, 0x0000FF, 0, 0, 0, 0}));
    EXPECT_FALSE(PatBltPixels(dst.View(), RECT{0, 0, 1, 1}, solid, SRCCOPY, {}, {&kAll, 1}));

    // A 2x1 monochrome pattern with its origin at x = 1: 0 bits draw in the
    // text colour, 1 bits in the background colour.
    OwnedPixels bits = Picture(1, 2, 1, {0, 1});
    BlitPattern brush;
    brush.bits = &bits.View();
    brush.origin = POINT{1, 0};
    BlitColors colors;
    colors.textColor = RGB(0, 0, 0);
    colors.backgroundColor = RGB(255, 255, 255);
    OwnedPixels out = Picture(32, 3, 1, {});
    ASSERT_TRUE(PatBltPixels(out.View(), RECT{0, 0, 3, 1}, brush, PATCOPY, colors, {&kAll, 1}));
    EXPECT_EQ(Values(out.View()), (std::vector<DWORD>{0xFFFFFF, 0, 0xFFFFFF}));
}

TEST(StretchBlt, ShrinkingCombinesByMode) {
    struct Case {
        int mode;
        std::vector<DWORD> expected;
    } cases[] = {
        {BLACKONWHITE, {0, 1}},  // AND of [1,0] and [1,1]
        {WHITEONBLACK, {1, 1}},  // OR
        {COLORONCOLOR, {0, 1}},  // the pixel at each centre
    };
    OwnedPixels src = Picture(1, 4, 1, {1, 0, 1, 1});
    for (const Case& c : cases) {
        OwnedPixels dst = Picture(1, 2, 1, {});
        ASSERT_TRUE(StretchBltPixels(dst.View(), BlitArea{0, 0, 2, 1}, &src.View(), BlitArea{0, 0, 4, 1}, {}, SRCCOPY,
                                     c.mode, {}, {&kAll, 1}));
        EXPECT_EQ(Values(dst.View()), c.expected) << c.mode;
    }
    // Halftone averages the colours it covers.
    OwnedPixels colour = Picture(32, 2, 2, {0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF});
    OwnedPixels one = Picture(32, 1, 1, {});
    ASSERT_TRUE(StretchBltPixels(one.View(), BlitArea{0, 0, 1, 1}, &colour.View(), BlitArea{0, 0, 2, 2}, {}, SRCCOPY,
                                 HALFTONE, {}, {&kAll, 1}));
    EXPECT_EQ(one.View().GetRaw(0, 0), 0xBFBFBFu);  // (0 + 3*255) / 4, rounded
}

TEST(StretchBlt, EnlargesAndMirrors) {
    OwnedPixels src = Picture(8, 3, 1, {1, 2, 3});
    struct Case {
        BlitArea dst, src;
        std::vector<DWORD> expected;
    } cases[] = {
        {{0, 0, 6, 1}, {0, 0, 3, 1}, {1, 1, 2, 2, 3, 3}},
        {{3, 0, -3, 1}, {0, 0, 3, 1}, {3, 2, 1, 0, 0, 0}},  // negative destination width
        {{0, 0, 3, 1}, {3, 0, -3, 1}, {3, 2, 1, 0, 0, 0}},  // negative source width
        {{3, 0, -3, 1}, {3, 0, -3, 1}, {1, 2, 3, 0, 0, 0}}, // both: no mirror
    };
    for (const Case& c : cases) {
        OwnedPixels dst = Picture(8, 6, 1, {});
        ASSERT_TRUE(StretchBltPixels(dst.View(), c.dst, &src.View(), c.src, {}, SRCCOPY, COLORONCOLOR, {}, {&kAll, 1}));
        EXPECT_EQ(Values(dst.View()), c.expected);
    }
}

TEST(MaskBlt, ForegroundWhereTheMaskIsOne) {
    OwnedPixels dst = Picture(8, 4, 1, {5, 5, 5, 5});
    OwnedPixels src = Picture(8, 4, 1, {1, 2, 3, 4});
    OwnedPixels mask = Picture(1, 4, 1, {1, 0, 1, 0});
    const DWORD keep = 0x00AA0029;
    ASSERT_TRUE(MaskBltPixels(dst.View(), RECT{0, 0, 4, 1}, &src.View(), POINT{0, 0}, &mask.View(), POINT{0, 0}, {},
                              MAKEROP4(SRCCOPY, keep), {}, {&kAll, 1}));
    EXPECT_EQ(Values(dst.View()), (std::vector<DWORD>{1, 5, 3, 5}));
    ASSERT_TRUE(MaskBltPixels(dst.View(), RECT{0, 0, 4, 1}, &src.View(), POINT{0, 0}, &mask.View(), POINT{0, 0}, {},
                              MAKEROP4(keep, BLACKNESS), {}, {&kAll, 1}));
    EXPECT_EQ(Values(dst.View()), (std::vector<DWORD>{1, 0, 3, 0}));
    EXPECT_FALSE(MaskBltPixels(dst.View(), RECT{0, 0, 4, 1}, &src.View(), POINT{0, 0}, &src.View(), POINT{0, 0}, {},
                               SRCCOPY, {}, {&kAll, 1}));
}

TEST(TransparentBlt, SkipsTheKeyColourAndStretches) {
    OwnedPixels src = Picture(32, 2, 1, {0xFF00FF, 0x123456});
    OwnedPixels dst = Picture(32, 4, 1, {7, 7, 7, 7});
    ASSERT_TRUE(TransparentBltPixels(dst.View(), BlitArea{0, 0, 4, 1}, src.View(), BlitArea{0, 0, 2, 1},
                                     RGB(255, 0, 255), {&kAll, 1}));
    EXPECT_EQ(Values(dst.View()), (std::vector<DWORD>{7, 7, 0x123456, 0x123456}));
    EXPECT_FALSE(TransparentBltPixels(dst.View(), BlitArea{0, 0, -4, 1}, src.View(), BlitArea{0, 0, 2, 1}, 0,
                                      {&kAll, 1}));
}

// A stretch over an extent of 2^31 - 1 pixels, of which a picture of four
// pixels shows those from offset 2^30 - 2 on: the first of them still
// takes the source's first pixel, the others its second (mirrored: the other
// way round).  Only the visible spans may be computed; all of them would
// take gigabytes.
TEST(Stretches, HugeDestinationExtentsComputeOnlyTheVisiblePixels) {
    constexpr int kHalf = 1073741822;  // 2^30 - 2
    OwnedPixels src8 = Picture(8, 2, 1, {1, 2});
    OwnedPixels dst8 = Picture(8, 4, 1, {});
    ASSERT_TRUE(StretchBltPixels(dst8.View(), BlitArea{-kHalf, 0, INT_MAX, 1}, &src8.View(), BlitArea{0, 0, 2, 1}, {},
                                 SRCCOPY, COLORONCOLOR, {}, {&kAll, 1}));
    EXPECT_EQ(Values(dst8.View()), (std::vector<DWORD>{1, 2, 2, 2}));
    ASSERT_TRUE(StretchBltPixels(dst8.View(), BlitArea{INT_MAX - kHalf, 0, -INT_MAX, 1}, &src8.View(),
                                 BlitArea{0, 0, 2, 1}, {}, SRCCOPY, COLORONCOLOR, {}, {&kAll, 1}));
    EXPECT_EQ(Values(dst8.View()), (std::vector<DWORD>{2, 2, 1, 1}));

    OwnedPixels src = Picture(32, 2, 1, {0xFF111111, 0xFF222222});
    OwnedPixels dst = Picture(32, 4, 1, {7, 7, 7, 7});
    ASSERT_TRUE(TransparentBltPixels(dst.View(), BlitArea{-kHalf, 0, INT_MAX, 1}, src.View(), BlitArea{0, 0, 2, 1},
                                     RGB(255, 0, 255), {&kAll, 1}));
    EXPECT_EQ(Values(dst.View()), (std::vector<DWORD>{0xFF111111, 0xFF222222, 0xFF222222, 0xFF222222}));
    OwnedPixels blended = Picture(32, 4, 1, {7, 7, 7, 7});
    ASSERT_TRUE(AlphaBlendPixels(blended.View(), BlitArea{-kHalf, 0, INT_MAX, INT_MAX}, src.View(),
                                 BlitArea{0, 0, 2, 1}, BLENDFUNCTION{AC_SRC_OVER, 0, 255, 0}, {&kAll, 1}));
    EXPECT_EQ(Values(blended.View()), Values(dst.View()));
}

// Shrinking a source area of 2^31 - 1 pixels, all but one of them beyond
// the picture's last (white) pixel, onto one pixel: the repeats weigh in
// without being visited one by one.
TEST(Stretches, HugeSourceExtentsCostWhatThePictureHolds) {
    OwnedPixels src = Picture(32, 2, 1, {0x000000, 0xFFFFFF});
    OwnedPixels one = Picture(32, 1, 1, {});
    ASSERT_TRUE(StretchBltPixels(one.View(), BlitArea{0, 0, 1, 1}, &src.View(), BlitArea{0, 0, INT_MAX, 1}, {},
                                 SRCCOPY, HALFTONE, {}, {&kAll, 1}));
    EXPECT_EQ(one.View().GetRaw(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    OwnedPixels mono = Picture(1, 2, 1, {0, 1});
    OwnedPixels bit = Picture(1, 1, 1, {});
    ASSERT_TRUE(StretchBltPixels(bit.View(), BlitArea{0, 0, 1, 1}, &mono.View(), BlitArea{-5, 0, INT_MAX, 1}, {},
                                 SRCCOPY, WHITEONBLACK, {}, {&kAll, 1}));
    EXPECT_EQ(bit.View().GetRaw(0, 0), 1u);
}

// The documented blend, computed independently with the same rounding.
DWORD Div255(DWORD x) { return (x + 127) / 255; }

TEST(AlphaBlend, ConstantAndPerPixelAlphaFollowTheFormula) {
    struct Case {
        DWORD src, dst;
        BYTE constant, format;
    } cases[] = {
        {0x80C86432, 0x10203040, 128, AC_SRC_OVER}, {0xFF102030, 0x80808080, 255, AC_SRC_OVER},
        {0x80402010, 0xFFC8C8C8, 255, AC_SRC_ALPHA}, {0x00000000, 0x11223344, 255, AC_SRC_ALPHA},
        {0x80402010, 0xFFC8C8C8, 100, AC_SRC_ALPHA}, {0xFFFFFFFF, 0x00000000, 0, AC_SRC_OVER},
    };
    for (const Case& c : cases) {
        OwnedPixels src = Picture(32, 1, 1, {c.src}), dst = Picture(32, 1, 1, {c.dst});
        BLENDFUNCTION blend{AC_SRC_OVER, 0, c.constant, c.format};
        ASSERT_TRUE(AlphaBlendPixels(dst.View(), BlitArea{0, 0, 1, 1}, src.View(), BlitArea{0, 0, 1, 1}, blend,
                                     {&kAll, 1}));
        DWORD expected = 0;
        DWORD srcAlpha = c.format == AC_SRC_ALPHA ? Div255((c.src >> 24) * c.constant) : 0;
        for (int shift = 0; shift < 32; shift += 8) {
            DWORD s = (c.src >> shift) & 0xFF, d = (c.dst >> shift) & 0xFF, v;
            if (c.format == AC_SRC_ALPHA)
                v = Div255(s * c.constant) + Div255(d * (255 - srcAlpha));
            else
                v = Div255(s * c.constant + d * (255 - c.constant));
            expected |= std::min<DWORD>(v, 255) << shift;
        }
        EXPECT_EQ(dst.View().GetRaw(0, 0), expected) << std::hex << c.src << " over " << c.dst;
    }
}

TEST(AlphaBlend, RejectsWhatThePlatformRejects) {
    OwnedPixels src24 = Picture(24, 2, 2, {}), src32 = Picture(32, 2, 2, {}), dst = Picture(32, 2, 2, {});
    BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    EXPECT_FALSE(AlphaBlendPixels(dst.View(), {0, 0, 2, 2}, src24.View(), {0, 0, 2, 2}, perPixel, {&kAll, 1}));
    EXPECT_FALSE(AlphaBlendPixels(dst.View(), {0, 0, 2, 2}, src32.View(), {1, 0, 2, 2}, perPixel, {&kAll, 1}));
    EXPECT_FALSE(AlphaBlendPixels(dst.View(), {0, 0, 2, 2}, src32.View(), {0, 0, 2, 2},
                                  BLENDFUNCTION{1, 0, 255, 0}, {&kAll, 1}));
    EXPECT_TRUE(AlphaBlendPixels(dst.View(), {0, 0, 2, 2}, src24.View(), {0, 0, 2, 2}, BLENDFUNCTION{0, 0, 9, 0},
                                 {&kAll, 1}));
}

TEST(GradientFill, RectanglesRunFromTheFirstVertexColour) {
    TRIVERTEX v[2] = {{0, 0, 0, 0, 0, 0}, {4, 2, 0xFF00, 0x8000, 0, 0xFF00}};
    GRADIENT_RECT r{0, 1};
    OwnedPixels h = Picture(32, 4, 2, {});
    ASSERT_TRUE(GradientFillPixels(h.View(), v, 2, &r, 1, GRADIENT_FILL_RECT_H, {&kAll, 1}));
    // x / 4 of the way: red and alpha 0, 63, 127, 191 (high bytes of
    // 0xFF00 * x / 4); green the high bytes of 0x8000 * x / 4.
    EXPECT_EQ(Values(h.View()), (std::vector<DWORD>{0x00000000, 0x3F3F2000, 0x7F7F4000, 0xBFBF6000, 0x00000000,
                                                    0x3F3F2000, 0x7F7F4000, 0xBFBF6000}));
    OwnedPixels vert = Picture(32, 1, 2, {});
    ASSERT_TRUE(GradientFillPixels(vert.View(), v, 2, &r, 1, GRADIENT_FILL_RECT_V, {&kAll, 1}));
    EXPECT_EQ(Values(vert.View()), (std::vector<DWORD>{0x00000000, 0x7F7F4000}));
    GRADIENT_RECT bad{0, 2};
    EXPECT_FALSE(GradientFillPixels(h.View(), v, 2, &bad, 1, GRADIENT_FILL_RECT_H, {&kAll, 1}));
    EXPECT_FALSE(GradientFillPixels(h.View(), v, 2, &r, 1, 7, {&kAll, 1}));
}

TEST(GradientFill, TrianglesShadeTowardsEachCorner) {
    TRIVERTEX v[3] = {{0, 0, 0xFF00, 0, 0, 0}, {16, 0, 0, 0xFF00, 0, 0}, {0, 16, 0, 0, 0xFF00, 0}};
    GRADIENT_TRIANGLE t{0, 1, 2};
    OwnedPixels p = Picture(32, 17, 17, {});
    ASSERT_TRUE(GradientFillPixels(p.View(), v, 3, &t, 1, GRADIENT_FILL_TRIANGLE, {&kAll, 1}));
    auto channel = [&](int x, int y, int shift) { return (p.View().GetRaw(x, y) >> shift) & 0xFF; };
    EXPECT_GT(channel(0, 0, 16), 230u);   // red corner
    EXPECT_GT(channel(15, 0, 8), 200u);   // green corner
    EXPECT_GT(channel(0, 15, 0), 200u);   // blue corner
    EXPECT_EQ(p.View().GetRaw(15, 15), 0u);  // outside the triangle
}

}  // namespace
