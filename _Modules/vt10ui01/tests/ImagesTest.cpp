// Every picture of the library, decoded with the platform layer's own
// decoders: its size and kind, the colour-key and alpha conventions its
// users rely on, and a contact sheet of all of them for a person to look at.
#include <Vt10UI01.h>
#include <gtest/gtest.h>
#include <platform/gdi/ImageCodec.h>
#include <platform/test_paths.h>
#include <uisupport/SharedImageListMgr.h>
#include <uisupport/TransparentDIBSection.h>

#include <algorithm>
#include <fstream>
#include <span>
#include <stdexcept>

namespace {

using platform::gdi::Image;
using platform::gdi::ImageError;

// None marks a key that has an id but no picture; the loops over kPictures skip such rows.
enum class Kind { None, Bitmap, Jpeg, Png };

// One row describes one picture, not one key: IMAGE_6024 has two rows because a JPEG and a bitmap
// share its id. A row is therefore identified by id and kind together.
struct Picture {
    CVt10UI01::RESOURCE key;
    int id;
    Kind kind;
    uint32_t width;
    uint32_t height;
    uint16_t bits;  // bitmaps: bits per pixel; JPEG 24 (three components); PNG 32 (RGBA)
};

const Picture kPictures[] = {
    {CVt10UI01::JPEG_4, 4, Kind::Jpeg, 570, 369, 24},
    {CVt10UI01::MISSING_100_A, 100, Kind::None, 0, 0, 0},
    {CVt10UI01::MISSING_100_B, 100, Kind::None, 0, 0, 0},
    {CVt10UI01::BITMAP_6020, 6020, Kind::Bitmap, 135, 45, 24},
    {CVt10UI01::BITMAP_6021, 6021, Kind::Bitmap, 135, 45, 24},
    {CVt10UI01::BITMAP_6022, 6022, Kind::Bitmap, 135, 45, 24},
    {CVt10UI01::BITMAP_6023, 6023, Kind::Bitmap, 135, 45, 24},
    {CVt10UI01::IMAGE_6024, 6024, Kind::Jpeg, 619, 353, 24},
    {CVt10UI01::IMAGE_6024, 6024, Kind::Bitmap, 120, 30, 24},
    {CVt10UI01::JPEG_6026, 6026, Kind::Jpeg, 484, 242, 24},
    {CVt10UI01::BITMAP_6027, 6027, Kind::Bitmap, 214, 111, 24},
    {CVt10UI01::BITMAP_6028, 6028, Kind::Bitmap, 112, 27, 24},
    {CVt10UI01::BITMAP_6029, 6029, Kind::Bitmap, 6, 27, 24},
    {CVt10UI01::MISSING_6030, 6030, Kind::None, 0, 0, 0},
    {CVt10UI01::BITMAP_6031, 6031, Kind::Bitmap, 112, 27, 24},
    {CVt10UI01::BITMAP_6033, 6033, Kind::Bitmap, 3, 3, 24},
    {CVt10UI01::BITMAP_6034, 6034, Kind::Bitmap, 273, 32, 24},
    {CVt10UI01::LEFTCOLUMN_PANEL_TILE, 6035, Kind::Bitmap, 140, 12, 24},
    {CVt10UI01::BITMAP_6038, 6038, Kind::Bitmap, 87, 94, 24},
    {CVt10UI01::BITMAP_6040, 6040, Kind::Bitmap, 144, 23, 24},
    {CVt10UI01::BITMAP_6045, 6045, Kind::Bitmap, 330, 35, 24},
    {CVt10UI01::BITMAP_6046, 6046, Kind::Bitmap, 330, 35, 24},
    {CVt10UI01::BITMAP_6047, 6047, Kind::Bitmap, 330, 35, 24},
    {CVt10UI01::BITMAP_6048, 6048, Kind::Bitmap, 330, 35, 24},
    {CVt10UI01::BITMAP_6050, 6050, Kind::Bitmap, 330, 35, 24},
    {CVt10UI01::BITMAP_6051, 6051, Kind::Bitmap, 135, 120, 24},
    {CVt10UI01::BITMAP_6052, 6052, Kind::Bitmap, 65, 20, 24},
    {CVt10UI01::BITMAP_6053, 6053, Kind::Bitmap, 65, 20, 24},
    {CVt10UI01::BITMAP_6055, 6055, Kind::Bitmap, 130, 23, 24},
    {CVt10UI01::BITMAP_6056, 6056, Kind::Bitmap, 5, 21, 24},
    {CVt10UI01::VIDEO_PLAYER_IMAGE, 6059, Kind::Bitmap, 138, 46, 24},
    {CVt10UI01::BITMAP_6061, 6061, Kind::Bitmap, 172, 24, 24},
    {CVt10UI01::BITMAP_6063, 6063, Kind::Bitmap, 69, 69, 24},
    {CVt10UI01::MISSING_6064, 6064, Kind::None, 0, 0, 0},
    {CVt10UI01::MISSING_6067, 6067, Kind::None, 0, 0, 0},
    {CVt10UI01::JPEG_6068, 6068, Kind::Jpeg, 500, 190, 24},
    {CVt10UI01::STYLES_PANEL_BACKGROUND, 6071, Kind::Bitmap, 90, 90, 24},
    {CVt10UI01::BITMAP_6072, 6072, Kind::Bitmap, 69, 71, 24},
    {CVt10UI01::STYLE_LIST_ITEM, 6073, Kind::Bitmap, 200, 33, 24},
    {CVt10UI01::THEME_LIST_IMAGE, 6074, Kind::Bitmap, 585, 247, 24},
    {CVt10UI01::BITMAP_6075, 6075, Kind::Bitmap, 108, 101, 8},
    {CVt10UI01::BITMAP_6077, 6077, Kind::Bitmap, 108, 101, 8},
    {CVt10UI01::BITMAP_6080, 6080, Kind::Bitmap, 120, 30, 24},
    {CVt10UI01::BITMAP_6084, 6084, Kind::Bitmap, 224, 40, 24},
    {CVt10UI01::JPEG_6087, 6087, Kind::Jpeg, 567, 369, 24},
    {CVt10UI01::VIDEO_DIALOG_PICTURE, 6091, Kind::Jpeg, 346, 338, 24},
    {CVt10UI01::JPEG_6093, 6093, Kind::Jpeg, 100, 100, 24},
    {CVt10UI01::BITMAP_6094, 6094, Kind::Bitmap, 402, 30, 24},
    {CVt10UI01::BITMAP_6095, 6095, Kind::Bitmap, 330, 35, 24},
    {CVt10UI01::BITMAP_6096, 6096, Kind::Bitmap, 594, 272, 8},
    {CVt10UI01::BITMAP_6098, 6098, Kind::Bitmap, 120, 30, 24},
    {CVt10UI01::BITMAP_6099, 6099, Kind::Bitmap, 404, 28, 24},
    {CVt10UI01::BITMAP_6100, 6100, Kind::Bitmap, 57, 15, 24},
    {CVt10UI01::BITMAP_6101, 6101, Kind::Bitmap, 16, 15, 24},
    {CVt10UI01::BITMAP_6102, 6102, Kind::Bitmap, 16, 15, 24},
    {CVt10UI01::BITMAP_6103, 6103, Kind::Bitmap, 16, 15, 24},
    {CVt10UI01::BITMAP_6104, 6104, Kind::Bitmap, 16, 15, 24},
    {CVt10UI01::BITMAP_6106, 6106, Kind::Bitmap, 128, 32, 24},
    {CVt10UI01::JPEG_6108, 6108, Kind::Jpeg, 498, 407, 24},
    {CVt10UI01::BITMAP_6110, 6110, Kind::Bitmap, 120, 30, 24},
    {CVt10UI01::BITMAP_6112, 6112, Kind::Bitmap, 10, 10, 24},
    {CVt10UI01::AUDITOR_BOTTOM_STRIP, 6118, Kind::Bitmap, 47, 47, 24},
    {CVt10UI01::AUDITOR_TOP_STRIP, 6119, Kind::Bitmap, 630, 64, 24},
    {CVt10UI01::AUDITOR_OPTIONS_BACKGROUND, 6120, Kind::Jpeg, 630, 332, 24},
    {CVt10UI01::AUDITOR_CHECKING_BACKGROUND, 6121, Kind::Jpeg, 630, 332, 24},
    {CVt10UI01::JPEG_6132, 6132, Kind::Jpeg, 100, 100, 24},
    {CVt10UI01::JPEG_6137, 6137, Kind::Jpeg, 200, 300, 24},
    {CVt10UI01::BENEFITS_LEFT_COLUMN, 6147, Kind::Jpeg, 200, 300, 24},
    {CVt10UI01::JPEG_6148, 6148, Kind::Jpeg, 200, 337, 24},
    {CVt10UI01::JPEG_6149, 6149, Kind::Jpeg, 158, 300, 24},
    {CVt10UI01::JPEG_6150, 6150, Kind::Jpeg, 146, 300, 24},
    {CVt10UI01::JPEG_6151, 6151, Kind::Jpeg, 157, 300, 24},
    {CVt10UI01::JPEG_6152, 6152, Kind::Jpeg, 200, 350, 24},
    {CVt10UI01::JPEG_6153, 6153, Kind::Jpeg, 200, 364, 24},
    {CVt10UI01::JPEG_6154, 6154, Kind::Jpeg, 200, 303, 24},
    {CVt10UI01::JPEG_6155, 6155, Kind::Jpeg, 200, 363, 24},
    {CVt10UI01::JPEG_6156, 6156, Kind::Jpeg, 200, 351, 24},
    {CVt10UI01::COMMON_LEFT_COLUMN, 6157, Kind::Jpeg, 200, 359, 24},
    {CVt10UI01::JPEG_6159, 6159, Kind::Jpeg, 200, 300, 24},
    {CVt10UI01::JPEG_6160, 6160, Kind::Jpeg, 200, 303, 24},
    {CVt10UI01::JPEG_6161, 6161, Kind::Jpeg, 200, 392, 24},
    {CVt10UI01::JPEG_6162, 6162, Kind::Jpeg, 176, 300, 24},
    {CVt10UI01::CONTACT_BUTTON_ADD, 6163, Kind::Bitmap, 330, 35, 24},
    {CVt10UI01::BITMAP_6164, 6164, Kind::Bitmap, 330, 35, 24},
    {CVt10UI01::BITMAP_6165, 6165, Kind::Bitmap, 330, 35, 24},
    {CVt10UI01::CONTACT_BUTTON_EDIT, 6166, Kind::Bitmap, 330, 35, 24},
    {CVt10UI01::CONTACT_BUTTON_DELETE, 6167, Kind::Bitmap, 330, 35, 24},
    {CVt10UI01::WIZARD_SCHOOL_LEFT_COLUMN, 6168, Kind::Jpeg, 200, 350, 24},
    {CVt10UI01::JPEG_6169, 6169, Kind::Jpeg, 200, 327, 24},
    {CVt10UI01::JPEG_6170, 6170, Kind::Jpeg, 200, 299, 24},
    {CVt10UI01::CONTACT_LEFT_COLUMN, 6171, Kind::Jpeg, 200, 317, 24},
    {CVt10UI01::AUDITOR_OPTION_GLYPH, 6181, Kind::Bitmap, 12, 12, 24},
    {CVt10UI01::JPEG_6182, 6182, Kind::Jpeg, 50, 91, 24},
    {CVt10UI01::JPEG_6185, 6185, Kind::Jpeg, 200, 89, 24},
    {CVt10UI01::WIZARD_TOP_STRIP, 6202, Kind::Png, 774, 64, 32},
    {CVt10UI01::WIZARD_BOTTOM_STRIP, 6201, Kind::Png, 774, 64, 32},
    {CVt10UI01::WIZARD_PAGE_BACKGROUND, 6200, Kind::Png, 774, 363, 32},
    {CVt10UI01::WIZARD_ITEM_GLYPH, 6189, Kind::Bitmap, 13, 13, 24},
    {CVt10UI01::WIZARD_PROGRESS_IMAGE, 6190, Kind::Jpeg, 161, 320, 24},
    {CVt10UI01::VIDEO_PANEL_TOP, 6193, Kind::Jpeg, 346, 84, 24},
    {CVt10UI01::VIDEO_PANEL_BACKGROUND, 6194, Kind::Jpeg, 346, 65, 24},
    {CVt10UI01::VIDEO_PANEL_BOTTOM, 6195, Kind::Jpeg, 346, 85, 24},
    {CVt10UI01::PASSWORD_LEFT_COLUMN, 6198, Kind::Jpeg, 250, 187, 24},
    {CVt10UI01::BITMAP_6199, 6199, Kind::Bitmap, 500, 230, 8},
    {CVt10UI01::BAR_IMAGE_TYPE2, 6203, Kind::Png, 1024, 64, 32},
    {CVt10UI01::BAR_IMAGE_TYPE0, 6204, Kind::Png, 1024, 64, 32},
    {CVt10UI01::BAR_IMAGE_TYPE1, 6205, Kind::Png, 1024, 64, 32},
    {CVt10UI01::DIALOG_LEFT_COLUMN, 6206, Kind::Png, 214, 363, 32},
};

// The result is either a string or the integer type RT_BITMAP in pointer form, so it may go to the
// resource calls but not to string functions. Kind::None also ends in the default branch.
LPCSTR TypeOf(Kind kind) {
    switch (kind) {
    case Kind::Jpeg: return "JPEG";
    case Kind::Png: return "PNG";
    default: return RT_BITMAP;
    }
}

// Gives a view of the resource inside the loaded library without copying it. There is nothing to
// free, and the span is valid only while the library stays loaded. A resource that cannot be
// loaded gives an empty span.
std::span<const uint8_t> Bytes(const CWindowsResource& resource) {
    HGLOBAL data = resource.Load();
    if (!data) return {};
    return {static_cast<const uint8_t*>(::LockResource(data)), resource.GetSize()};
}

// Frame header of a JPEG: the SOF marker and the number of components.
struct JpegFrame {
    // Zero is no frame marker, so a header that was never found fails the baseline check in the
    // caller.
    uint8_t marker = 0;
    int components = 0;
};

// Walks the JPEG segment by segment from the start until the frame header turns up. If the data
// ends first, or a segment does not begin with 0xFF, the default frame with marker 0 is returned.
JpegFrame ReadJpegFrame(std::span<const uint8_t> data) {
    JpegFrame frame;
    size_t at = 2;  // after SOI
    // Four bytes are needed for the marker and its length, so the bound is checked before either
    // is read.
    while (at + 4 <= data.size() && data[at] == 0xFF) {
        const uint8_t marker = data[at + 1];
        // JPEG stores lengths with the high byte first. The length counts its own two bytes but
        // not the two of the marker.
        const size_t length = (size_t(data[at + 2]) << 8) | data[at + 3];
        // The frame headers lie in 0xC0 to 0xCF, but three codes in that range mean something
        // else: 0xC4 defines Huffman tables, 0xC8 is reserved and 0xCC sets arithmetic coding
        // conditions.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            frame.marker = marker;
            // Marker (2), length (2), sample precision (1), height (2) and width (2) fill the
            // first nine bytes of the segment, so the component count is at offset 9.
            if (at + 9 < data.size()) frame.components = data[at + 9];
            return frame;
        }
        // The marker's two bytes are added because length leaves them out. A first segment at 2
        // with length 16 puts the next one at 20.
        at += 2 + length;
    }
    return frame;
}

// Decodes a picture by its kind; the test fails when that does not work.
Image Decode(const Picture& p) {
    // This stays empty on failure. The checks here are EXPECTs because gtest's ASSERT macros work
    // only in functions returning void, so callers must cope with an image of width 0.
    Image image;
    const std::span<const uint8_t> bytes = Bytes(CVt10UI01::GetResource(p.key, TypeOf(p.kind)));
    EXPECT_FALSE(bytes.empty()) << p.id;
    if (bytes.empty()) return image;
    ImageError error = ImageError::None;
    switch (p.kind) {
    case Kind::Jpeg: error = platform::gdi::DecodeJpeg(bytes, image); break;
    case Kind::Png: error = platform::gdi::DecodePng(bytes, image); break;
    // A bitmap resource begins directly with its info header and has no BMP file header, hence the
    // reader for packed DIBs.
    default: error = platform::gdi::ReadPackedDib(bytes, image); break;
    }
    EXPECT_EQ(error, ImageError::None) << p.id << ": " << platform::gdi::ImageErrorName(error);
    return image;
}

// Returns a reference into the constant table, so it stays valid. The kind defaults to Bitmap, and
// JPEG and PNG ids need theirs passed: asking for 6190 without Kind::Jpeg throws.
const Picture& PictureOf(int id, Kind kind = Kind::Bitmap) {
    for (const Picture& p : kPictures)
        if (p.id == id && p.kind == kind) return p;
    // A wrong id in a test is a mistake in the test itself; gtest reports the exception as a
    // failure of the test that asked.
    throw std::invalid_argument("no such picture");
}

COLORREF PixelAt(const Image& image, uint32_t x, uint32_t y) {
    const uint8_t* px = image.Pixel(x, y);
    // Pixels are stored as blue, green, red, alpha, while RGB takes red first, hence the reversed
    // indexes. Alpha is dropped.
    return RGB(px[2], px[1], px[0]);
}

TEST(Vt10UI01Images, EveryPictureHasItsSizeAndKind) {
    size_t bitmaps = 0, jpegs = 0, pngs = 0;
    for (const Picture& p : kPictures) {
        if (p.kind == Kind::None) continue;
        // Adds the id and key to each failure in this pass, including those raised inside Decode
        // and the header checks that do not print them.
        SCOPED_TRACE(testing::Message() << "id " << p.id << " key " << p.key);
        const std::span<const uint8_t> bytes = Bytes(CVt10UI01::GetResource(p.key, TypeOf(p.kind)));
        ASSERT_FALSE(bytes.empty());
        // Decode fetches the resource again by itself. The span above is kept for the raw header
        // checks, which look at the stored format rather than at the decoded pixels.
        const Image image = Decode(p);
        EXPECT_EQ(image.width, p.width);
        EXPECT_EQ(image.height, p.height);
        switch (p.kind) {
        case Kind::Bitmap: {
            ++bitmaps;
            platform::gdi::DibInfo info;
            ASSERT_EQ(platform::gdi::ReadDibHeader(bytes, info), ImageError::None);
            // Only bitmaps compare the bits column. For the other kinds the depth follows from the
            // header: three JPEG components of 8 bits make 24, four PNG channels of 8 bits make
            // 32.
            EXPECT_EQ(info.bitCount, p.bits);
            EXPECT_EQ(info.compression, static_cast<DWORD>(BI_RGB));
            break;
        }
        case Kind::Jpeg: {
            ++jpegs;
            const JpegFrame frame = ReadJpegFrame(bytes);
            // 0xC0 is the marker of a baseline frame. A progressive JPEG has 0xC2 and fails here
            // even if the decoder accepts it.
            EXPECT_EQ(frame.marker, 0xC0) << "baseline";
            EXPECT_EQ(frame.components, 3);
            break;
        }
        case Kind::Png:
            ++pngs;
            // A PNG starts with an 8-byte signature, then the IHDR chunk's length (4), name (4),
            // width (4) and height (4). That is 24 bytes, so bit depth is byte 24 and colour type
            // byte 25.
            ASSERT_GT(bytes.size(), 26u);
            EXPECT_EQ(bytes[24], 8) << "bit depth";
            EXPECT_EQ(bytes[25], 6) << "RGBA";
            break;
        case Kind::None: break;
        }
    }
    // The totals guard against rows being dropped from the table or changing kind, so they must be
    // updated with it. 6024 counts once as a bitmap and once as a JPEG.
    EXPECT_EQ(bitmaps, 58u);
    EXPECT_EQ(jpegs, 38u);
    EXPECT_EQ(pngs, 7u);
}

TEST(Vt10UI01Images, TheDibLoaderFindsEachKindThroughTheCatalogue) {
    struct Case {
        CVt10UI01::RESOURCE key;
        LPCSTR type;
        LONG width;
        LONG height;
    };
    // Besides pictures that load, the cases cover three ways to miss: the wrong type for an
    // existing id, a key whose id has no picture, and a key outside the catalogue. A size of 0 by
    // 0 stands for nothing loaded.
    const Case cases[] = {
        {CVt10UI01::DIALOG_LEFT_COLUMN, "PNG", 214, 363},
        {CVt10UI01::DIALOG_LEFT_COLUMN, "JPEG", 0, 0},
        {CVt10UI01::IMAGE_6024, "JPEG", 619, 353},
        {CVt10UI01::IMAGE_6024, RT_BITMAP, 120, 30},
        {CVt10UI01::BITMAP_6096, RT_BITMAP, 594, 272},
        {CVt10UI01::MISSING_6030, RT_BITMAP, 0, 0},
        {static_cast<CVt10UI01::RESOURCE>(98), "JPEG", 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh object for each case, so a picture loaded earlier cannot hide a load that
        // failed.
        CTransparentDIBSection image;
        image.LoadFromResource(CVt10UI01::GetResource(c.key, c.type), CTransparentDIBSection::NoTransparency,
                               CTransparentDIBSection::KindFromType);
        // RT_BITMAP is an integer in pointer form; streaming it as a string would read from an
        // invalid address, so it is replaced by a word first.
        EXPECT_EQ(image.GetSize(), CSize(c.width, c.height)) << c.key << " " << (IS_INTRESOURCE(c.type) ? "bitmap" : c.type);
        EXPECT_EQ(image.IsEmpty(), c.width == 0) << c.key;
    }
}

// Glyphs, arrows and the grip are drawn on magenta, which their users leave
// out: the corners are exactly magenta and the glyph itself is not.
TEST(Vt10UI01Images, GlyphsSitOnMagenta) {
    for (int id : {6059, 6100, 6101, 6102, 6103, 6104, 6106, 6112, 6189}) {
        const Picture& p = PictureOf(id);
        const Image image = Decode(p);
        // Stops before the corner checks when decoding failed: with a width of 0, image.width - 1
        // would wrap around to 4294967295 and read far outside the picture.
        ASSERT_EQ(image.width, p.width) << id;
        EXPECT_EQ(PixelAt(image, 0, 0), RGB(255, 0, 255)) << id;
        EXPECT_EQ(PixelAt(image, image.width - 1, 0), RGB(255, 0, 255)) << id;
        size_t magenta = 0;
        for (uint32_t y = 0; y < image.height; ++y)
            for (uint32_t x = 0; x < image.width; ++x) magenta += PixelAt(image, x, y) == RGB(255, 0, 255);
        const size_t all = size_t(image.width) * image.height;
        // More than a tenth must be background: a 16 by 15 arrow has 240 pixels, so at least 25
        // have to be magenta. The upper limit then rejects a picture that is nothing but
        // background.
        EXPECT_GT(magenta, all / 10) << id;
        EXPECT_LT(magenta, all) << id << ": a glyph is drawn";
    }
    // The options-page glyph is shown without a transparent colour: no
    // magenta at all.
    const Image check = Decode(PictureOf(6181));
    for (uint32_t y = 0; y < check.height; ++y)
        for (uint32_t x = 0; x < check.width; ++x) ASSERT_NE(PixelAt(check, x, y), RGB(255, 0, 255));
}

// A strip the catalogue cuts into images gives a list; a key without a
// picture is refused before anything is cached.
TEST(Vt10UI01Images, StripsMakeImageListsAndMissingOnesAreRefused) {
    CSharedImageListMgr mgr;
    // The second argument is the number of images in the strip, not their width: 6106 is 128 by
    // 32, and cut into 4 it gives the 32 by 32 icons checked below.
    CImageList* list = mgr.GetImageList(CVt10UI01::GetResource(CVt10UI01::BITMAP_6106, RT_BITMAP), 4, RGB(255, 0, 255));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetImageCount(), 4);
    int cx = 0, cy = 0;
    ASSERT_TRUE(::ImageList_GetIconSize(list->GetSafeHandle(), &cx, &cy));
    EXPECT_EQ(cx, 32);
    EXPECT_EQ(cy, 32);
    // The first two keys have an id without a bitmap, and 98 gives id 0. Both ways of missing must
    // end in the same exception.
    for (CVt10UI01::RESOURCE key : {CVt10UI01::MISSING_6030, CVt10UI01::MISSING_6064, static_cast<CVt10UI01::RESOURCE>(98)}) {
        bool threw = false;
        try {
            mgr.GetImageList(CVt10UI01::GetResource(key, RT_BITMAP), 1, static_cast<COLORREF>(-1));
        } catch (CResourceException* e) {
            threw = true;
            // MFC throws exceptions as pointers, and the handler that keeps one must release it
            // with Delete. The pointer is invalid afterwards, so only the flag is used outside.
            e->Delete();
        }
        EXPECT_TRUE(threw) << key;
    }
    // Asking again with the same arguments must return the same pointer, which shows that the list
    // is shared and that the refusals in between did not disturb it.
    EXPECT_EQ(mgr.GetImageList(CVt10UI01::GetResource(CVt10UI01::BITMAP_6106, RT_BITMAP), 4, RGB(255, 0, 255)), list);
}

// The title bars carry alpha: an opaque bar and a shadow that fades out
// below it.  The right-anchored bar's leftmost ten columns are stretched
// over the rest of the bar, so each of its rows is one colour there.
TEST(Vt10UI01Images, TitleBarsHaveAnOpaqueBarAndAFadingShadow) {
    for (int id : {6203, 6204, 6205}) {
        const Image image = Decode(PictureOf(id, Kind::Png));
        // The rows read below go down to 63, so the height has to be certain before any Pixel
        // call.
        ASSERT_EQ(image.height, 64u);
        EXPECT_TRUE(image.hasAlpha) << id;
        // Left edge, middle and right edge of a bar 1024 pixels wide. In each column rows 0 and 40
        // must be fully opaque, row 60 partly transparent and row 63 more transparent still.
        for (uint32_t x : {0u, 512u, 1023u}) {
            EXPECT_EQ(image.Pixel(x, 0)[3], 255) << id;
            EXPECT_EQ(image.Pixel(x, 40)[3], 255) << id;
            EXPECT_LT(image.Pixel(x, 60)[3], 255) << id;
            EXPECT_LT(image.Pixel(x, 63)[3], image.Pixel(x, 60)[3]) << id;
        }
        // White titles are written over the bar's middle: it is dark.
        const uint8_t* middle = image.Pixel(40, 32);
        // The weights turn the colour into a brightness from 0 to 255, with blue first because of
        // the byte order. Red 0, green 128 and blue 128 give 14.08 + 75.52 = 89.6, which passes.
        EXPECT_LT(middle[0] * 0.11 + middle[1] * 0.59 + middle[2] * 0.3, 140.0) << id;
    }
    const Image anchored = Decode(PictureOf(6203, Kind::Png));
    // Columns 1 to 9 are compared with column 0 of the same row, all four bytes including alpha.
    // Colours may still change from row to row.
    for (uint32_t y = 0; y < anchored.height; ++y)
        for (uint32_t x = 1; x < 10; ++x)
            ASSERT_TRUE(std::equal(anchored.Pixel(x, y), anchored.Pixel(x, y) + 4, anchored.Pixel(0, y))) << x << "," << y;
}

// Pictures that their users stretch one way are plain that way: the video
// dialog's side panel down the dialog's height, the left-column button
// panel's tile over the panel, the bottom strips sideways (give or take the
// JPEG coding).
TEST(Vt10UI01Images, StretchedPicturesArePlainTheWayTheyStretch) {
    // With downwards set, each column must keep the colour of its top pixel; otherwise each row
    // must keep that of its leftmost pixel. The tolerance is the largest difference allowed per
    // channel.
    struct Case {
        int id;
        Kind kind;
        bool downwards;
        int tolerance;
    };
    const Case cases[] = {
        {6194, Kind::Jpeg, true, 6},
        {6035, Kind::Bitmap, true, 0},
        {6118, Kind::Bitmap, false, 0},
        {6201, Kind::Png, false, 0},
    };
    for (const Case& c : cases) {
        const Image image = Decode(PictureOf(c.id, c.kind));
        // A picture that failed to decode has no pixels, so the loops would not run and nothing
        // below would notice.
        ASSERT_GT(image.width, 0u) << c.id;
        for (uint32_t y = 0; y < image.height; ++y)
            for (uint32_t x = 0; x < image.width; ++x) {
                // Each pixel is compared with the edge and not with its neighbour, so a slow drift
                // across the picture cannot add up unseen. The pixel at 5, 40 is held against 5, 0
                // downwards and against 0, 40 sideways.
                const uint8_t* first = c.downwards ? image.Pixel(x, 0) : image.Pixel(0, y);
                for (int channel = 0; channel < 4; ++channel)
                    ASSERT_NEAR(image.Pixel(x, y)[channel], first[channel], c.tolerance)
                        << c.id << " at " << x << "," << y;
            }
    }
}

// The resume wizard's progress picture is 20 frames stacked; each frame
// shows more progress than the one before.
TEST(Vt10UI01Images, ProgressFramesAdvance) {
    const Image image = Decode(PictureOf(6190, Kind::Jpeg));
    // The picture is 320 rows high, so a frame has 16. Sampling in the middle of each frame gives
    // row 8 for the first and row 312 for the last, away from the borders between frames.
    const uint32_t frame = image.height / 20;
    // Starts below zero so that a first frame without any fill still passes; after that, an equal
    // count already fails.
    int previous = -1;
    for (uint32_t i = 0; i < 20; ++i) {
        const uint32_t y = i * frame + frame / 2;
        int filled = 0;
        for (uint32_t x = 0; x < image.width; ++x) {
            const uint8_t* px = image.Pixel(x, y);
            // Index 2 is red and index 1 green, so a pixel counts when it has little red and a
            // fair amount of green.
            filled += px[2] < 120 && px[1] > 100;  // the teal fill
        }
        EXPECT_GT(filled, previous) << "frame " << i;
        previous = filled;
    }
}

// All pictures on one sheet, PNG, in the build folder: transparent colours
// and alpha shown over a grey check pattern.
TEST(Vt10UI01Images, ContactSheet) {
    constexpr uint32_t sheetWidth = 1700, gap = 8;
    // Positions are collected first and drawn later, because the sheet's height is known only once
    // the last picture has its place.
    struct Placed {
        Image image;
        uint32_t x, y;
        bool keyed;
    };
    std::vector<Placed> placed;
    uint32_t x = gap, y = gap, rowHeight = 0;
    for (const Picture& p : kPictures) {
        if (p.kind == Kind::None) continue;
        Image image = Decode(p);
        // Decode has already reported the failure; leaving the picture out lets the sheet still be
        // made from the rest.
        if (image.width == 0) continue;
        // Pictures fill a row from left to right, and one that would cross the right edge starts a
        // new row. After 6023, x is 1158, and the 619 wide JPEG 6024 would reach 1785 with its
        // gap. It goes to x 8 and y 8 + 369 + 8 = 385, below the tallest picture of the row.
        if (x + image.width + gap > sheetWidth) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        // Only a bitmap whose top left pixel is magenta is treated as having a transparent colour,
        // so magenta inside other pictures stays visible. This must be read before the image is
        // moved away below.
        const bool keyed = p.kind == Kind::Bitmap && PixelAt(image, 0, 0) == RGB(255, 0, 255);
        placed.push_back({std::move(image), x, y, keyed});
        // The image has been moved into the list, so its size is taken from there and not from the
        // local variable.
        x += placed.back().image.width + gap;
        rowHeight = std::max(rowHeight, placed.back().image.height);
    }
    Image sheet;
    // y is still the top of the last row, so that row's height and a closing gap have to be added.
    ASSERT_EQ(platform::gdi::AllocateImage(sheet, sheetWidth, y + rowHeight + gap), ImageError::None);
    for (uint32_t sy = 0; sy < sheet.height; ++sy)
        for (uint32_t sx = 0; sx < sheet.width; ++sx) {
            // Squares of 8 by 8 pixels alternate: at 0, 0 the sum is 0 and gives 230, at 8, 0 it
            // is 1 and gives 200.
            const uint8_t grey = ((sx / 8 + sy / 8) % 2) ? 200 : 230;
            // Only the three colour bytes are filled; the sheet's alpha keeps the value it has
            // from AllocateImage.
            std::fill(sheet.Pixel(sx, sy), sheet.Pixel(sx, sy) + 3, grey);
        }
    for (const Placed& item : placed)
        for (uint32_t iy = 0; iy < item.image.height; ++iy)
            for (uint32_t ix = 0; ix < item.image.width; ++ix) {
                const uint8_t* src = item.image.Pixel(ix, iy);
                if (item.keyed && src[0] == 255 && src[1] == 0 && src[2] == 255) continue;
                uint8_t* dst = sheet.Pixel(item.x + ix, item.y + iy);
                const int a = src[3];
                // Ordinary alpha blending over the check pattern. Alpha 255 replaces the grey and
                // 0 leaves it; black with alpha 128 over 200 gives 200 * 127 / 255 = 99, rounded
                // down. Pixels of opaque pictures must therefore carry 255 to show at full
                // strength.
                for (int c = 0; c < 3; ++c) dst[c] = static_cast<uint8_t>((src[c] * a + dst[c] * (255 - a)) / 255);
            }
    std::vector<uint8_t> png;
    ASSERT_EQ(platform::gdi::EncodePng(sheet, png), ImageError::None);
    // Binary mode keeps the PNG's bytes from being changed by line-end translation, and trunc
    // replaces the sheet of an earlier run.
    std::ofstream out(platform::testing::BuildPath("VT10UI01_CONTACT_SHEET"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A stream that could not be opened is already in a failed state and ignores the write, so
    // this one check covers opening as well.
    EXPECT_TRUE(out.good());
}

}  // namespace
