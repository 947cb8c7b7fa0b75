// DragDetect: with the mouse captured, follows the mouse until it leaves
// the drag rectangle around the starting point (SM_CXDRAG by SM_CYDRAG,
// centred on it: a drag, TRUE), or the left button is released or Escape
// pressed (FALSE).  The release stays in the queue for the window.
#include "InputModal.h"
#include "InputState.h"

#include <platform/user/WindowObject.h>

#include <cstdlib>

using namespace platform::user;
using namespace platform::user::input;

extern "C" BOOL WINAPI DragDetect(HWND hwnd, POINT pt) {
    if (!GetWindowObject(hwnd)) return FALSE;
    const int cx = GetSystemMetrics(SM_CXDRAG);
    const int cy = GetSystemMetrics(SM_CYDRAG);
    auto outside = [&](POINT p) { return std::abs(p.x - pt.x) > cx / 2 || std::abs(p.y - pt.y) > cy / 2; };
    SetCapture(hwnd);
    BOOL dragged = FALSE;
    for (;;) {
        if (GetCapture() != hwnd) break;
        MSG m;
        if (!PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE)) {
            if (WaitForInput() == Wait::Idle) break;
            continue;
        }
        if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP || m.message == WM_QUIT) break;
        PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);
        if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
            if (outside(m.pt)) {
                dragged = TRUE;
                break;
            }
            continue;
        }
        if ((m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) && m.wParam == VK_ESCAPE) break;
        if ((m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) ||
            (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST))
            continue;  // the loop owns the keyboard and mouse
        DispatchMessageA(&m);
    }
    if (GetCapture() == hwnd) ReleaseCapture();
    return dragged;
}
