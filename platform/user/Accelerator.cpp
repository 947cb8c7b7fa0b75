// Accelerator tables: creating, loading from resources, copying, and
// TranslateAccelerator.
#include "MenuObject.h"

#include <platform/resources/resources.h>

#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

using namespace platform::user;

namespace {

using Table = std::vector<ACCEL>;

std::map<HACCEL, std::shared_ptr<const Table>>& Tables() {
    static std::map<HACCEL, std::shared_ptr<const Table>> tables;
    return tables;
}

std::mutex& TablesLock() {
    static std::mutex lock;
    return lock;
}

HACCEL Insert(Table table) {
    static UINT_PTR next = 0x00B00004;
    std::lock_guard<std::mutex> guard(TablesLock());
    HACCEL h = reinterpret_cast<HACCEL>(next);
    next += 4;
    Tables()[h] = std::make_shared<const Table>(std::move(table));
    return h;
}

std::shared_ptr<const Table> Find(HACCEL h) {
    std::lock_guard<std::mutex> guard(TablesLock());
    auto it = Tables().find(h);
    if (it == Tables().end()) {
        SetLastError(ERROR_INVALID_ACCEL_HANDLE);
        return nullptr;
    }
    return it->second;
}

constexpr BYTE kFlagBits = FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT;

bool KeyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// Whether the entry matches the keyboard message.
bool Matches(const ACCEL& a, const MSG& msg) {
    const bool altFromMessage = (msg.lParam & 0x20000000) != 0;
    const bool alt = altFromMessage || KeyDown(VK_MENU);
    if (a.fVirt & FVIRTKEY) {
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
        if (a.key != static_cast<WORD>(msg.wParam)) return false;
        if (((a.fVirt & FSHIFT) != 0) != KeyDown(VK_SHIFT)) return false;
        if (((a.fVirt & FCONTROL) != 0) != KeyDown(VK_CONTROL)) return false;
        return ((a.fVirt & FALT) != 0) == alt;
    }
    // A character entry: the character itself carries Shift and Control,
    // so only Alt is compared.
    if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR) return false;
    if (a.key != static_cast<WORD>(msg.wParam & 0xFFFF)) return false;
    return ((a.fVirt & FALT) != 0) == (msg.message == WM_SYSCHAR || altFromMessage);
}

enum class MenuOwner { None, Bar, System };

struct MenuHit {
    MenuOwner where = MenuOwner::None;
    bool disabled = false;
    HMENU top = nullptr;                 // the menu to announce with WM_INITMENU
    std::vector<std::pair<HMENU, int>> popups;  // the popups that lead to the item (menu, index in parent)
};

bool FindInMenu(HMENU h, UINT cmd, std::vector<std::pair<HMENU, int>>& path, bool& disabled, int depth) {
    using namespace platform::user::menu;
    Menu* m = PeekMenu(h);
    if (!m || depth > 32) return false;
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& item = m->items[i];
        if (!item.IsPopup() && !item.IsSeparator() && item.id == cmd) {
            disabled = item.IsDisabled();
            return true;
        }
        if (item.IsPopup()) {
            path.emplace_back(item.subMenu, static_cast<int>(i));
            if (FindInMenu(item.subMenu, cmd, path, disabled, depth + 1)) return true;
            path.pop_back();
        }
    }
    return false;
}

MenuHit LocateCommand(HWND hwnd, UINT cmd) {
    MenuHit hit;
    auto lock = LockUser();
    WindowPtr w = GetWindowObject(hwnd);
    if (!w) return hit;
    if (!w->IsChildStyle() && w->menu) {
        if (FindInMenu(w->menu, cmd, hit.popups, hit.disabled, 0)) {
            hit.where = MenuOwner::Bar;
            hit.top = w->menu;
            return hit;
        }
        hit.popups.clear();
    }
    // System-menu commands come out as WM_SYSCOMMAND.
    HMENU sys = (w->style & WS_SYSMENU) ? GetSystemMenu(hwnd, FALSE) : nullptr;
    if (sys) {
        menu::UpdateSystemMenuStates(hwnd, sys);
        if (FindInMenu(sys, cmd, hit.popups, hit.disabled, 0)) {
            hit.where = MenuOwner::System;
            hit.top = sys;
            hit.popups.insert(hit.popups.begin(), {sys, 0});
        }
    }
    return hit;
}

}  // namespace

extern "C" {

HACCEL WINAPI CreateAcceleratorTableA(LPACCEL paccel, int cAccel) {
    if (!paccel || cAccel <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Table t(paccel, paccel + cAccel);
    for (ACCEL& a : t) a.fVirt &= kFlagBits;
    return Insert(std::move(t));
}

BOOL WINAPI DestroyAcceleratorTable(HACCEL hAccel) {
    std::lock_guard<std::mutex> guard(TablesLock());
    if (Tables().erase(hAccel) == 0) {
        SetLastError(ERROR_INVALID_ACCEL_HANDLE);
        return FALSE;
    }
    return TRUE;
}

int WINAPI CopyAcceleratorTableA(HACCEL hAccelSrc, LPACCEL lpAccelDst, int cAccelEntries) {
    auto t = Find(hAccelSrc);
    if (!t) return 0;
    if (!lpAccelDst) return static_cast<int>(t->size());
    int n = std::min(cAccelEntries, static_cast<int>(t->size()));
    for (int i = 0; i < n; ++i) lpAccelDst[i] = (*t)[static_cast<std::size_t>(i)];
    return std::max(n, 0);
}

HACCEL WINAPI LoadAcceleratorsA(HINSTANCE hInstance, LPCSTR lpTableName) {
    HRSRC res = FindResourceA(hInstance, lpTableName, RT_ACCELERATOR);
    if (!res) return nullptr;
    HGLOBAL data = LoadResource(hInstance, res);
    const BYTE* bytes = data ? static_cast<const BYTE*>(LockResource(data)) : nullptr;
    DWORD size = SizeofResource(hInstance, res);
    if (!bytes) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    // A table loaded before (and not destroyed) is handed out again, as the
    // resource is loaded once.
    static std::map<const BYTE*, HACCEL> loaded;
    static std::mutex loadedLock;
    {
        std::lock_guard<std::mutex> guard(loadedLock);
        auto it = loaded.find(bytes);
        if (it != loaded.end()) {
            std::lock_guard<std::mutex> tables(TablesLock());
            if (Tables().count(it->second)) return it->second;
            loaded.erase(it);
        }
    }
    // 8-byte entries: flags (a word), key, command, padding; 0x80 in the
    // flags marks the last.  A table cut short keeps its whole entries.
    Table t;
    for (DWORD at = 0; at + 8 <= size; at += 8) {
        WORD flags = static_cast<WORD>(bytes[at] | (bytes[at + 1] << 8));
        ACCEL a;
        a.fVirt = static_cast<BYTE>(flags & kFlagBits);
        a.key = static_cast<WORD>(bytes[at + 2] | (bytes[at + 3] << 8));
        a.cmd = static_cast<WORD>(bytes[at + 4] | (bytes[at + 5] << 8));
        t.push_back(a);
        if (flags & 0x80) break;
    }
    if (t.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HACCEL h = Insert(std::move(t));
    std::lock_guard<std::mutex> guard(loadedLock);
    loaded[bytes] = h;
    return h;
}

int WINAPI TranslateAcceleratorA(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg) {
    if (!lpMsg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto t = Find(hAccTable);
    if (!t) return 0;
    if (!IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    const UINT m = lpMsg->message;
    if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && m != WM_CHAR && m != WM_SYSCHAR) return 0;
    const ACCEL* found = nullptr;
    for (const ACCEL& a : *t) {
        if (Matches(a, *lpMsg)) {
            found = &a;
            break;
        }
    }
    if (!found) return 0;
    const UINT cmd = found->cmd;

    MenuHit hit = LocateCommand(hWnd, cmd);
    const bool minimized = IsIconic(hWnd) != FALSE;
    const bool captured = GetCapture() != nullptr;
    if (hit.where != MenuOwner::None) {
        // As if the user opened the menu: WM_INITMENU, then WM_INITMENUPOPUP
        // for each popup on the way to the item, so the program can update
        // its states first.  Not while the window is disabled or the mouse
        // is captured.
        if (!captured && IsWindowEnabled(hWnd) && !minimized) {
            SendMessageA(hWnd, WM_INITMENU, reinterpret_cast<WPARAM>(hit.top), 0);
            for (const auto& [popup, index] : hit.popups) {
                SendMessageA(hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup),
                             MAKELPARAM(index, hit.where == MenuOwner::System ? 1 : 0));
            }
            // The handlers may have changed the item's state.
            hit = LocateCommand(hWnd, cmd);
        }
        // An item that is disabled or grayed, a minimized owner or a
        // capture in effect: the keystroke is taken but no command is sent.
        if (hit.disabled || minimized || captured) return 1;
    }
    if (hit.where == MenuOwner::System) {
        SendMessageA(hWnd, WM_SYSCOMMAND, MAKEWPARAM(cmd, 1), 0);
    } else {
        SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(cmd, 1), 0);
    }
    return 1;
}

}  // extern "C"
