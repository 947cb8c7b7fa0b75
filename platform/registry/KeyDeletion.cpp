// Deleting keys: RegDeleteKey removes one key without subkeys,
// RegDeleteTree a key with everything below it.
#include "Registry.h"
#include "RegistryApi.h"

namespace platform::registry {
namespace {

// Finds the key `subKey` names below `from`; ERROR_FILE_NOT_FOUND if absent.
LONG FindBelow(const KeyPtr& from, const std::vector<std::u16string>& components, KeyPtr& out) {
    KeyPtr key = from;
    for (const std::u16string& name : components) {
        key = key->FindSubkey(name);
        if (!key) return ERROR_FILE_NOT_FOUND;
    }
    out = std::move(key);
    return ERROR_SUCCESS;
}

LONG SplitSubKey(const NameArg& subKey, std::vector<std::u16string>& components) {
    std::u16string_view path = NameOr(subKey);
    if (!path.empty() && path[0] == u'\\') return ERROR_BAD_PATHNAME;
    return SplitKeyPath(path, components);
}

void Detach(OpenedKey& open, const KeyPtr& key) {
    bool persistent = !key->isVolatile;
    key->parent->RemoveSubkey(key->name);
    if (persistent) open.store->NoteChanged();
}

}  // namespace

LONG DeleteKey(HKEY hKey, const NameArg& subKey) {
    if (!subKey) return ERROR_INVALID_PARAMETER;
    std::vector<std::u16string> components;
    if (LONG rc = SplitSubKey(subKey, components)) return rc;
    return WithKey(hKey, KeyAccess::Write, [&](OpenedKey& open) -> LONG {
        KeyPtr target;
        if (LONG rc = FindBelow(open.key, components, target)) return rc;
        // A root cannot be deleted, nor a key that still has subkeys.
        if (!target->parent || !target->subkeys.empty()) return ERROR_ACCESS_DENIED;
        Detach(open, target);
        return ERROR_SUCCESS;
    });
}

LONG DeleteTree(HKEY hKey, const NameArg& subKey) {
    std::vector<std::u16string> components;
    if (LONG rc = SplitSubKey(subKey, components)) return rc;
    REGSAM needed = DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE;
    if (components.empty()) needed |= KEY_SET_VALUE;
    return WithKey(hKey, KeyAccess::Write, [&](OpenedKey& open) -> LONG {
        if (!Allows(open, needed)) return ERROR_ACCESS_DENIED;
        KeyPtr target;
        if (LONG rc = FindBelow(open.key, components, target)) return rc;
        if (components.empty()) {
            // Without a subkey, everything below hKey goes and hKey stays.
            target->Clear();
            if (!target->isVolatile) open.store->NoteChanged();
        } else {
            Detach(open, target);
        }
        return ERROR_SUCCESS;
    });
}

}  // namespace platform::registry

using namespace platform::registry;

extern "C" {

LONG WINAPI RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) { return DeleteKey(hKey, NameIn(lpSubKey)); }
LONG WINAPI RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) { return DeleteKey(hKey, NameIn(lpSubKey)); }

// The 32/64-bit registry views are one and the same here, so samDesired's
// KEY_WOW64_* flags select nothing.
LONG WINAPI RegDeleteKeyExA(HKEY hKey, LPCSTR lpSubKey, REGSAM, DWORD) { return DeleteKey(hKey, NameIn(lpSubKey)); }
LONG WINAPI RegDeleteKeyExW(HKEY hKey, LPCWSTR lpSubKey, REGSAM, DWORD) {
    return DeleteKey(hKey, NameIn(lpSubKey));
}

LONG WINAPI RegDeleteTreeA(HKEY hKey, LPCSTR lpSubKey) { return DeleteTree(hKey, NameIn(lpSubKey)); }
LONG WINAPI RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey) { return DeleteTree(hKey, NameIn(lpSubKey)); }

}  // extern "C"
