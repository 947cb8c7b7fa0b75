// What the file functions need to know about a file system entry: its
// Windows attributes, FILETIME times and size, read with statx.  Also the
// Win32 error for a failed call on a path.  Internal to the kernel library.
#pragma once
#include <string>
#include <string_view>
#include <sys/types.h>
#include <time.h>
#include <winbase.h>

namespace platform::kernel {

struct FileStatus {
    mode_t mode = 0;
    ULONGLONG size = 0;
    dev_t device = 0;
    ino_t inode = 0;
    ULONGLONG links = 0;
    FILETIME creationTime{};
    FILETIME lastAccessTime{};
    FILETIME lastWriteTime{};
    bool IsDirectory() const;
    bool IsRegular() const;
    bool IsReadOnly() const;  // no write permission for the owner
};

// Status of `hostPath` (following symbolic links) or of an open descriptor;
// false with errno set on failure.
bool StatPath(const std::string& hostPath, FileStatus& status);
bool StatDescriptor(int fd, FileStatus& status);

// The Windows attributes of an entry whose last path component is `name`:
// directory, read-only (no owner write bit), hidden (a name starting with
// '.'), or normal when none applies.
DWORD AttributesOf(const FileStatus& status, std::string_view name);

// The last component of a host path ("" for "/").
std::string_view LastComponent(std::string_view hostPath);

// FILETIME counts 100-ns intervals since 1601-01-01 UTC.
FILETIME FileTimeFromTimespec(const timespec& ts);
timespec TimespecFromFileTime(const FILETIME& ft);

// The volume serial number of the file system an open descriptor or a path
// is on, folded from the file-system id (the device number where the file
// system gives no id).
DWORD VolumeSerialOfDescriptor(int fd);
DWORD VolumeSerialOfPath(const std::string& hostPath);

// The Win32 error for errno `err` after a call on `hostPath`: a missing
// entry is ERROR_FILE_NOT_FOUND when its folder exists and
// ERROR_PATH_NOT_FOUND when the folder is missing too.
DWORD PathError(int err, const std::string& hostPath);
// Sets the thread's last error to PathError(errno, hostPath).
void SetLastErrorForPath(const std::string& hostPath);

}  // namespace platform::kernel
