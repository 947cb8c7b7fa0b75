// Reading dialog templates: the DLGTEMPLATE and DLGTEMPLATEEX binary forms
// with their item templates, and the dialog base units of a font.
#include "DialogInternal.h"

#include <platform/text.h>

#include <cstring>

namespace platform::user::dialog {
namespace {

// Reads little-endian fields in order and refuses to pass the end.
class Reader {
public:
    Reader(const BYTE* data, std::size_t size) : data_(data), size_(size) {}
    bool Ok() const { return ok_; }
    std::size_t Offset() const { return pos_; }
    const BYTE* Here() const { return data_ + pos_; }

    WORD Word() {
        if (!Need(2)) return 0;
        WORD v = static_cast<WORD>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    DWORD Dword() {
        DWORD lo = Word();
        DWORD hi = Word();
        return lo | (hi << 16);
    }
    short Short() { return static_cast<short>(Word()); }
    BYTE Byte() {
        if (!Need(1)) return 0;
        return data_[pos_++];
    }
    void Skip(std::size_t n) {
        if (Need(n)) pos_ += n;
    }
    // A NUL-terminated UTF-16 string, as Windows-1252.
    std::string String() {
        std::u16string wide;
        for (;;) {
            WORD c = Word();
            if (!ok_ || c == 0) break;
            wide.push_back(static_cast<char16_t>(c));
        }
        return Utf16ToAnsi(wide);
    }
    // 0x0000 (nothing), 0xFFFF and an ordinal, or a string.
    NameOrOrdinal NameOrOrd() {
        NameOrOrdinal v;
        if (!Need(2)) return v;
        WORD first = static_cast<WORD>(data_[pos_] | (data_[pos_ + 1] << 8));
        if (first == 0x0000) {
            pos_ += 2;
        } else if (first == 0xFFFF) {
            pos_ += 2;
            v.ordinal = Word();
        } else {
            v.name = String();
        }
        return v;
    }
    void AlignDword() {
        std::size_t pad = (4 - pos_ % 4) % 4;
        // Padding at the very end of the data is not required.
        if (pos_ + pad > size_) pad = size_ - pos_;
        pos_ += pad;
    }

private:
    bool Need(std::size_t n) {
        if (!ok_ || size_ - pos_ < n) {
            ok_ = false;
            return false;
        }
        return true;
    }

    const BYTE* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace

std::optional<Template> ParseTemplate(const BYTE* data, std::size_t size) {
    if (data == nullptr) return std::nullopt;
    Reader r(data, size);
    Template t;
    WORD first = r.Word();
    WORD second = r.Word();
    WORD count = 0;
    if (first == 1 && second == 0xFFFF) {
        t.extended = true;
        t.helpId = r.Dword();
        t.exStyle = r.Dword();
        t.style = r.Dword();
    } else {
        t.style = DWORD(first) | (DWORD(second) << 16);
        t.exStyle = r.Dword();
    }
    count = r.Word();
    t.x = r.Short();
    t.y = r.Short();
    t.cx = r.Short();
    t.cy = r.Short();
    t.menu = r.NameOrOrd();
    t.windowClass = r.NameOrOrd();
    t.caption = r.String();
    if (t.style & DS_SETFONT) {
        t.hasFont = true;
        t.pointSize = r.Word();
        if (t.extended) {
            t.weight = r.Word();
            t.italic = r.Byte();
            t.charset = r.Byte();
        }
        t.face = r.String();
    }
    if (!r.Ok()) return std::nullopt;
    t.items.reserve(count);
    for (WORD i = 0; i < count; ++i) {
        r.AlignDword();
        TemplateItem item;
        if (t.extended) {
            item.helpId = r.Dword();
            item.exStyle = r.Dword();
            item.style = r.Dword();
        } else {
            item.style = r.Dword();
            item.exStyle = r.Dword();
        }
        item.x = r.Short();
        item.y = r.Short();
        item.cx = r.Short();
        item.cy = r.Short();
        item.id = t.extended ? r.Dword() : r.Word();
        item.windowClass = r.NameOrOrd();
        item.text = r.NameOrOrd();
        if (!r.Ok()) return std::nullopt;
        const BYTE* extra = r.Here();
        WORD extraSize = r.Word();
        if (!r.Ok()) return std::nullopt;
        if (extraSize != 0) {
            // DLGITEMTEMPLATEEX counts the bytes after the size; the older
            // form's size word counts itself.
            std::size_t rest = t.extended ? extraSize : (extraSize >= 2 ? extraSize - 2u : 0u);
            r.Skip(rest);
            if (!r.Ok()) return std::nullopt;
            item.creationData = extra;
        }
        if (item.windowClass.Empty()) return std::nullopt;
        t.items.push_back(std::move(item));
    }
    return t;
}

const char* PredefinedClassName(WORD ordinal) {
    switch (ordinal) {
    case 0x0080: return "Button";
    case 0x0081: return "Edit";
    case 0x0082: return "Static";
    case 0x0083: return "ListBox";
    case 0x0084: return "ScrollBar";
    case 0x0085: return "ComboBox";
    default: return nullptr;
    }
}

SIZE BaseUnitsOfFont(HFONT font) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE units{8, 16};
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) return units;
    HGDIOBJ old = SelectObject(dc, font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    SIZE extent{};
    TEXTMETRICA tm{};
    if (GetTextExtentPoint32A(dc, kLetters, 52, &extent) && GetTextMetricsA(dc, &tm)) {
        // The average of the 52 letters, rounded to the nearest pixel.
        units.cx = (extent.cx / 26 + 1) / 2;
        units.cy = tm.tmHeight;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return units;
}

}  // namespace platform::user::dialog
