// Menu objects of the window layer (private to the menu code).
//
// A menu is a list of items kept in a table of its own, named by HMENU
// numbers that fit in 32 bits (a popup item's command id is its submenu's
// handle, and programs keep those in UINTs).  Menu state is guarded by the
// user lock, so that the window code and the menu code never wait for each
// other in two orders.
#pragma once
#include <windows.h>
#include <platform/user/WindowObject.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::user::menu {

struct MenuItem {
    UINT type = MFT_STRING;     // MFT_ bits
    UINT state = 0;             // MFS_ bits (MF_GRAYED and MF_DISABLED kept apart)
    UINT id = 0;
    HMENU subMenu = nullptr;
    HBITMAP checked = nullptr;  // SetMenuItemBitmaps / MIIM_CHECKMARKS
    HBITMAP unchecked = nullptr;
    ULONG_PTR data = 0;         // MIIM_DATA; owner-drawn items of the old calls keep lpNewItem here
    std::string text;           // Windows-1252, with its & prefixes and the tab before the accelerator
    bool hasText = false;       // a string was given (an empty one counts)
    HBITMAP bitmap = nullptr;   // the bitmap of an MFT_BITMAP item
    HBITMAP itemBitmap = nullptr;  // MIIM_BITMAP (hbmpItem), drawn beside or instead of the text

    // Layout, in the coordinates of the popup window's client area or of
    // the menu bar's top-left corner.
    RECT rect{};
    bool measured = false;      // owner-drawn: WM_MEASUREITEM answered once
    SIZE ownerSize{};

    bool IsSeparator() const { return (type & MFT_SEPARATOR) != 0; }
    bool IsPopup() const { return subMenu != nullptr; }
    bool IsDisabled() const { return (state & (MF_GRAYED | MF_DISABLED)) != 0; }
};

struct Menu {
    HMENU handle = nullptr;
    bool popup = false;          // made by CreatePopupMenu (or a template's submenu)
    bool system = false;         // a window's system menu
    std::vector<MenuItem> items;
    DWORD style = 0;             // MNS_ bits
    UINT maxHeight = 0;
    HBRUSH background = nullptr;
    DWORD helpId = 0;
    ULONG_PTR data = 0;

    // The menu bar's layout (set by the bar code).
    HWND barWindow = nullptr;    // the window whose bar this menu is
    RECT barRect{};              // where the bar was last drawn, window coordinates
    bool barRectKnown = false;
    int barWidth = -1;           // the width the items were laid out into
    int barHeight = 0;
    int barSelected = -1;        // the bar item shown selected during the menu loop
    bool barPushed = false;      // ... and whether its popup is open

    HWND popupWindow = nullptr;  // the popup window showing the menu during the menu loop
};
using MenuPtr = std::shared_ptr<Menu>;

// The menu a handle names (null with ERROR_INVALID_MENU_HANDLE when none).
// Call with the user lock held.
Menu* FindMenu(HMENU h);
// The same without touching the last error.
Menu* PeekMenu(HMENU h);
// A new menu in the table.  This and the next are exported for the
// resource readers' fuzz target, which compiles the template reader in.
PLATFORM_API Menu& NewMenu(bool popup);
// Takes a menu and, recursively, its submenus out of the table.
PLATFORM_API void DestroyMenuTree(HMENU h);

// An item found by position or command.
struct ItemRef {
    Menu* menu = nullptr;
    int index = -1;
    explicit operator bool() const { return menu != nullptr; }
    MenuItem& item() const { return menu->items[static_cast<std::size_t>(index)]; }
};
// MF_BYPOSITION: the item at `position` of `m`.  MF_BYCOMMAND: the first
// item with id `position`, searching submenus depth first.
ItemRef FindItem(Menu& m, UINT position, bool byPosition);

// The old flag words (AppendMenu, InsertMenu, ModifyMenu) as an item.
// `newItem` is a string, a bitmap handle or owner data depending on the
// type bits.  False with ERROR_INVALID_MENU_HANDLE for a bad submenu.
bool ItemFromFlags(UINT flags, UINT_PTR idNewItem, LPCSTR newItem, MenuItem& out);

// Clears MFS_DEFAULT from every item of the menu.
void ClearDefault(Menu& m);

// The mnemonic of an item's text (after '&', upper-cased), 0 without one.
char Mnemonic(const std::string& text);

// Destroys the window's system menu copy, if any.
void DropSystemMenu(HWND hwnd);
// Brings the system menu's items in line with the window's state
// (Restore, Move, Size, Minimize, Maximize, Close).
void UpdateSystemMenuStates(HWND hwnd, HMENU sysMenu);

}  // namespace platform::user::menu
