// The class library's map from handles to the objects that wrap them, one
// per thread and kind of object: permanent entries made by Attach, and
// temporary objects made by FromHandle for handles no object owns, deleted
// (without touching their handles) by DeleteTemp.  Private to the class
// library's sources.
#pragma once
#include <unordered_map>

namespace platform::mfc {

template <class Object>
class ObjectHandleMap {
public:
    // `makeTemporary` creates a temporary object wrapping a handle;
    // `releaseTemporary` clears its handle and deletes it.
    using Make = Object* (*)(void* handle);
    using Release = void (*)(Object* object);

    ObjectHandleMap(Make makeTemporary, Release releaseTemporary)
        : make_(makeTemporary), release_(releaseTemporary) {}
    ~ObjectHandleMap() { DeleteTemp(); }
    ObjectHandleMap(const ObjectHandleMap&) = delete;
    ObjectHandleMap& operator=(const ObjectHandleMap&) = delete;

    Object* FromHandle(void* handle) {
        if (!handle) return nullptr;
        if (Object* object = LookupPermanent(handle)) return object;
        if (auto it = temporary_.find(handle); it != temporary_.end()) return it->second;
        Object* object = make_(handle);
        if (object) temporary_.emplace(handle, object);
        return object;
    }
    Object* LookupPermanent(void* handle) const {
        auto it = permanent_.find(handle);
        return it == permanent_.end() ? nullptr : it->second;
    }
    Object* LookupTemporary(void* handle) const {
        auto it = temporary_.find(handle);
        return it == temporary_.end() ? nullptr : it->second;
    }
    void SetPermanent(void* handle, Object* object) { permanent_[handle] = object; }
    // Forgets the permanent entry of `handle` when it is `object`'s.
    void RemovePermanent(void* handle, const Object* object) {
        auto it = permanent_.find(handle);
        if (it != permanent_.end() && it->second == object) permanent_.erase(it);
    }
    void DeleteTemp() {
        auto objects = std::move(temporary_);
        temporary_.clear();
        for (auto& entry : objects) release_(entry.second);
    }

private:
    Make make_;
    Release release_;
    std::unordered_map<void*, Object*> permanent_;
    std::unordered_map<void*, Object*> temporary_;
};

}  // namespace platform::mfc
