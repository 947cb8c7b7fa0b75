// Keys and typed characters.
//
// Key down moves the cursor, extends or collapses the selection, deletes,
// undoes and works the clipboard by the key table of the write-protection
// level (level 1 scrolls the view instead of moving the cursor).  Typed
// characters collect in the document's typing buffer while more key input
// waits and go in as one edit, in one undo group with the selection they
// replace.  Enter splits the paragraph, Ctrl+Enter inserts a page break and
// Shift+Enter a line break; the page-break and soft-return dispatch methods
// take the same path.
#include "layout/Caret.h"
#include "layout/CursorState.h"
#include "layout/Offscreen.h"
#include "layout/Paint.h"
#include "layout/Printing.h"
#include "layout/Units.h"
#include "model/Text.h"
#include "model/Undo.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <algorithm>
#include <string>

namespace {

constexpr int32_t kTypingFlushAt = 17;    // the buffer goes in once it holds this many
constexpr int32_t kTypingCapacity = 20;
constexpr int kMaskShift = 1, kMaskCtrl = 2, kMaskAlt = 4;
constexpr int kNonBreakingSpace = 160;

struct MODIFIERS {
    bool shift, ctrl, alt;
};

MODIFIERS ReadModifiers(int overrideModifiers, int shift, int ctrl, int alt) {
    if (overrideModifiers) return MODIFIERS{shift != 0, ctrl != 0, alt != 0};
    return MODIFIERS{GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0};
}

bool MessageWaiting(HWND window, UINT first, UINT last) {
    MSG msg{};
    return PeekMessageA(&msg, window, first, last, PM_NOREMOVE | PM_NOYIELD) != FALSE;
}

// Whether a key-down or character message waits for the window.
bool TypingInputWaiting(HWND window) {
    return MessageWaiting(window, WM_KEYDOWN, WM_KEYDOWN) || MessageWaiting(window, WM_CHAR, WM_CHAR);
}

bool HasSelection(const TEXT* doc) { return !TextPosEqual(doc->selStart, doc->selEnd); }

bool EditingLevel(const TEXT* doc) { return doc->writeProtect == 0 || doc->writeProtect == 2; }

// The characters that join the typing buffer (Ctrl+C, Ctrl+V, Ctrl+X and
// Ctrl+Z are the key table's; Ctrl+Shift+Space put in its non-breaking
// space at key down).
bool JoinsTypingBuffer(int ch, const MODIFIERS& m) {
    if (ch <= 0 || ch > 255 || ch == 8 || ch == 10 || ch == 13) return false;
    if (m.ctrl && (ch == 3 || ch == 22 || ch == 24 || ch == 26)) return false;
    if (m.ctrl && m.shift && ch == ' ') return false;
    return true;
}

// Puts the typing buffer in at the cursor, replacing the selection
// (overtyping as many characters in overtype mode), as one undo group with
// the deletion of the selection.  With replaceSelection an empty buffer
// still takes the selection away (Enter typed over it).
void InsertTyping(TEXTCTX* ctx, bool replaceSelection) {
    TEXT* doc = ctx->text;
    if (doc->typingCount < 0 || doc->typingCount > kTypingCapacity) doc->typingCount = 0;
    const bool hasSel = HasSelection(doc);
    if (doc->typingCount == 0 && !(replaceSelection && hasSel)) return;
    const std::string typed(doc->typing, static_cast<size_t>(doc->typingCount));
    doc->typingCount = 0;
    ctx->AcquireDC();
    HGDIOBJ previousPen = ctx->hdc ? SafeSelectObject(ctx->hdc, g_nullPen) : nullptr;
    HideCaretCounted();
    if (hasSel) doc->undo.BeginGroup();
    const bool overtype = ctx->data && ctx->data->overtype;
    const int32_t overwrite = overtype && !typed.empty() ? static_cast<int32_t>(typed.size()) : 0;
    ctx->InsertString(typed.c_str(), 15, overwrite, nullptr, 1);
    if (!typed.empty()) doc->undo.RecordTypedText(ctx, typed.c_str());
    if (previousPen) SelectObject(ctx->hdc, previousPen);
    if (hasSel) doc->undo.EndGroup();
}

// Enter (13), a page break (12) or a line break (11) at the cursor, after
// what was typed before it: the current format and tags stay what they
// were, a new paragraph asks the host for a resize, and the window repaints
// with the caret in view.  False when the control went away meanwhile.
bool TypeBreak(TEXTCTX* ctx, int ch) {
    TEXT* doc = ctx->text;
    InsertTyping(ctx, false);
    CURSORFORMAT kept{};
    CopyCursorState(doc, 1, nullptr, &kept);
    const int32_t parsBefore = doc->parCount;
    if (ch == kChPageBreak) {
        ctx->InsertPageBreak();
    } else if (ch == kChLineBreak) {
        ctx->InsertSoftReturn();
    } else {
        InsertTyping(ctx, true);
        const TEXTPOS at = doc->cursor;
        if (ctx->SplitParagraph(at.par, at.chr) == 0) {
            TEXTPOS next = doc->cursor;
            ctx->MoveCharRight(&next);
            // A bullet carried to the new paragraph stays in front of the
            // cursor.
            const TEXTPAR* par = ParAt(doc, next.par);
            if (par && par->bulletGap && next.chr == 0 && par->charCount >= 2) next.chr = 2;
            doc->cursor = next;
        }
    }
    if (doc->parCount != parsBefore && ctx->control && (ctx->control->m_eventMask & 0x40000)) {
        const uint32_t before = g_destroyedWindows;
        RequestResize(ctx->control);
        if (ControlGoneSince(ctx->control, before)) return false;
    }
    InvalidateWithChildren(ctx->hwnd);
    ctx->SetCursor(doc->cursor.par, doc->cursor.chr, 0, 1, 1);
    ctx->ScrollToCursor();
    CopyCursorState(doc, 0, nullptr, &kept);
    return true;
}

// The visible height in document twips, for the page moves.
int32_t ViewHeightTwips(const TEXTCTX* ctx) {
    RECT client{};
    if (ctx->hwnd) GetClientRect(ctx->hwnd, &client);
    const TEXT* doc = ctx->text;
    const int32_t a = doc->editScaleNum > 0 ? doc->editScaleNum : 1;
    const int32_t b = doc->editScaleDen > 0 ? doc->editScaleDen : 1;
    return PixelsToTwipsY(client.bottom - client.top) * b / a;
}

// Level 1: the navigation keys scroll the view.
void ScrollByKey(TEXTCTX* ctx, int key, const MODIFIERS& m) {
    const CONTROLDATA* data = ctx->data;
    const bool vBar = data && data->vBarShown, hBar = data && data->hBarShown;
    switch (key) {
        case VK_PRIOR:
            if (vBar) ctx->Scroll(WM_VSCROLL, SB_PAGEUP, 0, 0);
            break;
        case VK_NEXT:
            if (vBar) ctx->Scroll(WM_VSCROLL, SB_PAGEDOWN, 0, 0);
            break;
        case VK_END:
            if (m.ctrl) {
                if (vBar) ctx->Scroll(WM_VSCROLL, SB_BOTTOM, 0, 0);
            } else if (hBar) {
                ctx->Scroll(WM_HSCROLL, SB_RIGHT, 0, 0);
            }
            break;
        case VK_HOME:
            if (m.ctrl) {
                if (vBar) ctx->Scroll(WM_VSCROLL, SB_TOP, 0, 0);
            } else if (hBar) {
                ctx->Scroll(WM_HSCROLL, SB_LEFT, 0, 0);
            }
            break;
        case VK_LEFT:
            if (hBar) ctx->Scroll(WM_HSCROLL, m.ctrl ? SB_PAGELEFT : SB_LINELEFT, 0, 0);
            break;
        case VK_RIGHT:
            if (hBar) ctx->Scroll(WM_HSCROLL, m.ctrl ? SB_PAGERIGHT : SB_LINERIGHT, 0, 0);
            break;
        case VK_UP:
            ctx->Scroll(WM_VSCROLL, SB_LINEUP, 0, 0);
            break;
        case VK_DOWN:
            ctx->Scroll(WM_VSCROLL, SB_LINEDOWN, 0, 0);
            break;
        default:
            break;
    }
}

// The cursor keys: the new cursor position in *pos; *keepColumn for the
// vertical moves.  False when the key is not one of them.
bool MoveByKey(TEXTCTX* ctx, int key, const MODIFIERS& m, int repeat, TEXTPOS* pos, bool* keepColumn) {
    TEXT* doc = ctx->text;
    const bool collapse = HasSelection(doc) && !m.shift;
    *keepColumn = false;
    switch (key) {
        case VK_PRIOR:
        case VK_NEXT:
            *keepColumn = true;
            if (collapse) {
                *pos = key == VK_PRIOR ? doc->selStart : doc->selEnd;
            } else if (key == VK_PRIOR) {
                ctx->MovePageUp(pos, ViewHeightTwips(ctx));
            } else {
                ctx->MovePageDown(pos, ViewHeightTwips(ctx));
            }
            return true;
        case VK_END:
        case VK_HOME:
            if (collapse) {
                *pos = key == VK_HOME ? doc->selStart : doc->selEnd;
            } else if (key == VK_HOME) {
                m.ctrl ? ctx->MoveToDocumentStart(pos) : ctx->MoveToLineStart(pos);
            } else {
                m.ctrl ? ctx->MoveToDocumentEnd(pos) : ctx->MoveToLineEnd(pos);
            }
            return true;
        case VK_LEFT:
        case VK_RIGHT:
            if (collapse) {
                *pos = key == VK_LEFT ? doc->selStart : doc->selEnd;
                return true;
            }
            for (int i = 0; i < repeat; ++i) {
                if (key == VK_LEFT)
                    m.ctrl ? ctx->MoveWordLeft(pos) : ctx->MoveCharLeft(pos);
                else
                    m.ctrl ? ctx->MoveWordRight(pos) : ctx->MoveCharRight(pos);
            }
            return true;
        case VK_UP:
        case VK_DOWN:
            *keepColumn = true;
            if (collapse) *pos = key == VK_UP ? doc->selStart : doc->selEnd;
            for (int i = 0; i < repeat; ++i) {
                if (key == VK_UP)
                    m.ctrl ? ctx->MoveToParagraphStart(pos) : ctx->MoveLineUp(pos);
                else
                    m.ctrl ? ctx->MoveToNextParagraph(pos) : ctx->MoveLineDown(pos);
            }
            return true;
        default:
            return false;
    }
}

// Deletes the selection, or the character after (direction 1) or before
// (-1) the cursor; with Shift a selection goes to the clipboard first.
void DeleteByKey(TEXTCTX* ctx, int direction, const MODIFIERS& m) {
    if (HasSelection(ctx->text) && m.shift) ctx->CopyToClipboard();
    ctx->InsertString("", 15, direction, nullptr, 1);
}

// The editing and command keys.  False when the message ends here (a
// level that refuses the key, or the control went away).
bool CommandByKey(TEXTCTX* ctx, int key, const MODIFIERS& m) {
    TEXT* doc = ctx->text;
    const bool editing = EditingLevel(doc);
    const bool hasSel = HasSelection(doc);
    switch (key) {
        case VK_BACK:
            if (!editing) return false;
            if (m.ctrl || m.alt)
                doc->undo.Replay(ctx);
            else
                DeleteByKey(ctx, -1, m);
            return true;
        case VK_DELETE:
            if (!editing) return false;
            DeleteByKey(ctx, 1, m);
            return true;
        case VK_SPACE:
            if (!(m.shift && m.ctrl)) return true;
            if (!editing) return false;
            doc->typing[doc->typingCount++] = static_cast<char>(kNonBreakingSpace);
            InsertTyping(ctx, false);
            return true;
        case VK_INSERT:
            if (!m.ctrl && !m.shift) {
                if (ctx->data) {
                    ctx->data->overtype = ctx->data->overtype ? 0 : 1;
                    if (ctx->control) ctx->control->m_overtype = ctx->data->overtype ? TRUE : FALSE;
                }
            } else if (m.ctrl) {
                if (hasSel) ctx->CopyToClipboard();
            } else if (editing) {
                return ctx->PasteFromClipboard() == 0;
            }
            return true;
        case 'C':
            if (m.ctrl && hasSel) ctx->CopyToClipboard();
            return true;
        case 'V':
            if (m.ctrl && editing) return ctx->PasteFromClipboard() == 0;
            return true;
        case 'X':
            if (m.ctrl && editing && hasSel) {
                ctx->CopyToClipboard();
                ctx->InsertString("", 15, 0, nullptr, 1);
            }
            return true;
        case 'Z':
            if (m.ctrl && editing) doc->undo.Replay(ctx);
            return true;
        case VK_F2:
            if (ctx->control && ctx->control->m_F2ON && editing && ctx->ShowChooseFontDialog()) {
                ctx->FormatSelection();
                ctx->UpdateScrollBars(0);
                ctx->ScrollToCursor();
                if (ctx->hwnd) UpdateWindow(ctx->hwnd);
            }
            return true;
        case VK_F3:
            if (ctx->control && ctx->control->m_F3ON) PrintDocumentOnDefaultPrinter(ctx->hwnd, ctx->control, doc);
            return true;
        default:
            return true;
    }
}

// The keys that act on the text or the cursor: what was typed before them
// goes in first, where it was typed.
bool ActsOnText(int key, const MODIFIERS& m) {
    switch (key) {
        case VK_BACK:
        case VK_DELETE:
        case VK_INSERT:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
        case VK_F2:
        case VK_F3:
            return true;
        case 'C':
        case 'V':
        case 'X':
        case 'Z':
            return m.ctrl;
        case VK_SPACE:
            return m.ctrl && m.shift;
        default:
            return false;
    }
}

}  // namespace

void TEXTCTX::PaintPendingParagraph() {
    TEXT* doc = text;
    if (!doc || doc->pendingRepaintPar < 0 || !ParAt(doc, doc->pendingRepaintPar)) return;
    if (RepaintEditedParagraph(this, doc->pendingRepaintPar, 1, TypingBracketFlags(doc))) doc->pendingRepaintPar = -1;
    if (doc->writeProtect <= 0)
        ShowCaretAt(doc, &doc->caret, data ? data->hOrigin : 0, doc->vScroll - GetCenteringOffset());
}

int32_t TEXTCTX::OnKey(UINT message, WPARAM key, LPARAM keyData, int overrideModifiers, int shift, int ctrl,
                       int alt) {
    TEXT* doc = text;
    if (!doc) return 0;
    MODIFIERS m = ReadModifiers(overrideModifiers, shift, ctrl, alt);

    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        // A click's hold on the view ends with the keyboard.
        g_scrollSuppressed = 0;
        if (key != VK_DELETE && !MessageWaiting(hwnd, WM_CHAR, WM_CHAR)) PaintPendingParagraph();
        int16_t code = static_cast<int16_t>(key);
        int16_t mask = static_cast<int16_t>((m.shift ? kMaskShift : 0) | (m.ctrl ? kMaskCtrl : 0) |
                                            (m.alt ? kMaskAlt : 0));
        if (IQltEvents* events = control ? control->GetEvents() : nullptr) {
            const uint32_t before = g_destroyedWindows;
            events->KeyDown(code, mask);
            if (ControlGoneSince(control, before)) return 0;
        }
        const int vk = static_cast<uint16_t>(code);
        m = MODIFIERS{(mask & kMaskShift) != 0, (mask & kMaskCtrl) != 0, (mask & kMaskAlt) != 0};
        AcquireDC();
        // A key message stands for at least one press.
        const int repeat = std::max(static_cast<int>(keyData & 0xF), 1);
        if (ActsOnText(vk, m)) InsertTyping(this, false);
        if (doc->writeProtect == 1) {
            ScrollByKey(this, vk, m);
            if (!CommandByKey(this, vk, m)) return 0;
        } else {
            TEXTPOS pos = doc->cursor;
            bool keepColumn = false;
            if (MoveByKey(this, vk, m, repeat, &pos, &keepColumn)) {
                SetCursor(pos.par, pos.chr, m.shift ? 1 : 0, keepColumn ? 0 : 1, 1);
            } else if (!CommandByKey(this, vk, m)) {
                return 0;
            }
        }
        NotifyChanges(0);
        return 0;
    }

    if (message == WM_KEYUP) {
        if (!EditingLevel(doc)) return 0;
        if (!MessageWaiting(hwnd, WM_KEYFIRST, WM_KEYLAST)) PaintPendingParagraph();
        NotifyChanges(0);
        return 0;
    }

    if (message != WM_CHAR || doc->writeProtect != 0) return 0;
    int ch = static_cast<int>(key & 0xFF);
    if (ch == 255 && keyData == 1) return 0;
    if (ch == 13) {
        if (doc->singleLineEdit)
            ch = kChLineBreak;
        else if (m.ctrl)
            ch = kChPageBreak;
        else if (m.shift)
            ch = kChLineBreak;
    } else if (ch == 10 && ((keyData >> 16) & 0xFF)) {
        ch = kChPageBreak;  // Ctrl+Enter on keyboards that give a line feed
    }
    if (ch == 13 || ch == kChLineBreak || ch == kChPageBreak) {
        // A break goes in at once, after what was typed before it.
        if (TypeBreak(this, ch)) NotifyChanges(0);
        return 0;
    }
    if (JoinsTypingBuffer(ch, m)) {
        if (doc->typingCount < 0 || doc->typingCount >= kTypingCapacity) doc->typingCount = 0;
        doc->typing[doc->typingCount++] = static_cast<char>(ch);
    }
    if (doc->typingCount < kTypingFlushAt && TypingInputWaiting(hwnd)) return 0;
    if (doc->typingCount < kTypingFlushAt && g_errorKind) {
        // Memory running out: the typed text waits for the error report.
        HGLOBAL probe = GlobalAlloc(GMEM_MOVEABLE, 65536);
        if (!probe) return g_errorKind;
        GlobalFree(probe);
    }
    InsertTyping(this, false);
    NotifyChanges(0);
    return 0;
}

void CQLT32Ctrl::InsertPageBreak() {
    TEXTCTX ctx(this, GetWindow());
    ctx.OnKey(WM_CHAR, 13, 0, 1, 0, 1, 0);
}

void CQLT32Ctrl::InsertSoftReturn() {
    TEXTCTX ctx(this, GetWindow());
    ctx.OnKey(WM_CHAR, 13, 0, 1, 1, 0, 0);
}
