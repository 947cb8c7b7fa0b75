// The "Button" window class: push buttons, check boxes, three-state boxes,
// radio buttons, group boxes and owner-drawn buttons.  Its messages
// (BM_*), the clicks of the mouse and of the space bar, the automatic
// check changes, and the notifications to the parent (BN_* through
// WM_COMMAND).  Painting is in ButtonPaint.cpp.
#include "ButtonState.h"

#include <platform/user/WindowObject.h>

namespace platform::user::button {
namespace {

bool IsCheckable(Kind kind) { return kind == Kind::Check || kind == Kind::ThreeState || kind == Kind::Radio; }

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }

// WM_COMMAND to the parent, the way every button notification travels.
void Notify(HWND hwnd, WORD code) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), code),
                 reinterpret_cast<LPARAM>(hwnd));
}

// Draws the button now, as the classic controls do when their state
// changes, so that an owner-drawn button hears ODA_SELECT and ODA_FOCUS.
// The state is copied: the parent may do anything while it draws.
void Redraw(HWND hwnd, UINT action) {
    ButtonState* state = StateOf(hwnd);
    if (!state || !IsWindowVisible(hwnd)) return;
    const ButtonState copy = *state;
    HDC dc = GetDC(hwnd);
    if (!dc) return;
    PaintButton(hwnd, copy, dc, action);
    ReleaseDC(hwnd, dc);
}

void SetPushed(HWND hwnd, bool pushed) {
    ButtonState* state = StateOf(hwnd);
    if (!state || state->pushed == pushed) return;
    state->pushed = pushed;
    Redraw(hwnd, ODA_SELECT);
}

bool InsideClient(HWND hwnd, LPARAM lParam) {
    RECT client{};
    GetClientRect(hwnd, &client);
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

// Calls `each` for the other radio buttons of the button's group: its
// siblings from the one with WS_GROUP at or before it up to the next
// WS_GROUP.
template <typename Each>
void ForOtherRadiosOfGroup(HWND hwnd, Each each) {
    HWND start = hwnd;
    while (!(StyleOf(start) & WS_GROUP)) {
        HWND previous = GetWindow(start, GW_HWNDPREV);
        if (!previous) break;
        start = previous;
    }
    for (HWND w = start; w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w != start && (StyleOf(w) & WS_GROUP)) break;
        if (w == hwnd) continue;
        if (SendMessageA(w, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) each(w);
    }
}

void UncheckGroup(HWND hwnd) {
    ForOtherRadiosOfGroup(hwnd, [](HWND w) { SendMessageA(w, BM_SETCHECK, BST_UNCHECKED, 0); });
}

// A completed click: the automatic styles change their check first, then
// the parent hears BN_CLICKED.
void Click(HWND hwnd) {
    const DWORD style = StyleOf(hwnd);
    if (IsAutomatic(style)) {
        const ButtonState* state = StateOf(hwnd);
        const UINT check = state ? state->check : BST_UNCHECKED;
        switch (style & BS_TYPEMASK) {
        case BS_AUTOCHECKBOX:
            SendMessageA(hwnd, BM_SETCHECK, check == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED, 0);
            break;
        case BS_AUTO3STATE:
            // Unchecked, checked, indeterminate, and round again.
            SendMessageA(hwnd, BM_SETCHECK, check == BST_UNCHECKED ? BST_CHECKED
                                            : check == BST_CHECKED ? BST_INDETERMINATE
                                                                   : BST_UNCHECKED,
                         0);
            break;
        case BS_AUTORADIOBUTTON:
            SendMessageA(hwnd, BM_SETCHECK, BST_CHECKED, 0);
            UncheckGroup(hwnd);
            break;
        default: break;
        }
    }
    Notify(hwnd, BN_CLICKED);
}

LRESULT DialogCode(DWORD style) {
    switch (KindOf(style)) {
    case Kind::Push: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case Kind::DefPush: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case Kind::Radio: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case Kind::GroupBox: return DLGC_STATIC;
    default: return DLGC_BUTTON;
    }
}

UINT ClampCheck(Kind kind, WPARAM value) {
    if (kind == Kind::ThreeState && value == BST_INDETERMINATE) return BST_INDETERMINATE;
    // Two-state buttons take any other non-zero value as checked.
    return value != BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED;
}

void SetCheck(HWND hwnd, ButtonState& state, WPARAM value) {
    const DWORD style = StyleOf(hwnd);
    const Kind kind = KindOf(style);
    if (!IsCheckable(kind)) return;
    const UINT check = ClampCheck(kind, value);
    if (kind == Kind::Radio && check != BST_UNCHECKED) {
        // The checked radio button of a group is the one the Tab key
        // reaches: it takes the group's WS_TABSTOP.  Unchecking moves
        // nothing, so that a group with nothing checked stays reachable.
        if (!(style & WS_TABSTOP)) SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(style | WS_TABSTOP));
        ForOtherRadiosOfGroup(hwnd, [](HWND w) {
            const DWORD other = StyleOf(w);
            if (other & WS_TABSTOP) SetWindowLongA(w, GWL_STYLE, static_cast<LONG>(other & ~WS_TABSTOP));
        });
    }
    if (check == state.check) return;
    state.check = check;
    Redraw(hwnd, ODA_SELECT);
}

void Invalidate(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

// A group box does not paint its inside; when its text changes, what was
// behind the old text belongs to the parent.
void InvalidateBehind(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    RECT rc{};
    GetWindowRect(hwnd, &rc);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rc), 2);
    InvalidateRect(parent, &rc, TRUE);
}

void ButtonDown(HWND hwnd) {
    SetFocus(hwnd);
    SetCapture(hwnd);
    ButtonState* state = StateOf(hwnd);  // the focus change may have run anything
    if (!state) return;
    state->mouseDown = true;
    SetPushed(hwnd, true);
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        delete StateOf(hwnd);
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(new ButtonState));
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    ButtonState* state = StateOf(hwnd);
    if (!state) return DefWindowProcA(hwnd, msg, wParam, lParam);
    const DWORD style = StyleOf(hwnd);
    const Kind kind = KindOf(style);

    switch (msg) {
    case WM_NCDESTROY:
        SetWindowLongPtrA(hwnd, 0, 0);
        delete state;
        return DefWindowProcA(hwnd, msg, wParam, lParam);

    case WM_GETDLGCODE: return DialogCode(style);

    case WM_NCHITTEST:
        // Group boxes are transparent to the mouse: clicks go to the
        // controls inside them or to the parent.
        if (kind == Kind::GroupBox) return HTTRANSPARENT;
        return DefWindowProcA(hwnd, msg, wParam, lParam);

    case WM_ERASEBKGND: return 1;  // painting covers what it needs

    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc) {
            const ButtonState copy = *state;
            PaintButton(hwnd, copy, dc, ODA_DRAWENTIRE);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_PRINTCLIENT: {
        const ButtonState copy = *state;
        PaintButton(hwnd, copy, reinterpret_cast<HDC>(wParam), ODA_DRAWENTIRE);
        return 0;
    }

    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcA(hwnd, msg, wParam, lParam);
        if (kind == Kind::GroupBox) InvalidateBehind(hwnd);
        Invalidate(hwnd);
        return result;
    }
    case WM_ENABLE:
        if (!wParam && (state->mouseDown || state->spaceDown)) {
            state->spaceDown = false;
            state->mouseDown = false;
            state->pushed = false;
            if (GetCapture() == hwnd) ReleaseCapture();
        }
        Invalidate(hwnd);
        return 0;
    case WM_SETFONT:
        state->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam)) Invalidate(hwnd);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state->font);
    case WM_STYLECHANGED: Invalidate(hwnd); return 0;

    case WM_SETFOCUS:
        state->focused = true;
        Redraw(hwnd, ODA_FOCUS);
        if (style & BS_NOTIFY) Notify(hwnd, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS: {
        state->focused = false;
        const bool pressing = state->mouseDown || state->spaceDown;
        state->spaceDown = false;
        if (pressing) {
            state->mouseDown = false;
            if (GetCapture() == hwnd) ReleaseCapture();
            SetPushed(hwnd, false);
        }
        Redraw(hwnd, ODA_FOCUS);
        if (style & BS_NOTIFY) Notify(hwnd, BN_KILLFOCUS);
        return 0;
    }

    case WM_LBUTTONDBLCLK:
        // Radio buttons and owner-drawn buttons always report a double
        // click (and are not pressed again); the others report it with
        // BS_NOTIFY and take the second click as a press.
        if (kind == Kind::Radio || kind == Kind::OwnerDraw || (style & BS_TYPEMASK) == BS_USERBUTTON) {
            Notify(hwnd, BN_DOUBLECLICKED);
            return 0;
        }
        if (kind == Kind::GroupBox) return 0;
        if (style & BS_NOTIFY) {
            Notify(hwnd, BN_DOUBLECLICKED);
            if (!StateOf(hwnd)) return 0;
        }
        ButtonDown(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
        if (kind == Kind::GroupBox) return DefWindowProcA(hwnd, msg, wParam, lParam);
        ButtonDown(hwnd);
        return 0;
    case WM_MOUSEMOVE:
        if (state->mouseDown && GetCapture() == hwnd) SetPushed(hwnd, InsideClient(hwnd, lParam));
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_LBUTTONUP: {
        if (!state->mouseDown) return DefWindowProcA(hwnd, msg, wParam, lParam);
        state->mouseDown = false;
        const bool clicked = state->pushed && InsideClient(hwnd, lParam);
        SetPushed(hwnd, false);
        if (GetCapture() == hwnd) ReleaseCapture();
        if (clicked && StateOf(hwnd)) Click(hwnd);
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (state->mouseDown && reinterpret_cast<HWND>(lParam) != hwnd) {
            state->mouseDown = false;
            SetPushed(hwnd, false);
        }
        return 0;
    case WM_CANCELMODE:
        if (state->mouseDown) {
            state->mouseDown = false;
            if (GetCapture() == hwnd) ReleaseCapture();
            SetPushed(hwnd, false);
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);

    case WM_KEYDOWN:
        // The space bar presses the button; holding it down (key repeat)
        // changes nothing.
        if (wParam == VK_SPACE && kind != Kind::GroupBox) {
            if (!(lParam & 0x40000000) && !state->mouseDown) {
                state->spaceDown = true;
                SetPushed(hwnd, true);
            }
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_KEYUP:
        if (wParam == VK_SPACE && state->spaceDown) {
            state->spaceDown = false;
            const bool clicked = state->pushed;
            SetPushed(hwnd, false);
            if (clicked && StateOf(hwnd)) Click(hwnd);
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);

    case BM_GETCHECK: return IsCheckable(kind) ? state->check : BST_UNCHECKED;
    case BM_SETCHECK: SetCheck(hwnd, *state, wParam); return 0;
    case BM_GETSTATE:
        return (IsCheckable(kind) ? state->check : BST_UNCHECKED) | (state->pushed ? BST_PUSHED : 0) |
               (state->focused ? BST_FOCUS : 0) | (state->dontClick ? BST_DONTCLICK : 0);
    case BM_SETSTATE:
        if (kind != Kind::GroupBox) SetPushed(hwnd, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        // The button's type changes (the dialog manager moves the default
        // push button this way); its other BS_ styles stay, as in the
        // classic controls.
        const DWORD wanted = (style & ~static_cast<DWORD>(BS_TYPEMASK)) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
        if (wanted != style) SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(wanted));
        if (LOWORD(lParam)) {
            Invalidate(hwnd);
            UpdateWindow(hwnd);
        }
        return 0;
    }
    case BM_CLICK:
        // As a user's click: a disabled button ignores it.
        if (!IsWindowEnabled(hwnd) || kind == Kind::GroupBox) return 0;
        SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessageA(hwnd, WM_LBUTTONUP, 0, 0);
        return 0;
    case BM_GETIMAGE:
        return static_cast<UINT>(wParam) == state->imageType ? reinterpret_cast<LRESULT>(state->image) : 0;
    case BM_SETIMAGE: {
        if (wParam != IMAGE_BITMAP && wParam != IMAGE_ICON) return 0;
        const HANDLE previous = state->image;
        state->image = reinterpret_cast<HANDLE>(lParam);
        state->imageType = static_cast<UINT>(wParam);
        Invalidate(hwnd);
        return reinterpret_cast<LRESULT>(previous);
    }
    case BM_SETDONTCLICK: state->dontClick = wParam != 0; return 0;

    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

const ATOM registered = RegisterControlClass("Button", ButtonProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);

}  // namespace
}  // namespace platform::user::button
