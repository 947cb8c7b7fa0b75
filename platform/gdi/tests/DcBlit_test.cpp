// BitBlt, PatBlt, StretchBlt and MaskBlt between device contexts.
#include <platform/gdi/DeviceContext.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>

#include "DcBlitTestSupport.h"

using dcblit_test::DibDC;
using dcblit_test::VectorDC;

namespace {

// Deterministic 24-bit values, different for each pixel and each operand.
std::uint32_t Noise(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) & 0xFFFFFFu;
}

// The operation's result computed from its truth table bit by bit: result
// bit = bit (P << 2 | S << 1 | D) of the operation index.
std::uint32_t TruthTable(unsigned index, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    std::uint32_t r = 0;
    for (int b = 0; b < 24; ++b) {
        const unsigned row = (((p >> b) & 1u) << 2) | (((s >> b) & 1u) << 1) | ((d >> b) & 1u);
        r |= ((index >> row) & 1u) << b;
    }
    return r;
}

// The pixels of a monochrome bitmap's first row, as 0/1 values.
std::vector<int> MonoRow(HBITMAP bitmap, int width) {
    BYTE bits[16] = {};
    GetBitmapBits(bitmap, sizeof bits, bits);
    std::vector<int> out;
    for (int x = 0; x < width; ++x) out.push_back((bits[x / 8] >> (7 - x % 8)) & 1);
    return out;
}

}  // namespace

TEST(DcBlitRop3, EveryCodeOnA4x4GridMatchesItsTruthTable) {
    DibDC dst(4, 4), src(4, 4), tile(8, 8);
    std::uint32_t state = 12345;
    std::uint32_t d[16], s[16], p[64];
    for (auto& v : s) v = Noise(state);
    for (auto& v : d) v = Noise(state);
    for (auto& v : p) v = Noise(state);
    for (int i = 0; i < 16; ++i) src.SetRaw(i % 4, i / 4, s[i]);
    for (int i = 0; i < 64; ++i) tile.SetRaw(i % 8, i / 8, p[i]);
    HBRUSH brush = CreatePatternBrush(tile.bitmap());
    ASSERT_NE(brush, nullptr);
    HGDIOBJ old = SelectObject(dst.dc(), brush);
    for (unsigned index = 0; index < 256; ++index) {
        for (int i = 0; i < 16; ++i) dst.SetRaw(i % 4, i / 4, d[i]);
        ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 4, 4, src.dc(), 0, 0, index << 16)) << index;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                ASSERT_EQ(dst.Raw(x, y) & 0xFFFFFFu, TruthTable(index, p[y * 8 + x], s[y * 4 + x], d[y * 4 + x]))
                    << "operation " << index << " at " << x << "," << y;
    }
    SelectObject(dst.dc(), old);
    DeleteObject(brush);
}

TEST(DcBlit, ColourToMonochromeByTheSourceBackground) {
    DibDC src(4, 1);
    const COLORREF row[4] = {RGB(255, 0, 0), RGB(0, 0, 0), RGB(255, 0, 0), RGB(255, 255, 255)};
    for (int x = 0; x < 4; ++x) src.Set(x, 0, row[x]);
    SetBkColor(src.dc(), RGB(255, 0, 0));
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, mono);
    ASSERT_TRUE(BitBlt(dc, 0, 0, 4, 1, src.dc(), 0, 0, SRCCOPY));
    // Pixels of the source's background colour become 1 (white), all others 0.
    EXPECT_EQ(MonoRow(mono, 4), (std::vector<int>{1, 0, 1, 0}));
    // Only the colour counts: a pixel of a decoded image, whose alpha byte
    // is set, still matches the background colour.
    src.SetRaw(1, 0, 0xFFFF0000u);
    src.SetRaw(3, 0, 0x80FFFFFFu);
    ASSERT_TRUE(BitBlt(dc, 0, 0, 4, 1, src.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(MonoRow(mono, 4), (std::vector<int>{1, 1, 1, 0}));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(mono);
}

TEST(DcBlit, MonochromeToColourByTheDestinationTextAndBackground) {
    const BYTE bits[2] = {0xA0, 0x00};  // 1 0 1 0
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
    HDC src = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(src, mono);
    DibDC dst(4, 1);
    SetTextColor(dst.dc(), RGB(0, 0, 255));
    SetBkColor(dst.dc(), RGB(0, 255, 0));
    ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 4, 1, src, 0, 0, SRCCOPY));
    EXPECT_EQ(dst.At(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(dst.At(1, 0), RGB(0, 0, 255));
    EXPECT_EQ(dst.At(2, 0), RGB(0, 255, 0));
    EXPECT_EQ(dst.At(3, 0), RGB(0, 0, 255));
    SelectObject(src, old);
    DeleteDC(src);
    DeleteObject(mono);
}

TEST(DcBlit, PatBltFillsWithTheBrushAndRejectsSourceOperations) {
    DibDC dst(4, 4, RGB(10, 20, 30));
    HBRUSH brush = CreateSolidBrush(RGB(200, 100, 50));
    HGDIOBJ old = SelectObject(dst.dc(), brush);
    ASSERT_TRUE(PatBlt(dst.dc(), 1, 1, 2, 2, PATCOPY));
    EXPECT_EQ(dst.At(0, 0), RGB(10, 20, 30));
    EXPECT_EQ(dst.At(1, 1), RGB(200, 100, 50));
    EXPECT_EQ(dst.At(2, 2), RGB(200, 100, 50));
    EXPECT_EQ(dst.At(3, 3), RGB(10, 20, 30));
    // Negative extents name the same rectangle from its other corner.
    ASSERT_TRUE(PatBlt(dst.dc(), 4, 4, -1, -1, DSTINVERT));
    EXPECT_EQ(dst.At(3, 3), RGB(245, 235, 225));
    SetLastError(0);
    EXPECT_FALSE(PatBlt(dst.dc(), 0, 0, 1, 1, SRCCOPY));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(PatBlt(nullptr, 0, 0, 1, 1, PATCOPY));
    SelectObject(dst.dc(), old);
    DeleteObject(brush);
}

TEST(DcBlit, SourceOperationsNeedASourceWithPixels) {
    DibDC dst(2, 2);
    SetLastError(0);
    EXPECT_FALSE(BitBlt(dst.dc(), 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // An operation that reads no source takes no source DC.
    EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, 2, 2, nullptr, 0, 0, BLACKNESS));
    EXPECT_EQ(dst.At(1, 1), RGB(0, 0, 0));
    // A vector (printer) DC has no pixels to read.
    VectorDC page(4, 4);
    EXPECT_FALSE(BitBlt(dst.dc(), 0, 0, 2, 2, page.dc(), 0, 0, SRCCOPY));
}

TEST(DcBlit, BitBltWithinOneDcCopiesOverlappingAreasAsIfReadFirst) {
    DibDC dc(4, 1);
    for (int x = 0; x < 4; ++x) dc.Set(x, 0, RGB(x * 10, 0, 0));
    ASSERT_TRUE(BitBlt(dc.dc(), 1, 0, 3, 1, dc.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(dc.At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(dc.At(1, 0), RGB(0, 0, 0));
    EXPECT_EQ(dc.At(2, 0), RGB(10, 0, 0));
    EXPECT_EQ(dc.At(3, 0), RGB(20, 0, 0));
}

TEST(DcBlit, DestinationMappingStretchesTheSource) {
    DibDC src(2, 1), dst(6, 3);
    src.Set(0, 0, RGB(255, 0, 0));
    src.Set(1, 0, RGB(0, 0, 255));
    SetMapMode(dst.dc(), MM_ANISOTROPIC);
    SetWindowExtEx(dst.dc(), 1, 1, nullptr);
    SetViewportExtEx(dst.dc(), 2, 2, nullptr);
    SetViewportOrgEx(dst.dc(), 1, 1, nullptr);
    // Logical (0,0)-(2,1) is device (1,1)-(5,3): each source pixel 2x2.
    ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(dst.At(0, 1), RGB(255, 255, 255));
    EXPECT_EQ(dst.At(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(3, 1), RGB(0, 0, 255));
    EXPECT_EQ(dst.At(4, 2), RGB(0, 0, 255));
    EXPECT_EQ(dst.At(5, 1), RGB(255, 255, 255));
    EXPECT_EQ(dst.At(1, 0), RGB(255, 255, 255));
}

TEST(DcBlit, StretchBltShrinksByTheStretchMode) {
    const COLORREF W = RGB(255, 255, 255), K = RGB(0, 0, 0), R = RGB(255, 0, 0), G = RGB(0, 255, 0);
    struct Case {
        int mode;
        COLORREF source[4];
        COLORREF expected[2];
    } cases[] = {
        {BLACKONWHITE, {W, K, W, W}, {K, W}},  // ANDs the pixels it drops: black wins
        {WHITEONBLACK, {K, W, K, K}, {W, K}},  // ORs them: white wins
        {COLORONCOLOR, {R, R, G, G}, {R, G}},  // deletes them
    };
    for (const Case& c : cases) {
        DibDC src(4, 1), dst(2, 1);
        for (int x = 0; x < 4; ++x) src.Set(x, 0, c.source[x]);
        SetStretchBltMode(dst.dc(), c.mode);
        ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, 4, 1, SRCCOPY));
        EXPECT_EQ(dst.At(0, 0), c.expected[0]) << "mode " << c.mode;
        EXPECT_EQ(dst.At(1, 0), c.expected[1]) << "mode " << c.mode;
    }
    // HALFTONE averages the covered pixels.
    DibDC src(2, 1), dst(1, 1);
    src.Set(0, 0, K);
    src.Set(1, 0, W);
    SetStretchBltMode(dst.dc(), HALFTONE);
    ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, 1, 1, src.dc(), 0, 0, 2, 1, SRCCOPY));
    EXPECT_NEAR(GetRValue(dst.At(0, 0)), 128, 1);
}

TEST(DcBlit, StretchBltEnlargesByRepeatingAndMirrorsOnOppositeSigns) {
    DibDC src(2, 1), dst(4, 1);
    src.Set(0, 0, RGB(255, 0, 0));
    src.Set(1, 0, RGB(0, 0, 255));
    ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, 4, 1, src.dc(), 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(dst.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(1, 0), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(2, 0), RGB(0, 0, 255));
    EXPECT_EQ(dst.At(3, 0), RGB(0, 0, 255));
    // Mirrored: the area from x = 4 leftwards covers pixels 0 to 3, the
    // first source pixel landing on the right.
    ASSERT_TRUE(StretchBlt(dst.dc(), 4, 0, -4, 1, src.dc(), 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(dst.At(3, 0), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(2, 0), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(1, 0), RGB(0, 0, 255));
    EXPECT_EQ(dst.At(0, 0), RGB(0, 0, 255));
}

TEST(DcBlit, MaskBltAppliesForegroundWhereTheMaskIsSet) {
    DibDC src(4, 1, RGB(255, 0, 0)), dst(4, 1, RGB(0, 0, 255));
    const BYTE maskBits[2] = {0xA0, 0x00};  // 1 0 1 0
    HBITMAP mask = CreateBitmap(4, 1, 1, 1, maskBits);
    // Foreground: copy the source; background: leave the destination (D).
    ASSERT_TRUE(MaskBlt(dst.dc(), 0, 0, 4, 1, src.dc(), 0, 0, mask, 0, 0, MAKEROP4(SRCCOPY, 0x00AA0029)));
    EXPECT_EQ(dst.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(1, 0), RGB(0, 0, 255));
    EXPECT_EQ(dst.At(2, 0), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(3, 0), RGB(0, 0, 255));
    // A mask that is not monochrome is refused.
    DibDC colourMask(4, 1);
    SetLastError(0);
    EXPECT_FALSE(MaskBlt(dst.dc(), 0, 0, 4, 1, src.dc(), 0, 0, colourMask.bitmap(), 0, 0, SRCCOPY));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    DeleteObject(mask);
}

TEST(DcBlitVector, CopyAndMaskingIdiomsOnAPageWithoutDestinationPixels) {
    DibDC src(2, 1);
    src.Set(0, 0, RGB(255, 255, 255));
    src.Set(1, 0, RGB(200, 0, 0));
    VectorDC page(8, 4);
    // SRCCOPY, enlarged by a whole factor, stays pixel-sharp.
    ASSERT_TRUE(StretchBlt(page.dc(), 0, 0, 4, 2, src.dc(), 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(page.At(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(page.At(1, 1), RGB(255, 255, 255));
    EXPECT_EQ(page.At(2, 0), RGB(200, 0, 0));
    EXPECT_EQ(page.At(3, 1), RGB(200, 0, 0));
    // SRCAND leaves the page where the source is white and draws the rest.
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ old = SelectObject(page.dc(), blue);
    ASSERT_TRUE(PatBlt(page.dc(), 4, 0, 4, 4, PATCOPY));
    ASSERT_TRUE(BitBlt(page.dc(), 4, 0, 2, 1, src.dc(), 0, 0, SRCAND));
    EXPECT_EQ(page.At(4, 0), RGB(0, 0, 255));
    EXPECT_EQ(page.At(5, 0), RGB(200, 0, 0));
    EXPECT_EQ(page.At(4, 1), RGB(0, 0, 255));
    // DSTINVERT has nothing to invert on a page: it draws nothing.
    ASSERT_TRUE(PatBlt(page.dc(), 4, 2, 2, 2, DSTINVERT));
    EXPECT_EQ(page.At(4, 2), RGB(0, 0, 255));
    SelectObject(page.dc(), old);
    DeleteObject(blue);
}

TEST(DcBlitVector, CopyOperationsDrawTheSamePixelsAsOnABitmap) {
    DibDC src(3, 2);
    const COLORREF colours[6] = {RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255),
                                 RGB(90, 90, 90), RGB(0, 0, 0), RGB(255, 255, 0)};
    for (int i = 0; i < 6; ++i) src.Set(i % 3, i / 3, colours[i]);
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 160));
    struct Case {
        const char* what;
        void (*draw)(HDC dc, HDC source);
    } cases[] = {
        {"hatched PatBlt", [](HDC dc, HDC) { PatBlt(dc, 1, 2, 13, 9, PATCOPY); }},
        {"BitBlt", [](HDC dc, HDC source) { BitBlt(dc, 5, 4, 3, 2, source, 0, 0, SRCCOPY); }},
        {"StretchBlt by 3", [](HDC dc, HDC source) { StretchBlt(dc, 2, 1, 9, 6, source, 0, 0, 3, 2, SRCCOPY); }},
        {"mirrored StretchBlt",
         [](HDC dc, HDC source) { StretchBlt(dc, 12, 1, -6, 4, source, 0, 0, 3, 2, NOTSRCCOPY); }},
    };
    for (const Case& c : cases) {
        DibDC bitmap(16, 12);
        VectorDC page(16, 12);
        SelectObject(bitmap.dc(), hatch);
        SelectObject(page.dc(), hatch);
        c.draw(bitmap.dc(), src.dc());
        c.draw(page.dc(), src.dc());
        int differences = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) differences += bitmap.At(x, y) != page.At(x, y);
        EXPECT_EQ(differences, 0) << c.what;
        SelectObject(bitmap.dc(), GetStockObject(WHITE_BRUSH));
        SelectObject(page.dc(), GetStockObject(WHITE_BRUSH));
    }
    DeleteObject(hatch);
}

TEST(DcBlit, RotatingWorldTransformTurnsTheBlitOnBothSurfaces) {
    DibDC src(3, 1);
    src.Set(0, 0, RGB(255, 0, 0));
    src.Set(1, 0, RGB(0, 255, 0));
    src.Set(2, 0, RGB(0, 0, 255));
    // A quarter turn: logical (x, y) lands on device (2 - y, x).
    const XFORM quarter{0, 1, -1, 0, 2, 0};
    DibDC bitmap(4, 4);
    VectorDC page(4, 4);
    for (HDC dc : {bitmap.dc(), page.dc()}) {
        SetGraphicsMode(dc, GM_ADVANCED);
        SetWorldTransform(dc, &quarter);
        ASSERT_TRUE(BitBlt(dc, 0, 0, 3, 1, src.dc(), 0, 0, SRCCOPY));
    }
    // The row of three becomes the column x = 1; pixel centres decide.
    const COLORREF W = RGB(255, 255, 255);
    const COLORREF expected[4][4] = {{W, RGB(255, 0, 0), W, W},
                                     {W, RGB(0, 255, 0), W, W},
                                     {W, RGB(0, 0, 255), W, W},
                                     {W, W, W, W}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(bitmap.At(x, y), expected[y][x]) << x << "," << y;
            EXPECT_EQ(page.At(x, y), expected[y][x]) << "page " << x << "," << y;
        }
    // A source DC that rotates is refused.
    DibDC target(4, 4);
    SetGraphicsMode(src.dc(), GM_ADVANCED);
    SetWorldTransform(src.dc(), &quarter);
    SetLastError(0);
    EXPECT_FALSE(BitBlt(target.dc(), 0, 0, 1, 1, src.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}
