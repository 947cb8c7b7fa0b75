// Opening, creating, closing and flushing keys.
#include "Registry.h"
#include "RegistryApi.h"

namespace platform::registry {
namespace {

// Splits a subkey argument, refusing a leading backslash as the platform does.
LONG PathOf(const NameArg& subKey, std::vector<std::u16string>& components) {
    std::u16string_view path = NameOr(subKey);
    // SplitKeyPath strips trailing backslashes first, so a path of backslashes alone would become
    // empty there and name the key itself. Testing the first character beforehand refuses it.
    if (!path.empty() && path[0] == u'\\') return ERROR_BAD_PATHNAME;
    return SplitKeyPath(path, components);
}

// Takes the registry lock itself, so it must be called after WithKey has returned: the mutex is
// not recursive. If the key is deleted between the two locks, the new handle still holds the
// object and later calls give ERROR_KEY_DELETED.
HKEY InsertHandle(RegistryStore* store, KeyPtr key, REGSAM desired) {
    Registry& registry = Registry::Instance();
    std::lock_guard<std::mutex> guard(registry.Mutex());
    return registry.Insert(OpenedKey{store, std::move(key), GrantedAccess(desired)});
}

// A key path the user's HKEY_CLASSES_ROOT lacks, in the machine's classes:
// the path of the key hKey names, then `components`.  The handle is read-only.
LONG OpenMachineClassesKey(HKEY hKey, const std::vector<std::u16string>& components, REGSAM desired, PHKEY result) {
    Registry& registry = Registry::Instance();
    std::lock_guard<std::mutex> guard(registry.Mutex());
    OpenedKey open;
    // The handle is resolved again because the lock OpenKey held has been released. A handle into
    // another root, or one already in the machine's classes, has nowhere further to look.
    if (registry.Resolve(hKey, open) != ERROR_SUCCESS || !registry.IsUserClasses(open.store))
        return ERROR_FILE_NOT_FOUND;
    RegistryStore* machine = registry.MachineClasses();
    if (machine == nullptr) return ERROR_FILE_NOT_FOUND;
    std::vector<std::u16string> path;
    // Climbs to the root, putting each name in front, and leaves out the root, which has no
    // parent. A handle on A\B with the component C gives the path A, B, C.
    for (const RegistryKey* k = open.key.get(); k != nullptr && k->parent != nullptr; k = k->parent)
        path.insert(path.begin(), k->name);
    path.insert(path.end(), components.begin(), components.end());
    machine->Refresh(false);
    KeyPtr key = machine->Root();
    for (const std::u16string& name : path) {
        key = key->FindSubkey(name);
        if (!key) return ERROR_FILE_NOT_FOUND;
    }
    // Masking keeps only read rights: a request for KEY_ALL_ACCESS yields KEY_READ, and one for
    // KEY_SET_VALUE alone still opens but holds no rights. The handle goes in through Insert
    // directly, since InsertHandle would lock the mutex a second time.
    const auto readOnly = static_cast<REGSAM>(GrantedAccess(desired) & KEY_READ);
    *result = registry.Insert(OpenedKey{machine, std::move(key), readOnly});
    return ERROR_SUCCESS;
}

}  // namespace

// Opens the deepest part of the path that exists and adds the rest. An empty path opens hKey's own
// key under a new handle. A handle into the machine's classes is refused by WithKey with
// ERROR_ACCESS_DENIED before the path is looked up.
LONG CreateKey(HKEY hKey, const NameArg& subKey, const NameArg& className, DWORD options, REGSAM desired,
               PHKEY result, LPDWORD disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    if (options & ~static_cast<DWORD>(REG_LEGAL_OPTION)) return ERROR_INVALID_PARAMETER;
    // Symbolic links between keys are not kept by this registry.
    if (options & REG_OPTION_CREATE_LINK) return ERROR_NOT_SUPPORTED;
    // The rights asked for in `desired` are replaced here, not added to.
    if (options & REG_OPTION_BACKUP_RESTORE) desired = KEY_ALL_ACCESS;
    std::vector<std::u16string> components;
    if (LONG rc = PathOf(subKey, components)) return rc;
    bool makeVolatile = (options & REG_OPTION_VOLATILE) != 0;

    RegistryStore* store = nullptr;
    KeyPtr found;
    bool created = false;
    // Lookup and creation share one write section, so the path is walked on refreshed contents and
    // any addition is written before the section ends.
    LONG rc = WithKey(hKey, KeyAccess::Write, [&](OpenedKey& open) -> LONG {
        KeyPtr key = open.key;
        size_t i = 0;
        // Afterwards `key` is the deepest existing key and `i` counts the components found; i
        // equal to the size means nothing has to be created.
        for (; i < components.size(); ++i) {
            KeyPtr next = key->FindSubkey(components[i]);
            if (!next) break;
            key = std::move(next);
        }
        if (i < components.size()) {
            // A lasting key under a volatile parent would have no stored parent. Only this first
            // parent needs the test, since all keys added below share makeVolatile.
            if (key->isVolatile && !makeVolatile) return ERROR_CHILD_MUST_BE_VOLATILE;
            // SplitKeyPath limits only the relative path; this adds the depth of the starting key.
            // At depth 510 with 3 components missing the total is 513, over the limit of 512.
            // Testing before the first AddSubkey means a refusal adds nothing.
            if (key->Depth() + (components.size() - i) > kMaxKeyDepth) return ERROR_INVALID_PARAMETER;
            for (; i < components.size(); ++i) {
                // The class goes to the final key only; intermediate keys get an empty one, and an
                // existing key keeps its own.
                bool last = i + 1 == components.size();
                key = key->AddSubkey(components[i], last && className ? *className : std::u16string(), makeVolatile);
            }
            created = true;
            // WithKey writes the file only when a change was noted, so adding volatile keys alone
            // causes no write.
            if (!makeVolatile) open.store->NoteChanged();
        }
        store = open.store;
        found = std::move(key);
        return ERROR_SUCCESS;
    });
    // A failed write of the file also arrives here, and then no handle is given out.
    if (rc != ERROR_SUCCESS) return rc;
    *result = InsertHandle(store, std::move(found), desired);
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

// Walks the path in the store of hKey and turns to the machine's classes only if a component is
// missing. The rights in `desired` are not checked against anything here; they are recorded in the
// handle and tested on later use.
LONG OpenKey(HKEY hKey, const NameArg& subKey, REGSAM desired, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::vector<std::u16string> components;
    if (LONG rc = PathOf(subKey, components)) return rc;
    RegistryStore* store = nullptr;
    KeyPtr found;
    LONG rc = WithKey(hKey, KeyAccess::Read, [&](OpenedKey& open) -> LONG {
        KeyPtr key = open.key;
        for (const std::u16string& name : components) {
            key = key->FindSubkey(name);
            if (!key) return ERROR_FILE_NOT_FOUND;
        }
        store = open.store;
        found = std::move(key);
        return ERROR_SUCCESS;
    });
    // Other errors, such as ERROR_KEY_DELETED, are returned as they are and do not lead to the
    // machine's classes.
    if (rc == ERROR_FILE_NOT_FOUND) return OpenMachineClassesKey(hKey, components, desired, result);
    if (rc != ERROR_SUCCESS) return rc;
    *result = InsertHandle(store, std::move(found), desired);
    return ERROR_SUCCESS;
}

}  // namespace platform::registry

using namespace platform::registry;

extern "C" {

// The unnamed parameters, the reserved value and the security attributes, are accepted and
// ignored.
LONG WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPCSTR lpClass, DWORD dwOptions, REGSAM samDesired,
                            const SECURITY_ATTRIBUTES*, PHKEY phkResult, LPDWORD lpdwDisposition) {
    return CreateKey(hKey, NameIn(lpSubKey), NameIn(lpClass), dwOptions, samDesired, phkResult, lpdwDisposition);
}

LONG WINAPI RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPCWSTR lpClass, DWORD dwOptions,
                            REGSAM samDesired, const SECURITY_ATTRIBUTES*, PHKEY phkResult,
                            LPDWORD lpdwDisposition) {
    return CreateKey(hKey, NameIn(lpSubKey), NameIn(lpClass), dwOptions, samDesired, phkResult, lpdwDisposition);
}

LONG WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
    return OpenKey(hKey, NameIn(lpSubKey), samDesired, phkResult);
}

LONG WINAPI RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
    return OpenKey(hKey, NameIn(lpSubKey), samDesired, phkResult);
}

LONG WINAPI RegCloseKey(HKEY hKey) {
    Registry& registry = Registry::Instance();
    std::lock_guard<std::mutex> guard(registry.Mutex());
    return registry.Close(hKey);
}

// Runs as a read, so the store is refreshed before Flush and a read-only store is not refused up
// front.
LONG WINAPI RegFlushKey(HKEY hKey) {
    return WithKey(hKey, KeyAccess::Read, [](OpenedKey& open) { return open.store->Flush(); });
}

}  // extern "C"
