// Window classes of the class library: AfxRegisterWndClass gives each set
// of attributes one class, named after them.
#include <afxwin.h>

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace {

std::mutex& ClassLock() {
    static std::mutex lock;
    return lock;
}

// The names handed out; their storage lives as long as the process, since
// callers keep the pointer.
std::set<std::string>& ClassNames() {
    static std::set<std::string> names;
    return names;
}

}  // namespace

BOOL AFXAPI AfxRegisterClass(WNDCLASSA* lpWndClass) {
    WNDCLASSA existing{};
    if (::GetClassInfoA(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing)) return TRUE;
    return ::RegisterClassA(lpWndClass) != 0;
}

LPCSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
    HINSTANCE hInst = AfxGetInstanceHandle();
    char name[128];
    if (hCursor == nullptr && hbrBackground == nullptr && hIcon == nullptr)
        std::snprintf(name, sizeof name, "Afx:%p:%x", static_cast<void*>(hInst), nClassStyle);
    else
        std::snprintf(name, sizeof name, "Afx:%p:%x:%p:%p:%p", static_cast<void*>(hInst), nClassStyle,
                      static_cast<void*>(hCursor), static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
    std::lock_guard<std::mutex> lock(ClassLock());
    const std::string& stored = *ClassNames().insert(name).first;
    WNDCLASSA wc{};
    if (!::GetClassInfoA(hInst, stored.c_str(), &wc)) {
        wc.style = nClassStyle;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = hInst;
        wc.hIcon = hIcon;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.lpszClassName = stored.c_str();
        if (!::RegisterClassA(&wc)) AfxThrowResourceException();
    }
    return stored.c_str();
}
