// The older forms kept from 16-bit Windows: RegOpenKey, RegCreateKey,
// RegQueryValue, RegSetValue and RegEnumKey.
#include <string>

#include "Registry.h"
#include "RegistryApi.h"

namespace platform::registry {
namespace {

// Checks that `hKey` names a live key, for the forms that hand it back.
LONG CheckKey(HKEY hKey) {
    return WithKey(hKey, KeyAccess::Read, [](OpenedKey&) -> LONG { return ERROR_SUCCESS; });
}

LONG OpenOlder(HKEY hKey, const NameArg& subKey, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    // A NULL or empty subkey hands back the very handle passed in.
    if (NameOr(subKey).empty()) {
        LONG rc = CheckKey(hKey);
        *result = rc == ERROR_SUCCESS ? hKey : nullptr;
        return rc;
    }
    return OpenKey(hKey, subKey, MAXIMUM_ALLOWED, result);
}

LONG CreateOlder(HKEY hKey, const NameArg& subKey, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    // For a root, a NULL or empty subkey hands back the root itself.
    if (IsPredefined(hKey) && NameOr(subKey).empty()) {
        LONG rc = CheckKey(hKey);
        *result = rc == ERROR_SUCCESS ? hKey : nullptr;
        return rc;
    }
    return CreateKey(hKey, subKey, std::nullopt, REG_OPTION_NON_VOLATILE, MAXIMUM_ALLOWED, result, nullptr);
}

// The default value of `subKey` (or of hKey itself), which must be a REG_SZ
// string; a key without a default value reads as the empty string.
LONG QueryOlder(View view, HKEY hKey, const NameArg& subKey, void* data, PLONG dataSize) {
    if (data && !dataSize) return ERROR_INVALID_PARAMETER;
    HKEY target = hKey;
    HKEY opened = nullptr;
    if (!NameOr(subKey).empty()) {
        if (LONG rc = OpenKey(hKey, subKey, KEY_QUERY_VALUE, &opened)) return rc;
        target = opened;
    }
    DWORD type = REG_NONE;
    std::vector<BYTE> stored;
    LONG rc = ReadStoredValue(target, NameArg(std::u16string()), KEY_QUERY_VALUE, type, stored);
    if (opened) RegCloseKey(opened);
    if (rc == ERROR_FILE_NOT_FOUND) {
        type = REG_SZ;
        stored.assign(2, 0);
    } else if (rc != ERROR_SUCCESS) {
        return rc;
    }
    if (type != REG_SZ) return ERROR_INVALID_DATA;
    DWORD size = dataSize && *dataSize > 0 ? static_cast<DWORD>(*dataSize) : 0;
    rc = CopyDataOut(DataToView(view, type, stored), static_cast<LPBYTE>(data), dataSize ? &size : nullptr);
    if (dataSize) *dataSize = static_cast<LONG>(size);
    return rc;
}

// Sets the REG_SZ default value of `subKey`, creating the key as needed.
// The size argument is ignored: the string's own length counts.
LONG SetOlder(View view, HKEY hKey, const NameArg& subKey, DWORD type, const BYTE* text, size_t textBytes) {
    if (type != REG_SZ || !text) return ERROR_INVALID_PARAMETER;
    HKEY target = hKey;
    HKEY opened = nullptr;
    if (!NameOr(subKey).empty()) {
        LONG rc = CreateKey(hKey, subKey, std::nullopt, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, &opened, nullptr);
        if (rc != ERROR_SUCCESS) return rc;
        target = opened;
    }
    LONG rc = SetValue(view, target, NameArg(std::u16string()), REG_SZ, text, static_cast<DWORD>(textBytes));
    if (opened) RegCloseKey(opened);
    return rc;
}

}  // namespace
}  // namespace platform::registry

using namespace platform::registry;

extern "C" {

LONG WINAPI RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
    return OpenOlder(hKey, NameIn(lpSubKey), phkResult);
}
LONG WINAPI RegOpenKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult) {
    return OpenOlder(hKey, NameIn(lpSubKey), phkResult);
}

LONG WINAPI RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
    return CreateOlder(hKey, NameIn(lpSubKey), phkResult);
}
LONG WINAPI RegCreateKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult) {
    return CreateOlder(hKey, NameIn(lpSubKey), phkResult);
}

LONG WINAPI RegQueryValueA(HKEY hKey, LPCSTR lpSubKey, LPSTR lpData, PLONG lpcbData) {
    return QueryOlder(View::Ansi, hKey, NameIn(lpSubKey), lpData, lpcbData);
}
LONG WINAPI RegQueryValueW(HKEY hKey, LPCWSTR lpSubKey, LPWSTR lpData, PLONG lpcbData) {
    return QueryOlder(View::Wide, hKey, NameIn(lpSubKey), lpData, lpcbData);
}

LONG WINAPI RegSetValueA(HKEY hKey, LPCSTR lpSubKey, DWORD dwType, LPCSTR lpData, DWORD) {
    size_t bytes = lpData ? std::char_traits<char>::length(lpData) + 1 : 0;
    return SetOlder(View::Ansi, hKey, NameIn(lpSubKey), dwType, reinterpret_cast<const BYTE*>(lpData), bytes);
}
LONG WINAPI RegSetValueW(HKEY hKey, LPCWSTR lpSubKey, DWORD dwType, LPCWSTR lpData, DWORD) {
    size_t bytes = lpData ? (std::char_traits<char16_t>::length(lpData) + 1) * sizeof(WCHAR) : 0;
    return SetOlder(View::Wide, hKey, NameIn(lpSubKey), dwType, reinterpret_cast<const BYTE*>(lpData), bytes);
}

LONG WINAPI RegEnumKeyA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName) {
    return EnumKey(View::Ansi, hKey, dwIndex, lpName, &cchName, nullptr, nullptr, nullptr, nullptr);
}
LONG WINAPI RegEnumKeyW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, DWORD cchName) {
    return EnumKey(View::Wide, hKey, dwIndex, lpName, &cchName, nullptr, nullptr, nullptr, nullptr);
}

}  // extern "C"
