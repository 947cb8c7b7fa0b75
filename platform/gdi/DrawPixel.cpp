// Single pixels: SetPixel, SetPixelV, GetPixel.  A pixel outside the
// surface or the clip region is neither set nor read (CLR_INVALID).
// SetPixel stores the device's nearest colour and returns it; the raster
// mode does not apply.
#include "DrawSupport.h"

#include <wingdi.h>

using namespace platform::gdi;
using namespace platform::gdi::draw;

namespace {

// SetPixel's work; CLR_INVALID when nothing was set.
COLORREF PutPixel(HDC hdc, int x, int y, COLORREF color) {
    auto dc = LookupDC(hdc);
    if (!dc) return CLR_INVALID;
    if (dc->sink) return dc->sink->SetPixel(x, y, color) ? color : CLR_INVALID;
    const COLORREF resolved = dc->ResolveColor(color) & 0xFFFFFF;
    if (!dc->surface) return resolved;
    const POINT d = DevicePoint(*dc, x, y);
    const POINT s = dc->ToSurface(d);
    if (!dc->DrawableRegion().Contains(s.x, s.y)) return CLR_INVALID;
    if (cairo_t* cr = dc->surface->Cairo()) {
        cairo_save(cr);
        dc->ClipCairo(cr);
        cairo_set_source_rgb(cr, GetRValue(resolved) / 255.0, GetGValue(resolved) / 255.0, GetBValue(resolved) / 255.0);
        cairo_rectangle(cr, d.x, d.y, 1, 1);
        cairo_fill(cr);
        cairo_restore(cr);
        return resolved;
    }
    PixelBuffer* px = dc->surface->Pixels();
    if (!px || !px->IsValid() || !px->Contains(s.x, s.y)) return CLR_INVALID;
    const DWORD raw = px->RawFromColor(resolved);
    px->SetRaw(s.x, s.y, raw);
    dc->Changed(RECT{s.x, s.y, s.x + 1, s.y + 1});
    return px->ColorFromRaw(raw);
}

}  // namespace

extern "C" {

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) { return PutPixel(hdc, x, y, color); }

BOOL WINAPI SetPixelV(HDC hdc, int x, int y, COLORREF color) try {
    return PutPixel(hdc, x, y, color) != CLR_INVALID ? TRUE : FALSE;
} catch (const std::bad_alloc&) {
    return ShapeTooLarge(CLR_INVALID);
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) try {
    auto dc = LookupDC(hdc);
    if (!dc || !dc->surface) return CLR_INVALID;
    PixelBuffer* px = dc->surface->Pixels();
    if (!px || !px->IsValid()) return CLR_INVALID;
    const POINT s = dc->ToSurface(DevicePoint(*dc, x, y));
    if (!px->Contains(s.x, s.y) || !dc->DrawableRegion().Contains(s.x, s.y)) return CLR_INVALID;
    return px->ColorFromRaw(px->GetRaw(s.x, s.y));
} catch (const std::bad_alloc&) {
    return ShapeTooLarge(CLR_INVALID);
}

}  // extern "C"
