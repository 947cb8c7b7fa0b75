// The edit-control messages the control answers through its dispatch
// properties: the window text, the clipboard commands, undo and the
// selection by character positions.
#include "shell/Controls.h"

#include "shell/QltEvents.h"

#include <algorithm>
#include <cstring>
#include <string>

LRESULT CQLT32Ctrl::OnSetTextMessage(WPARAM, LPARAM lParam) {
    SetSelStart(0);
    SetSelLength(TextLength());
    SetText(lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
    SetSelLength(0);
    return 0;
}

// Reads Text, so that it fails in design mode as Text does.
LRESULT CQLT32Ctrl::OnGetTextMessage(WPARAM wParam, LPARAM lParam) {
    const size_t size = static_cast<size_t>(wParam);
    char* buffer = reinterpret_cast<char*>(lParam);
    if (size == 0 || !buffer) return 0;
    BSTR wide = GetText();
    const std::string text = QltBstrToAnsi(wide);
    SysFreeString(wide);
    std::memset(buffer, 0, std::min(size, text.size() + 1));
    const size_t copied = std::min(text.size(), size - 1);
    if (copied) std::memcpy(buffer, text.data(), copied);
    buffer[copied] = 0;
    return static_cast<LRESULT>(copied);
}

LRESULT CQLT32Ctrl::OnGetTextLengthMessage(WPARAM, LPARAM) { return TextLength(); }

LRESULT CQLT32Ctrl::OnCutMessage(WPARAM, LPARAM) {
    ClipboardAction(1);
    return 0;
}

LRESULT CQLT32Ctrl::OnCopyMessage(WPARAM, LPARAM) {
    ClipboardAction(2);
    return 0;
}

LRESULT CQLT32Ctrl::OnPasteMessage(WPARAM, LPARAM) {
    ClipboardAction(3);
    return 0;
}

LRESULT CQLT32Ctrl::OnClearMessage(WPARAM, LPARAM) {
    ClipboardAction(4);
    return 0;
}

LRESULT CQLT32Ctrl::OnUndoMessage(WPARAM, LPARAM) {
    SetUnDoAction(1);
    return 0;
}

// A negative start selects nothing at the beginning; a negative end is the
// end of the text; the ends may come in either order.
LRESULT CQLT32Ctrl::OnSetSelMessage(WPARAM wParam, LPARAM lParam) {
    const LONG length = TextLength();
    LONG start = static_cast<LONG>(static_cast<int32_t>(wParam));
    LONG end = static_cast<LONG>(static_cast<int32_t>(lParam));
    if (start < 0) start = end = 0;
    if (end < 0) end = length;
    if (end < start) std::swap(start, end);
    SetSelStart(start);
    SetSelLength(std::min(end, length) - start);
    return 0;
}
