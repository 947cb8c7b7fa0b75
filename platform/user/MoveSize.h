// The modal loops of DefWindowProc's mouse handling on the frame: moving
// and sizing (SC_MOVE, SC_SIZE) and the caption buttons.  Internal to the
// window layer.
#pragma once
#include <windows.h>

namespace platform::user::input {

// WM_SYSCOMMAND SC_MOVE or SC_SIZE (`command` with its low bits: the
// WMSZ_ edge of SC_SIZE, HTCAPTION for a move by the caption); `screen`
// where the mouse was pressed.
void MoveSizeLoop(HWND hwnd, WPARAM command, POINT screen);
// A press on HTMINBUTTON, HTMAXBUTTON or HTCLOSE: tracks the button until
// the release, and sends the button's WM_SYSCOMMAND when it is released on
// the button.
void CaptionButtonLoop(HWND hwnd, int hit, POINT screen);

// Whether a window is in a move or size loop (GetGUIThreadInfo).
HWND MoveSizeWindow();

}  // namespace platform::user::input
