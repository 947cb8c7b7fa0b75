// BeginPaint and EndPaint.
//
// BeginPaint sends the WM_NCPAINT the window owes first, takes the update
// region (validating it), hands out a DC clipped to it and sends
// WM_ERASEBKGND when the invalidation asked for erasing; PAINTSTRUCT.fErase
// then tells whether the window still has to erase (WM_ERASEBKGND returned
// zero).  The caret is hidden from BeginPaint to EndPaint.
#include "PaintInternal.h"

#include <platform/user/input.h>

#include <cstring>

using namespace platform::user;

extern "C" HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
    WindowPtr w = GetWindowObject(hWnd);
    if (!w) return nullptr;
    if (!lpPaint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HideCaret(hWnd);

    bool frame = false;
    {
        auto lock = LockUser();
        frame = w->frameNeeded;
        w->frameNeeded = false;
    }
    if (frame) SendMessageA(hWnd, WM_NCPAINT, 1, 0);

    platform::gdi::Region update;
    bool erase = false;
    RECT box{};
    {
        auto lock = LockUser();
        update = w->update;
        erase = w->eraseNeeded && !update.IsEmpty();
        w->update = platform::gdi::Region();
        w->eraseNeeded = false;
        w->internalPaint = false;
        box = update.IsEmpty() ? RECT{0, 0, 0, 0} : update.Bounds();
    }
    HDC hdc = paint::AcquireWindowDC(hWnd, nullptr, 0, &update);
    if (!hdc) {
        ShowCaret(hWnd);
        return nullptr;
    }
    std::memset(lpPaint, 0, sizeof *lpPaint);
    lpPaint->hdc = hdc;
    lpPaint->rcPaint = box;
    lpPaint->fErase = erase ? !paint::EraseWithDC(hWnd, hdc) : FALSE;
    return hdc;
}

extern "C" BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
    if (!lpPaint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ReleaseDC(hWnd, lpPaint->hdc);
    ShowCaret(hWnd);
    return TRUE;
}
