// The system menu (window menu) of a window: GetSystemMenu gives each
// window its own copy of the standard items, whose states follow the
// window's state and styles.
#include "MenuObject.h"

#include <map>

namespace platform::user::menu {

namespace {

std::map<HWND, HMENU>& SystemMenus() {
    static std::map<HWND, HMENU> menus;
    return menus;
}

HMENU MakeSystemMenu() {
    HMENU h = CreatePopupMenu();
    AppendMenuA(h, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenuA(h, MF_STRING, SC_MOVE, "&Move");
    AppendMenuA(h, MF_STRING, SC_SIZE, "&Size");
    AppendMenuA(h, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenuA(h, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenuA(h, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(h, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    // Close is the default command, drawn in bold (a double click on the
    // system menu's icon closes the window).
    SetMenuDefaultItem(h, SC_CLOSE, FALSE);
    if (Menu* m = PeekMenu(h)) m->system = true;
    return h;
}

}  // namespace

void DropSystemMenu(HWND hwnd) {
    auto lock = LockUser();
    auto it = SystemMenus().find(hwnd);
    if (it == SystemMenus().end()) return;
    DestroyMenuTree(it->second);
    SystemMenus().erase(it);
}

void UpdateSystemMenuStates(HWND hwnd, HMENU sysMenu) {
    auto lock = LockUser();
    WindowPtr w = PeekWindowObject(hwnd);
    if (!w) return;
    const DWORD style = w->style;
    const bool minimized = (style & WS_MINIMIZE) != 0;
    const bool maximized = (style & WS_MAXIMIZE) != 0;
    auto set = [&](UINT cmd, bool enabled) {
        EnableMenuItem(sysMenu, cmd, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    };
    set(SC_RESTORE, minimized || maximized);
    set(SC_MOVE, !maximized);
    set(SC_SIZE, (style & WS_THICKFRAME) && !minimized && !maximized);
    set(SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !minimized);
    set(SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !maximized);
    // Close is the program's to gray (a common way to disable closing);
    // only a CS_NOCLOSE class starts with it grayed.
}

}  // namespace platform::user::menu

using namespace platform::user;
using namespace platform::user::menu;

extern "C" HMENU WINAPI GetSystemMenu(HWND hWnd, BOOL bRevert) {
    auto lock = LockUser();
    if (!GetWindowObject(hWnd)) return nullptr;
    auto& menus = SystemMenus();
    auto it = menus.find(hWnd);
    if (bRevert) {
        // Back to the standard menu: the window's copy goes away.
        if (it != menus.end()) {
            DestroyMenuTree(it->second);
            menus.erase(it);
        }
        return nullptr;
    }
    // The states of Restore, Move, Size, Minimize and Maximize follow the
    // window's state whenever the menu is asked for (and before it shows).
    if (it != menus.end() && PeekMenu(it->second)) {
        UpdateSystemMenuStates(hWnd, it->second);
        return it->second;
    }
    HMENU h = MakeSystemMenu();
    menus[hWnd] = h;
    UpdateSystemMenuStates(hWnd, h);
    WindowPtr w = PeekWindowObject(hWnd);
    if (w && w->cls && (w->cls->style & CS_NOCLOSE)) EnableMenuItem(h, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    return h;
}
