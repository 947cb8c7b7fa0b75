// The compressor and the decoder on their own: pictures written from DIBs
// and device contexts and read back by djpeg, JPEG files decoded into DIBs
// of the right shape (24 bits, bottom-up, rows padded to 4 bytes) that match
// djpeg's reading pixel for pixel, greyscale and four-component inputs, and
// damaged inputs answered as failures with their messages.
#include "KvImgTestSupport.h"

#include "JPegCompressor.h"
#include "JpegDecode.h"

using namespace kvimg_test;

namespace {

// Sends pictures through CDibJPegCompressor and KvImgDecodeToDib and checks each half against
// djpeg, so that a mistake both halves share cannot cancel out. Pictures computed from their
// coordinates become DIBs, then JPEG files in the test's folder, which DecodeFile reads back. A
// compressor keeps its DIB locked until it is destroyed, so it stands in an inner block and the
// DIB is freed after that. Comparisons across a lossy step allow a tolerance; two readings of the
// same file must agree exactly. The last test calls the row helpers directly.
HGLOBAL DecodeFile(const std::string& path) {
    CFile file(path.c_str(), CFile::modeRead);
    return KvImgDecodeToDib(&file);
}

// A picture of four colour blocks, each 16 pixels square.
Picture Blocks() {
    // The bands are 16 pixels wide, a multiple of the 8-pixel JPEG block, so no block mixes two
    // colours.
    const Rgb colours[4] = {{200, 30, 30}, {30, 200, 30}, {30, 30, 200}, {240, 240, 240}};
    return MakePicture(64, 16, [&](int x, int) { return colours[x / 16]; });
}

}  // namespace

TEST_F(KvImgTest, EncodedDibDecodesByAnIndependentDecoder) {
    KVIMG_REQUIRE_DJPEG();
    struct Case {
        // Besides a round size there are sizes that fill neither a JPEG block nor a 4-byte row:
        // 101 pixels are 303 bytes, padded to 304.
        int width, height;
    } cases[] = {{1, 1}, {3, 5}, {64, 48}, {101, 37}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Picture picture = Gradient(c.width, c.height);
        std::vector<BYTE> files[2];
        // The flag also serves as the index into files: 0 for bottom-up, 1 for top-down.
        for (bool topDown : {false, true}) {
            const std::string path = Path(topDown ? "top.jpg" : "bottom.jpg");
            HGLOBAL dib = MakeDib24(picture, topDown);
            {
                CDibJPegCompressor compressor(dib);
                EXPECT_TRUE(compressor.Compress(path.c_str(), 100));
            }
            EXPECT_EQ(GlobalFlags(dib) & GMEM_LOCKCOUNT, 0u) << "unlocked when the compressor goes";
            GlobalFree(dib);
            files[topDown] = FileBytes(path);
            const std::optional<Picture> read = DecodeWithDjpeg(path, Path("out.ppm"));
            ASSERT_TRUE(read.has_value());
            const Difference d = Compare(*read, picture);
            // Even quality 100 rounds, so small differences are allowed; swapped channels or
            // flipped rows in the gradient would go well beyond them.
            EXPECT_LE(d.mean, 2.0);
            EXPECT_LE(d.largest, 12);
        }
        // Rows stored the other way round are the same picture.
        EXPECT_EQ(files[0], files[1]);
    }
    EXPECT_TRUE(BoxCaptions().empty());
}

TEST_F(KvImgTest, DecodedDibHasPaddedBottomUpRowsAsTheIndependentDecoderReadsThem) {
    KVIMG_REQUIRE_DJPEG();
    struct Case {
        // The sizes are a 40-byte header plus padded rows: three pixels are 9 bytes, padded to 12,
        // so 3 by 3 takes 40 + 36 = 76 bytes.
        int width, height;
        SIZE_T blockSize;
    } cases[] = {{1, 1, 44}, {3, 3, 40 + 12 * 3}, {4, 2, 40 + 12 * 2}, {5, 7, 40 + 16 * 7}, {64, 48, 40 + 192 * 48}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::string path = Path("in.jpg");
        HGLOBAL source = MakeDib24(Gradient(c.width, c.height));
        {
            CDibJPegCompressor compressor(source);
            ASSERT_TRUE(compressor.Compress(path.c_str(), 90));
        }
        GlobalFree(source);
        HGLOBAL dib = DecodeFile(path);
        ASSERT_NE(dib, nullptr);
        EXPECT_EQ(GlobalSize(dib), c.blockSize);
        // The decoder must hand over the block unlocked, since the caller locks and frees it.
        EXPECT_EQ(GlobalFlags(dib) & GMEM_LOCKCOUNT, 0u);
        const Picture decoded = ReadDib24(dib);
        GlobalFree(dib);
        const std::optional<Picture> reference = DecodeWithDjpeg(path, Path("out.ppm"));
        ASSERT_TRUE(reference.has_value());
        // Both decoders read the same file, so the loss in compression affects them alike. Any
        // difference would come from the steps that swap, pad and flip the rows.
        EXPECT_EQ(Compare(decoded, *reference).largest, 0);
    }
}

TEST_F(KvImgTest, GreyscaleDecodesToThreeEqualChannels) {
    KVIMG_REQUIRE_DJPEG();
    const std::string path = Path("grey.jpg");
    ASSERT_TRUE(WriteJpegWithLibjpeg(path, 33, 17, 1, JCS_GRAYSCALE, JCS_GRAYSCALE,
                                     [](int x, int y, int) { return static_cast<BYTE>(x * 7 + y * 3); }));
    HGLOBAL dib = DecodeFile(path);
    ASSERT_NE(dib, nullptr);
    const Picture decoded = ReadDib24(dib);
    GlobalFree(dib);
    for (int y = 0; y < decoded.height; ++y)
        for (int x = 0; x < decoded.width; ++x) {
            const Rgb c = decoded.At(x, y);
            // An ASSERT, so that one wrong conversion reports its first pixel and not hundreds.
            ASSERT_TRUE(c.r == c.g && c.g == c.b) << x << "," << y;
        }
    const std::optional<Picture> reference = DecodeWithDjpeg(path, Path("out.pgm"));
    ASSERT_TRUE(reference.has_value());
    EXPECT_EQ(Compare(decoded, *reference).largest, 0);
}

TEST_F(KvImgTest, FourComponentImagesBecomeRgbInEveryRow) {
    // Inks as such files store them, inverted (255 = no ink), in bands of 16
    // pixels: cyan, magenta, yellow, half black, none.
    const BYTE inks[5][4] = {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {0, 0, 0, 128}, {0, 0, 0, 0}};
    // Each channel is 255 less its ink, and less the black: with half black, 255 - 128 = 127 in
    // all three.
    const Rgb expected[5] = {{0, 255, 255}, {255, 0, 255}, {255, 255, 0}, {127, 127, 127}, {255, 255, 255}};
    struct Case {
        const char* name;
        J_COLOR_SPACE stored;
    } cases[] = {{"CMYK", JCS_CMYK}, {"YCCK", JCS_YCCK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path("inks.jpg");
        ASSERT_TRUE(WriteJpegWithLibjpeg(path, 80, 40, 4, JCS_CMYK, c.stored, [&](int x, int, int channel) {
            // Inverts the inks for storage: the cyan band is written as 0, 255, 255, 255.
            return static_cast<BYTE>(255 - inks[x / 16][channel]);
        }));
        HGLOBAL dib = DecodeFile(path);
        ASSERT_NE(dib, nullptr);
        const Picture decoded = ReadDib24(dib);
        GlobalFree(dib);
        // The size is checked first because the loops below index the picture by fixed numbers.
        ASSERT_EQ(decoded.width, 80);
        ASSERT_EQ(decoded.height, 40);
        for (int y = 0; y < 40; ++y)
            for (int band = 0; band < 5; ++band) {
                // Samples the middle of a band, such as x = 56 for band 3, away from the edges
                // where compression blends neighbours. Each row is looked at, so a conversion that
                // stopped after the first rows would be caught.
                const Rgb got = decoded.At(band * 16 + 8, y);
                const Rgb want = expected[band];
                EXPECT_NEAR(got.r, want.r, 6) << "band " << band << " row " << y;
                EXPECT_NEAR(got.g, want.g, 6) << "band " << band << " row " << y;
                EXPECT_NEAR(got.b, want.b, 6) << "band " << band << " row " << y;
            }
    }
    EXPECT_TRUE(BoxCaptions().empty());
}

TEST_F(KvImgTest, DamagedInputIsAFailureWithItsMessages) {
    const std::string good = Path("good.jpg");
    HGLOBAL source = MakeDib24(Gradient(64, 64));
    {
        CDibJPegCompressor compressor(source);
        ASSERT_TRUE(compressor.Compress(good.c_str(), 90));
    }
    GlobalFree(source);
    const std::vector<BYTE> bytes = FileBytes(good);
    // Halfway through the image data after the start-of-scan marker.
    size_t scan = 0;
    while (scan + 1 < bytes.size() && !(bytes[scan] == 0xFF && bytes[scan + 1] == 0xDA)) ++scan;
    // Ends the test if no start-of-scan marker was found, since the offsets below would then mean
    // nothing.
    ASSERT_LT(scan + 1, bytes.size());
    const size_t inData = scan + (bytes.size() - scan) / 2;
    std::vector<BYTE> corrupt = bytes;
    // The start-of-frame marker's segment (its height and width) wiped.
    for (size_t i = 2; i + 9 < corrupt.size(); ++i)
        if (corrupt[i] == 0xFF && corrupt[i + 1] == 0xC0) {
            // After the two marker bytes come two of length and one of precision, so height and
            // width fill offsets 5 to 8; offset 9 is the exclusive end.
            std::fill(corrupt.begin() + static_cast<long>(i) + 5, corrupt.begin() + static_cast<long>(i) + 9, 0);
            break;
        }
    // A table of no use after the image data, where the decoder meets it
    // when the picture has been read: the failure comes after the image's
    // memory was taken.
    std::vector<BYTE> badTable(bytes.begin(), bytes.end() - 2);
    // The copy lost its last two bytes, the end-of-image marker. The insertion adds a Huffman
    // table segment, whose length of 3 counts its own two bytes and leaves one of content, and
    // then puts the end marker back.
    badTable.insert(badTable.end(), {0xFF, 0xC4, 0x00, 0x03, 0xFF, 0xFF, 0xD9});
    // length says how many bytes of data are written, so one good file serves for several cuts.
    // boxes lists the expected captions in the order they appear.
    struct Case {
        const char* name;
        std::vector<BYTE> data;
        size_t length;
        bool decodes;
        std::vector<std::string> boxes;
    } cases[] = {
        {"an empty file", bytes, 0, false, {"JPEG Fatal Error"}},
        {"not a JPEG file", {'R', 'I', 'F', 'F', 0, 0, 0, 0}, 8, false, {"JPEG Fatal Error"}},
        {"cut off in its headers", bytes, 100, false, {"JPEG Error", "JPEG Fatal Error"}},
        {"a frame of no size", corrupt, corrupt.size(), false, {"JPEG Fatal Error"}},
        {"cut off in its image data", bytes, inData, true, {"JPEG Error"}},
        {"a broken table after the image data", badTable, badTable.size(), false, {"JPEG Fatal Error"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::testing::ClearRecordedMessageBoxes();
        const std::string path = Path("damaged.jpg");
        // The same file is written anew for each case, so a case must not rely on what an earlier
        // one left.
        WriteBytes(path, c.data, c.length);
        HGLOBAL dib = DecodeFile(path);
        EXPECT_EQ(dib != nullptr, c.decodes);
        // Order and number count: a cut in the headers gives a warning box and then the fatal one,
        // a cut in the image data the warning alone.
        EXPECT_EQ(BoxCaptions(), c.boxes);
        if (dib != nullptr) {
            const Picture decoded = ReadDib24(dib);
            // A picture cut off halfway still comes back at its full size of 64 by 64.
            EXPECT_EQ(decoded.width, 64);
            EXPECT_EQ(decoded.height, 64);
            GlobalFree(dib);
        }
    }
    // What an empty file and a cut-off file say.
    platform::testing::ClearRecordedMessageBoxes();
    WriteBytes(Path("empty.jpg"), bytes, 0);
    EXPECT_EQ(DecodeFile(Path("empty.jpg")), nullptr);
    ASSERT_EQ(platform::testing::RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::testing::RecordedMessageBoxes()[0].text, "Empty input file");
    // The type also holds the button bits; the mask leaves the icon for comparison.
    EXPECT_EQ(platform::testing::RecordedMessageBoxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    platform::testing::ClearRecordedMessageBoxes();
    WriteBytes(Path("cut.jpg"), bytes, inData);
    HGLOBAL partial = DecodeFile(Path("cut.jpg"));
    ASSERT_NE(partial, nullptr);
    GlobalFree(partial);
    ASSERT_EQ(platform::testing::RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::testing::RecordedMessageBoxes()[0].text, "Premature end of JPEG file");
}

TEST_F(KvImgTest, AFileThatCannotBeWrittenIsAFailure) {
    // A folder that is not there: the name is shown and no file is left.
    HGLOBAL dib = MakeDib24(Gradient(8, 8));
    const std::string missing = Path("no such folder/picture.jpg");
    {
        CDibJPegCompressor compressor(dib);
        EXPECT_FALSE(compressor.Compress(missing.c_str(), 80));
    }
    ASSERT_EQ(platform::testing::RecordedMessageBoxes().size(), 1u);
    // The whole text is compared, line breaks included, so any change of wording in the compressor
    // must be made here too.
    EXPECT_EQ(platform::testing::RecordedMessageBoxes()[0].text, "JpegFile :\nCan't open " + missing + "\n");
    EXPECT_FALSE(std::filesystem::exists(missing));
    GlobalFree(dib);

    // A picture with nothing in it: libjpeg's fatal error.
    platform::testing::ClearRecordedMessageBoxes();
    {
        // A null handle is accepted by the constructor; the failure shows when Compress is called.
        CDibJPegCompressor compressor(nullptr);
        EXPECT_FALSE(compressor.Compress(Path("empty.jpg").c_str(), 80));
    }
    EXPECT_EQ(BoxCaptions(), std::vector<std::string>{"JPEG Fatal Error"});
    // The source kind is refused without a file being created, as the next check confirms.
    EXPECT_FALSE(KvImgEncodePicture(nullptr, Path("kind.jpg").c_str(), 2, 8, 8, 80));
    EXPECT_FALSE(std::filesystem::exists(Path("kind.jpg")));
}

TEST_F(KvImgTest, DeviceContextSourceWritesItsArea) {
    KVIMG_REQUIRE_DJPEG();
    const Picture blocks = Blocks();
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made compatible with the screen, because a new memory context holds a monochrome bitmap and
    // a bitmap compatible with it would have no colours. At 100 by 50 it is larger than the 64 by
    // 16 encoded, so the size must come from the arguments.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 100, 50);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, 100, 50};
    // Black around the blocks makes a wrongly placed area show up in the colours read back.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    for (int i = 0; i < 4; ++i) {
        const Rgb c = blocks.At(i * 16, 0);
        HBRUSH brush = CreateSolidBrush(RGB(c.r, c.g, c.b));
        RECT r = {i * 16, 0, i * 16 + 16, 16};
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    }
    const std::string path = Path("dc.jpg");
    CDC callerDC;  // the caller's own object for the context
    callerDC.Attach(dc);
    // Source kind 1 takes a device context, and the size here decides how much of it is written.
    EXPECT_TRUE(KvImgEncodePicture(dc, path.c_str(), 1, 64, 16, 100));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), bitmap) << "the context is left as it was";
    // An encoder that selects a bitmap of its own into the context must put this one back.
    EXPECT_EQ(CDC::FromHandle(dc), &callerDC) << "and so is the caller's object for it";
    // Without Detach, the destructor of callerDC would delete the context a second time.
    callerDC.Detach();
    // A bitmap cannot be deleted while it is selected, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    const std::optional<Picture> read = DecodeWithDjpeg(path, Path("out.ppm"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->width, 64);
    EXPECT_EQ(read->height, 16);
    for (int i = 0; i < 4; ++i) {
        // The centre of each block, at least 7 pixels from its edges.
        const Rgb got = read->At(i * 16 + 8, 8);
        const Rgb want = blocks.At(i * 16, 0);
        EXPECT_NEAR(got.r, want.r, 4);
        EXPECT_NEAR(got.g, want.g, 4);
        EXPECT_NEAR(got.b, want.b, 4);
    }
}

TEST(KvImgDecodeChain, SwapsPadsAndFlipsRows) {
    // Two pixels a row, three rows: rows of 6 bytes padded to 8.
    BYTE rgb[18] = {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16, 21, 22, 23, 24, 25, 26};
    // Swaps in place the first and third byte of each pixel: 1, 2, 3 becomes 3, 2, 1, and the last
    // pixel ends in 24.
    EXPECT_EQ(SwapRedBlue(rgb, 2, 3), 1);
    EXPECT_EQ(rgb[0], 3);
    EXPECT_EQ(rgb[2], 1);
    EXPECT_EQ(rgb[17], 24);
    int rowSize = 0;
    // Returns a new block that the caller releases with free, and reports the padded row size: 2 *
    // 3 = 6 bytes become 8.
    BYTE* padded = PadRows(rgb, 2, 3, &rowSize);
    ASSERT_NE(padded, nullptr);
    EXPECT_EQ(rowSize, 8);
    EXPECT_EQ(padded[6], 0);
    // The second row starts at offset 8, after two zero bytes, and begins with 13 because its
    // pixels are already swapped.
    EXPECT_EQ(padded[8], 13);
    // Rows 0 and 2 change places within the block; with an odd number of rows the middle one has
    // no partner.
    EXPECT_EQ(FlipRows(padded, rowSize, 3), 1);
    EXPECT_EQ(padded[0], 23) << "the last row first";
    EXPECT_EQ(padded[8], 13) << "the middle row stays";
    EXPECT_EQ(padded[16], 3);
    std::free(padded);

    // Null in gives 0 or null out, so a failure in one step can be passed along the chain.
    EXPECT_EQ(SwapRedBlue(nullptr, 2, 3), 0);
    EXPECT_EQ(PadRows(nullptr, 2, 3, &rowSize), nullptr);
    EXPECT_EQ(FlipRows(nullptr, 8, 3), 0);
}
