// SetWindowText / GetWindowText: through WM_SETTEXT and WM_GETTEXT, so that
// controls and subclassed windows answer for themselves.
#include <platform/user/WindowObject.h>

#include <algorithm>
#include <cstring>

using namespace platform::user;

extern "C" BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString) {
    if (!GetWindowObject(hWnd)) return FALSE;
    return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) ? TRUE : FALSE;
}

extern "C" int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
    if (!lpString || nMaxCount <= 0) return 0;
    lpString[0] = '\0';
    if (!GetWindowObject(hWnd)) return 0;
    return static_cast<int>(
        SendMessageA(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

extern "C" int WINAPI GetWindowTextLengthA(HWND hWnd) {
    if (!GetWindowObject(hWnd)) return 0;
    return static_cast<int>(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

// The window's own text, without asking the window.
extern "C" int WINAPI InternalGetWindowText(HWND hWnd, LPSTR pString, int cchMaxCount) {
    if (!pString || cchMaxCount <= 0) return 0;
    auto lock = LockUser();
    WindowPtr w = GetWindowObject(hWnd);
    if (!w) {
        pString[0] = '\0';
        return 0;
    }
    int n = std::min(static_cast<int>(w->text.size()), cchMaxCount - 1);
    std::memcpy(pString, w->text.data(), static_cast<size_t>(n));
    pString[n] = '\0';
    return n;
}
