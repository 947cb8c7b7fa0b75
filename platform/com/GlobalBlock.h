// A global memory block with a logical size of its own, under the streams
// and the byte arrays on global memory.  The size is what the object holds;
// the block grows geometrically underneath it, so that many small writes
// (a compound file written a sector at a time) do not reallocate each time.
#pragma once
#include <objidl.h>

#include <memory>
#include <mutex>
#include <new>

namespace platform::com {

class GlobalBlock {
public:
    // Over `memory` (whose whole size is the logical size) or, when null,
    // over a new empty block.  E_INVALIDARG for a handle that is no global
    // block, E_OUTOFMEMORY when a new one cannot be had.
    static HRESULT Open(HGLOBAL memory, bool deleteOnRelease, std::shared_ptr<GlobalBlock>& block);

    GlobalBlock(HGLOBAL memory, ULONGLONG size, bool deleteOnRelease)
        : memory_(memory), size_(size), deleteOnRelease_(deleteOnRelease) {}
    ~GlobalBlock();
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;

    // Serialises the users of the block; what follows is called with it held.
    std::mutex& Mutex() { return mutex_; }

    HGLOBAL Memory() const { return memory_; }
    ULONGLONG Size() const { return size_; }

    // Copies what lies of [offset, offset + cb) inside the size; `count` is
    // how much that was (zero at or past the end).
    HRESULT ReadAt(ULONGLONG offset, void* pv, ULONG cb, ULONG& count);
    // Writes cb bytes at offset, growing the size to cover them (a gap
    // before them stays inside the block).  STG_E_MEDIUMFULL past what a
    // global block holds.
    HRESULT WriteAt(ULONGLONG offset, const void* pv, ULONG cb);
    // Sets the logical size, growing the block when it is too small.
    bool Resize(ULONGLONG size);

private:
    std::mutex mutex_;
    HGLOBAL memory_;
    ULONGLONG size_;
    bool deleteOnRelease_;
};

// The Stat of an object over the block (a stream, a byte array): no name,
// for memory has none, the block's size and the object's type.
HRESULT StatGlobalBlock(GlobalBlock& block, DWORD type, STATSTG* stat, DWORD flags);

// What CreateStreamOnHGlobal and CreateILockBytesOnHGlobal share: a new
// Object over the block of `memory`, or over a new block when that is null.
// Object is constructed from the block and answers it through Block().
template <class Object, class Interface>
HRESULT NewOnGlobalBlock(HGLOBAL memory, BOOL deleteOnRelease, Interface** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    std::shared_ptr<GlobalBlock> block;
    const HRESULT hr = GlobalBlock::Open(memory, deleteOnRelease != FALSE, block);
    if (FAILED(hr)) return hr;
    auto* object = new (std::nothrow) Object(block);
    if (!object) {
        // Nobody has the handle of a block made here: it goes too (the block
        // frees it itself when it deletes on release).
        if (!memory && !deleteOnRelease) GlobalFree(block->Memory());
        return E_OUTOFMEMORY;
    }
    *out = object;
    return S_OK;
}

// What GetHGlobalFromStream and GetHGlobalFromILockBytes share: the current
// handle of the block under `object`, which must be an Object of ours.
template <class Object, class Interface>
HRESULT GlobalOfBlock(Interface* object, HGLOBAL* memory) {
    if (!memory) return E_INVALIDARG;
    *memory = nullptr;
    auto* ours = dynamic_cast<Object*>(object);
    if (!ours) return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(ours->Block().Mutex());
    *memory = ours->Block().Memory();
    return S_OK;
}

}  // namespace platform::com
