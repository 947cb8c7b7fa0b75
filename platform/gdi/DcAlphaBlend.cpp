// AlphaBlend and TransparentBlt on device contexts.  Both take positive
// logical extents; the areas go through each DC's mapping and are blended
// (or copied, leaving the transparent colour out) by the pixel engine on
// raster destinations, or painted as an image with its alpha on vector ones.
#include <platform/gdi/DeviceContext.h>

#include <wingdi.h>
#include <winbase.h>

#include <algorithm>

#include "BlitSupport.h"
#include "DcBlitSupport.h"

namespace platform::gdi {
namespace {

using namespace dcblit;

// The DCs and device areas of a blend or transparent blit, checked.
struct TwoDcCall {
    std::shared_ptr<DeviceContext> dc;
    std::shared_ptr<DeviceContext> source;
    PixelBuffer* src = nullptr;
    BlitArea d;  // device units of the destination (no surface origin)
    BlitArea s;  // surface pixels of the source
    // The destination mapping rotates or shears: `logical` is the
    // destination area as given, `d` is unused.
    bool transformed = false;
    BlitArea logical;
};

// Common checks; returns 0 to fail, 1 to go on drawing, 2 to succeed with
// nothing to draw.
int Prepare(HDC hdcDest, int xd, int yd, int wd, int hd, HDC hdcSrc, int xs, int ys, int ws, int hs,
            TwoDcCall& call, bool forSink) {
    call.dc = LookupDC(hdcDest);
    if (!call.dc) return 0;
    call.source = LookupDC(hdcSrc);
    if (!call.source) return 0;
    // Neither call mirrors, and a metafile DC has no pixels to read.
    if (wd < 0 || hd < 0 || ws < 0 || hs < 0 || call.source->IsMetafile()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (forSink) return 1;
    if (!call.dc->surface) return 2;
    call.src = SourcePixels(*call.source);
    if (!call.src) return 0;
    BlitArea s;
    if (!MapArea(*call.source, xs, ys, ws, hs, s)) return 0;
    call.logical = BlitArea{xd, yd, wd, hd};
    call.transformed = !call.dc->LogicalToDevice().AxisAligned();
    if (!call.transformed && !MapArea(*call.dc, xd, yd, wd, hd, call.d)) return 0;
    // A mapping that flips an axis does not mirror the picture here: the
    // device areas are taken with positive extents.
    call.d = Normalize(call.d);
    call.s = Offset(Normalize(s), call.source->origin);
    return 1;
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;
using namespace platform::gdi::dcblit;

extern "C" {

BOOL WINAPI AlphaBlend(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest, HDC hdcSrc,
                       int xoriginSrc, int yoriginSrc, int wSrc, int hSrc, BLENDFUNCTION ftn) {
    TwoDcCall call;
    auto first = LookupDC(hdcDest);
    const bool sink = first && first->sink;
    const int state = Prepare(hdcDest, xoriginDest, yoriginDest, wDest, hDest, hdcSrc, xoriginSrc, yoriginSrc, wSrc,
                              hSrc, call, sink);
    if (state == 0) return FALSE;
    if (ftn.BlendOp != AC_SRC_OVER || ftn.BlendFlags != 0 || (ftn.AlphaFormat & ~AC_SRC_ALPHA) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (sink)
        return call.dc->sink->AlphaBlend(xoriginDest, yoriginDest, wDest, hDest, call.source.get(), xoriginSrc,
                                         yoriginSrc, wSrc, hSrc, ftn)
                   ? TRUE
                   : FALSE;
    if (state == 2) return TRUE;
    DeviceContext& dc = *call.dc;
    const PixelBuffer& src = *call.src;
    const bool perPixel = (ftn.AlphaFormat & AC_SRC_ALPHA) != 0;
    if (src.Width() < call.s.x + call.s.cx || src.Height() < call.s.y + call.s.cy || call.s.x < 0 || call.s.y < 0 ||
        (perPixel && !src.IsDefault32())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (PixelBuffer* dst = dc.surface->Pixels()) {
        if (call.transformed) {
            // The turned source as a premultiplied picture, transparent
            // outside the turned rectangle, blended with the constant alpha.
            TransformedSource t;
            if (!TransformSource(dc, *dst, call.logical, &src, call.s, t)) return TRUE;
            const PixelBuffer& pic = t.picture.View();
            OwnedPixels blend(pic.Width(), pic.Height(), 32);
            for (int y = 0; y < pic.Height(); ++y)
                for (int x = 0; x < pic.Width(); ++x) {
                    if (!t.mask.View().GetRaw(x, y)) continue;
                    blend.View().SetRaw(x, y, perPixel ? pic.GetRaw(x, y)
                                                       : 0xFF000000u | BgraFromColorRef(pic.GetColor(x, y)));
                }
            const std::vector<RECT> clip = dc.ClipRects(t.box);
            const BlitArea area{t.box.left, t.box.top, pic.Width(), pic.Height()};
            BLENDFUNCTION perPixelBlend = ftn;
            perPixelBlend.AlphaFormat = AC_SRC_ALPHA;
            AlphaBlendPixels(*dst, area, blend.View(), BlitArea{0, 0, pic.Width(), pic.Height()}, perPixelBlend, clip);
            dc.Changed(t.box);
            return TRUE;
        }
        const BlitArea d = Offset(call.d, dc.origin);
        const RECT bounds = BoundsOf(d);
        const std::vector<RECT> clip = dc.ClipRects(bounds);
        // Blending a surface onto itself with overlapping areas is an
        // error on the platform.
        RECT overlap;
        if (detail::SharesMemory(*dst, src) && detail::Intersect(bounds, BoundsOf(call.s), overlap)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        SourceView from;
        PrepareSource(*dst, &src, from);
        if (!AlphaBlendPixels(*dst, d, *from.pixels, call.s, ftn, clip)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        dc.Changed(bounds);
        return TRUE;
    }
    if (cairo_t* cr = dc.surface->Cairo()) {
        const BlitColors colors = dc.ColorsFor(call.source.get());
        cairo_surface_t* image = MakeImage(call.s.cx, call.s.cy, [&](int i, int j) -> std::uint32_t {
            const int x = call.s.x + i, y = call.s.y + j;
            if (!perPixel) return 0xFF000000u | SourceColorAt(src, colors, x, y);
            // Premultiplied already, as cairo wants it; channels above the
            // alpha are clamped to it.
            const std::uint32_t p = src.GetRaw(x, y);
            const std::uint32_t a = p >> 24;
            const std::uint32_t r = std::min((p >> 16) & 0xFF, a), g = std::min((p >> 8) & 0xFF, a),
                                b = std::min(p & 0xFF, a);
            return (a << 24) | (r << 16) | (g << 8) | b;
        });
        const Matrix toDevice = dc.LogicalToDevice();
        PaintImage(dc, cr, image, call.s.x, call.s.y, call.s, call.transformed ? call.logical : call.d,
                   ftn.SourceConstantAlpha / 255.0, call.transformed ? &toDevice : nullptr);
        if (image) cairo_surface_destroy(image);
    }
    return TRUE;
}

BOOL WINAPI GdiAlphaBlend(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest, HDC hdcSrc,
                          int xoriginSrc, int yoriginSrc, int wSrc, int hSrc, BLENDFUNCTION ftn) {
    return AlphaBlend(hdcDest, xoriginDest, yoriginDest, wDest, hDest, hdcSrc, xoriginSrc, yoriginSrc, wSrc, hSrc,
                      ftn);
}

BOOL WINAPI TransparentBlt(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest, HDC hdcSrc,
                           int xoriginSrc, int yoriginSrc, int wSrc, int hSrc, UINT crTransparent) {
    TwoDcCall call;
    auto first = LookupDC(hdcDest);
    const bool sink = first && first->sink;
    const int state = Prepare(hdcDest, xoriginDest, yoriginDest, wDest, hDest, hdcSrc, xoriginSrc, yoriginSrc, wSrc,
                              hSrc, call, sink);
    if (state == 0) return FALSE;
    if (sink)
        return call.dc->sink->TransparentBlt(xoriginDest, yoriginDest, wDest, hDest, call.source.get(), xoriginSrc,
                                             yoriginSrc, wSrc, hSrc, crTransparent)
                   ? TRUE
                   : FALSE;
    if (state == 2) return TRUE;
    DeviceContext& dc = *call.dc;
    const PixelBuffer& src = *call.src;
    const COLORREF transparent = crTransparent & 0x00FFFFFFu;
    if (PixelBuffer* dst = dc.surface->Pixels()) {
        if (call.transformed) {
            // The turned source, copied where it is not the transparent colour.
            TransformedSource t;
            if (!TransformSource(dc, *dst, call.logical, &src, call.s, t)) return TRUE;
            const PixelBuffer& pic = t.picture.View();
            for (int y = 0; y < pic.Height(); ++y)
                for (int x = 0; x < pic.Width(); ++x)
                    if (t.mask.View().GetRaw(x, y) && pic.GetColor(x, y) == transparent) t.mask.View().SetRaw(x, y, 0);
            const std::vector<RECT> clip = dc.ClipRects(t.box);
            MaskBltPixels(*dst, t.box, &pic, POINT{0, 0}, &t.mask.View(), POINT{0, 0}, BlitPattern{},
                          (0xAAu << 24) | SRCCOPY, dc.ColorsFor(call.source.get()), clip);
            dc.Changed(t.box);
            return TRUE;
        }
        const BlitArea d = Offset(call.d, dc.origin);
        const RECT bounds = BoundsOf(d);
        const std::vector<RECT> clip = dc.ClipRects(bounds);
        SourceView from;
        PrepareSource(*dst, &src, from);
        if (!TransparentBltPixels(*dst, d, *from.pixels, call.s, transparent, clip)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        dc.Changed(bounds);
        return TRUE;
    }
    if (cairo_t* cr = dc.surface->Cairo()) {
        const RECT picture{0, 0, src.Width(), src.Height()};
        const RECT area = BoundsOf(call.s);
        RECT inside;
        if (!detail::Intersect(area, picture, inside)) return TRUE;
        cairo_surface_t* image =
            MakeImage(inside.right - inside.left, inside.bottom - inside.top, [&](int i, int j) -> std::uint32_t {
                const COLORREF c = src.GetColor(inside.left + i, inside.top + j);
                return c == transparent ? 0u : 0xFF000000u | BgraFromColorRef(c);
            });
        const Matrix toDevice = dc.LogicalToDevice();
        PaintImage(dc, cr, image, inside.left, inside.top, call.s, call.transformed ? call.logical : call.d, 1.0,
                   call.transformed ? &toDevice : nullptr);
        if (image) cairo_surface_destroy(image);
    }
    return TRUE;
}

BOOL WINAPI GdiTransparentBlt(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest, HDC hdcSrc,
                              int xoriginSrc, int yoriginSrc, int wSrc, int hSrc, UINT crTransparent) {
    return TransparentBlt(hdcDest, xoriginDest, yoriginDest, wDest, hDest, hdcSrc, xoriginSrc, yoriginSrc, wSrc,
                          hSrc, crTransparent);
}

}  // extern "C"
