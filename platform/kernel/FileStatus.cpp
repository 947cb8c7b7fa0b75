// File status, attributes and times for the file functions.
#include "FileStatus.h"

#include <platform/kernel/KernelObject.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

namespace platform::kernel {
namespace {

// Seconds between 1601-01-01 and 1970-01-01.
constexpr LONGLONG kEpochDifference = 11644473600LL;

bool FromStatx(const struct statx& sx, FileStatus& status) {
    status.mode = sx.stx_mode;
    status.size = sx.stx_size;
    status.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    status.inode = sx.stx_ino;
    status.links = sx.stx_nlink;
    auto toTs = [](const statx_timestamp& t) { return timespec{static_cast<time_t>(t.tv_sec), t.tv_nsec}; };
    status.lastAccessTime = FileTimeFromTimespec(toTs(sx.stx_atime));
    status.lastWriteTime = FileTimeFromTimespec(toTs(sx.stx_mtime));
    // Creation time is the birth time where the file system records it,
    // otherwise the earliest time known.
    if (sx.stx_mask & STATX_BTIME)
        status.creationTime = FileTimeFromTimespec(toTs(sx.stx_btime));
    else {
        const statx_timestamp& c = (sx.stx_ctime.tv_sec < sx.stx_mtime.tv_sec) ? sx.stx_ctime : sx.stx_mtime;
        status.creationTime = FileTimeFromTimespec(toTs(c));
    }
    return true;
}

DWORD FoldSerial(const struct statfs& fs, dev_t device) {
    unsigned a = static_cast<unsigned>(fs.f_fsid.__val[0]);
    unsigned b = static_cast<unsigned>(fs.f_fsid.__val[1]);
    if (a == 0 && b == 0) {
        a = major(device);
        b = minor(device);
    }
    return static_cast<DWORD>(a ^ ((b << 16) | (b >> 16)));
}

}  // namespace

DWORD VolumeSerialOfDescriptor(int fd) {
    struct statfs fs;
    struct stat st;
    if (fstatfs(fd, &fs) != 0 || fstat(fd, &st) != 0) return 0;
    return FoldSerial(fs, st.st_dev);
}

DWORD VolumeSerialOfPath(const std::string& hostPath) {
    struct statfs fs;
    struct stat st;
    if (statfs(hostPath.c_str(), &fs) != 0 || stat(hostPath.c_str(), &st) != 0) return 0;
    return FoldSerial(fs, st.st_dev);
}

bool FileStatus::IsDirectory() const { return S_ISDIR(mode); }
bool FileStatus::IsRegular() const { return S_ISREG(mode); }
bool FileStatus::IsReadOnly() const { return (mode & S_IWUSR) == 0; }

bool StatPath(const std::string& hostPath, FileStatus& status) {
    if (hostPath.empty()) {
        errno = ENOENT;
        return false;
    }
    struct statx sx;
    if (statx(AT_FDCWD, hostPath.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return false;
    return FromStatx(sx, status);
}

bool StatDescriptor(int fd, FileStatus& status) {
    struct statx sx;
    if (statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return false;
    return FromStatx(sx, status);
}

std::string_view LastComponent(std::string_view hostPath) {
    while (hostPath.size() > 1 && hostPath.back() == '/') hostPath.remove_suffix(1);
    size_t slash = hostPath.rfind('/');
    if (slash == std::string_view::npos) return hostPath;
    return hostPath.substr(slash + 1);
}

DWORD AttributesOf(const FileStatus& status, std::string_view name) {
    DWORD attributes = 0;
    if (status.IsDirectory()) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (status.IsReadOnly()) attributes |= FILE_ATTRIBUTE_READONLY;
    if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

FILETIME FileTimeFromTimespec(const timespec& ts) {
    LONGLONG ticks = (static_cast<LONGLONG>(ts.tv_sec) + kEpochDifference) * 10000000LL + ts.tv_nsec / 100;
    if (ticks < 0) ticks = 0;
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(static_cast<ULONGLONG>(ticks) & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(static_cast<ULONGLONG>(ticks) >> 32);
    return ft;
}

timespec TimespecFromFileTime(const FILETIME& ft) {
    ULONGLONG ticks = (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    timespec ts;
    ts.tv_sec = static_cast<time_t>(static_cast<LONGLONG>(ticks / 10000000ULL) - kEpochDifference);
    ts.tv_nsec = static_cast<long>((ticks % 10000000ULL) * 100);
    return ts;
}

DWORD PathError(int err, const std::string& hostPath) {
    if (err == ENOENT || err == ENOTDIR) {
        if (hostPath.empty()) return ERROR_PATH_NOT_FOUND;
        std::string_view p = hostPath;
        while (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
        size_t slash = p.rfind('/');
        if (slash == std::string_view::npos) return err == ENOTDIR ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
        std::string parent(p.substr(0, slash == 0 ? 1 : slash));
        struct stat st;
        if (stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return err == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
        return ERROR_PATH_NOT_FOUND;
    }
    return ErrorFromErrno(err);
}

void SetLastErrorForPath(const std::string& hostPath) { SetLastError(PathError(errno, hostPath)); }

}  // namespace platform::kernel
