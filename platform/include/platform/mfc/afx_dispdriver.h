// COleDispatchDriver: the client side of automation.  It holds a dispatch
// interface and calls its members by dispatch identifier, with the
// arguments described by a VTS_ string and passed as C varargs:
//   VTS_I2, VTS_UI1, VTS_BOOL: int (promoted); VTS_I4, VTS_SCODE: LONG;
//   VTS_R4, VTS_R8, VTS_DATE: double (promoted); VTS_CY: CY;
//   VTS_BSTR: LPCSTR (sent as a BSTR); VTS_DISPATCH, VTS_UNKNOWN: the
//   interface pointer; VTS_VARIANT: const VARIANT*; the VTS_P forms: a
//   pointer to the caller's storage of that type (VTS_PBOOL a VARIANT_BOOL*).
// The result is stored through pvRet by vtRet: VT_I2 short*, VT_I4 LONG*,
// VT_BOOL BOOL*, VT_BSTR CString*, VT_VARIANT VARIANT* (overwritten),
// VT_DISPATCH LPDISPATCH* (a reference the caller owns), and so on.
// Failures throw: COleDispatchException when the server raised an
// exception, COleException with the SCODE otherwise.
#pragma once
#include <platform/mfc/afx_oleexception.h>

#include <cstdarg>

class PLATFORM_API COleDispatchDriver {
public:
    COleDispatchDriver();
    explicit COleDispatchDriver(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE);
    // Copies share the interface, each with its own reference.
    COleDispatchDriver(const COleDispatchDriver& dispatchSrc);
    const COleDispatchDriver& operator=(const COleDispatchDriver& dispatchSrc);
    virtual ~COleDispatchDriver();

    // Creates the object and keeps its IDispatch.  FALSE on failure, with
    // the SCODE in pError->m_sc.
    BOOL CreateDispatch(REFCLSID clsid, COleException* pError = NULL);
    BOOL CreateDispatch(LPCSTR lpszProgID, COleException* pError = NULL);

    void AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE);
    LPDISPATCH DetachDispatch();
    // Releases the interface when m_bAutoRelease, and forgets it.
    void ReleaseDispatch();

    void AFX_CDECL InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo,
                                ...);
    void InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo,
                       va_list argList);
    // A property's value through pvProp (typed by vtProp as for
    // InvokeHelper's result); the new value as one vararg of type vtProp.
    void GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const;
    void AFX_CDECL SetProperty(DISPID dwDispID, VARTYPE vtProp, ...);

    operator LPDISPATCH() { return m_lpDispatch; }

    LPDISPATCH m_lpDispatch;
    BOOL m_bAutoRelease;
};
