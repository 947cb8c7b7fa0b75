// The text numbers of the property engine: the selection or the whole
// document replaced by a text the host gives, and written out as plain
// text, RTF or HTML for the host to read.
//
// Texts go in through a string stream and one of the readers, and come out
// through a memory stream and one of the writers; the host sees 8-bit text
// as a wide string.
#include "formats/HtmlWriter.h"
#include "formats/PlainText.h"
#include "formats/RtfReader.h"
#include "formats/RtfWriter.h"
#include "formats/Stream.h"
#include "layout/Caret.h"
#include "model/LongString.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/CtlProc.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <platform/text.h>

#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr int32_t kPlainTextLimit = 320000;  // bytes the plain-text readers hand out at most
constexpr int16_t kSelFTypeHtml = 0x200;     // SelFType bit: the HTML writer

// The selection made (0, 0) .. the document's end.
void SelectWholeDocument(TEXT* doc) {
    TEXTPOS start{0, 0, nullptr}, end{kParEnd, kParEnd, nullptr};
    ClampTextPos(doc, &start);
    ClampTextPos(doc, &end);
    doc->selStart = doc->anchor = start;
    doc->selEnd = doc->cursor = end;
}

// The text of a block of global memory (size bytes), freed afterwards; an
// empty text when it can't be locked.
std::string TakeGlobalText(HGLOBAL memory, int32_t size) {
    std::string out;
    if (!memory) return out;
    if (const char* bytes = static_cast<const char*>(GlobalLock(memory))) {
        const size_t limit = static_cast<size_t>(size > 0 ? size : 0);
        out.assign(bytes, strnlen(bytes, limit));
        GlobalUnlock(memory);
    }
    GlobalFree(memory);
    return out;
}

}  // namespace

BSTR TEXTCTX::NewTextString(const char* bytes, size_t n) {
    const std::u16string wide = platform::AnsiToUtf16(std::string_view(bytes ? bytes : "", bytes ? n : 0));
    return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(wide.data()), static_cast<UINT>(wide.size()));
}

int32_t TEXTCTX::ReplaceTextByNumber(int32_t number, const char* value) {
    TEXT* doc = text;
    if (!doc || doc->streamBusy) return 1;
    const bool whole = number == 75 || number == 136;
    if (whole) SelectWholeDocument(doc);
    if (!value) {
        if (whole) {
            ClearSelectionCache();
            ApplySelectionCache();
        }
        return 0;
    }
    const bool rtf = (number == 30 || number == 136) && control && control->m_selFType != 0;
    // SelText is undone as one step: the deletion and the insertion.
    const bool group = number == 29;
    if (group) doc->undo.BeginGroup();

    AcquireDC();
    HGDIOBJ previousPen = hdc ? SafeSelectObject(hdc, g_nullPen) : nullptr;
    InsertString("", 15, 0, nullptr, 0);
    const TEXTPOS from = doc->cursor;
    TEXTPOS at = from;
    std::vector<char> copy(value, value + std::strlen(value) + 1);
    CQLT32Ctrl* owner = control;
    const uint32_t before = g_destroyedWindows;
    int read = 0;
    {
        REAL1_QLTSTREAM stream(doc, nullptr, copy.data());
        HDC dc = hdc ? hdc : doc->screenDC;
        read = rtf ? GetRTF(owner, dc, doc, &at, &stream, 0) : GetTXT(owner, dc, doc, &at, &stream);
    }
    // The host may have destroyed the control in an event of the read.
    if (owner && ControlGoneSince(owner, before)) return 10;
    if (owner) {
        TEXT* current = nullptr;
        CONTROLDATA* block = nullptr;
        GetControlTextPtrs(owner, &current, &block);
        if (current) text = doc = current;
        if (block) data = block;
    }
    if (previousPen && hdc) SelectObject(hdc, previousPen);

    if (!whole && read) {
        SetCursor(from.par, from.chr, 0, 1, 1);
        SetCursor(doc->afterLastAdded.par, doc->afterLastAdded.chr, 1, 1, 1);
    }
    RepaintControl();
    LayoutPendingParagraphs(-1);
    NotifyChanges(1);
    UpdateScrollBars(0);
    WindowProc(QLTM_REFRESH, 0, 0);
    if (whole) {
        ClearSelectionCache();
        ApplySelectionCache();
    }
    if (group) doc->undo.EndGroup();
    return read ? 0 : 10;
}

int32_t TEXTCTX::ReadTextByNumber(int32_t number, BSTR* out) {
    TEXT* doc = text;
    if (!doc || !out || doc->streamBusy) return 1;
    const bool whole = number == 75 || number == 136;
    const bool formatted = number == 30 || number == 136;
    const int16_t type = formatted && control ? control->m_selFType : 0;
    const TEXTPOS start = doc->selStart, end = doc->selEnd, anchor = doc->anchor, cursor = doc->cursor;
    if (whole) SelectWholeDocument(doc);

    int written = 0;
    HGLOBAL memory = nullptr;
    int32_t size = 0;
    {
        REAL2_QLTSTREAM stream(doc, nullptr, control, hwnd, nullptr, formatted ? -1 : kPlainTextLimit);
        stream.flushOnClose = 0;
        if (type == 0) {
            written = PutTXT(&stream, doc);
        } else if (type & kSelFTypeHtml) {
            HTMLSTATE state;
            written = PutHTML(&state, &stream, doc, &doc->selStart, &doc->selEnd, type);
        } else {
            written = PutRTF(&stream, doc, &doc->selStart, &doc->selEnd, type, 1);
        }
        if (stream.Flush() != 0) written = 0;
        if (stream.lstr) {
            size = stream.lstr->Size();
            memory = stream.lstr->Detach();
        }
    }
    if (whole) {
        doc->selStart = start;
        doc->selEnd = end;
        doc->anchor = anchor;
        doc->cursor = cursor;
    }
    const std::string bytes = TakeGlobalText(memory, size);
    if (!written || !memory) {
        if (number == 30) return 1;
        *out = NewTextString("", 0);
        return 0;
    }
    *out = NewTextString(bytes.data(), bytes.size());
    return 0;
}
