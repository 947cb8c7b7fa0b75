// Resource images and the title-bar painter: loading PNG resources into an
// image, the three bar types' geometry probed pixel by pixel against the
// image library's pictures, and the title.
#include <BarPainter2010.h>
#include <ImageEx.h>
#include <gtest/gtest.h>
#include <platform/test_paths.h>
#include <platform/testing.h>

#include <cstdlib>
#include <memory>

namespace {

// A screen-format bitmap in a memory DC, filled with one colour.
class Surface {
public:
    Surface(int width, int height, COLORREF fill = RGB(0, 0, 0)) : m_width(width), m_height(height) {
        m_dc.CreateCompatibleDC(nullptr);
        HDC screen = ::GetDC(nullptr);
        m_bitmap.Attach(::CreateCompatibleBitmap(screen, width, height));
        ::ReleaseDC(nullptr, screen);
        m_previous = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, width, height, fill);
    }
    ~Surface() { m_dc.SelectObject(m_previous); }
    CDC* dc() { return &m_dc; }
    COLORREF At(int x, int y) { return m_dc.GetPixel(x, y); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_previous = nullptr;
    int m_width, m_height;
};

// The bar picture of a type, drawn at its own size over black, to compare
// the painter's output with.
std::unique_ptr<Surface> Reference(CVt10UI01::RESOURCE key) {
    CImageEx image;
    const CWindowsResource picture = CVt10UI01::GetResource(key, "PNG");
    EXPECT_TRUE(image.LoadFromResource(picture.GetInstanceHandle(), picture.GetName(), "PNG"));
    auto surface = std::make_unique<Surface>(image.GetWidth(), image.GetHeight());
    image.Draw(surface->dc()->GetSafeHdc(), 0, 0);
    return surface;
}

bool Near(COLORREF a, COLORREF b, int tolerance = 3) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

bool Bright(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) > 200; }

TEST(VT10UI02ImageEx, LoadsResourceImagesAndRefusesMissingOnes) {
    const HINSTANCE images = CVt10UI01::GetResource(CVt10UI01::BAR_IMAGE_TYPE1, "PNG").GetInstanceHandle();
    CImageEx image;
    ASSERT_TRUE(image.LoadFromResource(images, 6205u, "PNG"));
    EXPECT_EQ(image.GetWidth(), 1024);
    EXPECT_EQ(image.GetHeight(), 64);
    ASSERT_NE(image.GetMemory(), nullptr);
    EXPECT_EQ(::GlobalSize(image.GetMemory()),
              static_cast<SIZE_T>(CVt10UI01::GetResource(CVt10UI01::BAR_IMAGE_TYPE1, "PNG").GetSize()));

    // A second load replaces the block and the picture.
    ASSERT_TRUE(image.LoadFromResource(images, MAKEINTRESOURCEA(6206), "PNG"));
    EXPECT_EQ(image.GetWidth(), 214);
    EXPECT_EQ(image.GetHeight(), 363);
    EXPECT_EQ(::GlobalSize(image.GetMemory()),
              static_cast<SIZE_T>(CVt10UI01::GetResource(CVt10UI01::DIALOG_LEFT_COLUMN, "PNG").GetSize()));

    // Clear frees the bytes and keeps the picture.
    image.Clear();
    EXPECT_EQ(image.GetMemory(), nullptr);
    EXPECT_FALSE(image.IsNull());

    struct Case {
        UINT id;
        LPCSTR type;
    };
    for (const Case& c : {Case{6205, "JPEG"}, Case{6205, RT_BITMAP}, Case{9999, "PNG"}, Case{0, "PNG"}}) {
        EXPECT_FALSE(image.LoadFromResource(images, c.id, c.type)) << c.id;
        EXPECT_TRUE(image.IsNull()) << c.id;
    }
    // Bytes that are no image: a bitmap resource read as a PNG stream.
    EXPECT_FALSE(image.LoadFromResource(images, MAKEINTRESOURCEA(6020), RT_BITMAP));
    EXPECT_TRUE(image.IsNull());
}

TEST(VT10UI02BarPainter, BarHeightIsThePictureHeight) {
    CBarPainter2010 painter;
    EXPECT_EQ(painter.GetBarType(), CBarPainter2010::BAR_STRETCH_1);
    for (auto type : {CBarPainter2010::BAR_STRETCH_0, CBarPainter2010::BAR_STRETCH_1, CBarPainter2010::BAR_ANCHOR_RIGHT}) {
        painter.SetBarType(type);
        EXPECT_EQ(painter.GetBarHeight(), 64u) << type;
    }
    // A type without a picture has no height and draws nothing.
    painter.SetBarType(static_cast<CBarPainter2010::BAR_TYPE>(3));
    EXPECT_EQ(painter.GetBarHeight(), 0u);
    Surface surface(100, 64, RGB(1, 2, 3));
    CRect bar(0, 0, 100, 64);
    painter.Draw(surface.dc(), &bar);
    EXPECT_EQ(surface.At(50, 30), RGB(1, 2, 3));
}

TEST(VT10UI02BarPainter, EmptyOrMissingRectanglesDrawNothing) {
    CBarPainter2010 painter;
    Surface surface(64, 64, RGB(1, 2, 3));
    painter.Draw(surface.dc(), nullptr);
    for (CRect bar : {CRect(0, 0, 0, 64), CRect(0, 0, 64, 0), CRect(40, 10, 20, 50)}) {
        painter.Draw(surface.dc(), &bar);
        for (int y = 0; y < 64; y += 7)
            for (int x = 0; x < 64; x += 7) ASSERT_EQ(surface.At(x, y), RGB(1, 2, 3)) << x << "," << y;
    }
    painter.Draw(nullptr, nullptr);
    painter.DrawTitle(surface.dc(), nullptr, CRect(0, 0, 64, 64));
}

// Types 0 and 1 stretch the whole picture over the bar: a bar of half the
// picture's size shows every other pixel of it.
TEST(VT10UI02BarPainter, StretchedTypesScaleTheWholePicture) {
    for (auto type : {CBarPainter2010::BAR_STRETCH_0, CBarPainter2010::BAR_STRETCH_1}) {
        auto reference = Reference(CBarPainter2010::m_nResourceID[type]);
        CBarPainter2010 painter;
        painter.SetBarType(type);
        Surface surface(512, 32);
        CRect bar(0, 0, 512, 32);
        painter.Draw(surface.dc(), &bar);
        // Rows clear of the picture's one-pixel top highlight and foot line.
        for (int y = 2; y < 27; y += 3)
            for (int x = 0; x < 512; x += 37)
                ASSERT_TRUE(Near(surface.At(x, y), reference->At(2 * x, 2 * y), 24)) << type << " at " << x << "," << y;
    }
}

// The right-anchored type: the picture at its own size against the bar's
// right edge; a wider bar's left part filled from the picture's first ten
// columns, a narrower one shows only the picture's right part.
TEST(VT10UI02BarPainter, RightAnchoredTypeKeepsThePictureAtItsOwnSize) {
    auto reference = Reference(CVt10UI01::BAR_IMAGE_TYPE2);
    struct Case {
        int width;
        int pictureLeft;  // x of the picture's left edge in the bar
    };
    for (const Case& c : {Case{1200, 176}, Case{800, -224}, Case{1024, 0}}) {
        CBarPainter2010 painter;
        painter.SetBarType(CBarPainter2010::BAR_ANCHOR_RIGHT);
        Surface surface(c.width, 64);
        CRect bar(0, 0, c.width, 64);
        painter.Draw(surface.dc(), &bar);
        for (int y = 0; y < 64; y += 5) {
            for (int x = 0; x < c.width; x += 13) {
                const COLORREF expected = x < c.pictureLeft ? reference->At(0, y) : reference->At(x - c.pictureLeft, y);
                ASSERT_TRUE(Near(surface.At(x, y), expected)) << c.width << " at " << x << "," << y;
            }
            ASSERT_TRUE(Near(surface.At(c.width - 1, y), reference->At(1023, y))) << c.width;
        }
    }
}

// The title: white, from 10 pixels in, vertically centred in the bar's 64
// pixels, and cut at the bar's width on one line.
TEST(VT10UI02BarPainter, TitleIsWhiteCentredAndClippedToTheBar) {
    CBarPainter2010 painter;
    Surface surface(400, 100);
    const CRect bar(0, 0, 200, 64);
    const COLORREF textBefore = surface.dc()->GetTextColor();
    painter.DrawTitle(surface.dc(), "A title that is much longer than its bar is wide", bar);
    EXPECT_EQ(surface.dc()->GetTextColor(), textBefore) << "the DC's state is restored";
    int top = 100, bottom = -1, left = 400, right = -1;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 400; ++x)
            if (Bright(surface.At(x, y))) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0) << "the title is drawn";
    EXPECT_GE(left, 10);
    EXPECT_LE(left, 13);
    EXPECT_LT(right, 200);
    EXPECT_GT(right, 180) << "the text runs to the bar's edge";
    // Character height 21: the letters sit around the bar's middle.
    EXPECT_LE(bottom - top + 1, 22);
    EXPECT_GE(bottom - top + 1, 14);
    EXPECT_NEAR((top + bottom) / 2.0, 32.0, 4.0);
}

// A standard dialog's bar with its title, as a picture to look at.
TEST(VT10UI02BarPainter, PaintedBarPicture) {
    Surface surface(640, 64 * 3 + 8, RGB(234, 240, 247));
    for (int type = 0; type < 3; ++type) {
        CBarPainter2010 painter;
        painter.SetBarType(static_cast<CBarPainter2010::BAR_TYPE>(type));
        CRect bar(0, type * 66, 640, type * 66 + 64);
        painter.Draw(surface.dc(), &bar);
        CRect titleBar(0, 0, 640, 64);
        surface.dc()->SetViewportOrg(0, type * 66);
        painter.DrawTitle(surface.dc(), "Contact Information", titleBar);
        surface.dc()->SetViewportOrg(0, 0);
    }
    EXPECT_TRUE(platform::testing::SaveDcPng(surface.dc()->GetSafeHdc(),
                                             platform::testing::BuildPath("VT10UI02_PICTURES", "/VT10UI02_bars.png")));
}

}  // namespace
