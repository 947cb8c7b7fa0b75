/*
 * Works out where the caret stands for a character position, which font, colour and tags apply
 * there, and the line and page numbers, and stores the results in the document. UpdateCursorState
 * limits the position, has the paragraph laid out, finds the line and walks its segments for x,
 * then reads the run arrays. The page lookup comes last because it uses the caret's new y.
 * CopyCursorState lets a caller keep the caret or the formats across such an update.
 */
#include "layout/CursorState.h"

#include "layout/Line.h"
#include "layout/PageBreaks.h"
#include "layout/RunFonts.h"
#include "layout/SegmentWalk.h"
#include "layout/Units.h"
#include "model/Fonts.h"
#include "model/Text.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

namespace {

const TEXTRUN* CursorRunAt(const DYNARR* runs, int32_t i) {
    if (i < 0 || i >= runs->count) return nullptr;
    return runs->At<TEXTRUN>(static_cast<unsigned>(i));
}

int CursorRunIsSymbol(const TEXT* doc, const TEXTRUN* run) {
    return run ? IsSymbolFont(FontRecordOf(doc, run->value)) : 0;
}

// The values of one run array at character c: the run in force (the first
// run ending after c) and the run before it when c is exactly its end.
struct RUNSAT {
    const TEXTRUN* inForce = nullptr;
    const TEXTRUN* before = nullptr;
};

// With runs ending at 5 and 32000, character 5 gives the second run as inForce and the first as
// before; character 3 gives the first run and no before.
RUNSAT CursorRunsAt(const DYNARR* runs, int32_t c) {
    RUNSAT at;
    if (runs->count <= 0) return at;
    int32_t i = RunIndexAt(runs, c);
    at.inForce = CursorRunAt(runs, i);
    const TEXTRUN* previous = CursorRunAt(runs, i - 1);
    if (c > 0 && previous && previous->end == c) at.before = previous;
    return at;
}

int32_t CursorRunValue(const TEXTRUN* run) { return run ? run->value : 0; }

}  // namespace

// Tries run r of paragraph d (a negative r means its last run) and returns a font value, or -1. If
// that run is a symbol font, a paragraph with text offers one neighbouring run and no more. An
// empty one passes the search on: s below 0 to earlier paragraphs, above 0 to later ones, and 0 to
// earlier ones first.
int32_t FindNonSymbolFont(TEXT* doc, int32_t d, int32_t r, int32_t s) {
    const TEXTPAR* par = ParAt(doc, d);
    if (!par) return -1;
    const DYNARR* runs = &par->fontRuns;
    if (r < 0) r = runs->count - 1;
    const TEXTRUN* run = CursorRunAt(runs, r);
    if (run && !CursorRunIsSymbol(doc, run)) return run->value;
    if (par->text && par->charCount > 0) {
        int32_t next;
        if (r <= 0 || s > 0) {
            next = r + 1;
            if (next >= runs->count || s < 0) return -1;
        } else {
            next = r - 1;
        }
        const TEXTRUN* step = CursorRunAt(runs, next);
        return step && !CursorRunIsSymbol(doc, step) ? step->value : -1;
    }
    int32_t found = -1;
    // The recursive calls pass -1 or 1, which keeps the search going one way, so it ends at the
    // document's edge at the latest.
    if (d > 0 && s <= 0) found = FindNonSymbolFont(doc, d - 1, -1, -1);
    if (found < 0 && d + 1 < doc->parCount && s >= 0) found = FindNonSymbolFont(doc, d + 1, 0, 1);
    return found;
}

// A nonzero flag copies from the document to the records, zero copies back; either record may be
// null. cursorHTag and cursorNTag are not part of the copy.
void CopyCursorState(TEXT* doc, int flag, CARETREC* caret, CURSORFORMAT* format) {
    if (!doc) return;
    if (flag) {
        if (caret) *caret = doc->caret;
        if (format) {
            format->fontIndex = doc->cachedFontIndex;
            format->colour = doc->newColour;
            format->hTag = doc->newHTag;
            format->hTagPrev = doc->savedHTag;
            format->nTag = doc->newNTag;
            format->nTagPrev = doc->savedNTag;
            format->parTag = doc->defaultParTag;
        }
    } else {
        if (caret) doc->caret = *caret;
        if (format) {
            doc->cachedFontIndex = format->fontIndex;
            doc->newColour = format->colour;
            doc->newHTag = format->hTag;
            doc->savedHTag = format->hTagPrev;
            doc->newNTag = format->nTag;
            doc->savedNTag = format->nTagPrev;
            doc->defaultParTag = format->parTag;
        }
    }
}

void TEXTCTX::UpdateCursorStateAt(const TEXTPOS* pos, int keepPrecedingFont) {
    if (pos) UpdateCursorState(pos->par, pos->chr, keepPrecedingFont);
}

void TEXTCTX::UpdateCursorState(int32_t parIndex, int32_t c, int keepPrecedingFont) {
    TEXT* doc = text;
    if (!doc) return;
    CARETREC& caret = doc->caret;
    if (doc->parCount <= 0 || !ParAt(doc, 0)) {
        doc->parCount = 0;
        caret.x = caret.y = 0;
        const FONTREC* first = FontRecordOf(doc, 0);
        caret.height = TwipsToPixelsY(first ? first->displayHeight : 0);
        doc->cursorLine = doc->cursorPage = doc->cursorPageLine = 0;
        doc->cachedFontIndex = 0;
        doc->newColour = 0;
        doc->cursorHTag = doc->newHTag = doc->cursorNTag = doc->newNTag = 0;
        doc->defaultParTag = 0;
        g_cursorChar = -1;
        return;
    }
    if (parIndex >= doc->parCount) parIndex = doc->parCount - 1;
    if (parIndex < 0) parIndex = 0;
    PARITER it{};
    it.Init(doc, parIndex);
    TEXTPAR* par = it.Par();
    doc->defaultParTag = par->parTag;
    int32_t lineIndex = 0;

    if (!par->text || !EnsureLayout(&it)) {
        g_cursorChar = -1;
    } else {
        if (c < 0) c = 0;
        if (c > par->charCount) c = par->charCount;
        int32_t valuesAt = c;
        if (par->lines.count <= 0) {
            caret.x = EmptyLineStart(par, 0);
            caret.y = par->top;
            caret.height = TwipsToPixelsY(par->height);
            valuesAt = 0;
            g_cursorChar = -1;
        } else {
            LINEPLACE place = LineOfChar(par, c);
            lineIndex = place.index;
            const TEXTLINE* line = par->lines.At<TEXTLINE>(static_cast<unsigned>(place.index));
            caret.y = place.top;
            caret.height = TwipsToPixelsY(line->height);
            if (par->charCount == 0) {
                caret.x = EmptyLineStart(par, 0);
                valuesAt = line->firstChar;
                g_cursorChar = -1;
            } else {
                // The caret stands where the first segment beginning at the
                // cursor starts; a segment holding the cursor is cut there.
                bool reached = false;
                int32_t atX = 0;
                bool atObject = false;
                int32_t endX = WalkLineSegments(this, par, place, &c, 1, [&](const SEGMENT& s) {
                    if (s.start != c) return true;
                    reached = true;
                    atX = s.x;
                    atObject = s.chunk->Kind() == kChunkObject;
                    return false;
                });
                if (reached) {
                    caret.x = atX + (atObject ? 0 : ItalicOffsetAt(this, par, c));
                } else {
                    // At the line's end: the slant of the last run's font
                    // over the line's height.
                    const FONTREC* rec =
                        RunFontRecord(doc, CursorRunAt(&par->fontRuns, RunIndexAt(&par->fontRuns, c > 0 ? c - 1 : 0)));
                    int32_t slant = 0;
                    // With ascent 200, descent 50 and overhang 25 the slant is 50 * 25 / 250 = 5;
                    // the test keeps the divisor from being 0.
                    if (rec && line->ascent + rec->displayDescent != 0)
                        slant = rec->displayDescent * rec->displayOverhang / (line->ascent + rec->displayDescent);
                    caret.x = endX + slant;
                }
                // The unsigned cast keeps bytes above 127 positive, so none can be taken for -1,
                // which stands for no character.
                g_cursorChar = c < par->charCount ? static_cast<unsigned char>(par->text[c]) : -1;
            }
        }

        // The values at the cursor.
        const int32_t at = valuesAt;
        RUNSAT font = CursorRunsAt(&par->fontRuns, at);
        const TEXTRUN* firstFont = CursorRunAt(&par->fontRuns, 0);
        int32_t fontIndex = CursorRunValue(font.inForce);
        bool fontTookInForceAtBoundary = false;
        if (at == 0) {
            fontIndex = CursorRunValue(firstFont);
            // At character 0 there is no run before, so a bullet or symbol font gives way to a
            // font found further on; when none is found the first run's font stays.
            if (!keepPrecedingFont && (ParIsBulleted(parIndex) || CursorRunIsSymbol(doc, firstFont))) {
                int32_t other = FindNonSymbolFont(doc, parIndex, 0, 1);
                if (other >= 0) fontIndex = other;
            }
        } else if (font.before) {
            // Between two runs the earlier one's font wins, except when it is a symbol font and
            // the next one isn't: after a symbol run ending at 3, a cursor at 3 takes the font of
            // the following text.
            if (!keepPrecedingFont && CursorRunIsSymbol(doc, font.before) && !CursorRunIsSymbol(doc, font.inForce)) {
                fontIndex = CursorRunValue(font.inForce);
                fontTookInForceAtBoundary = true;
            } else {
                fontIndex = font.before->value;
            }
        }
        doc->cachedFontIndex = fontIndex;

        RUNSAT colour = CursorRunsAt(&par->colourRuns, at);
        // When the font came from the following run, the colour does too, so the pair isn't mixed
        // from both sides of the boundary.
        const bool sameBoundary = fontTookInForceAtBoundary && colour.before;
        doc->newColour = CursorRunValue(colour.before && !sameBoundary ? colour.before : colour.inForce);
        RUNSAT hTag = CursorRunsAt(&par->hTagRuns, at);
        // On a boundary the two fields differ: with value 0 ending at 4 and 7 after it, a cursor
        // at 4 gets cursorHTag 0 and newHTag 7. The nTag pair works the same way.
        doc->cursorHTag = CursorRunValue(hTag.before ? hTag.before : hTag.inForce);
        doc->newHTag = CursorRunValue(hTag.inForce);
        RUNSAT nTag = CursorRunsAt(&par->nTagRuns, at);
        doc->cursorNTag = CursorRunValue(nTag.before ? nTag.before : nTag.inForce);
        doc->newNTag = CursorRunValue(nTag.inForce);
    }

    // The numbers.
    doc->cursorLine = par->docLine + lineIndex;
    const int32_t page = PageAtY(doc, caret.y);
    doc->cursorPage = page;
    const PAGEENTRY* entry =
        page >= 0 && page < doc->pageList.count ? doc->pageList.At<PAGEENTRY>(static_cast<unsigned>(page)) : nullptr;
    if (entry && entry->startPar == parIndex)
        doc->cursorPageLine = lineIndex - entry->startLine;
    else
        doc->cursorPageLine = par->pageLine + lineIndex;
}
