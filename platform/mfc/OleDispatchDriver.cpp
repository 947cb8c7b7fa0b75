// COleDispatchDriver: late-bound calls through a held IDispatch, with the
// arguments read from C varargs by their VTS_ types.
#include <afxdisp.h>
#include <afxwin.h>

#include <platform/text.h>

#include "DispatchArguments.h"

#include <cstring>
#include <vector>

COleDispatchDriver::COleDispatchDriver() : m_lpDispatch(nullptr), m_bAutoRelease(TRUE) {}

COleDispatchDriver::COleDispatchDriver(LPDISPATCH lpDispatch, BOOL bAutoRelease)
    : m_lpDispatch(lpDispatch), m_bAutoRelease(bAutoRelease) {}

COleDispatchDriver::COleDispatchDriver(const COleDispatchDriver& dispatchSrc)
    : m_lpDispatch(dispatchSrc.m_lpDispatch), m_bAutoRelease(TRUE) {
    if (m_lpDispatch != nullptr) m_lpDispatch->AddRef();
}

const COleDispatchDriver& COleDispatchDriver::operator=(const COleDispatchDriver& dispatchSrc) {
    if (this != &dispatchSrc) {
        LPDISPATCH incoming = dispatchSrc.m_lpDispatch;
        if (incoming != nullptr) incoming->AddRef();
        ReleaseDispatch();
        m_lpDispatch = incoming;
        m_bAutoRelease = TRUE;
    }
    return *this;
}

COleDispatchDriver::~COleDispatchDriver() { ReleaseDispatch(); }

BOOL COleDispatchDriver::CreateDispatch(REFCLSID clsid, COleException* pError) {
    ReleaseDispatch();
    LPUNKNOWN pUnknown = nullptr;
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&pUnknown));
    if (SUCCEEDED(hr)) {
        hr = pUnknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&m_lpDispatch));
        pUnknown->Release();
    }
    if (FAILED(hr)) {
        m_lpDispatch = nullptr;
        if (pError != nullptr) pError->m_sc = hr;
        return FALSE;
    }
    m_bAutoRelease = TRUE;
    return TRUE;
}

BOOL COleDispatchDriver::CreateDispatch(LPCSTR lpszProgID, COleException* pError) {
    CLSID clsid;
    const std::u16string progId = platform::AnsiToUtf16(lpszProgID != nullptr ? lpszProgID : "");
    const HRESULT hr = CLSIDFromProgID(progId.c_str(), &clsid);
    if (FAILED(hr)) {
        if (pError != nullptr) pError->m_sc = hr;
        return FALSE;
    }
    return CreateDispatch(clsid, pError);
}

void COleDispatchDriver::AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease) {
    ReleaseDispatch();
    m_lpDispatch = lpDispatch;
    m_bAutoRelease = bAutoRelease;
}

LPDISPATCH COleDispatchDriver::DetachDispatch() {
    LPDISPATCH lpDispatch = m_lpDispatch;
    m_lpDispatch = nullptr;
    return lpDispatch;
}

void COleDispatchDriver::ReleaseDispatch() {
    if (m_lpDispatch != nullptr && m_bAutoRelease) m_lpDispatch->Release();
    m_lpDispatch = nullptr;
}

using platform::mfc::VaListEnd;

void COleDispatchDriver::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                      const BYTE* pbParamInfo, ...) {
    va_list args;
    va_start(args, pbParamInfo);
    const VaListEnd end{args};
    InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, pbParamInfo, args);
}

namespace {

[[noreturn]] void ThrowFromExcepInfo(EXCEPINFO& info) {
    if (info.pfnDeferredFillIn != nullptr) info.pfnDeferredFillIn(&info);
    auto* e = new COleDispatchException(nullptr, 0, info.wCode);
    e->m_scError = info.wCode != 0 ? S_OK : info.scode;
    e->m_dwHelpContext = info.dwHelpContext;
    if (info.bstrDescription) e->m_strDescription = CString(info.bstrDescription);
    if (info.bstrSource) e->m_strSource = CString(info.bstrSource);
    if (info.bstrHelpFile) e->m_strHelpFile = CString(info.bstrHelpFile);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrHelpFile);
    throw e;
}

// The result into the caller's storage of type vt.
void StoreDriverResult(VARIANT& result, VARTYPE vt, void* pvRet) {
    if (vt != VT_VARIANT && result.vt != vt) {
        const HRESULT hr = VariantChangeType(&result, &result, 0, vt);
        if (FAILED(hr)) {
            VariantClear(&result);
            AfxThrowOleException(hr);
        }
    }
    if (pvRet == nullptr) {
        VariantClear(&result);
        return;
    }
    switch (vt) {
    case VT_I2: *static_cast<SHORT*>(pvRet) = result.iVal; break;
    case VT_UI2: *static_cast<USHORT*>(pvRet) = result.uiVal; break;
    case VT_I1: *static_cast<CHAR*>(pvRet) = result.cVal; break;
    case VT_UI1: *static_cast<BYTE*>(pvRet) = result.bVal; break;
    case VT_I4: *static_cast<LONG*>(pvRet) = result.lVal; break;
    case VT_UI4: *static_cast<ULONG*>(pvRet) = result.ulVal; break;
    case VT_ERROR: *static_cast<SCODE*>(pvRet) = result.scode; break;
    case VT_I8: *static_cast<LONGLONG*>(pvRet) = result.llVal; break;
    case VT_UI8: *static_cast<ULONGLONG*>(pvRet) = result.ullVal; break;
    case VT_BOOL: *static_cast<BOOL*>(pvRet) = result.boolVal != VARIANT_FALSE; break;
    case VT_R4: *static_cast<FLOAT*>(pvRet) = result.fltVal; break;
    case VT_R8: *static_cast<DOUBLE*>(pvRet) = result.dblVal; break;
    case VT_DATE: *static_cast<DATE*>(pvRet) = result.date; break;
    case VT_CY: *static_cast<CY*>(pvRet) = result.cyVal; break;
    case VT_DISPATCH: *static_cast<LPDISPATCH*>(pvRet) = result.pdispVal; return;  // the caller's reference now
    case VT_UNKNOWN: *static_cast<LPUNKNOWN*>(pvRet) = result.punkVal; return;
    case VT_VARIANT: *static_cast<VARIANT*>(pvRet) = result; return;
    case VT_BSTR: *static_cast<CString*>(pvRet) = CString(result.bstrVal); break;
    default: VariantClear(&result); AfxThrowOleException(DISP_E_BADVARTYPE);
    }
    VariantClear(&result);
}

}  // namespace

void COleDispatchDriver::InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                       const BYTE* pbParamInfo, va_list argList) {
    if (m_lpDispatch == nullptr) AfxThrowOleException(E_UNEXPECTED);
    platform::mfc::DispatchArguments args(pbParamInfo, argList);

    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{args.data(), nullptr, args.size(), 0};
    if ((wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO info;
    std::memset(&info, 0, sizeof info);
    UINT argErr = 0;
    const HRESULT hr = m_lpDispatch->Invoke(dwDispID, IID_NULL, 0, wFlags, &params,
                                            vtRet == VT_EMPTY ? nullptr : &result, &info, &argErr);
    args.CopyBack();
    if (hr == DISP_E_EXCEPTION) ThrowFromExcepInfo(info);
    if (FAILED(hr)) {
        VariantClear(&result);
        AfxThrowOleException(hr);
    }
    if (vtRet != VT_EMPTY) StoreDriverResult(result, vtRet, pvRet);
}

void COleDispatchDriver::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const {
    const_cast<COleDispatchDriver*>(this)->InvokeHelper(dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp, nullptr);
}

void COleDispatchDriver::SetProperty(DISPID dwDispID, VARTYPE vtProp, ...) {
    const BYTE paramInfo[2] = {static_cast<BYTE>(vtProp), 0};
    va_list args;
    PLATFORM_VA_START_AFTER_VARTYPE(args, vtProp);
    const VaListEnd end{args};
    InvokeHelperV(dwDispID, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, paramInfo, args);
}
