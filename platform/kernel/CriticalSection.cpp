// Critical sections: recursive locks that spin a while before they sleep.
#include <winbase.h>

#include <mutex>

namespace {

// Makes the lock of a critical section that was zeroed rather than
// initialised, so that such a section still locks instead of crashing.
std::mutex* LockOf(LPCRITICAL_SECTION section) {
    auto* lock = static_cast<std::mutex*>(__atomic_load_n(&section->LockObject, __ATOMIC_ACQUIRE));
    if (lock) return lock;
    auto* fresh = new std::mutex;
    void* expected = nullptr;
    if (__atomic_compare_exchange_n(&section->LockObject, &expected, fresh, false, __ATOMIC_ACQ_REL,
                                    __ATOMIC_ACQUIRE))
        return fresh;
    delete fresh;
    return static_cast<std::mutex*>(expected);
}

DWORD Owner(LPCRITICAL_SECTION section) { return __atomic_load_n(&section->OwningThreadId, __ATOMIC_ACQUIRE); }

void TakeOwnership(LPCRITICAL_SECTION section, DWORD self) {
    __atomic_store_n(&section->OwningThreadId, self, __ATOMIC_RELEASE);
    section->RecursionCount = 1;
}

}  // namespace

extern "C" void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
    InitializeCriticalSectionAndSpinCount(lpCriticalSection, 0);
}

extern "C" BOOL WINAPI InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION lpCriticalSection,
                                                             DWORD dwSpinCount) {
    if (!lpCriticalSection) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    lpCriticalSection->LockObject = new std::mutex;
    lpCriticalSection->RecursionCount = 0;
    lpCriticalSection->OwningThreadId = 0;
    lpCriticalSection->SpinCount = dwSpinCount & 0x00FFFFFF;
    lpCriticalSection->Reserved = 0;
    return TRUE;
}

extern "C" DWORD WINAPI SetCriticalSectionSpinCount(LPCRITICAL_SECTION lpCriticalSection, DWORD dwSpinCount) {
    if (!lpCriticalSection) return 0;
    DWORD previous = static_cast<DWORD>(lpCriticalSection->SpinCount);
    lpCriticalSection->SpinCount = dwSpinCount & 0x00FFFFFF;
    return previous;
}

extern "C" void WINAPI EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
    if (!lpCriticalSection) return;
    DWORD self = GetCurrentThreadId();
    if (Owner(lpCriticalSection) == self) {
        ++lpCriticalSection->RecursionCount;
        return;
    }
    std::mutex* lock = LockOf(lpCriticalSection);
    bool locked = false;
    for (ULONG_PTR spin = lpCriticalSection->SpinCount; spin > 0 && !locked; --spin) locked = lock->try_lock();
    if (!locked) lock->lock();
    TakeOwnership(lpCriticalSection, self);
}

extern "C" BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
    if (!lpCriticalSection) return FALSE;
    DWORD self = GetCurrentThreadId();
    if (Owner(lpCriticalSection) == self) {
        ++lpCriticalSection->RecursionCount;
        return TRUE;
    }
    if (!LockOf(lpCriticalSection)->try_lock()) return FALSE;
    TakeOwnership(lpCriticalSection, self);
    return TRUE;
}

extern "C" void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
    // Leaving a section the caller does not own would break the lock for its
    // owner; it is ignored.
    if (!lpCriticalSection || Owner(lpCriticalSection) != GetCurrentThreadId()) return;
    if (--lpCriticalSection->RecursionCount > 0) return;
    __atomic_store_n(&lpCriticalSection->OwningThreadId, 0, __ATOMIC_RELEASE);
    LockOf(lpCriticalSection)->unlock();
}

extern "C" void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
    if (!lpCriticalSection) return;
    delete static_cast<std::mutex*>(lpCriticalSection->LockObject);
    lpCriticalSection->LockObject = nullptr;
    lpCriticalSection->RecursionCount = 0;
    lpCriticalSection->OwningThreadId = 0;
}
