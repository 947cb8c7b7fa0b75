#include "FocusVisibilityMgr.h"

#include <memory>

CFocusVisibilityMgr& CFocusVisibilityMgr::GetInstance() {
    // Held by the thread that first asks, so that it goes before that
    // thread's message queue, timers and hooks do: for the user-interface
    // thread, at process exit.
    thread_local std::unique_ptr<CFocusVisibilityMgr> manager(new CFocusVisibilityMgr);
    return *manager;
}

BOOL CFocusVisibilityMgr::AreFocusCuesVisible() { return GetInstance().m_focusCuesVisible; }

BOOL CFocusVisibilityMgr::AreAcceleratorCuesVisible() { return GetInstance().m_acceleratorCuesVisible; }

UINT CFocusVisibilityMgr::GetAcceleratorVisibilityMessage() {
    static const UINT message = ::RegisterWindowMessageA("Varmel_Accelerator_Visibility_041014");
    return message;
}

CFocusVisibilityMgr::CFocusVisibilityMgr() {
    DWORD thread = ::GetCurrentThreadId();
    m_keyboardHook = ::SetWindowsHookExA(WH_KEYBOARD, &CFocusVisibilityMgr::KeyboardHook, nullptr, thread);
    m_getMessageHook = ::SetWindowsHookExA(WH_GETMESSAGE, &CFocusVisibilityMgr::GetMessageHook, nullptr, thread);
}

CFocusVisibilityMgr::~CFocusVisibilityMgr() {
    if (m_getMessageHook)
        ::UnhookWindowsHookEx(m_getMessageHook);
    if (m_keyboardHook)
        ::UnhookWindowsHookEx(m_keyboardHook);
}

namespace {

BOOL CALLBACK SendAcceleratorVisibility(HWND hwnd, LPARAM message) {
    ::SendMessageA(hwnd, static_cast<UINT>(message), 0, 0);
    return TRUE;
}

}  // namespace

LRESULT CALLBACK CFocusVisibilityMgr::KeyboardHook(int code, WPARAM wParam, LPARAM lParam) {
    CFocusVisibilityMgr& self = GetInstance();
    if (code >= 0) {
        self.m_focusCuesVisible = TRUE;
        if (wParam == VK_MENU) {
            BOOL down = (::GetAsyncKeyState(VK_MENU) & 0x8000) ? TRUE : FALSE;
            if (down != self.m_acceleratorCuesVisible) {
                self.m_acceleratorCuesVisible = down;
                // EnumChildWindows walks the whole tree below the window.
                if (HWND active = ::GetActiveWindow())
                    ::EnumChildWindows(active, SendAcceleratorVisibility,
                                       static_cast<LPARAM>(GetAcceleratorVisibilityMessage()));
            }
        }
    }
    return ::CallNextHookEx(self.m_keyboardHook, code, wParam, lParam);
}

LRESULT CALLBACK CFocusVisibilityMgr::GetMessageHook(int code, WPARAM wParam, LPARAM lParam) {
    CFocusVisibilityMgr& self = GetInstance();
    if (code >= 0 && lParam) {
        UINT message = reinterpret_cast<const MSG*>(lParam)->message;
        if (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK) {
            self.m_focusCuesVisible = FALSE;
            self.m_acceleratorCuesVisible = FALSE;
        }
    }
    return ::CallNextHookEx(self.m_getMessageHook, code, wParam, lParam);
}
