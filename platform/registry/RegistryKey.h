// One key of the registry tree held in memory: its values, its subkeys in
// the order they were created, its class and its last-write time.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "NamedList.h"

namespace platform::registry {

struct RegistryValue {
    std::u16string name;  // "" is the key's default value
    DWORD type = REG_NONE;
    std::vector<BYTE> data;  // strings as UTF-16LE, as stored
};

class RegistryKey;
using KeyPtr = std::shared_ptr<RegistryKey>;

inline const std::u16string& NameOf(const RegistryValue& value) { return value.name; }
const std::u16string& NameOf(const KeyPtr& key);

// The current time as a FILETIME count (100 ns units since 1601).
std::uint64_t CurrentFileTime();

class RegistryKey {
public:
    std::u16string name;
    std::u16string className;
    std::uint64_t lastWrite = 0;
    // Volatile keys live in this process only and are never written out.
    bool isVolatile = false;
    // Set once the key is deleted; handles still open on it then fail with
    // ERROR_KEY_DELETED.
    bool deleted = false;
    RegistryKey* parent = nullptr;
    NamedList<RegistryValue> values;
    NamedList<KeyPtr> subkeys;

    void Touch() { lastWrite = CurrentFileTime(); }
    // How many levels this key sits below its root (a root is at depth 0).
    size_t Depth() const;

    KeyPtr FindSubkey(std::u16string_view subName) const;
    KeyPtr AddSubkey(std::u16string subName, std::u16string subClass, bool makeVolatile);
    // Detaches the named subkey and marks it and everything below it deleted.
    bool RemoveSubkey(std::u16string_view subName);
    // Removes every subkey and value, keeping the key itself.
    void Clear();
    // Marks this key and everything below it deleted.
    void MarkDeleted();

    // Takes over the content of `fresh` (a tree just read from the store's
    // file) while keeping the objects of keys that exist in both, so that
    // handles open on them stay valid.  Keys missing from `fresh` are marked
    // deleted, except volatile ones, which the file never holds.
    void MergeFrom(RegistryKey& fresh);
};

}  // namespace platform::registry
