// Fuzz target over GetRTF.  The first input byte chooses how the rest is
// read: into an empty document or into the middle of a paragraph, as whole
// paragraphs, into a single-line document, with hidden text folded.  Every
// input must be read or refused without a crash, a hang or a sanitizer
// report, and must leave a document whose paragraphs are sound: run arrays
// that end at the paragraph end in increasing order, text within the
// paragraph limit, and paragraphs that lay out.
#include "RtfFuzz.h"

#include "formats/RtfReader.h"
#include "formats/Stream.h"
#include "model/Fonts.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Large inputs only repeat what smaller ones reach.
constexpr size_t kMaxInput = 1 << 16;

struct Harness {
    Harness() {
        dc = CreateCompatibleDC(nullptr);
        control = new CQLT32Ctrl();
        doc = EnsureControlDocument(control);
        doc->fontTable = &g_fontTable;
        doc->screenDC = dc;
        CreateDefaultFontRecord(doc);
        doc->cachedFontIndex = 0;
    }
    HDC dc = nullptr;
    CQLT32Ctrl* control = nullptr;
    TEXT* doc = nullptr;
};

void CheckRuns(const DYNARR& runs, int32_t length) {
    if (runs.count == 0) std::abort();
    int32_t previous = 0;
    for (unsigned i = 0; i < runs.count; ++i) {
        const TEXTRUN* r = runs.At<TEXTRUN>(i);
        if (r->end < previous) std::abort();
        if (i + 1 < runs.count && r->end > length) std::abort();
        previous = r->end;
    }
    if (previous != kParEnd) std::abort();
}

int Read(Harness& h, const char* rtf, size_t n, TEXTPOS at, int whole) {
    std::vector<char> buffer(rtf, rtf + n);
    buffer.push_back('\0');
    REAL1_QLTSTREAM stream(h.doc, nullptr, buffer.data());
    return GetRTF(h.control, h.dc, h.doc, &at, &stream, whole);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness h;
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    const char* rtf = reinterpret_cast<const char*>(data + 1);
    const size_t n = std::min(size - 1, kMaxInput);

    TEXT* doc = h.doc;
    DeleteParagraphs(doc, 0, doc->parCount, 1);
    doc->parCount = 0;
    doc->docWidth = 8640;
    doc->singleLineEdit = (mode & 4) ? 1 : 0;
    h.control->GetControlData()->showHidden = (mode & 8) ? 0 : 1;
    std::free(doc->comment);
    doc->comment = nullptr;
    g_rtfWidthSettled = 0;

    const int32_t tolerance = g_tabTolerance;
    TEXTPOS at{0, 0, nullptr};
    if (mode & 1) {
        static const char kPrefix[] = "ab\\par cd";
        Read(h, kPrefix, sizeof kPrefix - 1, at, 0);
        at = TEXTPOS{doc->parCount > 0 ? doc->parCount - 1 : 0, 1, nullptr};
    }
    Read(h, rtf, n, at, (mode & 2) ? 1 : 0);
    if (g_tabTolerance != tolerance || doc->streamBusy) std::abort();

    TEXTCTX ctx(doc, h.dc);
    for (int32_t i = 0; i < doc->parCount; ++i) {
        TEXTPAR* p = ParAt(doc, i);
        if (!p || !p->text || p->charCount < 0 || p->charCount > kMaxParChars) std::abort();
        if (p->text[p->charCount] != '\0') std::abort();
        CheckRuns(p->fontRuns, p->charCount);
        CheckRuns(p->colourRuns, p->charCount);
        CheckRuns(p->hTagRuns, p->charCount);
        CheckRuns(p->nTagRuns, p->charCount);
        PARITER it;
        it.Init(doc, i);
        ctx.EnsureLayout(&it);
    }
    return 0;
}
