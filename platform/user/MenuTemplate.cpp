// Menus from templates: LoadMenuIndirect and LoadMenu read the classic
// template (MENUITEMTEMPLATEHEADER and MENUITEMTEMPLATE items) and the
// extended one (version 1: a help id in the header, DWORD-aligned items with
// type, state, id and a flag word, and a help id before each submenu).
#include "MenuTemplate.h"

#include "MenuObject.h"

#include <platform/resources/resources.h>
#include <platform/text.h>

#include <optional>

namespace platform::user::menu {

namespace {

// Reads little-endian fields inside [0, size) and reports the first read
// past the end instead of making it.
class TemplateReader {
public:
    TemplateReader(const BYTE* data, std::size_t size) : data_(data), size_(size) {}

    bool ok() const { return ok_; }
    std::size_t pos() const { return pos_; }
    void seek(std::size_t p) {
        if (p > size_) ok_ = false;
        else pos_ = p;
    }
    void align4() { seek((pos_ + 3) & ~static_cast<std::size_t>(3)); }
    WORD word() {
        if (!ok_ || size_ - pos_ < 2) {
            ok_ = false;
            return 0;
        }
        WORD v = static_cast<WORD>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    DWORD dword() {
        DWORD lo = word();
        DWORD hi = word();
        return lo | (hi << 16);
    }
    // A NUL-terminated UTF-16 string, as Windows-1252.
    std::string string() {
        std::u16string s;
        for (;;) {
            WORD c = word();
            if (!ok_ || c == 0) break;
            s.push_back(static_cast<char16_t>(c));
        }
        return platform::Utf16ToAnsi(s);
    }

private:
    const BYTE* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

constexpr int kMaxDepth = 32;

bool ReadClassicItems(TemplateReader& r, Menu& menu, int depth) {
    if (depth > kMaxDepth) return false;
    for (;;) {
        WORD option = r.word();
        MenuItem item;
        if (!(option & MF_POPUP)) item.id = r.word();
        std::string text = r.string();
        if (!r.ok()) return false;
        if (option & MF_POPUP) {
            Menu& sub = NewMenu(true);
            item.subMenu = sub.handle;
            item.id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(sub.handle));
            if (!ReadClassicItems(r, sub, depth + 1)) {
                menu.items.push_back(std::move(item));  // so that the caller's cleanup finds it
                return false;
            }
        }
        if ((option & MF_SEPARATOR) || (!(option & MF_POPUP) && item.id == 0 && text.empty())) {
            item.type = MFT_SEPARATOR;
        } else if (option & MF_OWNERDRAW) {
            item.type = MFT_OWNERDRAW;
        } else {
            item.type = MFT_STRING;
            item.text = std::move(text);
            item.hasText = true;
        }
        item.type |= option & (MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP);
        item.state = option & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        menu.items.push_back(std::move(item));
        if (option & MF_END) return true;
    }
}

bool ReadExtendedItems(TemplateReader& r, Menu& menu, int depth) {
    if (depth > kMaxDepth) return false;
    for (;;) {
        r.align4();
        MenuItem item;
        item.type = r.dword();
        item.state = r.dword() & (MF_GRAYED | MF_DISABLED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT);
        item.id = r.dword();
        WORD flags = r.word();
        std::string text = r.string();
        if (!r.ok()) return false;
        if (!(item.type & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW))) {
            item.text = std::move(text);
            item.hasText = true;
        }
        if (flags & 0x01) {
            r.align4();
            DWORD helpId = r.dword();
            if (!r.ok()) return false;
            Menu& sub = NewMenu(true);
            sub.helpId = helpId;
            item.subMenu = sub.handle;
            if (!ReadExtendedItems(r, sub, depth + 1)) {
                menu.items.push_back(std::move(item));
                return false;
            }
        }
        menu.items.push_back(std::move(item));
        if (flags & 0x80) return true;
    }
}

}  // namespace

HMENU LoadMenuFromBytes(const void* data, std::size_t size) {
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    TemplateReader r(static_cast<const BYTE*>(data), size);
    WORD version = r.word();
    WORD offset = r.word();
    if (!r.ok() || version > 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto lock = LockUser();
    Menu& menu = NewMenu(false);
    HMENU handle = menu.handle;
    bool ok = false;
    if (version == 0) {
        r.seek(4 + static_cast<std::size_t>(offset));
        // An empty menu is a header alone.
        ok = r.ok() && (r.pos() == size || ReadClassicItems(r, menu, 0));
    } else {
        // The offset counts from the end of the offset field; the header's
        // help id sits there.
        DWORD helpId = r.dword();
        r.seek(4 + static_cast<std::size_t>(offset));
        menu.helpId = helpId;
        ok = r.ok() && (r.pos() == size || ReadExtendedItems(r, menu, 0));
    }
    if (!ok) {
        DestroyMenuTree(handle);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return handle;
}

}  // namespace platform::user::menu

using namespace platform::user::menu;

extern "C" {

HMENU WINAPI LoadMenuIndirectA(const MENUTEMPLATEA* lpMenuTemplate) {
    // The caller gives no size: a well-formed template ends at its last
    // item, and the reader stops at kMaxTemplateBytes whatever the data says.
    return LoadMenuFromBytes(lpMenuTemplate, kMaxTemplateBytes);
}

HMENU WINAPI LoadMenuA(HINSTANCE hInstance, LPCSTR lpMenuName) {
    HRSRC res = FindResourceA(hInstance, lpMenuName, RT_MENU);
    if (!res) return nullptr;
    HGLOBAL data = LoadResource(hInstance, res);
    if (!data) return nullptr;
    const void* bytes = LockResource(data);
    DWORD size = SizeofResource(hInstance, res);
    if (!bytes) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return LoadMenuFromBytes(bytes, size);
}

}  // extern "C"
