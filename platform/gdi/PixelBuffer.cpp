// Reading and writing pixels in every DIB layout.
#include <platform/gdi/PixelBuffer.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace platform::gdi {
namespace {

// Translates between COLORREF colours and the raw pixel values of 1, 4, 8, 16, 24 and 32-bit
// pictures. The PixelBuffer constructor checks the format and prepares either a colour table or
// channel masks, on which the conversions then rely. GetRaw and SetRaw move the stored bits, while
// ColorFromRaw and RawFromColor give them meaning. Palette searches go through a small cache that
// belongs to one buffer and its table. OwnedPixels adds zeroed storage behind such a view.
constexpr int kNearestCacheSize = 1024;

bool SupportedDepth(int bpp) {
    return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

// A mask must be one run of set bits; an empty mask is rejected too.
bool DescribeMask(DWORD mask, int& shift, int& bits) {
    // The zero test must come first, or the search for the lowest set bit would never find one.
    // For 0x03E0 the result is shift 5 and 5 bits, and the rebuilt run equals the mask. For 0x0F0F
    // the run is 0x000F, so the mask is refused.
    if (mask == 0) return false;
    shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    bits = 0;
    while (shift + bits < 32 && ((mask >> (shift + bits)) & 1u) != 0) ++bits;
    // A full 32-bit mask is handled apart because shifting a 32-bit value by 32 is undefined.
    DWORD run = bits == 32 ? 0xFFFFFFFFu : (((1u << bits) - 1u) << shift);
    return run == mask;
}

// Scales an n-bit channel value to 8 bits and back, rounding to nearest; the
// round trip from n bits is exact because 255/(2^n - 1) >= 1 for n <= 8.
BYTE Expand(DWORD value, int bits) {
    // Channels wider than 8 bits simply lose their low bits.
    if (bits >= 8) return static_cast<BYTE>(value >> (bits - 8));
    // Adding half of max before dividing rounds to nearest. A 5-bit 16 gives (16 * 255 + 15) / 31
    // = 132, and Reduce turns 132 back into 16.
    DWORD max = (1u << bits) - 1u;
    return static_cast<BYTE>((value * 255u + max / 2) / max);
}
DWORD Reduce(BYTE value, int bits) {
    if (bits >= 8) return static_cast<DWORD>(value) << (bits - 8);
    DWORD max = (1u << bits) - 1u;
    return (value * max + 127u) / 255u;
}

}  // namespace

int PixelBuffer::StrideFor(int width, int bitsPerPixel) {
    // Rows are padded to a multiple of 32 bits: 3 pixels at 24 bits are 72 bits, padded to 96, or
    // 12 bytes. The product is formed in 64 bits so that a wide row cannot overflow before the
    // division.
    return static_cast<int>(((static_cast<std::int64_t>(width) * bitsPerPixel + 31) & ~31) / 8);
}

PixelBuffer::PixelBuffer(void* bits, int width, int height, int bitsPerPixel, bool topDown, const RGBQUAD* colors,
                         int colorCount, const DWORD* masks) {
    // Every early return in this constructor happens before the size, depth, stride and bits
    // pointer are assigned, so a refused format leaves those members at their initial values.
    if (bits == nullptr || width <= 0 || height <= 0 || !SupportedDepth(bitsPerPixel)) return;
    // A row longer than an int can count is no picture (its stride would
    // wrap round).
    if ((static_cast<std::int64_t>(width) * bitsPerPixel + 31) / 8 > std::numeric_limits<int>::max()) return;
    if (bitsPerPixel == 16 || bitsPerPixel == 32) {
        static constexpr DWORD k555[3] = {0x7C00, 0x03E0, 0x001F};
        static constexpr DWORD k888[3] = {0xFF0000, 0x00FF00, 0x0000FF};
        const DWORD* defaults = bitsPerPixel == 16 ? k555 : k888;
        // Masks come in the order red, green, blue. Without any, 16 bits means 5-5-5 and 32 bits
        // means 8-8-8.
        const DWORD* use = masks ? masks : defaults;
        defaultMasks_ = std::equal(use, use + 3, defaults);
        for (int c = 0; c < 3; ++c) {
            channel_[c].mask = use[c];
            if (!DescribeMask(use[c], channel_[c].shift, channel_[c].bits)) return;
            // A 16-bit pixel has no room for mask bits above bit 15.
            if (bitsPerPixel == 16 && (use[c] >> 16) != 0) return;
        }
    } else if (bitsPerPixel == 24) {
        static constexpr int kShift[3] = {16, 8, 0};
        for (int c = 0; c < 3; ++c) channel_[c] = Channel{0xFFu << kShift[c], kShift[c], 8};
    } else if (bitsPerPixel <= 8) {
        // The table never exceeds what the depth can index: 300 entries at 4 bits are cut to 16,
        // and a negative count becomes 0.
        int entries = std::clamp(colorCount, 0, 1 << bitsPerPixel);
        if (colors != nullptr) colors_.assign(colors, colors + entries);
        // Zero marks an empty slot, since the keys NearestIndex stores always have bit 31 set.
        nearest_.assign(kNearestCacheSize, 0);
    }
    width_ = width;
    height_ = height;
    bpp_ = bitsPerPixel;
    stride_ = StrideFor(width, bitsPerPixel);
    topDown_ = topDown;
    bits_ = static_cast<BYTE*>(bits);
}

// Says whether raw values mean the same colours in both buffers. Size and row order are not
// compared, nor is the reserved byte of the table entries.
bool PixelBuffer::SameFormat(const PixelBuffer& other) const {
    if (bpp_ != other.bpp_) return false;
    if (bpp_ == 16 || bpp_ == 32) {
        for (int c = 0; c < 3; ++c)
            if (channel_[c].mask != other.channel_[c].mask) return false;
        return true;
    }
    if (bpp_ <= 8) {
        if (colors_.size() != other.colors_.size()) return false;
        for (std::size_t i = 0; i < colors_.size(); ++i) {
            const RGBQUAD &a = colors_[i], &b = other.colors_[i];
            if (a.rgbRed != b.rgbRed || a.rgbGreen != b.rgbGreen || a.rgbBlue != b.rgbBlue) return false;
        }
    }
    return true;
}

// Coordinates are not checked here, so the caller must keep them inside the picture. The leftmost
// pixel sits in the highest bits of a byte: at 1 bit, x = 10 is byte 1, shifted right by 5. Wider
// values are put together byte by byte, lowest first, which needs no alignment.
DWORD PixelBuffer::GetRaw(int x, int y) const {
    const BYTE* row = Row(y);
    switch (bpp_) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    case 4: return (x & 1) ? (row[x >> 1] & 0x0Fu) : (row[x >> 1] >> 4);
    case 8: return row[x];
    case 16: return row[2 * x] | (static_cast<DWORD>(row[2 * x + 1]) << 8);
    case 24: {
        const BYTE* p = row + 3 * x;
        return p[0] | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16);
    }
    default: {
        const BYTE* p = row + 4 * x;
        return p[0] | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
               (static_cast<DWORD>(p[3]) << 24);
    }
    }
}

// Mirrors GetRaw. At 1 and 4 bits neighbouring pixels share a byte, so it is read, changed in part
// and written back; surplus high bits of value are dropped.
void PixelBuffer::SetRaw(int x, int y, DWORD value) {
    BYTE* row = Row(y);
    switch (bpp_) {
    case 1: {
        BYTE bit = static_cast<BYTE>(0x80u >> (x & 7));
        if (value & 1u)
            row[x >> 3] |= bit;
        else
            row[x >> 3] &= static_cast<BYTE>(~bit);
        break;
    }
    case 4: {
        BYTE& b = row[x >> 1];
        if (x & 1)
            b = static_cast<BYTE>((b & 0xF0u) | (value & 0x0Fu));
        else
            b = static_cast<BYTE>((b & 0x0Fu) | ((value & 0x0Fu) << 4));
        break;
    }
    case 8: row[x] = static_cast<BYTE>(value); break;
    case 16:
        row[2 * x] = static_cast<BYTE>(value);
        row[2 * x + 1] = static_cast<BYTE>(value >> 8);
        break;
    case 24: {
        BYTE* p = row + 3 * x;
        p[0] = static_cast<BYTE>(value);
        p[1] = static_cast<BYTE>(value >> 8);
        p[2] = static_cast<BYTE>(value >> 16);
        break;
    }
    default: {
        BYTE* p = row + 4 * x;
        p[0] = static_cast<BYTE>(value);
        p[1] = static_cast<BYTE>(value >> 8);
        p[2] = static_cast<BYTE>(value >> 16);
        p[3] = static_cast<BYTE>(value >> 24);
        break;
    }
    }
}

COLORREF PixelBuffer::ColorFromRaw(DWORD raw) const {
    switch (bpp_) {
    case 1:
    case 4:
    case 8: {
        // An index beyond a short table reads as black instead of running past its end.
        if (raw >= colors_.size()) {
            // A monochrome picture without a table is the device's black and white.
            if (bpp_ == 1 && colors_.empty()) return raw ? RGB(255, 255, 255) : RGB(0, 0, 0);
            return RGB(0, 0, 0);
        }
        const RGBQUAD& q = colors_[raw];
        return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
    // The raw value holds red in its third byte, whereas a COLORREF holds it in the lowest, so red
    // and blue change places.
    case 24: return RGB((raw >> 16) & 0xFF, (raw >> 8) & 0xFF, raw & 0xFF);
    default: {
        BYTE c[3];
        for (int i = 0; i < 3; ++i) c[i] = Expand((raw & channel_[i].mask) >> channel_[i].shift, channel_[i].bits);
        return RGB(c[0], c[1], c[2]);
    }
    }
}

DWORD PixelBuffer::RawFromColor(COLORREF color) const {
    switch (bpp_) {
    case 1:
    case 4:
    case 8: return NearestIndex(color);
    case 24: return BgraFromColorRef(color) & 0xFFFFFFu;
    default: {
        const BYTE c[3] = {GetRValue(color), GetGValue(color), GetBValue(color)};
        // Bits outside the three masks stay zero, so with the default 32-bit masks the top byte is
        // written as 0.
        DWORD raw = 0;
        for (int i = 0; i < 3; ++i) raw |= Reduce(c[i], channel_[i].bits) << channel_[i].shift;
        return raw;
    }
    }
}

BYTE PixelBuffer::NearestIndex(COLORREF color) const {
    // The top byte of a COLORREF is no part of the colour and would spoil both the cache key and
    // the comparison.
    color &= 0xFFFFFFu;
    if (colors_.empty()) {
        if (bpp_ != 1) return 0;
        // Black and white: the brighter half of the colour cube is white.
        int sum = GetRValue(color) + GetGValue(color) + GetBValue(color);
        // The three channels add up to at most 765. Grey 128 gives 384 and becomes white; grey 127
        // gives 381 and becomes black.
        return sum >= 384 ? 1 : 0;
    }
    // Bit 31 keeps the key for black apart from an empty slot. The low half of an entry is the key
    // and the high half the index found.
    std::uint64_t key = static_cast<std::uint64_t>(color) | 0x80000000u;
    // The product wraps at 32 bits and its top 10 bits select one of 1024 slots, so the modulo
    // matters only if the cache size is made smaller.
    std::size_t slot = ((color * 2654435761u) >> 22) % kNearestCacheSize;
    if ((nearest_[slot] & 0xFFFFFFFFu) == key) return static_cast<BYTE>(nearest_[slot] >> 32);
    int best = 0;
    long long bestDistance = -1;
    for (std::size_t i = 0; i < colors_.size(); ++i) {
        long long dr = static_cast<int>(colors_[i].rgbRed) - GetRValue(color);
        long long dg = static_cast<int>(colors_[i].rgbGreen) - GetGValue(color);
        long long db = static_cast<int>(colors_[i].rgbBlue) - GetBValue(color);
        long long distance = dr * dr + dg * dg + db * db;
        // The strict comparison lets the first of several equally near entries win, so duplicates
        // in the table resolve to the lowest index.
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
            if (distance == 0) break;
        }
    }
    // A new colour replaces whatever the slot held. Entries are right only for the current
    // colors_, so any change to the table must also clear the cache.
    nearest_[slot] = key | (static_cast<std::uint64_t>(best) << 32);
    return static_cast<BYTE>(best);
}

OwnedPixels::OwnedPixels(int width, int height, int bitsPerPixel, const RGBQUAD* colors, int colorCount,
                         const DWORD* masks) {
    // Refusing here leaves the view in its default state and allocates nothing. An unsupported
    // depth is left for PixelBuffer's constructor to turn down.
    if (width <= 0 || height <= 0 ||
        (static_cast<std::int64_t>(width) * bitsPerPixel + 31) / 8 > std::numeric_limits<int>::max())
        return;
    std::size_t bytes = static_cast<std::size_t>(PixelBuffer::StrideFor(width, bitsPerPixel)) * height;
    // The storage is counted in units of four bytes and starts zeroed. A 10 by 3 picture at 24
    // bits has a stride of 32, so 96 bytes or 24 units. It must reach its final size before the
    // view takes its address, as a later reallocation would leave the view pointing at freed
    // memory.
    storage_.assign((bytes + 3) / 4, 0);
    view_ = PixelBuffer(storage_.data(), width, height, bitsPerPixel, true, colors, colorCount, masks);
}

}  // namespace platform::gdi
