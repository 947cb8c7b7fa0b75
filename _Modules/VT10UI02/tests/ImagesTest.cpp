// Every picture of the dialog library, decoded with the platform layer's own
// decoders: its size and kind, the colour-key conventions its users rely on,
// the strips cut into image lists, and a contact sheet for a person to look
// at, drawn the way the library's users draw the pictures.
#include <VT10UI02.h>
#include <gtest/gtest.h>
#include <platform/gdi/ImageCodec.h>
#include <platform/test_paths.h>
#include <platform/testing.h>
#include <uisupport/SharedImageListMgr.h>
#include <uisupport/TransparentDIBSection.h>

#include <algorithm>
#include <span>

namespace {

using platform::gdi::Image;
using platform::gdi::ImageError;

enum class Kind { Bitmap, Jpeg, Png };

constexpr COLORREF kMagenta = RGB(255, 0, 255);

struct PictureCase {
    CVT10UI02::RESOURCE key;
    Kind kind;
    uint32_t width;
    uint32_t height;
    uint16_t bits;  // bitmaps: bits per pixel
    int cells;      // images of a strip; 1 for a single picture
    bool keyed;     // drawn on magenta, which its users leave out
};

const PictureCase kPictures[] = {
    {CVT10UI02::CHECKBOX_GLYPHS, Kind::Bitmap, 36, 12, 24, 3, true},
    {CVT10UI02::RADIO_GLYPHS, Kind::Bitmap, 36, 12, 24, 3, true},
    {CVT10UI02::MUSTARD_BUTTON_FACES, Kind::Png, 120, 30, 32, 4, true},
    {CVT10UI02::WIZARD_BACK_GLYPH, Kind::Bitmap, 10, 14, 24, 1, true},
    {CVT10UI02::WIZARD_NEXT_GLYPH, Kind::Bitmap, 10, 14, 24, 1, true},
    {CVT10UI02::SHEET_BACKGROUND, Kind::Png, 800, 300, 32, 1, false},
    {CVT10UI02::PANEL_BACKGROUND, Kind::Png, 100, 100, 32, 1, false},
    {CVT10UI02::BITMAP_8018, Kind::Bitmap, 120, 30, 24, 4, true},
    {CVT10UI02::BITMAP_8019, Kind::Bitmap, 10, 14, 24, 1, true},
    {CVT10UI02::BITMAP_8020, Kind::Bitmap, 10, 14, 24, 1, true},
    {CVT10UI02::BITMAP_8021, Kind::Bitmap, 47, 39, 24, 1, false},
    {CVT10UI02::BITMAP_8022, Kind::Bitmap, 24, 39, 24, 1, false},
    {CVT10UI02::BITMAP_8023, Kind::Bitmap, 6, 39, 24, 1, false},
    {CVT10UI02::BITMAP_8024, Kind::Bitmap, 100, 100, 24, 1, false},
    {CVT10UI02::BITMAP_8025, Kind::Bitmap, 100, 100, 24, 1, false},
    {CVT10UI02::PUSH_BUTTON_FACES, Kind::Bitmap, 120, 30, 24, 4, true},
    {CVT10UI02::TAB_FACES, Kind::Bitmap, 140, 24, 24, 2, true},
    {CVT10UI02::BITMAP_8028, Kind::Bitmap, 14, 39, 24, 1, false},
    {CVT10UI02::SHEET_LEFT_COLUMN, Kind::Jpeg, 188, 325, 24, 1, false},
    {CVT10UI02::BITMAP_8030, Kind::Bitmap, 39, 39, 24, 1, true},
    {CVT10UI02::STD_IMAGE_MOVE_UP_BITMAP, Kind::Bitmap, 168, 42, 24, 4, true},
    {CVT10UI02::STD_IMAGE_MOVE_DOWN_BITMAP, Kind::Bitmap, 168, 42, 24, 4, true},
    {CVT10UI02::BITMAP_8036, Kind::Bitmap, 630, 36, 24, 1, false},
    {CVT10UI02::BITMAP_8037, Kind::Bitmap, 47, 47, 24, 1, false},
    {CVT10UI02::JPEG_8038, Kind::Jpeg, 630, 332, 24, 1, false},
    {CVT10UI02::JPEG_8039, Kind::Jpeg, 630, 332, 24, 1, false},
    {CVT10UI02::SIZE_GRIP, Kind::Bitmap, 12, 12, 24, 1, true},
    {CVT10UI02::CLICK_HERE_ARROW, Kind::Bitmap, 20, 13, 8, 1, true},
};

LPCSTR TypeOf(Kind kind) {
    switch (kind) {
    case Kind::Jpeg: return "JPEG";
    case Kind::Png: return "PNG";
    default: return RT_BITMAP;
    }
}

CWindowsResource ResourceOf(const PictureCase& p) { return CVT10UI02::GetResource(p.key, TypeOf(p.kind)); }

std::span<const uint8_t> Bytes(const CWindowsResource& resource) {
    HGLOBAL data = resource.Load();
    if (!data) return {};
    return {static_cast<const uint8_t*>(::LockResource(data)), resource.GetSize()};
}

Image Decode(const PictureCase& p) {
    Image image;
    const std::span<const uint8_t> bytes = Bytes(ResourceOf(p));
    EXPECT_FALSE(bytes.empty()) << p.key;
    if (bytes.empty()) return image;
    ImageError error = ImageError::None;
    switch (p.kind) {
    case Kind::Jpeg: error = platform::gdi::DecodeJpeg(bytes, image); break;
    case Kind::Png: error = platform::gdi::DecodePng(bytes, image); break;
    case Kind::Bitmap: error = platform::gdi::ReadPackedDib(bytes, image); break;
    }
    EXPECT_EQ(error, ImageError::None) << p.key << ": " << platform::gdi::ImageErrorName(error);
    return image;
}

COLORREF PixelAt(const Image& image, uint32_t x, uint32_t y) {
    const uint8_t* px = image.Pixel(x, y);
    return RGB(px[2], px[1], px[0]);
}

TEST(VT10UI02Images, EveryPictureHasItsSizeAndKind) {
    for (const PictureCase& p : kPictures) {
        SCOPED_TRACE(testing::Message() << "key " << p.key);
        const std::span<const uint8_t> bytes = Bytes(ResourceOf(p));
        ASSERT_FALSE(bytes.empty());
        const Image image = Decode(p);
        EXPECT_EQ(image.width, p.width);
        EXPECT_EQ(image.height, p.height);
        if (p.kind == Kind::Bitmap) {
            platform::gdi::DibInfo info;
            ASSERT_EQ(platform::gdi::ReadDibHeader(bytes, info), ImageError::None);
            EXPECT_EQ(info.bitCount, p.bits);
            EXPECT_EQ(info.compression, static_cast<DWORD>(BI_RGB));
        } else if (p.kind == Kind::Png) {
            ASSERT_GT(bytes.size(), 26u);
            EXPECT_EQ(bytes[24], 8) << "bit depth";
            EXPECT_EQ(bytes[25], 6) << "RGBA";
            // Opaque: the pictures are drawn with a colour left out, never
            // blended, so no pixel may depend on what lies beneath it.
            for (uint32_t y = 0; y < image.height; ++y)
                for (uint32_t x = 0; x < image.width; ++x) ASSERT_EQ(image.Pixel(x, y)[3], 255) << x << "," << y;
        } else {
            EXPECT_EQ(bytes[0], 0xFF);
            EXPECT_EQ(bytes[1], 0xD8) << "a JPEG stream";
        }
    }
}

// Glyphs, faces, arrows and the grip are drawn on magenta: each cell's
// corners are exactly magenta, and each cell holds a drawing.  The other
// pictures hold no magenta at all, so nothing of them is left out.
TEST(VT10UI02Images, KeyedPicturesSitOnMagentaAndTheOthersHoldNone) {
    for (const PictureCase& p : kPictures) {
        SCOPED_TRACE(testing::Message() << "key " << p.key);
        const Image image = Decode(p);
        ASSERT_EQ(image.width, p.width);
        const uint32_t cell = p.width / static_cast<uint32_t>(p.cells);
        for (int i = 0; i < p.cells; ++i) {
            const uint32_t x0 = cell * static_cast<uint32_t>(i), x1 = x0 + cell - 1;
            size_t magenta = 0;
            for (uint32_t y = 0; y < image.height; ++y)
                for (uint32_t x = x0; x <= x1; ++x) magenta += PixelAt(image, x, y) == kMagenta;
            if (!p.keyed) {
                EXPECT_EQ(magenta, 0u);
                continue;
            }
            EXPECT_EQ(PixelAt(image, x0, 0), kMagenta) << "cell " << i;
            EXPECT_EQ(PixelAt(image, x1, 0), kMagenta) << "cell " << i;
            EXPECT_GT(magenta, 0u) << "cell " << i;
            EXPECT_LT(magenta, size_t(cell) * image.height * 9 / 10) << "cell " << i << " is drawn";
        }
    }
}

// The check-box and radio strips show unchecked, checked and indeterminate:
// three different cells with one outline.
TEST(VT10UI02Images, GlyphStatesDiffer) {
    for (CVT10UI02::RESOURCE key : {CVT10UI02::CHECKBOX_GLYPHS, CVT10UI02::RADIO_GLYPHS}) {
        const PictureCase& p = *std::find_if(std::begin(kPictures), std::end(kPictures),
                                             [key](const PictureCase& q) { return q.key == key; });
        const Image image = Decode(p);
        auto centre = [&](uint32_t i) { return PixelAt(image, i * 12 + 6, 6); };
        auto edge = [&](uint32_t i) { return PixelAt(image, i * 12 + 6, 0); };
        EXPECT_NE(centre(0), centre(1)) << key;
        EXPECT_NE(centre(1), centre(2)) << key;
        EXPECT_NE(centre(0), centre(2)) << key;
        EXPECT_EQ(edge(0), edge(1)) << key;
        EXPECT_EQ(edge(1), edge(2)) << key;
    }
}

// The panel is drawn as a nine-grid: everything away from its corners and
// edges is one colour, so tiling the centre shows no seams.
TEST(VT10UI02Images, NineGridPanelsArePlainInside) {
    for (CVT10UI02::RESOURCE key : {CVT10UI02::PANEL_BACKGROUND, CVT10UI02::BITMAP_8024}) {
        const PictureCase& p = *std::find_if(std::begin(kPictures), std::end(kPictures),
                                             [key](const PictureCase& q) { return q.key == key; });
        const Image image = Decode(p);
        const COLORREF inside = PixelAt(image, 50, 50);
        for (uint32_t y = 10; y < 90; ++y)
            for (uint32_t x = 10; x < 90; ++x) ASSERT_EQ(PixelAt(image, x, y), inside) << key << " " << x << "," << y;
        EXPECT_NE(PixelAt(image, 0, 50), inside) << key << ": a border";
    }
}

// Strips are cut into image lists of their cells; a key or a type that
// names no picture is refused before anything is cached.
TEST(VT10UI02Images, StripsMakeImageListsAndMissingOnesAreRefused) {
    CSharedImageListMgr mgr;
    for (const PictureCase& p : kPictures) {
        if (p.cells == 1) continue;
        CImageList* list = mgr.GetImageList(ResourceOf(p), p.cells, static_cast<COLORREF>(-1));
        ASSERT_NE(list, nullptr) << p.key;
        EXPECT_EQ(list->GetImageCount(), p.cells) << p.key;
        int cx = 0, cy = 0;
        ASSERT_TRUE(::ImageList_GetIconSize(list->GetSafeHandle(), &cx, &cy));
        EXPECT_EQ(cx, static_cast<int>(p.width) / p.cells) << p.key;
        EXPECT_EQ(cy, static_cast<int>(p.height)) << p.key;
    }
    const CWindowsResource missing[] = {
        CVT10UI02::GetResource(CVT10UI02::ID_VIDEO, RT_BITMAP),
        CVT10UI02::GetResource(CVT10UI02::MUSTARD_BUTTON_FACES, RT_BITMAP),
        CVT10UI02::GetResource(static_cast<CVT10UI02::RESOURCE>(50), "PNG"),
    };
    for (const CWindowsResource& resource : missing) {
        bool threw = false;
        try {
            mgr.GetImageList(resource, 4, static_cast<COLORREF>(-1));
        } catch (CResourceException* e) {
            threw = true;
            e->Delete();
        }
        EXPECT_TRUE(threw) << resource.GetKey();
    }
}

// All pictures on one sheet over a grey check pattern, each drawn through
// the library's transparent image with magenta left out where its users
// leave it out.
TEST(VT10UI02Images, ContactSheet) {
    constexpr int sheetWidth = 1300, gap = 10;
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    int x = gap, y = gap, rowHeight = 0;
    std::vector<CPoint> places;
    for (const PictureCase& p : kPictures) {
        if (x + static_cast<int>(p.width) + gap > sheetWidth) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        places.emplace_back(x, y);
        x += static_cast<int>(p.width) + gap;
        rowHeight = std::max(rowHeight, static_cast<int>(p.height));
    }
    const int sheetHeight = y + rowHeight + gap;
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, sheetWidth, sheetHeight));
    ::ReleaseDC(nullptr, screen.Detach());
    CBitmap* previous = dc.SelectObject(&bitmap);
    for (int sy = 0; sy < sheetHeight; sy += 8)
        for (int sx = 0; sx < sheetWidth; sx += 8)
            dc.FillSolidRect(sx, sy, 8, 8, ((sx / 8 + sy / 8) % 2) ? RGB(200, 200, 200) : RGB(230, 230, 230));
    for (size_t i = 0; i < std::size(kPictures); ++i) {
        const PictureCase& p = kPictures[i];
        CTransparentDIBSection image;
        image.LoadFromResource(ResourceOf(p), p.keyed ? kMagenta : CTransparentDIBSection::NoTransparency,
                               CTransparentDIBSection::KindFromType);
        ASSERT_EQ(image.GetSize(), CSize(static_cast<int>(p.width), static_cast<int>(p.height))) << p.key;
        EXPECT_TRUE(image.Draw(&dc, CRect(places[i], image.GetSize())));
    }
    // Magenta is left out of every keyed picture, bitmap or PNG alike.
    for (size_t i = 0; i < std::size(kPictures); ++i) {
        if (!kPictures[i].keyed) continue;
        int magenta = 0;
        for (int py = 0; py < static_cast<int>(kPictures[i].height); ++py)
            for (int px = 0; px < static_cast<int>(kPictures[i].width); ++px)
                magenta += dc.GetPixel(places[i].x + px, places[i].y + py) == kMagenta;
        EXPECT_EQ(magenta, 0) << kPictures[i].key;
    }
    EXPECT_TRUE(platform::testing::SaveDcPng(dc.GetSafeHdc(), platform::testing::BuildPath("VT10UI02_CONTACT_SHEET")));
    dc.SelectObject(previous);
}

}  // namespace
