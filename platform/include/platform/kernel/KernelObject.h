// The table of kernel object handles shared by files, find handles, threads
// and synchronisation objects.  Internal to the platform layer.
#pragma once
#include <memory>
#include <windef.h>

namespace platform::kernel {

// Base of everything a kernel handle can name.  The object lives as long as
// one handle (or a running operation) holds it.
class KernelObject {
public:
    virtual ~KernelObject() = default;
};

// Puts `object` in the table and returns its new handle; never NULL nor
// INVALID_HANDLE_VALUE.
PLATFORM_API HANDLE InsertHandle(std::shared_ptr<KernelObject> object);
// The object named by `handle`, or null.
PLATFORM_API std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);
// Takes `handle` out of the table; false when it names nothing.
PLATFORM_API bool RemoveHandle(HANDLE handle);

template <class T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(LookupHandle(handle));
}

// Win32 error code for a POSIX errno value.
PLATFORM_API DWORD ErrorFromErrno(int err);
// Sets the thread's last error from errno and returns it.
PLATFORM_API DWORD SetLastErrorFromErrno();

}  // namespace platform::kernel
