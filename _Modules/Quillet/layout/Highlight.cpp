// The selection highlight: the selection is shown by inverting its
// rectangles in the window, so the same operation draws the highlight and,
// applied again, removes it.  Nothing of it is stored but the last span,
// to which the next one snaps.
#include "layout/Caret.h"
#include "layout/HitTest.h"
#include "layout/Line.h"
#include "layout/SegmentWalk.h"
#include "layout/Units.h"
#include "model/Text.h"
#include "shell/TextCtx.h"

#include <algorithm>
#include <cstdlib>

// Inverts one rectangle, with left, right and limit all shifted by xOff first. The right edge is
// cut at limit, and a span left empty by that draws nothing.
void TEXTCTX::InvertSpan(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t limit, int32_t xOff) {
    TEXT* doc = text;
    if (!doc || doc->writeProtect > 0 || !hdc) return;
    right -= xOff;
    limit -= xOff;
    right = std::min(right, limit);
    left -= xOff;
    if (left >= right) return;
    // Document units on a device context that carries the editing scale's
    // mapping: the rectangle is inverted as it stands at every scale.
    HBRUSH brush = CreateSolidBrush(doc->selectionColour);
    HGDIOBJ previous = SelectObject(hdc, brush);
    // The two blits together give NOT(pixel XOR brush), which undoes itself when repeated. A white
    // pixel FF under a brush value C0 becomes 00, then C0; the next pass makes it 3F, then FF
    // again.
    PatBlt(hdc, left, top, right - left, bottom - top, DSTINVERT);
    PatBlt(hdc, left, top, right - left, bottom - top, PATINVERT);
    // The brush must be out of the device context before it can be deleted.
    SelectObject(hdc, previous);
    DeleteObject(brush);
}

// Inverts the characters from fromChar up to toChar, line by line. Returns 1 when the paragraph
// was handled or drawing is held back, and 0 when the range is empty or cannot be laid out.
int TEXTCTX::InvertSelectionInParagraph(int32_t parIndex, int32_t fromChar, int32_t toChar) {
    TEXT* doc = text;
    if (!doc) return 0;
    if (doc->redrawSuppressed) return 1;
    // The caret must be off the screen before the pixels under it change; it is not shown again
    // here.
    HideCaretCounted();
    const int32_t centring = GetCenteringOffset();
    if (doc->writeProtect == 2) return 1;
    if (fromChar >= toChar) return 0;
    PARITER it{};
    it.Init(doc, parIndex);
    TEXTPAR* par = it.Par();
    if (!par) return 0;
    const int32_t limit = par->leftEdge + par->textWidth;
    if (!par->text || par->charCount == 0) {
        const int32_t caretWidth = doc->caret.width;
        // An empty paragraph still shows as selected, by a bar one caret wide over its full
        // height.
        const int32_t x = EmptyLineStart(par, caretWidth);
        InvertSpan(x, par->top + centring - yOffset, x + caretWidth, par->top + par->height + centring - yOffset,
                   limit, xOffset);
        return 1;
    }
    if (par->charCount < fromChar || !EnsureLayout(&it)) return 0;
    // A toChar past the text, such as kParEnd, means the paragraph end is selected too. With 5
    // characters it is cut to 6 and the last line is inverted to its right limit, while a toChar
    // of 5 stops at the text.
    const bool throughEnd = toChar > par->charCount;
    toChar = std::min(toChar, par->charCount + 1);
    const int32_t lineCount = par->lines.count;
    const int32_t tolerance = PixelsToTwipsX(1);
    LINEPLACE place;
    place.top = par->top;
    for (; place.index < lineCount; place = NextLinePlace(par, place)) {
        const TEXTLINE* line = par->lines.At<TEXTLINE>(static_cast<unsigned>(place.index));
        // A line is passed over when the next one starts at or before fromChar. The loop step
        // still runs for it, since each place is derived from the one before.
        const bool lastLine = place.index == lineCount - 1;
        if (!lastLine && par->lines.At<TEXTLINE>(static_cast<unsigned>(place.index + 1))->firstChar <= fromChar)
            continue;
        if (line->firstChar >= toChar) break;
        const int32_t top = place.top + centring - yOffset;
        const int32_t bottom = place.top + line->height + centring - yOffset;
        const LINESTART start = AlignedLineStart(par, place.index);
        const int32_t rightLimit = std::max(start.x + line->widthRef, limit) + line->trailSpace;

        int32_t x1 = 0, x2 = 0;
        bool have1 = false, have2 = false;
        const int32_t cuts[2] = {fromChar, toChar};
        // The first segment starting at or after a boundary gives its x. A selection that began on
        // an earlier line therefore starts at this line's first segment, without slant. Once
        // toChar is found fromChar has been found too, so the walk can stop and endX is not
        // needed.
        const int32_t endX = WalkLineSegments(this, par, place, cuts, 2, [&](const SEGMENT& s) {
            auto slant = [&](int32_t c) {
                return s.chunk->Kind() == kChunkObject ? 0 : ItalicOffsetAt(this, par, c);
            };
            if (!have1 && s.start >= fromChar) {
                have1 = true;
                x1 = s.x + (s.start == fromChar ? slant(fromChar) : 0);
            }
            if (!have2 && s.start >= toChar) {
                have2 = true;
                x2 = s.x + (s.start == toChar ? slant(toChar) : 0);
                return false;
            }
            return true;
        });
        // A character that falls at the line's end gets its slant there too.
        const TEXTLINE* nextLine = lastLine ? nullptr : par->lines.At<TEXTLINE>(static_cast<unsigned>(place.index + 1));
        const int32_t lineEnd = nextLine ? nextLine->firstChar : par->charCount;
        auto atEnd = [&](int32_t c) { return endX + (c == lineEnd ? ItalicOffsetAt(this, par, c) : 0); };
        if (!have1) x1 = atEnd(fromChar);
        // A toChar beyond this line finds no segment, so the span runs to the line's end.
        if (!have2) x2 = atEnd(toChar);
        if (lastLine && (throughEnd || fromChar == par->charCount)) x2 = rightLimit;

        // Edges within one pixel of the last span's edges take their exact value, so that
        // adjoining spans neither leave a gap nor invert a strip twice. With a tolerance of 15, a
        // left edge of 1450 next to a last right edge of 1440 becomes 1440.
        auto snaps = [&](int32_t a, int32_t b) { return std::abs(a - b) <= tolerance; };
        if (snaps(x1, doc->lastInvertLeft)) x1 = doc->lastInvertLeft;
        if (snaps(x2, doc->lastInvertRight)) x2 = doc->lastInvertRight;
        if (snaps(x1, doc->lastInvertRight)) x1 = doc->lastInvertRight;
        if (snaps(x2, doc->lastInvertLeft)) x2 = doc->lastInvertLeft;
        InvertSpan(x1, top, x2, bottom, rightLimit, xOffset);
        doc->lastInvertLeft = x1;
        doc->lastInvertRight = x2;
    }
    return 1;
}

// Inverts everything between two positions, which must be in document order. It toggles, so a
// second call with the same range takes the highlight away. A device context acquired here stays
// with the call context.
int TEXTCTX::RedrawRange(const TEXTPOS* start, const TEXTPOS* end) {
    TEXT* doc = text;
    if (!doc || !start || !end) return 0;
    if (doc->writeProtect == 2 || doc->redrawSuppressed) return 1;
    if (doc->parCount <= 0) return 0;
    if (!hdc && hwnd) AcquireDC();
    int32_t startPar = start->par, startChar = start->chr;
    if (startPar == end->par) return InvertSelectionInParagraph(startPar, startChar, end->chr), 1;
    // Long ranges skip the paragraphs above the view. From paragraph 2 to 50 with 30 the first
    // visible, work starts at 30, character 0; a range ending above the view needs no drawing.
    if (end->par - startPar > 10) {
        const int32_t firstVisible = FindParAtY(doc, doc->vScroll);
        if (end->par < firstVisible) return 1;
        if (startPar < firstVisible) {
            startPar = firstVisible;
            startChar = 0;
        }
    }
    InvertSelectionInParagraph(startPar, startChar, kParEnd);
    const int32_t viewBottom = doc->vScroll + PixelsToTwipsY(doc->clientHeight);
    for (int32_t p = startPar + 1; p < end->par; ++p) {
        InvertSelectionInParagraph(p, 0, kParEnd);
        const TEXTPAR* par = ParAt(doc, p);
        // The paragraph that crosses this limit has already been inverted; those after it lie
        // below the window.
        if (par && par->top > viewBottom) return 1;
    }
    if (end->par > startPar) InvertSelectionInParagraph(end->par, 0, end->chr);
    return 1;
}
