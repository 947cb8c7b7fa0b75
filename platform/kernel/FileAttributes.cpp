// File attributes by name: GetFileAttributes(Ex) and SetFileAttributes.
#include "FileStatus.h"
#include "PathText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace platform::kernel {
namespace {

// The process's file-creation mask, read without changing it.
mode_t CurrentUmask() {
    mode_t mask = 022;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            unsigned value;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value);
                break;
            }
        }
        std::fclose(f);
    }
    return mask;
}

template <class T>
DWORD GetFileAttributesT(const typename T::Char* name) {
    if (!name || !name[0]) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    std::string host = T::ToHost(name);
    FileStatus status;
    if (!StatPath(host, status)) {
        SetLastErrorForPath(host);
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesOf(status, LastComponent(host));
}

template <class T>
BOOL GetFileAttributesExT(const typename T::Char* name, GET_FILEEX_INFO_LEVELS level, LPVOID information) {
    if (level != GetFileExInfoStandard || !information) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!name || !name[0]) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    std::string host = T::ToHost(name);
    FileStatus status;
    if (!StatPath(host, status)) {
        SetLastErrorForPath(host);
        return FALSE;
    }
    auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(information);
    data->dwFileAttributes = AttributesOf(status, LastComponent(host));
    data->ftCreationTime = status.creationTime;
    data->ftLastAccessTime = status.lastAccessTime;
    data->ftLastWriteTime = status.lastWriteTime;
    ULONGLONG size = status.IsDirectory() ? 0 : status.size;
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    return TRUE;
}

// Only read-only has a counterpart here: it clears every write permission,
// and clearing it gives the owner write permission back (with group and
// others as the file-creation mask allows where they may read).  Folders
// ignore read-only, as on Windows.  Hidden comes from the name and cannot
// be changed without renaming; it and the attributes that carry no
// behaviour here (archive, system, temporary, not indexed, offline) are
// accepted as they are.
template <class T>
BOOL SetFileAttributesT(const typename T::Char* name, DWORD attributes) {
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!name || !name[0]) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    std::string host = T::ToHost(name);
    struct stat st;
    if (stat(host.c_str(), &st) != 0) {
        SetLastErrorForPath(host);
        return FALSE;
    }
    if (S_ISDIR(st.st_mode)) return TRUE;
    mode_t mode = st.st_mode & 07777;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~static_cast<mode_t>(0222);
    else if (!(mode & S_IWUSR))
        mode |= S_IWUSR | (((mode & 0044) >> 1) & ~CurrentUmask());
    if (mode != (st.st_mode & 07777) && chmod(host.c_str(), mode) != 0) {
        SetLastErrorForPath(host);
        return FALSE;
    }
    return TRUE;
}

}  // namespace
}  // namespace platform::kernel

using namespace platform::kernel;

extern "C" DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName) { return GetFileAttributesT<AnsiText>(lpFileName); }
extern "C" DWORD WINAPI GetFileAttributesW(LPCWSTR lpFileName) { return GetFileAttributesT<WideText>(lpFileName); }

extern "C" BOOL WINAPI GetFileAttributesExA(LPCSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId,
                                            LPVOID lpFileInformation) {
    return GetFileAttributesExT<AnsiText>(lpFileName, fInfoLevelId, lpFileInformation);
}
extern "C" BOOL WINAPI GetFileAttributesExW(LPCWSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId,
                                            LPVOID lpFileInformation) {
    return GetFileAttributesExT<WideText>(lpFileName, fInfoLevelId, lpFileInformation);
}

extern "C" BOOL WINAPI SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes) {
    return SetFileAttributesT<AnsiText>(lpFileName, dwFileAttributes);
}
extern "C" BOOL WINAPI SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes) {
    return SetFileAttributesT<WideText>(lpFileName, dwFileAttributes);
}
