// DrawEdge: the three-dimensional borders of the classic look, painted
// with the system colours' brushes through FillRect (so metafile DCs
// record them and every surface draws them alike).
//
// Each border (outer, then inner) is one logical unit wide.  The top and
// left sides take the border's "light" colour, the bottom and right sides
// its "dark" colour; the dark sides are painted last and own the top-right
// and bottom-left corners.
//   raised outer: 3D light / 3D dark shadow     raised inner: highlight / shadow
//   sunken outer: shadow / highlight            sunken inner: 3D dark shadow / 3D light
// BF_SOFT exchanges the light colours of the outer and inner raised
// borders (and the dark ones of the sunken borders); BF_FLAT paints the
// outer border in the shadow colour and the inner one in the face colour;
// BF_MONO the outer border in the frame colour and the inner one in the
// window colour.  BF_MIDDLE fills what the borders leave (face colour, or
// window colour for BF_MONO and BF_FLAT); BF_ADJUST shrinks the caller's
// rectangle to it.  BF_DIAGONAL draws the border as a diagonal line
// towards the corner that the side flags name.
#include <platform/gdi/DeviceContext.h>

#include <wingdi.h>
#include <winbase.h>
#include <winuser.h>

namespace {

struct BorderColors {
    int light = -1;  // system colour indices; -1: no border
    int dark = -1;
};

BorderColors OuterColors(UINT edge, UINT flags) {
    if (!(edge & BDR_OUTER)) return {};
    if (flags & BF_MONO) return {COLOR_WINDOWFRAME, COLOR_WINDOWFRAME};
    if (flags & BF_FLAT) return {COLOR_3DSHADOW, COLOR_3DSHADOW};
    const bool soft = (flags & BF_SOFT) != 0;
    if (edge & BDR_RAISEDOUTER) return {soft ? COLOR_3DHILIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW};
    return {soft ? COLOR_3DDKSHADOW : COLOR_3DSHADOW, COLOR_3DHILIGHT};
}

BorderColors InnerColors(UINT edge, UINT flags) {
    if (!(edge & BDR_INNER)) return {};
    if (flags & BF_MONO) return {COLOR_WINDOW, COLOR_WINDOW};
    if (flags & BF_FLAT) return {COLOR_3DFACE, COLOR_3DFACE};
    const bool soft = (flags & BF_SOFT) != 0;
    if (edge & BDR_RAISEDINNER) return {soft ? COLOR_3DLIGHT : COLOR_3DHILIGHT, COLOR_3DSHADOW};
    return {soft ? COLOR_3DSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT};
}

bool Bar(HDC hdc, LONG l, LONG t, LONG r, LONG b, int color) {
    if (r <= l || b <= t) return true;
    const RECT rc{l, t, r, b};
    return FillRect(hdc, &rc, GetSysColorBrush(color)) != 0;
}

// One border on the sides `flags` names; shrinks `rc` past it.
bool Border(HDC hdc, RECT& rc, const BorderColors& colors, UINT flags) {
    if (colors.light < 0) return true;
    bool ok = true;
    if (flags & BF_TOP) ok = ok && Bar(hdc, rc.left, rc.top, rc.right, rc.top + 1, colors.light);
    if (flags & BF_LEFT) ok = ok && Bar(hdc, rc.left, rc.top, rc.left + 1, rc.bottom, colors.light);
    if (flags & BF_BOTTOM) ok = ok && Bar(hdc, rc.left, rc.bottom - 1, rc.right, rc.bottom, colors.dark);
    if (flags & BF_RIGHT) ok = ok && Bar(hdc, rc.right - 1, rc.top, rc.right, rc.bottom, colors.dark);
    if (flags & BF_TOP) ++rc.top;
    if (flags & BF_LEFT) ++rc.left;
    if (flags & BF_BOTTOM) --rc.bottom;
    if (flags & BF_RIGHT) --rc.right;
    return ok;
}

// A diagonal border: a line of single pixels from one corner to the
// opposite one, the inner border one pixel further inside.
bool Diagonal(HDC hdc, const RECT& rc, const BorderColors& outer, const BorderColors& inner, UINT flags) {
    const LONG w = rc.right - rc.left, h = rc.bottom - rc.top;
    const LONG n = std::min(w, h);
    // Towards the top-right or bottom-left corner ("/"), else "\".
    const UINT ends = flags & BF_RECT;
    const bool rising = ends == BF_DIAGONAL_ENDTOPRIGHT - BF_DIAGONAL || ends == BF_DIAGONAL_ENDBOTTOMLEFT - BF_DIAGONAL;
    const bool dark = ends == BF_DIAGONAL_ENDTOPRIGHT - BF_DIAGONAL || ends == BF_DIAGONAL_ENDBOTTOMRIGHT - BF_DIAGONAL;
    bool ok = true;
    const BorderColors* borders[2] = {&outer, &inner};
    for (int layer = 0; layer < 2; ++layer) {
        const BorderColors& c = *borders[layer];
        if (c.light < 0) continue;
        const int color = dark ? c.dark : c.light;
        for (LONG i = 0; i + layer < n; ++i) {
            const LONG x = rc.left + i + (rising ? 0 : layer);
            const LONG y = rising ? rc.bottom - 1 - i - layer : rc.top + i;
            ok = ok && Bar(hdc, x, y, x + 1, y + 1, color);
        }
    }
    return ok;
}

}  // namespace

extern "C" BOOL WINAPI DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags) {
    if (!platform::gdi::LookupDC(hdc)) return FALSE;
    if (!qrc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const BorderColors outer = OuterColors(edge, grfFlags);
    const BorderColors inner = InnerColors(edge, grfFlags);
    RECT rc = *qrc;
    if (grfFlags & BF_DIAGONAL) {
        if (!Diagonal(hdc, rc, outer, inner, grfFlags)) return FALSE;
        return TRUE;
    }
    bool ok = Border(hdc, rc, outer, grfFlags);
    ok = ok && Border(hdc, rc, inner, grfFlags);
    if (ok && (grfFlags & BF_MIDDLE))
        ok = Bar(hdc, rc.left, rc.top, rc.right, rc.bottom, (grfFlags & (BF_MONO | BF_FLAT)) ? COLOR_WINDOW : COLOR_3DFACE);
    if (!ok) return FALSE;
    if (grfFlags & BF_ADJUST) *qrc = rc;
    return TRUE;
}
