// The modal menu loop (private to the menu code): tracks a popup menu or a
// window's menu bar on the calling thread, with the mouse captured, until
// the user chooses a command or dismisses the menu.
#pragma once
#include <windows.h>

namespace platform::user::menu {

// What the loop ended with.
struct MenuChoice {
    bool chosen = false;
    UINT id = 0;
    HMENU menu = nullptr;   // the menu that holds the chosen item
    int position = -1;
    bool system = false;    // from the system menu: WM_SYSCOMMAND
    POINT mouse{};          // where the mouse chose it (screen), or (0, 0) by keyboard
    bool byMouse = false;
};

struct PopupRequest {
    HMENU menu = nullptr;
    UINT flags = 0;          // TPM_ flags
    POINT at{};
    const RECT* exclude = nullptr;  // TPMPARAMS::rcExclude, screen
    bool system = false;     // the popup is the window's system menu
};

// TrackPopupMenuEx's loop.  False (with the last error) when it could not
// start.
bool TrackPopup(HWND owner, const PopupRequest& request, MenuChoice& choice);

// The menu-bar loop of `owner`: `item` is selected first (by keyboard,
// -1: the item under `mouse`), and its popup opened when `open` is set.
void TrackBar(HWND owner, int item, bool open, bool byMouse, POINT mouse);

// Delivers a choice the way the menu does: WM_COMMAND, WM_SYSCOMMAND or,
// for a top menu with MNS_NOTIFYBYPOS, WM_MENUCOMMAND, posted to `owner`.
void PostChoice(HWND owner, const MenuChoice& choice, HMENU topMenu);

// Whether a menu loop runs on this thread; ends it (EndMenu).
bool MenuLoopActive();
bool CancelMenuLoop();

}  // namespace platform::user::menu
