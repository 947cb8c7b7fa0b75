// Finding the window under the mouse.  Internal to the window layer.
#pragma once
#include <windows.h>

#include <vector>

namespace platform::user::input {

// The deepest visible window whose window rectangle holds the screen point,
// from the top of the z-order, passing over the windows in `skip` (and
// their descendants).  Children are found only inside their parent's
// client area.
HWND WindowUnder(POINT screen, const std::vector<HWND>& skip = {});

struct Hit {
    HWND hwnd = nullptr;
    int code = 0;  // the WM_NCHITTEST answer (HTNOWHERE with no window)
};
// The window the mouse is over and its hit-test code, as the mouse input
// finds it: a disabled child (and all inside it) passes the mouse to its
// enabled ancestor, a disabled top-level window answers HTERROR for itself
// and everything inside it, and a window answering
// HTTRANSPARENT passes it to the window beneath.
Hit HitTestScreen(POINT screen);

bool InClientArea(HWND hwnd, POINT screen);
POINT ToClient(HWND hwnd, POINT screen);
POINT ToScreen(HWND hwnd, POINT client);

}  // namespace platform::user::input
