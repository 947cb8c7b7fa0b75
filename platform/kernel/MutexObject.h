// The kernel object of a mutex (internal to the kernel library).
#pragma once
#include "ThreadObject.h"

namespace platform::kernel {

// A recursive mutex owned by a thread.  When its owner ends without
// releasing it, the mutex is abandoned: the next thread to acquire it is told
// so by WAIT_ABANDONED.  Every member is guarded by the wait lock.
class MutexObject final : public WaitableObject, public std::enable_shared_from_this<MutexObject> {
public:
    bool IsSignalledFor(const ThreadObject& thread) const override {
        return owner_ == 0 || owner_ == thread.Id();
    }

    bool Acquire(ThreadObject& thread) override {
        if (owner_ == thread.Id()) {
            ++recursion_;
            return false;
        }
        owner_ = thread.Id();
        recursion_ = 1;
        thread.ownedMutexes.push_back(shared_from_this());
        bool wasAbandoned = abandoned_;
        abandoned_ = false;
        return wasAbandoned;
    }

    // False when `thread` does not own the mutex.
    bool Release(ThreadObject& thread) {
        if (owner_ == 0 || owner_ != thread.Id()) return false;
        if (--recursion_ == 0) {
            owner_ = 0;
            auto self = shared_from_this();
            std::erase(thread.ownedMutexes, self);
            SignalWaiters();
        }
        return true;
    }

    // Called when the owner ends; the owner drops its reference afterwards.
    void Abandon() {
        owner_ = 0;
        recursion_ = 0;
        abandoned_ = true;
        SignalWaiters();
    }

private:
    DWORD owner_ = 0;
    DWORD recursion_ = 0;
    bool abandoned_ = false;
};

}  // namespace platform::kernel
