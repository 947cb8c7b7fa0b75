// The window under a screen point and the mouse's hit test.
#include "HitTest.h"

#include "InputState.h"

#include <platform/user/WindowObject.h>

#include <algorithm>

namespace platform::user::input {
namespace {

// PtInRect takes a pointer; this keeps a computed rectangle alive for the call.
const RECT* RectPtr(const RECT& r) { return &r; }

RECT ScreenWindowRect(const Window& w) {
    const POINT o = WindowOriginOnScreen(w);
    return RECT{o.x, o.y, o.x + w.WindowWidth(), o.y + w.WindowHeight()};
}

RECT ScreenClientRect(const Window& w) {
    const POINT o = ClientOriginOnScreen(w);
    return RECT{o.x, o.y, o.x + (w.client.right - w.client.left), o.y + (w.client.bottom - w.client.top)};
}


bool Skipped(const std::vector<HWND>& skip, HWND h) { return std::find(skip.begin(), skip.end(), h) != skip.end(); }

HWND Descend(const Window& w, POINT pt, const std::vector<HWND>& skip, int depth) {
    if (depth > 256 || !PtInRect(RectPtr(ScreenClientRect(w)), pt)) return w.hwnd;
    for (HWND h : w.children) {
        WindowPtr c = PeekWindowObject(h);
        if (!c || c->gone || !c->IsVisibleStyle() || Skipped(skip, h)) continue;
        if (PtInRect(RectPtr(ScreenWindowRect(*c)), pt)) return Descend(*c, pt, skip, depth + 1);
    }
    return w.hwnd;
}

}  // namespace

HWND WindowUnder(POINT screen, const std::vector<HWND>& skip) {
    auto lock = LockUser();
    WindowPtr desktop = PeekWindowObject(DesktopHandle());
    if (!desktop) return nullptr;
    for (HWND h : desktop->children) {
        WindowPtr w = PeekWindowObject(h);
        if (!w || w->gone || w->messageOnly || !w->IsVisibleStyle() || Skipped(skip, h)) continue;
        if (PtInRect(RectPtr(ScreenWindowRect(*w)), screen)) return Descend(*w, screen, skip, 0);
    }
    return nullptr;
}

Hit HitTestScreen(POINT screen) {
    std::vector<HWND> skip;
    for (int attempt = 0; attempt < 64; ++attempt) {
        HWND h = WindowUnder(screen, skip);
        if (!h) return Hit{};
        // A disabled window and everything inside it pass the mouse to
        // the enabled window holding them; a disabled top-level window
        // (the owner of a modal dialog) takes it all and answers HTERROR.
        if (HWND disabled = OutermostDisabled(h)) {
            HWND parent = ParentOf(disabled);
            if (!parent) return Hit{disabled, HTERROR};
            h = parent;
        }
        const LRESULT code =
            SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(static_cast<SHORT>(screen.x), static_cast<SHORT>(screen.y)));
        if (static_cast<int>(code) == HTTRANSPARENT) {
            skip.push_back(h);
            continue;
        }
        return Hit{h, static_cast<int>(code)};
    }
    return Hit{};
}

bool InClientArea(HWND hwnd, POINT screen) {
    auto lock = LockUser();
    WindowPtr w = PeekWindowObject(hwnd);
    return w && !w->gone && PtInRect(RectPtr(ScreenClientRect(*w)), screen);
}

POINT ToClient(HWND hwnd, POINT screen) {
    auto lock = LockUser();
    WindowPtr w = PeekWindowObject(hwnd);
    if (!w) return screen;
    const POINT o = ClientOriginOnScreen(*w);
    return POINT{screen.x - o.x, screen.y - o.y};
}

POINT ToScreen(HWND hwnd, POINT client) {
    auto lock = LockUser();
    WindowPtr w = PeekWindowObject(hwnd);
    if (!w) return client;
    const POINT o = ClientOriginOnScreen(*w);
    return POINT{client.x + o.x, client.y + o.y};
}

}  // namespace platform::user::input
