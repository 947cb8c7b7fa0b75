// StretchBlt and TransparentBlt on pixels.  A stretch first builds the
// source as the destination area sees it (shrunk by the stretch mode or
// enlarged by repetition, mirrored as asked) and then combines that picture
// with the destination as BitBlt does.
#include <platform/gdi/Raster.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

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

// The source pixels a span covers along one axis as the picture gives them:
// those before the picture repeat its first pixel and those after it its
// last, so each distinct pixel is visited once, with the number of times it
// is covered.  A span far larger than the picture costs what the picture
// holds.
template <class Visit>
void ForEachCovered(long long start, int count, int size, Visit&& visit) {
    const long long end = start + count;
    const long long before = std::clamp<long long>(-start, 0, count);
    const long long after = std::clamp<long long>(end - size, 0, count);
    if (before > 0) visit(0, before);
    for (long long p = std::max<long long>(start, 0); p < std::min<long long>(end, size); ++p)
        visit(static_cast<int>(p), 1LL);
    if (after > 0) visit(size - 1, after);
}

// The average of `sum` over `n` covered pixels, halves rounded up (in
// doubles: the weights of huge spans overflow 64 bits; sums of ordinary
// sizes stay exact).
BYTE Average(double sum, double n) { return static_cast<BYTE>(std::min(255.0, std::floor((sum + std::floor(n / 2)) / n))); }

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
            const double n = static_cast<double>(row.count) * static_cast<double>(col.count);
            if (stretchMode == HALFTONE && src->IsDefault32()) {
                // Straight from the rows: the common case of a 32-bpp page.
                double sum[3] = {0, 0, 0};
                ForEachCovered(sy.start + row.first, row.count, src->Height(), [&](int py, long long wy) {
                    const std::uint32_t* line = src->Row32(py);
                    ForEachCovered(sx.start + col.first, col.count, src->Width(), [&](int px, long long wx) {
                        const std::uint32_t v = line[px];
                        const double w = static_cast<double>(wx) * static_cast<double>(wy);
                        sum[0] += ((v >> 16) & 0xFF) * w;
                        sum[1] += ((v >> 8) & 0xFF) * w;
                        sum[2] += (v & 0xFF) * w;
                    });
                });
                out.SetRaw(x, y, BgraFromColorRef(RGB(Average(sum[0], n), Average(sum[1], n), Average(sum[2], n))));
                continue;
            }
            DWORD combined = stretchMode == BLACKONWHITE ? 0xFFFFFFFFu : 0;
            double sum[3] = {0, 0, 0};
            ForEachCovered(sy.start + row.first, row.count, src->Height(), [&](int py, long long wy) {
                ForEachCovered(sx.start + col.first, col.count, src->Width(), [&](int px, long long wx) {
                    const DWORD raw = src->GetRaw(px, py);
                    if (stretchMode == BLACKONWHITE) {
                        combined &= raw;
                    } else if (stretchMode == WHITEONBLACK) {
                        combined |= raw;
                    } else {
                        const COLORREF c = src->ColorFromRaw(raw);
                        const double w = static_cast<double>(wx) * static_cast<double>(wy);
                        sum[0] += GetRValue(c) * w;
                        sum[1] += GetGValue(c) * w;
                        sum[2] += GetBValue(c) * w;
                    }
                });
            });
            if (stretchMode == HALFTONE) {
                out.SetRaw(x, y, BgraFromColorRef(RGB(Average(sum[0], n), Average(sum[1], n), Average(sum[2], n))));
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
