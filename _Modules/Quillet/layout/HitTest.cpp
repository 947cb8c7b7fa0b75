/*
 * Turns a document point into a text position by narrowing down: a binary search finds the
 * paragraph, then walks over its lines, chunks, font runs and characters find the place. The
 * paragraph must be laid out before its lines are read, so the walk begins with EnsureLayout.
 * Horizontal positions are rebuilt from the alignment and the stored or measured widths, and one
 * pen position is carried from chunk to run to character. The centring offset for single-line
 * controls is computed here too, and the selection highlight uses the same value, so that clicks
 * and drawing agree.
 */
#include "layout/HitTest.h"

#include "layout/Chunks.h"
#include "layout/Line.h"
#include "layout/Reformat.h"
#include "layout/RunFonts.h"
#include "layout/SegmentWalk.h"
#include "layout/Units.h"
#include "model/Fonts.h"
#include "model/Text.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

// Needs paragraph tops in ascending order. With tops 0, 300, 600, 900 and y = 600 the bounds go
// from 0..3 to 1..3 to 1..1, and the answer is 1.
int32_t FindParAtY(const TEXT* doc, int32_t y) {
    if (!doc || doc->parCount <= 0) return 0;
    int32_t lo = 0, hi = doc->parCount - 1;
    auto top = [&](int32_t i) {
        const TEXTPAR* par = ParAt(doc, i);
        return par ? par->top : 0;
    };
    // Stops at two candidates, so mid differs from both bounds and each pass shrinks the range.
    while (hi - lo > 1) {
        int32_t mid = lo + (hi - lo) / 2;
        if (top(mid) < y)
            lo = mid;
        else
            hi = mid - 1;
    }
    return top(hi) < y ? hi : lo;
}

// Half the client height that a single-line control leaves free: 600 with a line of 240 gives 180.
// A line taller than the client area gives 0 and is not moved up.
int32_t TEXTCTX::GetCenteringOffset() {
    TEXT* doc = text;
    if (!doc || !doc->singleLineEdit) return 0;
    int32_t height = 0;
    const TEXTPAR* first = ParAt(doc, 0);
    if (first && first->lines.count > 0) {
        height = first->lines.At<TEXTLINE>(0)->height;
    } else {
        // Without a laid-out line the height comes from the cached font, or font 0 when none is
        // cached.
        const FONTREC* rec = FontRecordOf(doc, doc->cachedFontIndex >= 0 ? doc->cachedFontIndex : 0);
        if (rec) height = doc->refDC ? rec->refHeight : rec->displayHeight;
    }
    const int32_t client = static_cast<int32_t>(doc->clientHeight * g_twipsPerPixelY);
    const int32_t spare = client - height;
    return spare > 0 ? spare / 2 : 0;
}

// Returns 1 when the point falls on a chunk or in an empty paragraph. It returns 0 below the last
// line or right of the line's end, but pos then still holds the nearest position.
int TEXTCTX::HitTest(int32_t x, int32_t y, TEXTPOS* pos) {
    TEXT* doc = text;
    // Reset first, so that every early return leaves "no character" and "not over text".
    g_hitChar = -1;
    g_hitOverText = 0;
    if (!pos) return 0;
    pos->chunk = nullptr;
    const int32_t p = FindParAtY(doc, y);
    pos->par = p;
    pos->chr = 0;
    PARITER it{};
    it.Init(doc, p);
    TEXTPAR* par = it.Par();
    if (!par || !EnsureLayout(&it)) return 0;

    // An empty paragraph: its start.
    if (par->charCount == 0 || !par->text) return 1;

    // The line: the first whose bottom lies below y.
    const int32_t centring = GetCenteringOffset();
    const int32_t lineCount = par->lines.count;
    LINEPLACE place;
    place.top = par->top;
    const TEXTLINE* line = nullptr;
    for (; place.index < lineCount; place = NextLinePlace(par, place)) {
        const TEXTLINE* candidate = par->lines.At<TEXTLINE>(static_cast<unsigned>(place.index));
        // Only the bottom is tested, so a point above the first line still counts as on it.
        if (y < place.top + centring + candidate->height) {
            line = candidate;
            break;
        }
    }
    if (!line) {
        pos->chr = par->charCount;
        return 0;
    }
    const bool lastLine = place.index == lineCount - 1;
    const TEXTLINE* nextLine = lastLine ? nullptr : par->lines.At<TEXTLINE>(static_cast<unsigned>(place.index + 1));

    // The line's start by alignment.
    const int32_t L = par->leftEdge, W = par->textWidth, E = par->LineIndentExtra(place.index);
    const int align = par->Align();
    // With L = 100, W = 5000 and a display width of 2000, a right-aligned line starts at 3100 and
    // a centred one at 1600; both ignore the indent E.
    int32_t start;
    switch (align) {
        case 0:
        case 3: start = L + E; break;
        case 1: start = L + W - line->widthDisp; break;
        case 2: start = L + (W - line->widthDisp) / 2; break;
        default: start = L; break;
    }
    // The last line of a justified paragraph is not stretched.
    const bool justified = align == 3 && !lastLine;
    g_hitOverText = x >= start && y >= par->top && (x <= start + line->widthDisp || (justified && x <= L + W)) ? 1 : 0;

    int32_t perGap = 0, remainder = 0;
    if (justified && line->lastTabAlign != 1 && line->lastTabAlign != 2) {
        // The spare width is shared out in whole units: 100 over 7 gaps gives 14 each with 2 left
        // over, so the first two gaps get 15. A gap count of zero is taken as 1 to keep the
        // division valid.
        const int32_t extra = W - line->widthRef - E;
        const int32_t gaps = line->gapCount > 0 ? line->gapCount : 1;
        perGap = extra / gaps;
        remainder = extra % gaps;
    }

    // The chunk under x.
    const int32_t chunksOnLine = line->chunkCount > 0 ? line->chunkCount : 1;
    int32_t penX = start;
    int32_t chr = line->firstChar;
    const TEXTCHUNK* hit = nullptr;
    int32_t hitEnd = chr;
    for (int32_t k = 0; k < chunksOnLine; ++k) {
        const int32_t ci = place.firstChunk + k;
        if (ci < 0 || ci >= par->chunks.count) break;
        const TEXTCHUNK* chunk = par->chunks.At<TEXTCHUNK>(static_cast<unsigned>(ci));
        // The first chunk may have begun on an earlier line; its carried characters are not on
        // this one.
        int32_t onLine = CharsInChunk(chunk) - (k == 0 ? place.carried : 0);
        if (line->chunkCount == 0) onLine = (nextLine ? nextLine->firstChar : par->charCount) - chr;
        int32_t width;
        // A text chunk only partly on this line is measured afresh, as its own width covers all
        // its characters.
        if (chunk->Kind() == kChunkText && (line->chunkCount == 0 || (k == 0 && place.carried > 0))) {
            int32_t end = chr + onLine;
            TEXTRUN* run = par->fontRuns.count > 0
                               ? par->fontRuns.At<TEXTRUN>(static_cast<unsigned>(RunIndexAt(&par->fontRuns, chr)))
                               : nullptr;
            int16_t out = 0;
            width = MeasureRuns(par->text, chr, &end, &run, &out, kMeasureUnbounded);
        } else {
            width = ChunkDisplayWidth(doc, par, chunk);
        }
        // Only chunks ending in a space, after the last tab and before the line's last chunk, are
        // stretched.
        if (justified && (chunk->kindFlags & kChunkEndsInSpace) && k > line->lastTabChunk && k < chunksOnLine - 1) {
            width += perGap;
            if (remainder > 0) {
                width += 1;
                --remainder;
            }
        }
        if (x < penX + width) {
            hit = chunk;
            hitEnd = chr + onLine;
            break;
        }
        penX += width;
        chr += onLine;
    }
    if (!hit) {
        // Past the end of a wrapped line the position stays before its last character, since the
        // next line's first character would put it on that line.
        pos->chr = lastLine ? par->charCount : nextLine->firstChar - 1;
        return 0;
    }
    pos->chunk = const_cast<TEXTCHUNK*>(hit);

    // Other kinds, such as tabs and objects, keep the position at the chunk's first character.
    if (hit->Kind() == kChunkText || hit->Kind() == kChunkLineBreak) {
        // Run by run through the chunk's characters on this line, the
        // boundaries leaning with the italic slant of each run.
        int32_t runIndex = RunIndexAt(&par->fontRuns, chr);
        int32_t runStart = chr;
        const int32_t lineTop = place.top + centring;
        for (;;) {
            const TEXTRUN* run = runIndex >= 0 && runIndex < par->fontRuns.count
                                     ? par->fontRuns.At<TEXTRUN>(static_cast<unsigned>(runIndex))
                                     : nullptr;
            int32_t runEnd = run && run->end < hitEnd ? run->end : hitEnd;
            // A run that does not reach past runStart is taken to cover the rest of the chunk, so
            // the loop always moves on.
            if (runEnd <= runStart) runEnd = hitEnd;
            const bool lastRun = runEnd >= hitEnd;
            SelectRunFont(run);
            const FONTREC* rec = RunFontRecord(doc, run);
            const int32_t overhang = rec ? rec->displayOverhang : 0;
            const int32_t depth = line->ascent + (rec ? rec->displayDescent : 0);
            // With an overhang of 60 and a depth of 240, a point 120 below the line's top gives
            // 30. Boundaries thus lie the full overhang to the right at the top and none at the
            // full depth.
            const int32_t slant = depth != 0 ? (y - lineTop) * overhang / depth : 0;
            const int32_t runWidth = MeasureChunkText(doc, run, par, runStart, runEnd - 1);
            if (lastRun || x + slant <= penX + runWidth + overhang) {
                int32_t c = runStart;
                for (; c < runEnd; ++c) {
                    const int32_t charWidth = MeasureChunkText(doc, run, par, c, c);
                    const int32_t upTo = MeasureChunkText(doc, run, par, runStart, c);
                    // The middle of a character decides: an upright one from 1000 to 1100 gives
                    // its own position up to x = 1050 and the next one from 1051.
                    if (x + slant + charWidth / 2 <= penX + upTo + overhang) break;
                }
                chr = c;
                break;
            }
            const TEXTRUN* next = runIndex + 1 < par->fontRuns.count
                                      ? par->fontRuns.At<TEXTRUN>(static_cast<unsigned>(runIndex + 1))
                                      : nullptr;
            penX += runWidth + ItalicJoinCorrection(doc, run, next);
            runStart = runEnd;
            ++runIndex;
        }
    }
    // The cast keeps character codes above 127 positive and so distinct from -1.
    g_hitChar = chr < par->charCount ? static_cast<unsigned char>(par->text[chr]) : -1;
    // In a paragraph with a bullet gap, position 1 is moved on to 2; g_hitChar keeps the character
    // found before the move.
    if (par->bulletGap && chr == 1) chr = 2;
    pos->chr = chr;
    return 1;
}
