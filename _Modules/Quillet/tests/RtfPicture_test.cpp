// RTF picture groups read into picture records and written from them, the
// picture word table they leave behind, PNG and JPEG pictures, and the
// image compressor client.
#include "formats/Dib.h"
#include "formats/ImageClient.h"
#include "formats/PictRec.h"
#include "formats/RtfPicture.h"
#include "formats/Stream.h"
#include "KvImg/KvImg.h"
#include "layout/Units.h"
#include "shell/EngineState.h"
#include "tests/HtmlImageFolder.h"
#include "tests/PictureBytes.h"
#include "tests/RtfStringWrite.h"

#include <atlimage.h>
#include <objidl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace picture_bytes;

// Feeds RTF picture text to the reader and picture records to the writer, then compares the result
// with the exact text, pixels or sizes expected. Besides filling the record, a read leaves word
// values in the global g_rtfPictWords, so a test must check Word(...) before its next Read.
// Records own their handles: after a successful read the test passes the record to Free before the
// record is used for another picture.
class RtfPictureTest : public testing::Test {
protected:
    // At 96 pixels to the inch a pixel is 15 twips, and the expected sizes rest on that: 1440
    // twips are 96 pixels, 1500 are 100.
    void SetUp() override { SetPixelFactors(96, 96); }
    void TearDown() override {
        // The string parameters live in the global word table, not in the record, so they would
        // outlast the test that read them.
        ClearRtfPictureStrings();
        InitPixelFactors();
    }

    // Reads the group text after "\pict" into r; ReadRtfPicture's answer.
    static int Read(const std::string& group, PICTREC* r) {
        // The stream takes a pointer to writable, zero-terminated text, hence the copy. It must
        // live until ReadRtfPicture returns.
        std::vector<char> text(group.begin(), group.end());
        text.push_back('\0');
        REAL1_QLTSTREAM stream(nullptr, nullptr, text.data());
        return ReadRtfPicture(&stream, r);
    }
    static std::string Write(const PICTFIELDS& f, const PICTREC* r) {
        // The text comes back without the group's braces or the \pict word, which is why callers
        // append "}" before they hand it to Read.
        REAL2_QLTSTREAM stream(nullptr, nullptr, nullptr, nullptr, nullptr, -1);
        stream.raw = 1;
        // EXPECT and not ASSERT: a fatal assertion needs a function that returns void.
        EXPECT_EQ(WritePictureRtf(&stream, f, r), 1);
        return MemoryStreamText(&stream);
    }
    static const RTFPICTWORD& Word(int row) { return g_rtfPictWords[row]; }
    // Releases what the record's type says it owns. An icon is left alone, as the one used here is
    // a shared system icon that must not be destroyed.
    static void Free(PICTREC& r) {
        if (r.type == kPictMetafile && r.metafile) DeleteMetaFile(r.metafile);
        if (r.type == kPictDib) {
            if (r.dib) GlobalFree(r.dib);
            if (r.palette) DeleteObject(r.palette);
        }
        // Clearing the record makes a second Free harmless and lets the same variable take the
        // next picture.
        r = PICTREC{};
    }
};

namespace {

std::string BlockBytes(HGLOBAL block) {
    const char* p = static_cast<const char*>(GlobalLock(block));
    // The length is passed explicitly because picture data holds zero bytes that would end a C
    // string.
    std::string s(p, GlobalSize(block));
    GlobalUnlock(block);
    return s;
}

// A picture file of the format written by the layer's own image saver.
Bytes SavedImage(int width, int height, REFGUID format, bool alphaCorner = false) {
    CImage image;
    image.Create(width, height, alphaCorner ? 32 : 24, alphaCorner ? CImage::createAlphaChannel : 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (alphaCorner) {
                // 32-bit pixels lie in memory as blue, green, red, alpha. They are written
                // directly because SetPixel takes a COLORREF, which carries no alpha.
                auto* px = static_cast<uint8_t*>(image.GetPixelAddress(x, y));
                const bool clear = x == 0 && y == 0;
                px[0] = px[1] = 0;
                px[2] = clear ? 0 : 255;  // premultiplied red, transparent at (0, 0)
                px[3] = clear ? 0 : 255;
            } else {
                // JPEG is lossy, so it gets one flat colour that survives compression nearly
                // unchanged; the other formats get a colour per position, which shows up swapped
                // rows or columns.
                image.SetPixel(x, y, format == Gdiplus::ImageFormatJPEG ? RGB(220, 30, 30) : TestColour(x, y));
            }
        }
    IStream* stream = nullptr;
    EXPECT_TRUE(SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)));
    EXPECT_TRUE(SUCCEEDED(image.Save(stream, format)));
    HGLOBAL memory = nullptr;
    GetHGlobalFromStream(stream, &memory);
    // The length is asked of the stream, since the memory block under it can be larger than what
    // was written.
    STATSTG stat{};
    stream->Stat(&stat, STATFLAG_NONAME);
    const auto* p = static_cast<const uint8_t*>(GlobalLock(memory));
    Bytes bytes(p, p + stat.cbSize.QuadPart);
    GlobalUnlock(memory);
    // The stream was created to free its memory on release, so the bytes have to be copied before
    // this.
    stream->Release();
    return bytes;
}

}  // namespace

TEST_F(RtfPictureTest, AMetafileGroupReadsAtItsExtentsAndIsWrittenBackWordForWord) {
    const Bytes meta = MakeMetafileBytes(1440, 1440);
    PICTREC r;
    // \picw and \pich count hundredths of a millimetre: 2540 is one inch, 1440 twips.
    ASSERT_EQ(Read("\\wmetafile8\\picw2540\\pich2540 " + Hex(meta) + "}", &r), 1);
    EXPECT_EQ(r.type, kPictMetafile);
    EXPECT_EQ(r.extent.cx, 1440);  // 2540 / 1.7638924 is just under 1440
    EXPECT_EQ(r.extent.cy, 1440);
    EXPECT_EQ(Word(kPictWordWmetafile).value, 8);

    PICTFIELDS f;
    f.width = f.height = 96;  // 1440 twips: no scale word
    f.descent = 4;
    EXPECT_EQ(Write(f, &r), "\\wmetafile8\\picw2540\\pich2540\\picwgoal1440\\pichgoal1440 "
                            "\\qltwidth96\\qltheight96\\qltframe0\\qltdiscent4\r\n" +
                                Hex(meta));
    // The scale is the object's size against the extent's 96 pixels: 48 gives 50 percent, 144
    // gives 150.
    f.width = 48;
    f.height = 144;
    f.frameType = 2;
    // A user string is written as hex after its word, whose name ends in a digit: "qltuserstwo2"
    // and then 5a for Z.
    f.userStrings[1] = "Z";
    EXPECT_EQ(Write(f, &r), "\\wmetafile8\\picw2540\\pich2540\\picwgoal1440\\pichgoal1440 \\picscalex50\\picscaley150"
                            "\\qltuserstwo25a\\qltwidth48\\qltheight144\\qltframe2\\qltdiscent4\r\n" +
                                Hex(meta));

    // Read back: the scale words and the private words land in the table.
    PICTREC again;
    ASSERT_EQ(Read(Write(f, &r) + "}", &again), 1);
    EXPECT_EQ(again.extent.cx, 1440);
    EXPECT_EQ(Word(kPictWordPicscalex).value, 50);
    EXPECT_EQ(Word(kPictWordPicscaley).value, 150);
    EXPECT_EQ(Word(kPictWordQltframe).value, 2);
    EXPECT_TRUE(Word(kPictWordUserTwo).seen);
    EXPECT_STREQ(Word(kPictWordUserTwo).text, "Z");
    // Empty user strings are not written, so the word for the first one never turns up in the
    // group.
    EXPECT_FALSE(Word(kPictWordUserOne).seen);
    // With no buffer the call only returns the size needed, which shows that no metafile byte was
    // lost or added.
    EXPECT_EQ(GetMetaFileBitsEx(again.metafile, 0, nullptr), meta.size());
    Free(again);
    Free(r);
}

TEST_F(RtfPictureTest, ADibPictureIsWrittenWithItsWholeBlockAndReadBackIntoTheSameRecord) {
    const Bytes file = MakeBmp({40, 24, false, 0, 3, 2});
    PICTREC r;
    r.type = kPictDib;
    r.dib = ReadDIBFromBytes(file.data(), file.size());
    ASSERT_NE(r.dib, nullptr);
    PICTFIELDS f;
    f.width = 30;
    f.height = 20;
    f.frameType = 1;
    f.descent = 5;
    f.userStrings[0] = "AB";
    f.userStrings[2] = "x y";
    const std::string block = BlockBytes(r.dib);
    const std::string rtf = Write(f, &r);
    // A row of 3 pixels at 24 bits takes 9 bytes and is padded to a multiple of 4, giving 12. The
    // strings are hex again: AB is 4142, "x y" is 782079.
    EXPECT_EQ(rtf, "\\dibitmap0\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes12\\picw3\\pich2"
                   "\\qltusersone14142\\qltusersthr3782079\\qltwidth30\\qltheight20\\qltframe1\\qltdiscent5\r\n" +
                       Hex(reinterpret_cast<const uint8_t*>(block.data()), block.size()));

    PICTREC back;
    ASSERT_EQ(Read(rtf + "}", &back), 1);
    EXPECT_EQ(back.type, kPictDib);
    EXPECT_EQ(back.size, sizeof(PICTDESC));
    // The block is compared whole, header and pixels together, so a change in either one fails
    // here.
    EXPECT_EQ(BlockBytes(back.dib), block);
    EXPECT_EQ(back.palette, nullptr);  // 24 bits: no colour table
    EXPECT_EQ(Word(kPictWordQltwidth).value, 30);
    EXPECT_EQ(Word(kPictWordQltheight).value, 20);
    EXPECT_EQ(Word(kPictWordQltdiscent).value, 5);
    // Taking a string moves its ownership to the caller, who frees it with std::free; the table
    // entry is empty afterwards, as the second call shows.
    char* one = TakeRtfPictureString(kPictWordUserOne);
    EXPECT_STREQ(one, "AB");
    std::free(one);
    EXPECT_EQ(TakeRtfPictureString(kPictWordUserOne), nullptr);
    EXPECT_EQ(TakeRtfPictureString(kPictWordUserTwo), nullptr);
    EXPECT_STREQ(Word(kPictWordUserThree).text, "x y");
    // Strings that nobody took are released here, and their table pointers go back to null.
    ClearRtfPictureStrings();
    EXPECT_EQ(Word(kPictWordUserThree).text, nullptr);
    Free(back);

    // An 8-bit picture gets a palette of its table.
    const Bytes indexed = MakeBmp({40, 8, false, 0});
    HGLOBAL dib = ReadDIBFromBytes(indexed.data(), indexed.size());
    r.dib = dib;
    ASSERT_EQ(Read(Write(f, &r) + "}", &back), 1);
    EXPECT_NE(back.palette, nullptr);
    EXPECT_EQ(BlockBytes(back.dib), BlockBytes(dib));
    Free(back);
    GlobalFree(dib);
    // The handle was freed through dib just above; without this, Free would release it a second
    // time.
    r.dib = nullptr;
    Free(r);
}

TEST_F(RtfPictureTest, WordsAreFoundInAnyCaseAndForeignWordsChangeNothing) {
    const Bytes meta = MakeMetafileBytes(10, 10);
    PICTREC r;
    // \piccropl and \bliptag, the latter with a negative number, must be passed over along with
    // their parameters. The height of 1270 is half an inch, 720 twips.
    ASSERT_EQ(Read("\\WMetaFile8\\PICW2540\\piccropl100\\pich1270\\bliptag-77 " + Hex(meta) + "}", &r), 1);
    EXPECT_EQ(r.type, kPictMetafile);
    EXPECT_EQ(r.extent.cx, 1440);
    EXPECT_EQ(r.extent.cy, 720);
    Free(r);
    // Data without any of the type words is a picture of type 0; no data
    // is no picture; a nested group is skipped, not taken for the end.
    ASSERT_EQ(Read("\\picw10\\pich10 0a0b0c}", &r), 1);
    // The read succeeds although the type is unknown, so the result alone does not tell a caller
    // that there is a picture to draw. There is no handle to free either.
    EXPECT_EQ(r.type, kPictNone);
    EXPECT_EQ(Read("\\dibitmap0\\qltwidth5\\qltheight5}", &r), 0);
    EXPECT_EQ(Read("", &r), 0);
    // The hex digits inside the \blipuid group must not end up in the picture data, and the empty
    // inner group checks that braces are counted by depth.
    ASSERT_EQ(Read("\\wmetafile8\\picw2540\\pich2540{\\*\\blipuid 0123abcd}{\\*\\x{}}\r\n" + Hex(meta) + "}", &r), 1);
    EXPECT_EQ(r.type, kPictMetafile);
    Free(r);
}

TEST_F(RtfPictureTest, ABitmapGroupWithoutTheObjectSizeTakesItsOwnSize) {
    // A device-dependent monochrome bitmap of 16 x 2: a white row, a black row.
    g_rtfPictWords[kPictWordQltwidth].value = 999;  // left by an earlier group
    PICTREC r;
    // Sixteen pixels at one bit each make 2 bytes a row, so the two rows are ffff for white and
    // 0000 for black.
    ASSERT_EQ(Read("\\wbitmap0\\wbmbitspixel1\\wbmplanes1\\wbmwidthbytes2\\picw16\\pich2 ffff0000}", &r), 1);
    ASSERT_EQ(r.type, kPictDib);
    EXPECT_EQ(DibPixel(r.dib, 3, 0), RGB(255, 255, 255));
    EXPECT_EQ(DibPixel(r.dib, 3, 1), RGB(0, 0, 0));
    // The group has neither \qltwidth nor a goal word, so the pixel width of 16 takes the place of
    // the stale 999.
    EXPECT_EQ(Word(kPictWordQltwidth).value, 16);
    EXPECT_EQ(Word(kPictWordQltheight).value, 2);
    Free(r);
    // Too little data for the size given.
    EXPECT_EQ(Read("\\wbitmap0\\wbmbitspixel1\\wbmplanes1\\picw16\\pich2 ffff}", &r), 0);
}

TEST_F(RtfPictureTest, APngPictureIsReadAsADibAtItsSizeAndWrittenBackAsOne) {
    const Bytes png = SavedImage(4, 3, Gdiplus::ImageFormatPNG);
    // A leftover value that the read must replace with the PNG's own width.
    g_rtfPictWords[kPictWordQltwidth].value = 999;
    PICTREC r;
    ASSERT_EQ(Read("\\pngblip\\picw4\\pich3 " + Hex(png) + "}", &r), 1);
    ASSERT_EQ(r.type, kPictDib);
    const auto* h = static_cast<const BITMAPINFOHEADER*>(GlobalLock(r.dib));
    EXPECT_EQ(h->biWidth, 4);
    EXPECT_EQ(h->biHeight, 3);
    GlobalUnlock(r.dib);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(DibPixel(r.dib, x, y), TestColour(x, y));
    EXPECT_EQ(Word(kPictWordQltwidth).value, 4);
    EXPECT_EQ(Word(kPictWordQltheight).value, 3);
    PICTFIELDS f;
    f.width = 4;
    f.height = 3;
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // rest of the text open. Four pixels of 3 bytes fill 12 bytes with no padding.
    EXPECT_EQ(Write(f, &r).rfind("\\dibitmap0\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes12\\picw4\\pich3\\qltwidth4", 0),
              0u);
    Free(r);

    // The display size from the goal words; data right after the word; a
    // transparent pixel over white.
    const Bytes alpha = SavedImage(3, 3, Gdiplus::ImageFormatPNG, true);
    ASSERT_EQ(Read("\\picwgoal1500\\pichgoal750\\pngblip\r\n" + Hex(alpha) + "}", &r), 1);
    // The goal words win over the image's 3 x 3 pixels: 1500 / 15 is 100 and 750 / 15 is 50.
    EXPECT_EQ(Word(kPictWordQltwidth).value, 100);
    EXPECT_EQ(Word(kPictWordQltheight).value, 50);
    EXPECT_EQ(DibPixel(r.dib, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(DibPixel(r.dib, 1, 1), RGB(255, 0, 0));
    Free(r);

    Bytes damaged = png;
    damaged.resize(png.size() / 2);
    EXPECT_EQ(Read("\\pngblip " + Hex(damaged) + "}", &r), 0);
    Bytes huge = png;  // an IHDR of 60000 x 60000
    // After the 8-byte signature and the chunk's length and type, the width sits at bytes 16 to 19
    // and the height at 20 to 23, high byte first; 0xEA60 is 60000.
    huge[16] = huge[20] = 0;
    huge[17] = huge[21] = 0;
    huge[18] = huge[22] = 0xEA;
    huge[19] = huge[23] = 0x60;
    EXPECT_EQ(Read("\\pngblip " + Hex(huge) + "}", &r), 0);
}

TEST_F(RtfPictureTest, AnIconIsWrittenAsAMetafileOfTheIconSize) {
    HICON icon = LoadIcon(nullptr, IDI_APPLICATION);
    ASSERT_NE(icon, nullptr);
    PICTREC r;
    r.type = kPictIcon;
    r.icon = icon;
    PICTFIELDS f;
    f.width = f.height = 32;
    const std::string rtf = Write(f, &r);
    // 32 pixels are 480 twips, and 480 * 1.7638924 is 846.7, written as 847. Reading divides again
    // and gets 480.2, so the extent comes back as 480.
    EXPECT_EQ(rtf.rfind("\\wmetafile8\\picw847\\pich847\\picwgoal480\\pichgoal480 \\picbmp\\picbpp1\\qltwidth32", 0),
              0u);
    PICTREC back;
    ASSERT_EQ(Read(rtf + "}", &back), 1);
    EXPECT_EQ(back.type, kPictMetafile);
    EXPECT_EQ(back.extent.cx, 480);
    // Only the metafile read back is freed; r holds the shared icon.
    Free(back);
}

TEST_F(RtfPictureTest, EachGroupStartsFromTheFirstValuesNotTheGroupBefore) {
    const Bytes meta = MakeMetafileBytes(10, 10);
    PICTREC r;
    // This group sets every word checked below to something other than its first value, so
    // anything carried over to the next group would show.
    ASSERT_EQ(Read("\\wmetafile8\\qltusersone14142\\picw2540\\pich2540\\picwgoal2880\\pichgoal720\\picscalex50"
                   "\\qltwidth7\\qltframe2 " + Hex(meta) + "}", &r), 1);
    EXPECT_STREQ(Word(kPictWordUserOne).text, "AB");
    Free(r);
    ASSERT_EQ(Read("\\wmetafile8 " + Hex(meta) + "}", &r), 1);
    EXPECT_EQ(r.extent.cx, 0) << "no \\picw: no extent, not the last group's";
    for (int row : {kPictWordPicw, kPictWordPicwgoal, kPictWordPichgoal, kPictWordQltwidth, kPictWordQltframe})
        EXPECT_EQ(Word(row).value, 0) << Word(row).word;
    // The scale starts at 100 percent, not at 0 like the other words.
    EXPECT_EQ(Word(kPictWordPicscalex).value, 100);
    // The earlier "AB" was never taken, so starting the second read is what dropped it.
    EXPECT_EQ(Word(kPictWordUserOne).text, nullptr);
    Free(r);
}

TEST_F(RtfPictureTest, HugeSizesAndGoalsStayWithinThePictureLimits) {
    // A bitmap's own size from a goal of 2,000,000,000 twips at 200 %: the
    // largest picture side, not a size cut to 32 bits.
    ASSERT_EQ(kMaxPictureDimension, 65535u);
    PICTREC r;
    // Doubled by the scale, the width goal is 4,000,000,000 twips, past a signed 32-bit number.
    // The height goal is past it already as written, so only its sign is checked.
    ASSERT_EQ(Read("\\wbitmap0\\wbmbitspixel1\\wbmplanes1\\picw16\\pich2\\picwgoal2000000000\\picscalex200"
                   "\\pichgoal4000000000 ffff0000}", &r), 1);
    EXPECT_EQ(Word(kPictWordQltwidth).value, 65535);
    EXPECT_GE(Word(kPictWordQltheight).value, 0);
    Free(r);
    EXPECT_EQ(PictureGoalPixels(2147483647, 2147483647, true), 65535);
    // Half of 1440 twips is 720, which is 48 pixels.
    EXPECT_EQ(PictureGoalPixels(1440, 50, false), 48);

    // Written: the scale of a huge object over a tiny extent and the
    // himetric size of a huge extent are numbers of their range.
    const Bytes meta = MakeMetafileBytes(10, 10);
    // An extent of 2 is 1.13 twips and becomes 1, the smallest divisor the scale can meet short of
    // zero.
    ASSERT_EQ(Read("\\wmetafile8\\picw2\\pich2 " + Hex(meta) + "}", &r), 1);
    ASSERT_EQ(r.extent.cx, 1);
    PICTFIELDS f;
    f.width = f.height = 2147483647;
    std::string rtf = Write(f, &r);
    // The object's side is first limited to 65535 pixels, which is 983025 twips; over an extent of
    // 1 twip that is 98302500 percent.
    EXPECT_NE(rtf.find("\\picscalex98302500\\picscaley98302500"), std::string::npos) << rtf.substr(0, 120);
    EXPECT_NE(rtf.find("\\qltwidth65535\\qltheight65535"), std::string::npos) << rtf.substr(0, 120);
    r.extent.cx = r.extent.cy = 2147483647;
    rtf = Write(f, &r);
    // The largest extent times 1.76 would pass the 32-bit range, so \picw stops at 2147483647
    // instead of wrapping to a negative number.
    EXPECT_EQ(rtf.rfind("\\wmetafile8\\picw2147483647\\pich2147483647\\picwgoal2147483647", 0), 0u)
        << rtf.substr(0, 120);
    Free(r);
}

// Adds a folder for the image files to the picture fixture. As a member, the folder exists before
// SetUp runs and is destroyed after TearDown.
class ImageClientTest : public RtfPictureTest {
protected:
    HtmlImageFolder folder;
};

TEST_F(ImageClientTest, PicturesAreSavedAsJpegAndJpegFilesDecodeToDibs) {
    // A DIB picture goes to the compressor as it stands.
    const Bytes file = MakeBmp({40, 24, false, 0, 100, 50});
    PICTREC dib;
    dib.type = kPictDib;
    dib.dib = ReadDIBFromBytes(file.data(), file.size());
    const std::string dibJpeg = folder.File("dib.jpg");
    EXPECT_TRUE(SavePictureAsJpeg(&dib, 100, 50, dibJpeg.c_str(), 80));
    // Decode returns a global memory block holding a DIB, which the caller has to free. Reading
    // the file back proves more than its mere existence.
    HGLOBAL decoded = CImageCompressorDriver::Decode(dibJpeg.c_str(), kImgDecodeFileName);
    ASSERT_NE(decoded, nullptr);
    auto* h = static_cast<const BITMAPINFOHEADER*>(GlobalLock(decoded));
    EXPECT_EQ(h->biWidth, 100);
    EXPECT_EQ(h->biHeight, 50);
    GlobalUnlock(decoded);
    GlobalFree(decoded);
    Free(dib);

    // A metafile picture is rendered at the picture's size first.
    const Bytes meta = MakeMetafileBytes(1440, 720);
    PICTREC mf;
    mf.type = kPictMetafile;
    mf.metafile = SetMetaFileBitsEx(static_cast<UINT>(meta.size()), meta.data());
    // The extent is 96 x 48 pixels while the save asks for 100 x 50, so the size decoded below
    // shows that the arguments decide and not the extent.
    mf.extent.cx = 1440;
    mf.extent.cy = 720;
    const std::string metaJpeg = folder.File("meta.jpg");
    EXPECT_TRUE(SavePictureAsJpeg(&mf, 100, 50, metaJpeg.c_str(), 80));
    decoded = CImageCompressorDriver::Decode(metaJpeg.c_str(), kImgDecodeFileName);
    ASSERT_NE(decoded, nullptr);
    h = static_cast<const BITMAPINFOHEADER*>(GlobalLock(decoded));
    EXPECT_EQ(h->biWidth, 100);
    EXPECT_EQ(h->biHeight, 50);
    GlobalUnlock(decoded);
    GlobalFree(decoded);
    Free(mf);

    // A file the compressor cannot open loads nothing.
    EXPECT_EQ(CImageCompressorDriver::Decode(folder.File("missing.jpg").c_str(), kImgDecodeFileName), nullptr);
}

TEST_F(ImageClientTest, AJpegPictureIsDecodedThroughTheCompressorAtItsSize) {
    const Bytes jpeg = SavedImage(40, 24, Gdiplus::ImageFormatJPEG);
    PICTREC r;
    ASSERT_EQ(Read("\\jpegblip\\picw40\\pich24 " + Hex(jpeg) + "}", &r), 1);
    ASSERT_EQ(r.type, kPictDib);
    const auto* h = static_cast<const BITMAPINFOHEADER*>(GlobalLock(r.dib));
    EXPECT_EQ(h->biWidth, 40);
    EXPECT_EQ(h->biHeight, 24);
    EXPECT_EQ(h->biBitCount, 24);
    GlobalUnlock(r.dib);
    const COLORREF c = DibPixel(r.dib, 20, 12);
    // The colour saved was 220, 30, 30; the bounds leave room for the loss of JPEG compression but
    // would still catch red and blue exchanged.
    EXPECT_GT(GetRValue(c), 190);
    EXPECT_LT(GetGValue(c), 70);
    EXPECT_EQ(Word(kPictWordQltwidth).value, 40);
    Free(r);
    // The data stops just after a segment marker, before any frame header, so there is no image to
    // decode.
    EXPECT_EQ(Read("\\jpegblip ffd8ffe000}", &r), 0);

    // A frame header that declares 60000 x 60000 pixels is refused before
    // the decoder allocates anything.
    Bytes huge = jpeg;
    // The scan starts behind the two-byte start marker and looks for FF followed by C0 to C2, a
    // frame header. Its height is at offsets 5 and 6 and its width at 7 and 8, high byte first.
    size_t sof = 2;
    while (sof + 9 < huge.size() && !(huge[sof] == 0xFF && huge[sof + 1] >= 0xC0 && huge[sof + 1] <= 0xC2)) ++sof;
    // Makes sure the header was found, so that the writes below stay inside the data.
    ASSERT_LT(sof + 9, huge.size());
    huge[sof + 5] = huge[sof + 7] = 0xEA;
    huge[sof + 6] = huge[sof + 8] = 0x60;
    EXPECT_EQ(Read("\\jpegblip " + Hex(huge) + "}", &r), 0);
}

// A plain TEST without the fixture, so none of the fixture's setup or its image folder is in
// place.
TEST(ImageClientNoServerTest, WithoutTheCompressorNothingIsWrittenOrLoaded) {
    const Bytes file = MakeBmp({40, 24, false, 0});
    PICTREC dib;
    dib.type = kPictDib;
    dib.dib = ReadDIBFromBytes(file.data(), file.size());
    const std::string path = (std::filesystem::temp_directory_path() / "qlt-no-server.jpg").string();
    // OLE is not started here: the object cannot be created.
    EXPECT_FALSE(CImageCompressorDriver::Encode(dib.dib, path.c_str(), kImgSourceDib, 0, 5, 3, 80));
    // A failed Encode must not leave an empty or partial file behind.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(CImageCompressorDriver::Decode(path.c_str(), kImgDecodeFileName), nullptr);
    // Freed directly, because the fixture's Free is a protected member that this test cannot
    // reach.
    GlobalFree(dib.dib);
}
