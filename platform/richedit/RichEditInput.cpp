// The rich-edit control's keyboard and mouse: the parent's message filter,
// typing, deleting, moving the caret and extending the selection, words,
// the dialog code, the clipboard, undo, and the context menu that the OLE
// callback supplies.
#include "RichEditControl.h"

#include <algorithm>
#include <cstring>

namespace platform::richedit {
namespace {

bool IsHeld(int vk) { return GetKeyState(vk) < 0; }

}  // namespace

bool RichEditControl::FilterMessage(UINT& msg, WPARAM& wParam, LPARAM& lParam) {
    const bool key = msg >= WM_KEYFIRST && msg <= WM_KEYLAST;
    const bool wheel = msg == WM_MOUSEWHEEL;
    const DWORD needed = key ? ENM_KEYEVENTS : (wheel ? ENM_SCROLLEVENTS : ENM_MOUSEEVENTS);
    if (!(eventMask_ & needed)) return false;
    MSGFILTER mf{};
    mf.msg = msg;
    mf.wParam = wParam;
    mf.lParam = lParam;
    if (Notify(EN_MSGFILTER, &mf.nmhdr) != 0) return true;
    // The parent may have changed the message.
    msg = mf.msg;
    wParam = mf.wParam;
    lParam = mf.lParam;
    return false;
}

bool RichEditControl::IsWordChar(LONG pos) const {
    if (pos < 0 || pos >= text_.Length()) return false;
    const char c = text_.Text()[static_cast<size_t>(pos)];
    return c == '_' || IsCharAlphaNumericA(c);
}

LONG RichEditControl::WordLeft(LONG pos) const {
    LONG p = std::clamp<LONG>(pos, 0, text_.Length());
    while (p > 0 && !IsWordChar(p - 1) && text_.Text()[static_cast<size_t>(p - 1)] != '\r') --p;
    if (p > 0 && text_.Text()[static_cast<size_t>(p - 1)] == '\r' && p == pos) return p - 1;
    while (p > 0 && IsWordChar(p - 1)) --p;
    return p;
}

LONG RichEditControl::WordRight(LONG pos) const {
    const LONG len = text_.Length();
    LONG p = std::clamp<LONG>(pos, 0, len);
    if (p < len && text_.Text()[static_cast<size_t>(p)] == '\r') return p + 1;
    if (IsWordChar(p)) {
        while (p < len && IsWordChar(p)) ++p;
    } else {
        while (p < len && !IsWordChar(p) && text_.Text()[static_cast<size_t>(p)] != ' ' &&
               text_.Text()[static_cast<size_t>(p)] != '\r')
            ++p;
    }
    while (p < len && (text_.Text()[static_cast<size_t>(p)] == ' ' || text_.Text()[static_cast<size_t>(p)] == '\t')) ++p;
    return p;
}

bool RichEditControl::Undo() {
    if (!text_.CanUndo()) return false;
    text_.Undo();
    insertFormatSet_ = false;
    AfterEdit(true, true);
    return true;
}

bool RichEditControl::Redo() {
    if (!text_.CanRedo()) return false;
    text_.Redo();
    insertFormatSet_ = false;
    AfterEdit(true, true);
    return true;
}

void RichEditControl::OnChar(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    const bool typing = u >= 0x20 && u != 0x7F;
    if (!typing && c != '\b' && c != '\r' && c != '\n' && c != '\t') return;  // Ctrl+letter and the like
    if (c == '\r' || c == '\n') {
        if (!Multiline()) return;
    }
    if (c == '\t' && !Multiline()) return;
    if (ReadOnly()) {
        MessageBeep(MB_OK);
        return;
    }
    if (c == '\b') {
        LONG s = text_.SelStart(), e = text_.SelEnd();
        if (s == e) {
            if (s == 0) return;
            s = s - 1;
        }
        const FormatId keep = text_.FormatIdAt(s);
        text_.Replace(s, e, "", keep, RichText::EditKind::DeleteBackward, false);
        AfterEdit(true, true);
        return;
    }
    ReplaceSelection(std::string(1, c == '\n' ? '\r' : c), RichText::EditKind::Typing);
}

void RichEditControl::OnKeyDown(UINT vk) {
    const bool shift = IsHeld(VK_SHIFT);
    const bool ctrl = IsHeld(VK_CONTROL);
    const LONG len = text_.Length();
    const LONG caret = text_.Caret();
    auto moveTo = [&](LONG pos, bool extend) {
        text_.MoveCaret(pos, extend);
        text_.StopGrouping();
        insertFormatSet_ = false;
        ShowSelection();
    };
    auto verticalMove = [&](int lines) {
        const int line = layout_.LineFromChar(caret);
        const int target = std::clamp(line + lines, 0, layout_.LineCount() - 1);
        const int x = layout_.XOfChar(line, caret);
        moveTo(layout_.CharAtX(target, x), shift);
    };
    if (ctrl && !IsHeld(VK_MENU)) {
        switch (vk) {
        case 'A':
            text_.SetSel(0, -1);
            Invalidate();
            PlaceCaret();
            ReportSelection();
            return;
        case 'C': return Copy();
        case 'X': return Cut();
        case 'V': return Paste();
        case 'Z':
            if (ReadOnly()) {
                MessageBeep(MB_OK);
                return;
            }
            Undo();
            return;
        case 'Y':
            if (ReadOnly()) {
                MessageBeep(MB_OK);
                return;
            }
            Redo();
            return;
        default: break;
        }
    }
    switch (vk) {
    case VK_LEFT:
        if (!shift && text_.HasSelection() && !ctrl) return moveTo(text_.SelStart(), false);
        return moveTo(ctrl ? WordLeft(caret) : std::max<LONG>(0, caret - 1), shift);
    case VK_RIGHT:
        if (!shift && text_.HasSelection() && !ctrl) return moveTo(text_.SelEnd(), false);
        return moveTo(ctrl ? WordRight(caret) : std::min(len, caret + 1), shift);
    case VK_UP:
        if (!Multiline()) return moveTo(std::max<LONG>(0, caret - 1), shift);
        return verticalMove(-1);
    case VK_DOWN:
        if (!Multiline()) return moveTo(std::min(len, caret + 1), shift);
        return verticalMove(1);
    case VK_HOME:
        if (ctrl) return moveTo(0, shift);
        return moveTo(layout_.Line(layout_.LineFromChar(caret)).start, shift);
    case VK_END: {
        if (ctrl) return moveTo(len, shift);
        const RichLine& l = layout_.Line(layout_.LineFromChar(caret));
        // A wrapped line ends before its last blank, so that End stays on it.
        return moveTo(!l.paragraphEnd && l.length > 0 ? l.start + l.length - 1 : l.start + l.length, shift);
    }
    case VK_PRIOR:
    case VK_NEXT: {
        if (!Multiline()) return;
        const int page = std::max(1, layout_.LineAtY(FirstLineY() + VisibleHeight()) - firstLine_);
        ScrollToLine(firstLine_ + (vk == VK_PRIOR ? -page : page));
        return verticalMove(vk == VK_PRIOR ? -page : page);
    }
    case VK_DELETE: {
        if (shift) return Cut();
        if (ReadOnly()) {
            MessageBeep(MB_OK);
            return;
        }
        LONG s = text_.SelStart(), e = text_.SelEnd();
        if (s == e) {
            if (s >= len) return;
            e = ctrl ? std::max(s + 1, WordRight(s)) : s + 1;
        }
        text_.Replace(s, e, "", text_.FormatIdAt(s), RichText::EditKind::DeleteForward, false);
        AfterEdit(true, true);
        return;
    }
    case VK_INSERT:
        if (shift) Paste();
        else if (ctrl) Copy();
        return;
    default:
        return;
    }
}

LRESULT RichEditControl::DlgCode(const MSG* msg) const {
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (!Multiline()) return code;
    code |= DLGC_WANTALLKEYS;
    if (msg && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR)) {
        const bool key = msg->message == WM_KEYDOWN;
        const WPARAM w = msg->wParam;
        // In a dialog, Enter goes to the dialog unless the control wants it;
        // Escape always; Tab moves the focus unless Ctrl is held.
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

void RichEditControl::OnMouseDown(POINT pt, bool shift, bool doubleClick) {
    if (GetFocus() != hwnd_) SetFocus(hwnd_);
    if (!IsWindow(hwnd_) || GetFocus() != hwnd_) return;
    const LONG pos = CharAtPoint(pt);
    if (doubleClick) {
        // The word under the pointer.
        LONG s = pos, e = pos;
        if (IsWordChar(pos) || IsWordChar(pos - 1)) {
            while (s > 0 && IsWordChar(s - 1)) --s;
            while (e < text_.Length() && IsWordChar(e)) ++e;
        } else if (pos < text_.Length() && text_.Text()[static_cast<size_t>(pos)] != '\r') {
            e = pos + 1;
        }
        text_.SetSel(s, e);
    } else {
        text_.MoveCaret(pos, shift);
    }
    text_.StopGrouping();
    insertFormatSet_ = false;
    tracking_ = true;
    SetCapture(hwnd_);
    ShowSelection();
}

void RichEditControl::OnMouseMove(POINT pt) {
    if (!tracking_) return;
    text_.MoveCaret(CharAtPoint(pt), true);
    ShowSelection();
}

void RichEditControl::OnMouseUp() {
    if (!tracking_) return;
    tracking_ = false;
    if (GetCapture() == hwnd_) ReleaseCapture();
}

void RichEditControl::OnContextMenu(POINT screen) {
    if (!callback_) {
        // Without a callback the control has no menu of its own.
        DefWindowProcA(hwnd_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd_), MAKELPARAM(screen.x, screen.y));
        return;
    }
    if (screen.x == -1 && screen.y == -1) {
        // From the keyboard: under the caret.
        screen = PosOfChar(text_.Caret());
        screen.y += layout_.Line(layout_.LineFromChar(text_.Caret())).height;
        ClientToScreen(hwnd_, &screen);
    }
    CHARRANGE cr{text_.SelStart(), text_.SelEnd()};
    HMENU menu = nullptr;
    IRichEditOleCallback* cb = callback_;
    cb->AddRef();  // the host may drop the callback while it builds the menu
    const HRESULT hr = cb->GetContextMenu(SelectionType(), nullptr, &cr, &menu);
    cb->Release();
    if (hr != S_OK || !menu) return;
    // The commands go to the parent, as the callback's host expects.
    HWND owner = GetParent(hwnd_) ? GetParent(hwnd_) : hwnd_;
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, owner, nullptr);
    DestroyMenu(menu);
}

bool RichEditControl::CanPaste() const { return IsClipboardFormatAvailable(CF_TEXT) != FALSE; }

void RichEditControl::Copy() const {
    if (!text_.HasSelection()) return;
    const std::string text = ToCrLf(text_.Slice(text_.SelStart(), text_.SelEnd()));
    if (!OpenClipboard(hwnd_)) return;
    EmptyClipboard();
    if (HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
        if (char* p = static_cast<char*>(GlobalLock(h))) {
            std::memcpy(p, text.c_str(), text.size() + 1);
            GlobalUnlock(h);
            if (!SetClipboardData(CF_TEXT, h)) GlobalFree(h);
        } else {
            GlobalFree(h);
        }
    }
    CloseClipboard();
}

void RichEditControl::Cut() {
    if (!text_.HasSelection()) return;
    if (ReadOnly()) {
        MessageBeep(MB_OK);
        return;
    }
    Copy();
    Clear();
}

void RichEditControl::Clear() {
    if (!text_.HasSelection()) return;
    if (ReadOnly()) {
        MessageBeep(MB_OK);
        return;
    }
    ReplaceSelection("", RichText::EditKind::Replace, false);
}

void RichEditControl::Paste() {
    if (ReadOnly()) {
        MessageBeep(MB_OK);
        return;
    }
    const std::string text = ClipboardText();
    if (!text.empty()) ReplaceSelection(text, RichText::EditKind::Replace);
}

std::string RichEditControl::ClipboardText() const {
    std::string text;
    if (!OpenClipboard(hwnd_)) return text;
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(h))) {
            text.assign(p, strnlen(p, GlobalSize(h)));
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return text;
}

}  // namespace platform::richedit
