// The shared kernel handle table: CloseHandle and DuplicateHandle.
#include <platform/kernel/KernelObject.h>
#include <windows.h>

#include <gtest/gtest.h>
#include <thread>

using namespace platform::kernel;

namespace {

// Checks that a kernel object lives exactly as long as some handle refers to it, and how bad
// handles and pseudo-handles behave. The probe adds one to a test's counter when it is destroyed,
// so a count of 0 or 1 shows whether the table still owns it. Objects go in through InsertHandle
// and are then reached by the ordinary Win32 calls. The remaining tests cover the per-thread last
// error and a thread duplicating its own handle.
struct Probe : KernelObject {
    explicit Probe(int* destroyed) : destroyed(destroyed) {}
    ~Probe() override { ++*destroyed; }
    // Not owned: it points at a local of the test, which must outlive the last handle.
    int* destroyed;
};

TEST(HandleTable, ObjectLivesUntilItsLastHandleCloses) {
    int destroyed = 0;
    // The test keeps no pointer of its own, so closing handles is what decides when the probe
    // dies.
    HANDLE h = InsertHandle(std::make_shared<Probe>(&destroyed));
    ASSERT_NE(h, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    HANDLE dup = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &dup, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
    EXPECT_NE(dup, h);
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(LookupHandleAs<Probe>(dup) != nullptr);
    EXPECT_TRUE(CloseHandle(dup));
    EXPECT_EQ(destroyed, 1);
}

TEST(HandleTable, ClosingTwiceOrClosingGarbageFailsWithInvalidHandle) {
    int destroyed = 0;
    HANDLE h = InsertHandle(std::make_shared<Probe>(&destroyed));
    EXPECT_TRUE(CloseHandle(h));
    for (HANDLE bad : {h, static_cast<HANDLE>(nullptr), reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x12345))}) {
        // Cleared each round, so the code read below must come from this close and not from the
        // previous one.
        SetLastError(0);
        EXPECT_FALSE(CloseHandle(bad));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
}

// INVALID_HANDLE_VALUE is also the current-process pseudo-handle, which
// closes successfully and stays usable.
TEST(HandleTable, ClosingTheProcessPseudoHandleSucceeds) {
    EXPECT_EQ(GetCurrentProcess(), INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(GetCurrentProcess()));
}

TEST(HandleTable, DuplicateWithCloseSourceMovesTheHandle) {
    int destroyed = 0;
    HANDLE h = InsertHandle(std::make_shared<Probe>(&destroyed));
    HANDLE dup = nullptr;
    // The source handle closes as part of the call, yet the probe is not destroyed because the new
    // handle already refers to it.
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &dup, 0, FALSE,
                                DUPLICATE_CLOSE_SOURCE | DUPLICATE_SAME_ACCESS));
    EXPECT_EQ(LookupHandle(h), nullptr);
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(CloseHandle(dup));
    EXPECT_EQ(destroyed, 1);
}

TEST(LastError, IsPerThread) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    // Starts at a value other than ERROR_SUCCESS, so the check below passes only if the new thread
    // really saw a clean error.
    DWORD seen = 1;
    std::thread([&] { seen = GetLastError(); SetLastError(ERROR_ACCESS_DENIED); }).join();
    EXPECT_EQ(seen, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace

namespace {

// Must run on the thread being duplicated, because GetCurrentThread means whichever thread uses
// it. The result becomes the exit code, 7 for success and 0 for failure, and is read back through
// the duplicated handle.
DWORD WINAPI DuplicateOwnHandle(LPVOID param) {
    auto* out = static_cast<HANDLE*>(param);
    return DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), out, 0, FALSE,
                           DUPLICATE_SAME_ACCESS)
               ? 7
               : 0;
}

// A thread's pseudo-handle duplicates into a real handle that outlives the
// thread and is signalled when it ends; closing the pseudo-handle is a no-op.
TEST(HandleTable, CurrentThreadPseudoHandleDuplicatesIntoARealHandle) {
    EXPECT_TRUE(CloseHandle(GetCurrentThread()));
    HANDLE own = nullptr;
    HANDLE thread = CreateThread(nullptr, 0, DuplicateOwnHandle, &own, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // The new thread writes the duplicate into a local of this test, so it is read only after the
    // wait shows the thread has ended.
    ASSERT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, GetCurrentThread());
    EXPECT_EQ(WaitForSingleObject(own, 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(own, &code));
    EXPECT_EQ(code, 7u);
    EXPECT_TRUE(CloseHandle(own));
    EXPECT_TRUE(CloseHandle(thread));
}

}  // namespace
