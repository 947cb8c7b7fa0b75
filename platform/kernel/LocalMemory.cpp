// The local memory functions: the same blocks as the global ones, with the
// local family's value for the discardable flag.
#include "MemoryBlocks.h"

#include <winbase.h>

using platform::kernel::MemoryBlockTable;

namespace {

constexpr UINT kFlagsWithoutDiscardable = ~static_cast<UINT>(LMEM_DISCARDABLE);

// LMEM_ flags to the table's GMEM_ flags; false for flags that are not
// local ones.
bool ToGlobalFlags(UINT local, UINT& global, bool modify) {
    UINT valid = LMEM_VALID_FLAGS | (modify ? LMEM_MODIFY : 0);
    if (local & ~valid) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    global = (local & kFlagsWithoutDiscardable) | ((local & LMEM_DISCARDABLE) ? GMEM_DISCARDABLE : 0);
    return true;
}

}  // namespace

extern "C" HLOCAL WINAPI LocalAlloc(UINT uFlags, SIZE_T uBytes) {
    UINT flags;
    if (!ToGlobalFlags(uFlags, flags, false)) return nullptr;
    return MemoryBlockTable::Instance().Allocate(flags, uBytes);
}
extern "C" HLOCAL WINAPI LocalReAlloc(HLOCAL hMem, SIZE_T uBytes, UINT uFlags) {
    UINT flags;
    if (!ToGlobalFlags(uFlags, flags, true)) return nullptr;
    return MemoryBlockTable::Instance().Reallocate(hMem, uBytes, flags);
}
extern "C" LPVOID WINAPI LocalLock(HLOCAL hMem) { return MemoryBlockTable::Instance().Lock(hMem); }
extern "C" BOOL WINAPI LocalUnlock(HLOCAL hMem) { return MemoryBlockTable::Instance().Unlock(hMem); }
extern "C" SIZE_T WINAPI LocalSize(HLOCAL hMem) { return MemoryBlockTable::Instance().Size(hMem); }
extern "C" HLOCAL WINAPI LocalFree(HLOCAL hMem) { return MemoryBlockTable::Instance().Free(hMem); }
extern "C" HLOCAL WINAPI LocalHandle(LPCVOID pMem) { return MemoryBlockTable::Instance().HandleOf(pMem); }
extern "C" UINT WINAPI LocalFlags(HLOCAL hMem) {
    UINT flags = MemoryBlockTable::Instance().Flags(hMem);
    if (flags == GMEM_INVALID_HANDLE) return LMEM_INVALID_HANDLE;
    if (flags & GMEM_DISCARDABLE) flags = (flags & ~static_cast<UINT>(GMEM_DISCARDABLE)) | LMEM_DISCARDABLE;
    return flags & ~static_cast<UINT>(GMEM_DDESHARE);
}
