// What the window code's files share (private).
#pragma once
#include <platform/user/WindowObject.h>

namespace platform::user {

// The defaults of WM_GETMINMAXINFO for a window: maximised to its parent's
// client area (the screen for top-level windows) with its frame outside,
// tracking between SM_CXMINTRACK and SM_CXMAXTRACK.
MINMAXINFO DefaultMinMaxInfo(const Window& w);

// The parameters of WM_SIZE (kind and size) and WM_MOVE (position) for the
// window's current client rectangle and state; false for a dead window.
bool SizeAndMoveParameters(HWND hwnd, WPARAM& kind, LPARAM& size, LPARAM& pos);

// Sends WM_SIZE and WM_MOVE for the window's current client rectangle and state.
void SendSizeAndMove(HWND hwnd);

// Minimises, maximises or restores (SW_MINIMIZE, SW_MAXIMIZE, SW_RESTORE):
// updates the state bits and the saved positions and returns the new
// window rectangle (parent client coordinates) with the SWP_ flags the
// change needs.  False when a CBT hook refused it or nothing changes.
bool ChangeMinMaxState(HWND hwnd, int cmd, RECT& out, UINT& flags);

}  // namespace platform::user
