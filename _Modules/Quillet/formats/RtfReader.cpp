// The RTF reader's core: input chunks, the tokenizer, groups and their state
// stack, control words and their parameters, and the read as a whole.
#include "formats/RtfReader.h"

#include "formats/RtfFonts.h"
#include "formats/Stream.h"
#include "layout/Caret.h"
#include "model/Fonts.h"
#include "model/Notify.h"
#include "model/Paragraph.h"
#include "layout/Reconst.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

const char kRtfParseErrorText[] = "QLT PARSE ERROR";

namespace {

// An empty input for the first fetch: the cursor stands on its terminator.
char g_rtfNoInput[2] = {0, 0};

// The 52 characters the control's own writer starts its documents with.
const char kOwnSignature[] = "{\\rtf1\\ansi\\deff0\\deflang1033\r\n{\\fonttbl\r\n{\\f0\\fswiss";

bool RtfIsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool RtfIsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool RtfIsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void ClampSelectionAfterRead(TEXT* doc) {
    ClampTextPos(doc, &doc->selStart);
    ClampTextPos(doc, &doc->selEnd);
    ClampTextPos(doc, &doc->anchor);
    ClampTextPos(doc, &doc->cursor);
    doc->cursor.chunk = nullptr;
}

void PlaceCursorAfterRead(TEXTCTX* ctx, TEXT* doc) {
    ctx->UpdateCursorStateAt(&doc->cursor, 0);
    TEXTPOS hit{};
    ctx->HitTest(doc->caret.x + 1, doc->caret.y + 1, &hit);
    doc->cursor = hit;
}

// ---- the record

RtfReader::RtfReader() {
    fonts = NewTmpFontArray();
    fontNumbers = NewFontRecodArray();
}

RtfReader::~RtfReader() {
    if (doc && !gone) FreeRtfFontTableText(doc);
    DeleteTmpFontArray(fonts);
    DeleteFontRecodArray(fontNumbers);
    // Objects of a paragraph the document never took are the reader's.
    if (par.objects.count) ReleaseParObjects(&par);
    FreeParagraphContents(&par);
}

// ---- input

int RtfReader::ControlGone() {
    if (gone) return 1;
    if (ownerWasLive && ControlGoneSince(owner, destroyedAtStart)) gone = 1;
    return gone;
}

int RtfReader::NextChunk() {
    if (ControlGone()) {
        status = kRtfStop;
        return 0;
    }
    for (;;) {
        int err = 0;
        char* next = stream->Get(&err);
        if (ControlGone() || err || stream->error) {
            status = kRtfStop;
            return 0;
        }
        if (!next) {
            // The stream may have freed the chunk the cursor stood in.
            chunkStart = cur = g_rtfNoInput;
            if (status != kRtfStop) inputEnded = 1;
            return 0;
        }
        chunkStart = cur = next;
        if (*next) return 1;
    }
}

int RtfReader::EnsureInput() {
    if (gone || status == kRtfStop) {
        status = kRtfStop;
        return 0;
    }
    if (cur && *cur) return 1;
    if (NextChunk()) return 1;
    status = kRtfStop;
    return 0;
}

int RtfReader::SkipSpace() {
    for (;;) {
        if (!EnsureInput()) return 0;
        while (RtfIsSpace(*cur)) ++cur;
        if (*cur) return 1;
    }
}

int RtfReader::ParseError() {
    if (FireErrorEvent(owner, doc ? doc->window : nullptr, kRtfParseError, kRtfParseErrorText) || ControlGone()) {
        gone = 1;
        status = kRtfStop;
        return 1;
    }
    return 0;
}

// ---- tokens

// Whether there is input at the top of a token: a normal end of input is
// not an error there (the caller decides what an end means).
int RtfReader::HaveInput() {
    if (gone || status == kRtfStop) return 0;
    if (cur && *cur) return 1;
    return NextChunk();
}

char* RtfReader::ReadToken() {
    if (!HaveInput()) return nullptr;
    if (ucSkip > 0 && SkipUnicodeFallback()) return cur;
    char c = *cur;
    if (RtfIsSpace(c)) {
        char* start = cur;
        while (RtfIsSpace(*cur)) ++cur;
        if (mode == kRtfModeText) {
            char* end = cur;
            cur = start;
            AppendText(end, 0);
            cur = end;
        }
        return status == kRtfStop ? nullptr : cur;
    }
    if (c == '{') {
        StartGroup();
        return status == kRtfStop ? nullptr : cur;
    }
    if (c == '}') {
        if (depth == 0) {
            // A closing brace with no group open: the document ends here,
            // and what was read is kept.
            documentEnded = 1;
            return nullptr;
        }
        return cur;
    }
    if (c == '\\') {
        char next = cur[1];
        if (next == '\\' || next == '{' || next == '}') {
            AppendEscaped();
        } else if (ReadControlWord()) {
            status = kRtfStop;
        }
        return status == kRtfStop ? nullptr : cur;
    }
    if (mode == kRtfModeObject) {
        StartObjectFromText();
        return status == kRtfStop ? nullptr : cur;
    }
    // Text runs up to the next backslash, brace or the chunk's end.
    char* end = cur + std::strcspn(cur, "\\{}");
    AppendText(end, 0);
    cur = end;
    return status == kRtfStop ? nullptr : cur;
}

void RtfReader::ReadUntilEnd() {
    // Groups consume their own closing braces; one at the top level stops
    // the read inside ReadToken.
    // The group that holds \rtf ends the document: text after it is no
    // part of it.
    while (status != kRtfStop && !documentEnded && ReadToken()) {
    }
}

void RtfReader::ReadUntilChar(char ch) {
    for (;;) {
        char* at = ReadToken();
        if (status == kRtfStop) return;
        if (!at) {
            status = kRtfStop;  // the input ended inside the group
            return;
        }
        if (*at == ch) return;
    }
}

// ---- groups

void RtfReader::StartGroup() {
    // Destinations read their contents by tokens too, so groups inside
    // them nest without a state slot: all open groups together are bounded.
    if (openGroups >= kRtfMaxOpenGroups) {
        status = kRtfStop;
        return;
    }
    ++openGroups;
    StartGroupContents();
    --openGroups;
}

void RtfReader::StartGroupContents() {
    ++cur;  // the brace
    for (;;) {
        while (RtfIsSpace(*cur)) ++cur;
        if (*cur) break;
        if (!NextChunk()) {
            status = kRtfStop;
            return;
        }
    }
    // A field's instruction (a hyperlink's address, a page reference's
    // code) is no text; its result, a plain group, is.
    if (std::strncmp(cur, "\\*\\fldinst", 10) == 0 || std::strncmp(cur, "\\fldinst", 8) == 0) {
        SkipGroup();
        return;
    }
    if (TryDestination()) return;
    ReadPlainGroup();
}

void RtfReader::ReadPlainGroup() {
    if (groupSlots >= kRtfGroupSlots) {
        // Nesting deeper than the state stack: an orderly stop.
        status = kRtfStop;
        return;
    }
    RTFGROUPSTATE& slot = groups[groupSlots++];
    slot.fontIndex = CurrentFontIndex();
    slot.colour = doc->newColour;
    slot.hTag = doc->newHTag;
    slot.nTag = doc->newNTag;
    slot.defParTag = doc->defaultParTag;
    slot.baseHeight = baseHeight;
    slot.subSup = subSup;
    slot.ucCount = ucCount;
    ++depth;
    ReadUntilChar('}');
    if (status == kRtfStop) return;
    ++cur;  // the brace
    if (pntextDepth == depth) pntextDepth = -1;
    --depth;
    if (depth < rtfDepth) documentEnded = 1;
    const RTFGROUPSTATE saved = groups[--groupSlots];
    ucCount = saved.ucCount;
    ucSkip = 0;
    doc->cachedFontIndex = saved.fontIndex;
    doc->newColour = saved.colour;
    doc->newHTag = saved.hTag;
    doc->defaultParTag = saved.defParTag;
    if (saved.subSup != subSup || saved.baseHeight != baseHeight) {
        EndSuperSub();
        // The height the group started from, then its raise or lowering.
        baseHeight = saved.baseHeight;
        if (saved.subSup != 0) ApplySuperSub(saved.subSup);
    }
    subSup = saved.subSup;
    baseHeight = saved.baseHeight;
    doc->newNTag = saved.nTag;
}

// ---- control words

namespace {

// The hash index of the control-word table: open addressing over a power
// of two at least twice the table, each slot an entry number (-1 empty).
constexpr int kRtfWordSlots = 256;
static_assert(kRtfWordSlots >= 2 * kRtfWordTableSize, "the word index must stay sparse");

uint32_t RtfWordHash(const char* word, int length) {
    uint32_t h = 2166136261u;
    for (int i = 0; i < length; ++i) h = (h ^ static_cast<unsigned char>(word[i])) * 16777619u;
    return h;
}

struct RtfWordIndex {
    int16_t slots[kRtfWordSlots];
    RtfWordIndex() {
        for (int16_t& slot : slots) slot = -1;
        for (int i = 0; i < kRtfWordTableSize - 1; ++i) {
            const char* w = g_rtfWordTable[i].word;
            uint32_t at = RtfWordHash(w, static_cast<int>(std::strlen(w))) & (kRtfWordSlots - 1);
            while (slots[at] >= 0) at = (at + 1) & (kRtfWordSlots - 1);
            slots[at] = static_cast<int16_t>(i);
        }
    }
};

}  // namespace

int RtfReader::LookupControlWord(const char* word, int length) {
    if (length <= 0 || length >= kRtfWordLength) return kRtfWordTableSize - 1;
    static const RtfWordIndex index;
    uint32_t at = RtfWordHash(word, length) & (kRtfWordSlots - 1);
    for (int16_t entry; (entry = index.slots[at]) >= 0; at = (at + 1) & (kRtfWordSlots - 1)) {
        const char* w = g_rtfWordTable[entry].word;
        if (std::memcmp(w, word, static_cast<size_t>(length)) == 0 && w[length] == '\0') return entry;
    }
    return kRtfWordTableSize - 1;
}

int RtfReader::ReadControlWord() {
    char* p = cur + 1;  // after the backslash
    char* word = p;
    while (RtfIsAlpha(*p)) ++p;
    int length = static_cast<int>(p - word);
    int entry;
    bool symbol = length == 0;
    char sym = 0;
    if (symbol && (*p == '\r' || *p == '\n')) {
        // A backslash that ends a line is a paragraph break.
        if (*p == '\r' && p[1] == '\n') ++p;
        cur = p + 1;
        return g_rtfWordTable[LookupControlWord("par", 3)].handler(this);
    }
    if (symbol) {
        sym = *p;
        entry = (sym == '\'' || sym == '_' || sym == '~') ? LookupControlWord(p, 1) : kRtfWordTableSize - 1;
        if (sym) ++p;
    } else {
        entry = LookupControlWord(word, length);
    }
    const RTFWORD& w = g_rtfWordTable[entry];
    if (symbol && (sym == '_' || sym == '~')) {
        cur = p;
        return w.handler(this);
    }
    char* param = p;
    char* paramEnd = p;
    if (symbol && sym == '\'') {
        while (paramEnd < param + 2 && *paramEnd) ++paramEnd;
    } else {
        if (*paramEnd == '-') ++paramEnd;
        // The number ends at the first character that is no digit; letters
        // right after it are text (\cf0Normal).
        while (RtfIsDigit(*paramEnd)) ++paramEnd;
    }
    char* chunkBefore = chunkStart;
    char held = *paramEnd;
    *paramEnd = '\0';
    cur = param;
    int result = w.handler(this);
    // A handler never moves to another chunk; if one did, the terminator
    // belongs to a chunk that is gone.
    if (chunkStart == chunkBefore) *paramEnd = held;
    cur = paramEnd;
    if (result) return 1;
    if (status == kRtfStop || status == kRtfObjectFailed) return 0;
    if (symbol && sym == '\'') return 0;
    if (chunkStart != chunkBefore) return 0;
    // The delimiter is the blank right after the word.  In the control's
    // own documents a blank after a line end is one too; elsewhere a line
    // end ends the word and a blank after it is text.
    if (ownSignature)
        while (*cur == '\r' || *cur == '\n') ++cur;
    if (*cur == ' ') ++cur;
    return 0;
}

// ---- numbers

int32_t ParseRtfInt(RtfReader* reader, const char* text) { return static_cast<int32_t>(ParseRtfLong(reader, text)); }

long ParseRtfLong(RtfReader* reader, const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (*p == '0') ++p;
    if (*p == '\0') return 0;
    // Up to nine digits (what the dialect writes) without the library.
    p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    long quick = 0;
    int digits = 0;
    while (digits < 10 && *p >= '0' && *p <= '9') {
        quick = quick * 10 + (*p++ - '0');
        ++digits;
    }
    if (*p == '\0' && digits > 0 && digits <= 9) {
        if (negative) quick = -quick;
        if (quick == 0 && reader) reader->status = kRtfBadNumber;
        return quick;
    }
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // Out of the 32-bit range: not a number the dialect writes.
    if (errno == ERANGE || value > INT32_MAX || value < INT32_MIN) value = 0;
    if (value == 0 && reader) reader->status = kRtfBadNumber;
    return value;
}

int HexDigitsToInt(const char* text, int count, int* value) {
    int v = 0;
    for (int i = 0; i < count; ++i) {
        char c = text[i];
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return 0;
        v = v * 16 + d;
    }
    *value = v;
    return 1;
}

int ParseRtfHexByte(RtfReader* reader, const char* text) {
    int value = 0;
    if (!text || std::strlen(text) < 2 || !HexDigitsToInt(text, 2, &value) || value == 0) {
        if (reader) reader->status = kRtfBadNumber;
        return 20;
    }
    return value;
}

// ---- the read

int GetRTF(CQLT32Ctrl* owner, HDC dc, TEXT* doc, TEXTPOS* position, QLTSTREAM* stream, int wholeParagraphs) {
    if (g_errorKind == kErrNoMemory || !doc || !stream) return 0;
    doc->streamBusy = 1;
    TEXTPOS local{};
    if (position) CopyTextPos(&local, position);
    CopyTextPos(&doc->afterLastAdded, &local);
    RtfReader* r = EnsureCompoundTable() ? new (std::nothrow) RtfReader() : nullptr;
    if (!r || !r->fonts || !r->fontNumbers) {
        delete r;
        doc->streamBusy = 0;
        return 0;
    }
    r->owner = owner;
    r->doc = doc;
    r->ownerWasLive = owner && FindLiveControl(owner) >= 0;
    r->destroyedAtStart = g_destroyedWindows;
    r->singleLine = doc->singleLineEdit;
    r->docWasEmpty = IsDocEmpty(doc) != 0;
    r->dc = dc;
    r->pos = &local;
    r->stream = stream;
    r->chunkStart = r->cur = g_rtfNoInput;

    ClampTextPos(doc, &local);
    InitParagraph(doc, &r->par, 0);
    r->par.firstIndent = 0;
    r->par.lineSpacing = 0;
    r->par.spaceAfter = 0;
    r->par.parTag = 0;
    r->par.spaceBefore = 1;
    r->par.tabStep = 0;
    r->par.align &= ~7;
    if (!r->par.text) {
        delete r;
        doc->streamBusy = 0;
        return 0;
    }

    r->width = doc->docWidth;
    r->widthSettled = g_rtfWidthSettled;
    g_rtfWidthSettled = 1;
    const FONTREC* current = FontRecordAt(r->CurrentFontIndex());
    r->baseHeight = current ? current->height : 0;

    r->savedTabTolerance = g_tabTolerance;
    g_tabTolerance = 1;

    if (r->NextChunk()) {
        size_t n = sizeof kOwnSignature - 1;
        r->ownSignature = std::strncmp(r->cur, kOwnSignature, n) == 0;
        r->ReadUntilEnd();
    }

    if (r->gone || r->ControlGone()) {
        // The control went away with its document during the read: nothing
        // of the document may be touched.
        r->doc = nullptr;
        g_tabTolerance = r->savedTabTolerance;
        delete r;
        return 0;
    }
    doc = r->doc;  // an object module may have replaced the document

    TEXTCTX ctx(doc, dc);
    ctx.RecordReplacedRange(0);
    const bool cutShort = r->status == kRtfStop && r->inputEnded;
    if (cutShort) r->status = kRtfReading;

    // Input that ended before the document's last brace keeps what was
    // read, its last paragraph too.
    if (r->status == kRtfStop) {
        doc->streamBusy = 0;
        ClampSelectionAfterRead(doc);
        // The paragraphs handed over before the stop stay, in place.
        RecalcParPositions(doc, position ? std::max(0, std::min(position->par, doc->parCount - 1)) : 0, 0);
        g_tabTolerance = r->savedTabTolerance;
        delete r;
        return 0;
    }

    if (!r->docWasEmpty && !wholeParagraphs) {
        if (ctx.AddParagraph(&local, &r->par, 0, r->par.objects.count ? r->par.objects.At<EXTOBJ*>(0) : nullptr,
                             r->par.objects.count, 0, r->bulletIndent) != 0)
            FreeParagraphContents(&r->par);
        else
            r->par = TEXTPAR{};
    } else if (r->FlushParagraph(kRtfNewParagraph | kRtfFirstFontUnset) == 0) {
        // The paragraph that stood at the insertion point now follows the
        // last paragraph read.
        DeleteParagraph(doc, local.par, nullptr, 1);
    }

    doc->docWidth = r->width;
    TEXTPOS start{};
    if (position) CopyTextPos(&start, position);
    ctx.SetUndoEntryEnd(&doc->afterLastAdded);
    doc->undo.RecordInsertion(&ctx, start.par, doc->afterLastAdded.par, start.chr, doc->afterLastAdded.chr);
    RecalcParPositions(doc, start.par, 0);

    doc->streamBusy = 0;
    ClampSelectionAfterRead(doc);
    int32_t savedTolerance = r->savedTabTolerance;
    delete r;

    CONTROLDATA* data = owner ? owner->GetControlData() : nullptr;
    if (data && !data->showHidden) {
        TEXTPOS from{0, 0, nullptr}, to{kParEnd, kParEnd, nullptr};
        ctx.HideTextRange(&from, &to, 1);
    }
    PlaceCursorAfterRead(&ctx, doc);
    g_tabTolerance = savedTolerance;
    return 1;
}
