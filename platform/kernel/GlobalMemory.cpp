// The global memory functions, over the shared block table.
#include "MemoryBlocks.h"

#include <unistd.h>

using platform::kernel::MemoryBlockTable;

extern "C" HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
    return MemoryBlockTable::Instance().Allocate(uFlags, dwBytes);
}
extern "C" HGLOBAL WINAPI GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags) {
    return MemoryBlockTable::Instance().Reallocate(hMem, dwBytes, uFlags);
}
extern "C" LPVOID WINAPI GlobalLock(HGLOBAL hMem) { return MemoryBlockTable::Instance().Lock(hMem); }
extern "C" BOOL WINAPI GlobalUnlock(HGLOBAL hMem) { return MemoryBlockTable::Instance().Unlock(hMem); }
extern "C" SIZE_T WINAPI GlobalSize(HGLOBAL hMem) { return MemoryBlockTable::Instance().Size(hMem); }
extern "C" HGLOBAL WINAPI GlobalFree(HGLOBAL hMem) { return MemoryBlockTable::Instance().Free(hMem); }
extern "C" HGLOBAL WINAPI GlobalHandle(LPCVOID pMem) { return MemoryBlockTable::Instance().HandleOf(pMem); }
extern "C" UINT WINAPI GlobalFlags(HGLOBAL hMem) { return MemoryBlockTable::Instance().Flags(hMem); }
extern "C" SIZE_T WINAPI GlobalCompact(DWORD) {
    long pages = sysconf(_SC_AVPHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<SIZE_T>(pages) * static_cast<SIZE_T>(pageSize);
}
