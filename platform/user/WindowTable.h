// The window table's own operations, for the window code (private).
#pragma once
#include <platform/user/WindowObject.h>

namespace platform::user {

// Gives `w` a new handle and puts it in the table.
HWND InsertWindow(const WindowPtr& w);
// Forgets a destroyed window's handle.
void RemoveWindow(HWND hwnd);
// Sends WM_DEVMODECHANGE to the top-level windows whenever a printer's
// default settings change (DevModeChange.cpp).
void ListenForPrinterDefaults();

}  // namespace platform::user
