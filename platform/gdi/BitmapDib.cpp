// Packed DIBs: reading their headers, decoding run-length pixels, and the
// conversions between DIBs and bitmaps behind SetDIBits, GetDIBits,
// CreateDIBitmap and bitmap resources.
#include <platform/gdi/Bitmap.h>
#include <platform/gdi/Palette.h>
#include <winbase.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace platform::gdi {
namespace {

// Header fields are copied out byte by byte because a packed DIB gives no alignment guarantee for
// them.
template <class T>
T Read(const BYTE* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A depth of 0 is refused too, so GetDIBitsFromBitmap has to treat its "describe the bitmap"
// request before it asks here.
bool ValidDepth(int bpp) { return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32; }

// The bytes the uncompressed pixels of a layout occupy, or none when the
// size does not fit.
bool ImageBytes(const DibLayout& layout, std::size_t& bytes) {
    // Both factors are widened to 64 bits before the multiplication, so the product cannot wrap
    // and slip under the limit below. Callers make sure the height is positive first.
    std::uint64_t total = static_cast<std::uint64_t>(layout.StrideBytes()) * static_cast<std::uint64_t>(layout.height);
    if (total > static_cast<std::uint64_t>(std::numeric_limits<LONG>::max())) return false;
    bytes = static_cast<std::size_t>(total);
    return true;
}

// Copies the DIB's rows into the bitmap, top-left aligned; returns the
// number of scans the DIB gave.
int CopyDibToBitmap(BitmapObject& bitmap, const DibPixels& dib, UINT start, UINT lines) {
    PixelBuffer dst = bitmap.Pixels();
    const PixelBuffer& format = dib.Format();
    // With equal formats the stored values are copied as they are. Otherwise each one goes through
    // a colour and is matched to the bitmap's format.
    const bool raw = format.SameFormat(dst);
    const int width = std::min(dib.Width(), dst.Width());
    const int rows = std::min(dib.Height(), dst.Height());
    for (int row = 0; row < rows; ++row) {
        // Rows outside the supplied scans, and pixels a run-length picture jumped over, leave the
        // bitmap's old contents in place.
        if (!dib.HasRow(row)) continue;
        for (int x = 0; x < width; ++x) {
            if (!dib.Covered(x, row)) continue;
            DWORD value = dib.RawAt(x, row);
            dst.SetRaw(x, row, raw ? value : dst.RawFromColor(format.ColorFromRaw(value)));
        }
    }
    if (start >= static_cast<UINT>(dib.Height())) return 0;
    return static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(dib.Height()) - start));
}

// Passes a huge length so that the size checks in ParseDibHeader succeed. The caller must really
// own the memory that the header, masks and colour table claim.
bool ParseForCall(const BITMAPINFO* info, UINT usage, const std::vector<PALETTEENTRY>* palette, DibLayout& layout) {
    // The caller's BITMAPINFO carries no size: the header says how long it is.
    return info != nullptr && ParseDibHeader(info, std::numeric_limits<std::size_t>::max() / 2, usage, palette, layout);
}

// The length of run-length data can't be worked out from the dimensions, so the header's own image
// size is used. Uncompressed data is the stride times the scans passed, capped at the picture's
// height.
std::size_t BitsSizeForCall(const DibLayout& layout, UINT lines) {
    if (layout.compression == BI_RLE8 || layout.compression == BI_RLE4) return layout.sizeImage;
    return layout.StrideBytes() * std::min<UINT>(lines, static_cast<UINT>(layout.height));
}

}  // namespace

// Gives 2, 16 or 256 entries for depths 1, 4 and 8, and an empty table for other depths. RGBQUAD
// stores blue first, hence the swapped order in the helper.
std::vector<RGBQUAD> StandardColorTable(int bitsPerPixel) {
    auto quad = [](BYTE r, BYTE g, BYTE b) { return RGBQUAD{b, g, r, 0}; };
    switch (bitsPerPixel) {
    case 1: return {quad(0, 0, 0), quad(255, 255, 255)};
    case 4:
        return {quad(0, 0, 0),       quad(128, 0, 0),   quad(0, 128, 0),   quad(128, 128, 0),
                quad(0, 0, 128),     quad(128, 0, 128), quad(0, 128, 128), quad(192, 192, 192),
                quad(128, 128, 128), quad(255, 0, 0),   quad(0, 255, 0),   quad(255, 255, 0),
                quad(0, 0, 255),     quad(255, 0, 255), quad(0, 255, 255), quad(255, 255, 255)};
    case 8: {
        std::vector<RGBQUAD> table;
        for (const PALETTEENTRY& e : HalftonePaletteEntries()) table.push_back(quad(e.peRed, e.peGreen, e.peBlue));
        return table;
    }
    default: return {};
    }
}

// Validates a header and fills `out` with the layout, the resolved colour table and the offset of
// the pixels in a packed DIB. `available` counts bytes from `info`, and each read is preceded by a
// check against it. On failure `out` may be half filled and must not be used.
bool ParseDibHeader(const void* info, std::size_t available, UINT usage, const std::vector<PALETTEENTRY>* palette,
                    DibLayout& out) {
    out = DibLayout{};
    if (info == nullptr || available < 4 || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) return false;
    // Palette indices can't be resolved without a palette. With DIB_RGB_COLORS the palette may be
    // null, as BitmapFromPackedDib passes it.
    if (usage == DIB_PAL_COLORS && palette == nullptr) return false;
    const BYTE* p = static_cast<const BYTE*>(info);
    const DWORD headerSize = Read<DWORD>(p);
    bool core = false;
    std::size_t offset = 0;
    if (headerSize == sizeof(BITMAPCOREHEADER)) {
        if (available < headerSize) return false;
        core = true;
        // The core header stores its sizes as unsigned 16-bit words, so such a DIB is never
        // top-down and keeps the default compression.
        out.width = Read<WORD>(p + 4);
        out.height = Read<WORD>(p + 6);
        if (Read<WORD>(p + 8) != 1) return false;
        out.bitsPerPixel = Read<WORD>(p + 10);
        offset = headerSize;
    } else if (headerSize >= sizeof(BITMAPINFOHEADER) && headerSize <= sizeof(BITMAPV5HEADER)) {
        if (available < headerSize) return false;
        BITMAPINFOHEADER h;
        std::memcpy(&h, p, sizeof h);
        // The smallest LONG is refused because its negation, needed for the height of a top-down
        // picture, doesn't fit in a LONG.
        if (h.biPlanes != 1 || h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == std::numeric_limits<LONG>::min())
            return false;
        out.width = h.biWidth;
        out.topDown = h.biHeight < 0;
        out.height = out.topDown ? -h.biHeight : h.biHeight;
        out.bitsPerPixel = h.biBitCount;
        out.compression = h.biCompression;
        out.sizeImage = h.biSizeImage;
        offset = headerSize;
        if (out.compression == BI_BITFIELDS) {
            // Masks follow a plain info header and sit inside the longer ones.
            std::size_t at = headerSize >= sizeof(BITMAPINFOHEADER) + 12 ? sizeof(BITMAPINFOHEADER) : headerSize;
            if (available < at + 12) return false;
            for (int i = 0; i < 3; ++i) out.masks[i] = Read<DWORD>(p + at + 4 * i);
            out.hasMasks = true;
            // Masks behind the header push the colour table back by 12 bytes. A 40-byte header
            // gives offset 52, while a 108-byte header holds its masks at byte 40 and the offset
            // stays 108.
            if (at == headerSize) offset += 12;
        }
        if (h.biClrUsed > 0) {
            // A table can't have more entries than the depth can index: 17 colours at 4 bits fail.
            // The second limit covers the deeper formats and bounds the allocation made before the
            // table's length is checked.
            if (out.bitsPerPixel <= 8 && h.biClrUsed > (1u << out.bitsPerPixel)) return false;
            if (h.biClrUsed > 65536) return false;
        }
        out.colors.resize(h.biClrUsed);  // sized again below for indexed depths
    } else {
        return false;
    }
    if (out.width <= 0 || out.height <= 0 || !ValidDepth(out.bitsPerPixel)) return false;
    switch (out.compression) {
    case BI_RGB: break;
    case BI_RLE8:
        // Run-length data must match its depth and be bottom-up, which the decoder in
        // DibPixels::Open relies on when it starts at the last row.
        if (out.bitsPerPixel != 8 || out.topDown) return false;
        break;
    case BI_RLE4:
        if (out.bitsPerPixel != 4 || out.topDown) return false;
        break;
    case BI_BITFIELDS:
        if (out.bitsPerPixel != 16 && out.bitsPerPixel != 32) return false;
        break;
    default: return false;
    }
    // For indexed depths a count of zero stands for the full table, so 8 bits give 256 entries.
    std::size_t entries = out.colors.size();
    if (out.bitsPerPixel <= 8 && entries == 0) entries = std::size_t{1} << out.bitsPerPixel;
    // An entry is a 16-bit palette index, a three-byte colour after a core header, or a four-byte
    // RGBQUAD.
    const std::size_t entryBytes = usage == DIB_PAL_COLORS ? 2 : (core ? 3 : 4);
    // The subtraction can't wrap: the header, and any masks after it, have already been checked to
    // lie within `available`.
    if (available - offset < entries * entryBytes) return false;
    out.colors.assign(entries, RGBQUAD{0, 0, 0, 0});
    for (std::size_t i = 0; i < entries; ++i) {
        const BYTE* e = p + offset + i * entryBytes;
        if (usage == DIB_PAL_COLORS) {
            WORD index = Read<WORD>(e);
            // An index past the end of the palette isn't an error; its entry keeps the black set
            // above.
            if (index < palette->size()) {
                const PALETTEENTRY& pe = (*palette)[index];
                out.colors[i] = RGBQUAD{pe.peBlue, pe.peGreen, pe.peRed, 0};
            }
        } else {
            // Both the three-byte and the four-byte form start with blue, green, red. The fourth
            // byte is ignored.
            out.colors[i] = RGBQUAD{e[0], e[1], e[2], 0};
        }
    }
    // Colour tables of the deeper formats are only an optimisation hint.
    if (out.bitsPerPixel > 8) out.colors.clear();
    // The table's bytes count even when its colours were just dropped, because the pixels still
    // follow it. A 24-bit DIB with a 40-byte header and two colours has its pixels at 48.
    out.headerBytes = offset + entries * entryBytes;
    std::size_t bytes;
    // The uncompressed size is checked for run-length pictures as well, since they are decoded
    // into a buffer of full size.
    return ImageBytes(out, bytes);
}

// Makes the scans from `start` on readable through HasRow, Covered and RawAt, and must succeed
// before those are used. Uncompressed bits are viewed in place, so they have to stay alive as long
// as this object is read. Run-length bits are decoded into a buffer of its own. Scans are counted
// in storage order.
bool DibPixels::Open(const DibLayout& layout, const void* bits, std::size_t bitsSize, UINT start, UINT lines) {
    layout_ = layout;
    compressed_ = layout.compression == BI_RLE8 || layout.compression == BI_RLE4;
    const UINT height = static_cast<UINT>(layout.height);
    start_ = start;
    // A start past the picture gives zero lines here instead of a wrapped subtraction.
    lines_ = start >= height ? 0 : std::min(lines, height - start);
    if (bits == nullptr || lines_ == 0) return false;
    const int colorCount = static_cast<int>(layout.colors.size());
    const DWORD* masks = layout.hasMasks ? layout.masks : nullptr;
    if (!compressed_) {
        const std::size_t stride = layout.StrideBytes();
        // Only scans that `bitsSize` holds completely are used: 250 bytes at a stride of 100 give
        // two. A stored DIB that is cut short therefore still yields its first scans.
        lines_ = std::min<UINT>(lines_, static_cast<UINT>(bitsSize / stride));
        if (lines_ == 0) return false;
        // The view lies over the scans in storage order, with scan `start` as its row 0 whatever
        // the picture's direction. ViewRow does the turning. The cast serves the constructor; the
        // caller's bits are not written here.
        view_ = PixelBuffer(const_cast<void*>(bits), layout.width, static_cast<int>(lines_), layout.bitsPerPixel, true,
                            layout.colors.data(), colorCount, masks);
        return view_.IsValid();
    }

    // The decoded buffer covers the whole picture with row 0 at the top, unlike the view above,
    // which starts at `start_`.
    decoded_ = OwnedPixels(layout.width, layout.height, layout.bitsPerPixel, layout.colors.data(), colorCount);
    PixelBuffer& out = decoded_.View();
    // One flag per pixel records what the data really set, so that jumped-over pixels can be told
    // from pixels of value 0.
    coverage_.assign(static_cast<std::size_t>(layout.width) * layout.height, 0);
    const BYTE* d = static_cast<const BYTE*>(bits);
    const bool rle4 = layout.compression == BI_RLE4;
    auto put = [&](int x, int y, DWORD v) {
        // Runs and jumps can lead outside the picture. Such pixels are dropped while the caller's
        // x keeps advancing, so nothing wraps into the next row.
        if (x < 0 || x >= layout.width || y < 0 || y >= layout.height) return;
        out.SetRaw(x, y, v);
        coverage_[static_cast<std::size_t>(y) * layout.width + x] = 1;
    };
    // Run-length pictures run bottom-up: the first line decoded is the last row.
    int x = 0, y = layout.height - 1;
    std::size_t i = 0;
    // Commands are read in byte pairs. Decoding also ends once y has moved above the top row.
    while (i + 1 < bitsSize && y >= 0) {
        const BYTE count = d[i], value = d[i + 1];
        i += 2;
        if (count > 0) {
            for (int k = 0; k < count; ++k, ++x) {
                // At 4 bits the value byte holds two pixels used in turn, high half first: count 5
                // with value 0x12 gives 1, 2, 1, 2, 1.
                DWORD v = rle4 ? ((k & 1) ? (value & 0x0Fu) : (value >> 4)) : value;
                put(x, y, v);
            }
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            --y;
        } else if (value == 1) {  // end of picture
            break;
        } else if (value == 2) {  // move right and up
            if (i + 1 >= bitsSize) break;
            // Rows are numbered from the top, so moving up subtracts. The pixels passed over stay
            // uncovered, and the destination shows through them.
            x += d[i];
            y -= d[i + 1];
            i += 2;
        } else {  // a literal run, padded to a 16-bit boundary
            // Five 4-bit pixels take 3 bytes and are followed by one of padding, so i moves on by
            // 4 below.
            const std::size_t bytes = rle4 ? (value + 1u) / 2u : value;
            // A literal run that is cut off ends the decoding before anything is read past the
            // data; what was drawn so far is kept.
            if (i + bytes > bitsSize) break;
            for (int k = 0; k < value; ++k, ++x) {
                DWORD v = rle4 ? ((k & 1) ? (d[i + k / 2] & 0x0Fu) : (d[i + k / 2] >> 4)) : d[i + k];
                put(x, y, v);
            }
            i += (bytes + 1) & ~std::size_t{1};
        }
    }
    // Data that stops early still counts as opened. Covered tells which pixels it reached.
    return true;
}

// Takes a picture row counted from the top. In a bottom-up DIB of height 10 with start 2 and three
// lines, scans 2 to 4 are rows 7, 6 and 5.
bool DibPixels::HasRow(int row) const {
    if (row < 0 || row >= layout_.height) return false;
    UINT scan = static_cast<UINT>(layout_.topDown ? row : layout_.height - 1 - row);
    // Subtracting after the first test avoids the overflow that `start_ + lines_` could suffer.
    return scan >= start_ && scan - start_ < lines_;
}

// Valid only for rows HasRow accepts; for others the unsigned subtraction could wrap or point past
// the view.
int DibPixels::ViewRow(int row) const {
    if (compressed_) return row;
    UINT scan = static_cast<UINT>(layout_.topDown ? row : layout_.height - 1 - row);
    return static_cast<int>(scan - start_);
}

// Does no range check of its own: x and row must lie inside the picture.
bool DibPixels::Covered(int x, int row) const {
    return !compressed_ || coverage_[static_cast<std::size_t>(row) * layout_.width + x] != 0;
}

// Callers ask HasRow and then Covered before they read a value here.
DWORD DibPixels::RawAt(int x, int row) const { return Format().GetRaw(x, ViewRow(row)); }

// Parses the header, opens the given scans and copies them, returning the number of scans. A bad
// header or null bits set the last error; a failure to open the scans returns 0 without setting it
// here.
int SetDIBitsToBitmap(BitmapObject& bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
                      UINT usage, const std::vector<PALETTEENTRY>* palette) {
    DibLayout layout;
    if (bits == nullptr || !ParseForCall(info, usage, palette, layout)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    DibPixels dib;
    if (!dib.Open(layout, bits, BitsSizeForCall(layout, lines), start, lines))
        return 0;
    return CopyDibToBitmap(bitmap, dib, start, lines);
}

// Serves three requests. A zero biBitCount asks for a description of the bitmap, null bits ask for
// the header's size and the colour table or masks, and otherwise the scans are converted as well.
// The caller's header chooses the output format, so `info` is both read and written.
int GetDIBitsFromBitmap(BitmapObject& bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage,
                        const std::vector<PALETTEENTRY>* palette) {
    if (info == nullptr || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) ||
        (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS) || (usage == DIB_PAL_COLORS && palette == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    BITMAPINFOHEADER& h = info->bmiHeader;
    PixelBuffer source = bitmap.Pixels();
    const int stride = bitmap.Stride();
    if (h.biBitCount == 0) {
        // Describe the bitmap itself.
        if (bits != nullptr) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        h.biWidth = bitmap.Width();
        h.biHeight = bitmap.Height();
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(bitmap.BitsPerPixel());
        // Masks are reported only for 16 and 32-bit DIB sections whose layout isn't the default
        // one. At 16 bits the default is five bits per channel, as tested here.
        const bool masked = bitmap.IsDibSection() && (bitmap.BitsPerPixel() == 16 || bitmap.BitsPerPixel() == 32) &&
                            !source.IsDefault32() &&
                            !(bitmap.BitsPerPixel() == 16 && source.RedMask() == 0x7C00 &&
                              source.GreenMask() == 0x03E0 && source.BlueMask() == 0x001F);
        h.biCompression = masked ? BI_BITFIELDS : BI_RGB;
        h.biSizeImage = static_cast<DWORD>(stride) * static_cast<DWORD>(bitmap.Height());
        h.biXPelsPerMeter = 0;
        h.biYPelsPerMeter = 0;
        h.biClrUsed = 0;
        h.biClrImportant = 0;
        return bitmap.Height();
    }

    DibLayout layout;
    // From here on the dimensions are those the caller asked for, which may differ from the
    // bitmap's own.
    layout.width = h.biWidth;
    layout.topDown = h.biHeight < 0;
    layout.height = layout.topDown ? -h.biHeight : h.biHeight;
    layout.bitsPerPixel = h.biBitCount;
    // Run-length output is refused, and bit fields are accepted only at 16 and 32 bits.
    if (h.biPlanes != 1 || layout.width <= 0 || layout.height <= 0 || !ValidDepth(layout.bitsPerPixel) ||
        (h.biCompression != BI_RGB &&
         !(h.biCompression == BI_BITFIELDS && (layout.bitsPerPixel == 16 || layout.bitsPerPixel == 32)))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::size_t imageBytes;
    if (!ImageBytes(layout, imageBytes)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // This is the size of the whole requested picture, even if fewer scans are fetched.
    h.biSizeImage = static_cast<DWORD>(imageBytes);

    // The colour table: the bitmap's own when it has one of this depth, the
    // DC's palette order with DIB_PAL_COLORS, a standard table otherwise.
    if (layout.bitsPerPixel <= 8) {
        // The full table is written, so the caller needs room for it behind the header: at 8 bits,
        // 256 RGBQUADs, or 256 words with DIB_PAL_COLORS.
        const std::size_t entries = std::size_t{1} << layout.bitsPerPixel;
        if (usage == DIB_PAL_COLORS) {
            layout.colors.assign(entries, RGBQUAD{0, 0, 0, 0});
            auto* indices = reinterpret_cast<WORD*>(info->bmiColors);
            for (std::size_t i = 0; i < entries; ++i) {
                if (i < palette->size())
                    layout.colors[i] = RGBQUAD{(*palette)[i].peBlue, (*palette)[i].peGreen, (*palette)[i].peRed, 0};
                // The caller gets indices counting up from 0, while layout.colors holds the
                // colours they stand for, so pixels can be matched against the palette.
                indices[i] = static_cast<WORD>(i);
            }
        } else {
            if (bitmap.IsDibSection() && bitmap.BitsPerPixel() == layout.bitsPerPixel)
                layout.colors = bitmap.ColorTable();
            else
                layout.colors = StandardColorTable(layout.bitsPerPixel);
            // A DIB section's table may be shorter than the depth allows; the missing entries
            // become black so that the copy below fills the full table.
            layout.colors.resize(entries, RGBQUAD{0, 0, 0, 0});
            std::copy(layout.colors.begin(), layout.colors.end(), info->bmiColors);
        }
        h.biClrUsed = 0;
    } else if (h.biCompression == BI_BITFIELDS) {
        // Bit-field output uses these fixed masks whatever masks the bitmap has. They are reported
        // where the colour table would be, and the pixels are converted to them if the formats
        // differ.
        static constexpr DWORD k565[3] = {0xF800, 0x07E0, 0x001F};
        static constexpr DWORD k888[3] = {0xFF0000, 0x00FF00, 0x0000FF};
        std::copy_n(layout.bitsPerPixel == 16 ? k565 : k888, 3, layout.masks);
        layout.hasMasks = true;
        std::memcpy(info->bmiColors, layout.masks, sizeof layout.masks);
    }
    // Comes after the header and table are filled in, because a call with null bits wants just
    // those.
    if (bits == nullptr) return bitmap.Height();

    const UINT height = static_cast<UINT>(layout.height);
    if (start >= height) return 0;
    const UINT count = std::min(lines, height - start);
    if (count == 0) return 0;
    // The buffer starts at the first requested scan, so its row m is scan start + m.
    PixelBuffer out(bits, layout.width, static_cast<int>(count), layout.bitsPerPixel, true, layout.colors.data(),
                    static_cast<int>(layout.colors.size()), layout.hasMasks ? layout.masks : nullptr);
    if (!out.IsValid()) return 0;
    const bool raw = out.SameFormat(source);
    const int width = std::min(layout.width, source.Width());
    for (UINT m = 0; m < count; ++m) {
        const UINT scan = start + m;
        // At height 10 and start 2, the first scan written is row 7 of a bottom-up picture and row
        // 2 of a top-down one.
        const int row = static_cast<int>(layout.topDown ? scan : height - 1 - scan);
        // Rows the bitmap doesn't have are left as they were in the caller's buffer, and so are
        // the columns beyond its width.
        if (row >= source.Height()) continue;
        for (int x = 0; x < width; ++x) {
            DWORD value = source.GetRaw(x, row);
            out.SetRaw(x, static_cast<int>(m), raw ? value : out.RawFromColor(source.ColorFromRaw(value)));
        }
    }
    return static_cast<int>(count);
}

// `header` gives the size of the new bitmap, while `info` describes the supplied pixels; the two
// may differ. Returns null on failure and leaves the last error to the caller.
std::shared_ptr<BitmapObject> CreateDIBitmapFrom(bool monochrome, const BITMAPINFOHEADER* header, DWORD init,
                                                 const void* bits, const BITMAPINFO* info, UINT usage,
                                                 const std::vector<PALETTEENTRY>* palette) {
    if (header == nullptr) return nullptr;
    int width, height;
    if (header->biSize == sizeof(BITMAPCOREHEADER)) {
        const BYTE* p = reinterpret_cast<const BYTE*>(header);
        width = Read<WORD>(p + 4);
        height = Read<WORD>(p + 6);
    } else if (header->biSize >= sizeof(BITMAPINFOHEADER)) {
        width = header->biWidth;
        height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    } else {
        return nullptr;
    }
    if (width <= 0 || height <= 0) return nullptr;
    auto bitmap = BitmapObject::CreateDevice(width, height, monochrome);
    if (!bitmap) return nullptr;
    // Without CBM_INIT the bits and `info` are ignored, so they may be null.
    if ((init & CBM_INIT) != 0) {
        if (bits == nullptr || info == nullptr) return nullptr;
        // Zero scans set means failure, and the new bitmap is released with its shared pointer.
        if (SetDIBitsToBitmap(*bitmap, 0, static_cast<UINT>(height), bits, info, usage, palette) == 0) return nullptr;
    }
    return bitmap;
}

std::shared_ptr<BitmapObject> BitmapFromPackedDib(const void* data, std::size_t size) {
    DibLayout layout;
    // The second test keeps the size of the pixel data, computed below by subtraction, from
    // wrapping.
    if (!ParseDibHeader(data, size, DIB_RGB_COLORS, nullptr, layout) || layout.headerBytes > size) return nullptr;
    // A 1-bit DIB becomes a monochrome bitmap. Other depths ask for a bitmap that isn't
    // monochrome, and the copy converts the pixels.
    auto bitmap = BitmapObject::CreateDevice(layout.width, layout.height, layout.bitsPerPixel == 1);
    if (!bitmap) return nullptr;
    DibPixels dib;
    const UINT height = static_cast<UINT>(layout.height);
    if (!dib.Open(layout, static_cast<const BYTE*>(data) + layout.headerBytes, size - layout.headerBytes, 0, height))
        return nullptr;
    CopyDibToBitmap(*bitmap, dib, 0, height);
    return bitmap;
}

}  // namespace platform::gdi

using namespace platform::gdi;

namespace {

// The device context's palette, for DIB_PAL_COLORS; false (with
// ERROR_INVALID_HANDLE) when `hdc` names no device context.
bool DeviceContextPalette(HDC hdc, bool* monochrome, std::vector<PALETTEENTRY>& entries) {
    DeviceContextHooks hooks = GetDeviceContextHooks();
    bool mono = false;
    // A missing hook is treated like an unknown device context.
    if (!hooks.describe || !hooks.describe(hdc, &mono)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    if (monochrome) *monochrome = mono;
    HPALETTE hpal = hooks.palette ? hooks.palette(hdc) : nullptr;
    // A context without a palette uses the default one, and a handle that can't be resolved falls
    // back to the default entries. The caller thus gets a palette for each valid context.
    auto palette = hpal ? LookupGdiObjectAs<PaletteObject>(hpal) : DefaultPalette();
    entries = palette ? palette->Entries() : DefaultPaletteEntries();
    return true;
}

}  // namespace

// The device context is checked before the bitmap, even when `usage` needs no palette.
extern "C" int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi,
                                UINT usage) {
    std::vector<PALETTEENTRY> palette;
    if (!DeviceContextPalette(hdc, nullptr, palette)) return 0;
    auto bitmap = LookupBitmap(hbm);
    if (!bitmap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return GetDIBitsFromBitmap(*bitmap, start, cLines, lpvBits, lpbmi, usage, &palette);
}

extern "C" int WINAPI SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits,
                                const BITMAPINFO* lpbmi, UINT ColorUse) {
    std::vector<PALETTEENTRY> palette;
    if (!DeviceContextPalette(hdc, nullptr, palette)) return 0;
    auto bitmap = LookupBitmap(hbm);
    if (!bitmap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return SetDIBitsToBitmap(*bitmap, start, cLines, lpBits, lpbmi, ColorUse, &palette);
}

extern "C" HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit, const void* pjBits,
                                         const BITMAPINFO* pbmi, UINT iUsage) {
    std::vector<PALETTEENTRY> palette;
    bool mono = false;
    if (!DeviceContextPalette(hdc, &mono, palette)) return nullptr;
    auto bitmap = CreateDIBitmapFrom(mono, pbmih, flInit, pjBits, pbmi, iUsage, &palette);
    // Whatever made the creation fail, the caller sees this one error code.
    if (!bitmap) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The handle table takes over the bitmap; from here it is reached through the returned handle.
    return InsertGdiObjectAs<HBITMAP>(std::move(bitmap));
}
