// The MENUITEMINFO and MENUINFO interface: InsertMenuItem,
// GetMenuItemInfo/SetMenuItemInfo and GetMenuInfo/SetMenuInfo.
#include "MenuObject.h"

#include <cstddef>
#include <cstring>

using namespace platform::user;
using namespace platform::user::menu;

namespace {

// The structure without hbmpItem (the size older programs pass) and the whole.
constexpr UINT kItemInfoSizeOld = offsetof(MENUITEMINFOA, hbmpItem);

bool ValidItemInfoSize(UINT cb) { return cb == sizeof(MENUITEMINFOA) || cb == kItemInfoSizeOld; }

constexpr UINT kTypeBits = MFT_STRING | MFT_BITMAP | MFT_MENUBARBREAK | MFT_MENUBREAK | MFT_OWNERDRAW |
                           MFT_RADIOCHECK | MFT_SEPARATOR | MFT_RIGHTORDER | MFT_RIGHTJUSTIFY;
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT;

// Applies the fields the mask names.  Returns false (with the last error)
// for a submenu handle that names no menu.
bool ApplyItemInfo(Menu& owner, MenuItem& item, const MENUITEMINFOA& mii) {
    const UINT mask = mii.fMask;
    if (mask & MIIM_SUBMENU) {
        if (mii.hSubMenu) {
            Menu* sub = FindMenu(mii.hSubMenu);
            if (!sub) return false;
            if (sub == &owner) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return false;
            }
            sub->popup = true;
        }
    }
    if (mask & MIIM_TYPE) {
        // The old mask: the type and, with it, the string or the bitmap.
        item.type = mii.fType & kTypeBits;
        if (item.type & MFT_BITMAP) {
            item.bitmap = reinterpret_cast<HBITMAP>(mii.dwTypeData);
            item.text.clear();
            item.hasText = false;
        } else if (!(item.type & (MFT_SEPARATOR | MFT_OWNERDRAW))) {
            item.hasText = mii.dwTypeData != nullptr;
            item.text = mii.dwTypeData ? mii.dwTypeData : "";
        }
        item.measured = false;
    }
    if (mask & MIIM_FTYPE) {
        item.type = mii.fType & kTypeBits;
        item.measured = false;
    }
    if (mask & MIIM_STRING) {
        item.hasText = mii.dwTypeData != nullptr;
        item.text = mii.dwTypeData ? mii.dwTypeData : "";
        item.measured = false;
    }
    if (mask & MIIM_BITMAP) item.itemBitmap = mii.hbmpItem;
    if (mask & MIIM_STATE) {
        if (mii.fState & MFS_DEFAULT) ClearDefault(owner);
        item.state = mii.fState & kStateBits;
    }
    if (mask & MIIM_ID) item.id = mii.wID;
    if (mask & MIIM_SUBMENU) item.subMenu = mii.hSubMenu;
    if (mask & MIIM_CHECKMARKS) {
        item.checked = mii.hbmpChecked;
        item.unchecked = mii.hbmpUnchecked;
    }
    if (mask & MIIM_DATA) item.data = mii.dwItemData;
    return true;
}

// Copies the item's string into dwTypeData under the cch rules: without a
// buffer (or with cch 0) only the length is reported; otherwise at most
// cch - 1 characters and a NUL, and cch becomes the number copied.
void CopyItemString(const MenuItem& item, MENUITEMINFOA& mii) {
    const std::string& text = item.text;
    if (!mii.dwTypeData || mii.cch == 0) {
        mii.cch = static_cast<UINT>(text.size());
        return;
    }
    std::size_t n = std::min<std::size_t>(text.size(), mii.cch - 1);
    std::memcpy(mii.dwTypeData, text.data(), n);
    mii.dwTypeData[n] = '\0';
    mii.cch = static_cast<UINT>(n);
}

}  // namespace

extern "C" {

BOOL WINAPI InsertMenuItemA(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFOA lpmi) {
    if (!lpmi || !ValidItemInfoSize(lpmi->cbSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    MENUITEMINFOA mii{};
    std::memcpy(&mii, lpmi, lpmi->cbSize);
    auto lock = LockUser();
    Menu* m = FindMenu(hmenu);
    if (!m) return FALSE;
    Menu* target = m;
    std::size_t at = m->items.size();
    if (fByPosition) {
        if (item < m->items.size()) at = item;
    } else if (ItemRef r = FindItem(*m, item, false)) {
        target = r.menu;
        at = static_cast<std::size_t>(r.index);
    } else {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    MenuItem newItem;
    if (!ApplyItemInfo(*target, newItem, mii)) return FALSE;
    target->items.insert(target->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(newItem));
    return TRUE;
}

BOOL WINAPI SetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFOA lpmii) {
    if (!lpmii || !ValidItemInfoSize(lpmii->cbSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    MENUITEMINFOA mii{};
    std::memcpy(&mii, lpmii, lpmii->cbSize);
    auto lock = LockUser();
    Menu* m = FindMenu(hmenu);
    if (!m) return FALSE;
    ItemRef r = FindItem(*m, item, fByPosition != FALSE);
    if (!r) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    MenuItem changed = r.item();
    if (!ApplyItemInfo(*r.menu, changed, mii)) return FALSE;
    r.item() = std::move(changed);
    return TRUE;
}

BOOL WINAPI GetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPosition, LPMENUITEMINFOA lpmii) {
    if (!lpmii || !ValidItemInfoSize(lpmii->cbSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto lock = LockUser();
    Menu* m = FindMenu(hmenu);
    if (!m) return FALSE;
    ItemRef r = FindItem(*m, item, fByPosition != FALSE);
    if (!r) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    const MenuItem& it = r.item();
    MENUITEMINFOA& mii = *lpmii;
    const UINT mask = mii.fMask;
    if (mask & (MIIM_TYPE | MIIM_FTYPE)) mii.fType = it.type;
    if (mask & MIIM_TYPE) {
        if (it.type & MFT_BITMAP) {
            mii.dwTypeData = reinterpret_cast<LPSTR>(it.bitmap);
            mii.cch = 0;
        } else if (it.type & MFT_OWNERDRAW) {
            // An owner-drawn item's value travels in dwTypeData for this mask.
            mii.dwTypeData = reinterpret_cast<LPSTR>(it.data);
            mii.cch = 0;
        } else if (it.type & MFT_SEPARATOR) {
            mii.cch = 0;
        } else {
            CopyItemString(it, mii);
        }
    } else if (mask & MIIM_STRING) {
        CopyItemString(it, mii);
    }
    if ((mask & MIIM_BITMAP) && mii.cbSize >= sizeof(MENUITEMINFOA)) mii.hbmpItem = it.itemBitmap;
    if (mask & MIIM_STATE) mii.fState = it.state;
    if (mask & MIIM_ID) mii.wID = it.id;
    if (mask & MIIM_SUBMENU) mii.hSubMenu = it.subMenu;
    if (mask & MIIM_CHECKMARKS) {
        mii.hbmpChecked = it.checked;
        mii.hbmpUnchecked = it.unchecked;
    }
    if (mask & MIIM_DATA) mii.dwItemData = it.data;
    return TRUE;
}

BOOL WINAPI GetMenuInfo(HMENU hmenu, LPMENUINFO lpcmi) {
    if (!lpcmi || lpcmi->cbSize != sizeof(MENUINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto lock = LockUser();
    Menu* m = FindMenu(hmenu);
    if (!m) return FALSE;
    const DWORD mask = lpcmi->fMask;
    if (mask & MIM_STYLE) lpcmi->dwStyle = m->style;
    if (mask & MIM_MAXHEIGHT) lpcmi->cyMax = m->maxHeight;
    if (mask & MIM_BACKGROUND) lpcmi->hbrBack = m->background;
    if (mask & MIM_HELPID) lpcmi->dwContextHelpID = m->helpId;
    if (mask & MIM_MENUDATA) lpcmi->dwMenuData = m->data;
    return TRUE;
}

}  // extern "C"

namespace {

void ApplyMenuInfo(Menu& m, const MENUINFO& mi, int depth) {
    const DWORD mask = mi.fMask;
    if (mask & MIM_STYLE) m.style = mi.dwStyle;
    if (mask & MIM_MAXHEIGHT) m.maxHeight = mi.cyMax;
    if (mask & MIM_BACKGROUND) m.background = mi.hbrBack;
    if (mask & MIM_HELPID) m.helpId = mi.dwContextHelpID;
    if (mask & MIM_MENUDATA) m.data = mi.dwMenuData;
    if ((mask & MIM_APPLYTOSUBMENUS) && depth < 64) {
        for (MenuItem& item : m.items) {
            if (Menu* sub = PeekMenu(item.subMenu)) ApplyMenuInfo(*sub, mi, depth + 1);
        }
    }
}

}  // namespace

extern "C" BOOL WINAPI SetMenuInfo(HMENU hmenu, LPCMENUINFO lpcmi) {
    if (!lpcmi || lpcmi->cbSize != sizeof(MENUINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto lock = LockUser();
    Menu* m = FindMenu(hmenu);
    if (!m) return FALSE;
    ApplyMenuInfo(*m, *lpcmi, 0);
    return TRUE;
}
