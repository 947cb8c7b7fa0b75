// What the blit functions of the device contexts share: mapping logical
// rectangles to device pixels, reading a source DC's pixels, and drawing
// pictures onto vector (PDF) surfaces.  Private to the GDI sources.
#pragma once
#include <platform/gdi/DeviceContext.h>

#include <cairo.h>

#include <functional>

namespace platform::gdi::dcblit {

// A logical rectangle (corner and extents) through the DC's mapping, in
// device units of the DC (without its surface origin).  Extents keep their
// sign, so a mapping that flips an axis gives a negative extent.  False
// (with ERROR_INVALID_PARAMETER) when the mapping rotates or shears.
bool MapArea(const DeviceContext& dc, int x, int y, int cx, int cy, BlitArea& out);

// `area` moved by `offset` (a DC's surface origin).
BlitArea Offset(const BlitArea& area, POINT offset);
// The pixels an area covers, left <= right and top <= bottom.
RECT BoundsOf(const BlitArea& area);
// The area with non-negative extents; *mirrorX / *mirrorY tell which axes
// were flipped.
BlitArea Normalize(const BlitArea& area, bool* mirrorX = nullptr, bool* mirrorY = nullptr);

// The pixels of a DC that serves as a blit source: a memory DC or the
// display.  Null with ERROR_INVALID_PARAMETER for information contexts,
// metafile DCs and printer (PDF) DCs, which have no pixels to read.
PixelBuffer* SourcePixels(DeviceContext& source);

// A ternary operation drawn onto a surface without destination pixels (a
// PDF page): operations whose result does not depend on the destination
// draw that result; a pixel the operation would leave exactly as the
// destination was (D for every bit) is left out, which keeps the masking
// idioms (SRCAND with a white-background mask, SRCPAINT or SRCINVERT over
// black) transparent where they should be; every other pixel draws as the
// operation's nearest copy form: the source when it reads one, else the
// pattern.  Operations that read neither (DSTINVERT) draw nothing.
// `s` and `p` are 0x00RRGGBB; returns false when the pixel is left out.
bool VectorRopColor(BYTE index, DWORD s, DWORD p, DWORD& out);

// The colour (0x00RRGGBB) of a realized pattern at device pixel (x, y):
// monochrome patterns in the text and background colours.
DWORD PatternColorAt(const BlitPattern& pattern, const BlitColors& colors, int x, int y);
// The colour (0x00RRGGBB) of a source pixel as a colour destination sees
// it: monochrome sources in the destination's text and background colours.
DWORD SourceColorAt(const PixelBuffer& source, const BlitColors& colors, int x, int y);

// A cairo ARGB32 image of `width` x `height`, every pixel given by `pixel`
// as premultiplied 0xAARRGGBB.  Null when cairo cannot allocate it.
cairo_surface_t* MakeImage(int width, int height, const std::function<std::uint32_t(int, int)>& pixel);

// Paints `image` (covering source pixels [imageLeft, imageLeft + width) x
// [imageTop, ...)) so that the source area `src` lands on the destination
// area `dst` (both with signed extents, device units of the vector
// surface), with the DC's clip and a constant opacity.  Whole-factor and
// other enlargements keep pixels sharp (nearest pixel); reductions filter.
// With `toDevice`, `dst` is in logical units and goes through that
// transform (a rotated or sheared world transform).
void PaintImage(DeviceContext& dc, cairo_t* cr, cairo_surface_t* image, int imageLeft, int imageTop,
                const BlitArea& src, const BlitArea& dst, double opacity = 1.0, const Matrix* toDevice = nullptr);

// Fills the device rectangle `d` of a vector surface with a pattern-only
// operation (see VectorRopColor): a solid fill, or the pattern's tile
// repeated from its origin.
void VectorPatternFill(DeviceContext& dc, cairo_t* cr, const BlitArea& d, BYTE index, const BlitPattern& pattern,
                       const BlitColors& colors, const Matrix* toDevice = nullptr);

// A source area turned by a destination mapping that rotates or shears:
// `box` is the surface-pixel bounding box of the transformed logical
// rectangle `logical` (within the destination picture), `mask` (1 bpp)
// marks the pixels whose centres lie inside it and whose source pixel (the
// one the centre maps back to) lies inside the source picture, and
// `picture` (the source's layout) holds those source pixels.  Without a
// source only the mask is made.  False when nothing is covered.
struct TransformedSource {
    RECT box{0, 0, 0, 0};
    OwnedPixels picture;
    OwnedPixels mask;
};
bool TransformSource(const DeviceContext& dc, const PixelBuffer& dst, const BlitArea& logical,
                     const PixelBuffer* src, const BlitArea& s, TransformedSource& out);

// `m` as a cairo matrix.
cairo_matrix_t CairoMatrix(const Matrix& m);

// The selected brush realized for a blit (pattern.bits null for solid
// brushes); `isNull` when the DC's brush paints nothing.
struct BlitBrush {
    RealizedBrush realized;
    bool isNull = false;
};
void RealizeSelectedBrush(const DeviceContext& dc, BlitBrush& out);

// The palette entries DIB_PAL_COLORS colour tables index: the selected
// palette, else the default palette.
std::vector<PALETTEENTRY> PaletteOf(const DeviceContext& dc);

// A source picture the destination may be reading from as well: stretching,
// masking and blending read a copy so that no row is read after it was
// written.
struct SourceView {
    const PixelBuffer* pixels = nullptr;
    OwnedPixels copy;
};
void PrepareSource(const PixelBuffer& dst, const PixelBuffer* src, SourceView& out);

}  // namespace platform::gdi::dcblit
