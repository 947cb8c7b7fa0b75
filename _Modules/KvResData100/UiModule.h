// The shared-services library's own module handle, for its dialogs,
// strings and pictures, and its strings by id.
#pragma once
#include <afxwin.h>
#include <platform/module.h>

inline HINSTANCE UiModuleHandle() { return PlatformModuleFromAddress(reinterpret_cast<const void*>(&UiModuleHandle)); }

// A string of this library; empty when it has none of that id.
inline CString UiString(UINT nID) {
    char text[512] = {};
    ::LoadStringA(UiModuleHandle(), nID, text, sizeof text);
    return CString(text);
}
