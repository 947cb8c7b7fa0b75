// Item ID lists of file system paths: ILCreateFromPath, ILGetSize, ILFree
// and SHGetPathFromIDList.
#include "ItemIdList.h"

#include "FilePaths.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform::comdlg {
namespace {

// A list longer than this is taken as damaged.
constexpr size_t kMaxListBytes = 65536;

}  // namespace

std::optional<std::string> PathOfIdList(PCIDLIST_ABSOLUTE pidl) {
    if (pidl == nullptr) return std::nullopt;
    const BYTE* p = reinterpret_cast<const BYTE*>(pidl);
    std::string path;
    size_t total = 0;
    for (;;) {
        USHORT cb = 0;
        std::memcpy(&cb, p, sizeof cb);
        if (cb == 0) break;
        if (cb <= sizeof(USHORT) || total + cb > kMaxListBytes) return std::nullopt;
        std::string name(reinterpret_cast<const char*>(p + sizeof(USHORT)), cb - sizeof(USHORT));
        if (name.find_first_of(std::string("/\\\0", 3)) != std::string::npos || name == "." || name == "..")
            return std::nullopt;
        path += "/" + name;
        p += cb;
        total += cb;
    }
    return path.empty() ? std::string("/") : path;
}

PIDLIST_ABSOLUTE IdListOfPath(const std::string& path) {
    std::vector<std::string> names;
    std::string p = NormalPath(path);
    size_t start = 1;
    while (start < p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        names.push_back(p.substr(start, end - start));
        start = end + 1;
    }
    size_t size = sizeof(USHORT);
    for (const std::string& n : names) size += sizeof(USHORT) + n.size();
    if (size > kMaxListBytes) return nullptr;
    BYTE* out = static_cast<BYTE*>(std::malloc(size));
    if (out == nullptr) return nullptr;
    BYTE* w = out;
    for (const std::string& n : names) {
        const USHORT cb = static_cast<USHORT>(sizeof(USHORT) + n.size());
        std::memcpy(w, &cb, sizeof cb);
        std::memcpy(w + sizeof cb, n.data(), n.size());
        w += cb;
    }
    const USHORT end = 0;
    std::memcpy(w, &end, sizeof end);
    return reinterpret_cast<PIDLIST_ABSOLUTE>(out);
}

}  // namespace platform::comdlg

extern "C" {

PIDLIST_ABSOLUTE WINAPI ILCreateFromPathA(LPCSTR pszPath) {
    if (pszPath == nullptr || !platform::comdlg::IsAbsolutePath(pszPath)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    PIDLIST_ABSOLUTE list = platform::comdlg::IdListOfPath(pszPath);
    if (list == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return list;
}

UINT WINAPI ILGetSize(PCIDLIST_ABSOLUTE pidl) {
    if (pidl == nullptr) return 0;
    const BYTE* p = reinterpret_cast<const BYTE*>(pidl);
    UINT total = 0;
    for (;;) {
        USHORT cb = 0;
        std::memcpy(&cb, p + total, sizeof cb);
        if (cb == 0) return total + sizeof(USHORT);
        if (total + cb > 65536) return 0;
        total += cb;
    }
}

void WINAPI ILFree(PIDLIST_ABSOLUTE pidl) { std::free(pidl); }

BOOL WINAPI SHGetPathFromIDListA(PCIDLIST_ABSOLUTE pidl, LPSTR pszPath) {
    if (pszPath == nullptr) return FALSE;
    std::optional<std::string> path = platform::comdlg::PathOfIdList(pidl);
    if (!path || path->size() + 1 > MAX_PATH) {
        pszPath[0] = '\0';
        return FALSE;
    }
    std::memcpy(pszPath, path->c_str(), path->size() + 1);
    return TRUE;
}

}  // extern "C"
