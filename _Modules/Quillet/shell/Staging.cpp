// The staging paragraph: a paragraph's format and text composed by the host
// away from the document (the staging values of the settings block and the
// staging paragraph record with its tabs and border), and the numbers that
// copy paragraphs between it and the document, insert and delete them.
//
// The staging left indent is stored with the 15-twip left offset, as the
// paragraphs' left edges are; the staging top indent is the value itself,
// the paragraphs' space before is stored plus 1.
#include "formats/PlainText.h"
#include "formats/RtfWriter.h"
#include "formats/Stream.h"
#include "formats/RtfReader.h"
#include "layout/Caret.h"
#include "layout/Chunks.h"
#include "layout/Tabs_fun.h"
#include "model/LongString.h"
#include "model/Addpar.h"
#include "model/Paragraph.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/CtlProc.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <oleauto.h>
#include <platform/text.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr int32_t kDpAlignment = 49, kDpLeftIndent = 50, kDpRightIndent = 51, kDpTopIndent = 52, kDpText = 53,
                  kDPtoParP = 54, kDPtoParF = 55, kParToDPP = 56, kParToDPF = 57, kParToDP = 58, kDPAdd = 59,
                  kDelPar = 60, kDpTabStep = 70, kDpBottomIndent = 79, kDpLineSpacing = 80,
                  kDpFirstLineIndent = 81, kDpTabLocations = 92, kDpTabCount = 93, kDpTabAdd = 94,
                  kDpTabDel = 95, kDpTabAlignment = 96, kDpBorder = 102;

constexpr int32_t kBorderMask = 0x7FFFFF0F;
constexpr int32_t kMaxSpacing = 32000;
constexpr int32_t kMinFirstLine = -4046;
constexpr int32_t kMinTabStep = 16, kMaxTabStep = 10000;
constexpr long kStagingTextLimit = 320000;
constexpr int32_t kWholeParagraph = 32100;
constexpr int32_t kMinTextWidth = 40;

bool IsStagingNumber(int32_t n) {
    return (n >= kDpAlignment && n <= kDelPar) || n == kDpTabStep || (n >= kDpBottomIndent && n <= kDpFirstLineIndent) ||
           (n >= kDpTabLocations && n <= kDpTabAlignment) || n == kDpBorder;
}

void ReplaceStagingText(CONTROLDATA* data, BSTR text) {
    SysFreeString(data->dpText);
    data->dpText = text;
}

struct SavedSelection {
    TEXTPOS start, end, anchor, cursor;
    explicit SavedSelection(const TEXT* doc)
        : start(doc->selStart), end(doc->selEnd), anchor(doc->anchor), cursor(doc->cursor) {}
    void Restore(TEXT* doc) const {
        doc->selStart = start;
        doc->selEnd = end;
        doc->anchor = anchor;
        doc->cursor = cursor;
    }
};

// The selection collapsed at its start (the operations that change the
// paragraph list leave no selection across it).
void CollapseAtStart(TEXTCTX* ctx) {
    TEXT* doc = ctx->text;
    if (doc->parCount <= 0) {
        doc->selEnd = doc->anchor = doc->cursor = doc->selStart;
        return;
    }
    ctx->SetCursor(doc->selStart.par, doc->selStart.chr, 0, 1, 0);
    doc->selStart = doc->selEnd = doc->anchor = doc->cursor;
}

// After paragraphs went away the selection stays inside the document.
void ClampSelection(TEXT* doc) {
    ClampTextPos(doc, &doc->selStart);
    ClampTextPos(doc, &doc->selEnd);
    ClampTextPos(doc, &doc->anchor);
    ClampTextPos(doc, &doc->cursor);
}

bool IndexInDocument(const TEXT* doc, int32_t index) { return index >= 0 && index < doc->parCount; }

}  // namespace

// ---- texts

BSTR TEXTCTX::NewBStrFromAnsi(const char* bytes, size_t length) {
    const std::u16string wide = platform::AnsiToUtf16(std::string_view(bytes, length));
    return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(wide.data()), static_cast<UINT>(wide.size()));
}

std::string TEXTCTX::AnsiFromBStr(BSTR text) {
    if (!text) return std::string();
    return platform::Utf16ToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(text), SysStringLen(text)));
}

// ---- the staging paragraph record

TEXTPAR* CQLT32Ctrl::StagingParagraph() {
    if (!m_data.staging) {
        auto* par = static_cast<TEXTPAR*>(std::calloc(1, sizeof(TEXTPAR)));
        if (!par) return nullptr;
        par->ResetTabs();
        par->spaceBefore = 1;
        m_data.staging = par;
    }
    return m_data.staging;
}

void CQLT32Ctrl::FreeStagingParagraph() {
    if (!m_data.staging) return;
    // The record may hold tabs without a text: its arrays go in any case.
    FreeParagraphContents(m_data.staging);
    std::free(m_data.staging);
    m_data.staging = nullptr;
}

void TEXTCTX::LoadStagingParagraph(TEXTPAR* record) {
    if (!record || !data || !text) return;
    TEXTPAR* staging = control ? control->StagingParagraph() : data->staging;
    record->align = (record->align & ~7) | (data->dpAlign & 7);
    const int32_t body = data->dpLeftIndent;
    int32_t left = body;
    int32_t width = text->docWidth - body - data->dpRightIndent;
    record->firstIndent = data->dpFirstIndent;
    if (record->firstIndent < 0) {
        // A hanging first line starts left of the body, but not left of
        // the text's origin, as with the paragraph setters.
        left = std::max(body + record->firstIndent, std::min(body, kTextXOffset));
        width += body - left;
    }
    // Indents that leave (almost) no room keep a narrow column inside the
    // document rather than a width of nothing or less.
    if (width < kMinTextWidth) width = std::max(std::min(kMinTextWidth, text->docWidth - left), 1);
    record->leftEdge = record->leftIndent = left;
    record->textWidth = width;
    record->top = 0;
    record->spaceBefore = data->dpTopIndent + 1;
    record->tabStep = data->dpTabStep;
    if (staging && staging != record) {
        CopyTabs(record, staging);
        record->borders = staging->borders;
    }
}

void TEXTCTX::StoreStagingParagraph(const TEXTPAR* record) {
    if (!record || !data || !text) return;
    data->dpAlign = record->align & 7;
    data->dpLeftIndent = record->firstIndent < 0 ? record->leftEdge - record->firstIndent : record->leftEdge;
    data->dpRightIndent = text->docWidth - record->leftEdge - record->textWidth;
    data->dpFirstIndent = record->firstIndent;
    data->dpTopIndent = record->spaceBefore - 1;
    data->dpTabStep = record->tabStep;
    TEXTPAR* staging = control ? control->StagingParagraph() : data->staging;
    if (staging && staging != record) CopyTabs(staging, record);
}

// ---- paragraphs in and out

int TEXTCTX::AddParagraphWithText(int32_t index, const char* str, const TEXTPAR* record) {
    TEXT* doc = text;
    if (!doc) return -1;
    index = std::clamp(index, 0, doc->parCount);
    if (index == doc->parCount) {
        // At the end a new paragraph in the current format is appended.
        if (SplitParagraph(doc->parCount, 0) != 0) return -1;
    } else if (SplitParagraphAt(index, 0) != 1) {
        // Splitting at character 0 puts an empty copy in front of it.
        return -1;
    }
    TEXTPAR* par = ParAt(doc, index);
    if (!par) return -1;
    CopyParProperties(doc, par, record, 0);
    int32_t last = index;
    if (str && *str) {
        std::vector<char> copy(str, str + std::strlen(str) + 1);
        REAL1_QLTSTREAM stream(doc, nullptr, copy.data());
        TEXTPOS at{index, 0, nullptr};
        const uint32_t before = g_destroyedWindows;
        const int32_t countBefore = doc->parCount;
        GetRTF(control, hdc ? hdc : doc->screenDC, doc, &at, &stream, 0);
        if (control && ControlGoneSince(control, before)) return 1;
        // The text fills the new paragraph and the ones it brought.
        last = std::clamp(index + doc->parCount - countBefore, index, doc->parCount - 1);
    }
    for (int32_t p = index; p <= last; ++p) {
        // The text takes the format given: its paragraphs do not bring
        // their own.
        if (p > index || (str && *str)) CopyParProperties(doc, ParAt(doc, p), record, 0);
        PARITER it{};
        it.Init(doc, p);
        DiscardParLines(doc, &it);
        EnsureLayout(&it);
    }
    RecalcParPositions(doc, index, 0);
    MarkDataChanged(control, kChangeKindData);
    return 0;
}

namespace {

// ParToDPF and ParToDP: the paragraph's text written into the staging text.
int32_t StagingTextFromParagraph(TEXTCTX* ctx, int32_t index, bool rtf) {
    TEXT* doc = ctx->text;
    CONTROLDATA* data = ctx->data;
    if (!rtf && IsDocEmpty(doc)) {
        ReplaceStagingText(data, SysAllocString(u""));
        return 0;
    }
    const SavedSelection saved(doc);
    doc->selStart = doc->anchor = TEXTPOS{index, 0, nullptr};
    doc->selEnd = doc->cursor = TEXTPOS{index, kWholeParagraph, nullptr};
    ClampTextPos(doc, &doc->selEnd);
    ClampTextPos(doc, &doc->cursor);
    int written = 0;
    std::string out;
    {
        REAL2_QLTSTREAM stream(doc, nullptr, ctx->control, ctx->hwnd, nullptr, kStagingTextLimit);
        stream.flushOnClose = 0;
        if (rtf)
            written = PutRTF(&stream, doc, &doc->selStart, &doc->selEnd, ctx->control ? ctx->control->m_selFType : 4,
                             0);
        else
            written = PutTXT(&stream, doc);
        if (stream.Flush() != 0 || stream.error || stream.truncated) written = 0;
        if (stream.lstr && stream.lstr->handle) {
            const int32_t size = stream.lstr->Size();
            HGLOBAL memory = stream.lstr->Detach();
            if (const char* bytes = static_cast<const char*>(GlobalLock(memory))) {
                out.assign(bytes, static_cast<size_t>(size));
                GlobalUnlock(memory);
            }
            GlobalFree(memory);
        }
    }
    saved.Restore(doc);
    // A paragraph without characters writes nothing and is no failure; a
    // failed or cut-off write leaves an empty staging text and is refused.
    if (!written) {
        ReplaceStagingText(data, SysAllocString(u""));
        return 1;
    }
    ReplaceStagingText(data, TEXTCTX::NewBStrFromAnsi(out.data(), out.size()));
    return 0;
}

}  // namespace

// ---- the numbers

int TEXTCTX::SetStagingProperty(int32_t number, LPARAM value, int32_t* result) {
    if (!IsStagingNumber(number)) return 0;
    *result = 0;
    if (!text || !data) {
        *result = 1;
        return 1;
    }
    TEXT* doc = text;
    const int32_t v = static_cast<int32_t>(value);
    const int32_t width = doc->docWidth;
    TEXTPAR* staging = control ? control->StagingParagraph() : data->staging;
    const bool busyNumber = number >= kDPtoParP && number <= kDelPar;
    if (busyNumber && doc->streamBusy) {
        *result = 1;
        return 1;
    }
    switch (number) {
    case kDpAlignment:
        if (v < 0 || v > 3) *result = 1;
        else data->dpAlign = v;
        break;
    case kDpLeftIndent:
        if (v + kTextXOffset < 0 || v + kTextXOffset >= width) *result = 1;
        else data->dpLeftIndent = v + kTextXOffset;
        break;
    case kDpRightIndent:
        if (v < 0 || v >= width) *result = 1;
        else data->dpRightIndent = v;
        break;
    case kDpTopIndent:
        if (v < 0 || v > kMaxSpacing) *result = 1;
        else data->dpTopIndent = v;
        break;
    case kDpText: {
        const char* str = reinterpret_cast<const char*>(value);
        ReplaceStagingText(data, str ? TEXTCTX::NewBStrFromAnsi(str, std::strlen(str)) : nullptr);
        if (staging && staging->text) {
            std::free(staging->text);
            staging->text = nullptr;
            staging->charCount = staging->textSize = 0;
        }
        break;
    }
    case kDPtoParP: {
        if (!IndexInDocument(doc, v)) {
            data->lastDPtoParP = doc->parCount - 1;
            break;
        }
        AcquireDC();
        CollapseAtStart(this);
        data->lastDPtoParP = v;
        LoadStagingParagraph(staging);
        TEXTPAR scratch{};
        if (CopyParagraph(&scratch, ParAt(doc, v)) != 0) {
            *result = 1;
            break;
        }
        LoadStagingParagraph(&scratch);
        PARITER it{doc, v, &scratch};
        scratch.layoutFlags &= ~kParLinesValid;
        EnsureLayout(&it);
        *result = ReplaceParagraphAt(doc, v, &scratch, 1);
        CopyParagraph(&scratch, nullptr);
        RepaintWhole();
        break;
    }
    case kDPtoParF: {
        if (!IndexInDocument(doc, v)) {
            data->lastDPtoParF = doc->parCount - 1;
            break;
        }
        AcquireDC();
        CollapseAtStart(this);
        data->lastDPtoParF = v;
        LoadStagingParagraph(staging);
        const std::string str = TEXTCTX::AnsiFromBStr(data->dpText);
        const int32_t countBefore = doc->parCount;
        if (AddParagraphWithText(v, str.c_str(), staging) != 0) {
            *result = 1;
            break;
        }
        // The old paragraph follows everything the text brought: a text of
        // several paragraphs moves it further than index + 1.
        *result = DeleteParagraphAndScroll(doc, v + (doc->parCount - countBefore), nullptr, hwnd, doc->vScroll, 1);
        ClampSelection(doc);
        RepaintWhole();
        break;
    }
    case kParToDPP:
        if (!IndexInDocument(doc, v)) {
            data->lastParToDPP = doc->parCount - 1;
            break;
        }
        StoreStagingParagraph(ParAt(doc, v));
        data->lastParToDPP = v;
        break;
    case kParToDPF:
    case kParToDP:
        if (!IndexInDocument(doc, v)) {
            data->lastParToDPF = doc->parCount - 1;
            break;
        }
        data->lastParToDPF = v;
        StoreStagingParagraph(ParAt(doc, v));
        *result = StagingTextFromParagraph(this, v, number == kParToDPF);
        break;
    case kDPAdd: {
        const int32_t at = std::clamp(v, 0, doc->parCount);
        AcquireDC();
        CollapseAtStart(this);
        LoadStagingParagraph(staging);
        const std::string str = TEXTCTX::AnsiFromBStr(data->dpText);
        const int added = AddParagraphWithText(at, str.c_str(), staging);
        if (added != 0) {
            // Not made, or the control went away while the text was read.
            *result = 1;
            break;
        }
        data->lastDPAdd = at;
        RepaintWhole();
        break;
    }
    case kDelPar:
        if (!IndexInDocument(doc, v)) break;
        AcquireDC();
        CollapseAtStart(this);
        *result = DeleteParagraphAndScroll(doc, v, nullptr, hwnd, doc->vScroll, 1);
        if (doc->parCount == 0) {
            // The document keeps one paragraph, empty, in the staging format.
            LoadStagingParagraph(staging);
            if (SplitParagraph(0, 0) == 0) {
                if (TEXTPAR* par = ParAt(doc, 0)) CopyParProperties(doc, par, staging, 0);
                PARITER it{};
                it.Init(doc, 0);
                DiscardParLines(doc, &it);
                EnsureLayout(&it);
                RecalcParPositions(doc, 0, 0);
            }
            data->lastDPAdd = 0;
        }
        ClampSelection(doc);
        RepaintWhole();
        break;
    case kDpTabStep:
        data->dpTabStep = std::clamp(v, kMinTabStep, kMaxTabStep);
        break;
    case kDpBottomIndent:
        if (v < 0 || v > kMaxSpacing) *result = 1;
        else data->dpBottomIndent = v;
        break;
    case kDpLineSpacing:
        if (v < 0 || v > kMaxSpacing) *result = 1;
        else data->dpLineSpacing = v;
        break;
    case kDpFirstLineIndent:
        if (v < kMinFirstLine || v >= width) *result = 1;
        else data->dpFirstIndent = v;
        break;
    case kDpTabLocations: {
        const auto* rec = reinterpret_cast<const INDEXEDVALUE*>(value);
        if (!rec || !staging) {
            *result = 1;
            break;
        }
        // The tab keeps its alignment; the list of a record outside the
        // document is changed without undo.
        *result = staging->SetTab(nullptr, 0, rec->index, static_cast<int32_t>(rec->value) + kTextXOffset, -1);
        break;
    }
    case kDpTabCount:
        if (v != 0 || !staging) *result = 1;
        else staging->ClearTabs(nullptr);
        break;
    case kDpTabAdd:
        if (staging) staging->AddTab(nullptr, 0, v + kTextXOffset, data->dpTabAlign);
        break;
    case kDpTabDel:
        if (staging) staging->DeleteTab(nullptr, v + kTextXOffset);
        break;
    case kDpTabAlignment: {
        const auto* rec = reinterpret_cast<const INDEXEDVALUE*>(value);
        if (!rec) {
            *result = 1;
            break;
        }
        const int32_t alignment = static_cast<int32_t>(rec->value);
        data->dpTabAlign = alignment;
        if (rec->index >= 0) *result = staging ? staging->SetTab(nullptr, 0, rec->index, -1, alignment) : 1;
        break;
    }
    case kDpBorder:
        if (staging) staging->borders = v & kBorderMask;
        else *result = 1;
        break;
    default:
        break;
    }
    return 1;
}

int TEXTCTX::GetStagingProperty(int32_t number, LPARAM out, int32_t* result) {
    if (!IsStagingNumber(number)) return 0;
    *result = 0;
    if (!data) {
        // Nothing to read from: the value stays unwritten.
        *result = 1;
        return 1;
    }
    TEXTPAR* staging = control ? control->StagingParagraph() : data->staging;
    switch (number) {
    case kDpLeftIndent:
        PutResult32(out, data->dpLeftIndent - kTextXOffset);
        break;
    case kDpRightIndent:
        PutResult32(out, data->dpRightIndent);
        break;
    case kDpTopIndent:
        PutResult32(out, data->dpTopIndent);
        break;
    case kDpTabStep:
        PutResult32(out, std::max(data->dpTabStep, kMinTabStep));
        break;
    case kDpTabLocations:
    case kDpTabAlignment: {
        auto* rec = reinterpret_cast<INDEXEDVALUE*>(out);
        if (!rec || !staging) {
            *result = 1;
            break;
        }
        const int32_t v = number == kDpTabLocations ? staging->TabPosition(rec->index)
                                                    : staging->TabAlignment(rec->index);
        // A bad index answers the tab list's error code, nothing written.
        if (v < 0) *result = -v;
        else rec->value = number == kDpTabLocations ? v - kTextXOffset : v;
        break;
    }
    case kDpTabCount:
        PutResult16(out, staging ? staging->TabCount() : 0);
        break;
    case kDpTabAdd:
    case kDpTabDel:
        *result = 1;
        break;
    case kDpBorder:
        PutResult32(out, staging ? staging->borders & kBorderMask : 0);
        break;
    default:
        // The other staging numbers are answered by the dispatch layer from
        // the values it keeps.
        break;
    }
    return 1;
}
