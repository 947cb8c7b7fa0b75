// AlphaBlend on pixels, with the platform's blend formulas.  Products of a
// channel and an alpha are divided by 255 rounding to nearest, computed as
// (x*a + 127) / 255.
#include <platform/gdi/Raster.h>

#include <algorithm>

#include "BlitSupport.h"

namespace platform::gdi {
namespace {

constexpr DWORD Scale(DWORD x, DWORD a) { return (x * a + 127u) / 255u; }

// Channels in the order blue, green, red, alpha.
struct Channels {
    DWORD c[4];
};

Channels Split(Bgra p) { return Channels{{p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF, p >> 24}}; }
Bgra Join(const Channels& ch) {
    return std::min<DWORD>(ch.c[0], 255) | (std::min<DWORD>(ch.c[1], 255) << 8) |
           (std::min<DWORD>(ch.c[2], 255) << 16) | (std::min<DWORD>(ch.c[3], 255) << 24);
}

}  // namespace

bool AlphaBlendPixels(PixelBuffer& dst, const BlitArea& dstArea, const PixelBuffer& src, const BlitArea& srcArea,
                      BLENDFUNCTION blend, std::span<const RECT> clip) {
    if (!dst.IsValid() || !src.IsValid()) return false;
    if (blend.BlendOp != AC_SRC_OVER || blend.BlendFlags != 0) return false;
    if ((blend.AlphaFormat & ~AC_SRC_ALPHA) != 0) return false;
    const bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
    if (perPixel && !src.IsDefault32()) return false;
    if (dstArea.cx < 0 || dstArea.cy < 0 || srcArea.cx < 0 || srcArea.cy < 0) return false;
    // The source area must lie within the source picture.
    if (srcArea.x < 0 || srcArea.y < 0 || static_cast<long long>(srcArea.x) + srcArea.cx > src.Width() ||
        static_cast<long long>(srcArea.y) + srcArea.cy > src.Height())
        return false;
    if (dstArea.cx == 0 || dstArea.cy == 0 || srcArea.cx == 0 || srcArea.cy == 0) return true;

    const DWORD constant = blend.SourceConstantAlpha;
    RECT area;
    if (!detail::VisiblePart(RECT{0, 0, dst.Width(), dst.Height()}, dstArea.x, dstArea.y, dstArea.cx, dstArea.cy,
                             area))
        return true;
    // Only the spans of the visible part, whatever the extents.
    auto columns = detail::StretchSpans(dstArea.cx, srcArea.cx, false, area.left - static_cast<long long>(dstArea.x),
                                        area.right - area.left);
    auto rows = detail::StretchSpans(dstArea.cy, srcArea.cy, false, area.top - static_cast<long long>(dstArea.y),
                                     area.bottom - area.top);

    for (const RECT& clipRect : clip) {
        RECT clipped;
        if (!detail::Intersect(detail::Normalized(clipRect), area, clipped)) continue;
        for (int y = clipped.top; y < clipped.bottom; ++y) {
            int py = srcArea.y + rows[static_cast<std::size_t>(y - area.top)].centre;
            for (int x = clipped.left; x < clipped.right; ++x) {
                int px = srcArea.x + columns[static_cast<std::size_t>(x - area.left)].centre;
                // Sources without an alpha byte count as opaque.
                Bgra sp = src.BitsPerPixel() == 32 && src.IsDefault32()
                              ? src.GetRaw(px, py)
                              : BgraFromColorRef(src.GetColor(px, py), 255);
                const bool dst32 = dst.IsDefault32();
                Bgra dp = dst32 ? dst.GetRaw(x, y) : BgraFromColorRef(dst.GetColor(x, y), 255);
                Channels s = Split(sp), d = Split(dp), out;
                if (perPixel) {
                    if (constant != 255)
                        for (DWORD& v : s.c) v = Scale(v, constant);
                    for (int i = 0; i < 4; ++i) out.c[i] = s.c[i] + Scale(d.c[i], 255 - s.c[3]);
                } else {
                    for (int i = 0; i < 4; ++i) out.c[i] = (s.c[i] * constant + d.c[i] * (255 - constant) + 127) / 255;
                }
                Bgra result = Join(out);
                if (dst32)
                    dst.SetRaw(x, y, result);
                else
                    dst.SetColor(x, y, ColorRefFromBgra(result));
            }
        }
    }
    return true;
}

}  // namespace platform::gdi
