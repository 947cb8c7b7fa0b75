// Memory: global and local memory objects, heaps and the memory macros.
//
// Global and local memory share one block table.  A fixed block's handle is
// its address; a movable block's handle is a separate value that GlobalLock
// turns into the address and GlobalHandle finds again from the address.  All
// of it is safe to use from several threads.
#pragma once
#include <cstring>
#include <windef.h>

// GlobalAlloc, GlobalReAlloc and GlobalFlags flags.
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_NOTIFY 0x4000
#define GMEM_LOWER GMEM_NOT_BANKED
#define GMEM_VALID_FLAGS 0x7F72
#define GMEM_INVALID_HANDLE 0x8000
#define GMEM_DISCARDED 0x4000
#define GMEM_LOCKCOUNT 0x00FF
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// LocalAlloc, LocalReAlloc and LocalFlags flags.
#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_NOCOMPACT 0x0010
#define LMEM_NODISCARD 0x0020
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
#define LMEM_DISCARDABLE 0x0F00
#define LMEM_VALID_FLAGS 0x0F72
#define LMEM_INVALID_HANDLE 0x8000
#define LMEM_DISCARDED 0x4000
#define LMEM_LOCKCOUNT 0x00FF
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
#define NONZEROLHND (LMEM_MOVEABLE)
#define NONZEROLPTR (LMEM_FIXED)

// Heap flags.
#define HEAP_NO_SERIALIZE 0x00000001
#define HEAP_GROWABLE 0x00000002
#define HEAP_GENERATE_EXCEPTIONS 0x00000004
#define HEAP_ZERO_MEMORY 0x00000008
#define HEAP_REALLOC_IN_PLACE_ONLY 0x00000010
#define HEAP_CREATE_ENABLE_EXECUTE 0x00040000

extern "C" {
PLATFORM_API HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
PLATFORM_API HGLOBAL WINAPI GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags);
PLATFORM_API LPVOID WINAPI GlobalLock(HGLOBAL hMem);
PLATFORM_API BOOL WINAPI GlobalUnlock(HGLOBAL hMem);
PLATFORM_API SIZE_T WINAPI GlobalSize(HGLOBAL hMem);
PLATFORM_API HGLOBAL WINAPI GlobalFree(HGLOBAL hMem);
PLATFORM_API HGLOBAL WINAPI GlobalHandle(LPCVOID pMem);
PLATFORM_API UINT WINAPI GlobalFlags(HGLOBAL hMem);
// Kept for programs written for 16-bit memory: blocks here never need
// compacting, so nothing moves; answers the bytes that a new block may
// still take (the memory available to the process).
PLATFORM_API SIZE_T WINAPI GlobalCompact(DWORD dwMinFree);

PLATFORM_API HLOCAL WINAPI LocalAlloc(UINT uFlags, SIZE_T uBytes);
PLATFORM_API HLOCAL WINAPI LocalReAlloc(HLOCAL hMem, SIZE_T uBytes, UINT uFlags);
PLATFORM_API LPVOID WINAPI LocalLock(HLOCAL hMem);
PLATFORM_API BOOL WINAPI LocalUnlock(HLOCAL hMem);
PLATFORM_API SIZE_T WINAPI LocalSize(HLOCAL hMem);
PLATFORM_API HLOCAL WINAPI LocalFree(HLOCAL hMem);
PLATFORM_API HLOCAL WINAPI LocalHandle(LPCVOID pMem);
PLATFORM_API UINT WINAPI LocalFlags(HLOCAL hMem);

PLATFORM_API HANDLE WINAPI HeapCreate(DWORD flOptions, SIZE_T dwInitialSize, SIZE_T dwMaximumSize);
PLATFORM_API BOOL WINAPI HeapDestroy(HANDLE hHeap);
PLATFORM_API HANDLE WINAPI GetProcessHeap();
PLATFORM_API LPVOID WINAPI HeapAlloc(HANDLE hHeap, DWORD dwFlags, SIZE_T dwBytes);
PLATFORM_API LPVOID WINAPI HeapReAlloc(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem, SIZE_T dwBytes);
PLATFORM_API BOOL WINAPI HeapFree(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem);
PLATFORM_API SIZE_T WINAPI HeapSize(HANDLE hHeap, DWORD dwFlags, LPCVOID lpMem);
PLATFORM_API BOOL WINAPI HeapValidate(HANDLE hHeap, DWORD dwFlags, LPCVOID lpMem);
}

// A movable block reallocated to zero bytes is discarded: its handle stays
// valid, GlobalLock gives NULL and GlobalFlags reports GMEM_DISCARDED.
#define GlobalDiscard(h) GlobalReAlloc((h), 0, GMEM_MOVEABLE)
#define LocalDiscard(h) LocalReAlloc((h), 0, LMEM_MOVEABLE)

inline void CopyMemory(void* dest, const void* src, SIZE_T length) {
    if (length) std::memcpy(dest, src, length);
}
inline void MoveMemory(void* dest, const void* src, SIZE_T length) {
    if (length) std::memmove(dest, src, length);
}
inline void FillMemory(void* dest, SIZE_T length, BYTE fill) {
    if (length) std::memset(dest, fill, length);
}
inline void ZeroMemory(void* dest, SIZE_T length) {
    if (length) std::memset(dest, 0, length);
}
// Zeroes through a volatile pointer so that the compiler keeps the stores
// even when the buffer is never read again (secrets, passwords).
inline void* SecureZeroMemory(void* ptr, SIZE_T cnt) {
    volatile char* p = static_cast<volatile char*>(ptr);
    while (cnt--) *p++ = 0;
    return ptr;
}
#define RtlCopyMemory CopyMemory
#define RtlMoveMemory MoveMemory
#define RtlFillMemory FillMemory
#define RtlZeroMemory ZeroMemory
#define RtlSecureZeroMemory SecureZeroMemory
