// The wait engine: one lock over every waitable object's state, waiters that
// sleep on their own condition variable and are completed by the thread that
// signals an object.
#include "ThreadObject.h"

#include <algorithm>
#include <chrono>

namespace platform::kernel {

// A wait in progress.  Lives on the waiting thread's stack; every member is
// guarded by the wait lock.
struct Waiter {
    ThreadObject* thread = nullptr;
    std::span<const std::shared_ptr<WaitableObject>> objects;
    bool waitAll = false;
    bool alertable = false;
    bool done = false;
    DWORD result = WAIT_TIMEOUT;
    std::condition_variable wake;
};

class WaitEngine {
public:
    // Completes `waiter` if its objects allow it now.
    static bool TrySatisfy(Waiter& waiter) {
        auto& objects = waiter.objects;
        if (waiter.waitAll) {
            for (const auto& object : objects)
                if (!object->IsSignalledFor(*waiter.thread)) return false;
            DWORD firstAbandoned = MAXDWORD;
            for (size_t i = 0; i < objects.size(); ++i)
                if (objects[i]->Acquire(*waiter.thread) && firstAbandoned == MAXDWORD)
                    firstAbandoned = static_cast<DWORD>(i);
            waiter.result = firstAbandoned == MAXDWORD ? WAIT_OBJECT_0 : WAIT_ABANDONED_0 + firstAbandoned;
            return true;
        }
        for (size_t i = 0; i < objects.size(); ++i) {
            if (!objects[i]->IsSignalledFor(*waiter.thread)) continue;
            bool abandoned = objects[i]->Acquire(*waiter.thread);
            waiter.result = static_cast<DWORD>(i) + (abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0);
            return true;
        }
        return false;
    }

    static void Register(Waiter& waiter) {
        for (const auto& object : waiter.objects) object->waiters_.push_back(&waiter);
    }

    static void Unregister(Waiter& waiter) {
        for (const auto& object : waiter.objects) std::erase(object->waiters_, &waiter);
    }

    // Ends a registered wait with `result` and wakes its thread.
    static void Complete(Waiter& waiter, DWORD result) {
        waiter.done = true;
        waiter.result = result;
        Unregister(waiter);
        waiter.wake.notify_one();
    }

    static void Signal(WaitableObject& object) {
        // Completing a wait unregisters it, so walk a copy in arrival order.
        std::vector<Waiter*> waiting = object.waiters_;
        for (Waiter* waiter : waiting) {
            if (waiter->done || !TrySatisfy(*waiter)) continue;
            Complete(*waiter, waiter->result);
        }
    }
};

namespace {
std::mutex& WaitMutex() {
    static std::mutex* mutex = new std::mutex;  // used by thread-exit code during shutdown
    return *mutex;
}
}  // namespace

std::unique_lock<std::mutex> LockWaits() { return std::unique_lock(WaitMutex()); }

WaitableObject::~WaitableObject() = default;

void WaitableObject::SignalWaiters() { WaitEngine::Signal(*this); }

// Called by PlatformRequestThreadStop with the wait lock held.
void InterruptAlertableWait(ThreadObject& thread) {
    Waiter* waiter = thread.currentWait;
    if (waiter && waiter->alertable && !waiter->done) WaitEngine::Complete(*waiter, WAIT_IO_COMPLETION);
}

DWORD WaitForObjects(std::span<const std::shared_ptr<WaitableObject>> objects, bool waitAll, DWORD milliseconds,
                     bool alertable) {
    ThreadObject& self = CurrentThread();
    Waiter waiter;
    waiter.thread = &self;
    waiter.objects = objects;
    waiter.waitAll = waitAll;
    waiter.alertable = alertable;

    auto lock = LockWaits();
    if (alertable && self.stopRequested.load()) return WAIT_IO_COMPLETION;
    if (!objects.empty() && WaitEngine::TrySatisfy(waiter)) return waiter.result;
    if (milliseconds == 0) return WAIT_TIMEOUT;

    WaitEngine::Register(waiter);
    self.currentWait = &waiter;
    if (milliseconds == INFINITE) {
        waiter.wake.wait(lock, [&] { return waiter.done; });
    } else {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        waiter.wake.wait_until(lock, deadline, [&] { return waiter.done; });
    }
    self.currentWait = nullptr;
    if (!waiter.done) {
        WaitEngine::Unregister(waiter);
        return WAIT_TIMEOUT;
    }
    return waiter.result;
}

}  // namespace platform::kernel
