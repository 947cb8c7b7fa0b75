// The registry functions written once for both views; the exported A and W
// entry points convert their name arguments and call these.
#pragma once
#include "TextView.h"

namespace platform::registry {

LONG CreateKey(HKEY hKey, const NameArg& subKey, const NameArg& className, DWORD options, REGSAM desired,
               PHKEY result, LPDWORD disposition);
LONG OpenKey(HKEY hKey, const NameArg& subKey, REGSAM desired, PHKEY result);
LONG DeleteKey(HKEY hKey, const NameArg& subKey);
LONG DeleteTree(HKEY hKey, const NameArg& subKey);
LONG EnumKey(View view, HKEY hKey, DWORD index, void* name, LPDWORD nameChars, LPDWORD reserved, void* className,
             LPDWORD classChars, PFILETIME lastWrite);
LONG QueryInfoKey(View view, HKEY hKey, void* className, LPDWORD classChars, LPDWORD reserved, LPDWORD subKeys,
                  LPDWORD maxSubKeyLen, LPDWORD maxClassLen, LPDWORD values, LPDWORD maxValueNameLen,
                  LPDWORD maxValueLen, LPDWORD securityDescriptor, PFILETIME lastWrite);

LONG QueryValue(View view, HKEY hKey, const NameArg& name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                LPDWORD dataSize);
LONG SetValue(View view, HKEY hKey, const NameArg& name, DWORD type, const BYTE* data, DWORD dataSize);
LONG DeleteValue(HKEY hKey, const NameArg& name);
LONG EnumValue(View view, HKEY hKey, DWORD index, void* name, LPDWORD nameChars, LPDWORD reserved, LPDWORD type,
               LPBYTE data, LPDWORD dataSize);
LONG GetValue(View view, HKEY hKey, const NameArg& subKey, const NameArg& name, DWORD flags, LPDWORD type,
              PVOID data, LPDWORD dataSize);

// Reads the stored type and data of a value (no access check, no view).
LONG ReadStoredValue(HKEY hKey, const NameArg& name, REGSAM needed, DWORD& type, std::vector<BYTE>& data);

}  // namespace platform::registry
