// Automation's functions: BSTR allocation, VARIANT handling and
// conversion, SAFEARRAY, argument coercion and the date helpers.
#pragma once
#include <oaidl.h>

// VariantChangeType(Ex) flags.
#define VARIANT_NOVALUEPROP 0x01
#define VARIANT_ALPHABOOL 0x02
#define VARIANT_NOUSEROVERRIDE 0x04
#define VARIANT_CALENDAR_HIJRI 0x08
#define VARIANT_LOCALBOOL 0x10
#define VARIANT_CALENDAR_THAI 0x20
#define VARIANT_CALENDAR_GREGORIAN 0x40
#define VARIANT_USE_NLS 0x80

// The range of a valid DATE: 0100-01-01 to 9999-12-31 23:59:59.
#define VTDATEGRE_MIN (-657434)
#define VTDATEGRE_MAX 2958465

extern "C" {
// BSTRs.  Allocation answers NULL when memory runs out (or for a NULL
// string in SysAllocString); the Re forms answer FALSE and leave the old
// string.  SysAllocStringLen and SysAllocStringByteLen with a NULL source
// allocate zeroed room.  Lengths of a NULL BSTR are 0.
PLATFORM_API BSTR WINAPI SysAllocString(const OLECHAR* psz);
PLATFORM_API BSTR WINAPI SysAllocStringLen(const OLECHAR* strIn, UINT ui);
PLATFORM_API BSTR WINAPI SysAllocStringByteLen(LPCSTR psz, UINT len);
PLATFORM_API INT WINAPI SysReAllocString(BSTR* pbstr, const OLECHAR* psz);
PLATFORM_API INT WINAPI SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT len);
PLATFORM_API void WINAPI SysFreeString(BSTR bstrString);
PLATFORM_API UINT WINAPI SysStringLen(BSTR pbstr);
PLATFORM_API UINT WINAPI SysStringByteLen(BSTR bstr);

// VARIANTs.  VariantClear frees what the variant owns (a BSTR, an
// interface's reference, an array) unless it is VT_BYREF, and leaves
// VT_EMPTY; an unknown type gives DISP_E_BADVARTYPE.  VariantCopy clears
// the destination first and deep-copies the source; VariantCopyInd also
// follows one VT_BYREF level.
PLATFORM_API void WINAPI VariantInit(VARIANTARG* pvarg);
PLATFORM_API HRESULT WINAPI VariantClear(VARIANTARG* pvarg);
PLATFORM_API HRESULT WINAPI VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc);
PLATFORM_API HRESULT WINAPI VariantCopyInd(VARIANT* pvarDest, const VARIANTARG* pvargSrc);
// Converts to vt; the source may be the destination.  Strings are read and
// written in the C locale's notation.  DISP_E_TYPEMISMATCH when the value
// has no form of that type, DISP_E_OVERFLOW when it does not fit,
// DISP_E_BADVARTYPE for an unknown type.  On failure the destination is
// left as it was.
PLATFORM_API HRESULT WINAPI VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags,
                                              VARTYPE vt);
PLATFORM_API HRESULT WINAPI VariantChangeTypeEx(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, LCID lcid,
                                                USHORT wFlags, VARTYPE vt);

// Dates.  A DATE outside the valid range, or a SYSTEMTIME with a field
// out of its range, gives FALSE.  Milliseconds are not kept: a DATE
// rounds to the nearest second.
PLATFORM_API INT WINAPI VariantTimeToSystemTime(DOUBLE vtime, LPSYSTEMTIME lpSystemTime);
PLATFORM_API INT WINAPI SystemTimeToVariantTime(LPSYSTEMTIME lpSystemTime, DOUBLE* pvtime);

// SAFEARRAYs of fixed-size elements, BSTRs, interfaces and VARIANTs.
PLATFORM_API SAFEARRAY* WINAPI SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound);
PLATFORM_API SAFEARRAY* WINAPI SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements);
PLATFORM_API HRESULT WINAPI SafeArrayAllocDescriptor(UINT cDims, SAFEARRAY** ppsaOut);
PLATFORM_API HRESULT WINAPI SafeArrayAllocDescriptorEx(VARTYPE vt, UINT cDims, SAFEARRAY** ppsaOut);
PLATFORM_API HRESULT WINAPI SafeArrayAllocData(SAFEARRAY* psa);
PLATFORM_API HRESULT WINAPI SafeArrayDestroyDescriptor(SAFEARRAY* psa);
PLATFORM_API HRESULT WINAPI SafeArrayDestroyData(SAFEARRAY* psa);
PLATFORM_API HRESULT WINAPI SafeArrayDestroy(SAFEARRAY* psa);
PLATFORM_API HRESULT WINAPI SafeArrayRedim(SAFEARRAY* psa, SAFEARRAYBOUND* psaboundNew);
PLATFORM_API HRESULT WINAPI SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut);
PLATFORM_API HRESULT WINAPI SafeArrayCopyData(SAFEARRAY* psaSource, SAFEARRAY* psaTarget);
PLATFORM_API UINT WINAPI SafeArrayGetDim(SAFEARRAY* psa);
PLATFORM_API UINT WINAPI SafeArrayGetElemsize(SAFEARRAY* psa);
PLATFORM_API HRESULT WINAPI SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound);
PLATFORM_API HRESULT WINAPI SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound);
PLATFORM_API HRESULT WINAPI SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt);
PLATFORM_API HRESULT WINAPI SafeArrayLock(SAFEARRAY* psa);
PLATFORM_API HRESULT WINAPI SafeArrayUnlock(SAFEARRAY* psa);
PLATFORM_API HRESULT WINAPI SafeArrayAccessData(SAFEARRAY* psa, void** ppvData);
PLATFORM_API HRESULT WINAPI SafeArrayUnaccessData(SAFEARRAY* psa);
// rgIndices[0] indexes dimension 1 (the one bound first in SafeArrayCreate).
PLATFORM_API HRESULT WINAPI SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
PLATFORM_API HRESULT WINAPI SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
PLATFORM_API HRESULT WINAPI SafeArrayPtrOfIndex(SAFEARRAY* psa, LONG* rgIndices, void** ppvData);

// The argument at `position` (counted from the first, positional or named
// by its position as dispatch identifier) coerced to vt; puArgErr names
// the failing argument.  DISP_E_PARAMNOTFOUND when there is none.
PLATFORM_API HRESULT WINAPI DispGetParam(DISPPARAMS* pdispparams, UINT position, VARTYPE vtTarg, VARIANT* pvarResult,
                                         UINT* puArgErr);
}
