// TrackMouseEvent's side of the mouse input.  Internal to the window layer.
#pragma once
#include <windows.h>

namespace platform::user::input {

// The pointer moved to `screen`, over `under` (null: no window of ours), in
// its client area or not.  Posts WM_MOUSELEAVE / WM_NCMOUSELEAVE to a
// tracked window the pointer left, and restarts hover tracking.
void TrackMouseMoved(POINT screen, HWND under, bool client);
// Tracking of `root` and its descendants ends (the windows are going).
void TrackWindowGone(HWND root);

// The pointer's position kept inside ClipCursor's rectangle (Cursor.cpp).
POINT ClampToClip(POINT screen);

}  // namespace platform::user::input
