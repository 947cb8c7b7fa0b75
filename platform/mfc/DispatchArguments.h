// The arguments of one late-bound call, read from C varargs by their VTS_
// types (the way COleDispatchDriver and event firing take them): the
// VARIANTs last first, as IDispatch::Invoke takes them.  By-value text
// becomes a BSTR freed when the call is over.  A by-reference argument
// points at the caller's own storage, so that what the callee writes
// there is the caller's; a BOOL (32 bits) goes by way of a VARIANT_BOOL
// that CopyBack returns to the caller's BOOL after the call.
#pragma once
#include <afxdisp.h>

#include <cstdarg>
#include <cstring>
#include <vector>

namespace platform::mfc {

// va_start after a VARTYPE: the property calls of the class library end
// their named parameters on one, which a call promotes to int.  The
// standard leaves that undefined; both compilers' va_start finds the
// variable arguments by the calling convention alone, where the last named
// parameter plays no part, and clang's warning about it is silenced here.
#if defined(__clang__)
#define PLATFORM_VA_START_AFTER_VARTYPE(args, vt)                   \
    _Pragma("clang diagnostic push")                                \
    _Pragma("clang diagnostic ignored \"-Wvarargs\"")              \
    va_start(args, vt);                                             \
    _Pragma("clang diagnostic pop")
#else
#define PLATFORM_VA_START_AFTER_VARTYPE(args, vt) va_start(args, vt)
#endif

// Ends a variable argument list when the call over it returns or throws.
struct VaListEnd {
    va_list& args;
    ~VaListEnd() { va_end(args); }
};

class DispatchArguments {
public:
    // Throws COleException DISP_E_BADVARTYPE for a type it cannot pass.
    DispatchArguments(const BYTE* pbParamInfo, va_list argList) {
        const size_t count = pbParamInfo ? std::strlen(reinterpret_cast<const char*>(pbParamInfo)) : 0;
        values_.resize(count);
        flags_.reserve(count);
        va_list ap;
        va_copy(ap, argList);
        try {
            for (size_t i = 0; i < count; ++i) Read(values_[count - 1 - i], pbParamInfo[i], ap);
        } catch (...) {
            va_end(ap);
            Free();
            throw;
        }
        va_end(ap);
    }
    ~DispatchArguments() { Free(); }
    DispatchArguments(const DispatchArguments&) = delete;
    DispatchArguments& operator=(const DispatchArguments&) = delete;

    VARIANT* data() { return values_.empty() ? nullptr : values_.data(); }
    UINT size() const { return static_cast<UINT>(values_.size()); }

    // The callee's by-reference BOOLs into the caller's.
    void CopyBack() {
        for (BoolFlag& flag : flags_) *flag.caller = flag.shadow != VARIANT_FALSE ? TRUE : FALSE;
    }

private:
    struct BoolFlag {
        BOOL* caller;
        VARIANT_BOOL shadow;
    };

    void Free() {
        for (BSTR text : made_) SysFreeString(text);
        made_.clear();
    }

    void Read(VARIANT& v, BYTE type, va_list& argList) {
        VariantInit(&v);
        const VARTYPE vt = static_cast<VARTYPE>(type & ~VT_MFCBYREF);
        if (type & VT_MFCBYREF) {
            v.vt = static_cast<VARTYPE>(vt | VT_BYREF);
            v.byref = va_arg(argList, void*);
            if (vt == VT_BOOL && v.byref != nullptr) {
                // Reserved up front: the VARIANTs point into this vector.
                BOOL* caller = static_cast<BOOL*>(v.byref);
                flags_.push_back({caller, static_cast<VARIANT_BOOL>(*caller ? VARIANT_TRUE : VARIANT_FALSE)});
                v.pboolVal = &flags_.back().shadow;
            }
            return;
        }
        v.vt = vt;
        switch (vt) {
        case VT_I2: v.iVal = static_cast<SHORT>(va_arg(argList, int)); break;
        case VT_UI2: v.uiVal = static_cast<USHORT>(va_arg(argList, int)); break;
        case VT_I1: v.cVal = static_cast<CHAR>(va_arg(argList, int)); break;
        case VT_UI1: v.bVal = static_cast<BYTE>(va_arg(argList, int)); break;
        case VT_I4: v.lVal = va_arg(argList, LONG); break;
        case VT_UI4: v.ulVal = va_arg(argList, ULONG); break;
        case VT_ERROR: v.scode = va_arg(argList, SCODE); break;
        case VT_I8: v.llVal = va_arg(argList, LONGLONG); break;
        case VT_UI8: v.ullVal = va_arg(argList, ULONGLONG); break;
        case VT_BOOL: v.boolVal = va_arg(argList, BOOL) ? VARIANT_TRUE : VARIANT_FALSE; break;
        case VT_R4: v.fltVal = static_cast<FLOAT>(va_arg(argList, double)); break;
        case VT_R8: v.dblVal = va_arg(argList, double); break;
        case VT_DATE: v.date = va_arg(argList, double); break;
        case VT_CY: v.cyVal = va_arg(argList, CY); break;
        case VT_DISPATCH: v.pdispVal = va_arg(argList, LPDISPATCH); break;
        case VT_UNKNOWN: v.punkVal = va_arg(argList, LPUNKNOWN); break;
        case VT_BSTR: {
            LPCSTR text = va_arg(argList, LPCSTR);
            v.bstrVal = CString(text != nullptr ? text : "").AllocSysString();
            made_.push_back(v.bstrVal);
            break;
        }
        case VT_VARIANT: {
            const VARIANT* value = va_arg(argList, const VARIANT*);
            if (value != nullptr) v = *value;  // the caller's value, as it is
            else v.vt = VT_EMPTY;
            break;
        }
        default: AfxThrowOleException(DISP_E_BADVARTYPE);
        }
    }

    std::vector<VARIANT> values_;
    std::vector<BSTR> made_;
    std::vector<BoolFlag> flags_;
};

}  // namespace platform::mfc
