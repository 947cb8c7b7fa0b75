// GetFileVersionInfo and GetFileVersionInfoSize: the version resource of a
// module named by its file.
//
// A module already loaded is read where it is; another one is loaded for the
// call (its resources register themselves as it loads) and unloaded once its
// version resource has been copied.
#include "ModuleFile.h"
#include "ResourceRegistry.h"
#include "VersionBlock.h"

#include <platform/text.h>
#include <winbase.h>
#include <winver.h>

#include <dlfcn.h>

#include <cstring>

namespace platform::resources {
namespace {

constexpr WORD kVersionType = 16;

// The wide path turned into a host path the way HostPath turns ANSI ones.
std::string HostPathFromWide(std::u16string_view path) {
    if (path.size() >= 2 && path[1] == u':' &&
        ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z')))
        path.remove_prefix(2);
    std::string out = Utf16ToUtf8(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

// Copies the version resource of the registered module named by `path`;
// ERROR_FILE_NOT_FOUND when no registered module answers to it.
DWORD CopyFromLoadedModule(const std::string& path, CallerBlock& out) {
    ResourceRegistry& registry = ResourceRegistry::Instance();
    DWORD error = ERROR_FILE_NOT_FOUND;
    for (const auto& [module, file] : registry.Modules()) {
        if (!NamesModuleFile(path, file)) continue;
        error = registry.WithResource(module, ResourceKey::Number(kVersionType),
                                      MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), [&](const PlatformResource& r) {
                                          out = BuildCallerBlock(r.data, r.size);
                                      });
        if (error == ERROR_SUCCESS) return out.block.empty() ? ERROR_RESOURCE_DATA_NOT_FOUND : ERROR_SUCCESS;
    }
    return error == ERROR_FILE_NOT_FOUND ? error : ERROR_RESOURCE_TYPE_NOT_FOUND;
}

DWORD ReadVersionBlock(const std::string& path, CallerBlock& out) {
    if (path.empty()) return ERROR_FILE_NOT_FOUND;
    DWORD error = CopyFromLoadedModule(path, out);
    if (error != ERROR_FILE_NOT_FOUND) return error;
    std::vector<std::string> candidates = ModuleFileCandidates(path);
    if (candidates.empty()) return ERROR_FILE_NOT_FOUND;
    // A file the loader cannot load is no module of ours and has no version
    // information.
    void* handle = dlopen(candidates.front().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return ERROR_RESOURCE_TYPE_NOT_FOUND;
    error = CopyFromLoadedModule(candidates.front(), out);
    dlclose(handle);
    return error == ERROR_FILE_NOT_FOUND ? ERROR_RESOURCE_TYPE_NOT_FOUND : error;
}

DWORD VersionInfoSize(const std::string& path, LPDWORD lpdwHandle) {
    if (lpdwHandle != nullptr) *lpdwHandle = 0;
    CallerBlock block;
    DWORD error = ReadVersionBlock(path, block);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return 0;
    }
    return static_cast<DWORD>(block.block.size());
}

BOOL VersionInfo(const std::string& path, DWORD dwLen, LPVOID lpData) {
    if (lpData == nullptr || dwLen == 0) {
        SetLastError(lpData == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    CallerBlock block;
    DWORD error = ReadVersionBlock(path, block);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    // A short buffer receives the block truncated to its size.
    std::vector<unsigned char> bytes = dwLen < block.block.size() ? block.Truncated(dwLen) : block.block;
    std::memcpy(lpData, bytes.data(), bytes.size());
    return TRUE;
}

}  // namespace
}  // namespace platform::resources

using namespace platform::resources;

extern "C" DWORD WINAPI GetFileVersionInfoSizeA(LPCSTR lptstrFilename, LPDWORD lpdwHandle) {
    if (lptstrFilename == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return VersionInfoSize(platform::HostPath(lptstrFilename), lpdwHandle);
}

extern "C" DWORD WINAPI GetFileVersionInfoSizeW(LPCWSTR lptstrFilename, LPDWORD lpdwHandle) {
    if (lptstrFilename == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return VersionInfoSize(HostPathFromWide(lptstrFilename), lpdwHandle);
}

extern "C" DWORD WINAPI GetFileVersionInfoSizeExA(DWORD, LPCSTR lpwstrFilename, LPDWORD lpdwHandle) {
    return GetFileVersionInfoSizeA(lpwstrFilename, lpdwHandle);
}

extern "C" DWORD WINAPI GetFileVersionInfoSizeExW(DWORD, LPCWSTR lpwstrFilename, LPDWORD lpdwHandle) {
    return GetFileVersionInfoSizeW(lpwstrFilename, lpdwHandle);
}

extern "C" BOOL WINAPI GetFileVersionInfoA(LPCSTR lptstrFilename, DWORD, DWORD dwLen, LPVOID lpData) {
    if (lptstrFilename == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return VersionInfo(platform::HostPath(lptstrFilename), dwLen, lpData);
}

extern "C" BOOL WINAPI GetFileVersionInfoW(LPCWSTR lptstrFilename, DWORD, DWORD dwLen, LPVOID lpData) {
    if (lptstrFilename == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return VersionInfo(HostPathFromWide(lptstrFilename), dwLen, lpData);
}

extern "C" BOOL WINAPI GetFileVersionInfoExA(DWORD, LPCSTR lpwstrFilename, DWORD dwHandle, DWORD dwLen,
                                             LPVOID lpData) {
    return GetFileVersionInfoA(lpwstrFilename, dwHandle, dwLen, lpData);
}

extern "C" BOOL WINAPI GetFileVersionInfoExW(DWORD, LPCWSTR lpwstrFilename, DWORD dwHandle, DWORD dwLen,
                                             LPVOID lpData) {
    return GetFileVersionInfoW(lpwstrFilename, dwHandle, dwLen, lpData);
}
