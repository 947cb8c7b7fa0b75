// The menu part of DefWindowProc: the keyboard and mouse ways into the menu
// bar and the system menu, the WM_MENUCHAR default, and what happens to a
// window's menus when the window goes away.
#include "MenuLayout.h"
#include "MenuLoop.h"
#include "MenuObject.h"

#include <cctype>

namespace platform::user {

namespace {

// Whether Alt (or F10) went down and up with no other key in between:
// only then does its release open the menu bar.
thread_local UINT tMenuKeyDown = 0;

HWND RootOf(HWND hwnd) {
    HWND root = GetAncestor(hwnd, GA_ROOT);
    return root ? root : hwnd;
}

// The system menu below the caption's left corner, its choice posted as
// WM_SYSCOMMAND.
void TrackSystemMenu(HWND hwnd, POINT at, bool atMouse) {
    HMENU sys = GetSystemMenu(hwnd, FALSE);
    if (!sys) return;
    if (!atMouse) {
        RECT wr{};
        GetWindowRect(hwnd, &wr);
        POINT client{0, 0};
        ClientToScreen(hwnd, &client);
        // Below the caption: the top of the menu bar, or of the client area.
        int top = client.y;
        if (HMENU bar = GetMenu(hwnd)) {
            RECT b = menu::BarRectInWindow(hwnd, bar);
            top = wr.top + b.top;
        }
        at = {client.x, top};
    }
    menu::UpdateSystemMenuStates(hwnd, sys);
    TrackPopupMenuEx(sys, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, at.x, at.y, hwnd, nullptr);
}

// The bar item whose mnemonic is `ch`, or -1.
int BarMnemonic(HMENU bar, char ch) {
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    auto lock = LockUser();
    menu::Menu* m = menu::PeekMenu(bar);
    if (!m) return -1;
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        if (!m->items[i].IsSeparator() && menu::Mnemonic(m->items[i].text) == up) return static_cast<int>(i);
    }
    return -1;
}

bool HasBar(HWND hwnd) {
    HMENU bar = GetMenu(hwnd);
    return bar && GetMenuItemCount(bar) > 0;
}

void KeyMenu(HWND hwnd, LPARAM lParam) {
    const char ch = static_cast<char>(lParam & 0xFF);
    const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    if (ch == ' ') {
        if (style & WS_SYSMENU) TrackSystemMenu(hwnd, {}, false);
        return;
    }
    if (!HasBar(hwnd) || IsIconic(hwnd)) {
        // Alt alone on a window without a menu bar (or a minimized one)
        // opens its system menu.
        if (ch == 0 && (style & WS_SYSMENU)) TrackSystemMenu(hwnd, {}, false);
        else if (ch != 0) MessageBeep(0);
        return;
    }
    if (ch == 0) {
        menu::TrackBar(hwnd, 0, false, false, {});
        return;
    }
    int item = BarMnemonic(GetMenu(hwnd), ch);
    if (item < 0) {
        MessageBeep(0);
        return;
    }
    menu::TrackBar(hwnd, item, true, false, {});
}

void MouseMenu(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    if ((wParam & 0x000F) == HTSYSMENU) {
        TrackSystemMenu(hwnd, {}, false);
        return;
    }
    if (HasBar(hwnd)) menu::TrackBar(hwnd, -1, true, true, pt);
}

}  // namespace

bool DefMenuMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_KEYMENU:
            if (!menu::MenuLoopActive()) KeyMenu(hwnd, lParam);
            result = 0;
            return true;
        case SC_MOUSEMENU:
            if (!menu::MenuLoopActive()) MouseMenu(hwnd, wParam, lParam);
            result = 0;
            return true;
        default:
            return false;
        }
    case WM_NCLBUTTONDOWN:
        if (wParam == HTMENU || wParam == HTSYSMENU) {
            SendMessageA(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU | static_cast<UINT>(wParam), lParam);
            result = 0;
            return true;
        }
        return false;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Alt and F10 remember that they went down alone; any other key
        // forgets it.  The key-down itself is left to the rest of
        // DefWindowProc.
        if ((msg == WM_SYSKEYDOWN && wParam == VK_MENU) || wParam == VK_F10) {
            if (!(lParam & 0x40000000)) tMenuKeyDown = static_cast<UINT>(wParam);
        } else {
            tMenuKeyDown = 0;
        }
        return false;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if ((wParam == VK_MENU || wParam == VK_F10) && tMenuKeyDown == wParam) {
            tMenuKeyDown = 0;
            SendMessageA(RootOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
            result = 0;
            return true;
        }
        tMenuKeyDown = 0;
        return false;
    case WM_SYSCHAR:
        tMenuKeyDown = 0;
        // Alt+letter: the menu bar item with that mnemonic (Alt+Space: the
        // system menu).  A character without Alt is not a menu key.
        if (lParam & 0x20000000) {
            SendMessageA(RootOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam & 0xFF));
            result = 0;
            return true;
        }
        return false;
    case WM_MENUCHAR:
        result = MAKELRESULT(0, MNC_IGNORE);
        return true;
    case WM_CONTEXTMENU: {
        if (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) return false;
        LRESULT hit = SendMessageA(hwnd, WM_NCHITTEST, 0, lParam);
        if ((hit == HTCAPTION || hit == HTSYSMENU) && (GetWindowLongA(hwnd, GWL_STYLE) & WS_SYSMENU)) {
            POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
            if (!menu::MenuLoopActive()) TrackSystemMenu(hwnd, pt, true);
            result = 0;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

void MenuWindowDestroyed(HWND hwnd) {
    HMENU bar = nullptr;
    {
        auto lock = LockUser();
        WindowPtr w = PeekWindowObject(hwnd);
        if (w && !w->IsChildStyle()) {
            bar = w->menu;
            w->menu = nullptr;
        }
    }
    // A menu bar goes with its window (DestroyWindow destroys it); the
    // system menu copy too.
    if (bar) DestroyMenu(bar);
    menu::DropSystemMenu(hwnd);
    // And the descendants' system menus (MDI children have them).
    std::vector<HWND> all;
    {
        auto lock = LockUser();
        all = AllWindows();
    }
    for (HWND child : all) {
        if (child != hwnd && IsChild(hwnd, child)) menu::DropSystemMenu(child);
    }
}

}  // namespace platform::user
