#include "RegistryKey.h"

#include <ctime>

namespace platform::registry {

const std::u16string& NameOf(const KeyPtr& key) { return key->name; }

std::uint64_t CurrentFileTime() {
    // 11644473600 seconds lie between 1601-01-01 and 1970-01-01.
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return (static_cast<std::uint64_t>(ts.tv_sec) + 11644473600ULL) * 10000000ULL +
           static_cast<std::uint64_t>(ts.tv_nsec) / 100;
}

size_t RegistryKey::Depth() const {
    size_t depth = 0;
    for (const RegistryKey* k = parent; k; k = k->parent) ++depth;
    return depth;
}

KeyPtr RegistryKey::FindSubkey(std::u16string_view subName) const {
    const KeyPtr* found = subkeys.Find(subName);
    return found ? *found : nullptr;
}

KeyPtr RegistryKey::AddSubkey(std::u16string subName, std::u16string subClass, bool makeVolatile) {
    auto key = std::make_shared<RegistryKey>();
    key->name = std::move(subName);
    key->className = std::move(subClass);
    key->isVolatile = makeVolatile;
    key->parent = this;
    key->Touch();
    subkeys.Add(key);
    Touch();
    return key;
}

bool RegistryKey::RemoveSubkey(std::u16string_view subName) {
    KeyPtr key = FindSubkey(subName);
    if (!key) return false;
    subkeys.Remove(subName);
    key->MarkDeleted();
    Touch();
    return true;
}

void RegistryKey::Clear() {
    for (KeyPtr& sub : subkeys) sub->MarkDeleted();
    subkeys.Clear();
    values.Clear();
    Touch();
}

void RegistryKey::MarkDeleted() {
    // Iterative, so that a deep tree cannot exhaust the stack.
    std::vector<RegistryKey*> pending{this};
    while (!pending.empty()) {
        RegistryKey* key = pending.back();
        pending.pop_back();
        key->deleted = true;
        key->parent = nullptr;
        for (KeyPtr& sub : key->subkeys) pending.push_back(sub.get());
    }
}

void RegistryKey::MergeFrom(RegistryKey& fresh) {
    values = std::move(fresh.values);
    className = std::move(fresh.className);
    lastWrite = fresh.lastWrite;

    NamedList<KeyPtr> merged;
    for (KeyPtr& incoming : fresh.subkeys) {
        KeyPtr existing = FindSubkey(incoming->name);
        if (existing && !existing->isVolatile) {
            existing->name = incoming->name;
            existing->MergeFrom(*incoming);
            merged.Add(existing);
        } else {
            incoming->parent = this;
            merged.Add(incoming);
        }
    }
    for (KeyPtr& old : subkeys) {
        const KeyPtr* kept = merged.Find(old->name);
        if (kept && kept->get() == old.get()) continue;
        if (old->isVolatile && !kept) {
            merged.Add(old);
        } else {
            old->MarkDeleted();
        }
    }
    subkeys = std::move(merged);
}

}  // namespace platform::registry
