// SetDIBitsToDevice and StretchDIBits on pixels: a packed DIB drawn into a
// picture through the blit engine.
#include <platform/gdi/Bitmap.h>
#include <platform/gdi/ImageCodec.h>
#include <winbase.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace platform::gdi {
namespace {

// The DIB's given scans as a picture of its full size in its own layout;
// `rows` receives the picture rows the scans cover.
bool Materialize(const void* bits, const BITMAPINFO* info, UINT usage, const std::vector<PALETTEENTRY>* palette,
                 UINT start, UINT lines, OwnedPixels& picture, int& firstRow, int& endRow, int& scans) {
    DibLayout layout;
    if (bits == nullptr || info == nullptr ||
        !ParseDibHeader(info, std::numeric_limits<std::size_t>::max() / 2, usage, palette, layout))
        return false;
    // The whole picture is materialised: sizes no picture can have (those
    // the image decoders refuse) fail.
    if (static_cast<uint64_t>(layout.width) > kMaxImageDimension ||
        static_cast<uint64_t>(layout.height) > kMaxImageDimension ||
        static_cast<uint64_t>(layout.width) * static_cast<uint64_t>(layout.height) > kMaxImagePixels)
        return false;
    const bool compressed = layout.compression == BI_RLE8 || layout.compression == BI_RLE4;
    std::size_t size = compressed ? layout.sizeImage
                                  : layout.StrideBytes() * std::min<UINT>(lines, static_cast<UINT>(layout.height));
    DibPixels dib;
    if (!dib.Open(layout, bits, size, start, lines)) return false;
    const PixelBuffer& format = dib.Format();
    DWORD masks[3] = {format.RedMask(), format.GreenMask(), format.BlueMask()};
    picture = OwnedPixels(layout.width, layout.height, layout.bitsPerPixel, layout.colors.data(),
                          static_cast<int>(layout.colors.size()), layout.hasMasks ? masks : nullptr);
    if (!picture.View().IsValid()) return false;
    firstRow = layout.height;
    endRow = 0;
    for (int row = 0; row < layout.height; ++row) {
        if (!dib.HasRow(row)) continue;
        firstRow = std::min(firstRow, row);
        endRow = std::max(endRow, row + 1);
        for (int x = 0; x < layout.width; ++x)
            if (dib.Covered(x, row)) picture.View().SetRaw(x, row, dib.RawAt(x, row));
    }
    const UINT height = static_cast<UINT>(layout.height);
    scans = start >= height ? 0 : static_cast<int>(std::min(lines, height - start));
    return firstRow < endRow;
}

// A DIB's colours come from its table: monochrome DIBs draw their two
// table colours, not the context's text and background colours.
BlitColors DibColors(const PixelBuffer& dib, BlitColors colors) {
    colors.monochromeRules = false;
    if (dib.BitsPerPixel() == 1) {
        colors.textColor = dib.ColorFromRaw(0);
        colors.backgroundColor = dib.ColorFromRaw(1);
        colors.monochromeRules = true;
        colors.sourceBackground = colors.backgroundColor;
    }
    return colors;
}

}  // namespace

int SetDIBitsToDevicePixels(PixelBuffer& dst, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                            UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage,
                            const std::vector<PALETTEENTRY>* palette, std::span<const RECT> clip) {
    OwnedPixels picture;
    int firstRow = 0, endRow = 0, scans = 0;
    if (!Materialize(bits, info, usage, palette, start, lines, picture, firstRow, endRow, scans)) return 0;
    const PixelBuffer& src = picture.View();
    const bool topDown = info->bmiHeader.biSize >= sizeof(BITMAPINFOHEADER) && info->bmiHeader.biHeight < 0;
    const LONG w = static_cast<LONG>(std::min<DWORD>(width, 1u << 30));
    const LONG h = static_cast<LONG>(std::min<DWORD>(height, 1u << 30));
    // The source area's top row in picture rows.
    LONG top = topDown ? ySrc : src.Height() - (ySrc + h);
    // Only the rows the scans cover are drawn.
    LONG skipTop = std::max<LONG>(0, firstRow - top);
    LONG skipBottom = std::max<LONG>(0, (top + h) - endRow);
    if (skipTop + skipBottom >= h) return scans;
    RECT dstRect{xDest, yDest + skipTop, xDest + w, yDest + h - skipBottom};
    BitBltPixels(dst, dstRect, &src, POINT{xSrc, top + skipTop}, {}, SRCCOPY, DibColors(src, BlitColors{}), clip);
    return scans;
}

int StretchDIBitsPixels(PixelBuffer& dst, const BlitArea& dstArea, const BlitArea& srcArea, const void* bits,
                        const BITMAPINFO* info, UINT usage, const std::vector<PALETTEENTRY>* palette,
                        const BlitPattern& pattern, DWORD rop,
                        int stretchMode, const BlitColors& colors, std::span<const RECT> clip) {
    OwnedPixels picture;
    int firstRow = 0, endRow = 0, scans = 0;
    if (!Materialize(bits, info, usage, palette, 0, std::numeric_limits<UINT>::max(), picture, firstRow, endRow,
                     scans))
        return 0;
    const PixelBuffer& src = picture.View();
    const bool topDown = info->bmiHeader.biSize >= sizeof(BITMAPINFOHEADER) && info->bmiHeader.biHeight < 0;
    BlitArea area = srcArea;
    if (!topDown) area.y = src.Height() - srcArea.y - srcArea.cy;
    if (!StretchBltPixels(dst, dstArea, &src, area, pattern, rop, stretchMode, DibColors(src, colors), clip)) return 0;
    return scans;
}

}  // namespace platform::gdi
