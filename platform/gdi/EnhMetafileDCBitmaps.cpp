// Packed DIBs for metafile records: source-DC pixels captured and caller
// DIBs normalised.
#include "EnhMetafileDCBitmaps.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include <platform/gdi/ImageCodec.h>
#include <platform/gdi/LittleEndian.h>

namespace platform::gdi::metafile {

using bytes::Put16;
using bytes::Put32;

namespace {

void PutInfoHeader(std::vector<BYTE>& out, int width, int height, int bpp, DWORD compression, DWORD sizeImage,
                   DWORD colorsUsed) {
    Put32(out, sizeof(BITMAPINFOHEADER));
    Put32(out, static_cast<DWORD>(width));
    Put32(out, static_cast<DWORD>(height));
    Put16(out, 1);
    Put16(out, static_cast<WORD>(bpp));
    Put32(out, compression);
    Put32(out, sizeImage);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, colorsUsed);
    Put32(out, 0);
}

void PutRgbQuad(std::vector<BYTE>& out, const RGBQUAD& c) {
    out.push_back(c.rgbBlue);
    out.push_back(c.rgbGreen);
    out.push_back(c.rgbRed);
    out.push_back(0);
}

}  // namespace

std::vector<BYTE> PackedDib::Joined() const {
    std::vector<BYTE> all(info);
    all.insert(all.end(), bits.begin(), bits.end());
    return all;
}

bool DibFromPixels(const PixelBuffer& pixels, int x, int y, int cx, int cy, PackedDib& out) {
    const uint64_t width = static_cast<uint64_t>(std::max(cx, 0)), height = static_cast<uint64_t>(std::max(cy, 0));
    if (width > kMaxImageDimension || height > kMaxImageDimension || width * height > kMaxImagePixels) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    PackedDib& dib = out;
    dib = PackedDib{};
    dib.width = static_cast<int>(width);
    dib.height = static_cast<int>(height);
    const bool mono = pixels.BitsPerPixel() == 1;
    const int bpp = mono ? 1 : 32;
    const int stride = PixelBuffer::StrideFor(dib.width, bpp);
    dib.bits.assign(static_cast<size_t>(stride) * dib.height, 0);
    PutInfoHeader(dib.info, dib.width, dib.height, bpp, BI_RGB, static_cast<DWORD>(dib.bits.size()), mono ? 2 : 0);
    if (mono) {
        const auto& colors = pixels.Colors();
        PutRgbQuad(dib.info, colors.size() > 0 ? colors[0] : RGBQUAD{0, 0, 0, 0});
        PutRgbQuad(dib.info, colors.size() > 1 ? colors[1] : RGBQUAD{255, 255, 255, 0});
    }
    for (int row = 0; row < dib.height; ++row) {
        BYTE* out = dib.bits.data() + static_cast<size_t>(dib.height - 1 - row) * stride;
        const int sy = y + row;
        for (int col = 0; col < dib.width; ++col) {
            const int sx = x + col;
            if (!pixels.Contains(sx, sy)) continue;
            if (mono) {
                if (pixels.GetRaw(sx, sy) & 1) out[col / 8] |= static_cast<BYTE>(0x80 >> (col % 8));
            } else {
                const Bgra value =
                    pixels.IsDefault32() ? pixels.Row32(sy)[sx] : BgraFromColorRef(pixels.GetColor(sx, sy));
                std::memcpy(out + 4 * col, &value, 4);
            }
        }
    }
    return true;
}

bool DibFromSourceDC(DeviceContext& source, int x, int y, int cx, int cy, PackedDib& out, RECT& deviceArea) {
    PixelBuffer* pixels = source.surface ? source.surface->Pixels() : nullptr;
    if (!pixels) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // An area whose far corner lies beyond the coordinate space, or whose
    // extent in device pixels does, is no bitmap either.
    const int64_t farX = static_cast<int64_t>(x) + cx, farY = static_cast<int64_t>(y) + cy;
    if (farX != static_cast<LONG>(farX) || farY != static_cast<LONG>(farY)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    const POINT a = source.ToDevice(x, y);
    const POINT b = source.ToDevice(static_cast<LONG>(farX), static_cast<LONG>(farY));
    const int64_t width = std::abs(static_cast<int64_t>(b.x) - a.x), height = std::abs(static_cast<int64_t>(b.y) - a.y);
    if (width > kMaxImageDimension || height > kMaxImageDimension) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    deviceArea = RECT{a.x, a.y, b.x, b.y};
    const POINT topLeft = source.ToSurface(POINT{std::min(a.x, b.x), std::min(a.y, b.y)});
    return DibFromPixels(*pixels, topLeft.x, topLeft.y, static_cast<int>(width), static_cast<int>(height), out);
}

bool NormaliseDib(const BITMAPINFO* info, const void* bits, UINT usage, const std::vector<PALETTEENTRY>& palette,
                  UINT lines, PackedDib& out) {
    DibLayout layout;
    // The header says how long it is; the bound only keeps a damaged size
    // from reading far.
    constexpr size_t kHeaderBound = 1 << 16;
    if (!info || !ParseDibHeader(info, kHeaderBound, usage, &palette, layout)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    size_t bitsSize = 0;
    if (layout.compression == BI_RLE8 || layout.compression == BI_RLE4) {
        bitsSize = layout.sizeImage;
    } else {
        const UINT rows = lines == 0 ? static_cast<UINT>(layout.height) : std::min<UINT>(lines, layout.height);
        bitsSize = layout.StrideBytes() * rows;
    }
    if (bitsSize != 0 && !bits) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    out = PackedDib{};
    out.width = layout.width;
    out.height = layout.height;
    const bool masks = layout.compression == BI_BITFIELDS;
    PutInfoHeader(out.info, layout.width, layout.topDown ? -layout.height : layout.height, layout.bitsPerPixel,
                  layout.compression, static_cast<DWORD>(bitsSize), static_cast<DWORD>(layout.colors.size()));
    if (masks)
        for (DWORD m : layout.masks) Put32(out.info, m);
    for (const RGBQUAD& c : layout.colors) PutRgbQuad(out.info, c);
    const BYTE* from = static_cast<const BYTE*>(bits);
    out.bits.assign(from, from + bitsSize);
    return true;
}

bool NormalisePackedDib(const BYTE* packed, size_t size, UINT usage, const std::vector<PALETTEENTRY>& palette,
                        PackedDib& out) {
    DibLayout layout;
    if (!packed || !ParseDibHeader(packed, size, usage, &palette, layout) || layout.headerBytes > size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const BYTE* bits = packed + layout.headerBytes;
    const size_t available = size - layout.headerBytes;
    size_t needed = (layout.compression == BI_RLE8 || layout.compression == BI_RLE4)
                        ? layout.sizeImage
                        : layout.StrideBytes() * static_cast<size_t>(layout.height);
    if (needed > available) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return NormaliseDib(reinterpret_cast<const BITMAPINFO*>(packed), bits, usage, palette, 0, out);
}

std::vector<PALETTEENTRY> PaletteOf(const DeviceContext& dc) {
    if (dc.state.palette) return dc.state.palette->Entries();
    return DefaultPaletteEntries();
}

std::vector<PALETTEENTRY> TargetPalette(HDC hdc) {
    auto dc = LookupDC(hdc);
    return dc ? PaletteOf(*dc) : DefaultPaletteEntries();
}

}  // namespace platform::gdi::metafile
