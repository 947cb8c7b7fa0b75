// Picture drawing: the picture and its frame on a twips-mapped device
// context, pictures of a document painted in its window, and a picture
// printed into a PDF page with its frame around it.
//
// The golden pictures_in_text.png was checked by eye, whole and enlarged six
// times: "Photo:" then the red 40 x 20 picture standing on the baseline with
// its black single outline two pixels in at the left and top and one pixel
// past its right and bottom edges, "after it" starting right after it, then
// the 24 x 24 blue picture with its yellow diagonal from the top-left
// corner, raised: light edges above and left, dark grey below and right.
#include "layout/PagePaint.h"
#include "tests/BitmapPixels.h"
#include "tests/CommandOutput.h"
#include "tests/GoldenImage.h"
#include "tests/LetterPdfPrint.h"
#include "tests/PictureTestSupport.h"
#include "tests/PrinterDocFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kPicBlack = RGB(0, 0, 0);
constexpr COLORREF kPicPaper = RGB(255, 255, 255);
constexpr COLORREF kPicRed = RGB(255, 0, 0);

// A white 120 x 80 pixel canvas mapped in twips at 96 dots per inch.
class PictureCanvas {
public:
    static constexpr int kW = 120, kH = 80;
    PictureCanvas() {
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        bitmap_ = SolidBitmap(screen, kW, kH, kPicPaper);
        ReleaseDC(nullptr, screen);
        old_ = SelectObject(dc_, bitmap_);
        SetMap(dc_, 1, 1);
    }
    ~PictureCanvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC Dc() const { return dc_; }
    COLORREF At(int x, int y) {
        if (pixels_.empty()) {
            SelectObject(dc_, old_);
            pixels_ = ReadBitmapPixels(dc_, bitmap_, kW, kH);
            SelectObject(dc_, bitmap_);
        }
        return pixels_[static_cast<size_t>(y) * kW + static_cast<size_t>(x)];
    }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    std::vector<COLORREF> pixels_;
};

using PictureDrawTest = PictureTest;

TEST_F(PictureDrawTest, FramesLieInDevicePixelsAroundThePictureOnATwipsContext) {
    APIC_OBJ* picture = LoadedPicture(RedBmp(40, 20));
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(g_twipsPerPixelX, 15.0f);
    struct Case {
        int frame;
        // Device pixels relative to the picture's top-left corner (10, 10).
        std::vector<std::pair<POINT, COLORREF>> expected;
    };
    const std::vector<Case> cases = {
        // No frame: only the picture.
        {kFrameNone, {{{0, 0}, kPicRed}, {{39, 19}, kPicRed}, {{40, 10}, kPicPaper}, {{20, 20}, kPicPaper}, {{2, 10}, kPicRed}}},
        // Single: the black outline two pixels in at the left and top, just
        // past the picture at the right and bottom.
        {kFrameSingle,
         {{{2, 10}, kPicBlack}, {{20, 2}, kPicBlack}, {{40, 10}, kPicBlack}, {{20, 20}, kPicBlack}, {{1, 1}, kPicRed},
          {{39, 19}, kPicRed}, {{41, 10}, kPicPaper}, {{20, 21}, kPicPaper}}},
        // Shadow: the light grey outline and a black shadow right and below.
        {kFrameShadow,
         {{{2, 10}, RGB(0xC0, 0xC0, 0xC0)}, {{41, 10}, kPicBlack}, {{42, 21}, kPicBlack}, {{20, 21}, kPicBlack},
          {{41, 2}, kPicPaper}, {{3, 21}, kPicPaper}}},
        // Upp: white above and left, dark grey below and right.
        {kFrameUpp,
         {{{20, 0}, RGB(255, 255, 255)}, {{0, 10}, RGB(255, 255, 255)}, {{42, 10}, RGB(0x80, 0x80, 0x80)},
          {{20, 22}, RGB(0x80, 0x80, 0x80)}}},
        // Down: the reverse.
        {kFrameDown,
         {{{20, 0}, RGB(0x80, 0x80, 0x80)}, {{0, 10}, RGB(0x80, 0x80, 0x80)}, {{42, 10}, RGB(255, 255, 255)},
          {{20, 22}, RGB(255, 255, 255)}}},
    };
    for (const Case& c : cases) {
        PictureCanvas canvas;
        picture->frameWord = static_cast<uint16_t>(c.frame);
        picture->DrawAt(canvas.Dc(), 150, 150, nullptr);
        for (const auto& [p, colour] : c.expected)
            EXPECT_EQ(canvas.At(10 + p.x, 10 + p.y), colour) << "frame " << c.frame << " at " << p.x << "," << p.y;
    }

    // A target rectangle stretches the picture whatever its size; the frame
    // follows the rectangle.
    PictureCanvas stretched;
    picture->frameWord = kFrameSingle;
    const RECT target{0, 0, 1500, 900};
    picture->DrawAt(stretched.Dc(), 0, 0, &target);
    EXPECT_EQ(stretched.At(99, 59), kPicRed);
    EXPECT_EQ(stretched.At(100, 30), kPicBlack);
    EXPECT_EQ(stretched.At(50, 60), kPicBlack);

    // A picture without a picture draws only its frame.
    APIC_OBJ* empty = NewPicture();
    ASSERT_NE(empty, nullptr);
    empty->frameWord = kFrameSingle;
    PictureCanvas frameOnly;
    empty->DrawAt(frameOnly.Dc(), 150, 150, nullptr);
    EXPECT_EQ(frameOnly.At(12, 20), kPicBlack);
    EXPECT_EQ(frameOnly.At(40, 20), kPicBlack);
    EXPECT_EQ(frameOnly.At(11, 11), kPicPaper);
}

// A 32 x 32 icon file whose left half is opaque blue and whose right half
// is transparent.
bool WriteHalfBlueIcon(const std::string& path) {
    constexpr int kSide = 32;
    std::vector<uint8_t> file;
    auto put16 = [&](uint32_t v) {
        file.push_back(static_cast<uint8_t>(v));
        file.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    const uint32_t imageBytes = 40 + kSide * kSide * 4 + kSide * 4;
    put16(0), put16(1), put16(1);                                   // icon directory, one image
    file.push_back(kSide), file.push_back(kSide), file.push_back(0), file.push_back(0);
    put16(1), put16(32), put32(imageBytes), put32(22);              // the entry
    put32(40), put32(kSide), put32(kSide * 2), put16(1), put16(32); // the image's header
    for (int i = 0; i < 6; ++i) put32(0);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) put32(x < kSide / 2 ? 0xFF0000FFu : 0u);  // BGRA rows
    for (int y = 0; y < kSide; ++y) put32(0xFFFF0000u);  // mask bytes: right half transparent
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && ok;
}

TEST_F(PictureDrawTest, AnIconIsDrawnOnAWhiteSquareStretchedToThePicture) {
    const std::string path = dir_ + "/half.ico";
    ASSERT_TRUE(WriteHalfBlueIcon(path));
    APIC_OBJ* icon = LoadedPicture(path);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->picture->type, kPictIcon);
    EXPECT_EQ(PictureRect(icon).right, 30) << "an icon keeps the picture's size";
    PictureCanvas canvas;
    RECT all{0, 0, 1800, 1200};
    FillRectWithColour(canvas.Dc(), &all, kGreen);
    icon->DrawAt(canvas.Dc(), 0, 0, nullptr);
    EXPECT_EQ(canvas.At(5, 15), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(25, 15), kPicPaper);
    EXPECT_EQ(canvas.At(29, 29), kPicPaper);
    EXPECT_EQ(canvas.At(31, 15), kGreen);
}

TEST_F(PictureDrawTest, AMetafileIsPlayedIntoThePicturesRectangle) {
    // A rectangle over the whole window of 100 x 50 units, an inch by half
    // an inch: 96 x 48 pixels.
    APIC_OBJ* picture = LoadedPicture(BoxMetafile("box.wmf"));
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->picture->type, kPictMetafile);
    RECT all{0, 0, 1800, 1200};
    for (bool printed : {false, true}) {
        PictureCanvas canvas;
        FillRectWithColour(canvas.Dc(), &all, kGreen);
        const int in = printed ? 3 : 0;
        if (printed)
            picture->PrintAt(canvas.Dc(), 0, 0);
        else
            picture->DrawAt(canvas.Dc(), 0, 0, nullptr);
        EXPECT_EQ(canvas.At(in, in + 24), kPicBlack) << printed;
        EXPECT_EQ(canvas.At(in + 95, in + 24), kPicBlack) << printed;
        EXPECT_EQ(canvas.At(in + 48, in + 47), kPicBlack) << printed;
        EXPECT_EQ(canvas.At(in + 48, in + 24), kPicPaper) << printed;
        EXPECT_EQ(canvas.At(in + 48, in + 50), kGreen) << printed;
        EXPECT_EQ(canvas.At(in + 98, in + 24), kGreen) << printed;
    }
}

TEST_F(PictureDrawTest, PrintingDrawsUppAsSingleThreePixelsIn) {
    APIC_OBJ* picture = LoadedPicture(RedBmp(40, 20));
    ASSERT_NE(picture, nullptr);
    picture->frameWord = kFrameUpp;
    PictureCanvas canvas;
    picture->PrintAt(canvas.Dc(), 150, 150);
    // The picture from (13, 13), 40 x 20 pixels; the outline at 12 and 53,
    // 12 and 33, black.
    EXPECT_EQ(canvas.At(13, 13), kPicRed);
    EXPECT_EQ(canvas.At(52, 32), kPicRed);
    EXPECT_EQ(canvas.At(12, 20), kPicBlack);
    EXPECT_EQ(canvas.At(53, 20), kPicBlack);
    EXPECT_EQ(canvas.At(30, 12), kPicBlack);
    EXPECT_EQ(canvas.At(30, 33), kPicBlack);
    EXPECT_EQ(canvas.At(10, 20), kPicPaper) << "no white Upp edge";
    EXPECT_EQ(canvas.At(55, 20), kPicPaper);
}

TEST_F(PictureDrawTest, APictureInTheTextIsPaintedFramedInTheWindow) {
    ASSERT_EQ(Read("{\\rtf1\\f0\\fs28 Photo: after it}"), 1);
    APIC_OBJ* picture = LoadedPicture(RedBmp(40, 20));
    ASSERT_NE(picture, nullptr);
    picture->frameWord = kFrameSingle;
    // A second one, raised, with a pattern: blue with a yellow diagonal.
    const std::string patterned = dir_ + "/pattern.bmp";
    ASSERT_TRUE(WriteBmpFile(patterned, 24, 24, [](int x, int y) {
        return x == y || x + 1 == y ? RGB(255, 255, 0) : RGB(0, 0, 255);
    }));
    APIC_OBJ* raised = LoadedPicture(patterned);
    ASSERT_NE(raised, nullptr);
    raised->frameWord = kFrameUpp;
    for (auto [object, at] : {std::pair{raised, 15}, std::pair{picture, 7}}) {
        Forget(object);  // the paragraph owns it
        doc_->selStart = doc_->anchor = doc_->selEnd = doc_->cursor = TEXTPOS{0, at, nullptr};
        ctx_->InsertString("\r", 15, 0, object, 0);
    }
    PARITER it{doc_, 0, ParAt(doc_, 0)};
    ctx_->EnsureLayout(&it);
    RecalcParPositions(doc_, 0, 0);

    FillWindow(kGreen);
    Repaint();
    const std::vector<COLORREF> pixels = WindowPixels();
    int left = kWindowW, top = kWindowH, right = -1, bottom = -1;
    for (int y = 0; y < kWindowH; ++y)
        for (int x = 0; x < kWindowW; ++x)
            if (pixels[static_cast<size_t>(y) * kWindowW + x] == kPicRed) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "the picture was painted";
    EXPECT_EQ(right - left + 1, 40);
    EXPECT_EQ(bottom - top + 1, 20);
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * kWindowW + x]; };
    EXPECT_EQ(at(left + 2, top + 10), kPicBlack);
    EXPECT_EQ(at(left + 40, top + 10), kPicBlack);
    EXPECT_EQ(at(left + 20, top + 2), kPicBlack);
    EXPECT_EQ(at(left + 20, top + 20), kPicBlack);
    golden::ExpectGolden(golden::ImageFromPixels(pixels, kWindowW, kWindowH), "pictures_in_text");
    // It stands on the baseline: the text's line holds it.
    const TEXTLINE* line = ParAt(doc_, 0)->lines.At<TEXTLINE>(0);
    EXPECT_GE(line->ascent, PixelsToTwipsY(20) - picture->baselineDescent);
}

// ---- printing into a PDF page

class PicturePdfTest : public PrinterDocFixture {
protected:
    void SetUp() override {
        PrinterDocFixture::SetUp();
        std::swap(savedRegistry_.slots, g_pictureRegistry.slots);
        std::swap(savedRegistry_.count, g_pictureRegistry.count);
        dir_ = testing::TempDir() + "/qltpicpdf-" + std::to_string(GetCurrentProcessId());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        PrinterDocFixture::TearDown();
        std::swap(savedRegistry_.slots, g_pictureRegistry.slots);
        std::swap(savedRegistry_.count, g_pictureRegistry.count);
    }
    // The P6 raster's pixels; false when it cannot be read.
    static bool ReadPpm(const std::string& path, int* w, int* h, std::vector<COLORREF>* out) {
        std::ifstream in(path, std::ios::binary);
        std::string magic;
        int max = 0;
        if (!(in >> magic >> *w >> *h >> max) || magic != "P6" || max != 255) return false;
        in.get();
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.size() < static_cast<size_t>(*w) * *h * 3) return false;
        out->resize(static_cast<size_t>(*w) * *h);
        for (size_t i = 0; i < out->size(); ++i) (*out)[i] = RGB(bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]);
        return true;
    }

    std::string dir_;
    APIC_REGISTRY savedRegistry_;
};

TEST_F(PicturePdfTest, APrintedPictureHasItsFrameAroundIt) {
    if (CommandOutput("command -v pdftoppm").empty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is installed by ./setup";
    const std::string bmp = dir_ + "/red.bmp";
    ASSERT_TRUE(WriteBmpFile(bmp, 40, 20, [](int, int) { return kPicRed; }));
    auto* picture = new APIC_OBJ(nullptr);
    ASSERT_EQ(picture->Create(("qltpic:" + bmp).c_str()), 1);
    picture->frameWord = kFrameSingle;
    // The picture ends the paragraph, so that nothing stands right of it.
    TypeParagraphs(1, [](int32_t) { return std::string("ab"); });
    {
        TEXTCTX ctx(doc_);
        doc_->selStart = doc_->anchor = doc_->selEnd = doc_->cursor = TEXTPOS{0, 2, nullptr};
        ctx.InsertString("\r", 15, 0, picture, 0);
        PARITER it{doc_, 0, ParAt(doc_, 0)};
        ctx.EnsureLayout(&it);
    }
    RecalcParPositions(doc_, 0, 0);
    const std::string pdf = dir_ + "/picture.pdf";
    ASSERT_TRUE(PrintLetterPdf(control_, pdf.c_str(), 1));

    // At 192 dots per inch the picture's 600 x 300 twips are 80 x 40 pixels.
    const std::string prefix = dir_ + "/page";
    CommandOutput("pdftoppm -r 192 -f 1 -l 1 '" + pdf + "' '" + prefix + "'");
    std::string ppm;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        if (entry.path().extension() == ".ppm") ppm = entry.path().string();
    ASSERT_FALSE(ppm.empty()) << "pdftoppm made no page of " << pdf;
    int w = 0, h = 0;
    std::vector<COLORREF> pixels;
    ASSERT_TRUE(ReadPpm(ppm, &w, &h, &pixels));
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * w + x]; };
    auto red = [](COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 60; };
    auto dark = [](COLORREF c) { return GetRValue(c) < 110 && GetGValue(c) < 110 && GetBValue(c) < 110; };
    int left = w, top = h, right = -1, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (red(at(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "the picture was printed";
    EXPECT_NEAR(right - left + 1, 80, 2);
    EXPECT_NEAR(bottom - top + 1, 40, 2);
    // A dark line within three pixels (a twip is 0.13 pixels, and the
    // rasteriser rounds the picture's edges) outside each edge, at its
    // middle.
    const int midX = (left + right) / 2, midY = (top + bottom) / 2;
    auto darkWithin = [&](int x0, int y0, int dx, int dy) {
        for (int k = 1; k <= 3; ++k)
            if (dark(at(x0 + k * dx, y0 + k * dy))) return true;
        return false;
    };
    EXPECT_TRUE(darkWithin(left, midY, -1, 0)) << "left edge";
    EXPECT_TRUE(darkWithin(right, midY, 1, 0)) << "right edge";
    EXPECT_TRUE(darkWithin(midX, top, 0, -1)) << "top edge";
    EXPECT_TRUE(darkWithin(midX, bottom, 0, 1)) << "bottom edge";
    // Nothing dark further out: the frame hugs the picture.
    EXPECT_FALSE(dark(at(right + 8, midY)));
    EXPECT_FALSE(dark(at(midX, bottom + 8)));
}

}  // namespace
