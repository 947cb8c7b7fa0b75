// Mouse capture: SetCapture, ReleaseCapture, GetCapture.  The window losing
// the capture gets WM_CAPTURECHANGED with the window gaining it.
#include "InputState.h"

#include <platform/user/WindowObject.h>

using namespace platform::user;
using namespace platform::user::input;

extern "C" HWND WINAPI GetCapture(void) {
    const HWND capture = Current().capture;
    return capture && ThreadOf(capture) == GetCurrentThreadId() ? capture : nullptr;
}

extern "C" HWND WINAPI SetCapture(HWND hWnd) {
    const HWND old = Current().capture;
    const HWND previous = old && ThreadOf(old) == GetCurrentThreadId() ? old : nullptr;
    if (hWnd == nullptr) {
        ReleaseCapture();
        return previous;
    }
    if (!GetWindowObject(hWnd)) return nullptr;
    if (ThreadOf(hWnd) != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    if (old == hWnd) return previous;
    SetCaptureWindow(hWnd);
    if (old && IsAlive(old)) SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    return previous;
}

extern "C" BOOL WINAPI ReleaseCapture(void) {
    const HWND old = Current().capture;
    if (old == nullptr) return TRUE;
    if (ThreadOf(old) != GetCurrentThreadId() && IsAlive(old)) return TRUE;  // not ours to release
    SetCaptureWindow(nullptr);
    if (IsAlive(old)) SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}
