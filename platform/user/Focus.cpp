// Keyboard focus: SetFocus and GetFocus.
#include "Activation.h"
#include "InputState.h"

#include <platform/user/WindowObject.h>

using namespace platform::user;
using namespace platform::user::input;

extern "C" HWND WINAPI GetFocus(void) {
    const HWND focus = Current().focus;
    return focus && ThreadOf(focus) == GetCurrentThreadId() ? focus : nullptr;
}

extern "C" HWND WINAPI SetFocus(HWND hWnd) {
    const HWND previous = GetFocus();
    if (hWnd == nullptr) {
        // Keystrokes are then ignored (or go to the active window as
        // system keys).
        if (previous && !MoveFocus(nullptr)) return nullptr;
        return previous;
    }
    if (!GetWindowObject(hWnd)) return nullptr;
    if (ThreadOf(hWnd) != GetCurrentThreadId()) {
        // A window of another thread's queue cannot take the focus from here.
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    if (!IsEnabledWindow(hWnd)) return nullptr;  // a disabled window takes no keyboard input
    if (Current().focus == hWnd) return hWnd;
    const HWND top = RootOf(hWnd);
    if (Current().active != top) {
        if (!ActivateWindow(top, WA_ACTIVE, false) || Current().active != top) return nullptr;
        if (Current().focus == hWnd) return previous;
    }
    if (!IsAlive(hWnd) || !MoveFocus(hWnd)) return nullptr;
    return previous;
}
