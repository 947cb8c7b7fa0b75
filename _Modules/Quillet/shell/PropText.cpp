// The selection, text, position, tag and switch numbers of the property
// engine: the write side (SetTextGroupProperty) and the read side
// (GetTextGroupProperty).  Each answers 1 for a number of this group, with
// the engine's result in *result, and 0 for any other number.
//
// The read side writes 16-bit results as 16 bits and 32-bit results as 32
// bits through the caller's pointer, texts as new strings the caller frees,
// and the indexed numbers into the value slot of the caller's record.
#include "layout/Caret.h"
#include "layout/Units.h"
#include "model/HeadFoot.h"
#include "model/Fonts.h"
#include "model/Notify.h"
#include "model/Paragraph.h"
#include "model/Selection.h"
#include "model/Tags.h"
#include "model/Text.h"
#include "model/Undo.h"
#include "shell/Clipboard.h"
#include "shell/Controls.h"
#include "shell/CtlProc.h"
#include "shell/TextCtx.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Widths outside this range are ignored by number 16: the document keeps its width and the result
// is still 0.
constexpr int32_t kMinDocWidth = 720;
constexpr int32_t kMaxDocWidth = 3200000;

// Neither writer tests the pointer, so callers must have ruled out null first. Put16 stores the
// low 16 bits and leaves the bytes after them alone, so a caller's 32-bit variable keeps its old
// upper half.
void Put16(LPARAM out, int32_t value) { *reinterpret_cast<int16_t*>(out) = static_cast<int16_t>(value); }
void Put32(LPARAM out, int32_t value) { *reinterpret_cast<int32_t*>(out) = value; }

// A new wide string of a heap text, which is freed; empty for none.
BSTR TakeHeapText(char* bytes) {
    // NewTextString makes its own copy, so the heap text can be freed right after it. The free
    // must be std::free, which also accepts the null of a missing text.
    BSTR out = TEXTCTX::NewTextString(bytes, bytes ? std::strlen(bytes) : 0);
    std::free(bytes);
    return out;
}

}  // namespace

void TEXTCTX::RepaintControl() {
    if (!hwnd) return;
    if (control && control->RunMode() == 2)
        InvalidateWithChildren(hwnd);
    else
        InvalidateRect(hwnd, nullptr, FALSE);
}

// Takes the earlier of the two layout markers, or -1 when that one lies outside the paragraphs.
// With 10 paragraphs and markers 7 and 4 it gives 4; with 10 and 12 it gives -1.
int32_t TEXTCTX::FirstPendingParagraph() const {
    if (!text) return -1;
    const int32_t first = std::min(text->firstDirtyTop, text->backgroundLayoutPar);
    return first >= 0 && first < text->parCount ? first : -1;
}

// Lays out from the first pending paragraph up to, but not including, limit, and returns how many
// succeeded. A limit that is negative or beyond the end means the whole rest. With 10 paragraphs,
// the first pending at 4 and limit 7, it lays out 4, 5 and 6, returns 3 and leaves the background
// marker at 7.
int32_t TEXTCTX::LayoutPendingParagraphs(int32_t limit) {
    TEXT* doc = text;
    if (!doc) return 0;
    const int32_t first = FirstPendingParagraph();
    if (first < 0) return 0;
    if (limit < 0 || limit > doc->parCount) limit = doc->parCount;
    int32_t count = 0;
    int32_t p = first;
    for (; p < limit; ++p) {
        PARITER it{};
        it.Init(doc, p);
        // A paragraph that fails is not counted, and p stays on it, so the background marker below
        // makes the next call start there again.
        if (!it.Par() || !EnsureLayout(&it)) break;
        ++count;
    }
    doc->backgroundLayoutPar = p < doc->parCount ? p : kNoParagraph;
    RecalcParPositions(doc, first, 0);
    RepaintControl();
    return count;
}

// The value is narrowed to v for plain numbers, but texts and records must be taken from the full
// value, since a pointer may not fit in 32 bits. A number of another group returns before *result
// is written, so the caller's result stays untouched.
int TEXTCTX::SetTextGroupProperty(int32_t number, LPARAM value, int32_t* result) {
    const int32_t v = static_cast<int32_t>(value);
    TEXT* doc = text;
    CONTROLDATA* d = data;
    int32_t r = 0;
    switch (number) {
    case 2:
        RepaintControl();
        break;
    case 15:  // WriteProtect
        if (!doc) break;
        doc->writeProtect = v;
        // Any positive value hides the caret, but 2 also skips the scroll bar update and the
        // repaint.
        if (v > 0) HideCaretCounted();
        if (v != 2) {
            UpdateScrollBars(0);
            RepaintControl();
        }
        break;
    case 16: {  // DocWidth
        if (!doc || !d || doc->streamBusy) {
            r = 1;
            break;
        }
        // A width of 0 or less asks for one fitted to the window. When the vertical bar is set or
        // shown, only 2 pixels are taken off; otherwise room for a bar is kept free. A client of
        // 600 pixels with no bar, a system bar width of 17 and a caret of 1 gives 600 - 17 - 1 - 1
        // = 581 pixels.
        int32_t width = v;
        if (width <= 0) {
            // The client area less the room of the vertical bar and the
            // caret; the client is measured in pixels, the width in twips.
            int32_t pixels = d->scrollBarV || d->vBarShown ? d->clientWidth - 2
                                                           : d->clientWidth - GetSystemMetrics(SM_CXVSCROLL) - 1;
            pixels -= std::max(doc->caret.width, 1);
            width = PixelsToTwipsX(pixels);
        }
        if (width >= kMinDocWidth && width <= kMaxDocWidth && hwnd) {
            SetDocWidth(width);
            d->docWidth = doc->docWidth;
            RepaintControl();
        }
        break;
    }
    case 20:    // ScrollHorz
    case 21: {  // ScrollVert
        if (!doc || !d || doc->streamBusy) {
            r = 1;
            break;
        }
        int32_t position = std::max(v, 0);
        if (number == 20) {
            if (position != d->hOrigin) Scroll(WM_HSCROLL, SB_THUMBPOSITION, TwipsToPixelsX(position), 1);
        } else {
            // The inner max keeps the upper bound from going negative. With a height of 5000, a
            // request for 9000 scrolls to 5000. The horizontal position has no upper bound here.
            position = std::min(position, std::max(doc->docHeight, 0));
            // The vertical position is held both in the settings block and in the document; a
            // difference in either one is enough to scroll.
            if (position != d->vPosition || position != doc->vScroll)
                Scroll(WM_VSCROLL, SB_THUMBPOSITION, TwipsToPixelsY(position), 1);
        }
        break;
    }
    case 25:
    case 26:
    case 27:
    case 31:
    case 32:
    case 67:
    case 74:
        r = SetSelectionNumber(number, v);
        break;
    case 29:
    case 30:
    case 75:
    case 136:
        // The read can run host events that replace the document and settings block or destroy the
        // control (result 10). The locals doc and d may be stale after this call and must not be
        // used again in this case.
        r = ReplaceTextByNumber(number, reinterpret_cast<const char*>(value));
        break;
    case 62:    // ScrollBarV
    case 63: {  // ScrollBarH
        if (!d || v < 0 || v > 2) {
            r = 1;
            break;
        }
        (number == 62 ? d->scrollBarV : d->scrollBarH) = v;
        // Only setting 2 shows the bar at once; 0 and 1 hide it for now. The setting and the shown
        // state are separate: with v = 1, scrollBarV becomes 1 and vBarShown 0.
        const int32_t shown = v == 2 && hwnd ? 1 : 0;
        if (hwnd) ShowScrollBar(hwnd, number == 62 ? SB_VERT : SB_HORZ, shown);
        (number == 62 ? d->vBarShown : d->hBarShown) = shown;
        break;
    }
    case 64:  // F2ON
        if (d) d->f2on = v;
        break;
    case 65:  // FormatPaste
        if (d) d->formatPaste = v;
        break;
    case 69:  // Overtype
        // Stored as -1 or 0, the automation form of true and false, so the read side can hand it
        // out unchanged.
        if (d) d->overtype = v ? -1 : 0;
        break;
    case 104:  // HTag
    case 120:  // HTagL
    case 118:  // NTag
    case 121:  // NTagL
    case 117:  // PTag
        if (!doc || doc->streamBusy || v == kNoTag) {
            r = 1;
            break;
        }
        // Each pair of numbers writes the same tag; 104 and 120, like 118 and 121, differ only
        // when read.
        if (number == 117)
            SetSelectedParagraphTag(doc, v);
        else if (number == 104 || number == 120)
            SetSelectionHTag(this, v);
        else
            SetSelectionNTag(this, v);
        break;
    case 112:  // the modified flag
        if (control) control->SetModifiedFlag(v ? TRUE : FALSE);
        break;
    case 128:
    case 129:
    case 131:
        r = PositionCursorByNumber(number, v);
        break;
    case 135:  // TextFormatted
        LayoutPendingParagraphs(v);
        break;
    case 139:  // ClipboardAction
        r = ClipboardAction(this, v);
        break;
    case 140:  // UnDoAction
        if (!doc || (v != 0 && v != 1)) {
            r = 1;
        } else if (v == 1) {
            AcquireDC();
            doc->undo.Replay(this);
        } else {
            // Open groups are closed and the nesting count zeroed before the steps are dropped, so
            // no group carries over into the emptied undo list.
            CloseUndoGroups();
            doc->undo.nesting = 0;
            doc->undo.Clear();
        }
        break;
    case 141:    // HeaderFText
    case 142: {  // FooterFText
        const auto* rec = reinterpret_cast<const INDEXEDVALUE*>(value);
        if (!doc || !rec || rec->index < 0 || rec->index >= kHeadFootSlots) {
            r = 1;
            break;
        }
        // Created on the first header or footer set, after the record has been checked. Until then
        // the pointer is null, which the read side answers with empty texts.
        if (!doc->headFoot) doc->headFoot = new HEADFOOTTEXT();
        const char* str = reinterpret_cast<const char*>(rec->value);
        if (number == 141)
            doc->headFoot->SetHeader(rec->index, str);
        else
            doc->headFoot->SetFooter(rec->index, str);
        break;
    }
    default:
        return 0;
    }
    *result = r;
    return 1;
}

int TEXTCTX::GetTextGroupProperty(int32_t number, LPARAM out, int32_t* result) {
    // This list decides which numbers belong to the group, before the pointer is looked at. A new
    // number must go both here and in the switch below: listed only here, it would report success
    // with nothing written.
    switch (number) {
    case 15: case 16: case 17: case 18: case 19: case 20: case 21: case 25: case 26: case 27: case 29:
    case 30: case 31: case 32: case 62: case 63: case 64: case 65: case 67: case 69: case 73: case 74:
    case 75: case 104: case 105: case 112: case 117: case 118: case 119: case 120: case 121: case 128:
    case 129: case 131: case 135: case 136: case 140: case 141: case 142:
        break;
    default:
        return 0;
    }
    TEXT* doc = text;
    CONTROLDATA* d = data;
    *result = 1;
    if (!out || !doc || !d) return 1;
    *result = 0;
    switch (number) {
    case 15:
        Put16(out, doc->writeProtect);
        break;
    case 16:
        d->docWidth = doc->docWidth;
        Put32(out, doc->docWidth);
        break;
    case 17:
        Put32(out, doc->docHeight);
        break;
    case 18:
        Put32(out, doc->parCount);
        break;
    case 19: {  // ClearAll
        if (doc->streamBusy) {
            *result = 1;
            break;
        }
        // Clearing is done by reading this number. The notifications and the collapse of the
        // selection come first, while the old text still exists. EnsureControlDocument may hand
        // back another document, so text and doc are both set again before the fields below are
        // reset, and the font index is carried across by hand.
        ForceAllNotifications(doc->lastNotified);
        AcquireDC();
        TEXTPOS start = doc->selStart;
        CollapseSelection(&start);
        const int32_t fontIndex = doc->cachedFontIndex;
        ClearSelectionCache();
        FreeText(doc);
        ResetDocument(0);
        if (control) text = doc = EnsureControlDocument(control);
        // The positions of the freed text mean nothing in the empty one.
        doc->selStart = doc->selEnd = doc->anchor = doc->cursor = TEXTPOS{0, 0, nullptr};
        doc->lastCaretPos.par = -1;
        doc->cachedFontIndex = fontIndex;
        doc->vScroll = doc->hScroll = 0;
        d->hOrigin = d->vPosition = 0;
        yOffset = 0;
        RepaintControl();
        Put16(out, -1);
        break;
    }
    case 20:
        Put32(out, d->hOrigin);
        break;
    case 21:
        Put32(out, d->vPosition);
        break;
    case 25:
    case 26:
    case 27:
    case 31:
    case 32:
        // The cache may lag behind the document, so it is refreshed first. An empty selection at
        // paragraph 2, character 5 reads as mode 0 with both start and end at 2 and 5.
        SyncSelectionCache();
        if (number == 25) Put16(out, d->selMode);
        else if (number == 26) Put32(out, d->selStartPar);
        else if (number == 27) Put16(out, d->selStartChar);
        else if (number == 31) Put32(out, d->selEndPar);
        else Put16(out, d->selEndChar);
        break;
    case 29:
    case 30:
    case 75:
    case 136:
        *result = ReadTextByNumber(number, reinterpret_cast<BSTR*>(out));
        break;
    case 62:
        Put16(out, d->scrollBarV);
        break;
    case 63:
        Put16(out, d->scrollBarH);
        break;
    case 64:
        Put16(out, d->f2on);
        break;
    case 65:
        Put16(out, d->formatPaste);
        break;
    case 67:
        Put32(out, GetSelLength(doc));
        break;
    case 69:
        Put16(out, d->overtype);
        break;
    case 73:
        Put32(out, LengthBetween(doc, 0, 0, kParEnd, kParEnd));
        break;
    case 74:
        Put32(out, LengthBetween(doc, 0, 0, doc->selStart.par, doc->selStart.chr));
        break;
    case 104:    // HTag
    case 118: {  // NTag
        const bool h = number == 104;
        // The tag is copied before the search moves the selection, so the host gets the tag that
        // was searched for. Numbers 120 and 121 read the same fields without moving anything.
        const int32_t tag = h ? doc->newHTag : doc->newNTag;
        // Reading the tag selects the stretch that carries it when the
        // control asks for that; otherwise the selection stays as it is.
        if (tag != kNoTag && tag != 0 && doc->tagReadSelect) {
            if (h)
                FindHTag(control, hwnd, tag, 0, 0);
            else
                FindNTag(control, hwnd, tag, 0, 0);
        }
        Put32(out, tag);
        break;
    }
    case 105:
        Put32(out, FindFreeHTag(doc));
        break;
    case 119:
        Put32(out, FindFreeNTag(doc));
        break;
    case 112:
        Put16(out, control && control->IsModified() ? -1 : 0);
        break;
    case 117:
        Put32(out, doc->defaultParTag);
        break;
    case 120:
        Put32(out, doc->newHTag);
        break;
    case 121:
        Put32(out, doc->newNTag);
        break;
    case 128:
        Put16(out, doc->cursorPage);
        break;
    case 129:
        Put32(out, doc->cursorPageLine);
        break;
    case 131:
        Put32(out, doc->cursorLine);
        break;
    case 135:
        Put32(out, FirstPendingParagraph());
        break;
    case 140:
        Put16(out, doc->undo.CanUndo());
        break;
    case 141:
    case 142: {
        auto* rec = reinterpret_cast<INDEXEDVALUE*>(out);
        // The fifth text (index 4) is set but not read here.
        if (rec->index < 0 || rec->index > 3) {
            *result = 1;
            break;
        }
        // With no header or footer block, copy stays null and the host gets an empty string, not
        // an error. The record's old value is overwritten without being freed.
        char* copy = nullptr;
        if (doc->headFoot) copy = number == 141 ? doc->headFoot->DupHeader(rec->index) : doc->headFoot->DupFooter(rec->index);
        rec->value = reinterpret_cast<LPARAM>(TakeHeapText(copy));
        break;
    }
    default:
        break;
    }
    return 1;
}
