// The shapes of the control wrapper's calls: a property read, a method call
// and the indexed property's read and write, each one IDispatch call on the
// control that the window stands for.  Property writes are CWnd::SetProperty
// itself.
#pragma once
#include <afxdisp.h>
#include <afxwin.h>
#include <olectl.h>

#include <type_traits>

namespace qlt32 {

// The argument description of a call, as the VTS_ strings spell it.
inline const BYTE* Params(const char* vts) { return reinterpret_cast<const BYTE*>(vts); }

template <class T>
T ReadProperty(const CWnd& control, DISPID id, VARTYPE type) {
    T value{};
    control.GetProperty(id, type, &value);
    return value;
}

// A method call; R void makes a call without a result.
template <class R, class... Args>
R CallMethod(CWnd& control, DISPID id, VARTYPE resultType, const char* params, Args... args) {
    if constexpr (std::is_void_v<R>) {
        control.InvokeHelper(id, DISPATCH_METHOD, VT_EMPTY, nullptr, Params(params), args...);
    } else {
        R result{};
        control.InvokeHelper(id, DISPATCH_METHOD, resultType, &result, Params(params), args...);
        return result;
    }
}

template <class T>
T ReadIndexed(CWnd& control, DISPID id, VARTYPE type, short index) {
    T value{};
    control.InvokeHelper(id, DISPATCH_PROPERTYGET, type, &value, Params(VTS_I2), index);
    return value;
}

template <class T>
void WriteIndexed(CWnd& control, DISPID id, const char* params, short index, T value) {
    control.InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, Params(params), index, value);
}

}  // namespace qlt32
