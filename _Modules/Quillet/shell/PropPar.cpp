// The paragraph group of the numbered properties: the format of the selected
// paragraphs (alignment, indents, spacing, tab step), their tab stops and
// borders, and the entry of the group, which hands the staging-paragraph and
// file numbers on to their own parts (shell/Staging.cpp,
// shell/FileTransfer.cpp).
//
// Left positions are stored 15 twips to the right of what the host sees
// (kTextXOffset): a left indent or a tab position given is stored as value +
// 15 and read back as stored value - 15.  Mixed values of the selection
// (-4096 from the scans) are read as -32000.
#include "layout/Chunks.h"
#include "model/Paragraph.h"
#include "model/Selection.h"
#include "model/Text.h"
#include "model/Undo.h"
#include "shell/Controls.h"
#include "shell/CtlProc.h"
#include "shell/TextCtx.h"

#include <algorithm>

namespace {

constexpr int32_t kMixedRead = -32000;
constexpr int32_t kBorderMask = 0x7FFFFF0F;
constexpr int32_t kMaxSpacing = 32000;
constexpr int32_t kMaxTabStep = 10000;
constexpr int32_t kMinTabStep = 16;

// The paragraph-format numbers.
constexpr int32_t kAlignment = 82, kLeftIndent = 83, kRightIndent = 84, kTopIndent = 85, kTabStep = 86,
                  kBottomIndent = 87, kLineSpacing = 88, kFirstLineIndent = 89;
// The tab and border numbers over the selection.
constexpr int32_t kTabLocations = 97, kTabCount = 98, kTabAdd = 99, kTabDel = 100, kTabAlignment = 101,
                  kBorder = 103;

bool IsBusy(const TEXTCTX* ctx) { return ctx->text && ctx->text->streamBusy; }

const INDEXEDVALUE* IndexedIn(LPARAM value) { return reinterpret_cast<const INDEXEDVALUE*>(value); }

// A tab position of TabAdd and TabDel: -1 stands for the right margin of the
// staging values (the document width less the staging right indent).
int32_t SelTabPosition(const TEXTCTX* ctx, int32_t value) {
    if (value == -1) return ctx->text->docWidth - (ctx->data ? ctx->data->dpRightIndent : 0);
    return value + kTextXOffset;
}

}  // namespace

void TEXTCTX::PutResult16(LPARAM out, int32_t value) {
    if (out) *reinterpret_cast<int16_t*>(out) = static_cast<int16_t>(value);
}

void TEXTCTX::PutResult32(LPARAM out, int32_t value) {
    if (out) *reinterpret_cast<int32_t*>(out) = value;
}

void TEXTCTX::RepaintWhole() {
    if (!hwnd) return;
    if (control && control->RunMode() != 2)
        InvalidateRect(hwnd, nullptr, FALSE);
    else
        InvalidateWithChildren(hwnd);
}

int TEXTCTX::ApplyParagraphFormat(int32_t align, int32_t left, int32_t right, int32_t top, int32_t tabStep,
                                  int32_t bottom, int32_t spacing, int32_t firstLine) {
    TEXT* doc = text;
    if (!doc) return 0;
    AcquireDC();
    ApplyParPropsToSelection(align, left, right, top, tabStep, bottom, spacing, firstLine);
    if (doc->parCount <= 0) return 0;
    // Each changed paragraph is laid out again at once, so that positions
    // and page breaks below it follow the new format.
    const int32_t first = std::clamp(doc->selStart.par, 0, doc->parCount - 1);
    const int32_t last = std::clamp(doc->selEnd.par, first, doc->parCount - 1);
    for (int32_t p = first; p <= last; ++p) {
        PARITER it{};
        it.Init(doc, p);
        EnsureLayout(&it);
    }
    RecalcParPositions(doc, first, 0);
    MarkDataChanged(control, kChangeKindData);
    RepaintWhole();
    return 0;
}

int TEXTCTX::SetParGroupProperty(int32_t number, LPARAM value, int32_t* result) {
    if (SetStagingProperty(number, value, result) || SetFileProperty(number, value, result)) return 1;
    const int32_t v = static_cast<int32_t>(value);
    const int32_t n = kNotGiven;
    switch (number) {
    case kAlignment: case kLeftIndent: case kRightIndent: case kTopIndent: case kTabStep: case kBottomIndent:
    case kLineSpacing: case kFirstLineIndent:
    case kTabLocations: case kTabCount: case kTabAdd: case kTabDel: case kBorder:
        if (IsBusy(this) || !text) {
            *result = 1;
            return 1;
        }
        break;
    case kTabAlignment:
        if (!text) {
            *result = 1;
            return 1;
        }
        break;
    default:
        return 0;
    }
    const int32_t width = text->docWidth;
    *result = 0;
    switch (number) {
    case kAlignment:
        if (v < 0 || v > 3) *result = 1;
        else ApplyParagraphFormat(v, n, n, n, n, n, n, n);
        break;
    case kLeftIndent:
        if (v + kTextXOffset < 0 || v + kTextXOffset >= width) *result = 1;
        else ApplyParagraphFormat(n, v + kTextXOffset, n, n, n, n, n, n);
        break;
    case kRightIndent:
        if (v < 0 || v >= width) *result = 1;
        else ApplyParagraphFormat(n, n, v, n, n, n, n, n);
        break;
    case kTopIndent:
        if (v < 0 || v > kMaxSpacing) *result = 1;
        else ApplyParagraphFormat(n, n, n, v, n, n, n, n);
        break;
    case kTabStep: {
        int32_t step = std::clamp(v, 0, kMaxTabStep);
        if (step < kMinTabStep) step = 0;  // no default tab stops
        ApplyParagraphFormat(n, n, n, n, step, n, n, n);
        break;
    }
    case kBottomIndent:
        if (v < 0 || v > kMaxSpacing) *result = 1;
        else ApplyParagraphFormat(n, n, n, n, n, v, n, n);
        break;
    case kLineSpacing:
        if (v < 0 || v > kMaxSpacing) *result = 1;
        else ApplyParagraphFormat(n, n, n, n, n, n, v, n);
        break;
    case kFirstLineIndent:
        if (v < -32000 || v >= width) *result = 1;
        else ApplyParagraphFormat(n, n, n, n, n, n, n, v);
        break;
    case kTabLocations: {
        const INDEXEDVALUE* rec = IndexedIn(value);
        if (!rec) *result = 1;
        else *result = SetSelTabPosition(rec->index, static_cast<int32_t>(rec->value) + kTextXOffset);
        break;
    }
    case kTabCount:
        *result = v != 0 ? 1 : ClearSelTabs();
        break;
    case kTabAdd:
        *result = AddSelTab(SelTabPosition(this, v), data ? data->tabAlign : 0);
        break;
    case kTabDel:
        *result = DeleteSelTab(SelTabPosition(this, v));
        break;
    case kTabAlignment: {
        const INDEXEDVALUE* rec = IndexedIn(value);
        if (!rec) {
            *result = 1;
            break;
        }
        const int32_t alignment = static_cast<int32_t>(rec->value);
        if (data) data->tabAlign = alignment;
        if (rec->index >= 0) *result = SetSelTabAlignment(rec->index, alignment);
        break;
    }
    case kBorder:
        // -4096 (not given) is looked at before the mask, which would turn
        // it into a border word.
        if (v != kNotGiven) *result = SetSelBorders(v & kBorderMask);
        break;
    default:
        break;
    }
    return 1;
}

int TEXTCTX::GetParGroupProperty(int32_t number, LPARAM out, int32_t* result) {
    if (GetStagingProperty(number, out, result) || GetFileProperty(number, out, result)) return 1;
    *result = 0;
    TEXT* doc = text;
    switch (number) {
    case kAlignment:
        PutResult16(out, doc ? ReportedParValue(GetSelAlignment(doc)) : 0);
        return 1;
    case kLeftIndent: {
        // A hanging first line counts in: the body's left edge is read.
        const int32_t left = doc ? GetSelLeftIndent(doc) : 0;
        PutResult32(out, left == kNotGiven ? kMixedRead : left - kTextXOffset);
        return 1;
    }
    case kRightIndent:
        PutResult32(out, doc ? ReportedParValue(GetSelRightIndent(doc)) : 0);
        return 1;
    case kTopIndent:
        PutResult32(out, doc ? ReportedParValue(GetSelSpaceBefore(doc)) : 0);
        return 1;
    case kTabStep: {
        const int32_t step = doc ? GetSelTabStep(doc) : 0;
        PutResult16(out, step == kNotGiven ? kMixedRead : std::max(step, kMinTabStep));
        return 1;
    }
    case kBottomIndent:
        PutResult32(out, doc ? ReportedParValue(GetSelSpaceAfter(doc)) : 0);
        return 1;
    case kLineSpacing:
        PutResult16(out, doc ? ReportedParValue(GetSelLineSpacing(doc)) : 0);
        return 1;
    case kFirstLineIndent:
        PutResult16(out, doc ? ReportedParValue(GetSelFirstIndent(doc)) : 0);
        return 1;
    case kTabLocations: {
        auto* rec = reinterpret_cast<INDEXEDVALUE*>(out);
        if (!rec) {
            *result = 1;
            return 1;
        }
        const int32_t position = doc ? GetSelTabPosition(doc, rec->index) : kNotGiven;
        rec->value = position == kNotGiven ? kMixedRead : position - kTextXOffset;
        return 1;
    }
    case kTabCount:
        PutResult16(out, doc ? GetSelTabCount(doc) : 0);
        return 1;
    case kTabAlignment: {
        auto* rec = reinterpret_cast<INDEXEDVALUE*>(out);
        if (!rec) {
            *result = 1;
            return 1;
        }
        if (rec->index < 0) rec->value = data ? data->tabAlign : 0;
        else rec->value = ReportedParValue(GetSelTabAlignment(rec->index));
        return 1;
    }
    case kTabAdd:
    case kTabDel:
        // Actions, not values.
        *result = 1;
        return 1;
    case kBorder:
        // Mixed borders read as -4096 under the mask, 0x7FFFF000.
        PutResult32(out, doc ? GetSelBorders(doc) & kBorderMask : 0);
        return 1;
    default:
        return 0;
    }
}
