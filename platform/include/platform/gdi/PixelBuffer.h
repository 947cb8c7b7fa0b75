// A view over pixels stored in any device-independent bitmap layout: 1, 4
// and 8 bits per pixel through a colour table, 16 bits (5-5-5 or bit-field
// masks such as 5-6-5), 24 bits (blue, green, red) and 32 bits (blue, green,
// red, unused or bit-field masks), top-down or bottom-up, each row padded to
// 32 bits.  Internal to the GDI layer: the blit engine reads and writes
// bitmaps and DIB sections through it.
//
// Coordinates always count rows from the top of the picture, whichever way
// the rows are stored.  The view does not own the bits.  A 32-bpp view with
// the default layout has the memory layout of a cairo RGB24/ARGB32 image
// surface on a little-endian machine (stride a multiple of 4).
#pragma once
#include <cstdint>
#include <vector>
#include <wingdi.h>

namespace platform::gdi {

// A 32-bit pixel as the default 32-bpp layout stores it: 0xAARRGGBB, blue in
// the lowest byte.
using Bgra = std::uint32_t;

constexpr Bgra BgraFromColorRef(COLORREF c, BYTE alpha = 0) {
    return (static_cast<Bgra>(alpha) << 24) | (static_cast<Bgra>(GetRValue(c)) << 16) |
           (static_cast<Bgra>(GetGValue(c)) << 8) | GetBValue(c);
}
constexpr COLORREF ColorRefFromBgra(Bgra p) {
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

class PLATFORM_API PixelBuffer {
public:
    PixelBuffer() = default;
    // `bits` is the first byte as stored (the bottom row of a bottom-up
    // picture).  `colors` is the colour table of 1/4/8-bpp pictures (a
    // missing or short table reads as black); `masks` the red, green and
    // blue masks of 16/32-bpp pictures, or null for the defaults.
    PixelBuffer(void* bits, int width, int height, int bitsPerPixel, bool topDown, const RGBQUAD* colors = nullptr,
                int colorCount = 0, const DWORD* masks = nullptr);

    // Bytes in one row of `width` pixels at `bitsPerPixel`, padded to 32 bits.
    static int StrideFor(int width, int bitsPerPixel);
    // Whether the view describes a layout it can read (supported depth,
    // contiguous non-empty masks, positive size).
    bool IsValid() const { return bits_ != nullptr; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    int BitsPerPixel() const { return bpp_; }
    int Stride() const { return stride_; }
    bool TopDown() const { return topDown_; }
    bool IsIndexed() const { return bpp_ <= 8; }
    // The 32-bpp layout with blue, green, red bytes and the top byte spare.
    bool IsDefault32() const { return bpp_ == 32 && defaultMasks_; }
    const std::vector<RGBQUAD>& Colors() const { return colors_; }
    DWORD RedMask() const { return channel_[0].mask; }
    DWORD GreenMask() const { return channel_[1].mask; }
    DWORD BlueMask() const { return channel_[2].mask; }
    // The bits one raw pixel value occupies.
    DWORD RawMask() const { return bpp_ == 32 ? 0xFFFFFFFFu : ((1u << bpp_) - 1u); }
    // Same depth, masks and colour table: raw values mean the same colours.
    bool SameFormat(const PixelBuffer& other) const;

    BYTE* Row(int y) { return bits_ + RowOffset(y); }
    const BYTE* Row(int y) const { return bits_ + RowOffset(y); }
    std::uint32_t* Row32(int y) { return reinterpret_cast<std::uint32_t*>(Row(y)); }
    const std::uint32_t* Row32(int y) const { return reinterpret_cast<const std::uint32_t*>(Row(y)); }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // The stored value of a pixel: a colour-table index or the packed bits.
    DWORD GetRaw(int x, int y) const;
    void SetRaw(int x, int y, DWORD value);

    COLORREF GetColor(int x, int y) const { return ColorFromRaw(GetRaw(x, y)); }
    void SetColor(int x, int y, COLORREF color) { SetRaw(x, y, RawFromColor(color)); }

    // Conversions between stored values and colours.  For indexed layouts
    // RawFromColor picks the nearest colour-table entry (least squared
    // distance, lowest index on ties), remembering recent answers.
    COLORREF ColorFromRaw(DWORD raw) const;
    DWORD RawFromColor(COLORREF color) const;
    BYTE NearestIndex(COLORREF color) const;

private:
    struct Channel {
        DWORD mask = 0;
        int shift = 0;
        int bits = 0;
    };
    std::ptrdiff_t RowOffset(int y) const {
        return static_cast<std::ptrdiff_t>(topDown_ ? y : height_ - 1 - y) * stride_;
    }

    BYTE* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int bpp_ = 0;
    int stride_ = 0;
    bool topDown_ = true;
    bool defaultMasks_ = true;
    Channel channel_[3];
    std::vector<RGBQUAD> colors_;
    // Direct-mapped cache of nearest-index answers: colour | 0x80000000 → index.
    mutable std::vector<std::uint64_t> nearest_;
};

// A picture with its own storage, for temporary pictures (stretched
// sources, decoded run-length DIBs).
class PLATFORM_API OwnedPixels {
public:
    OwnedPixels() = default;
    OwnedPixels(int width, int height, int bitsPerPixel, const RGBQUAD* colors = nullptr, int colorCount = 0,
                const DWORD* masks = nullptr);
    OwnedPixels(const OwnedPixels&) = delete;
    OwnedPixels& operator=(const OwnedPixels&) = delete;
    OwnedPixels(OwnedPixels&&) = default;  // the vector's storage moves with it
    OwnedPixels& operator=(OwnedPixels&&) = default;
    PixelBuffer& View() { return view_; }
    const PixelBuffer& View() const { return view_; }

private:
    std::vector<std::uint32_t> storage_;  // 32-bit words keep every row 4-byte aligned
    PixelBuffer view_;
};

}  // namespace platform::gdi
