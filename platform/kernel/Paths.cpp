// Path names: GetFullPathName, GetLongPathName, GetShortPathName and
// SearchPath.
#include "ModuleRegistry.h"
#include "SystemLibraries.h"
#include "FileStatus.h"
#include "PathText.h"
#include "UserFolders.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::kernel {
namespace {

bool AllDots(std::string_view s) { return !s.empty() && s.find_first_not_of('.') == std::string_view::npos; }

// The platform's clean-up of the text of a path: a folder component that
// ends in one '.' loses it, and the last component loses its trailing dots
// and spaces (names cannot end in either on Windows).
std::string TrimDotsAndSpaces(const std::string& path) {
    std::string out;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        const bool last = slash == std::string::npos;
        std::string part = path.substr(pos, last ? std::string::npos : slash - pos);
        if (!AllDots(part)) {
            if (last) {
                while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
            } else if (!part.empty() && part.back() == '.') {
                part.pop_back();
            }
        }
        out += part;
        if (last) break;
        out += '/';
        pos = slash + 1;
    }
    return out;
}

// Copies a full path into the caller's buffer and points *filePart at its
// last component (NULL when the path ends with a separator).
template <class C>
DWORD CopyPathOut(const std::basic_string<C>& path, C* buffer, DWORD size, C** filePart) {
    DWORD result = CopyStringOut(path, buffer, size);
    if (result == path.size() && filePart) {
        size_t slash = path.rfind(C('/'));
        size_t start = slash == std::basic_string<C>::npos ? 0 : slash + 1;
        *filePart = start < path.size() ? buffer + start : nullptr;
    }
    return result;
}

template <class T>
DWORD GetFullPathNameT(const typename T::Char* name, DWORD size, typename T::Char* buffer,
                       typename T::Char** filePart) {
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!name[0]) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    std::string host = TrimDotsAndSpaces(T::ToHostLiteral(name));
    return CopyPathOut(T::FromHost(FullHostPath(host)), buffer, size, filePart);
}

// Names here are long names: both functions give the path back, with its
// separators made '/' and its components in their letter case on disk, once
// the file is known to exist.
template <class T>
DWORD SamePathNameT(const typename T::Char* in, typename T::Char* out, DWORD size) {
    if (!in) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!in[0]) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    std::string host = T::ToHost(in);
    struct stat st;
    if (stat(host.c_str(), &st) != 0) {
        SetLastErrorForPath(host);
        return 0;
    }
    return CopyStringOut(T::FromHost(host), out, size);
}

std::string ProgramFolder() {
    std::string exe(4096, '\0');
    ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size());
    if (n <= 0) return {};
    exe.resize(static_cast<size_t>(n));
    size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash == 0 ? 1 : slash);
}

// The folders SearchPath looks in when given none: the program's folder,
// the system and Windows folders, the current folder, then PATH.
std::vector<std::string> DefaultSearchFolders() {
    std::vector<std::string> folders;
    if (std::string program = ProgramFolder(); !program.empty()) folders.push_back(program);
    folders.push_back(WindowsFolder() + "/system32");
    folders.push_back(WindowsFolder());
    folders.push_back(CurrentHostDirectory());
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest = path;
        while (!rest.empty()) {
            size_t colon = rest.find(':');
            std::string_view part = rest.substr(0, colon);
            if (!part.empty()) folders.emplace_back(part);
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    return folders;
}

bool IsFile(const std::string& host) {
    struct stat st;
    return stat(host.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

template <class T>
DWORD SearchPathT(const typename T::Char* path, const typename T::Char* fileName,
                  const typename T::Char* extension, DWORD size, typename T::Char* buffer,
                  typename T::Char** filePart) {
    if (!fileName || !fileName[0]) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string name = T::ToHostLiteral(fileName);
    // The extension is added only to a name that has none.
    if (extension && extension[0] && LastComponent(name).find('.') == std::string_view::npos)
        name += T::ToHostLiteral(extension);
    std::string found;
    if (name.find('/') != std::string::npos) {
        std::string candidate = ResolveHostPath(name);
        if (IsFile(candidate)) found = candidate;
    } else {
        std::vector<std::string> folders;
        if (path && path[0]) {
            std::string list = T::ToHostLiteral(path);
            size_t pos = 0;
            while (pos <= list.size()) {
                size_t semi = list.find(';', pos);
                std::string part = list.substr(pos, semi == std::string::npos ? std::string::npos : semi - pos);
                if (!part.empty()) folders.push_back(ResolveHostPath(part));
                if (semi == std::string::npos) break;
                pos = semi + 1;
            }
        } else {
            folders = DefaultSearchFolders();
        }
        for (const std::string& folder : folders) {
            std::string candidate = ResolveHostPath(folder.back() == '/' ? folder + name : folder + "/" + name);
            if (IsFile(candidate)) {
                found = candidate;
                break;
            }
        }
    }
    // A library of the platform that a kit provides is found while the
    // service behind it is installed, as the system folder would hold it.
    HINSTANCE kit = nullptr;
    if (found.empty() && name.find('/') == std::string::npos &&
        platform::kernel::SystemLibrary(name, &kit) == platform::kernel::SystemLibraryState::kInstalled)
        found = platform::kernel::ModulePath(kit).value_or(std::string());
    if (found.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    return CopyPathOut(T::FromHost(FullHostPath(found)), buffer, size, filePart);
}

}  // namespace
}  // namespace platform::kernel

using namespace platform::kernel;

extern "C" DWORD WINAPI GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart) {
    return GetFullPathNameT<AnsiText>(lpFileName, nBufferLength, lpBuffer, lpFilePart);
}
extern "C" DWORD WINAPI GetFullPathNameW(LPCWSTR lpFileName, DWORD nBufferLength, LPWSTR lpBuffer,
                                         LPWSTR* lpFilePart) {
    return GetFullPathNameT<WideText>(lpFileName, nBufferLength, lpBuffer, lpFilePart);
}
extern "C" DWORD WINAPI GetLongPathNameA(LPCSTR lpszShortPath, LPSTR lpszLongPath, DWORD cchBuffer) {
    return SamePathNameT<AnsiText>(lpszShortPath, lpszLongPath, cchBuffer);
}
extern "C" DWORD WINAPI GetLongPathNameW(LPCWSTR lpszShortPath, LPWSTR lpszLongPath, DWORD cchBuffer) {
    return SamePathNameT<WideText>(lpszShortPath, lpszLongPath, cchBuffer);
}
extern "C" DWORD WINAPI GetShortPathNameA(LPCSTR lpszLongPath, LPSTR lpszShortPath, DWORD cchBuffer) {
    return SamePathNameT<AnsiText>(lpszLongPath, lpszShortPath, cchBuffer);
}
extern "C" DWORD WINAPI GetShortPathNameW(LPCWSTR lpszLongPath, LPWSTR lpszShortPath, DWORD cchBuffer) {
    return SamePathNameT<WideText>(lpszLongPath, lpszShortPath, cchBuffer);
}
extern "C" DWORD WINAPI SearchPathA(LPCSTR lpPath, LPCSTR lpFileName, LPCSTR lpExtension, DWORD nBufferLength,
                                    LPSTR lpBuffer, LPSTR* lpFilePart) {
    return SearchPathT<AnsiText>(lpPath, lpFileName, lpExtension, nBufferLength, lpBuffer, lpFilePart);
}
extern "C" DWORD WINAPI SearchPathW(LPCWSTR lpPath, LPCWSTR lpFileName, LPCWSTR lpExtension, DWORD nBufferLength,
                                    LPWSTR lpBuffer, LPWSTR* lpFilePart) {
    return SearchPathT<WideText>(lpPath, lpFileName, lpExtension, nBufferLength, lpBuffer, lpFilePart);
}
