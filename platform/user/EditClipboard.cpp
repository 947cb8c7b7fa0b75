// The edit control and the clipboard: cut, copy, paste and clear, with
// the text exchanged as CF_TEXT.
#include "EditControl.h"

#include <cstring>

namespace platform::user::edit {

bool EditControl::CanPaste() const { return IsClipboardFormatAvailable(CF_TEXT) != FALSE; }

void EditControl::Copy() const {
    // A password is never copied out of the control.
    if (!buffer_.HasSelection() || Password()) return;
    const std::string text = buffer_.SelectedText();
    if (!OpenClipboard(hwnd_)) return;
    EmptyClipboard();
    if (HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
        if (char* p = static_cast<char*>(GlobalLock(g))) {
            std::memcpy(p, text.c_str(), text.size() + 1);
            GlobalUnlock(g);
            if (!SetClipboardData(CF_TEXT, g)) GlobalFree(g);
        } else {
            GlobalFree(g);
        }
    }
    CloseClipboard();
}

void EditControl::Cut() {
    if (ReadOnly() || Password() || !buffer_.HasSelection()) return;
    Copy();
    Clear();
}

void EditControl::Clear() {
    if (ReadOnly() || !buffer_.HasSelection()) return;
    Edit([](EditBuffer& b) { return b.DeleteSelection() || true; });
}

void EditControl::Paste() {
    if (ReadOnly()) return;
    std::string text;
    if (!OpenClipboard(hwnd_)) return;
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(h))) {
            text.assign(p, strnlen(p, GlobalSize(h)));
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    if (!Multiline()) {
        // A single line takes the text up to its first line break.
        const size_t br = text.find_first_of("\r\n");
        if (br != std::string::npos) text.resize(br);
    }
    const DWORD style = Style();
    if (style & ES_UPPERCASE) CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
    else if (style & ES_LOWERCASE) CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
    if (text.empty()) return;
    Edit([&](EditBuffer& b) { return b.ReplaceSelection(text, EditBuffer::Edit::Replace); });
}

}  // namespace platform::user::edit
