// The registry of this process: the stores of the three roots, created when
// a root is first used, and the table of open key handles.
//
// HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT each have a
// store of their own.  HKEY_USERS, HKEY_CURRENT_CONFIG and the performance
// roots have nothing behind them on this system and are refused with
// ERROR_INVALID_HANDLE, as an unknown handle is.
//
// Key handles are numbers of our own (the kernel's handle table is not
// involved: registry handles are closed with RegCloseKey).  A handle holds
// its key object; deleting the key marks the object, and the handle then
// gives ERROR_KEY_DELETED.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include "RegistryStore.h"

namespace platform::registry {

struct OpenedKey {
    RegistryStore* store = nullptr;
    KeyPtr key;
    REGSAM access = 0;
};

// The rights a handle opened with `desired` holds; generic rights and
// MAXIMUM_ALLOWED map onto the key rights.
REGSAM GrantedAccess(REGSAM desired);
inline bool Allows(const OpenedKey& key, REGSAM needed) { return (key.access & needed) == needed; }

// True for the predefined root handles (HKEY_CLASSES_ROOT and its kin),
// whose values lie at the top of the address range.
inline bool IsPredefined(HKEY handle) { return reinterpret_cast<std::uintptr_t>(handle) >= 0xFFFFFFFF80000000ULL; }

class Registry {
public:
    static Registry& Instance();

    // Everything below runs with Mutex() held.
    std::mutex& Mutex() { return mutex_; }
    // The key named by `handle`, or ERROR_INVALID_HANDLE.
    LONG Resolve(HKEY handle, OpenedKey& out);
    HKEY Insert(OpenedKey key);
    LONG Close(HKEY handle);
    void Reset();

private:
    RegistryStore* StoreFor(HKEY root);

    std::mutex mutex_;
    std::unique_ptr<RegistryStore> stores_[3];
    std::unordered_map<std::uintptr_t, OpenedKey> handles_;
    std::uintptr_t nextHandle_ = 0x1000;
};

enum class KeyAccess { Read, Write };

// Runs fn(OpenedKey&) -> LONG on the key named by `hKey`, with the registry
// locked and the key's store up to date with its file.  For a write, the
// store's file lock is held throughout and a change that fn records with
// NoteChanged() is written before the lock is released.
template <class Fn>
LONG WithKey(HKEY hKey, KeyAccess mode, Fn&& fn) {
    Registry& registry = Registry::Instance();
    std::lock_guard<std::mutex> guard(registry.Mutex());
    OpenedKey key;
    if (LONG rc = registry.Resolve(hKey, key)) return rc;
    if (mode == KeyAccess::Read) {
        key.store->Refresh(false);
        if (key.key->deleted) return ERROR_KEY_DELETED;
        return fn(key);
    }
    bool locked = key.store->Lock();
    key.store->Refresh(locked);
    key.store->ClearChanged();
    LONG rc = key.key->deleted ? static_cast<LONG>(ERROR_KEY_DELETED) : fn(key);
    if (key.store->HasChanges()) {
        LONG written = key.store->Write();
        if (rc == ERROR_SUCCESS) rc = written;
    }
    if (locked) key.store->Unlock();
    return rc;
}

}  // namespace platform::registry
