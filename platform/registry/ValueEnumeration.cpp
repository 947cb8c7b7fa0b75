// Enumerating the values of a key: RegEnumValue.
#include "Registry.h"
#include "RegistryApi.h"

namespace platform::registry {

LONG EnumValue(View view, HKEY hKey, DWORD index, void* name, LPDWORD nameChars, LPDWORD reserved, LPDWORD type,
               LPBYTE data, LPDWORD dataSize) {
    if (!name || !nameChars || reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
    return WithKey(hKey, KeyAccess::Read, [&](OpenedKey& open) -> LONG {
        if (!Allows(open, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
        if (index >= open.key->values.size()) return ERROR_NO_MORE_ITEMS;
        const RegistryValue& value = open.key->values[index];
        if (!CopyNameOut(view, value.name, name, *nameChars)) return ERROR_MORE_DATA;
        *nameChars = static_cast<DWORD>(value.name.size());
        if (type) *type = value.type;
        return CopyDataOut(DataToView(view, value.type, value.data), data, dataSize);
    });
}

}  // namespace platform::registry

using namespace platform::registry;

extern "C" {

LONG WINAPI RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                          LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
    return EnumValue(View::Ansi, hKey, dwIndex, lpValueName, lpcchValueName, lpReserved, lpType, lpData, lpcbData);
}

LONG WINAPI RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                          LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
    return EnumValue(View::Wide, hKey, dwIndex, lpValueName, lpcchValueName, lpReserved, lpType, lpData, lpcbData);
}

}  // extern "C"
