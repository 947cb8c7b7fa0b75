// Painting of the static control in the classic look: text in its
// alignments, icons, bitmaps and enhanced metafiles, owner-drawn statics
// (WM_DRAWITEM to the parent), filled rectangles, frames, etched lines and
// the half-sunken border of SS_SUNKEN.
#include "StaticDrawing.h"
#include "StaticState.h"

namespace platform::user::statics {

StaticState* StateOf(HWND hwnd) { return reinterpret_cast<StaticState*>(GetWindowLongPtrA(hwnd, 0)); }

int ImageTypeOf(DWORD style) {
    switch (style & SS_TYPEMASK) {
    case SS_ICON: return IMAGE_ICON;
    case SS_BITMAP: return IMAGE_BITMAP;
    case SS_ENHMETAFILE: return IMAGE_ENHMETAFILE;
    default: return -1;
    }
}

namespace {

// The DrawText format of a text static.
UINT TextFormat(DWORD style) {
    UINT format = DT_EXPANDTABS;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT; break;
    case SS_SIMPLE: format = DT_LEFT | DT_SINGLELINE; break;
    default: format |= DT_LEFT | DT_WORDBREAK; break;
    }
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    if (style & SS_EDITCONTROL) format |= DT_EDITCONTROL;
    if (style & SS_CENTERIMAGE) format = (format & ~static_cast<UINT>(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;
    // Text that ends in an ellipsis is shortened, not wrapped.
    switch (style & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS: format = (format & ~static_cast<UINT>(DT_WORDBREAK)) | DT_END_ELLIPSIS; break;
    case SS_PATHELLIPSIS: format = (format & ~static_cast<UINT>(DT_WORDBREAK)) | DT_PATH_ELLIPSIS; break;
    case SS_WORDELLIPSIS: format = (format & ~static_cast<UINT>(DT_WORDBREAK)) | DT_WORD_ELLIPSIS; break;
    default: break;
    }
    return format;
}

void PaintImage(const StaticState& state, HDC dc, DWORD style, const RECT& rc) {
    const SIZE area{rc.right - rc.left, rc.bottom - rc.top};
    if (state.imageType == IMAGE_ENHMETAFILE) {
        // Metafiles are always fitted to the control.
        controls::DrawImage(dc, state.image, state.imageType, rc.left, rc.top, area);
        return;
    }
    SIZE size = controls::ImageSize(state.image, state.imageType);
    if (style & SS_REALSIZECONTROL) {
        controls::DrawImage(dc, state.image, state.imageType, rc.left, rc.top, area);
        return;
    }
    RECT placed{rc.left, rc.top, rc.left + size.cx, rc.top + size.cy};
    if (style & SS_CENTERIMAGE)
        placed = controls::PlaceInside(rc, size, controls::HAlign::Center, controls::VAlign::Center);
    controls::DrawImage(dc, state.image, state.imageType, placed.left, placed.top, size);
}

void PaintOwnerDraw(HWND hwnd, HDC dc, const RECT& client, bool disabled) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_STATIC;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = disabled ? ODS_DISABLED : 0;
    item.hwndItem = hwnd;
    item.hDC = dc;
    item.rcItem = client;
    if (HWND parent = GetParent(hwnd))
        SendMessageA(parent, WM_DRAWITEM, static_cast<WPARAM>(item.CtlID), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

void PaintStatic(HWND hwnd, const StaticState& state, HDC dc) {
    controls::SavedDC saved(dc);
    const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    const DWORD type = style & SS_TYPEMASK;
    const bool disabled = (style & WS_DISABLED) != 0;
    RECT client{};
    GetClientRect(hwnd, &client);
    controls::SelectControlFont(dc, state.font);

    // The filled rectangles and frames use the 3D colours of the classic
    // look (dark shadow, shadow, highlight) for black, grey and white,
    // and paint nothing else: what is inside a frame stays as it was.
    int shade = -1;
    switch (type) {
    case SS_BLACKRECT:
    case SS_BLACKFRAME: shade = COLOR_3DDKSHADOW; break;
    case SS_GRAYRECT:
    case SS_GRAYFRAME: shade = COLOR_3DSHADOW; break;
    case SS_WHITERECT:
    case SS_WHITEFRAME: shade = COLOR_3DHILIGHT; break;
    default: break;
    }
    if (shade >= 0) {
        if (type == SS_BLACKRECT || type == SS_GRAYRECT || type == SS_WHITERECT)
            FillRect(dc, &client, GetSysColorBrush(shade));
        else
            FrameRect(dc, &client, GetSysColorBrush(shade));
    }
    if (type == SS_ETCHEDHORZ || type == SS_ETCHEDVERT || type == SS_ETCHEDFRAME) {
        RECT edge = client;
        DrawEdge(dc, &edge, EDGE_ETCHED,
                 type == SS_ETCHEDHORZ ? BF_TOP : type == SS_ETCHEDVERT ? BF_LEFT : BF_RECT);
    }
    if (shade >= 0 || type == SS_ETCHEDHORZ || type == SS_ETCHEDVERT || type == SS_ETCHEDFRAME ||
        type == SS_USERITEM) {
        if (style & SS_SUNKEN) DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);
        return;
    }

    HBRUSH brush = controls::ControlBrush(hwnd, dc, WM_CTLCOLORSTATIC, COLOR_WINDOWTEXT);
    FillRect(dc, &client, brush);
    RECT rc = client;
    // SS_SUNKEN: a half-sunken border, the content inside it.
    if (style & SS_SUNKEN) DrawEdge(dc, &rc, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);

    if (type == SS_OWNERDRAW) {
        PaintOwnerDraw(hwnd, dc, client, disabled);
        return;
    }
    if (ImageTypeOf(style) >= 0) {
        if (state.image) PaintImage(state, dc, style, rc);
        return;
    }
    // SS_SIMPLE text is never greyed.
    controls::DrawControlText(dc, controls::ControlText(hwnd), rc, TextFormat(style),
                              disabled && type != SS_SIMPLE);
}

}  // namespace platform::user::statics
