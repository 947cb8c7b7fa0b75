// The table of global and local memory objects.  Internal to the kernel
// library: GlobalMemory.cpp and LocalMemory.cpp put the platform's two
// families of calls over it (on Win32 they are one heap, too).
#pragma once
#include <platform/kernel/memory.h>

#include <mutex>
#include <unordered_map>

namespace platform::kernel {

// Flags below use the GMEM_ values; the local family converts
// LMEM_DISCARDABLE to GMEM_DISCARDABLE on the way in and back on the way out.
class MemoryBlockTable {
public:
    static MemoryBlockTable& Instance();

    HGLOBAL Allocate(UINT flags, SIZE_T bytes);
    HGLOBAL Reallocate(HGLOBAL handle, SIZE_T bytes, UINT flags);
    LPVOID Lock(HGLOBAL handle);
    BOOL Unlock(HGLOBAL handle);
    SIZE_T Size(HGLOBAL handle);
    HGLOBAL Free(HGLOBAL handle);
    HGLOBAL HandleOf(LPCVOID pointer);
    // Lock count, GMEM_DISCARDED, GMEM_DISCARDABLE and GMEM_DDESHARE, or
    // GMEM_INVALID_HANDLE.
    UINT Flags(HGLOBAL handle);

private:
    // A movable block's handle is the address of its slot, whose first (and
    // only) member is the block's current address.
    struct Slot {
        void* data;
    };
    struct Block {
        void* data = nullptr;  // null once discarded
        SIZE_T size = 0;
        bool movable = false;
        UINT lockCount = 0;
        UINT attributes = 0;  // GMEM_DISCARDABLE, GMEM_DDESHARE
        Slot* slot = nullptr;
    };

    Block* Find(HGLOBAL handle);  // with mutex_ held; null for an unknown handle
    void Rekey(HGLOBAL oldHandle, HGLOBAL newHandle);

    std::mutex mutex_;
    std::unordered_map<const void*, Block> blocks_;     // by handle
    std::unordered_map<const void*, HGLOBAL> movable_;  // movable blocks by address
};

}  // namespace platform::kernel
