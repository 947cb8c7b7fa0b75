#include "model/CursorMove.h"

#include "layout/Caret.h"
#include "layout/HitTest.h"
#include "layout/Line.h"
#include "layout/SegmentWalk.h"
#include "model/Paragraph.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/TextCtx.h"

#include <algorithm>

namespace {

// The position clamped into the document; false without paragraphs.
bool CursorMoveClamp(TEXT* doc, TEXTPOS* pos) {
    if (!doc || !pos || doc->parCount <= 0 || !ParAt(doc, 0)) return false;
    ClampTextPos(doc, pos);
    return true;
}

// Paragraph p laid out, or null when it can't be.
TEXTPAR* CursorMoveLaidOut(TEXTCTX* ctx, int32_t p) {
    PARITER it{};
    it.Init(ctx->text, p);
    if (!it.Par() || !ctx->EnsureLayout(&it)) return nullptr;
    return it.Par();
}

// Moves the position to (p, c): 1 when that changes it.
int CursorMoveTo(TEXTPOS* pos, int32_t p, int32_t c) {
    if (pos->par == p && pos->chr == c) return 0;
    pos->par = p;
    pos->chr = c;
    pos->chunk = nullptr;
    return 1;
}

// The line a position stands on: its paragraph laid out, the line's index
// and record, and whether it is the paragraph's last line.
struct CURSORLINE {
    TEXTPAR* par = nullptr;
    TEXTLINE line{};
    int32_t index = 0;
    bool last = false;
};

// The position clamped and its line found; false without paragraphs or
// when its paragraph can't be laid out.
bool CursorMoveLine(TEXTCTX* ctx, TEXTPOS* pos, CURSORLINE* at) {
    if (!CursorMoveClamp(ctx->text, pos)) return false;
    at->par = CursorMoveLaidOut(ctx, pos->par);
    if (!at->par) return false;
    at->index = FindLineOfChar(at->par, pos->chr, &at->line);
    at->last = at->index >= at->par->lines.count - 1;
    return true;
}

// Paragraph tops pending recomputation are recomputed before a vertical
// move reads them; the vertical scroll position follows the change of the
// document's height when asked (the paragraphs laid out lie above the
// view), and so does the settings block's copy of it.
void CursorMoveSettleTops(TEXTCTX* ctx, bool scrollFollows) {
    TEXT* doc = ctx->text;
    if (doc->firstDirtyTop < 0 || doc->firstDirtyTop >= doc->parCount) return;
    const int32_t oldHeight = doc->docHeight;
    RecalcParPositions(doc, doc->firstDirtyTop, 0);
    if (!scrollFollows) return;
    doc->vScroll = std::max(doc->vScroll + doc->docHeight - oldHeight, 0);
    if (ctx->data) ctx->data->vPosition = doc->vScroll;
}

// Hit-tests document point (x, y) into the position once the paragraph
// there is laid out: 1 when the position changed, 0 when it did not or the
// paragraph can't be laid out (the position then stays).
int CursorMoveHit(TEXTCTX* ctx, TEXTPOS* pos, int32_t x, int32_t y) {
    if (!CursorMoveLaidOut(ctx, FindParAtY(ctx->text, y))) return 0;
    TEXTPOS target = *pos;
    ctx->HitTest(x, y, &target);
    const int moved = target.par != pos->par || target.chr != pos->chr;
    *pos = target;
    return moved;
}

}  // namespace

int32_t FindLineOfChar(const TEXTPAR* par, int32_t c, TEXTLINE* line) {
    if (!par) return 0;
    if (par->lines.count <= 0) {
        if (line) {
            *line = TEXTLINE{};
            line->height = par->height;
        }
        return 0;
    }
    const LINEPLACE place = LineOfChar(par, c);
    if (line) *line = *ParLineAt(par, place.index);
    return place.index;
}

int32_t FindChunkOfChar(const TEXTPAR* par, int32_t c, int32_t* first) {
    int32_t ignored = 0;
    if (!first) first = &ignored;
    *first = 0;
    if (!par || par->chunks.count <= 0) return -1;
    int32_t start = 0;
    const int32_t n = par->chunks.count;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t covered = CharsInChunk(par->chunks.At<TEXTCHUNK>(static_cast<unsigned>(i)));
        if (c < start + covered || i == n - 1) {
            *first = start;
            return i;
        }
        start += covered;
    }
    return -1;
}

void TEXTCTX::SkipBulletGap(TEXTPOS* pos, int direction) {
    const TEXTPAR* par = pos ? ParAt(text, pos->par) : nullptr;
    if (!par || !par->bulletGap || pos->chr != 1) return;
    pos->chr = direction > 0 ? 2 : 0;
    pos->chunk = nullptr;
}

// ---- characters

int TEXTCTX::MoveCharLeft(TEXTPOS* pos) {
    if (!CursorMoveClamp(text, pos)) return 0;
    if (pos->chr == 0) {
        if (pos->par == 0) return 0;
        return CursorMoveTo(pos, pos->par - 1, ParAt(text, pos->par - 1)->charCount);
    }
    CursorMoveTo(pos, pos->par, pos->chr - 1);
    SkipBulletGap(pos, -1);
    return 1;
}

int TEXTCTX::MoveCharRight(TEXTPOS* pos) {
    if (!CursorMoveClamp(text, pos)) return 0;
    if (pos->chr < ParAt(text, pos->par)->charCount) {
        CursorMoveTo(pos, pos->par, pos->chr + 1);
        SkipBulletGap(pos, 1);
        return 1;
    }
    if (pos->par >= text->parCount - 1) return 0;
    return CursorMoveTo(pos, pos->par + 1, 0);
}

// ---- words

int TEXTCTX::MoveWordRight(TEXTPOS* pos) {
    if (!CursorMoveClamp(text, pos)) return 0;
    TEXTPAR* par = CursorMoveLaidOut(this, pos->par);
    if (!par) return 0;
    int32_t first = 0;
    const int32_t chunk = FindChunkOfChar(par, pos->chr, &first);
    if (par->charCount > 0 && chunk >= 0) {
        const int32_t end = first + CharsInChunk(par->chunks.At<TEXTCHUNK>(static_cast<unsigned>(chunk)));
        if (end < par->charCount) {
            CursorMoveTo(pos, pos->par, end);
            SkipBulletGap(pos, 1);
            return 1;
        }
    }
    if (pos->par < text->parCount - 1) return CursorMoveTo(pos, pos->par + 1, 0);
    return CursorMoveTo(pos, pos->par, par->charCount);
}

int TEXTCTX::MoveWordLeft(TEXTPOS* pos) {
    if (!CursorMoveClamp(text, pos)) return 0;
    TEXTPAR* par = CursorMoveLaidOut(this, pos->par);
    if (!par) return 0;
    int32_t first = 0;
    const int32_t chunk = FindChunkOfChar(par, pos->chr, &first);
    if (chunk >= 0 && pos->chr > first) return CursorMoveTo(pos, pos->par, first);
    if (chunk > 0) {
        int32_t previous = 0;
        FindChunkOfChar(par, first - 1, &previous);
        CursorMoveTo(pos, pos->par, previous);
        SkipBulletGap(pos, -1);
        return 1;
    }
    if (pos->par == 0) return 0;
    TEXTPAR* above = CursorMoveLaidOut(this, pos->par - 1);
    if (!above) return 0;
    int32_t last = 0;
    if (above->charCount > 0) FindChunkOfChar(above, above->charCount - 1, &last);
    CursorMoveTo(pos, pos->par - 1, last);
    // A bulleted paragraph holding only its bullet and tab ends in the tab.
    SkipBulletGap(pos, -1);
    return 1;
}

// ---- lines

int TEXTCTX::MoveLineDown(TEXTPOS* pos) {
    TEXT* doc = text;
    CURSORLINE at;
    if (!CursorMoveLine(this, pos, &at)) return 0;
    if (at.last && pos->par >= doc->parCount - 1) return CursorMoveTo(pos, pos->par, at.par->charCount);
    CursorMoveSettleTops(this, false);
    UpdateCursorStateAt(pos, 0);
    const int32_t y = at.last ? ParAt(doc, pos->par + 1)->top : doc->caret.y + at.line.height + 1;
    return CursorMoveHit(this, pos, doc->caret.x, y + 1);
}

int TEXTCTX::MoveLineUp(TEXTPOS* pos) {
    TEXT* doc = text;
    if (!CursorMoveClamp(doc, pos)) return 0;
    if (pos->par > 0 && !CursorMoveLaidOut(this, pos->par - 1)) return 0;
    CURSORLINE at;
    if (!CursorMoveLine(this, pos, &at)) return 0;
    CursorMoveSettleTops(this, true);
    doc->requestedScroll = doc->vScroll;
    if (at.index == 0 && pos->par == 0) return CursorMoveTo(pos, 0, 0);
    UpdateCursorStateAt(pos, 0);
    int32_t y = doc->caret.y - 1;
    if (at.index == 0) {
        const TEXTPAR* above = ParAt(doc, pos->par - 1);
        y = above->top + above->height - 1;
    }
    return CursorMoveHit(this, pos, doc->caret.x, y);
}

int TEXTCTX::MoveToLineStart(TEXTPOS* pos) {
    CURSORLINE at;
    if (!CursorMoveLine(this, pos, &at)) return 0;
    return CursorMoveTo(pos, pos->par, at.line.firstChar);
}

int TEXTCTX::MoveToLineEnd(TEXTPOS* pos) {
    CURSORLINE at;
    if (!CursorMoveLine(this, pos, &at)) return 0;
    int32_t end = at.par->charCount;
    // A wrapped line ends before the character that starts the next one.
    if (!at.last) end = std::max(ParLineAt(at.par, at.index + 1)->firstChar - 1, at.line.firstChar);
    return CursorMoveTo(pos, pos->par, end);
}

// ---- paragraphs and the document

int TEXTCTX::MoveToParagraphStart(TEXTPOS* pos) {
    if (!CursorMoveClamp(text, pos)) return 0;
    if (pos->chr > 0) return CursorMoveTo(pos, pos->par, 0);
    if (pos->par == 0) return 0;
    return CursorMoveTo(pos, pos->par - 1, 0);
}

int TEXTCTX::MoveToNextParagraph(TEXTPOS* pos) {
    if (!CursorMoveClamp(text, pos)) return 0;
    if (pos->par < text->parCount - 1) return CursorMoveTo(pos, pos->par + 1, 0);
    return CursorMoveTo(pos, pos->par, ParAt(text, pos->par)->charCount);
}

int TEXTCTX::MoveToDocumentStart(TEXTPOS* pos) {
    if (!CursorMoveClamp(text, pos)) return 0;
    text->requestedScroll = 0;
    return CursorMoveTo(pos, 0, 0);
}

int TEXTCTX::MoveToDocumentEnd(TEXTPOS* pos) {
    if (!CursorMoveClamp(text, pos)) return 0;
    text->requestedScroll = text->vScroll + kScrollToDocumentEnd;
    const int32_t last = text->parCount - 1;
    return CursorMoveTo(pos, last, ParAt(text, last)->charCount);
}

// ---- pages

int TEXTCTX::MovePageDown(TEXTPOS* pos, int32_t height) {
    TEXT* doc = text;
    CURSORLINE at;
    if (!CursorMoveLine(this, pos, &at)) return 0;
    if (at.last && pos->par >= doc->parCount - 1) return 0;
    // A view lower than the line (with the spacing to the next paragraph
    // from the last line) moves one line.
    const int32_t step = height - 10;
    if (!at.last && step < at.line.height + 1) return MoveLineDown(pos);
    if (at.last && step < at.line.height + at.par->spaceAfter + ParAt(doc, pos->par + 1)->spaceBefore)
        return MoveLineDown(pos);
    CursorMoveSettleTops(this, false);
    UpdateCursorStateAt(pos, 0);
    const int32_t y = std::min(doc->caret.y + step, doc->docHeight);
    return CursorMoveHit(this, pos, doc->caret.x, y + 1);
}

int TEXTCTX::MovePageUp(TEXTPOS* pos, int32_t height) {
    TEXT* doc = text;
    CURSORLINE at;
    if (!CursorMoveLine(this, pos, &at)) return 0;
    if (at.index == 0 && pos->par == 0) return 0;
    const int32_t step = height - 10;
    if (at.index > 0 && step < at.line.height + 1) return MoveLineUp(pos);
    if (pos->par > 0 && step < at.line.height + ParAt(doc, pos->par - 1)->spaceAfter + at.par->spaceBefore)
        return MoveLineUp(pos);
    CursorMoveSettleTops(this, false);
    UpdateCursorStateAt(pos, 0);
    const int32_t y = std::max(doc->caret.y - step, 0);
    return CursorMoveHit(this, pos, doc->caret.x + doc->textXOffset, y);
}
