#include "shell/CursorRecord.h"

#include "model/Notify.h"
#include "shell/Controls.h"

namespace {

TEXT* CursorRecordDocument(IUnknown* host) {
    CQLT32Ctrl* control = ResolveControlFromDispatch(host);
    return control ? control->GetControlData()->doc : nullptr;
}

}  // namespace

int32_t QLT_SAVECURSOR(IUnknown* host, QLTCURSORREC* record) {
    TEXT* doc = record ? CursorRecordDocument(host) : nullptr;
    if (!doc) return 0;
    record->selStart = doc->selStart;
    record->selEnd = doc->selEnd;
    record->anchor = doc->anchor;
    record->cursor = doc->cursor;
    return 1;
}

int32_t QLT_RESTORECURSOR(IUnknown* host, const QLTCURSORREC* record) {
    TEXT* doc = record ? CursorRecordDocument(host) : nullptr;
    if (!doc) return 0;
    // The cached chunks may be gone by now; the positions find them again.
    doc->anchor = TEXTPOS{record->anchor.par, record->anchor.chr, nullptr};
    doc->cursor = TEXTPOS{record->cursor.par, record->cursor.chr, nullptr};
    return 1;
}
