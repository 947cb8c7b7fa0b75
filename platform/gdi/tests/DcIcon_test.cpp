// DrawIcon and DrawIconEx on a coloured background.
#include <platform/gdi/DeviceContext.h>
#include <platform/gdi/Icon.h>

#include <windows.h>

#include <gtest/gtest.h>

#include "DcBlitTestSupport.h"

using dcblit_test::DibDC;
using dcblit_test::VectorDC;
using platform::gdi::BgraFromColorRef;

namespace {

constexpr COLORREF kBackground = RGB(0, 128, 255);
constexpr COLORREF kInverted = RGB(255, 127, 0);

// A 4x1 icon: red (opaque), black under a set mask (transparent), white
// under a set mask (inverts the screen), green (opaque).
HICON FourPixelIcon() {
    std::vector<platform::gdi::Bgra> color = {BgraFromColorRef(RGB(255, 0, 0), 255), BgraFromColorRef(0, 255),
                                              BgraFromColorRef(RGB(255, 255, 255), 255),
                                              BgraFromColorRef(RGB(0, 255, 0), 255)};
    std::vector<uint8_t> mask = {0, 1, 1, 0};
    return platform::gdi::InsertIcon(std::make_shared<platform::gdi::IconObject>(4, 1, color, mask, false, false,
                                                                                  true, POINT{2, 0}));
}

}  // namespace

TEST(DcIcon, MaskIsAndedThenColourXoredByTheFlags) {
    HICON icon = FourPixelIcon();
    struct Case {
        UINT flags;
        COLORREF expected[4];
    } cases[] = {
        {DI_NORMAL, {RGB(255, 0, 0), kBackground, kInverted, RGB(0, 255, 0)}},
        {DI_MASK, {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0)}},
        {DI_IMAGE, {RGB(255, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 255, 0)}},
    };
    for (const Case& c : cases) {
        DibDC dst(4, 1, kBackground);
        // The DC's colours do not colour the monochrome mask.
        SetTextColor(dst.dc(), RGB(1, 2, 3));
        SetBkColor(dst.dc(), RGB(4, 5, 6));
        ASSERT_TRUE(DrawIconEx(dst.dc(), 0, 0, icon, 0, 0, 0, nullptr, c.flags));
        for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.At(x, 0), c.expected[x]) << "flags " << c.flags << " x " << x;
    }
    DestroyIcon(icon);
}

TEST(DcIcon, FlickerFreeBrushFillsBehindTheIcon) {
    HICON icon = FourPixelIcon();
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
    DibDC dst(4, 1, kBackground);
    ASSERT_TRUE(DrawIconEx(dst.dc(), 0, 0, icon, 0, 0, 0, brush, DI_NORMAL));
    // The transparent pixel shows the brush, the inverting one inverts it.
    EXPECT_EQ(dst.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(1, 0), RGB(0, 0, 0));
    EXPECT_EQ(dst.At(2, 0), RGB(255, 255, 255));
    EXPECT_EQ(dst.At(3, 0), RGB(0, 255, 0));
    DeleteObject(brush);
    DestroyIcon(icon);
}

TEST(DcIcon, SizesAndErrors) {
    HICON icon = FourPixelIcon();
    DibDC dst(40, 40, kBackground);
    // Enlarged to 8x2 logical pixels.
    ASSERT_TRUE(DrawIconEx(dst.dc(), 0, 0, icon, 8, 2, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(dst.At(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(7, 1), RGB(0, 255, 0));
    EXPECT_EQ(dst.At(0, 2), kBackground);
    // DrawIcon uses the system icon size, 32x32.
    dst.Fill(kBackground);
    ASSERT_TRUE(DrawIcon(dst.dc(), 0, 0, icon));
    EXPECT_EQ(dst.At(0, 31), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(31, 31), RGB(0, 255, 0));
    EXPECT_EQ(dst.At(0, 32), kBackground);
    SetLastError(0);
    EXPECT_FALSE(DrawIconEx(dst.dc(), 0, 0, nullptr, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_CURSOR_HANDLE));
    EXPECT_FALSE(DrawIconEx(nullptr, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    // An absurd size fails instead of allocating a picture that large.
    EXPECT_FALSE(DrawIconEx(dst.dc(), 0, 0, icon, 100000, 100000, 0, nullptr, DI_NORMAL));
    EXPECT_FALSE(DrawIconEx(dst.dc(), 0, 0, icon, 8, 8, 0, nullptr, 0));
    DestroyIcon(icon);
}

TEST(DcIcon, AlphaIconsBlend) {
    std::vector<platform::gdi::Bgra> color = {BgraFromColorRef(RGB(255, 0, 0), 128),
                                              BgraFromColorRef(RGB(0, 0, 0), 0)};
    HICON icon = platform::gdi::InsertIcon(std::make_shared<platform::gdi::IconObject>(
        2, 1, color, std::vector<uint8_t>{0, 1}, true, false, true, POINT{1, 0}));
    DibDC dst(2, 1, RGB(255, 255, 255));
    ASSERT_TRUE(DrawIconEx(dst.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetRValue(dst.At(0, 0)), 255);
    EXPECT_NEAR(GetGValue(dst.At(0, 0)), 127, 1);
    EXPECT_EQ(dst.At(1, 0), RGB(255, 255, 255));

    VectorDC page(2, 1);
    ASSERT_TRUE(DrawIconEx(page.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_NEAR(GetGValue(page.At(0, 0)), 127, 2);
    EXPECT_EQ(page.At(1, 0), RGB(255, 255, 255));
    DestroyIcon(icon);
}

TEST(DcIcon, MetafilesRecordTheIconAsBlitsThatPlayBackTheSame) {
    HICON icon = FourPixelIcon();
    HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(recorder, nullptr);
    ASSERT_TRUE(DrawIconEx(recorder, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    HENHMETAFILE metafile = CloseEnhMetaFile(recorder);
    ASSERT_NE(metafile, nullptr);
    DibDC played(4, 1, kBackground), direct(4, 1, kBackground);
    ASSERT_TRUE(DrawIconEx(direct.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    const RECT frame{0, 0, 4, 1};
    ASSERT_TRUE(PlayEnhMetaFile(played.dc(), metafile, &frame));
    for (int x = 0; x < 4; ++x) EXPECT_EQ(played.At(x, 0), direct.At(x, 0)) << x;
    DeleteEnhMetaFile(metafile);
    DestroyIcon(icon);
}

TEST(DcIcon, TurnsWithARotatingWorldTransform) {
    HICON icon = FourPixelIcon();
    // A quarter turn: logical (x, y) lands on device (1 - y, x).
    const XFORM quarter{0, 1, -1, 0, 1, 0};
    DibDC bitmap(2, 4, kBackground);
    VectorDC page(2, 4);
    for (HDC dc : {bitmap.dc(), page.dc()}) {
        SetGraphicsMode(dc, GM_ADVANCED);
        SetWorldTransform(dc, &quarter);
        ASSERT_TRUE(DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    }
    const COLORREF column[4] = {RGB(255, 0, 0), kBackground, kInverted, RGB(0, 255, 0)};
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(bitmap.At(0, y), column[y]) << y;
        EXPECT_EQ(bitmap.At(1, y), kBackground) << y;
    }
    // The page has nothing to invert: the inverting pixel draws its colour.
    EXPECT_EQ(page.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(page.At(0, 1), RGB(255, 255, 255));
    EXPECT_EQ(page.At(0, 2), RGB(255, 255, 255));
    EXPECT_EQ(page.At(0, 3), RGB(0, 255, 0));
    DestroyIcon(icon);
}
