// Threads: creation (also suspended), exit codes, suspend counts, ids,
// priorities and the cooperative stop request that replaces TerminateThread.
#include "MutexObject.h"
#include "ThreadObject.h"

#include <platform/thread_cancel.h>

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

namespace platform::kernel {
namespace {

// Runs Windows-style threads on detached pthreads, each represented by a shared ThreadObject.
// StartThread passes the object to ThreadMain, which stores it in the new thread's own slot, waits
// until the suspend count is zero and runs the start routine. When the slot is destroyed at thread
// exit, End publishes the exit code and completes the waits. Suspend counts, the ended flag and
// the exit code are used under the wait lock, except while a new object is still private to
// StartThread.
HANDLE CurrentThreadPseudoHandle() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2)); }

// Thread ids are multiples of 4, as on Windows, and never 0.
DWORD NewThreadId() {
    static std::atomic<DWORD> last{0};
    DWORD id;
    // fetch_add yields the old value, so the first id is 4. When the 32-bit counter wraps, the sum
    // is 0 once and the loop draws again.
    do id = last.fetch_add(4) + 4;
    while (id == 0);
    return id;
}

thread_local DWORD currentId = 0;

// Keeps the calling thread's object for as long as the thread runs and ends
// it when the thread goes, whether its function returned, it called
// ExitThread, or it was a thread the layer did not start.
struct CurrentThreadSlot {
    std::shared_ptr<ThreadObject> object;
    ~CurrentThreadSlot() {
        if (object) object->End(object->exitCodeOnEnd);
    }
};
thread_local CurrentThreadSlot currentSlot;

DWORD CurrentId() {
    if (currentId == 0) currentId = NewThreadId();
    return currentId;
}

struct StartInfo {
    std::shared_ptr<ThreadObject> thread;
    LPTHREAD_START_ROUTINE start;
    LPVOID parameter;
};

extern "C" void* ThreadMain(void* arg) {
    std::unique_ptr<StartInfo> info(static_cast<StartInfo*>(arg));
    currentId = info->thread->Id();
    // The slot takes over the reference, so the object lives as long as the thread runs even if
    // its handles are closed.
    currentSlot.object = std::move(info->thread);
    ThreadObject& self = *currentSlot.object;
    {
        auto lock = LockWaits();
        // A thread created suspended is a real pthread parked here. The predicate is tested under
        // the lock, so a resume that came before this wait is not lost.
        self.resumed.wait(lock, [&] { return self.suspendCount == 0; });
    }
    // ExitThread unwinds past this assignment, so the code it stored stands.
    self.exitCodeOnEnd = info->start(info->parameter);
    return nullptr;
}

// Only the named levels pass; a number between two of them, such as 3, is refused.
bool ValidPriority(int priority) {
    switch (priority) {
    case THREAD_PRIORITY_IDLE:
    case THREAD_PRIORITY_LOWEST:
    case THREAD_PRIORITY_BELOW_NORMAL:
    case THREAD_PRIORITY_NORMAL:
    case THREAD_PRIORITY_ABOVE_NORMAL:
    case THREAD_PRIORITY_HIGHEST:
    case THREAD_PRIORITY_TIME_CRITICAL: return true;
    default: return false;
    }
}

}  // namespace

DWORD ThreadIdOf(const ThreadObject& thread) { return thread.Id(); }

void ThreadObject::End(DWORD code) {
    HANDLE selfClosing = nullptr;
    {
        auto lock = LockWaits();
        if (ended) return;
        // Done in the same lock scope as setting the ended flag, so no holder of the lock sees an
        // ended thread that still lists owned mutexes.
        for (auto& mutex : ownedMutexes) mutex->Abandon();
        ownedMutexes.clear();
        ended = true;
        exitCode = code;
        SignalWaiters();
        // The exchange takes the handle out, so it is removed at most once, and only after the
        // lock is released.
        selfClosing = selfClosingHandle.exchange(nullptr);
    }
    if (selfClosing) RemoveHandle(selfClosing);
}

ThreadObject& CurrentThread() { return *CurrentThreadShared(); }

std::shared_ptr<ThreadObject> CurrentThreadShared() {
    // A thread not started here gets its object on first use, under the same id GetCurrentThreadId
    // may already have reported.
    if (!currentSlot.object) currentSlot.object = std::make_shared<ThreadObject>(CurrentId());
    return currentSlot.object;
}

std::shared_ptr<ThreadObject> LookupThread(HANDLE handle) {
    if (handle == CurrentThreadPseudoHandle()) return CurrentThreadShared();
    return LookupHandleAs<ThreadObject>(handle);
}

std::shared_ptr<ThreadObject> StartThread(SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                                          bool suspended) {
    if (!start) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto thread = std::make_shared<ThreadObject>(NewThreadId());
    // No lock is needed yet, because no other thread can reach the object before pthread_create.
    thread->suspendCount = suspended ? 1 : 0;

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    if (stackSize != 0) {
        // Round up to whole pages and to the smallest stack the system allows.
        size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        // With 4096-byte pages and a minimum below the request, 20000 becomes (20000 + 4095) /
        // 4096 = 5 pages, or 20480 bytes. A size too close to SIZE_MAX skips the rounding, which
        // would wrap.
        size_t size = std::max<size_t>(stackSize, PTHREAD_STACK_MIN);
        if (size <= SIZE_MAX - page) size = (size + page - 1) / page * page;
        if (pthread_attr_setstacksize(&attr, size) != 0) {
            pthread_attr_destroy(&attr);
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    }
    // Ownership passes through the void pointer: ThreadMain frees this once the thread starts, and
    // the error path below frees it otherwise.
    auto* info = new StartInfo{thread, start, parameter};
    pthread_t id;
    int err = pthread_create(&id, &attr, ThreadMain, info);
    pthread_attr_destroy(&attr);
    if (err != 0) {
        delete info;
        SetLastError(err == EAGAIN ? ERROR_NOT_ENOUGH_MEMORY : ErrorFromErrno(err));
        return nullptr;
    }
    return thread;
}

}  // namespace platform::kernel

using namespace platform::kernel;

extern "C" HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T dwStackSize, LPTHREAD_START_ROUTINE lpStartAddress,
                                      LPVOID lpParameter, DWORD dwCreationFlags, LPDWORD lpThreadId) {
    auto thread = StartThread(dwStackSize, lpStartAddress, lpParameter, (dwCreationFlags & CREATE_SUSPENDED) != 0);
    if (!thread) return nullptr;
    // The new thread may already have run or ended by now; the shared pointer keeps the object
    // valid for the id and the handle.
    if (lpThreadId) *lpThreadId = thread->Id();
    return InsertHandle(thread);
}

extern "C" void WINAPI ExitThread(DWORD dwExitCode) {
    CurrentThread().exitCodeOnEnd = dwExitCode;
    // Unwinds the thread's stack, running its destructors; the thread's slot
    // then ends its object with the code.
    pthread_exit(nullptr);
}

extern "C" BOOL WINAPI TerminateThread(HANDLE hThread, DWORD) {
    // The call fails either way; the lookup only decides which error the caller sees.
    SetLastError(LookupThread(hThread) ? ERROR_NOT_SUPPORTED : ERROR_INVALID_HANDLE);
    return FALSE;
}

extern "C" BOOL WINAPI GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) {
    auto thread = LookupThread(hThread);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!lpExitCode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // One lock covers both fields, so the flag and the code belong together. A thread that ended
    // with STILL_ACTIVE as its code looks as if it were running.
    auto lock = LockWaits();
    *lpExitCode = thread->ended ? thread->exitCode : STILL_ACTIVE;
    return TRUE;
}

extern "C" DWORD WINAPI ResumeThread(HANDLE hThread) {
    auto thread = LookupThread(hThread);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return static_cast<DWORD>(-1);
    }
    auto lock = LockWaits();
    DWORD previous = thread->suspendCount;
    // Going from 2 to 1 leaves the thread parked, and only 1 to 0 wakes it. A count of 0 stays 0,
    // so extra resumes cannot underflow it.
    if (previous > 0 && --thread->suspendCount == 0) thread->resumed.notify_all();
    return previous;
}

extern "C" DWORD WINAPI SuspendThread(HANDLE hThread) {
    auto thread = LookupThread(hThread);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return static_cast<DWORD>(-1);
    }
    bool self = thread.get() == &CurrentThread();
    auto lock = LockWaits();
    // Another thread's count may be raised only while it is above zero, when that thread is
    // already held at a wait on its count.
    if (!self && thread->suspendCount == 0) {
        // A running thread cannot be stopped from outside at an arbitrary
        // point on this system.
        SetLastError(ERROR_NOT_SUPPORTED);
        return static_cast<DWORD>(-1);
    }
    if (thread->suspendCount >= MAXIMUM_SUSPEND_COUNT) {
        SetLastError(ERROR_SIGNAL_REFRESH);
        return static_cast<DWORD>(-1);
    }
    DWORD previous = thread->suspendCount++;
    // Waiting releases the lock, which lets another thread resume this one. The count from before
    // the suspension is returned only after that.
    if (self) thread->resumed.wait(lock, [&] { return thread->suspendCount == 0; });
    return previous;
}

// This must stay the same value as CurrentThreadPseudoHandle, which LookupThread compares against.
extern "C" HANDLE WINAPI GetCurrentThread() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2)); }

extern "C" DWORD WINAPI GetCurrentThreadId() { return CurrentId(); }

extern "C" DWORD WINAPI GetThreadId(HANDLE Thread) {
    auto thread = LookupThread(Thread);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return thread->Id();
}

extern "C" BOOL WINAPI SetThreadPriority(HANDLE hThread, int nPriority) {
    auto thread = LookupThread(hThread);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (nPriority == THREAD_MODE_BACKGROUND_BEGIN || nPriority == THREAD_MODE_BACKGROUND_END) {
        // Background mode applies to the calling thread only.
        if (thread.get() != &CurrentThread()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // Accepted without touching the stored priority, so GetThreadPriority still reports the
        // earlier level.
        return TRUE;
    }
    if (!ValidPriority(nPriority)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    thread->priority = nPriority;
    return TRUE;
}

extern "C" int WINAPI GetThreadPriority(HANDLE hThread) {
    auto thread = LookupThread(hThread);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return THREAD_PRIORITY_ERROR_RETURN;
    }
    return thread->priority;
}

extern "C" BOOL PlatformRequestThreadStop(HANDLE hThread) {
    auto thread = LookupThread(hThread);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    auto lock = LockWaits();
    // The flag is set before the wait is interrupted, so the woken thread finds it when it checks.
    // InterruptAlertableWait needs the wait lock held.
    thread->stopRequested = true;
    InterruptAlertableWait(*thread);
    return TRUE;
}

extern "C" BOOL PlatformThreadStopRequested() { return CurrentThread().stopRequested.load() ? TRUE : FALSE; }
