// FindResource, LoadResource and the functions that read a found resource.
#include "ModuleAddress.h"
#include "ResourceKey.h"
#include "ResourceRegistry.h"

#include <platform/resources/resources.h>
#include <winbase.h>

namespace platform::resources {
namespace {

// Shared end of the four FindResource functions. The keys may be empty when the caller's argument
// could not be converted; the type is checked before the name, and the registry is asked only with
// both.
HRSRC Find(HMODULE module, const std::optional<ResourceKey>& type, const std::optional<ResourceKey>& name,
           WORD language) {
    if (!type) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    if (!name) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    LookupResult found = ResourceRegistry::Instance().Find(ResolveModule(module), *type, *name, language);
    if (found.resource == nullptr) {
        SetLastError(found.error);
        return nullptr;
    }
    // The handle is the address of the registry's own entry, which EntryOf casts back. Nothing is
    // allocated for it.
    return reinterpret_cast<HRSRC>(const_cast<PlatformResource*>(found.resource));
}

// The registered entry an HRSRC names, or null (with the error set).
const PlatformResource* EntryOf(HRSRC hResInfo) {
    auto* entry = reinterpret_cast<const PlatformResource*>(hResInfo);
    // The registry must know an owner for the address before the callers read any field through
    // it.
    if (entry == nullptr || ResourceRegistry::Instance().OwnerOf(entry) == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return entry;
}

// What LoadResource returns for a resource without bytes: a valid, empty
// block rather than NULL, which would mean failure.
const unsigned char kEmptyResource[1] = {0};

}  // namespace
}  // namespace platform::resources

using namespace platform::resources;

// Takes the name before the type, while Find and the Ex functions take the type first, so the two
// are swapped here.
extern "C" HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
    return Find(hModule, KeyFromAnsi(lpType), KeyFromAnsi(lpName), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
}

extern "C" HRSRC WINAPI FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
    return Find(hModule, KeyFromWide(lpType), KeyFromWide(lpName), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
}

// The order is already type, then name; the caller's language replaces the neutral one.
extern "C" HRSRC WINAPI FindResourceExA(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, WORD wLanguage) {
    return Find(hModule, KeyFromAnsi(lpType), KeyFromAnsi(lpName), wLanguage);
}

extern "C" HRSRC WINAPI FindResourceExW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, WORD wLanguage) {
    return Find(hModule, KeyFromWide(lpType), KeyFromWide(lpName), wLanguage);
}

// The module is ignored, since the entry is identified by the handle alone. The result points at
// the registered bytes themselves, not at a copy.
extern "C" HGLOBAL WINAPI LoadResource(HMODULE, HRSRC hResInfo) {
    const PlatformResource* entry = EntryOf(hResInfo);
    if (entry == nullptr) return nullptr;
    const unsigned char* data = entry->data != nullptr ? entry->data : kEmptyResource;
    return const_cast<unsigned char*>(data);
}

// LoadResource already returned the address of the data, so there is nothing left to lock.
extern "C" LPVOID WINAPI LockResource(HGLOBAL hResData) { return hResData; }

extern "C" DWORD WINAPI SizeofResource(HMODULE, HRSRC hResInfo) {
    const PlatformResource* entry = EntryOf(hResInfo);
    // Zero can also be the size of an empty resource; only the bad handle sets the last error.
    return entry == nullptr ? 0 : entry->size;
}

// FALSE means success for this function. LoadResource allocated nothing, so there is nothing to
// release.
extern "C" BOOL WINAPI FreeResource(HGLOBAL) { return FALSE; }
