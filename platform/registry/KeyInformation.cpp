// Enumerating subkeys and describing a key: RegEnumKeyEx, RegQueryInfoKey.
#include <algorithm>

#include "Registry.h"
#include "RegistryApi.h"

namespace platform::registry {
namespace {

// Splits a 64-bit time into the two 32-bit halves of a FILETIME, leaving its unit and starting
// point as they are. For example, 0x0000000500000007 gives a low half of 7 and a high half of 5.
void PutFileTime(PFILETIME out, std::uint64_t time) {
    out->dwLowDateTime = static_cast<DWORD>(time & 0xFFFFFFFFu);
    out->dwHighDateTime = static_cast<DWORD>(time >> 32);
}

}  // namespace

// Describes the subkey at position `index` of the list as it stands during this call. The lock is
// taken anew each time, so a subkey added or removed between two calls can make the same index
// name a different key. Callers count up from 0 until ERROR_NO_MORE_ITEMS.
LONG EnumKey(View view, HKEY hKey, DWORD index, void* name, LPDWORD nameChars, LPDWORD reserved, void* className,
             LPDWORD classChars, PFILETIME lastWrite) {
    // A class buffer needs its count, but a count without a buffer is accepted and receives the
    // class length on success.
    if (!name || !nameChars || reserved || (className && !classChars)) return ERROR_INVALID_PARAMETER;
    return WithKey(hKey, KeyAccess::Read, [&](OpenedKey& open) -> LONG {
        if (!Allows(open, KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
        if (index >= open.key->subkeys.size()) return ERROR_NO_MORE_ITEMS;
        const RegistryKey& sub = *open.key->subkeys[index];
        // Nothing is written unless everything fits.
        if (sub.name.size() + 1 > *nameChars) return ERROR_MORE_DATA;
        // The extra 1 is the terminator: a class of 5 characters needs *classChars to be at least
        // 6, though 5 is what success reports. On failure both counts keep the caller's values, so
        // they do not tell the size needed; the maximums from QueryInfoKey do.
        if (className && sub.className.size() + 1 > *classChars) return ERROR_MORE_DATA;
        // The copy reads its capacity from *nameChars, so it has to come before that count is
        // replaced by the length.
        CopyNameOut(view, sub.name, name, *nameChars);
        *nameChars = static_cast<DWORD>(sub.name.size());
        if (className) CopyNameOut(view, sub.className, className, *classChars);
        if (classChars) *classChars = static_cast<DWORD>(sub.className.size());
        if (lastWrite) PutFileTime(lastWrite, sub.lastWrite);
        return ERROR_SUCCESS;
    });
}

// Gathers counts, maximums and the class in a single pass under one lock, so the figures agree
// with each other. Each output pointer may be null on its own, and only the class buffer depends
// on another argument.
LONG QueryInfoKey(View view, HKEY hKey, void* className, LPDWORD classChars, LPDWORD reserved, LPDWORD subKeys,
                  LPDWORD maxSubKeyLen, LPDWORD maxClassLen, LPDWORD values, LPDWORD maxValueNameLen,
                  LPDWORD maxValueLen, LPDWORD securityDescriptor, PFILETIME lastWrite) {
    if (reserved || (className && !classChars)) return ERROR_INVALID_PARAMETER;
    return WithKey(hKey, KeyAccess::Read, [&](OpenedKey& open) -> LONG {
        // This one right covers the subkey figures too; KEY_ENUMERATE_SUB_KEYS is what EnumKey
        // asks for instead.
        if (!Allows(open, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
        const RegistryKey& key = *open.key;
        // Starting from zero makes a key without subkeys or values report zero lengths. The name
        // and class lengths leave out the terminator, so a longest name of 5 means a buffer of 6
        // for EnumKey.
        size_t longestName = 0, longestClass = 0, longestValueName = 0, longestData = 0;
        for (const KeyPtr& sub : key.subkeys) {
            longestName = std::max(longestName, sub->name.size());
            longestClass = std::max(longestClass, sub->className.size());
        }
        for (const RegistryValue& value : key.values) {
            longestValueName = std::max(longestValueName, value.name.size());
            // The size of the data can depend on the view, so each value is measured as this
            // caller would receive it. The explicit size_t lets std::max compare the two whatever
            // integer type ViewDataSize returns.
            longestData = std::max<size_t>(longestData, ViewDataSize(view, value.type, value.data.size()));
        }
        if (subKeys) *subKeys = static_cast<DWORD>(key.subkeys.size());
        if (maxSubKeyLen) *maxSubKeyLen = static_cast<DWORD>(longestName);
        if (maxClassLen) *maxClassLen = static_cast<DWORD>(longestClass);
        if (values) *values = static_cast<DWORD>(key.values.size());
        if (maxValueNameLen) *maxValueNameLen = static_cast<DWORD>(longestValueName);
        if (maxValueLen) *maxValueLen = static_cast<DWORD>(longestData);
        // Keys carry no security descriptor here.
        if (securityDescriptor) *securityDescriptor = 0;
        if (lastWrite) PutFileTime(lastWrite, key.lastWrite);
        LONG rc = ERROR_SUCCESS;
        if (className) {
            // A class buffer that is too small changes only the return code; the other outputs are
            // already filled in and stay valid with ERROR_MORE_DATA.
            if (!CopyNameOut(view, key.className, className, *classChars)) rc = ERROR_MORE_DATA;
        }
        // Set after the copy, which still needed the old count as its capacity. The full length is
        // stored even when the copy failed, so the caller can retry with that length plus one.
        if (classChars) *classChars = static_cast<DWORD>(key.className.size());
        return rc;
    });
}

}  // namespace platform::registry

using namespace platform::registry;

extern "C" {

// The buffers travel on as void pointers, so the View passed here must match their character type.
LONG WINAPI RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                          LPSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
    return EnumKey(View::Ansi, hKey, dwIndex, lpName, lpcchName, lpReserved, lpClass, lpcchClass,
                   lpftLastWriteTime);
}

LONG WINAPI RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                          LPWSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
    return EnumKey(View::Wide, hKey, dwIndex, lpName, lpcchName, lpReserved, lpClass, lpcchClass,
                   lpftLastWriteTime);
}

LONG WINAPI RegQueryInfoKeyA(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
                             LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                             LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen,
                             LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime) {
    return QueryInfoKey(View::Ansi, hKey, lpClass, lpcchClass, lpReserved, lpcSubKeys, lpcbMaxSubKeyLen,
                        lpcbMaxClassLen, lpcValues, lpcbMaxValueNameLen, lpcbMaxValueLen, lpcbSecurityDescriptor,
                        lpftLastWriteTime);
}

LONG WINAPI RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
                             LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                             LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen,
                             LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime) {
    return QueryInfoKey(View::Wide, hKey, lpClass, lpcchClass, lpReserved, lpcSubKeys, lpcbMaxSubKeyLen,
                        lpcbMaxClassLen, lpcValues, lpcbMaxValueNameLen, lpcbMaxValueLen, lpcbSecurityDescriptor,
                        lpftLastWriteTime);
}

}  // extern "C"
