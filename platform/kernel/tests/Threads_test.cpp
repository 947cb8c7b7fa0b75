// Threads: start, exit codes, suspend counts, ids, priorities, cooperative
// stopping, the C runtime's thread functions and thread-local storage; and
// the end of the process.
#include <windows.h>
#include <process.h>
#include <processthreadsapi.h>
#include <platform/thread_cancel.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

// Waits for a thread and returns its exit code; the handle stays open.
DWORD WaitForExitCode(HANDLE thread) {
    EXPECT_EQ(WaitForSingleObject(thread, 10'000), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    return code;
}

struct Gate {
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ~Gate() { CloseHandle(event); }
    void Open() { SetEvent(event); }
    void Pass() { WaitForSingleObject(event, INFINITE); }
};

TEST(Thread, RunsWithItsParameterAndEndsWithItsResult) {
    struct Shared {
        Gate gate;
        DWORD idSeen = 0;
    } shared;
    DWORD id = 0;
    HANDLE thread = CreateThread(
        nullptr, 64 * 1024,
        [](LPVOID p) -> DWORD {
            auto* s = static_cast<Shared*>(p);
            s->idSeen = GetCurrentThreadId();
            s->gate.Pass();
            return 1234;
        },
        &shared, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
    EXPECT_EQ(GetThreadId(thread), id);

    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(WaitForSingleObject(thread, 0), static_cast<DWORD>(WAIT_TIMEOUT));

    shared.gate.Open();
    EXPECT_EQ(WaitForExitCode(thread), 1234u);
    EXPECT_EQ(shared.idSeen, id);
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(Thread, ExitThreadUnwindsAndSetsTheCode) {
    static std::atomic<bool> destroyed;
    destroyed = false;
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID) -> DWORD {
            struct Guard {
                ~Guard() { destroyed = true; }
            } guard;
            ExitThread(7);
        },
        nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForExitCode(thread), 7u);
    EXPECT_TRUE(destroyed);
    CloseHandle(thread);
}

TEST(Process, ExitProcessEndsWithTheCodeAfterTheExitHandlers) {
    // Threads other tests left running do not follow a fork; the child
    // starts afresh and runs this test alone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit([] { std::fputs("exit handler ran", stderr); });
            ExitProcess(7);
        },
        ::testing::ExitedWithCode(7), "exit handler ran");
}

TEST(Thread, CreatedSuspendedStartsWhenItsCountReachesZero) {
    static std::atomic<bool> ran;
    ran = false;
    HANDLE thread = CreateThread(
        nullptr, 0, [](LPVOID) -> DWORD { ran = true; return 5; }, nullptr, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 50), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_FALSE(ran);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));

    // Each call returns the count before it.
    EXPECT_EQ(SuspendThread(thread), 1u);
    EXPECT_EQ(ResumeThread(thread), 2u);
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForExitCode(thread), 5u);
    EXPECT_TRUE(ran);
    EXPECT_EQ(ResumeThread(thread), 0u);
    CloseHandle(thread);
}

TEST(Thread, ARunningThreadCanOnlySuspendItself) {
    Gate gate;
    HANDLE running = CreateThread(
        nullptr, 0, [](LPVOID p) -> DWORD { static_cast<Gate*>(p)->Pass(); return 0; }, &gate, 0, nullptr);
    SetLastError(0);
    EXPECT_EQ(SuspendThread(running), static_cast<DWORD>(-1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    gate.Open();
    WaitForExitCode(running);
    CloseHandle(running);

    static std::atomic<DWORD> previous;
    previous = 99;
    HANDLE self = CreateThread(
        nullptr, 0, [](LPVOID) -> DWORD { previous = SuspendThread(GetCurrentThread()); return 3; }, nullptr, 0,
        nullptr);
    // Resume as soon as the thread has suspended itself.
    DWORD resumed = 0;
    for (int i = 0; i < 10'000 && resumed == 0; ++i) {
        resumed = ResumeThread(self);
        if (resumed == 0) Sleep(1);
    }
    EXPECT_EQ(resumed, 1u);
    EXPECT_EQ(WaitForExitCode(self), 3u);
    EXPECT_EQ(previous, 0u);
    CloseHandle(self);
}

TEST(Thread, TerminateIsRefusedAndStopIsCooperative) {
    HANDLE idle = CreateThread(
        nullptr, 0,
        [](LPVOID) -> DWORD {
            // A plain wait is not disturbed by the request; alertable waits end.
            if (!PlatformThreadStopRequested()) {
                while (SleepEx(INFINITE, TRUE) != WAIT_IO_COMPLETION) {
                }
            }
            HANDLE never = CreateEventA(nullptr, TRUE, FALSE, nullptr);
            DWORD plain = WaitForSingleObject(never, 20);
            DWORD alertable = WaitForSingleObjectEx(never, INFINITE, TRUE);
            CloseHandle(never);
            return plain == WAIT_TIMEOUT && alertable == WAIT_IO_COMPLETION && PlatformThreadStopRequested() ? 1 : 0;
        },
        nullptr, 0, nullptr);
    ASSERT_NE(idle, nullptr);

    SetLastError(0);
    EXPECT_FALSE(TerminateThread(idle, 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    EXPECT_EQ(WaitForSingleObject(idle, 30), static_cast<DWORD>(WAIT_TIMEOUT));

    EXPECT_TRUE(PlatformRequestThreadStop(idle));
    EXPECT_EQ(WaitForExitCode(idle), 1u);
    CloseHandle(idle);

    EXPECT_FALSE(PlatformThreadStopRequested());
    EXPECT_FALSE(PlatformRequestThreadStop(reinterpret_cast<HANDLE>(0x7777770)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Thread, ClosingTheHandleLeavesTheThreadRunning) {
    static std::atomic<bool> finished;
    finished = false;
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID p) -> DWORD {
            Sleep(20);
            finished = true;
            SetEvent(static_cast<HANDLE>(p));
            return 0;
        },
        done, 0, nullptr);
    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_EQ(WaitForSingleObject(done, 10'000), WAIT_OBJECT_0);
    EXPECT_TRUE(finished);
    CloseHandle(done);
}

TEST(Thread, PseudoHandleAndPriorities) {
    EXPECT_EQ(GetThreadId(GetCurrentThread()), GetCurrentThreadId());
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(GetCurrentThread(), &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));

    EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL));
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_BELOW_NORMAL);
    EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL));
    SetLastError(0);
    EXPECT_FALSE(SetThreadPriority(GetCurrentThread(), 5));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    HANDLE bogus = reinterpret_cast<HANDLE>(0x7777770);
    EXPECT_EQ(GetThreadPriority(bogus), THREAD_PRIORITY_ERROR_RETURN);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetThreadId(bogus), 0u);
    EXPECT_EQ(ResumeThread(bogus), static_cast<DWORD>(-1));
    EXPECT_FALSE(GetExitCodeThread(bogus, &code));

    // A handle of another kind is no thread.
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(SuspendThread(event), static_cast<DWORD>(-1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    CloseHandle(event);
}

TEST(CrtThread, BeginThreadExGivesAHandleAndExitCode) {
    static unsigned code = 17;
    unsigned id = 0;
    uintptr_t handle = _beginthreadex(
        nullptr, 0, [](void* p) -> unsigned { _endthreadex(*static_cast<unsigned*>(p)); }, &code, 0, &id);
    ASSERT_NE(handle, 0u);
    HANDLE thread = reinterpret_cast<HANDLE>(handle);
    EXPECT_EQ(GetThreadId(thread), id);
    EXPECT_EQ(WaitForExitCode(thread), 17u);
    CloseHandle(thread);
}

TEST(CrtThread, BeginThreadHandleClosesItselfAtTheEnd) {
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    uintptr_t handle = _beginthread([](void* p) { SetEvent(static_cast<HANDLE>(p)); }, 0, done);
    ASSERT_NE(handle, static_cast<uintptr_t>(-1));
    EXPECT_EQ(WaitForSingleObject(done, 10'000), WAIT_OBJECT_0);
    bool closed = false;
    for (int i = 0; i < 5'000 && !closed; ++i) {
        closed = GetThreadId(reinterpret_cast<HANDLE>(handle)) == 0;
        if (!closed) Sleep(1);
    }
    EXPECT_TRUE(closed);
    CloseHandle(done);
    errno = 0;
    EXPECT_EQ(_beginthread(nullptr, 0, nullptr), static_cast<uintptr_t>(-1));
    EXPECT_EQ(errno, EINVAL);
}

TEST(ThreadLocalStorage, SlotsHoldOneValuePerThread) {
    DWORD slot = TlsAlloc();
    ASSERT_NE(slot, TLS_OUT_OF_INDEXES);
    int mine = 1;
    ASSERT_TRUE(TlsSetValue(slot, &mine));
    SetLastError(ERROR_INVALID_FUNCTION);
    EXPECT_EQ(TlsGetValue(slot), &mine);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));

    struct Seen {
        DWORD slot;
        void* before;
        void* after;
    } seen{slot, &mine, nullptr};
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID p) -> DWORD {
            auto* s = static_cast<Seen*>(p);
            s->before = TlsGetValue(s->slot);
            int theirs = 2;
            TlsSetValue(s->slot, &theirs);
            s->after = TlsGetValue(s->slot);
            return s->after == &theirs;
        },
        &seen, 0, nullptr);
    EXPECT_EQ(WaitForExitCode(thread), 1u);
    CloseHandle(thread);
    EXPECT_EQ(seen.before, nullptr);
    EXPECT_EQ(TlsGetValue(slot), &mine);

    // A freed slot is refused, and a slot allocated again starts empty.
    ASSERT_TRUE(TlsFree(slot));
    SetLastError(0);
    EXPECT_EQ(TlsGetValue(slot), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(TlsSetValue(slot, &mine));
    EXPECT_FALSE(TlsFree(slot));
    DWORD again = TlsAlloc();
    ASSERT_EQ(again, slot);
    EXPECT_EQ(TlsGetValue(again), nullptr);
    TlsFree(again);
    EXPECT_FALSE(TlsSetValue(TLS_OUT_OF_INDEXES, &mine));
}

TEST(ThreadLocalStorage, RunsOutOfSlotsAndRecovers) {
    std::vector<DWORD> slots;
    for (DWORD slot; (slot = TlsAlloc()) != TLS_OUT_OF_INDEXES;) slots.push_back(slot);
    EXPECT_GE(slots.size(), static_cast<size_t>(TLS_MINIMUM_AVAILABLE));
    for (DWORD slot : slots) TlsFree(slot);
    DWORD slot = TlsAlloc();
    EXPECT_NE(slot, TLS_OUT_OF_INDEXES);
    TlsFree(slot);
}

TEST(Interlocked, OperationsReturnWhatThePlatformDocuments) {
    LONG volatile value = 10;
    EXPECT_EQ(InterlockedIncrement(&value), 11);
    EXPECT_EQ(InterlockedDecrement(&value), 10);
    EXPECT_EQ(InterlockedExchangeAdd(&value, 5), 10);
    EXPECT_EQ(value, 15);
    EXPECT_EQ(InterlockedExchange(&value, 3), 15);
    EXPECT_EQ(InterlockedCompareExchange(&value, 9, 4), 3);  // no match: unchanged
    EXPECT_EQ(value, 3);
    EXPECT_EQ(InterlockedCompareExchange(&value, 9, 3), 3);
    EXPECT_EQ(value, 9);
    EXPECT_EQ(InterlockedAnd(&value, 0x3), 9);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(InterlockedOr(&value, 0x6), 1);
    EXPECT_EQ(value, 7);

    int a = 0, b = 0;
    PVOID volatile pointer = &a;
    EXPECT_EQ(InterlockedExchangePointer(&pointer, &b), &a);
    EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, &a, &a), &b);
    EXPECT_EQ(pointer, &b);
    EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, &a, &b), &b);
    EXPECT_EQ(pointer, &a);
}

TEST(Interlocked, IncrementsFromManyThreadsAreNotLost) {
    static LONG volatile counter;
    counter = 0;
    HANDLE threads[4];
    for (auto& thread : threads)
        thread = CreateThread(
            nullptr, 0,
            [](LPVOID) -> DWORD {
                for (int i = 0; i < 20'000; ++i) InterlockedIncrement(&counter);
                return 0;
            },
            nullptr, 0, nullptr);
    EXPECT_EQ(WaitForMultipleObjects(4, threads, TRUE, 30'000), WAIT_OBJECT_0);
    for (HANDLE thread : threads) CloseHandle(thread);
    EXPECT_EQ(counter, 80'000);
}

}  // namespace
