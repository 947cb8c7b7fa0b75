// File handles and the process-wide table of open files: share modes,
// delete-on-close and byte-range locks between the handles of this process.
// Byte-range locks are also taken as open-file-description locks, so that
// other processes see them.
#include "FileObject.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::kernel {
namespace {

bool Overlaps(ULONGLONG aOffset, ULONGLONG aLength, ULONGLONG bOffset, ULONGLONG bLength) {
    if (aLength == 0 || bLength == 0) return false;
    ULONGLONG aEnd = aOffset + aLength;  // ranges end at most at 2^64, checked by the callers
    ULONGLONG bEnd = bOffset + bLength;
    if (aEnd == 0) aEnd = std::numeric_limits<ULONGLONG>::max();
    if (bEnd == 0) bEnd = std::numeric_limits<ULONGLONG>::max();
    return aOffset < bEnd && bOffset < aEnd;
}

// Applies an open-file-description lock for [offset, offset+length) of type
// `type` (F_RDLCK, F_WRLCK or F_UNLCK).  Ranges past what off_t can express
// are clipped; the in-process table still covers them.
int DescriptionLock(int fd, ULONGLONG offset, ULONGLONG length, short type, bool wait) {
    constexpr ULONGLONG kMax = static_cast<ULONGLONG>(std::numeric_limits<off_t>::max());
    if (length == 0 || offset >= kMax) return 0;
    if (length > kMax - offset) length = kMax - offset;
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = static_cast<off_t>(length);
    fl.l_pid = 0;
    return fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl);
}

}  // namespace

DWORD MapGenericFileAccess(DWORD access) {
    DWORD mapped = access & ~(GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL);
    if (access & GENERIC_READ) mapped |= FILE_GENERIC_READ;
    if (access & GENERIC_WRITE) mapped |= FILE_GENERIC_WRITE;
    if (access & GENERIC_EXECUTE) mapped |= FILE_GENERIC_EXECUTE;
    if (access & GENERIC_ALL) mapped |= FILE_ALL_ACCESS;
    return mapped;
}

OpenFileTable& OpenFileTable::Instance() {
    static OpenFileTable* table = new OpenFileTable;  // outlives every static destructor
    return *table;
}

bool OpenFileTable::SharingAllows(dev_t device, ino_t inode, DWORD access, DWORD share) {
    // Handles that neither read, write nor delete (attributes only) take no
    // part in sharing, as on Windows.
    constexpr DWORD kShared = kReadAccess | kWriteAccess | kDeleteAccess;
    if (!(access & kShared)) return true;
    auto it = files_.find({device, inode});
    if (it == files_.end()) return true;
    for (const FileObject* other : it->second->handles) {
        DWORD otherAccess = other->Access();
        DWORD otherShare = other->Share();
        if (!(otherAccess & kShared)) continue;
        if ((access & kReadAccess) && !(otherShare & FILE_SHARE_READ)) return false;
        if ((access & kWriteAccess) && !(otherShare & FILE_SHARE_WRITE)) return false;
        if ((access & kDeleteAccess) && !(otherShare & FILE_SHARE_DELETE)) return false;
        if ((otherAccess & kReadAccess) && !(share & FILE_SHARE_READ)) return false;
        if ((otherAccess & kWriteAccess) && !(share & FILE_SHARE_WRITE)) return false;
        if ((otherAccess & kDeleteAccess) && !(share & FILE_SHARE_DELETE)) return false;
    }
    return true;
}

std::shared_ptr<OpenFile> OpenFileTable::Record(dev_t device, ino_t inode) {
    auto& slot = files_[{device, inode}];
    if (!slot) {
        slot = std::make_shared<OpenFile>();
        slot->device = device;
        slot->inode = inode;
    }
    return slot;
}

DWORD OpenFileTable::Lock(const FileObject& owner, ULONGLONG offset, ULONGLONG length, bool exclusive, bool wait) {
    if (length && offset + length < offset && offset + length != 0) return ERROR_INVALID_PARAMETER;
    std::unique_lock lock(mutex_);
    OpenFile& file = owner.Record();
    auto conflicts = [&] {
        return std::any_of(file.locks.begin(), file.locks.end(), [&](const RangeLock& held) {
            if (!Overlaps(offset, length, held.offset, held.length)) return false;
            // An exclusive lock overlaps nothing; a shared one overlaps no
            // exclusive lock held through another handle.
            return exclusive || (held.exclusive && held.owner != &owner);
        });
    };
    for (;;) {
        while (conflicts()) {
            if (!wait) return ERROR_LOCK_VIOLATION;
            lockReleased_.wait(lock);
        }
        short type = (exclusive && owner.DescriptorWritable()) ? F_WRLCK : F_RDLCK;
        if (DescriptionLock(owner.Descriptor(), offset, length, type, false) == 0) break;
        if (errno != EAGAIN && errno != EACCES) return ErrorFromErrno(errno);
        if (!wait) return ERROR_LOCK_VIOLATION;
        // Another process holds the range: wait for it without holding the
        // table, then look again at the locks of this process.
        lock.unlock();
        int rc = DescriptionLock(owner.Descriptor(), offset, length, type, true);
        int err = errno;
        lock.lock();
        if (rc != 0) return ErrorFromErrno(err);
        if (!conflicts()) break;
        DescriptionLock(owner.Descriptor(), offset, length, F_UNLCK, false);
    }
    file.locks.push_back({&owner, offset, length, exclusive});
    return ERROR_SUCCESS;
}

DWORD OpenFileTable::Unlock(const FileObject& owner, ULONGLONG offset, ULONGLONG length) {
    std::lock_guard lock(mutex_);
    OpenFile& file = owner.Record();
    // An exclusive lock goes before a shared one on the same range.
    auto match = file.locks.end();
    for (auto it = file.locks.begin(); it != file.locks.end(); ++it) {
        if (it->owner == &owner && it->offset == offset && it->length == length) {
            if (match == file.locks.end() || (it->exclusive && !match->exclusive)) match = it;
        }
    }
    if (match == file.locks.end()) return ERROR_NOT_LOCKED;
    file.locks.erase(match);
    // Give the range back to other processes, then take again what this
    // handle still holds inside it.
    DescriptionLock(owner.Descriptor(), offset, length, F_UNLCK, false);
    for (const RangeLock& held : file.locks) {
        if (held.owner == &owner && Overlaps(offset, length, held.offset, held.length)) {
            short type = (held.exclusive && owner.DescriptorWritable()) ? F_WRLCK : F_RDLCK;
            DescriptionLock(owner.Descriptor(), held.offset, held.length, type, false);
        }
    }
    lockReleased_.notify_all();
    return ERROR_SUCCESS;
}

bool OpenFileTable::AccessAllowed(const FileObject& owner, ULONGLONG offset, ULONGLONG length, bool write) {
    std::lock_guard lock(mutex_);
    for (const RangeLock& held : owner.Record().locks) {
        if (!Overlaps(offset, length, held.offset, held.length)) continue;
        if (held.owner != &owner && held.exclusive) return false;
        if (write && !held.exclusive) return false;
    }
    return true;
}

void OpenFileTable::Release(FileObject& handle) {
    std::lock_guard lock(mutex_);
    OpenFile& file = handle.Record();
    auto& locks = file.locks;
    size_t before = locks.size();
    locks.erase(std::remove_if(locks.begin(), locks.end(), [&](const RangeLock& l) { return l.owner == &handle; }),
                locks.end());
    if (locks.size() != before) lockReleased_.notify_all();
    auto& handles = file.handles;
    handles.erase(std::remove(handles.begin(), handles.end(), &handle), handles.end());
    if (handles.empty()) {
        if (file.deleteOnClose) {
            // Delete the name only while it still names this file.
            struct stat st;
            if (stat(file.deletePath.c_str(), &st) == 0 && st.st_dev == file.device && st.st_ino == file.inode) {
                if (S_ISDIR(st.st_mode))
                    rmdir(file.deletePath.c_str());
                else
                    unlink(file.deletePath.c_str());
            }
        }
        files_.erase({file.device, file.inode});
    }
}

FileObject::FileObject(int fd, DWORD access, DWORD share, DWORD flags, std::string hostPath, bool directory,
                       std::shared_ptr<OpenFile> record)
    : fd_(fd), access_(access), share_(share), flags_(flags), path_(std::move(hostPath)), directory_(directory),
      record_(std::move(record)) {
    int fl = fcntl(fd_, F_GETFL);
    descriptorWritable_ = fl != -1 && (fl & O_ACCMODE) != O_RDONLY && (fl & O_PATH) == 0;
    record_->handles.push_back(this);
    if (flags_ & FILE_FLAG_DELETE_ON_CLOSE) {
        record_->deleteOnClose = true;
        record_->deletePath = path_;
    }
}

FileObject::~FileObject() {
    OpenFileTable::Instance().Release(*this);
    if (fd_ >= 0) close(fd_);
}

std::shared_ptr<FileObject> FileFromHandle(HANDLE handle) {
    auto file = LookupHandleAs<FileObject>(handle);
    if (!file) SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

}  // namespace platform::kernel
