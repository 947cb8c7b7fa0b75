// StretchBlt and TransparentBlt on pixels.  A stretch first builds the
// source as the destination area sees it (shrunk by the stretch mode or
// enlarged by repetition, mirrored as asked) and then combines that picture
// with the destination as BitBlt does.
#include <platform/gdi/Raster.h>

#include <algorithm>
#include <climits>

#include "BlitSupport.h"

namespace platform::gdi {
namespace {

// In 64 bits: an extent of -2^31 normalises to 2^31 pixels.
struct Axis {
    long long start;   // first pixel of the normalised area
    long long extent;  // pixels, positive
    bool negative;
};

Axis NormalizeAxis(int origin, int extent) {
    if (extent < 0) return Axis{static_cast<long long>(origin) + extent, -static_cast<long long>(extent), true};
    return Axis{origin, extent, false};
}

int Clamp(long long v, int limit) { return static_cast<int>(std::clamp<long long>(v, 0, limit - 1)); }

// The normalised area's pixels within the 32-bit plane.
RECT AxesRect(const Axis& x, const Axis& y) {
    auto fit = [](long long v) { return static_cast<LONG>(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
    return RECT{fit(x.start), fit(y.start), fit(x.start + x.extent), fit(y.start + y.extent)};
}

}  // namespace

bool StretchBltPixels(PixelBuffer& dst, const BlitArea& dstArea, const PixelBuffer* src, const BlitArea& srcArea,
                      const BlitPattern& pattern, DWORD rop, int stretchMode, const BlitColors& colors,
                      std::span<const RECT> clip) {
    if (!dst.IsValid()) return false;
    Axis dx = NormalizeAxis(dstArea.x, dstArea.cx), dy = NormalizeAxis(dstArea.y, dstArea.cy);
    RECT dstRect = AxesRect(dx, dy);
    if (!Rop3UsesSource(Rop3Index(rop))) return PatBltPixels(dst, dstRect, pattern, rop, colors, clip);
    if (src == nullptr || !src->IsValid()) return false;
    if (stretchMode < BLACKONWHITE || stretchMode > HALFTONE) return false;
    Axis sx = NormalizeAxis(srcArea.x, srcArea.cx), sy = NormalizeAxis(srcArea.y, srcArea.cy);
    if (dx.extent == 0 || dy.extent == 0 || sx.extent == 0 || sy.extent == 0) return true;

    RECT bounds;
    if (!detail::ClipBounds(dst, clip, bounds) || !detail::Intersect(bounds, dstRect, bounds)) return true;
    const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;

    // Only the visible spans: the extents may be far larger than the picture.
    auto columns = detail::StretchSpans(dx.extent, sx.extent, dx.negative != sx.negative, bounds.left - dx.start, width);
    auto rows = detail::StretchSpans(dy.extent, sy.extent, dy.negative != sy.negative, bounds.top - dy.start, height);

    OwnedPixels stretched =
        stretchMode == HALFTONE ? OwnedPixels(width, height, 32) : detail::BlankLike(*src, width, height);
    PixelBuffer& out = stretched.View();
    for (int y = 0; y < height; ++y) {
        const detail::StretchSpan& row = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            const detail::StretchSpan& col = columns[static_cast<std::size_t>(x)];
            if (stretchMode == COLORONCOLOR) {
                out.SetRaw(x, y, src->GetRaw(Clamp(sx.start + col.centre, src->Width()),
                                             Clamp(sy.start + row.centre, src->Height())));
                continue;
            }
            if (stretchMode == HALFTONE && src->IsDefault32()) {
                // Straight from the rows: the common case of a 32-bpp page.
                DWORD sum[3] = {0, 0, 0};
                for (int j = 0; j < row.count; ++j) {
                    const std::uint32_t* line = src->Row32(Clamp(sy.start + row.first + j, src->Height()));
                    for (int i = 0; i < col.count; ++i) {
                        std::uint32_t v = line[Clamp(sx.start + col.first + i, src->Width())];
                        sum[0] += (v >> 16) & 0xFF;
                        sum[1] += (v >> 8) & 0xFF;
                        sum[2] += v & 0xFF;
                    }
                }
                const DWORD n = static_cast<DWORD>(row.count) * static_cast<DWORD>(col.count);
                out.SetRaw(x, y, BgraFromColorRef(RGB((sum[0] + n / 2) / n, (sum[1] + n / 2) / n, (sum[2] + n / 2) / n)));
                continue;
            }
            DWORD combined = stretchMode == BLACKONWHITE ? 0xFFFFFFFFu : 0;
            unsigned long long sum[3] = {0, 0, 0};
            for (int j = 0; j < row.count; ++j) {
                int py = Clamp(sy.start + row.first + j, src->Height());
                for (int i = 0; i < col.count; ++i) {
                    DWORD raw = src->GetRaw(Clamp(sx.start + col.first + i, src->Width()), py);
                    if (stretchMode == BLACKONWHITE) {
                        combined &= raw;
                    } else if (stretchMode == WHITEONBLACK) {
                        combined |= raw;
                    } else {
                        COLORREF c = src->ColorFromRaw(raw);
                        sum[0] += GetRValue(c);
                        sum[1] += GetGValue(c);
                        sum[2] += GetBValue(c);
                    }
                }
            }
            if (stretchMode == HALFTONE) {
                unsigned long long n = static_cast<unsigned long long>(row.count) * col.count;
                out.SetRaw(x, y, BgraFromColorRef(RGB((sum[0] + n / 2) / n, (sum[1] + n / 2) / n,
                                                      (sum[2] + n / 2) / n)));
            } else {
                out.SetRaw(x, y, combined & src->RawMask());
            }
        }
    }
    return BitBltPixels(dst, bounds, &out, POINT{0, 0}, pattern, rop, colors, clip);
}

bool TransparentBltPixels(PixelBuffer& dst, const BlitArea& dstArea, const PixelBuffer& src,
                          const BlitArea& srcArea, COLORREF transparent, std::span<const RECT> clip) {
    if (!dst.IsValid() || !src.IsValid()) return false;
    if (dstArea.cx < 0 || dstArea.cy < 0 || srcArea.cx < 0 || srcArea.cy < 0) return false;
    if (dstArea.cx == 0 || dstArea.cy == 0 || srcArea.cx == 0 || srcArea.cy == 0) return true;
    transparent &= 0xFFFFFF;
    const DWORD key = src.RawFromColor(transparent);
    detail::ValueConverter convert(src, dst, BlitColors{});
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
            int py = Clamp(static_cast<long long>(srcArea.y) + rows[static_cast<std::size_t>(y - area.top)].centre,
                           src.Height());
            for (int x = clipped.left; x < clipped.right; ++x) {
                int px = Clamp(static_cast<long long>(srcArea.x) +
                                   columns[static_cast<std::size_t>(x - area.left)].centre,
                               src.Width());
                DWORD raw = src.GetRaw(px, py);
                if (raw == key || src.ColorFromRaw(raw) == transparent) continue;
                dst.SetRaw(x, y, convert(raw));
            }
        }
    }
    return true;
}

}  // namespace platform::gdi
