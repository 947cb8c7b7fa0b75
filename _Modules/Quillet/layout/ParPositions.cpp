// Paragraph positions, paragraph geometry copies, release of embedded
// objects, and the blocks of paragraphs tagged within a range.
#include "model/Paragraph.h"

#include "formats/ExtObj.h"
#include "layout/Line.h"
#include "layout/PageBreaks.h"
#include "layout/Tabs_fun.h"
#include "model/FormatChange.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/TextCtx.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int32_t kResizeRequestBit = 0x40000;

// The chunk stays in the paragraph's list and only its kind bits change, so the other flag bits
// and the chunk count survive. Clearing the pointer and the kind together keeps a later release
// from destroying the same object twice.
void ReleaseChunkObject(TEXTCHUNK* chunk) {
    if (chunk->object) chunk->object->DeletingDtor(1);
    chunk->object = nullptr;
    chunk->kindFlags = (chunk->kindFlags & ~kChunkKindMask) | kChunkReleased;
}

// Both bounds are inclusive, and a null paragraph counts as outside the range.
bool TagInRange(const TEXTPAR* par, int32_t low, int32_t high) {
    return par && par->parTag >= low && par->parTag <= high;
}

}  // namespace

// Which list is walked depends on kParChunksValid: with valid chunks the objects are reached
// through the object chunks, otherwise through the paragraph's objects array, whose entries are
// set to null but not removed.
void ReleaseParObjects(TEXTPAR* par) {
    if (!par) return;
    if (par->layoutFlags & kParChunksValid) {
        for (unsigned i = 0; i < par->chunks.count; ++i) {
            TEXTCHUNK* chunk = par->chunks.At<TEXTCHUNK>(i);
            if (chunk->Kind() == kChunkObject) ReleaseChunkObject(chunk);
        }
    } else {
        for (unsigned i = 0; i < par->objects.count; ++i) {
            EXTOBJ* obj = *par->objects.At<EXTOBJ*>(i);
            if (obj) obj->DeletingDtor(1);
            *par->objects.At<EXTOBJ*>(i) = nullptr;
        }
    }
}

// Needs valid chunks and does nothing without them. Positions are found by summing chunk lengths
// from the paragraph's start.
void ReleaseObjectsInRange(TEXTPAR* par, int32_t first, int32_t last) {
    if (!par || !(par->layoutFlags & kParChunksValid)) return;
    int32_t at = 0;
    for (unsigned i = 0; i < par->chunks.count && at <= last; ++i) {
        TEXTCHUNK* chunk = par->chunks.At<TEXTCHUNK>(i);
        // A chunk that isn't text takes one position, whatever its count says, and that includes a
        // chunk already released, so a release doesn't shift the positions after it.
        int32_t n = chunk->Kind() == kChunkText ? chunk->count : 1;
        // The object's end must not pass last: after a text chunk of 5 characters an object covers
        // 5 to 6, so last = 6 releases it and last = 5 does not.
        if (chunk->Kind() == kChunkObject && at >= first && at + n <= last) ReleaseChunkObject(chunk);
        at += n;
    }
}

int CopyParProperties(TEXT* doc, TEXTPAR* target, const TEXTPAR* source, int onlyIndent) {
    if (!target) return -1;
    if (source && !onlyIndent) {
        target->leftEdge = source->leftEdge;
        target->leftIndent = source->leftIndent;
        target->firstIndent = source->firstIndent;
        target->top = source->top;
        target->textWidth = source->textWidth;
        target->lineSpacing = source->lineSpacing;
        target->spaceAfter = source->spaceAfter;
        target->spaceBefore = source->spaceBefore;
        target->tabStep = source->tabStep;
        // Only the low three bits of align are taken from the source; the target keeps its other
        // bits.
        target->align = (target->align & ~7) | (source->align & 7);
        CopyTabs(target, source);
        target->borders = source->borders;
        target->parTag = source->parTag;
    } else if (source) {
        // With leftEdge 200 and firstIndent -300 the sum is 500, so the indent is copied for a
        // textWidth of 600 but not for 500. The tag below is copied either way.
        if (source->firstIndent < 0 && target->leftEdge - source->firstIndent < target->textWidth)
            target->firstIndent = source->firstIndent;
        target->parTag = source->parTag;
    } else {
        target->top = 0;
        target->height = 10;
        target->leftEdge = 0;
        target->leftIndent = 0;
        target->textWidth = doc ? doc->docWidth : 0;
        target->firstIndent = 0;
        target->lineSpacing = 0;
        target->spaceAfter = 0;
        // RecalcParPositions reads a positive spaceBefore as one more than the distance, so 1 puts
        // the paragraph directly below the previous one, while 0 would leave its top unplaced.
        target->spaceBefore = 1;
        target->tabStep = 0;
        target->align &= ~7;
        target->parTag = 0;
    }
    return 0;
}

// Walks down from first, carrying the previous paragraph's bottom, left edge and top. Heights are
// taken as they stand, so the paragraphs must be laid out beforehand for the result to be final.
void RecalcParPositions(TEXT* doc, int32_t first, int32_t count) {
    if (!doc || doc->parCount <= 0) return;
    const int32_t n = doc->parCount;
    if (doc->firstDirtyTop >= n) doc->firstDirtyTop = kNoParagraph;
    if (first == n) first = n - 1;
    if (first < 0) first = 0;
    if (first > n) return;

    int32_t prevBottom = 0, prevLeft = 0, prevTop = 0;
    int32_t gap = BorderGap(nullptr, ParAt(doc, 0));
    // A pass starting further down picks up its running values from the paragraph above, whose
    // stored position must therefore already be right.
    if (first > 0) {
        TEXTPAR* prev = ParAt(doc, first - 1);
        prevBottom = prev->top + prev->height + prev->spaceAfter;
        prevLeft = prev->leftEdge;
        prevTop = prev->top;
        gap = BorderGap(prev, ParAt(doc, first));
    }
    int32_t done = 0;
    int32_t i = first;
    for (; i < n && (count == 0 || done < count); ++i, ++done) {
        TEXTPAR* par = ParAt(doc, i);
        par->leftEdge = par->leftIndent;
        // The sign of spaceBefore chooses the placement. Positive counts from the previous bottom:
        // with prevBottom 500 and no gap, 1 gives 500 and 121 gives 620. Zero leaves top as it
        // was.
        int32_t v = par->spaceBefore;
        // The gap below a bordered paragraph counts from the previous bottom.
        if (v > 0) par->top = prevBottom + v - 1 + gap;
        gap = BorderGap(par, i + 1 < n ? ParAt(doc, i + 1) : nullptr);
        // A negative leftIndent takes over the previous paragraph's resolved edge, so a series of
        // such paragraphs shares one left edge.
        if (par->leftIndent < 0) par->leftEdge = prevLeft;
        // A negative value counts up from the previous top, not its bottom: with prevTop 100, -1
        // places the paragraph level with its neighbour and -21 places it at 80.
        if (v < 0) par->top = prevTop + v + 1;
        prevBottom = par->top + par->height + par->spaceAfter;
        prevLeft = par->leftEdge;
        prevTop = par->top;
    }
    // After a pass that stopped early this is the height down to the last paragraph placed; a full
    // pass sets it for the whole document.
    doc->docHeight = prevBottom + gap;
    // The first paragraph waiting for its top is placed when this pass
    // passed over it; a pass that stopped early leaves the rest waiting.
    if (doc->firstDirtyTop >= first && doc->firstDirtyTop < i)
        doc->firstDirtyTop = i < n ? i : kNoParagraph;
    // Page breaks are rebuilt only by a full pass, starting one paragraph before the first one
    // placed.
    if (count == 0) RecalcPageBreaks(doc, first > 0 ? first - 1 : 0);

    CQLT32Ctrl* control = doc->control;
    CONTROLDATA* data = GetControlData(control);
    if (data && (data->changeEventMask & kResizeRequestBit) && doc->docHeight != doc->reportedHeight)
        RequestResize(control);
}

// ---- tagged blocks

int TEXTCTX::GetPTagBlockRect(int32_t lowTag, int32_t highTag, int32_t page, int32_t* top, int32_t* bottom) {
    TEXT* doc = text;
    if (!doc || page < 0 || page >= doc->pageList.count) return 0;
    const PAGEENTRY* pages = doc->pageList.At<PAGEENTRY>(0);
    const PAGEENTRY& pg = pages[page];
    int32_t firstPar = std::clamp(pg.startPar, 0, doc->parCount);
    int32_t endPar = page + 1 < doc->pageList.count ? pages[page + 1].startPar : doc->parCount;
    // The paragraph that starts the next page is included, because its first lines may still stand
    // on this one.
    endPar = std::min(endPar + 1, doc->parCount);
    int32_t pageTop = page > 0 ? pages[page - 1].endY : 0;
    int32_t limit = DocPageHeight(doc) + (page == 0 ? FirstPageExtra(doc) : pg.skip);
    int32_t skip = page > 0 ? pg.skip : 0;

    int32_t p = firstPar;
    while (p < endPar && !TagInRange(ParAt(doc, p), lowTag, highTag)) ++p;
    if (p >= endPar) return 0;
    // Results are relative to the page. The page's first paragraph counts as starting at 0, since
    // its own top may lie on an earlier page.
    int32_t rectTop = p == firstPar ? 0 : ParAt(doc, p)->top - pageTop - skip;
    int32_t y = rectTop;
    for (; p < endPar && TagInRange(ParAt(doc, p), lowTag, highTag); ++p) {
        TEXTPAR* par = ParAt(doc, p);
        // Line records are read below, so the layout has to be brought up to date first.
        PARITER it{doc, p, par};
        EnsureLayout(&it);
        bool pageFirst = p == firstPar;
        y = pageFirst ? 0 : par->top - pageTop - skip;
        // A paragraph continued from the previous page is measured from the line that opens this
        // page; its earlier lines are left out.
        int line = pageFirst ? std::max(pg.startLine, 0) : 0;
        int lineCount = par->lines.count;
        const TEXTLINE* lines = par->lines.At<TEXTLINE>(0);
        if (lineCount == 0) {
            // A paragraph without line records stands as one line of its height.
            if (y + par->height <= limit) y += par->height;
            continue;
        }
        // A page-break mark on the page's opening line adds no height here.
        if (pageFirst && line < lineCount && lines[line].pageBreak) ++line;
        for (; line < lineCount && y + lines[line].height <= limit; ++line) {
            if (lines[line].pageBreak && !(pageFirst && line == pg.startLine)) {
                *bottom = rectTop;
                *top = limit;
                return 1;
            }
            y += lines[line].height;
        }
    }
    *top = rectTop;
    *bottom = y;
    return 1;
}

// Selects from the first paragraph tagged firstTag through the next run tagged lastTag. Returns 0
// when either tag is not found; if only lastTag is missing, the caret has already moved to the
// block's start.
int TEXTCTX::SelectPTagBlock(int32_t firstTag, int32_t lastTag) {
    TEXT* doc = text;
    if (!doc) return 0;
    int32_t p = 0;
    while (p < doc->parCount && ParAt(doc, p)->parTag != firstTag) ++p;
    if (p >= doc->parCount) return 0;
    // The caret goes to the block's first paragraph with nothing selected.
    TEXTPOS at{p, 0, nullptr};
    doc->selStart = doc->selEnd = doc->anchor = doc->cursor = at;
    // No paragraph has index -1, so the remembered caret position matches none.
    doc->lastCaretPos.par = -1;
    // The search starts at p itself, so equal first and last tags select a single run.
    int32_t q = p;
    while (q < doc->parCount && ParAt(doc, q)->parTag != lastTag) ++q;
    if (q >= doc->parCount) {
        InvalidateAll();
        return 0;
    }
    while (q < doc->parCount && ParAt(doc, q)->parTag == lastTag) ++q;
    // The selection ends at the start of the paragraph after the run, which takes in the whole
    // last paragraph. For tags 1, 1, 2, 2, 3, a call with 1 and 2 runs from paragraph 0 to the
    // start of paragraph 4.
    doc->selEnd = TEXTPOS{q, 0, nullptr};
    InvalidateAll();
    return 1;
}
