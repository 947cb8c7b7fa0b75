// DefWindowProc's painting answers: WM_PAINT, WM_ERASEBKGND,
// WM_ICONERASEBKGND, WM_SETREDRAW, WM_SYNCPAINT, and the dispatch to the
// control colours, printing and the non-client area.
#include "PaintInternal.h"

#include <platform/gdi/syscolors.h>
#include <platform/gdi/user_drawing.h>

namespace platform::user::paint {

HBRUSH ClassBackgroundBrush(const Window& w) {
    if (!w.cls || !w.cls->background) return nullptr;
    const auto value = reinterpret_cast<UINT_PTR>(w.cls->background);
    if (value <= COLOR_MENUBAR + 1) return GetSysColorBrush(static_cast<int>(value) - 1);
    return w.cls->background;
}

namespace {

// Fills the client area with the class background brush; zero (not
// erased) when the class has none.
LRESULT EraseBackground(HWND hwnd, HDC hdc) {
    HBRUSH brush = nullptr;
    RECT box{};
    {
        auto lock = LockUser();
        WindowPtr w = PeekWindowObject(hwnd);
        if (!w) return 0;
        brush = ClassBackgroundBrush(*w);
        box = ClientBox(*w);
    }
    if (!brush || !hdc) return 0;
    FillRect(hdc, &box, brush);
    return 1;
}

// A minimised window's icon stands on its parent's background: the
// parent class's brush, or the desktop colour for top-level windows.
LRESULT EraseIconBackground(HWND hwnd, HDC hdc) {
    HBRUSH brush = nullptr;
    RECT box{};
    {
        auto lock = LockUser();
        WindowPtr w = PeekWindowObject(hwnd);
        if (!w) return 0;
        WindowPtr parent = PeekWindowObject(w->parent);
        brush = (parent && !IsDesktop(parent->hwnd)) ? ClassBackgroundBrush(*parent) : nullptr;
        if (!brush) brush = GetSysColorBrush(COLOR_DESKTOP);
        box = ClientBox(*w);
    }
    if (!hdc) return 0;
    FillRect(hdc, &box, brush);
    return 1;
}

}  // namespace

}  // namespace platform::user::paint

namespace platform::user {

bool DefPaintMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
        result = 0;
        return true;
    }
    case WM_ERASEBKGND:
        result = paint::EraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
        return true;
    case WM_ICONERASEBKGND:
        result = paint::EraseIconBackground(hwnd, reinterpret_cast<HDC>(wParam));
        return true;
    case WM_SETREDRAW: {
        // Off: drawing is clipped away and invalidation dropped.  On: drawing
        // shows again; nothing is repainted (callers invalidate themselves).
        {
            auto lock = LockUser();
            WindowPtr w = PeekWindowObject(hwnd);
            if (w) w->redrawOff = (wParam == 0);
        }
        paint::RefreshWindowDCs();
        result = 0;
        return true;
    }
    case WM_SYNCPAINT:
        // Frames and backgrounds owed by the window and its children, now.
        paint::UpdateNow(hwnd, RDW_ALLCHILDREN, true);
        result = 0;
        return true;
    default:
        break;
    }
    if (paint::DefCtlColorMessage(hwnd, msg, wParam, lParam, result)) return true;
    if (paint::DefPrintMessage(hwnd, msg, wParam, lParam, result)) return true;
    return paint::DefNonClientMessage(hwnd, msg, wParam, lParam, result);
}

}  // namespace platform::user
