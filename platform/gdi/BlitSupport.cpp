// Conversion, brush sampling and clipping helpers of the blit engine.
#include "BlitSupport.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace platform::gdi::detail {

ValueConverter::ValueConverter(const PixelBuffer& src, const PixelBuffer& dst, const BlitColors& colors,
                               bool monochromeRule)
    : src_(&src), dst_(&dst) {
    monochromeRule = monochromeRule && colors.monochromeRules;
    bool srcMono = src.BitsPerPixel() == 1;
    bool dstMono = dst.BitsPerPixel() == 1;
    if (src.SameFormat(dst) || (srcMono && dstMono)) {
        kind_ = Kind::Identity;
    } else if (srcMono && monochromeRule) {
        kind_ = Kind::Table;
        table_[0] = dst.RawFromColor(colors.textColor);
        table_[1] = dst.RawFromColor(colors.backgroundColor);
    } else if (dstMono && monochromeRule) {
        kind_ = Kind::ToMonochrome;
        sourceBackground_ = src.RawFromColor(colors.sourceBackground);
        if (src.BitsPerPixel() == 16 || src.BitsPerPixel() == 32)
            colourBits_ = src.RedMask() | src.GreenMask() | src.BlueMask();
        else if (src.BitsPerPixel() == 24)
            colourBits_ = 0xFFFFFFu;
    } else if (src.IsIndexed()) {
        kind_ = Kind::Table;
        for (DWORD i = 0; i < (1u << src.BitsPerPixel()); ++i) table_[i] = dst.RawFromColor(src.ColorFromRaw(i));
    } else {
        kind_ = Kind::ByColor;
    }
}

PatternSampler::PatternSampler(const BlitPattern& pattern, const PixelBuffer& dst, const BlitColors& colors) {
    if (pattern.bits == nullptr || !pattern.bits->IsValid()) {
        values_.assign(1, dst.RawFromColor(pattern.color));
        return;
    }
    const PixelBuffer& bits = *pattern.bits;
    ValueConverter convert(bits, dst, colors, false);
    bool mono = bits.BitsPerPixel() == 1 && dst.BitsPerPixel() != 1;
    DWORD text = dst.RawFromColor(colors.textColor), back = dst.RawFromColor(colors.backgroundColor);
    width_ = bits.Width();
    height_ = bits.Height();
    originX_ = pattern.origin.x;
    originY_ = pattern.origin.y;
    values_.resize(static_cast<std::size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            DWORD raw = bits.GetRaw(x, y);
            values_[static_cast<std::size_t>(y) * width_ + x] = mono ? (raw ? back : text) : convert(raw);
        }
}

bool Intersect(const RECT& a, const RECT& b, RECT& out) {
    out.left = std::max(a.left, b.left);
    out.top = std::max(a.top, b.top);
    out.right = std::min(a.right, b.right);
    out.bottom = std::min(a.bottom, b.bottom);
    return out.left < out.right && out.top < out.bottom;
}

RECT Normalized(const RECT& rect) {
    return RECT{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
                std::max(rect.top, rect.bottom)};
}

bool SharesMemory(const PixelBuffer& a, const PixelBuffer& b) {
    auto range = [](const PixelBuffer& v) {
        const BYTE* first = std::min(v.Row(0), v.Row(v.Height() - 1));
        return std::pair(first, first + static_cast<std::size_t>(v.Stride()) * v.Height());
    };
    auto [a0, a1] = range(a);
    auto [b0, b1] = range(b);
    return a0 < b1 && b0 < a1;
}

OwnedPixels BlankLike(const PixelBuffer& like, int width, int height) {
    DWORD masks[3] = {like.RedMask(), like.GreenMask(), like.BlueMask()};
    bool packed = like.BitsPerPixel() == 16 || like.BitsPerPixel() == 32;
    return OwnedPixels(width, height, like.BitsPerPixel(), like.Colors().data(),
                       static_cast<int>(like.Colors().size()), packed ? masks : nullptr);
}

OwnedPixels CopyOf(const PixelBuffer& view) {
    OwnedPixels copy = BlankLike(view, view.Width(), view.Height());
    for (int y = 0; y < view.Height(); ++y) std::memcpy(copy.View().Row(y), view.Row(y), view.Stride());
    return copy;
}

bool ClipBounds(const PixelBuffer& dst, std::span<const RECT> clip, RECT& out) {
    RECT picture{0, 0, dst.Width(), dst.Height()};
    bool any = false;
    for (const RECT& r : clip) {
        RECT clipped;
        if (!Intersect(Normalized(r), picture, clipped)) continue;
        if (!any) {
            out = clipped;
            any = true;
        } else {
            out.left = std::min(out.left, clipped.left);
            out.top = std::min(out.top, clipped.top);
            out.right = std::max(out.right, clipped.right);
            out.bottom = std::max(out.bottom, clipped.bottom);
        }
    }
    return any;
}

std::vector<StretchSpan> StretchSpans(long long dstExtent, long long srcExtent, bool mirror, long long first,
                                     int count) {
    std::vector<StretchSpan> spans(static_cast<std::size_t>(std::max(count, 0)));
    // Unsigned: (2i + 1) * srcExtent reaches 2^63 for extents of 2^31.
    const unsigned long long dst = static_cast<unsigned long long>(dstExtent);
    const unsigned long long src = static_cast<unsigned long long>(srcExtent);
    for (std::size_t k = 0; k < spans.size(); ++k) {
        const long long offset = first + static_cast<long long>(k);
        const unsigned long long i = static_cast<unsigned long long>(mirror ? dstExtent - 1 - offset : offset);
        const unsigned long long from = i * src / dst;
        const unsigned long long to = (i + 1) * src / dst;
        const unsigned long long centre = (2 * i + 1) * src / (2 * dst);
        const unsigned long long covered = std::clamp(to - from, 1ULL, static_cast<unsigned long long>(INT_MAX));
        spans[k] = StretchSpan{static_cast<int>(from), static_cast<int>(covered), static_cast<int>(centre)};
    }
    return spans;
}

bool VisiblePart(const RECT& picture, int x, int y, int cx, int cy, RECT& out) {
    const long long right = std::min<long long>(static_cast<long long>(x) + cx, picture.right);
    const long long bottom = std::min<long long>(static_cast<long long>(y) + cy, picture.bottom);
    out.left = std::max(x, static_cast<int>(picture.left));
    out.top = std::max(y, static_cast<int>(picture.top));
    out.right = static_cast<LONG>(std::max<long long>(right, out.left));
    out.bottom = static_cast<LONG>(std::max<long long>(bottom, out.top));
    return out.left < out.right && out.top < out.bottom;
}

}  // namespace platform::gdi::detail
