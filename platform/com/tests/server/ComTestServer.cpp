// An in-process server for the COM tests: one class, a calculator that
// implements IDispatch by hand, with self-registration under
// HKEY_CLASSES_ROOT and the unloading protocol.
#include "ComTestServer.h"

#include <ole2.h>
#include <platform/com/ComObject.h>
#include <platform/kernel/modules.h>
#include <platform/text.h>
#include <winreg.h>

#include <atomic>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

using platform::com::ComObject;

std::atomic<long> g_objects{0};
std::atomic<long> g_locks{0};

const char kDescription[] = "CvDesk test calculator";

std::string ClsidText() {
    OLECHAR text[CHARS_IN_GUID];
    StringFromGUID2(CLSID_TestCalculator, text, CHARS_IN_GUID);
    return platform::Utf16ToAnsi(text);
}

struct Member {
    const char16_t* name;
    DISPID id;
};
constexpr Member kMembers[] = {
    {u"Add", kDispidAdd},       {u"Name", kDispidName},     {u"Increment", kDispidIncrement},
    {u"Divide", kDispidDivide}, {u"Append", kDispidAppend},
};

bool SameNameNoCase(const char16_t* a, const char16_t* b) {
    for (; *a && *b; ++a, ++b) {
        auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
        if (lower(*a) != lower(*b)) return false;
    }
    return *a == *b;
}

class Calculator final : public ComObject<IDispatch> {
public:
    Calculator() : name_(SysAllocString(u"Calculator")) { ++g_objects; }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override {
        if (!pctinfo) return E_INVALIDARG;
        *pctinfo = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override {
        if (ppTInfo) *ppTInfo = nullptr;
        return E_NOTIMPL;
    }

    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID,
                                            DISPID* rgDispId) override {
        if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
        if (!rgszNames || !rgDispId || cNames == 0) return E_INVALIDARG;
        // No member has named parameters: every name after the first is unknown.
        for (UINT i = 0; i < cNames; ++i) rgDispId[i] = DISPID_UNKNOWN;
        for (const Member& m : kMembers)
            if (rgszNames[0] && SameNameNoCase(rgszNames[0], m.name)) rgDispId[0] = m.id;
        if (rgDispId[0] == DISPID_UNKNOWN || cNames > 1) return DISP_E_UNKNOWNNAME;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* excep, UINT* argErr) override {
        if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
        if (!params) return E_INVALIDARG;
        const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
        if (params->cNamedArgs &&
            !(put && params->cNamedArgs == 1 && params->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT))
            return DISP_E_NONAMEDARGS;
        VARIANT scratch;
        VariantInit(&scratch);
        if (!result) result = &scratch;
        HRESULT hr;
        switch (id) {
        case kDispidAdd: hr = Add(flags, params, result, argErr); break;
        case kDispidName: hr = Name(flags, params, result, argErr); break;
        case kDispidIncrement: hr = Increment(flags, params, result, argErr); break;
        case kDispidDivide: hr = Divide(flags, params, result, excep, argErr); break;
        case kDispidAppend: hr = Append(flags, params, argErr); break;
        default: hr = DISP_E_MEMBERNOTFOUND; break;
        }
        VariantClear(&scratch);
        return hr;
    }

private:
    ~Calculator() override {
        SysFreeString(name_);
        --g_objects;
    }

    static bool IsMethodCall(WORD flags) { return (flags & DISPATCH_METHOD) != 0; }

    HRESULT Add(WORD flags, DISPPARAMS* params, VARIANT* result, UINT* argErr) {
        if (!IsMethodCall(flags)) return DISP_E_MEMBERNOTFOUND;
        if (params->cArgs != 2) return DISP_E_BADPARAMCOUNT;
        VARIANT a, b;
        HRESULT hr = DispGetParam(params, 0, VT_I4, &a, argErr);
        if (FAILED(hr)) return hr;
        hr = DispGetParam(params, 1, VT_I4, &b, argErr);
        if (FAILED(hr)) return hr;
        const long long sum = static_cast<long long>(a.lVal) + b.lVal;
        if (sum < INT32_MIN || sum > INT32_MAX) return DISP_E_OVERFLOW;
        VariantClear(result);
        result->vt = VT_I4;
        result->lVal = static_cast<LONG>(sum);
        return S_OK;
    }

    HRESULT Name(WORD flags, DISPPARAMS* params, VARIANT* result, UINT* argErr) {
        if (flags & DISPATCH_PROPERTYPUT) {
            if (params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
            VARIANT text;
            const HRESULT hr = DispGetParam(params, DISPID_PROPERTYPUT, VT_BSTR, &text, argErr);
            if (FAILED(hr)) return hr;
            SysFreeString(name_);
            name_ = text.bstrVal;
            return S_OK;
        }
        if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
        if (params->cArgs != 0) return DISP_E_BADPARAMCOUNT;
        BSTR copy = SysAllocStringLen(name_, SysStringLen(name_));
        if (!copy) return E_OUTOFMEMORY;
        VariantClear(result);
        result->vt = VT_BSTR;
        result->bstrVal = copy;
        return S_OK;
    }

    // The by-reference argument, whichever form the caller passed.
    static HRESULT ReferencedLong(VARIANT& arg, LONG*& target) {
        if (arg.vt == (VT_BYREF | VT_I4)) {
            target = arg.plVal;
            return S_OK;
        }
        if (arg.vt == (VT_BYREF | VT_VARIANT) && arg.pvarVal && arg.pvarVal->vt == VT_I4) {
            target = &arg.pvarVal->lVal;
            return S_OK;
        }
        return DISP_E_TYPEMISMATCH;
    }

    HRESULT Increment(WORD flags, DISPPARAMS* params, VARIANT* result, UINT* argErr) {
        if (!IsMethodCall(flags)) return DISP_E_MEMBERNOTFOUND;
        if (params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
        LONG* target = nullptr;
        if (FAILED(ReferencedLong(params->rgvarg[0], target)) || !target) {
            if (argErr) *argErr = 0;
            return DISP_E_TYPEMISMATCH;
        }
        if (*target == INT32_MAX) return DISP_E_OVERFLOW;
        ++*target;
        VariantClear(result);
        result->vt = VT_I4;
        result->lVal = *target;
        return S_OK;
    }

    HRESULT Divide(WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep, UINT* argErr) {
        if (!IsMethodCall(flags)) return DISP_E_MEMBERNOTFOUND;
        if (params->cArgs != 2) return DISP_E_BADPARAMCOUNT;
        VARIANT a, b;
        HRESULT hr = DispGetParam(params, 0, VT_R8, &a, argErr);
        if (FAILED(hr)) return hr;
        hr = DispGetParam(params, 1, VT_R8, &b, argErr);
        if (FAILED(hr)) return hr;
        if (b.dblVal == 0) {
            if (excep) {
                std::memset(excep, 0, sizeof *excep);
                excep->bstrSource = SysAllocString(u"CvDeskTest.Calculator");
                excep->bstrDescription = SysAllocString(u"Division by zero.");
                excep->scode = DISP_E_DIVBYZERO;
            }
            return DISP_E_EXCEPTION;
        }
        VariantClear(result);
        result->vt = VT_R8;
        result->dblVal = a.dblVal / b.dblVal;
        return S_OK;
    }

    HRESULT Append(WORD flags, DISPPARAMS* params, UINT* argErr) {
        if (!IsMethodCall(flags)) return DISP_E_MEMBERNOTFOUND;
        if (params->cArgs != 2) return DISP_E_BADPARAMCOUNT;
        VARIANT& text = params->rgvarg[1];
        if (text.vt != (VT_BYREF | VT_BSTR) || !text.pbstrVal) {
            if (argErr) *argErr = 1;
            return DISP_E_TYPEMISMATCH;
        }
        VARIANT suffix;
        const HRESULT hr = DispGetParam(params, 1, VT_BSTR, &suffix, argErr);
        if (FAILED(hr)) return hr;
        std::u16string joined(*text.pbstrVal ? *text.pbstrVal : u"", SysStringLen(*text.pbstrVal));
        joined.append(suffix.bstrVal, SysStringLen(suffix.bstrVal));
        VariantClear(&suffix);
        if (!SysReAllocStringLen(text.pbstrVal, joined.data(), static_cast<UINT>(joined.size())))
            return E_OUTOFMEMORY;
        return S_OK;
    }

    BSTR name_;
};

// The factory is static: the server holds its first reference, and any
// other keeps the server loaded as a lock does.
class CalculatorFactory final : public ComObject<IClassFactory> {
public:
    bool HeldByClients() const { return References() > 1; }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* calculator = new Calculator;
        const HRESULT hr = calculator->QueryInterface(riid, ppv);
        calculator->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock)
            ++g_locks;
        else
            --g_locks;
        return S_OK;
    }

private:
    void Unreferenced() override {}
};

CalculatorFactory g_factory;

bool SetString(const std::string& key, const char* name, const std::string& value) {
    HKEY handle;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const LONG status = RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                       static_cast<DWORD>(value.size() + 1));
    RegCloseKey(handle);
    return status == ERROR_SUCCESS;
}

std::string ModulePath() {
    HMODULE self = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&g_factory), &self))
        return {};
    char path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameA(self, path, sizeof path);
    return length && length < sizeof path ? std::string(path, length) : std::string();
}

bool DeleteTree(const std::string& key) {
    const LONG status = RegDeleteTreeA(HKEY_CLASSES_ROOT, key.c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

}  // namespace

extern "C" {

HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualCLSID(rclsid, CLSID_TestCalculator)) return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(riid, ppv);
}

HRESULT STDAPICALLTYPE DllCanUnloadNow() {
    return g_objects == 0 && g_locks == 0 && !g_factory.HeldByClients() ? S_OK : S_FALSE;
}

HRESULT STDAPICALLTYPE DllRegisterServer() {
    const std::string path = ModulePath();
    if (path.empty()) return SELFREG_E_CLASS;
    const std::string classKey = "CLSID\\" + ClsidText();
    const bool ok = SetString(classKey, nullptr, kDescription) &&
                    SetString(classKey + "\\InprocServer32", nullptr, path) &&
                    SetString(classKey + "\\InprocServer32", "ThreadingModel", "Apartment") &&
                    SetString(classKey + "\\ProgID", nullptr, kTestCalculatorProgId) &&
                    SetString(classKey + "\\VersionIndependentProgID", nullptr, kTestCalculatorIndependentProgId) &&
                    SetString(kTestCalculatorProgId, nullptr, kDescription) &&
                    SetString(std::string(kTestCalculatorProgId) + "\\CLSID", nullptr, ClsidText()) &&
                    SetString(kTestCalculatorIndependentProgId, nullptr, kDescription) &&
                    SetString(std::string(kTestCalculatorIndependentProgId) + "\\CurVer", nullptr,
                              kTestCalculatorProgId);
    return ok ? S_OK : SELFREG_E_CLASS;
}

HRESULT STDAPICALLTYPE DllUnregisterServer() {
    const bool ok = DeleteTree("CLSID\\" + ClsidText()) && DeleteTree(kTestCalculatorProgId) &&
                    DeleteTree(kTestCalculatorIndependentProgId);
    return ok ? S_OK : SELFREG_E_CLASS;
}

// Accepts any command line but "fail", so that the tests see regsvr32
// report a failing entry point.
HRESULT STDAPICALLTYPE DllInstall(BOOL, LPCWSTR pszCmdLine) {
    return pszCmdLine && std::u16string_view(pszCmdLine) == u"fail" ? E_FAIL : S_OK;
}

}  // extern "C"
