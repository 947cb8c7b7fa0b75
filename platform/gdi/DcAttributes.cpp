// The drawing attributes of a device context: colours, modes, text
// alignment and spacing, arc direction, brush origin, the DC pen and brush
// colours.  Every setter answers the previous value and records the call
// when the DC records (a metafile DC's sink) before changing the state.
#include <platform/gdi/DeviceContext.h>

#include <winbase.h>

using namespace platform::gdi;

namespace {

// A value out of its documented range: the call fails with `failure`.
template <class T>
T InvalidValue(T failure) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return failure;
}

}  // namespace

extern "C" COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
    auto dc = LookupDC(hdc);
    if (!dc) return CLR_INVALID;
    if (dc->sink) dc->sink->SetTextColor(color);
    const COLORREF previous = dc->state.textColor;
    dc->state.textColor = color;
    return previous;
}

extern "C" COLORREF WINAPI GetTextColor(HDC hdc) {
    auto dc = LookupDC(hdc);
    return dc ? dc->state.textColor : CLR_INVALID;
}

extern "C" COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
    auto dc = LookupDC(hdc);
    if (!dc) return CLR_INVALID;
    if (dc->sink) dc->sink->SetBkColor(color);
    const COLORREF previous = dc->state.bkColor;
    dc->state.bkColor = color;
    return previous;
}

extern "C" COLORREF WINAPI GetBkColor(HDC hdc) {
    auto dc = LookupDC(hdc);
    return dc ? dc->state.bkColor : CLR_INVALID;
}

extern "C" int WINAPI SetBkMode(HDC hdc, int mode) {
    auto dc = LookupDC(hdc);
    if (!dc) return 0;
    if (mode != TRANSPARENT && mode != OPAQUE) return InvalidValue(0);
    if (dc->sink) dc->sink->SetBkMode(mode);
    const int previous = dc->state.bkMode;
    dc->state.bkMode = mode;
    return previous;
}

extern "C" int WINAPI GetBkMode(HDC hdc) {
    auto dc = LookupDC(hdc);
    return dc ? dc->state.bkMode : 0;
}

extern "C" int WINAPI SetROP2(HDC hdc, int rop2) {
    auto dc = LookupDC(hdc);
    if (!dc) return 0;
    if (rop2 < R2_BLACK || rop2 > R2_LAST) return InvalidValue(0);
    if (dc->sink) dc->sink->SetROP2(rop2);
    const int previous = dc->state.rop2;
    dc->state.rop2 = rop2;
    return previous;
}

extern "C" int WINAPI GetROP2(HDC hdc) {
    auto dc = LookupDC(hdc);
    return dc ? dc->state.rop2 : 0;
}

extern "C" int WINAPI SetPolyFillMode(HDC hdc, int mode) {
    auto dc = LookupDC(hdc);
    if (!dc) return 0;
    if (mode != ALTERNATE && mode != WINDING) return InvalidValue(0);
    if (dc->sink) dc->sink->SetPolyFillMode(mode);
    const int previous = dc->state.polyFillMode;
    dc->state.polyFillMode = mode;
    return previous;
}

extern "C" int WINAPI GetPolyFillMode(HDC hdc) {
    auto dc = LookupDC(hdc);
    return dc ? dc->state.polyFillMode : 0;
}

// BLACKONWHITE, WHITEONBLACK, COLORONCOLOR and HALFTONE.
extern "C" int WINAPI SetStretchBltMode(HDC hdc, int mode) {
    auto dc = LookupDC(hdc);
    if (!dc) return 0;
    if (mode < BLACKONWHITE || mode > MAXSTRETCHBLTMODE) return InvalidValue(0);
    if (dc->sink) dc->sink->SetStretchBltMode(mode);
    const int previous = dc->state.stretchMode;
    dc->state.stretchMode = mode;
    return previous;
}

extern "C" int WINAPI GetStretchBltMode(HDC hdc) {
    auto dc = LookupDC(hdc);
    return dc ? dc->state.stretchMode : 0;
}

extern "C" UINT WINAPI SetTextAlign(HDC hdc, UINT align) {
    auto dc = LookupDC(hdc);
    if (!dc) return GDI_ERROR;
    if (dc->sink) dc->sink->SetTextAlign(align);
    const UINT previous = dc->state.textAlign;
    dc->state.textAlign = align;
    return previous;
}

extern "C" UINT WINAPI GetTextAlign(HDC hdc) {
    auto dc = LookupDC(hdc);
    return dc ? dc->state.textAlign : GDI_ERROR;
}

constexpr int kCharExtraError = static_cast<int>(0x80000000u);

// The extra space is in logical units; it is added after every character.
extern "C" int WINAPI SetTextCharacterExtra(HDC hdc, int extra) {
    auto dc = LookupDC(hdc);
    if (!dc) return kCharExtraError;
    if (dc->sink) dc->sink->SetTextCharacterExtra(extra);
    const int previous = dc->state.charExtra;
    dc->state.charExtra = extra;
    return previous;
}

extern "C" int WINAPI GetTextCharacterExtra(HDC hdc) {
    auto dc = LookupDC(hdc);
    return dc ? dc->state.charExtra : kCharExtraError;
}

// `extra` logical units spread over `count` break characters of the next
// line drawn; a count of 0 (or a zero extra) ends the justification.
extern "C" BOOL WINAPI SetTextJustification(HDC hdc, int extra, int count) {
    auto dc = LookupDC(hdc);
    if (!dc) return FALSE;
    if (count < 0) return InvalidValue(FALSE);
    if (dc->sink) dc->sink->SetTextJustification(extra, count);
    dc->state.breakExtra = count == 0 ? 0 : extra;
    dc->state.breakCount = extra == 0 ? 0 : count;
    return TRUE;
}

extern "C" DWORD WINAPI SetMapperFlags(HDC hdc, DWORD flags) {
    auto dc = LookupDC(hdc);
    if (!dc) return GDI_ERROR;
    if (dc->sink) dc->sink->SetMapperFlags(flags);
    const DWORD previous = dc->state.mapperFlags;
    dc->state.mapperFlags = flags;
    return previous;
}

extern "C" int WINAPI SetArcDirection(HDC hdc, int dir) {
    auto dc = LookupDC(hdc);
    if (!dc) return 0;
    if (dir != AD_COUNTERCLOCKWISE && dir != AD_CLOCKWISE) return InvalidValue(0);
    if (dc->sink) dc->sink->SetArcDirection(dir);
    const int previous = dc->state.arcDirection;
    dc->state.arcDirection = dir;
    return previous;
}

extern "C" int WINAPI GetArcDirection(HDC hdc) {
    auto dc = LookupDC(hdc);
    return dc ? dc->state.arcDirection : 0;
}

// The brush origin is in device units: the pattern's (0, 0) lands there.
extern "C" BOOL WINAPI SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    auto dc = LookupDC(hdc);
    if (!dc) return FALSE;
    if (dc->sink) dc->sink->SetBrushOrgEx(x, y);
    if (lppt) *lppt = dc->state.brushOrg;
    dc->state.brushOrg = POINT{x, y};
    return TRUE;
}

extern "C" BOOL WINAPI GetBrushOrgEx(HDC hdc, LPPOINT lppt) {
    auto dc = LookupDC(hdc);
    if (!dc) return FALSE;
    if (lppt == nullptr) return InvalidValue(FALSE);
    *lppt = dc->state.brushOrg;
    return TRUE;
}

// The current position, in logical units.
extern "C" BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT lppt) {
    auto dc = LookupDC(hdc);
    if (!dc) return FALSE;
    if (lppt == nullptr) return InvalidValue(FALSE);
    *lppt = dc->state.currentPos;
    return TRUE;
}

// The colours the stock DC_BRUSH and DC_PEN draw with on this DC.
extern "C" COLORREF WINAPI SetDCBrushColor(HDC hdc, COLORREF color) {
    auto dc = LookupDC(hdc);
    if (!dc) return CLR_INVALID;
    const COLORREF previous = dc->state.dcBrushColor;
    dc->state.dcBrushColor = color;
    return previous;
}

extern "C" COLORREF WINAPI GetDCBrushColor(HDC hdc) {
    auto dc = LookupDC(hdc);
    return dc ? dc->state.dcBrushColor : CLR_INVALID;
}

extern "C" COLORREF WINAPI SetDCPenColor(HDC hdc, COLORREF color) {
    auto dc = LookupDC(hdc);
    if (!dc) return CLR_INVALID;
    const COLORREF previous = dc->state.dcPenColor;
    dc->state.dcPenColor = color;
    return previous;
}

extern "C" COLORREF WINAPI GetDCPenColor(HDC hdc) {
    auto dc = LookupDC(hdc);
    return dc ? dc->state.dcPenColor : CLR_INVALID;
}

// ABSOLUTE or RELATIVE.  Kept for the programs that set it; the layer's
// drawing functions take their coordinates as absolute either way, as the
// platform's do.
extern "C" int WINAPI SetRelAbs(HDC hdc, int mode) {
    auto dc = LookupDC(hdc);
    if (!dc) return 0;
    if (mode != ABSOLUTE && mode != RELATIVE) return InvalidValue(0);
    const int previous = dc->state.relAbs;
    dc->state.relAbs = mode;
    return previous;
}

extern "C" int WINAPI GetRelAbs(HDC hdc, DWORD dwIgnore) {
    (void)dwIgnore;
    auto dc = LookupDC(hdc);
    return dc ? dc->state.relAbs : 0;
}
