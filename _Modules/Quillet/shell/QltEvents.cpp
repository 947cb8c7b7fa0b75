// The control's events: the event table that the container learns, the
// event sink the control installs so that the engine's events reach the
// container's event connections, the firing wrappers of the events the
// control raises itself, and the string conversions of their arguments.
#include "shell/QltEvents.h"

#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/QltIds.h"

#include <platform/text.h>

#include <cstring>

// Carries engine events to the container's handlers and brings the handlers' answers back. A sink,
// made by CreateContainerEvents, copies arguments into locals of the width that the VTS list
// names, hands FireEvent their addresses, and then writes the results into the engine's
// references; texts cross as BSTRs and return as ANSI. FireEvent reads its variable arguments by
// that list, so the list in a sink method, the arguments after it and the entry in this table have
// to agree in order and type. The control's own wrappers go through m_events, and without a sink
// they raise nothing.
BEGIN_EVENT_MAP(CQLT32Ctrl, COleControl)
EVENT_CUSTOM_ID("QLTChange", kEvQLTChange, FireQLTChange, VTS_PI4 VTS_PI4 VTS_PI4)
EVENT_CUSTOM_ID("QLTError", kEvQLTError, FireQLTError, VTS_PI2 VTS_PBSTR)
EVENT_CUSTOM_ID("QLTGet", kEvQLTGet, FireQLTGet, VTS_PI2 VTS_PBSTR)
EVENT_CUSTOM_ID("QLTPut", kEvQLTPut, FireQLTPut, VTS_PI2 VTS_PBSTR)
EVENT_CUSTOM_ID("QLTVScrollClick", kEvQLTVScrollClick, FireQLTVScrollClick, VTS_PI4)
EVENT_CUSTOM_ID("DropFile", kEvDropFile, FireDropFile, VTS_PI4 VTS_PI4 VTS_PBSTR VTS_PI2)
EVENT_CUSTOM_ID("DropFileStart", kEvDropFileStart, FireDropFileStart, VTS_PI4 VTS_PI4 VTS_PI2)
EVENT_CUSTOM_ID("ExternOleAction", kEvExternOleAction, FireExternOleAction,
                VTS_PI2 VTS_PBSTR VTS_PI4 VTS_PI4 VTS_PI2 VTS_PI4 VTS_PBSTR)
EVENT_CUSTOM_ID("PrintEndPage", kEvPrintEndPage, FirePrintEndPage, VTS_PI2 VTS_PI2)
EVENT_CUSTOM_ID("PrintStartPage", kEvPrintStartPage, FirePrintStartPage, VTS_PI2 VTS_PI4 VTS_PI4)
EVENT_CUSTOM_ID("PrintThisPage", kEvPrintThisPage, FirePrintThisPage, VTS_PI2 VTS_PBSTR VTS_PI2)
EVENT_CUSTOM_ID("QLTHScrollClick", kEvQLTHScrollClick, FireQLTHScrollClick, VTS_PI4)
// The record addresses and window handles travel whole, as 64-bit values.
EVENT_CUSTOM_ID("NotifyEvent", kEvNotifyEvent, FireNotifyEvent, VTS_I2 VTS_I8 VTS_PI4)
EVENT_CUSTOM_ID("RequestWidthResize", kEvRequestWidthResize, FireRequestWidthResize, VTS_I2 VTS_I8 VTS_PI4)
EVENT_CUSTOM_ID("FireFocusChanged", kEvFireFocusChanged, FireFocusChanged, VTS_BOOL VTS_BOOL VTS_I8 VTS_I4)
EVENT_STOCK_CLICK()
EVENT_STOCK_DBLCLICK()
EVENT_STOCK_KEYDOWN()
EVENT_STOCK_KEYPRESS()
EVENT_STOCK_KEYUP()
EVENT_STOCK_MOUSEDOWN()
EVENT_STOCK_MOUSEMOVE()
EVENT_STOCK_MOUSEUP()
END_EVENT_MAP()

// ---- string conversions

BSTR QltAnsiToBstr(const char* text, int length) {
    // Null text gives an allocated empty string, so null comes back only when the allocation
    // fails.
    if (!text) return SysAllocString(u"");
    // A negative length means zero-terminated text; any other length is taken as given, so zeros
    // inside the text survive.
    const size_t n = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
    const std::u16string wide = platform::AnsiToUtf16(std::string_view(text, n));
    return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(wide.data()), static_cast<UINT>(wide.size()));
}

// Keeps the ANSI bytes unconverted in the BSTR. Its length is then meaningful only as a byte
// count: for 5 bytes SysStringByteLen gives 5, but SysStringLen gives 2.
BSTR QltAnsiToByteBstr(const char* text, int length) {
    if (!text) return SysAllocStringByteLen("", 0);
    const size_t n = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
    return SysAllocStringByteLen(text, static_cast<UINT>(n));
}

// Expects a UTF-16 BSTR, because SysStringLen counts 16-bit units. A byte BSTR from
// QltAnsiToByteBstr must not be passed here: its bytes would be read in pairs as characters.
std::string QltBstrToAnsi(BSTR text) {
    if (!text) return {};
    return platform::Utf16ToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(text), SysStringLen(text)));
}

BSTR QltBstrToByteBstr(BSTR text) {
    const std::string ansi = QltBstrToAnsi(text);
    return SysAllocStringByteLen(ansi.data(), static_cast<UINT>(ansi.size()));
}

// The old string is freed before the new one is made, so text must not point into *slot. A null
// *slot is fine, since SysFreeString ignores null.
void QltReplaceByteBstr(BSTR* slot, const char* text, int length) {
    if (!slot) return;
    SysFreeString(*slot);
    *slot = QltAnsiToByteBstr(text, length);
}

void QltFreeBstr(BSTR text) { SysFreeString(text); }

// ---- the container's event sink

namespace {

// FireEvent takes its parameter list as a non-const BYTE pointer. The cast only satisfies that
// signature; the list is a string literal and must not be written to.
BYTE* Params(const char* vts) { return reinterpret_cast<BYTE*>(const_cast<char*>(vts)); }

// A BSTR argument that the host may replace: made from ANSI text, read back
// as ANSI, freed at the end of the event.
class BstrArg {
public:
    explicit BstrArg(const std::string& text) : m_value(QltAnsiToBstr(text.data(), static_cast<int>(text.size()))) {}
    // Frees whatever the slot holds after the event, which may be a string the host put there in
    // place of the first one.
    ~BstrArg() { SysFreeString(m_value); }
    // A copy would hold the same BSTR and free it a second time.
    BstrArg(const BstrArg&) = delete;
    BstrArg& operator=(const BstrArg&) = delete;
    // Lets the FireEvent calls write &user and pass the BSTR* that VTS_PBSTR names, through which
    // the host can replace the string.
    BSTR* operator&() { return &m_value; }
    bool IsEmpty() const { return !m_value || SysStringLen(m_value) == 0; }
    std::string Ansi() const { return QltBstrToAnsi(m_value); }

private:
    BSTR m_value;
};

}  // namespace

class CQltContainerEvents : public IQltEvents {
public:
    explicit CQltContainerEvents(CQLT32Ctrl* control) : m_control(control) {}

    // LONG and int32_t are distinct types on Windows even at equal size, so the values go through
    // LONG locals instead of casting the references.
    void QLTChange(int32_t& kind, int32_t& newValue, int32_t& oldValue) override {
        LONG k = kind, n = newValue, o = oldValue;
        m_control->FireEvent(kEvQLTChange, Params(VTS_PI4 VTS_PI4 VTS_PI4), &k, &n, &o);
        kind = k, newValue = n, oldValue = o;
    }
    void QLTError(int32_t code, const char* text) override {
        // What the host writes back is not used.
        short code16 = static_cast<short>(code);
        BstrArg message(text ? text : "");
        m_control->FireEvent(kEvQLTError, Params(VTS_PI2 VTS_PBSTR), &code16, &message);
    }
    void QLTGet(int16_t& flag, std::string& data) override {
        short f = flag;
        BstrArg user(data);
        m_control->FireEvent(kEvQLTGet, Params(VTS_PI2 VTS_PBSTR), &f, &user);
        flag = f;
        data = user.IsEmpty() ? std::string() : user.Ansi();
    }
    void QLTPut(int16_t& flag, std::string& data) override {
        short f = flag;
        BstrArg user(data);
        m_control->FireEvent(kEvQLTPut, Params(VTS_PI2 VTS_PBSTR), &f, &user);
        flag = f;
        data = user.Ansi();
    }
    void QLTVScrollClick(int32_t& value) override { Scroll(kEvQLTVScrollClick, value); }
    void QLTHScrollClick(int32_t& value) override { Scroll(kEvQLTHScrollClick, value); }
    void PrintEndPage(int16_t& page, int16_t& last) override {
        short p = page, l = last;
        m_control->FireEvent(kEvPrintEndPage, Params(VTS_PI2 VTS_PI2), &p, &l);
        page = p, last = l;
    }
    // The vertical value travels before the horizontal one, the reverse of the drop events: y =
    // 100, x = 50 reaches the host as 100, 50.
    void PrintStartPage(int16_t& page, int32_t& y, int32_t& x) override {
        short p = page;
        LONG top = y, left = x;
        m_control->FireEvent(kEvPrintStartPage, Params(VTS_PI2 VTS_PI4 VTS_PI4), &p, &top, &left);
        page = p, y = top, x = left;
    }
    void PrintThisPage(int16_t& page, std::string& text, int16_t& skip) override {
        short p = page, s = skip;
        BstrArg dialog(text);
        m_control->FireEvent(kEvPrintThisPage, Params(VTS_PI2 VTS_PBSTR VTS_PI2), &p, &dialog, &s);
        page = p, skip = s;
        text = dialog.Ansi();
    }
    void ExternOleAction(int16_t& a, std::string& b, int32_t& c, int32_t& d, int16_t& e, int32_t& f,
                         std::string& g) override {
        short action = a, verb = e;
        LONG control = c, number = d, extra = f;
        BstrArg server(b), text(g);
        m_control->FireEvent(kEvExternOleAction, Params(VTS_PI2 VTS_PBSTR VTS_PI4 VTS_PI4 VTS_PI2 VTS_PI4 VTS_PBSTR),
                             &action, &server, &control, &number, &verb, &extra, &text);
        a = action, c = control, d = number, e = verb, f = extra;
        b = server.Ansi();
        g = text.Ansi();
    }
    // The host gets the record's address as a 64-bit integer and works on the engine's own record,
    // so changes to its fields need no copying back. The separate result argument is dropped.
    void NotifyEvent(QLTNOTIFY& record) override {
        LONG result = 0;
        m_control->FireEvent(kEvNotifyEvent, Params(VTS_I2 VTS_I8 VTS_PI4), static_cast<int>(static_cast<short>(m_control->m_controlId)),
                             static_cast<LONGLONG>(reinterpret_cast<INT_PTR>(&record)), &result);
    }
    void KeyPress(int16_t& key) override {
        USHORT k = static_cast<USHORT>(key);
        m_control->FireKeyPress(&k);
        key = static_cast<int16_t>(k);
    }
    // Only the key can be changed by the host; shift goes by value and returns as it came.
    void KeyDown(int16_t& key, int16_t& shift) override {
        USHORT k = static_cast<USHORT>(key);
        m_control->FireKeyDown(&k, shift);
        key = static_cast<int16_t>(k);
    }
    void DropFileStart(int32_t& x, int32_t& y, int16_t& count) override {
        LONG px = x, py = y;
        short n = count;
        m_control->FireEvent(kEvDropFileStart, Params(VTS_PI4 VTS_PI4 VTS_PI2), &px, &py, &n);
        x = px, y = py, count = n;
    }
    void DropFile(int32_t& x, int32_t& y, std::string& name, int16_t& index) override {
        LONG px = x, py = y;
        short i = index;
        BstrArg file(name);
        m_control->FireEvent(kEvDropFile, Params(VTS_PI4 VTS_PI4 VTS_PBSTR VTS_PI2), &px, &py, &file, &i);
        x = px, y = py, index = i;
        name = file.Ansi();
    }
    // Uses the id it is given, not the control's own, and starts the result at the caller's value,
    // so a host that leaves it alone changes nothing.
    void RequestWidthResize(int16_t id, QLTNOTIFY& record, int32_t& result) override {
        LONG r = result;
        m_control->FireEvent(kEvRequestWidthResize, Params(VTS_I2 VTS_I8 VTS_PI4), static_cast<int>(id),
                             static_cast<LONGLONG>(reinterpret_cast<INT_PTR>(&record)), &r);
        result = r;
    }
    // VTS_BOOL arguments are read as BOOL, hence the step from VARIANT_TRUE (-1) to TRUE (1). The
    // window handle is widened to LONGLONG because VTS_I8 takes eight bytes from the argument list
    // whatever the pointer size.
    void FocusChanged(VARIANT_BOOL receive, VARIANT_BOOL lastWasQuillet, HWND window, int32_t id) override {
        m_control->FireEvent(kEvFireFocusChanged, Params(VTS_BOOL VTS_BOOL VTS_I8 VTS_I4), receive ? TRUE : FALSE,
                             lastWasQuillet ? TRUE : FALSE, static_cast<LONGLONG>(reinterpret_cast<INT_PTR>(window)),
                             static_cast<LONG>(id));
    }
    // Shares the NotifyEvent id; kQltMsgFilterCode in the record marks it as a message to filter.
    // The record is a local, so its address is valid only during the event, and just the message
    // and its two parameters are copied back.
    void MessageFilter(int16_t id, UINT& message, WPARAM& wParam, LPARAM& lParam) override {
        QLTMSGFILTER record{m_control->GetWindow(), id, kQltMsgFilterCode, message, wParam, lParam};
        LONG result = 0;
        m_control->FireEvent(kEvNotifyEvent, Params(VTS_I2 VTS_I8 VTS_PI4), static_cast<int>(id),
                             static_cast<LONGLONG>(reinterpret_cast<INT_PTR>(&record)), &result);
        message = record.message, wParam = record.wParam, lParam = record.lParam;
    }

private:
    void Scroll(DISPID dispid, int32_t& value) {
        LONG v = value;
        m_control->FireEvent(dispid, Params(VTS_PI4), &v);
        value = v;
    }

    // Not owned: the sink never deletes the control, which must outlive it.
    CQLT32Ctrl* m_control;
};

// The caller owns the new sink.
IQltEvents* CreateContainerEvents(CQLT32Ctrl* control) { return new CQltContainerEvents(control); }

// ---- the control's own firing wrappers

void CQLT32Ctrl::FireDropFileStart(int32_t* x, int32_t* y, int16_t* count) {
    if (!m_events) return;
    // A null pointer is sent as 0, and the host's answer for it is dropped.
    int32_t px = x ? *x : 0, py = y ? *y : 0;
    int16_t n = count ? *count : 0;
    m_events->DropFileStart(px, py, n);
    if (x) *x = px;
    if (y) *y = py;
    if (count) *count = n;
}

// Returns 1 when the control was destroyed during the event, otherwise 0, also without a sink. The
// position goes by value, so the host's changes to it are not passed on.
int CQLT32Ctrl::FireDropFile(int32_t x, int32_t y, char* name, int16_t* limit) {
    if (!m_events) return 0;
    // Has to be read before the event, as ControlGoneSince compares against it afterwards.
    const uint32_t before = g_destroyedWindows;
    std::string file = name ? std::string(name) : std::string();
    int16_t index = limit ? *limit : 0;
    m_events->DropFile(x, y, file, index);
    // A handler may destroy the control, so this test comes before anything is written back; on 1
    // the caller's limit and name are unchanged.
    if (ControlGoneSince(this, before)) return 1;
    if (limit) *limit = index;
    if (name) {
        // The name buffer must hold 256 bytes, however short the incoming name, since the host may
        // return a longer one. A 300-byte answer is cut to 255 bytes, with the terminating zero at
        // name[255].
        const size_t n = file.size() < 255 ? file.size() : 255;
        std::memcpy(name, file.data(), n);
        name[n] = 0;
    }
    return 0;
}

// Any nonzero BOOL becomes VARIANT_TRUE here, as the sink interface expects.
void CQLT32Ctrl::FireFocusChanged(BOOL receive, BOOL lastWasQuillet, HWND other, int32_t id) {
    if (m_events)
        m_events->FocusChanged(receive ? VARIANT_TRUE : VARIANT_FALSE, lastWasQuillet ? VARIANT_TRUE : VARIANT_FALSE,
                               other, id);
}
