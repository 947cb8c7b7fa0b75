// Glyphs onto a pixel buffer: rasterised by cairo into an 8-bit coverage
// mask, composited in one colour.  Private to the GDI layer.
#pragma once
#include <platform/gdi/FontInstance.h>
#include <platform/gdi/PixelBuffer.h>

#include <cairo.h>

#include <functional>
#include <vector>

namespace platform::gdi {

// Draws `glyphs` (positions relative to `origin`, the start of the baseline
// in surface pixels) in `color`, touching only pixels inside `bounds` and the
// rectangles `clipFor(maskRect)` answers for the area the glyphs cover.
// Pictures of 8 bits or fewer per pixel take the colour where coverage is at
// least half (a palette has no blend of text and background to offer);
// deeper ones blend each channel by the coverage.  Returns the surface
// pixels that may have changed (empty when nothing was drawn).
RECT DrawGlyphMask(PixelBuffer& pixels, const FontInstance& font, const std::vector<cairo_glyph_t>& glyphs,
                   POINT origin, COLORREF color, const RECT& bounds,
                   const std::function<std::vector<RECT>(const RECT&)>& clipFor);

}  // namespace platform::gdi
