// The mouse: clicks place the cursor or start a selection drag, a double
// click selects the word (layout chunk) under the cursor and runs an
// embedded object's verb, a click soon after a double click selects the
// paragraph; the hover check finds the H tag under the mouse, and one drag
// step extends the selection towards the last mouse point, scrolling at the
// edges.
#include "formats/ExtObj.h"
#include "layout/CursorState.h"
#include "layout/SegmentWalk.h"
#include "model/CursorMove.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/CtlProc.h"
#include "shell/DragDrop.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <new>

namespace {

constexpr int32_t kNoVerb = -32000;

bool MouseHasSelection(const TEXT* doc) { return !TextPosEqual(doc->selStart, doc->selEnd); }

// Takes the focus for the window when it lacks it: false when the control
// went away in the focus events.
bool TakeFocus(TEXTCTX* ctx) {
    if (!ctx->hwnd || GetFocus() == ctx->hwnd) return true;
    const uint32_t before = g_destroyedWindows;
    SetFocus(ctx->hwnd);
    return !ControlGoneSince(ctx->control, before);
}

// Selects characters [from, to) of paragraph p.
void SelectInParagraph(TEXTCTX* ctx, int32_t p, int32_t from, int32_t to) {
    ctx->SetCursor(p, from, 0, 1, 0);
    ctx->SetCursor(p, to, 1, 1, 1);
}

// The cursor state that a hit test at a point changes, kept and put back.
class CursorStateKeeper {
public:
    explicit CursorStateKeeper(TEXT* doc) : doc_(doc) {
        CopyCursorState(doc_, 1, &caret_, &format_);
        line_ = doc_->cursorLine;
        page_ = doc_->cursorPage;
        pageLine_ = doc_->cursorPageLine;
        hTag_ = doc_->cursorHTag;
        nTag_ = doc_->cursorNTag;
        newHTag_ = doc_->newHTag;
        newNTag_ = doc_->newNTag;
        ch_ = g_cursorChar;
    }
    ~CursorStateKeeper() {
        CopyCursorState(doc_, 0, &caret_, &format_);
        doc_->cursorLine = line_;
        doc_->cursorPage = page_;
        doc_->cursorPageLine = pageLine_;
        doc_->cursorHTag = hTag_;
        doc_->cursorNTag = nTag_;
        doc_->newHTag = newHTag_;
        doc_->newNTag = newNTag_;
        g_cursorChar = ch_;
    }
    CursorStateKeeper(const CursorStateKeeper&) = delete;
    CursorStateKeeper& operator=(const CursorStateKeeper&) = delete;

private:
    TEXT* doc_;
    CARETREC caret_{};
    CURSORFORMAT format_{};
    int32_t line_, page_, pageLine_, hTag_, nTag_, newHTag_, newNTag_, ch_;
};

}  // namespace

int32_t TEXTCTX::TagAtPoint(int32_t x, int32_t y) {
    TEXT* doc = text;
    if (!doc || doc->parCount <= 0) return 0;
    CursorStateKeeper keep(doc);
    TEXTPOS at{};
    HitTest(x, y, &at);
    UpdateCursorStateAt(&at, 0);
    return doc->cursorHTag;
}

int32_t TEXTCTX::HoverCheck(POINT point, int useCursorPos) {
    TEXT* doc = text;
    if (!doc || !data || !control || data->mouseDrag || data->hoverPointer == 0) return 0;
    if (useCursorPos && hwnd) {
        GetCursorPos(&point);
        ScreenToClient(hwnd, &point);
    }
    const POINT at = ClientToDocument(this, point);
    const int32_t tag = TagAtPoint(at.x, at.y);
    control->m_mouseHTag = tag;
    if (tag) {
        if (!control->m_hoverCursorShown && control->m_hoverCursor) ::SetCursor(control->m_hoverCursor);
        control->m_hoverCursorShown = TRUE;
    } else {
        control->m_hoverCursorShown = FALSE;
    }
    return tag;
}

void TEXTCTX::DragStep() {
    TEXT* doc = text;
    if (!doc || !hwnd) return;
    const POINT point{GET_X_LPARAM(g_lastDragPoint), GET_Y_LPARAM(g_lastDragPoint)};
    RECT client{};
    GetClientRect(hwnd, &client);
    if (!doc->singleLineEdit) {
        if (point.y < client.top) {
            Scroll(WM_VSCROLL, SB_LINEUP, 0, 0);
            UpdateScrollBars(0);
        } else if (point.y > client.bottom) {
            Scroll(WM_VSCROLL, SB_LINEDOWN, 0, 0);
            UpdateScrollBars(0);
        }
    }
    if (point.x < client.left) {
        Scroll(WM_HSCROLL, SB_LINELEFT, 0, 0);
        UpdateScrollBars(0);
    } else if (point.x > client.right) {
        Scroll(WM_HSCROLL, SB_LINERIGHT, 0, 0);
        UpdateScrollBars(0);
    }
    const POINT at = ClientToDocument(this, point);
    HitTest(at.x, at.y, &doc->cursor);
    if (!TextPosEqual(doc->cursor, doc->lastCaretPos)) SetCursor(doc->cursor.par, doc->cursor.chr, 1, 1, 1);
}

int32_t TEXTCTX::OnMouse(UINT message, WPARAM keys, POINT point) {
    TEXT* doc = text;
    if (!doc || !control || !data) return 0;
    const bool shift = (keys & MK_SHIFT) != 0;
    switch (message) {
        case WM_MOUSEMOVE:
            g_scrollSuppressed = 0;
            return 0;

        case WM_LBUTTONDOWN: {
            const DWORD now = static_cast<DWORD>(GetMessageTime());
            if (control->m_doubleClickSeen && now - control->m_lastDoubleClick <= GetDoubleClickTime()) {
                // The third click: the paragraph of the cursor.  It lands
                // in the word the double click selected, yet starts no drag
                // of it: the release keeps the paragraph selected.
                control->m_doubleClickSeen = FALSE;
                doc->dragArmed = 0;
                const TEXTPAR* par = ParAt(doc, doc->cursor.par);
                if (par) SelectInParagraph(this, doc->cursor.par, 0, par->charCount);
                NotifyChanges(0);
                return 0;
            }
            control->m_doubleClickSeen = FALSE;
            if (doc->writeProtect != 0 || data->mouseDrag) return 0;
            if (!TakeFocus(this)) return 0;
            AcquireDC();
            const POINT at = ClientToDocument(this, point);
            control->m_dragStart = point;
            g_lastDragPoint = MAKELPARAM(point.x, point.y);
            if (MouseHasSelection(doc) && doc->dragArmed && !shift) {
                // The press may start a drag of the selection: the cursor
                // moves, the selection stays, and a context is kept for the
                // drag's source.
                TEXTPOS hit{};
                HitTest(at.x, at.y, &hit);
                SetCursor(hit.par, hit.chr, 0x1000, 1, 0);
                if (!doc->dragCtx) {
                    doc->dragCtx = new (std::nothrow) TEXTCTX(control, hwnd);
                    if (doc->dragCtx) ++g_dragContexts;
                }
                return 0;
            }
            // The view stays where the click was while it places the
            // cursor.
            g_scrollSuppressed = 1;
            ClickAt(at.x, at.y, shift ? 1 : 0);
            const uint32_t before = g_destroyedWindows;
            NotifyChanges(0);
            if (ControlGoneSince(control, before)) return 0;
            data->mouseDrag = 1;
            if (hwnd) PostMessageA(hwnd, QLTM_DRAGLOOP, 0, 0);
            return 0;
        }

        case WM_LBUTTONUP:
            if (doc->writeProtect != 0) return 0;
            ReleaseDragContext(doc);
            data->mouseDrag = 0;
            g_scrollSuppressed = 0;
            if (doc->dragArmed) {
                // Pressed inside the selection and let go without a drag.
                doc->dragArmed = 0;
                SetCursor(doc->cursor.par, doc->cursor.chr, shift ? 1 : 0, 1, 1);
                if (hwnd) InvalidateRect(hwnd, nullptr, FALSE);
            }
            return 0;

        case WM_LBUTTONDBLCLK: {
            control->m_lastDoubleClick = static_cast<DWORD>(GetMessageTime());
            control->m_doubleClickSeen = TRUE;
            const int32_t p = doc->cursor.par;
            PARITER it{};
            it.Init(doc, p);
            if (!it.Par() || !EnsureLayout(&it)) return 0;
            int32_t first = 0;
            int32_t index = FindChunkOfChar(it.Par(), doc->cursor.chr, &first);
            if (index < 0) return 0;
            const TEXTCHUNK* chunk = it.Par()->chunks.At<TEXTCHUNK>(static_cast<unsigned>(index));
            if (chunk->Kind() == kChunkObject && chunk->object && control->m_oleVerb != kNoVerb) {
                const uint32_t before = g_destroyedWindows;
                chunk->object->DoVerb(hwnd, control->m_oleVerb);
                if (ControlGoneSince(control, before)) return 0;
                it.Init(doc, p);
                if (!it.Par() || !EnsureLayout(&it)) return 0;
                // The verb may have changed the paragraph.
                index = FindChunkOfChar(it.Par(), doc->cursor.chr, &first);
                if (index < 0) return 0;
                chunk = it.Par()->chunks.At<TEXTCHUNK>(static_cast<unsigned>(index));
            }
            const int32_t count = CharsInChunk(chunk);
            if (count > 0) SelectInParagraph(this, p, first, first + count);
            NotifyChanges(0);
            return 0;
        }

        case WM_RBUTTONDOWN:
            TakeFocus(this);
            return 0;

        default:
            return 0;
    }
}
