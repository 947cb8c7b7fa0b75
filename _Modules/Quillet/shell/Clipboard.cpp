// The clipboard: the selection copied as CF_TEXT and, with FormatPaste, as
// "Rich Text Format"; the clipboard's text pasted over the selection.
#include "shell/Clipboard.h"

#include "formats/PlainText.h"
#include "formats/RtfReader.h"
#include "formats/RtfWriter.h"
#include "formats/Stream.h"
#include "model/LongString.h"
#include "model/Text.h"
#include "model/Undo.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <cstring>

namespace {

// Hands a rendering to the clipboard in one opening of its own; the block
// is freed when the clipboard can't be opened or refuses it.
void ClipboardPut(HWND owner, UINT format, HGLOBAL block) {
    if (!block) return;
    if (!OpenClipboard(owner)) {
        GlobalFree(block);
        return;
    }
    if (!SetClipboardData(format, block)) GlobalFree(block);
    CloseClipboard();
}

// The bytes of a block of text: up to its first zero byte.
int32_t ClipboardTextLength(HGLOBAL block, int32_t size) {
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    if (!bytes) return size;
    const void* zero = size > 0 ? std::memchr(bytes, 0, static_cast<size_t>(size)) : nullptr;
    const int32_t n = zero ? static_cast<int32_t>(static_cast<const char*>(zero) - bytes) : size;
    GlobalUnlock(block);
    return n;
}

// Deletes the selection with undo recorded, under the null pen.
void ClipboardDeleteSelection(TEXTCTX* ctx) {
    TEXT* doc = ctx->text;
    if (!doc || TextPosEqual(doc->selStart, doc->selEnd)) return;
    HGDIOBJ pen = ctx->hdc ? SafeSelectObject(ctx->hdc, g_nullPen) : nullptr;
    ctx->InsertString("", 15, 0, nullptr, 0);
    if (pen) SelectObject(ctx->hdc, pen);
}

}  // namespace

HGLOBAL RenderSelection(TEXTCTX* ctx, UINT format) {
    TEXT* doc = ctx ? ctx->text : nullptr;
    if (!doc) return nullptr;
    REAL2_QLTSTREAM stream(doc, nullptr, ctx->control, ctx->hwnd, nullptr, -1);
    stream.flushOnClose = 0;
    if (format == CF_TEXT)
        PutTXT(&stream, doc);
    else
        PutRTF(&stream, doc, &doc->selStart, &doc->selEnd, kRtfFlagsForeign, 1);
    stream.Flush();
    return stream.lstr ? stream.lstr->Detach() : nullptr;
}

int ReadBlockAtCursor(TEXTCTX* ctx, UINT format, HGLOBAL memory) {
    TEXT* doc = ctx->text;
    CQLT32Ctrl* owner = ctx->control;
    if (!doc || !memory) return 1;
    REAL2_QLTSTREAM stream(doc, nullptr, owner, ctx->hwnd, memory, -1);
    stream.flushOnClose = 0;
    // What follows the terminating zero of the data is not text.
    if (stream.lstr) stream.lstr->size = ClipboardTextLength(memory, stream.lstr->size);
    TEXTPOS at = doc->cursor;
    HDC dc = ctx->hdc ? ctx->hdc : doc->screenDC;
    const uint32_t before = g_destroyedWindows;
    if (format == CF_TEXT)
        GetTXT(owner, dc, doc, &at, &stream);
    else
        GetRTF(owner, dc, doc, &at, &stream, 0);
    if (stream.lstr) stream.lstr->Detach();
    if (owner && ControlGoneSince(owner, before)) return 0;
    if (format != CF_TEXT && owner) {
        TEXT* current = nullptr;
        CONTROLDATA* data = nullptr;
        GetControlTextPtrs(owner, &current, &data);
        if (current) ctx->text = current;
        if (data) ctx->data = data;
    }
    return 1;
}

void PlaceCursorAfterInsertion(TEXTCTX* ctx) {
    TEXT* doc = ctx->text;
    if (!doc) return;
    doc->lastCaretPos.par = -1;
    ctx->SetCursor(doc->afterLastAdded.par, doc->afterLastAdded.chr, 0, 1, 0);
    ctx->ScrollToCursor();
}

void TEXTCTX::CopyToClipboard() {
    TEXT* doc = text;
    // An empty selection leaves the clipboard as it is.
    if (!doc || TextPosEqual(doc->selStart, doc->selEnd)) return;
    if (OpenClipboard(hwnd)) {
        EmptyClipboard();
        CloseClipboard();
    }
    ClipboardPut(hwnd, CF_TEXT, RenderSelection(this, CF_TEXT));
    if (data && data->formatPaste) ClipboardPut(hwnd, g_rtfClipboardFormat, RenderSelection(this, g_rtfClipboardFormat));
}

int TEXTCTX::PasteFromClipboard() {
    if (!text || !OpenClipboard(hwnd)) return 0;
    // RTF of any length when the setting prefers it, else the plain text.
    UINT format = 0;
    HANDLE memory = nullptr;
    if (data && data->formatPaste && g_rtfClipboardFormat) {
        memory = GetClipboardData(g_rtfClipboardFormat);
        if (memory) format = g_rtfClipboardFormat;
    }
    if (!memory) {
        memory = GetClipboardData(CF_TEXT);
        format = CF_TEXT;
    }
    if (!memory || !GlobalLock(memory)) {
        CloseClipboard();
        return 0;
    }
    GlobalUnlock(memory);

    InsertString("", 15, 0, nullptr, 0);
    CQLT32Ctrl* owner = control;
    if (format != CF_TEXT) g_rtfWidthSettled = 0;
    if (!ReadBlockAtCursor(this, format, memory)) {
        CloseClipboard();
        return -1;
    }
    if (format != CF_TEXT) MarkDataChanged(owner, kChangeKindData);
    InvalidateWithChildren(hwnd);
    CloseClipboard();
    PlaceCursorAfterInsertion(this);
    return 0;
}

int ClipboardAction(TEXTCTX* ctx, int32_t action) {
    if (!ctx || !ctx->text || action < 1 || action > 4) return 1;
    ctx->AcquireDC();
    TEXT* doc = ctx->text;
    const bool empty = TextPosEqual(doc->selStart, doc->selEnd);
    switch (action) {
    case 1:
    case 2:
        if (empty) return 0;
        ctx->CopyToClipboard();
        if (action == 1) ClipboardDeleteSelection(ctx);
        return 0;
    case 3:
        ctx->PasteFromClipboard();
        return 0;
    default:
        ClipboardDeleteSelection(ctx);
        return 0;
    }
}
