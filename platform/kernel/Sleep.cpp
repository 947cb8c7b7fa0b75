// Sleep and SleepEx.  An alertable sleep is a wait for no objects, so that a
// stop request ends it.
#include <platform/kernel/Waitable.h>
#include <winbase.h>

#include <chrono>
#include <sched.h>
#include <thread>

using namespace platform::kernel;

extern "C" void WINAPI Sleep(DWORD dwMilliseconds) {
    if (dwMilliseconds == 0) {
        sched_yield();
        return;
    }
    if (dwMilliseconds == INFINITE) {
        for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}

extern "C" DWORD WINAPI SleepEx(DWORD dwMilliseconds, BOOL bAlertable) {
    if (!bAlertable) {
        Sleep(dwMilliseconds);
        return 0;
    }
    DWORD result = WaitForObjects({}, false, dwMilliseconds, true);
    return result == WAIT_IO_COMPLETION ? WAIT_IO_COMPLETION : 0;
}
