// GetMessage, PeekMessage, WaitMessage, MsgWaitForMultipleObjects and the
// queue status: the order in which a thread's messages come out.
//
// Each look at the queue first answers the messages other threads sent,
// then takes, in this order: posted messages, input messages, WM_QUIT (once
// the thread asked to quit), WM_PAINT for a window of the thread that needs
// painting (parents before children), and WM_TIMER for a timer that is due.
#include "ThreadQueue.h"

#include <platform/user/DisplayBackend.h>

#include <algorithm>

namespace platform::user {
namespace {

struct Filter {
    HWND hwnd = nullptr;
    UINT first = 0;
    UINT last = 0;
    DWORD types = QS_ALLINPUT;  // PM_QS_* restriction

    bool Range(UINT message) const { return (first == 0 && last == 0) || (message >= first && message <= last); }
    bool Window(HWND target) const {
        if (!hwnd) return true;
        if (hwnd == reinterpret_cast<HWND>(-1)) return target == nullptr;
        return target == hwnd;
    }
    bool Matches(const MSG& m) const { return Window(m.hwnd) && Range(m.message); }
};

DWORD InputBit(UINT message) {
    if (message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE) return QS_MOUSEMOVE;
    if ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
        (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK))
        return QS_MOUSEBUTTON;
    return QS_KEY;
}

bool TakeFrom(std::deque<MSG>& list, const Filter& filter, bool remove, MSG& out) {
    auto it = std::find_if(list.begin(), list.end(), [&](const MSG& m) { return filter.Matches(m); });
    if (it == list.end()) return false;
    out = *it;
    if (remove) list.erase(it);
    return true;
}

// A WM_PAINT for the first window of the thread that needs painting.
bool TakePaint(ThreadQueue& queue, const Filter& filter, bool remove, MSG& out) {
    if (!filter.Range(WM_PAINT)) return false;
    auto lock = LockUser();
    for (HWND hwnd : AllWindows(queue.ThreadId())) {
        WindowPtr w = PeekWindowObject(hwnd);
        if (!w || !NeedsPaint(*w) || !IsReallyVisible(*w) || !filter.Window(hwnd)) continue;
        out = MSG{};
        out.hwnd = hwnd;
        out.message = WM_PAINT;
        if (remove) w->internalPaint = false;
        return true;
    }
    return false;
}

// One look at the queue.  `remove` takes the message out.
bool FindMessage(ThreadQueue& queue, const Filter& filter, bool remove, MSG& out) {
    if (filter.types & QS_SENDMESSAGE) ProcessIncomingSends();
    {
        auto waits = kernel::LockWaits();
        queue.wakeBits &= kQsReply;
        if ((filter.types & QS_POSTMESSAGE) && TakeFrom(queue.posted, filter, remove, out)) return true;
        if ((filter.types & QS_INPUT) && TakeFrom(queue.input, filter, remove, out)) return true;
        if (queue.quit && (filter.types & QS_POSTMESSAGE)) {
            out = MSG{};
            out.message = WM_QUIT;
            out.wParam = static_cast<WPARAM>(queue.quitCode);
            out.time = GetTickCount();
            if (remove) queue.quit = false;
            return true;
        }
    }
    if ((filter.types & QS_PAINT) && TakePaint(queue, filter, remove, out)) {
        out.time = GetTickCount();
        return true;
    }
    if ((filter.types & QS_TIMER) && filter.Range(WM_TIMER)) {
        const bool any = filter.hwnd == nullptr;
        HWND only = filter.hwnd == reinterpret_cast<HWND>(-1) ? nullptr : filter.hwnd;
        if (TakeDueTimer(queue, only, any, out, remove)) return true;
    }
    return false;
}

// Finishes a retrieved message: the thread's current message and the
// WH_GETMESSAGE hook (which may change it).
void Retrieved(ThreadQueue& queue, MSG& msg, bool remove) {
    if (msg.time == 0) msg.time = GetTickCount();
    queue.current = msg;
    if (HooksInstalled(WH_GETMESSAGE))
        CallHookChain(WH_GETMESSAGE, HC_ACTION, remove ? PM_REMOVE : PM_NOREMOVE, reinterpret_cast<LPARAM>(&msg));
}

bool ValidFilterWindow(HWND hwnd) {
    if (!hwnd || hwnd == reinterpret_cast<HWND>(-1)) return true;
    return GetWindowObject(hwnd) != nullptr;
}

// The QS_ bits of what the queue holds now.
DWORD StatusBits(ThreadQueue& queue) {
    DWORD bits = 0;
    {
        auto waits = kernel::LockWaits();
        if (!queue.sent.empty()) bits |= QS_SENDMESSAGE;
        if (!queue.posted.empty() || queue.quit) bits |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
        for (const MSG& m : queue.input) bits |= InputBit(m.message);
    }
    if (TimeToNextTimer(queue) == 0) bits |= QS_TIMER;
    auto lock = LockUser();
    for (HWND hwnd : AllWindows(queue.ThreadId())) {
        WindowPtr w = PeekWindowObject(hwnd);
        if (w && NeedsPaint(*w) && IsReallyVisible(*w)) {
            bits |= QS_PAINT;
            break;
        }
    }
    return bits;
}

}  // namespace
}  // namespace platform::user

using namespace platform::user;

extern "C" BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    if (!lpMsg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (!ValidFilterWindow(hWnd)) return -1;
    auto queue = CurrentQueue();
    Filter filter{hWnd, wMsgFilterMin, wMsgFilterMax, QS_ALLINPUT};
    for (;;) {
        MSG msg{};
        if (FindMessage(*queue, filter, true, msg)) {
            Retrieved(*queue, msg, true);
            *lpMsg = msg;
            return msg.message == WM_QUIT ? FALSE : TRUE;
        }
        WaitForQueue(*queue, QS_ALLINPUT, TimeToNextTimer(*queue));
    }
}

extern "C" BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                                    UINT wRemoveMsg) {
    if (!lpMsg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!ValidFilterWindow(hWnd)) return FALSE;
    auto queue = CurrentQueue();
    DWORD types = HIWORD(wRemoveMsg);
    // Sent messages are always answered; PM_QS_ bits only narrow what is returned.
    Filter filter{hWnd, wMsgFilterMin, wMsgFilterMax, types ? (types | QS_SENDMESSAGE) : QS_ALLINPUT};
    DisplayBackend& backend = Backend();
    if (backend.HasNativeEvents() && backend.EventThread() == GetCurrentThreadId()) backend.PumpEvents(0);
    const bool remove = (wRemoveMsg & PM_REMOVE) != 0;
    MSG msg{};
    if (!FindMessage(*queue, filter, remove, msg)) return FALSE;
    Retrieved(*queue, msg, remove);
    *lpMsg = msg;
    return TRUE;
}

extern "C" BOOL WINAPI WaitMessage(void) {
    auto queue = CurrentQueue();
    ProcessIncomingSends();
    for (;;) {
        DWORD timer = TimeToNextTimer(*queue);
        if (timer == 0) return TRUE;
        if (WaitForQueue(*queue, QS_ALLINPUT, timer)) {
            ProcessIncomingSends();
            return TRUE;
        }
    }
}

extern "C" DWORD WINAPI MsgWaitForMultipleObjectsEx(DWORD nCount, const HANDLE* pHandles, DWORD dwMilliseconds,
                                                    DWORD dwWakeMask, DWORD dwFlags) {
    if (nCount > MAXIMUM_WAIT_OBJECTS - 1 || (nCount && !pHandles) ||
        (dwFlags & ~(MWMO_WAITALL | MWMO_ALERTABLE | MWMO_INPUTAVAILABLE))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    auto queue = CurrentQueue();
    std::vector<std::shared_ptr<platform::kernel::WaitableObject>> objects;
    for (DWORD i = 0; i < nCount; ++i) {
        auto object = platform::kernel::LookupWaitable(pHandles[i]);
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(std::move(object));
    }
    const bool alertable = (dwFlags & MWMO_ALERTABLE) != 0;
    if (dwFlags & MWMO_WAITALL) {
        // All the objects first, then input: the wait ends with both.
        if (nCount) {
            DWORD r = platform::kernel::WaitForObjects(objects, true, dwMilliseconds, alertable);
            if (r != WAIT_OBJECT_0) return r;
        }
        return WaitForQueue(*queue, dwWakeMask, dwMilliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
    }
    if ((dwFlags & MWMO_INPUTAVAILABLE) && (StatusBits(*queue) & dwWakeMask)) return WAIT_OBJECT_0 + nCount;
    if ((dwWakeMask & QS_TIMER) && TimeToNextTimer(*queue) == 0) return WAIT_OBJECT_0 + nCount;
    objects.push_back(queue);
    DisplayBackend& backend = Backend();
    const bool pump = backend.HasNativeEvents() && backend.EventThread() == GetCurrentThreadId();
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        {
            auto waits = platform::kernel::LockWaits();
            queue->wakeMask = dwWakeMask;
        }
        DWORD left = INFINITE;
        if (dwMilliseconds != INFINITE) {
            ULONGLONG spent = GetTickCount64() - start;
            left = spent >= dwMilliseconds ? 0 : static_cast<DWORD>(dwMilliseconds - spent);
        }
        DWORD slice = left;
        if (dwWakeMask & QS_TIMER) slice = std::min(slice, TimeToNextTimer(*queue));
        if (pump) slice = std::min<DWORD>(slice, 10);
        DWORD r = platform::kernel::WaitForObjects(objects, false, slice, alertable);
        if (r != WAIT_TIMEOUT) return r;
        if ((dwWakeMask & QS_TIMER) && TimeToNextTimer(*queue) == 0) return WAIT_OBJECT_0 + nCount;
        if (pump && backend.PumpEvents(0)) {
            auto waits = platform::kernel::LockWaits();
            if (queue->wakeBits & dwWakeMask) return WAIT_OBJECT_0 + nCount;
        }
        if (left != INFINITE && GetTickCount64() - start >= dwMilliseconds) return WAIT_TIMEOUT;
    }
}

extern "C" DWORD WINAPI MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll,
                                                  DWORD dwMilliseconds, DWORD dwWakeMask) {
    return MsgWaitForMultipleObjectsEx(nCount, pHandles, dwMilliseconds, dwWakeMask,
                                       fWaitAll ? MWMO_WAITALL : 0);
}

extern "C" DWORD WINAPI GetQueueStatus(UINT flags) {
    auto queue = CurrentQueue();
    DWORD status = StatusBits(*queue) & flags;
    DWORD added = 0;
    {
        auto waits = platform::kernel::LockWaits();
        added = queue->wakeBits & flags & 0xFFFF;
        queue->wakeBits &= ~added;
    }
    return MAKELONG(added & status, status);
}

extern "C" BOOL WINAPI GetInputState(void) {
    return (StatusBits(*CurrentQueue()) & (QS_KEY | QS_MOUSEBUTTON)) ? TRUE : FALSE;
}

extern "C" LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) {
    if (!lpMsg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(lpMsg->lParam);
        proc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, GetTickCount());
        return 0;
    }
    if (!lpMsg->hwnd) return 0;
    WNDPROC proc = nullptr;
    {
        WindowPtr w = GetWindowObject(lpMsg->hwnd);
        if (!w) return 0;
        if (w->threadId != GetCurrentThreadId()) {
            SetLastError(ERROR_MESSAGE_SYNC_ONLY);
            return 0;
        }
        proc = w->proc;
    }
    return CallProc(proc, lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}
