// Temporary files: GetTempPath and GetTempFileName.
#include "FileStatus.h"
#include "PathText.h"

#include <platform/kernel/KernelObject.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::kernel {
namespace {

// $TMPDIR, or /tmp, as an absolute path that ends with a separator.
std::string TempFolder() {
    const char* env = std::getenv("TMPDIR");
    std::string folder = env && *env ? FullHostPath(env) : std::string("/tmp/");
    if (folder.back() != '/') folder += '/';
    return folder;
}

template <class T>
DWORD GetTempPathT(DWORD size, typename T::Char* buffer) {
    return CopyStringOut(T::FromHost(TempFolder()), buffer, size);
}

template <class T>
UINT GetTempFileNameT(const typename T::Char* pathName, const typename T::Char* prefix, UINT unique,
                      typename T::Char* out) {
    if (!pathName || !out) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (TextLength(pathName) > MAX_PATH - 14) {
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return 0;
    }
    std::string folder = T::ToHost(pathName);
    if (folder.empty()) folder = ".";
    if (folder.back() != '/') folder += '/';
    // Up to three characters of the prefix.
    typename T::String pre;
    for (size_t i = 0; prefix && prefix[i] && i < 3; ++i) pre += prefix[i];
    folder += T::ToHostLiteral(pre.c_str());

    auto nameFor = [&](UINT number) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%X", number);
        return folder + hex + ".TMP";
    };
    auto give = [&](const std::string& host, UINT number) -> UINT {
        typename T::String name = T::FromHost(host);
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_BUFFER_OVERFLOW);
            return 0;
        }
        CopyStringTruncated(name, out, MAX_PATH);
        return number;
    };

    unique &= 0xFFFF;
    if (unique != 0) return give(nameFor(unique), unique);

    // Start from the clock and count up until a name is free; the file is
    // created so that the name stays reserved.
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    UINT number = static_cast<UINT>((std::chrono::duration_cast<std::chrono::milliseconds>(now).count() ^ getpid()) &
                                    0xFFFF);
    for (UINT tries = 0; tries < 0xFFFF; ++tries) {
        if (number == 0) number = 1;
        std::string host = nameFor(number);
        if (T::FromHost(host).size() >= MAX_PATH) {
            SetLastError(ERROR_BUFFER_OVERFLOW);
            return 0;
        }
        int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            return give(host, number);
        }
        if (errno != EEXIST) {
            int err = errno;
            struct stat st;
            const std::string dir = folder.substr(0, folder.rfind('/') + 1);
            if (err == ENOENT || err == ENOTDIR || (stat(dir.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)))
                SetLastError(ERROR_DIRECTORY);
            else
                SetLastError(ErrorFromErrno(err));
            return 0;
        }
        number = (number + 1) & 0xFFFF;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

}  // namespace
}  // namespace platform::kernel

using namespace platform::kernel;

extern "C" DWORD WINAPI GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer) {
    return GetTempPathT<AnsiText>(nBufferLength, lpBuffer);
}
extern "C" DWORD WINAPI GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer) {
    return GetTempPathT<WideText>(nBufferLength, lpBuffer);
}
extern "C" UINT WINAPI GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique,
                                        LPSTR lpTempFileName) {
    return GetTempFileNameT<AnsiText>(lpPathName, lpPrefixString, uUnique, lpTempFileName);
}
extern "C" UINT WINAPI GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique,
                                        LPWSTR lpTempFileName) {
    return GetTempFileNameT<WideText>(lpPathName, lpPrefixString, uUnique, lpTempFileName);
}
