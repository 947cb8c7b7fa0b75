// Image decoders and encoders (PNG, JPEG, BMP/DIB, GIF, ICO/CUR and the icon
// resource forms) over byte spans.  Internal to the platform layer: CImage,
// LoadImage/LoadIcon/LoadCursor, the image lists, the clipboard and the DIB
// functions sit on top of it and map ImageError to their own error codes.
//
// Every decoder is bounds-checked against its span, refuses absurd sizes
// before allocating and reports damaged data as an error; none keeps state
// between calls.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>
#include <wingdi.h>

namespace platform::gdi {

enum class ImageError {
    None,
    Truncated,        // the data ends before the image does
    Corrupt,          // the data is not a valid image of its format
    Unsupported,      // valid, but a variant this layer does not decode
    TooLarge,         // the dimensions exceed the limits below
    InvalidArgument,  // an encoder was given an empty image or a bad option
    UnknownFormat,    // DecodeImage did not recognise the first bytes
};

// Readable name of an error, for diagnostics.
PLATFORM_API const char* ImageErrorName(ImageError error);

// Limits applied before any pixel buffer is allocated.
inline constexpr uint32_t kMaxImageDimension = 65535;
inline constexpr uint64_t kMaxImagePixels = uint64_t(1) << 28;

// A decoded image: 32-bit BGRA pixels, rows top-down, straight alpha.
struct Image {
    uint32_t width = 0;
    uint32_t height = 0;
    // width * height * 4 bytes: B, G, R, A per pixel, row 0 at the top.
    std::vector<uint8_t> pixels;
    // False when the source has no transparency; alpha is then 255 everywhere.
    bool hasAlpha = false;
    // Bits per pixel of the source (1, 4, 8, 16, 24, 32, 48, 64).
    uint16_t sourceBitCount = 0;
    // The colour table of a source of 8 bits per pixel or fewer, so that an
    // indexed DIB can be re-created (rgbReserved is 0).
    std::vector<RGBQUAD> palette;
    // Resolution in dots per inch, 0 when the file does not say.
    double dpiX = 0;
    double dpiY = 0;

    uint8_t* Pixel(uint32_t x, uint32_t y) { return &pixels[(size_t(y) * width + x) * 4]; }
    const uint8_t* Pixel(uint32_t x, uint32_t y) const { return &pixels[(size_t(y) * width + x) * 4]; }
};

// Allocates a width x height image of opaque black; TooLarge or
// InvalidArgument (a zero dimension) when the size is refused.
PLATFORM_API ImageError AllocateImage(Image& image, uint32_t width, uint32_t height,
                                      uint64_t maxPixels = kMaxImagePixels);

enum class ImageFormat { Unknown, Bmp, Png, Jpeg, Gif, Ico, Cur };

// The format named by the first bytes of a file.
PLATFORM_API ImageFormat SniffImageFormat(std::span<const uint8_t> data);

// Decodes any of the sniffed formats.  An ICO or CUR file gives its largest,
// deepest entry.  maxPixels lowers the pixel limit (the fuzz target uses it).
PLATFORM_API ImageError DecodeImage(std::span<const uint8_t> data, Image& out,
                                    uint64_t maxPixels = kMaxImagePixels);

// PNG of every colour type and depth, interlaced or not; tRNS gives alpha,
// gamma is ignored, pHYs in metres gives the resolution.
PLATFORM_API ImageError DecodePng(std::span<const uint8_t> data, Image& out,
                                  uint64_t maxPixels = kMaxImagePixels);
// Writes 8-bit RGB, or RGBA when the image has alpha.
PLATFORM_API ImageError EncodePng(const Image& image, std::vector<uint8_t>& out);

// Baseline and progressive JPEG, grayscale, RGB/YCbCr and CMYK/YCCK (Adobe
// files store CMYK inverted).
PLATFORM_API ImageError DecodeJpeg(std::span<const uint8_t> data, Image& out,
                                   uint64_t maxPixels = kMaxImagePixels);
inline constexpr int kDefaultJpegQuality = 75;
// quality 0..100 (0 is written as libjpeg's lowest, 1); alpha is dropped.
PLATFORM_API ImageError EncodeJpeg(const Image& image, int quality, std::vector<uint8_t>& out);

// The first frame of a GIF on its logical screen; the transparency index of
// the frame's graphic control extension gives alpha 0, and so does the area
// of the screen the frame does not cover.
PLATFORM_API ImageError DecodeGif(std::span<const uint8_t> data, Image& out,
                                  uint64_t maxPixels = kMaxImagePixels);

// ---- Device-independent bitmaps -------------------------------------------

// What the header of a DIB says, with the header versions folded into one.
struct DibInfo {
    DWORD headerSize = 0;      // 12 (core), 40, 52, 56, 108 or 124
    LONG width = 0;
    LONG height = 0;           // as stored: negative for top-down
    WORD planes = 1;
    WORD bitCount = 0;
    DWORD compression = BI_RGB;
    DWORD sizeImage = 0;
    LONG xPelsPerMeter = 0;
    LONG yPelsPerMeter = 0;
    DWORD clrUsed = 0;
    DWORD clrImportant = 0;
    // Red, green, blue, alpha masks in effect (the defaults for BI_RGB).
    DWORD masks[4] = {0, 0, 0, 0};
    bool topDown = false;
    // Offsets from the start of the header: the colour table (entries of 3
    // bytes for a core header, 4 otherwise) and the bits.
    size_t colorTableOffset = 0;
    size_t colorCount = 0;
    size_t bitsOffset = 0;
    // Bytes of pixel data the header calls for (for RLE, the compressed size).
    size_t bitsSize = 0;
};

// BI_ALPHABITFIELDS: a BITMAPINFOHEADER followed by four masks.
inline constexpr DWORD kBiAlphaBitfields = 6;

// Parses the header and colour table of a packed DIB (header, colour table,
// bits) without decoding the bits.
PLATFORM_API ImageError ReadDibHeader(std::span<const uint8_t> dib, DibInfo& info);

// Decodes a packed DIB: 1, 4, 8, 16, 24, 32 bits, BI_RGB, BI_BITFIELDS,
// BI_ALPHABITFIELDS, BI_RLE8, BI_RLE4, BI_JPEG and BI_PNG; top-down and
// bottom-up.  Pixels an RLE stream skips (delta, early end of line or of
// bitmap) get alpha 0 and make hasAlpha true, so that a caller writing into
// an existing bitmap can leave them untouched.  32-bit alpha is used only
// where an alpha mask is given.  info, when not null, receives the header.
PLATFORM_API ImageError ReadPackedDib(std::span<const uint8_t> dib, Image& out, DibInfo* info = nullptr,
                                      uint64_t maxPixels = kMaxImagePixels);

// Decodes bits laid out as `info` says (as ReadDibHeader filled it, or with
// the height adjusted by the caller, as for icons), with the colour table
// read from `header` at info.colorTableOffset.  `bits` is the pixel data
// alone; it must hold info.bitsSize bytes for uncompressed bits.
PLATFORM_API ImageError DecodeDibBits(std::span<const uint8_t> header, const DibInfo& info,
                                      std::span<const uint8_t> bits, Image& out,
                                      uint64_t maxPixels = kMaxImagePixels);

// A .bmp file: the 14-byte BITMAPFILEHEADER ("BM", size, offset of the
// bits) followed by a DIB; the offset is honoured when it is plausible.
PLATFORM_API ImageError DecodeBmp(std::span<const uint8_t> data, Image& out, DibInfo* info = nullptr,
                                  uint64_t maxPixels = kMaxImagePixels);

struct DibWriteOptions {
    // 1, 4 or 8 (indexed: the image's palette, or its own colours when it
    // has 2^bitCount or fewer, else a 3-3-2 colour cube for 8 bits and
    // nearest-colour matching), 24 or 32 (BI_RGB keeps each pixel's alpha in
    // the fourth byte, which readers of BI_RGB ignore).
    WORD bitCount = 24;
    // Writes a BITMAPV5HEADER; at 32 bits it carries BI_BITFIELDS masks
    // including the alpha mask, so that readers keep the alpha.
    bool v5Header = false;
};

// Writes a packed DIB: BITMAPINFOHEADER (or V5), colour table, bottom-up
// bits with rows padded to 32 bits.
PLATFORM_API ImageError WritePackedDib(const Image& image, const DibWriteOptions& options,
                                       std::vector<uint8_t>& out);
// Writes a .bmp file: BITMAPFILEHEADER and the packed DIB.
PLATFORM_API ImageError EncodeBmp(const Image& image, const DibWriteOptions& options,
                                  std::vector<uint8_t>& out);

// ---- Icons and cursors ----------------------------------------------------

// One image of an icon or cursor: the colour image and the AND mask.
struct IconImage {
    Image color;
    // width * height bytes, 1 where the AND mask is set (the screen shows
    // through; for an entry with alpha, where alpha is 0).
    std::vector<uint8_t> mask;
    // The hot spot of a cursor; the centre for an icon.
    uint16_t hotspotX = 0;
    uint16_t hotspotY = 0;
};

// One entry of an icon directory, from a file or an RT_GROUP_ICON /
// RT_GROUP_CURSOR resource.
struct IconDirEntry {
    uint32_t width = 0;      // 0 in the file is 256
    uint32_t height = 0;
    uint32_t colorCount = 0;
    uint16_t planes = 0;     // for a .cur file: the hot spot's x
    uint16_t bitCount = 0;   // for a .cur file: the hot spot's y
    uint32_t bytesInRes = 0;
    uint32_t imageOffset = 0;  // files only
    uint16_t id = 0;           // resources only (the RT_ICON / RT_CURSOR id)
    // Bits per pixel (planes x bit count): from the entry, else, in a file,
    // from the image's own header.
    uint16_t depth = 0;
};

struct IconDirectory {
    bool cursor = false;  // type 2
    std::vector<IconDirEntry> entries;
};

// Parses an .ico/.cur file directory (16-byte entries with offsets).
PLATFORM_API ImageError ReadIconFileDirectory(std::span<const uint8_t> data, IconDirectory& dir);
// Parses an RT_GROUP_ICON or RT_GROUP_CURSOR resource (14-byte entries with
// resource ids; a cursor entry holds width and doubled height as WORDs).
PLATFORM_API ImageError ReadIconGroupDirectory(std::span<const uint8_t> data, IconDirectory& dir);

// LR_DEFAULTCOLOR / LR_MONOCHROME, as LookupIconIdFromDirectoryEx takes them.
inline constexpr UINT kIconLookupMonochrome = 0x0001;

// The index of the entry that best fits cx x cy at the display depth
// displayBits: the smallest size difference (the closest size, a larger
// image preferred over an equally distant smaller one), then the deepest
// colour not beyond the display (with kIconLookupMonochrome, the 1-bit
// entry), else the shallowest deeper one.  cx or cy 0 means 32, the system
// icon and cursor size.  -1 for an empty directory.
PLATFORM_API int ChooseIconEntry(const IconDirectory& dir, int cx, int cy, UINT flags, int displayBits = 32);

// LookupIconIdFromDirectoryEx's logic over an RT_GROUP_ICON/RT_GROUP_CURSOR
// resource: the resource id of the best entry, 0 when there is none.
PLATFORM_API int LookupIconIdInDirectory(std::span<const uint8_t> groupData, bool icon, int cx, int cy,
                                         UINT flags, int displayBits = 32);

// Decodes the data of one entry: a PNG, or a DIB with the XOR bitmap at
// double height followed by the 1-bit AND mask.  cursorResource: the data is
// an RT_CURSOR resource and begins with the hot spot (two WORDs).
PLATFORM_API ImageError DecodeIconImage(std::span<const uint8_t> data, bool cursorResource, IconImage& out,
                                        uint64_t maxPixels = kMaxImagePixels);

// Decodes the best entry of an .ico/.cur file for cx x cy (see
// ChooseIconEntry); a cursor gets its hot spot from the directory.
PLATFORM_API ImageError DecodeIconFile(std::span<const uint8_t> data, int cx, int cy, UINT flags, IconImage& out,
                                       uint64_t maxPixels = kMaxImagePixels);

}  // namespace platform::gdi
