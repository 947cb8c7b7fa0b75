// One open compound file: its byte array, the tree as last written to it,
// and the rules by which changes reach the bytes.
//
// Storage and stream objects opened in direct mode from a direct root work
// on the written tree itself (they are "live"): each change marks the file
// dirty, and the file is written when an object is committed or released,
// so that the byte array is current whenever no write is in progress.
// Transacted storages work on a private copy that reaches their parent on
// Commit.
#pragma once
#include "CompoundFile.h"

#include <memory>
#include <mutex>
#include <string>

namespace platform::com {

class StorageFile {
public:
    StorageFile(ILockBytes* bytes, ElementPtr tree, ImageExtent extent);
    ~StorageFile();
    StorageFile(const StorageFile&) = delete;
    StorageFile& operator=(const StorageFile&) = delete;

    // Deletes the file at `path` once the byte array is closed.
    void DeleteOnRelease(std::u16string path) { deletePath_ = std::move(path); }

    const ElementPtr& Tree() const { return tree_; }
    ILockBytes* Bytes() const { return bytes_; }
    std::recursive_mutex& Mutex() { return mutex_; }

    void MarkDirty() { dirty_ = true; }
    // Writes the tree when it changed since it was last written.
    HRESULT Flush();
    // Writes `root` in place of the tree and, when that worked, makes it the
    // tree (a transacted root's commit).
    HRESULT Replace(const StorageElement& root);

private:
    ILockBytes* bytes_;
    ElementPtr tree_;
    ImageExtent extent_;
    bool dirty_ = false;
    std::u16string deletePath_;
    std::recursive_mutex mutex_;
};

using FilePtr = std::shared_ptr<StorageFile>;

// The element an object works on, with where its changes go.
struct StorageContext {
    FilePtr file;
    ElementPtr element;
    // For a transacted storage: the element its commits go to (null in
    // direct mode, and for a transacted root, whose commits go to the file).
    ElementPtr base;
    bool transacted = false;
    bool live = false;      // changes to `element` are changes to the file's tree
    bool baseLive = false;  // commits to `base` are changes to the file's tree
    bool root = false;
    DWORD mode = 0;
};

HRESULT NewStorageObject(StorageContext context, IStorage** out);
// The element under a storage object of ours, or null for another's.
const StorageElement* ElementOf(IStorage* storage);
HRESULT NewStorageStream(FilePtr file, ElementPtr element, bool live, DWORD mode, IStream** out);
HRESULT NewStatEnumerator(FilePtr file, const StorageElement& storage, IEnumSTATSTG** out);

// A STATSTG for `element`; the name is allocated unless STATFLAG_NONAME.
HRESULT FillStat(const StorageElement& element, DWORD mode, DWORD flags, STATSTG* stat);

// Checks an STGM value: known flags only, one access and one share value,
// no contradictory creation flags.
HRESULT CheckStorageMode(DWORD mode);
inline bool CanWrite(DWORD mode) { return (mode & 3) != STGM_READ; }
inline bool CanRead(DWORD mode) { return (mode & 3) != STGM_WRITE; }

}  // namespace platform::com
