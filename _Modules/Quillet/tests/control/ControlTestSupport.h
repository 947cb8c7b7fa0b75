// What the tests of the control as hosts meet it share: a registry of the
// test's own in which the control is found through the build's (where the
// build registered the module), OLE and the control container, a host
// dialog of the window layer with two controls created by CLSID whose
// events its sink map records, a window hook that counts the messages a
// control's window receives, and a property bag.
#pragma once
#include <gtest/gtest.h>

#include <afxctl.h>
#include <afxdlgs.h>
#include <afxocc.h>
#include <ocidl.h>
#include <platform/registry_testing.h>
#include <platform/test_paths.h>
#include <platform/testing.h>
#include <platform/text.h>

#include "shell/QltIds.h"
#include "tests/control/ControlTestIds.h"

#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace qlt_control_test {

// The selection's length among the control's dispatch properties.
constexpr DISPID kDispSelLength = 79;

inline std::string Ansi(BSTR text) {
    if (!text) return {};
    return platform::Utf16ToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(text), SysStringLen(text)));
}

inline BSTR Bstr(const std::string& text) {
    const std::u16string wide = platform::AnsiToUtf16(text);
    return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(wide.data()), static_cast<UINT>(wide.size()));
}

template <class T>
T* Query(IUnknown* unknown, REFIID iid) {
    T* p = nullptr;
    if (unknown) unknown->QueryInterface(iid, reinterpret_cast<void**>(&p));
    return p;
}

// An event the host dialog's sink map received, with its arguments.
struct FocusEvent {
    UINT control;
    BOOL receive;
    BOOL lastWasQuillet;
    LONGLONG other;
    LONG id;
};
struct DropEvent {
    LONG x, y;
    std::string name;  // empty for DropFileStart
    short number;      // FNumber, or FIndex
};

// A modeless dialog with a default button (IDOK) and two controls made by
// CWnd::CreateControl with the control's CLSID.
class CHostDialog : public CDialog {
public:
    CHostDialog() : CDialog(IDD_QLT_HOST) {}
    CWnd m_ctl1, m_ctl2;
    BOOL m_created = FALSE;
    int m_okCount = 0;
    std::vector<FocusEvent> m_focus;
    std::vector<DropEvent> m_drops;
    short m_dropLimit = -1;  // set FNumber to this in DropFileStart when not -1
    std::vector<LONG> m_changes;

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_created = m_ctl1.CreateControl(CLSID_QLT32Ctrl, nullptr, WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 210, 90),
                                         this, IDC_QLT1) &&
                    m_ctl2.CreateControl(CLSID_QLT32Ctrl, nullptr, WS_VISIBLE | WS_TABSTOP,
                                         CRect(10, 100, 210, 180), this, IDC_QLT2);
        return TRUE;
    }
    void OnOK() override { ++m_okCount; }
    void OnCancel() override {}

    void OnFocus1(BOOL receive, BOOL last, LONGLONG other, LONG id) {
        m_focus.push_back({IDC_QLT1, receive, last, other, id});
    }
    void OnFocus2(BOOL receive, BOOL last, LONGLONG other, LONG id) {
        m_focus.push_back({IDC_QLT2, receive, last, other, id});
    }
    void OnDropFileStart(LONG* x, LONG* y, short* number) {
        m_drops.push_back({*x, *y, {}, *number});
        if (m_dropLimit != -1) *number = m_dropLimit;
    }
    void OnDropFile(LONG* x, LONG* y, BSTR* name, short* index) {
        m_drops.push_back({*x, *y, Ansi(*name), *index});
    }
    void OnChange(LONG* mask, LONG*, LONG*) { m_changes.push_back(*mask); }
    // NotifyEvent: the record's window, identifier and code as the
    // address in lParam shows them.
    struct Notice {
        short wParam;
        HWND window;
        int32_t id;
        int32_t code;
    };
    std::vector<Notice> m_notices;
    void OnNotify(short wParam, LONGLONG lParam, LONG* result) {
        const auto* record = reinterpret_cast<const QLTMSGFILTER*>(static_cast<INT_PTR>(lParam));
        if (record) m_notices.push_back({wParam, record->window, record->id, record->code});
        *result = 0;
    }
    // QLTError, QLTGet, QLTPut and KeyPress of the first control: the
    // errors as reported, the portions QLTGet hands out one per event (then
    // the end), the texts QLTPut passed, and the key KeyPress turns into
    // another when set.
    std::vector<std::pair<short, std::string>> m_errors;
    std::vector<std::string> m_getPortions;
    size_t m_getNext = 0;
    std::vector<std::string> m_puts;
    std::vector<short> m_keys;
    std::map<short, short> m_keyMap;
    void OnError(short* code, BSTR* text) { m_errors.emplace_back(*code, Ansi(*text)); }
    void OnGet(short* flag, BSTR* data) {
        if (m_getNext >= m_getPortions.size()) return;  // Flag left 0: the end
        ::SysFreeString(*data);
        *data = Bstr(m_getPortions[m_getNext++]);
        *flag = 1;
    }
    void OnPut(short*, BSTR* data) { m_puts.push_back(Ansi(*data)); }
    void OnKeyPress(short* key) {
        m_keys.push_back(*key);
        auto it = m_keyMap.find(*key);
        if (it != m_keyMap.end()) *key = it->second;
    }
    DECLARE_EVENTSINK_MAP()
};

// Records the messages a window receives (sent ones as they are
// delivered, posted ones as they are taken from the queue), in order, with
// their wParam; the window's procedure is not touched.
class MessageRecorder {
public:
    explicit MessageRecorder(HWND window) : m_window(window) {
        Current() = this;
        m_sent = ::SetWindowsHookExA(WH_CALLWNDPROC, &MessageRecorder::SentProc, nullptr, ::GetCurrentThreadId());
        m_posted = ::SetWindowsHookExA(WH_GETMESSAGE, &MessageRecorder::PostedProc, nullptr, ::GetCurrentThreadId());
    }
    ~MessageRecorder() {
        ::UnhookWindowsHookEx(m_sent);
        ::UnhookWindowsHookEx(m_posted);
        Current() = nullptr;
    }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // The wParams of the messages `message` received so far.
    std::vector<WPARAM> Of(UINT message) const {
        std::vector<WPARAM> found;
        for (const auto& m : m_seen)
            if (m.first == message) found.push_back(m.second);
        return found;
    }
    void Clear() { m_seen.clear(); }

private:
    static MessageRecorder*& Current() {
        static MessageRecorder* current = nullptr;
        return current;
    }
    static LRESULT CALLBACK SentProc(int code, WPARAM wParam, LPARAM lParam) {
        MessageRecorder* self = Current();
        if (code == HC_ACTION && self) {
            const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
            if (cwp->hwnd == self->m_window) self->m_seen.emplace_back(cwp->message, cwp->wParam);
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static LRESULT CALLBACK PostedProc(int code, WPARAM wParam, LPARAM lParam) {
        MessageRecorder* self = Current();
        if (code == HC_ACTION && wParam == PM_REMOVE && self) {
            const auto* msg = reinterpret_cast<const MSG*>(lParam);
            if (msg->hwnd == self->m_window) self->m_seen.emplace_back(msg->message, msg->wParam);
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    HWND m_window;
    HHOOK m_sent = nullptr;
    HHOOK m_posted = nullptr;
    std::vector<std::pair<UINT, WPARAM>> m_seen;
};

// Runs the thread's messages the way a host's message loop does: each is
// first offered to PreTranslateMessage of the window objects from its
// window up to `top` (the dialog's keyboard navigation, the control's key
// routing), and only then translated and dispatched.
inline void HostPump(HWND top) {
    for (int round = 0; round < 1000; ++round) {
        MSG msg;
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) break;
        if (msg.message == WM_QUIT) break;
        if (!CWnd::WalkPreTranslateTree(top, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
}

// A key press posted to the focus window and run through the host's loop.
inline void HostKey(HWND top, UINT vk) {
    const HWND focus = ::GetFocus();
    const UINT scan = ::MapVirtualKeyA(vk, 0);
    ::PostMessageA(focus, WM_KEYDOWN, vk, static_cast<LPARAM>(1 | (scan << 16)));
    HostPump(top);
    ::PostMessageA(::GetFocus(), WM_KEYUP, vk, static_cast<LPARAM>(1 | (scan << 16) | 0xC0000000u));
    HostPump(top);
}

// A property bag: values by name.
class Bag final : public IPropertyBag {
public:
    std::map<std::u16string, VARIANT> values;
    ~Bag() {
        for (auto& entry : values) VariantClear(&entry.second);
    }
    void SetLong(const char16_t* name, LONG v) {
        VARIANT value;
        value.vt = VT_I4;
        value.lVal = v;
        Write(name, &value);
    }
    // The value under name as a LONG; `missing` when absent.
    LONG GetLong(const char16_t* name, LONG missing = -99999) {
        auto it = values.find(name);
        if (it == values.end()) return missing;
        VARIANT v;
        VariantInit(&v);
        if (FAILED(VariantChangeType(&v, &it->second, 0, VT_I4))) return missing;
        return v.lVal;
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPropertyBag)) {
            *out = static_cast<IPropertyBag*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Read(LPCOLESTR name, VARIANT* value, IErrorLog*) override {
        auto it = values.find(reinterpret_cast<const char16_t*>(name));
        if (it == values.end()) return E_INVALIDARG;
        const VARTYPE wanted = value->vt;
        VariantInit(value);
        if (wanted == VT_EMPTY) return VariantCopy(value, &it->second);
        return VariantChangeType(value, &it->second, 0, wanted);
    }
    HRESULT STDMETHODCALLTYPE Write(LPCOLESTR name, VARIANT* value) override {
        VARIANT& slot = values[reinterpret_cast<const char16_t*>(name)];
        VariantClear(&slot);
        return VariantCopy(&slot, value);
    }
};

}  // namespace qlt_control_test

// The user's registry is a fresh folder; the control is found in the
// build's, where the build registered it.
class QuilletControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("qlt-control-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        ::setenv("CVDESK_REGISTRY_DIR", dir_.c_str(), 1);
        ::setenv("CVDESK_MACHINE_REGISTRY_DIR", platform::testing::BuildPath("CVDESK_BUILD_REGISTRY"), 1);
        PlatformRegistryReset();
        ASSERT_TRUE(AfxOleInit());
        AfxEnableControlContainer();
    }
    void TearDown() override {
        if (dialog_) {
            if (dialog_->m_hWnd) dialog_->DestroyWindow();
            delete dialog_;
            dialog_ = nullptr;
        }
        platform::testing::PumpUntilIdle(200);
        AfxOleTerm();
        PlatformRegistryReset();
        ::unsetenv("CVDESK_MACHINE_REGISTRY_DIR");
        ::unsetenv("CVDESK_REGISTRY_DIR");
        std::filesystem::remove_all(dir_);
    }
    // The host dialog, shown, with both controls made.
    qlt_control_test::CHostDialog& Host() {
        dialog_ = new qlt_control_test::CHostDialog();
        EXPECT_TRUE(dialog_->Create(IDD_QLT_HOST, nullptr));
        EXPECT_TRUE(dialog_->m_created);
        platform::testing::PumpUntilIdle(500);
        return *dialog_;
    }
    std::filesystem::path dir_;
    qlt_control_test::CHostDialog* dialog_ = nullptr;
};
