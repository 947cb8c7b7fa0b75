// The popup menu window, class "#32768" (private to the menu code).
#pragma once
#include <windows.h>

namespace platform::user::menu {

constexpr char kPopupMenuClass[] = "#32768";

// Makes (hidden) the popup window that shows `menu` for `owner`, of the
// given screen rectangle.
HWND CreatePopupMenuWindow(HMENU menu, HWND owner, const RECT& screen);

// The menu a popup window shows, and its owner.
HMENU PopupWindowMenu(HWND popup);

// Moves the popup's selection to `index` (-1: none) and redraws the two
// items concerned at once.
void SetPopupSelection(HWND popup, int index);
int PopupSelection(HWND popup);

}  // namespace platform::user::menu
