// Pixel layouts, bitmap objects, DIB sections and the DIB conversions.
#include <platform/gdi/Bitmap.h>
#include <platform/gdi/Palette.h>
#include <platform/resource_table.h>
#include <windows.h>
#include <wingdi.h>

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

using namespace platform::gdi;

namespace {

// A BITMAPINFO with room for a full colour table or three masks.
struct Info {
    // The header has to stay first with the colours directly behind it, because get() views the
    // whole struct as a BITMAPINFO, whose bmiColors begins right after the 40-byte header.
    BITMAPINFOHEADER header{};
    RGBQUAD colors[256]{};
    BITMAPINFO* get() { return reinterpret_cast<BITMAPINFO*>(this); }
};

// Leaves biSizeImage and biClrUsed at zero, so a test that needs a data size or a shorter colour
// table sets it afterwards. A negative height describes a top-down picture. For BI_BITFIELDS the
// caller copies the three masks to the start of colors.
Info MakeInfo(int width, int height, int bpp, DWORD compression = BI_RGB) {
    Info info;
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bpp);
    info.header.biCompression = compression;
    return info;
}

// Writes row 0 through SetRaw and reads it back for each bit depth in both row orders, then checks
// where that row lies in memory. The eight cases cover the default masks as well as explicit ones.
TEST(PixelBuffer, EveryLayoutRoundTripsStoredValuesBothWays) {
    static const DWORD k565[3] = {0xF800, 0x07E0, 0x001F};
    static const DWORD k32[3] = {0x000000FF, 0x0000FF00, 0x00FF0000};
    struct Case {
        int bpp;
        const DWORD* masks;
        DWORD values[3];
    } cases[] = {
        {1, nullptr, {1, 0, 1}},           {4, nullptr, {0xF, 0x3, 0x9}},          {8, nullptr, {0xFF, 0x01, 0x80}},
        {16, nullptr, {0x7FFF, 0x1234, 0x0001}}, {16, k565, {0xFFFF, 0xF800, 0x07E0}}, {24, nullptr, {0xFFFFFF, 0x123456, 1}},
        {32, nullptr, {0xFF123456, 0x00ABCDEF, 1}}, {32, k32, {0x00FF0000, 0x00000001, 0x00123456}},
    };
    for (const Case& c : cases)
        for (bool topDown : {true, false}) {
            const int width = 3, height = 2;
            // DWORD storage keeps the rows aligned. Dividing by 4 loses nothing because rows are
            // padded to 32 bits: 3 pixels at 24 bpp take 9 bytes, padded to 12, so two rows fill 6
            // elements.
            std::vector<std::uint32_t> bits(static_cast<std::size_t>(PixelBuffer::StrideFor(width, c.bpp)) * height / 4);
            PixelBuffer view(bits.data(), width, height, c.bpp, topDown, nullptr, 0, c.masks);
            ASSERT_TRUE(view.IsValid());
            for (int x = 0; x < width; ++x) view.SetRaw(x, 0, c.values[x]);
            for (int x = 0; x < width; ++x) EXPECT_EQ(view.GetRaw(x, 0), c.values[x]) << c.bpp;
            // The vector starts zeroed, so a nonzero value here would mean that writing row 0
            // spilled into row 1.
            for (int x = 0; x < width; ++x) EXPECT_EQ(view.GetRaw(x, 1), 0u) << c.bpp;
            // Row 0 is the top row: first in memory for top-down pictures, last for bottom-up ones.
            const BYTE* top = reinterpret_cast<const BYTE*>(bits.data()) + (topDown ? 0 : view.Stride());
            EXPECT_EQ(view.Row(0), top);
            if (c.bpp > 8) {
                // Stored value -> colour -> stored value is exact.
                for (DWORD v : c.values) {
                    // Bits outside the three masks have no place in a COLORREF and come back as
                    // zero: 0xFF123456 with the default 32-bpp masks returns as 0x00123456.
                    DWORD visible = v & (view.RedMask() | view.GreenMask() | view.BlueMask());
                    EXPECT_EQ(view.RawFromColor(view.ColorFromRaw(v)), visible) << c.bpp << " " << v;
                }
            }
        }
}

TEST(PixelBuffer, ColoursOfPackedLayouts) {
    static const DWORD k565[3] = {0xF800, 0x07E0, 0x001F};
    std::uint32_t bits[4] = {};
    PixelBuffer p565(bits, 2, 1, 16, true, nullptr, 0, k565), p555(bits, 2, 1, 16, true), p24(bits, 2, 1, 24, true);
    EXPECT_EQ(p565.RawFromColor(RGB(255, 0, 0)), 0xF800u);
    EXPECT_EQ(p565.ColorFromRaw(0x07E0), RGB(0, 255, 0));
    EXPECT_EQ(p555.RawFromColor(RGB(0, 0, 255)), 0x001Fu);
    EXPECT_EQ(p555.ColorFromRaw(0x7C00), RGB(255, 0, 0));
    // Pixel 1 begins at byte 3 of the row, since each pixel takes three bytes. The blue part of
    // RGB(1, 2, 3) is 3, which is the value expected there.
    p24.SetColor(1, 0, RGB(1, 2, 3));
    EXPECT_EQ(reinterpret_cast<BYTE*>(bits)[3], 3);  // blue first
    EXPECT_EQ(p24.GetColor(1, 0), RGB(1, 2, 3));
    // Masks that are not one run of bits are rejected.
    static const DWORD split[3] = {0xF00F, 0x0FF0, 0};
    // 0xF00F has bits 0 to 3 and 12 to 15 set, so a single shift and width cannot describe it.
    EXPECT_FALSE(PixelBuffer(bits, 2, 1, 16, true, nullptr, 0, split).IsValid());
}

TEST(PixelBuffer, NearestColourTableIndex) {
    // RGBQUAD stores blue, green, red, so the entries are black, red, green and white. The view is
    // told of 4 entries although 4 bpp could index 16, which keeps the search inside this array.
    const RGBQUAD table[4] = {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 255, 255, 0}};
    BYTE bits[4] = {};
    PixelBuffer view(bits, 2, 1, 4, true, table, 4);
    struct Case {
        COLORREF color;
        BYTE index;
    } cases[] = {{RGB(0, 0, 0), 0}, {RGB(250, 10, 10), 1}, {RGB(10, 200, 10), 2}, {RGB(200, 200, 200), 3},
                 {RGB(250, 10, 10), 1}};  // again, from the cache
    for (const Case& c : cases) EXPECT_EQ(view.NearestIndex(c.color), c.index);
    // At 4 bpp the left pixel of a pair is the high nibble, so index 2 for x = 1 goes to the low
    // nibble and the byte becomes 0x02.
    view.SetColor(1, 0, RGB(0, 250, 0));
    EXPECT_EQ(bits[0], 0x02);
    // Monochrome pictures without a table are black (0) and white (1).
    PixelBuffer mono(bits, 8, 1, 1, true);
    EXPECT_EQ(mono.RawFromColor(RGB(255, 255, 255)), 1u);
    EXPECT_EQ(mono.RawFromColor(RGB(20, 20, 20)), 0u);
    EXPECT_EQ(mono.ColorFromRaw(1), RGB(255, 255, 255));
}

TEST(Bitmap, DeviceBitmapsDescribeThemselves) {
    HBITMAP mono = CreateBitmap(17, 2, 1, 1, nullptr);
    HBITMAP colour = CreateBitmap(3, 2, 1, 8, nullptr);
    ASSERT_NE(mono, nullptr);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(GetObjectType(mono), static_cast<DWORD>(OBJ_BITMAP));
    BITMAP bm{};
    ASSERT_EQ(GetObject(mono, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 17);
    EXPECT_EQ(bm.bmHeight, 2);
    // 17 pixels need 3 bytes, rounded up to the next 16-bit boundary.
    EXPECT_EQ(bm.bmWidthBytes, 4);  // rows padded to 16 bits
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(bm.bmBits, nullptr);
    ASSERT_EQ(GetObject(colour, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 32);  // colour device bitmaps are 32 bpp
    EXPECT_EQ(bm.bmWidthBytes, 12);
    // A null buffer asks for the size needed. In contrast, the 4-byte buffer in the next check is
    // too small for a BITMAP and yields 0 rather than a partial copy.
    EXPECT_EQ(GetObject(colour, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(GetObject(colour, 4, &bm), 0);

    // A zero size gives a 1x1 monochrome bitmap; bad sizes fail.
    HBITMAP empty = CreateBitmap(0, 5, 1, 32, nullptr);
    ASSERT_EQ(GetObject(empty, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // Clearing the last error first makes sure the code read below was set by this call and not
    // left over from an earlier one.
    SetLastError(0);
    EXPECT_EQ(CreateBitmap(-1, 5, 1, 1, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    for (HBITMAP h : {mono, colour, empty}) EXPECT_TRUE(DeleteObject(h));
}

TEST(Bitmap, BitmapBitsUseRowsPaddedTo16Bits) {
    // Ten pixels fill the first byte and the top two bits of the second, and the remaining six
    // bits are padding. Two such rows make 4 bytes, where rows padded to 32 bits would make 8, so
    // the sizes below tell the two rules apart.
    const BYTE rows[4] = {0xA5, 0xC0, 0x5A, 0x40};  // 10 pixels a row
    HBITMAP mono = CreateBitmap(10, 2, 1, 1, rows);
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(GetBitmapBits(mono, 0, nullptr), 4);
    BYTE out[8] = {};
    EXPECT_EQ(GetBitmapBits(mono, sizeof out, out), 4);
    EXPECT_EQ(std::memcmp(out, rows, 4), 0);
    // A request smaller than the bitmap is honoured byte for byte, even when it ends in the middle
    // of a row.
    EXPECT_EQ(GetBitmapBits(mono, 3, out), 3);
    const BYTE changed[4] = {0xFF, 0xC0, 0x00, 0x00};
    EXPECT_EQ(SetBitmapBits(mono, 4, changed), 4);
    auto object = LookupBitmap(mono);
    EXPECT_EQ(object->Pixels().GetColor(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(object->Pixels().GetColor(0, 1), RGB(0, 0, 0));

    // 24-bpp initial bits become the 32-bpp device layout.
    const BYTE rgb[4] = {0x30, 0x20, 0x10, 0};  // one blue-green-red pixel, padded
    HBITMAP colour = CreateBitmap(1, 1, 1, 24, rgb);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(LookupBitmap(colour)->Pixels().GetColor(0, 0), RGB(0x10, 0x20, 0x30));
    SetLastError(0);
    // An arbitrary number that belongs to no object stands in for a bad handle.
    EXPECT_EQ(GetBitmapBits(reinterpret_cast<HBITMAP>(0x1234), 4, out), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    DeleteObject(mono);
    DeleteObject(colour);
}

TEST(Bitmap, DimensionIsKeptAndReturned) {
    HBITMAP h = CreateBitmap(2, 2, 1, 1, nullptr);
    // The starting value of -1 shows that the call really wrote the earlier dimension, which is 0
    // for a bitmap that was never given one.
    SIZE previous{-1, -1}, now{};
    EXPECT_TRUE(SetBitmapDimensionEx(h, 30, 40, &previous));
    EXPECT_EQ(previous.cx, 0);
    EXPECT_TRUE(GetBitmapDimensionEx(h, &now));
    EXPECT_EQ(now.cx, 30);
    EXPECT_EQ(now.cy, 40);
    DeleteObject(h);
}

TEST(DibSection, GetObjectReportsTheDocumentedFields) {
    Info info = MakeInfo(5, -3, 16, BI_BITFIELDS);
    const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
    // With BI_BITFIELDS the three DWORD masks take the place of the colour table, directly after
    // the header.
    std::memcpy(info.colors, masks, sizeof masks);
    void* bits = nullptr;
    HBITMAP h = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(h, nullptr);
    ASSERT_NE(bits, nullptr);
    DIBSECTION ds{};
    ASSERT_EQ(GetObject(h, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmWidth, 5);
    EXPECT_EQ(ds.dsBm.bmHeight, 3);
    EXPECT_EQ(ds.dsBm.bmWidthBytes, 12);  // padded to 32 bits
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 16);
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    // The sign of the height survives here, while dsBm.bmHeight above reports the plain row count
    // 3.
    EXPECT_EQ(ds.dsBmih.biHeight, -3);
    EXPECT_EQ(ds.dsBmih.biCompression, static_cast<DWORD>(BI_BITFIELDS));
    // The size is worked out by the section, as MakeInfo left it zero: 5 pixels of 2 bytes are 10,
    // padded to 12, times 3 rows is 36.
    EXPECT_EQ(ds.dsBmih.biSizeImage, 36u);
    EXPECT_EQ(ds.dsBitfields[0], 0xF800u);
    EXPECT_EQ(ds.dsBitfields[1], 0x07E0u);
    EXPECT_EQ(ds.dsBitfields[2], 0x001Fu);
    EXPECT_EQ(ds.dshSection, nullptr);
    BITMAP bm{};
    // Asking for just a BITMAP also works on a DIB section and still reports the pointer to its
    // bits.
    EXPECT_EQ(GetObject(h, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmBits, bits);

    // The bits are the section's pixels: top-down, so row 0 is first.
    static_cast<WORD*>(bits)[1] = 0xF800;
    EXPECT_EQ(LookupBitmap(h)->Pixels().GetColor(1, 0), RGB(255, 0, 0));
    DeleteObject(h);
}

TEST(DibSection, IndexedSectionsKeepTheirColourTable) {
    Info info = MakeInfo(4, 2, 8);
    // Limits the table to two entries, which is why asking for four below returns 2.
    info.header.biClrUsed = 2;
    info.colors[0] = RGBQUAD{0, 0, 255, 0};
    info.colors[1] = RGBQUAD{255, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP h = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(h, nullptr);
    auto bitmap = LookupBitmap(h);
    static_cast<BYTE*>(bits)[0] = 1;  // bottom-up: the first bytes are the bottom row
    EXPECT_EQ(bitmap->Pixels().GetColor(0, 1), RGB(0, 0, 255));
    // Nothing was written to this pixel. It is red because a new section's bits are zero and entry
    // 0 of the table is red.
    EXPECT_EQ(bitmap->Pixels().GetColor(1, 1), RGB(255, 0, 0));
    RGBQUAD table[4] = {};
    EXPECT_EQ(bitmap->GetColorTable(0, 4, table), 2u);
    const RGBQUAD green{0, 255, 0, 0};
    EXPECT_EQ(bitmap->SetColorTable(1, 1, &green), 1u);
    // The stored index is still 1. Replacing the table entry is enough to change the colour that
    // is read.
    EXPECT_EQ(bitmap->Pixels().GetColor(0, 1), RGB(0, 255, 0));
    DeleteObject(h);
}

TEST(DibSection, RejectsWhatItCannotCreate) {
    // Each case departs in one respect from a DIB that could be created: compression, depth,
    // width, masks at 24 bpp, palette indices without a device context, or a file-mapping handle.
    struct Case {
        Info info;
        UINT usage;
        HANDLE section;
    } cases[] = {
        {MakeInfo(4, 4, 8, BI_RLE8), DIB_RGB_COLORS, nullptr},
        {MakeInfo(4, 4, 12), DIB_RGB_COLORS, nullptr},
        {MakeInfo(0, 4, 8), DIB_RGB_COLORS, nullptr},
        {MakeInfo(4, 4, 24, BI_BITFIELDS), DIB_RGB_COLORS, nullptr},
        {MakeInfo(4, 4, 8), DIB_PAL_COLORS, nullptr},  // needs a device context's palette
        {MakeInfo(4, 4, 8), DIB_RGB_COLORS, reinterpret_cast<HANDLE>(0x10)},
    };
    for (Case& c : cases) {
        SetLastError(0);
        // Starts as a non-null value, so the check for nullptr below proves that a failing call
        // clears the caller's pointer.
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(CreateDIBSection(nullptr, c.info.get(), c.usage, &bits, c.section, 0), nullptr);
        EXPECT_EQ(bits, nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
}

TEST(DibConversion, SetDIBitsConvertsEveryDepthIntoADeviceBitmap) {
    auto bitmap = BitmapObject::CreateDevice(2, 2, false);
    // 8 bpp bottom-up with a table: the first row in memory is the bottom row.
    Info info = MakeInfo(2, 2, 8);
    info.colors[1] = RGBQUAD{0, 0, 255, 0};
    info.colors[2] = RGBQUAD{0, 255, 0, 0};
    // Each row holds two indices and two padding bytes. The bottom row is 1, 2 (red, green) and
    // the top row is 2, 1 (green, red).
    const BYTE eight[8] = {1, 2, 0, 0, 2, 1, 0, 0};
    EXPECT_EQ(SetDIBitsToBitmap(*bitmap, 0, 2, eight, info.get(), DIB_RGB_COLORS, nullptr), 2);
    // This view is taken once and reused after the later conversions, so it has to refer to the
    // bitmap's own pixels and not to a copy.
    PixelBuffer p = bitmap->Pixels();
    EXPECT_EQ(p.GetColor(0, 1), RGB(255, 0, 0));
    EXPECT_EQ(p.GetColor(1, 1), RGB(0, 255, 0));
    EXPECT_EQ(p.GetColor(0, 0), RGB(0, 255, 0));

    // 16 bpp 5-6-5, top-down, one scan starting at scan 1 (the second row).
    Info info16 = MakeInfo(2, -2, 16, BI_BITFIELDS);
    const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(info16.colors, masks, sizeof masks);
    const WORD sixteen[2] = {0x001F, 0xFFFF};
    EXPECT_EQ(SetDIBitsToBitmap(*bitmap, 1, 1, sixteen, info16.get(), DIB_RGB_COLORS, nullptr), 1);
    EXPECT_EQ(p.GetColor(0, 1), RGB(0, 0, 255));
    EXPECT_EQ(p.GetColor(1, 1), RGB(255, 255, 255));
    EXPECT_EQ(p.GetColor(0, 0), RGB(0, 255, 0));  // untouched

    // DIB_PAL_COLORS: WORD indices into the palette.
    const std::vector<PALETTEENTRY> palette = {{9, 8, 7, 0}, {1, 2, 3, 0}};
    Info pal = MakeInfo(1, 1, 1);
    // For DIB_PAL_COLORS the table holds 16-bit palette indices in place of RGBQUADs. They are
    // swapped on purpose here: pixel value 0 looks up slot 0, which holds 1, which selects palette
    // entry 1, the colour (1, 2, 3).
    auto* indices = reinterpret_cast<WORD*>(pal.colors);
    indices[0] = 1;
    indices[1] = 0;
    const BYTE one[4] = {0x00, 0, 0, 0};
    EXPECT_EQ(SetDIBitsToBitmap(*bitmap, 0, 1, one, pal.get(), DIB_PAL_COLORS, &palette), 1);
    EXPECT_EQ(p.GetColor(0, 0), RGB(1, 2, 3));
    // The indices cannot be turned into colours without a palette, so no scans are converted.
    EXPECT_EQ(SetDIBitsToBitmap(*bitmap, 0, 1, one, pal.get(), DIB_PAL_COLORS, nullptr), 0);
}

TEST(DibConversion, RunLengthDibsDecode) {
    auto bitmap = BitmapObject::CreateDevice(4, 2, false);
    Info info = MakeInfo(4, 2, 8, BI_RLE8);
    info.colors[1] = RGBQUAD{0, 0, 255, 0};
    info.colors[2] = RGBQUAD{255, 0, 0, 0};
    // Bottom row: a run of 3 of index 1 then a literal [2]; end of line;
    // top row: delta right 2, a run of 2 of index 2; end of picture.
    const BYTE rle8[] = {3, 1, 0, 3, 2, 2, 2, 0, 0, 0, 0, 2, 2, 0, 2, 2, 0, 1};
    // Compressed rows have no fixed length, so the decoder depends on biSizeImage to know where
    // the data ends.
    info.header.biSizeImage = sizeof rle8;
    // Literal runs of fewer than three pixels are encoded as runs; this
    // literal of 3 is [2, 2, 2] padded to 4 bytes.
    EXPECT_EQ(SetDIBitsToBitmap(*bitmap, 0, 2, rle8, info.get(), DIB_RGB_COLORS, nullptr), 2);
    PixelBuffer p = bitmap->Pixels();
    EXPECT_EQ(p.GetColor(0, 1), RGB(255, 0, 0));
    EXPECT_EQ(p.GetColor(2, 1), RGB(255, 0, 0));
    // The run of three covers x = 0 to 2, so the literal starts at x = 3. Its first pixel lands
    // here, and the other two fall beyond the width of 4 and are dropped.
    EXPECT_EQ(p.GetColor(3, 1), RGB(0, 0, 255));
    EXPECT_EQ(p.GetColor(0, 0), RGB(0, 0, 0));  // skipped by the delta
    EXPECT_EQ(p.GetColor(2, 0), RGB(0, 0, 255));
    EXPECT_EQ(p.GetColor(3, 0), RGB(0, 0, 255));

    // RLE4: a run of 4 alternating nibbles 1 and 2.
    Info info4 = MakeInfo(4, 1, 4, BI_RLE4);
    info4.colors[1] = RGBQUAD{0, 255, 0, 0};
    info4.colors[2] = RGBQUAD{255, 255, 255, 0};
    // The count is in pixels, and the nibbles of 0x12 alternate with the high one first: 1, 2, 1,
    // 2, giving green, white, green, white.
    const BYTE rle4[] = {4, 0x12, 0, 1};
    info4.header.biSizeImage = sizeof rle4;
    auto small = BitmapObject::CreateDevice(4, 1, false);
    EXPECT_EQ(SetDIBitsToBitmap(*small, 0, 1, rle4, info4.get(), DIB_RGB_COLORS, nullptr), 1);
    PixelBuffer q = small->Pixels();
    EXPECT_EQ(q.GetColor(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(q.GetColor(1, 0), RGB(255, 255, 255));
    EXPECT_EQ(q.GetColor(2, 0), RGB(0, 255, 0));

    // Damaged data stops decoding at the end of what was given.
    const BYTE damaged[] = {0, 200, 1};
    info.header.biSizeImage = sizeof damaged;
    EXPECT_EQ(SetDIBitsToBitmap(*bitmap, 0, 2, damaged, info.get(), DIB_RGB_COLORS, nullptr), 2);
}

TEST(DibConversion, GetDIBitsConvertsToTheRequestedDepth) {
    auto bitmap = BitmapObject::CreateDevice(3, 2, false);
    PixelBuffer p = bitmap->Pixels();
    p.SetColor(0, 0, RGB(255, 0, 0));
    p.SetColor(1, 0, RGB(255, 255, 255));
    p.SetColor(2, 1, RGB(0, 0, 255));

    // A header-only query describes the bitmap.
    Info query = MakeInfo(0, 0, 0);
    EXPECT_NE(GetDIBitsFromBitmap(*bitmap, 0, 0, nullptr, query.get(), DIB_RGB_COLORS, nullptr), 0);
    EXPECT_EQ(query.header.biWidth, 3);
    EXPECT_EQ(query.header.biHeight, 2);
    EXPECT_EQ(query.header.biBitCount, 32);
    EXPECT_EQ(query.header.biSizeImage, 24u);

    // 24 bpp bottom-up: the bottom row comes first, blue-green-red.
    Info info = MakeInfo(3, 2, 24);
    BYTE out24[24] = {};
    EXPECT_EQ(GetDIBitsFromBitmap(*bitmap, 0, 2, out24, info.get(), DIB_RGB_COLORS, nullptr), 2);
    EXPECT_EQ(info.header.biSizeImage, 24u);
    // A row is 3 pixels of 3 bytes, padded from 9 to 12. Pixel x = 2 therefore starts at byte 6,
    // and the top row starts at byte 12.
    EXPECT_EQ(out24[6], 255);   // bottom row, x = 2: blue
    EXPECT_EQ(out24[12 + 2], 255);  // top row, x = 0: red
    EXPECT_EQ(out24[12 + 0], 0);

    // 1 bpp with the black-and-white table; one scan only (scan 1 = top row).
    Info mono = MakeInfo(3, 2, 1);
    BYTE out1[4] = {};
    // Five scans are requested from scan 1, but the picture has two, so one is copied. The 4-byte
    // buffer holds exactly that one row and relies on this limit.
    EXPECT_EQ(GetDIBitsFromBitmap(*bitmap, 1, 5, out1, mono.get(), DIB_RGB_COLORS, nullptr), 1);
    EXPECT_EQ(mono.colors[1].rgbRed, 255);
    // The top row is red, white, black. Red maps to the black entry, leaving the bit for x = 1,
    // which is 0x40.
    EXPECT_EQ(out1[0], 0x40);  // only the white pixel is 1

    // 16 bpp bit-fields report 5-6-5 masks.
    Info info16 = MakeInfo(3, -2, 16, BI_BITFIELDS);
    WORD out16[4] = {};
    // The negative height makes scan 0 the top row here. Three 16-bit pixels are padded to 8
    // bytes, hence the four WORDs in the buffer.
    EXPECT_EQ(GetDIBitsFromBitmap(*bitmap, 0, 1, out16, info16.get(), DIB_RGB_COLORS, nullptr), 1);
    DWORD masks[3];
    std::memcpy(masks, info16.colors, sizeof masks);
    EXPECT_EQ(masks[0], 0xF800u);
    EXPECT_EQ(out16[0], 0xF800);
    EXPECT_EQ(out16[1], 0xFFFF);

    // Reading pixels back does not produce run-length data, so the request returns 0.
    Info rle = MakeInfo(3, 2, 8, BI_RLE8);
    EXPECT_EQ(GetDIBitsFromBitmap(*bitmap, 0, 2, out24, rle.get(), DIB_RGB_COLORS, nullptr), 0);
}

TEST(DibConversion, PackedDibsBecomeDeviceBitmaps) {
    // A 1 bpp 2x1 DIB: header, two colours, one padded row.
    std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + 8 + 4, 0);
    Info info = MakeInfo(2, 1, 1);
    std::memcpy(dib.data(), &info.header, sizeof info.header);
    const RGBQUAD colors[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    std::memcpy(dib.data() + sizeof(BITMAPINFOHEADER), colors, sizeof colors);
    // The row starts after the header and two 4-byte colours. 0x40 is binary 01 followed by
    // padding, so pixel 0 is 0 and pixel 1 is 1.
    dib[sizeof(BITMAPINFOHEADER) + 8] = 0x40;
    auto bitmap = BitmapFromPackedDib(dib.data(), dib.size());
    ASSERT_TRUE(bitmap);
    EXPECT_TRUE(bitmap->IsMonochrome());
    EXPECT_EQ(bitmap->Pixels().GetRaw(1, 0), 1u);
    // Cut short inside the colour table: rejected, never read past the end.
    EXPECT_FALSE(BitmapFromPackedDib(dib.data(), sizeof(BITMAPINFOHEADER) + 4));
    // Here not even the header is complete.
    EXPECT_FALSE(BitmapFromPackedDib(dib.data(), 3));
}

TEST(DibDrawing, SetDIBitsToDeviceCopiesTheGivenScans) {
    // A 2x3 bottom-up 8 bpp DIB whose pixel values are their row numbers
    // from the bottom: scans 1 and 2 only are given.
    Info info = MakeInfo(2, 3, 8);
    // Gray entries make the result show its source: row i of the DIB comes out as the value i
    // repeated in all three channels, such as 0x020202 for scan 2.
    for (BYTE i = 0; i < 3; ++i) info.colors[i] = RGBQUAD{i, i, i, 0};
    const BYTE scans[8] = {1, 1, 0, 0, 2, 2, 0, 0};
    OwnedPixels dst(2, 3, 32);
    // Fills the target with a marker value, so that a row the call does not touch can be
    // recognised afterwards.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) dst.View().SetRaw(x, y, 0xABCDEF);
    const RECT all{0, 0, 2, 3};
    EXPECT_EQ(SetDIBitsToDevicePixels(dst.View(), 0, 0, 2, 3, 0, 0, 1, 2, scans, info.get(), DIB_RGB_COLORS, nullptr,
                                      {&all, 1}),
              2);
    EXPECT_EQ(dst.View().GetRaw(0, 0), 0x020202u);  // scan 2, the top row
    EXPECT_EQ(dst.View().GetRaw(1, 1), 0x010101u);
    EXPECT_EQ(dst.View().GetRaw(0, 2), 0xABCDEFu);  // scan 0 was not given
}

TEST(DibDrawing, StretchDIBitsDrawsMonochromeDibsInTheirTableColours) {
    Info info = MakeInfo(2, 1, 1);
    info.colors[0] = RGBQUAD{0, 0, 255, 0};   // red
    info.colors[1] = RGBQUAD{255, 0, 0, 0};   // blue
    // 0x40 makes the first pixel 0 (red) and the second 1 (blue). Stretched from 2 to 4 pixels,
    // each one covers two, so the row becomes red, red, blue, blue.
    const BYTE row[4] = {0x40, 0, 0, 0};
    OwnedPixels dst(4, 1, 32);
    const RECT all{0, 0, 4, 1};
    EXPECT_EQ(StretchDIBitsPixels(dst.View(), BlitArea{0, 0, 4, 1}, BlitArea{0, 0, 2, 1}, row, info.get(),
                                  DIB_RGB_COLORS, nullptr, {}, SRCCOPY, COLORONCOLOR, {}, {&all, 1}),
              1);
    EXPECT_EQ(dst.View().GetRaw(0, 0), 0xFF0000u);
    EXPECT_EQ(dst.View().GetRaw(1, 0), 0xFF0000u);
    EXPECT_EQ(dst.View().GetRaw(2, 0), 0x0000FFu);
    // With no source bits there is nothing to draw, and the result is 0 scans.
    EXPECT_EQ(StretchDIBitsPixels(dst.View(), BlitArea{0, 0, 4, 1}, BlitArea{0, 0, 2, 1}, nullptr, info.get(),
                                  DIB_RGB_COLORS, nullptr, {}, SRCCOPY, COLORONCOLOR, {}, {&all, 1}),
              0);
}

TEST(DibConversion, LoadBitmapReadsTheModulesBitmapResource) {
    // A 24 bpp 1x1 DIB: header, then one blue-green-red pixel padded to 4 bytes.
    static std::vector<BYTE> dib = [] {
        std::vector<BYTE> bytes(sizeof(BITMAPINFOHEADER) + 4, 0);
        Info info = MakeInfo(1, 1, 24);
        std::memcpy(bytes.data(), &info.header, sizeof info.header);
        // Offset 2 within the pixel is the red byte, as the order is blue, green, red.
        bytes[sizeof(BITMAPINFOHEADER) + 2] = 0xC0;  // red
        return bytes;
    }();
    static const char anchor = 0;  // registers the table for this test program
    const PlatformResource table[] = {
        {nullptr, 2, nullptr, 4242, 0, dib.data(), static_cast<DWORD>(dib.size())},
        {nullptr, 2, nullptr, 4243, 0, dib.data(), 10},  // cut short
    };
    // The last argument has to match the number of entries in the table. The anchor's address
    // identifies the registration and is passed again to remove it before the local table goes out
    // of scope.
    PlatformRegisterResources(&anchor, table, 2);
    HBITMAP h = LoadBitmapA(nullptr, MAKEINTRESOURCEA(4242));
    ASSERT_NE(h, nullptr);
    // The resource is 24 bpp, but loading it gives a bitmap in the 32-bpp device layout.
    EXPECT_EQ(LookupBitmap(h)->BitsPerPixel(), 32);
    EXPECT_EQ(LookupBitmap(h)->Pixels().GetColor(0, 0), RGB(0xC0, 0, 0));
    DeleteObject(h);
    SetLastError(0);
    // This resource is found, but its 10 bytes cannot hold a header. The error is therefore
    // invalid data, unlike the missing identifier 4244 below, which reports that the name was not
    // found.
    EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCEA(4243)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    SetLastError(0);
    EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCEA(4244)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    PlatformUnregisterResources(&anchor);
    // The system bitmaps (OBM_*) do not exist here.
    SetLastError(0);
    EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCEA(32754)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

// The public forms that take an HDC work through the device context's hooks.
class DeviceContextForms : public ::testing::Test {
protected:
    // What the selectedBitmap hook reports as selected. It is static so the lambdas in SetUp can
    // use it without capturing the fixture, which also means a test that sets it must reset it for
    // the next one.
    static inline HBITMAP selected = nullptr;
    void SetUp() override {
        // The registered hooks are shared state, so the previous ones are kept here and put back
        // in TearDown, even when a test has replaced the hooks itself.
        saved_ = GetDeviceContextHooks();
        DeviceContextHooks hooks;
        // Returns whether the handle is a known device context and reports through mono whether it
        // is monochrome. Answering false makes compatible bitmaps colour ones.
        hooks.describe = [](HDC hdc, bool* mono) {
            *mono = false;
            return hdc == FakeDC();
        };
        hooks.selectedBitmap = [](HDC hdc) { return hdc == FakeDC() ? selected : nullptr; };
        RegisterDeviceContextHooks(hooks);
    }
    void TearDown() override { RegisterDeviceContextHooks(saved_); }
    // A made-up handle that the hooks compare by value and do not dereference.
    static HDC FakeDC() { return reinterpret_cast<HDC>(0x7777); }
    DeviceContextHooks saved_;
};

TEST_F(DeviceContextForms, FailWithoutADeviceContext) {
    // Replaces the fixture's hooks with an empty set, so no handle can be recognised as a device
    // context.
    RegisterDeviceContextHooks(DeviceContextHooks{});
    Info info = MakeInfo(1, 1, 32);
    SetLastError(0);
    EXPECT_EQ(CreateCompatibleBitmap(FakeDC(), 4, 4), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    RGBQUAD table[2];
    EXPECT_EQ(GetDIBColorTable(FakeDC(), 0, 2, table), 0u);
    EXPECT_EQ(GetDIBits(FakeDC(), nullptr, 0, 1, nullptr, info.get(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(DeviceContextForms, WorkThroughTheHooks) {
    HBITMAP compatible = CreateCompatibleBitmap(FakeDC(), 2, 1);
    ASSERT_NE(compatible, nullptr);
    Info info = MakeInfo(2, 1, 32);
    const DWORD pixels[2] = {0x00112233, 0x00445566};
    EXPECT_EQ(SetDIBits(FakeDC(), compatible, 0, 1, pixels, info.get(), DIB_RGB_COLORS), 1);
    DWORD back[2] = {};
    EXPECT_EQ(GetDIBits(FakeDC(), compatible, 0, 1, back, info.get(), DIB_RGB_COLORS), 1);
    EXPECT_EQ(back[1], 0x00445566u);
    // CBM_INIT makes the call fill the new bitmap from pixels, which is checked through the raw
    // value of the first one.
    HBITMAP made = CreateDIBitmap(FakeDC(), &info.header, CBM_INIT, pixels, info.get(), DIB_RGB_COLORS);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(LookupBitmap(made)->Pixels().GetRaw(0, 0), 0x00112233u);

    Info indexed = MakeInfo(2, 1, 4);
    indexed.colors[3] = RGBQUAD{1, 2, 3, 0};
    // The pointer for the bits may be null when the caller does not need direct access to them.
    HBITMAP section = CreateDIBSection(nullptr, indexed.get(), DIB_RGB_COLORS, nullptr, nullptr, 0);
    selected = section;
    RGBQUAD table[16] = {};
    // With biClrUsed at zero a 4-bpp section has the full 16 entries, so 14 remain from entry 2
    // on. table[1] then holds entry 3, whose third field, red, is 3.
    EXPECT_EQ(GetDIBColorTable(FakeDC(), 2, 16, table), 14u);
    EXPECT_EQ(table[1].rgbRed, 3);
    // Four entries are offered from index 15, but one slot is left, so a single entry is set.
    EXPECT_EQ(SetDIBColorTable(FakeDC(), 15, 4, table), 1u);
    selected = compatible;  // not a DIB section: no colour table
    EXPECT_EQ(GetDIBColorTable(FakeDC(), 0, 16, table), 0u);
    // Cleared before the bitmaps are deleted, so the static does not keep a handle to a deleted
    // object.
    selected = nullptr;
    for (HBITMAP h : {compatible, made, section}) DeleteObject(h);
}

}  // namespace
