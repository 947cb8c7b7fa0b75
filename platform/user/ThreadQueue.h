// The message queue of one thread.
//
// A queue holds the messages sent to the thread's windows by other threads
// (answered when the thread next reads its queue), the posted messages,
// the input messages, the quit request and the thread's timers.  All of it
// is guarded by the kernel's wait lock, so that MsgWaitForMultipleObjects
// can wait for the queue together with kernel objects: the queue is
// signalled while `wakeBits` (what arrived since the thread last looked)
// meets the mask its waiter asked for.
#pragma once
#include <platform/kernel/Waitable.h>
#include <platform/user/WindowObject.h>

#include <deque>
#include <memory>
#include <vector>

namespace platform::user {

class ThreadQueue;

// A message sent to a window of another thread.
struct SentMessage {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::shared_ptr<ThreadQueue> sender;  // null for SendNotifyMessage
    SENDASYNCPROC callback = nullptr;     // SendMessageCallback
    ULONG_PTR callbackData = 0;
    LRESULT result = 0;
    bool replied = false;   // the receiver answered (or gave up on it)
    bool abandoned = false; // the sender stopped waiting (timeout)
};

// Wake bits beyond the documented QS_ bits.
constexpr DWORD kQsReply = 0x00010000;     // a reply to one of our sends arrived

struct TimerEntry {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT interval = 0;
    TIMERPROC proc = nullptr;
    ULONGLONG due = 0;       // GetTickCount64 time of the next WM_TIMER
};

class ThreadQueue final : public kernel::WaitableObject {
public:
    explicit ThreadQueue(DWORD threadId) : threadId_(threadId) {}

    DWORD ThreadId() const { return threadId_; }

    // --- under the wait lock
    std::deque<std::shared_ptr<SentMessage>> sent;      // waiting to be received
    std::deque<std::shared_ptr<SentMessage>> callbacks; // answered SendMessageCallback sends
    std::deque<MSG> posted;
    std::deque<MSG> input;
    std::vector<TimerEntry> timers;
    bool quit = false;
    int quitCode = 0;
    bool dead = false;       // the thread ended
    DWORD wakeBits = 0;      // QS_ bits (and kQsReply) that arrived since the thread last looked
    DWORD wakeMask = 0;      // what the thread's current wait is for
    UINT_PTR nextThreadTimerId = 0x7FF0;  // ids SetTimer hands out for timers without a window

    // Marks `bits` as arrived and wakes the thread if it waits for them
    // (with the wait lock held).
    void Arrive(DWORD bits);

    bool IsSignalledFor(const kernel::ThreadObject&) const override { return (wakeBits & wakeMask) != 0; }
    bool Acquire(kernel::ThreadObject&) override { return false; }

    // --- owned by the thread itself (no lock)
    MSG current{};                                   // what GetMessage/PeekMessage last returned
    std::vector<std::shared_ptr<SentMessage>> receiving;  // sends being answered, innermost last

private:
    DWORD threadId_;
};

// The calling thread's queue, made on first use.
std::shared_ptr<ThreadQueue> CurrentQueue();
// The queue of another thread, or null when it has none (yet) or ended.
std::shared_ptr<ThreadQueue> QueueOf(DWORD threadId);

// Waits until the calling thread's queue has one of `mask` arrived, for at
// most `milliseconds` (INFINITE), pumping the display backend's events when
// this thread is the backend's.  Returns false on timeout.
bool WaitForQueue(ThreadQueue& queue, DWORD mask, DWORD milliseconds);

// Delivers a message to a window of this thread as SendMessage does, with
// the WH_CALLWNDPROC and WH_CALLWNDPROCRET hooks.
LRESULT DeliverMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Timers of the thread: the first WM_TIMER due for the filter (`hwnd` null:
// any window; otherwise that one), or false.  `remove` re-arms the timer.
bool TakeDueTimer(ThreadQueue& queue, HWND hwnd, bool anyWindow, MSG& out, bool remove);
// Milliseconds until the thread's next timer is due (INFINITE without timers).
DWORD TimeToNextTimer(ThreadQueue& queue);
// Drops the timers of a window that is being destroyed.
void KillWindowTimers(HWND hwnd, DWORD threadId);

}  // namespace platform::user
