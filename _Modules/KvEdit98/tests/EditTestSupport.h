// What the editor library's tests share: a registry of the test's own in
// which the rich-text control is found through the build's (where the build
// registered it), OLE and the control container, a top-level window of the
// layer, and in it a CQLT32 made through CQLT32::Create by the control's
// class identifier.  DispatchSpy stands between a wrapper and its control
// and records every call the wrapper makes.
#pragma once
#include <gtest/gtest.h>

#include <afxdisp.h>
#include <afxocc.h>
#include <afxwin.h>
#include <platform/registry_testing.h>
#include <platform/test_folder.h>
#include <platform/test_paths.h>
#include <platform/testing.h>
#include <platform/text.h>

#include "QLT32.h"
#include "QLT32_Emulator.h"

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace edit_test {

// The wrapper's id in its parent, and its place.
constexpr UINT kControlId = 1001;
inline const RECT kControlRect{10, 10, 410, 210};

inline std::string Ansi(const OLECHAR* text, UINT length) {
    return platform::Utf16ToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(text), length));
}

// A window's whole text.
inline std::string WindowText(HWND hwnd) {
    const int length = ::GetWindowTextLengthA(hwnd);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    ::GetWindowTextA(hwnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

// The texts of a list box's items, in order.
inline std::vector<std::string> ListItems(HWND list) {
    std::vector<std::string> items;
    const int n = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        std::string text(static_cast<size_t>(::SendMessageA(list, LB_GETTEXTLEN, i, 0)) + 1, '\0');
        ::SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        items.push_back(text.c_str());
    }
    return items;
}

// The control's IDispatch (counted); null for a window that is no control.
inline IDispatch* DispatchOf(CWnd& control) {
    IUnknown* unknown = control.GetControlUnknown();
    IDispatch* dispatch = nullptr;
    if (unknown) unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    return dispatch;
}

// The DISPID the control gives a name, DISPID_UNKNOWN when it knows none.
inline DISPID DispidOfName(CWnd& control, const char* name) {
    IDispatch* dispatch = DispatchOf(control);
    if (!dispatch) return DISPID_UNKNOWN;
    const std::u16string wide = platform::AnsiToUtf16(name);
    LPOLESTR names[] = {const_cast<LPOLESTR>(reinterpret_cast<const OLECHAR*>(wide.c_str()))};
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) id = DISPID_UNKNOWN;
    dispatch->Release();
    return id;
}

// Takes the place of a wrapper's IDispatch for as long as it lives and
// records each call: its DISPID, its kind (DISPATCH_METHOD,
// DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT) and the types of its
// arguments in the order given.  With forward the call then goes on to the
// control; without, it is answered at once with an empty result.
class DispatchSpy final : public IDispatch {
public:
    struct Call {
        DISPID id;
        WORD kind;
        std::vector<VARTYPE> args;
    };

    DispatchSpy(CWnd& control, bool forward) : control_(control), forward_(forward) {
        if (control.m_pCtrlSite) {
            real_ = control.m_pCtrlSite->m_dispDriver.m_lpDispatch;
            control.m_pCtrlSite->m_dispDriver.m_lpDispatch = this;
        }
    }
    ~DispatchSpy() {
        if (control_.m_pCtrlSite) control_.m_pCtrlSite->m_dispDriver.m_lpDispatch = real_;
    }
    DispatchSpy(const DispatchSpy&) = delete;
    DispatchSpy& operator=(const DispatchSpy&) = delete;

    std::vector<Call> calls;
    // The DISPIDs of the calls so far.
    std::vector<DISPID> Ids() const {
        std::vector<DISPID> ids;
        for (const Call& call : calls) ids.push_back(call.id);
        return ids;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
            *out = static_cast<IDispatch*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override {
        return real_ ? real_->GetIDsOfNames(iid, names, count, lcid, ids) : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* info, UINT* argErr) override {
        Call call{id, flags, {}};
        // Arguments arrive last first.
        for (UINT i = params ? params->cArgs : 0; i > 0; --i) call.args.push_back(params->rgvarg[i - 1].vt);
        calls.push_back(call);
        if (forward_ && real_) return real_->Invoke(id, iid, lcid, flags, params, result, info, argErr);
        return S_OK;
    }

private:
    CWnd& control_;
    bool forward_;
    IDispatch* real_ = nullptr;
};

}  // namespace edit_test

// The user's registry is a fresh folder and the control is found in the
// build's; OLE and the control container are running and a visible
// top-level window stands ready to hold controls.
class EditEnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.emplace(std::string("kvedit-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        dir_ = folder_->Path();
        ASSERT_FALSE(dir_.empty());
        ::setenv("CVDESK_REGISTRY_DIR", dir_.c_str(), 1);
        ::setenv("CVDESK_MACHINE_REGISTRY_DIR", platform::testing::BuildPath("CVDESK_BUILD_REGISTRY"), 1);
        PlatformRegistryReset();
        ASSERT_TRUE(AfxOleInit());
        AfxEnableControlContainer();
        ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "editor test", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     CRect(20, 20, 660, 500), nullptr, 0));
    }
    void TearDown() override {
        DestroyControls();
        if (parent_.m_hWnd) parent_.DestroyWindow();
        platform::testing::PumpUntilIdle(200);
        AfxOleTerm();
        PlatformRegistryReset();
        ::unsetenv("CVDESK_MACHINE_REGISTRY_DIR");
        ::unsetenv("CVDESK_REGISTRY_DIR");
        folder_.reset();
    }
    // The fixture's controls go before their parent and before OLE ends.
    virtual void DestroyControls() {}

    std::optional<platform::testing::ScratchFolder> folder_;
    std::filesystem::path dir_;
    CWnd parent_;
};

// Control() makes the wrapper through CQLT32::Create in the window.
class EditControlTest : public EditEnvironmentTest {
protected:
    void DestroyControls() override {
        if (control_.m_hWnd) control_.DestroyWindow();
    }

    // The wrapper, its control made on first use.
    CQLT32& Control() {
        if (!control_.m_hWnd) {
            EXPECT_TRUE(control_.Create(nullptr, WS_CHILD | WS_VISIBLE, edit_test::kControlRect, &parent_,
                                        edit_test::kControlId));
            platform::testing::PumpUntilIdle(500);
        }
        return control_;
    }

    CQLT32 control_;
};

// Control(i) makes the i-th typed facade, each below the one before.
class EmulatorTest : public EditEnvironmentTest {
protected:
    void DestroyControls() override {
        for (auto& control : controls_)
            if (control->m_hWnd) control->DestroyWindow();
        controls_.clear();
    }

    CQLT32_Emulator& Control(size_t i) {
        while (controls_.size() <= i) {
            auto control = std::make_unique<CQLT32_Emulator>();
            const int row = static_cast<int>(controls_.size());
            EXPECT_TRUE(control->Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10 + 100 * row, 310, 100 + 100 * row),
                                        &parent_, 100 + static_cast<UINT>(row)));
            controls_.push_back(std::move(control));
        }
        return *controls_[i];
    }

    std::vector<std::unique_ptr<CQLT32_Emulator>> controls_;
};
using EditorStateTest = EmulatorTest;
