// The C interface's text operations: case conversion of the selection,
// paragraph and line geometry, tag search, cursor and coordinate
// conversion, and the tagged-block entries of the dispatch methods.
#include "shell/CExports.h"

#include "layout/Chunks.h"
#include "layout/CursorState.h"
#include "layout/Line.h"
#include "layout/PageBreaks.h"
#include "model/Notify.h"
#include "model/Tags.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <algorithm>
#include <string>
#include <utility>

// ---- case

namespace {

// Converts characters [from, to) of paragraph p in place: 1 when one of
// them changed.  The paragraph's layout is discarded (the widths change).
int ConvertParagraphCase(TEXT* doc, int32_t p, int32_t from, int32_t to, bool upper) {
    TEXTPAR* par = ParAt(doc, p);
    if (!par || !par->text || par->charCount <= 0) return 0;
    // Clamping lets a caller pass an end beyond the text: with 10 characters, 3 to 40 converts
    // characters 3 to 9. A range that ends up empty returns before the layout is touched.
    from = std::clamp(from, 0, par->charCount);
    to = std::clamp(to, 0, par->charCount);
    if (to <= from) return 0;
    char* at = par->text + from;
    const auto length = static_cast<DWORD>(to - from);
    // The conversion overwrites the text, so a copy is needed to tell whether anything changed.
    // The length stays the same, so text positions remain valid.
    const std::string before(at, length);
    if (upper) CharUpperBuffA(at, length);
    else CharLowerBuffA(at, length);
    PARITER it{};
    it.Init(doc, p);
    // Happens for any non-empty range, even when the comparison below finds no change.
    DiscardParLayout(doc, &it);
    return before.compare(0, length, at, length) != 0 ? 1 : 0;
}

int16_t ConvertSelectionCase(IUnknown* host, bool upper) {
    CQLT32Ctrl* control = ResolveControlFromDispatch(host);
    if (!control) return 0;
    TEXTCTX ctx(control);
    TEXT* doc = ctx.text;
    if (!doc || doc->parCount <= 0) return 0;
    TEXTPOS start = doc->selStart, end = doc->selEnd;
    // The selection may run backward. Only the local copies are swapped, so the document's
    // selection keeps its direction.
    if (TextPosLess(end, start)) std::swap(start, end);
    const int32_t first = std::max(start.par, 0), last = std::min(end.par, doc->parCount - 1);
    int changed = 0;
    if (first == last) {
        changed |= ConvertParagraphCase(doc, first, start.chr, end.chr, upper);
    } else {
        // A selection from (2, 5) to (4, 3) converts paragraph 2 from character 5 on, all of
        // paragraph 3, and characters 0 to 2 of paragraph 4.
        for (int32_t p = first; p <= last; ++p) {
            const int32_t from = p == first ? start.chr : 0;
            const int32_t to = p == last ? end.chr : kParEnd;
            changed |= ConvertParagraphCase(doc, p, from, to, upper);
        }
    }
    // One repaint serves all the paragraphs, and none is asked for when the text stayed the same.
    if (changed) InvalidateWithChildren(ctx.hwnd);
    return static_cast<int16_t>(changed);
}

}  // namespace

int16_t WINAPI QLT_TOUPPER(IUnknown* host) { return ConvertSelectionCase(host, true); }

int16_t WINAPI QLT_TOLOWER(IUnknown* host) { return ConvertSelectionCase(host, false); }

// ---- paragraphs and lines

namespace {

void Put(int32_t* out, int32_t value) {
    if (out) *out = value;
}

}  // namespace

int32_t WINAPI GET_PARDET(IUnknown* host, int32_t par, int32_t* top, int32_t* height, int32_t* firstIndent,
                          int32_t* lineSpacing, int32_t* bottomIndent, int32_t* topIndent) {
    CQLT32Ctrl* control = ResolveControlFromDispatch(host);
    if (!control) return 0;
    TEXTCTX ctx(control);
    const TEXTPAR* p = ctx.text ? ParAt(ctx.text, par) : nullptr;
    // Covers both a missing document and a paragraph number outside it. Without a control the outs
    // are not written at all.
    if (!p) {
        for (int32_t* out : {top, height, firstIndent, lineSpacing, bottomIndent, topIndent}) Put(out, -1);
        return 0;
    }
    // The values are read as stored; unlike GET_LINETOPHEIGHT, no layout is asked for first.
    Put(top, p->top);
    Put(height, p->height);
    Put(firstIndent, p->firstIndent);
    Put(lineSpacing, p->lineSpacing);
    Put(bottomIndent, p->spaceAfter);
    // The space before is stored plus 1.
    Put(topIndent, p->spaceBefore - 1);
    return 1;
}

int32_t WINAPI GET_LINETOPHEIGHT(IUnknown* host, int32_t par, int32_t line, int32_t* top, int32_t* height) {
    CQLT32Ctrl* control = ResolveControlFromDispatch(host);
    if (!control) return 0;
    TEXTCTX ctx(control);
    TEXTPAR* p = ctx.text ? ParAt(ctx.text, par) : nullptr;
    if (p) {
        PARITER it{};
        it.Init(ctx.text, par);
        // The line list can be relied on only after the layout has run. A failed layout is sent
        // down the same path as a missing paragraph.
        if (!ctx.EnsureLayout(&it)) p = nullptr;
    }
    if (!p || line < 0 || line >= p->lines.count) {
        Put(top, -1);
        Put(height, -1);
        return 0;
    }
    const TEXTLINE* lines = p->lines.At<TEXTLINE>(0);
    int32_t y = p->top;
    for (int32_t i = 0; i < line; ++i) y += lines[i].height;
    Put(top, y);
    Put(height, lines[line].height);
    return 1;
}

// ---- tags

int32_t WINAPI FIND_HTAG(IUnknown* host, int32_t tag, int32_t count) {
    CQLT32Ctrl* control = ResolveControlFromDispatch(host);
    // The search's result is passed on unchanged, so 0x80000000 for no match stays distinct from
    // the 0 for no control. The two functions below work the same way.
    return control ? FindHTag(control, control->GetWindow(), tag, count, 0) : 0;
}

int32_t WINAPI FIND_NTAG(IUnknown* host, int32_t tag, int32_t count) {
    CQLT32Ctrl* control = ResolveControlFromDispatch(host);
    return control ? FindNTag(control, control->GetWindow(), tag, count, 0) : 0;
}

int32_t WINAPI FIND_PTAG(IUnknown* host, int32_t tag, int32_t count) {
    CQLT32Ctrl* control = ResolveControlFromDispatch(host);
    return control ? FindPTag(control, control->GetWindow(), tag, count) : 0;
}

// ---- cursor and coordinates

int16_t WINAPI QLT_CURTOXY(IUnknown* host, int32_t par, int32_t chr, int32_t* x, int32_t* y) {
    CQLT32Ctrl* control = ResolveControlFromDispatch(host);
    if (!control) return 0;
    TEXTCTX ctx(control);
    TEXT* doc = ctx.text;
    if (!doc) return 0;
    // The cursor state is worked out for the position and put back after,
    // with the scaled font selection in force meanwhile.
    CARETREC caret{};
    CURSORFORMAT format{};
    // The second argument picks the direction: 1 saves the state into the two locals, 0 below puts
    // it back. The font switch is kept separately.
    CopyCursorState(doc, 1, &caret, &format);
    const int32_t switchBefore = doc->fontSelectionSwitch;
    doc->fontSelectionSwitch = 1;
    // A chr of -1 has bit 15 set and so means the paragraph's start.
    ctx.UpdateCursorState(par < 0 ? 0 : par, (chr & 0x8000) ? 0 : chr, 0);
    Put(x, doc->caret.x);
    Put(y, doc->caret.y);
    // The caret and the character must be read before the state is put back, since the restore
    // brings back the old caret. There must be no early return between the save and the restore,
    // or the document would keep the probed position.
    const int32_t character = g_cursorChar;
    CopyCursorState(doc, 0, &caret, &format);
    doc->fontSelectionSwitch = switchBefore;
    return static_cast<int16_t>(character);
}

int16_t WINAPI QLT_XYTOCUR(IUnknown* host, int32_t x, int32_t y, int32_t* par, int32_t* chr) {
    CQLT32Ctrl* control = ResolveControlFromDispatch(host);
    if (!control) return 0;
    TEXTCTX ctx(control);
    if (!ctx.text) return 0;
    TEXTPOS pos{};
    // The position comes back in pos but the character in the global g_hitChar, so no other hit
    // test may run before the return reads it.
    ctx.HitTest(x, y, &pos);
    Put(par, pos.par);
    Put(chr, pos.chr);
    return static_cast<int16_t>(g_hitChar);
}

// ---- tagged blocks

int GetPTagBlockRect(CQLT32Ctrl* control, int32_t firstTag, int32_t lastTag, int32_t page, RECT* rect) {
    if (!control) return 0;
    TEXTCTX ctx(control);
    TEXT* doc = ctx.text;
    if (!doc) return 0;
    int32_t top = 0, bottom = 0;
    const int found = ctx.GetPTagBlockRect(firstTag, lastTag, page, &top, &bottom);
    // A null rect is allowed and just asks whether the block exists.
    if (found && rect) {
        // Pages count from 0, and the first one needs no shift. On page 1, with an extra height of
        // 300, a block from 1000 to 1500 is given as 1300 to 1800.
        const int32_t shift = page > 0 ? FirstPageExtra(doc) : 0;
        *rect = RECT{0, top + shift, doc->docWidth, bottom + shift};
    }
    return found;
}

int SelectPTagBlock(CQLT32Ctrl* control, int32_t firstTag, int32_t lastTag, int32_t /*page*/) {
    if (!control) return 0;
    TEXTCTX ctx(control);
    return ctx.SelectPTagBlock(firstTag, lastTag);
}
