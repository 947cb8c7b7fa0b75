// Dialog templates built in memory (the class library's own dialogs: the
// property sheet, File New's template choice): the standard DLGTEMPLATE
// layout written field by field, little-endian, each item on a DWORD
// boundary, texts in UTF-16.  Private to the class library's sources.
#pragma once
#include <windows.h>
#include <platform/text.h>

#include <vector>

namespace platform::mfc {

class DialogTemplateWriter {
public:
    void Word(WORD v) {
        bytes_.push_back(static_cast<BYTE>(v & 0xFF));
        bytes_.push_back(static_cast<BYTE>(v >> 8));
    }
    void Dword(DWORD v) {
        Word(static_cast<WORD>(v & 0xFFFF));
        Word(static_cast<WORD>(v >> 16));
    }
    void Text(const char* ansi) {
        for (char16_t c : platform::AnsiToUtf16(ansi)) Word(static_cast<WORD>(c));
        Word(0);
    }
    void Align() {
        while (bytes_.size() % 4 != 0) bytes_.push_back(0);
    }
    // The dialog's header: no menu, the dialog class, a caption and the
    // font (the style must hold DS_SETFONT).
    void Header(DWORD style, DWORD exStyle, WORD items, short cx, short cy, const char* caption, WORD pointSize,
                const char* face) {
        Dword(style);
        Dword(exStyle);
        Word(items);
        Word(0);
        Word(0);
        Word(static_cast<WORD>(cx));
        Word(static_cast<WORD>(cy));
        Word(0);
        Word(0);
        Text(caption);
        Word(pointSize);
        Text(face);
    }
    // One item; `cls` names the class, or is null for the predefined class
    // `atom` (0x0080 Button ... 0x0085 ComboBox).
    void Item(DWORD style, short x, short y, short cx, short cy, WORD id, const char* cls, WORD atom,
              const char* text) {
        Align();
        Dword(style);
        Dword(0);
        Word(static_cast<WORD>(x));
        Word(static_cast<WORD>(y));
        Word(static_cast<WORD>(cx));
        Word(static_cast<WORD>(cy));
        Word(id);
        if (cls == nullptr) {
            Word(0xFFFF);
            Word(atom);
        } else {
            Text(cls);
        }
        Text(text);
        Word(0);  // no creation data
    }
    std::vector<BYTE> Take() { return std::move(bytes_); }

private:
    std::vector<BYTE> bytes_;
};

}  // namespace platform::mfc
