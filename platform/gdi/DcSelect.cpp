// SelectObject and GetCurrentObject: the pens, brushes, fonts, bitmaps and
// clip regions selected into device contexts.
#include <platform/gdi/DeviceContext.h>

#include <winbase.h>

using namespace platform::gdi;

namespace {

HGDIOBJ Refuse(DWORD error) {
    SetLastError(error);
    return nullptr;
}

// Bitmaps go into memory DCs only, and into one at a time; the stock
// monochrome bitmap of new memory DCs is in all of them.  DIB sections and
// monochrome bitmaps are selected like any other.
HGDIOBJ SelectBitmapInto(DeviceContext& dc, HBITMAP handle, std::shared_ptr<BitmapObject> bitmap) {
    if (dc.Kind() != DcKind::Memory) return Refuse(ERROR_INVALID_PARAMETER);
    const HBITMAP previous = dc.state.bitmapHandle;
    if (bitmap == dc.state.bitmap) return previous;
    if (!bitmap->IsStock() && bitmap->selections > 0) return Refuse(ERROR_INVALID_PARAMETER);
    dc.SelectBitmap(handle, std::move(bitmap));
    return previous;
}

}  // namespace

// Answers the object of the same kind selected before, or for a region the
// kind of the new clip region (HGDI_ERROR when it cannot be selected).
// Palettes go with SelectPalette.
extern "C" HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
    auto dc = LookupDC(hdc);
    if (!dc) return nullptr;
    auto object = LookupGdiObject(h);
    if (!object) return Refuse(ERROR_INVALID_HANDLE);
    const DWORD type = object->ObjectType();
    switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN: {
        auto pen = GdiObjectAs<PenObject>(std::move(object));
        if (!pen) return Refuse(ERROR_INVALID_HANDLE);
        if (dc->sink) dc->sink->SelectObject(h, type);
        const HPEN previous = dc->state.penHandle;
        dc->SelectPen(static_cast<HPEN>(h), std::move(pen));
        return previous;
    }
    case OBJ_BRUSH: {
        auto brush = GdiObjectAs<BrushObject>(std::move(object));
        if (!brush) return Refuse(ERROR_INVALID_HANDLE);
        if (dc->sink) dc->sink->SelectObject(h, type);
        const HBRUSH previous = dc->state.brushHandle;
        dc->SelectBrush(static_cast<HBRUSH>(h), std::move(brush));
        return previous;
    }
    case OBJ_FONT: {
        auto font = GdiObjectAs<FontObject>(std::move(object));
        if (!font) return Refuse(ERROR_INVALID_HANDLE);
        if (dc->sink) dc->sink->SelectObject(h, type);
        const HFONT previous = dc->state.fontHandle;
        dc->SelectFont(static_cast<HFONT>(h), std::move(font));
        return previous;
    }
    case OBJ_BITMAP: {
        auto bitmap = GdiObjectAs<BitmapObject>(std::move(object));
        if (!bitmap) return Refuse(ERROR_INVALID_HANDLE);
        return SelectBitmapInto(*dc, static_cast<HBITMAP>(h), std::move(bitmap));
    }
    case OBJ_REGION: {
        // The clipping code records the selection and copies the region.
        const int kind = SelectClipRgn(hdc, static_cast<HRGN>(h));
        if (kind == ERROR) return HGDI_ERROR;
        return reinterpret_cast<HGDIOBJ>(static_cast<ULONG_PTR>(kind));
    }
    default:
        return Refuse(ERROR_INVALID_PARAMETER);
    }
}

// OBJ_PEN (or OBJ_EXTPEN), OBJ_BRUSH, OBJ_FONT, OBJ_PAL and OBJ_BITMAP; a
// DC other than a memory DC has no bitmap and answers NULL for it.
extern "C" HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) {
    auto dc = LookupDC(hdc);
    if (!dc) return nullptr;
    switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
        return dc->state.penHandle;
    case OBJ_BRUSH:
        return dc->state.brushHandle;
    case OBJ_FONT:
        return dc->state.fontHandle;
    case OBJ_PAL:
        return dc->state.paletteHandle;
    case OBJ_BITMAP:
        return dc->state.bitmapHandle;
    default:
        return Refuse(ERROR_INVALID_PARAMETER);
    }
}
