// Files by name: DeleteFile, MoveFile(Ex), ReplaceFile and CopyFile.
#include "FailWithError.h"
#include "FileObject.h"
#include "FileStatus.h"
#include "PathText.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::kernel {
namespace {

BOOL DeleteHostFile(const std::string& host) {
    auto& table = OpenFileTable::Instance();
    std::lock_guard lock(table.Mutex());
    struct stat st;
    if (lstat(host.c_str(), &st) != 0) return FailWithError(PathError(errno, host));
    if (S_ISDIR(st.st_mode)) return FailWithError(ERROR_ACCESS_DENIED);
    // Windows refuses to delete a read-only file, even for its owner.
    if (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR)) return FailWithError(ERROR_ACCESS_DENIED);
    if (!table.DeleteAllowed(st.st_dev, st.st_ino)) return FailWithError(ERROR_SHARING_VIOLATION);
    if (unlink(host.c_str()) != 0) return FailWithError(PathError(errno, host));
    return TRUE;
}

// Copies the contents, permissions and times of `from` into a new or
// truncated `to`.  Returns an error code.
DWORD CopyContents(const std::string& from, const std::string& to, bool failIfExists) {
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return PathError(errno, from);
    struct stat st;
    if (fstat(in, &st) != 0) {
        close(in);
        return ErrorFromErrno(errno);
    }
    if (S_ISDIR(st.st_mode)) {
        close(in);
        return ERROR_ACCESS_DENIED;
    }
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC);
    int out = open(to.c_str(), flags, 0600);
    if (out < 0) {
        DWORD error = errno == EEXIST ? ERROR_FILE_EXISTS : PathError(errno, to);
        close(in);
        return error;
    }
    DWORD error = ERROR_SUCCESS;
    char buffer[65536];
    for (;;) {
        ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            error = ErrorFromErrno(errno);
            break;
        }
        if (got == 0) break;
        for (ssize_t done = 0; done < got;) {
            ssize_t put = write(out, buffer + done, static_cast<size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) continue;
                error = errno == ENOSPC ? ERROR_DISK_FULL : ErrorFromErrno(errno);
                break;
            }
            done += put;
        }
        if (error != ERROR_SUCCESS) break;
    }
    if (error == ERROR_SUCCESS) {
        // The copy keeps the source's attributes and last-write time.
        fchmod(out, st.st_mode & 07777);
        timespec times[2] = {st.st_atim, st.st_mtim};
        futimens(out, times);
    }
    close(in);
    if (close(out) != 0 && error == ERROR_SUCCESS) error = ErrorFromErrno(errno);
    if (error != ERROR_SUCCESS) unlink(to.c_str());
    return error;
}

BOOL CopyHostFile(const std::string& from, const std::string& to, bool failIfExists) {
    auto& table = OpenFileTable::Instance();
    std::unique_lock lock(table.Mutex());
    struct stat src, dst;
    if (stat(from.c_str(), &src) != 0) return FailWithError(PathError(errno, from));
    if (S_ISDIR(src.st_mode)) return FailWithError(ERROR_ACCESS_DENIED);
    // The source is read as by a handle that shares reading; the target is
    // written as by one that shares nothing.
    if (!table.SharingAllows(src.st_dev, src.st_ino, FILE_READ_DATA, FILE_SHARE_READ))
        return FailWithError(ERROR_SHARING_VIOLATION);
    if (stat(to.c_str(), &dst) == 0) {
        if (failIfExists) return FailWithError(ERROR_FILE_EXISTS);
        if (dst.st_dev == src.st_dev && dst.st_ino == src.st_ino) return FailWithError(ERROR_SHARING_VIOLATION);
        if (S_ISDIR(dst.st_mode) || !(dst.st_mode & S_IWUSR)) return FailWithError(ERROR_ACCESS_DENIED);
        if (!table.SharingAllows(dst.st_dev, dst.st_ino, FILE_WRITE_DATA, 0))
            return FailWithError(ERROR_SHARING_VIOLATION);
    }
    // Copying takes as long as the file is big: other files may open meanwhile.
    lock.unlock();
    DWORD error = CopyContents(from, to, failIfExists);
    if (error != ERROR_SUCCESS) return FailWithError(error);
    return TRUE;
}

BOOL MoveHostFile(const std::string& from, std::string to, DWORD flags) {
    if (flags & (MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_CREATE_HARDLINK | MOVEFILE_FAIL_IF_NOT_TRACKABLE))
        return FailWithError(ERROR_NOT_SUPPORTED);
    auto& table = OpenFileTable::Instance();
    std::unique_lock lock(table.Mutex());
    struct stat src, dst;
    if (lstat(from.c_str(), &src) != 0) return FailWithError(PathError(errno, from));
    if (!table.DeleteAllowed(src.st_dev, src.st_ino)) return FailWithError(ERROR_SHARING_VIOLATION);
    if (lstat(to.c_str(), &dst) == 0) {
        const bool sameEntry = dst.st_dev == src.st_dev && dst.st_ino == src.st_ino;
        if (!sameEntry) {
            if (!(flags & MOVEFILE_REPLACE_EXISTING)) return FailWithError(ERROR_ALREADY_EXISTS);
            if (S_ISDIR(dst.st_mode) || S_ISDIR(src.st_mode) || !(dst.st_mode & S_IWUSR))
                return FailWithError(ERROR_ACCESS_DENIED);
            if (!table.DeleteAllowed(dst.st_dev, dst.st_ino)) return FailWithError(ERROR_ACCESS_DENIED);
        }
    }
    if (rename(from.c_str(), to.c_str()) == 0) {
        if (flags & MOVEFILE_WRITE_THROUGH) sync();
        return TRUE;
    }
    if (errno != EXDEV) {
        if (errno == EEXIST || errno == ENOTEMPTY) return FailWithError(ERROR_ALREADY_EXISTS);
        return FailWithError(PathError(errno, errno == ENOENT ? to : from));
    }
    // Another file system: a file may be copied and its original deleted,
    // a folder cannot move.
    if (!(flags & MOVEFILE_COPY_ALLOWED)) return FailWithError(ERROR_NOT_SAME_DEVICE);
    if (S_ISDIR(src.st_mode)) return FailWithError(ERROR_ACCESS_DENIED);
    lock.unlock();
    DWORD error = CopyContents(from, to, false);
    if (error != ERROR_SUCCESS) return FailWithError(error);
    if (unlink(from.c_str()) != 0) {
        DWORD unlinkError = ErrorFromErrno(errno);
        unlink(to.c_str());
        return FailWithError(unlinkError);
    }
    if (flags & MOVEFILE_WRITE_THROUGH) sync();
    return TRUE;
}

BOOL ReplaceHostFile(const std::string& replaced, const std::string& replacement, const std::string* backup,
                     DWORD flags) {
    auto& table = OpenFileTable::Instance();
    std::lock_guard lock(table.Mutex());
    struct stat old, with;
    if (stat(replaced.c_str(), &old) != 0) return FailWithError(PathError(errno, replaced));
    if (stat(replacement.c_str(), &with) != 0) return FailWithError(PathError(errno, replacement));
    if (S_ISDIR(old.st_mode) || S_ISDIR(with.st_mode)) return FailWithError(ERROR_ACCESS_DENIED);
    if (old.st_dev == with.st_dev && old.st_ino == with.st_ino) return FailWithError(ERROR_SHARING_VIOLATION);
    // A read-only file is not replaced, as it would not be deleted.
    if (!(old.st_mode & S_IWUSR)) return FailWithError(ERROR_ACCESS_DENIED);
    if (!table.DeleteAllowed(old.st_dev, old.st_ino)) return FailWithError(ERROR_UNABLE_TO_REMOVE_REPLACED);
    if (!table.DeleteAllowed(with.st_dev, with.st_ino)) return FailWithError(ERROR_SHARING_VIOLATION);
    // Through symbolic links to the file itself, so that a link stays one.
    char real[PATH_MAX];
    if (realpath(replaced.c_str(), real) == nullptr) return FailWithError(PathError(errno, replaced));
    if (old.st_dev != with.st_dev) return FailWithError(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
    // The replaced file's identity: permissions, then owner and group as far
    // as this user may give them (a group the user is not in stays his).
    if (chmod(replacement.c_str(), old.st_mode & 07777) != 0 && !(flags & REPLACEFILE_IGNORE_ACL_ERRORS))
        return FailWithError(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
    if ((old.st_uid != with.st_uid || old.st_gid != with.st_gid) &&
        chown(replacement.c_str(), old.st_uid, old.st_gid) != 0 && old.st_gid != with.st_gid) {
        [[maybe_unused]] const int ignored = chown(replacement.c_str(), static_cast<uid_t>(-1), old.st_gid);
    }
    if (backup != nullptr) {
        unlink(backup->c_str());
        if (link(real, backup->c_str()) != 0 && CopyContents(real, *backup, false) != ERROR_SUCCESS)
            return FailWithError(ERROR_UNABLE_TO_REMOVE_REPLACED);
    }
    if (rename(replacement.c_str(), real) != 0) return FailWithError(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
    if (flags & REPLACEFILE_WRITE_THROUGH) {
        // The new directory entry reaches the disk too.
        std::string folder(real);
        folder.resize(folder.find_last_of('/') == 0 ? 1 : folder.find_last_of('/'));
        const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            fsync(dir);
            close(dir);
        }
    }
    return TRUE;
}

template <class T>
BOOL ReplaceFileT(const typename T::Char* replaced, const typename T::Char* replacement,
                  const typename T::Char* backup, DWORD flags, LPVOID exclude, LPVOID reserved) {
    if (exclude != nullptr || reserved != nullptr) return FailWithError(ERROR_INVALID_PARAMETER);
    if (!replaced || !replaced[0] || !replacement || !replacement[0]) return FailWithError(ERROR_PATH_NOT_FOUND);
    if (backup && backup[0]) {
        const std::string backupHost = T::ToHost(backup);
        return ReplaceHostFile(T::ToHost(replaced), T::ToHost(replacement), &backupHost, flags);
    }
    return ReplaceHostFile(T::ToHost(replaced), T::ToHost(replacement), nullptr, flags);
}

template <class T>
BOOL DeleteFileT(const typename T::Char* name) {
    if (!name || !name[0]) return FailWithError(ERROR_PATH_NOT_FOUND);
    return DeleteHostFile(T::ToHost(name));
}

template <class T>
BOOL MoveFileExT(const typename T::Char* from, const typename T::Char* to, DWORD flags) {
    if (!from || !from[0]) return FailWithError(ERROR_PATH_NOT_FOUND);
    // No target asks for deletion at the next boot, which needs a boot.
    if (!to)
        return FailWithError((flags & MOVEFILE_DELAY_UNTIL_REBOOT) ? ERROR_NOT_SUPPORTED : ERROR_INVALID_PARAMETER);
    if (!to[0]) return FailWithError(ERROR_PATH_NOT_FOUND);
    std::string source = T::ToHost(from);
    // A target that names the source in other letter case renames it.
    std::string target = T::ToHost(to);
    struct stat a, b;
    if (lstat(source.c_str(), &a) == 0 && lstat(target.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
        a.st_ino == b.st_ino)
        target = T::ToHostLiteral(to);
    return MoveHostFile(source, target, flags);
}

template <class T>
BOOL CopyFileT(const typename T::Char* from, const typename T::Char* to, BOOL failIfExists) {
    if (!from || !from[0] || !to || !to[0]) return FailWithError(ERROR_PATH_NOT_FOUND);
    return CopyHostFile(T::ToHost(from), T::ToHost(to), failIfExists != FALSE);
}

}  // namespace
}  // namespace platform::kernel

using namespace platform::kernel;

extern "C" BOOL WINAPI DeleteFileA(LPCSTR lpFileName) { return DeleteFileT<AnsiText>(lpFileName); }
extern "C" BOOL WINAPI DeleteFileW(LPCWSTR lpFileName) { return DeleteFileT<WideText>(lpFileName); }

extern "C" BOOL WINAPI MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
    return MoveFileExT<AnsiText>(lpExistingFileName, lpNewFileName, dwFlags);
}
extern "C" BOOL WINAPI MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags) {
    return MoveFileExT<WideText>(lpExistingFileName, lpNewFileName, dwFlags);
}
// MoveFile moves files across file systems too, but never replaces.
extern "C" BOOL WINAPI MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName) {
    return MoveFileExT<AnsiText>(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}
extern "C" BOOL WINAPI MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName) {
    return MoveFileExT<WideText>(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

extern "C" BOOL WINAPI ReplaceFileA(LPCSTR lpReplacedFileName, LPCSTR lpReplacementFileName,
                                    LPCSTR lpBackupFileName, DWORD dwReplaceFlags, LPVOID lpExclude,
                                    LPVOID lpReserved) {
    return ReplaceFileT<AnsiText>(lpReplacedFileName, lpReplacementFileName, lpBackupFileName, dwReplaceFlags,
                                  lpExclude, lpReserved);
}
extern "C" BOOL WINAPI ReplaceFileW(LPCWSTR lpReplacedFileName, LPCWSTR lpReplacementFileName,
                                    LPCWSTR lpBackupFileName, DWORD dwReplaceFlags, LPVOID lpExclude,
                                    LPVOID lpReserved) {
    return ReplaceFileT<WideText>(lpReplacedFileName, lpReplacementFileName, lpBackupFileName, dwReplaceFlags,
                                  lpExclude, lpReserved);
}

extern "C" BOOL WINAPI CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists) {
    return CopyFileT<AnsiText>(lpExistingFileName, lpNewFileName, bFailIfExists);
}
extern "C" BOOL WINAPI CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists) {
    return CopyFileT<WideText>(lpExistingFileName, lpNewFileName, bFailIfExists);
}
