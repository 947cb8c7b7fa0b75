// The namespace of named events, mutexes and semaphores, shared by the
// three kinds within this process (internal to the kernel library).
#pragma once
#include <platform/kernel/Waitable.h>

#include <functional>
#include <optional>
#include <string>

namespace platform::kernel {

// A name as the caller gave it, in UTF-8; std::nullopt for an unnamed
// object.  Names are compared exactly, case included.
struct ObjectName {
    std::optional<std::string> name;
    bool valid = true;  // false when the name is too long
};
ObjectName NameFromAnsi(LPCSTR name);
ObjectName NameFromWide(LPCWSTR name);

// Creates an object, or returns the live object of that name, and makes a
// handle for it.  Sets the last error as CreateEvent and its kin document:
// ERROR_SUCCESS for a new object, ERROR_ALREADY_EXISTS for an existing one
// of type T, ERROR_INVALID_HANDLE (returning NULL) for one of another type.
template <class T>
HANDLE CreateNamedHandle(const ObjectName& name, const std::function<std::shared_ptr<T>()>& make);

// Opens the live object of that name as T.  NULL with ERROR_FILE_NOT_FOUND
// when there is none, ERROR_INVALID_HANDLE when it has another type.
template <class T>
HANDLE OpenNamedHandle(const ObjectName& name);

// The untyped operations the templates use.
std::shared_ptr<WaitableObject> FindOrInsertNamed(const std::string& name,
                                                  const std::function<std::shared_ptr<WaitableObject>()>& make,
                                                  bool& existed);
std::shared_ptr<WaitableObject> FindNamed(const std::string& name);

template <class T>
HANDLE CreateNamedHandle(const ObjectName& name, const std::function<std::shared_ptr<T>()>& make) {
    if (!name.valid) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    if (!name.name) {
        auto object = make();
        SetLastError(ERROR_SUCCESS);
        return InsertHandle(object);
    }
    bool existed = false;
    auto object = FindOrInsertNamed(*name.name, [&] { return std::shared_ptr<WaitableObject>(make()); }, existed);
    auto typed = std::dynamic_pointer_cast<T>(object);
    if (!typed) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    HANDLE handle = InsertHandle(typed);
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

template <class T>
HANDLE OpenNamedHandle(const ObjectName& name) {
    if (!name.valid) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    if (!name.name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto object = FindNamed(*name.name);
    if (!object) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    auto typed = std::dynamic_pointer_cast<T>(object);
    if (!typed) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return InsertHandle(typed);
}

}  // namespace platform::kernel
