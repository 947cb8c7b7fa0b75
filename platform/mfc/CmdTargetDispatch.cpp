// CCmdTarget's automation: the dispatch maps, the lookup of members by
// name and by dispatch identifier, and IDispatch::Invoke over them with
// the arguments coerced to each member's VTS types.
#include <afxdisp.h>
#include <afxwin.h>

#include <cstring>
#include <new>
#include <vector>

namespace platform::mfc {

void ThrowDispatchError(HRESULT hr) { AfxThrowOleException(hr); }

void WriteByRef(VARIANT& target, const VARIANT& value) {
    const VARTYPE vt = static_cast<VARTYPE>(target.vt & ~VT_BYREF);
    if (vt == VT_BOOL && value.vt != VT_BOOL) {
        VARIANT number;
        VariantInit(&number);
        if (SUCCEEDED(VariantChangeType(&number, &value, 0, VT_R8)))
            *target.pboolVal = number.dblVal != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        return;
    }
    VARIANT converted;
    VariantInit(&converted);
    const HRESULT hr = VariantChangeType(&converted, &value, 0, vt);
    if (FAILED(hr)) ThrowDispatchError(hr);
    switch (vt) {
    case VT_I1: case VT_UI1: std::memcpy(target.byref, &converted.bVal, 1); break;
    case VT_I2: case VT_UI2: case VT_BOOL: std::memcpy(target.byref, &converted.iVal, 2); break;
    case VT_I4: case VT_UI4: case VT_R4: case VT_ERROR: case VT_INT: case VT_UINT:
        std::memcpy(target.byref, &converted.lVal, 4);
        break;
    case VT_I8: case VT_UI8: case VT_R8: case VT_DATE: case VT_CY: std::memcpy(target.byref, &converted.llVal, 8); break;
    default: VariantClear(&converted); ThrowDispatchError(DISP_E_TYPEMISMATCH);
    }
}

}  // namespace platform::mfc

namespace {

// The entries of one map, without its end marker.
size_t EntryCount(const AFX_DISPMAP* pMap) {
    size_t count = 0;
    while (pMap->lpEntries[count].kind != AfxDispKind::end) ++count;
    return count;
}

const AFX_DISPMAP* BaseOf(const AFX_DISPMAP* pMap) { return pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr; }

bool IsMember(const AFX_DISPMAP_ENTRY& entry) {
    return entry.kind == AfxDispKind::method || entry.kind == AfxDispKind::property;
}

// Holds the coerced arguments of one call and frees those it owns.
class CoercedArguments {
public:
    explicit CoercedArguments(size_t count) : values_(count), owned_(count, false) {
        for (VARIANT& v : values_) VariantInit(&v);
    }
    ~CoercedArguments() {
        for (size_t i = 0; i < values_.size(); ++i)
            if (owned_[i]) VariantClear(&values_[i]);
    }
    CoercedArguments(const CoercedArguments&) = delete;
    CoercedArguments& operator=(const CoercedArguments&) = delete;

    // Argument i of the declaration from src, for VTS byte `type`.
    HRESULT Coerce(size_t i, BYTE type, VARIANT& src) {
        VARIANT& out = values_[i];
        const bool byRef = (type & VT_MFCBYREF) != 0;
        const VARTYPE vt = static_cast<VARTYPE>(type & ~VT_MFCBYREF);
        const bool missing = src.vt == VT_ERROR && src.scode == DISP_E_PARAMNOTFOUND;
        if (missing && vt != VT_VARIANT) return DISP_E_PARAMNOTOPTIONAL;
        if (!byRef) {
            // An argument of the declared type (and any VARIANT) is read in
            // place, not copied: the handler gets the caller's interface
            // pointer without a reference added, as the class library
            // passes it.
            if (vt == VT_VARIANT || src.vt == vt) {
                out = src;
                return S_OK;
            }
            owned_[i] = true;
            return VariantChangeType(&out, &src, 0, vt);
        }
        if (src.vt == (vt | VT_BYREF)) {
            out = src;
            return S_OK;
        }
        if (vt == VT_VARIANT) {
            out.vt = VT_BYREF | VT_VARIANT;
            out.pvarVal = &src;
            return S_OK;
        }
        // A by-reference variant holding the type asked for: its storage.
        if (src.vt == (VT_BYREF | VT_VARIANT) && src.pvarVal != nullptr && src.pvarVal->vt == vt) {
            out.vt = static_cast<VARTYPE>(vt | VT_BYREF);
            out.byref = &src.pvarVal->llVal;
            return S_OK;
        }
        return DISP_E_TYPEMISMATCH;
    }
    VARIANT* data() { return values_.data(); }

private:
    std::vector<VARIANT> values_;
    std::vector<bool> owned_;
};

}  // namespace

// The root dispatch map: no entries, no base.
const AFX_DISPMAP* PASCAL CCmdTarget::GetThisDispatchMap() {
    static const AFX_DISPMAP_ENTRY entries[] = {
        {nullptr, DISPID_UNKNOWN, nullptr, VT_EMPTY, AfxDispKind::end, nullptr, nullptr, afxDispCustom}};
    static const AFX_DISPMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_DISPMAP* CCmdTarget::GetDispatchMap() const { return GetThisDispatchMap(); }

void CCmdTarget::EnableAutomation() { m_xDispatch.m_bEnabled = TRUE; }

LPDISPATCH CCmdTarget::GetIDispatch(BOOL bAddRef) {
    if (!m_xDispatch.m_bEnabled) return nullptr;
    if (bAddRef) ExternalAddRef();
    return &m_xDispatch;
}

CCmdTarget* PASCAL CCmdTarget::FromIDispatch(LPDISPATCH lpDispatch) {
    auto* part = dynamic_cast<XDispatch*>(lpDispatch);
    return part != nullptr ? part->m_pOwner : nullptr;
}

BOOL CCmdTarget::IsResultExpected() { return m_bResultExpected; }
BOOL CCmdTarget::IsInvokeAllowed(DISPID) { return TRUE; }
BOOL CCmdTarget::GetDispatchIID(IID*) { return FALSE; }

DISPID CCmdTarget::MemberIDFromName(LPCSTR lpszName) {
    if (lpszName == nullptr) return DISPID_UNKNOWN;
    WORD depth = 0;
    for (const AFX_DISPMAP* pMap = GetDispatchMap(); pMap != nullptr; pMap = BaseOf(pMap), ++depth) {
        const size_t count = EntryCount(pMap);
        for (size_t k = 0; k < count; ++k) {
            const AFX_DISPMAP_ENTRY& entry = pMap->lpEntries[k];
            if (!IsMember(entry) || entry.lpszName == nullptr) continue;
            if (CString(entry.lpszName).CompareNoCase(lpszName) != 0) continue;
            return entry.lDispID != DISPID_UNKNOWN ? entry.lDispID
                                                    : static_cast<DISPID>(MAKELONG(static_cast<WORD>(k + 1), depth));
        }
    }
    return DISPID_UNKNOWN;
}

const AFX_DISPMAP_ENTRY* CCmdTarget::GetDispEntry(DISPID dispid) {
    // A fixed identifier, in any map.
    for (const AFX_DISPMAP* pMap = GetDispatchMap(); pMap != nullptr; pMap = BaseOf(pMap)) {
        for (const AFX_DISPMAP_ENTRY* pEntry = pMap->lpEntries; pEntry->kind != AfxDispKind::end; ++pEntry)
            if (IsMember(*pEntry) && pEntry->lDispID == dispid) return pEntry;
    }
    // The object's value: the member a DISP_DEFVALUE names.
    if (dispid == DISPID_VALUE) {
        for (const AFX_DISPMAP* pMap = GetDispatchMap(); pMap != nullptr; pMap = BaseOf(pMap)) {
            for (const AFX_DISPMAP_ENTRY* pEntry = pMap->lpEntries; pEntry->kind != AfxDispKind::end; ++pEntry) {
                if (pEntry->kind != AfxDispKind::defaultValue) continue;
                const DISPID target = pEntry->lpszName ? MemberIDFromName(pEntry->lpszName) : pEntry->lDispID;
                return target == DISPID_VALUE || target == DISPID_UNKNOWN ? nullptr : GetDispEntry(target);
            }
        }
        return nullptr;
    }
    // A position: the low word in the map the high word counts to.
    const WORD index = LOWORD(static_cast<DWORD>(dispid));
    WORD depth = HIWORD(static_cast<DWORD>(dispid));
    if (index == 0) return nullptr;
    const AFX_DISPMAP* pMap = GetDispatchMap();
    for (; pMap != nullptr && depth > 0; --depth) pMap = BaseOf(pMap);
    if (pMap == nullptr || index > EntryCount(pMap)) return nullptr;
    const AFX_DISPMAP_ENTRY* pEntry = &pMap->lpEntries[index - 1];
    return IsMember(*pEntry) && pEntry->lDispID == DISPID_UNKNOWN ? pEntry : nullptr;
}

HRESULT CCmdTarget::CallMemberFunc(const AFX_DISPMAP_ENTRY* pEntry, WORD wFlags, DISPPARAMS* pDispParams,
                                   VARIANT* pvarResult, UINT* puArgErr) {
    const bool put = (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    const LPCSTR params = pEntry->lpszParams ? pEntry->lpszParams : "";
    std::vector<BYTE> types(params, params + std::strlen(params));
    platform::mfc::DispThunk thunk = pEntry->pfn;
    VARTYPE vtResult = pEntry->vt == VT_MFCVALUE ? static_cast<VARTYPE>(VT_EMPTY) : pEntry->vt;

    if (pEntry->kind == AfxDispKind::property) {
        if (put) {
            if (pEntry->pfnSet == nullptr) return DISP_E_MEMBERNOTFOUND;
            // The new value comes as the one named argument DISPID_PROPERTYPUT.
            if (pDispParams->cNamedArgs != 1 || pDispParams->rgdispidNamedArgs == nullptr ||
                pDispParams->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
                return DISP_E_PARAMNOTOPTIONAL;
            thunk = pEntry->pfnSet;
            types.push_back(static_cast<BYTE>(pEntry->vt));
            vtResult = VT_EMPTY;
        } else if (!(wFlags & DISPATCH_PROPERTYGET)) {
            return DISP_E_MEMBERNOTFOUND;
        }
    } else {
        // A method runs when called, or when read as a property if it has a value.
        if (put || !(wFlags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))) return DISP_E_MEMBERNOTFOUND;
        if (!(wFlags & DISPATCH_METHOD) && vtResult == VT_EMPTY) return DISP_E_MEMBERNOTFOUND;
    }
    if (!put && pDispParams->cNamedArgs != 0) return DISP_E_NONAMEDARGS;

    const UINT cArgs = pDispParams->cArgs;
    if (cArgs > types.size()) return DISP_E_BADPARAMCOUNT;
    if (cArgs < types.size()) return DISP_E_PARAMNOTOPTIONAL;
    if (cArgs != 0 && pDispParams->rgvarg == nullptr) return E_INVALIDARG;

    CoercedArguments args(cArgs);
    for (UINT i = 0; i < cArgs; ++i) {
        const UINT position = cArgs - 1 - i;  // rgvarg holds the last argument first
        const HRESULT hr = args.Coerce(i, types[i], pDispParams->rgvarg[position]);
        if (FAILED(hr)) {
            if (puArgErr != nullptr) *puArgErr = position;
            return hr;
        }
    }

    VARIANT result;
    VariantInit(&result);
    platform::mfc::DispCall call{args.data(), cArgs, &result, vtResult};
    const BOOL wasExpected = m_bResultExpected;
    m_bResultExpected = pvarResult != nullptr;
    struct Restore {
        CCmdTarget* target;
        BOOL value;
        ~Restore() { target->m_bResultExpected = value; }
    } restore{this, wasExpected};
    thunk(this, call);
    if (pvarResult != nullptr)
        *pvarResult = result;
    else
        VariantClear(&result);
    return S_OK;
}

HRESULT CCmdTarget::XDispatch::GetTypeInfoCount(UINT* pctinfo) {
    if (pctinfo == nullptr) return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

HRESULT CCmdTarget::XDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) {
    if (ppTInfo == nullptr) return E_POINTER;
    *ppTInfo = nullptr;
    return DISP_E_BADINDEX;  // no type information
}

HRESULT CCmdTarget::XDispatch::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) {
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (rgszNames == nullptr || rgDispId == nullptr || cNames == 0) return E_INVALIDARG;
    HRESULT hr = S_OK;
    rgDispId[0] = rgszNames[0] ? m_pOwner->MemberIDFromName(CString(rgszNames[0])) : DISPID_UNKNOWN;
    if (rgDispId[0] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    // Without type information parameter names are unknown.
    for (UINT i = 1; i < cNames; ++i) {
        rgDispId[i] = DISPID_UNKNOWN;
        hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT CCmdTarget::XDispatch::Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                                      VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) {
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (pDispParams == nullptr) return E_INVALIDARG;
    if (pVarResult != nullptr) VariantInit(pVarResult);
    const AFX_DISPMAP_ENTRY* pEntry = m_pOwner->GetDispEntry(dispIdMember);
    if (pEntry == nullptr || !m_pOwner->IsInvokeAllowed(dispIdMember)) return DISP_E_MEMBERNOTFOUND;
    // The object stays alive while its handler runs, even if it lets go of
    // its last outside reference.
    m_pOwner->InternalAddRef();
    HRESULT hr;
    try {
        hr = m_pOwner->CallMemberFunc(pEntry, wFlags, pDispParams, pVarResult, puArgErr);
    } catch (CException* e) {
        if (pExcepInfo != nullptr) COleDispatchException::Process(pExcepInfo, e);
        e->Delete();
        hr = DISP_E_EXCEPTION;
    } catch (const std::bad_alloc&) {
        hr = E_OUTOFMEMORY;
    }
    m_pOwner->InternalRelease();
    return hr;
}
