// The registry of this process: the stores of the three roots, created when
// a root is first used, and the table of open key handles.
//
// HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT each have a
// store of their own.  HKEY_USERS, HKEY_CURRENT_CONFIG and the performance
// roots have nothing behind them on this system and are refused with
// ERROR_INVALID_HANDLE, as an unknown handle is.
//
// HKEY_CLASSES_ROOT also reads the machine's classes: the file
// classes_root.reg of the machine registry folder ($CVDESK_MACHINE_REGISTRY_DIR,
// else the "registry" folder beside the program's "bin" folder, where the
// build registers its servers).  A key path missing from the user's
// HKEY_CLASSES_ROOT is looked up there, and a key found there opens
// read-only: every write (values, subkeys, deletion) through it gives
// ERROR_ACCESS_DENIED, and writes through HKEY_CLASSES_ROOT itself go to
// the user's file.  A key the user's file has hides the machine's key of
// the same path with its values; enumerating a user key lists only the
// user's subkeys.  A machine folder that is the user's own is not read twice.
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
    // The machine's classes (read-only), or null when there are none.
    RegistryStore* MachineClasses();
    bool IsUserClasses(const RegistryStore* store) const { return store != nullptr && store == stores_[0].get(); }

private:
    RegistryStore* StoreFor(HKEY root);

    std::mutex mutex_;
    std::unique_ptr<RegistryStore> stores_[3];
    std::unique_ptr<RegistryStore> machineClasses_;
    bool machineChecked_ = false;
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
    if (mode == KeyAccess::Write && key.store->ReadOnly()) return ERROR_ACCESS_DENIED;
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
