// The module's hover tracker: knows which window is under the mouse and
// tells a window by the registered hover message when the mouse enters
// (wParam 1) and leaves (wParam 0) it, so that owner-drawn controls can
// show their hover look.  A thread mouse hook follows the mouse, and a
// 1000 ms timer catches what the hook does not see (the mouse leaving for
// another application, say).
#pragma once
#include <afxwin.h>

class CHoverWindowTracker : public CObject {
public:
    // The module's tracker, made on first use on the user-interface thread
    // and destroyed at process exit.
    static CHoverWindowTracker& GetInstance();
    // The window the mouse is over, null when none.
    static HWND GetHoverWindow();
    // "VARMEL_FACELIFT_HOVER_MESSAGE_010704", registered once per module.
    static UINT GetHoverMessage();

    ~CHoverWindowTracker() override;
    CHoverWindowTracker(const CHoverWindowTracker&) = delete;
    CHoverWindowTracker& operator=(const CHoverWindowTracker&) = delete;

    // Makes `hwnd` the hover window: the previous one is told that the
    // mouse left, then `hwnd` that it entered.  A window of an application
    // that is not in the foreground never becomes the hover window.
    void SetHoverWindow(HWND hwnd);

private:
    CHoverWindowTracker();
    static LRESULT CALLBACK MouseHook(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK TimerProc(HWND, UINT, UINT_PTR, DWORD);

    HHOOK m_hook = nullptr;
    HWND m_hover = nullptr;
    UINT_PTR m_timer = 0;
};
