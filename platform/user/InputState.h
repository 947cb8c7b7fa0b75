// The input state shared by focus, activation, capture, keyboard and mouse
// routing.  Internal to the window layer.
//
// The layer runs one application, so the active window is also the
// foreground window, and focus and capture have one owner at a time: the
// thread of the window that holds them.  GetActiveWindow, GetFocus and
// GetCapture answer for the calling thread only (null when another
// thread's window holds the state), as the platform documents.
//
// The input lock below guards only these fields; it is never held while
// the user lock is taken or while anything is sent or called.
#pragma once
#include <platform/user/WindowObject.h>

#include <mutex>

namespace platform::user::input {

struct FocusState {
    HWND active = nullptr;   // the active top-level window
    HWND focus = nullptr;    // the keyboard focus (the active window or a descendant)
    HWND capture = nullptr;  // the window that captured the mouse
};

// A copy of the state, and changes to it.
FocusState Current();
void SetActive(HWND hwnd);
void SetFocusWindow(HWND hwnd);
void SetCaptureWindow(HWND hwnd);

// The pointer's position on the screen.
POINT CursorPosition();
void SetCursorPosition(POINT pt);
// The time stamp of a new input message.
DWORD InputTime();

// Facts about windows, read under the user lock (false / null / 0 for a
// dead handle).
DWORD ThreadOf(HWND hwnd);
bool IsAlive(HWND hwnd);
HWND RootOf(HWND hwnd);             // the top-level ancestor (itself for a top-level window)
HWND ParentOf(HWND hwnd);           // the parent of a child window; null for top-level windows
bool IsChildWindow(HWND hwnd);
bool IsInTree(HWND root, HWND hwnd);  // hwnd is root or one of its descendants
bool IsEnabledWindow(HWND hwnd);
// The outermost disabled window among hwnd and its ancestors up to its
// top-level window; null when they are all enabled.  A window below a
// disabled one gets no mouse or keyboard input, as a disabled window's
// children get none on the platform.
HWND OutermostDisabled(HWND hwnd);
bool TakesInput(HWND hwnd);  // alive, and it and its ancestors are enabled
bool IsVisibleWindow(HWND hwnd);    // WS_VISIBLE on it and every ancestor
bool IsMinimizedWindow(HWND hwnd);
DWORD StyleOf(HWND hwnd);
DWORD ExStyleOf(HWND hwnd);

}  // namespace platform::user::input
