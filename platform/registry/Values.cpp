// Reading, writing and deleting values: RegQueryValueEx, RegSetValueEx,
// RegDeleteValue.
#include "Registry.h"
#include "RegistryApi.h"

namespace platform::registry {

LONG ReadStoredValue(HKEY hKey, const NameArg& name, REGSAM needed, DWORD& type, std::vector<BYTE>& data) {
    if (NameOr(name).size() > kMaxValueNameChars) return ERROR_INVALID_PARAMETER;
    return WithKey(hKey, KeyAccess::Read, [&](OpenedKey& open) -> LONG {
        if (!Allows(open, needed)) return ERROR_ACCESS_DENIED;
        const RegistryValue* value = open.key->values.Find(NameOr(name));
        if (!value) return ERROR_FILE_NOT_FOUND;
        type = value->type;
        data = value->data;
        return ERROR_SUCCESS;
    });
}

LONG QueryValue(View view, HKEY hKey, const NameArg& name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                LPDWORD dataSize) {
    if (reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
    DWORD storedType = REG_NONE;
    std::vector<BYTE> stored;
    if (LONG rc = ReadStoredValue(hKey, name, KEY_QUERY_VALUE, storedType, stored)) return rc;
    if (type) *type = storedType;
    return CopyDataOut(DataToView(view, storedType, stored), data, dataSize);
}

LONG SetValue(View view, HKEY hKey, const NameArg& name, DWORD type, const BYTE* data, DWORD dataSize) {
    if (NameOr(name).size() > kMaxValueNameChars) return ERROR_INVALID_PARAMETER;
    if (!data && dataSize) return ERROR_INVALID_PARAMETER;
    if (dataSize > kMaxValueDataBytes) return ERROR_INVALID_PARAMETER;
    std::vector<BYTE> stored = DataFromView(view, type, data, dataSize);
    if (stored.size() > kMaxValueDataBytes) return ERROR_INVALID_PARAMETER;
    return WithKey(hKey, KeyAccess::Write, [&](OpenedKey& open) -> LONG {
        if (!Allows(open, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
        RegistryKey& key = *open.key;
        if (RegistryValue* value = key.values.Find(NameOr(name))) {
            value->type = type;
            value->data = std::move(stored);
        } else {
            key.values.Add(RegistryValue{std::u16string(NameOr(name)), type, std::move(stored)});
        }
        key.Touch();
        if (!key.isVolatile) open.store->NoteChanged();
        return ERROR_SUCCESS;
    });
}

LONG DeleteValue(HKEY hKey, const NameArg& name) {
    if (NameOr(name).size() > kMaxValueNameChars) return ERROR_INVALID_PARAMETER;
    return WithKey(hKey, KeyAccess::Write, [&](OpenedKey& open) -> LONG {
        if (!Allows(open, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
        RegistryKey& key = *open.key;
        if (!key.values.Remove(NameOr(name))) return ERROR_FILE_NOT_FOUND;
        key.Touch();
        if (!key.isVolatile) open.store->NoteChanged();
        return ERROR_SUCCESS;
    });
}

}  // namespace platform::registry

using namespace platform::registry;

extern "C" {

LONG WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                             LPDWORD lpcbData) {
    return QueryValue(View::Ansi, hKey, NameIn(lpValueName), lpReserved, lpType, lpData, lpcbData);
}

LONG WINAPI RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                             LPDWORD lpcbData) {
    return QueryValue(View::Wide, hKey, NameIn(lpValueName), lpReserved, lpType, lpData, lpcbData);
}

LONG WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
    return SetValue(View::Ansi, hKey, NameIn(lpValueName), dwType, lpData, cbData);
}

LONG WINAPI RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
    return SetValue(View::Wide, hKey, NameIn(lpValueName), dwType, lpData, cbData);
}

LONG WINAPI RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) { return DeleteValue(hKey, NameIn(lpValueName)); }
LONG WINAPI RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) { return DeleteValue(hKey, NameIn(lpValueName)); }

}  // extern "C"
