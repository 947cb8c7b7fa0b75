// The file numbers: a file (or the host's data events) read into the
// document in place of the selection, the selection written to a file, the
// file name, and the data type that chooses the reader or writer.
//
// Data types: 0 plain text, 1 the control's special format, 2 its full
// format, 3 RTF, 4 user defined (reads as RTF when an external data type is
// set, else as text; writes RTF with the external data type as the writer's
// flags).  Modes: 1 and 2 the named file (2 with every portion passed
// through the host's events), 3 the host's events only.
#include "formats/PlainText.h"
#include "formats/RtfReader.h"
#include "formats/RtfWriter.h"
#include "formats/Stream.h"
#include "layout/Caret.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <oleauto.h>
#include <cstring>
#include <string>

namespace {

constexpr int32_t kFileLoad = 76, kFileSave = 77, kFileName = 78, kDataType = 111, kExtDataType = 123;
constexpr int32_t kEventsOnly = 3;

// Reader kinds.
constexpr int kReadText = 0, kReadRtf = 1;
// The RTF writer's flags by data type 1, 2 and 3.
constexpr int kSpecialFormatFlags = 4, kFullFormatFlags = 109, kRtfFlags = 127;

bool InDesignMode(const TEXTCTX* ctx) { return ctx->control && ctx->control->RunMode() != 2; }

// The stored file name as 8-bit text; false when it cannot name a file (no
// name, or a character 0 inside it, which would cut it short and open a
// different file).
bool StoredPath(const CONTROLDATA* data, std::string* path) {
    if (!data->fileName) return false;
    *path = TEXTCTX::AnsiFromBStr(data->fileName);
    return !path->empty() && path->find('\0') == std::string::npos;
}

// The reader of the data type: kReadText, kReadRtf, or -1 for none.
int ReaderFor(const CONTROLDATA* data) {
    int32_t type = data->dataType;
    if (type == 4) type = data->externalDataType ? 3 : 0;
    if (type == 0) return kReadText;
    if (type >= 1 && type <= 3) return kReadRtf;
    return -1;
}

// The RTF writer's flags of the data type, 0 for plain text, -1 for none.
// User defined without an external data type is plain text, as it is when
// loading: the writer's flags 0 would write none of the text.
int32_t WriterFlagsFor(const CONTROLDATA* data) {
    switch (data->dataType) {
    case 0: return 0;
    case 1: return kSpecialFormatFlags;
    case 2: return kFullFormatFlags;
    case 3: return kRtfFlags;
    case 4: return data->externalDataType;
    default: return -1;
    }
}

void ShowCaretAtCursor(TEXTCTX* ctx) {
    TEXT* doc = ctx->text;
    ShowCaretAt(doc, &doc->caret, ctx->data ? ctx->data->hOrigin : 0, doc->vScroll - ctx->GetCenteringOffset());
}

}  // namespace

int32_t TEXTCTX::LoadFile(int32_t mode) {
    if (!text || !data) return 1;
    if (text->streamBusy) return 1;
    if (mode == 0) return 0;
    if (mode < 1 || mode > 3 || InDesignMode(this)) {
        data->lastLoadResult = -1;
        return 1;
    }
    // A data type without a reader would read nothing after the selection
    // was deleted: it fails before anything changes.
    const int reader = ReaderFor(data);
    std::string path;
    if (reader < 0 || (mode != kEventsOnly && !StoredPath(data, &path))) {
        data->lastLoadResult = -1;
        return 0;
    }
    CQLT32Ctrl* owner = control;
    const uint32_t before = g_destroyedWindows;
    int read = 0;
    {
        REAL4_QLTSTREAM stream(text, nullptr, owner, hwnd, mode, mode == kEventsOnly ? nullptr : path.data());
        if (stream.error) {
            data->lastLoadResult = -1;
            return 0;
        }
        data->lastLoadResult = mode;
        AcquireDC();
        HideCaretCounted();
        data->selMode = 0;
        InsertString("", 15, 0, nullptr, 0);
        TEXTPOS at = text->cursor;
        HDC dc = hdc ? hdc : text->screenDC;
        if (reader == kReadText) {
            stream.SetTxtFormat(1);
            read = GetTXT(owner, dc, text, &at, &stream);
        } else {
            if (data->dataType == 3) g_rtfWidthSettled = 0;
            read = GetRTF(owner, dc, text, &at, &stream, 0);
        }
    }
    // The host may have destroyed the control in one of the stream's events.
    if (owner && ControlGoneSince(owner, before)) return 1;
    if (owner) {
        TEXT* current = nullptr;
        CONTROLDATA* currentData = nullptr;
        GetControlTextPtrs(owner, &current, &currentData);
        if (!current || !currentData) return 1;
        text = current;
        data = currentData;
    }
    data->docWidth = text->docWidth;
    ShowCaretAtCursor(this);
    RepaintWhole();
    ScrollToCursor();
    data->lastLoadResult = read ? 0 : -1;
    return 0;
}

int32_t TEXTCTX::SaveFile(int32_t mode) {
    if (!text || !data) return 1;
    if (text->streamBusy) return 1;
    if (mode == 0) return 0;
    if (mode < 1 || mode > 3 || InDesignMode(this)) return 1;
    if (!IsDocEmpty(text) && TextPosEqual(text->selStart, text->selEnd)) {
        data->lastSaveResult = -1;
        return 1;
    }
    // A data type without a writer would leave an empty file in place of
    // what the file held: it fails before the file is created.
    const int32_t flags = WriterFlagsFor(data);
    std::string path;
    if (flags < 0 || (mode != kEventsOnly && !StoredPath(data, &path))) {
        data->lastSaveResult = -1;
        return 0;
    }
    CQLT32Ctrl* owner = control;
    const uint32_t before = g_destroyedWindows;
    const TEXTPOS start = text->selStart, end = text->selEnd, anchor = text->anchor, cursor = text->cursor;
    int written = 0;
    {
        REAL4_QLTSTREAM stream(text, nullptr, owner, hwnd, -mode, mode == kEventsOnly ? nullptr : path.data());
        if (stream.error) {
            data->lastSaveResult = -1;
            return 0;
        }
        data->lastSaveResult = mode;
        HideCaretCounted();
        if (flags == 0)
            written = PutTXT(&stream, text);
        else
            written = PutRTF(&stream, text, &text->selStart, &text->selEnd, flags, 0);
        // Flushed here, so that a failed last write counts.
        if (stream.Flush() != 0 || stream.error) written = 0;
        stream.flushOnClose = 0;
    }
    if (owner && ControlGoneSince(owner, before)) return 1;
    text->selStart = start;
    text->selEnd = end;
    text->anchor = anchor;
    text->cursor = cursor;
    ShowCaretAtCursor(this);
    data->lastSaveResult = written ? 0 : -1;
    return 0;
}

int TEXTCTX::SetFileProperty(int32_t number, LPARAM value, int32_t* result) {
    if (number != kFileLoad && number != kFileSave && number != kFileName && number != kDataType &&
        number != kExtDataType)
        return 0;
    *result = 0;
    if (!data) {
        *result = 1;
        return 1;
    }
    const int32_t v = static_cast<int32_t>(value);
    switch (number) {
    case kFileLoad:
        *result = LoadFile(v);
        break;
    case kFileSave:
        *result = SaveFile(v);
        break;
    case kFileName: {
        const char* name = reinterpret_cast<const char*>(value);
        BSTR stored = name ? NewBStrFromAnsi(name, std::strlen(name)) : nullptr;
        SysFreeString(data->fileName);
        data->fileName = stored;
        break;
    }
    case kDataType:
        data->dataType = v;
        break;
    case kExtDataType:
        data->externalDataType = v;
        break;
    default:
        break;
    }
    return 1;
}

int TEXTCTX::GetFileProperty(int32_t number, LPARAM out, int32_t* result) {
    if (number != kFileLoad && number != kFileSave && number != kFileName && number != kDataType &&
        number != kExtDataType)
        return 0;
    *result = 0;
    if (!data) {
        *result = 1;
        return 1;
    }
    const bool busy = text && text->streamBusy;
    switch (number) {
    case kFileLoad:
    case kFileSave: {
        int32_t& last = number == kFileLoad ? data->lastLoadResult : data->lastSaveResult;
        PutResult16(out, last);
        // Read once: the next reading answers 0, unless a transfer runs.
        if (!busy) last = 0;
        break;
    }
    case kFileName: {
        if (!data->fileName) data->fileName = SysAllocString(u"");
        // The name as 8-bit text and back, in full.
        const std::string name = AnsiFromBStr(data->fileName);
        if (out) *reinterpret_cast<BSTR*>(out) = NewBStrFromAnsi(name.data(), name.size());
        break;
    }
    case kExtDataType:
        PutResult16(out, data->externalDataType);
        break;
    default:
        // DataType is answered by the dispatch layer from its own value.
        break;
    }
    return 1;
}
