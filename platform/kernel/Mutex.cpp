// Mutexes: CreateMutex, OpenMutex and ReleaseMutex.
#include "MutexObject.h"
#include "NamedObjects.h"

namespace platform::kernel {
namespace {

HANDLE CreateMutexNamed(BOOL bInitialOwner, const ObjectName& name) {
    // The initial owner applies only to a mutex this call creates.
    return CreateNamedHandle<MutexObject>(name, [&] {
        auto mutex = std::make_shared<MutexObject>();
        if (bInitialOwner) {
            auto& self = CurrentThread();
            auto lock = LockWaits();
            mutex->Acquire(self);
        }
        return mutex;
    });
}

}  // namespace
}  // namespace platform::kernel

using namespace platform::kernel;

extern "C" HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCSTR lpName) {
    return CreateMutexNamed(bInitialOwner, NameFromAnsi(lpName));
}

extern "C" HANDLE WINAPI CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCWSTR lpName) {
    return CreateMutexNamed(bInitialOwner, NameFromWide(lpName));
}

extern "C" HANDLE WINAPI OpenMutexA(DWORD, BOOL, LPCSTR lpName) {
    return OpenNamedHandle<MutexObject>(NameFromAnsi(lpName));
}

extern "C" HANDLE WINAPI OpenMutexW(DWORD, BOOL, LPCWSTR lpName) {
    return OpenNamedHandle<MutexObject>(NameFromWide(lpName));
}

extern "C" BOOL WINAPI ReleaseMutex(HANDLE hMutex) {
    auto mutex = LookupHandleAs<MutexObject>(hMutex);
    if (!mutex) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    auto& self = CurrentThread();
    auto lock = LockWaits();
    if (!mutex->Release(self)) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    return TRUE;
}
