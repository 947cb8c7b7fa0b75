// The kernel object of a thread and the calling thread's own record
// (internal to the kernel library).
#pragma once
#include <platform/kernel/Waitable.h>
#include <winbase.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <vector>

namespace platform::kernel {

class MutexObject;

// One per thread the layer has seen: threads made by CreateThread and any
// other thread that uses a thread function, a wait or a mutex.  Signalled
// once the thread has ended.  Members marked "wait lock" are guarded by it.
class ThreadObject final : public WaitableObject, public std::enable_shared_from_this<ThreadObject> {
public:
    explicit ThreadObject(DWORD id) : id_(id) {}

    DWORD Id() const { return id_; }

    bool IsSignalledFor(const ThreadObject&) const override { return ended; }
    bool Acquire(ThreadObject&) override { return false; }

    // Marks the thread ended with `code`: abandons the mutexes it still owns
    // and completes the waits for it.  Runs on the ending thread.
    void End(DWORD code);

    bool ended = false;                                    // wait lock
    DWORD exitCode = STILL_ACTIVE;                         // wait lock
    DWORD suspendCount = 0;                                // wait lock
    std::condition_variable resumed;                       // with the wait lock
    std::vector<std::shared_ptr<MutexObject>> ownedMutexes;  // wait lock
    Waiter* currentWait = nullptr;                         // wait lock

    std::atomic<bool> stopRequested{false};
    std::atomic<int> priority{THREAD_PRIORITY_NORMAL};
    // Set by ExitThread: the code the thread ends with.
    DWORD exitCodeOnEnd = 0;
    // A handle that closes itself when the thread ends (_beginthread).
    std::atomic<HANDLE> selfClosingHandle{nullptr};

private:
    const DWORD id_;
};

// The calling thread's object, made on first use for threads the layer did
// not start.
ThreadObject& CurrentThread();
std::shared_ptr<ThreadObject> CurrentThreadShared();

// The thread a handle names (GetCurrentThread() included), or null.
std::shared_ptr<ThreadObject> LookupThread(HANDLE handle);

// Ends the alertable wait `thread` is in, if any, with WAIT_IO_COMPLETION.
// Call with the wait lock held.
void InterruptAlertableWait(ThreadObject& thread);

// Starts a thread as CreateThread does and returns its object; null with the
// last error set on failure.
std::shared_ptr<ThreadObject> StartThread(SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                                          bool suspended);

}  // namespace platform::kernel
