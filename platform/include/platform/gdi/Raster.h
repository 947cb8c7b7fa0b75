// The pixel engine: raster operations and the blits, stretches, blends and
// gradient fills that device contexts perform on memory bitmaps and DIB
// sections.  Internal to the GDI layer; the device-context code converts
// logical coordinates to device pixels and calls these functions.
//
// Conventions shared by every function here:
// - Coordinates are device pixels of the destination (and source) views.
// - `clip` lists the destination rectangles drawing may touch; they must not
//   overlap (a region's rectangles).  Pass one rectangle covering the whole
//   picture when the device context has no clip region; an empty list draws
//   nothing.  Drawing never leaves the destination picture.
// - Raster operations work on stored pixel values (colour-table indices for
//   indexed pictures), the way the platform applies them to device bits.
// - Source pixels are converted to the destination's layout first.  Colour
//   to monochrome: a source pixel equal to the source's background colour
//   becomes 1 (white), every other pixel 0 (black).  Monochrome to colour: 0
//   bits take the destination's text colour, 1 bits its background colour.
//   Any 1-bpp picture counts as monochrome.
// - Functions return false for arguments they reject (an unsupported
//   layout, a missing source for an operation that reads one); drawing
//   nothing because of clipping is success.
#pragma once
#include <platform/gdi/PixelBuffer.h>

#include <span>

namespace platform::gdi {

// The operation index of a ternary raster-operation code: the truth table
// whose bit number (P << 2 | S << 1 | D) gives the result for pattern bit P,
// source bit S and destination bit D.
constexpr BYTE Rop3Index(DWORD rop) { return static_cast<BYTE>((rop >> 16) & 0xFF); }
constexpr bool Rop3UsesSource(BYTE index) { return ((index >> 2) & 0x33) != (index & 0x33); }
constexpr bool Rop3UsesPattern(BYTE index) { return ((index >> 4) & 0x0F) != (index & 0x0F); }
constexpr bool Rop3UsesDestination(BYTE index) { return ((index >> 1) & 0x55) != (index & 0x55); }

// Applies a ternary operation to every bit of three words.
PLATFORM_API DWORD ApplyRop3(BYTE index, DWORD dst, DWORD src, DWORD pat);
// Applies a binary raster mode (R2_BLACK ... R2_WHITE) to pen and
// destination words; an unknown mode leaves the destination.
PLATFORM_API DWORD ApplyRop2(int mode, DWORD pen, DWORD dst);

// The colours a blit takes from its device contexts.
struct BlitColors {
    COLORREF textColor = RGB(0, 0, 0);           // destination's text colour
    COLORREF backgroundColor = RGB(255, 255, 255);  // destination's background colour
    COLORREF sourceBackground = RGB(255, 255, 255); // source's background colour
    // False converts between colour and monochrome by nearest colour
    // instead, as for DIBs drawn through their own colour table.
    bool monochromeRules = true;
};

// The brush a blit combines: a solid colour, or a pattern picture tiled so
// that its top-left pixel lands on `origin` (the brush origin).  A
// monochrome pattern draws its 0 bits in the text colour and its 1 bits in
// the background colour.
struct BlitPattern {
    COLORREF color = RGB(0, 0, 0);
    const PixelBuffer* bits = nullptr;
    POINT origin{0, 0};
};

// A rectangle given by corner and extents; negative extents mirror.
struct BlitArea {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
};

// BitBlt: combines `src` at `srcPoint` (null when the operation does not
// read a source), the pattern and the destination within `dstRect`.  The
// source may be the destination picture itself; overlapping areas copy as
// if the source were read completely first.  Areas of the rectangle whose
// source lies outside the source picture are left alone.
PLATFORM_API bool BitBltPixels(PixelBuffer& dst, const RECT& dstRect, const PixelBuffer* src, POINT srcPoint,
                               const BlitPattern& pattern, DWORD rop, const BlitColors& colors,
                               std::span<const RECT> clip);

// PatBlt: an operation of pattern and destination only; an operation that
// reads a source is rejected.
PLATFORM_API bool PatBltPixels(PixelBuffer& dst, const RECT& rect, const BlitPattern& pattern, DWORD rop,
                               const BlitColors& colors, std::span<const RECT> clip);

// StretchBlt: maps the source area onto the destination area.  Extents of
// opposite signs mirror the picture along that axis.  Shrinking combines
// the rows and columns it drops by `stretchMode`: BLACKONWHITE ANDs them,
// WHITEONBLACK ORs them (both on stored values), COLORONCOLOR deletes them,
// HALFTONE averages the colours of the source area each destination pixel
// covers.  Enlarging repeats pixels.  Source coordinates outside the source
// picture read its nearest edge pixel.
PLATFORM_API bool StretchBltPixels(PixelBuffer& dst, const BlitArea& dstArea, const PixelBuffer* src,
                                   const BlitArea& srcArea, const BlitPattern& pattern, DWORD rop, int stretchMode,
                                   const BlitColors& colors, std::span<const RECT> clip);

// MaskBlt: `rop4` (MAKEROP4) applies its foreground operation (index in
// bits 16-23) where the monochrome mask is 1 and its background operation
// (index in bits 24-31) where it is 0.  A mask that is not 1 bpp is rejected.  The mask is read
// at `maskPoint` onward; mask pixels outside the mask picture count as 1.
// A null mask applies the foreground operation everywhere.
PLATFORM_API bool MaskBltPixels(PixelBuffer& dst, const RECT& dstRect, const PixelBuffer* src, POINT srcPoint,
                                const PixelBuffer* mask, POINT maskPoint, const BlitPattern& pattern, DWORD rop4,
                                const BlitColors& colors, std::span<const RECT> clip);

// TransparentBlt: copies (stretching by deletion) the source area to the
// destination area, leaving destination pixels where the source pixel's
// colour equals `transparent`.  Extents must be positive.
PLATFORM_API bool TransparentBltPixels(PixelBuffer& dst, const BlitArea& dstArea, const PixelBuffer& src,
                                       const BlitArea& srcArea, COLORREF transparent, std::span<const RECT> clip);

// AlphaBlend: blends the source area (stretched by deletion) over the
// destination area.  With a constant alpha only, each channel becomes
// src*a + dst*(255-a) over 255.  With AC_SRC_ALPHA the source must be
// 32 bpp holding premultiplied colour; each channel becomes
// src' + dst*(255-srcAlpha') over 255, where src' is the source scaled by
// the constant alpha.  Every product over 255 rounds as (x*a + 127)/255.
// The destination's alpha byte is blended too when it is 32 bpp.
// Rejects BlendOp other than AC_SRC_OVER, non-zero BlendFlags, negative
// extents and AC_SRC_ALPHA with a source that is not 32 bpp.
PLATFORM_API bool AlphaBlendPixels(PixelBuffer& dst, const BlitArea& dstArea, const PixelBuffer& src,
                                   const BlitArea& srcArea, BLENDFUNCTION blend, std::span<const RECT> clip);

// GradientFill: rectangles (GRADIENT_FILL_RECT_H/V, a GRADIENT_RECT mesh)
// shade from the first vertex's colour at the left/top edge to the second
// vertex's at the right/bottom edge; triangles (GRADIENT_FILL_TRIANGLE, a
// GRADIENT_TRIANGLE mesh) interpolate the three vertices' colours
// barycentrically over the pixels whose centres they cover.  Channels use
// the high byte of each COLOR16.  Rejects an unknown mode and vertex
// indices past `vertexCount`.
PLATFORM_API bool GradientFillPixels(PixelBuffer& dst, const TRIVERTEX* vertices, ULONG vertexCount,
                                     const void* mesh, ULONG meshCount, ULONG mode, std::span<const RECT> clip);

}  // namespace platform::gdi
