// The times of an open file: GetFileTime and SetFileTime.
#include "FileObject.h"
#include "FileStatus.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

using namespace platform::kernel;

extern "C" BOOL WINAPI GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                                   LPFILETIME lpLastWriteTime) {
    auto file = FileFromHandle(hFile);
    if (!file) return FALSE;
    FileStatus status;
    if (!StatDescriptor(file->Descriptor(), status)) {
        SetLastError(ErrorFromErrno(errno));
        return FALSE;
    }
    if (lpCreationTime) *lpCreationTime = status.creationTime;
    if (lpLastAccessTime) *lpLastAccessTime = status.lastAccessTime;
    if (lpLastWriteTime) *lpLastWriteTime = status.lastWriteTime;
    return TRUE;
}

// A NULL time, a zero time and 0xFFFFFFFF:FFFFFFFF leave that time as it
// is.  The creation time cannot be changed on Linux file systems; a request
// to change it is accepted and has no effect, since the birth time is kept by
// the file system alone.
extern "C" BOOL WINAPI SetFileTime(HANDLE hFile, const FILETIME* lpCreationTime, const FILETIME* lpLastAccessTime,
                                   const FILETIME* lpLastWriteTime) {
    (void)lpCreationTime;
    auto file = FileFromHandle(hFile);
    if (!file) return FALSE;
    if (!(file->Access() & (FILE_WRITE_ATTRIBUTES | FILE_WRITE_DATA))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    auto convert = [](const FILETIME* ft) {
        timespec ts{0, UTIME_OMIT};
        if (!ft) return ts;
        if ((ft->dwLowDateTime == 0 && ft->dwHighDateTime == 0) ||
            (ft->dwLowDateTime == 0xFFFFFFFF && ft->dwHighDateTime == 0xFFFFFFFF))
            return ts;
        return TimespecFromFileTime(*ft);
    };
    timespec times[2] = {convert(lpLastAccessTime), convert(lpLastWriteTime)};
    if (times[0].tv_nsec == UTIME_OMIT && times[1].tv_nsec == UTIME_OMIT) return TRUE;
    int rc = futimens(file->Descriptor(), times);
    if (rc != 0 && errno == EBADF) {
        // A handle opened for attributes only: set the times by name.
        rc = utimensat(AT_FDCWD, file->HostPath().c_str(), times, 0);
    }
    if (rc != 0) {
        SetLastError(ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}
