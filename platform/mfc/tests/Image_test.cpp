// CImage: creation, pixel access, its DC, file round trips and drawing.
#include <atlimage.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "cimage-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string File(const char* name) const { return (fs::path(path_) / name).string(); }

private:
    std::string path_;
};

// A memory DC over a 32-bpp top-down DIB section filled with one colour.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fill) : width_(width) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<std::uint32_t*>(bits);
        for (int i = 0; i < width * height; ++i)
            bits_[i] = (GetRValue(fill) << 16) | (GetGValue(fill) << 8) | GetBValue(fill);
        dc_ = CreateCompatibleDC(nullptr);
        old_ = SelectObject(dc_, bitmap_);
    }
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    HDC dc() const { return dc_; }
    COLORREF At(int x, int y) const {
        const std::uint32_t p = bits_[y * width_ + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }

private:
    int width_;
    HBITMAP bitmap_;
    std::uint32_t* bits_;
    HDC dc_;
    HGDIOBJ old_;
};

void ExpectNear(COLORREF actual, COLORREF expected, int tolerance) {
    EXPECT_NEAR(GetRValue(actual), GetRValue(expected), tolerance);
    EXPECT_NEAR(GetGValue(actual), GetGValue(expected), tolerance);
    EXPECT_NEAR(GetBValue(actual), GetBValue(expected), tolerance);
}

std::uint32_t& Raw32(CImage& image, int x, int y) { return *static_cast<std::uint32_t*>(image.GetPixelAddress(x, y)); }

void WriteBytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(CImage, CreateGivesADibSectionInTheAskedLayout) {
    struct Case {
        int height, bpp;
        bool indexed;
        int pitch;
        int tableEntries;
    } cases[] = {
        {3, 24, false, -12, 0},  // bottom-up: rows 12 bytes (9 padded), negative pitch
        {-3, 24, false, 12, 0},  // top-down
        {3, 32, false, -12, 0},
        {3, 8, true, -4, 256},
        {3, 4, true, -4, 16},
        {3, 1, true, -4, 2},
        {3, 16, false, -8, 0},
    };
    for (const Case& c : cases) {
        CImage image;
        ASSERT_TRUE(image.Create(3, c.height, c.bpp)) << c.bpp;
        EXPECT_FALSE(image.IsNull());
        EXPECT_TRUE(image.IsDIBSection());
        EXPECT_EQ(image.GetWidth(), 3);
        EXPECT_EQ(image.GetHeight(), 3);
        EXPECT_EQ(image.GetBPP(), c.bpp);
        EXPECT_EQ(image.GetPitch(), c.pitch) << c.bpp << " " << c.height;
        EXPECT_EQ(image.IsIndexed(), c.indexed);
        EXPECT_EQ(image.GetMaxColorTableEntries(), c.tableEntries);
        // GetBits is the top row; GetPixelAddress steps by the pitch.
        EXPECT_EQ(image.GetPixelAddress(0, 1), static_cast<BYTE*>(image.GetBits()) + c.pitch);
    }
    CImage bad;
    EXPECT_FALSE(bad.Create(3, 3, 12));
    EXPECT_FALSE(bad.Create(0, 3, 24));
    EXPECT_TRUE(bad.IsNull());
}

TEST(CImage, PixelsAndColourTable) {
    CImage image;
    ASSERT_TRUE(image.Create(2, 2, 24));
    image.SetPixel(1, 0, RGB(10, 20, 30));
    image.SetPixelRGB(0, 1, 40, 50, 60);
    EXPECT_EQ(image.GetPixel(1, 0), RGB(10, 20, 30));
    EXPECT_EQ(image.GetPixel(0, 1), RGB(40, 50, 60));
    EXPECT_EQ(image.GetPixel(0, 0), RGB(0, 0, 0));
    // Blue, green, red in memory at the pixel's address.
    const BYTE* p = static_cast<const BYTE*>(image.GetPixelAddress(1, 0));
    EXPECT_EQ(p[0], 30);
    EXPECT_EQ(p[2], 10);

    CImage indexed;
    ASSERT_TRUE(indexed.Create(2, 1, 8));
    const RGBQUAD colors[2] = {{0, 0, 255, 0}, {255, 0, 0, 0}};
    indexed.SetColorTable(0, 2, colors);
    RGBQUAD back[2] = {};
    indexed.GetColorTable(0, 2, back);
    EXPECT_EQ(back[1].rgbBlue, 255);
    indexed.SetPixelIndexed(0, 0, 1);
    EXPECT_EQ(indexed.GetPixel(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(indexed.GetPixel(1, 0), RGB(255, 0, 0));
}

TEST(CImage, GetDcIsReferenceCounted) {
    CImage image;
    ASSERT_TRUE(image.Create(2, 2, 32));
    HDC first = image.GetDC();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(image.GetDC(), first);
    EXPECT_EQ(GetCurrentObject(first, OBJ_BITMAP), static_cast<HGDIOBJ>(static_cast<HBITMAP>(image)));
    image.ReleaseDC();
    EXPECT_EQ(GetObjectType(first), static_cast<DWORD>(OBJ_MEMDC));
    image.ReleaseDC();
    EXPECT_EQ(GetObjectType(first), 0u);
}

TEST(CImage, AttachAndDetach) {
    HBITMAP bitmap = CreateBitmap(4, 2, 1, 32, nullptr);
    CImage image;
    image.Attach(bitmap);
    EXPECT_EQ(static_cast<HBITMAP>(image), bitmap);
    EXPECT_EQ(image.GetWidth(), 4);
    EXPECT_FALSE(image.IsDIBSection());
    EXPECT_EQ(image.Detach(), bitmap);
    EXPECT_TRUE(image.IsNull());
    // Detached, the bitmap is the caller's again.
    EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));
    DeleteObject(bitmap);
}

TEST(CImage, PngKeepsAlpha) {
    TempFolder folder;
    CImage image;
    ASSERT_TRUE(image.Create(3, 1, 32, CImage::createAlphaChannel));
    Raw32(image, 0, 0) = 0xFFFF0000u;  // opaque red
    Raw32(image, 1, 0) = 0x80008000u;  // green at alpha 128, premultiplied
    Raw32(image, 2, 0) = 0x00000000u;  // transparent
    const std::string file = folder.File("alpha.png");
    ASSERT_EQ(image.Save(file.c_str(), Gdiplus::ImageFormatPNG), S_OK);
    CImage loaded;
    ASSERT_EQ(loaded.Load(file.c_str()), S_OK);
    EXPECT_EQ(loaded.GetBPP(), 32);
    EXPECT_EQ(Raw32(loaded, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(Raw32(loaded, 1, 0) >> 24, 0x80u);
    EXPECT_NEAR(static_cast<int>((Raw32(loaded, 1, 0) >> 8) & 0xFF), 0x80, 1);
    EXPECT_EQ(Raw32(loaded, 2, 0), 0u);
}

TEST(CImage, JpegRoundTripWithinToleranceAndQuality) {
    TempFolder folder;
    CImage image;
    ASSERT_TRUE(image.Create(16, 16, 24));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) image.SetPixel(x, y, x < 8 ? RGB(200, 40, 40) : RGB(30, 60, 220));
    const std::string fine = folder.File("fine.jpg"), coarse = folder.File("coarse.jpeg");
    // GUID_NULL: the format comes from the extension.
    ASSERT_EQ(image.Save(fine.c_str()), S_OK);
    image.SetJpegQuality(5);
    ASSERT_EQ(image.Save(coarse.c_str()), S_OK);
    EXPECT_LT(ReadBytes(coarse).size(), ReadBytes(fine).size());
    CImage loaded;
    ASSERT_EQ(loaded.Load(fine.c_str()), S_OK);
    EXPECT_EQ(loaded.GetWidth(), 16);
    ExpectNear(loaded.GetPixel(2, 2), RGB(200, 40, 40), 12);
    ExpectNear(loaded.GetPixel(13, 13), RGB(30, 60, 220), 12);
}

TEST(CImage, BmpRoundTripsExactlyAtItsDepth) {
    TempFolder folder;
    CImage image;
    ASSERT_TRUE(image.Create(3, 2, 24));
    image.SetPixel(0, 0, RGB(1, 2, 3));
    image.SetPixel(2, 1, RGB(250, 128, 7));
    const std::string file = folder.File("true.bmp");
    ASSERT_EQ(image.Save(file.c_str(), Gdiplus::ImageFormatBMP), S_OK);
    CImage loaded;
    ASSERT_EQ(loaded.Load(file.c_str()), S_OK);
    EXPECT_EQ(loaded.GetBPP(), 24);
    EXPECT_EQ(loaded.GetPixel(0, 0), RGB(1, 2, 3));
    EXPECT_EQ(loaded.GetPixel(2, 1), RGB(250, 128, 7));

    CImage indexed;
    ASSERT_TRUE(indexed.Create(2, 1, 8));
    const RGBQUAD colors[2] = {{10, 20, 30, 0}, {40, 50, 60, 0}};
    indexed.SetColorTable(0, 2, colors);
    indexed.SetPixelIndexed(1, 0, 1);
    const std::string file8 = folder.File("indexed.BMP");
    ASSERT_EQ(indexed.Save(file8.c_str()), S_OK);
    CImage loaded8;
    ASSERT_EQ(loaded8.Load(file8.c_str()), S_OK);
    EXPECT_EQ(loaded8.GetBPP(), 8);
    EXPECT_EQ(loaded8.GetPixel(0, 0), RGB(30, 20, 10));
    EXPECT_EQ(loaded8.GetPixel(1, 0), RGB(60, 50, 40));
}

TEST(CImage, BadFilesAndFormatsFailCleanly) {
    TempFolder folder;
    CImage image;
    ASSERT_TRUE(image.Create(4, 4, 24));
    const std::string good = folder.File("good.png");
    ASSERT_EQ(image.Save(good.c_str()), S_OK);
    std::vector<char> bytes = ReadBytes(good);
    const std::string truncated = folder.File("truncated.png"), garbage = folder.File("garbage.png");
    WriteBytes(truncated, std::vector<char>(bytes.begin(), bytes.begin() + 40));
    WriteBytes(garbage, std::vector<char>(64, 'x'));
    for (const std::string& path : {truncated, garbage, folder.File("missing.png")}) {
        CImage loaded;
        EXPECT_EQ(loaded.Load(path.c_str()), E_FAIL) << path;
        EXPECT_TRUE(loaded.IsNull());
    }
    // Formats with no encoder, unknown extensions and null images.
    EXPECT_EQ(image.Save(folder.File("picture.gif").c_str()), E_FAIL);
    EXPECT_EQ(image.Save(folder.File("picture.xyz").c_str()), E_FAIL);
    CImage empty;
    EXPECT_EQ(empty.Save(folder.File("empty.png").c_str()), E_FAIL);
}

TEST(CImage, DrawBlendsAlphaImages) {
    CImage image;
    ASSERT_TRUE(image.Create(2, 1, 32, CImage::createAlphaChannel));
    Raw32(image, 0, 0) = 0x80800000u;  // red at alpha 128, premultiplied
    Raw32(image, 1, 0) = 0x00000000u;
    Canvas canvas(4, 2, RGB(255, 255, 255));
    ASSERT_TRUE(image.Draw(canvas.dc(), 0, 0));
    ExpectNear(canvas.At(0, 0), RGB(255, 127, 127), 1);
    EXPECT_EQ(canvas.At(1, 0), RGB(255, 255, 255));
    // Stretched to twice the size: blended again over the first drawing.
    ASSERT_TRUE(image.Draw(canvas.dc(), 0, 0, 4, 2));
    ExpectNear(canvas.At(0, 0), RGB(255, 63, 63), 2);
    ExpectNear(canvas.At(1, 1), RGB(255, 127, 127), 1);
    EXPECT_EQ(canvas.At(2, 1), RGB(255, 255, 255));
}

TEST(CImage, DrawLeavesTheTransparentColourOut) {
    CImage image;
    ASSERT_TRUE(image.Create(2, 1, 8));
    const RGBQUAD colors[2] = {{255, 0, 255, 0}, {0, 0, 200, 0}};
    image.SetColorTable(0, 2, colors);
    image.SetPixelIndexed(1, 0, 1);
    EXPECT_EQ(image.SetTransparentColor(0), -1);
    EXPECT_EQ(image.GetTransparentColor(), 0);
    Canvas canvas(2, 1, RGB(0, 255, 0));
    ASSERT_TRUE(image.Draw(canvas.dc(), 0, 0));
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(1, 0), RGB(200, 0, 0));
    // Without a transparent colour the image is copied whole.
    image.SetTransparentColor(-1);
    ASSERT_TRUE(image.BitBlt(canvas.dc(), 0, 0));
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 0, 255));
}

TEST(CImage, LoadsGifAsAnIndexedImage) {
    TempFolder folder;
    // A 1x1 GIF whose two-colour table is red and black; the pixel is red.
    const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0,
                                 ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'};
    const std::string file = folder.File("red.gif");
    WriteBytes(file, std::vector<char>(std::begin(gif), std::end(gif)));
    CImage image;
    ASSERT_EQ(image.Load(file.c_str()), S_OK);
    EXPECT_TRUE(image.IsIndexed());
    EXPECT_EQ(image.GetWidth(), 1);
    EXPECT_EQ(image.GetPixel(0, 0), RGB(255, 0, 0));
}

TEST(CImage, StreamsRoundTripAndNeedAFormat) {
    CImage image;
    ASSERT_TRUE(image.Create(3, 1, 32, CImage::createAlphaChannel));
    Raw32(image, 0, 0) = 0xFFFF0000u;
    Raw32(image, 1, 0) = 0x80008000u;
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    EXPECT_EQ(image.Save(stream, GUID_NULL), E_FAIL);  // a stream has no extension to go by
    ASSERT_EQ(image.Save(stream, Gdiplus::ImageFormatPNG), S_OK);
    LARGE_INTEGER start{};
    ASSERT_EQ(stream->Seek(start, STREAM_SEEK_SET, nullptr), S_OK);
    CImage loaded;
    ASSERT_EQ(loaded.Load(stream), S_OK);
    EXPECT_EQ(loaded.GetWidth(), 3);
    EXPECT_EQ(Raw32(loaded, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(Raw32(loaded, 1, 0) >> 24, 0x80u);
    // At the end of the stream nothing is left to decode.
    CImage empty;
    EXPECT_EQ(empty.Load(stream), E_FAIL);
    EXPECT_TRUE(empty.IsNull());
    stream->Release();
}
