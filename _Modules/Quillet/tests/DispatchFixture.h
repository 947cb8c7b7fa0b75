// Test support for the dispatch interface: a control constructed directly,
// its document measured on memory device contexts with the default font
// record, and Invoke by DISPID on the control's IDispatch.
#pragma once

#include "LayoutFixture.h"

#include "model/Fonts.h"
#include "model/Notify.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"

#include <gtest/gtest.h>
#include <oleauto.h>
#include <platform/text.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

namespace dispatch_test {

inline VARIANT VariantI4(int32_t value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

// A new string (the callee does not own it: the test frees it with the call).
inline VARIANT VariantText(const char* text) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    const std::u16string wide = platform::AnsiToUtf16(text);
    // The length is passed explicitly, so the string is copied whole even if it contains a null
    // character.
    v.bstrVal = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(wide.data()), static_cast<UINT>(wide.size()));
    return v;
}

// The variant only points at the caller's variable, which must outlive the call. Clearing the
// variant leaves that variable alone.
inline VARIANT VariantRef(short* target) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BYREF | VT_I2;
    v.piVal = target;
    return v;
}

inline std::string TextOf(BSTR text) {
    // A null BSTR stands for an empty string, so it gives one here.
    if (!text) return std::string();
    return platform::Utf16ToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(text), SysStringLen(text)));
}

// Owns the two device contexts and the control for the length of a test. The control's document
// borrows the contexts and the global font table, which is why both are set up first and released
// last.
class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreeFontRecords(&g_fontTable);
        HDC screen = GetDC(nullptr);
        screenDC_ = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        refDC_ = CreateCompatibleDC(screenDC_);
        SetMap(refDC_, 1, 1);
        SetMap(screenDC_, 1, 1);
        UseControl(new CQLT32Ctrl());
    }
    // The control goes first, while the fonts and device contexts its document refers to still
    // exist.
    void TearDown() override {
        ForgetControl();
        ResetMeasuringFonts();
        FreeFontRecords(&g_fontTable);
        DeleteDC(refDC_);
        DeleteDC(screenDC_);
    }

    // Takes the control (a fresh one, perhaps of a test's own class) with an
    // empty document measured on the fixture's device contexts.
    void UseControl(CQLT32Ctrl* control) {
        control_ = control;
        doc_ = EnsureControlDocument(control_);
        doc_->fontTable = &g_fontTable;
        doc_->screenDC = screenDC_;
        doc_->refDC = refDC_;
        doc_->firstDirtyTop = kNoParagraph;
        doc_->backgroundLayoutPar = kNoParagraph;
        // Needs the font table and both device contexts set above. In the emptied table the
        // default font must come out as record 0, which is then made the cached one.
        ASSERT_EQ(CreateDefaultFontRecord(doc_), 0);
        doc_->cachedFontIndex = 0;
        // FALSE asks for the interface without adding a reference, so disp_ is not released and is
        // valid only as long as the control.
        disp_ = control_->GetIDispatch(FALSE);
        ASSERT_NE(disp_, nullptr);
    }
    // Deletes the control, leaving the fixture's device contexts alive.
    void ForgetControl() {
        doc_ = EnsureControlDocument(control_);
        // The contexts belong to the fixture, which deletes them in TearDown, so they are detached
        // before the control goes. A test that goes on afterwards has to call UseControl before
        // using doc_ or disp_ again.
        doc_->screenDC = nullptr;
        doc_->refDC = nullptr;
        delete control_;
        control_ = nullptr;
    }

    TEXTPAR* AddPar(const std::string& text) {
        // Fetched anew on each use, because a call on the control may have changed which document
        // it holds.
        doc_ = EnsureControlDocument(control_);
        return layout_test::AddParTo(doc_, text);
    }

    DISPID IdOf(const char* name) {
        const std::u16string wide = platform::AnsiToUtf16(name);
        std::u16string copy = wide;
        LPOLESTR names[] = {reinterpret_cast<LPOLESTR>(copy.data())};
        DISPID id = DISPID_UNKNOWN;
        if (FAILED(disp_->GetIDsOfNames(IID_NULL, names, 1, 0, &id))) return DISPID_UNKNOWN;
        return id;
    }

    // Takes over the arguments: they are cleared after the call, whether it succeeded or not, so a
    // caller must not use their strings again. A caller that passes info has to free the strings
    // in it.
    HRESULT Invoke(DISPID id, WORD flags, std::vector<VARIANT> args, VARIANT* result, EXCEPINFO* info) {
        // Arguments go in reverse order.
        std::reverse(args.begin(), args.end());
        // A property put must name its value argument DISPID_PROPERTYPUT; for gets and method
        // calls no argument is named.
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params{args.data(), (flags & DISPATCH_PROPERTYPUT) ? &named : nullptr,
                          static_cast<UINT>(args.size()), (flags & DISPATCH_PROPERTYPUT) ? 1u : 0u};
        EXCEPINFO local{};
        const HRESULT hr = disp_->Invoke(id, IID_NULL, 0, flags, &params, result, info ? info : &local, nullptr);
        if (!info) {
            SysFreeString(local.bstrDescription);
            SysFreeString(local.bstrSource);
            SysFreeString(local.bstrHelpFile);
        }
        for (VARIANT& v : args) VariantClear(&v);
        return hr;
    }
    HRESULT Get(DISPID id, VARIANT* out, EXCEPINFO* info) {
        // Clears the old value first, so out must have been initialised by the caller.
        VariantClear(out);
        return Invoke(id, DISPATCH_PROPERTYGET, {}, out, info);
    }
    HRESULT Put(DISPID id, VARIANT value) { return Invoke(id, DISPATCH_PROPERTYPUT, {value}, nullptr, nullptr); }
    HRESULT Call(DISPID id, std::vector<VARIANT> args, VARIANT* result = nullptr) {
        // Receives a result nobody asked for, so that a returned string or object is still
        // released.
        VARIANT local;
        VariantInit(&local);
        const HRESULT hr = Invoke(id, DISPATCH_METHOD, std::move(args), result ? result : &local, nullptr);
        if (!result) VariantClear(&local);
        return hr;
    }
    // A property or method result as a 32-bit number (-999 when it fails).
    int32_t GetI4(DISPID id) {
        VARIANT v;
        VariantInit(&v);
        if (FAILED(Get(id, &v, nullptr))) return -999;
        VARIANT n;
        VariantInit(&n);
        // Converts whatever numeric type came back. A boolean true arrives as -1, which is what
        // tests of such methods compare with.
        VariantChangeType(&n, &v, 0, VT_I4);
        VariantClear(&v);
        return n.lVal;
    }
    int32_t CallI4(DISPID id, std::vector<VARIANT> args = {}) {
        VARIANT v;
        VariantInit(&v);
        if (FAILED(Call(id, std::move(args), &v))) return -999;
        VARIANT n;
        VariantInit(&n);
        VariantChangeType(&n, &v, 0, VT_I4);
        VariantClear(&v);
        return n.lVal;
    }
    std::string GetText(DISPID id) {
        VARIANT v;
        VariantInit(&v);
        // A value of another type counts as a failure too, so a test sees the marker text instead
        // of a misread pointer.
        if (FAILED(Get(id, &v, nullptr)) || v.vt != VT_BSTR) return "<failed>";
        std::string s = TextOf(v.bstrVal);
        VariantClear(&v);
        return s;
    }

    HDC screenDC_ = nullptr, refDC_ = nullptr;
    CQLT32Ctrl* control_ = nullptr;
    TEXT* doc_ = nullptr;
    IDispatch* disp_ = nullptr;
};

}  // namespace dispatch_test
