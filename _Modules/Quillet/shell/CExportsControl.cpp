// The control's number for hosts, and the switches and texts of the C
// interface that act on the control as a whole.
#include "shell/CExports.h"

#include "formats/ExtObj.h"
#include "formats/ObjRegistry.h"
#include "layout/TextOut.h"
#include "model/Notify.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/TextCtx.h"

#include <platform/handle32.h>

#include <cstdlib>
#include <cstring>

// ---- the control's number

namespace {

const platform::Handle32Kind kControlNumbers{"rich-text control"};

}  // namespace

void CQLT32Ctrl::RegisterStructNumber() { platform::Handle32Register(kControlNumbers, this); }

void CQLT32Ctrl::ForgetStructNumber() { platform::Handle32Forget(kControlNumbers, this); }

int32_t CQLT32Ctrl::StructNumber() const {
    return static_cast<int32_t>(platform::Handle32Find(kControlNumbers, this));
}

CQLT32Ctrl* CQLT32Ctrl::FromStructNumber(int32_t number) {
    return platform::Handle32LookupAs<CQLT32Ctrl>(kControlNumbers, static_cast<uint32_t>(number));
}

// ---- switches and texts

namespace {

// The document of the host's control, created on first use; null without
// a control.
TEXT* HostDocument(IUnknown* host, CQLT32Ctrl** control = nullptr) {
    CQLT32Ctrl* resolved = ResolveControlFromDispatch(host);
    if (control) *control = resolved;
    return resolved ? EnsureControlDocument(resolved) : nullptr;
}

// The document's own colour table, made from the fixed table when the
// control's window has not made it yet; it goes with the document.
COLORREF* EnsureColourTable(TEXT* doc) {
    if (!doc->colourTable) {
        auto* table = static_cast<COLORREF*>(std::malloc(sizeof kFixedColourTable));
        if (!table) return nullptr;
        std::memcpy(table, kFixedColourTable, sizeof kFixedColourTable);
        doc->colourTable = table;
    }
    return doc->colourTable;
}

}  // namespace

BSTR WINAPI QLT_GETLoadedRTFFT(IUnknown* host) {
    TEXT* doc = HostDocument(host);
    if (!doc) return nullptr;
    const char* text = doc->rtfFontTable ? doc->rtfFontTable : "";
    return SysAllocStringByteLen(text, static_cast<UINT>(std::strlen(text)));
}

int16_t WINAPI QLT_SETWRITEPROTECT(IUnknown* host, int16_t level) {
    TEXT* doc = HostDocument(host);
    if (!doc) return 0;
    const auto previous = static_cast<int16_t>(doc->writeProtect);
    doc->writeProtect = level;
    return previous;
}

int32_t WINAPI QLT_TABLESTATUS(IUnknown*, int32_t) { return -1; }

void WINAPI OLETEST(IUnknown* host, HDC dc, const char* name) {
    CQLT32Ctrl* control = ResolveControlFromDispatch(host);
    if (!control) return;
    EXTOBJ* object = CreateExternalObject(control->GetWindow(), name);
    if (!object) return;
    object->DrawAt(dc, 32, 33, nullptr);
    object->DeletingDtor(1);
}

void WINAPI QLT_USERCHANGE(IUnknown* host, int32_t value1, int32_t value2) {
    CQLT32Ctrl* control = ResolveControlFromDispatch(host);
    if (control) FireQLTChange(control, static_cast<int32_t>(0x80000000u), value1, value2);
}

int16_t WINAPI QLT_COLOR_CONTROL(IUnknown* host, int32_t mode) {
    TEXT* doc = HostDocument(host);
    if (!doc) return 0;
    const auto previous = static_cast<int16_t>(doc->colourControl);
    if (mode & 0xFFFF) doc->colourControl = static_cast<int16_t>(mode);
    return previous;
}

void WINAPI SET_FontColor(IUnknown* host, int32_t index, COLORREF colour) {
    CQLT32Ctrl* control = nullptr;
    TEXT* doc = HostDocument(host, &control);
    if (!doc || index < 0 || index > 15) return;
    COLORREF* table = EnsureColourTable(doc);
    if (!table) return;
    table[index] = colour;
    InvalidateWithChildren(control->GetWindow());
}

COLORREF WINAPI GET_FontColor(IUnknown* host, int32_t index) {
    TEXT* doc = HostDocument(host);
    if (!doc || index < 0 || index > 15) return 0;
    // Without a table of its own the control paints with the fixed one.
    return doc->colourTable ? doc->colourTable[index] : kFixedColourTable[index];
}
