// Fuzz target over GetTXT, the plain-text reader.  The first input byte
// chooses how the rest is read: into an empty document or into the middle
// of a paragraph (bit 0), into a single-line document (bit 1), and in
// chunks of 2^k bytes (k from bits 2-4; 0: one chunk), so that line ends
// cut between chunks are read as the file and host streams hand them out.
// Every input is read into a control and a document made for it and freed
// after it.  The document must be sound (text within the paragraph limit,
// run arrays that end at the paragraph end, paragraphs that lay out), and
// a document read whole into an empty one must write with PutTXT as text
// that reads back as the same paragraphs.
#include "formats/PlainText.h"
#include "formats/Stream.h"
#include "model/Fonts.h"
#include "model/LongString.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"
#include "tests/RtfChunkStream.h"

#include "../../../../platform/tools/fuzz/FuzzCheck.h"

#include <algorithm>
#include <string>
#include <vector>

namespace plaintext_fuzz {

using platform::fuzz::Check;

// Large inputs only repeat what smaller ones reach.
constexpr size_t kMaxInput = 1 << 16;

// The window the documents belong to, for the whole run; it keeps nothing
// of an input.
HWND ProcessWindow() {
    static HWND window = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "PlainTextFuzzWindow";
        RegisterClassA(&wc);
        return CreateWindowExA(0, "PlainTextFuzzWindow", "", WS_POPUP, 0, 0, 400, 200, nullptr, nullptr, nullptr,
                               nullptr);
    }();
    return window;
}

// A control and its document, made for one input.
struct Document {
    explicit Document(bool singleLine) {
        FreeFontRecords(&g_fontTable);
        dc = CreateCompatibleDC(nullptr);
        control = new CQLT32Ctrl();
        doc = EnsureControlDocument(control);
        doc->fontTable = &g_fontTable;
        doc->screenDC = dc;
        CreateDefaultFontRecord(doc);
        doc->cachedFontIndex = 0;
        control->SetWindow(ProcessWindow());
        doc->window = ProcessWindow();
        AddLiveControl(control);
        doc->docWidth = 8640;
        doc->singleLineEdit = singleLine ? 1 : 0;
        g_rtfWidthSettled = 0;
    }
    ~Document() {
        RemoveLiveControl(control);
        control->SetWindow(nullptr);
        doc->screenDC = nullptr;
        delete control;
        FreeFontRecords(&g_fontTable);
        DeleteDC(dc);
        g_rtfWidthSettled = 0;
    }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    int Read(std::vector<std::string> pieces, TEXTPOS at) {
        PiecewiseStream stream(std::move(pieces));
        return GetTXT(control, dc, doc, &at, &stream);
    }
    // The whole document as PutTXT writes it.
    std::string Write() {
        doc->selStart = TEXTPOS{0, 0, nullptr};
        doc->selEnd = TEXTPOS{kParEnd, kParEnd, nullptr};
        REAL2_QLTSTREAM stream(doc, nullptr, control, nullptr, nullptr, -1);
        Check(PutTXT(&stream, doc) == 1, "a document writes as text");
        stream.Flush();
        std::string out;
        if (LSTRBUF* lstr = stream.lstr; lstr && lstr->handle && lstr->Size() > 0) {
            out.assign(static_cast<const char*>(GlobalLock(lstr->handle)), static_cast<size_t>(lstr->Size()));
            GlobalUnlock(lstr->handle);
        }
        return out;
    }
    std::vector<std::string> Paragraphs() const {
        std::vector<std::string> out;
        for (int32_t i = 0; i < doc->parCount; ++i) {
            const TEXTPAR* p = ParAt(doc, i);
            out.emplace_back(p->text, static_cast<size_t>(p->charCount));
        }
        return out;
    }

    HDC dc = nullptr;
    CQLT32Ctrl* control = nullptr;
    TEXT* doc = nullptr;
};

void CheckRuns(const DYNARR& runs, int32_t length) {
    Check(runs.count > 0, "a paragraph has runs");
    int32_t previous = 0;
    for (unsigned i = 0; i < runs.count; ++i) {
        const TEXTRUN* r = runs.At<TEXTRUN>(i);
        Check(r->end >= previous, "runs end in increasing order");
        Check(i + 1 == runs.count || r->end <= length, "runs end within the paragraph");
        previous = r->end;
    }
    Check(previous == kParEnd, "the last run ends at the paragraph end");
}

void CheckDocument(Document& d) {
    Check(d.doc->streamBusy == 0, "the stream is let go");
    TEXTCTX ctx(d.doc, d.dc);
    for (int32_t i = 0; i < d.doc->parCount; ++i) {
        TEXTPAR* p = ParAt(d.doc, i);
        Check(p && p->text && p->charCount >= 0 && p->charCount <= kMaxParChars, "paragraph text within the limit");
        Check(p->text[p->charCount] == '\0', "paragraph text ends with its terminator");
        CheckRuns(p->fontRuns, p->charCount);
        CheckRuns(p->colourRuns, p->charCount);
        PARITER it;
        it.Init(d.doc, i);
        ctx.EnsureLayout(&it);
    }
}

std::vector<std::string> Pieces(const char* text, size_t n, size_t chunk) {
    std::vector<std::string> pieces;
    if (chunk == 0) chunk = n ? n : 1;
    for (size_t at = 0; at < n; at += chunk) pieces.emplace_back(text + at, std::min(chunk, n - at));
    return pieces;
}

}  // namespace plaintext_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace plaintext_fuzz;
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    const char* text = reinterpret_cast<const char*>(data + 1);
    const size_t n = std::min(size - 1, kMaxInput);
    const int k = (mode >> 2) & 7;
    const size_t chunk = k ? size_t(1) << (k - 1) : 0;
    const bool inserted = mode & 1, singleLine = mode & 2;

    std::string written;
    std::vector<std::string> paragraphs;
    {
        Document d(singleLine);
        TEXTPOS at{0, 0, nullptr};
        if (inserted) {
            Check(d.Read({"ab\r\ncd"}, at) == 1, "the text to insert into reads");
            at = TEXTPOS{d.doc->parCount > 0 ? d.doc->parCount - 1 : 0, 1, nullptr};
        }
        const int read = d.Read(Pieces(text, n, chunk), at);
        CheckDocument(d);
        if (read == 1 && !inserted && !singleLine) {
            written = d.Write();
            paragraphs = d.Paragraphs();
        }
    }
    if (!written.empty()) {
        Document again(false);
        Check(again.Read({written}, TEXTPOS{0, 0, nullptr}) == 1, "the written text reads again");
        CheckDocument(again);
        Check(again.Paragraphs() == paragraphs, "the written text reads as the same paragraphs");
    }
    return 0;
}
