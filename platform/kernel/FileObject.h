// The kernel object behind a file handle, and the table of files open in
// this process that enforces share modes, delete-on-close and byte-range
// locks between handles.  Internal to the kernel library.
#pragma once
#include <platform/kernel/KernelObject.h>
#include <platform/kernel/files.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace platform::kernel {

class FileObject;

// The access rights that take part in share-mode checks.
constexpr DWORD kReadAccess = FILE_READ_DATA | FILE_EXECUTE;
constexpr DWORD kWriteAccess = FILE_WRITE_DATA | FILE_APPEND_DATA;
constexpr DWORD kDeleteAccess = DELETE;

// Turns GENERIC_* rights into the specific rights they stand for.
DWORD MapGenericFileAccess(DWORD access);

struct RangeLock {
    const FileObject* owner;
    ULONGLONG offset;
    ULONGLONG length;
    bool exclusive;
};

// Everything the handles open on one file (one device and inode) share.
struct OpenFile {
    dev_t device = 0;
    ino_t inode = 0;
    std::vector<const FileObject*> handles;
    std::vector<RangeLock> locks;
    bool deleteOnClose = false;
    std::string deletePath;
};

class OpenFileTable {
public:
    static OpenFileTable& Instance();

    // Guards every OpenFile and the table itself.
    std::mutex& Mutex() { return mutex_; }

    // With Mutex() held: whether a new handle with `access` and `share`
    // may open the file, given the handles already open on it.
    bool SharingAllows(dev_t device, ino_t inode, DWORD access, DWORD share);
    // With Mutex() held: whether every open handle lets the file be deleted
    // or renamed (all were opened with FILE_SHARE_DELETE).
    bool DeleteAllowed(dev_t device, ino_t inode) { return SharingAllows(device, inode, kDeleteAccess, ~0u); }
    // With Mutex() held: the record for a file, created when missing.
    std::shared_ptr<OpenFile> Record(dev_t device, ino_t inode);

    // Byte-range locks (they take Mutex() themselves).
    DWORD Lock(const FileObject& owner, ULONGLONG offset, ULONGLONG length, bool exclusive, bool wait);
    DWORD Unlock(const FileObject& owner, ULONGLONG offset, ULONGLONG length);
    // Whether `owner` may read (or write) the range, given the locks others
    // hold: a lock held through another handle refuses both, a shared lock
    // refuses writes through every handle.
    bool AccessAllowed(const FileObject& owner, ULONGLONG offset, ULONGLONG length, bool write);

    // Called by a closing handle.
    void Release(FileObject& handle);

private:
    std::mutex mutex_;
    std::condition_variable lockReleased_;
    std::map<std::pair<dev_t, ino_t>, std::shared_ptr<OpenFile>> files_;
};

class FileObject : public KernelObject {
public:
    // Takes ownership of `fd`.  With OpenFileTable's mutex held, registers
    // the handle with `record`.
    FileObject(int fd, DWORD access, DWORD share, DWORD flags, std::string hostPath, bool directory,
               std::shared_ptr<OpenFile> record);
    ~FileObject() override;

    int Descriptor() const { return fd_; }
    DWORD Access() const { return access_; }
    DWORD Share() const { return share_; }
    DWORD Flags() const { return flags_; }
    const std::string& HostPath() const { return path_; }
    bool IsDirectory() const { return directory_; }
    bool CanRead() const { return (access_ & FILE_READ_DATA) != 0; }
    bool CanWrite() const { return (access_ & kWriteAccess) != 0; }
    bool DescriptorWritable() const { return descriptorWritable_; }
    OpenFile& Record() const { return *record_; }

private:
    int fd_;
    DWORD access_;
    DWORD share_;
    DWORD flags_;
    std::string path_;
    bool directory_;
    bool descriptorWritable_;
    std::shared_ptr<OpenFile> record_;
};

// The file object named by a handle, or null with ERROR_INVALID_HANDLE set.
std::shared_ptr<FileObject> FileFromHandle(HANDLE handle);

}  // namespace platform::kernel
