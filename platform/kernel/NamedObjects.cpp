// The process's namespace of named synchronisation objects.  It holds the
// objects weakly: a name is free again once its object's last handle closes.
#include "NamedObjects.h"

#include <platform/text.h>
#include <winbase.h>

#include <unordered_map>

namespace platform::kernel {
namespace {

class NameTable {
public:
    std::shared_ptr<WaitableObject> FindOrInsert(const std::string& name,
                                                 const std::function<std::shared_ptr<WaitableObject>()>& make,
                                                 bool& existed) {
        std::lock_guard lock(mutex_);
        auto& slot = objects_[name];
        if (auto live = slot.lock()) {
            existed = true;
            return live;
        }
        existed = false;
        auto object = make();
        slot = object;
        SweepIfLarge();
        return object;
    }

    std::shared_ptr<WaitableObject> Find(const std::string& name) {
        std::lock_guard lock(mutex_);
        auto it = objects_.find(name);
        return it == objects_.end() ? nullptr : it->second.lock();
    }

private:
    // Forgets the names whose objects are gone, whenever the table has
    // doubled since the last sweep.
    void SweepIfLarge() {
        if (objects_.size() < sweepAt_) return;
        std::erase_if(objects_, [](const auto& entry) { return entry.second.expired(); });
        sweepAt_ = std::max<size_t>(64, objects_.size() * 2);
    }

    std::mutex mutex_;
    std::unordered_map<std::string, std::weak_ptr<WaitableObject>> objects_;
    size_t sweepAt_ = 64;
};

NameTable& Names() {
    static NameTable* table = new NameTable;  // outlives every static destructor
    return *table;
}

}  // namespace

ObjectName NameFromAnsi(LPCSTR name) {
    if (!name || !*name) return {};
    std::string_view text(name);
    if (text.size() > MAX_PATH) return {std::nullopt, false};
    return {AnsiToUtf8(text), true};
}

ObjectName NameFromWide(LPCWSTR name) {
    if (!name || !*name) return {};
    std::u16string_view text(name);
    if (text.size() > MAX_PATH) return {std::nullopt, false};
    return {Utf16ToUtf8(text), true};
}

std::shared_ptr<WaitableObject> FindOrInsertNamed(const std::string& name,
                                                  const std::function<std::shared_ptr<WaitableObject>()>& make,
                                                  bool& existed) {
    return Names().FindOrInsert(name, make, existed);
}

std::shared_ptr<WaitableObject> FindNamed(const std::string& name) { return Names().Find(name); }

}  // namespace platform::kernel
