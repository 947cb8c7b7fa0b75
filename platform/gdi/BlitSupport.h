// Helpers shared by the blit sources: converting stored values between
// layouts, sampling a brush, and intersecting with the clip list.  Private to
// the GDI sources.
#pragma once
#include <platform/gdi/Raster.h>

#include <vector>

namespace platform::gdi::detail {

// Turns a source picture's stored values into the destination's, applying
// the monochrome rules when exactly one side is 1 bpp.
class ValueConverter {
public:
    // `monochromeRule` false converts colour to monochrome by nearest
    // colour instead of by the source's background colour (brushes).
    ValueConverter(const PixelBuffer& src, const PixelBuffer& dst, const BlitColors& colors,
                   bool monochromeRule = true);
    DWORD operator()(DWORD raw) const {
        switch (kind_) {
        case Kind::Identity: return raw;
        case Kind::Table: return table_[raw & 0xFF];
        case Kind::ToMonochrome: return (raw & colourBits_) == sourceBackground_ ? 1u : 0u;
        default: return dst_->RawFromColor(src_->ColorFromRaw(raw));
        }
    }

private:
    enum class Kind { Identity, Table, ToMonochrome, ByColor };
    Kind kind_ = Kind::Identity;
    const PixelBuffer* src_;
    const PixelBuffer* dst_;
    DWORD sourceBackground_ = 0;
    // The bits of a stored value that hold its colour: the alpha byte of a
    // 32-bit pixel takes no part in matching the background colour.
    DWORD colourBits_ = ~0u;
    DWORD table_[256] = {};
};

// A brush converted to the destination's stored values, tiled from its origin.
class PatternSampler {
public:
    PatternSampler(const BlitPattern& pattern, const PixelBuffer& dst, const BlitColors& colors);
    DWORD At(int x, int y) const { return RowAt(y)[ColumnAt(x)]; }
    // The converted pattern row that destination row `y` uses, Width() values.
    const DWORD* RowAt(int y) const {
        int py = (y - originY_) % height_;
        if (py < 0) py += height_;
        return values_.data() + static_cast<std::size_t>(py) * width_;
    }
    // The pattern column destination column `x` uses.
    int ColumnAt(int x) const {
        int px = (x - originX_) % width_;
        return px < 0 ? px + width_ : px;
    }
    int Width() const { return width_; }

private:
    // A solid brush is a 1x1 pattern.
    int width_ = 1;
    int height_ = 1;
    int originX_ = 0;
    int originY_ = 0;
    std::vector<DWORD> values_;
};

// The intersection of two rectangles; false when empty.
bool Intersect(const RECT& a, const RECT& b, RECT& out);
// `rect` normalised so that left <= right and top <= bottom.
RECT Normalized(const RECT& rect);
// Whether two views share any bytes.
bool SharesMemory(const PixelBuffer& a, const PixelBuffer& b);
// A blank picture of the given size in the layout of `like`.
OwnedPixels BlankLike(const PixelBuffer& like, int width, int height);
// A copy of a view with its own storage, same layout.
OwnedPixels CopyOf(const PixelBuffer& view);
// The bounding rectangle of the clip list within the picture, false when empty.
bool ClipBounds(const PixelBuffer& dst, std::span<const RECT> clip, RECT& out);

// A stretch of `srcExtent` source pixels over `dstExtent` destination
// pixels (both positive, at most 2^31): for each destination offset, the first source
// offset and the number of source pixels it covers (at least one),
// mirrored when asked.  Only the `count` offsets from `first` on are
// computed (element k is offset first + k), so that a stretch costs what
// its visible part does, however large its extent.
struct StretchSpan {
    int first;
    int count;
    int centre;  // the source pixel nearest the destination pixel's centre
};
std::vector<StretchSpan> StretchSpans(long long dstExtent, long long srcExtent, bool mirror, long long first,
                                     int count);

// The destination area [x, x + cx) x [y, y + cy) (cx, cy >= 0) within
// `picture`, in 64 bits so that no extent overflows; false when empty.
bool VisiblePart(const RECT& picture, int x, int y, int cx, int cy, RECT& out);

}  // namespace platform::gdi::detail
