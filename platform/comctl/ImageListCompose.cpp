// Preparing an image for drawing: mask, background, blending and states
// applied to a premultiplied picture that one blit puts on the device.
#include "ImageListCompose.h"

#include <algorithm>

namespace platform::comctl {
namespace {

using platform::gdi::Bgra;

BYTE Channel(COLORREF c, int shift) { return static_cast<BYTE>((c >> shift) & 0xFF); }

// Blends a channel with the blend colour: ILD_BLEND25 takes a quarter of
// the blend colour, ILD_BLEND50 half, each channel rounded.
BYTE Mix(BYTE image, BYTE blend, int quarters) {
    return static_cast<BYTE>((image * (4 - quarters) + blend * quarters + 2) / 4);
}

}  // namespace

bool ComposeImage(ImageList& list, const ComposeRequest& request, ComposedImage& out) {
    if (request.index < 0 || request.index >= list.Count()) return false;
    const int x0 = std::max(0, request.xBitmap);
    const int y0 = std::max(0, request.yBitmap);
    const int w = std::min(request.cx, list.Cx() - x0);
    const int h = std::min(request.cy, list.Cy() - y0);
    if (w <= 0 || h <= 0) return false;

    const RECT cell = list.CellRect(request.index);
    platform::gdi::PixelBuffer image = list.ImagePixels();
    platform::gdi::PixelBuffer mask = list.HasMask() ? list.MaskPixels() : platform::gdi::PixelBuffer();
    const bool alphaImage = list.HasAlpha(request.index);
    // ILD_IMAGE draws the image without its mask.
    const bool useMask = list.HasMask() && !(request.style & ILD_IMAGE);
    // Blending needs a mask, as documented.
    int quarters = 0;
    if (list.HasMask()) {
        if (request.style & ILD_BLEND50) quarters = 2;
        else if (request.style & ILD_BLEND25) quarters = 1;
    }
    const bool drawMask = (request.style & ILD_MASK) != 0;

    out.pixels = platform::gdi::OwnedPixels(w, h, 32);
    platform::gdi::PixelBuffer& dst = out.pixels.View();
    bool anyPartial = false, anyClear = false;
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = dst.Row32(y);
        for (int x = 0; x < w; ++x) {
            const int sx = cell.left + x0 + x, sy = cell.top + y0 + y;
            const bool masked = useMask && mask.GetRaw(sx, sy) != 0;
            if (drawMask) {
                // The mask itself: white where the image is transparent.
                row[x] = masked ? 0xFFFFFFFFu : 0xFF000000u;
                continue;
            }
            BYTE r, g, b;
            int a = 255;
            if (alphaImage) {
                const Bgra p = image.GetRaw(sx, sy);
                r = static_cast<BYTE>(p >> 16);
                g = static_cast<BYTE>(p >> 8);
                b = static_cast<BYTE>(p);
                a = static_cast<int>(p >> 24);
            } else {
                const COLORREF c = image.GetColor(sx, sy);
                r = GetRValue(c);
                g = GetGValue(c);
                b = GetBValue(c);
            }
            if (masked) a = 0;
            if (request.state & ILS_SATURATE) {
                // Grey by luminance (ITU-R BT.601 weights).
                const BYTE grey = static_cast<BYTE>((r * 299 + g * 587 + b * 114 + 500) / 1000);
                r = g = b = grey;
            }
            if (quarters && a) {
                if (request.blendColor == CLR_NONE) {
                    // Blending with the destination: the image is drawn
                    // partly transparent.
                    a = (a * (4 - quarters) + 2) / 4;
                } else {
                    r = Mix(r, Channel(request.blendColor, 0), quarters);
                    g = Mix(g, Channel(request.blendColor, 8), quarters);
                    b = Mix(b, Channel(request.blendColor, 16), quarters);
                }
            }
            if (request.constantAlpha != 255) a = (a * request.constantAlpha + 127) / 255;
            if (request.background != CLR_NONE) {
                // Over the background colour: the result is opaque.
                const auto over = [a](BYTE c, BYTE bk) { return static_cast<BYTE>((c * a + bk * (255 - a) + 127) / 255); };
                r = over(r, Channel(request.background, 0));
                g = over(g, Channel(request.background, 8));
                b = over(b, Channel(request.background, 16));
                a = 255;
            }
            const auto pre = [a](BYTE c) { return static_cast<std::uint32_t>((c * a + 127) / 255); };
            row[x] = (static_cast<std::uint32_t>(a) << 24) | (pre(r) << 16) | (pre(g) << 8) | pre(b);
            if (a == 0) anyClear = true;
            else if (a != 255) anyPartial = true;
        }
    }
    out.coverage = anyPartial ? Coverage::Partial : anyClear ? Coverage::Binary : Coverage::Opaque;
    return true;
}

}  // namespace platform::comctl
