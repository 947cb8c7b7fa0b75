// Plain text in and out of a document.
#include "formats/PlainText.h"

#include "formats/RtfReader.h"
#include "formats/Stream.h"
#include "layout/Caret.h"
#include "layout/Reconst.h"
#include "model/Paragraph.h"
#include "model/Text.h"
#include "model/Undo.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace {

// An empty input for the first fetch.
char g_txtNoInput[2] = {0, 0};

// Whether the document's control went away (its window destroyed during a
// host event of the stream) since the watch began.
struct ControlWatch {
    explicit ControlWatch(const TEXT* doc)
        : control(doc ? doc->control : nullptr), before(g_destroyedWindows),
          live(control && FindLiveControl(control) >= 0) {}
    bool Gone() const { return live && ControlGoneSince(control, before); }
    CQLT32Ctrl* control;
    uint32_t before;
    bool live;
};

}  // namespace

int PutTXTChars(TEXT* doc, QLTSTREAM* stream, const char* text, int n) {
    int pending = 0;
    const char* run = text;
    for (int i = 0; i < n; ++i) {
        const char c = text[i];
        const bool object = c == kChObject;
        const bool lineBreak = c == kChLineBreak && doc->singleLineEdit;
        if (!object && !lineBreak) {
            ++pending;
            continue;
        }
        if (pending && stream->Put(run, pending)) return 0;
        pending = 0;
        run = text + i + 1;
        if (object && doc->objectCode) {
            const char code = static_cast<char>(doc->objectCode);
            if (stream->Put(&code, 1)) return 0;
        } else if (lineBreak && stream->Put("\r\n", 2)) {
            return 0;
        }
    }
    if (pending && stream->Put(run, pending)) return 0;
    return 1;
}

int PutTXT(QLTSTREAM* stream, TEXT* doc) {
    if (!stream || !doc) return 0;
    stream->raw = 1;
    ClampTextPos(doc, &doc->selEnd);
    if (stream->Put("", 0)) return 0;
    const TEXTPOS start = doc->selStart, end = doc->selEnd;
    if (TextPosEqual(start, end)) return 1;
    const ControlWatch watch(doc);
    int result = 1;
    // Characters [from, to) of a paragraph; a range that starts beyond the
    // paragraph's text is impossible.
    auto write = [&](const TEXTPAR* par, int32_t from, int32_t to) {
        if (!par->text) return true;
        to = std::min(to, par->charCount);
        if (to - from < 0) return false;
        if (!PutTXTChars(doc, stream, par->text + from, to - from)) result = 0;
        return true;
    };
    int32_t p = start.par;
    for (; p < doc->parCount && p != end.par; ++p) {
        if (watch.Gone()) return 0;
        const TEXTPAR* par = ParAt(doc, p);
        if (!write(par, p == start.par ? start.chr : 0, par->charCount)) return 0;
        if (stream->Put("\r\n", 2)) result = 0;
    }
    if (p == end.par && p < doc->parCount) {
        if (watch.Gone()) return 0;
        if (!write(ParAt(doc, p), end.par == start.par ? start.chr : 0, end.chr)) return 0;
    }
    return result;
}

char* GetTXTLine(RtfReader* r) {
    if (r->status == kRtfStop) return nullptr;
    char* p = r->cur;
    if (!*p) return r->NextChunk() ? r->cur : nullptr;
    if (r->afterCR && *p == '\n') {
        // The LF of a CR LF cut between two chunks.
        r->afterCR = 0;
        r->cur = p + 1;
        return r->cur;
    }
    r->afterCR = 0;
    char* e = p;
    while (*e && *e != '\r' && *e != '\n') ++e;
    r->AppendTextStripped(e);
    if (r->status == kRtfStop) return nullptr;
    char* after = const_cast<char*>(SkipLineEnd(e));
    r->cur = after;
    if (after != e) {
        r->afterCR = *e == '\r' && after == e + 1 && *after == '\0';
        r->width = r->doc->docWidth;
        if (r->singleLine) {
            r->AppendChar(kChLineBreak);
        } else if (r->FlushParagraph(kRtfNewParagraph)) {
            return nullptr;
        }
        r->cur = after;
    }
    return r->status == kRtfStop ? nullptr : r->cur;
}

int GetTXT(CQLT32Ctrl* control, HDC dc, TEXT* doc, TEXTPOS* position, QLTSTREAM* stream) {
    if (!doc || !stream) return 0;
    doc->streamBusy = 1;
    TEXTPOS local{};
    if (position) CopyTextPos(&local, position);
    CopyTextPos(&doc->afterLastAdded, &local);
    RtfReader* r = new (std::nothrow) RtfReader();
    if (!r) {
        doc->streamBusy = 0;
        return 0;
    }
    r->owner = control;
    r->dc = dc;
    r->doc = doc;
    r->pos = &local;
    r->singleLine = doc->singleLineEdit;
    r->stream = stream;
    r->chunkStart = r->cur = g_txtNoInput;
    r->ownerWasLive = control && FindLiveControl(control) >= 0;
    r->destroyedAtStart = g_destroyedWindows;
    ClampTextPos(doc, &local);
    // The insertion is recorded for undo from where it goes in, as the RTF
    // reader records it: a drop goes in away from the selection.
    const TEXTPOS insertedFrom = local;

    InitParagraph(doc, &r->par, 0);
    r->width = doc->docWidth;
    r->widthSettled = g_rtfWidthSettled;
    g_rtfWidthSettled = 1;
    if (const TEXTPAR* target = ParAt(doc, local.par)) {
        CopyParProperties(doc, &r->par, target, 0);
        // The pasted lines take the paragraph's indents: the reader's left
        // indent is the text's start without the text offset, a hanging
        // first line included (which the hand-over takes out again).  A
        // paragraph without a first-line indent keeps its left indent too.
        r->leftIndent = target->leftIndent - kTextXOffset + (target->firstIndent < 0 ? -target->firstIndent : 0);
        r->rightIndent = std::max(0, doc->docWidth - (target->leftEdge + target->textWidth));
    }

    while (GetTXTLine(r)) {
    }

    if (r->gone || r->ControlGone()) {
        r->doc = nullptr;
        delete r;
        return 0;
    }
    doc = r->doc;
    TEXTCTX ctx(doc, dc);
    ctx.RecordReplacedRange(0);
    if (r->status == kRtfStop) {
        doc->streamBusy = 0;
        ClampSelectionAfterRead(doc);
        RecalcParPositions(doc, std::max(0, std::min(local.par, doc->parCount - 1)), 0);
        delete r;
        return 0;
    }
    r->ApplyIndents();
    if (ctx.AddParagraph(&local, &r->par, 0, r->par.objects.count ? r->par.objects.At<EXTOBJ*>(0) : nullptr,
                         r->par.objects.count, 0, 0) != 0) {
        FreeParagraphContents(&r->par);
    } else {
        r->par = TEXTPAR{};
    }
    ctx.SetUndoEntryEnd(&doc->afterLastAdded);
    doc->undo.RecordInsertion(&ctx, insertedFrom.par, doc->afterLastAdded.par, insertedFrom.chr,
                              doc->afterLastAdded.chr);
    RecalcParPositions(doc, position ? std::max(0, std::min(position->par, doc->parCount - 1)) : 0, 0);
    doc->streamBusy = 0;
    ClampSelectionAfterRead(doc);
    delete r;
    PlaceCursorAfterRead(&ctx, doc);
    return 1;
}
