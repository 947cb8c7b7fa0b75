// The edit control's text model.
#include "EditBuffer.h"

#include <algorithm>

namespace platform::user::edit {

void EditBuffer::SetText(std::string text) {
    text_ = std::move(text);
    anchor_ = caret_ = 0;
    undo_ = {};
    modified_ = false;
}

void EditBuffer::SetSel(INT start, INT end) {
    const DWORD len = Length();
    if (start < 0) {
        // Deselects: the selection shrinks to the caret.
        anchor_ = caret_;
        return;
    }
    const DWORD s = std::min<DWORD>(static_cast<DWORD>(start), len);
    const DWORD e = end < 0 ? len : std::min<DWORD>(static_cast<DWORD>(end), len);
    anchor_ = s;
    caret_ = e;
}

void EditBuffer::MoveCaret(DWORD pos, bool extend) {
    caret_ = std::min(pos, Length());
    if (!extend) anchor_ = caret_;
}

size_t EditBuffer::RoomFor(size_t wanted) const {
    const size_t kept = text_.size() - (SelEnd() - SelStart());
    const size_t room = kept >= limit_ ? 0 : limit_ - kept;
    return std::min(wanted, room);
}

void EditBuffer::Replace(DWORD start, DWORD end, std::string_view with) {
    text_.replace(start, end - start, with);
    modified_ = true;
}

bool EditBuffer::ReplaceSelection(std::string_view text, Edit kind) {
    const size_t fits = RoomFor(text.size());
    // With no room at all the selection stays: the limit refuses the
    // replacement rather than only deleting.
    if (fits == 0 && !text.empty()) return false;
    const bool whole = fits == text.size();
    text = text.substr(0, fits);
    const DWORD start = SelStart();
    const DWORD end = SelEnd();
    if (text.empty() && start == end) return whole;

    switch (kind) {
    case Edit::Typing:
        if (undo_.kind == UndoKind::Typing && start == end &&
            start == undo_.pos + undo_.inserted.size()) {
            undo_.inserted.append(text);
        } else {
            undo_ = {UndoKind::Typing, start, text_.substr(start, end - start), std::string(text)};
        }
        break;
    case Edit::Replace:
        undo_ = {UndoKind::Other, start, text_.substr(start, end - start), std::string(text)};
        break;
    case Edit::NoUndo:
        undo_ = {};
        break;
    }
    Replace(start, end, text);
    anchor_ = caret_ = start + static_cast<DWORD>(text.size());
    return whole;
}

void EditBuffer::DeleteRange(DWORD start, DWORD end, UndoKind kind) {
    const std::string gone = text_.substr(start, end - start);
    if (kind == UndoKind::DeleteBack && undo_.kind == UndoKind::Typing && end == caret_ &&
        end == undo_.pos + undo_.inserted.size() && start >= undo_.pos) {
        // Backspace inside the run just typed shortens that run.
        undo_.inserted.resize(start - undo_.pos);
    } else if (kind == UndoKind::DeleteBack && undo_.kind == UndoKind::DeleteBack && end == undo_.pos) {
        undo_.removed.insert(0, gone);
        undo_.pos = start;
    } else if (kind == UndoKind::DeleteForward && undo_.kind == UndoKind::DeleteForward && start == undo_.pos) {
        undo_.removed.append(gone);
    } else {
        undo_ = {kind, start, gone, {}};
    }
    Replace(start, end, {});
    anchor_ = caret_ = start;
}

bool EditBuffer::DeleteSelection() {
    if (!HasSelection()) return false;
    DeleteRange(SelStart(), SelEnd(), UndoKind::Other);
    return true;
}

bool EditBuffer::DeleteBackward() {
    if (HasSelection()) {
        DeleteRange(SelStart(), SelEnd(), UndoKind::DeleteBack);
        return true;
    }
    if (caret_ == 0) return false;
    DWORD start = caret_ - 1;
    if (start > 0 && text_[start] == '\n' && text_[start - 1] == '\r') --start;
    DeleteRange(start, caret_, UndoKind::DeleteBack);
    return true;
}

bool EditBuffer::DeleteForward() {
    if (HasSelection()) {
        DeleteRange(SelStart(), SelEnd(), UndoKind::DeleteForward);
        return true;
    }
    if (caret_ >= Length()) return false;
    DWORD end = caret_ + 1;
    if (text_[caret_] == '\r' && end < Length() && text_[end] == '\n') ++end;
    DeleteRange(caret_, end, UndoKind::DeleteForward);
    return true;
}

bool EditBuffer::Undo() {
    if (undo_.kind == UndoKind::None) return false;
    const DWORD pos = undo_.pos;
    if (pos + undo_.inserted.size() > text_.size()) {
        // The record no longer matches the text (it cannot, as every change
        // goes through here, but a damaged record must not read past the end).
        undo_ = {};
        return false;
    }
    Replace(pos, pos + static_cast<DWORD>(undo_.inserted.size()), undo_.removed);
    UndoRecord turned{UndoKind::Other, pos, std::move(undo_.inserted), std::move(undo_.removed)};
    undo_ = std::move(turned);
    anchor_ = pos;
    caret_ = pos + static_cast<DWORD>(undo_.inserted.size());
    return true;
}

}  // namespace platform::user::edit
