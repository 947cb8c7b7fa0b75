// Global, local and heap memory.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

// Checks the Win32 global, local and heap allocators through their public calls. A fixed block's
// handle is its address, while a movable block keeps one handle as its memory moves and must be
// locked to get the current address. The tests follow blocks through allocation, locking, resizing
// and freeing, then probe stale or foreign handles for the documented failure value and last
// error. The helper here backs the zero-fill checks and holds for an empty range.
bool AllZero(const void* p, size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i]) return false;
    return true;
}

TEST(GlobalMemory, FixedBlockHandleIsItsAddress) {
    // GPTR is fixed plus zero-filled, hence both the address check and the zero check below.
    HGLOBAL h = GlobalAlloc(GPTR, 64);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalLock(h), h);
    EXPECT_TRUE(AllZero(h, 64));
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);  // fixed blocks never count locks
    EXPECT_TRUE(GlobalUnlock(h));
    EXPECT_EQ(GlobalHandle(h), h);
    EXPECT_EQ(GlobalSize(h), 64u);
    EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(GlobalMemory, MovableBlockCountsLocksAndIsFoundFromItsAddress) {
    HGLOBAL h = GlobalAlloc(GHND, 100);
    ASSERT_NE(h, nullptr);
    char* p = static_cast<char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_NE(static_cast<void*>(p), h);
    EXPECT_TRUE(AllZero(p, 100));
    EXPECT_EQ(GlobalHandle(p), h);
    // A second lock returns the same address and raises the count to 2, so two unlocks are needed.
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);

    EXPECT_TRUE(GlobalUnlock(h));  // still locked once
    // Unlock returns FALSE both when the count reaches zero and on failure, and only the last
    // error tells them apart. The odd seed value proves that the call itself writes NO_ERROR.
    SetLastError(12345);
    EXPECT_FALSE(GlobalUnlock(h));  // now unlocked
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
    EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(GlobalMemory, FreedAndForeignHandlesAreRefused) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 10);
    // From here on the handle is stale, and each call reports that in its own way: size 0, a null
    // address, GMEM_INVALID_HANDLE, or the handle itself.
    ASSERT_EQ(GlobalFree(h), nullptr);
    SetLastError(0);
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalFlags(h), static_cast<UINT>(GMEM_INVALID_HANDLE));
    EXPECT_EQ(GlobalFree(h), h);  // failure gives the handle back
    int local = 0;
    EXPECT_EQ(GlobalHandle(&local), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
    EXPECT_EQ(GlobalAlloc(0x0001 /* not a flag */, 1), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(GlobalMemory, ReallocKeepsMovableHandleAndContents) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
    char* p = static_cast<char*>(GlobalLock(h));
    // Copies 16 characters without a terminator, so later checks compare bytes and not strings.
    std::memcpy(p, "0123456789abcdef", 16);
    GlobalUnlock(h);
    // Unlocked, the block may move to grow; its handle stays.
    ASSERT_EQ(GlobalReAlloc(h, 1 << 20, GMEM_ZEROINIT), h);
    EXPECT_EQ(GlobalSize(h), static_cast<SIZE_T>(1 << 20));
    char* q = static_cast<char*>(GlobalLock(h));
    EXPECT_EQ(std::memcmp(q, "0123456789abcdef", 16), 0);
    // GMEM_ZEROINIT clears only what was added: 1048576 - 16 = 1048560 bytes, starting after the
    // old contents.
    EXPECT_TRUE(AllZero(q + 16, (1 << 20) - 16));
    EXPECT_EQ(GlobalHandle(q), h);
    // Locked, it grows only in place unless GMEM_MOVEABLE allows a move.
    EXPECT_EQ(GlobalReAlloc(h, 8 << 20, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_EQ(GlobalReAlloc(h, 8 << 20, GMEM_MOVEABLE), h);
    // The block may have moved, so q must not be used any more; locking again gives the current
    // address.
    char* r = static_cast<char*>(GlobalLock(h));
    EXPECT_EQ(std::memcmp(r, "0123456789abcdef", 16), 0);
    EXPECT_EQ(GlobalHandle(r), h);
    GlobalFree(h);
}

TEST(GlobalMemory, FixedBlockMovesOnlyWhenAllowed) {
    HGLOBAL h = GlobalAlloc(GMEM_FIXED, 16);
    // Six bytes take in the terminator, which the string comparison after the move relies on.
    std::memcpy(h, "fixed", 6);
    EXPECT_EQ(GlobalReAlloc(h, 4 << 20, 0), nullptr);
    EXPECT_EQ(GlobalSize(h), 16u);  // unchanged after the failure
    // For a fixed block a move changes the handle too, so the returned value replaces h from here
    // on.
    HGLOBAL moved = GlobalReAlloc(h, 4 << 20, GMEM_MOVEABLE);
    ASSERT_NE(moved, nullptr);
    EXPECT_STREQ(static_cast<char*>(moved), "fixed");
    EXPECT_EQ(GlobalLock(moved), moved);  // still fixed: the handle is the address
    EXPECT_EQ(GlobalReAlloc(moved, 4, 0), moved);  // shrinking stays in place
    EXPECT_EQ(GlobalSize(moved), 4u);
    GlobalFree(moved);
}

TEST(GlobalMemory, ZeroByteMovableBlocksAreDiscarded) {
    // A movable block of zero bytes has a handle but no memory, so locking it gives null until a
    // resize brings memory back.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_TRUE(GlobalFlags(h) & GMEM_DISCARDED);
    ASSERT_EQ(GlobalReAlloc(h, 8, GMEM_ZEROINIT), h);  // brought back
    EXPECT_FALSE(GlobalFlags(h) & GMEM_DISCARDED);
    void* p = GlobalLock(h);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(AllZero(p, 8));
    GlobalUnlock(h);
    // Discarding needs a lock count of zero, so the unlock above has to come first. The handle
    // survives and still has to be freed.
    EXPECT_EQ(GlobalDiscard(h), h);
    EXPECT_TRUE(GlobalFlags(h) & GMEM_DISCARDED);
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(GlobalMemory, CompactMovesNothingAndAnswersTheMemoryLeft) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_NE(h, nullptr);
    auto* before = static_cast<char*>(GlobalLock(h));
    GlobalUnlock(h);
    EXPECT_GT(GlobalCompact(static_cast<DWORD>(-1)), 16u);
    // The earlier address was kept after the unlock only for this comparison and is not read
    // through.
    EXPECT_EQ(GlobalLock(h), before);
    GlobalUnlock(h);
    GlobalFree(h);
}

TEST(GlobalMemory, ModifyMakesFixedBlockMovable) {
    HGLOBAL h = GlobalAlloc(GMEM_FIXED | GMEM_DDESHARE, 8);
    std::memcpy(h, "abc", 4);
    // With GMEM_MODIFY the size argument is ignored and only attributes change, so the 0 does not
    // shrink the block and its size stays 8.
    HGLOBAL m = GlobalReAlloc(h, 0, GMEM_MODIFY | GMEM_MOVEABLE);
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m, h);
    EXPECT_EQ(GlobalLock(m), h);  // same memory, now behind a handle
    EXPECT_EQ(GlobalHandle(h), m);
    // The 1 is the lock taken two checks above; the share flag given at allocation survives the
    // change.
    EXPECT_EQ(GlobalFlags(m) & (GMEM_LOCKCOUNT | GMEM_DDESHARE), 1u | GMEM_DDESHARE);
    EXPECT_EQ(GlobalSize(m), 8u);
    GlobalFree(m);
}

TEST(GlobalMemory, FreeingALockedBlockWorks) {
    HGLOBAL h = GlobalAlloc(GHND, 32);
    ASSERT_NE(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);
}

// Other modules of the layer (streams, the clipboard) use global memory from
// several threads at once.
TEST(GlobalMemory, ConcurrentUseKeepsEveryBlockIntact) {
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 2000; ++i) {
                HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 8);
                // Eight bytes hold two ints, the thread's index and the round, which mark the
                // block as this thread's own.
                auto* p = static_cast<int*>(GlobalLock(h));
                p[0] = t;
                p[1] = i;
                GlobalUnlock(h);
                // Sizes run from 64 to 575, so the block always grows, and being unlocked it may
                // move without GMEM_MOVEABLE.
                h = GlobalReAlloc(h, 64 + i % 512, 0);
                p = static_cast<int*>(GlobalLock(h));
                // The null test comes first, so a failed lock counts as a failure and is not read
                // through.
                if (!p || p[0] != t || p[1] != i || GlobalHandle(p) != h) ++failures;
                GlobalUnlock(h);
                if (GlobalFree(h) != nullptr) ++failures;
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST(LocalMemory, SharesTheBlockRulesWithItsOwnFlagValues) {
    HLOCAL h = LocalAlloc(LHND | LMEM_DISCARDABLE, 20);
    ASSERT_NE(h, nullptr);
    void* p = LocalLock(h);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(AllZero(p, 20));
    EXPECT_EQ(LocalHandle(p), h);
    // The low part is the single lock still held, next to the discardable flag given at
    // allocation.
    EXPECT_EQ(LocalFlags(h), 1u | LMEM_DISCARDABLE);
    EXPECT_EQ(LocalSize(h), 20u);
    // FALSE here means the count fell to zero, not that the call failed.
    EXPECT_FALSE(LocalUnlock(h));
    EXPECT_EQ(LocalFree(h), nullptr);
    EXPECT_EQ(LocalFlags(h), static_cast<UINT>(LMEM_INVALID_HANDLE));
    EXPECT_EQ(LocalAlloc(GMEM_DDESHARE, 4), nullptr);  // not a local flag
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(Heap, AllocatesSizesAndRefusesForeignPointers) {
    HANDLE heap = GetProcessHeap();
    ASSERT_NE(heap, nullptr);
    auto* p = static_cast<char*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, 40));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(AllZero(p, 40));
    EXPECT_EQ(HeapSize(heap, 0, p), 40u);
    EXPECT_TRUE(HeapValidate(heap, 0, p));
    auto* q = static_cast<char*>(HeapReAlloc(heap, HEAP_ZERO_MEMORY, p, 4000));
    ASSERT_NE(q, nullptr);
    // Only the 4000 - 40 = 3960 added bytes are checked; p has been replaced by q and is not used
    // again.
    EXPECT_TRUE(AllZero(q + 40, 3960));
    int local;
    EXPECT_FALSE(HeapFree(heap, 0, &local));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // Failure is -1 and not 0, because a block of zero bytes is valid.
    EXPECT_EQ(HeapSize(heap, 0, &local), static_cast<SIZE_T>(-1));
    EXPECT_TRUE(HeapFree(heap, 0, q));
    EXPECT_FALSE(HeapFree(heap, 0, q));  // twice is refused, not a crash
    EXPECT_NE(HeapAlloc(heap, 0, 0), nullptr);  // zero bytes is a valid block
}

TEST(Heap, ReallocInPlaceOnlyNeverMoves) {
    HANDLE heap = HeapCreate(0, 0, 0);
    void* p = HeapAlloc(heap, 0, 16);
    EXPECT_EQ(HeapReAlloc(heap, HEAP_REALLOC_IN_PLACE_ONLY, p, 8), p);
    EXPECT_EQ(HeapSize(heap, 0, p), 8u);
    // A refused resize leaves the old block valid at its old size, as the next check shows.
    EXPECT_EQ(HeapReAlloc(heap, HEAP_REALLOC_IN_PLACE_ONLY, p, 16 << 20), nullptr);
    EXPECT_EQ(HeapSize(heap, 0, p), 8u);
    EXPECT_TRUE(HeapDestroy(heap));
}

TEST(Heap, FixedSizeHeapStopsAtItsMaximum) {
    // A nonzero maximum fixes the heap's size: 3000 + 2000 exceeds 4096 and is refused, while 2000
    // alone fits once the first block is freed.
    HANDLE heap = HeapCreate(0, 1024, 4096);
    ASSERT_NE(heap, nullptr);
    void* a = HeapAlloc(heap, 0, 3000);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(HeapAlloc(heap, 0, 2000), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    // The flag turns the same refusal from a null result into a C++ exception.
    EXPECT_THROW(HeapAlloc(heap, HEAP_GENERATE_EXCEPTIONS, 2000), std::bad_alloc);
    EXPECT_TRUE(HeapFree(heap, 0, a));
    EXPECT_NE(HeapAlloc(heap, 0, 2000), nullptr);
    EXPECT_TRUE(HeapDestroy(heap));  // frees what is left
    EXPECT_EQ(HeapAlloc(heap, 0, 1), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(HeapDestroy(GetProcessHeap()));
    // The initial size may not exceed the maximum, and 8192 is more than 4096.
    EXPECT_EQ(HeapCreate(0, 8192, 4096), nullptr);
}

}  // namespace
