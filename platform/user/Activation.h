// Activation and focus changes as the input code makes them.  Internal to
// the window layer.
#pragma once
#include <windows.h>

#include <vector>

namespace platform::user::input {

// Makes `top` (a top-level window, or null to deactivate) the active
// window: `how` is WA_ACTIVE or WA_CLICKACTIVE, `mouse` whether a click
// caused it (the WH_CBT hook's CBTACTIVATESTRUCT).  False when a hook
// refused or the window is gone.
bool ActivateWindow(HWND top, UINT how, bool mouse);
// Moves the keyboard focus (WM_KILLFOCUS, then WM_SETFOCUS) without
// activating; `to` may be null.  False when the WH_CBT hook refused.
bool MoveFocus(HWND to);
// The window a click on the disabled top-level window `top` brings
// forward: the enabled visible window it owns (its modal dialog), found
// through the disabled ones it owns in turn (a message box over that
// dialog); null when there is none.
HWND EnabledPopupOf(HWND top);
// The top-level windows of a thread (of every thread with 0), in z-order.
std::vector<HWND> TopLevelWindows(DWORD threadId);

}  // namespace platform::user::input
