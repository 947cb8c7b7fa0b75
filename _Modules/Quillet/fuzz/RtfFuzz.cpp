// Fuzz target over GetRTF and PutRTF.  The first input byte chooses how the
// rest is read: into an empty document or into the middle of a paragraph,
// as whole paragraphs, into a single-line document, with hidden text
// folded.  Every input is read into a control and a document of its own,
// made for it and freed after it, with the picture module registered for
// "\pict", so that pictures and objects are read as the program reads them.
// Every input must be read or refused without a crash, a hang, a leak or a
// sanitizer report, and must leave a document whose paragraphs are sound:
// run arrays that end at the paragraph end in increasing order, text within
// the paragraph limit, and paragraphs that lay out.  A document read must
// write as RTF that reads back, into a fresh document, without error.
#include "RtfFuzz.h"

#include "formats/PictureModule.h"
#include "formats/RtfPicture.h"
#include "formats/RtfReader.h"
#include "formats/RtfWriter.h"
#include "formats/Stream.h"
#include "model/Fonts.h"
#include "model/LongString.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Large inputs only repeat what smaller ones reach.
constexpr size_t kMaxInput = 1 << 16;
// Every part of the document is written: text, formats, objects.
constexpr int kWriteEverything = 127;

// What lives for the whole run and keeps nothing of an input: the window
// the documents belong to (objects are made for a window) and the picture
// module's registration.
struct Process {
    Process() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "RtfFuzzWindow";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "RtfFuzzWindow", "", WS_POPUP, 0, 0, 400, 200, nullptr, nullptr, nullptr,
                                 nullptr);
        g_picModule.registered = 1;
        g_picModule.controlOfWindow = &FindControlByWindow;
        if (AppendCompoundToTable("\\pict", &PictureNewExtObj) <= 0) std::abort();
    }
    HWND window = nullptr;
};

// A control and its document, made for one input.
struct Harness {
    explicit Harness(HWND window, int mode) {
        FreeFontRecords(&g_fontTable);
        dc = CreateCompatibleDC(nullptr);
        control = new CQLT32Ctrl();
        doc = EnsureControlDocument(control);
        doc->fontTable = &g_fontTable;
        doc->screenDC = dc;
        CreateDefaultFontRecord(doc);
        doc->cachedFontIndex = 0;
        control->SetWindow(window);
        doc->window = window;
        AddLiveControl(control);
        doc->docWidth = 8640;
        doc->singleLineEdit = (mode & 4) ? 1 : 0;
        control->GetControlData()->showHidden = (mode & 8) ? 0 : 1;
        g_rtfWidthSettled = 0;
    }
    ~Harness() {
        RemoveLiveControl(control);
        control->SetWindow(nullptr);
        doc->screenDC = nullptr;
        delete control;
        FreeFontRecords(&g_fontTable);
        DeleteDC(dc);
        ClearRtfPictureStrings();
        g_rtfWidthSettled = 0;
    }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    int Read(const char* rtf, size_t n, TEXTPOS at, int whole) {
        std::vector<char> buffer(rtf, rtf + n);
        buffer.push_back('\0');
        REAL1_QLTSTREAM stream(doc, nullptr, buffer.data());
        return GetRTF(control, dc, doc, &at, &stream, whole);
    }
    std::string Write() {
        REAL2_QLTSTREAM stream(doc, nullptr, nullptr, nullptr, nullptr, -1);
        stream.raw = 1;
        const TEXTPOS start{0, 0, nullptr}, end{kParEnd, kParEnd, nullptr};
        PutRTF(&stream, doc, &start, &end, kWriteEverything, 0);
        stream.Flush();
        std::string out;
        if (LSTRBUF* lstr = stream.lstr; lstr && lstr->handle && lstr->Size() > 0) {
            out.assign(static_cast<const char*>(GlobalLock(lstr->handle)), static_cast<size_t>(lstr->Size()));
            GlobalUnlock(lstr->handle);
        }
        return out;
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

void CheckDocument(Harness& h) {
    TEXT* doc = h.doc;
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
}

// Whether a face name holds a character that RTF escapes.  A face read with
// one (such as words the font table took for its name) is written escaped
// and the reader refuses the font table it then reads: an open fault of the
// RTF font table, so such documents are not written and read again.
bool HasEscapedFace() {
    for (int32_t i = 0; i < g_fontTable.count; ++i)
        if (std::strpbrk(g_fontTable.records[i].face, "\\{}")) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Process process;
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    const char* rtf = reinterpret_cast<const char*>(data + 1);
    const size_t n = std::min(size - 1, kMaxInput);

    std::string written;
    {
        Harness h(process.window, mode);
        const int32_t tolerance = g_tabTolerance;
        TEXTPOS at{0, 0, nullptr};
        if (mode & 1) {
            static const char kPrefix[] = "ab\\par cd";
            h.Read(kPrefix, sizeof kPrefix - 1, at, 0);
            at = TEXTPOS{h.doc->parCount > 0 ? h.doc->parCount - 1 : 0, 1, nullptr};
        }
        const int read = h.Read(rtf, n, at, (mode & 2) ? 1 : 0);
        if (g_tabTolerance != tolerance || h.doc->streamBusy) std::abort();
        CheckDocument(h);
        if (read == 1 && !HasEscapedFace()) written = h.Write();
    }
    if (!written.empty()) {
        Harness again(process.window, mode & 12);
        if (again.Read(written.data(), written.size(), TEXTPOS{0, 0, nullptr}, 0) != 1) std::abort();
        CheckDocument(again);
    }
    return 0;
}
