// Global and local memory objects: fixed blocks whose handle is their
// address, and movable blocks with a separate handle, a lock count, and an
// address that may change when they are reallocated while unlocked.  Every
// handle is checked against the table, so a stale or foreign handle gives
// ERROR_INVALID_HANDLE instead of touching memory.
#include "MemoryBlocks.h"

#include <winbase.h>

#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace platform::kernel {
namespace {

constexpr UINT kKeptAttributes = GMEM_DISCARDABLE | GMEM_DDESHARE;

void* NewData(SIZE_T bytes, bool zero) {
    // A zero-byte fixed block still has an address of its own.
    SIZE_T n = bytes ? bytes : 1;
    return zero ? std::calloc(1, n) : std::malloc(n);
}

}  // namespace

MemoryBlockTable& MemoryBlockTable::Instance() {
    static MemoryBlockTable* table = new MemoryBlockTable;  // outlives every static destructor
    return *table;
}

MemoryBlockTable::Block* MemoryBlockTable::Find(HGLOBAL handle) {
    auto it = blocks_.find(handle);
    return it == blocks_.end() ? nullptr : &it->second;
}

void MemoryBlockTable::Rekey(HGLOBAL oldHandle, HGLOBAL newHandle) {
    auto node = blocks_.extract(oldHandle);
    node.key() = newHandle;
    blocks_.insert(std::move(node));
}

HGLOBAL MemoryBlockTable::Allocate(UINT flags, SIZE_T bytes) {
    if (flags & ~static_cast<UINT>(GMEM_VALID_FLAGS)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Block block;
    block.movable = (flags & GMEM_MOVEABLE) != 0;
    block.attributes = flags & kKeptAttributes;
    block.size = bytes;
    // A movable block of zero bytes starts out discarded.
    if (!block.movable || bytes != 0) {
        block.data = NewData(bytes, (flags & GMEM_ZEROINIT) != 0);
        if (!block.data) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
    }
    std::lock_guard lock(mutex_);
    if (!block.movable) {
        HGLOBAL handle = block.data;
        blocks_.emplace(handle, block);
        return handle;
    }
    block.slot = new Slot{block.data};
    HGLOBAL handle = block.slot;
    if (block.data) movable_.emplace(block.data, handle);
    blocks_.emplace(handle, block);
    return handle;
}

HGLOBAL MemoryBlockTable::Reallocate(HGLOBAL handle, SIZE_T bytes, UINT flags) {
    std::lock_guard lock(mutex_);
    Block* block = Find(handle);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (flags & GMEM_MODIFY) {
        // Attributes only: a fixed block can become movable (it gets a
        // handle of its own) and a movable one discardable.
        if (block->movable) {
            block->attributes = (block->attributes & ~static_cast<UINT>(GMEM_DISCARDABLE)) | (flags & GMEM_DISCARDABLE);
            return handle;
        }
        if (!(flags & GMEM_MOVEABLE)) return handle;
        Slot* slot = new Slot{block->data};
        block->movable = true;
        block->slot = slot;
        block->attributes |= flags & GMEM_DISCARDABLE;
        movable_.emplace(block->data, slot);
        Rekey(handle, slot);
        return slot;
    }

    const bool zero = (flags & GMEM_ZEROINIT) != 0;
    if (block->movable && bytes == 0 && block->lockCount == 0) {
        // Discarding: the handle stays, the memory goes.
        if (block->data) {
            movable_.erase(block->data);
            std::free(block->data);
        }
        block->data = nullptr;
        block->slot->data = nullptr;
        block->size = 0;
        return handle;
    }
    if (block->movable && !block->data) {
        block->data = NewData(bytes, zero);
        if (!block->data) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        block->slot->data = block->data;
        block->size = bytes;
        movable_.emplace(block->data, handle);
        return handle;
    }

    const SIZE_T oldSize = block->size;
    const bool mayMove = block->movable ? (block->lockCount == 0 || (flags & GMEM_MOVEABLE)) : (flags & GMEM_MOVEABLE);
    void* data = block->data;
    if (bytes > malloc_usable_size(data)) {
        if (!mayMove) {
            // A fixed or locked block can only change where it is.
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        data = std::realloc(block->data, bytes);
        if (!data) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
    }
    if (zero && bytes > oldSize) std::memset(static_cast<char*>(data) + oldSize, 0, bytes - oldSize);
    block->size = bytes;
    if (data == block->data) return handle;

    if (!block->movable) {
        // A fixed block's handle is its address.
        block->data = data;
        Rekey(handle, data);
        return data;
    }
    movable_.erase(block->data);
    block->data = data;
    block->slot->data = data;
    movable_.emplace(data, handle);
    return handle;
}

LPVOID MemoryBlockTable::Lock(HGLOBAL handle) {
    std::lock_guard lock(mutex_);
    Block* block = Find(handle);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!block->movable) return block->data;
    // Discarded and zero-byte blocks have nothing to lock.
    if (!block->data || block->size == 0) return nullptr;
    if (block->lockCount < GMEM_LOCKCOUNT) ++block->lockCount;
    return block->data;
}

BOOL MemoryBlockTable::Unlock(HGLOBAL handle) {
    std::lock_guard lock(mutex_);
    Block* block = Find(handle);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!block->movable) return TRUE;
    if (block->lockCount == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    if (--block->lockCount > 0) return TRUE;
    SetLastError(NO_ERROR);
    return FALSE;
}

SIZE_T MemoryBlockTable::Size(HGLOBAL handle) {
    std::lock_guard lock(mutex_);
    Block* block = Find(handle);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return block->size;
}

HGLOBAL MemoryBlockTable::Free(HGLOBAL handle) {
    if (!handle) return nullptr;
    void* data = nullptr;
    Slot* slot = nullptr;
    {
        std::lock_guard lock(mutex_);
        Block* block = Find(handle);
        if (!block) {
            SetLastError(ERROR_INVALID_HANDLE);
            return handle;
        }
        // A locked block is freed all the same.
        data = block->data;
        slot = block->slot;
        if (block->movable && data) movable_.erase(data);
        blocks_.erase(handle);
    }
    std::free(data);
    delete slot;
    return nullptr;
}

HGLOBAL MemoryBlockTable::HandleOf(LPCVOID pointer) {
    std::lock_guard lock(mutex_);
    if (auto it = movable_.find(pointer); it != movable_.end()) return it->second;
    if (Block* block = Find(const_cast<LPVOID>(pointer))) {
        // A fixed block's address, or a movable block's own handle.
        (void)block;
        return const_cast<LPVOID>(pointer);
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

UINT MemoryBlockTable::Flags(HGLOBAL handle) {
    std::lock_guard lock(mutex_);
    Block* block = Find(handle);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return GMEM_INVALID_HANDLE;
    }
    UINT flags = block->attributes;
    if (block->movable) {
        flags |= block->lockCount & GMEM_LOCKCOUNT;
        if (!block->data) flags |= GMEM_DISCARDED;
    }
    return flags;
}

}  // namespace platform::kernel
