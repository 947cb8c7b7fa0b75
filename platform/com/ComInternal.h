// What the COM library's files share among themselves.
#pragma once
#include <objbase.h>
#include <oleauto.h>

#include <optional>
#include <string>

namespace platform::com {

// Whether the calling thread has joined COM (CoInitialize(Ex) or
// OleInitialize without its balancing call).
bool ThreadJoinedCom();

// The braced "{…}" form of a GUID in 8-bit text, as the registry keys use it.
std::string GuidKeyText(REFGUID guid);
// Parses exactly the braced form; false for anything else.
bool ParseBracedGuid(std::u16string_view text, GUID& guid);

// The string value `valueName` (NULL: the default value) of
// HKEY_CLASSES_ROOT\<subKey>, or nothing when the key or value is missing
// or not a string.
std::optional<std::string> ReadClassesRootString(const std::string& subKey, const char* valueName);

// A factory the process registered for the class: S_OK with *ppv set,
// REGDB_E_CLASSNOTREG when there is none, or the factory's QueryInterface
// error.
HRESULT GetRegisteredClassObject(REFCLSID clsid, DWORD clsContext, REFIID riid, void** ppv);

// The class object of an in-process server registered under
// CLSID\{…}\<serverKey> ("InprocServer32" or "InprocHandler32").
HRESULT GetLibraryClassObject(REFCLSID clsid, const char* serverKey, REFIID riid, void** ppv);

// An export found by GetProcAddress as the function type it has.
template <class Function>
Function ExportAs(FARPROC proc) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(proc));
}

// A block of the task allocator holding `text` with its NUL.
LPOLESTR TaskMemString(std::u16string_view text);

// Whether a VARIANT may hold vt (with its VT_ARRAY or VT_BYREF flag).
bool IsValidVariantType(VARTYPE vt);
// The size of one SAFEARRAY element of type vt, or 0 when arrays of vt do
// not exist.
ULONG ArrayElementSize(VARTYPE vt);

}  // namespace platform::com
