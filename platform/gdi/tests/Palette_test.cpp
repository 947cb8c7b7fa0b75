// Logical palettes and the standard palettes.
#include <platform/gdi/Palette.h>
#include <windows.h>
#include <wingdi.h>

#include <vector>

#include <gtest/gtest.h>

using namespace platform::gdi;

namespace {

// A LOGPALETTE with room for its entries.
struct Logical {
    explicit Logical(std::vector<PALETTEENTRY> entries) : bytes(4 + 4 * entries.size()) {
        auto* pal = reinterpret_cast<LOGPALETTE*>(bytes.data());
        pal->palVersion = 0x300;
        pal->palNumEntries = static_cast<WORD>(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) pal->palPalEntry[i] = entries[i];
    }
    LOGPALETTE* get() { return reinterpret_cast<LOGPALETTE*>(bytes.data()); }
    std::vector<std::uint32_t> bytes;  // words keep the structure aligned
};

TEST(Palette, EntriesAreReadWrittenAndResized) {
    Logical logical({{255, 0, 0, 0}, {0, 255, 0, PC_RESERVED}, {0, 0, 255, 0}});
    HPALETTE h = CreatePalette(logical.get());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetObjectType(h), static_cast<DWORD>(OBJ_PAL));
    WORD count = 0;
    EXPECT_EQ(GetObject(h, sizeof count, &count), 2);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(GetPaletteEntries(h, 0, 0, nullptr), 3u);

    PALETTEENTRY out[4] = {};
    EXPECT_EQ(GetPaletteEntries(h, 1, 4, out), 2u);  // clipped at the end
    EXPECT_EQ(out[0].peGreen, 255);
    EXPECT_EQ(GetPaletteEntries(h, 3, 1, out), 0u);

    const PALETTEENTRY grey{128, 128, 128, 0};
    EXPECT_EQ(SetPaletteEntries(h, 2, 1, &grey), 1u);
    EXPECT_EQ(GetNearestPaletteIndex(h, RGB(120, 130, 125)), 2u);

    // Animation changes only the entries marked PC_RESERVED.
    const PALETTEENTRY animated[2] = {{9, 9, 9, 0}, {7, 7, 7, 0}};
    EXPECT_TRUE(AnimatePalette(h, 0, 2, animated));
    ASSERT_EQ(GetPaletteEntries(h, 0, 2, out), 2u);
    EXPECT_EQ(out[0].peRed, 255);
    EXPECT_EQ(out[1].peRed, 7);

    EXPECT_TRUE(ResizePalette(h, 5));
    EXPECT_EQ(GetPaletteEntries(h, 0, 0, nullptr), 5u);
    ASSERT_EQ(GetPaletteEntries(h, 4, 1, out), 1u);
    EXPECT_EQ(out[0].peRed, 0);
    EXPECT_TRUE(DeleteObject(h));
}

TEST(Palette, NearestIndex) {
    Logical logical({{0, 0, 0, 0}, {255, 255, 255, 0}, {255, 0, 0, 0}, {255, 0, 0, 0}});
    HPALETTE h = CreatePalette(logical.get());
    struct Case {
        COLORREF color;
        UINT index;
    } cases[] = {
        {RGB(10, 10, 10), 0},     {RGB(240, 250, 230), 1}, {RGB(200, 30, 30), 2},  // lowest of equal entries
        {PALETTERGB(250, 0, 0), 2}, {PALETTEINDEX(3), 3},  {PALETTEINDEX(9), CLR_INVALID},
    };
    for (const Case& c : cases) EXPECT_EQ(GetNearestPaletteIndex(h, c.color), c.index) << std::hex << c.color;
    DeleteObject(h);
    SetLastError(0);
    EXPECT_EQ(GetNearestPaletteIndex(h, 0), CLR_INVALID);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Palette, BadArgumentsFail) {
    Logical wrongVersion({{0, 0, 0, 0}});
    wrongVersion.get()->palVersion = 0x200;
    SetLastError(0);
    EXPECT_EQ(CreatePalette(wrongVersion.get()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(CreatePalette(nullptr), nullptr);
    Logical none({});
    EXPECT_EQ(CreatePalette(none.get()), nullptr);
    EXPECT_FALSE(ResizePalette(nullptr, 4));
    EXPECT_EQ(GetPaletteEntries(nullptr, 0, 0, nullptr), 0u);
}

TEST(Palette, StandardPalettes) {
    auto defaults = DefaultPaletteEntries();
    ASSERT_EQ(defaults.size(), 20u);
    EXPECT_EQ(defaults[0].peRed, 0);
    EXPECT_EQ(defaults[19].peRed, 255);
    EXPECT_EQ(defaults[19].peBlue, 255);
    EXPECT_TRUE(DefaultPalette()->IsStock());
    EXPECT_EQ(DefaultPalette(), DefaultPalette());

    HPALETTE halftone = CreateHalftonePalette(nullptr);
    ASSERT_EQ(GetPaletteEntries(halftone, 0, 0, nullptr), 256u);
    // Every corner of the colour cube is there exactly.
    for (COLORREF c : {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(51, 102, 153),
                       RGB(255, 255, 255)}) {
        UINT i = GetNearestPaletteIndex(halftone, c);
        PALETTEENTRY e{};
        ASSERT_EQ(GetPaletteEntries(halftone, i, 1, &e), 1u);
        EXPECT_EQ(RGB(e.peRed, e.peGreen, e.peBlue), c);
    }
    DeleteObject(halftone);
}

}  // namespace
