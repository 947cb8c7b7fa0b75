// Palettes on device contexts, on the layer's true-colour devices.
#include "DcTestSupport.h"

using dc_test::ScopedDC;
using dc_test::ScopedObject;

namespace {

HPALETTE ThreeColourPalette() {
    struct {
        WORD version, count;
        PALETTEENTRY entries[3];
    } pal{0x300, 3, {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}}};
    return CreatePalette(reinterpret_cast<LOGPALETTE*>(&pal));
}

}  // namespace

TEST(DcPalette, SelectAndRealize) {
    ScopedObject<HPALETTE> palette(ThreeColourPalette());
    ScopedDC memory(CreateCompatibleDC(nullptr));
    const HPALETTE initial = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(RealizePalette(memory), 0u);  // the default palette maps nothing new
    EXPECT_EQ(SelectPalette(memory, palette, FALSE), initial);
    EXPECT_EQ(GetCurrentObject(memory, OBJ_PAL), palette.get());
    EXPECT_EQ(RealizePalette(memory), 3u);
    // Selected palettes are not deleted.
    EXPECT_FALSE(DeleteObject(palette.get()));
    EXPECT_EQ(SelectPalette(memory, initial, TRUE), palette.get());
    EXPECT_EQ(SelectPalette(memory, reinterpret_cast<HPALETTE>(GetStockObject(BLACK_PEN)), FALSE), nullptr);
    EXPECT_EQ(RealizePalette(reinterpret_cast<HDC>(0x1234)), static_cast<UINT>(GDI_ERROR));
}

TEST(DcPalette, NearestColor) {
    ScopedObject<HPALETTE> palette(ThreeColourPalette());
    const RGBQUAD grey[4] = {{0, 0, 0, 0}, {85, 85, 85, 0}, {170, 170, 170, 0}, {255, 255, 255, 0}};
    ScopedObject<HBITMAP> dib(dc_test::DibSection(2, 2, 4, grey, 4));
    ScopedObject<HBITMAP> mono(CreateBitmap(2, 2, 1, 1, nullptr));
    ScopedObject<HBITMAP> colour(CreateBitmap(2, 2, 1, 32, nullptr));
    ScopedDC memory(CreateCompatibleDC(nullptr));
    ScopedDC screen(CreateDCA("DISPLAY", nullptr, nullptr, nullptr));
    SelectPalette(screen, palette, FALSE);
    const HGDIOBJ initial = SelectObject(memory, colour);
    struct Row {
        const char* what;
        HDC hdc;
        HBITMAP bitmap;  // selected into the memory DC first
        COLORREF asked, answer;
    } rows[] = {
        {"true colour", screen, nullptr, RGB(12, 34, 56), RGB(12, 34, 56)},
        {"PALETTERGB", screen, nullptr, PALETTERGB(12, 34, 56), RGB(12, 34, 56)},
        {"PALETTEINDEX", screen, nullptr, PALETTEINDEX(2), RGB(0, 0, 255)},
        {"colour bitmap", memory, colour, RGB(12, 34, 56), RGB(12, 34, 56)},
        {"4-bpp grey DIB", memory, dib, RGB(100, 90, 80), RGB(85, 85, 85)},
        {"4-bpp grey DIB, light", memory, dib, RGB(200, 220, 180), RGB(170, 170, 170)},
        {"monochrome dark", memory, mono, RGB(100, 100, 100), RGB(0, 0, 0)},
        {"monochrome light", memory, mono, RGB(160, 160, 160), RGB(255, 255, 255)},
    };
    for (const Row& row : rows) {
        if (row.bitmap) SelectObject(memory, row.bitmap);
        EXPECT_EQ(GetNearestColor(row.hdc, row.asked), row.answer) << row.what;
    }
    SelectObject(memory, initial);
    SelectPalette(screen, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    EXPECT_EQ(GetNearestColor(reinterpret_cast<HDC>(0x1234), 0), CLR_INVALID);
}

TEST(DcPalette, SystemPalette) {
    ScopedDC screen(CreateDCA("DISPLAY", nullptr, nullptr, nullptr));
    EXPECT_EQ(GetSystemPaletteEntries(screen, 0, 0, nullptr), 256u);
    PALETTEENTRY entries[256]{};
    ASSERT_EQ(GetSystemPaletteEntries(screen, 0, 256, entries), 256u);
    // The static colours: black first, dark red next, white last.
    EXPECT_EQ(RGB(entries[0].peRed, entries[0].peGreen, entries[0].peBlue), RGB(0, 0, 0));
    EXPECT_EQ(RGB(entries[1].peRed, entries[1].peGreen, entries[1].peBlue), RGB(128, 0, 0));
    EXPECT_EQ(RGB(entries[255].peRed, entries[255].peGreen, entries[255].peBlue), RGB(255, 255, 255));
    EXPECT_EQ(GetSystemPaletteEntries(screen, 250, 10, entries), 6u);
    EXPECT_EQ(GetSystemPaletteEntries(screen, 256, 1, entries), 0u);

    EXPECT_EQ(GetSystemPaletteUse(screen), static_cast<UINT>(SYSPAL_STATIC));
    EXPECT_EQ(SetSystemPaletteUse(screen, SYSPAL_NOSTATIC), static_cast<UINT>(SYSPAL_STATIC));
    ASSERT_EQ(GetSystemPaletteEntries(screen, 0, 256, entries), 256u);
    EXPECT_EQ(RGB(entries[1].peRed, entries[1].peGreen, entries[1].peBlue), RGB(0, 0, 0));
    EXPECT_EQ(RGB(entries[255].peRed, entries[255].peGreen, entries[255].peBlue), RGB(255, 255, 255));
    EXPECT_EQ(SetSystemPaletteUse(screen, 7), static_cast<UINT>(SYSPAL_ERROR));
    EXPECT_EQ(SetSystemPaletteUse(screen, SYSPAL_STATIC), static_cast<UINT>(SYSPAL_NOSTATIC));
    EXPECT_TRUE(UpdateColors(screen));
    EXPECT_FALSE(UpdateColors(reinterpret_cast<HDC>(0x1234)));
}
