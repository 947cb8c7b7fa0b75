// Saving and restoring a control's cursor through a host's buffer.
#include "shell/CursorRecord.h"

#include "model/Notify.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/TextCtx.h"

#include <afx.h>

#include <cstdint>

namespace {

// Whether the host's buffer may be read (and written): the class library's
// address check, which here refuses a null pointer; any other address is
// taken as given.
bool BufferUsable(const QLTCURSORREC* buffer, BOOL write) {
    return AfxIsValidAddress(buffer, sizeof *buffer, write) != FALSE;
}

// The index of the position's cached chunk in its paragraph's chunk array,
// -1 when the position caches none or the cache is not one of them.
int32_t CachedChunkIndex(const TEXT* doc, const TEXTPOS& pos) {
    const TEXTPAR* par = ParAt(doc, pos.par);
    if (!par || !pos.chunk || par->chunks.count == 0) return -1;
    const auto at = reinterpret_cast<uintptr_t>(pos.chunk);
    const auto first = reinterpret_cast<uintptr_t>(par->chunks.At<TEXTCHUNK>(0));
    if (at < first || (at - first) % sizeof(TEXTCHUNK) != 0) return -1;
    const uintptr_t index = (at - first) / sizeof(TEXTCHUNK);
    return index < par->chunks.count ? static_cast<int32_t>(index) : -1;
}

QLTCURSORPOS SavedPosition(const TEXT* doc, const TEXTPOS& pos) {
    return QLTCURSORPOS{pos.par, pos.chr, CachedChunkIndex(doc, pos)};
}

}  // namespace

int32_t WINAPI QLT_SAVECURSOR(IUnknown* host, QLTCURSORREC* buffer) {
    if (!BufferUsable(buffer, TRUE)) return 1;
    CQLT32Ctrl* control = ResolveControlFromDispatch(host);
    if (!control) return 1;
    TEXTCTX ctx(control);
    const TEXT* doc = ctx.text;
    if (!doc) return 1;
    buffer->selStart = SavedPosition(doc, doc->selStart);
    buffer->selEnd = SavedPosition(doc, doc->selEnd);
    buffer->anchor = SavedPosition(doc, doc->anchor);
    buffer->cursor = SavedPosition(doc, doc->cursor);
    return 0;
}

int32_t WINAPI QLT_RESTORECURSOR(IUnknown* host, const QLTCURSORREC* buffer) {
    if (!BufferUsable(buffer, FALSE)) return 1;
    CQLT32Ctrl* control = ResolveControlFromDispatch(host);
    if (!control) return 1;
    TEXTCTX ctx(control);
    if (!ctx.text) return 1;
    // The saved positions are clamped to the document as it is now; their
    // chunks are found again from them.
    const QLTCURSORREC saved = *buffer;
    ctx.SetCursor(saved.anchor.par, saved.anchor.chr, 0, 1, 1);
    ctx.SetCursor(saved.cursor.par, saved.cursor.chr, 1, 1, 1);
    return 0;
}
