// Picture files: BMP files of every header version read into packed DIBs,
// the DIB measures and palettes, GIF files, and Windows metafile files.
#include "formats/Dib.h"
#include "formats/GifReader.h"
#include "formats/PictFiles.h"
#include "formats/PictRec.h"
#include "tests/PictureBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace picture_bytes;

namespace {

// Owns a DIB handle and frees it when the scope ends, also when a failed ASSERT returns early from
// a test. Copying is deleted because two holders would free the same block twice.
struct DibHolder {
    explicit DibHolder(HGLOBAL h) : dib(h) {}
    ~DibHolder() {
        if (dib) GlobalFree(dib);
    }
    DibHolder(const DibHolder&) = delete;
    DibHolder& operator=(const DibHolder&) = delete;
    // Locks the block and does not unlock it; unlocking is left to the tests.
    const BITMAPINFOHEADER* Header() const { return static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib)); }
    HGLOBAL dib;
};

std::string WriteTempFile(const std::string& name, const Bytes& bytes) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    // Binary mode keeps newline bytes from being translated. The unnamed stream is destroyed at
    // the end of the statement, so the file is flushed and closed before its path is handed back.
    // Removing the file is up to the caller.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace

TEST(DibFileTest, EveryHeaderVersionDepthAndRowOrderReadsAsABottomUpInfoHeaderDib) {
    // Each shape gives header size, bits per pixel, row order and the gap in bytes before the
    // rows. The 12-byte core header stores its height unsigned, so it cannot mark top-down rows
    // and appears here only bottom-up.
    const BmpShape shapes[] = {
        {12, 1, false, 0},  {12, 4, false, 0},  {12, 8, false, 6},  {12, 24, false, 0},
        {40, 1, false, 0},  {40, 4, true, 0},   {40, 8, false, 10}, {40, 16, false, 0},
        {40, 24, true, 0},  {40, 32, false, 2}, {108, 1, true, 0},  {108, 8, false, 0},
        {108, 16, true, 4}, {108, 24, false, 0}, {108, 32, true, 0}, {124, 4, false, 0},
        {124, 8, true, 33}, {124, 16, false, 0}, {124, 24, true, 8}, {124, 32, false, 0},
    };
    for (const BmpShape& s : shapes) {
        SCOPED_TRACE(testing::Message() << "header " << s.headerSize << ", " << s.bits << " bits, "
                                        << (s.topDown ? "top-down" : "bottom-up") << ", gap " << s.gap);
        const Bytes file = MakeBmp(s);
        DibHolder d(ReadDIBFromBytes(file.data(), file.size()));
        ASSERT_NE(d.dib, nullptr);
        const BITMAPINFOHEADER* h = d.Header();
        EXPECT_EQ(h->biSize, 40u);
        EXPECT_EQ(h->biWidth, s.width);
        // The height comes back positive even for top-down files, since the rows are turned over
        // while reading. Depths up to 8 bits keep their colour table; 16 and 32 bits become 24.
        EXPECT_EQ(h->biHeight, s.height);
        EXPECT_EQ(h->biBitCount, s.bits <= 8 ? s.bits : 24);
        EXPECT_EQ(DIBWidth(h), s.width);
        EXPECT_EQ(DIBHeight(h), s.height);
        // The block holds exactly header, table and rows.
        const size_t row = (s.width * h->biBitCount + 31) / 32 * 4;
        EXPECT_EQ(GlobalSize(d.dib), 40 + PaletteSize(h) + row * s.height);
        EXPECT_EQ(FindDIBBits(const_cast<BITMAPINFOHEADER*>(h)),
                  reinterpret_cast<const uint8_t*>(h) + 40 + PaletteSize(h));
        GlobalUnlock(d.dib);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                ASSERT_EQ(DibPixel(d.dib, x, y), ExpectedColour(s, x, y)) << "pixel " << x << "," << y;
    }
}

TEST(DibFileTest, ARunLengthFileIsDecodedInto24Bits) {
    const Bytes file = MakeRunLengthBmp();
    DibHolder d(ReadDIBFromBytes(file.data(), file.size()));
    ASSERT_NE(d.dib, nullptr);
    EXPECT_EQ(d.Header()->biBitCount, 24);
    EXPECT_EQ(d.Header()->biCompression, static_cast<DWORD>(BI_RGB));
    GlobalUnlock(d.dib);
    // Palette indices of the two rows, as the runs should expand them. Entry n of the table has
    // the colour (n, 2n, 3n), so index 3 must read as RGB(3, 6, 9).
    const int top[4] = {3, 1, 2, 3}, bottom[4] = {1, 1, 2, 2};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(DibPixel(d.dib, x, 0), RGB(top[x], 2 * top[x], 3 * top[x]));
        EXPECT_EQ(DibPixel(d.dib, x, 1), RGB(bottom[x], 2 * bottom[x], 3 * bottom[x]));
    }
    // Runs cut short leave the rest of the picture as it starts.
    Bytes cut(file.begin(), file.end() - 8);
    // The size field is set to the shortened length, so that the file is not turned away merely
    // for being shorter than it claims. Either result is accepted, but a DIB that does come back
    // must have its full size: two rows of 4 pixels at 24 bits, 12 bytes each.
    Set32(cut, 2, static_cast<uint32_t>(cut.size()));
    DibHolder partial(ReadDIBFromBytes(cut.data(), cut.size()));
    if (partial.dib) {
        EXPECT_EQ(partial.Header()->biWidth, 4);
        EXPECT_EQ(GlobalSize(partial.dib), 40u + 12 * 2);
        GlobalUnlock(partial.dib);
    }
}

TEST(DibFileTest, DamagedAndAbsurdFilesAreRefused) {
    // Most cases change one thing in this valid file. The file header takes 14 bytes, so 14 + n is
    // byte n of the info header: 4 is the width, 8 the height, 14 the bit count, 16 the
    // compression and 32 the number of colours used.
    const Bytes good = MakeBmp({40, 24, false, 0});
    Bytes notBm = good;
    notBm[0] = 'X';
    Bytes shortFile(good.begin(), good.end() - 1);  // shorter than its file-size field
    Bytes shortPixels = good;                       // the size field agrees, the rows do not fit
    shortPixels.resize(good.size() - 4);
    Set32(shortPixels, 2, static_cast<uint32_t>(shortPixels.size()));
    Bytes unknownHeader = good;
    // 64 is none of the header sizes read above: 12, 40, 108 and 124.
    Set32(unknownHeader, 14, 64);
    Bytes oddDepth = good;
    oddDepth[14 + 14] = 7;
    Bytes huge = good;  // 100000 x 100000 pixels: far beyond the pixel limit
    Set32(huge, 14 + 4, 100000);
    Set32(huge, 14 + 8, 100000);
    Bytes overflow = good;  // a width whose row size overflows 32 bits
    Set32(overflow, 14 + 4, 0x7FFFFFFF);
    Bytes zeroWidth = good;
    Set32(zeroWidth, 14 + 4, 0);
    Bytes jpegInside = good;
    Set32(jpegInside, 14 + 16, BI_JPEG);
    Bytes tableTooLong = MakeBmp({40, 8, false, 0});
    // An 8-bit pixel can name only 256 colours, and a table of 100000 four-byte entries would run
    // far past the end of the file.
    Set32(tableTooLong, 14 + 32, 100000);
    // Sizes the image decoders refuse: a side beyond 65535 pixels, however
    // few the bytes, and a run-length file of 60 bytes for 134 million pixels.
    Bytes tooWide = MakeBmp({40, 24, false, 0, 65536, 1});
    Bytes hugeRuns = MakeHugeRunLengthBmp();
    ASSERT_EQ(hugeRuns.size(), 60u);
    for (const Bytes* b : {&notBm, &shortFile, &shortPixels, &unknownHeader, &oddDepth, &huge, &overflow,
                           &zeroWidth, &jpegInside, &tableTooLong, &tooWide, &hugeRuns}) {
        HGLOBAL dib = ReadDIBFromBytes(b->data(), b->size());
        EXPECT_EQ(dib, nullptr) << "case " << (b - &notBm);
        if (dib) GlobalFree(dib);
    }
    // Ten bytes do not even hold the 14-byte file header.
    EXPECT_EQ(ReadDIBFromBytes(good.data(), 10), nullptr);
    EXPECT_EQ(ReadDIBFile("/nonexistent/picture.bmp"), nullptr);
}

TEST(DibFileTest, AFileIsReadThroughItsPath) {
    const std::string path = WriteTempFile("qlt-pict-read.bmp", MakeBmp({40, 8, false, 3, 100, 50}));
    DibHolder d(ReadDIBFile(path.c_str()));
    // Removed before the first assertion, because a failed ASSERT leaves the test at once and the
    // file would stay behind.
    std::remove(path.c_str());
    ASSERT_NE(d.dib, nullptr);
    EXPECT_EQ(d.Header()->biWidth, 100);
    EXPECT_EQ(d.Header()->biHeight, 50);
    GlobalUnlock(d.dib);
}

TEST(DibMeasuresTest, ColourCountsPalettesAndHeaderInitialisation) {
    {
        // 24 bits: no colour table and no palette.
        DibHolder d(ReadDIBFromBytes(MakeBmp({40, 24, false, 0}).data(), MakeBmp({40, 24, false, 0}).size()));
        ASSERT_NE(d.dib, nullptr);
        EXPECT_EQ(DIBNumColors(d.Header()), 0);
        EXPECT_EQ(PaletteSize(d.Header()), 0);
        GlobalUnlock(d.dib);
        EXPECT_EQ(CreateDIBPalette(d.dib), nullptr);
    }
    {
        // 8 bits with colours-used 0 gives 256 entries, and a palette of them.
        const Bytes file = MakeBmp({40, 8, false, 0});
        DibHolder d(ReadDIBFromBytes(file.data(), file.size()));
        ASSERT_NE(d.dib, nullptr);
        EXPECT_EQ(DIBNumColors(d.Header()), 256);
        GlobalUnlock(d.dib);
        HPALETTE pal = CreateDIBPalette(d.dib);
        ASSERT_NE(pal, nullptr);
        PALETTEENTRY e[256];
        EXPECT_EQ(GetPaletteEntries(pal, 0, 256, e), 256u);
        // Colour tables store blue first and palette entries red first; comparing a whole colour
        // catches a swap of the two.
        EXPECT_EQ(RGB(e[9].peRed, e[9].peGreen, e[9].peBlue), TableColour(9));
        DeleteObject(pal);
    }
    // Colours-used 20 gives 20; a core header of 4 bits 16 three-byte entries.
    uint8_t block[40 + 256 * 4] = {};
    auto* info = reinterpret_cast<BITMAPINFOHEADER*>(block);
    InitBitmapInfoHeader(info, 4, 4, 8);
    // The count in the header wins over the 256 that 8 bits would give: 20 entries of 4 bytes make
    // 80, and the rows start right after them.
    info->biClrUsed = 20;
    EXPECT_EQ(DIBNumColors(block), 20);
    EXPECT_EQ(PaletteSize(block), 80);
    EXPECT_EQ(FindDIBBits(block), block + 40 + 80);
    // The same memory is now read as a core header. The size in the first field, 12 instead of 40,
    // is what tells the two layouts apart, and the table shrinks to 16 * 3 = 48 bytes.
    auto* core = reinterpret_cast<BITMAPCOREHEADER*>(block);
    *core = BITMAPCOREHEADER{12, 9, 7, 1, 4};
    EXPECT_EQ(DIBNumColors(block), 16);
    EXPECT_EQ(PaletteSize(block), 48);
    EXPECT_EQ(DIBWidth(block), 9);
    EXPECT_EQ(DIBHeight(block), 7);

    BITMAPINFOHEADER h;
    // After the loop h still holds the 32-bit pass, which the size check below reads.
    for (int bits : {16, 32}) {
        InitBitmapInfoHeader(&h, 3, 5, bits);
        EXPECT_EQ(h.biBitCount, 24);
    }
    EXPECT_EQ(h.biSizeImage, 12u * 5);  // width 3 at 24 bits: rows of 12 bytes
    InitBitmapInfoHeader(&h, 9, 2, 3);
    EXPECT_EQ(h.biBitCount, 4);
    EXPECT_EQ(h.biSizeImage, 16u);  // 36 bits a row: two 32-bit words
    EXPECT_EQ(h.biPlanes, 1);
}

TEST(DibMeasuresTest, ABitmapOfTheScreenBecomesA24BitDibAndIsDrawnBack) {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 6, 4);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, bitmap);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) SetPixel(mem, x, y, TestColour(x, y));
    // GDI wants a bitmap out of every device context before GetDIBits reads it, so the old one is
    // selected back first.
    SelectObject(mem, old);
    DibHolder d(BitmapToDIB(bitmap, nullptr));
    ASSERT_NE(d.dib, nullptr);
    EXPECT_EQ(d.Header()->biBitCount, 24);
    GlobalUnlock(d.dib);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(DibPixel(d.dib, x, y), TestColour(x, y));

    // DrawDIB stretches it onto a context twice its size.
    HBITMAP target = CreateCompatibleBitmap(screen, 12, 8);
    old = SelectObject(mem, target);
    RECT to{0, 0, 12, 8}, from{0, 0, 6, 4};
    DrawDIB(mem, &to, d.dib, &from, 1);
    // At twice the size, target pixel (x, y) comes from source (x / 2, y / 2): (11, 7) from (5, 3)
    // and (2, 4) from (1, 2).
    EXPECT_EQ(GetPixel(mem, 11, 7), TestColour(5, 3));
    EXPECT_EQ(GetPixel(mem, 2, 4), TestColour(1, 2));
    // A bitmap still selected into a context cannot be deleted, so the old one goes back before
    // the clean-up.
    SelectObject(mem, old);
    DeleteObject(target);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(BitmapToDIB(nullptr, nullptr), nullptr);
}

TEST(GifReaderTest, FilesOfBothVersionsWithExtensionsInterlacingAndTablesDecode) {
    struct Case {
        const char* name;
        GifShape shape;
    };
    GifShape plain87;
    GifShape ext89;
    ext89.gif89 = ext89.extensions = true;
    GifShape interlaced;
    interlaced.gif89 = interlaced.extensions = interlaced.interlaced = true;
    // With 19 rows the four interlace passes carry 3, 2, 5 and 9 rows. As 19 is no multiple of 8,
    // a wrong start or step in a pass would put rows in the wrong place.
    interlaced.height = 19;
    GifShape localOnly;
    localOnly.globalTable = false;
    localOnly.localTable = true;
    // Both tables are present here and the image's own must win; the colour check at the end of
    // the loop picks its expected table by localTable.
    GifShape localOverGlobal;
    localOverGlobal.localTable = true;
    GifShape wide;  // long strings, growing codes and table resets
    wide.width = 150;
    wide.height = 90;
    wide.colours = 256;
    wide.minCodeSize = 8;
    GifShape code9;
    // The largest code size the reader is expected to take: 9 decodes here, while 10 is refused in
    // the test of damaged files.
    code9.minCodeSize = 9;
    code9.colours = 256;
    const Case cases[] = {{"87a", plain87},          {"89a extensions", ext89}, {"interlaced", interlaced},
                          {"local only", localOnly}, {"local over global", localOverGlobal},
                          {"wide", wide},            {"code size 9", code9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GifShape& s = c.shape;
        const Bytes file = MakeGif(s);
        GIFREADER gif;
        ASSERT_TRUE(gif.Decode(file.data(), file.size()));
        EXPECT_EQ(gif.width, s.width);
        EXPECT_EQ(gif.height, s.height);
        EXPECT_EQ(gif.interlaced, s.interlaced);
        EXPECT_EQ(gif.tableSize, s.colours);
        const size_t row = (s.width + 3) / 4 * 4;
        // y counts from the top while the buffer holds the bottom row first, so with 19 rows y = 0
        // is read from row 18. Rows are padded to 4 bytes: a width of 150 takes 152.
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                // Bottom-up rows of indices into the image's table.
                const int index = gif.pixels[(s.height - 1 - y) * row + x];
                ASSERT_EQ(index, GifIndex(s, x, y)) << x << "," << y;
            }
        // The last entry is checked because it is right only if the table was read through to its
        // end.
        const RGBQUAD q = gif.table[s.colours - 1];
        EXPECT_EQ(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue), GifTableColour(s.colours - 1, s.localTable));
    }
}

TEST(GifReaderTest, AFileBecomesABitmapAndAPaletteThatMakeADib) {
    GifShape s;
    s.gif89 = s.extensions = true;
    const std::string path = WriteTempFile("qlt-pict-read.gif", MakeGif(s));
    GIFREADER gif;
    HBITMAP bitmap = gif.ReadFile(path.c_str());
    std::remove(path.c_str());
    ASSERT_NE(bitmap, nullptr);
    HPALETTE palette = gif.CreatePalette();
    ASSERT_NE(palette, nullptr);
    // With no buffer given, the call returns the number of entries in the palette.
    EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 4u);
    DibHolder d(BitmapToDIB(bitmap, palette));
    // Bitmap and palette are deleted before the pixels are compared, so the DIB must hold its own
    // copy of both rows and colours.
    DeleteObject(bitmap);
    DeleteObject(palette);
    ASSERT_NE(d.dib, nullptr);
    EXPECT_EQ(d.Header()->biWidth, s.width);
    GlobalUnlock(d.dib);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) ASSERT_EQ(DibPixel(d.dib, x, y), GifTableColour(GifIndex(s, x, y), false));
}

TEST(GifReaderTest, DamagedFilesAreRefusedOrReadWithoutOverrun) {
    GifShape noTable;
    noTable.globalTable = false;
    GifShape code10;
    code10.minCodeSize = 10;
    GIFREADER gif;
    // One file has no colour table at all, the other a code size one past the largest accepted.
    // Both entry points, Decode and ReadMemory, must refuse them.
    for (const GifShape& s : {noTable, code10}) {
        const Bytes file = MakeGif(s);
        EXPECT_FALSE(gif.Decode(file.data(), file.size()));
        EXPECT_EQ(gif.ReadMemory(file.data(), file.size()), nullptr);
    }
    Bytes notGif = MakeGif(GifShape{});
    notGif[0] = 'P';
    EXPECT_FALSE(gif.Decode(notGif.data(), notGif.size()));
    // A refused file leaves the reader with no table to make a palette from.
    EXPECT_EQ(gif.CreatePalette(), nullptr);
    Bytes huge = MakeGif(GifShape{});  // 65535 x 65535 in the image descriptor
    // Signature and screen descriptor take 13 bytes and the global table four entries of 3. The
    // image descriptor then has its separator, left and top, 5 bytes in all, before the width and
    // height that are overwritten here.
    const size_t desc = 13 + 4 * 3 + 5;
    huge[desc] = huge[desc + 1] = huge[desc + 2] = huge[desc + 3] = 0xFF;
    EXPECT_FALSE(gif.Decode(huge.data(), huge.size()));
    // Every cut of a file with extensions is read or refused within its bytes.
    GifShape ext;
    ext.gif89 = ext.extensions = true;
    const Bytes full = MakeGif(ext);
    // The results are not compared, as a cut file may go either way. Each cut has a buffer of
    // exactly its own length, so a memory checker can notice a read past the end. The first one is
    // empty.
    for (size_t n = 0; n < full.size(); ++n) {
        Bytes cut(full.begin(), full.begin() + static_cast<long>(n));
        gif.Decode(cut.data(), cut.size());
    }
    EXPECT_EQ(gif.ReadFile("/nonexistent/x.gif"), nullptr);
}

TEST(MetafileFileTest, PlaceableAndPlainFilesGiveTheirExtentsInTwips) {
    const Bytes meta = MakeMetafileBytes(1440, 720);
    struct Case {
        Bytes file;
        int32_t cx, cy;
    } cases[] = {
        {MakePlaceable(meta, 0, 0, 1440, 720, 1440), 1440, 720},
        {MakePlaceable(meta, 0, 0, 96, 48, 96), 1440, 720},
        {MakePlaceable(meta, -100, -50, 154, 77, 254), 1440, 720},  // negative origins
        {MakePlaceable(meta, 0, 0, 1000, 333, 2540), 566, 188},     // truncated
        {meta, 1440, 720},                                           // plain: its window extent
    };
    // A placeable extent is the box side * 1440 / units per inch: 96 units at 96 per inch give
    // 1440, and -100 to 154 at 254 per inch is 254 units, again 1440. Fractions are dropped: 1000
    // * 1440 / 2540 is 566.9 and gives 566.
    for (const Case& c : cases) {
        PICTREC r;
        ASSERT_EQ(ReadMetafileBytes(c.file.data(), c.file.size(), &r), 1);
        EXPECT_EQ(r.type, kPictMetafile);
        EXPECT_EQ(r.size, sizeof(PICTDESC));
        ASSERT_NE(r.metafile, nullptr);
        EXPECT_EQ(r.extent.cx, c.cx);
        EXPECT_EQ(r.extent.cy, c.cy);
        // The size equals that of the bare metafile, so the placeable header has been left out of
        // the handle. The handle belongs to the caller, who deletes it.
        EXPECT_EQ(GetMetaFileBitsEx(r.metafile, 0, nullptr), meta.size());
        DeleteMetaFile(r.metafile);
    }
    const std::string path = WriteTempFile("qlt-pict-read.wmf", cases[0].file);
    PICTREC r;
    EXPECT_EQ(ReadPlaceableMetafile(path.c_str(), &r), 1);
    std::remove(path.c_str());
    EXPECT_EQ(r.extent.cx, 1440);
    DeleteMetaFile(r.metafile);
}

TEST(MetafileFileTest, TheEnumerationCallbackPlaysEveryRecord) {
    HDC dc = CreateMetaFileA(nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(dc, red);
    Rectangle(dc, 2, 2, 8, 8);
    HMETAFILE mf = CloseMetaFile(dc);
    // The metafile carries its own record for creating the brush, so this one is not needed for
    // playback.
    DeleteObject(red);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 10, 10);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(mem, bitmap);
    RECT all{0, 0, 10, 10};
    FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // EnumMetaFile stops as soon as its callback returns zero, so a true result means that the
    // callback went through all records. The pixels then show that they were also played: (5, 5)
    // lies inside the rectangle, (0, 0) outside it.
    EXPECT_TRUE(EnumMetaFile(mem, mf, EnumMetaFileProc, 0));
    EXPECT_EQ(GetPixel(mem, 5, 5), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(mem, 0, 0), RGB(255, 255, 255));
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    DeleteMetaFile(mf);
}

TEST(MetafileFileTest, DamagedFilesAreRefusedAndLeaveTheRecordAlone) {
    const Bytes meta = MakeMetafileBytes(100, 100);
    Bytes badKey = MakePlaceable(meta, 0, 0, 100, 100, 1440);
    badKey[0] ^= 1;
    // Zero units per inch would be the divisor when the extent is worked out.
    Bytes noUnits = MakePlaceable(meta, 0, 0, 100, 100, 0);
    // Left and right are both 10, so the box has no width although its height is 10.
    Bytes emptyBox = MakePlaceable(meta, 10, 10, 10, 20, 1440);
    Bytes cut = MakePlaceable(meta, 0, 0, 100, 100, 1440);
    cut.resize(cut.size() - 2);  // shorter than the metafile header says
    // Thirty bytes hold the 22-byte placeable header but only 8 of the 18 bytes of the metafile
    // header.
    Bytes headerOnly(cut.begin(), cut.begin() + 30);
    Bytes bigSize = MakePlaceable(meta, 0, 0, 100, 100, 1440);
    // Byte 6 of the metafile header is its size in 16-bit words; doubling this value to get bytes
    // does not fit in 32 bits.
    Set32(bigSize, 22 + 6, 0xFFFFFFFF);
    // A plain metafile without a window extent says nothing of its size.
    HDC dc = CreateMetaFileA(nullptr);
    Rectangle(dc, 0, 0, 10, 10);
    HMETAFILE mf = CloseMetaFile(dc);
    // The first call only asks for the length, and the second fills the buffer made from it.
    Bytes noExtent(GetMetaFileBitsEx(mf, 0, nullptr));
    GetMetaFileBitsEx(mf, static_cast<UINT>(noExtent.size()), noExtent.data());
    DeleteMetaFile(mf);
    for (const Bytes* b : {&badKey, &noUnits, &emptyBox, &cut, &headerOnly, &bigSize, &noExtent}) {
        PICTREC r;
        // A marker value: if it is still there after the refusal, the type was not written.
        r.type = 77;
        EXPECT_EQ(ReadMetafileBytes(b->data(), b->size(), &r), 0);
        EXPECT_EQ(r.type, 77u);
    }
    PICTREC r;
    EXPECT_EQ(ReadPlaceableMetafile("/nonexistent/x.wmf", &r), 0);
}
