// Semaphores: a count between 0 and a maximum; each wait takes one.
#include "NamedObjects.h"

#include <winbase.h>

namespace platform::kernel {
namespace {

class SemaphoreObject final : public WaitableObject {
public:
    SemaphoreObject(LONG initial, LONG maximum) : count_(initial), maximum_(maximum) {}

    bool IsSignalledFor(const ThreadObject&) const override { return count_ > 0; }
    bool Acquire(ThreadObject&) override {
        --count_;
        return false;
    }

    // False, changing nothing, when the count would pass the maximum.
    bool Release(LONG count, LONG& previous) {
        previous = count_;
        if (count > maximum_ - count_) return false;
        count_ += count;
        SignalWaiters();
        return true;
    }

private:
    LONG count_;
    const LONG maximum_;
};

HANDLE CreateSemaphoreNamed(LONG lInitialCount, LONG lMaximumCount, const ObjectName& name) {
    if (lMaximumCount <= 0 || lInitialCount < 0 || lInitialCount > lMaximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateNamedHandle<SemaphoreObject>(
        name, [&] { return std::make_shared<SemaphoreObject>(lInitialCount, lMaximumCount); });
}

}  // namespace
}  // namespace platform::kernel

using namespace platform::kernel;

extern "C" HANDLE WINAPI CreateSemaphoreA(LPSECURITY_ATTRIBUTES, LONG lInitialCount, LONG lMaximumCount,
                                          LPCSTR lpName) {
    return CreateSemaphoreNamed(lInitialCount, lMaximumCount, NameFromAnsi(lpName));
}

extern "C" HANDLE WINAPI CreateSemaphoreW(LPSECURITY_ATTRIBUTES, LONG lInitialCount, LONG lMaximumCount,
                                          LPCWSTR lpName) {
    return CreateSemaphoreNamed(lInitialCount, lMaximumCount, NameFromWide(lpName));
}

extern "C" HANDLE WINAPI OpenSemaphoreA(DWORD, BOOL, LPCSTR lpName) {
    return OpenNamedHandle<SemaphoreObject>(NameFromAnsi(lpName));
}

extern "C" HANDLE WINAPI OpenSemaphoreW(DWORD, BOOL, LPCWSTR lpName) {
    return OpenNamedHandle<SemaphoreObject>(NameFromWide(lpName));
}

extern "C" BOOL WINAPI ReleaseSemaphore(HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount) {
    auto semaphore = LookupHandleAs<SemaphoreObject>(hSemaphore);
    if (!semaphore) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (lReleaseCount <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    LONG previous = 0;
    auto lock = LockWaits();
    if (!semaphore->Release(lReleaseCount, previous)) {
        SetLastError(ERROR_TOO_MANY_POSTS);
        return FALSE;
    }
    if (lpPreviousCount) *lpPreviousCount = previous;
    return TRUE;
}
