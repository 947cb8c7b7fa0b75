#include "HoverWindowTracker.h"

#include <memory>

#include "DisplayUtils.h"

CHoverWindowTracker& CHoverWindowTracker::GetInstance() {
    // Held by the thread that first asks, so that it goes before that
    // thread's message queue, timers and hooks do: for the user-interface
    // thread, at process exit.
    thread_local std::unique_ptr<CHoverWindowTracker> tracker(new CHoverWindowTracker);
    return *tracker;
}

HWND CHoverWindowTracker::GetHoverWindow() { return GetInstance().m_hover; }

UINT CHoverWindowTracker::GetHoverMessage() {
    static const UINT message = ::RegisterWindowMessageA("VARMEL_FACELIFT_HOVER_MESSAGE_010704");
    return message;
}

CHoverWindowTracker::CHoverWindowTracker() {
    m_hook = ::SetWindowsHookExA(WH_MOUSE, &CHoverWindowTracker::MouseHook, nullptr, ::GetCurrentThreadId());
    m_timer = ::SetTimer(nullptr, 0, 1000, &CHoverWindowTracker::TimerProc);
}

CHoverWindowTracker::~CHoverWindowTracker() {
    if (m_timer)
        ::KillTimer(nullptr, m_timer);
    if (m_hook)
        ::UnhookWindowsHookEx(m_hook);
}

void CHoverWindowTracker::SetHoverWindow(HWND hwnd) {
    if (hwnd == m_hover)
        return;
    HWND previous = m_hover;
    m_hover = nullptr;
    if (previous && ::IsWindow(previous))
        ::SendMessageA(previous, GetHoverMessage(), 0, 0);
    if (hwnd && ::IsWindow(hwnd) && IsApplicationInForeground(hwnd)) {
        m_hover = hwnd;
        ::SendMessageA(hwnd, GetHoverMessage(), 1, 0);
    }
}

LRESULT CALLBACK CHoverWindowTracker::MouseHook(int code, WPARAM wParam, LPARAM lParam) {
    CHoverWindowTracker& self = GetInstance();
    if (code >= 0 && lParam) {
        const auto* record = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
        POINT p = record->pt;
        HWND under = nullptr;
        if (::IsWindow(record->hwnd)) {
            ::ScreenToClient(record->hwnd, &p);
            under = ::ChildWindowFromPoint(record->hwnd, p);
        }
        if (wParam == WM_MOUSEMOVE)
            self.SetHoverWindow(under);
    }
    return ::CallNextHookEx(self.m_hook, code, wParam, lParam);
}

void CALLBACK CHoverWindowTracker::TimerProc(HWND, UINT, UINT_PTR, DWORD) {
    POINT cursor{};
    if (!::GetCursorPos(&cursor))
        return;
    HWND under = ::WindowFromPoint(cursor);
    if (under) {
        POINT p = cursor;
        ::ScreenToClient(under, &p);
        if (HWND child = ::ChildWindowFromPoint(under, p))
            under = child;
    }
    GetInstance().SetHoverWindow(under);
}
