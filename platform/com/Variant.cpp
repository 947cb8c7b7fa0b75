// VARIANT lifetime: VariantInit, VariantClear, VariantCopy and
// VariantCopyInd.  A variant owns its BSTR, its interface reference and its
// array unless it is VT_BYREF, when it only points at them.
#include "ComInternal.h"

#include <cstring>

namespace {

using platform::com::IsValidVariantType;

bool IsScalarType(VARTYPE base) {
    switch (base) {
    case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_CY: case VT_DATE: case VT_BSTR: case VT_DISPATCH:
    case VT_ERROR: case VT_BOOL: case VT_UNKNOWN: case VT_DECIMAL: case VT_I1: case VT_UI1: case VT_UI2:
    case VT_UI4: case VT_I8: case VT_UI8: case VT_INT: case VT_UINT:
        return true;
    default:
        return false;
    }
}

// Copies the value `from` points at, of type `base`, into `to` (which
// holds nothing yet), taking its own BSTR, reference or array.
HRESULT CopyReferencedValue(VARIANT& to, VARTYPE base, bool array, const void* from) {
    if (array) {
        SAFEARRAY* copy = nullptr;
        const HRESULT hr = SafeArrayCopy(*static_cast<SAFEARRAY* const*>(from), &copy);
        if (FAILED(hr)) return hr;
        to.parray = copy;
        to.vt = static_cast<VARTYPE>(VT_ARRAY | base);
        return S_OK;
    }
    switch (base) {
    case VT_BSTR: {
        BSTR source = *static_cast<const BSTR*>(from);
        BSTR copy = source ? SysAllocStringByteLen(reinterpret_cast<LPCSTR>(source), SysStringByteLen(source))
                           : nullptr;
        if (source && !copy) return E_OUTOFMEMORY;
        to.bstrVal = copy;
        break;
    }
    case VT_UNKNOWN:
    case VT_DISPATCH: {
        IUnknown* unknown = *static_cast<IUnknown* const*>(from);
        if (unknown) unknown->AddRef();
        to.punkVal = unknown;
        break;
    }
    case VT_DECIMAL:
        std::memcpy(&to.decVal, from, sizeof(DECIMAL));
        break;
    default:
        std::memcpy(&to.llVal, from, platform::com::ArrayElementSize(base));
        break;
    }
    to.vt = base;
    return S_OK;
}

}  // namespace

namespace platform::com {

bool IsValidVariantType(VARTYPE vt) {
    const VARTYPE base = vt & VT_TYPEMASK;
    const VARTYPE modifiers = vt & ~VT_TYPEMASK;
    if (modifiers == 0) return base == VT_EMPTY || base == VT_NULL || IsScalarType(base);
    if (modifiers == VT_ARRAY || modifiers == VT_BYREF || modifiers == (VT_ARRAY | VT_BYREF))
        return IsScalarType(base) || base == VT_VARIANT;
    return false;
}

ULONG ArrayElementSize(VARTYPE vt) {
    switch (vt) {
    case VT_I1: case VT_UI1: return 1;
    case VT_I2: case VT_UI2: case VT_BOOL: return 2;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_R4: case VT_ERROR: return 4;
    case VT_I8: case VT_UI8: case VT_R8: case VT_CY: case VT_DATE: return 8;
    case VT_BSTR: case VT_UNKNOWN: case VT_DISPATCH: case VT_INT_PTR: case VT_UINT_PTR: return sizeof(void*);
    case VT_DECIMAL: return sizeof(DECIMAL);
    case VT_VARIANT: return sizeof(VARIANT);
    default: return 0;
    }
}

}  // namespace platform::com

extern "C" {

void WINAPI VariantInit(VARIANTARG* pvarg) {
    if (!pvarg) return;
    pvarg->vt = VT_EMPTY;
    pvarg->wReserved1 = pvarg->wReserved2 = pvarg->wReserved3 = 0;
}

HRESULT WINAPI VariantClear(VARIANTARG* pvarg) {
    if (!pvarg) return E_INVALIDARG;
    const VARTYPE vt = pvarg->vt;
    if (!IsValidVariantType(vt)) return DISP_E_BADVARTYPE;
    if (!(vt & VT_BYREF)) {
        if (vt & VT_ARRAY) {
            const HRESULT hr = SafeArrayDestroy(pvarg->parray);
            if (FAILED(hr)) return hr;
        } else if (vt == VT_BSTR) {
            SysFreeString(pvarg->bstrVal);
        } else if ((vt == VT_UNKNOWN || vt == VT_DISPATCH) && pvarg->punkVal) {
            pvarg->punkVal->Release();
        }
    }
    VariantInit(pvarg);
    return S_OK;
}

HRESULT WINAPI VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc) {
    if (!pvargDest || !pvargSrc) return E_INVALIDARG;
    if (pvargDest == pvargSrc) return S_OK;
    const VARTYPE vt = pvargSrc->vt;
    if (!IsValidVariantType(vt)) return DISP_E_BADVARTYPE;
    // The copy is made first: the source may live inside what the
    // destination owns.
    VARIANT copy;
    VariantInit(&copy);
    if (vt & VT_BYREF) {
        copy = *pvargSrc;  // the pointer is copied, not what it points at
    } else if (vt & VT_ARRAY) {
        const HRESULT hr = CopyReferencedValue(copy, vt & VT_TYPEMASK, true, &pvargSrc->parray);
        if (FAILED(hr)) return hr;
    } else if (vt == VT_DECIMAL) {
        copy = *pvargSrc;
        copy.vt = VT_DECIMAL;
    } else if (vt == VT_BSTR || vt == VT_UNKNOWN || vt == VT_DISPATCH) {
        const HRESULT hr = CopyReferencedValue(copy, vt, false, &pvargSrc->bstrVal);
        if (FAILED(hr)) return hr;
    } else {
        copy = *pvargSrc;
    }
    const HRESULT hr = VariantClear(pvargDest);
    if (FAILED(hr)) {
        VariantClear(&copy);
        return hr;
    }
    *pvargDest = copy;
    return S_OK;
}

HRESULT WINAPI VariantCopyInd(VARIANT* pvarDest, const VARIANTARG* pvargSrc) {
    if (!pvarDest || !pvargSrc) return E_INVALIDARG;
    const VARTYPE vt = pvargSrc->vt;
    if (!IsValidVariantType(vt)) return DISP_E_BADVARTYPE;
    if (!(vt & VT_BYREF)) return pvarDest == pvargSrc ? S_OK : VariantCopy(pvarDest, pvargSrc);
    if (!pvargSrc->byref) return E_INVALIDARG;
    const VARTYPE target = vt & ~VT_BYREF;
    VARIANT copy;
    VariantInit(&copy);
    if (target == VT_VARIANT) {
        // One level only: a variant reached by reference that is itself a
        // reference is refused.
        const VARIANT* inner = pvargSrc->pvarVal;
        if (inner->vt & VT_BYREF) return E_INVALIDARG;
        const HRESULT hr = VariantCopy(&copy, inner);
        if (FAILED(hr)) return hr;
    } else {
        const HRESULT hr = CopyReferencedValue(copy, target & VT_TYPEMASK, (target & VT_ARRAY) != 0, pvargSrc->byref);
        if (FAILED(hr)) return hr;
    }
    // A reference is not owned, so clearing the destination in place
    // leaves the value just copied intact.
    const HRESULT hr = VariantClear(pvarDest);
    if (FAILED(hr)) {
        VariantClear(&copy);
        return hr;
    }
    *pvarDest = copy;
    return S_OK;
}

}  // extern "C"
