/*
 * Decodes the first image of a GIF into bottom-up, 8-bit rows and turns those into a screen
 * bitmap. ReadFile loads the bytes and hands them to ReadMemory, which runs Decode and then
 * MakeBitmap. Decode walks the blocks with a bounds-checked cursor, picks a colour table and
 * expands the LZW codes into the object's public fields. MakeBitmap and CreatePalette read those
 * fields, so they depend on a Decode that succeeded.
 */
#include "formats/GifReader.h"

#include "formats/Dib.h"
#include "formats/PictFiles.h"

#include <cstring>
#include <new>

namespace {

// Reading position over the file's bytes; every read is bounds-checked.
struct GifCursor {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;

    bool Take(size_t n, const uint8_t** out) {
        // Because pos never passes size, the subtraction cannot wrap, whereas pos + n could
        // overflow for a large n.
        if (n > size - pos) return false;
        *out = data + pos;
        pos += n;
        return true;
    }
    // End of data gives -1, which keeps it apart from a real zero byte such as a sub-block
    // terminator.
    int Byte() { return pos < size ? data[pos++] : -1; }
};

uint16_t GifU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Skips the sub-blocks of an extension up to its zero-length terminator.
bool GifSkipSubBlocks(GifCursor& c) {
    for (;;) {
        const int length = c.Byte();
        if (length < 0) return false;
        if (length == 0) return true;
        const uint8_t* skipped;
        if (!c.Take(static_cast<size_t>(length), &skipped)) return false;
    }
}

bool GifReadTable(GifCursor& c, int packed, RGBQUAD* table, int32_t* count) {
    // The low three bits give the size as a power of two: 0 means 2 entries and 7 means 256, so
    // the caller's table needs room for 256.
    const int n = 1 << ((packed & 7) + 1);
    const uint8_t* rgb;
    if (!c.Take(size_t(n) * 3, &rgb)) return false;
    // The file stores red, green, blue, while RGBQUAD begins with blue.
    for (int i = 0; i < n; ++i) table[i] = RGBQUAD{rgb[3 * i + 2], rgb[3 * i + 1], rgb[3 * i], 0};
    *count = n;
    return true;
}

// The image rows in the order the data brings them: top to bottom, or in
// the four passes of an interlaced image (every 8th row from 0, every 8th
// from 4, every 4th from 2, every 2nd from 1).
std::vector<int32_t> GifRowOrder(int32_t height, bool interlaced) {
    std::vector<int32_t> rows;
    rows.reserve(static_cast<size_t>(height));
    if (!interlaced) {
        for (int32_t r = 0; r < height; ++r) rows.push_back(r);
        return rows;
    }
    static const int kStart[4] = {0, 4, 2, 1};
    static const int kStep[4] = {8, 8, 4, 2};
    // The passes cover each row once. A height of 10 gives 0, 8, then 4, then 2, 6, then 1, 3, 5,
    // 7, 9.
    for (int pass = 0; pass < 4; ++pass)
        for (int32_t r = kStart[pass]; r < height; r += kStep[pass]) rows.push_back(r);
    return rows;
}

}  // namespace

bool GIFREADER::Decode(const void* bytes, size_t size) {
    width = height = 0;
    tableSize = 0;
    pixels.clear();
    if (!bytes) return false;
    GifCursor c{static_cast<const uint8_t*>(bytes), size};
    const uint8_t* sig;
    const uint8_t* screen;
    if (!c.Take(6, &sig) || !c.Take(7, &screen)) return false;
    // Setting bit 0x20 makes the letters compare without regard to case; the three version bytes
    // are not checked.
    if ((sig[0] | 0x20) != 'g' || (sig[1] | 0x20) != 'i' || (sig[2] | 0x20) != 'f') return false;
    RGBQUAD global[256];
    int32_t globalSize = 0;
    if ((screen[4] & 0x80) && !GifReadTable(c, screen[4], global, &globalSize)) return false;

    // Extension blocks before the image are skipped.
    const uint8_t* desc = nullptr;
    for (;;) {
        const int introducer = c.Byte();
        if (introducer == 0x21) {
            if (c.Byte() < 0 || !GifSkipSubBlocks(c)) return false;
        } else if (introducer == ',') {
            if (!c.Take(9, &desc)) return false;
            break;
        } else {
            return false;  // the trailer, or damage, before any image
        }
    }
    const int32_t w = GifU16(desc + 4);
    const int32_t h = GifU16(desc + 6);
    const int packed = desc[8];
    interlaced = (packed & 0x40) != 0;
    if (packed & 0x80) {
        if (!GifReadTable(c, packed, table, &tableSize)) return false;
    } else if (globalSize > 0) {
        std::memcpy(table, global, sizeof global);
        tableSize = globalSize;
    } else {
        return false;  // no colour table at all
    }
    // Besides bounding the allocation, this guarantees at least one row and one column, which
    // order[0] and the column wrap in put rely on.
    if (!PictureSizeAllowed(w, h, 8)) return false;
    // Rows are padded to a multiple of 4 bytes, so a width of 5 takes 8.
    const uint64_t rowBytes = (uint64_t(w) + 3) / 4 * 4;

    const int minCodeSize = c.Byte();
    if (minCodeSize < 2 || minCodeSize > 9) return false;
    try {
        // Starting from zero means that pixels the data never reaches keep index 0.
        pixels.assign(static_cast<size_t>(rowBytes * uint64_t(h)), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }

    // LZW: strings are kept as {prefix code, last byte, first byte, length}.
    uint16_t prefix[4096];
    uint8_t suffix[4096];
    uint8_t first[4096];
    uint16_t length[4096];
    // One byte more than the number of codes leaves room for the extra byte of a string that is
    // not yet in the table.
    uint8_t stack[4097];
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    for (int i = 0; i < clear; ++i) {
        prefix[i] = 0;
        suffix[i] = first[i] = static_cast<uint8_t>(i);
        length[i] = 1;
    }
    int codeSize = minCodeSize + 1;
    int nextFree = clear + 2;
    int previous = -1;
    uint32_t bitBuffer = 0;
    int bitCount = 0;
    int blockLeft = 0;
    bool blocksEnded = false;

    const std::vector<int32_t> order = GifRowOrder(h, interlaced);
    size_t orderIndex = 0;
    int32_t row = order[0];
    int32_t x = 0;
    // Each finished row goes to buffer row height - 1 - row (bottom-up).
    auto put = [&](uint8_t value) {
        // After the last row, row is -1 and the surplus bytes of a string are dropped instead of
        // written outside the buffer.
        if (row < 0) return;
        pixels[static_cast<size_t>(h - 1 - row) * rowBytes + static_cast<size_t>(x)] = value;
        if (++x == w) {
            x = 0;
            row = ++orderIndex < order.size() ? order[orderIndex] : -1;
        }
    };

    while (row >= 0) {
        // Codes may straddle bytes and sub-blocks, so bits are gathered until one whole code is
        // present. At most 11 bits are left over, and another 8 still fit the buffer.
        while (bitCount < codeSize && !blocksEnded) {
            if (blockLeft == 0) {
                blockLeft = c.Byte();
                if (blockLeft <= 0) {
                    blocksEnded = true;
                    break;
                }
            }
            const int b = c.Byte();
            if (b < 0) {
                blocksEnded = true;
                break;
            }
            --blockLeft;
            bitBuffer |= uint32_t(b) << bitCount;
            bitCount += 8;
        }
        if (bitCount < codeSize) break;  // data ran out: the rest stays index 0
        // Codes are packed from the low bit up. At 3 bits, the byte 0x8C gives 4, then 1, and its
        // top two bits become the low bits of the next code.
        int code = static_cast<int>(bitBuffer & ((1u << codeSize) - 1));
        bitBuffer >>= codeSize;
        bitCount -= codeSize;

        if (code == clear) {
            codeSize = minCodeSize + 1;
            nextFree = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end) break;
        if (previous < 0) {
            // The first code after a clear is output as it stands, or as 0
            // when it names no string yet.
            const int root = code < clear ? code : 0;
            put(static_cast<uint8_t>(root));
            previous = root;
            continue;
        }
        const bool known = code < nextFree;
        // A code not yet in the table is the previous string followed by
        // that string's first byte.
        const uint8_t firstByte = known ? first[code] : first[previous];
        int n = 0;
        if (!known) stack[n++] = firstByte;
        // The chain runs from the last byte back to the first, so the stack reverses it; a length
        // of 1 marks the root.
        for (int k = known ? code : previous;; k = prefix[k]) {
            stack[n++] = suffix[k];
            if (length[k] == 1) break;
        }
        while (n > 0) put(stack[--n]);
        int added = -1;
        // Once all 4096 codes are taken, the table stays frozen and the width stays at 12 bits
        // until a clear code arrives.
        if (nextFree < 4096) {
            added = nextFree++;
            prefix[added] = static_cast<uint16_t>(previous);
            suffix[added] = firstByte;
            first[added] = first[previous];
            length[added] = static_cast<uint16_t>(length[previous] + 1);
            // The width grows as soon as the next free code would not fit. With a minimum size of
            // 2, adding code 7 makes nextFree 8 and moves from 3 to 4 bits.
            if (nextFree == (1 << codeSize) && codeSize < 12) ++codeSize;
        }
        previous = known ? code : added >= 0 ? added : previous;
    }
    // The size is set only on success, so a failed decode leaves width and height at 0. Data that
    // ends early still counts as success.
    width = w;
    height = h;
    return true;
}

HBITMAP GIFREADER::MakeBitmap() const {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } info;
    InitBitmapInfoHeader(&info.header, width, height, 8);
    info.header.biClrUsed = static_cast<DWORD>(tableSize);
    std::memcpy(info.colours, table, sizeof info.colours);
    HDC screen = GetDC(nullptr);
    HPALETTE palette = CreatePalette();
    HPALETTE old = nullptr;
    if (palette) {
        // The palette is realised before CreateDIBitmap so that the colours are matched against it
        // on a palette display.
        old = SelectPalette(screen, palette, FALSE);
        RealizePalette(screen);
    }
    HBITMAP bitmap = CreateDIBitmap(screen, &info.header, CBM_INIT, pixels.data(),
                                    reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    if (palette) {
        // The old palette goes back first, because a palette must not be deleted while it is
        // selected into a context.
        SelectPalette(screen, old, FALSE);
        DeleteObject(palette);
    }
    ReleaseDC(nullptr, screen);
    return bitmap;
}

HBITMAP GIFREADER::ReadMemory(const void* data, size_t size) {
    if (!Decode(data, size)) return nullptr;
    return MakeBitmap();
}

HBITMAP GIFREADER::ReadFile(const char* path) {
    // Clearing here keeps an unreadable file from leaving the previous picture's size and pixels
    // behind.
    width = height = tableSize = 0;
    pixels.clear();
    std::vector<uint8_t> bytes;
    if (!ReadPictureFileBytes(path, &bytes)) return nullptr;
    return ReadMemory(bytes.data(), bytes.size());
}

HPALETTE GIFREADER::CreatePalette() const {
    if (tableSize <= 0) return nullptr;
    // LOGPALETTE already contains one entry, so this holds one more than is used.
    std::vector<uint8_t> storage(sizeof(LOGPALETTE) + size_t(tableSize) * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(storage.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(tableSize);
    for (int i = 0; i < tableSize; ++i)
        lp->palPalEntry[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
    return ::CreatePalette(lp);
}
