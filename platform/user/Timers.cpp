// SetTimer and KillTimer.  Timers belong to the queue of the thread that
// set them; WM_TIMER is made when a timer is due and the queue has nothing
// more urgent, so a slow thread gets one WM_TIMER per timer, not a backlog.
#include "ThreadQueue.h"

#include <algorithm>

namespace platform::user {

bool TakeDueTimer(ThreadQueue& queue, HWND hwnd, bool anyWindow, MSG& out, bool remove) {
    const ULONGLONG now = GetTickCount64();
    auto waits = kernel::LockWaits();
    TimerEntry* best = nullptr;
    for (TimerEntry& t : queue.timers) {
        if (!anyWindow && t.hwnd != hwnd) continue;
        if (t.due > now) continue;
        if (!best || t.due < best->due) best = &t;
    }
    if (!best) return false;
    out = MSG{};
    out.hwnd = best->hwnd;
    out.message = WM_TIMER;
    out.wParam = best->id;
    out.lParam = reinterpret_cast<LPARAM>(best->proc);
    out.time = static_cast<DWORD>(now);
    out.pt = queue.current.pt;
    if (remove) best->due = now + best->interval;
    return true;
}

DWORD TimeToNextTimer(ThreadQueue& queue) {
    const ULONGLONG now = GetTickCount64();
    auto waits = kernel::LockWaits();
    ULONGLONG next = ~0ULL;
    for (const TimerEntry& t : queue.timers) next = std::min(next, t.due);
    if (next == ~0ULL) return INFINITE;
    if (next <= now) return 0;
    return static_cast<DWORD>(std::min<ULONGLONG>(next - now, INFINITE - 1));
}

void KillWindowTimers(HWND hwnd, DWORD threadId) {
    auto queue = QueueOf(threadId);
    if (!queue) return;
    auto waits = kernel::LockWaits();
    std::erase_if(queue->timers, [&](const TimerEntry& t) { return t.hwnd == hwnd; });
}

}  // namespace platform::user

using namespace platform::user;

extern "C" UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
    std::shared_ptr<ThreadQueue> queue;
    if (hWnd) {
        WindowPtr w = GetWindowObject(hWnd);
        if (!w) return 0;
        if (w->threadId != GetCurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
    }
    queue = CurrentQueue();
    uElapse = std::clamp<UINT>(uElapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    const ULONGLONG due = GetTickCount64() + uElapse;
    auto waits = platform::kernel::LockWaits();
    if (!hWnd) {
        // A timer without a window: an existing one of that id is replaced,
        // otherwise the layer picks a new id.
        auto existing = std::find_if(queue->timers.begin(), queue->timers.end(),
                                     [&](const TimerEntry& t) { return !t.hwnd && t.id == nIDEvent; });
        if (nIDEvent && existing != queue->timers.end()) {
            existing->interval = uElapse;
            existing->proc = lpTimerFunc;
            existing->due = due;
            queue->Arrive(QS_TIMER);
            return nIDEvent;
        }
        UINT_PTR id = 0;
        do {
            id = ++queue->nextThreadTimerId;
            if (id == 0) id = queue->nextThreadTimerId = 1;
        } while (std::any_of(queue->timers.begin(), queue->timers.end(),
                             [&](const TimerEntry& t) { return !t.hwnd && t.id == id; }));
        queue->timers.push_back(TimerEntry{nullptr, id, uElapse, lpTimerFunc, due});
        queue->Arrive(QS_TIMER);
        return id;
    }
    auto existing = std::find_if(queue->timers.begin(), queue->timers.end(),
                                 [&](const TimerEntry& t) { return t.hwnd == hWnd && t.id == nIDEvent; });
    if (existing != queue->timers.end()) {
        existing->interval = uElapse;
        existing->proc = lpTimerFunc;
        existing->due = due;
    } else {
        queue->timers.push_back(TimerEntry{hWnd, nIDEvent, uElapse, lpTimerFunc, due});
    }
    queue->Arrive(QS_TIMER);
    // With a window, the return value is nonzero on success.
    return nIDEvent ? nIDEvent : 1;
}

extern "C" BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
    if (hWnd && !GetWindowObject(hWnd)) return FALSE;
    auto queue = CurrentQueue();
    auto waits = platform::kernel::LockWaits();
    auto it = std::find_if(queue->timers.begin(), queue->timers.end(),
                           [&](const TimerEntry& t) { return t.hwnd == hWnd && t.id == uIDEvent; });
    if (it == queue->timers.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    queue->timers.erase(it);
    return TRUE;
}
