// OleTranslateColor: each form of OLE_COLOR with and without a palette.
#include <olectl.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>

namespace {

// A palette of four entries.
HPALETTE FourColours() {
    // LOGPALETTE already contains one entry, so room for three more makes four. alignas makes the
    // byte array fit for use as the structure.
    alignas(LOGPALETTE) BYTE storage[sizeof(LOGPALETTE) + 3 * sizeof(PALETTEENTRY)] = {};
    auto* palette = reinterpret_cast<LOGPALETTE*>(storage);
    palette->palVersion = 0x300;
    palette->palNumEntries = 4;
    for (int i = 0; i < 4; ++i) palette->palPalEntry[i] = {BYTE(i * 10), BYTE(i * 20), BYTE(i * 30), 0};
    // The palette keeps its own entries, so the local buffer may go. The caller deletes the
    // handle.
    return CreatePalette(palette);
}

TEST(OleTranslateColor, EachFormAsDocumented) {
    HPALETTE palette = FourColours();
    ASSERT_NE(palette, nullptr);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF buttonText = GetSysColor(COLOR_BTNTEXT);
    struct Case {
        const char* what;
        OLE_COLOR color;
        bool withPalette;
        std::optional<COLORREF> expected;  // nullopt: E_INVALIDARG
    };
    // RGB(1, 2, 3) is 0x00030201, and a palette adds the 0x02 on top. Index 4 fails because four
    // entries end at 3, while index 7 passes without a palette, as there is no size to check it
    // against. System colours take an index in the low byte; 0x100 sets a bit above it and is
    // refused.
    const Case cases[] = {
        {"RGB", RGB(1, 2, 3), false, RGB(1, 2, 3)},
        {"RGB with a palette becomes palette-relative", RGB(1, 2, 3), true, 0x02030201},
        {"palette-relative", 0x02112233, false, 0x02112233},
        {"palette-relative with a palette", 0x02112233, true, 0x02112233},
        {"system colour", 0x80000000 | COLOR_WINDOW, false, window},
        {"system colour with a palette stays RGB", 0x80000000 | COLOR_BTNTEXT, true, buttonText},
        {"system colour the system lacks", 0x80000019, false, std::nullopt},
        {"system colour past the table", 0x800000FF, false, std::nullopt},
        {"system colour with stray bits", 0x80000100 | COLOR_WINDOW, false, std::nullopt},
        {"palette index without a palette", 0x01000007, false, 0x01000007},
        {"palette index in the palette", 0x01000003, true, 0x01000003},
        {"palette index past the palette", 0x01000004, true, std::nullopt},
        {"palette index with stray bits", 0x01010001, true, std::nullopt},
        {"unknown form", 0x03000000, false, std::nullopt},
        {"unknown form with a palette", 0xFF000000, true, std::nullopt},
        {"another unknown form", 0x81000005, false, std::nullopt},
    };
    for (const Case& c : cases) {
        // A marker value, so that a failing call that writes to the result is noticed.
        COLORREF result = 0xCDCDCDCD;
        const HRESULT hr = OleTranslateColor(c.color, c.withPalette ? palette : nullptr, &result);
        if (c.expected) {
            EXPECT_EQ(hr, S_OK) << c.what;
            EXPECT_EQ(result, *c.expected) << c.what;
        } else {
            EXPECT_EQ(hr, E_INVALIDARG) << c.what;
            EXPECT_EQ(result, 0xCDCDCDCDu) << c.what << ": left as it was";
        }
        // Without a result the colour is only checked.
        EXPECT_EQ(OleTranslateColor(c.color, c.withPalette ? palette : nullptr, nullptr), hr) << c.what;
    }
    DeleteObject(palette);
}

// The translation must look the colour up at each call and not keep an earlier value.
TEST(OleTranslateColor, SystemColourFollowsSetSysColors) {
    const INT element = COLOR_INFOBK;
    const COLORREF before = GetSysColor(element);
    const COLORREF changed = RGB(12, 34, 56);
    // This changes the setting for more than this test, so the old colour is read first and put
    // back at the end.
    ASSERT_TRUE(SetSysColors(1, &element, &changed));
    COLORREF result = 0;
    EXPECT_EQ(OleTranslateColor(0x80000000 | COLOR_INFOBK, nullptr, &result), S_OK);
    EXPECT_EQ(result, changed);
    SetSysColors(1, &element, &before);
}

}  // namespace
