/*
 * Moves a document's cursor and keeps the selection, the pending formats and the system caret in
 * step with it. A click is hit-tested into a paragraph and character, which SetCursor forces into
 * range; it then hides the caret, collapses or extends the selection, and has PlaceCursor work out
 * the new state and show the caret. The selection must change before PlaceCursor runs, because
 * PlaceCursor compares both selection ends and the last caret position to decide which formats
 * survive. Hides are counted in the shared g_caret record, and ShowCaretAt pays them back.
 */
#include "layout/Caret.h"

#include "layout/CursorState.h"
#include "layout/HitTest.h"
#include "layout/Units.h"
#include "model/Fonts.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

namespace {

// The editing scale a/b of a document (1/1 when not set).
void CaretScale(const TEXT* doc, int32_t* a, int32_t* b) {
    *a = doc && doc->editScaleNum > 0 ? doc->editScaleNum : 1;
    *b = doc && doc->editScaleDen > 0 ? doc->editScaleDen : 1;
}

}  // namespace

void CreateCaretShared(HWND window, int32_t width, int32_t height) {
    if (window && GetFocus() == window && CreateCaret(window, nullptr, width, height)) {
        g_caret.created = 1;
    } else {
        // With created at 0, the next ShowCaretAt makes a new caret instead of reusing this
        // record, though window and size are filled in below.
        g_caret.created = 0;
    }
    g_caret.hideCount = 0;
    g_caret.window = window;
    g_caret.width = width;
    g_caret.height = height;
}

BOOL HideCaretCounted() {
    if (!g_caret.window || g_caret.width <= 0) return 0;
    BOOL result = HideCaret(g_caret.window);
    ++g_caret.hideCount;
    return result;
}

void DestroyCaretShared(HWND window) {
    g_caret.created = 0;
    DestroyCaret();
    if (g_caret.window == window) g_caret.window = nullptr;
    g_caret.hideCount = 0;
}

void ShowCaretAt(TEXT* doc, const CARETREC* caret, int32_t xOrigin, int32_t yOrigin) {
    if (!caret || !caret->window || GetFocus() != caret->window || caret->width <= 0) return;
    int32_t a, b;
    CaretScale(doc, &a, &b);
    // Integer arithmetic drops the fraction: a height of 15 at scale 3/2 gives 45 / 2 = 22.
    const int32_t height = caret->height * a / b;
    bool createdNow = false;
    if (g_caret.created && g_caret.window == caret->window && g_caret.width == caret->width &&
        g_caret.height == height) {
        // Windows adds up hides, so the caret reappears after as many ShowCaret calls as there
        // were HideCaret calls.
        for (; g_caret.hideCount > 0; --g_caret.hideCount) ShowCaret(g_caret.window);
    } else {
        if (g_caret.created) DestroyCaretShared(g_caret.window);
        CreateCaretShared(caret->window, caret->width, height);
        createdNow = true;
    }
    SetCaretPos(TwipsToPixelsX(caret->x - xOrigin) * a / b, TwipsToPixelsY(caret->y - yOrigin) * a / b);
    g_caret.lastX = caret->x;
    g_caret.lastY = caret->y;
    // CreateCaret makes the caret hidden, so a new one needs a single ShowCaret, made after it has
    // its position.
    if (createdNow) {
        ShowCaret(caret->window);
        g_caret.hideCount = 0;
    }
}

void ClampTextPos(TEXT* doc, TEXTPOS* pos) {
    if (!doc || !pos) return;
    int32_t par = pos->par, chr = pos->chr;
    if (doc->parCount <= 0 || !ParAt(doc, 0)) {
        par = 0;
        chr = 0;
    } else {
        if (par < 0) par = 0;
        if (par > doc->parCount - 1) {
            // A paragraph past the end means the end of the document: with 3 paragraphs, paragraph
            // 5 character 2 becomes paragraph 2 at its charCount.
            par = doc->parCount - 1;
            chr = ParAt(doc, par) ? ParAt(doc, par)->charCount : 0;
        }
        const TEXTPAR* p = ParAt(doc, par);
        int32_t count = p ? p->charCount : 0;
        if (chr < 0) chr = 0;
        if (chr > count) chr = count;
    }
    if (par != pos->par || chr != pos->chr) {
        pos->par = par;
        pos->chr = chr;
        pos->chunk = nullptr;
    }
}

// ---- cursor placement and the selection

void TEXTCTX::PlaceCursor(TEXTPOS* pos, int rememberX, int flag) {
    TEXT* doc = text;
    if (!doc || !pos || doc->parCount <= 0) return;
    if (pos->par > doc->parCount - 1) {
        pos->par = doc->parCount - 1;
        const TEXTPAR* last = ParAt(doc, pos->par);
        pos->chr = last ? last->charCount : 0;
    }
    if (pos->par < 0) pos->par = 0;

    CURSORFORMAT saved{};
    // UpdateCursorStateAt overwrites these fields, so they are copied first. The caret is not part
    // of the copy and keeps its new place when the formats are put back.
    CopyCursorState(doc, 1, nullptr, &saved);
    UpdateCursorStateAt(pos, flag);
    doc->savedHTag = doc->newHTag;
    doc->savedNTag = doc->newNTag;
    // A format chosen while the cursor stays where it is (bold chosen with
    // no selection) stays pending; moving the cursor picks up the formats
    // found at the new place.
    if (TextPosEqual(*pos, doc->lastCaretPos) || !TextPosEqual(doc->selStart, doc->selEnd))
        CopyCursorState(doc, 0, nullptr, &saved);
    CopyTextPos(&doc->lastCaretPos, pos);
    if (rememberX) doc->caret.rememberX = doc->caret.x;
    if (!doc->caret.window) doc->caret.window = hwnd;
    if (doc->writeProtect > 0) return;
    ShowCaretAt(doc, &doc->caret, data ? data->hOrigin : 0, doc->vScroll - GetCenteringOffset());
}

void TEXTCTX::SetCursor(int32_t par, int32_t chr, int32_t mode, int32_t rememberX, int32_t scroll) {
    TEXT* doc = text;
    if (!doc) return;
    if (par < 0) par = 0;
    if (par >= doc->parCount) {
        par = doc->parCount > 0 ? doc->parCount - 1 : 0;
        chr = kParEnd;
    }
    if (chr < 0) chr = 0;
    const TEXTPAR* p = ParAt(doc, par);
    if (!p) {
        par = 0;
        chr = 0;
    } else if (chr > p->charCount) {
        chr = p->charCount;
    }
    doc->cursor.par = par;
    doc->cursor.chr = chr;
    doc->cursor.chunk = nullptr;

    HGDIOBJ previousPen = hdc ? SafeSelectObject(hdc, g_nullPen) : nullptr;
    HideCaretCounted();
    yOffset = doc->vScroll;
    if (mode == 0) {
        CollapseSelection(&doc->cursor);
    } else if (!((mode & 0x1000) && mode != -1)) {
        ExtendSelection(&doc->cursor);
    }
    PlaceCursor(&doc->cursor, rememberX, 0);
    if (scroll) ScrollToCursor();
    if (previousPen) SelectObject(hdc, previousPen);
}

void TEXTCTX::SetCursor(int32_t par, int32_t chr, int32_t mode) { SetCursor(par, chr, mode, 1, 1); }

void TEXTCTX::ClickAt(int32_t x, int32_t y, int32_t mode) {
    if (!text) return;
    HitTest(x, y, &text->cursor);
    SetCursor(text->cursor.par, text->cursor.chr, mode);
}

// The end that isn't the anchor follows the position, and the repaint covers the characters whose
// highlight changes. With anchor 5 and selection 5-9, moving to 2 crosses the anchor: the
// selection becomes 2-5 and 2-9 is repainted. With anchor 9, the same move gives 2-9 and repaints
// 2-5.
void TEXTCTX::ExtendSelection(TEXTPOS* pos) {
    TEXT* doc = text;
    if (!doc || !pos) return;
    const TEXTPOS P = *pos;
    TEXTPOS& S = doc->selStart;
    TEXTPOS& E = doc->selEnd;
    const TEXTPOS& A = doc->anchor;
    TEXTPOS remembered;
    if (TextPosLess(P, S)) {
        if (TextPosEqual(S, A)) {
            remembered = E;
            E = S;
        } else {
            remembered = S;
        }
        S = P;
        RedrawRange(&S, &remembered);
    } else if (TextPosLess(E, P)) {
        if (TextPosEqual(E, A)) {
            remembered = S;
            S = E;
        } else {
            remembered = E;
        }
        E = P;
        RedrawRange(&remembered, &E);
    } else if (TextPosEqual(E, A)) {
        remembered = S;
        S = P;
        RedrawRange(&remembered, &S);
    } else {
        remembered = E;
        E = P;
        RedrawRange(&E, &remembered);
    }
    ScanSelectionFormat(doc, nullptr);
}

void TEXTCTX::CollapseSelection(TEXTPOS* pos) {
    TEXT* doc = text;
    if (!doc) return;
    const TEXTPOS oldStart = doc->selStart, oldEnd = doc->selEnd;
    const bool wasEmpty = TextPosEqual(oldStart, oldEnd);
    // No cursor is placed in paragraph -1, so the next PlaceCursor sees a move and takes the
    // formats found there, even when the cursor lands where it last stood.
    if (!wasEmpty) doc->lastCaretPos.par = -1;
    const TEXTPOS P = pos ? *pos : oldStart;
    doc->selStart = doc->selEnd = doc->anchor = P;
    if (!wasEmpty) RedrawRange(&oldStart, &oldEnd);
}
