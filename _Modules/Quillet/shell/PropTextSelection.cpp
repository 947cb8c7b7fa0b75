// The selection numbers of the property engine: the settings block's
// selection cache, the setters that change the selection through it, and
// the cursor moves by page and line number.
//
// A setter copies the document's selection into the cache, changes the
// cached start or end, and ends with the common tail that moves the cursor
// to the cached positions, so that caret, highlight and view follow.
#include "layout/PageBreaks.h"
#include "model/Selection.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/TextCtx.h"

#include <algorithm>
#include <climits>

namespace {

// A cursor move of the selection numbers: the caret placed and scrolled
// into view, so that the view follows the cursor the host moved.
void MoveCursorInView(TEXTCTX* ctx, int32_t par, int32_t chr, int32_t mode) { ctx->SetCursor(par, chr, mode, 1, 1); }

}  // namespace

int32_t TEXTCTX::ComparePositions(int32_t p1, int32_t c1, int32_t p2, int32_t c2) {
    // The difference of two numbers far apart is held to 32 bits.
    const int64_t d = p1 != p2 ? static_cast<int64_t>(p1) - p2 : static_cast<int64_t>(c1) - c2;
    return static_cast<int32_t>(std::clamp<int64_t>(d, INT32_MIN, INT32_MAX));
}

void TEXTCTX::SyncSelectionCache() {
    if (!data || !text) return;
    const bool empty = TextPosEqual(text->selStart, text->selEnd);
    data->selMode = empty ? 0 : -1;
    data->selStartPar = text->selStart.par;
    data->selStartChar = text->selStart.chr;
    data->selEndPar = empty ? text->selStart.par : text->selEnd.par;
    data->selEndChar = empty ? text->selStart.chr : text->selEnd.chr;
}

void TEXTCTX::ClearSelectionCache() {
    if (!data) return;
    data->selMode = 0;
    data->selStartPar = data->selStartChar = data->selEndPar = data->selEndChar = 0;
}

void TEXTCTX::ApplySelectionCache() {
    if (!data || !text) return;
    AcquireDC();
    MoveCursorInView(this, data->selStartPar, data->selStartChar, 0);
    if (data->selMode == -1) MoveCursorInView(this, data->selEndPar, data->selEndChar, 1);
}

int32_t TEXTCTX::SetSelectionNumber(int32_t number, int32_t value) {
    if (!text || !data) return 1;
    if (text->streamBusy) return 1;
    SyncSelectionCache();
    CONTROLDATA* d = data;
    const bool selected = d->selMode == -1;
    switch (number) {
    case 25:  // Select: the selection collapsed at its start or its end
        if (value != 0 && value != 1) return 1;
        if (value == 1) {
            d->selStartPar = d->selEndPar;
            d->selStartChar = d->selEndChar;
        }
        d->selMode = 0;
        break;
    case 26:  // CurPar
    case 27:  // CurChar
    case 74: {  // SelStart: a linear offset from the document start
        int32_t p = d->selStartPar, c = d->selStartChar;
        if (number == 26) p = value;
        else if (number == 27) c = value;
        else AdvancePosition(text, 0, 0, value, &p, &c);
        if (selected && ComparePositions(p, c, d->selEndPar, d->selEndChar) > 0) return 1;
        d->selStartPar = p;
        d->selStartChar = c;
        break;
    }
    case 31:  // SelToPar
    case 32: {  // SelToChar
        const int32_t p = number == 31 ? value : d->selEndPar;
        const int32_t c = number == 32 ? value : d->selEndChar;
        if (ComparePositions(d->selStartPar, d->selStartChar, p, c) > 0) return 1;
        d->selMode = -1;
        d->selEndPar = p;
        d->selEndChar = c;
        break;
    }
    case 67: {  // SelLength: a paragraph break counts two characters
        if (value < 0) return 0;
        int32_t p = d->selStartPar, c = d->selStartChar;
        AdvancePosition(text, p, c, value, &p, &c);
        d->selEndPar = p;
        d->selEndChar = c;
        d->selMode = ComparePositions(d->selStartPar, d->selStartChar, p, c) == 0 ? 0 : -1;
        break;
    }
    default:
        return 1;
    }
    ApplySelectionCache();
    return 0;
}

int32_t TEXTCTX::PositionCursorByNumber(int32_t number, int32_t value) {
    if (!text || !data) return 1;
    if (value < 0) value = number == 128 ? INT_MAX : 0;
    AcquireDC();
    // A selection gives way to the cursor at its start.
    if (!TextPosEqual(text->selStart, text->selEnd)) MoveCursorInView(this, text->selStart.par, text->selStart.chr, 0);
    if (text->parCount <= 0) return 0;
    TEXTPOS pos = text->cursor;
    if (number == 128)
        SeekPage(this, &pos, value);
    else if (number == 129)
        SeekPageLine(this, &pos, value);
    else
        SeekDocumentLine(this, &pos, value);
    data->selMode = 0;
    data->selStartPar = data->selEndPar = pos.par;
    data->selStartChar = data->selEndChar = pos.chr;
    ApplySelectionCache();
    return 0;
}
