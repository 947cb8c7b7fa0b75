// An ordered list of named items found by name without regard to case.
//
// The registry enumerates subkeys and values in the order they were stored,
// and looks them up by folded name; this keeps both: the items in a vector,
// and an index from folded name to position.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "KeyNames.h"

namespace platform::registry {

// NameOf(item) must give the item's name as stored.
template <class T>
class NamedList {
public:
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T& operator[](size_t i) { return items_[i]; }
    const T& operator[](size_t i) const { return items_[i]; }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    T* Find(std::u16string_view name) {
        auto it = index_.find(FoldName(name));
        return it == index_.end() ? nullptr : &items_[it->second];
    }
    const T* Find(std::u16string_view name) const { return const_cast<NamedList*>(this)->Find(name); }

    // Appends `item`, whose name must not be in the list yet.
    T& Add(T item) {
        index_.emplace(FoldName(NameOf(item)), items_.size());
        items_.push_back(std::move(item));
        return items_.back();
    }

    // Takes the item named `name` out of the list; false when there is none.
    bool Remove(std::u16string_view name) {
        auto it = index_.find(FoldName(name));
        if (it == index_.end()) return false;
        size_t pos = it->second;
        index_.erase(it);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(pos));
        for (auto& entry : index_) {
            if (entry.second > pos) --entry.second;
        }
        return true;
    }

    void Clear() {
        items_.clear();
        index_.clear();
    }

private:
    std::vector<T> items_;
    std::unordered_map<std::u16string, size_t> index_;
};

}  // namespace platform::registry
