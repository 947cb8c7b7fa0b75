// What the property exchanges share: the values a PX_ function points to
// (one per VARTYPE the exchange knows), as copies, comparisons and
// VARIANTs; blobs (a global block of a ULONG count and the bytes); and the
// counted interface pointers that loading replaces.
#pragma once
#include <afxctl.h>

#include <optional>
#include <type_traits>
#include <vector>

namespace platform::mfc {

// The C++ type of each VARTYPE ExchangeProp knows, the VARIANT field that
// carries it, and the type an archive stores it as (of the same width).
template <VARTYPE vt>
struct PropTraits;
template <> struct PropTraits<VT_I2> {
    using Value = short;
    using Stored = short;
    static SHORT& Field(VARIANT& v) { return v.iVal; }
};
template <> struct PropTraits<VT_UI2> {
    using Value = USHORT;
    using Stored = WORD;
    static USHORT& Field(VARIANT& v) { return v.uiVal; }
};
template <> struct PropTraits<VT_I4> {
    using Value = LONG;
    using Stored = int;
    static LONG& Field(VARIANT& v) { return v.lVal; }
};
template <> struct PropTraits<VT_UI4> {
    using Value = ULONG;
    using Stored = int;
    static ULONG& Field(VARIANT& v) { return v.ulVal; }
};
// A BOOL travels as a VARIANT_BOOL and is stored in 32 bits.
template <> struct PropTraits<VT_BOOL> {
    using Value = BOOL;
    using Stored = int;
    static VARIANT_BOOL& Field(VARIANT& v) { return v.boolVal; }
};
template <> struct PropTraits<VT_R4> {
    using Value = float;
    using Stored = float;
    static FLOAT& Field(VARIANT& v) { return v.fltVal; }
};
template <> struct PropTraits<VT_R8> {
    using Value = double;
    using Stored = double;
    static DOUBLE& Field(VARIANT& v) { return v.dblVal; }
};
template <> struct PropTraits<VT_CY> {
    using Value = CY;
    using Stored = LONGLONG;
    static CY& Field(VARIANT& v) { return v.cyVal; }
};
// A CString travels as a BSTR and is stored in the archive's string form.
template <> struct PropTraits<VT_BSTR> {
    using Value = CString;
    using Stored = CString;
    static BSTR& Field(VARIANT& v) { return v.bstrVal; }
};

template <VARTYPE vt>
using PropTag = std::integral_constant<VARTYPE, vt>;

// Calls visit(PropTag<vt>{}) for a type ExchangeProp knows; false (and no
// call) for any other.
template <class Visit>
bool VisitPropType(VARTYPE vt, Visit&& visit) {
    switch (vt) {
    case VT_I2:
        visit(PropTag<VT_I2>{});
        return true;
    case VT_UI2:
        visit(PropTag<VT_UI2>{});
        return true;
    case VT_I4:
        visit(PropTag<VT_I4>{});
        return true;
    case VT_UI4:
        visit(PropTag<VT_UI4>{});
        return true;
    case VT_BOOL:
        visit(PropTag<VT_BOOL>{});
        return true;
    case VT_R4:
        visit(PropTag<VT_R4>{});
        return true;
    case VT_R8:
        visit(PropTag<VT_R8>{});
        return true;
    case VT_CY:
        visit(PropTag<VT_CY>{});
        return true;
    case VT_BSTR:
        visit(PropTag<VT_BSTR>{});
        return true;
    default:
        return false;
    }
}

// Whether ExchangeProp knows the type.
bool IsExchangeType(VARTYPE vt);
// *dst = *src for values of the type; false for a type it does not know.
bool CopyPropValue(VARTYPE vt, void* dst, const void* src);
bool SamePropValue(VARTYPE vt, const void* a, const void* b);
// The value as a VARIANT of the type (a BOOL as VARIANT_BOOL, a CString as
// a BSTR the variant owns).
HRESULT PropValueToVariant(VARTYPE vt, const void* value, VARIANT& var);
// The variant converted to the type and stored; false when it does not
// convert (the value is left as it was).
bool PropValueFromVariant(VARTYPE vt, const VARIANT& var, void* value);

// The bytes of a blob; nullopt for a block too small for the count it
// holds.  A NULL blob has no bytes.
std::optional<std::vector<BYTE>> BlobBytes(HGLOBAL hBlob);
// A new blob of the bytes; NULL for none or when memory runs out.
HGLOBAL MakeBlob(const BYTE* data, ULONG count);
// A copy of the blob (NULL for NULL or a damaged one).
HGLOBAL CopyBlob(HGLOBAL hBlob);
// Frees *phBlob and puts hNew there.
void ReplaceBlob(HGLOBAL* phBlob, HGLOBAL hNew);

// Releases *ppUnk and puts the interface iid of pNew there (counted; NULL
// for none or when pNew does not answer iid).
void ReplaceUnknown(LPUNKNOWN* ppUnk, LPUNKNOWN pNew, REFIID iid);

}  // namespace platform::mfc
