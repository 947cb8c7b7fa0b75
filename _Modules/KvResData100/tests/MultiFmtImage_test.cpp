// Document pictures: files of every kind the insert-picture filter offers,
// their placement, the saved form of each kind, damaged pictures, copies,
// the clipboard and the preview control.
#include <KvDIB.h>
#include <MultiFmtImage.h>
#include <MultiFmtImagePreview.h>
#include <gtest/gtest.h>
#include <platform/test_folder.h>
#include <platform/test_paths.h>
#include <platform/testing.h>

#include <cstdlib>

#include "PictureFiles.h"

namespace {

using namespace archive_bytes;
using namespace picture_files;

// A white w x h memory canvas to draw pictures on and read back.
class Canvas {
public:
    // The bitmap is a 32-bit DIB section, so a pixel read back has the full RGB value that was
    // drawn, whatever the colour depth of the screen.
    Canvas(int w, int h) {
        m_dc.CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = w;
        // A negative height asks for a top-down bitmap, whose first row in memory is the top row.
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // The bitmap selected before is kept, because the destructor has to put it back before
        // ours can be deleted.
        m_old = m_dc.SelectObject(CBitmap::FromHandle(m_bitmap));
        // A new DIB section holds zeros, which is black, so the white ground has to be painted.
        m_dc.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
    }
    // The order matters: GDI does not delete a bitmap that is still selected into a device
    // context. The context itself goes last, with the member m_dc.
    ~Canvas() {
        m_dc.SelectObject(m_old);
        DeleteObject(m_bitmap);
    }
    CDC* dc() { return &m_dc; }
    COLORREF at(int x, int y) { return m_dc.GetPixel(x, y); }

private:
    CDC m_dc;
    HBITMAP m_bitmap = nullptr;
    CBitmap* m_old = nullptr;
};

// Compares two colours channel by channel, as JPEG compression and stretching may shift a colour a
// little. RGB(200, 40, 20) still counts as kRed, being 20 off in red and in green, while RGB(190,
// 20, 20) is 30 off in red and does not.
bool Near(COLORREF a, COLORREF b) {
    const int tolerance = 24;
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// The two colours lie 200 apart in red and in blue, far beyond the tolerance of Near, so one
// cannot pass for the other.
const COLORREF kRed = RGB(220, 20, 20);
const COLORREF kBlue = RGB(20, 20, 220);

class PictureFilesTest : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        platform::testing::ClearRecordedMessageBoxes();
    }
    // Writes the bytes into the test's folder and gives back the full path. The string is built
    // from a range, so zero bytes inside the data do not end it.
    std::string File(const std::string& name, const Bytes& bytes) {
        Write(name, std::string(bytes.begin(), bytes.end()));
        return Path(name);
    }
    std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        for (const auto& record : platform::testing::RecordedMessageBoxes()) texts.push_back(record.text);
        return texts;
    }
};

TEST_F(PictureFilesTest, EveryKindTheFilterOffersIsRead) {
    ASSERT_TRUE(WriteJpeg(Path("photo.jpg"), 40, 20, kRed));
    ASSERT_TRUE(WriteJpeg(Path("photo.JPEG"), 40, 20, kRed));
    // An icon is expected in the system's icon size, so its rows take that from the system instead
    // of a fixed number.
    const int icon = GetSystemMetrics(SM_CXICON);
    struct Row {
        std::string name;
        Bytes bytes;  // empty: written above
        CMultiFmtImage::TypeImage kind;
        // A width of 0 means that no exact size is expected; the rectangle then only has to be
        // larger than nothing.
        CSize pixels;
        // The colours expected near the top and the bottom of the left edge. Where they differ, a
        // picture drawn upside down fails.
        COLORREF topLeft;
        COLORREF bottomLeft;
    } rows[] = {
        {"plain.bmp", BmpFile(8, 4, kRed, kBlue), CMultiFmtImage::TYPE_DIB, {8, 4}, kRed, kBlue},
        {"gap.bmp", BmpFile(8, 4, kRed, kBlue, 36), CMultiFmtImage::TYPE_DIB, {8, 4}, kRed, kBlue},
        {"CAPS.BMP", BmpFile(8, 4, kRed, kBlue), CMultiFmtImage::TYPE_DIB, {8, 4}, kRed, kBlue},
        {"file.dib", BmpFile(8, 4, kRed, kBlue, 4), CMultiFmtImage::TYPE_DIB, {8, 4}, kRed, kBlue},
        {"bare.dib", PackedDib(8, 4, kRed, kBlue), CMultiFmtImage::TYPE_DIB, {8, 4}, kRed, kBlue},
        {"photo.jpg", {}, CMultiFmtImage::TYPE_JPEG, {40, 20}, kRed, kRed},
        {"photo.JPEG", {}, CMultiFmtImage::TYPE_JPEG, {40, 20}, kRed, kRed},
        {"icon.ico", IcoFile(kBlue), CMultiFmtImage::TYPE_EMF, {icon, icon}, kBlue, kBlue},
        {"old.wmf", WindowsMetafile(40, 20, kRed), CMultiFmtImage::TYPE_EMF, {0, 0}, kRed, kRed},
        {"placed.wmf", PlaceableMetafile(40, 20, 96, kBlue), CMultiFmtImage::TYPE_EMF, {0, 0}, kBlue, kBlue},
        {"drawing.emf", EnhancedMetafile(40, 20, kRed), CMultiFmtImage::TYPE_EMF, {0, 0}, kRed, kRed},
    };
    for (const Row& r : rows) {
        const std::string path = r.bytes.empty() ? Path(r.name) : File(r.name, r.bytes);
        CMultiFmtImage picture;
        ASSERT_TRUE(picture.ReadFromFile(path.c_str(), CPoint(0, 0))) << r.name;
        EXPECT_EQ(picture.GetImageType(), r.kind) << r.name;
        const CRect rect = picture.GetRect();
        EXPECT_GT(rect.Width(), 0) << r.name;
        EXPECT_GT(rect.Height(), 0) << r.name;
        if (r.pixels.cx) {
            // At 96 pixels and 1440 twips to the inch a pixel is 15 twips, so the 8 x 4 bitmaps
            // become 120 x 60.
            EXPECT_EQ(rect.Width(), r.pixels.cx * 1440 / 96) << r.name;
            EXPECT_EQ(rect.Height(), r.pixels.cy * 1440 / 96) << r.name;
        }
        // The canvas is larger than the 32 x 32 target, so that the point (40, 40) can show
        // whether anything was drawn outside the rectangle asked for.
        Canvas canvas(64, 64);
        ASSERT_TRUE(picture.Draw(canvas.dc(), CRect(0, 0, 32, 32))) << r.name;
        EXPECT_PRED2(Near, canvas.at(2, 2), r.topLeft) << r.name;
        // Four bitmap rows stretched to 32 pixels take 8 each, so y = 2 falls in the first row and
        // y = 29 in the last.
        EXPECT_PRED2(Near, canvas.at(2, 29), r.bottomLeft) << r.name;
        EXPECT_PRED2(Near, canvas.at(40, 40), RGB(255, 255, 255)) << r.name;
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(PictureFilesTest, APictureIsPlacedInTwipsAtThePoint) {
    CMultiFmtImage picture;
    ASSERT_TRUE(picture.ReadFromFile(File("a.bmp", BmpFile(96, 48, kRed, kRed)).c_str(), CPoint(100, 200)));
    // 96 x 48 pixels are 1440 x 720 twips, and adding the point (100, 200) gives the right and
    // bottom edges 1540 and 920.
    EXPECT_EQ(picture.GetRect(), CRect(100, 200, 1540, 920));

    // A metafile's size is its bounds in pixels; a placeable one's bounds
    // are its logical box in its own units per inch.
    ASSERT_TRUE(picture.ReadFromFile(File("b.wmf", PlaceableMetafile(1440, 720, 1440, kRed)).c_str(), CPoint(0, 0)));
    // 1440 units at 1440 to the inch make one inch, which is 1440 twips again. The margin of 30
    // twips is two pixels, for bounds rounded to whole pixels.
    EXPECT_NEAR(picture.GetRect().Width(), 1440, 30);
    EXPECT_NEAR(picture.GetRect().Height(), 720, 30);
}

TEST_F(PictureFilesTest, FilesThatCannotBeReadAreRefusedWithAMessage) {
    Bytes notBm = BmpFile(8, 4, kRed, kBlue);
    notBm[0] = 'X';
    Bytes cut = BmpFile(8, 4, kRed, kBlue);
    // What is left after the 14-byte file header is 16 bytes, less than the 40 of a
    // BITMAPINFOHEADER.
    cut.resize(30);
    struct Row {
        std::string name;
        Bytes bytes;
        // Either the whole message or, for "Cannot read file ", only its beginning; the loop adds
        // the path, which is known once the file is written.
        std::string message;
    } rows[] = {
        {"picture.gif", Bytes{1, 2, 3}, "Unrecognized file extension 'gif'"},
        {"noextension", Bytes{1, 2, 3}, "Unrecognized file extension ''"},
        {"notbm.bmp", notBm, "Cannot read file "},
        {"cut.bmp", cut, "Cannot read file "},
        {"empty.ico", Bytes{0, 0, 1, 0, 0, 0}, "Cannot read file "},
        {"junk.wmf", Bytes(64, 0x41), "Cannot read file "},
        {"junk.emf", Builder().Dword(1).Zeros(40), "Cannot read file "},
        {"junk.jpg", Bytes(64, 0x41), "Cannot read file "},
    };
    for (const Row& r : rows) {
        // The boxes are cleared for each row, so that the count of one below speaks of this file
        // alone.
        platform::testing::ClearRecordedMessageBoxes();
        const std::string path = File(r.name, r.bytes);
        CMultiFmtImage picture;
        EXPECT_FALSE(picture.ReadFromFile(path.c_str(), CPoint(0, 0))) << r.name;
        // A refused file must leave a new picture empty, not half filled.
        EXPECT_TRUE(picture.IsEmpty()) << r.name;
        const auto messages = Messages();
        ASSERT_EQ(messages.size(), 1u) << r.name;
        std::string expected = r.message;
        if (expected == "Cannot read file ") expected += path;
        EXPECT_EQ(messages[0], expected) << r.name;
    }
    CMultiFmtImage picture;
    EXPECT_FALSE(picture.ReadFromFile(Path("missing.bmp").c_str(), CPoint(0, 0)));
}

// ---- saved forms ------------------------------------------------------------

Bytes DibBytes(int w, int h) { return PackedDib(w, h, kRed, kBlue); }

// Each form is loaded from known bytes and stored again. Equal bytes show that reading and writing
// agree on the layout and that nothing is lost between them.
TEST(MultiFmtImage, SavedFormOfEachKind) {
    // A bitmap of 50 x 50 pixels stays a bitmap: the rectangle, kind 2,
    // then the DIB's size and bytes.
    CMultiFmtImage small;
    {
        const Bytes dib = DibBytes(50, 50);
        const Bytes bytes = StoreWith([&](CArchive& ar) {
            // The rectangle's four numbers all differ, so two edges read in the wrong order would
            // show in GetRect.
            ar << (DWORD)1 << (DWORD)2 << (DWORD)3 << (DWORD)4 << (DWORD)2 << (DWORD)dib.size();
            ar.Write(dib.data(), (UINT)dib.size());
        });
        ASSERT_EQ(Load(small, bytes), kLoaded);
        EXPECT_EQ(small.GetImageType(), CMultiFmtImage::TYPE_DIB);
        EXPECT_EQ(small.GetRect(), CRect(1, 2, 3, 4));
        EXPECT_EQ(Store(small), bytes);
    }

    // One pixel more and it is saved, and held from then on, as JPEG: the
    // map of two pairs, then the JPEG bytes.
    CMultiFmtImage large;
    // 51 x 50 is 2550 pixels, against the 2500 of the bitmap above.
    const Bytes dib = DibBytes(51, 50);
    ASSERT_EQ(Load(large, Builder().Dword(0).Dword(0).Dword(10).Dword(10).Dword(2).Dword((DWORD)dib.size()).Raw(dib)),
              kLoaded);
    // Storing has a side effect here: it turns the held bitmap into a JPEG, so the kind must be
    // looked at after this call.
    const Bytes saved = Store(large);
    EXPECT_EQ(large.GetImageType(), CMultiFmtImage::TYPE_JPEG);
    ASSERT_GT(saved.size(), 20u + 2 + 16 + 4);
    // Before the JPEG come 38 bytes: 20 for the rectangle and the kind, 2 for the number of pairs
    // and 16 for two pairs of two DWORDs. The rest is the picture.
    const DWORD jpegSize = (DWORD)(saved.size() - 20 - 2 - 16);
    // Bytes 16 to 37 are the kind 3, the count 2, the pair 0 and 0, and the pair 1 with the size
    // of the JPEG.
    EXPECT_EQ(Bytes(saved.begin() + 16, saved.begin() + 38),
              (Bytes)Builder().Dword(3).Word(2).Dword(0).Dword(0).Dword(1).Dword(jpegSize));
    EXPECT_EQ(saved[38], 0xFF);  // the JPEG's start-of-image marker
    EXPECT_EQ(saved[39], 0xD8);
    CMultiFmtImage jpeg;
    ASSERT_EQ(Load(jpeg, saved), kLoaded);
    EXPECT_EQ(jpeg.GetImageType(), CMultiFmtImage::TYPE_JPEG);
    // A loaded JPEG is stored with the same bytes. Compressing it anew at every save could make it
    // a little worse each time.
    EXPECT_EQ(Store(jpeg), saved);
    Canvas canvas(60, 60);
    ASSERT_TRUE(jpeg.Draw(canvas.dc(), CRect(0, 0, 51, 50)));
    // The colours meet at half the height, y = 25, where JPEG blurs them; both points keep 20
    // pixels away from that edge.
    EXPECT_PRED2(Near, canvas.at(25, 5), kRed);
    EXPECT_PRED2(Near, canvas.at(25, 45), kBlue);

    // The JPEG map's pairs in the other order.
    Bytes swapped = saved;
    const Bytes otherOrder = Builder().Word(2).Dword(1).Dword(jpegSize).Dword(0).Dword(0);
    // Only the 18 bytes of the map, from offset 20, are replaced; the JPEG from offset 38 on stays
    // as it was.
    std::copy(otherOrder.begin(), otherOrder.end(), swapped.begin() + 20);
    CMultiFmtImage again;
    ASSERT_EQ(Load(again, swapped), kLoaded);
    // The pairs are read in either order but written in one, so the result equals the first saved
    // form.
    EXPECT_EQ(Store(again), saved);

    // A metafile: its size, then the enhanced-metafile bytes.
    const Bytes emf = EnhancedMetafile(30, 30, kBlue);
    // The edges 450 are 30 pixels of 15 twips each.
    const Bytes emfForm = Builder().Dword(0).Dword(0).Dword(450).Dword(450).Dword(1).Dword((DWORD)emf.size()).Raw(emf);
    CMultiFmtImage metafile;
    ASSERT_EQ(Load(metafile, emfForm), kLoaded);
    EXPECT_EQ(metafile.GetImageType(), CMultiFmtImage::TYPE_EMF);
    EXPECT_EQ(Store(metafile), emfForm);
}

// Damage is told apart by the cause of the exception: a wrong kind or unusable content gives
// genericException, and data that stops too early gives endOfFile.
TEST(MultiFmtImage, DamagedPicturesRaiseTheArchiveException) {
    const Bytes emf = EnhancedMetafile(30, 30, kBlue);
    const Bytes good = Builder().Dword(0).Dword(0).Dword(9).Dword(9).Dword(1).Dword((DWORD)emf.size()).Raw(emf);
    const Bytes rect = Builder().Dword(0).Dword(0).Dword(9).Dword(9);
    struct Row {
        const char* name;
        Bytes bytes;
        // The expected cause, or kLoaded where the load must succeed. The two rows with content
        // that is not a picture do supply the 8 bytes they announce, so they fail on the content
        // and not for lack of data. The huge sizes announce far more than follows.
        int cause;
    } rows[] = {
        {"kind 4", Builder().Raw(rect).Dword(4).Dword(0), CArchiveException::genericException},
        {"kind 0", Builder().Raw(rect).Dword(0).Dword(0), CArchiveException::genericException},
        {"metafile that is not one", Builder().Raw(rect).Dword(1).Dword(8).Dword(1).Dword(2),
         CArchiveException::genericException},
        {"bitmap that is not one", Builder().Raw(rect).Dword(2).Dword(8).Dword(1).Dword(2),
         CArchiveException::genericException},
        {"huge metafile", Builder().Raw(rect).Dword(1).Dword(0xFFFFFFF0), CArchiveException::endOfFile},
        {"huge bitmap", Builder().Raw(rect).Dword(2).Dword(0x7FFFFFF0), CArchiveException::endOfFile},
        {"huge JPEG", Builder().Raw(rect).Dword(3).Word(1).Dword(1).Dword(0xFFFFFFF0), CArchiveException::endOfFile},
        {"huge JPEG map", Builder().Raw(rect).Dword(3).Word(0xFFFF).Dword(0x7FFFFFFF), CArchiveException::endOfFile},
        {"empty metafile", Builder().Raw(rect).Dword(1).Dword(0), kLoaded},
    };
    for (const Row& r : rows) {
        CMultiFmtImage picture;
        EXPECT_EQ(Load(picture, r.bytes), r.cause) << r.name;
    }
    // Wherever the good form is cut, be it in the rectangle, the kind, the size or the metafile,
    // the cause has to be the same.
    for (const Bytes& cut : Truncations(good)) {
        CMultiFmtImage picture;
        EXPECT_EQ(Load(picture, cut), CArchiveException::endOfFile) << cut.size();
    }
    // A picture holding nothing saves as a metafile of no bytes.
    CMultiFmtImage empty;
    // The 16 zero bytes are the empty rectangle. The row "empty metafile" above shows that a size
    // of 0 can be loaded again.
    EXPECT_EQ(Store(empty), (Bytes)Builder().Zeros(16).Dword(1).Dword(0));
}

TEST(MultiFmtImage, ACopyIsIndependent) {
    const Bytes emf = EnhancedMetafile(30, 30, kBlue);
    CMultiFmtImage original;
    ASSERT_EQ(Load(original, Builder().Dword(0).Dword(0).Dword(9).Dword(9).Dword(1).Dword((DWORD)emf.size()).Raw(emf)),
              kLoaded);
    CMultiFmtImage copy;
    copy = original;
    // Assigning an empty picture drops what the original held. Had the copy only shared the
    // metafile's handle, it could not be drawn below.
    original = CMultiFmtImage();
    EXPECT_TRUE(original.IsEmpty());
    EXPECT_EQ(copy.GetRect(), CRect(0, 0, 9, 9));
    Canvas canvas(40, 40);
    ASSERT_TRUE(copy.Draw(canvas.dc(), CRect(0, 0, 30, 30)));
    EXPECT_PRED2(Near, canvas.at(10, 10), kBlue);
}

TEST(MultiFmtImage, PastedPicturesArePlacedAtThePoint) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const Bytes emf = EnhancedMetafile(48, 24, kRed);
    // Once SetClipboardData succeeds the system owns the metafile, so the test must not delete it.
    SetClipboardData(CF_ENHMETAFILE, SetEnhMetaFileBits((UINT)emf.size(), emf.data()));
    CloseClipboard();
    EXPECT_TRUE(CMultiFmtImage::CanPasteFromClipboard());
    CMultiFmtImage picture;
    ASSERT_TRUE(picture.PasteFromClipboard(CPoint(300, 400)));
    EXPECT_EQ(picture.GetImageType(), CMultiFmtImage::TYPE_EMF);
    EXPECT_EQ(picture.GetRect().TopLeft(), CPoint(300, 400));
    // The metafile is 48 x 24, so the pasted rectangle must be wider than high; its exact size is
    // left open.
    EXPECT_GT(picture.GetRect().Width(), picture.GetRect().Height());

    // Copied back, it pastes again; a bitmap on the clipboard wins.
    picture.CopyToClipboard();
    CMultiFmtImage again;
    ASSERT_TRUE(again.PasteFromClipboard(CPoint(1, 2)));
    EXPECT_EQ(again.GetRect().TopLeft(), CPoint(1, 2));

    const Bytes dib = DibBytes(10, 6);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The clipboard takes only movable global memory. The block is unlocked before it is handed
    // over and belongs to the system afterwards.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, dib.size());
    memcpy(GlobalLock(block), dib.data(), dib.size());
    GlobalUnlock(block);
    SetClipboardData(CF_DIB, block);
    CloseClipboard();
    ASSERT_TRUE(again.PasteFromClipboard(CPoint(5, 5)));
    EXPECT_EQ(again.GetImageType(), CMultiFmtImage::TYPE_DIB);
    // At 15 twips to the pixel, 10 x 6 pixels are 150 x 90 twips, counted from the point (5, 5).
    EXPECT_EQ(again.GetRect(), CRect(5, 5, 5 + 150, 5 + 90));

    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(CMultiFmtImage::CanPasteFromClipboard());
    EXPECT_FALSE(again.PasteFromClipboard(CPoint(0, 0)));
}

TEST_F(PictureFilesTest, TheInsertPictureDialog) {
    platform::testing::ClearRecordedCommonDialogs();
    // The answer has to be queued before the dialog is opened. The first call finds this file name
    // and the second the cancel, which must come back as an empty string.
    platform::testing::PushFileDialogAnswer(File("chosen.bmp", BmpFile(2, 2, kRed, kRed)));
    CString chosen = CMultiFmtImage::PromptUserForImageFileName();
    EXPECT_NE(chosen.Find("chosen.bmp"), -1);
    platform::testing::PushFileDialogCancel();
    EXPECT_TRUE(CMultiFmtImage::PromptUserForImageFileName().IsEmpty());
    const auto dialogs = platform::testing::RecordedCommonDialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].title, "Insert Picture");
    EXPECT_NE(dialogs[0].filter.find("*.bmp;*.dib;*.wmf;*.emf;*.jpg;*.ico"), std::string::npos);
    EXPECT_TRUE(dialogs[0].flags & OFN_FILEMUSTEXIST);
}

// ---- the preview ------------------------------------------------------------

TEST(MultiFmtImagePreview, ThePictureIsFittedInsideTheFrame) {
    struct Row {
        CRect placement;
        // The last column and row the picture covers. The frame takes one pixel on each side of
        // 101 x 51, leaving 99 x 49. A 200 x 100 placement fills the width, and its height of 49.5
        // is cut to 49; a 100 x 200 one fills the height, and its width of 24.5 is cut to 24.
        CSize drawn;
    } rows[] = {{CRect(0, 0, 200, 100), CSize(99, 49)}, {CRect(0, 0, 100, 200), CSize(24, 49)}};
    // Only the length of this one is used. The bytes loaded are an all-red picture of the same 4 x
    // 4 pixels, so each point inside it can be compared with kRed.
    const Bytes dib = DibBytes(4, 4);
    for (const Row& r : rows) {
        CMultiFmtImage picture;
        ASSERT_EQ(Load(picture, Builder()
                                    .Dword(r.placement.left).Dword(r.placement.top)
                                    .Dword(r.placement.right).Dword(r.placement.bottom)
                                    .Dword(2).Dword((DWORD)dib.size()).Raw(PackedDib(4, 4, kRed, kRed))),
                  kLoaded);
        CMultiFmtImagePreview preview;
        preview.SetImage(picture);
        Canvas canvas(101, 51);
        // The green ground shows that the white found beside the picture was painted by the
        // preview and was not there before.
        canvas.dc()->FillSolidRect(0, 0, 101, 51, RGB(0, 255, 0));
        preview.CanvasDraw(canvas.dc(), CRect(0, 0, 101, 51));
        EXPECT_EQ(canvas.at(0, 0), RGB(0, 0, 0));
        EXPECT_EQ(canvas.at(100, 50), RGB(0, 0, 0));
        EXPECT_PRED2(Near, canvas.at(1, 1), kRed);
        EXPECT_PRED2(Near, canvas.at(r.drawn.cx, r.drawn.cy), kRed) << r.drawn.cx;
        if (r.drawn.cx < 99) {
            // For the narrow picture this is column 25, the first one to its right.
            EXPECT_EQ(canvas.at(r.drawn.cx + 1, 10), RGB(255, 255, 255));
        }
        if (r.drawn.cy < 49) {
            EXPECT_EQ(canvas.at(10, r.drawn.cy + 1), RGB(255, 255, 255));
        }
    }
    // In a window: a picture read from a file, fitted and framed.
    CWnd owner;
    owner.CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)GetStockObject(GRAY_BRUSH)), "preview",
                   WS_POPUP | WS_VISIBLE, CRect(0, 0, 220, 120), nullptr, 0);
    CMultiFmtImagePreview shown;
    // With SS_OWNERDRAW the static control leaves its painting to the preview object.
    ASSERT_TRUE(shown.Create("", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, CRect(10, 10, 210, 110), &owner, 100));
    CMultiFmtImage picture;
    ASSERT_EQ(Load(picture, Builder().Dword(0).Dword(0).Dword(120).Dword(60).Dword(2)
                                .Dword((DWORD)PackedDib(12, 6, kRed, kBlue).size()).Raw(PackedDib(12, 6, kRed, kBlue))),
              kLoaded);
    shown.SetImage(picture);
    owner.UpdateWindow();
    // The waiting messages are handled first, so that the window is fully painted when its image
    // is saved.
    platform::testing::PumpUntilIdle();
    EXPECT_TRUE(platform::testing::SaveWindowPng(
        owner.GetSafeHwnd(), platform::testing::BuildPath("KVRESDATA100_PICTURES", "/picture_preview.png")));
    // The child window is destroyed along with its owner, while both objects still exist.
    owner.DestroyWindow();

    // An empty placement draws only the white frame.
    CMultiFmtImagePreview preview;
    Canvas canvas(20, 20);
    preview.CanvasDraw(canvas.dc(), CRect(0, 0, 20, 20));
    EXPECT_EQ(canvas.at(10, 10), RGB(255, 255, 255));
    EXPECT_EQ(canvas.at(0, 10), RGB(0, 0, 0));
}

}  // namespace
