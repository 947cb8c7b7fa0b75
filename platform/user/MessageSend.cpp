// SendMessage and its relatives: synchronous delivery on the window's own
// thread, with the sender waiting (and answering its own incoming sends)
// while another thread's window works on the message.
#include "ThreadQueue.h"

namespace platform::user {

LRESULT DeliverMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc = nullptr;
    {
        auto lock = LockUser();
        WindowPtr w = PeekWindowObject(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        proc = w->proc;
    }
    if (HooksInstalled(WH_CALLWNDPROC)) {
        CWPSTRUCT cwp{lParam, wParam, message, hwnd};
        CallHookChain(WH_CALLWNDPROC, HC_ACTION, 0, reinterpret_cast<LPARAM>(&cwp));
    }
    LRESULT result = CallProc(proc, hwnd, message, wParam, lParam);
    if (HooksInstalled(WH_CALLWNDPROCRET)) {
        CWPRETSTRUCT ret{result, lParam, wParam, message, hwnd};
        CallHookChain(WH_CALLWNDPROCRET, HC_ACTION, 0, reinterpret_cast<LPARAM>(&ret));
    }
    return result;
}

namespace {

// Sends to the top-level windows (HWND_BROADCAST).
std::vector<HWND> BroadcastTargets() {
    std::vector<HWND> targets;
    auto lock = LockUser();
    WindowPtr desktop = PeekWindowObject(DesktopHandle());
    if (desktop) targets = desktop->children;
    return targets;
}

// Queues `sent` for the window's thread; false when that thread has no queue.
bool QueueSend(DWORD threadId, const std::shared_ptr<SentMessage>& sent) {
    auto target = QueueOf(threadId);
    if (!target) return false;
    auto waits = kernel::LockWaits();
    if (target->dead) return false;
    target->sent.push_back(sent);
    target->Arrive(QS_SENDMESSAGE);
    return true;
}

enum class SendOutcome { Replied, TimedOut, Failed };

// Sends to a window of another thread and waits for the answer.
SendOutcome SendAcross(DWORD threadId, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                       DWORD timeout, LRESULT& result) {
    auto self = CurrentQueue();
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hwnd;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    sent->sender = self;
    if (!QueueSend(threadId, sent)) return SendOutcome::Failed;
    const ULONGLONG start = GetTickCount64();
    const DWORD mask = (flags & SMTO_BLOCK) ? kQsReply : (kQsReply | QS_SENDMESSAGE);
    for (;;) {
        if (!(flags & SMTO_BLOCK)) ProcessIncomingSends();
        {
            auto waits = kernel::LockWaits();
            self->wakeBits &= ~kQsReply;
            if (sent->replied) {
                result = sent->result;
                return SendOutcome::Replied;
            }
        }
        DWORD left = INFINITE;
        if (timeout != INFINITE) {
            ULONGLONG spent = GetTickCount64() - start;
            if (spent >= timeout) {
                auto waits = kernel::LockWaits();
                if (sent->replied) {
                    result = sent->result;
                    return SendOutcome::Replied;
                }
                sent->abandoned = true;
                return SendOutcome::TimedOut;
            }
            left = static_cast<DWORD>(timeout - spent);
        }
        WaitForQueue(*self, mask, left);
    }
}

// The thread of a window, or 0 with ERROR_INVALID_WINDOW_HANDLE.
DWORD ThreadOfWindow(HWND hwnd) {
    WindowPtr w = GetWindowObject(hwnd);
    return w ? w->threadId : 0;
}

}  // namespace
}  // namespace platform::user

using namespace platform::user;

extern "C" LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (hWnd == HWND_BROADCAST) {
        for (HWND target : BroadcastTargets()) SendMessageA(target, Msg, wParam, lParam);
        return 0;
    }
    DWORD threadId = ThreadOfWindow(hWnd);
    if (!threadId) return 0;
    if (threadId == GetCurrentThreadId()) return DeliverMessage(hWnd, Msg, wParam, lParam);
    LRESULT result = 0;
    if (SendAcross(threadId, hWnd, Msg, wParam, lParam, SMTO_NORMAL, INFINITE, result) == SendOutcome::Failed)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return result;
}

extern "C" LRESULT WINAPI SendMessageTimeoutA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT fuFlags,
                                              UINT uTimeout, PDWORD_PTR lpdwResult) {
    if (hWnd == HWND_BROADCAST) {
        for (HWND target : BroadcastTargets())
            SendMessageTimeoutA(target, Msg, wParam, lParam, fuFlags, uTimeout, nullptr);
        if (lpdwResult) *lpdwResult = 0;
        return TRUE;
    }
    DWORD threadId = ThreadOfWindow(hWnd);
    if (!threadId) return 0;
    LRESULT result = 0;
    if (threadId == GetCurrentThreadId()) {
        result = DeliverMessage(hWnd, Msg, wParam, lParam);
    } else {
        DWORD timeout = (fuFlags & SMTO_NOTIMEOUTIFNOTHUNG) ? INFINITE : uTimeout;
        switch (SendAcross(threadId, hWnd, Msg, wParam, lParam, fuFlags, timeout, result)) {
        case SendOutcome::Replied:
            break;
        case SendOutcome::TimedOut:
            SetLastError(ERROR_TIMEOUT);
            return 0;
        case SendOutcome::Failed:
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
    }
    if (lpdwResult) *lpdwResult = static_cast<DWORD_PTR>(result);
    return TRUE;
}

extern "C" BOOL WINAPI SendNotifyMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (hWnd == HWND_BROADCAST) {
        for (HWND target : BroadcastTargets()) SendNotifyMessageA(target, Msg, wParam, lParam);
        return TRUE;
    }
    DWORD threadId = ThreadOfWindow(hWnd);
    if (!threadId) return FALSE;
    if (threadId == GetCurrentThreadId()) {
        DeliverMessage(hWnd, Msg, wParam, lParam);
        return TRUE;
    }
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hWnd;
    sent->message = Msg;
    sent->wParam = wParam;
    sent->lParam = lParam;
    if (!QueueSend(threadId, sent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL WINAPI SendMessageCallbackA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam,
                                            SENDASYNCPROC lpResultCallBack, ULONG_PTR dwData) {
    if (!lpResultCallBack) return SendNotifyMessageA(hWnd, Msg, wParam, lParam);
    if (hWnd == HWND_BROADCAST) {
        for (HWND target : BroadcastTargets())
            SendMessageCallbackA(target, Msg, wParam, lParam, lpResultCallBack, dwData);
        return TRUE;
    }
    DWORD threadId = ThreadOfWindow(hWnd);
    if (!threadId) return FALSE;
    if (threadId == GetCurrentThreadId()) {
        LRESULT result = DeliverMessage(hWnd, Msg, wParam, lParam);
        lpResultCallBack(hWnd, Msg, dwData, result);
        return TRUE;
    }
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hWnd;
    sent->message = Msg;
    sent->wParam = wParam;
    sent->lParam = lParam;
    sent->sender = CurrentQueue();
    sent->callback = lpResultCallBack;
    sent->callbackData = dwData;
    if (!QueueSend(threadId, sent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}
