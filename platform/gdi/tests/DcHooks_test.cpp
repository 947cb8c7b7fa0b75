// The bitmap functions that take an HDC, working on the layer's DCs:
// CreateCompatibleBitmap, GetDIBits/SetDIBits, CreateDIBitmap and
// CreateDIBSection with DIB_PAL_COLORS.
#include "DcTestSupport.h"

#include <cstdint>
#include <vector>

using dc_test::ScopedDC;
using dc_test::ScopedObject;

namespace {

int BitsPixelOf(HBITMAP bitmap) {
    BITMAP bm{};
    if (GetObject(bitmap, sizeof bm, &bm) != static_cast<int>(sizeof bm)) return -1;
    return bm.bmBitsPixel;
}

BITMAPINFOHEADER Header32(int width, int height) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    return h;
}

}  // namespace

TEST(DcHooks, CompatibleBitmapsFollowTheDC) {
    ScopedDC screen(CreateDCA("DISPLAY", nullptr, nullptr, nullptr));
    ScopedDC memory(CreateCompatibleDC(screen));
    // A new memory DC holds a monochrome bitmap, so its compatible bitmaps
    // are monochrome, as documented; the screen's are colour.
    ScopedObject<HBITMAP> mono(CreateCompatibleBitmap(memory, 8, 8));
    ScopedObject<HBITMAP> colour(CreateCompatibleBitmap(screen, 8, 8));
    EXPECT_EQ(BitsPixelOf(mono), 1);
    EXPECT_EQ(BitsPixelOf(colour), 32);
    const HGDIOBJ initial = SelectObject(memory, colour);
    ScopedObject<HBITMAP> second(CreateCompatibleBitmap(memory, 8, 8));
    EXPECT_EQ(BitsPixelOf(second), 32);
    SelectObject(memory, initial);
    SetLastError(0);
    EXPECT_EQ(CreateCompatibleBitmap(reinterpret_cast<HDC>(0x1234), 8, 8), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(DcHooks, DIBitsRoundTripThroughAMemoryDC) {
    ScopedDC memory(CreateCompatibleDC(nullptr));
    ScopedObject<HBITMAP> bitmap(CreateBitmap(2, 2, 1, 32, nullptr));
    BITMAPINFO info{};
    info.bmiHeader = Header32(2, -2);  // top-down
    const std::uint32_t pixels[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00123456};
    EXPECT_EQ(SetDIBits(memory, bitmap, 0, 2, pixels, &info, DIB_RGB_COLORS), 2);
    std::uint32_t out[4] = {};
    BITMAPINFO query{};
    query.bmiHeader = Header32(2, -2);
    EXPECT_EQ(GetDIBits(memory, bitmap, 0, 2, out, &query, DIB_RGB_COLORS), 2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i] & 0x00FFFFFF, pixels[i]) << i;

    ScopedObject<HBITMAP> made(
        CreateDIBitmap(memory, &info.bmiHeader, CBM_INIT, pixels, &info, DIB_RGB_COLORS));
    ASSERT_NE(made.get(), nullptr);
    EXPECT_EQ(BitsPixelOf(made), 1);  // compatible with the DC's monochrome bitmap
    SetLastError(0);
    EXPECT_EQ(GetDIBits(reinterpret_cast<HDC>(0x1234), bitmap, 0, 2, out, &query, DIB_RGB_COLORS), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(DcHooks, PaletteColoursComeFromTheSelectedPalette) {
    struct {
        WORD version, count;
        PALETTEENTRY entries[2];
    } pal{0x300, 2, {{10, 20, 30, 0}, {40, 50, 60, 0}}};
    ScopedObject<HPALETTE> palette(CreatePalette(reinterpret_cast<LOGPALETTE*>(&pal)));
    ScopedDC memory(CreateCompatibleDC(nullptr));
    SelectPalette(memory, palette, FALSE);
    struct {
        BITMAPINFOHEADER header;
        WORD indices[2];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = 8;
    info.header.biHeight = 1;
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.indices[0] = 1;
    info.indices[1] = 0;
    void* bits = nullptr;
    ScopedObject<HBITMAP> section(
        CreateDIBSection(memory, reinterpret_cast<BITMAPINFO*>(&info), DIB_PAL_COLORS, &bits, nullptr, 0));
    ASSERT_NE(section.get(), nullptr);
    const HGDIOBJ initial = SelectObject(memory, section);
    RGBQUAD table[2] = {};
    ASSERT_EQ(GetDIBColorTable(memory, 0, 2, table), 2u);
    EXPECT_EQ(table[0].rgbRed, 40);
    EXPECT_EQ(table[1].rgbBlue, 30);
    SelectObject(memory, initial);
    SelectPalette(memory, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
}
