/*
 * Turns bitmaps from files, memory and GDI handles into movable global blocks holding a packed
 * DIB, and inspects and draws such blocks. The file readers end in ReadDIBFromBytes, which strips
 * the 14-byte file header and hands the rest to PackDib. PackDib has ParseDibFacts check the
 * header before it touches a pixel, then writes a 40-byte header, a table of four-byte entries and
 * uncompressed bottom-up rows; 16-bit, 32-bit and run-length input becomes 24-bit. BitmapToDIB
 * lets GDI fill the same layout. The header accessors and DrawDIB take that layout on faith. A
 * returned HGLOBAL belongs to the caller, and null means failure.
 */
#include "formats/Dib.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr uint16_t kBmpSignature = 19778;  // "BM"
// Handled like BI_BITFIELDS, except that four masks instead of three follow a 40-byte header. The
// fourth is skipped, not used.
constexpr DWORD kDibCompressionAlphaMasks = 6;

// Reading byte by byte keeps these two free of alignment demands, since fields in a file buffer
// may start at odd addresses.
uint16_t DibU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t DibU32(const uint8_t* p) {
    // Each byte is widened before the shift; a plain int shifted by 24 could run into the sign
    // bit.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The first DWORD of either header kind is its own size, so 12 identifies the older header with
// 16-bit dimensions and three-byte table entries.
bool IsCoreHeader(const void* dib) { return *static_cast<const DWORD*>(dib) == sizeof(BITMAPCOREHEADER); }

// Rows are padded to a multiple of four bytes. Five pixels at 24 bits are 120 bits: (120 + 31) /
// 32 = 4 words, so 16 bytes. The 64-bit width keeps the product from wrapping.
uint64_t DibRowBytes(uint64_t width, uint32_t bits) { return (width * bits + 31) / 32 * 4; }

// What a bitmap header says, checked against the bytes that hold it.
struct DibHeaderFacts {
    uint32_t headerSize = 0;
    // Held in 64 bits so that negating the most negative 32-bit height cannot overflow.
    int64_t width = 0;
    int64_t height = 0;  // always positive; topDown tells the row order
    bool topDown = false;
    uint32_t bits = 0;
    uint32_t compression = BI_RGB;
    // In the order red, green, blue, while pixels and table entries are stored blue first. All
    // zero for depths that need no masks.
    uint32_t masks[3] = {0, 0, 0};
    size_t tableOffset = 0;  // from the header's start
    size_t tableEntries = 0; // entries stored
    // Three for a core header, whose entries lack the reserved fourth byte.
    size_t entrySize = 4;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
};

// Counts the low zero bits and the width of a colour mask.
void DibMaskShape(uint32_t mask, int* shift, int* width) {
    *shift = 0;
    *width = 0;
    // Without this return the next loop would never end, because a zero mask has no set bit to
    // stop at.
    if (mask == 0) return;
    // The mask 0x7C00 loses ten zero bits and then five ones, giving shift 10 and width 5.
    while (!(mask & 1)) {
        mask >>= 1;
        ++*shift;
    }
    while (mask & 1) {
        mask >>= 1;
        ++*width;
    }
}

// Scales one channel to 0..255. Wide channels keep their top eight bits; narrow ones are stretched
// with rounding so that the largest value becomes 255. For five bits, 31 gives 255 and 16 gives
// (4080 + 15) / 31 = 132. An absent mask gives 0.
uint8_t DibMaskValue(uint32_t pixel, uint32_t mask, int shift, int width) {
    if (width == 0) return 0;
    uint32_t v = (pixel & mask) >> shift;
    if (width >= 8) return static_cast<uint8_t>(v >> (width - 8));
    const uint32_t max = (1u << width) - 1;
    return static_cast<uint8_t>((v * 255 + max / 2) / max);
}

// Fills f from untrusted header bytes and returns false for anything the rest of the file can't
// handle. On success the header, masks and colour table lie within size, and the dimensions are
// positive and within the picture limits. Whether the pixels are all there is left to the caller.
bool ParseDibFacts(const uint8_t* info, size_t size, DibHeaderFacts& f) {
    if (!info || size < 4) return false;
    f.headerSize = DibU32(info);
    if (f.headerSize == sizeof(BITMAPCOREHEADER)) {
        if (size < 12) return false;
        f.width = DibU16(info + 4);
        f.height = DibU16(info + 6);
        f.bits = DibU16(info + 10);
        f.entrySize = 3;
    } else if (f.headerSize == 40 || f.headerSize == 52 || f.headerSize == 56 || f.headerSize == 108 ||
               f.headerSize == 124) {
        if (size < f.headerSize) return false;
        f.width = static_cast<int32_t>(DibU32(info + 4));
        f.height = static_cast<int32_t>(DibU32(info + 8));
        f.bits = DibU16(info + 14);
        f.compression = DibU32(info + 16);
        f.xPelsPerMeter = static_cast<int32_t>(DibU32(info + 24));
        f.yPelsPerMeter = static_cast<int32_t>(DibU32(info + 28));
    } else {
        return false;
    }
    // A negative height marks rows stored from the top down. From here on the height is positive
    // and the flag alone carries the order.
    if (f.height < 0) {
        f.topDown = true;
        f.height = -f.height;
    }
    if (f.width <= 0 || f.height <= 0) return false;
    const uint32_t b = f.bits;
    if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32) return false;

    size_t maskBytes = 0;
    switch (f.compression) {
    case BI_RGB:
        if (b == 16) {
            f.masks[0] = 0x7C00, f.masks[1] = 0x03E0, f.masks[2] = 0x001F;
        } else if (b == 32) {
            f.masks[0] = 0xFF0000, f.masks[1] = 0xFF00, f.masks[2] = 0xFF;
        }
        break;
    case BI_BITFIELDS:
    case kDibCompressionAlphaMasks:
        if (b != 16 && b != 32) return false;
        // Longer headers contain the masks themselves; after a 40-byte header they are extra bytes
        // that push the colour table back by 12 or 16.
        if (f.headerSize == 40) maskBytes = f.compression == BI_BITFIELDS ? 12 : 16;
        if (size < f.headerSize + maskBytes) return false;
        // Offset 40 serves both cases: the masks are either the header's next fields or the bytes
        // straight after it.
        for (int i = 0; i < 3; ++i) f.masks[i] = DibU32(info + 40 + 4 * i);
        break;
    case BI_RLE8:
        // Run-length streams are accepted only bottom-up, so DecodeRunLength can count its lines
        // from the bottom row without looking at topDown.
        if (b != 8 || f.topDown) return false;
        break;
    case BI_RLE4:
        if (b != 4 || f.topDown) return false;
        break;
    default:
        return false;  // JPEG and PNG inside a BMP are not pictures of this kind
    }
    f.tableOffset = f.headerSize + maskBytes;
    uint64_t entries = 0;
    if (f.headerSize != sizeof(BITMAPCOREHEADER)) entries = DibU32(info + 32);
    // A count of zero stands for a full table: 16 entries at 4 bits, 256 at 8. Deeper pictures
    // then have no table, though a count they do state is kept so that its bytes are skipped.
    if (entries == 0 && b <= 8) entries = uint64_t(1) << b;
    // Dividing the room that is left, instead of multiplying the claimed count, keeps a huge count
    // from overflowing. The size checks above ensure that the subtraction can't go below zero.
    if (entries > (size - f.tableOffset) / f.entrySize) return false;
    f.tableEntries = static_cast<size_t>(entries);
    // The pixels, and the 24-bit form that other depths become, must fit.
    return PictureSizeAllowed(f.width, f.height, 24);
}

// The zero fill matters: pixels a run-length stream skips, row padding and the reserved byte of
// each table entry are never written later. The extra 4096 bytes leave room for the header and a
// table of up to 256 entries beside the largest image.
HGLOBAL NewDibBlock(uint64_t bytes) {
    if (bytes == 0 || bytes > kMaxPictureBytes + 4096) return nullptr;
    return GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, static_cast<SIZE_T>(bytes));
}

// The 40-byte header and table of the block that PackDib makes.
uint8_t* StartPackedDib(HGLOBAL block, const DibHeaderFacts& f, int bits, size_t tableEntries) {
    // The block stays locked on success, since the caller goes on writing through the returned
    // pointer and must unlock it. On null the caller still has to free the block.
    auto* out = static_cast<uint8_t*>(GlobalLock(block));
    if (!out) return nullptr;
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(out);
    InitBitmapInfoHeader(h, static_cast<int32_t>(f.width), static_cast<int32_t>(f.height), bits);
    // A full table is left implicit, as BitmapToDIB leaves it.
    h->biClrUsed = bits <= 8 && tableEntries == (size_t(1) << bits) ? 0 : static_cast<DWORD>(tableEntries);
    h->biXPelsPerMeter = f.xPelsPerMeter;
    h->biYPelsPerMeter = f.yPelsPerMeter;
    return out;
}

// Run-length pixels go through the layer's DIB drawing into a 24-bit
// section; the input is copied into one piece whose image size is the
// bytes actually there.
// Decodes a BI_RLE8 or BI_RLE4 stream straight into the 24-bit rows of the
// packed block: encoded runs, absolute runs (padded to a word), the end of a
// line, the end of the picture and deltas.  Pixels the stream skips stay
// black, and an index past the table is black.  Only the pixels the stream
// names are visited, so a short stream that claims a large picture costs
// its own length, not the picture's.
void DecodeRunLength(const uint8_t* info, const DibHeaderFacts& f, const uint8_t* bits, size_t bitsSize,
                     uint8_t* rows, uint64_t rowBytes) {
    const bool four = f.compression == BI_RLE4;
    const int64_t width = f.width, height = f.height;
    // Every pixel passes through this bounds check, so runs and deltas may carry x beyond the row
    // without harm. Row 0 is the bottom one, as in the output.
    auto put = [&](int64_t x, int64_t y, unsigned index) {
        if (x < 0 || x >= width || y < 0 || y >= height || index >= f.tableEntries) return;
        const uint8_t* entry = info + f.tableOffset + index * f.entrySize;
        uint8_t* px = rows + static_cast<uint64_t>(y) * rowBytes + static_cast<uint64_t>(x) * 3;
        px[0] = entry[0];
        px[1] = entry[1];
        px[2] = entry[2];
    };
    int64_t x = 0, y = 0;
    size_t at = 0;
    // A code takes two bytes, so an odd byte left at the end is ignored.
    while (at + 1 < bitsSize && y < height) {
        const unsigned count = bits[at], value = bits[at + 1];
        at += 2;
        if (count > 0) {
            // An encoded run: one index, or two alternating nibbles.
            const int64_t n = std::min<int64_t>(count, width - x);
            for (int64_t i = 0; i < n; ++i)
                put(x + i, y, four ? ((i & 1) ? value & 0x0F : value >> 4) : value);
            // Advances by the full count, not the clipped one. Only an end of line brings x back
            // to zero; a run never wraps to the next row.
            x += count;
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of picture
            break;
        } else if (value == 2) {  // delta
            // A delta needs two more bytes. A stream that ends here keeps the pixels decoded so
            // far, as does a cut absolute run below.
            if (at + 1 >= bitsSize) break;
            x += bits[at];
            y += bits[at + 1];
            at += 2;
        } else {  // an absolute run of `value` pixels, padded to a word
            // Five 4-bit pixels fill three bytes, and the padding moves the position on by four.
            const size_t bytes = four ? (value + 1) / 2 : value;
            if (at + bytes > bitsSize) break;
            for (unsigned i = 0; i < value; ++i) {
                if (x + i >= width) break;
                const unsigned index = four ? ((i & 1) ? bits[at + i / 2] & 0x0F : bits[at + i / 2] >> 4) : bits[at + i];
                put(x + i, y, index);
            }
            x += value;
            at += (bytes + 1) & ~size_t(1);
        }
    }
}

HGLOBAL PackRunLengthDib(const uint8_t* info, const DibHeaderFacts& f, const uint8_t* bits, size_t bitsSize) {
    const uint64_t row = DibRowBytes(static_cast<uint64_t>(f.width), 24);
    const uint64_t image = row * static_cast<uint64_t>(f.height);
    // The output has 24-bit pixels and no table, so the rows start right after the 40-byte header.
    HGLOBAL block = NewDibBlock(40 + image);
    if (!block) return nullptr;
    uint8_t* out = StartPackedDib(block, f, 24, 0);
    if (!out) {
        GlobalFree(block);
        return nullptr;
    }
    DecodeRunLength(info, f, bits, bitsSize, out + 40, row);
    GlobalUnlock(block);
    return block;
}

}  // namespace

// The dimensions are checked before they are multiplied, so the pixel and byte counts are computed
// only from values already limited on each side.
bool PictureSizeAllowed(int64_t width, int64_t height, uint32_t bitsPerPixel) {
    if (width <= 0 || height <= 0 || width > kMaxPictureDimension || height > kMaxPictureDimension) return false;
    const uint64_t w = static_cast<uint64_t>(width), h = static_cast<uint64_t>(height);
    return w * h <= kMaxPicturePixels && DibRowBytes(w, bitsPerPixel) * h <= kMaxPictureBytes;
}

int32_t ClampPictureSize(int64_t pixels) {
    // The clamp runs on the 64-bit value, before the narrowing, so an oversized result ends at the
    // limit instead of wrapping.
    return static_cast<int32_t>(std::clamp<int64_t>(pixels, 0, kMaxPictureDimension));
}

// Converts a header with its table, plus pixels, into a new block. Pass null bits when the pixels
// follow the table directly; bitsSize is then ignored and worked out from infoSize. Null comes
// back for a rejected header, too few pixel bytes or a failed allocation.
HGLOBAL PackDib(const void* infoBytes, size_t infoSize, const void* bitsBytes, size_t bitsSize) {
    const auto* info = static_cast<const uint8_t*>(infoBytes);
    DibHeaderFacts f;
    if (!ParseDibFacts(info, infoSize, f)) return nullptr;
    const size_t tableBytes = f.tableEntries * f.entrySize;
    const auto* bits = static_cast<const uint8_t*>(bitsBytes);
    if (!bits) {
        // All stored entries are skipped here, even those beyond what the depth can index, because
        // the pixels come after them.
        bits = info + f.tableOffset + tableBytes;
        bitsSize = infoSize - f.tableOffset - tableBytes;
    }
    // Run-length data leaves before the size test below, since its length says nothing about the
    // number of rows.
    if (f.compression == BI_RLE8 || f.compression == BI_RLE4) return PackRunLengthDib(info, f, bits, bitsSize);

    const uint64_t height = static_cast<uint64_t>(f.height);
    const uint64_t inRow = DibRowBytes(static_cast<uint64_t>(f.width), f.bits);
    // The input must hold every row in full, padding included: a 3 by 2 picture at 24 bits needs
    // 12 * 2 = 24 bytes.
    if (inRow * height > bitsSize) return nullptr;
    const bool indexed = f.bits <= 8;
    const int outBits = indexed ? static_cast<int>(f.bits) : 24;
    // Entries that no pixel can name are dropped; an 8-bit table claiming 300 keeps 256. Deeper
    // pictures lose their table altogether.
    const size_t outEntries = indexed ? std::min<size_t>(f.tableEntries, size_t(1) << f.bits) : 0;
    const uint64_t outRow = DibRowBytes(static_cast<uint64_t>(f.width), static_cast<uint32_t>(outBits));
    HGLOBAL block = NewDibBlock(40 + outEntries * 4 + outRow * height);
    if (!block) return nullptr;
    uint8_t* out = StartPackedDib(block, f, outBits, outEntries);
    if (!out) {
        GlobalFree(block);
        return nullptr;
    }
    for (size_t i = 0; i < outEntries; ++i) {
        const uint8_t* e = info + f.tableOffset + i * f.entrySize;
        // Copies blue, green and red only. The step is three or four bytes in the source but four
        // in the output, and the reserved byte stays zero.
        std::memcpy(out + 40 + i * 4, e, 3);
    }
    uint8_t* pixels = out + 40 + outEntries * 4;
    int shift[3], width[3];
    for (int i = 0; i < 3; ++i) DibMaskShape(f.masks[i], &shift[i], &width[i]);
    const size_t w = static_cast<size_t>(f.width);
    for (uint64_t y = 0; y < height; ++y) {
        // Output rows run bottom-up.
        const uint64_t srcRow = f.topDown ? height - 1 - y : y;
        const uint8_t* src = bits + srcRow * inRow;
        uint8_t* dst = pixels + y * outRow;
        // These depths are unchanged in the output, so inRow equals outRow and the whole row can
        // be copied, padding included.
        if (indexed || f.bits == 24) {
            std::memcpy(dst, src, static_cast<size_t>(inRow));
            continue;
        }
        for (size_t x = 0; x < w; ++x) {
            const uint32_t px = f.bits == 16 ? DibU16(src + 2 * x) : DibU32(src + 4 * x);
            // The masks run red to blue but the output bytes run blue to red, hence the reversed
            // indices.
            dst[3 * x + 0] = DibMaskValue(px, f.masks[2], shift[2], width[2]);
            dst[3 * x + 1] = DibMaskValue(px, f.masks[1], shift[1], width[1]);
            dst[3 * x + 2] = DibMaskValue(px, f.masks[0], shift[0], width[0]);
        }
    }
    GlobalUnlock(block);
    return block;
}

// Copies the resource bytes as they are, without checking that they form a bitmap. The size must
// not exceed the resource's, and the resource handle stays with the caller.
HGLOBAL CopyResourceToGlobal(HGLOBAL resource, DWORD size) {
    if (!resource) return nullptr;
    const void* data = LockResource(resource);
    if (!data) return nullptr;
    // A movable allocation of zero bytes gives a discarded block that can't be locked, so an empty
    // resource gets one byte.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, size ? size : 1);
    if (!block) return nullptr;
    void* out = GlobalLock(block);
    if (out && size) std::memcpy(out, data, size);
    GlobalUnlock(block);
    return block;
}

// Returns 1 only if all count bytes arrive. A short piece or a read error fails the whole call,
// and the file position and buffer are then partly advanced.
int ReadBytes(HFILE file, void* buffer, uint32_t count) {
    auto* p = static_cast<uint8_t*>(buffer);
    while (count > 0) {
        const UINT piece = std::min<uint32_t>(count, 32767);
        const UINT got = _lread(file, p, piece);
        if (got != piece) return 0;
        p += piece;
        count -= piece;
    }
    return 1;
}

HGLOBAL ReadDIBFromBytes(const void* data, size_t size) {
    const auto* file = static_cast<const uint8_t*>(data);
    if (!file || size < 14 + 12 || DibU16(file) != kBmpSignature) return nullptr;
    const uint32_t fileSize = DibU32(file + 2);
    const uint32_t bitsOffset = DibU32(file + 10);
    // The size stated in the file must lie within the data. Anything after it is ignored, and the
    // minimum of 26 guarantees a complete core header in the body.
    if (fileSize < 14 + 12 || fileSize > size) return nullptr;
    const uint8_t* body = file + 14;
    const size_t bodySize = fileSize - 14;
    // The pixels start where the file header says, when that lies past the
    // bitmap header; otherwise right after the colour table.
    const uint32_t headerSize = DibU32(body);
    if (bitsOffset >= 14 + uint64_t(headerSize) && bitsOffset < fileSize)
        return PackDib(body, bitsOffset - 14, file + bitsOffset, fileSize - bitsOffset);
    return PackDib(body, bodySize, nullptr, 0);
}

// Reads from the current position, which must be at the file header, and leaves the file open for
// the caller.
HGLOBAL ReadDIBFromFile(HFILE file) {
    uint8_t fileHeader[14];
    if (!ReadBytes(file, fileHeader, sizeof fileHeader)) return nullptr;
    if (DibU16(fileHeader) != kBmpSignature) return nullptr;
    const uint32_t fileSize = DibU32(fileHeader + 2);
    // Limits the claimed size before memory is reserved for it; the lower bound also keeps the
    // subtraction from wrapping.
    if (fileSize < 14 + 12 || fileSize - 14 > kMaxPictureBytes + 4096) return nullptr;
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(fileSize);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // The header already read goes back in front, because ReadDIBFromBytes expects the complete
    // file image.
    std::memcpy(bytes.data(), fileHeader, sizeof fileHeader);
    if (!ReadBytes(file, bytes.data() + 14, fileSize - 14)) return nullptr;
    return ReadDIBFromBytes(bytes.data(), bytes.size());
}

HGLOBAL ReadDIBFile(const char* path) {
    if (!path) return nullptr;
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    HGLOBAL dib = nullptr;
    HFILE file = _lopen(path, OF_READ);
    if (file != HFILE_ERROR) {
        dib = ReadDIBFromFile(file);
        _lclose(file);
    }
    // SetCursor returns null when no cursor was shown before; the arrow then replaces the
    // hourglass.
    SetCursor(old ? old : LoadCursor(nullptr, IDC_ARROW));
    return dib;
}

int32_t DIBWidth(const void* dib) {
    if (IsCoreHeader(dib)) return static_cast<const BITMAPCOREHEADER*>(dib)->bcWidth;
    return static_cast<const BITMAPINFOHEADER*>(dib)->biWidth;
}

// The sign is passed through, so a top-down DIB gives a negative height. Blocks made by PackDib
// have a positive one.
int32_t DIBHeight(const void* dib) {
    if (IsCoreHeader(dib)) return static_cast<const BITMAPCOREHEADER*>(dib)->bcHeight;
    return static_cast<const BITMAPINFOHEADER*>(dib)->biHeight;
}

uint16_t DIBNumColors(const void* dib) {
    unsigned bits;
    if (IsCoreHeader(dib)) {
        bits = static_cast<const BITMAPCOREHEADER*>(dib)->bcBitCount;
    } else {
        const auto* h = static_cast<const BITMAPINFOHEADER*>(dib);
        // A stated count wins over the depth: an 8-bit DIB with biClrUsed 16 has 16 colours, not
        // 256.
        if (h->biClrUsed != 0) return static_cast<uint16_t>(h->biClrUsed);
        bits = h->biBitCount;
    }
    switch (bits) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

uint16_t PaletteSize(const void* dib) {
    return static_cast<uint16_t>(DIBNumColors(dib) * (IsCoreHeader(dib) ? sizeof(RGBTRIPLE) : sizeof(RGBQUAD)));
}

// Adds the header size and the table size, so a 40-byte header with 16 entries puts the pixels at
// 40 + 64 = 104. No room is counted for colour masks, which the BI_RGB blocks built here don't
// have.
uint8_t* FindDIBBits(void* dib) {
    return static_cast<uint8_t*>(dib) + *static_cast<DWORD*>(dib) + PaletteSize(dib);
}

// Returns null for a DIB without a colour table. The palette is a separate GDI object for the
// caller to delete; the DIB itself is only read.
HPALETTE CreateDIBPalette(HGLOBAL dib) {
    if (!dib) return nullptr;
    auto* p = static_cast<uint8_t*>(GlobalLock(dib));
    if (!p) return nullptr;
    HPALETTE palette = nullptr;
    const uint16_t n = DIBNumColors(p);
    const size_t need = *reinterpret_cast<DWORD*>(p) + size_t(PaletteSize(p));
    if (n != 0 && need <= GlobalSize(dib)) {
        const bool core = IsCoreHeader(p);
        const uint8_t* table = p + *reinterpret_cast<DWORD*>(p);
        std::vector<uint8_t> storage(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY));
        auto* lp = reinterpret_cast<LOGPALETTE*>(storage.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = n;
        for (unsigned i = 0; i < n; ++i) {
            const uint8_t* e = table + i * (core ? 3 : 4);
            // Table entries are stored blue, green, red, while PALETTEENTRY starts with red.
            lp->palPalEntry[i] = PALETTEENTRY{e[2], e[1], e[0], 0};
        }
        palette = CreatePalette(lp);
    }
    GlobalUnlock(dib);
    return palette;
}

void InitBitmapInfoHeader(BITMAPINFOHEADER* header, int32_t width, int32_t height, int bitsPerPixel) {
    std::memset(header, 0, sizeof *header);
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    // Depths are rounded up to one of four, so 16 and 32 both become 24. The size below uses the
    // rounded depth.
    header->biBitCount = bitsPerPixel <= 1 ? 1 : bitsPerPixel <= 4 ? 4 : bitsPerPixel <= 8 ? 8 : 24;
    const int64_t row = (int64_t(width) * header->biBitCount + 31) / 32 * 4;
    header->biSizeImage = static_cast<DWORD>(row * height);
}

// Neither the bitmap nor the palette changes hands. The optional palette is selected into the
// screen context for the conversion and put back before the context is released.
HGLOBAL BitmapToDIB(HBITMAP bitmap, HPALETTE palette) {
    if (!bitmap) return nullptr;
    BITMAP bm{};
    if (!GetObject(bitmap, sizeof bm, &bm)) return nullptr;
    if (!PictureSizeAllowed(bm.bmWidth, bm.bmHeight, 24)) return nullptr;
    BITMAPINFOHEADER header;
    InitBitmapInfoHeader(&header, bm.bmWidth, bm.bmHeight, bm.bmPlanes * bm.bmBitsPixel);
    const size_t tableBytes = PaletteSize(&header);
    HGLOBAL block = NewDibBlock(sizeof header + tableBytes + uint64_t(header.biSizeImage));
    if (!block) return nullptr;
    auto* out = static_cast<uint8_t*>(GlobalLock(block));
    std::memcpy(out, &header, sizeof header);
    HDC screen = GetDC(nullptr);
    HPALETTE oldPalette = nullptr;
    if (palette) {
        oldPalette = SelectPalette(screen, palette, FALSE);
        RealizePalette(screen);
    }
    const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight), out + sizeof header + tableBytes,
                               reinterpret_cast<BITMAPINFO*>(out), DIB_RGB_COLORS);
    if (palette) SelectPalette(screen, oldPalette, FALSE);
    ReleaseDC(nullptr, screen);
    // GetDIBits may fill in the header; the block keeps its own.
    std::memcpy(out, &header, sizeof header);
    GlobalUnlock(block);
    // Zero means that GetDIBits copied no rows, so the block is freed instead of being returned as
    // a black picture.
    if (rows == 0) {
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

void DrawDIB(HDC dc, const RECT* target, HGLOBAL dib, const RECT* source, int realise) {
    if (!dc || !target || !dib || !source) return;
    void* p = GlobalLock(dib);
    if (!p) return;
    // Realises whatever palette the caller has already selected into dc; this function selects
    // none.
    if (realise) RealizePalette(dc);
    // Shrinking drops surplus rows and columns instead of combining them, and the mode stays set
    // on dc afterwards.
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, target->left, target->top, target->right - target->left, target->bottom - target->top,
                  source->left, source->top, source->right - source->left, source->bottom - source->top,
                  FindDIBBits(p), static_cast<BITMAPINFO*>(p), DIB_RGB_COLORS, SRCCOPY);
    GlobalUnlock(dib);
}
