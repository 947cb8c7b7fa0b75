// DispGetParam: one argument of an IDispatch::Invoke call, coerced to the
// type the server wants.
#include "ComInternal.h"

extern "C" {

HRESULT WINAPI DispGetParam(DISPPARAMS* pdispparams, UINT position, VARTYPE vtTarg, VARIANT* pvarResult,
                            UINT* puArgErr) {
    if (!pdispparams || !pvarResult) return E_INVALIDARG;
    if (pdispparams->cArgs && !pdispparams->rgvarg) return E_INVALIDARG;
    if (pdispparams->cNamedArgs > pdispparams->cArgs) return E_INVALIDARG;
    // Named arguments come first in rgvarg, with their identifiers; a
    // parameter's position serves as its identifier.  The positional ones
    // follow, last first.
    UINT index = pdispparams->cArgs;
    for (UINT i = 0; i < pdispparams->cNamedArgs; ++i) {
        if (pdispparams->rgdispidNamedArgs && pdispparams->rgdispidNamedArgs[i] == static_cast<DISPID>(position)) {
            index = i;
            break;
        }
    }
    const UINT positional = pdispparams->cArgs - pdispparams->cNamedArgs;
    if (index == pdispparams->cArgs) {
        if (position >= positional) return DISP_E_PARAMNOTFOUND;
        index = pdispparams->cArgs - 1 - position;
    }
    VariantInit(pvarResult);
    const HRESULT hr = VariantChangeType(pvarResult, &pdispparams->rgvarg[index], 0, vtTarg);
    if (FAILED(hr) && puArgErr && (hr == DISP_E_TYPEMISMATCH || hr == DISP_E_OVERFLOW)) *puArgErr = index;
    return hr;
}

}  // extern "C"
