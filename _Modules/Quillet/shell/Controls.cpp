// The control object as the engine sees it, the live-control list and the
// guarded event firers.
#include "shell/Controls.h"

#include "formats/HtmlBulletMap.h"
#include "formats/ObjRegistry.h"
#include "layout/Offscreen.h"
#include "layout/TextOut.h"
#include "layout/Printing.h"
#include "model/Fonts.h"
#include "model/HeadFoot.h"
#include "model/Notify.h"
#include "model/Paragraph.h"
#include "model/Text.h"
#include "shell/CtlProc.h"
#include "shell/TextCtx.h"
#include "shell/DragDrop.h"
#include "shell/DragDropObjects.h"
#include "shell/CtlProc.h"
#include "shell/EngineState.h"
#include "shell/QltEvents.h"
#include "shell/QltIds.h"

#include <platform/text.h>

#include <cstdlib>
#include <cstring>

// Value-initialising m_data zeroes the whole settings block, so doc, staging and both strings
// start null and the teardown can free them without having to know what was used. WM_CREATE goes
// out last, with a null window, once every helper and the event sink are in place.
CQLT32Ctrl::CQLT32Ctrl() : m_data{} {
    RegisterStructNumber();
    m_bulletMap = new CHtmlBulletMap();
    m_htmlExport = new CHtmlExportState(this);
    InitializeIIDs(&DIID__DQLT32, &DIID__DQLT32Events);
    // The drag-and-drop objects: the render object and the data source,
    // and the drop target.
    m_renderData = new CQltRenderData();
    m_dropTarget = new CQltDropTarget(this);
    // The data source is given the render object, so m_renderData has to be created before it.
    m_dataSource = new CQltDataSource(this, m_renderData);
    ResetPropertyDefaults();
    // The settings block starts zeroed but for the values the engine's
    // creation gives again.
    m_data.showHidden = 1;
    m_data.changeEventMask = 3;
    m_data.formatPaste = -1;
    ReadRunMode();
    // The first control of the process registers the built-in object kinds.
    RegisterBuiltinModules();
    m_eventMask = 0;
    char face[64] = {};
    LoadBulletTypefaceName(face, sizeof face);
    m_bulletTypeface = face;
    m_containerEvents = CreateContainerEvents(this);
    // Installed before WM_CREATE is sent below, so an event fired during creation already finds a
    // sink.
    SetEvents(m_containerEvents);
    // The engine makes the document before any window exists, so that every
    // property and method works from here on.
    MCTRCtlProc(this, nullptr, WM_CREATE, 0, 0);
}

// The number and the live-list entry go first, so a lookup by either can no longer find a control
// that is being taken apart. The event sink stays installed until the document is gone.
CQLT32Ctrl::~CQLT32Ctrl() {
    ReadRunMode();
    ForgetStructNumber();
    RemoveLiveControl(this);
    // A control that never had a window still owns its document.
    DestroyControlDocument(this);
    delete m_renderData;
    m_renderData = nullptr;
    delete m_dropTarget;  // revoked from its window
    m_dropTarget = nullptr;
    delete m_dataSource;
    m_dataSource = nullptr;
    FreeStagingParagraph();
    SysFreeString(m_data.dpText);
    SysFreeString(m_data.fileName);
    // A sink that someone else put in with SetEvents is not owned here: the pointer is cleared
    // only if it is the control's own, and only that one is deleted.
    if (m_events == m_containerEvents) m_events = nullptr;
    delete m_containerEvents;
    m_containerEvents = nullptr;
    delete m_htmlExport;
    delete m_bulletMap;
}

// ---- HTML export methods

void CQLT32Ctrl::AddToBulletMap(int16_t key, const char* fileName) { m_bulletMap->AddToBulletMap(key, fileName); }

int32_t CQLT32Ctrl::IsBulletUsed(int32_t character) { return m_bulletMap->IsBulletUsed(character); }

void CQLT32Ctrl::ResetBulletMapUsedFlag() { m_bulletMap->ResetBulletMapUsedFlag(); }

void CQLT32Ctrl::ClearBulletMap() { m_bulletMap->ClearBulletMap(); }

void CQLT32Ctrl::SetHtmlUserDir(const char* folder) { m_htmlExport->SetHtmlUserDir(folder); }

void CQLT32Ctrl::SetHtmlFilePrefix(const char* prefix) { m_htmlExport->SetHtmlFilePrefix(prefix); }

void CQLT32Ctrl::SetBackgroundTile(const char* pictureFile) { m_htmlExport->SetBackgroundTile(pictureFile); }

void CQLT32Ctrl::ResetHtmlFileNameCounter() { m_htmlExport->ResetHtmlFileNameCounter(); }

BSTR CQLT32Ctrl::GetGeneratedAuxFileList() {
    const std::u16string wide = platform::AnsiToUtf16(m_htmlExport->GetGeneratedAuxFileList());
    // The length is passed explicitly, and the caller owns the new string. The cast only bridges
    // two distinct 16-bit character types.
    return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(wide.data()), static_cast<UINT>(wide.size()));
}

// Setting the same window again leaves the drop registration alone, and a null window only revokes
// it. The engine's window handle is stored in every case, whatever the registration gave.
void CQLT32Ctrl::SetWindow(HWND window) {
    if (m_dropTarget && m_dropTarget->m_hWnd != window) {
        m_dropTarget->Revoke();
        // Without OLE on the thread the window simply takes no drops.
        if (window) RegisterDropTargetFor(m_dropTarget, window);
    }
    m_hWndEngine = window;
}

int32_t CQLT32Ctrl::GetSingleLineEdit() const {
    return m_data.doc ? m_data.doc->singleLineEdit : 0;
}

// Creates the document on the first call and returns the same one afterwards; null only for a null
// control.
TEXT* EnsureControlDocument(CQLT32Ctrl* control) {
    if (!control) return nullptr;
    CONTROLDATA* data = control->GetControlData();
    if (!data->doc) {
        TEXT* doc = new TEXT();
        // A width that is zero or negative counts as unset: docWidth 0 gives 11520, docWidth 9000
        // gives 9000.
        TEXT::Init(doc, data->docWidth > 0 ? data->docWidth : 11520, 70);
        data->doc = doc;
    }
    // Refreshed on every call and not just at creation, because the document can be older than the
    // window: one made while GetWindow was null gets its handle on the first call after SetWindow.
    data->doc->control = control;
    data->doc->window = control->GetWindow();
    return data->doc;
}

// The staging paragraph and the captured region belong to the control, so they are freed even when
// there is no document. A repeated call stops at the null document check.
void DestroyControlDocument(CQLT32Ctrl* control) {
    if (!control) return;
    CONTROLDATA* data = control->GetControlData();
    control->FreeStagingParagraph();
    if (control->m_capturedRegion) DeleteObject(control->m_capturedRegion);
    control->m_capturedRegion = nullptr;
    TEXT* doc = data->doc;
    if (!doc) return;
    // A drag over the control ends with it.
    ReleaseDragContext(doc);
    // A print job still open on the document ends with it.
    ClosePrintJob(doc);
    // The window's teardown: the header and footer table goes, the font
    // table drops what only this document used, then the contents and the
    // record itself.  What the window's destruction did not free (a control
    // deleted without its window going first) goes as well.
    if (doc->headFoot) {
        doc->headFoot->Delete(1);
        // Here and below each pointer is cleared as soon as its object is freed, so the later
        // steps working on the same record do not meet a dangling one.
        doc->headFoot = nullptr;
    }
    if (doc->backgroundSnapshot) DeleteObject(doc->backgroundSnapshot);
    doc->backgroundSnapshot = nullptr;
    ReleaseMemoryDC(doc);
    std::free(doc->colourTable);
    doc->colourTable = nullptr;
    FreeNotifyRecord(doc->lastNotified);
    doc->lastNotified = nullptr;
    if (doc->fontTable) CompactFontTable(doc, 1);
    FreeText(doc);
    doc->DeletingDtor(1);
    // The record's memory is gone by now. With the pointer cleared, a later EnsureControlDocument
    // builds a new document instead of returning the old address.
    data->doc = nullptr;
}

void ResetDocument(CQLT32Ctrl* control, int createDefaultFont) {
    if (!control) return;
    TEXTCTX ctx(control);
    ctx.ResetDocument(createDefaultFont);
}

// ---- live controls

namespace {

void EnsureLiveList() {
    // Both fields at 0 are taken to mean that the array was never constructed, which makes the
    // first AddLiveControl build it.
    if (g_liveControls.sizeLess1 == 0 && g_liveControls.growExact == 0)
        DAConstruct__(kPtrElemSize, &g_liveControls, 2, 0, "Controls", __LINE__);
}

}  // namespace

// Compares addresses only and never dereferences the argument, so it may be asked about a control
// that has already been deleted. ControlGoneSince depends on this.
int FindLiveControl(const CQLT32Ctrl* control) {
    for (unsigned i = 0; i < g_liveControls.count; ++i)
        if (*g_liveControls.At<CQLT32Ctrl*>(i) == control) return static_cast<int>(i);
    return -1;
}

int AddLiveControl(CQLT32Ctrl* control) {
    EnsureLiveList();
    if (FindLiveControl(control) >= 0) return 1;
    // Replaces no entries at the end with one new entry, which is an append: with two controls
    // listed, the new one goes in at index 2. A control already listed returns earlier and does
    // not touch the timer.
    DAReplace__(&g_liveControls, g_liveControls.count, 0, &control, 1);
    StartLiveTimer();
    return 1;
}

int RemoveLiveControl(CQLT32Ctrl* control) {
    StopLiveTimer();
    int i = FindLiveControl(control);
    // One entry out and none in. Later entries move down, so an index obtained before this call
    // may now name another control.
    if (i >= 0) DAReplace__(&g_liveControls, static_cast<unsigned>(i), 1, nullptr, 0);
    // The first control left restarts the timer through its own procedure.
    if (CQLT32Ctrl* first = LiveControlAt(0)) MCTRCtlProc(first, first->GetWindow(), QLTM_REFRESH, 1, 0);
    return 0;
}

// A null window matches the first listed control that has no window yet.
CQLT32Ctrl* FindControlByWindow(HWND window) {
    for (unsigned i = 0; i < g_liveControls.count; ++i) {
        CQLT32Ctrl* c = *g_liveControls.At<CQLT32Ctrl*>(i);
        if (c && c->GetWindow() == window) return c;
    }
    return nullptr;
}

int LiveControlCount() { return g_liveControls.count; }

// Any index outside the list gives null; RemoveLiveControl uses this with index 0 to see whether a
// control is left.
CQLT32Ctrl* LiveControlAt(int index) {
    if (index < 0 || index >= g_liveControls.count) return nullptr;
    return *g_liveControls.At<CQLT32Ctrl*>(static_cast<unsigned>(index));
}

void NoteWindowDestroyed() { ++g_destroyedWindows; }

int ControlGoneSince(const CQLT32Ctrl* control, uint32_t before) {
    // The counter alone is not enough, since another control's window may have been the one
    // destroyed: if it goes from 4 to 5 while this control is still listed, the answer is 0. An
    // unchanged counter saves the search.
    return g_destroyedWindows != before && FindLiveControl(control) < 0;
}

// ---- guarded event firers

namespace {

// Runs an event and answers 1 when the control went away meanwhile: the
// destroyed-window counter moved and the control is no longer listed.
template <class Fire>
int Guarded(CQLT32Ctrl* control, Fire&& fire) {
    // Must be read before the event runs. Afterwards the control pointer may be stale, so it is
    // only compared and not followed.
    uint32_t before = g_destroyedWindows;
    fire();
    return ControlGoneSince(control, before);
}

}  // namespace

void FireQLTChange(CQLT32Ctrl* control, int32_t kind, int32_t newValue, int32_t oldValue) {
    if (!control || !control->GetEvents()) return;
    // The sink takes references to this function's own copies, so what the host changes is
    // dropped. Nothing reports whether the control survived; a caller that needs to know must
    // compare the destroyed-window counter itself.
    control->GetEvents()->QLTChange(kind, newValue, oldValue);
}

int FireErrorEvent(CQLT32Ctrl* control, HWND, int32_t code, const char* text) {
    if (!control || !control->GetEvents()) return 0;
    return Guarded(control, [&] { control->GetEvents()->QLTError(code, text ? text : ""); });
}

char* FireQLTGET(CQLT32Ctrl* control, int32_t* outLength, char* data, int16_t flag, int* failed) {
    if (outLength) *outLength = 0;
    if (failed) *failed = 0;
    std::string text = data ? std::string(data) : std::string();
    // The caller's buffer is freed on every path, including those without a control or sink, so it
    // must come from malloc or calloc and must not be used after the call.
    std::free(data);
    if (!control || !control->GetEvents()) return nullptr;
    int gone = Guarded(control, [&] { control->GetEvents()->QLTGet(flag, text); });
    if (gone) {
        if (failed) *failed = 1;
        return nullptr;
    }
    // The host can set the flag to 0 to decline. This null leaves failed at 0, unlike the null
    // returned when the control went away.
    if (flag == 0 || text.empty()) return nullptr;
    // 100 spare bytes plus the closing zero, all zeroed by calloc: a text of 3 characters gets 104
    // bytes and reports length 3.
    char* copy = static_cast<char*>(std::calloc(text.size() + 101, 1));
    if (!copy) return nullptr;
    std::memcpy(copy, text.data(), text.size());
    if (outLength) *outLength = static_cast<int32_t>(text.size());
    return copy;
}

int16_t FireQLTPUT(CQLT32Ctrl* control, int16_t flag, const char* data, int32_t length, std::string* out) {
    if (!control || !control->GetEvents()) return 0;
    std::string text;
    // A negative length means zero-terminated data; otherwise exactly that many bytes are taken,
    // zero bytes included.
    if (data) text = length < 0 ? std::string(data) : std::string(data, static_cast<size_t>(length));
    int gone = Guarded(control, [&] { control->GetEvents()->QLTPut(flag, text); });
    if (gone) return 0;
    if (out) *out = std::move(text);
    return flag;
}

void FireQLTVScrollClick(CQLT32Ctrl* control, int32_t value) {
    if (control && control->GetEvents()) control->GetEvents()->QLTVScrollClick(value);
}

void FireQLTHScrollClick(CQLT32Ctrl* control, int32_t value) {
    if (control && control->GetEvents()) control->GetEvents()->QLTHScrollClick(value);
}

int FirePrintEndPage(CQLT32Ctrl* control, int16_t page, int16_t* last) {
    if (!control || !control->GetEvents()) return 0;
    int16_t lastValue = last ? *last : 0;
    int gone = Guarded(control, [&] { control->GetEvents()->PrintEndPage(page, lastValue); });
    // The host worked on a local copy. When the control went away, the caller's variable keeps its
    // old value.
    if (!gone && last) *last = lastValue;
    return gone;
}

int FirePrintStartPage(CQLT32Ctrl* control, int16_t page, int32_t* y, int32_t* x) {
    if (!control || !control->GetEvents()) return 0;
    int32_t yv = y ? *y : 0, xv = x ? *x : 0;
    int gone = Guarded(control, [&] { control->GetEvents()->PrintStartPage(page, yv, xv); });
    if (!gone) {
        if (y) *y = yv;
        if (x) *x = xv;
    }
    return gone;
}

int FirePrintThisPage(CQLT32Ctrl* control, int16_t page, char* text90, int16_t* skip) {
    if (!control || !control->GetEvents()) return 0;
    std::string text = text90 ? std::string(text90) : std::string();
    int16_t skipValue = skip ? *skip : 0;
    int gone = Guarded(control, [&] { control->GetEvents()->PrintThisPage(page, text, skipValue); });
    if (!gone) {
        if (text90) {
            // The caller's buffer must hold 91 bytes: a host text of 120 characters is cut to 90
            // and the zero goes to index 90. Shorter text is closed right after its last
            // character.
            size_t n = text.size() < 90 ? text.size() : 90;
            std::memcpy(text90, text.data(), n);
            text90[n] = 0;
        }
        if (skip) *skip = skipValue;
    }
    return gone;
}

int FireExternOleAction(CQLT32Ctrl* control, int16_t* action, const char* kind, int32_t* value1, int32_t* value2,
                        int16_t* verb, int32_t* extra, std::string* text) {
    if (!control || !control->GetEvents()) return 0;
    int16_t a = action ? *action : 0, e = verb ? *verb : 0;
    int32_t c = value1 ? *value1 : 0, d = value2 ? *value2 : 0, f = extra ? *extra : 0;
    std::string b = kind ? kind : "";
    std::string g = text ? *text : std::string();
    int gone = Guarded(control, [&] { control->GetEvents()->ExternOleAction(a, b, c, d, e, f, g); });
    // Returns before any write, so all the caller's values stay as they were when the control is
    // gone.
    if (gone) return 1;
    if (action) *action = a;
    if (value1) *value1 = c;
    if (value2) *value2 = d;
    if (verb) *verb = e;
    if (extra) *extra = f;
    if (text) *text = std::move(g);
    return 0;
}

int16_t FireKeyPress(CQLT32Ctrl* control, int16_t key) {
    if (control && control->GetEvents()) control->GetEvents()->KeyPress(key);
    return key;
}

namespace {

int32_t Scaled(const TEXT* doc, int32_t value) {
    // A zero in either part means no scaling and also keeps the division from failing. The product
    // is formed in 64 bits so that it cannot overflow before the division: 11520 at 3/2 gives
    // 34560 / 2 = 17280.
    if (doc->editScaleNum != 0 && doc->editScaleDen != 0)
        return static_cast<int32_t>(static_cast<int64_t>(value) * doc->editScaleNum / doc->editScaleDen);
    return value;
}

}  // namespace

void RequestResize(CQLT32Ctrl* control) {
    if (!control) return;
    TEXT* doc = control->GetControlData()->doc;
    if (!doc || !control->GetWindow()) return;
    QLTNOTIFY record{control->GetWindow(), control->m_controlId, 0x701, 0, 0,
                     Scaled(doc, doc->docWidth), Scaled(doc, doc->docHeight)};
    // Keeps the unscaled height, although the record carries the scaled one. It is stored before
    // the event because the host may destroy the control in it; the document is not touched
    // afterwards.
    doc->reportedHeight = doc->docHeight;
    if (control->GetEvents()) control->GetEvents()->NotifyEvent(record);
}

// Unlike RequestResize, this sends the given width and the document height unscaled and leaves
// reportedHeight alone. What the host puts into the record or the result is not read.
void RequestResizeWidth(CQLT32Ctrl* control, int32_t width) {
    if (!control) return;
    TEXT* doc = control->GetControlData()->doc;
    if (!doc || !control->GetWindow()) return;
    QLTNOTIFY record{control->GetWindow(), control->m_controlId, 0x701, 0, 0, width, doc->docHeight};
    int32_t result = 0;
    if (control->GetEvents())
        control->GetEvents()->RequestWidthResize(static_cast<int16_t>(control->m_controlId), record, result);
}

BOOL InvalidateWithChildren(HWND window) {
    if (!window) return 0;
    // Without rectangles the whole client area moves up, and SW_INVALIDATE marks what is uncovered
    // for repainting: at a height of 1000 pixels, a shift of 5400 uncovers all of it.
    return ScrollWindowEx(window, 0, -5400, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_SCROLLCHILDREN);
}
