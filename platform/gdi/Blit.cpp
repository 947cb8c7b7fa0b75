// BitBlt, PatBlt and MaskBlt on pixels: every destination pixel inside the
// clip list becomes the raster operation of destination, converted source
// and brush.
#include <platform/gdi/Raster.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

#include "BlitSupport.h"
#include "RasterOps.h"

namespace platform::gdi {
namespace {

// One blit as CombineRect needs it. Adding an offset to a destination coordinate gives the source
// or mask coordinate. `fore` applies where the mask is set or absent, `back` where it is clear.
struct Combination {
    const PixelBuffer* src = nullptr;
    // In 64 bits: a destination at the edge of the 32-bit plane lies more
    // than 2^31 pixels from its source.
    long long srcDx = 0;  // source x minus destination x
    long long srcDy = 0;
    const PixelBuffer* mask = nullptr;
    long long maskDx = 0;
    long long maskDy = 0;
    BYTE fore = 0;
    BYTE back = 0;
};

// One 32-bpp row with the operation known at compile time; `s` is null when
// the operation reads no source.
template <class Op>
void Row32(std::uint32_t* d, const std::uint32_t* s, const DWORD* patternRow, int patternWidth, int px, int width,
           Op op) {
    // `px` must start below `patternWidth`, since the wrap tests for equality after each step.
    for (int i = 0; i < width; ++i) {
        d[i] = op(d[i], s ? s[i] : 0u, patternRow[px]);
        if (++px == patternWidth) px = 0;
    }
}

// Chooses the operation once per row, so that the common ones run without a lookup per pixel. The
// index is a truth table over pattern, source and destination bits: 0xEE is 0 only where source
// and destination are both 0, which is an OR. Plain copy, 0xCC, has no case because CombineRect
// has already moved such rows.
void Row32ForIndex(BYTE index, std::uint32_t* d, const std::uint32_t* s, const DWORD* p, int pw, int px, int n) {
    switch (index) {
    case 0xEE: return Row32(d, s, p, pw, px, n, [](DWORD dv, DWORD sv, DWORD) { return sv | dv; });
    case 0x88: return Row32(d, s, p, pw, px, n, [](DWORD dv, DWORD sv, DWORD) { return sv & dv; });
    case 0x66: return Row32(d, s, p, pw, px, n, [](DWORD dv, DWORD sv, DWORD) { return sv ^ dv; });
    case 0x44: return Row32(d, s, p, pw, px, n, [](DWORD dv, DWORD sv, DWORD) { return sv & ~dv; });
    case 0x33: return Row32(d, s, p, pw, px, n, [](DWORD, DWORD sv, DWORD) { return ~sv; });
    case 0xC0: return Row32(d, s, p, pw, px, n, [](DWORD, DWORD sv, DWORD pv) { return sv & pv; });
    case 0xF0: return Row32(d, s, p, pw, px, n, [](DWORD, DWORD, DWORD pv) { return pv; });
    case 0x5A: return Row32(d, s, p, pw, px, n, [](DWORD dv, DWORD, DWORD pv) { return pv ^ dv; });
    case 0x55: return Row32(d, s, p, pw, px, n, [](DWORD dv, DWORD, DWORD) { return ~dv; });
    // The source selects here: its set bits keep the destination and its clear bits take the
    // pattern. 0xE2 below is the reverse.
    case 0xB8: return Row32(d, s, p, pw, px, n, [](DWORD dv, DWORD sv, DWORD pv) { return (pv & ~sv) | (dv & sv); });
    case 0xE2: return Row32(d, s, p, pw, px, n, [](DWORD dv, DWORD sv, DWORD pv) { return (dv & ~sv) | (pv & sv); });
    default:
        return Row32(d, s, p, pw, px, n, [index](DWORD dv, DWORD sv, DWORD pv) { return detail::Rop3(index, dv, sv, pv); });
    }
}

bool MaskBltBit(const PixelBuffer& mask, long long x, long long y) {
    // Positions outside the mask count as set, so the foreground operation applies there.
    if (x < 0 || y < 0 || x >= mask.Width() || y >= mask.Height()) return true;
    return mask.GetRaw(static_cast<int>(x), static_cast<int>(y)) != 0;
}

// Applies the combination to one clipped rectangle of the destination.
void CombineRect(PixelBuffer& dst, const RECT& r, const Combination& c, const detail::PatternSampler& pattern,
                 const std::optional<detail::ValueConverter>& convert) {
    // Operations such as NOT set bits beyond the pixel's depth. At 4 bits, ~0 has to be cut back
    // to 15 before it is stored.
    const DWORD valueMask = dst.RawMask();
    // With a mask either operation may be chosen per pixel, so the source and pattern are needed
    // if one of the two reads them.
    const bool usesSource = Rop3UsesSource(c.fore) || (c.mask && Rop3UsesSource(c.back));
    const bool usesPattern = Rop3UsesPattern(c.fore) || (c.mask && Rop3UsesPattern(c.back));
    const int width = r.right - r.left;

    // Whole rows of the same layout: copy them.
    if (!c.mask && c.fore == 0xCC && c.src->SameFormat(dst) && dst.BitsPerPixel() >= 8) {
        // Rows are addressed in bytes, which is why depths below 8 bits don't take this path.
        const int bytes = dst.BitsPerPixel() / 8;
        for (int y = r.top; y < r.bottom; ++y)
            std::memmove(dst.Row(y) + static_cast<std::size_t>(r.left) * bytes,
                         c.src->Row(static_cast<int>(y + c.srcDy)) + static_cast<std::size_t>(r.left + c.srcDx) * bytes,
                         static_cast<std::size_t>(width) * bytes);
        return;
    }
    // 32 bpp destination: work on the row words directly.
    if (!c.mask && dst.BitsPerPixel() == 32) {
        // Source words can be combined directly only if they have the destination's format;
        // otherwise each goes through the converter below.
        const bool rawSource = usesSource && c.src->BitsPerPixel() == 32 && c.src->SameFormat(dst);
        for (int y = r.top; y < r.bottom; ++y) {
            std::uint32_t* d = dst.Row32(y) + r.left;
            const std::uint32_t* s = rawSource ? c.src->Row32(static_cast<int>(y + c.srcDy)) + r.left + c.srcDx : nullptr;
            const DWORD* patternRow = pattern.RowAt(y);
            const int patternWidth = pattern.Width();
            int px = pattern.ColumnAt(r.left);
            // Operations without a source also come here, with `s` null.
            if (rawSource || !usesSource) {
                Row32ForIndex(c.fore, d, s, patternRow, patternWidth, px, width);
                continue;
            }
            for (int i = 0; i < width; ++i) {
                DWORD sv = 0;
                if (rawSource)
                    sv = s[i];
                else if (usesSource)
                    sv = (*convert)(c.src->GetRaw(static_cast<int>(r.left + i + c.srcDx), static_cast<int>(y + c.srcDy)));
                DWORD pv = patternRow[px];
                if (++px == patternWidth) px = 0;
                d[i] = detail::Rop3(c.fore, d[i], sv, pv);
            }
        }
        return;
    }
    // The general path for masks and the remaining depths. It works pixel by pixel on raw values,
    // with the source already converted to the destination's format.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            BYTE index = c.fore;
            if (c.mask && !MaskBltBit(*c.mask, x + c.maskDx, y + c.maskDy)) index = c.back;
            DWORD sv = usesSource ? (*convert)(c.src->GetRaw(static_cast<int>(x + c.srcDx), static_cast<int>(y + c.srcDy)))
                                  : 0;
            DWORD pv = usesPattern ? pattern.At(x, y) : 0;
            dst.SetRaw(x, y, detail::Rop3(index, dst.GetRaw(x, y), sv, pv) & valueMask);
        }
}

// The common path of the three public functions: check the buffers, cut the area down to
// destination and source, then draw it once per clip rectangle. An area that ends up empty is a
// success; false means an invalid destination or a needed source that is missing or invalid.
bool Combine(PixelBuffer& dst, const RECT& dstRect, Combination c, const BlitPattern& brush,
             const BlitColors& colors, std::span<const RECT> clip) {
    if (!dst.IsValid()) return false;
    const bool usesSource = Rop3UsesSource(c.fore) || (c.mask && Rop3UsesSource(c.back));
    if (usesSource && (c.src == nullptr || !c.src->IsValid())) return false;
    // Dropping an unused source keeps its size from limiting the area and saves the copy and the
    // converter.
    if (!usesSource) c.src = nullptr;

    RECT area = detail::Normalized(dstRect);
    RECT limit{0, 0, dst.Width(), dst.Height()};
    if (!detail::Intersect(area, limit, area)) return true;
    if (c.src) {
        // Only where the source exists.
        auto fit = [](long long v) { return static_cast<LONG>(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
        // The source's bounds in destination coordinates. Copying from x 10 to x 100 gives srcDx
        // -90, so a source 50 wide covers destination columns 90 to 140, the end excluded. The
        // clamp brings the 64-bit results back into a RECT.
        RECT source{fit(-c.srcDx), fit(-c.srcDy), fit(c.src->Width() - c.srcDx), fit(c.src->Height() - c.srcDy)};
        if (!detail::Intersect(area, source, area)) return true;
    }

    // A source sharing memory with the destination is read from a copy, so
    // overlapping moves behave as if the source were read first.
    OwnedPixels snapshot;
    // The snapshot is declared outside this block because c.src points into it until the last
    // rectangle is drawn.
    if (c.src && detail::SharesMemory(*c.src, dst)) {
        snapshot = detail::CopyOf(*c.src);
        c.src = &snapshot.View();
    }
    std::optional<detail::ValueConverter> convert;
    // Built after the snapshot so that it refers to the source actually read. Without a source it
    // stays empty, and CombineRect doesn't use it.
    if (c.src) convert.emplace(*c.src, dst, colors);
    detail::PatternSampler pattern(brush, dst, colors);

    // An empty clip list draws nothing. The rectangles must not overlap: pixels in two of them
    // would be combined twice, and an XOR would cancel itself.
    for (const RECT& clipRect : clip) {
        RECT clipped;
        if (detail::Intersect(detail::Normalized(clipRect), area, clipped))
            CombineRect(dst, clipped, c, pattern, convert);
    }
    return true;
}

}  // namespace

bool BitBltPixels(PixelBuffer& dst, const RECT& dstRect, const PixelBuffer* src, POINT srcPoint,
                  const BlitPattern& pattern, DWORD rop, const BlitColors& colors, std::span<const RECT> clip) {
    // `srcPoint` belongs to the top-left corner of the normalised rectangle, so the offsets are
    // taken from that.
    RECT area = detail::Normalized(dstRect);
    Combination c;
    c.src = src;
    // Widened before subtracting, as the difference of two 32-bit coordinates may not fit in 32
    // bits.
    c.srcDx = static_cast<long long>(srcPoint.x) - area.left;
    c.srcDy = static_cast<long long>(srcPoint.y) - area.top;
    c.fore = Rop3Index(rop);
    return Combine(dst, area, c, pattern, colors, clip);
}

bool PatBltPixels(PixelBuffer& dst, const RECT& rect, const BlitPattern& pattern, DWORD rop,
                  const BlitColors& colors, std::span<const RECT> clip) {
    // There is no source to read, so operations that need one are refused before anything is
    // drawn.
    if (Rop3UsesSource(Rop3Index(rop))) return false;
    Combination c;
    c.fore = Rop3Index(rop);
    return Combine(dst, rect, c, pattern, colors, clip);
}

bool MaskBltPixels(PixelBuffer& dst, const RECT& dstRect, const PixelBuffer* src, POINT srcPoint,
                   const PixelBuffer* mask, POINT maskPoint, const BlitPattern& pattern, DWORD rop4,
                   const BlitColors& colors, std::span<const RECT> clip) {
    // A null mask is allowed and makes this a plain blit with the foreground operation. A mask
    // that is given must be valid and have one bit per pixel.
    if (mask && (!mask->IsValid() || mask->BitsPerPixel() != 1)) return false;
    RECT area = detail::Normalized(dstRect);
    Combination c;
    c.src = src;
    c.srcDx = static_cast<long long>(srcPoint.x) - area.left;
    c.srcDy = static_cast<long long>(srcPoint.y) - area.top;
    c.mask = mask;
    c.maskDx = static_cast<long long>(maskPoint.x) - area.left;
    c.maskDy = static_cast<long long>(maskPoint.y) - area.top;
    c.fore = Rop3Index(rop4);
    // The top byte holds the background operation: 0xAACC0020 gives 0xAA, which leaves the
    // destination as it is where the mask is clear.
    c.back = static_cast<BYTE>((rop4 >> 24) & 0xFF);
    return Combine(dst, area, c, pattern, colors, clip);
}

}  // namespace platform::gdi
