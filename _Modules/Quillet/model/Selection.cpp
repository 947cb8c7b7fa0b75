// Selection paragraph properties and linear offsets.
#include "model/Selection.h"

#include "layout/Caret.h"
#include "model/Text.h"
#include "shell/TextCtx.h"

#include <algorithm>

namespace {

// Paragraph index range of the selection, the end clamped first; false for
// a document without paragraphs.
bool SelectedParRange(TEXT* doc, int32_t* first, int32_t* last) {
    if (doc->parCount <= 0) return false;
    // This writes the clamped end back into the document, so even a plain getter can change
    // selEnd.
    ClampTextPos(doc, &doc->selEnd);
    *first = std::clamp(doc->selStart.par, 0, doc->parCount - 1);
    *last = std::clamp(doc->selEnd.par, 0, doc->parCount - 1);
    return true;
}

// The value every selected paragraph shares, else -4096; 0 without
// paragraphs.
template <class Read>
int32_t CommonSelValue(TEXT* doc, Read read) {
    int32_t first, last;
    if (!SelectedParRange(doc, &first, &last)) return 0;
    int32_t result = kNotGiven;
    bool seen = false;
    // One differing paragraph settles the answer, so the loop stops there. If ParAt yields no
    // paragraph in the whole range, the result stays kNotGiven.
    for (int32_t p = first; p <= last; ++p) {
        const TEXTPAR* par = ParAt(doc, p);
        if (!par) continue;
        int32_t v = read(*par);
        if (!seen) {
            result = v;
            seen = true;
        } else if (v != result) {
            return kNotGiven;
        }
    }
    return result;
}

}  // namespace

int32_t GetSelAlignment(TEXT* doc) {
    return CommonSelValue(doc, [](const TEXTPAR& p) { return p.Align(); });
}

int32_t GetSelLeftIndent(TEXT* doc) {
    return CommonSelValue(doc, [](const TEXTPAR& p) {
        // A negative first indent is subtracted, which moves the body to the right: a left edge of
        // 500 with a first indent of -200 gives 700.
        return p.firstIndent < 0 ? p.leftEdge - p.firstIndent : p.leftEdge;
    });
}

int32_t GetSelRightIndent(TEXT* doc) {
    int32_t width = doc->docWidth;
    // What remains of the document width to the right of the text: 9000 wide, left edge 1000 and
    // text width 7000 give 1000.
    return CommonSelValue(doc, [width](const TEXTPAR& p) { return width - p.leftEdge - p.textWidth; });
}

int32_t GetSelSpaceBefore(TEXT* doc) {
    int32_t v = CommonSelValue(doc, [](const TEXTPAR& p) { return p.spaceBefore; });
    // The stored value is the space plus 1; a mixed selection stays -4096.
    return (v == kNotGiven || doc->parCount <= 0) ? v : v - 1;
}

int32_t GetSelTabStep(TEXT* doc) {
    return CommonSelValue(doc, [](const TEXTPAR& p) { return p.tabStep; });
}

int32_t GetSelSpaceAfter(TEXT* doc) {
    return CommonSelValue(doc, [](const TEXTPAR& p) { return p.spaceAfter; });
}

int32_t GetSelLineSpacing(TEXT* doc) {
    return CommonSelValue(doc, [](const TEXTPAR& p) { return p.lineSpacing; });
}

int32_t GetSelFirstIndent(TEXT* doc) {
    return CommonSelValue(doc, [](const TEXTPAR& p) { return p.firstIndent; });
}

int32_t GetSelBorders(TEXT* doc) {
    // The mask is applied before the comparison, so paragraphs that differ only in the dropped
    // bits still count as having the same borders.
    return CommonSelValue(doc, [](const TEXTPAR& p) { return p.borders & 0x7FFFFF0F; });
}

int32_t GetSelTabCount(TEXT* doc) {
    int32_t first, last;
    if (!SelectedParRange(doc, &first, &last)) return 0;
    int32_t most = 0;
    for (int32_t p = first; p <= last; ++p)
        if (TEXTPAR* par = ParAt(doc, p)) most = std::max(most, par->TabCount());
    return most;
}

int32_t GetSelTabPosition(TEXT* doc, int32_t n) {
    int32_t first, last;
    if (!SelectedParRange(doc, &first, &last)) return kNotGiven;
    int32_t result = kNotGiven;
    for (int32_t p = first; p <= last; ++p) {
        TEXTPAR* par = ParAt(doc, p);
        if (!par) continue;
        // Zero or less means that the paragraph has no tab n. Skipping it here, before the
        // comparison, keeps it from making the selection look mixed.
        int32_t v = par->TabPosition(n);
        if (v <= 0) continue;  // no tab n here
        if (result == kNotGiven) result = v;
        else if (v != result) return kNotGiven;
    }
    return result;
}

int32_t TEXTCTX::GetSelTabAlignment(int32_t n) {
    int32_t first, last;
    if (!text || !SelectedParRange(text, &first, &last)) return kNotGiven;
    int32_t result = kNotGiven;
    bool found = false;
    for (int32_t p = first; p <= last; ++p) {
        TEXTPAR* par = ParAt(text, p);
        if (!par) continue;
        int32_t v = par->TabAlignment(n);
        if (!found) {
            if (v < 0) continue;  // paragraphs without tab n are passed over until one has it
            result = v;
            found = true;
        } else if (v != result) {
            // From then on a paragraph without tab n counts as different.
            return kNotGiven;
        }
    }
    return found ? result : kNotGiven;
}

// Works on the document's own selection and shortens its offsets to the paragraph lengths on the
// way. From offset 3 of a 10-character paragraph, across one of 5, to offset 4 of the next: 10 - 3
// + 2 = 9, plus 5 + 2, plus 4, is 20.
int32_t GetSelLength(TEXT* doc) {
    if (doc->parCount <= 0) return 0;
    ClampTextPos(doc, &doc->selEnd);
    // The test has to follow the clamping, so that an end given beyond the document compares equal
    // to a start at the document's end.
    if (TextPosEqual(doc->selStart, doc->selEnd)) return 0;
    int32_t startPar = std::max(doc->selStart.par, 0);
    int32_t length = 0;
    for (int32_t p = startPar; p < doc->parCount; ++p) {
        TEXTPAR* par = ParAt(doc, p);
        if (!par) break;
        int32_t count = par->charCount;
        if (p == doc->selEnd.par) {
            if (doc->selEnd.chr > count) doc->selEnd.chr = count;
            if (p == startPar) {
                if (doc->selStart.chr > count) doc->selStart.chr = count;
                return doc->selEnd.chr - doc->selStart.chr;
            }
            return length + doc->selEnd.chr;
        }
        if (p == startPar) {
            if (doc->selStart.chr > count) doc->selStart.chr = count;
            length += count - doc->selStart.chr + 2;
        } else {
            length += count + 2;
        }
    }
    return length;
}

int32_t LengthBetween(TEXT* doc, int32_t p1, int32_t c1, int32_t p2, int32_t c2) {
    // GetSelLength measures the document's selection and may clamp it, so the selection is
    // borrowed for the two positions and both ends are put back afterwards.
    TEXTPOS savedStart = doc->selStart, savedEnd = doc->selEnd;
    doc->selStart = TEXTPOS{p1, c1, nullptr};
    doc->selEnd = TEXTPOS{p2, c2, nullptr};
    int32_t length = GetSelLength(doc);
    doc->selStart = savedStart;
    doc->selEnd = savedEnd;
    return length;
}

void AdvancePosition(TEXT* doc, int32_t p, int32_t c, int32_t n, int32_t* outPar, int32_t* outChr) {
    // Without a distance to go the position comes back exactly as given, not clamped to the
    // document.
    if (n <= 0 || doc->parCount <= 0) {
        *outPar = p;
        *outChr = c;
        return;
    }
    int32_t q = std::clamp(p, 0, doc->parCount - 1);
    // From offset 3 in a paragraph of 5 characters, 6 further makes r 9; taking off 5 + 2 leaves
    // offset 2 of the next paragraph.
    int32_t r = c + n;
    for (;; ++q) {
        TEXTPAR* par = ParAt(doc, q);
        int32_t count = par ? par->charCount : 0;
        // The last paragraph takes whatever distance is left, clamped to its length, so a distance
        // too long ends at the document's end. A target between the two characters of a break
        // makes r -1 in the next paragraph, which becomes 0.
        if (count >= r || q >= doc->parCount - 1) {
            *outPar = q;
            *outChr = std::clamp(r, 0, count);
            return;
        }
        r -= count + 2;
    }
}
