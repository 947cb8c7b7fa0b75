// Dispatch maps: the static tables through which a command target offers
// its methods and properties to automation clients by IDispatch.
//
// Each entry names a member (its external name and, for the _ID forms, a
// fixed dispatch identifier), the VTS_ string of its parameters and the
// VARTYPE of its result or property, and holds typed thunks written by the
// DISP_ macro: functions that take the arguments already coerced to the
// VTS types and call the handler with its C++ signature.  A map chains to
// its base class's map.  An entry without a fixed identifier is numbered by
// its 1-based position in its own map, with the map's distance from the
// most derived class in the high word (0 for the most derived class's own
// entries, 1 for its base's, ...).
#pragma once
#include <oleauto.h>
#include <platform/mfc/afx_string.h>

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

class CCmdTarget;

// The VTS_ parameter strings: one byte per parameter, its VARTYPE, with
// 0x40 marking a by-reference parameter (the handler takes a pointer).
#define VT_MFCBYREF 0x40
#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04"
#define VTS_R8 "\x05"
#define VTS_CY "\x06"
#define VTS_DATE "\x07"
#define VTS_BSTR "\x08"
#define VTS_WBSTR "\x08"
#define VTS_DISPATCH "\x09"
#define VTS_SCODE "\x0A"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"
#define VTS_UNKNOWN "\x0D"
#define VTS_I1 "\x10"
#define VTS_UI1 "\x11"
#define VTS_UI2 "\x12"
#define VTS_UI4 "\x13"
#define VTS_I8 "\x14"
#define VTS_UI8 "\x15"
#define VTS_PI2 "\x42"
#define VTS_PI4 "\x43"
#define VTS_PR4 "\x44"
#define VTS_PR8 "\x45"
#define VTS_PCY "\x46"
#define VTS_PDATE "\x47"
#define VTS_PBSTR "\x48"
#define VTS_PDISPATCH "\x49"
#define VTS_PSCODE "\x4A"
#define VTS_PBOOL "\x4B"
#define VTS_PVARIANT "\x4C"
#define VTS_PUNKNOWN "\x4D"
#define VTS_PI1 "\x50"
#define VTS_PUI1 "\x51"
#define VTS_PUI2 "\x52"
#define VTS_PUI4 "\x53"
#define VTS_PI8 "\x54"
#define VTS_PUI8 "\x55"
// The aliases the class library gives for common meanings.
#define VTS_COLOR VTS_I4
#define VTS_HANDLE VTS_I4
#define VTS_XPOS_PIXELS VTS_I4
#define VTS_YPOS_PIXELS VTS_I4
#define VTS_XSIZE_PIXELS VTS_I4
#define VTS_YSIZE_PIXELS VTS_I4
#define VTS_XPOS_HIMETRIC VTS_I4
#define VTS_YPOS_HIMETRIC VTS_I4
#define VTS_XSIZE_HIMETRIC VTS_I4
#define VTS_YSIZE_HIMETRIC VTS_I4
#define VTS_TRISTATE VTS_I2
#define VTS_OPTEXCLUSIVE VTS_BOOL
#define VTS_FONT VTS_DISPATCH
#define VTS_PICTURE VTS_DISPATCH

// An entry's result type when it has none; and the marker of DISP_DEFVALUE.
#define VT_MFCVALUE 0xFFF

namespace platform::mfc {

// One call of a dispatch member: the arguments, coerced to the VTS types
// and in declaration order (by-reference ones as VT_BYREF variants whose
// pointers reach the caller's storage), and the result, to be stored with
// type vtResult (VT_EMPTY: none).
struct DispCall {
    VARIANT* args;
    UINT count;
    VARIANT* result;
    VARTYPE vtResult;
};
using DispThunk = void (*)(CCmdTarget*, DispCall&);

// Throws the class library's exception for a failed conversion (defined
// with the dispatch implementation).
[[noreturn]] PLATFORM_API void ThrowDispatchError(HRESULT hr);
// Stores value, converted to the pointee's type, through the by-reference
// variant target; a boolean pointee gets VARIANT_TRUE for any non-zero number.
PLATFORM_API void WriteByRef(VARIANT& target, const VARIANT& value);

// The VARTYPE a C++ type is exchanged as.
template <class T>
constexpr VARTYPE NaturalType() {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, bool>) return VT_BOOL;
    else if constexpr (std::is_same_v<U, char> || std::is_same_v<U, signed char>) return VT_I1;
    else if constexpr (std::is_same_v<U, unsigned char>) return VT_UI1;
    else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>)
        return sizeof(U) == 2 ? VT_I2 : sizeof(U) == 4 ? VT_I4 : VT_I8;
    else if constexpr (std::is_integral_v<U>)
        return sizeof(U) == 2 ? VT_UI2 : sizeof(U) == 4 ? VT_UI4 : VT_UI8;
    else if constexpr (std::is_same_v<U, float>) return VT_R4;
    else if constexpr (std::is_floating_point_v<U>) return VT_R8;
    else if constexpr (std::is_same_v<U, CY>) return VT_CY;
    else if constexpr (std::is_convertible_v<U, IDispatch*> && !std::is_same_v<U, std::nullptr_t>) return VT_DISPATCH;
    else if constexpr (std::is_convertible_v<U, IUnknown*>) return VT_UNKNOWN;
    else return VT_EMPTY;
}

// Stores an arithmetic value in a variant of its natural type.
template <class T>
void StoreNatural(VARIANT& v, T value) {
    constexpr VARTYPE vt = NaturalType<T>();
    v.vt = vt;
    if constexpr (vt == VT_BOOL) v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    else if constexpr (vt == VT_I1) v.cVal = static_cast<CHAR>(value);
    else if constexpr (vt == VT_UI1) v.bVal = static_cast<BYTE>(value);
    else if constexpr (vt == VT_I2) v.iVal = static_cast<SHORT>(value);
    else if constexpr (vt == VT_UI2) v.uiVal = static_cast<USHORT>(value);
    else if constexpr (vt == VT_I4) v.lVal = static_cast<LONG>(value);
    else if constexpr (vt == VT_UI4) v.ulVal = static_cast<ULONG>(value);
    else if constexpr (vt == VT_I8) v.llVal = static_cast<LONGLONG>(value);
    else if constexpr (vt == VT_UI8) v.ullVal = static_cast<ULONGLONG>(value);
    else if constexpr (vt == VT_R4) v.fltVal = static_cast<FLOAT>(value);
    else if constexpr (vt == VT_R8) v.dblVal = static_cast<DOUBLE>(value);
    else if constexpr (vt == VT_CY) v.cyVal = value;
}

// Reads an arithmetic value from a variant of its natural type.
template <class T>
T LoadNatural(const VARIANT& v) {
    constexpr VARTYPE vt = NaturalType<T>();
    if constexpr (vt == VT_BOOL) return v.boolVal != VARIANT_FALSE;
    else if constexpr (vt == VT_I1) return static_cast<T>(v.cVal);
    else if constexpr (vt == VT_UI1) return static_cast<T>(v.bVal);
    else if constexpr (vt == VT_I2) return static_cast<T>(v.iVal);
    else if constexpr (vt == VT_UI2) return static_cast<T>(v.uiVal);
    else if constexpr (vt == VT_I4) return static_cast<T>(v.lVal);
    else if constexpr (vt == VT_UI4) return static_cast<T>(v.ulVal);
    else if constexpr (vt == VT_I8) return static_cast<T>(v.llVal);
    else if constexpr (vt == VT_UI8) return static_cast<T>(v.ullVal);
    else if constexpr (vt == VT_R4) return static_cast<T>(v.fltVal);
    else if constexpr (vt == VT_R8) return static_cast<T>(v.dblVal);
    else if constexpr (vt == VT_CY) return v.cyVal;
}

// A value of an automation type as C++ type T.  A boolean becomes TRUE or
// FALSE for an integer; other values are converted by VariantChangeType.
// Whether two types are the signed and unsigned forms of one 32-bit
// integer: a dispatch member declared VT_I4 (VT_COLOR, VTS_HANDLE) whose
// C++ type is a DWORD or an OLE_COLOR exchanges its 32 bits as they stand,
// as the class library's dispatch does, with no range check.
constexpr bool SameWidth32(VARTYPE a, VARTYPE b) {
    return (a == VT_I4 || a == VT_UI4 || a == VT_INT || a == VT_UINT) &&
           (b == VT_I4 || b == VT_UI4 || b == VT_INT || b == VT_UINT);
}

template <class T>
T NumberFromVariant(const VARIANT& v) {
    if (v.vt == VT_BOOL && std::is_integral_v<T>) return static_cast<T>(v.boolVal != VARIANT_FALSE);
    constexpr VARTYPE natural = NaturalType<T>();
    if (v.vt == natural) return LoadNatural<T>(v);
    if constexpr (natural == VT_I4 || natural == VT_UI4) {
        if (SameWidth32(v.vt, natural)) return static_cast<T>(v.ulVal);
    }
    VARIANT converted;
    VariantInit(&converted);
    const HRESULT hr = VariantChangeType(&converted, &v, 0, natural);
    if (FAILED(hr)) ThrowDispatchError(hr);
    return LoadNatural<T>(converted);
}

// Stores a C++ value into `out` (VT_EMPTY) as type vt, taking ownership of
// a BSTR, an interface reference or a VARIANT's contents.
template <class T>
void StoreResult(VARIANT& out, VARTYPE vt, T&& value) {
    using U = std::remove_cvref_t<T>;
    VARIANT natural;
    VariantInit(&natural);
    if constexpr (std::is_base_of_v<tagVARIANT, U>) {
        if constexpr (std::is_rvalue_reference_v<T&&> && !std::is_const_v<std::remove_reference_t<T>>) {
            natural = static_cast<const VARIANT&>(value);
            VariantInit(static_cast<VARIANT*>(&value));
        } else {
            const HRESULT hr = VariantCopy(&natural, &value);
            if (FAILED(hr)) ThrowDispatchError(hr);
        }
    } else if constexpr (std::is_same_v<U, BSTR>) {
        natural.vt = VT_BSTR;
        natural.bstrVal = value;
    } else if constexpr (std::is_same_v<U, CString> || std::is_convertible_v<U, LPCSTR>) {
        natural.vt = VT_BSTR;
        natural.bstrVal = CString(value).AllocSysString();
    } else if constexpr (NaturalType<U>() == VT_DISPATCH) {
        natural.vt = VT_DISPATCH;
        natural.pdispVal = value;
    } else if constexpr (NaturalType<U>() == VT_UNKNOWN) {
        natural.vt = VT_UNKNOWN;
        natural.punkVal = value;
    } else {
        static_assert(NaturalType<U>() != VT_EMPTY, "a dispatch member's value has no automation type");
        StoreNatural<U>(natural, value);
    }
    if (vt == VT_VARIANT || vt == natural.vt) {
        out = natural;
        return;
    }
    if (SameWidth32(vt, natural.vt)) {
        out = natural;
        out.vt = vt;
        return;
    }
    const HRESULT hr = VariantChangeType(&out, &natural, 0, vt);
    VariantClear(&natural);
    if (FAILED(hr)) ThrowDispatchError(hr);
}

// What a handler's parameter of type T receives from its coerced argument.
// By-value numbers are converted; by-reference numbers go through a local
// of the handler's type that is written back to the caller's storage when
// the call returns.
template <class T, class = void>
struct DispArg;

template <class T>
struct DispArg<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_same_v<T, CY>>> {
    explicit DispArg(VARIANT& v) : value(NumberFromVariant<T>(v)) {}
    T get() const { return value; }
    T value;
};

template <>
struct DispArg<LPCSTR> {
    explicit DispArg(VARIANT& v) : text(v.vt == VT_BSTR ? CString(v.bstrVal) : CString()) {}
    LPCSTR get() const { return text; }
    CString text;
};
template <>
struct DispArg<const CString&> : DispArg<LPCSTR> {
    using DispArg<LPCSTR>::DispArg;
    const CString& get() const { return text; }
};
template <>
struct DispArg<BSTR> {
    explicit DispArg(VARIANT& v) : value(v.bstrVal) {}
    BSTR get() const { return value; }
    BSTR value;
};
template <>
struct DispArg<LPDISPATCH> {
    explicit DispArg(VARIANT& v) : value(v.pdispVal) {}
    LPDISPATCH get() const { return value; }
    LPDISPATCH value;
};
template <>
struct DispArg<LPUNKNOWN> {
    explicit DispArg(VARIANT& v) : value(v.punkVal) {}
    LPUNKNOWN get() const { return value; }
    LPUNKNOWN value;
};
template <>
struct DispArg<const VARIANT&> {
    explicit DispArg(VARIANT& v) : value(v.vt == (VT_BYREF | VT_VARIANT) ? *v.pvarVal : v) {}
    const VARIANT& get() const { return value; }
    const VARIANT& value;
};
template <>
struct DispArg<VARIANT*> {
    explicit DispArg(VARIANT& v) : value(v.vt == (VT_BYREF | VT_VARIANT) ? v.pvarVal : &v) {}
    VARIANT* get() const { return value; }
    VARIANT* value;
};
template <>
struct DispArg<BSTR*> {
    explicit DispArg(VARIANT& v) : value(v.pbstrVal) {}
    BSTR* get() const { return value; }
    BSTR* value;
};
template <>
struct DispArg<LPDISPATCH*> {
    explicit DispArg(VARIANT& v) : value(v.ppdispVal) {}
    LPDISPATCH* get() const { return value; }
    LPDISPATCH* value;
};
template <>
struct DispArg<LPUNKNOWN*> {
    explicit DispArg(VARIANT& v) : value(v.ppunkVal) {}
    LPUNKNOWN* get() const { return value; }
    LPUNKNOWN* value;
};
template <class T>
struct DispArg<T*, std::enable_if_t<std::is_arithmetic_v<T> || std::is_same_v<T, CY>>> {
    // target: a by-reference variant of the VTS type.
    explicit DispArg(VARIANT& v) : target(v) {
        VARIANT current;
        VariantInit(&current);
        VariantCopyInd(&current, &target);
        local = NumberFromVariant<T>(current);
    }
    ~DispArg() {
        // The handler's value back into the caller's storage, in its type.
        VARIANT updated;
        VariantInit(&updated);
        StoreNatural<T>(updated, local);
        WriteByRef(target, updated);
    }
    DispArg(const DispArg&) = delete;
    DispArg& operator=(const DispArg&) = delete;
    T* get() { return &local; }
    VARIANT& target;
    T local{};
};

// A member function named through a template argument.
template <auto pfn>
struct DispFunctionOf;
template <class C, class R, class... A, R (C::*pfn)(A...)>
struct DispFunctionOf<pfn> {
    static void Call(CCmdTarget* target, DispCall& call) {
        Call(static_cast<C*>(target), call, std::index_sequence_for<A...>{});
    }
    template <size_t... I>
    static void Call(C* object, DispCall& call, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            (object->*pfn)(DispArg<A>(call.args[I]).get()...);
        } else {
            R result = (object->*pfn)(DispArg<A>(call.args[I]).get()...);
            if (call.vtResult != VT_EMPTY && call.result != nullptr)
                StoreResult(*call.result, call.vtResult, std::move(result));
        }
    }
};

// A member variable's value into a variant, and a variant into it.
template <class F>
void FieldToVariant(const F& field, VARIANT& out, VARTYPE vt) {
    if constexpr (std::is_base_of_v<tagVARIANT, F>) {
        StoreResult(out, vt, field);
    } else if constexpr (std::is_same_v<F, CString>) {
        StoreResult(out, vt, field);
    } else if constexpr (NaturalType<F>() == VT_DISPATCH || NaturalType<F>() == VT_UNKNOWN) {
        if (field != nullptr) field->AddRef();
        StoreResult(out, vt, F(field));
    } else {
        StoreResult(out, vt, F(field));
    }
}
template <class F>
void FieldFromVariant(F& field, VARIANT& value) {
    if constexpr (std::is_base_of_v<tagVARIANT, F>) {
        const HRESULT hr = VariantCopyInd(&field, &value);
        if (FAILED(hr)) ThrowDispatchError(hr);
    } else if constexpr (std::is_same_v<F, CString>) {
        field = value.vt == VT_BSTR ? CString(value.bstrVal) : CString();
    } else if constexpr (NaturalType<F>() == VT_DISPATCH || NaturalType<F>() == VT_UNKNOWN) {
        F incoming = NaturalType<F>() == VT_DISPATCH ? F(value.pdispVal) : F(value.punkVal);
        if (incoming != nullptr) incoming->AddRef();
        if (field != nullptr) field->Release();
        field = incoming;
    } else {
        field = NumberFromVariant<F>(value);
    }
}

template <auto member>
struct DispField;
template <class C, class F, F C::*member>
struct DispField<member> {
    static void Get(CCmdTarget* target, DispCall& call) {
        if (call.result != nullptr) FieldToVariant(static_cast<C*>(target)->*member, *call.result, call.vtResult);
    }
    static void Put(CCmdTarget* target, DispCall& call) {
        FieldFromVariant(static_cast<C*>(target)->*member, call.args[call.count - 1]);
    }
    template <auto notify>
    static void PutNotify(CCmdTarget* target, DispCall& call) {
        Put(target, call);
        (static_cast<C*>(target)->*notify)();
    }
};

}  // namespace platform::mfc

// What an entry is.
enum AFX_DISPMAP_FLAGS { afxDispCustom = 0, afxDispStock = 1 };
enum class AfxDispKind : BYTE { end, method, property, defaultValue };

struct AFX_DISPMAP_ENTRY {
    LPCSTR lpszName;    // the external name
    long lDispID;       // DISPID_UNKNOWN: numbered by position
    LPCSTR lpszParams;  // the VTS_ string (a property's index parameters)
    WORD vt;            // the result's or the property's type
    AfxDispKind kind;
    platform::mfc::DispThunk pfn;     // the method, or the property's getter
    platform::mfc::DispThunk pfnSet;  // the property's setter; NULL: read-only
    AFX_DISPMAP_FLAGS flags;
};

struct AFX_DISPMAP {
    const AFX_DISPMAP* (*pfnGetBaseMap)();
    const AFX_DISPMAP_ENTRY* lpEntries;
};

#define DECLARE_DISPATCH_MAP()                                 \
protected:                                                     \
    static const AFX_DISPMAP* PASCAL GetThisDispatchMap();     \
    const AFX_DISPMAP* GetDispatchMap() const override;        \
                                                               \
public:

#define BEGIN_DISPATCH_MAP(theClass, baseClass)                                           \
    const AFX_DISPMAP* theClass::GetDispatchMap() const { return GetThisDispatchMap(); } \
    const AFX_DISPMAP* PASCAL theClass::GetThisDispatchMap() {                            \
        typedef baseClass TheBaseClass;                                                   \
        static const AFX_DISPMAP_ENTRY _dispatchEntries[] = {
#define END_DISPATCH_MAP()                                                                                     \
    {nullptr, DISPID_UNKNOWN, nullptr, VT_EMPTY, AfxDispKind::end, nullptr, nullptr, afxDispCustom}            \
    }                                                                                                          \
    ;                                                                                                          \
    static const AFX_DISPMAP dispatchMap = {&TheBaseClass::GetThisDispatchMap, &_dispatchEntries[0]};         \
    return &dispatchMap;                                                                                       \
    }

#define DISP_FUNCTION_ID(theClass, szExternalName, dispid, pfnMember, vtRetVal, vtsParams)                  \
    {szExternalName, dispid, vtsParams, static_cast<WORD>(vtRetVal), AfxDispKind::method,                   \
     &::platform::mfc::DispFunctionOf<&theClass::pfnMember>::Call, nullptr, afxDispCustom},
#define DISP_FUNCTION(theClass, szExternalName, pfnMember, vtRetVal, vtsParams) \
    DISP_FUNCTION_ID(theClass, szExternalName, DISPID_UNKNOWN, pfnMember, vtRetVal, vtsParams)

#define DISP_PROPERTY_ID(theClass, szExternalName, dispid, memberName, vtPropType)                           \
    {szExternalName, dispid, VTS_NONE, static_cast<WORD>(vtPropType), AfxDispKind::property,                 \
     &::platform::mfc::DispField<&theClass::memberName>::Get, &::platform::mfc::DispField<&theClass::memberName>::Put, \
     afxDispCustom},
#define DISP_PROPERTY(theClass, szExternalName, memberName, vtPropType) \
    DISP_PROPERTY_ID(theClass, szExternalName, DISPID_UNKNOWN, memberName, vtPropType)

#define DISP_PROPERTY_NOTIFY_ID(theClass, szExternalName, dispid, memberName, pfnAfterSet, vtPropType)           \
    {szExternalName, dispid, VTS_NONE, static_cast<WORD>(vtPropType), AfxDispKind::property,                     \
     &::platform::mfc::DispField<&theClass::memberName>::Get,                                                    \
     &::platform::mfc::DispField<&theClass::memberName>::template PutNotify<&theClass::pfnAfterSet>, afxDispCustom},
#define DISP_PROPERTY_NOTIFY(theClass, szExternalName, memberName, pfnAfterSet, vtPropType) \
    DISP_PROPERTY_NOTIFY_ID(theClass, szExternalName, DISPID_UNKNOWN, memberName, pfnAfterSet, vtPropType)

#define DISP_PROPERTY_EX_ID(theClass, szExternalName, dispid, pfnGet, pfnSet, vtPropType)                   \
    {szExternalName, dispid, VTS_NONE, static_cast<WORD>(vtPropType), AfxDispKind::property,                \
     &::platform::mfc::DispFunctionOf<&theClass::pfnGet>::Call, &::platform::mfc::DispFunctionOf<&theClass::pfnSet>::Call, \
     afxDispCustom},
#define DISP_PROPERTY_EX(theClass, szExternalName, pfnGet, pfnSet, vtPropType) \
    DISP_PROPERTY_EX_ID(theClass, szExternalName, DISPID_UNKNOWN, pfnGet, pfnSet, vtPropType)

#define DISP_PROPERTY_PARAM_ID(theClass, szExternalName, dispid, pfnGet, pfnSet, vtPropType, vtsParams)     \
    {szExternalName, dispid, vtsParams, static_cast<WORD>(vtPropType), AfxDispKind::property,               \
     &::platform::mfc::DispFunctionOf<&theClass::pfnGet>::Call, &::platform::mfc::DispFunctionOf<&theClass::pfnSet>::Call, \
     afxDispCustom},
#define DISP_PROPERTY_PARAM(theClass, szExternalName, pfnGet, pfnSet, vtPropType, vtsParams) \
    DISP_PROPERTY_PARAM_ID(theClass, szExternalName, DISPID_UNKNOWN, pfnGet, pfnSet, vtPropType, vtsParams)

// DISPID_VALUE (the object's value) stands for the named member, or for
// the member with dispatch identifier dispid.
#define DISP_DEFVALUE(theClass, szExternalName) \
    {szExternalName, DISPID_UNKNOWN, nullptr, VT_MFCVALUE, AfxDispKind::defaultValue, nullptr, nullptr, afxDispCustom},
#define DISP_DEFVALUE_ID(theClass, dispid) \
    {nullptr, dispid, nullptr, VT_MFCVALUE, AfxDispKind::defaultValue, nullptr, nullptr, afxDispCustom},
