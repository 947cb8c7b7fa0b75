// Menu objects: the handle table, creating and destroying menus, and the
// item calls of the old flag-word interface (AppendMenu, InsertMenu,
// ModifyMenu, RemoveMenu, DeleteMenu) with the state and query calls.
#include "MenuObject.h"

#include <cctype>
#include <cstring>
#include <map>

namespace platform::user::menu {

namespace {

std::map<HMENU, MenuPtr>& Table() {
    static std::map<HMENU, MenuPtr> table;
    return table;
}

// Handles are multiples of four in a range of their own, below 2^31.
UINT_PTR& NextHandle() {
    static UINT_PTR next = 0x00A00004;
    return next;
}

}  // namespace

Menu* PeekMenu(HMENU h) {
    if (!h) return nullptr;
    auto& t = Table();
    auto it = t.find(h);
    return it == t.end() ? nullptr : it->second.get();
}

Menu* FindMenu(HMENU h) {
    Menu* m = PeekMenu(h);
    if (!m) SetLastError(ERROR_INVALID_MENU_HANDLE);
    return m;
}

Menu& NewMenu(bool popup) {
    auto m = std::make_shared<Menu>();
    UINT_PTR& next = NextHandle();
    m->handle = reinterpret_cast<HMENU>(next);
    next += 4;
    if (next >= 0x7FFFFFF0) next = 0x00A00004;
    m->popup = popup;
    Table()[m->handle] = m;
    return *m;
}

void DestroyMenuTree(HMENU h) {
    auto& t = Table();
    auto it = t.find(h);
    if (it == t.end()) return;
    MenuPtr keep = it->second;
    t.erase(it);
    for (MenuItem& item : keep->items) {
        if (item.subMenu) DestroyMenuTree(item.subMenu);
    }
}

static ItemRef FindByCommand(Menu& m, UINT id, int depth) {
    if (depth > 64) return {};  // a menu cannot contain itself this deep; stop a cycle
    for (std::size_t i = 0; i < m.items.size(); ++i) {
        MenuItem& item = m.items[i];
        if (item.id == id && !item.IsPopup()) return {&m, static_cast<int>(i)};
        if (item.IsPopup()) {
            if (Menu* sub = PeekMenu(item.subMenu)) {
                if (ItemRef r = FindByCommand(*sub, id, depth + 1)) return r;
            }
        }
    }
    // A popup item named by its id (its submenu's handle for the old calls).
    for (std::size_t i = 0; i < m.items.size(); ++i) {
        if (m.items[i].IsPopup() && m.items[i].id == id) return {&m, static_cast<int>(i)};
    }
    return {};
}

ItemRef FindItem(Menu& m, UINT position, bool byPosition) {
    if (byPosition) {
        if (position >= m.items.size()) return {};
        return {&m, static_cast<int>(position)};
    }
    return FindByCommand(m, position, 0);
}

bool ItemFromFlags(UINT flags, UINT_PTR idNewItem, LPCSTR newItem, MenuItem& out) {
    MenuItem item;
    if (flags & MF_POPUP) {
        HMENU sub = reinterpret_cast<HMENU>(idNewItem);
        Menu* subMenu = FindMenu(sub);
        if (!subMenu) return false;
        subMenu->popup = true;
        item.subMenu = sub;
    }
    item.id = static_cast<UINT>(idNewItem);
    if (flags & MF_SEPARATOR) {
        item.type = MFT_SEPARATOR;
        item.id = 0;
    } else if (flags & MF_BITMAP) {
        item.type = MFT_BITMAP;
        item.bitmap = reinterpret_cast<HBITMAP>(const_cast<LPSTR>(newItem));
    } else if (flags & MF_OWNERDRAW) {
        item.type = MFT_OWNERDRAW;
        item.data = reinterpret_cast<ULONG_PTR>(newItem);
    } else {
        item.type = MFT_STRING;
        if (newItem) {
            item.text = newItem;
            item.hasText = true;
        } else {
            // A string item without a string draws as a separator.
            item.type = MFT_SEPARATOR;
        }
    }
    item.type |= flags & (MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY);
    item.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE);
    out = std::move(item);
    return true;
}

void ClearDefault(Menu& m) {
    for (MenuItem& item : m.items) item.state &= ~MFS_DEFAULT;
}

char Mnemonic(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            if (text[i + 1] == '&') {
                ++i;
                continue;
            }
            return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
        }
    }
    return 0;
}

}  // namespace platform::user::menu

using namespace platform::user;
using namespace platform::user::menu;

namespace {

bool InsertFlagged(HMENU hMenu, UINT position, UINT flags, UINT_PTR id, LPCSTR text, bool append) {
    auto lock = LockUser();
    Menu* m = FindMenu(hMenu);
    if (!m) return false;
    MenuItem item;
    if (!ItemFromFlags(flags, id, text, item)) return false;
    Menu* target = m;
    std::size_t at = m->items.size();
    if (!append) {
        if (flags & MF_BYPOSITION) {
            // Positions past the end (the documented -1 among them) append.
            if (position < m->items.size()) at = position;
        } else {
            // Before the item with that command, in whichever submenu holds it.
            ItemRef r = FindItem(*m, position, false);
            if (!r) {
                SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
                return false;
            }
            target = r.menu;
            at = static_cast<std::size_t>(r.index);
        }
    }
    target->items.insert(target->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    return true;
}

bool TakeItem(HMENU hMenu, UINT position, UINT flags, bool destroySub) {
    auto lock = LockUser();
    Menu* m = FindMenu(hMenu);
    if (!m) return false;
    ItemRef r = FindItem(*m, position, (flags & MF_BYPOSITION) != 0);
    if (!r) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return false;
    }
    HMENU sub = r.item().subMenu;
    r.menu->items.erase(r.menu->items.begin() + r.index);
    if (destroySub && sub) DestroyMenuTree(sub);
    return true;
}

}  // namespace

extern "C" {

HMENU WINAPI CreateMenu() {
    auto lock = LockUser();
    return NewMenu(false).handle;
}

HMENU WINAPI CreatePopupMenu() {
    auto lock = LockUser();
    return NewMenu(true).handle;
}

BOOL WINAPI DestroyMenu(HMENU hMenu) {
    auto lock = LockUser();
    if (!FindMenu(hMenu)) return FALSE;
    DestroyMenuTree(hMenu);
    return TRUE;
}

BOOL WINAPI IsMenu(HMENU hMenu) {
    auto lock = LockUser();
    return PeekMenu(hMenu) ? TRUE : FALSE;
}

BOOL WINAPI AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
    return InsertFlagged(hMenu, 0, uFlags, uIDNewItem, lpNewItem, true) ? TRUE : FALSE;
}

BOOL WINAPI InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
    return InsertFlagged(hMenu, uPosition, uFlags, uIDNewItem, lpNewItem, false) ? TRUE : FALSE;
}

BOOL WINAPI ModifyMenuA(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
    auto lock = LockUser();
    Menu* m = FindMenu(hMnu);
    if (!m) return FALSE;
    ItemRef r = FindItem(*m, uPosition, (uFlags & MF_BYPOSITION) != 0);
    if (!r) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    MenuItem item;
    if (!ItemFromFlags(uFlags, uIDNewItem, lpNewItem, item)) return FALSE;
    MenuItem& old = r.item();
    // The item's check bitmaps and data stay; a submenu it no longer has is
    // destroyed, as the documentation says of ModifyMenu.
    item.checked = old.checked;
    item.unchecked = old.unchecked;
    if (!(item.type & MFT_OWNERDRAW)) item.data = old.data;
    item.itemBitmap = old.itemBitmap;
    if (old.subMenu && old.subMenu != item.subMenu) DestroyMenuTree(old.subMenu);
    old = std::move(item);
    return TRUE;
}

BOOL WINAPI RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
    return TakeItem(hMenu, uPosition, uFlags, false) ? TRUE : FALSE;
}

BOOL WINAPI DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
    return TakeItem(hMenu, uPosition, uFlags, true) ? TRUE : FALSE;
}

BOOL WINAPI EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
    auto lock = LockUser();
    Menu* m = FindMenu(hMenu);
    if (!m) return -1;
    ItemRef r = FindItem(*m, uIDEnableItem, (uEnable & MF_BYPOSITION) != 0);
    if (!r) return -1;
    MenuItem& item = r.item();
    UINT previous = item.state & (MF_GRAYED | MF_DISABLED);
    item.state = (item.state & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(previous);
}

DWORD WINAPI CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
    auto lock = LockUser();
    Menu* m = FindMenu(hMenu);
    if (!m) return static_cast<DWORD>(-1);
    ItemRef r = FindItem(*m, uIDCheckItem, (uCheck & MF_BYPOSITION) != 0);
    if (!r) return static_cast<DWORD>(-1);
    MenuItem& item = r.item();
    DWORD previous = item.state & MF_CHECKED;
    item.state = (item.state & ~MF_CHECKED) | (uCheck & MF_CHECKED);
    return previous;
}

BOOL WINAPI CheckMenuRadioItem(HMENU hmenu, UINT first, UINT last, UINT check, UINT flags) {
    auto lock = LockUser();
    Menu* m = FindMenu(hmenu);
    if (!m) return FALSE;
    Menu* target = m;
    int from = 0;
    int to = 0;
    int checkAt = -1;
    if (flags & MF_BYPOSITION) {
        from = static_cast<int>(first);
        to = static_cast<int>(last);
        checkAt = static_cast<int>(check);
        if (first > last || last >= m->items.size()) {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
            return FALSE;
        }
    } else {
        // By command the whole range lies in the menu that holds `first`.
        ItemRef a = FindItem(*m, first, false);
        if (!a) {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
            return FALSE;
        }
        target = a.menu;
        from = a.index;
        to = -1;
        for (std::size_t i = static_cast<std::size_t>(from); i < target->items.size(); ++i) {
            if (target->items[i].id == check && !target->items[i].IsPopup()) checkAt = static_cast<int>(i);
            if (target->items[i].id == last) {
                to = static_cast<int>(i);
                break;
            }
        }
        if (to < 0) {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
            return FALSE;
        }
    }
    if (checkAt < from || checkAt > to) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    for (int i = from; i <= to; ++i) {
        MenuItem& item = target->items[static_cast<std::size_t>(i)];
        if (item.IsSeparator()) continue;
        if (i == checkAt) {
            item.state |= MFS_CHECKED;
            item.type |= MFT_RADIOCHECK;
        } else {
            item.state &= ~MFS_CHECKED;
        }
    }
    return TRUE;
}

UINT WINAPI GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
    auto lock = LockUser();
    Menu* m = FindMenu(hMenu);
    if (!m) return static_cast<UINT>(-1);
    ItemRef r = FindItem(*m, uId, (uFlags & MF_BYPOSITION) != 0);
    if (!r) return static_cast<UINT>(-1);
    const MenuItem& item = r.item();
    UINT value = (item.type & ~MFT_RADIOCHECK) | item.state;
    if (item.IsPopup()) {
        // A popup: the number of its items in the high byte of the low word.
        Menu* sub = PeekMenu(item.subMenu);
        UINT count = sub ? static_cast<UINT>(sub->items.size()) : 0;
        value = ((count & 0xFF) << 8) | MF_POPUP | (value & 0xFF);
    }
    return value;
}

int WINAPI GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags) {
    auto lock = LockUser();
    Menu* m = FindMenu(hMenu);
    if (!m) return 0;
    ItemRef r = FindItem(*m, uIDItem, (flags & MF_BYPOSITION) != 0);
    if (!r) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return 0;
    }
    const MenuItem& item = r.item();
    const std::string text = (item.type & (MFT_BITMAP | MFT_OWNERDRAW | MFT_SEPARATOR)) ? std::string() : item.text;
    if (!lpString || cchMax <= 0) return static_cast<int>(text.size());
    std::size_t n = std::min(text.size(), static_cast<std::size_t>(cchMax - 1));
    std::memcpy(lpString, text.data(), n);
    lpString[n] = '\0';
    return static_cast<int>(n);
}

HMENU WINAPI GetSubMenu(HMENU hMenu, int nPos) {
    auto lock = LockUser();
    Menu* m = FindMenu(hMenu);
    if (!m || nPos < 0 || static_cast<std::size_t>(nPos) >= m->items.size()) return nullptr;
    return m->items[static_cast<std::size_t>(nPos)].subMenu;
}

int WINAPI GetMenuItemCount(HMENU hMenu) {
    auto lock = LockUser();
    Menu* m = FindMenu(hMenu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT WINAPI GetMenuItemID(HMENU hMenu, int nPos) {
    auto lock = LockUser();
    Menu* m = FindMenu(hMenu);
    if (!m || nPos < 0 || static_cast<std::size_t>(nPos) >= m->items.size()) return static_cast<UINT>(-1);
    const MenuItem& item = m->items[static_cast<std::size_t>(nPos)];
    return item.IsPopup() ? static_cast<UINT>(-1) : item.id;
}

BOOL WINAPI SetMenuItemBitmaps(HMENU hMenu, UINT uPosition, UINT uFlags, HBITMAP hBitmapUnchecked,
                               HBITMAP hBitmapChecked) {
    auto lock = LockUser();
    Menu* m = FindMenu(hMenu);
    if (!m) return FALSE;
    ItemRef r = FindItem(*m, uPosition, (uFlags & MF_BYPOSITION) != 0);
    if (!r) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    r.item().unchecked = hBitmapUnchecked;
    r.item().checked = hBitmapChecked;
    return TRUE;
}

BOOL WINAPI SetMenuDefaultItem(HMENU hMenu, UINT uItem, UINT fByPos) {
    auto lock = LockUser();
    Menu* m = FindMenu(hMenu);
    if (!m) return FALSE;
    if (uItem == static_cast<UINT>(-1)) {
        ClearDefault(*m);
        return TRUE;
    }
    // The default item is one of this menu's own items.
    int at = -1;
    if (fByPos) {
        if (uItem < m->items.size()) at = static_cast<int>(uItem);
    } else {
        for (std::size_t i = 0; i < m->items.size(); ++i) {
            if (m->items[i].id == uItem) {
                at = static_cast<int>(i);
                break;
            }
        }
    }
    if (at < 0) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    ClearDefault(*m);
    m->items[static_cast<std::size_t>(at)].state |= MFS_DEFAULT;
    return TRUE;
}

UINT WINAPI GetMenuDefaultItem(HMENU hMenu, UINT fByPos, UINT gmdiFlags) {
    auto lock = LockUser();
    Menu* m = FindMenu(hMenu);
    if (!m) return static_cast<UINT>(-1);
    for (int depth = 0; depth < 64; ++depth) {
        int at = -1;
        for (std::size_t i = 0; i < m->items.size(); ++i) {
            if (m->items[i].state & MFS_DEFAULT) {
                at = static_cast<int>(i);
                break;
            }
        }
        if (at < 0) return static_cast<UINT>(-1);
        const MenuItem& item = m->items[static_cast<std::size_t>(at)];
        if (item.IsDisabled() && !(gmdiFlags & GMDI_USEDISABLED)) return static_cast<UINT>(-1);
        if ((gmdiFlags & GMDI_GOINTOPOPUPS) && item.IsPopup()) {
            // The default of the submenu, when it has one; else this item.
            Menu* sub = PeekMenu(item.subMenu);
            if (sub) {
                bool subHasDefault = false;
                for (const MenuItem& s : sub->items) {
                    if ((s.state & MFS_DEFAULT) && (!s.IsDisabled() || (gmdiFlags & GMDI_USEDISABLED))) {
                        subHasDefault = true;
                    }
                }
                if (subHasDefault) {
                    m = sub;
                    continue;
                }
            }
        }
        return fByPos ? static_cast<UINT>(at) : item.id;
    }
    return static_cast<UINT>(-1);
}

BOOL WINAPI SetMenuContextHelpId(HMENU hMenu, DWORD dwContextHelpId) {
    auto lock = LockUser();
    Menu* m = FindMenu(hMenu);
    if (!m) return FALSE;
    m->helpId = dwContextHelpId;
    return TRUE;
}

DWORD WINAPI GetMenuContextHelpId(HMENU hMenu) {
    auto lock = LockUser();
    Menu* m = FindMenu(hMenu);
    return m ? m->helpId : 0;
}

}  // extern "C"
