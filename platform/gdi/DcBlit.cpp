// BitBlt, PatBlt, StretchBlt and MaskBlt on device contexts: the logical
// rectangles go through each DC's mapping to device pixels, raster
// destinations combine pixels with the pixel engine, vector (PDF)
// destinations paint the result as an image or a rectangle fill.  A
// destination world transform that rotates or shears turns the blit; a
// source DC's may not (the platform's documented error).
#include <platform/gdi/DeviceContext.h>

#include <wingdi.h>
#include <winbase.h>

#include <algorithm>
#include <cmath>

#include "BlitSupport.h"
#include "DcBlitSupport.h"

namespace platform::gdi {
namespace {

using namespace dcblit;

// The flags BitBlt accepts beside the operation code; they do not change
// which pixels are drawn here (no right-to-left layouts, no layered windows).
constexpr DWORD kRopFlags = NOMIRRORBITMAP | CAPTUREBLT;

bool RasterBlit(DeviceContext& dc, PixelBuffer& dst, const BlitArea& d, PixelBuffer* src, const BlitArea& s,
                DWORD rop, const BlitPattern& pattern, const BlitColors& colors, bool mayStretch) {
    const RECT bounds = BoundsOf(d);
    const std::vector<RECT> clip = dc.ClipRects(bounds);
    bool ok;
    if (!src || !mayStretch || (d.cx == s.cx && d.cy == s.cy)) {
        // Same size (and the same direction) on both sides: a plain blit.
        // Flipped alike on both sides, the areas normalise to the same copy.
        const BlitArea ns = Normalize(s);
        ok = BitBltPixels(dst, bounds, src, POINT{ns.x, ns.y}, pattern, rop, colors, clip);
    } else {
        SourceView view;
        PrepareSource(dst, src, view);
        ok = StretchBltPixels(dst, d, view.pixels, s, pattern, rop, dc.state.stretchMode, colors, clip);
    }
    if (!ok) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    dc.Changed(bounds);
    return true;
}

// The destination device pixel a source pixel lands on (its centre mapped).
int MapCoordinate(int srcPixel, int srcStart, int srcExtent, int dstStart, int dstExtent) {
    const double t = (srcPixel + 0.5 - srcStart) / srcExtent;
    return static_cast<int>(std::floor(dstStart + t * dstExtent));
}

// Draws a source area through an operation onto a vector surface; the
// image holds the source pixels (only those inside the source picture).
void VectorBlit(DeviceContext& dc, cairo_t* cr, const BlitArea& d, const PixelBuffer& src, const BlitArea& s,
                BYTE index, const BlitPattern& pattern, const BlitColors& colors) {
    const BlitArea ns = Normalize(s);
    RECT area{ns.x, ns.y, ns.x + ns.cx, ns.y + ns.cy};
    const RECT picture{0, 0, src.Width(), src.Height()};
    RECT inside;
    if (!detail::Intersect(area, picture, inside)) return;
    cairo_surface_t* image = MakeImage(inside.right - inside.left, inside.bottom - inside.top,
                                       [&](int i, int j) -> std::uint32_t {
                                           const int sx = inside.left + i, sy = inside.top + j;
                                           const DWORD sc = SourceColorAt(src, colors, sx, sy);
                                           DWORD pc = BgraFromColorRef(pattern.color);
                                           if (pattern.bits && Rop3UsesPattern(index))
                                               pc = PatternColorAt(pattern, colors,
                                                                   MapCoordinate(sx, s.x, s.cx, d.x, d.cx),
                                                                   MapCoordinate(sy, s.y, s.cy, d.y, d.cy));
                                           DWORD c = 0;
                                           return VectorRopColor(index, sc, pc, c) ? (0xFF000000u | c) : 0u;
                                       });
    PaintImage(dc, cr, image, inside.left, inside.top, s, d);
    if (image) cairo_surface_destroy(image);
}

// The common part of BitBlt, StretchBlt and PatBlt once the DCs are known:
// `d` is the destination area in device units of `dc`, `source` the
// source DC (null when the operation reads none) with its area `s`.
BOOL DrawBlit(DeviceContext& dc, const BlitArea& d, DeviceContext* source, const BlitArea& s, DWORD rop,
              bool mayStretch) {
    if (!dc.surface) return TRUE;
    const BYTE index = Rop3Index(rop);
    PixelBuffer* src = nullptr;
    BlitArea sa = s;
    if (source) {
        src = SourcePixels(*source);
        if (!src) return FALSE;
        sa = Offset(s, source->origin);
    }
    BlitBrush brush;
    if (Rop3UsesPattern(index)) {
        RealizeSelectedBrush(dc, brush);
        // A null brush paints nothing, whatever the operation.
        if (brush.isNull) return TRUE;
    }
    const BlitColors colors = dc.ColorsFor(source);
    if (PixelBuffer* dst = dc.surface->Pixels())
        return RasterBlit(dc, *dst, Offset(d, dc.origin), src, sa, rop, brush.realized.pattern, colors, mayStretch)
                   ? TRUE
                   : FALSE;
    if (cairo_t* cr = dc.surface->Cairo()) {
        if (src)
            VectorBlit(dc, cr, d, *src, sa, index, brush.realized.pattern, colors);
        else
            VectorPatternFill(dc, cr, d, index, brush.realized.pattern, colors);
    }
    return TRUE;
}

// A blit whose destination mapping rotates or shears (GM_ADVANCED world
// transforms).  Raster surfaces: every device pixel whose centre lies in the
// transformed rectangle takes the source pixel its centre maps back to
// (nearest pixel), through the operation; the others are left alone, by a
// mask blit whose background operation keeps the destination.  Vector
// surfaces paint the source through the same transform.  `s` is in source
// surface pixels.
BOOL DrawTransformedBlit(DeviceContext& dc, int x, int y, int cx, int cy, DeviceContext* source, const BlitArea& s,
                         DWORD rop) {
    if (!dc.surface || cx == 0 || cy == 0) return TRUE;
    const BYTE index = Rop3Index(rop);
    PixelBuffer* src = nullptr;
    if (source) {
        src = SourcePixels(*source);
        if (!src) return FALSE;
        if (s.cx == 0 || s.cy == 0) return TRUE;
    }
    BlitBrush brush;
    if (Rop3UsesPattern(index)) {
        RealizeSelectedBrush(dc, brush);
        if (brush.isNull) return TRUE;
    }
    const BlitColors colors = dc.ColorsFor(source);
    const Matrix toDevice = dc.LogicalToDevice();
    if (PixelBuffer* dst = dc.surface->Pixels()) {
        TransformedSource t;
        if (!TransformSource(dc, *dst, BlitArea{x, y, cx, cy}, src, s, t)) return TRUE;
        const RECT box = t.box;
        const OwnedPixels& picture = t.picture;
        const OwnedPixels& mask = t.mask;
        const std::vector<RECT> clip = dc.ClipRects(box);
        const DWORD rop4 = (0xAAu << 24) | (rop & 0x00FFFFFFu);  // background: leave the destination
        if (!MaskBltPixels(*dst, box, src ? &picture.View() : nullptr, POINT{0, 0}, &mask.View(), POINT{0, 0},
                           brush.realized.pattern, rop4, colors, clip)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        dc.Changed(box);
        return TRUE;
    }
    if (cairo_t* cr = dc.surface->Cairo()) {
        const BlitArea logical{x, y, cx, cy};
        if (!src) {
            VectorPatternFill(dc, cr, logical, index, brush.realized.pattern, colors, &toDevice);
            return TRUE;
        }
        const BlitArea ns = Normalize(s);
        RECT inside;
        if (!detail::Intersect(RECT{ns.x, ns.y, ns.x + ns.cx, ns.y + ns.cy}, RECT{0, 0, src->Width(), src->Height()},
                               inside))
            return TRUE;
        const DWORD pc = BgraFromColorRef(brush.realized.pattern.color);
        cairo_surface_t* image =
            MakeImage(inside.right - inside.left, inside.bottom - inside.top, [&](int i, int j) -> std::uint32_t {
                DWORD c = 0;
                return VectorRopColor(index, SourceColorAt(*src, colors, inside.left + i, inside.top + j), pc, c)
                           ? (0xFF000000u | c)
                           : 0u;
            });
        PaintImage(dc, cr, image, inside.left, inside.top, s, logical, 1.0, &toDevice);
        if (image) cairo_surface_destroy(image);
    }
    return TRUE;
}

// The source DC of an operation that reads one, null (with the last error
// set) when hdcSrc names none or has no pixels.
std::shared_ptr<DeviceContext> SourceFor(HDC hdcSrc) { return LookupDC(hdcSrc); }

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;
using namespace platform::gdi::dcblit;

extern "C" {

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    auto dc = LookupDC(hdc);
    if (!dc) return FALSE;
    rop &= ~kRopFlags;
    if (Rop3UsesSource(Rop3Index(rop))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (dc->sink) return dc->sink->PatBlt(x, y, w, h, rop) ? TRUE : FALSE;
    if (!dc->LogicalToDevice().AxisAligned()) return DrawTransformedBlit(*dc, x, y, w, h, nullptr, BlitArea{}, rop);
    BlitArea d;
    if (!MapArea(*dc, x, y, w, h, d)) return FALSE;
    return DrawBlit(*dc, d, nullptr, BlitArea{}, rop, false);
}

BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
    auto dc = LookupDC(hdc);
    if (!dc) return FALSE;
    rop &= ~kRopFlags;
    std::shared_ptr<DeviceContext> source;
    if (Rop3UsesSource(Rop3Index(rop))) {
        source = SourceFor(hdcSrc);
        if (!source) return FALSE;
    }
    if (dc->sink) return dc->sink->BitBlt(x, y, cx, cy, source.get(), x1, y1, rop) ? TRUE : FALSE;
    BlitArea d, s;
    // The source rectangle goes through the source DC's own mapping (which
    // may not rotate); when the two mappings give different sizes the
    // source is stretched.
    if (source && !MapArea(*source, x1, y1, cx, cy, s)) return FALSE;
    if (!dc->LogicalToDevice().AxisAligned())
        return DrawTransformedBlit(*dc, x, y, cx, cy, source.get(), source ? Offset(s, source->origin) : s, rop);
    if (!MapArea(*dc, x, y, cx, cy, d)) return FALSE;
    return DrawBlit(*dc, d, source.get(), s, rop, true);
}

BOOL WINAPI StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                       int wSrc, int hSrc, DWORD rop) {
    auto dc = LookupDC(hdcDest);
    if (!dc) return FALSE;
    rop &= ~kRopFlags;
    std::shared_ptr<DeviceContext> source;
    if (Rop3UsesSource(Rop3Index(rop))) {
        source = SourceFor(hdcSrc);
        if (!source) return FALSE;
    }
    if (dc->sink)
        return dc->sink->StretchBlt(xDest, yDest, wDest, hDest, source.get(), xSrc, ySrc, wSrc, hSrc, rop) ? TRUE
                                                                                                          : FALSE;
    BlitArea d, s;
    if (source && !MapArea(*source, xSrc, ySrc, wSrc, hSrc, s)) return FALSE;
    if (!dc->LogicalToDevice().AxisAligned())
        return DrawTransformedBlit(*dc, xDest, yDest, wDest, hDest, source.get(),
                                   source ? Offset(s, source->origin) : s, rop);
    if (!MapArea(*dc, xDest, yDest, wDest, hDest, d)) return FALSE;
    if (source && (s.cx == 0 || s.cy == 0)) return d.cx == 0 || d.cy == 0 ? TRUE : FALSE;
    return DrawBlit(*dc, d, source.get(), s, rop, true);
}

BOOL WINAPI MaskBlt(HDC hdcDest, int xDest, int yDest, int width, int height, HDC hdcSrc, int xSrc, int ySrc,
                    HBITMAP hbmMask, int xMask, int yMask, DWORD rop) {
    if (!hbmMask) return BitBlt(hdcDest, xDest, yDest, width, height, hdcSrc, xSrc, ySrc, rop & 0x00FFFFFFu);
    auto dc = LookupDC(hdcDest);
    if (!dc) return FALSE;
    auto mask = LookupBitmap(hbmMask);
    if (!mask || mask->BitsPerPixel() != 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const BYTE fore = Rop3Index(rop);
    const BYTE back = static_cast<BYTE>((rop >> 24) & 0xFF);
    std::shared_ptr<DeviceContext> source;
    if (Rop3UsesSource(fore) || Rop3UsesSource(back)) {
        source = SourceFor(hdcSrc);
        if (!source) return FALSE;
    }
    if (dc->sink)
        return dc->sink->MaskBlt(xDest, yDest, width, height, source.get(), xSrc, ySrc, hbmMask, xMask, yMask, rop)
                   ? TRUE
                   : FALSE;
    if (!dc->surface) return TRUE;
    BlitArea d, s;
    if (!MapArea(*dc, xDest, yDest, width, height, d)) return FALSE;
    PixelBuffer* src = nullptr;
    if (source) {
        if (!MapArea(*source, xSrc, ySrc, width, height, s)) return FALSE;
        src = SourcePixels(*source);
        if (!src) return FALSE;
        s = Offset(s, source->origin);
    }
    BlitBrush brush;
    if (Rop3UsesPattern(fore) || Rop3UsesPattern(back)) {
        RealizeSelectedBrush(*dc, brush);
        if (brush.isNull) return TRUE;
    }
    const BlitColors colors = dc->ColorsFor(source.get());
    const PixelBuffer maskView = mask->Pixels();
    // MaskBlt does not stretch: the mask and the source are read pixel for
    // pixel from their points, over the destination's device size.
    const BlitArea nd = Normalize(d);
    const BlitArea ns = Normalize(s);
    if (PixelBuffer* dst = dc->surface->Pixels()) {
        const BlitArea sd = Offset(nd, dc->origin);
        const RECT bounds = BoundsOf(sd);
        const std::vector<RECT> clip = dc->ClipRects(bounds);
        SourceView view;
        PrepareSource(*dst, src, view);
        if (!MaskBltPixels(*dst, bounds, view.pixels, POINT{ns.x, ns.y}, &maskView, POINT{xMask, yMask},
                           brush.realized.pattern, rop, colors, clip)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        dc->Changed(bounds);
        return TRUE;
    }
    if (cairo_t* cr = dc->surface->Cairo()) {
        const BlitPattern& pattern = brush.realized.pattern;
        cairo_surface_t* image = MakeImage(nd.cx, nd.cy, [&](int i, int j) -> std::uint32_t {
            const int mx = xMask + i, my = yMask + j;
            const bool maskBit = !maskView.Contains(mx, my) || maskView.GetRaw(mx, my) != 0;
            const BYTE index = maskBit ? fore : back;
            DWORD sc = 0;
            if (src && Rop3UsesSource(index)) {
                const int sx = ns.x + i, sy = ns.y + j;
                if (!src->Contains(sx, sy)) return 0u;
                sc = SourceColorAt(*src, colors, sx, sy);
            }
            DWORD c = 0;
            return VectorRopColor(index, sc, PatternColorAt(pattern, colors, nd.x + i, nd.y + j), c)
                       ? (0xFF000000u | c)
                       : 0u;
        });
        PaintImage(*dc, cr, image, 0, 0, BlitArea{0, 0, nd.cx, nd.cy}, nd);
        if (image) cairo_surface_destroy(image);
    }
    return TRUE;
}

}  // extern "C"
