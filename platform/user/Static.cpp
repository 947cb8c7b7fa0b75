// The "Static" window class: text, icons, bitmaps, enhanced metafiles,
// owner-drawn statics, rectangles, frames and etched lines.  Its messages
// (STM_*), the images named by its text, and the notifications of
// SS_NOTIFY controls (STN_* through WM_COMMAND).  Painting is in
// StaticPaint.cpp.
#include "StaticDrawing.h"
#include "StaticState.h"

#include <platform/user/WindowObject.h>

namespace platform::user::statics {
namespace {

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }

void Notify(HWND hwnd, WORD code) {
    if (!(StyleOf(hwnd) & SS_NOTIFY)) return;
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), code),
                 reinterpret_cast<LPARAM>(hwnd));
}

// Whether an image of `type` is what a control of `style` shows.
bool Accepts(DWORD style, WPARAM type) {
    switch (ImageTypeOf(style)) {
    case IMAGE_ICON: return type == IMAGE_ICON || type == IMAGE_CURSOR;
    case IMAGE_BITMAP: return type == IMAGE_BITMAP;
    case IMAGE_ENHMETAFILE: return type == IMAGE_ENHMETAFILE;
    default: return false;
    }
}

// Icon and bitmap statics take the size of their image, unless the image
// is centred in the control (SS_CENTERIMAGE) or fitted to it
// (SS_REALSIZECONTROL).  SS_RIGHTJUST keeps the bottom-right corner in place.
void FitToImage(HWND hwnd, const StaticState& state, DWORD style) {
    if (state.imageType == IMAGE_ENHMETAFILE || (style & (SS_CENTERIMAGE | SS_REALSIZECONTROL))) return;
    SIZE size = controls::ImageSize(state.image, state.imageType);
    if (size.cx <= 0 || size.cy <= 0) return;
    if (style & SS_SUNKEN) {
        size.cx += 2;  // the half-sunken border is drawn around the image
        size.cy += 2;
    }
    RECT window{}, client{};
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    const int cx = size.cx + (window.right - window.left) - client.right;
    const int cy = size.cy + (window.bottom - window.top) - client.bottom;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    int x = 0, y = 0;
    if (style & SS_RIGHTJUST) {
        POINT corner{window.right, window.bottom};
        if (HWND parent = GetParent(hwnd)) MapWindowPoints(HWND_DESKTOP, parent, &corner, 1);
        x = corner.x - cx;
        y = corner.y - cy;
    } else {
        flags |= SWP_NOMOVE;
    }
    SetWindowPos(hwnd, nullptr, x, y, cx, cy, flags);
}

// Shows `image`; returns the image shown before.  An image the control
// loaded itself passes to whoever replaces it.
HANDLE SetImage(HWND hwnd, UINT type, HANDLE image, bool owns) {
    StaticState* state = StateOf(hwnd);
    if (!state) return nullptr;
    const HANDLE previous = state->image;
    state->image = image;
    state->imageType = type;
    state->ownsImage = owns;
    FitToImage(hwnd, *state, StyleOf(hwnd));
    InvalidateRect(hwnd, nullptr, TRUE);
    return previous;
}

void DropOwnedImage(StaticState& state) {
    if (state.ownsImage && state.image) DeleteObject(state.image);
    state.image = nullptr;
    state.ownsImage = false;
}

// "#<number>" names a resource by number, as MAKEINTRESOURCE does.
LPCSTR ResourceName(LPCSTR name) {
    if (!name || IS_INTRESOURCE(name) || name[0] != '#' || !name[1]) return name;
    unsigned value = 0;
    for (const char* p = name + 1; *p; ++p) {
        if (*p < '0' || *p > '9' || value > 0xFFFF) return name;
        value = value * 10 + static_cast<unsigned>(*p - '0');
    }
    return value <= 0xFFFF ? MAKEINTRESOURCEA(value) : name;
}

// An icon or bitmap static names its image by its text: a resource of the
// module that created it ("#<id>" or MAKEINTRESOURCE for a number; the
// system's icons without a module).
void LoadNamedImage(HWND hwnd, HINSTANCE instance, LPCSTR text) {
    const LPCSTR name = ResourceName(text);
    const DWORD style = StyleOf(hwnd);
    const int type = ImageTypeOf(style);
    if (type != IMAGE_ICON && type != IMAGE_BITMAP) return;
    if (StaticState* state = StateOf(hwnd)) DropOwnedImage(*state);
    HANDLE image = nullptr;
    if (name && (IS_INTRESOURCE(name) || *name)) {
        if (type == IMAGE_ICON) {
            // SS_REALSIZEIMAGE shows the icon at the size the resource has;
            // otherwise it is loaded at the system icon size.
            image = (style & SS_REALSIZEIMAGE) ? LoadImageA(instance, name, IMAGE_ICON, 0, 0, LR_SHARED)
                                               : LoadIconA(instance, name);
            if (!image) image = LoadCursorA(instance, name);
        } else {
            image = LoadImageA(instance, name, IMAGE_BITMAP, 0, 0, 0);
        }
    }
    SetImage(hwnd, static_cast<UINT>(type), image, type == IMAGE_BITMAP && image != nullptr);
}

void Paint(HWND hwnd, HDC dc) {
    StaticState* state = StateOf(hwnd);
    if (!state || !dc) return;
    const StaticState copy = *state;  // the parent may do anything while it is asked for colours
    PaintStatic(hwnd, copy, dc);
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        delete StateOf(hwnd);
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(new StaticState));
        // An image named by number is no text to keep.
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (cs && cs->lpszName && IS_INTRESOURCE(cs->lpszName)) {
            CREATESTRUCTA copy = *cs;
            copy.lpszName = "";
            return DefWindowProcA(hwnd, msg, wParam, reinterpret_cast<LPARAM>(&copy));
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    StaticState* state = StateOf(hwnd);
    if (!state) return DefWindowProcA(hwnd, msg, wParam, lParam);
    const DWORD style = StyleOf(hwnd);

    switch (msg) {
    case WM_NCDESTROY:
        SetWindowLongPtrA(hwnd, 0, 0);
        DropOwnedImage(*state);
        delete state;
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (cs) LoadNamedImage(hwnd, cs->hInstance, cs->lpszName);
        return 0;
    }

    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_NCHITTEST:
        // Without SS_NOTIFY the mouse passes through to what is behind.
        if (!(style & SS_NOTIFY)) return HTTRANSPARENT;
        return DefWindowProcA(hwnd, msg, wParam, lParam);

    case WM_ERASEBKGND: return 1;  // painting covers what it needs
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        Paint(hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_PRINTCLIENT: Paint(hwnd, reinterpret_cast<HDC>(wParam)); return 0;

    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcA(hwnd, msg, wParam, lParam);
        const int type = ImageTypeOf(style);
        if (type == IMAGE_ICON || type == IMAGE_BITMAP)
            LoadNamedImage(hwnd, reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hwnd, GWLP_HINSTANCE)),
                           reinterpret_cast<LPCSTR>(lParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return result;
    }
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(hwnd, wParam ? STN_ENABLE : STN_DISABLE);
        return 0;
    case WM_SETFONT:
        state->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state->font);
    case WM_STYLECHANGED: InvalidateRect(hwnd, nullptr, TRUE); return 0;

    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN: Notify(hwnd, STN_CLICKED); return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK: Notify(hwnd, STN_DBLCLK); return DefWindowProcA(hwnd, msg, wParam, lParam);

    case STM_GETICON: return ImageTypeOf(style) == IMAGE_ICON ? reinterpret_cast<LRESULT>(state->image) : 0;
    case STM_SETICON:
        if (ImageTypeOf(style) != IMAGE_ICON) return 0;
        return reinterpret_cast<LRESULT>(SetImage(hwnd, IMAGE_ICON, reinterpret_cast<HANDLE>(wParam), false));
    case STM_GETIMAGE: return Accepts(style, wParam) ? reinterpret_cast<LRESULT>(state->image) : 0;
    case STM_SETIMAGE:
        if (!Accepts(style, wParam)) return 0;
        return reinterpret_cast<LRESULT>(
            SetImage(hwnd, static_cast<UINT>(wParam), reinterpret_cast<HANDLE>(lParam), false));

    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

const ATOM registered = RegisterControlClass("Static", StaticProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);

}  // namespace
}  // namespace platform::user::statics
