// Test support: an event sink that records what the engine fired and lets
// a test script the host's answers, and a dispatch object with named
// properties and methods.
#pragma once

#include "shell/Controls.h"

#include <oaidl.h>
#include <oleauto.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

// A recording handler stores what the engine passed in before it runs the test's script, so
// changes made by the script don't show in the vectors. Where arguments are references, the script
// answers the engine by writing to them. The scroll, print, key and OLE handlers are empty: those
// events leave no trace here.
struct RecordingEvents : IQltEvents {
    struct Change {
        int32_t kind, newValue, oldValue;
    };
    std::vector<Change> changes;
    std::vector<std::pair<int32_t, std::string>> errors;
    std::vector<std::string> puts;  // QLTPut data as fired
    std::vector<QLTNOTIFY> notifies;
    // QLTGet adds only to this count; a test that needs the incoming flag or data must read them
    // in onGet.
    int gets = 0;
    // Scripted host behaviour (none: the event leaves its arguments alone).
    std::function<void(int16_t&, std::string&)> onGet;
    std::function<void(int16_t&, std::string&)> onPut;
    std::function<void(int32_t&, int32_t&, int32_t&)> onChange;
    std::function<void(int32_t)> onError;

    void QLTChange(int32_t& kind, int32_t& newValue, int32_t& oldValue) override {
        changes.push_back({kind, newValue, oldValue});
        if (onChange) onChange(kind, newValue, oldValue);
    }
    void QLTError(int32_t code, const char* text) override {
        errors.emplace_back(code, text);
        if (onError) onError(code);
    }
    void QLTGet(int16_t& flag, std::string& data) override {
        ++gets;
        if (onGet) onGet(flag, data);
    }
    void QLTPut(int16_t& flag, std::string& data) override {
        puts.push_back(data);
        if (onPut) onPut(flag, data);
    }
    void QLTVScrollClick(int32_t&) override {}
    void QLTHScrollClick(int32_t&) override {}
    void PrintEndPage(int16_t&, int16_t&) override {}
    void PrintStartPage(int16_t&, int32_t&, int32_t&) override {}
    void PrintThisPage(int16_t&, std::string&, int16_t&) override {}
    void ExternOleAction(int16_t&, std::string&, int32_t&, int32_t&, int16_t&, int32_t&, std::string&) override {}
    void NotifyEvent(QLTNOTIFY& record) override { notifies.push_back(record); }
    void KeyPress(int16_t&) override {}
};

// A dispatch object with named members: a property holds a VARIANT; a
// method answers the VARIANT stored under its name.  Counts its references.
class FakeDispatch : public IDispatch {
public:
    // A member's DISPID is its 1-based place in this sorted map. With "b" alone, its id is 1;
    // adding "a" makes "b" 2, so an id holds only until a new name is added. The destructor clears
    // the values, so the object owns the VARIANTs stored here.
    std::map<std::u16string, VARIANT> members;
    std::vector<std::pair<std::u16string, WORD>> calls;  // member and flags of each Invoke
    // A failure code here makes a put to an existing member fail with the stored value unchanged;
    // the call is still logged in calls.
    HRESULT putResult = S_OK;
    ULONG refs = 1;

    ~FakeDispatch() {
        for (auto& entry : members) VariantClear(&entry.second);
    }
    void SetBool(const std::u16string& name, bool value) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_BOOL;
        v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
        members[name] = v;
    }
    void SetI4(const std::u16string& name, int32_t value) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = value;
        members[name] = v;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    // Reaching zero deletes nothing: the object's lifetime stays with the test, which can still
    // read refs afterwards.
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        if (count != 1) return E_INVALIDARG;
        DISPID id = 1;
        // The match is exact, case included, and id counts in step with the map so that Invoke can
        // walk back to the same entry.
        for (auto& entry : members) {
            if (entry.first == std::u16string(names[0])) {
                ids[0] = id;
                return S_OK;
            }
            ++id;
        }
        ids[0] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT*) override {
        DISPID at = 1;
        for (auto& entry : members) {
            // at steps on each pass, match or not, so id 1 is the first entry. DISPID_UNKNOWN
            // matches none and ends in DISP_E_MEMBERNOTFOUND.
            if (at++ != id) continue;
            calls.emplace_back(entry.first, flags);
            if (flags & DISPATCH_PROPERTYPUT) {
                if (FAILED(putResult)) return putResult;
                if (!params || params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
                VariantClear(&entry.second);
                return VariantCopy(&entry.second, &params->rgvarg[0]);
            }
            // VariantCopy clears its destination first, so the caller must pass an initialised
            // result. Method arguments are ignored.
            if (result) return VariantCopy(result, &entry.second);
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }
};
