// Names handed to callers of the storage interfaces are task-memory blocks
// that the caller frees with CoTaskMemFree.
#pragma once
#include <objbase.h>

#include <cstring>
#include <string_view>

namespace platform::com {

// A NUL-terminated copy of `name` in task memory, or NULL when out of memory.
inline LPOLESTR TaskMemName(std::u16string_view name) {
    const SIZE_T bytes = (name.size() + 1) * sizeof(OLECHAR);
    auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (!copy) return nullptr;
    std::memcpy(copy, name.data(), name.size() * sizeof(OLECHAR));
    copy[name.size()] = 0;
    return copy;
}

}  // namespace platform::com
