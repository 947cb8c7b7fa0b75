// CDibApi: the pixels of packed DIBs of every layout the compressor is
// given, found at the right address and read as the right colour: colour
// table indexes of 1, 4 and 8 bits, 16-bit 5-5-5 and bit-field pixels,
// 24-bit pixels, bottom-up and top-down rows, core headers, and blocks that
// hold less than their header says.
#include "KvImgTestSupport.h"

#include "DibApi.h"

using kvimg_test::MakeDib;

namespace {

// A colour table of `entries` entries, the first ones given.
std::vector<BYTE> Table(std::initializer_list<COLORREF> colours, size_t entries = 0) {
    // Entries are laid out as RGBQUADs, blue first and a zero last. The size is the larger of the
    // colours given and `entries`, so nothing given is cut off: four colours with entries 16 make
    // 16 bytes of colours and 48 of zeros.
    std::vector<BYTE> table;
    for (COLORREF c : colours) table.insert(table.end(), {GetBValue(c), GetGValue(c), GetRValue(c), 0});
    table.resize(std::max(table.size(), entries * 4), 0);
    return table;
}

// A pixel and the colour expected there. y counts from the top row of the picture, whichever way
// the rows lie in memory.
struct Probe {
    int x, y;
    COLORREF colour;
};

// One DIB and what CDibApi must report of it. make builds a fresh block that the test frees;
// height is the positive picture height, also where the header holds a negative one.
struct DibCase {
    const char* name;
    std::function<HGLOBAL()> make;
    int width, height, bits, colours, rowSize;
    std::vector<Probe> probes;
};

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

}  // namespace

TEST(DibApi, ReadsEveryLayoutItIsGiven) {
    const std::vector<DibCase> cases = {
        {"1 bit: bit 7 - (x mod 8) of the byte indexes the table",
         [] { return MakeDib(9, 1, 1, BI_RGB, 0, Table({kRed, kBlue}), {0x80, 0x80, 0, 0}); },
         9, 1, 1, 2, 4, {{0, 0, kBlue}, {1, 0, kRed}, {7, 0, kRed}, {8, 0, kBlue}}},
        {"4 bits: high half at even x, low half at odd x",
         [] { return MakeDib(3, 1, 4, BI_RGB, 0, Table({kWhite, kRed, kGreen, kBlue}, 16), {0x12, 0x30, 0, 0}); },
         3, 1, 4, 16, 4, {{0, 0, kRed}, {1, 0, kGreen}, {2, 0, kBlue}}},
        {"8 bits, 16 colours used: the table has 16 entries",
         [] {
             // One white entry, then zeros up to 16 entries, so that pixel value 15 can be told
             // from the rest by its red byte.
             std::vector<BYTE> table = Table({kWhite});
             table.resize(16 * 4);
             table[15 * 4 + 2] = 200;  // entry 15: red 200
             return MakeDib(2, 1, 8, BI_RGB, 16, table, {15, 0, 0, 0});
         },
         2, 1, 8, 16, 4, {{0, 0, RGB(200, 0, 0)}, {1, 0, kWhite}}},
        {"8 bits, 300 colours used: no more than 256 entries",
         [] {
             // The block holds 256 entries although the header claims 300. If the count were taken
             // as it stands, the rows would be sought 176 bytes too far on.
             std::vector<BYTE> table(256 * 4, 0);
             table[255 * 4 + 1] = 77;
             return MakeDib(1, 1, 8, BI_RGB, 300, table, {255, 0, 0, 0});
         },
         1, 1, 8, 256, 4, {{0, 0, RGB(0, 77, 0)}}},
        {"8 bits: an index past the table is black",
         [] { return MakeDib(1, 1, 8, BI_RGB, 2, Table({kRed, kGreen}), {9, 0, 0, 0}); }, 1, 1, 8, 2, 4,
         {{0, 0, RGB(0, 0, 0)}}},
        {"24 bits bottom-up: the last row in memory is the top row",
         [] { return MakeDib(1, 2, 24, BI_RGB, 0, {}, {255, 0, 0, 0, 0, 0, 255, 0}); }, 1, 2, 24, 0, 4,
         {{0, 0, kRed}, {0, 1, kBlue}}},
        {"24 bits top-down: the first row in memory is the top row",
         [] { return MakeDib(1, -2, 24, BI_RGB, 0, {}, {255, 0, 0, 0, 0, 0, 255, 0}); }, 1, 2, 24, 0, 4,
         {{0, 0, kBlue}, {0, 1, kRed}}},
        {"24 bits with 2 colours used: the rows start after the table",
         [] { return MakeDib(1, 1, 24, BI_RGB, 2, Table({kWhite, kWhite}), {0, 255, 0, 0}); }, 1, 1, 24, 2, 4,
         {{0, 0, kGreen}}},
        {"16 bits: 5-5-5 red, green, blue scaled to 8 bits",
         [] { return MakeDib(3, 1, 16, BI_RGB, 0, {}, {0x00, 0x7C, 0xE0, 0x03, 0x10, 0x42, 0, 0}); }, 3, 1, 16, 0, 8,
         {{0, 0, kRed}, {1, 0, kGreen}, {2, 0, RGB(132, 132, 132)}}},
        {"16 bits with bit fields 5-6-5",
         [] {
             // The three masks go in as the table argument, as little-endian DWORDs: 0xF800,
             // 0x07E0 and 0x001F. The second pixel, 0x0400, has 32 of 63 in its green field, and
             // 32 * 255 / 63 = 129.5 is expected as 130.
             return MakeDib(2, 1, 16, BI_BITFIELDS, 0, {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0},
                            {0x00, 0xF8, 0x00, 0x04});
         },
         2, 1, 16, 0, 4, {{0, 0, kRed}, {1, 0, RGB(0, 130, 0)}}},
        {"32 bits are not read: black",
         [] { return MakeDib(1, 1, 32, BI_RGB, 0, {}, {1, 2, 3, 0}); }, 1, 1, 32, 0, 4, {{0, 0, RGB(0, 0, 0)}}},
        {"a block that ends before its rows: no pixel past it",
         [] { return MakeDib(4, 4, 24, BI_RGB, 0, {}, {9, 9, 9, 9}); }, 4, 4, 24, 0, 12,
         {{0, 3, RGB(9, 9, 9)}, {0, 0, RGB(0, 0, 0)}, {3, 3, RGB(0, 0, 0)}}},
    };
    for (const DibCase& c : cases) {
        SCOPED_TRACE(c.name);
        HGLOBAL block = c.make();
        CDibApi dib;
        // The probes need a locked block, so a failed Lock ends the test here.
        ASSERT_NE(dib.Lock(block), nullptr);
        EXPECT_EQ(dib.Width(), c.width);
        EXPECT_EQ(dib.Height(), c.height);
        EXPECT_EQ(dib.BitsPerPixel(), c.bits);
        EXPECT_EQ(dib.ColourCount(), c.colours);
        EXPECT_EQ(dib.RowSize(), c.rowSize);
        for (const Probe& p : c.probes) EXPECT_EQ(dib.PixelColour(p.x, p.y), p.colour) << p.x << "," << p.y;
        EXPECT_EQ(dib.Unlock(), block);
        // The low byte of GlobalFlags is the lock count; zero shows that Unlock gave back the lock
        // that Lock took.
        EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u);
        GlobalFree(block);
    }
}

TEST(DibApi, PixelAddressesOfABottomUpDib) {
    // Three pixels of 4 bits are 12 bits, padded to a row of 4 bytes, so two rows take the 8 bytes
    // given.
    HGLOBAL block = MakeDib(3, 2, 4, BI_RGB, 0, std::vector<BYTE>(16 * 4, 0), std::vector<BYTE>(8, 0));
    CDibApi dib;
    auto* base = static_cast<BYTE*>(dib.Lock(block));
    ASSERT_NE(base, nullptr);
    // 40 bytes of BITMAPINFOHEADER and 16 table entries of 4 bytes come before the rows.
    BYTE* firstRow = base + 40 + 16 * 4;
    EXPECT_EQ(dib.ColourTable(), base + 40);
    EXPECT_EQ(dib.PixelAddress(0, 1), firstRow);  // the bottom row comes first
    // Two pixels share a byte, so x = 2 lies 2 * 4 / 8 = 1 byte into its row.
    EXPECT_EQ(dib.PixelAddress(2, 1), firstRow + 1);
    EXPECT_EQ(dib.PixelAddress(0, 0), firstRow + 4);
    // Width and height are themselves out of range: the last valid pixel is (2, 1).
    EXPECT_EQ(dib.PixelAddress(3, 0), nullptr);
    EXPECT_EQ(dib.PixelAddress(0, 2), nullptr);
    EXPECT_EQ(dib.PixelAddress(-1, 0), nullptr);
    dib.Unlock();
    GlobalFree(block);
}

TEST(DibApi, ReadsACoreHeaderAndNothingWhenUnlocked) {
    // 12-byte header: 16-bit width and height, 3-byte table entries.
    const BYTE core[] = {12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 1, 0,
                         0, 0, 255, /* red */ 255, 0, 0, /* blue */
                         0x40, 0, 0, 0};
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof core);
    std::memcpy(GlobalLock(block), core, sizeof core);
    GlobalUnlock(block);
    CDibApi dib;
    ASSERT_NE(dib.Lock(block), nullptr);
    EXPECT_EQ(dib.Width(), 2);
    EXPECT_EQ(dib.Height(), 1);
    EXPECT_EQ(dib.BitsPerPixel(), 1);
    EXPECT_EQ(dib.ColourCount(), 2);
    // The pixel byte 0x40 has bit 7 clear and bit 6 set, so pixel 0 takes entry 0 and pixel 1
    // takes entry 1.
    EXPECT_EQ(dib.PixelColour(0, 0), kRed);
    EXPECT_EQ(dib.PixelColour(1, 0), kBlue);
    dib.Unlock();
    GlobalFree(block);

    // The block is freed by now, so these answers must come from the unlocked object's own state,
    // without a read through the old address.
    EXPECT_EQ(dib.Width(), 0);
    EXPECT_EQ(dib.Height(), 0);
    EXPECT_EQ(dib.ColourTable(), nullptr);
    EXPECT_EQ(dib.PixelAddress(0, 0), nullptr);
    EXPECT_EQ(dib.PixelColour(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(dib.Lock(nullptr), nullptr);
    EXPECT_EQ(dib.Unlock(), nullptr);
}
