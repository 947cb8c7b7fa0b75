// Painting of the button control in the classic look: raised push buttons
// (the default one inside a dark frame), check boxes and radio buttons with
// their text beside the box, group boxes (an etched frame with the text
// on its top line), owner-drawn buttons (WM_DRAWITEM to the parent), and
// the focus rectangle.
#include "ButtonState.h"
#include "StaticDrawing.h"

#include <algorithm>

namespace platform::user::button {

using controls::HAlign;
using controls::VAlign;

Kind KindOf(DWORD style) {
    switch (style & BS_TYPEMASK) {
    case BS_DEFPUSHBUTTON:
    case BS_DEFSPLITBUTTON:
    case BS_DEFCOMMANDLINK: return Kind::DefPush;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX: return Kind::Check;
    case BS_3STATE:
    case BS_AUTO3STATE: return Kind::ThreeState;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return Kind::Radio;
    case BS_GROUPBOX: return Kind::GroupBox;
    case BS_OWNERDRAW: return Kind::OwnerDraw;
    default: return Kind::Push;  // push buttons, user buttons, push boxes, split buttons, command links
    }
}

ButtonState* StateOf(HWND hwnd) { return reinterpret_cast<ButtonState*>(GetWindowLongPtrA(hwnd, 0)); }

namespace {

RECT Inset(RECT rc, LONG by) {
    rc.left += by;
    rc.top += by;
    rc.right -= by;
    rc.bottom -= by;
    if (rc.right < rc.left) rc.right = rc.left;
    if (rc.bottom < rc.top) rc.bottom = rc.top;
    return rc;
}

HAlign HorizontalAlign(DWORD style, HAlign fallback) {
    switch (style & BS_CENTER) {
    case BS_LEFT: return HAlign::Left;
    case BS_RIGHT: return HAlign::Right;
    case BS_CENTER: return HAlign::Center;
    default: return fallback;
    }
}

VAlign VerticalAlign(DWORD style, VAlign fallback) {
    switch (style & BS_VCENTER) {
    case BS_TOP: return VAlign::Top;
    case BS_BOTTOM: return VAlign::Bottom;
    case BS_VCENTER: return VAlign::Center;
    default: return fallback;
    }
}

UINT TextFormat(DWORD style) { return (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE; }

bool ShowsImage(DWORD style, const ButtonState& state) {
    return (style & (BS_BITMAP | BS_ICON)) != 0 && state.image != nullptr;
}

// The label of a button: its image (BS_BITMAP, BS_ICON) or its text,
// placed in `area`.  Returns the rectangle it takes.
RECT DrawLabel(HDC dc, HWND hwnd, const ButtonState& state, DWORD style, const RECT& area, HAlign h, VAlign v,
               bool disabled) {
    if (ShowsImage(style, state)) {
        const SIZE size = controls::ImageSize(state.image, state.imageType);
        const RECT placed = controls::PlaceInside(area, size, h, v);
        if (disabled)
            controls::DrawImageDisabled(dc, state.image, state.imageType, placed.left, placed.top, size);
        else
            controls::DrawImage(dc, state.image, state.imageType, placed.left, placed.top, size);
        return placed;
    }
    return controls::DrawPlacedText(dc, controls::ControlText(hwnd), area, TextFormat(style), h, v, disabled);
}

void FocusAround(HDC dc, const RECT& label, const RECT& bounds) {
    if (label.right <= label.left || label.bottom <= label.top) return;
    RECT focus{std::max(label.left - 1, bounds.left), std::max(label.top - 1, bounds.top),
               std::min(label.right + 1, bounds.right), std::min(label.bottom + 1, bounds.bottom)};
    DrawFocusRect(dc, &focus);
}

// Push buttons, and check boxes and radio buttons with BS_PUSHLIKE (pushed
// in while checked).
void PaintPush(HWND hwnd, const ButtonState& state, HDC dc, DWORD style, const RECT& client, bool isDefault,
               bool disabled) {
    // The parent is asked, as the platform documents; the face keeps the
    // system colours whatever it answers (only owner-drawn buttons use the
    // brush), as in the classic look.
    controls::ControlBrush(hwnd, dc, WM_CTLCOLORBTN, COLOR_BTNTEXT);

    const bool checkedIn = (style & BS_PUSHLIKE) && state.check != BST_UNCHECKED;
    RECT face = client;
    if (isDefault) {
        // The default push button: a one-pixel dark frame around the face.
        FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
        face = Inset(face, 1);
    }
    if (style & BS_FLAT) {
        FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
        const RECT inner = Inset(face, 1);
        FillRect(dc, &inner, GetSysColorBrush(state.pushed || checkedIn ? COLOR_3DLIGHT : COLOR_3DFACE));
    } else if (state.pushed) {
        // Pushed: a flat shadow frame around the face.
        FrameRect(dc, &face, GetSysColorBrush(COLOR_3DSHADOW));
        const RECT inner = Inset(face, 1);
        FillRect(dc, &inner, GetSysColorBrush(COLOR_3DFACE));
    } else {
        RECT edge = face;
        DrawFrameControl(dc, &edge, DFC_BUTTON, DFCS_BUTTONPUSH | (checkedIn ? DFCS_CHECKED : 0));
    }

    RECT content = Inset(face, 2);
    if (state.pushed || checkedIn) {
        content.left += 1;
        content.top += 1;
        content.right += 1;
        content.bottom += 1;
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawLabel(dc, hwnd, state, style, Inset(content, 1), HorizontalAlign(style, HAlign::Center),
              VerticalAlign(style, VAlign::Center), disabled);
    if (state.focused) {
        const RECT focus = Inset(face, 3);
        DrawFocusRect(dc, &focus);
    }
}

// Check boxes, three-state boxes and radio buttons: the box (on the left,
// or on the right with BS_LEFTTEXT) and the label beside it.
void PaintCheck(HWND hwnd, const ButtonState& state, HDC dc, DWORD style, const RECT& client, Kind kind,
                bool disabled) {
    HBRUSH brush = controls::ControlBrush(hwnd, dc, WM_CTLCOLORSTATIC, COLOR_WINDOWTEXT);
    FillRect(dc, &client, brush);

    int box = GetSystemMetrics(SM_CXMENUCHECK);
    if (box <= 0) box = 13;
    const LONG gap = 4;
    const bool boxRight = (style & BS_LEFTTEXT) != 0;
    const VAlign v = VerticalAlign(style, VAlign::Center);
    RECT column = client;
    if (boxRight)
        column.left = std::max(client.left, client.right - box);
    else
        column.right = std::min(client.right, client.left + box);
    RECT boxRect = controls::PlaceInside(column, SIZE{box, box}, boxRight ? HAlign::Right : HAlign::Left, v);

    UINT look = kind == Kind::Radio ? DFCS_BUTTONRADIO
                                    : (state.check == BST_INDETERMINATE ? DFCS_BUTTON3STATE : DFCS_BUTTONCHECK);
    if (state.check != BST_UNCHECKED) look |= DFCS_CHECKED;
    if (state.pushed) look |= DFCS_PUSHED;
    if (disabled) look |= DFCS_INACTIVE;
    if (style & BS_FLAT) look |= DFCS_FLAT;
    DrawFrameControl(dc, &boxRect, DFC_BUTTON, look);

    RECT area = client;
    if (boxRight)
        area.right -= box + gap;
    else
        area.left += box + gap;
    if (area.right < area.left) area.right = area.left;
    const RECT label = DrawLabel(dc, hwnd, state, style, area, HorizontalAlign(style, HAlign::Left), v, disabled);
    if (state.focused) FocusAround(dc, label, client);
}

// The group box: an etched frame whose top line runs through the middle
// of the text, which sits on the control's background colour.
void PaintGroupBox(HWND hwnd, HDC dc, DWORD style, const RECT& client, bool disabled) {
    HBRUSH brush = controls::ControlBrush(hwnd, dc, WM_CTLCOLORSTATIC, COLOR_WINDOWTEXT);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    RECT frame = client;
    frame.top += tm.tmHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);

    const std::string text = controls::ControlText(hwnd);
    if (text.empty()) return;
    const LONG margin = 8, pad = 2;
    RECT measured{0, 0, 0, 0};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &measured, DT_SINGLELINE | DT_CALCRECT);
    RECT area{client.left + margin, client.top, client.right - margin, client.top + tm.tmHeight};
    if (area.right < area.left) area.right = area.left;
    const SIZE size{std::min(measured.right - measured.left, area.right - area.left), tm.tmHeight};
    const RECT placed = controls::PlaceInside(area, size, HorizontalAlign(style, HAlign::Left), VAlign::Top);
    const RECT back{placed.left - pad, placed.top, placed.right + pad, placed.bottom};
    FillRect(dc, &back, brush);
    controls::DrawControlText(dc, text, placed, DT_SINGLELINE | DT_LEFT, disabled);
}

void PaintOwnerDraw(HWND hwnd, const ButtonState& state, HDC dc, const RECT& client, UINT action, bool disabled) {
    HBRUSH brush = controls::ControlBrush(hwnd, dc, WM_CTLCOLORBTN, COLOR_BTNTEXT);
    if (action == ODA_DRAWENTIRE) FillRect(dc, &client, brush);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    item.itemID = 0;
    item.itemAction = action;
    item.itemState = (state.pushed ? ODS_SELECTED : 0) | (state.focused ? ODS_FOCUS : 0) |
                     (disabled ? ODS_DISABLED : 0);
    item.hwndItem = hwnd;
    item.hDC = dc;
    item.rcItem = client;
    if (HWND parent = GetParent(hwnd))
        SendMessageA(parent, WM_DRAWITEM, static_cast<WPARAM>(item.CtlID), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

void PaintButton(HWND hwnd, const ButtonState& state, HDC dc, UINT action) {
    controls::SavedDC saved(dc);
    const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    const bool disabled = (style & WS_DISABLED) != 0;
    RECT client{};
    GetClientRect(hwnd, &client);
    controls::SelectControlFont(dc, state.font);
    const Kind kind = KindOf(style);
    switch (kind) {
    case Kind::Push:
    case Kind::DefPush: PaintPush(hwnd, state, dc, style, client, kind == Kind::DefPush, disabled); break;
    case Kind::Check:
    case Kind::ThreeState:
    case Kind::Radio:
        if (style & BS_PUSHLIKE)
            PaintPush(hwnd, state, dc, style, client, false, disabled);
        else
            PaintCheck(hwnd, state, dc, style, client, kind, disabled);
        break;
    case Kind::GroupBox: PaintGroupBox(hwnd, dc, style, client, disabled); break;
    case Kind::OwnerDraw: PaintOwnerDraw(hwnd, state, dc, client, action, disabled); break;
    }
}

}  // namespace platform::user::button
