#include "HookWnd.h"

#include "CanvasHook.h"

namespace {

constexpr char kChainProperty[] = "VARMEL_020924_HookWnd_P";

// The module's hook lock: every change of any chain in this module runs
// under it.  Message dispatch takes no lock.
class HookLock {
public:
    HookLock() { ::EnterCriticalSection(&Section()); }
    ~HookLock() { ::LeaveCriticalSection(&Section()); }
    HookLock(const HookLock&) = delete;
    HookLock& operator=(const HookLock&) = delete;

private:
    static CRITICAL_SECTION& Section() {
        static struct Holder {
            Holder() { ::InitializeCriticalSection(&section); }
            ~Holder() { ::DeleteCriticalSection(&section); }
            CRITICAL_SECTION section;
        } holder;
        return holder.section;
    }
};

// Keeps the class library's record of the last sent message for Default
// while a hook handles a message, and gives the caller's record back.
class LastSentMessageScope {
public:
    LastSentMessageScope(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
        : m_state(AfxGetThreadState()), m_saved(m_state->m_lastSentMsg) {
        m_state->m_lastSentMsg.hwnd = hwnd;
        m_state->m_lastSentMsg.message = message;
        m_state->m_lastSentMsg.wParam = wParam;
        m_state->m_lastSentMsg.lParam = lParam;
    }
    ~LastSentMessageScope() { m_state->m_lastSentMsg = m_saved; }
    LastSentMessageScope(const LastSentMessageScope&) = delete;
    LastSentMessageScope& operator=(const LastSentMessageScope&) = delete;

private:
    AFX_THREAD_STATE* m_state;
    MSG m_saved;
};

}  // namespace

CHookWnd::CHookWnd() : m_pWnd(nullptr), m_oldProc(nullptr), m_pNext(nullptr) {}

CHookWnd::~CHookWnd() {
    if (m_pWnd)
        CHookWnd::UnhookWindow();
}

void CHookWnd::HookWindow(CWnd* pWnd) {
    if (!pWnd || !::IsWindow(pWnd->GetSafeHwnd()) || m_pWnd)
        return;
    HookLock lock;
    HWND hwnd = pWnd->m_hWnd;
    m_pWnd = pWnd;
    m_hWndHooked = hwnd;
    m_pNext = GetWindowHook(hwnd);
    ::SetPropA(hwnd, kChainProperty, reinterpret_cast<HANDLE>(this));
    if (m_pNext)
        m_oldProc = m_pNext->m_oldProc;
    else
        m_oldProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HookWndProc)));
}

void CHookWnd::UnhookWindow() {
    {
        HookLock lock;
        RemoveHookFromChain();
    }
    Detach();
}

void CHookWnd::Detach() {
    m_pWnd = nullptr;
    m_hWndHooked = nullptr;
    m_oldProc = nullptr;
    m_pNext = nullptr;
}

void CHookWnd::RemoveHookFromChain() {
    HWND hwnd = m_hWndHooked;
    if (!m_pWnd || !::IsWindow(hwnd))
        return;
    CHookWnd* head = GetWindowHook(hwnd);
    if (head == this) {
        if (m_pNext) {
            ::SetPropA(hwnd, kChainProperty, reinterpret_cast<HANDLE>(m_pNext));
        } else {
            ::RemovePropA(hwnd, kChainProperty);
            ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_oldProc));
        }
        return;
    }
    for (CHookWnd* hook = head; hook; hook = hook->m_pNext) {
        if (hook->m_pNext == this) {
            hook->m_pNext = m_pNext;
            return;
        }
    }
}

CString CHookWnd::GetHookName() const { return CString("CHookWnd"); }

LRESULT CHookWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // An unhooked hook has no window to pass anything to.
    if (!m_pWnd)
        return 0;
    if (m_pNext)
        return m_pNext->WindowProc(message, wParam, lParam);
    return ::CallWindowProcA(m_oldProc, m_hWndHooked, message, wParam, lParam);
}

LRESULT CHookWnd::Default() {
    const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    return CHookWnd::WindowProc(msg.message, msg.wParam, msg.lParam);
}

LRESULT CALLBACK HookWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LastSentMessageScope scope(hwnd, message, wParam, lParam);
    CHookWnd* head = GetWindowHook(hwnd);
    if (!head)
        return ::DefWindowProcA(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Every hook lets go before the window's own procedure sees the
        // end, so that no hook object outlives its window attached.
        WNDPROC oldProc = head->m_oldProc;
        while (CHookWnd* hook = GetWindowHook(hwnd)) {
            hook->UnhookWindow();
            if (GetWindowHook(hwnd) == hook) {
                // An override that kept the hook linked: the chain goes on
                // from its next hook, and the hook is detached here.
                HookLock lock;
                CHookWnd* next = hook->m_pNext;
                if (next)
                    ::SetPropA(hwnd, kChainProperty, reinterpret_cast<HANDLE>(next));
                else
                    ::RemovePropA(hwnd, kChainProperty);
                hook->Detach();
            }
        }
        return ::CallWindowProcA(oldProc, hwnd, message, wParam, lParam);
    }
    return head->WindowProc(message, wParam, lParam);
}

CHookWnd* GetWindowHook(HWND hwnd) {
    if (!::IsWindow(hwnd))
        return nullptr;
    return reinterpret_cast<CHookWnd*>(::GetPropA(hwnd, kChainProperty));
}

CCanvasHook* FindCanvasHook(HWND hwnd) {
    for (CHookWnd* hook = GetWindowHook(hwnd); hook; hook = hook->m_pNext)
        if (hook->GetHookName() == "CCanvasHook")
            return static_cast<CCanvasHook*>(hook);
    return nullptr;
}

CCanvasHook* FindCanvasHook(CWnd* pWnd) { return pWnd ? FindCanvasHook(pWnd->GetSafeHwnd()) : nullptr; }

void InvalidateWindowRect(CWnd* pWnd, const RECT* rect, BOOL erase) {
    if (!pWnd)
        return;
    if (CCanvasHook* canvas = FindCanvasHook(pWnd)) {
        CRect r;
        if (rect)
            r = *rect;
        canvas->InvalidateRect(rect ? &r : nullptr, erase);
        return;
    }
    ::InvalidateRect(pWnd->GetSafeHwnd(), rect, erase);
}

BOOL InvalidateWindowCallback(CWnd* pWnd, BOOL erase) {
    InvalidateWindowRect(pWnd, nullptr, erase);
    return TRUE;
}
