// One root's store: the key tree in memory and the file it lives in.
//
// The file is shared by every process of the user.  A change takes the
// advisory lock on "<file>.lock", re-reads the file when another process
// changed it since we last saw it, applies the change and writes the whole
// file anew (a temporary file renamed over the old one), so that concurrent
// writers lose nothing and readers always see a complete file.  A reader
// re-reads the file whenever it changed on disk; "changed" is told by the
// file's identity (device, inode, size, times) and, while the times are too
// recent to be trusted, by the id and generation in its header line.
//
// A file that cannot be parsed is moved aside to "<file>.damaged-<time>",
// with a line on stderr, and the store starts afresh.
#pragma once
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include "RegistryKey.h"
#include "StoreFormat.h"

namespace platform::registry {

class RegistryStore {
public:
    RegistryStore(std::string directory, std::string fileName);
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    const KeyPtr& Root() const { return root_; }
    const std::string& Path() const { return path_; }

    // Brings the tree up to date with the file.  `locked` tells that the
    // caller holds the file lock.
    void Refresh(bool locked);

    // Takes and releases the file lock; Lock is false when the lock file
    // cannot be created or locked.
    bool Lock();
    void Unlock();

    // Records that the persistent tree changed and must be written.
    void NoteChanged() { dirty_ = true; }
    void ClearChanged() { dirty_ = false; }
    bool HasChanges() const { return dirty_; }
    // A store this process only reads (the machine's classes): it is never
    // locked or written.
    void MakeReadOnly() { readOnly_ = true; }
    bool ReadOnly() const { return readOnly_; }
    // Writes the tree to the file (the caller holds the lock).  On failure
    // the next access re-reads the file, dropping the unwritten change.
    LONG Write();
    // Makes the file durable on disk.
    LONG Flush();

private:
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;
        bool operator==(const Identity&) const = default;
    };
    static Identity IdentityOf(const struct stat& st);
    static bool TimesTooRecent(const struct stat& st);

    bool ChangedOnDisk();
    bool ReadHeader(StoreHeader& header) const;
    void Load(bool locked);
    void StartEmpty();
    bool MoveAside(const std::string& reason);
    void Log(const std::string& message) const;

    std::string directory_;
    std::string path_;
    std::string lockPath_;
    KeyPtr root_;
    bool readOnly_ = false;

    bool known_ = false;       // identity_/header_ describe what we last read or wrote
    bool fileExists_ = false;  // the file existed then
    bool racy_ = false;        // its times were too recent to tell changes by
    Identity identity_;
    StoreHeader header_;

    int lockFd_ = -1;
    pid_t lockPid_ = 0;
    bool dirty_ = false;
    bool reportedUnreadable_ = false;
};

}  // namespace platform::registry
