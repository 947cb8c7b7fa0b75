// Objects a thread can wait for (internal to the platform layer).
//
// Every waitable object's state is guarded by one lock, the wait lock.  A
// thread that waits registers itself with each object it waits for and
// sleeps on its own condition variable.  Whoever makes an object signalled
// calls SignalWaiters() under the lock; that completes, in the order they
// began, the waits the new state satisfies, acquiring the objects on the
// waiting thread's behalf.  So an auto-reset event wakes exactly one waiter,
// a pulse releases exactly the threads waiting at that moment, and a wait for
// all objects takes them all in one step.
//
// Other libraries add waitable objects (a thread's message queue) by
// deriving from WaitableObject: change the state with LockWaits() held and
// call SignalWaiters() when it becomes signalled.
#pragma once
#include <platform/kernel/KernelObject.h>
#include <winbase.h>

#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace platform::kernel {

class ThreadObject;
struct Waiter;

// Takes the wait lock.
PLATFORM_API std::unique_lock<std::mutex> LockWaits();

// The id of the thread a wait belongs to.
PLATFORM_API DWORD ThreadIdOf(const ThreadObject& thread);

class PLATFORM_API WaitableObject : public KernelObject {
public:
    WaitableObject() = default;
    WaitableObject(const WaitableObject&) = delete;
    WaitableObject& operator=(const WaitableObject&) = delete;
    ~WaitableObject() override;

    // Both run with the wait lock held.
    // Whether a wait by `thread` would be satisfied now.
    virtual bool IsSignalledFor(const ThreadObject& thread) const = 0;
    // Takes the object for `thread` (resets an auto-reset event, counts a
    // semaphore down, gives a mutex its owner).  Called only when
    // IsSignalledFor(thread) holds.  Returns true when the object was a
    // mutex abandoned by its previous owner.
    virtual bool Acquire(ThreadObject& thread) = 0;

protected:
    // Completes the waits that the object's new state satisfies.  Call with
    // the wait lock held, after a change that may signal the object.
    void SignalWaiters();

private:
    friend class WaitEngine;
    std::vector<Waiter*> waiters_;
};

// Waits as WaitForMultipleObjectsEx does, for objects already looked up:
// WAIT_OBJECT_0 + n, WAIT_ABANDONED_0 + n, WAIT_TIMEOUT or WAIT_IO_COMPLETION
// (an alertable wait of a thread asked to stop).  With no objects it sleeps
// for the timeout.  The caller checks the count and duplicates.
PLATFORM_API DWORD WaitForObjects(std::span<const std::shared_ptr<WaitableObject>> objects, bool waitAll,
                                  DWORD milliseconds, bool alertable);

// The object a handle names for a wait: a waitable kernel object, the calling
// thread for GetCurrentThread(), the process (never signalled) for
// GetCurrentProcess(); null otherwise.
PLATFORM_API std::shared_ptr<WaitableObject> LookupWaitable(HANDLE handle);

}  // namespace platform::kernel
