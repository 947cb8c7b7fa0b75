// The file forms of a picture's image: decoding what OleLoadPicture reads
// and encoding what IPicture::SaveAsFile writes.
#include "Picture.h"

#include <platform/gdi/ImageCodec.h>
#include <platform/gdi/LittleEndian.h>
#include <windows.h>

#include <cstring>

namespace platform::com {
namespace {

using platform::gdi::Image;
using platform::gdi::ImageError;
namespace le = platform::gdi::bytes;

// Turns file bytes into a PictureImage and back. DecodePictureImage tests for the two metafile
// headers itself and leaves other formats to the codec's sniffing; a branch sets the type and
// handle only once the GDI object exists. EncodePictureImage goes by the type: bitmaps and icons
// are read into an Image of top-down 32-bit pixels and encoded from there, while metafiles are
// copied as their own bits. GDI objects made on the way are freed here, except the handle that
// goes to the caller.
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableHeaderSize = 22;
constexpr DWORD kEmfSignature = 0x464D4520;  // " EMF"

BITMAPINFO TopDown32(LONG width, LONG height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the first row in memory the top one, which is the row order of
    // Image; a positive one would turn pictures upside down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A 32-bit DIB section holding the decoded pixels.
HBITMAP BitmapFromImage(const Image& image) {
    const BITMAPINFO info = TopDown32(static_cast<LONG>(image.width), static_cast<LONG>(image.height));
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Rows of 32-bit pixels need no padding, so the pixel buffer and the section have the same
    // layout and one copy does for all rows.
    if (bitmap != nullptr && bits != nullptr) std::memcpy(bits, image.pixels.data(), image.pixels.size());
    return bitmap;
}

// The bitmap's pixels, top-down BGRA; false when it cannot be read.
bool ReadBitmapPixels(HBITMAP bitmap, Image& image) {
    BITMAP bm{};
    if (GetObjectA(bitmap, sizeof bm, &bm) == 0) return false;
    // GetDIBits writes straight into this buffer, so it must be given its full size first.
    if (platform::gdi::AllocateImage(image, static_cast<uint32_t>(bm.bmWidth), static_cast<uint32_t>(bm.bmHeight)) !=
        ImageError::None)
        return false;
    BITMAPINFO info = TopDown32(bm.bmWidth, bm.bmHeight);
    HDC screen = CreateCompatibleDC(nullptr);
    const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight), image.pixels.data(), &info,
                               DIB_RGB_COLORS);
    DeleteDC(screen);
    // A partial read counts as a failure, so no half-filled image gets encoded.
    return rows == bm.bmHeight;
}

HRESULT DecodeIconFileImage(std::span<const uint8_t> bytes, DWORD cx, DWORD cy, DWORD flags, PictureImage& out) {
    platform::gdi::IconDirectory directory;
    if (platform::gdi::ReadIconFileDirectory(bytes, directory) != ImageError::None) return CTL_E_INVALIDPICTURE;
    const UINT lookup = (flags & LP_MONOCHROME) ? platform::gdi::kIconLookupMonochrome : 0;
    const int index = platform::gdi::ChooseIconEntry(directory, static_cast<int>(cx), static_cast<int>(cy), lookup);
    if (index < 0) return CTL_E_INVALIDPICTURE;
    const auto& entry = directory.entries[static_cast<size_t>(index)];
    // The offset is tested first so that the subtraction cannot wrap. Adding offset and size
    // instead could overflow and let a damaged entry through.
    if (entry.imageOffset > bytes.size() || entry.bytesInRes > bytes.size() - entry.imageOffset)
        return CTL_E_INVALIDPICTURE;
    std::vector<uint8_t> data(bytes.begin() + entry.imageOffset,
                              bytes.begin() + entry.imageOffset + entry.bytesInRes);
    HICON icon = CreateIconFromResourceEx(data.data(), static_cast<DWORD>(data.size()), TRUE, 0x00030000,
                                          static_cast<int>(entry.width), static_cast<int>(entry.height),
                                          (flags & LP_MONOCHROME) ? LR_MONOCHROME : LR_DEFAULTCOLOR);
    if (icon == nullptr) return CTL_E_INVALIDPICTURE;
    out.type = PICTYPE_ICON;
    out.handle = icon;
    return S_OK;
}

bool IsEnhancedMetafile(std::span<const uint8_t> bytes) {
    // The length test must come first, since the reads at 0 and 40 need 44 bytes.
    return bytes.size() >= sizeof(ENHMETAHEADER) - 12 && le::U32(bytes, 0) == EMR_HEADER &&
           le::U32(bytes, 40) == kEmfSignature;
}

// A placeable metafile: the 22-byte header (key, handle, bounding box in
// units of `inch` per inch, checksum) before the metafile itself.
HRESULT DecodePlaceableMetafile(std::span<const uint8_t> bytes, PictureImage& out) {
    if (bytes.size() <= kPlaceableHeaderSize) return CTL_E_INVALIDPICTURE;
    // The box corners are signed 16-bit values and are widened before subtracting: from -32768 to
    // 32767 the width is 65535, which 16 bits could not hold.
    const LONG width = LONG(static_cast<int16_t>(le::U16(bytes, 10))) - static_cast<int16_t>(le::U16(bytes, 6));
    const LONG height = LONG(static_cast<int16_t>(le::U16(bytes, 12))) - static_cast<int16_t>(le::U16(bytes, 8));
    const LONG inch = bytes[14] | bytes[15] << 8;
    // `inch` is a divisor below, and an empty or reversed box would give the picture no usable
    // size.
    if (inch == 0 || width <= 0 || height <= 0) return CTL_E_INVALIDPICTURE;
    HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(bytes.size() - kPlaceableHeaderSize),
                                           bytes.data() + kPlaceableHeaderSize);
    if (metafile == nullptr) return CTL_E_INVALIDPICTURE;
    out.type = PICTYPE_METAFILE;
    out.handle = metafile;
    // Units to HIMETRIC, rounded: a box 100 wide at 96 units per inch gives (254000 + 48) / 96 =
    // 2646.
    out.metafileWidth = static_cast<LONG>((LONGLONG(width) * 2540 + inch / 2) / inch);
    out.metafileHeight = static_cast<LONG>((LONGLONG(height) * 2540 + inch / 2) / inch);
    return S_OK;
}

HRESULT EncodeIcon(HICON icon, std::vector<uint8_t>& bytes) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return E_FAIL;
    Image mask;
    Image color;
    const bool haveMask = ReadBitmapPixels(info.hbmMask, mask);
    bool haveColor = false;
    if (info.hbmColor != nullptr) {
        haveColor = ReadBitmapPixels(info.hbmColor, color);
    } else if (haveMask) {
        // A monochrome icon: the AND mask above the XOR image.
        const uint32_t half = mask.height / 2;
        haveColor = platform::gdi::AllocateImage(color, mask.width, half) == ImageError::None;
        if (haveColor) {
            // Rows run from the top, so the XOR image starts at row `half`. In a 32 by 64 mask
            // that is row 32, and 32 * 32 * 4 = 4096 bytes are copied before the mask is cut down
            // to its upper half.
            std::memcpy(color.pixels.data(), mask.Pixel(0, half), color.pixels.size());
            mask.height = half;
            mask.pixels.resize(color.pixels.size());
        }
    }
    // Both bitmaps belong to this function after GetIconInfo; they are freed before the checks
    // below, so the failure returns do not leak them.
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    if (!haveMask || !haveColor || mask.width != color.width || mask.height < color.height) return E_FAIL;

    // Colour bitmaps without alpha take their transparency from the mask.
    bool anyAlpha = false;
    // A single non-zero alpha byte means the bitmap has real alpha, and then its values are kept
    // for the whole image.
    for (size_t i = 3; i < color.pixels.size(); i += 4) anyAlpha |= color.pixels[i] != 0;
    for (uint32_t y = 0; y < color.height; ++y)
        for (uint32_t x = 0; x < color.width; ++x) {
            uint8_t* pixel = color.Pixel(x, y);
            // A set mask bit marks a transparent pixel and reads back as white, so one channel is
            // enough to test.
            if (!anyAlpha) pixel[3] = mask.Pixel(x, y)[0] != 0 ? 0 : 255;
        }
    color.hasAlpha = true;
    std::vector<uint8_t> png;
    if (platform::gdi::EncodePng(color, png) != ImageError::None) return E_FAIL;

    bytes.clear();
    le::Put16(bytes, 0);  // reserved
    le::Put16(bytes, 1);  // an icon file
    le::Put16(bytes, 1);  // one image
    // The directory has one byte for each side, and 0 stands for 256: a side of 48 is written as
    // 48, a side of 256 as 0.
    bytes.push_back(static_cast<uint8_t>(color.width >= 256 ? 0 : color.width));
    bytes.push_back(static_cast<uint8_t>(color.height >= 256 ? 0 : color.height));
    bytes.push_back(0);  // no colour table
    bytes.push_back(0);
    le::Put16(bytes, 1);   // planes
    le::Put16(bytes, 32);  // bits per pixel
    le::Put32(bytes, static_cast<uint32_t>(png.size()));
    // The image data starts after the 6-byte header and the one 16-byte entry: 6 + 16 = 22.
    le::Put32(bytes, 22);
    bytes.insert(bytes.end(), png.begin(), png.end());
    return S_OK;
}

HRESULT EncodePlaceableMetafile(const PictureImage& image, std::vector<uint8_t>& bytes) {
    HMETAFILE metafile = static_cast<HMETAFILE>(image.handle);
    // With no buffer, the call returns only the size needed.
    const UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
    if (size == 0) return E_FAIL;
    bytes.clear();
    le::Put32(bytes, kPlaceableKey);
    le::Put16(bytes, 0);  // handle
    // The bounding box in HIMETRIC, 2540 units to the inch, clamped to
    // the header's 16-bit fields.
    const auto clamp = [](LONG v) { return static_cast<uint32_t>(std::min<LONG>(std::max<LONG>(v, 0), 32767)); };
    le::Put16(bytes, 0);
    le::Put16(bytes, 0);
    le::Put16(bytes, clamp(image.metafileWidth));
    le::Put16(bytes, clamp(image.metafileHeight));
    // With 2540 units to the inch the box holds the HIMETRIC extents as they are, and decoding
    // gives the same numbers back.
    le::Put16(bytes, 2540);
    le::Put32(bytes, 0);  // reserved
    uint16_t checksum = 0;
    // XOR of the ten 16-bit words written so far, so the 20 header bytes must be complete before
    // this runs.
    for (size_t i = 0; i < 20; i += 2) checksum ^= static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8);
    le::Put16(bytes, checksum);
    bytes.resize(kPlaceableHeaderSize + size);
    if (GetMetaFileBitsEx(metafile, size, bytes.data() + kPlaceableHeaderSize) != size) return E_FAIL;
    return S_OK;
}

}  // namespace

HRESULT DecodePictureImage(std::span<const uint8_t> bytes, DWORD iconWidth, DWORD iconHeight, DWORD iconFlags,
                           PictureImage& image) {
    image = PictureImage{};
    // Set before decoding, yet harmless on failure: the handle is still null then, and
    // DestroyPictureImage skips null handles.
    image.own = true;
    if (bytes.size() >= 4 && le::U32(bytes, 0) == kPlaceableKey) return DecodePlaceableMetafile(bytes, image);
    if (IsEnhancedMetafile(bytes)) {
        HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
        if (metafile == nullptr) return CTL_E_INVALIDPICTURE;
        image.type = PICTYPE_ENHMETAFILE;
        image.handle = metafile;
        return S_OK;
    }
    switch (platform::gdi::SniffImageFormat(bytes)) {
    case platform::gdi::ImageFormat::Ico:
        return DecodeIconFileImage(bytes, iconWidth, iconHeight, iconFlags, image);
    case platform::gdi::ImageFormat::Bmp:
    case platform::gdi::ImageFormat::Png:
    case platform::gdi::ImageFormat::Jpeg:
    case platform::gdi::ImageFormat::Gif: {
        Image decoded;
        if (platform::gdi::DecodeImage(bytes, decoded) != ImageError::None) return CTL_E_INVALIDPICTURE;
        HBITMAP bitmap = BitmapFromImage(decoded);
        if (bitmap == nullptr) return E_OUTOFMEMORY;
        image.type = PICTYPE_BITMAP;
        image.handle = bitmap;
        return S_OK;
    }
    default:
        return CTL_E_INVALIDPICTURE;
    }
}

HRESULT EncodePictureImage(const PictureImage& image, std::vector<uint8_t>& bytes) {
    switch (image.type) {
    case PICTYPE_BITMAP: {
        Image pixels;
        // The bitmap is read as 32-bit pixels whatever its own depth.
        if (!ReadBitmapPixels(static_cast<HBITMAP>(image.handle), pixels)) return E_FAIL;
        return platform::gdi::EncodeBmp(pixels, {}, bytes) == ImageError::None ? S_OK : E_FAIL;
    }
    case PICTYPE_ICON:
        return EncodeIcon(static_cast<HICON>(image.handle), bytes);
    case PICTYPE_ENHMETAFILE: {
        HENHMETAFILE metafile = static_cast<HENHMETAFILE>(image.handle);
        const UINT size = GetEnhMetaFileBits(metafile, 0, nullptr);
        if (size == 0) return E_FAIL;
        bytes.resize(size);
        return GetEnhMetaFileBits(metafile, size, bytes.data()) == size ? S_OK : E_FAIL;
    }
    case PICTYPE_METAFILE:
        return EncodePlaceableMetafile(image, bytes);
    // An empty or uninitialized picture ends here; Save avoids this for PICTYPE_NONE by not asking
    // for bytes.
    default:
        return E_FAIL;
    }
}

}  // namespace platform::com
