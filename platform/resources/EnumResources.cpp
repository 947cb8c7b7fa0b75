// Enumeration of a module's resource types, names and languages.
#include "ModuleAddress.h"
#include "ResourceKey.h"
#include "ResourceRegistry.h"

#include <platform/resources/resources.h>
#include <platform/text.h>
#include <winbase.h>

#include <string>

namespace platform::resources {
namespace {

// A key handed to an ANSI callback: a MAKEINTRESOURCE value or the string,
// which `storage` keeps alive during the call.
LPSTR AnsiArgument(const ResourceKey& key, std::string& storage) {
    // A numeric key travels as the id itself in place of a pointer, so `storage` stays untouched
    // and the callback must not read it as text.
    if (key.IsNumber()) return MAKEINTRESOURCEA(key.id);
    storage = Utf16ToAnsi(key.name);
    // Points into the caller's string, so it is good only while that string lives unchanged. The
    // callers declare a new one for each element, which limits the pointer to a single callback.
    return storage.data();
}

// Wide counterpart of AnsiArgument. The name needs no conversion but is still copied, because the
// callback receives a writable pointer and must not be able to change the key in the list.
LPWSTR WideArgument(const ResourceKey& key, std::u16string& storage) {
    if (key.IsNumber()) return MAKEINTRESOURCEW(key.id);
    storage = key.name;
    return storage.data();
}

// Runs `call` on each element until it returns FALSE; the enumeration
// functions then return FALSE with ERROR_RESOURCE_ENUM_USER_STOP.
template <class List, class Call>
BOOL Enumerate(const std::optional<List>& list, DWORD error, Call call) {
    // No list means the lookup failed, and `error` says why. An empty list is not a failure: the
    // loop runs zero times and the result is TRUE without any callback.
    if (!list) {
        SetLastError(error);
        return FALSE;
    }
    for (const auto& item : *list) {
        if (!call(item)) {
            // Set after the callback returns, so it replaces any error the callback left. If the
            // second of three elements returns FALSE, the third is not visited.
            SetLastError(ERROR_RESOURCE_ENUM_USER_STOP);
            return FALSE;
        }
    }
    return TRUE;
}

// Sets the error and returns FALSE in one expression, for arguments refused before the registry is
// asked.
BOOL MissingArgument(DWORD error) {
    SetLastError(error);
    return FALSE;
}

}  // namespace
}  // namespace platform::resources

using namespace platform::resources;

extern "C" BOOL WINAPI EnumResourceTypesA(HMODULE hModule, ENUMRESTYPEPROCA lpEnumFunc, LONG_PTR lParam) {
    if (lpEnumFunc == nullptr) return MissingArgument(ERROR_INVALID_PARAMETER);
    DWORD error = ERROR_SUCCESS;
    // Types has to finish before Enumerate is called, because Enumerate takes `error` by value.
    // The registry gets the resolved module, while the callback is handed hModule exactly as the
    // caller passed it.
    auto types = ResourceRegistry::Instance().Types(ResolveModule(hModule), error);
    return Enumerate(types, error, [&](const ResourceKey& type) {
        std::string text;
        return lpEnumFunc(hModule, AnsiArgument(type, text), lParam);
    });
}

extern "C" BOOL WINAPI EnumResourceTypesW(HMODULE hModule, ENUMRESTYPEPROCW lpEnumFunc, LONG_PTR lParam) {
    if (lpEnumFunc == nullptr) return MissingArgument(ERROR_INVALID_PARAMETER);
    DWORD error = ERROR_SUCCESS;
    auto types = ResourceRegistry::Instance().Types(ResolveModule(hModule), error);
    // Same flow as the A function, with the names passed on in UTF-16 and no conversion that could
    // lose characters.
    return Enumerate(types, error, [&](const ResourceKey& type) {
        std::u16string text;
        return lpEnumFunc(hModule, WideArgument(type, text), lParam);
    });
}

extern "C" BOOL WINAPI EnumResourceNamesA(HMODULE hModule, LPCSTR lpType, ENUMRESNAMEPROCA lpEnumFunc,
                                          LONG_PTR lParam) {
    if (lpEnumFunc == nullptr) return MissingArgument(ERROR_INVALID_PARAMETER);
    // A type that yields no key is reported as a type not found, without asking the registry.
    auto type = KeyFromAnsi(lpType);
    if (!type) return MissingArgument(ERROR_RESOURCE_TYPE_NOT_FOUND);
    DWORD error = ERROR_SUCCESS;
    auto names = ResourceRegistry::Instance().Names(ResolveModule(hModule), *type, error);
    return Enumerate(names, error, [&](const ResourceKey& name) {
        std::string text;
        // The type goes back as the caller's own pointer, not rebuilt from the key; only the name
        // needs storage.
        return lpEnumFunc(hModule, lpType, AnsiArgument(name, text), lParam);
    });
}

extern "C" BOOL WINAPI EnumResourceNamesW(HMODULE hModule, LPCWSTR lpType, ENUMRESNAMEPROCW lpEnumFunc,
                                          LONG_PTR lParam) {
    if (lpEnumFunc == nullptr) return MissingArgument(ERROR_INVALID_PARAMETER);
    auto type = KeyFromWide(lpType);
    if (!type) return MissingArgument(ERROR_RESOURCE_TYPE_NOT_FOUND);
    DWORD error = ERROR_SUCCESS;
    auto names = ResourceRegistry::Instance().Names(ResolveModule(hModule), *type, error);
    // Each name gets its own `text`, so a callback that keeps the pointer beyond its return would
    // be left with a dangling one.
    return Enumerate(names, error, [&](const ResourceKey& name) {
        std::u16string text;
        return lpEnumFunc(hModule, lpType, WideArgument(name, text), lParam);
    });
}

extern "C" BOOL WINAPI EnumResourceLanguagesA(HMODULE hModule, LPCSTR lpType, LPCSTR lpName,
                                              ENUMRESLANGPROCA lpEnumFunc, LONG_PTR lParam) {
    if (lpEnumFunc == nullptr) return MissingArgument(ERROR_INVALID_PARAMETER);
    auto type = KeyFromAnsi(lpType);
    auto name = KeyFromAnsi(lpName);
    // Both keys are built first, but the type is checked first: if neither can be made, the caller
    // sees the type error.
    if (!type) return MissingArgument(ERROR_RESOURCE_TYPE_NOT_FOUND);
    if (!name) return MissingArgument(ERROR_RESOURCE_NAME_NOT_FOUND);
    DWORD error = ERROR_SUCCESS;
    auto languages = ResourceRegistry::Instance().Languages(ResolveModule(hModule), *type, *name, error);
    // Languages are plain numbers, so they need no storage, and type and name are passed back
    // unchanged.
    return Enumerate(languages, error,
                     [&](WORD language) { return lpEnumFunc(hModule, lpType, lpName, language, lParam); });
}

extern "C" BOOL WINAPI EnumResourceLanguagesW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName,
                                              ENUMRESLANGPROCW lpEnumFunc, LONG_PTR lParam) {
    if (lpEnumFunc == nullptr) return MissingArgument(ERROR_INVALID_PARAMETER);
    auto type = KeyFromWide(lpType);
    auto name = KeyFromWide(lpName);
    // Keeps the same order of checks as the A function, so both report the same error for the same
    // mistake.
    if (!type) return MissingArgument(ERROR_RESOURCE_TYPE_NOT_FOUND);
    if (!name) return MissingArgument(ERROR_RESOURCE_NAME_NOT_FOUND);
    DWORD error = ERROR_SUCCESS;
    auto languages = ResourceRegistry::Instance().Languages(ResolveModule(hModule), *type, *name, error);
    return Enumerate(languages, error,
                     [&](WORD language) { return lpEnumFunc(hModule, lpType, lpName, language, lParam); });
}
