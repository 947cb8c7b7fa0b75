// The threads' message queues: finding them, waking them, waiting on them,
// and answering the messages other threads send.
#include "ThreadQueue.h"

#include <platform/user/DisplayBackend.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <map>

namespace platform::user {
namespace {

struct QueueTable {
    std::mutex lock;
    std::map<DWORD, std::shared_ptr<ThreadQueue>> queues;
};

QueueTable& Queues() {
    static auto* table = new QueueTable;
    return *table;
}

// Ends the thread's queue when the thread ends: senders waiting for it get
// 0, its windows are destroyed, its queue is forgotten.
struct QueueOwner {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueOwner() {
        if (!queue) return;
        // A thread's windows go with it; the main thread's stay until the
        // process ends (its statics may already be on their way out).
        if (static_cast<pid_t>(syscall(SYS_gettid)) != getpid())
        for (HWND hwnd : AllWindows(queue->ThreadId())) {
            WindowPtr w = PeekWindowObject(hwnd);
            if (w && (!w->IsChildStyle() || IsDesktop(w->parent))) DestroyWindow(hwnd);
        }
        std::deque<std::shared_ptr<SentMessage>> orphans;
        {
            auto waits = kernel::LockWaits();
            queue->dead = true;
            orphans.swap(queue->sent);
            for (auto& sent : orphans) {
                sent->replied = true;
                sent->result = 0;
                if (sent->sender) sent->sender->Arrive(kQsReply);
            }
        }
        std::lock_guard<std::mutex> guard(Queues().lock);
        Queues().queues.erase(queue->ThreadId());
    }
};

thread_local QueueOwner t_queue;

}  // namespace

void ThreadQueue::Arrive(DWORD bits) {
    wakeBits |= bits;
    SignalWaiters();
    if ((wakeBits & wakeMask) != 0) {
        DisplayBackend& backend = Backend();
        if (backend.HasNativeEvents() && backend.EventThread() == threadId_) backend.Wake();
    }
}

std::shared_ptr<ThreadQueue> CurrentQueue() {
    if (!t_queue.queue) {
        auto queue = std::make_shared<ThreadQueue>(GetCurrentThreadId());
        {
            std::lock_guard<std::mutex> guard(Queues().lock);
            Queues().queues[queue->ThreadId()] = queue;
        }
        t_queue.queue = std::move(queue);
    }
    return t_queue.queue;
}

std::shared_ptr<ThreadQueue> QueueOf(DWORD threadId) {
    if (threadId == GetCurrentThreadId()) return CurrentQueue();
    std::lock_guard<std::mutex> guard(Queues().lock);
    auto it = Queues().queues.find(threadId);
    return it == Queues().queues.end() ? nullptr : it->second;
}

bool WaitForQueue(ThreadQueue& queue, DWORD mask, DWORD milliseconds) {
    DisplayBackend& backend = Backend();
    const bool pump = backend.HasNativeEvents() && backend.EventThread() == queue.ThreadId();
    const ULONGLONG start = GetTickCount64();
    std::shared_ptr<kernel::WaitableObject> self = QueueOf(queue.ThreadId());
    for (;;) {
        {
            auto waits = kernel::LockWaits();
            if ((queue.wakeBits & mask) != 0) return true;
            queue.wakeMask = mask;
        }
        DWORD left = INFINITE;
        if (milliseconds != INFINITE) {
            ULONGLONG spent = GetTickCount64() - start;
            if (spent >= milliseconds) return false;
            left = static_cast<DWORD>(milliseconds - spent);
        }
        if (pump) {
            // The backend's thread waits on its native events in short
            // slices; Wake() cuts a slice short when the queue is signalled.
            backend.PumpEvents(std::min<DWORD>(left, 10));
            auto waits = kernel::LockWaits();
            if ((queue.wakeBits & mask) != 0) return true;
            continue;
        }
        std::shared_ptr<kernel::WaitableObject> objects[] = {self};
        DWORD r = kernel::WaitForObjects(objects, false, left, false);
        if (r == WAIT_TIMEOUT && milliseconds != INFINITE) {
            auto waits = kernel::LockWaits();
            return (queue.wakeBits & mask) != 0;
        }
    }
}

void WakeThread(DWORD threadId) {
    auto queue = QueueOf(threadId);
    if (!queue) return;
    auto waits = kernel::LockWaits();
    queue->Arrive(QS_PAINT);
}

void QueueInputMessage(const MSG& msg) {
    DWORD threadId = GetCurrentThreadId();
    if (msg.hwnd) {
        WindowPtr w = PeekWindowObject(msg.hwnd);
        if (!w) return;
        threadId = w->threadId;
    }
    auto queue = QueueOf(threadId);
    if (!queue) return;
    DWORD bit = QS_KEY;
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
        bit = msg.message == WM_MOUSEMOVE ? QS_MOUSEMOVE : QS_MOUSEBUTTON;
    else if (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCXBUTTONDBLCLK)
        bit = msg.message == WM_NCMOUSEMOVE ? QS_MOUSEMOVE : QS_MOUSEBUTTON;
    auto waits = kernel::LockWaits();
    if (queue->dead) return;
    queue->input.push_back(msg);
    queue->Arrive(bit);
}

const MSG& CurrentMessage() { return CurrentQueue()->current; }

// Answers one sent message: runs the window procedure and hands the result
// back to the sender (or queues its callback).
static void Receive(ThreadQueue& queue, const std::shared_ptr<SentMessage>& sent) {
    queue.receiving.push_back(sent);
    LRESULT result = DeliverMessage(sent->hwnd, sent->message, sent->wParam, sent->lParam);
    queue.receiving.pop_back();
    auto waits = kernel::LockWaits();
    if (sent->replied) return;  // ReplyMessage answered already
    sent->result = result;
    sent->replied = true;
    if (sent->sender && !sent->abandoned) {
        if (sent->callback) sent->sender->callbacks.push_back(sent);
        sent->sender->Arrive(sent->callback ? QS_SENDMESSAGE : kQsReply);
    }
}

// Runs the callbacks of SendMessageCallback whose answers have come back.
static void RunCallbacks(ThreadQueue& queue) {
    for (;;) {
        std::shared_ptr<SentMessage> done;
        {
            auto waits = kernel::LockWaits();
            if (queue.callbacks.empty()) return;
            done = queue.callbacks.front();
            queue.callbacks.pop_front();
        }
        done->callback(done->hwnd, done->message, done->callbackData, done->result);
    }
}

void ProcessIncomingSends() {
    auto queue = CurrentQueue();
    for (;;) {
        std::shared_ptr<SentMessage> sent;
        {
            auto waits = kernel::LockWaits();
            queue->wakeBits &= ~QS_SENDMESSAGE;
            if (queue->sent.empty()) break;
            sent = queue->sent.front();
            queue->sent.pop_front();
        }
        Receive(*queue, sent);
    }
    RunCallbacks(*queue);
}

}  // namespace platform::user

using namespace platform::user;

extern "C" BOOL WINAPI InSendMessage(void) {
    auto queue = CurrentQueue();
    return queue->receiving.empty() ? FALSE : TRUE;
}

extern "C" DWORD WINAPI InSendMessageEx(LPVOID) {
    auto queue = CurrentQueue();
    if (queue->receiving.empty()) return ISMEX_NOSEND;
    const SentMessage& sent = *queue->receiving.back();
    DWORD kind = !sent.sender ? ISMEX_NOTIFY : sent.callback ? ISMEX_CALLBACK : ISMEX_SEND;
    auto waits = platform::kernel::LockWaits();
    if (sent.replied) kind |= ISMEX_REPLIED;
    return kind;
}

extern "C" BOOL WINAPI ReplyMessage(LRESULT lResult) {
    auto queue = CurrentQueue();
    if (queue->receiving.empty()) return FALSE;
    const auto& sent = queue->receiving.back();
    auto waits = platform::kernel::LockWaits();
    if (sent->replied || !sent->sender) return FALSE;
    sent->result = lResult;
    sent->replied = true;
    if (!sent->abandoned) {
        if (sent->callback) sent->sender->callbacks.push_back(sent);
        sent->sender->Arrive(sent->callback ? QS_SENDMESSAGE : kQsReply);
    }
    return TRUE;
}

extern "C" DWORD WINAPI GetMessagePos(void) {
    const MSG& m = CurrentMessage();
    return static_cast<DWORD>(MAKELONG(static_cast<SHORT>(m.pt.x), static_cast<SHORT>(m.pt.y)));
}

extern "C" LONG WINAPI GetMessageTime(void) { return static_cast<LONG>(CurrentMessage().time); }

extern "C" LPARAM WINAPI GetMessageExtraInfo(void) { return 0; }
