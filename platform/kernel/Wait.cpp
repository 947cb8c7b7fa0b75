// WaitForSingleObject and WaitForMultipleObjects over the wait engine.
#include "ThreadObject.h"

#include <algorithm>

namespace platform::kernel {
namespace {

// The process as a waitable: it is never signalled while anyone waits.
class ProcessObject final : public WaitableObject {
public:
    // Since this stays false, a wait on the process alone ends only by timeout or, if alertable,
    // by a stop request.
    bool IsSignalledFor(const ThreadObject&) const override { return false; }
    bool Acquire(ThreadObject&) override { return false; }
};

}  // namespace

// The two pseudo handles are recognised before the handle table is consulted. An empty result
// means the handle names no waitable object.
std::shared_ptr<WaitableObject> LookupWaitable(HANDLE handle) {
    if (handle == GetCurrentProcess()) {
        // Created once and never deleted, so the object outlives the destruction of statics at
        // exit.
        static auto* process = new std::shared_ptr<WaitableObject>(std::make_shared<ProcessObject>());
        return *process;
    }
    if (handle == GetCurrentThread()) return CurrentThreadShared();
    return LookupHandleAs<WaitableObject>(handle);
}

}  // namespace platform::kernel

using namespace platform::kernel;

extern "C" DWORD WINAPI WaitForMultipleObjectsEx(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll,
                                                 DWORD dwMilliseconds, BOOL bAlertable) {
    // The upper limit also keeps an object's index from running into the WAIT_ABANDONED_0 range of
    // results.
    if (nCount == 0 || nCount > MAXIMUM_WAIT_OBJECTS || !lpHandles) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // WaitForObjects receives only a span, so this vector must live until it returns; its shared
    // pointers keep the objects alive even if a handle is closed meanwhile.
    std::vector<std::shared_ptr<WaitableObject>> objects;
    objects.reserve(nCount);
    for (DWORD i = 0; i < nCount; ++i) {
        auto object = LookupWaitable(lpHandles[i]);
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(std::move(object));
    }
    if (bWaitAll) {
        // A wait for all may not name one object twice.
        auto sorted = objects;
        // Sorting happens on a copy because the result of a wait is an index into the caller's
        // order. Objects are compared, not handles, so two handles to one object count as
        // duplicates.
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return WAIT_FAILED;
        }
    }
    return WaitForObjects(objects, bWaitAll != FALSE, dwMilliseconds, bAlertable != FALSE);
}

extern "C" DWORD WINAPI WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll,
                                               DWORD dwMilliseconds) {
    return WaitForMultipleObjectsEx(nCount, lpHandles, bWaitAll, dwMilliseconds, FALSE);
}

extern "C" DWORD WINAPI WaitForSingleObjectEx(HANDLE hHandle, DWORD dwMilliseconds, BOOL bAlertable) {
    return WaitForMultipleObjectsEx(1, &hHandle, FALSE, dwMilliseconds, bAlertable);
}

extern "C" DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
    return WaitForMultipleObjectsEx(1, &hHandle, FALSE, dwMilliseconds, FALSE);
}
