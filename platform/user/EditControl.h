// The state of one edit control window and the operations its window
// procedure is made of.  The text model (EditBuffer) and the layout
// (EditLayout) do the editing and measuring; this object ties them to the
// window: style, font, format rectangle, scrolling, caret, notifications.
//
// One EditControl lives in the window's extra bytes from WM_NCCREATE to
// WM_NCDESTROY.  It is only touched from the window's own thread, through
// its window procedure, so it needs no lock.
#pragma once
#include <windows.h>

#include "EditBuffer.h"
#include "EditLayout.h"

#include <functional>
#include <string>
#include <vector>

namespace platform::user::edit {

class EditControl {
public:
    explicit EditControl(HWND hwnd);
    ~EditControl();
    EditControl(const EditControl&) = delete;
    EditControl& operator=(const EditControl&) = delete;

    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam);

    // --- Edit.cpp: messages, text, notifications
    bool Multiline() const { return (Style() & ES_MULTILINE) != 0; }
    DWORD Style() const;
    bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
    bool Password() const { return !Multiline() && passwordChar_ != 0 && (Style() & ES_PASSWORD) != 0; }
    void Notify(WORD code);
    // Runs a change made by the user or a message: refuses it when the
    // text would not fit the control (no auto-scroll style) and tells the
    // parent (EN_UPDATE, redraw, EN_CHANGE; EN_MAXTEXT when cut or refused).
    // `change` applies the change to the buffer and returns false when the
    // limit cut it.  Returns false when the limit cut it or it was refused.
    // WM_SETTEXT is never refused (`mayRefuse` false).
    bool Edit(const std::function<bool(EditBuffer&)>& change, bool notifyChange = true, bool mayRefuse = true);
    std::string TextForGetText() const;
    bool SyncHandle();  // EM_GETHANDLE's block follows the text

    // --- EditLayout glue (EditView.cpp)
    void Relayout();
    void UpdateMetrics();
    void ResetFormatRect();
    int VisibleLines() const;
    bool Fits(const EditLayout& layout) const;
    std::string DisplayText() const;
    // Client coordinates of a caret position (top-left of its cell).
    POINT PosOfChar(DWORD pos) const;
    // The caret position nearest a client point.
    DWORD CharAtPoint(POINT pt) const;
    int LineX(int line) const;  // where a line starts in client coordinates (alignment, scrolling)
    void ScrollCaretIntoView();
    bool ScrollTo(int firstLine, int xOffset);
    void UpdateScrollBars();
    void PlaceCaret();
    void Invalidate();
    void Paint(HDC hdc, const RECT& clip);
    void SetMargins(UINT which, int left, int right);

    // --- EditInput.cpp: keyboard, mouse, context menu; EditClipboard.cpp
    void OnChar(char c);
    void OnKeyDown(UINT vk);
    void OnMouseDown(POINT pt, bool shift, bool doubleClick);
    void OnMouseMove(POINT pt);
    void OnMouseUp();
    void OnTimer();
    void OnContextMenu(POINT screen);
    LRESULT DlgCode(const MSG* msg) const;
    DWORD WordLeft(DWORD pos) const;
    DWORD WordRight(DWORD pos) const;
    bool IsDelimiterAt(DWORD pos) const;
    bool CanPaste() const;
    void Copy() const;
    void Cut();
    void Paste();
    void Clear();
    void InsertTyped(const std::string& text);

    HWND hwnd_;
    EditBuffer buffer_;
    EditLayout layout_;
    EditMetrics metrics_;
    HFONT font_ = nullptr;
    RECT format_{};             // the formatting rectangle (client coordinates)
    bool formatSet_ = false;    // EM_SETRECT chose it
    int leftMargin_ = 0;
    int rightMargin_ = 0;
    int firstLine_ = 0;         // multi-line: first visible line
    int xOffset_ = 0;           // pixels scrolled horizontally
    char passwordChar_ = '*';
    bool focused_ = false;
    bool fmtLines_ = false;
    bool tracking_ = false;     // a mouse selection is in progress
    bool timerOn_ = false;
    POINT lastMouse_{};
    std::vector<int> tabStopsDU_;  // EM_SETTABSTOPS, dialog units
    EDITWORDBREAKPROCA wordBreak_ = nullptr;
    HLOCAL handle_ = nullptr;   // EM_GETHANDLE / EM_SETHANDLE
    int depth_ = 0;             // messages being handled (nested through notifications)
    bool dead_ = false;         // WM_NCDESTROY came while a message was being handled
};

}  // namespace platform::user::edit
