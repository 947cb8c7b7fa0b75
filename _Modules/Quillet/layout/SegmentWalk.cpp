/*
 * Finds the line that holds a character, works out where that line starts, and steps through its
 * segments with their x and width. A line's place is built up from the paragraph's first line,
 * because its top, first chunk and carried characters follow from the lines before it. The walk
 * takes such a place, adds the aligned start and justification, and hands each segment to a
 * callback that can stop it. Segments that cover only part of a chunk are measured in their run's
 * font, while whole chunks use the width from line breaking.
 */
#include "layout/SegmentWalk.h"

#include "layout/Line.h"
#include "layout/Reformat.h"
#include "layout/RunFonts.h"
#include "model/Fonts.h"
#include "model/Text.h"
#include "shell/TextCtx.h"

const TEXTLINE* ParLineAt(const TEXTPAR* par, int32_t i) {
    if (i < 0 || i >= par->lines.count) return nullptr;
    return par->lines.At<TEXTLINE>(static_cast<unsigned>(i));
}

const TEXTRUN* RunAtIndex(const DYNARR* runs, int32_t i) {
    if (i < 0 || i >= runs->count) return nullptr;
    return runs->At<TEXTRUN>(static_cast<unsigned>(i));
}

int32_t CharsInChunk(const TEXTCHUNK* chunk) {
    return chunk->Kind() == kChunkText ? chunk->count : 1;
}

// A line with chunkCount 0 holds only a piece of a split chunk, so the chunk index stays and
// carried grows. A 50-character chunk split after 20 and 40 characters gives carried 0, 20, 40;
// the line with its last piece counts the chunk and resets carried to 0. An index outside the
// lines returns the place unchanged, so a loop must check its own end.
LINEPLACE NextLinePlace(const TEXTPAR* par, const LINEPLACE& place) {
    LINEPLACE next = place;
    const TEXTLINE* line = ParLineAt(par, place.index);
    if (!line) return next;
    next.index = place.index + 1;
    next.top = place.top + line->height;
    if (line->chunkCount == 0) {
        const TEXTLINE* following = ParLineAt(par, place.index + 1);
        int32_t end = following ? following->firstChar : par->charCount;
        next.carried = place.carried + (end - line->firstChar);
    } else {
        next.firstChunk = place.firstChunk + line->chunkCount;
        next.carried = 0;
    }
    return next;
}

LINEPLACE LineOfChar(const TEXTPAR* par, int32_t c) {
    LINEPLACE place;
    place.top = par->top;
    const int32_t n = par->lines.count;
    while (place.index < n - 1) {
        const TEXTLINE* next = ParLineAt(par, place.index + 1);
        if (next->firstChar > c) break;
        place = NextLinePlace(par, place);
    }
    return place;
}

int32_t EmptyLineStart(const TEXTPAR* par, int32_t caretWidth) {
    switch (par->Align()) {
        case 1: return par->leftEdge + par->textWidth - caretWidth;
        case 2: return par->textWidth / 2 + par->leftEdge - caretWidth;
        default: return par->leftEdge + par->LineIndentExtra(0);
    }
}

LINESTART AlignedLineStart(const TEXTPAR* par, int32_t lineIndex) {
    LINESTART start;
    const TEXTLINE* line = ParLineAt(par, lineIndex);
    if (!line) return start;
    const int32_t L = par->leftEdge, W = par->textWidth, E = par->LineIndentExtra(lineIndex);
    const int align = par->Align();
    switch (align) {
        case 1: start.x = L + W - line->widthDisp; break;
        case 2: start.x = L + (W - line->widthDisp) / 2; break;
        default: start.x = L + E; break;
    }
    const bool lastLine = lineIndex >= par->lines.count - 1;
    // Only justified lines other than the last are stretched, and not those whose last tab has
    // alignment 1 or 2. Slack 17 over 5 gaps gives perGap 3 and remainder 2. Counting at least one
    // gap avoids a division by zero.
    if (align == 3 && !lastLine && line->lastTabAlign != 1 && line->lastTabAlign != 2) {
        const int32_t slack = W - (line->widthRef + E);
        const int32_t gaps = line->gapCount > 0 ? line->gapCount : 1;
        start.perGap = slack / gaps;
        start.remainder = slack % gaps;
    }
    return start;
}

int32_t WalkLineSegments(TEXTCTX* ctx, TEXTPAR* par, const LINEPLACE& place, const int32_t* cuts, int ncuts,
                         const std::function<bool(const SEGMENT&)>& visit) {
    return WalkLineSegmentsOn(ctx, par, place, cuts, ncuts, false, visit);
}

// The place must belong to this paragraph, since firstChunk and carried are used without being
// recomputed.
int32_t WalkLineSegmentsOn(TEXTCTX* ctx, TEXTPAR* par, const LINEPLACE& place, const int32_t* cuts, int ncuts,
                           bool printerJoins, const std::function<bool(const SEGMENT&)>& visit) {
    const TEXTLINE* line = ParLineAt(par, place.index);
    if (!line) return par->leftEdge;
    TEXT* doc = ctx->text;
    const LINESTART ls = AlignedLineStart(par, place.index);
    int32_t x = ls.x;
    int32_t remainder = ls.remainder;
    const TEXTLINE* following = ParLineAt(par, place.index + 1);
    const int32_t lineEnd = following ? following->firstChar : par->charCount;
    // A line with chunkCount 0 still shows a piece of one chunk, so the loop must run once.
    const int32_t chunksOnLine = line->chunkCount > 0 ? line->chunkCount : 1;
    int32_t pos = line->firstChar;
    int32_t fontIndex = RunIndexAt(&par->fontRuns, pos);
    // Index -1 makes the colour run null, and then colour never cuts a segment.
    int32_t colourIndex = par->colourRuns.count > 0 ? RunIndexAt(&par->colourRuns, pos) : -1;
    for (int32_t k = 0; k < chunksOnLine; ++k) {
        const int32_t ci = place.firstChunk + k;
        if (ci < 0 || ci >= par->chunks.count) break;
        const TEXTCHUNK* chunk = par->chunks.At<TEXTCHUNK>(static_cast<unsigned>(ci));
        const int32_t carried = k == 0 ? place.carried : 0;
        // For a chunk continued from an earlier line this lies before the line: pos 140 with 40
        // carried gives 100, so a 50-character chunk ends at 150.
        const int32_t chunkStart = pos - carried;
        int32_t chunkEnd = line->chunkCount == 0 ? lineEnd : chunkStart + CharsInChunk(chunk);
        const bool wholeOnLine = line->chunkCount != 0 && carried == 0;
        int32_t segStart = pos;
        while (segStart < chunkEnd) {
            const TEXTRUN* run = RunAtIndex(&par->fontRuns, fontIndex);
            const TEXTRUN* colour = RunAtIndex(&par->colourRuns, colourIndex);
            const int32_t fontEnd = run ? run->end : kParEnd;
            int32_t segEnd = chunkEnd;
            if (fontEnd < segEnd) segEnd = fontEnd;
            if (colour && colour->end < segEnd) segEnd = colour->end;
            // The cuts need no order, as each one inside the segment can only shorten it: for 5 to
            // 20, cuts 12 and 7 end it at 7, and the next one ends at 12.
            for (int i = 0; i < ncuts; ++i)
                if (cuts[i] > segStart && cuts[i] < segEnd) segEnd = cuts[i];
            if (segEnd <= segStart) segEnd = segStart + 1;  // a run array that ends early
            int32_t width;
            // An undivided chunk keeps its line breaking width; this is also how a tab gets its
            // width, which can't be measured as text.
            if (wholeOnLine && segStart == chunkStart && segEnd == chunkEnd) {
                width = ChunkDisplayWidth(doc, par, chunk);
            } else {
                ctx->SelectRunFont(run);
                width = MeasureChunkText(doc, run, par, segStart, segEnd - 1);
                const FONTREC* rec = RunFontRecord(doc, run);
                // The overhang is added once, at the chunk's last segment on the line. A font
                // change inside the chunk takes the join correction instead, and a cut by colour
                // or cuts[] adds nothing.
                if (segEnd == chunkEnd) {
                    if (rec) width += rec->displayOverhang;
                } else if (segEnd == fontEnd) {
                    const TEXTRUN* next = RunAtIndex(&par->fontRuns, fontIndex + 1);
                    width += printerJoins ? ItalicJoinCorrectionPrinter(doc, run, next)
                                          : ItalicJoinCorrection(doc, run, next);
                }
            }
            SEGMENT segment{chunk, k, segStart, segEnd, x, width, run, segEnd == chunkEnd};
            if (!visit(segment)) return x;
            x += width;
            segStart = segEnd;
            // The run advances only when its end is reached and never passes the last run.
            if (run && segEnd >= fontEnd && fontIndex + 1 < par->fontRuns.count) ++fontIndex;
            if (colour && segEnd >= colour->end && colourIndex + 1 < par->colourRuns.count) ++colourIndex;
        }
        pos = chunkEnd;
        // The gap is added after the visit, so no segment's width contains it. With perGap 3 and
        // remainder 2, the first two gaps grow by 4 and the later ones by 3.
        if ((chunk->kindFlags & kChunkEndsInSpace) && k > line->lastTabChunk) {
            x += ls.perGap;
            if (remainder > 0) {
                x += 1;
                --remainder;
            }
        }
    }
    return x;
}

int32_t ItalicOffsetAt(TEXTCTX* ctx, const TEXTPAR* par, int32_t c) {
    const int32_t i = RunIndexAt(&par->fontRuns, c);
    const FONTREC* rec = RunFontRecord(ctx->text, RunAtIndex(&par->fontRuns, i));
    if (!rec || rec->displayHeight == 0) return 0;
    // Multiplying first keeps precision: overhang 4, descent 5 and height 20 give 1, where
    // dividing first would give 0.
    return rec->displayOverhang * rec->displayDescent / rec->displayHeight;
}
