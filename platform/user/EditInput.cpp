// The edit control's keyboard and mouse: typing, deleting, moving the
// caret and extending the selection, words, the dialog code, and the
// context menu.
#include "EditControl.h"

#include <algorithm>

namespace platform::user::edit {
namespace {

bool IsHeld(int vk) { return GetKeyState(vk) < 0; }

char ConvertCase(char c, DWORD style) {
    char s[2] = {c, 0};
    if (style & ES_UPPERCASE) CharUpperA(s);
    else if (style & ES_LOWERCASE) CharLowerA(s);
    return s[0];
}

}  // namespace

bool EditControl::IsDelimiterAt(DWORD pos) const {
    const std::string& text = buffer_.Text();
    if (pos >= text.size()) return true;
    if (wordBreak_) {
        // The procedure reads the text; it is documented not to change it.
        return wordBreak_(const_cast<char*>(text.data()), static_cast<int>(pos), static_cast<int>(text.size()),
                          WB_ISDELIMITER) != 0;
    }
    const char c = text[pos];
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

DWORD EditControl::WordLeft(DWORD pos) const {
    const std::string& text = buffer_.Text();
    if (wordBreak_) {
        const int r = wordBreak_(const_cast<char*>(text.data()), static_cast<int>(pos), static_cast<int>(text.size()),
                                 WB_LEFT);
        return static_cast<DWORD>(std::clamp(r, 0, static_cast<int>(text.size())));
    }
    DWORD p = std::min<DWORD>(pos, buffer_.Length());
    while (p > 0 && IsDelimiterAt(p - 1)) --p;
    while (p > 0 && !IsDelimiterAt(p - 1)) --p;
    return p;
}

DWORD EditControl::WordRight(DWORD pos) const {
    const std::string& text = buffer_.Text();
    if (wordBreak_) {
        const int r = wordBreak_(const_cast<char*>(text.data()), static_cast<int>(pos), static_cast<int>(text.size()),
                                 WB_RIGHT);
        return static_cast<DWORD>(std::clamp(r, 0, static_cast<int>(text.size())));
    }
    const DWORD len = buffer_.Length();
    DWORD p = std::min(pos, len);
    while (p < len && !IsDelimiterAt(p)) ++p;
    while (p < len && IsDelimiterAt(p)) ++p;
    return p;
}

void EditControl::InsertTyped(const std::string& text) {
    Edit([&](EditBuffer& b) { return b.ReplaceSelection(text, EditBuffer::Edit::Typing); });
}

void EditControl::OnChar(char c) {
    const DWORD style = Style();
    const unsigned char u = static_cast<unsigned char>(c);
    switch (u) {
    case 0x03:  // Ctrl+C
        Copy();
        return;
    case 0x16:  // Ctrl+V
        Paste();
        return;
    case 0x18:  // Ctrl+X
        Cut();
        return;
    case 0x1A:  // Ctrl+Z
        SendMessageA(hwnd_, WM_UNDO, 0, 0);
        return;
    case '\b':
        if (ReadOnly()) {
            MessageBeep(MB_OK);
            return;
        }
        Edit([](EditBuffer& b) {
            b.DeleteBackward();
            return true;
        });
        return;
    case '\r':
    case '\n':  // Enter and Ctrl+Enter
        if (!Multiline()) return;
        if (ReadOnly()) {
            MessageBeep(MB_OK);
            return;
        }
        InsertTyped("\r\n");
        return;
    case '\t':
        if (!Multiline()) return;
        if (ReadOnly()) {
            MessageBeep(MB_OK);
            return;
        }
        InsertTyped("\t");
        return;
    default:
        break;
    }
    // Other control characters (Ctrl+A among them) do nothing.
    if (u < 0x20 || u == 0x7F) return;
    if (ReadOnly()) {
        MessageBeep(MB_OK);
        return;
    }
    if ((style & ES_NUMBER) && !(c >= '0' && c <= '9')) {
        MessageBeep(MB_OK);
        return;
    }
    InsertTyped(std::string(1, ConvertCase(c, style)));
}

void EditControl::OnKeyDown(UINT vk) {
    const bool shift = IsHeld(VK_SHIFT);
    const bool ctrl = IsHeld(VK_CONTROL);
    const std::string& text = buffer_.Text();
    const DWORD len = buffer_.Length();
    const DWORD caret = buffer_.Caret();
    auto moveTo = [&](DWORD pos) {
        buffer_.MoveCaret(pos, shift);
        ScrollCaretIntoView();
        Invalidate();
        PlaceCaret();
    };
    auto lineEnd = [&](int line) {
        const EditLine& l = layout_.Line(line);
        // A wrapped line ends before its break, so that End stays on it.
        return l.soft && l.length > 0 ? l.start + l.length - 1 : l.start + l.length;
    };
    auto verticalMove = [&](int lines) {
        const int line = layout_.LineFromChar(caret);
        const int target = std::clamp(line + lines, 0, layout_.LineCount() - 1);
        const int x = PosOfChar(caret).x;
        const DWORD pos = layout_.CharAtX(target, x - LineX(target));
        buffer_.MoveCaret(pos, shift);
    };

    // A single-line control takes Up as Left and Down as Right.
    switch (vk) {
    case VK_LEFT:
    case VK_UP:
        if (vk == VK_UP && Multiline()) {
            verticalMove(-1);
            ScrollCaretIntoView();
            Invalidate();
            PlaceCaret();
            return;
        }
        // With a selection, Left and Right end it at its own edge.
        if (!shift && buffer_.HasSelection() && !ctrl) return moveTo(buffer_.SelStart());
        if (ctrl) return moveTo(WordLeft(caret));
        if (caret == 0) return moveTo(0);
        return moveTo(caret >= 2 && text.compare(caret - 2, 2, "\r\n") == 0 ? caret - 2 : caret - 1);
    case VK_RIGHT:
    case VK_DOWN:
        if (vk == VK_DOWN && Multiline()) {
            verticalMove(1);
            ScrollCaretIntoView();
            Invalidate();
            PlaceCaret();
            return;
        }
        if (!shift && buffer_.HasSelection() && !ctrl) return moveTo(buffer_.SelEnd());
        if (ctrl) return moveTo(WordRight(caret));
        if (caret >= len) return moveTo(len);
        return moveTo(text.compare(caret, 2, "\r\n") == 0 ? caret + 2 : caret + 1);
    case VK_HOME:
        if (ctrl || !Multiline()) return moveTo(0);
        return moveTo(layout_.Line(layout_.LineFromChar(caret)).start);
    case VK_END:
        if (ctrl || !Multiline()) return moveTo(len);
        return moveTo(lineEnd(layout_.LineFromChar(caret)));
    case VK_PRIOR:
    case VK_NEXT: {
        if (!Multiline()) return;
        const int page = std::max(1, VisibleLines() - 1);
        const int n = vk == VK_PRIOR ? -page : page;
        verticalMove(n);
        ScrollTo(firstLine_ + n, xOffset_);
        ScrollCaretIntoView();
        Invalidate();
        PlaceCaret();
        return;
    }
    case VK_DELETE:
        if (shift) {
            SendMessageA(hwnd_, WM_CUT, 0, 0);
            return;
        }
        if (ReadOnly()) {
            MessageBeep(MB_OK);
            return;
        }
        Edit([](EditBuffer& b) {
            b.DeleteForward();
            return true;
        });
        return;
    case VK_INSERT:
        if (shift) SendMessageA(hwnd_, WM_PASTE, 0, 0);
        else if (ctrl) SendMessageA(hwnd_, WM_COPY, 0, 0);
        return;
    default:
        return;
    }
}

LRESULT EditControl::DlgCode(const MSG* msg) const {
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (!Multiline()) return code;
    code |= DLGC_WANTALLKEYS;
    if (msg && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR)) {
        const bool key = msg->message == WM_KEYDOWN;
        const WPARAM w = msg->wParam;
        // In a dialog, Enter goes to the dialog (its default button) unless
        // the control has ES_WANTRETURN; Escape always goes to the dialog;
        // Tab moves the focus unless Ctrl is held.
        if ((key && w == VK_RETURN) || (!key && w == '\r')) {
            if (!(Style() & ES_WANTRETURN)) code &= ~DLGC_WANTALLKEYS;
        } else if ((key && w == VK_ESCAPE) || (!key && w == 0x1B)) {
            code &= ~DLGC_WANTALLKEYS;
        } else if ((key && w == VK_TAB) || (!key && w == '\t')) {
            if (!IsHeld(VK_CONTROL)) code &= ~DLGC_WANTALLKEYS;
        }
    }
    return code;
}

void EditControl::OnMouseDown(POINT pt, bool shift, bool doubleClick) {
    if (GetFocus() != hwnd_) SetFocus(hwnd_);
    // The parent may have sent the focus elsewhere (or destroyed the
    // control) on EN_SETFOCUS: then the click selects nothing.
    if (!IsWindow(hwnd_) || GetFocus() != hwnd_) return;
    const DWORD pos = CharAtPoint(pt);
    if (doubleClick) {
        // The word under the pointer and the blanks after it.
        const DWORD len = buffer_.Length();
        DWORD s = pos;
        while (s > 0 && !IsDelimiterAt(s - 1)) --s;
        DWORD e = pos;
        while (e < len && !IsDelimiterAt(e)) ++e;
        while (e < len && (buffer_.Text()[e] == ' ' || buffer_.Text()[e] == '\t')) ++e;
        buffer_.SetSel(static_cast<INT>(s), static_cast<INT>(e));
    } else {
        buffer_.MoveCaret(pos, shift);
    }
    tracking_ = true;
    lastMouse_ = pt;
    SetCapture(hwnd_);
    ScrollCaretIntoView();
    Invalidate();
    PlaceCaret();
}

void EditControl::OnMouseMove(POINT pt) {
    if (!tracking_) return;
    lastMouse_ = pt;
    buffer_.MoveCaret(CharAtPoint(pt), true);
    ScrollCaretIntoView();
    Invalidate();
    PlaceCaret();
    // Outside the text the selection goes on scrolling while the button is held.
    const bool outside = pt.x < format_.left || pt.x >= format_.right ||
                         (Multiline() && (pt.y < format_.top || pt.y >= format_.bottom));
    if (outside && !timerOn_) {
        SetTimer(hwnd_, 1, 100, nullptr);
        timerOn_ = true;
    } else if (!outside && timerOn_) {
        KillTimer(hwnd_, 1);
        timerOn_ = false;
    }
}

void EditControl::OnTimer() {
    if (!tracking_) {
        KillTimer(hwnd_, 1);
        timerOn_ = false;
        return;
    }
    OnMouseMove(lastMouse_);
}

void EditControl::OnMouseUp() {
    if (!tracking_) return;
    tracking_ = false;
    if (timerOn_) KillTimer(hwnd_, 1);
    timerOn_ = false;
    if (GetCapture() == hwnd_) ReleaseCapture();
}

void EditControl::OnContextMenu(POINT screen) {
    if (GetFocus() != hwnd_) SetFocus(hwnd_);
    if (screen.x == -1 && screen.y == -1) {
        // From the keyboard: at the caret.
        screen = PosOfChar(buffer_.Caret());
        screen.y += metrics_.lineHeight;
        ClientToScreen(hwnd_, &screen);
    }
    const bool ro = ReadOnly();
    const bool sel = buffer_.HasSelection();
    const bool pw = Password();
    const bool all = buffer_.SelStart() == 0 && buffer_.SelEnd() == buffer_.Length();
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    auto item = [&](bool on, UINT id, LPCSTR text) {
        AppendMenuA(menu, MF_STRING | (on ? MF_ENABLED : MF_GRAYED), id, text);
    };
    item(buffer_.CanUndo() && !ro, WM_UNDO, "&Undo");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    item(sel && !ro && !pw, WM_CUT, "Cu&t");
    item(sel && !pw, WM_COPY, "&Copy");
    item(!ro && CanPaste(), WM_PASTE, "&Paste");
    item(sel && !ro, WM_CLEAR, "&Delete");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    item(buffer_.Length() > 0 && !all, EM_SETSEL, "Select &All");
    const UINT cmd = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, 0, hwnd_, nullptr));
    DestroyMenu(menu);
    switch (cmd) {
    case WM_UNDO:
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
        SendMessageA(hwnd_, cmd, 0, 0);
        break;
    case EM_SETSEL:
        SendMessageA(hwnd_, EM_SETSEL, 0, -1);
        break;
    default:
        break;
    }
}

}  // namespace platform::user::edit
