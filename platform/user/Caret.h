// The caret's side of window destruction.  Internal to the window layer.
#pragma once
#include <windows.h>

namespace platform::user::input {

// The caret goes when the window owning it (or an ancestor) is destroyed.
void CaretWindowGone(HWND root);
// The caret of a thread, for GetGUIThreadInfo: its window (null when there
// is none), its rectangle in that window's client coordinates and whether
// it is shown.
HWND CaretOf(DWORD threadId, RECT* rect, bool* shown);

}  // namespace platform::user::input
