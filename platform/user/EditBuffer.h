// The text model of the edit control: the text, the selection, the one
// level of undo, the text limit and the modified flag.  It knows nothing of
// windows or drawing, so the editing rules can be checked on their own.
//
// Positions are character (byte) offsets into Windows-1252 text; line
// breaks are "\r\n" and count as two characters, as the control documents.
#pragma once
#include <platform/export.h>
#include <windef.h>

#include <string>
#include <string_view>

namespace platform::user::edit {

class PLATFORM_API EditBuffer {
public:
    const std::string& Text() const { return text_; }
    DWORD Length() const { return static_cast<DWORD>(text_.size()); }

    // Selection: the anchor stays where the selection began, the caret is
    // its active end (where EM_SETSEL's end value puts it).
    DWORD Anchor() const { return anchor_; }
    DWORD Caret() const { return caret_; }
    DWORD SelStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
    DWORD SelEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
    bool HasSelection() const { return anchor_ != caret_; }
    std::string SelectedText() const { return text_.substr(SelStart(), SelEnd() - SelStart()); }

    // WM_SETTEXT: the whole text, caret at its start, undo emptied, not
    // modified.  The text limit does not apply (documented).
    void SetText(std::string text);

    // EM_SETSEL: start is the anchor and end the caret; end -1 means the
    // end of the text, start -1 removes the selection (the caret stays);
    // positions past the end stop at the end.
    void SetSel(INT start, INT end);
    // Moves the caret; with `extend` the anchor stays (Shift+arrows).
    void MoveCaret(DWORD pos, bool extend);

    // Text limit (EM_SETLIMITTEXT); only what is typed or replaced obeys it.
    UINT Limit() const { return limit_; }
    void SetLimit(UINT limit) { limit_ = limit; }

    // How many characters of `wanted` fit in place of the selection.
    size_t RoomFor(size_t wanted) const;

    // What kind of change a replacement is, for merging into the undo record.
    enum class Edit {
        Typing,      // a typed character: runs of them undo together
        Replace,     // EM_REPLACESEL with undo, paste: one record each
        NoUndo,      // EM_REPLACESEL without undo: the undo record is dropped
    };
    // Replaces the selection with `text`, cut to the limit; the caret ends
    // after the new text.  Returns false when the limit cut something
    // (nothing changes when nothing of it fits).
    bool ReplaceSelection(std::string_view text, Edit kind);

    // Deletes the selection, or without one the character(s) before the
    // caret (Backspace) or after it (Delete); a "\r\n" goes as one.
    // Returns false when there was nothing to delete.
    bool DeleteBackward();
    bool DeleteForward();
    // Deletes the selection (WM_CLEAR, WM_CUT); false when there is none.
    bool DeleteSelection();

    // One level of undo: the last typing run, deletion run or replacement.
    // Undo puts the old text back, selects it, and turns the record around
    // so that the next undo redoes the change.
    bool CanUndo() const { return undo_.kind != UndoKind::None; }
    bool Undo();
    void EmptyUndo() { undo_ = {}; }

    bool Modified() const { return modified_; }
    void SetModified(bool m) { modified_ = m; }

private:
    enum class UndoKind { None, Typing, DeleteBack, DeleteForward, Other };
    struct UndoRecord {
        UndoKind kind = UndoKind::None;
        DWORD pos = 0;         // where the change starts
        std::string removed;   // what it took away
        std::string inserted;  // what it put there
    };

    void Replace(DWORD start, DWORD end, std::string_view with);
    void DeleteRange(DWORD start, DWORD end, UndoKind kind);

    std::string text_;
    DWORD anchor_ = 0;
    DWORD caret_ = 0;
    UINT limit_ = 30000;
    bool modified_ = false;
    UndoRecord undo_;
};

}  // namespace platform::user::edit
