// The DIB holder: its checks of every block it takes, the bitmap file it
// writes and reads, painting, the clipboard and the archive form.
#include "KvDIB.h"

#include "DibTestSupport.h"
#include "KvToolsDib_test_ids.h"

#include <platform/testing.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace kvtest;

namespace {

// Exposes the palette the holder built.
class TestDIB : public CKvDIB {
public:
    CPalette* Palette() const { return m_palDIB; }
    // Asks for the size with a null buffer, then fetches that many bytes. An empty holder answers
    // 0, which gives an empty vector and skips the second call.
    Bytes Block() {
        Bytes b(static_cast<size_t>(GetDibBits(0, nullptr)));
        if (!b.empty()) GetDibBits(static_cast<long>(b.size()), b.data());
        return b;
    }
};

// A 32-bit memory device context to paint into, cleared to white.
class Canvas {
public:
    // The bitmap is created separately with 32 bits per pixel because a fresh memory DC holds a 1
    // x 1 monochrome bitmap, and a bitmap made compatible with that would be monochrome too.
    Canvas(int width, int height) {
        dc_.CreateCompatibleDC(nullptr);
        bitmap_.CreateBitmap(width, height, 1, 32, nullptr);
        old_ = dc_.SelectObject(&bitmap_);
        dc_.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    }
    // Members are destroyed in reverse order, bitmap_ before dc_, so the bitmap must be out of the
    // DC by then.
    ~Canvas() { dc_.SelectObject(old_); }
    CDC* DC() { return &dc_; }
    // The mask leaves the three colour bytes. A point outside the canvas reads as CLR_INVALID and
    // comes out white, the same as unpainted background.
    COLORREF At(int x, int y) { return dc_.GetPixel(x, y) & 0xFFFFFF; }

private:
    CDC dc_;
    CBitmap bitmap_;
    CBitmap* old_ = nullptr;
};

// The process id keeps test processes running side by side from sharing a file. Within one process
// the same name gives the same path, so the tests remove their files when done.
std::filesystem::path TempFile(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string("kvdib_") + std::to_string(getpid()) + "_" + name);
}

Bytes ReadAll(const std::filesystem::path& path) {
    // Binary mode keeps line-end bytes unchanged. A file that cannot be opened gives an empty
    // result.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::filesystem::path& path, const Bytes& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are on file
    // before a CFile opens the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Returns the texts recorded since the last clear and then clears them, so each call checks just
// the steps since the one before.
std::vector<std::string> MessageTexts() {
    std::vector<std::string> texts;
    for (const auto& box : platform::testing::RecordedMessageBoxes()) texts.push_back(box.text);
    platform::testing::ClearRecordedMessageBoxes();
    return texts;
}

// A 24-bit DIB of 2 x 2 pixels: top row red, green; bottom row blue, black.
Bytes Rgb2x2() {
    DibSpec s;
    s.width = 2;
    s.height = 2;
    // Pixels are blue, green, red, and rows are stored bottom first. Two pixels take 6 bytes,
    // padded to a multiple of 4, so 8.
    s.bits = {0xFF, 0, 0, 0, 0, 0, 0, 0,   // bottom row: blue, black, padding
              0, 0, 0xFF, 0, 0xFF, 0, 0, 0};  // top row: red, green, padding
    return MakeDib(s);
}

// An 8-bit DIB of 10 x 3 with a full 256-entry table and biSizeImage 0.
Bytes Indexed10x3() {
    DibSpec s;
    s.width = 10;
    s.height = 3;
    s.bitCount = 8;
    s.table = GreyTable(256);
    // Ten one-byte pixels are padded to 12 bytes a row, and three rows make 36. Each byte differs,
    // so a shifted copy would not compare equal.
    for (int i = 0; i < 36; ++i) s.bits.push_back(static_cast<BYTE>(i));
    return MakeDib(s);
}

TEST(KvDIB, NewHolderIsEmpty) {
    TestDIB dib;
    // An empty holder reports 1 x 1 and not 0 x 0, so the size cannot be used to tell whether a
    // DIB is loaded. CanCopy does that.
    EXPECT_EQ(dib.GetSize(), CSize(1, 1));
    EXPECT_FALSE(dib.CanCopy());
    Canvas canvas(4, 4);
    EXPECT_FALSE(dib.PaintDIB(canvas.DC()));
    EXPECT_EQ(dib.GetDibBits(0, nullptr), 0);
    EXPECT_EQ(dib.Palette(), nullptr);
}

TEST(KvDIB, SavesTheBitmapFileLayoutByteForByte) {
    const Bytes source = Indexed10x3();
    TestDIB dib;
    ASSERT_TRUE(dib.LoadDibBits(static_cast<long>(source.size()), source.data()));
    EXPECT_EQ(dib.GetSize(), CSize(10, 3));
    const auto path = TempFile("indexed.bmp");
    {
        // The block closes the file before ReadAll opens the same path.
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        ASSERT_TRUE(dib.SaveDIB(file));
    }
    const Bytes written = ReadAll(path);
    // File header, info header, 256 table entries of 4 bytes and 36 bytes of pixels: 1114 in all.
    ASSERT_EQ(written.size(), 14u + 40 + 1024 + 36);
    // The letters "BM" read as a little-endian word.
    EXPECT_EQ(At<WORD>(written, 0), 0x4D42);
    EXPECT_EQ(At<DWORD>(written, 2), 1114u);
    EXPECT_EQ(At<DWORD>(written, 6), 0u);  // both reserved words
    // The pixels start behind both headers and the table: 14 + 40 + 1024 = 1078.
    EXPECT_EQ(At<DWORD>(written, 10), 1078u);
    Bytes expected = source;
    // The source had 0 at this offset. Saving fills in the computed 36, so the expected bytes are
    // changed before the comparison.
    SetAt<DWORD>(expected, 20, 36);  // biSizeImage is written
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), written.begin() + 14));

    // Read back: the block is the file's length, the DIB at its start.
    TestDIB back;
    {
        CFile file(path.c_str(), CFile::modeRead);
        ASSERT_TRUE(back.ReadDIBFile(file));
    }
    const Bytes block = back.Block();
    // The block is 1114 bytes although the DIB takes 1100. The 14 bytes of the file header become
    // spare room at the end, so only the first 1100 are compared.
    ASSERT_EQ(block.size(), written.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), block.begin()));
    EXPECT_EQ(back.GetSize(), CSize(10, 3));
    std::filesystem::remove(path);
}

TEST(KvDIB, BitFieldDibsSaveTheirMasksAndPaintTheirColours) {
    // 16 bits 5-6-5: red, green in one row.
    DibSpec s16;
    s16.width = 2;
    s16.bitCount = 16;
    s16.compression = BI_BITFIELDS;
    s16.masks = {0xF800, 0x07E0, 0x001F};
    // Little-endian words 0xF800 and 0x07E0: all red bits set, then all green bits set.
    s16.bits = {0x00, 0xF8, 0xE0, 0x07};
    // 32 bits with red in the low byte and blue in the third.
    DibSpec s32;
    s32.width = 2;
    s32.bitCount = 32;
    s32.compression = BI_BITFIELDS;
    // These masks are the reverse of the usual blue, green, red byte order. Painting that ignored
    // them would swap red and blue.
    s32.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
    s32.bits = {0xFF, 0, 0, 0, 0, 0, 0xFF, 0};  // red, blue
    // The same 32-bit DIB with a V5 header (as the clipboard offers it).
    DibSpec v5 = s32;
    v5.headerSize = 124;

    struct Case {
        const char* name;
        Bytes dib;
        COLORREF left, right;
    } cases[] = {
        {"16-bit", MakeDib(s16), RGB(255, 0, 0), RGB(0, 255, 0)},
        {"32-bit", MakeDib(s32), RGB(255, 0, 0), RGB(0, 0, 255)},
        {"32-bit V5", MakeDib(v5), RGB(255, 0, 0), RGB(0, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDIB dib;
        // Attach takes over the global block, so the test does not free it. The other tests mostly
        // use LoadDibBits, which reads from a buffer the caller keeps.
        dib.Attach(ToGlobal(c.dib));
        ASSERT_TRUE(dib.CanCopy());
        EXPECT_EQ(dib.GetSize(), CSize(2, 1));
        EXPECT_EQ(dib.Palette(), nullptr);
        Canvas canvas(2, 1);
        ASSERT_TRUE(dib.PaintDIB(canvas.DC()));
        EXPECT_EQ(canvas.At(0, 0), c.left);
        EXPECT_EQ(canvas.At(1, 0), c.right);

        const Bytes block = dib.Block();
        EXPECT_EQ(At<DWORD>(block, 0), 40u);  // the V5 header becomes a 40-byte one, masks behind it

        const auto path = TempFile("bitfields.bmp");
        {
            CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
            ASSERT_TRUE(dib.SaveDIB(file));
        }
        const Bytes written = ReadAll(path);
        // Offset 14 of the header is the bit count. One row of two pixels is 4 bytes at 16 bits
        // and 8 bytes at 32 bits.
        const size_t bits = Stride(At<WORD>(block, 14), 2);
        EXPECT_EQ(written.size(), 14 + 40 + 12 + bits);
        // Three 4-byte masks stand between header and pixels, so the offset is 14 + 40 + 12 = 66.
        EXPECT_EQ(At<DWORD>(written, 10), 66u);
        EXPECT_EQ(At<DWORD>(written, 14 + 40), At<DWORD>(block, 40));  // the red mask
        std::filesystem::remove(path);
    }
}

TEST(KvDIB, RefusesBlocksThatDoNotHoldWhatTheirHeaderPromises) {
    DibSpec ok;
    ok.width = 3;
    ok.height = 2;
    // Three 24-bit pixels take 9 bytes, padded to 12, so two rows are 24 bytes.
    ok.bits.assign(Stride(24, 3) * 2, 0x40);

    // Builds a variant from a copy of the valid description, so each case differs from it only by
    // what its lambda sets.
    auto with = [&](auto change) {
        DibSpec s = ok;
        change(s);
        return MakeDib(s);
    };
    // These two are cut after MakeDib has built them, so the header still describes the full size.
    Bytes shortBits = MakeDib(ok);
    shortBits.pop_back();
    Bytes shortHeader = MakeDib(ok);
    shortHeader.resize(20);
    Bytes indexedShortTable = with([](DibSpec& s) {
        s.bitCount = 8;
        // An 8-bit DIB that does not give a colour count needs 256 entries. With 255 the block
        // ends 4 bytes too early.
        s.table = GreyTable(255);
        s.bits.assign(Stride(8, 3) * 2, 0);
    });

    struct Case {
        const char* name;
        Bytes dib;
    } refused[] = {
        {"three bytes", Bytes{40, 0, 0}},
        {"header cut short", shortHeader},
        {"bits one byte short", shortBits},
        {"colour table one entry short", indexedShortTable},
        {"unknown header size", with([](DibSpec& s) { s.headerSize = 64; })},
        {"8-bit naming 300 colours", with([](DibSpec& s) {
             s.bitCount = 8;
             // The table really has 300 entries, so the block is long enough. The count itself is
             // refused, since 8 bits can index only 256.
             s.clrUsed = 300;
             s.table = GreyTable(300);
             s.bits.assign(Stride(8, 3) * 2, 0);
         })},
        {"bit count 7", with([](DibSpec& s) { s.bitCount = 7; })},
        {"width 0", with([](DibSpec& s) { s.width = 0; })},
        {"run-length data past the block", with([](DibSpec& s) {
             s.bitCount = 8;
             s.compression = BI_RLE8;
             // Run-length data has no size that follows from width and height, so biSizeImage
             // decides. It claims 100 bytes where 4 follow.
             s.sizeImage = 100;
             s.table = GreyTable(256);
             s.bits = {2, 1, 0, 1};
         })},
        {"JPEG compression", with([](DibSpec& s) {
             s.compression = 4;
             s.sizeImage = 4;
         })},
        {"bit fields at 24 bits", with([](DibSpec& s) {
             // BI_BITFIELDS is defined for 16 and 32 bits per pixel only.
             s.compression = BI_BITFIELDS;
             s.masks = {0xFF0000, 0xFF00, 0xFF};
         })},
    };
    for (const Case& c : refused) {
        TestDIB dib;
        EXPECT_FALSE(dib.LoadDibBits(static_cast<long>(c.dib.size()), c.dib.data())) << c.name;
        EXPECT_FALSE(dib.CanCopy()) << c.name;
        EXPECT_EQ(dib.GetSize(), CSize(1, 1)) << c.name;
    }
    // These refusals are silent. A top-down DIB, tested next, does show a message.
    EXPECT_TRUE(MessageTexts().empty());

    DibSpec core;
    core.headerSize = 12;
    core.width = 2;
    core.height = 2;
    core.bitCount = 8;
    core.table = GreyTable(256);
    // Two 8-bit pixels are padded to 4 bytes, times two rows.
    core.bits.assign(8, 7);
    DibSpec rle;
    rle.width = 4;
    rle.height = 1;
    rle.bitCount = 8;
    rle.compression = BI_RLE8;
    rle.table = GreyTable(256);
    rle.bits = {4, 9, 0, 1};  // four pixels of 9, end of bitmap
    // Matches the four bytes of run-length data exactly, the smallest block that can pass.
    rle.sizeImage = 4;
    Case accepted[] = {{"24-bit", MakeDib(ok)}, {"core header", MakeDib(core)}, {"RLE8", MakeDib(rle)}};
    for (const Case& c : accepted) {
        TestDIB dib;
        EXPECT_TRUE(dib.LoadDibBits(static_cast<long>(c.dib.size()), c.dib.data())) << c.name;
    }
}

TEST(KvDIB, TopDownDibsAreRefusedAsTooLarge) {
    DibSpec s;
    s.width = 2;
    // A negative height marks rows stored top first. The 16 bytes below are the full two rows of
    // 8, so the sign is all that is unusual.
    s.height = -2;
    s.bits.assign(16, 0);
    const Bytes topDown = MakeDib(s);
    TestDIB dib;
    EXPECT_FALSE(dib.LoadDibBits(static_cast<long>(topDown.size()), topDown.data()));
    EXPECT_FALSE(dib.CanCopy());
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Error: DIB is too large"});

    // From a file both messages show.
    const auto path = TempFile("topdown.bmp");
    Bytes file = {'B', 'M'};
    // Adds twelve zero bytes, leaving the size and offset fields of the file header at 0. The
    // reader still gets as far as checking the DIB.
    file.resize(14);
    file.insert(file.end(), topDown.begin(), topDown.end());
    WriteAll(path, file);
    {
        CFile in(path.c_str(), CFile::modeRead);
        EXPECT_FALSE(dib.ReadDIBFile(in));
    }
    // The check of the block reports first, then the file reader adds its own message.
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Error: DIB is too large", "Error: Couldn't load DIB"}));
    std::filesystem::remove(path);
}

TEST(KvDIB, FilesThatAreNotWholeBitmapsAreNotLoaded) {
    const Bytes dib = Rgb2x2();
    Bytes good = {'B', 'M'};
    good.resize(14);
    good.insert(good.end(), dib.begin(), dib.end());
    Bytes notBm = good;
    notBm[0] = 'X';
    Bytes cut = good;
    // The whole file is 14 + 40 + 16 = 70 bytes and is cut to 50. The block gets the file's
    // length, and 50 is less than the 56 the DIB needs. Cutting 14 bytes or fewer would leave room
    // enough.
    cut.resize(good.size() - 20);  // the last 14 zero bytes of the block no longer cover the loss
    // Ten bytes are less than the 14-byte file header.
    Bytes headerOnly(good.begin(), good.begin() + 10);

    const auto path = TempFile("damaged.bmp");
    for (const Bytes* file : {&notBm, &cut, &headerOnly}) {
        WriteAll(path, *file);
        TestDIB holder;
        CFile in(path.c_str(), CFile::modeRead);
        EXPECT_FALSE(holder.ReadDIBFile(in));
        EXPECT_FALSE(holder.CanCopy());
        // One message for each file. MessageTexts clears the record, so the next pass starts
        // empty.
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Error: Couldn't load DIB"});
    }
    std::filesystem::remove(path);
}

TEST(KvDIB, CoreHeaderDibsAreNotSaved) {
    DibSpec core;
    core.headerSize = 12;
    core.width = 1;
    core.height = 1;
    core.bits.assign(4, 0);
    const Bytes bytes = MakeDib(core);
    TestDIB dib;
    ASSERT_TRUE(dib.LoadDibBits(static_cast<long>(bytes.size()), bytes.data()));
    const auto path = TempFile("core.bmp");
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        EXPECT_FALSE(dib.SaveDIB(file));
    }
    // Opening with modeCreate made the file, and it stays empty: the header is checked before the
    // first byte is written.
    EXPECT_TRUE(ReadAll(path).empty());
    std::filesystem::remove(path);
}

TEST(KvDIB, PaletteFollowsTheColourTableAndChoosesTheStretchMode) {
    DibSpec indexed;
    indexed.width = 2;
    indexed.height = 1;
    indexed.bitCount = 8;
    indexed.clrUsed = 20;
    indexed.table = GreyTable(20);
    // RGBQUAD starts with blue, so the 200 is red. The first pixel has index 3 and must paint as
    // RGB(200, 0, 0).
    indexed.table[3] = RGBQUAD{0, 0, 200, 0};
    indexed.bits = {3, 0, 0, 0};
    const Bytes withTable = MakeDib(indexed);
    const Bytes trueColour = Rgb2x2();

    TestDIB dib;
    ASSERT_TRUE(dib.LoadDibBits(static_cast<long>(withTable.size()), withTable.data()));
    ASSERT_NE(dib.Palette(), nullptr);
    // The palette has the 20 entries the header names, not the 256 that 8 bits allow.
    EXPECT_EQ(dib.Palette()->GetEntryCount(), 20);
    Canvas canvas(4, 4);
    ASSERT_TRUE(dib.PaintDIB(canvas.DC()));
    // PaintDIB leaves its stretch mode set on the DC, where the test can read it: COLORONCOLOR
    // with a palette, HALFTONE without one.
    EXPECT_EQ(canvas.DC()->GetStretchBltMode(), COLORONCOLOR);
    EXPECT_EQ(canvas.At(0, 0), RGB(200, 0, 0));

    // Loading over a held DIB replaces it and drops the old palette, even when the new DIB has
    // none.
    ASSERT_TRUE(dib.LoadDibBits(static_cast<long>(trueColour.size()), trueColour.data()));
    EXPECT_EQ(dib.Palette(), nullptr);
    ASSERT_TRUE(dib.PaintDIB(canvas.DC()));
    EXPECT_EQ(canvas.DC()->GetStretchBltMode(), HALFTONE);
}

TEST(KvDIB, PaintsAtItsOwnSizeOrStretchedIntoTheRectangle) {
    const Bytes bytes = Rgb2x2();
    TestDIB dib;
    ASSERT_TRUE(dib.LoadDibBits(static_cast<long>(bytes.size()), bytes.data()));

    Canvas canvas(8, 8);
    // As large as the DIB, so the pixels map one to one from (5, 5).
    CRect own(5, 5, 7, 7);
    ASSERT_TRUE(dib.PaintDIB(canvas.DC(), &own));
    EXPECT_EQ(canvas.At(5, 5), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(6, 5), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(5, 6), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(4, 4), RGB(255, 255, 255));

    // Twice the size each way, so each source pixel covers a 2 x 2 block and the four corners show
    // the four colours.
    CRect big(0, 0, 4, 4);
    ASSERT_TRUE(dib.PaintDIB(canvas.DC(), &big));
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(3, 0), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(0, 3), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(3, 3), RGB(0, 0, 0));

    Canvas origin(3, 3);
    // Without a rectangle the DIB is painted at the origin in its own size, which leaves (2, 2)
    // white.
    ASSERT_TRUE(dib.PaintDIB(origin.DC()));
    EXPECT_EQ(origin.At(0, 1), RGB(0, 0, 255));
    EXPECT_EQ(origin.At(2, 2), RGB(255, 255, 255));
}

TEST(KvDIB, ClipboardCopyAndPasteRoundTrip) {
    const Bytes bytes = Indexed10x3();
    TestDIB dib;
    ASSERT_TRUE(dib.LoadDibBits(static_cast<long>(bytes.size()), bytes.data()));
    dib.OnEditCopy();
    EXPECT_TRUE(CKvDIB::CanPaste());

    TestDIB pasted;
    ASSERT_TRUE(pasted.OnEditPaste());
    // The clipboard hands back a block with the same bytes, biSizeImage included.
    EXPECT_EQ(pasted.Block(), dib.Block());
    EXPECT_EQ(pasted.GetSize(), CSize(10, 3));
    ASSERT_NE(pasted.Palette(), nullptr);

    // An empty holder leaves the clipboard as it was.
    TestDIB empty;
    // An empty holder must return before it empties the clipboard, or the earlier copy would be
    // lost.
    empty.OnEditCopy();
    EXPECT_TRUE(CKvDIB::CanPaste());

    // Nothing to paste once the clipboard is empty.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(CKvDIB::CanPaste());
    EXPECT_FALSE(empty.OnEditPaste());
}

TEST(KvDIB, SerializeStoresTheCountAndTheBlock) {
    const Bytes bytes = Rgb2x2();
    TestDIB dib;
    ASSERT_TRUE(dib.LoadDibBits(static_cast<long>(bytes.size()), bytes.data()));
    TestDIB empty;

    CMemFile file;
    {
        // The archive's destructor flushes its buffer into the file, so the length is read after
        // this block ends.
        CArchive ar(&file, CArchive::store);
        dib.Serialize(ar);
        empty.Serialize(ar);
    }
    // A 4-byte count and 56 bytes of DIB, then a count of 0 for the empty holder: 64 bytes.
    EXPECT_EQ(file.GetLength(), 4 + bytes.size() + 4);
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        TestDIB back;
        back.Serialize(ar);
        EXPECT_EQ(back.Block(), bytes);
        // Loading a count of 0 also empties a holder that was full.
        back.Serialize(ar);  // the empty holder's count 0
        EXPECT_FALSE(back.CanCopy());
    }

    // A count larger than what follows is the archive's end-of-file error.
    CMemFile damaged;
    {
        CArchive ar(&damaged, CArchive::store);
        // Promises 1000 bytes where 10 follow, so the read runs out in the middle of the block.
        ar << DWORD(1000);
        ar.Write(bytes.data(), 10);
    }
    damaged.SeekToBegin();
    CArchive ar(&damaged, CArchive::load);
    TestDIB back;
    try {
        back.Serialize(ar);
        ADD_FAILURE() << "no archive exception";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
        // MFC exceptions caught by pointer are released with Delete.
        e->Delete();
    }
    // The partly read block is not kept when the exception passes through.
    EXPECT_FALSE(back.CanCopy());
}

TEST(KvDIB, CopyDetachAndAttach) {
    const Bytes bytes = Indexed10x3();
    TestDIB dib;
    ASSERT_TRUE(dib.LoadDibBits(static_cast<long>(bytes.size()), bytes.data()));
    TestDIB copy;
    EXPECT_TRUE(copy.CopyDib(&dib));
    EXPECT_EQ(copy.Block(), dib.Block());
    TestDIB empty;
    // Copying from an empty holder counts as success and empties the target.
    EXPECT_TRUE(copy.CopyDib(&empty));
    EXPECT_FALSE(copy.CanCopy());
    EXPECT_EQ(copy.GetSize(), CSize(10, 3));  // the size survives emptying

    // Detach gives the block to the caller and leaves the holder without DIB and palette.
    HANDLE block = dib.Detach();
    EXPECT_FALSE(dib.CanCopy());
    EXPECT_EQ(dib.Palette(), nullptr);
    {
        TestDIB other;
        other.Attach(block);
        // Attach builds the palette again from the colour table in the block.
        EXPECT_NE(other.Palette(), nullptr);
        // Taken out again before other is destroyed, so the block outlives it and has to be freed
        // here.
        EXPECT_EQ(other.Detach(), block);
    }
    EXPECT_EQ(GlobalSize(block), bytes.size());  // still the caller's
    GlobalFree(block);
}

TEST(KvDIB, LoadsTheBitmapFileResourceOfTheResourceModule) {
    ASSERT_TRUE(CKvDIB::Is256ColorsOrBetter());
    TestDIB dib;
    ASSERT_TRUE(dib.LoadBitmapA(IDB_TEST_CLR20));
    EXPECT_EQ(dib.GetSize(), CSize(4, 2));
    ASSERT_NE(dib.Palette(), nullptr);
    EXPECT_EQ(dib.Palette()->GetEntryCount(), 20);
    // A failed load does not keep the previous DIB: the holder is empty afterwards.
    EXPECT_FALSE(dib.LoadBitmapA(1));
    EXPECT_FALSE(dib.CanCopy());
}

}  // namespace

namespace {

TEST(KvDIB, OnDrawFillsThePageWidthWhenPrinting) {
    DibSpec s;
    s.width = 2;
    // One row of two pixels, 6 bytes padded to 8.
    s.bits = {0, 0, 0xFF, 0xFF, 0, 0, 0, 0};  // red, blue
    const Bytes bytes = MakeDib(s);
    TestDIB dib;
    ASSERT_TRUE(dib.LoadDibBits(static_cast<long>(bytes.size()), bytes.data()));

    Canvas screen(8, 8);
    dib.OnDraw(screen.DC());
    EXPECT_EQ(screen.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(screen.At(1, 0), RGB(0, 0, 255));
    EXPECT_EQ(screen.At(2, 0), RGB(255, 255, 255));
    EXPECT_EQ(screen.At(0, 1), RGB(255, 255, 255));

    // Printing: the width of the page (the device's HORZRES, far wider than
    // this canvas) and the height in proportion, so the red half covers it.
    Canvas page(8, 8);
    // The red half is HORZRES / 2 wide and the whole picture is just as high. Above 16 that is
    // more than 8 each way, so the 8 x 8 canvas lies inside it. At 1920 the picture is 1920 x 960
    // and red covers 960 x 960.
    ASSERT_GT(GetDeviceCaps(page.DC()->m_hAttribDC, HORZRES), 16);
    // Set by hand, so OnDraw takes its printing path on a memory DC without a printer. The flag is
    // put back afterwards.
    page.DC()->m_bPrinting = TRUE;
    dib.OnDraw(page.DC());
    page.DC()->m_bPrinting = FALSE;
    EXPECT_EQ(page.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(page.At(7, 7), RGB(255, 0, 0));
}

}  // namespace
