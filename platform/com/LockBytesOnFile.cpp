// The byte array over a file on disk.  Reads and writes go through one
// handle and its file pointer, serialised by a mutex; locking regions takes
// byte-range locks on the file.
#include "LockBytesOnFile.h"
#include "StorageTaskMemory.h"

#include <platform/com/ComObject.h>
#include <platform/kernel/files.h>

#include <cstring>
#include <mutex>
#include <new>
#include <string>

namespace platform::com {

namespace {

// Owns the file handle from construction to destruction. Each read, write or resize first moves
// the handle's one file pointer, so the move and the operation must happen under the same lock;
// otherwise another thread could shift the pointer between them.
class LockBytesOnFile final : public ComObject<ILockBytes> {
public:
    LockBytesOnFile(HANDLE file, std::u16string path) : file_(file), path_(std::move(path)) {}

    HRESULT STDMETHODCALLTYPE ReadAt(ULARGE_INTEGER offset, void* pv, ULONG cb, ULONG* pcbRead) override {
        if (pcbRead) *pcbRead = 0;
        if (!pv && cb) return STG_E_INVALIDPOINTER;
        std::lock_guard<std::mutex> lock(mutex_);
        if (!MoveTo(offset)) return STG_E_SEEKERROR;
        DWORD done = 0;
        if (!ReadFile(file_, pv, cb, &done, nullptr)) return STG_E_READFAULT;
        // Reaching the end of the file is no error: ReadFile succeeds with a smaller count, and
        // the caller must compare it with `cb`.
        if (pcbRead) *pcbRead = done;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE WriteAt(ULARGE_INTEGER offset, const void* pv, ULONG cb, ULONG* pcbWritten) override {
        if (pcbWritten) *pcbWritten = 0;
        if (!pv && cb) return STG_E_INVALIDPOINTER;
        std::lock_guard<std::mutex> lock(mutex_);
        if (!MoveTo(offset)) return STG_E_SEEKERROR;
        DWORD done = 0;
        if (!WriteFile(file_, pv, cb, &done, nullptr)) return WriteError();
        if (pcbWritten) *pcbWritten = done;
        // A short write that the system reports as successful is treated as a full disk; the
        // caller still gets the number of bytes that went out.
        return done == cb ? S_OK : STG_E_MEDIUMFULL;
    }

    HRESULT STDMETHODCALLTYPE Flush() override {
        std::lock_guard<std::mutex> lock(mutex_);
        return FlushFileBuffers(file_) ? S_OK : STG_E_WRITEFAULT;
    }

    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER cb) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // SetEndOfFile cuts or extends the file at the file pointer, so the pointer goes to the
        // new size first. Leaving it there is harmless because the other operations position it
        // themselves.
        if (!MoveTo(cb)) return STG_E_SEEKERROR;
        return SetEndOfFile(file_) ? S_OK : WriteError();
    }

    // Exclusive byte-range locks; the platform's write locks have no
    // counterpart here.
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD type) override {
        // Both accepted types end in the same exclusive lock; LOCK_WRITE is turned down.
        if (type != LOCK_EXCLUSIVE && type != LOCK_ONLYONCE) return STG_E_INVALIDFUNCTION;
        // Needs no mutex, as the range is passed explicitly and the file pointer plays no part.
        // LockFile does not wait: a range already held fails at once.
        if (!LockFile(file_, offset.LowPart, offset.HighPart, cb.LowPart, cb.HighPart)) return STG_E_LOCKVIOLATION;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD type) override {
        if (type != LOCK_EXCLUSIVE && type != LOCK_ONLYONCE) return STG_E_INVALIDFUNCTION;
        // The range must match one taken by LockRegion exactly; part of a locked range cannot be
        // released alone.
        if (!UnlockFile(file_, offset.LowPart, offset.HighPart, cb.LowPart, cb.HighPart)) return STG_E_LOCKVIOLATION;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) override {
        if (!stat) return STG_E_INVALIDPOINTER;
        if (flags != STATFLAG_DEFAULT && flags != STATFLAG_NONAME) return STG_E_INVALIDFLAG;
        std::lock_guard<std::mutex> lock(mutex_);
        *stat = STATSTG{};
        LARGE_INTEGER size{};
        if (!GetFileSizeEx(file_, &size)) return STG_E_ACCESSDENIED;
        stat->type = STGTY_LOCKBYTES;
        stat->cbSize.QuadPart = static_cast<ULONGLONG>(size.QuadPart);
        GetFileTime(file_, &stat->ctime, &stat->atime, &stat->mtime);
        stat->grfLocksSupported = LOCK_EXCLUSIVE | LOCK_ONLYONCE;
        // STATFLAG_NONAME spares the caller an allocation to free. The name comes last, so no
        // earlier failure can leak it.
        if (flags == STATFLAG_DEFAULT) {
            stat->pwcsName = TaskMemName(path_);
            if (!stat->pwcsName) return STG_E_INSUFFICIENTMEMORY;
        }
        return S_OK;
    }

private:
    ~LockBytesOnFile() override { CloseHandle(file_); }

    bool MoveTo(ULARGE_INTEGER offset) {
        LARGE_INTEGER to;
        to.QuadPart = static_cast<LONGLONG>(offset.QuadPart);
        // Offsets are unsigned but file positions signed: a value of 2^63 or more turns negative
        // and is refused before the system call.
        return to.QuadPart >= 0 && SetFilePointerEx(file_, to, nullptr, FILE_BEGIN);
    }
    static HRESULT WriteError() {
        // Must run straight after the failed call, while the thread's last error is still its own.
        // The generic code is narrowed to a write fault, since only writing and resizing come
        // here.
        const HRESULT error = StorageErrorFromLastError();
        return error == STG_E_UNKNOWN ? STG_E_WRITEFAULT : error;
    }

    std::mutex mutex_;
    HANDLE file_;
    std::u16string path_;
};

}  // namespace

// Reads the thread's last-error value, so no other system call may come between the failure and
// this one. Errors outside the table become STG_E_UNKNOWN, which WriteError tests for.
HRESULT StorageErrorFromLastError() {
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND: return STG_E_FILENOTFOUND;
    case ERROR_PATH_NOT_FOUND: return STG_E_PATHNOTFOUND;
    case ERROR_INVALID_NAME: return STG_E_INVALIDNAME;
    case ERROR_ACCESS_DENIED: return STG_E_ACCESSDENIED;
    case ERROR_WRITE_PROTECT: return STG_E_DISKISWRITEPROTECTED;
    case ERROR_SHARING_VIOLATION: return STG_E_SHAREVIOLATION;
    case ERROR_LOCK_VIOLATION: return STG_E_LOCKVIOLATION;
    case ERROR_TOO_MANY_OPEN_FILES: return STG_E_TOOMANYOPENFILES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return STG_E_FILEALREADYEXISTS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return STG_E_MEDIUMFULL;
    default: return STG_E_UNKNOWN;
    }
}

HRESULT OpenLockBytesOnFile(const WCHAR* path, DWORD stgmMode, FileDisposition disposition, ILockBytes** out) {
    *out = nullptr;
    // Even a write-only storage reads its own structures back.
    const DWORD access = (stgmMode & 3) == STGM_READ ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    // The sharing mode is one value within these bits, not a set of flags, so it is compared
    // whole: STGM_READWRITE | STGM_SHARE_EXCLUSIVE is 0x12, which masks to 0x10 and shares
    // nothing. Without a sharing mode the file stays open to both readers and writers.
    switch (stgmMode & 0x70) {
    case STGM_SHARE_EXCLUSIVE: share = 0; break;
    case STGM_SHARE_DENY_WRITE: share = FILE_SHARE_READ; break;
    case STGM_SHARE_DENY_READ: share = FILE_SHARE_WRITE; break;
    default: break;
    }
    DWORD how = OPEN_EXISTING;
    // CreateNew fails if the file exists, whereas CreateAlways empties it.
    if (disposition == FileDisposition::CreateNew) how = CREATE_NEW;
    if (disposition == FileDisposition::CreateAlways) how = CREATE_ALWAYS;
    HANDLE file = CreateFileW(path, access, share, nullptr, how, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return StorageErrorFromLastError();
    auto* bytes = new (std::nothrow) LockBytesOnFile(file, std::u16string(path));
    if (!bytes) {
        // No object took over the handle, so it has to be closed here.
        CloseHandle(file);
        return STG_E_INSUFFICIENTMEMORY;
    }
    *out = bytes;
    return S_OK;
}

}  // namespace platform::com
