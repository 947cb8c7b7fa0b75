// A thread-safe map from handle values to shared objects, the storage behind
// the kernel's and the GDI's handle tables.  Internal to the platform layer.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform {

// Handles are multiples of 4 counting up from `Base`, as on Windows, so they
// never collide with NULL, INVALID_HANDLE_VALUE or the pseudo-handles near
// -1; a table with its own base keeps its handles apart from other tables'.
template <class Object, std::uintptr_t Base>
class HandleMap {
public:
    void* Insert(std::shared_ptr<Object> object) {
        std::lock_guard lock(mutex_);
        do {
            next_ += 4;
            if (next_ >= 0x7ffffff0u) next_ = Base;
        } while (objects_.count(next_));
        objects_.emplace(next_, std::move(object));
        return reinterpret_cast<void*>(next_);
    }

    std::shared_ptr<Object> Lookup(const void* handle) {
        std::lock_guard lock(mutex_);
        auto it = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
        return it == objects_.end() ? nullptr : it->second;
    }

    // Takes the handle out and hands its object back, so that the caller
    // lets it go outside the lock (closing a file or joining a thread may
    // take time).
    std::shared_ptr<Object> Remove(const void* handle) {
        std::lock_guard lock(mutex_);
        auto it = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it == objects_.end()) return nullptr;
        auto object = std::move(it->second);
        objects_.erase(it);
        return object;
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::uintptr_t, std::shared_ptr<Object>> objects_;
    std::uintptr_t next_ = Base;
};

}  // namespace platform
