// The class library's synchronisation objects and the locks that wait on
// them.
#include <afxmt.h>
#include <gtest/gtest.h>

#include "AfxThrow.h"

#include <atomic>
#include <thread>

namespace {

// A timeout of 0 makes Lock a test that returns at once, so a wrong state fails the check and does
// not hang the run.
TEST(SyncObjects, EventsResetAsCreated) {
    CEvent autoReset;
    EXPECT_FALSE(autoReset.Lock(0));
    autoReset.SetEvent();
    EXPECT_TRUE(autoReset.Lock(0));
    EXPECT_FALSE(autoReset.Lock(0));  // taken by the first wait

    // The arguments are the starting state and manual reset. A successful wait leaves this event
    // set, so the second Lock succeeds as well.
    CEvent manual(TRUE, TRUE);
    EXPECT_TRUE(manual.Lock(0));
    EXPECT_TRUE(manual.Lock(0));
    manual.ResetEvent();
    EXPECT_FALSE(manual.Lock(0));
}

TEST(SyncObjects, MultiLockWaitsForAnyOrAll) {
    CEvent first, second;
    CSyncObject* objects[] = {&first, &second};
    CMultiLock lock(objects, 2);
    EXPECT_EQ(lock.Lock(0, FALSE), static_cast<DWORD>(WAIT_TIMEOUT));
    second.SetEvent();
    // For a wait on any object, the offset from WAIT_OBJECT_0 is the object's index in the array.
    EXPECT_EQ(lock.Lock(0, FALSE), static_cast<DWORD>(WAIT_OBJECT_0 + 1));
    EXPECT_TRUE(lock.IsLocked(1));
    EXPECT_FALSE(lock.IsLocked(0));

    first.SetEvent();
    // The failed wait must leave first set: just second is set again before the next wait for all
    // succeeds.
    EXPECT_EQ(lock.Lock(0, TRUE), static_cast<DWORD>(WAIT_TIMEOUT));  // second was taken already
    second.SetEvent();
    EXPECT_EQ(lock.Lock(0, TRUE), static_cast<DWORD>(WAIT_OBJECT_0));

    // Another thread's event ends a wait without limit.
    std::thread setter([&] { second.SetEvent(); });
    // The wait for all reset both events, so index 1 is the sole possible answer.
    EXPECT_EQ(lock.Lock(INFINITE, FALSE), static_cast<DWORD>(WAIT_OBJECT_0 + 1));
    setter.join();

    CCriticalSection section;
    CSyncObject* withSection[] = {&first, &section};
    // A critical section has no handle to wait on, so the constructor refuses the array.
    EXPECT_AFX_THROW(CMultiLock(withSection, 2), CInvalidArgException);
}

TEST(SyncObjects, CriticalSectionExcludesOtherThreads) {
    CCriticalSection section;
    int counter = 0;
    auto work = [&] {
        for (int i = 0; i < 10000; ++i) {
            CSingleLock lock(&section, TRUE);
            EXPECT_TRUE(lock.IsLocked());
            // A plain int, so without the lock increments could be lost and the total fall below
            // 20000.
            ++counter;
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 20000);
}

TEST(SyncObjects, SemaphoreCountsAndMutexOwns) {
    CSemaphore semaphore(2, 2);
    EXPECT_TRUE(semaphore.Lock(0));
    EXPECT_TRUE(semaphore.Lock(0));
    EXPECT_FALSE(semaphore.Lock(0));
    LONG previous = -1;
    // The count goes from 0 back to 2, and one more would exceed the maximum.
    EXPECT_TRUE(semaphore.Unlock(2, &previous));
    EXPECT_EQ(previous, 0);
    EXPECT_FALSE(semaphore.Unlock(1));  // past its maximum

    CMutex mutex;
    CSingleLock lock(&mutex, TRUE);
    EXPECT_TRUE(lock.IsLocked());
    std::atomic<bool> taken{true};
    // Tried from another thread because the owner of a mutex may lock it again. taken starts true,
    // so false proves the attempt was made.
    std::thread other([&] { taken = mutex.Lock(0); });
    other.join();
    EXPECT_FALSE(taken);
    EXPECT_TRUE(lock.Unlock());
    EXPECT_FALSE(lock.IsLocked());
}

}  // namespace
