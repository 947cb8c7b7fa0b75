// COleVariant: a VARIANT that owns its value, with its conversions,
// comparison and archive form.
#include <afxdisp.h>

#include <cstring>

namespace {

// Keeps a VARIANT whose string or interface reference belongs to the object and is freed by
// VariantClear. Constructors first make an empty variant and then set the type tag and the
// matching member. Most assignments build a temporary and move it in. Moves, Attach and Detach
// copy the raw bits and reset the source, so that one owner remains. Failed HRESULTs turn into OLE
// exceptions here, except in the destructor and the move assignment, which ignore them.
void Check(HRESULT hr) {
    if (FAILED(hr)) AfxThrowOleException(hr);
}

// Throws on a null string. In the constructors the delegated one has finished by then, so the
// destructor still runs and clears a VT_BSTR whose pointer is null, which is allowed.
BSTR CheckedAlloc(BSTR text) {
    if (text == nullptr) AfxThrowMemoryException();
    return text;
}

}  // namespace

COleVariant::COleVariant() : tagVARIANT() { VariantInit(this); }
COleVariant::COleVariant(const VARIANT& varSrc) : COleVariant() { Check(VariantCopy(this, &varSrc)); }
COleVariant::COleVariant(const COleVariant& varSrc) : COleVariant() { Check(VariantCopy(this, &varSrc)); }
// Takes the raw bits, then empties the source; otherwise both destructors would free the same
// string or interface.
COleVariant::COleVariant(COleVariant&& varSrc) noexcept : tagVARIANT(varSrc) { VariantInit(&varSrc); }
// A null pointer gives an empty variant.
COleVariant::COleVariant(LPCVARIANT pSrc) : COleVariant() {
    if (pSrc != nullptr) Check(VariantCopy(this, pSrc));
}
COleVariant::COleVariant(LPCSTR lpszSrc) : COleVariant() { SetString(lpszSrc, VT_BSTR); }
COleVariant::COleVariant(LPCSTR lpszSrc, VARTYPE vtSrc) : COleVariant() { SetString(lpszSrc, vtSrc); }
COleVariant::COleVariant(const CString& strSrc) : COleVariant() {
    vt = VT_BSTR;
    bstrVal = CheckedAlloc(strSrc.AllocSysString());
}
COleVariant::COleVariant(LPCOLESTR lpszSrc) : COleVariant() {
    vt = VT_BSTR;
    // Null text becomes an empty string, not a null BSTR.
    bstrVal = CheckedAlloc(SysAllocString(lpszSrc != nullptr ? lpszSrc : u""));
}
COleVariant::COleVariant(BYTE nSrc) : COleVariant() {
    vt = VT_UI1;
    bVal = nSrc;
}
COleVariant::COleVariant(short nSrc, VARTYPE vtSrc) : COleVariant() {
    if (vtSrc == VT_BOOL) {
        vt = VT_BOOL;
        // VARIANT_TRUE is -1, so a nonzero value such as 5 is stored as -1, not as 5. Types other
        // than VT_BOOL give VT_I2.
        boolVal = nSrc ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
        vt = VT_I2;
        iVal = nSrc;
    }
}
COleVariant::COleVariant(LONG lSrc, VARTYPE vtSrc) : COleVariant() {
    if (vtSrc == VT_BOOL) {
        vt = VT_BOOL;
        boolVal = lSrc ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (vtSrc == VT_ERROR) {
        // An error code shares the 32-bit size of VT_I4 but needs its own tag; other requested
        // types fall through to VT_I4.
        vt = VT_ERROR;
        scode = lSrc;
    } else {
        vt = VT_I4;
        lVal = lSrc;
    }
}
// LONG and long are distinct types here, so plain long needs its own overload.
COleVariant::COleVariant(long lSrc, VARTYPE vtSrc) : COleVariant(static_cast<LONG>(lSrc), vtSrc) {}
COleVariant::COleVariant(float fltSrc) : COleVariant() {
    vt = VT_R4;
    fltVal = fltSrc;
}
COleVariant::COleVariant(double dblSrc) : COleVariant() {
    vt = VT_R8;
    dblVal = dblSrc;
}
COleVariant::COleVariant(const COleDateTime& dateSrc) : COleVariant() {
    vt = VT_DATE;
    date = static_cast<DATE>(dateSrc);
}
COleVariant::COleVariant(CY cySrc) : COleVariant() {
    vt = VT_CY;
    cyVal = cySrc;
}
COleVariant::COleVariant(LPDISPATCH pSrc) : COleVariant() {
    vt = VT_DISPATCH;
    pdispVal = pSrc;
    // The variant needs its own reference, because VariantClear will release one.
    if (pSrc != nullptr) pSrc->AddRef();
}
COleVariant::COleVariant(LPUNKNOWN pSrc) : COleVariant() {
    vt = VT_UNKNOWN;
    punkVal = pSrc;
    if (pSrc != nullptr) pSrc->AddRef();
}
COleVariant::~COleVariant() { VariantClear(this); }

COleVariant& COleVariant::operator=(const VARIANT& varSrc) {
    if (&varSrc != this) Check(VariantCopy(this, &varSrc));
    return *this;
}
// The cast selects the VARIANT overload; without it this operator would call itself.
COleVariant& COleVariant::operator=(const COleVariant& varSrc) { return *this = static_cast<const VARIANT&>(varSrc); }
COleVariant& COleVariant::operator=(COleVariant&& varSrc) noexcept {
    if (&varSrc != this) {
        // The old value must be freed before its bits are overwritten. The result is ignored
        // because the function is noexcept.
        VariantClear(this);
        static_cast<VARIANT&>(*this) = varSrc;
        VariantInit(&varSrc);
    }
    return *this;
}
COleVariant& COleVariant::operator=(LPCVARIANT pSrc) {
    if (pSrc == nullptr) Clear();
    else *this = *pSrc;
    return *this;
}
// The temporary is complete before the target is touched, so if making it throws, the old value
// stays. The operators below work the same way.
COleVariant& COleVariant::operator=(LPCSTR lpszSrc) { return *this = COleVariant(lpszSrc); }
COleVariant& COleVariant::operator=(const CString& strSrc) { return *this = COleVariant(strSrc); }
COleVariant& COleVariant::operator=(BYTE nSrc) { return *this = COleVariant(nSrc); }
COleVariant& COleVariant::operator=(short nSrc) { return *this = COleVariant(nSrc); }
COleVariant& COleVariant::operator=(LONG lSrc) { return *this = COleVariant(lSrc); }
COleVariant& COleVariant::operator=(float fltSrc) { return *this = COleVariant(fltSrc); }
COleVariant& COleVariant::operator=(double dblSrc) { return *this = COleVariant(dblSrc); }
COleVariant& COleVariant::operator=(const COleDateTime& dateSrc) { return *this = COleVariant(dateSrc); }
COleVariant& COleVariant::operator=(CY cySrc) { return *this = COleVariant(cySrc); }

// Compares without converting: a VT_I2 of 5 and a VT_I4 of 5 are unequal because their tags
// differ.
BOOL COleVariant::operator==(const VARIANT& other) const {
    if (vt != other.vt) return FALSE;
    switch (vt) {
    case VT_EMPTY: case VT_NULL: return TRUE;
    // Compares truth, so two different nonzero values count as equal.
    case VT_BOOL: return (boolVal != VARIANT_FALSE) == (other.boolVal != VARIANT_FALSE);
    // Signed and unsigned types of one width share storage, so comparing the bits through either
    // member is enough.
    case VT_I1: case VT_UI1: return bVal == other.bVal;
    case VT_I2: case VT_UI2: return iVal == other.iVal;
    case VT_I4: case VT_UI4: case VT_ERROR: case VT_INT: case VT_UINT: return lVal == other.lVal;
    case VT_I8: case VT_UI8: return llVal == other.llVal;
    case VT_R4: return fltVal == other.fltVal;
    case VT_R8: return dblVal == other.dblVal;
    case VT_DATE: return date == other.date;
    case VT_CY: return cyVal.int64 == other.cyVal.int64;
    case VT_BSTR: {
        // The length in bytes covers embedded nulls and odd-length strings. A null BSTR has length
        // 0 and so equals an empty one.
        const UINT length = SysStringByteLen(bstrVal);
        return length == SysStringByteLen(other.bstrVal) &&
               (length == 0 || std::memcmp(bstrVal, other.bstrVal, length) == 0);
    }
    // Compares the pointer values; two different interface pointers on one object are unequal.
    case VT_DISPATCH: case VT_UNKNOWN: return punkVal == other.punkVal;
    default: return FALSE;  // arrays and references are never equal
    }
}
BOOL COleVariant::operator==(LPCVARIANT pSrc) const { return pSrc != nullptr && *this == *pSrc; }

void COleVariant::Clear() { Check(VariantClear(this)); }

// Converts pSrc into this variant, or converts this variant in place when pSrc is null. A
// conversion that cannot be done throws.
void COleVariant::ChangeType(VARTYPE vartype, LPVARIANT pSrc) {
    if (pSrc == nullptr) pSrc = this;
    if (pSrc == this && vartype == vt) return;
    Check(VariantChangeType(this, pSrc, 0, vartype));
}

// Takes over varSrc's value without copying it and leaves varSrc empty, so the caller must not
// rely on it afterwards.
void COleVariant::Attach(VARIANT& varSrc) {
    Clear();
    static_cast<VARIANT&>(*this) = varSrc;
    VariantInit(&varSrc);
}

// The caller becomes the owner and must call VariantClear on the result.
VARIANT COleVariant::Detach() {
    VARIANT out = *this;
    VariantInit(this);
    return out;
}

void COleVariant::SetString(LPCSTR lpszSrc, VARTYPE vtSrc) {
    if (vtSrc != VT_BSTR && vtSrc != VT_BSTRT) AfxThrowInvalidArgException();
    Clear();
    const char* text = lpszSrc != nullptr ? lpszSrc : "";
    vt = VT_BSTR;
    // VT_BSTRT packs the ANSI bytes unconverted into the BSTR, while VT_BSTR converts to UTF-16:
    // "abc" takes 3 bytes the first way and 6 the second. The tag is VT_BSTR in both cases, so a
    // reader cannot tell them apart by type.
    bstrVal = CheckedAlloc(vtSrc == VT_BSTRT ? SysAllocStringByteLen(text, static_cast<UINT>(std::strlen(text)))
                                             : CString(text).AllocSysString());
}
