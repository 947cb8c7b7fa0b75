/*
 * Tells the host what happened in the control and asks the host for a few things back. Errors are
 * kept as one pending kind and reported through a table; events run behind a guard that finds out
 * whether the handler destroyed the control. The host's DataChanged property and the control
 * behind a host object are reached by name through IDispatch. NotifyChanges compares the
 * document's state with a record of what was last reported, and updates that record only after an
 * event the control survived. Callers must stop using a control once a guarded call has answered
 * 1.
 */
#include "model/Notify.h"

#include "model/Selection.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/DispatchPtr.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// ---- the error table

namespace {

const QLTERRORENTRY kErrorTable[kErrorKinds] = {
    {0, "NOERROR"},
    {15000, "User Defined Error"},
    {15001, "NOT ENOUGH MEMORY"},
    {15002, "NOT ENOUGH GDI MEMORY"},
    {15003, "CAN'T CREATE DEVICE CONTEXT"},
    {15101, "TOO MANY PARAGRAPHS"},
    {15102, "TOO MANY CHARACTERS"},
    {15103, "TOO MANY LINES"},
    {15104, "TOO MANY WORDS"},
    {15105, "TOO MANY FONTS"},
    {15201, "TOO LARGE FONT"},
    {15301, "QLT PARSE ERROR"},
    {15302, "UNSUPPORTED RTF FEATURE"},
    {15303, "Incorrect File Name"},
};

}  // namespace

// The kind is an index into the table, not the code sent to the host: kind 5 gives code 15101. A
// kind outside the table falls back to entry 0, so the reference is valid for every input.
const QLTERRORENTRY& ErrorTableEntry(int32_t kind) {
    if (kind < 0 || kind >= kErrorKinds) return kErrorTable[0];
    return kErrorTable[kind];
}

// Answers 1 for a usable pointer. Null leaves the GDI memory error pending, replacing a kind set
// earlier, until ReportErrorKind is called to pass it on.
int CheckAlloc(const void* p) {
    if (p) return 1;
    g_errorKind = kErrNoGdiMemory;
    return 0;
}

void ClearErrorKind() { g_errorKind = kErrNone; }

// Returns 1 when the control went away during the error event, and 0 also when nothing was
// pending. The pending kind isn't reset here; that is left to ClearErrorKind.
int ReportErrorKind(CQLT32Ctrl* control, HWND window) {
    if (g_errorKind == kErrNone) return 0;
    const QLTERRORENTRY& entry = ErrorTableEntry(g_errorKind);
    int gone = FireErrorEvent(control, window, entry.code, entry.text);
    // After the event the control pointer may be stale, so null is passed in its place.
    NullHostCallback(gone ? nullptr : control, entry.code, entry.text);
    return gone;
}

int NullHostCallback(CQLT32Ctrl*, int32_t, const char*) { return 0; }

// ---- diagnostic traces

void TraceError(const char* a, const char* b, const char* c) {
    // Null parts are skipped and each remaining one starts on a new line: "a", null, "c" becomes
    // CR LF a CR LF c.
    std::string text;
    for (const char* part : {a, b, c}) {
        if (!part) continue;
        text += "\r\n";
        text += part;
    }
    DiagnosticTrace(text.c_str());
}

void TraceErrorNumbers(const char* text, long a, long b) {
    char line[512];
    // Text too long for the buffer is cut at 511 characters, which can drop the numbers at the
    // end.
    std::snprintf(line, sizeof line, "%s %ld %ld", text ? text : "", a, b);
    DiagnosticTrace(line);
}

// ---- guarded event firers

namespace {

// Runs an event and answers 1 when the control went away meanwhile: the
// destroyed-window counter moved and the control is no longer listed.
template <class Fire>
int NotifyGuarded(CQLT32Ctrl* control, Fire&& fire) {
    // The counter has to be read before the event runs; read afterwards, it would already include
    // a window the handler destroyed.
    uint32_t before = g_destroyedWindows;
    fire();
    return ControlGoneSince(control, before);
}

}  // namespace

// Answers 1 when the control is gone, as the two scroll firers below do. The window argument isn't
// used.
int FireQLTChangeGuarded(CQLT32Ctrl* control, HWND, int32_t kind, int32_t newValue, int32_t oldValue) {
    return NotifyGuarded(control, [&] { FireQLTChange(control, kind, newValue, oldValue); });
}

int FireQLTHScrollClickGuarded(CQLT32Ctrl* control, int32_t value) {
    return NotifyGuarded(control, [&] { FireQLTHScrollClick(control, value); });
}

int FireQLTVScrollClickGuarded(CQLT32Ctrl* control, int32_t value) {
    return NotifyGuarded(control, [&] { FireQLTVScrollClick(control, value); });
}

// ---- DataChanged

namespace {

// Looks the property up by name on each call, since the id is the host's own choice. A host
// without it yields DISPID_UNKNOWN, which both callers treat as "no such property". The name sits
// in a local array because GetIDsOfNames takes non-const strings.
DISPID DataChangedId(IDispatch* host) {
    OLECHAR name[] = u"DataChanged";
    LPOLESTR names[] = {name};
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(host->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return DISPID_UNKNOWN;
    return id;
}

}  // namespace

// The answer 0 covers a false property as well as a null host, a missing property, a failed call
// and a value that isn't a VT_BOOL, so callers can't tell these apart.
int GetHostDataChanged(IDispatch* host) {
    if (!host) return 0;
    DISPID id = DataChangedId(host);
    if (id == DISPID_UNKNOWN) return 0;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    HRESULT hr = host->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result, nullptr,
                              nullptr);
    int value = 0;
    // VARIANT_TRUE is -1; it is turned into a plain 1 here.
    if (SUCCEEDED(hr) && result.vt == VT_BOOL) value = result.boolVal != VARIANT_FALSE ? 1 : 0;
    VariantClear(&result);
    return value;
}

int SetHostDataChanged(IDispatch* host, VARIANT_BOOL value) {
    if (!host) return 0;
    DISPID id = DataChangedId(host);
    if (id == DISPID_UNKNOWN) return 0;
    VARIANT arg;
    VariantInit(&arg);
    arg.vt = VT_BOOL;
    arg.boolVal = value;
    // IDispatch requires the new value of a property put to be a named argument with the id
    // DISPID_PROPERTYPUT. The variant holds a plain VT_BOOL, so nothing has to be cleared after
    // the call.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&arg, &named, 1, 1};
    HRESULT hr = host->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr,
                              nullptr);
    return SUCCEEDED(hr) ? 1 : 0;
}

int GetDataChangedOfControl(CQLT32Ctrl* control) {
    if (!control) return 0;
    IDispatch* extended = control->GetExtendedControl();
    if (!extended) return 0;
    int value = GetHostDataChanged(extended);
    // GetExtendedControl hands over a reference, which is given back once the property has been
    // read.
    extended->Release();
    return value;
}

int SetDataChangedOfControl(CQLT32Ctrl* control, VARIANT_BOOL value) {
    if (!control) return 0;
    TEXT* doc = control->GetControlData()->doc;
    // A document height that differs from the one last reported leads to a resize request first,
    // provided bit 0x40000 of the event mask is set and no region print is running. This happens
    // even when there is no extended control to take the DataChanged value.
    if (doc && doc->docHeight != doc->reportedHeight && (control->m_eventMask & 0x40000) &&
        !control->m_regionPrint)
        RequestResize(control);
    IDispatch* extended = control->GetExtendedControl();
    if (!extended) return 0;
    int accepted = SetHostDataChanged(extended, value);
    extended->Release();
    return accepted;
}

// ---- host access

int32_t ControlStructValue(const CQLT32Ctrl* control) { return control ? control->StructNumber() : 0; }

CQLT32Ctrl* ResolveControlFromDispatch(IUnknown* host) {
    // The pointer is tested before the first call through it, because QueryInterface already needs
    // a working object.
    if (!IsValidDispatchPtr(host)) return nullptr;
    IDispatch* dispatch = nullptr;
    if (FAILED(host->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))) || !dispatch)
        return nullptr;
    // Stays null when the host doesn't know the name QltStruct, when the call fails or when the
    // result isn't a VT_I4. The interface and the result variant are released on these paths too.
    CQLT32Ctrl* control = nullptr;
    OLECHAR name[] = u"QltStruct";
    LPOLESTR names[] = {name};
    DISPID id = DISPID_UNKNOWN;
    if (SUCCEEDED(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) {
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        VARIANT result;
        VariantInit(&result);
        HRESULT hr = dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, &result, nullptr,
                                      nullptr);
        // The number stands for a control of this process that still
        // exists, in design mode as well as at run time.
        if (SUCCEEDED(hr) && result.vt == VT_I4) control = CQLT32Ctrl::FromStructNumber(result.lVal);
        VariantClear(&result);
    }
    dispatch->Release();
    return control;
}

// Looks for the extension, given without its dot, among the keys of HKEY_CLASSES_ROOT and returns
// that key's default value as a heap string the caller frees. No match gives an empty string; null
// comes back only when even that one byte can't be allocated.
char* GetClassFromExtension(const char* extension) {
    auto* result = static_cast<char*>(std::calloc(1, 1));
    if (!result || !extension || !*extension) return result;
    HKEY root = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, nullptr, 0, KEY_READ, &root) != ERROR_SUCCESS) return result;
    char name[80];
    for (DWORD index = 0;; ++index) {
        LONG found = RegEnumKeyA(root, index, name, sizeof name);
        // The loop still moves to the next index, so an overlong name is passed over and doesn't
        // end the search.
        if (found == ERROR_MORE_DATA) continue;  // a name longer than 79 characters
        if (found != ERROR_SUCCESS) break;
        // The comparison ignores case and starts after the dot: "txt" matches the key ".TXT".
        if (name[0] != '.' || lstrcmpiA(name + 1, extension) != 0) continue;
        char value[80] = {};
        LONG size = sizeof value;
        if (RegQueryValueA(root, name, value, &size) == ERROR_SUCCESS && value[0]) {
            size_t n = std::strlen(value);
            auto* copy = static_cast<char*>(std::malloc(n + 1));
            // The empty result is freed only once the copy exists, so running out of memory still
            // returns a valid string.
            if (copy) {
                std::memcpy(copy, value, n + 1);
                std::free(result);
                result = copy;
            }
            break;
        }
    }
    RegCloseKey(root);
    return result;
}

BSTR GetClassFromExtensionBSTR(const char* extension) {
    char* name = GetClassFromExtension(extension);
    if (!name) return nullptr;
    // With length -1 the count includes the terminating zero: "abc" gives 4. SysAllocStringLen
    // gets 3 and adds room for the zero itself, so the second conversion may write all 4
    // characters. An empty name gives an empty BSTR, not null.
    int n = MultiByteToWideChar(CP_ACP, 0, name, -1, nullptr, 0);
    BSTR result = n > 0 ? SysAllocStringLen(nullptr, static_cast<UINT>(n - 1)) : nullptr;
    if (result) MultiByteToWideChar(CP_ACP, 0, name, -1, result, n);
    std::free(name);
    return result;
}

HWND GetTopLevelWindow(HWND window) {
    HWND top = window;
    while (top) {
        // GetParent returns the owner for a popup window, so the climb passes through owners as
        // well as parents. A null window gives null.
        HWND parent = GetParent(top);
        if (!parent) break;
        top = parent;
    }
    return top;
}

// ---- the last-notified-state record

int32_t* AllocNotifyRecord() {
    // The record starts as zeros, so a state whose real value is 0 looks unchanged at first;
    // ForceAllNotifications makes it count as changed.
    return static_cast<int32_t*>(std::calloc(kNotifyRecordWords, sizeof(int32_t)));
}

void FreeNotifyRecord(int32_t* record) { std::free(record); }

void ForceAllNotifications(int32_t* record) {
    // All bits set marks every state as due. NotifyChanges clears a bit when it fires that state,
    // so the bit of a state the event mask leaves out stays set until the mask includes it.
    if (record) record[kNotifyForced] = -1;
}

// ---- change notification

namespace {

// The watched states in the order they are compared and reported.
enum class NotifyWatch {
    SelParagraphs, Indents, Alignment, HTag, NTag, FontIndex, Colour, SelStart, SelEnd,
    PageLine, Page, Line, WindowLeft, WindowTop, HOrigin, VOffset, FirstToLayout, Modified,
};

// The mask bit is tested in the control's event mask and in the record's forced word alike; kind
// is the number the event carries.
struct NOTIFYSTATE {
    NotifyWatch watch;
    int32_t mask;
    int32_t kind;
};

// The order of the rows is the order of the events, not that of the kinds. Each kind is the
// position of its mask bit plus one: 0x100 is bit 8 and gives 9, 0x20000 is bit 17 and gives 18. A
// new row has to keep one bit per state, since firing clears that bit in the forced word.
const NOTIFYSTATE kNotifyStates[] = {
    {NotifyWatch::SelParagraphs, 0x100, 9}, {NotifyWatch::Indents, 0x400, 11},
    {NotifyWatch::Alignment, 0x200, 10},    {NotifyWatch::HTag, 0x1, 1},
    {NotifyWatch::NTag, 0x2, 2},            {NotifyWatch::FontIndex, 0x4, 3},
    {NotifyWatch::Colour, 0x8, 4},          {NotifyWatch::SelStart, 0x10, 5},
    {NotifyWatch::SelEnd, 0x20, 6},         {NotifyWatch::PageLine, 0x8000, 16},
    {NotifyWatch::Page, 0x2000, 14},        {NotifyWatch::Line, 0x4000, 15},
    {NotifyWatch::WindowLeft, 0x40, 7},     {NotifyWatch::WindowTop, 0x80, 8},
    {NotifyWatch::HOrigin, 0x800, 12},      {NotifyWatch::VOffset, 0x1000, 13},
    {NotifyWatch::FirstToLayout, 0x10000, 17}, {NotifyWatch::Modified, 0x20000, 18},
};

// A single-valued state: its record word, the current value, and whether
// the event carries the values (else 0, 0).
struct NOTIFYVALUE {
    int word;
    int32_t value;
    bool carriesValues;
};

}  // namespace

// Fires one change event for each watched state that differs from the record or is marked as
// forced. A handler may change the document and lead back here; g_notifying turns such a nested
// call away, and the outer pass or the next call picks the change up.
void TEXTCTX::NotifyChanges(int force) {
    TEXT* doc = text;
    if (g_notifying || !control || !data || !doc || !doc->lastNotified || doc->streamBusy) return;
    int32_t* rec = doc->lastNotified;
    rec[kNotifyCounter] = 0;
    // An invisible window gets no events unless force is set. The record isn't updated either, so
    // the differences are still found by the next call that gets past this point. The argument
    // only lifts this test; it doesn't mark any state as changed.
    if (!force && !(hwnd && IsWindowVisible(hwnd))) return;
    g_notifying = 1;
    // Both masks are read once and hold for the whole pass, even if a handler alters them.
    const int32_t forced = rec[kNotifyForced];
    const int32_t mask = data->changeEventMask;
    CQLT32Ctrl* ctrl = control;
    for (const NOTIFYSTATE& state : kNotifyStates) {
        if (!(mask & state.mask)) continue;
        const bool isForced = (forced & state.mask) != 0;
        auto fire = [&](int32_t newValue, int32_t oldValue) {
            // The bit is cleared before the event, because the record can't be touched afterwards
            // if the handler destroys the control. The lambda answers true while the control still
            // exists.
            rec[kNotifyForced] &= ~state.mask;
            return FireQLTChangeGuarded(ctrl, hwnd, state.kind, newValue, oldValue) == 0;
        };
        bool survived = true;
        switch (state.watch) {
            case NotifyWatch::SelParagraphs: {
                // The values are taken before the event and the same ones are stored after it. If
                // paragraph 2 is reported and the handler moves the selection to 5, the record
                // says 2 and the next call reports the move.
                const int32_t s = doc->selStart.par, e = doc->selEnd.par;
                if (isForced || s != rec[kNotifySelStartPar] || e != rec[kNotifySelEndPar]) {
                    if ((survived = fire(0, 0))) {
                        rec[kNotifySelStartPar] = s;
                        rec[kNotifySelEndPar] = e;
                    }
                }
                break;
            }
            case NotifyWatch::Indents: {
                const int32_t left = GetSelLeftIndent(doc), right = GetSelRightIndent(doc);
                const int32_t first = GetSelFirstIndent(doc);
                // The indents have a force word of their own besides the forced bit; it is cleared
                // once the event has been survived.
                if (isForced || rec[kNotifyIndentForce] != 0 || left != rec[kNotifyLeftIndent] ||
                    right != rec[kNotifyRightIndent] || first != rec[kNotifyFirstIndent]) {
                    if ((survived = fire(0, 0))) {
                        rec[kNotifyLeftIndent] = left;
                        rec[kNotifyRightIndent] = right;
                        rec[kNotifyFirstIndent] = first;
                        rec[kNotifyIndentForce] = 0;
                    }
                }
                break;
            }
            case NotifyWatch::SelStart: {
                const int32_t p = doc->selStart.par, c = doc->selStart.chr;
                // Paragraph and character are kept in two adjacent words. Unlike the paragraph
                // state above, this one also reacts to a move within the same paragraph.
                if (isForced || p != rec[kNotifySelStart] || c != rec[kNotifySelStart + 1]) {
                    if ((survived = fire(0, 0))) {
                        rec[kNotifySelStart] = p;
                        rec[kNotifySelStart + 1] = c;
                    }
                }
                break;
            }
            case NotifyWatch::SelEnd: {
                const int32_t notEmpty = TextPosEqual(doc->selStart, doc->selEnd) ? 0 : 1;
                const int32_t p = doc->selEnd.par, c = doc->selEnd.chr;
                // The end position counts only while something is selected. A caret moving from
                // character 4 to 5 changes the selection start but fires nothing here, whereas
                // collapsing a selection fires once with the new value 0.
                const bool changed = notEmpty != rec[kNotifySelNotEmpty] ||
                                     (notEmpty && (p != rec[kNotifySelEnd] || c != rec[kNotifySelEnd + 1]));
                if (isForced || changed) {
                    if ((survived = fire(notEmpty, 0))) {
                        rec[kNotifySelNotEmpty] = notEmpty;
                        rec[kNotifySelEnd] = p;
                        rec[kNotifySelEnd + 1] = c;
                    }
                }
                break;
            }
            default: {
                // The single-valued states only fill in word, value and whether the values are
                // sent; the comparison and the event follow in one place below.
                NOTIFYVALUE v{0, 0, true};
                RECT window{};
                switch (state.watch) {
                    case NotifyWatch::Alignment: v = {kNotifyAlignment, GetSelAlignment(doc), true}; break;
                    case NotifyWatch::HTag: v = {kNotifyHTag, doc->cursorHTag, true}; break;
                    case NotifyWatch::NTag: v = {kNotifyNTag, doc->cursorNTag, true}; break;
                    case NotifyWatch::FontIndex: v = {kNotifyFontIndex, doc->cachedFontIndex, true}; break;
                    case NotifyWatch::Colour: v = {kNotifyColour, doc->newColour, true}; break;
                    case NotifyWatch::PageLine: v = {kNotifyPageLine, doc->cursorPageLine, true}; break;
                    case NotifyWatch::Page: v = {kNotifyPage, doc->cursorPage, true}; break;
                    case NotifyWatch::Line: v = {kNotifyLine, doc->cursorLine, true}; break;
                    case NotifyWatch::WindowLeft:
                    case NotifyWatch::WindowTop:
                        // These are screen coordinates, so moving the parent window counts as a
                        // change too. Without a window the rectangle stays zero.
                        if (hwnd) GetWindowRect(hwnd, &window);
                        v = state.watch == NotifyWatch::WindowLeft
                                ? NOTIFYVALUE{kNotifyWindowLeft, window.left, true}
                                : NOTIFYVALUE{kNotifyWindowTop, window.top, true};
                        break;
                    case NotifyWatch::HOrigin: v = {kNotifyHOrigin, data->hOrigin, false}; break;
                    case NotifyWatch::VOffset: v = {kNotifyVOffset, data->vPosition, false}; break;
                    case NotifyWatch::FirstToLayout: {
                        // The smaller of the two paragraph numbers counts, and -1 stands for none
                        // left. With 10 paragraphs, 4 and 7 give 4, while 12 and 10 give 10, which
                        // is past the last paragraph and becomes -1.
                        int32_t first = doc->backgroundLayoutPar < doc->firstDirtyTop ? doc->backgroundLayoutPar
                                                                                       : doc->firstDirtyTop;
                        if (first >= doc->parCount) first = -1;
                        v = {kNotifyFirstToLayout, first, true};
                        break;
                    }
                    case NotifyWatch::Modified: v = {kNotifyModified, ctrl->IsModified() ? 1 : 0, true}; break;
                    default: break;
                }
                const int32_t old = rec[v.word];
                if (isForced || v.value != old) {
                    // The origin and offset states fire with 0, 0, yet their real value is stored,
                    // so the next comparison still works.
                    if ((survived = v.carriesValues ? fire(v.value, old) : fire(0, 0))) rec[v.word] = v.value;
                }
                break;
            }
        }
        if (!survived) break;  // the host destroyed the control: nothing more is touched
    }
    // The flag is global, so it must be reset after a destroyed control as well; left at 1, it
    // would silence every later call for any control.
    g_notifying = 0;
}
