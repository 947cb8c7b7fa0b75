// Character and paragraph format change.
#include "model/FormatChange.h"

#include "model/Fonts.h"
#include "layout/Caret.h"
#include "layout/Chunks.h"
#include "layout/Offscreen.h"
#include "layout/Paint.h"
#include "model/Paragraph.h"
#include "model/Addpar.h"
#include "model/FontRec.h"
#include "model/Text.h"
#include "model/Undo.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <algorithm>
#include <cstring>

namespace {

// Side bits of TEXTPAR::borders; a set bit asks for a line on that side of the paragraph.
constexpr int32_t kBorderLeft = 1, kBorderRight = 2, kBorderTop = 4, kBorderBottom = 8;
// Derived bits: BorderGap writes them from the side bits of a paragraph and its neighbour, so they
// hold only until either paragraph's borders change.
constexpr int32_t kBorderDrawsTop = 0x10, kBorderDrawsBottom = 0x20;
constexpr int32_t kBorderThick = 0x100, kBorderDouble = 0x200, kBorderShadow = 0x800;
// Covers the thick, double and shadow bits; BorderGap needs all of it equal in two paragraphs
// before it treats them as one box.
constexpr int32_t kBorderStyleBits = 0xF00;

// Thick is tested before double, so a paragraph carrying both bits counts as 2, not 3.
int32_t BorderWidth(const TEXTPAR* p) {
    if (p->borders & kBorderThick) return 2;
    if (p->borders & kBorderDouble) return 3;
    return 1;
}

void SetBorderBit(TEXTPAR* p, int32_t bit, bool on) {
    if (on) p->borders |= bit;
    else p->borders &= ~bit;
}

// Re-formats [from, from + length) of paragraph p in place with the pending
// format and re-breaks its lines, reporting the line of from.
void ReformatRangeInPlace(TEXTCTX* ctx, int32_t p, int32_t from, int32_t length) {
    TEXT* doc = ctx->text;
    PARITER it{};
    it.Init(doc, p);
    TEXTPAR* par = it.Par();
    // The replacement below works on a laid-out paragraph, so a paragraph that cannot be laid out
    // is left as it is.
    if (!par || !ctx->EnsureLayout(&it)) return;
    int32_t fc = 0, oc = 0, cd = 0, chd = 0;
    // With no new text the characters stay and only their run values are set. The four counts it
    // fills in tell ReformatParagraph which stretch to break again.
    ctx->ReplaceParText(par, from, nullptr, length, 16, 0, doc->newColour, doc->newHTag, doc->newNTag, &fc, &oc,
                        &cd, &chd, nullptr, 1, nullptr, nullptr, 0);
    // After a failed replacement the four counts describe nothing usable, so the line breaking is
    // skipped.
    if (ctx->errorFlag) return;
    int32_t firstChar = 0, endChar = 0, caretLine = 0, height = 0;
    ctx->ReformatParagraph(par, fc, oc, cd, chd, &firstChar, &endChar, &caretLine, &height, from, nullptr);
}

// Clamps the selection end and gives the paragraph index range of the
// selection; false without paragraphs.
bool SelectionParagraphs(TEXT* doc, int32_t* first, int32_t* last) {
    if (!doc || doc->parCount <= 0) return false;
    // Only the end goes through ClampTextPos, which may change doc->selEnd itself; the start has
    // just its paragraph index brought into range.
    ClampTextPos(doc, &doc->selEnd);
    *first = std::clamp(doc->selStart.par, 0, doc->parCount - 1);
    *last = std::clamp(doc->selEnd.par, 0, doc->parCount - 1);
    return true;
}

void DiscardLinesOf(TEXT* doc, int32_t p) {
    PARITER it{};
    it.Init(doc, p);
    DiscardParLines(doc, &it);
}

}  // namespace

// Formats the first paragraph on its own, with a local repaint when the selection lies within it,
// then the others in a loop followed by a full repaint. A selection from (2,5) to (4,3) covers
// paragraph 2 from character 5, the whole of paragraph 3 and three characters of paragraph 4.
void ApplyCharFormatToRange(TEXTCTX* ctx) {
    TEXT* doc = ctx->text;
    if (!doc) return;
    unsigned char savedKey[kFontKeySize];
    std::memcpy(savedKey, &doc->pending, kFontKeySize);
    if (doc->parCount <= 0 || TextPosEqual(doc->selStart, doc->selEnd)) return;
    const int32_t p1 = doc->selStart.par, c1 = doc->selStart.chr;
    const int32_t p2 = doc->selEnd.par, c2 = doc->selEnd.chr;
    MarkDataChanged(ctx->control, kChangeKindData);
    // Recorded before any run changes, while the old format can still be read from the paragraphs.
    doc->undo.RecordFormatRange(ctx, p1, p2, c1, c2, kUndoFont);
    HideCaretCounted();

    TEXTPAR* par1 = ParAt(doc, p1);
    if (par1) {
        const int32_t oldHeight = par1->height;
        ReformatRangeInPlace(ctx, p1, c1, p1 == p2 ? c2 - c1 : kParEnd);
        doc->pendingRepaint = ctx->clip;
        if (doc->writeProtect != 2 && p1 == p2) {
            // What lies below moves by the change in height only: if the paragraph grows from 300
            // to 340, everything from top + 300 shifts by 40.
            if (par1->height != oldHeight)
                ShiftBelowParagraph(ctx->hwnd, doc, p1, par1->top + oldHeight, par1->height - oldHeight,
                                    doc->vScroll);
            if (!RepaintEditedParagraph(ctx, p1, 0, kOffscreenFill)) InvalidateParagraphArea(ctx, p1);
        }
    }
    doc->lastEditWindow = ctx->hwnd;
    ctx->PlaceCursor(&doc->cursor, 0, 0);

    if (p2 > p1) {
        for (int32_t p = p1 + 1; p <= p2 && p < doc->parCount; ++p) {
            TEXTPAR* par = ParAt(doc, p);
            // An empty last paragraph is given kParEnd instead of c2, so that its run takes the
            // format although it has no characters.
            int32_t length = (p == p2 && par && par->charCount > 0) ? c2 : kParEnd;
            ReformatRangeInPlace(ctx, p, 0, length);
        }
        // The changed heights move every paragraph after p1, so positions are recalculated before
        // the caret is placed by them.
        RecalcParPositions(doc, p1, 0);
        doc->lastCaretPos.par = -1;
        ctx->PlaceCursorAndScroll(&doc->cursor, 0);
        SafeInvalidateRect(ctx->hwnd, nullptr, TRUE);
    }
    // Puts back the key part that was pending on entry, whatever the calls above left there, and
    // clears the cached index so that no record stands in for it.
    std::memcpy(&doc->pending, savedKey, kFontKeySize);
    doc->cachedFontIndex = -1;
    // Compaction renumbers the records, so it waits until all runs are written and no cached index
    // is held.
    if (doc->addedFonts > 20) CompactFontTable(doc, 0);
    // Comes last so that the pending format again shows what the selection has in common, read
    // from the final runs.
    ScanSelectionFormat(doc, nullptr);
}

// Works in two steps: the indents first, then a change of first-line indent, which moves leftEdge
// because that field marks the leftmost line. Every argument may be kNotGiven on its own, and the
// new values are not laid out here.
void SetParProps(TEXTCTX* ctx, TEXT* doc, int32_t index, TEXTPAR* par, int32_t align, int32_t left,
                 int32_t right, int32_t spaceBefore, int32_t tabStep, int32_t spaceAfter, int32_t lineSpacing,
                 int32_t firstIndent) {
    if (!doc || !par) return;
    doc->undo.RecordParFormat(ctx, index, par);
    const int32_t width = doc->docWidth;
    // The left indent given is the body's; a hanging first line starts left
    // of it by the first-line indent.
    int32_t l = left != kNotGiven ? (par->firstIndent < 0 ? left + par->firstIndent : left) : par->leftEdge;
    // Without a given right indent the present one is worked out from what the left edge and the
    // text width leave of the document width.
    int32_t r = right != kNotGiven ? right : width - par->leftEdge - par->textWidth;
    // Indents that would leave 40 units or less for text are ignored as a pair. With a width of
    // 9000 and indents of 720 each, the text width becomes 7560.
    if (l + r < width - 40) {
        par->leftEdge = par->leftIndent = l;
        par->textWidth = width - l - r;
    }
    if (firstIndent != kNotGiven) {
        // The body's left edge is to stay put while the first line moves. From leftEdge 720, a
        // first-line indent of -360 gives 360; changing that to -200 gives 360 - 200 + 360 = 520;
        // changing it to 0 instead gives 720 again. The floor kTextXOffset can push the body to
        // the right.
        const int32_t old = par->firstIndent;
        int32_t edge = par->leftEdge;
        if (firstIndent < 0 && old >= 0)
            edge = std::max(edge + firstIndent, kTextXOffset);
        else if (firstIndent < 0 && old < 0)
            edge = std::max(edge + firstIndent - old, kTextXOffset);
        else if (firstIndent >= 0 && old < 0)
            edge = edge - old;
        // The width gives up what the left edge gains, which keeps the right edge in place.
        par->textWidth -= edge - par->leftEdge;
        par->leftEdge = par->leftIndent = edge;
        par->firstIndent = firstIndent;
    }
    // Keeps the text from reaching past the document's right side, whichever step above set the
    // width.
    if (width - par->leftEdge < par->textWidth) par->textWidth = width - par->leftEdge;
    // The alignment occupies the low three bits; the higher bits of the field are kept.
    if (align != kNotGiven) par->align = (par->align & ~7) | (align & 7);
    // Stored one higher than given, so 120 is held as 121 and 0 as 1; spaceAfter below is stored
    // unchanged.
    if (spaceBefore != kNotGiven) par->spaceBefore = spaceBefore + 1;
    // A step of 15 or less is stored as 0.
    if (tabStep != kNotGiven) par->tabStep = tabStep > 15 ? tabStep : 0;
    if (spaceAfter != kNotGiven) par->spaceAfter = spaceAfter;
    if (lineSpacing != kNotGiven) par->lineSpacing = lineSpacing;
}

// Handles four cases in turn: the end of the document, its start, two paragraphs forming one box,
// and two separate ones. It changes the drawing bits of its arguments as well as answering the
// gap, so calling it is not a pure query.
int32_t BorderGap(TEXTPAR* a, TEXTPAR* b) {
    if (!a && !b) return 0;
    if (!b) {
        // The document's last paragraph draws its own bottom line.
        bool bottom = (a->borders & kBorderBottom) != 0;
        SetBorderBit(a, kBorderDrawsBottom, bottom);
        // A thick bottom line with a shadow needs 2 + 3 = 5.
        return bottom ? BorderWidth(a) + ((a->borders & kBorderShadow) ? 3 : 0) : 0;
    }
    if (!a) {
        bool top = (b->borders & kBorderTop) != 0;
        SetBorderBit(b, kBorderDrawsTop, top);
        // The bottom bit is set from b alone for now; a call with b as the upper paragraph decides
        // it again with its neighbour in view.
        SetBorderBit(b, kBorderDrawsBottom, (b->borders & kBorderBottom) != 0);
        return top ? BorderWidth(b) + 1 : 0;
    }
    const bool aBottom = (a->borders & kBorderBottom) != 0;
    const bool bTop = (b->borders & kBorderTop) != 0;
    // Equal left edge, width and style bits let two neighbours share one frame.
    const bool oneBox = a->leftEdge == b->leftEdge && a->textWidth == b->textWidth &&
                        (a->borders & kBorderStyleBits) == (b->borders & kBorderStyleBits);
    // If both paragraphs of one box have a line at the join, neither draws it, and the two run on
    // as a single frame with gap 0.
    SetBorderBit(b, kBorderDrawsTop, !(aBottom && oneBox) && bTop);
    SetBorderBit(a, kBorderDrawsBottom, !(bTop && oneBox) && aBottom);
    if (oneBox) {
        if (aBottom && !bTop) return ((a->borders & kBorderShadow) ? 4 : 1) + BorderWidth(a);
        // The width of b's line plus 1: 3 for thick, 4 for double, 2 for single.
        if (!aBottom && bTop) return (b->borders & kBorderThick) ? 3 : ((b->borders & kBorderDouble) ? 4 : 2);
        return 0;
    }
    // Separate boxes keep both lines, with 2 units more between them: a thick shadowed bottom over
    // a double top gives 5 + 3 + 2 = 10.
    int32_t sum = (aBottom ? BorderWidth(a) + ((a->borders & kBorderShadow) ? 3 : 0) : 0) +
                  (bTop ? BorderWidth(b) : 0);
    return sum ? sum + 2 : 0;
}

// ---- the selection as a whole

void TEXTCTX::FormatSelection() {
    TEXT* doc = text;
    if (!doc || doc->parCount <= 0) return;
    // In this mode the selection is widened to the whole document and stays so afterwards;
    // otherwise an empty selection changes nothing.
    if (doc->unifontMode) {
        TEXTPAR* last = ParAt(doc, doc->parCount - 1);
        doc->selStart = TEXTPOS{0, 0, nullptr};
        doc->selEnd = TEXTPOS{doc->parCount - 1, last ? last->charCount : 0, nullptr};
    } else if (TextPosEqual(doc->selStart, doc->selEnd)) {
        return;
    }
    AcquireDC();
    HGDIOBJ pen = hdc ? SafeSelectObject(hdc, g_nullPen) : nullptr;
    HideCaretCounted();
    ApplyCharFormatToRange(this);
    if (hdc && pen) SelectObject(hdc, pen);
    SkipBulletGap(&doc->cursor, 1);
    SkipBulletGap(&doc->selStart, 1);
    SkipBulletGap(&doc->selEnd, 1);
}

namespace {

// Applies a tab change to every selected paragraph; a paragraph whose change
// took effect (the change answers true) is laid out again.
template <class Change>
int ChangeSelectedTabs(TEXTCTX* ctx, Change change) {
    int32_t first, last;
    if (!SelectionParagraphs(ctx->text, &first, &last)) return 0;
    ctx->AcquireDC();
    for (int32_t p = first; p <= last; ++p)
        if (TEXTPAR* par = ParAt(ctx->text, p))
            if (change(par, p)) DiscardLinesOf(ctx->text, p);
    // Done even if no paragraph accepted the change, and the answer is 0 in every case.
    MarkDataChanged(ctx->control, kChangeKindData);
    SafeInvalidateRect(ctx->hwnd, nullptr, TRUE);
    return 0;
}

}  // namespace

int TEXTCTX::SetSelTabPosition(int32_t n, int32_t position) {
    // The -1 fills the argument that is not being set, and SetTab's answer of 0 counts as a change
    // that needs new lines.
    return ChangeSelectedTabs(this, [&](TEXTPAR* par, int32_t p) { return par->SetTab(this, p, n, position, -1) == 0; });
}

int TEXTCTX::SetSelTabAlignment(int32_t n, int32_t alignment) {
    return ChangeSelectedTabs(this, [&](TEXTPAR* par, int32_t p) { return par->SetTab(this, p, n, -1, alignment) == 0; });
}

int TEXTCTX::AddSelTab(int32_t position, int32_t alignment) {
    // AddTab's answer is not looked at, so every selected paragraph gives up its lines.
    return ChangeSelectedTabs(this, [&](TEXTPAR* par, int32_t p) {
        par->AddTab(this, p, position, alignment);
        return true;
    });
}

int TEXTCTX::DeleteSelTab(int32_t position) {
    return ChangeSelectedTabs(this, [&](TEXTPAR* par, int32_t) {
        par->DeleteTab(this, position);
        return true;
    });
}

int TEXTCTX::ClearSelTabs() {
    return ChangeSelectedTabs(this, [&](TEXTPAR* par, int32_t) {
        par->ClearTabs(this);
        return true;
    });
}

// Replaces the whole field, derived drawing bits included; 0 takes all borders off and kNotGiven
// leaves them alone.
int TEXTCTX::SetSelBorders(int32_t bits) {
    int32_t first, last;
    if (bits == kNotGiven || !SelectionParagraphs(text, &first, &last)) return 0;
    for (int32_t p = first; p <= last; ++p)
        if (TEXTPAR* par = ParAt(text, p)) par->borders = bits;
    // Borders take vertical room, so positions are recalculated from the first changed paragraph
    // downwards.
    RecalcParPositions(text, first, 0);
    MarkDataChanged(control, kChangeKindData);
    SafeInvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}
