// AlphaBlend, TransparentBlt and GradientFill on device contexts.
#include <platform/gdi/DeviceContext.h>

#include <windows.h>

#include <gtest/gtest.h>

#include "DcBlitTestSupport.h"

using dcblit_test::DibDC;
using dcblit_test::VectorDC;

namespace {

void ExpectNear(COLORREF actual, COLORREF expected, int tolerance, const char* what) {
    EXPECT_NEAR(GetRValue(actual), GetRValue(expected), tolerance) << what;
    EXPECT_NEAR(GetGValue(actual), GetGValue(expected), tolerance) << what;
    EXPECT_NEAR(GetBValue(actual), GetBValue(expected), tolerance) << what;
}

}  // namespace

TEST(DcAlphaBlend, ConstantAlphaMixesSourceAndDestination) {
    DibDC src(2, 1, RGB(200, 100, 0)), dst(2, 1, RGB(0, 0, 200));
    // 128/255 of the source and 127/255 of the destination.
    ASSERT_TRUE(AlphaBlend(dst.dc(), 0, 0, 1, 1, src.dc(), 0, 0, 1, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 128, 0}));
    ExpectNear(dst.At(0, 0), RGB(100, 50, 100), 1, "half blend");
    EXPECT_EQ(dst.At(1, 0), RGB(0, 0, 200));
    ASSERT_TRUE(GdiAlphaBlend(dst.dc(), 1, 0, 1, 1, src.dc(), 0, 0, 1, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 255, 0}));
    EXPECT_EQ(dst.At(1, 0), RGB(200, 100, 0));
}

TEST(DcAlphaBlend, PerPixelAlphaIsPremultiplied) {
    DibDC src(2, 1), dst(2, 1, RGB(255, 255, 255));
    src.SetRaw(0, 0, 0x80800000u);  // red at alpha 128, premultiplied
    src.SetRaw(1, 0, 0x00000000u);  // fully transparent
    ASSERT_TRUE(AlphaBlend(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, 2, 1,
                           BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA}));
    // 128 + 255 * 127/255 for red, 255 * 127/255 for green and blue.
    ExpectNear(dst.At(0, 0), RGB(255, 127, 127), 1, "premultiplied red over white");
    EXPECT_EQ(dst.At(1, 0), RGB(255, 255, 255));
}

TEST(DcAlphaBlend, RejectsWhatThePlatformRejects) {
    DibDC src(2, 2), dst(2, 2);
    const BLENDFUNCTION copy{AC_SRC_OVER, 0, 255, 0};
    struct Case {
        const char* what;
        int wd, hd, xs, ws;
        BLENDFUNCTION blend;
    } cases[] = {
        {"negative destination width", -1, 1, 0, 1, copy},
        {"negative source width", 1, 1, 0, -1, copy},
        {"source area past the picture", 1, 1, 1, 2, copy},
        {"unknown blend operation", 1, 1, 0, 1, BLENDFUNCTION{1, 0, 255, 0}},
        {"non-zero flags", 1, 1, 0, 1, BLENDFUNCTION{AC_SRC_OVER, 1, 255, 0}},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_FALSE(AlphaBlend(dst.dc(), 0, 0, c.wd, c.hd, src.dc(), c.xs, 0, c.ws, 1, c.blend)) << c.what;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << c.what;
    }
    // A surface blended onto itself must not overlap; apart, it blends.
    SetLastError(0);
    EXPECT_FALSE(AlphaBlend(dst.dc(), 0, 0, 2, 2, dst.dc(), 1, 1, 1, 1, copy));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(AlphaBlend(dst.dc(), 0, 0, 1, 1, dst.dc(), 1, 1, 1, 1, copy));
    // Per-pixel alpha needs a 32-bpp source.
    HBITMAP mono = CreateBitmap(2, 2, 1, 1, nullptr);
    HDC monoDc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(monoDc, mono);
    EXPECT_FALSE(AlphaBlend(dst.dc(), 0, 0, 1, 1, monoDc, 0, 0, 1, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA}));
    SelectObject(monoDc, old);
    DeleteDC(monoDc);
    DeleteObject(mono);
}

TEST(DcAlphaBlend, VectorPageBlendsWithThePageColour) {
    DibDC src(1, 1, RGB(0, 0, 0));
    VectorDC page(2, 2);
    ASSERT_TRUE(AlphaBlend(page.dc(), 0, 0, 2, 2, src.dc(), 0, 0, 1, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 128, 0}));
    ExpectNear(page.At(1, 1), RGB(127, 127, 127), 2, "black at half over the white page");
}

TEST(DcTransparentBlt, LeavesTheTransparentColourOutAndStretches) {
    const COLORREF key = RGB(255, 0, 255);
    DibDC src(2, 1), dst(4, 1, RGB(0, 128, 0));
    src.Set(0, 0, key);
    src.Set(1, 0, RGB(10, 20, 30));
    ASSERT_TRUE(TransparentBlt(dst.dc(), 0, 0, 4, 1, src.dc(), 0, 0, 2, 1, key));
    EXPECT_EQ(dst.At(0, 0), RGB(0, 128, 0));
    EXPECT_EQ(dst.At(1, 0), RGB(0, 128, 0));
    EXPECT_EQ(dst.At(2, 0), RGB(10, 20, 30));
    EXPECT_EQ(dst.At(3, 0), RGB(10, 20, 30));
    EXPECT_FALSE(GdiTransparentBlt(dst.dc(), 0, 0, -1, 1, src.dc(), 0, 0, 2, 1, key));

    VectorDC page(2, 1);
    ASSERT_TRUE(TransparentBlt(page.dc(), 0, 0, 2, 1, src.dc(), 0, 0, 2, 1, key));
    EXPECT_EQ(page.At(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(page.At(1, 0), RGB(10, 20, 30));
}

TEST(DcGradientFill, HorizontalRectangleUnderAMapping) {
    DibDC dst(6, 1);
    SetViewportOrgEx(dst.dc(), 1, 0, nullptr);
    TRIVERTEX v[2] = {{0, 0, 0, 0, 0, 0}, {4, 1, 0xFF00, 0, 0, 0}};
    GRADIENT_RECT r{0, 1};
    ASSERT_TRUE(GradientFill(dst.dc(), v, 2, &r, 1, GRADIENT_FILL_RECT_H));
    EXPECT_EQ(dst.At(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetGValue(dst.At(1, 0)), 0);
    EXPECT_LT(GetRValue(dst.At(1, 0)), GetRValue(dst.At(4, 0)));
    EXPECT_EQ(dst.At(5, 0), RGB(255, 255, 255));
    // Vertex indices past the vertex count and unknown modes fail.
    GRADIENT_RECT bad{0, 2};
    SetLastError(0);
    EXPECT_FALSE(GdiGradientFill(dst.dc(), v, 2, &bad, 1, GRADIENT_FILL_RECT_H));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(GradientFill(dst.dc(), v, 2, &r, 1, 7));
}

TEST(DcGradientFill, VectorPageShadesTheSameWay) {
    VectorDC page(4, 2);
    TRIVERTEX v[2] = {{0, 0, 0, 0, 0xFF00, 0}, {4, 2, 0, 0, 0, 0}};
    GRADIENT_RECT r{0, 1};
    ASSERT_TRUE(GradientFill(page.dc(), v, 2, &r, 1, GRADIENT_FILL_RECT_V));
    // Blue at the top edge fading to black at the bottom edge.
    EXPECT_EQ(GetRValue(page.At(2, 0)), 0);
    EXPECT_GT(GetBValue(page.At(2, 0)), 128);
    EXPECT_LT(GetBValue(page.At(2, 1)), 128);
}

TEST(DcGradientFill, RectanglesTurnWithARotatingWorldTransform) {
    DibDC dst(4, 8);
    // A quarter turn: logical (x, y) lands on device (4 - y, x).
    const XFORM quarter{0, 1, -1, 0, 4, 0};
    SetGraphicsMode(dst.dc(), GM_ADVANCED);
    SetWorldTransform(dst.dc(), &quarter);
    TRIVERTEX v[2] = {{0, 0, 0, 0, 0, 0}, {8, 4, 0xFF00, 0, 0, 0}};
    GRADIENT_RECT r{0, 1};
    ASSERT_TRUE(GradientFill(dst.dc(), v, 2, &r, 1, GRADIENT_FILL_RECT_H));
    // Logical x runs down the device: red grows from the top row to the bottom
    // row, and is the same across each row.
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(GetGValue(dst.At(1, y)), 0) << y;
        EXPECT_NEAR(GetRValue(dst.At(0, y)), GetRValue(dst.At(3, y)), 1) << y;
        if (y > 0) {
            EXPECT_GT(GetRValue(dst.At(1, y)), GetRValue(dst.At(1, y - 1))) << y;
        }
    }
}

TEST(DcBlitBlendTransform, TransparentAndAlphaBlitsTurnWithTheWorldTransform) {
    const COLORREF key = RGB(255, 0, 255), W = RGB(255, 255, 255);
    DibDC src(2, 1);
    src.Set(0, 0, key);
    src.Set(1, 0, RGB(0, 0, 0));
    // A quarter turn: logical (x, y) lands on device (2 - y, x).
    const XFORM quarter{0, 1, -1, 0, 2, 0};
    DibDC bitmap(3, 3);
    VectorDC page(3, 3);
    for (HDC dc : {bitmap.dc(), page.dc()}) {
        SetGraphicsMode(dc, GM_ADVANCED);
        SetWorldTransform(dc, &quarter);
        ASSERT_TRUE(TransparentBlt(dc, 0, 0, 2, 1, src.dc(), 0, 0, 2, 1, key));
    }
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            const COLORREF expected = x == 1 && y == 1 ? RGB(0, 0, 0) : W;
            EXPECT_EQ(bitmap.At(x, y), expected) << x << "," << y;
            EXPECT_EQ(page.At(x, y), expected) << "page " << x << "," << y;
        }
    // Half-transparent black over white, on the same turned column.
    DibDC blended(3, 3);
    SetGraphicsMode(blended.dc(), GM_ADVANCED);
    SetWorldTransform(blended.dc(), &quarter);
    ASSERT_TRUE(AlphaBlend(blended.dc(), 0, 0, 2, 1, src.dc(), 1, 0, 1, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 128, 0}));
    ExpectNear(blended.At(1, 0), RGB(127, 127, 127), 1, "turned blend, first pixel");
    ExpectNear(blended.At(1, 1), RGB(127, 127, 127), 1, "turned blend, second pixel");
    EXPECT_EQ(blended.At(0, 0), W);
    EXPECT_EQ(blended.At(2, 1), W);
}
