// The state of one rich-edit control window and the operations its window
// procedure is made of.  The text model (RichText) and the layout
// (RichLayout) do the editing and measuring; this object ties them to the
// window: style and options, fonts, formatting rectangle, scrolling,
// caret, notifications, the OLE callback and the text object model.
//
// One RichEditControl lives in the window's extra bytes from WM_NCCREATE
// to WM_NCDESTROY and is touched only from the window's own thread (the
// text object model sends its calls there).
#pragma once
#include <windows.h>
#include <richedit.h>
#include <richole.h>

#include "RichLayout.h"
#include "RichText.h"

#include <functional>
#include <map>

namespace platform::richedit {

class TextDocument;

class RichEditControl {
public:
    explicit RichEditControl(HWND hwnd);
    ~RichEditControl();
    RichEditControl(const RichEditControl&) = delete;
    RichEditControl& operator=(const RichEditControl&) = delete;

    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam);

    // --- RichEdit.cpp: messages, text, notifications
    DWORD Style() const;
    bool Multiline() const { return (Style() & ES_MULTILINE) != 0; }
    bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
    bool PlainText() const { return (textMode_ & TM_PLAINTEXT) != 0; }
    // WM_COMMAND notifications (EN_CHANGE only under ENM_CHANGE).
    void Command(WORD code);
    LRESULT Notify(UINT code, NMHDR* hdr);
    // EN_SELCHANGE when the selection differs from the one last reported.
    void ReportSelection();
    // Runs a change of the text: lays the text out again, scrolls the caret
    // into view, repaints, and tells the parent (EN_UPDATE, EN_CHANGE,
    // EN_MAXTEXT when the limit cut it, EN_SELCHANGE).
    void AfterEdit(bool changed, bool whole, bool notifyChange = true);
    // After the selection alone moved: scrolls the caret into view,
    // repaints and reports the selection.
    void ShowSelection() { AfterEdit(false, true); }
    // The text between two positions as the model holds it, for the
    // messages that read text out.
    LONG CopyOut(const std::string& text, char* out, size_t room) const;
    // Replaces the selection as the user or EM_REPLACESEL does, in the
    // insertion format; false when the limit cut the text.
    bool ReplaceSelection(std::string_view outsideText, RichText::EditKind kind, bool obeyLimit = true);
    // Replaces a range (the text object model's SetText): the range keeps
    // the format of its first character.
    void ReplaceRange(LONG start, LONG end, std::string_view outsideText);
    void SetCharFormat(UINT scf, const CHARFORMAT2A& cf);
    void ApplyRangeFormat(LONG start, LONG end, const CHARFORMAT2A& cf, DWORD mask);
    WORD SelectionType() const;

    // --- RichEditView.cpp: fonts, layout, painting, scrolling, caret
    const FontMetrics& MetricsOf(FormatId id);
    HFONT FontOf(FormatId id);
    void DropFonts();
    // Multi-line text wraps at the formatting rectangle's width unless the
    // control scrolls sideways (or EM_SETTARGETDEVICE turned wrapping off).
    bool Wraps() const;
    void Relayout();
    void ResetFormatRect();
    int VisibleHeight() const;
    int FirstLineY() const;
    POINT PosOfChar(LONG pos) const;  // client coordinates of a caret position (top of its line)
    LONG CharAtPoint(POINT pt) const;
    void ScrollCaretIntoView();
    bool ScrollToLine(int line);
    void UpdateScrollBars();
    void PlaceCaret();
    void Invalidate();
    void Paint(HDC hdc, const RECT& clip);
    void Freeze() { ++frozen_; }
    // Ends one freeze; at the last the deferred painting happens.
    void Unfreeze();
    COLORREF Background() const;

    // --- RichEditInput.cpp: keyboard, mouse, clipboard, context menu
    // EN_MSGFILTER: true when the parent ate the message.  It may change it.
    bool FilterMessage(UINT& msg, WPARAM& wParam, LPARAM& lParam);
    void OnChar(char c);
    void OnKeyDown(UINT vk);
    void OnMouseDown(POINT pt, bool shift, bool doubleClick);
    void OnMouseMove(POINT pt);
    void OnMouseUp();
    void OnContextMenu(POINT screen);
    LRESULT DlgCode(const MSG* msg) const;
    bool IsWordChar(LONG pos) const;
    LONG WordLeft(LONG pos) const;
    LONG WordRight(LONG pos) const;
    bool CanPaste() const;
    void Copy() const;
    void Cut();
    void Paste();
    // The clipboard's CF_TEXT as it stands; empty when there is none or the
    // clipboard cannot be opened.
    std::string ClipboardText() const;
    void Clear();
    bool Undo();
    bool Redo();

    HWND hwnd_;
    RichText text_;
    RichLayout layout_;
    struct Font {
        HFONT font = nullptr;
        FontMetrics metrics;
    };
    std::map<FormatId, Font> fonts_;
    int ppi_ = 96;
    FormatId insertFormat_ = 0;   // what typing at the caret takes
    bool insertFormatSet_ = false; // EM_SETCHARFORMAT on an empty selection chose it
    RECT format_{};
    bool formatSet_ = false;
    bool wrap_ = true;            // EM_SETTARGETDEVICE can turn word wrap off
    int firstLine_ = 0;
    int xOffset_ = 0;             // single-line: pixels scrolled horizontally
    DWORD eventMask_ = ENM_NONE;
    DWORD options_ = 0;           // the ECO_ bits that are not window styles
    UINT textMode_ = TM_RICHTEXT | TM_MULTILEVELUNDO | TM_MULTICODEPAGE;
    COLORREF background_ = 0;
    bool systemBackground_ = true;
    bool hideSelection_ = false;  // EM_HIDESELECTION TRUE: hidden even with the focus
    bool showSelection_ = false;  // EM_HIDESELECTION FALSE: shown even without the focus
    bool focused_ = false;
    bool tracking_ = false;
    int frozen_ = 0;
    bool paintPending_ = false;
    CHARRANGE reported_{0, 0};
    HFONT setFont_ = nullptr;     // WM_SETFONT
    IRichEditOleCallback* callback_ = nullptr;
    TextDocument* document_ = nullptr;  // the OLE object, made on first request
    int depth_ = 0;
    bool dead_ = false;
};

// The control of a window of the class; null for other windows.
RichEditControl* ControlOf(HWND hwnd);

// Runs `call` on the control's own thread (the window's thread): directly
// when that is this thread, else through a sent message.  False when the
// window is gone.
bool CallOnControl(HWND hwnd, const std::function<void(RichEditControl&)>& call);

}  // namespace platform::richedit
