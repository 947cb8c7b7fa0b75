// The clocks: tick counts, the performance counter and the system time.
#include "Calendar.h"
#include "TimeZoneRules.h"

#include <ctime>

using namespace platform::kernel;

namespace {

// Reads the system clocks in nanoseconds and scales them to the units each Windows call reports.
// Elapsed time comes from the boot-time and monotonic clocks, while dates come from the realtime
// clock, which can jump when it is set.
std::int64_t Nanoseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// Dividing by 100 turns nanoseconds into 100 ns ticks, and adding the Unix epoch's tick count
// moves them to the FILETIME origin.
std::int64_t NowTicks() { return kUnixEpochTicks + Nanoseconds(CLOCK_REALTIME) / 100; }

}  // namespace

// Time since boot includes time spent suspended, as the platform's does.
extern "C" DWORD WINAPI GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

extern "C" ULONGLONG WINAPI GetTickCount64() {
    return static_cast<ULONGLONG>(Nanoseconds(CLOCK_BOOTTIME) / 1'000'000);
}

extern "C" BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount) {
    if (!lpPerformanceCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The unit must match the frequency reported below: 1.5 seconds gives 15,000,000 counts.
    lpPerformanceCount->QuadPart = Nanoseconds(CLOCK_MONOTONIC) / 100;
    return TRUE;
}

extern "C" BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency) {
    if (!lpFrequency) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    lpFrequency->QuadPart = kTicksPerSecond;
    return TRUE;
}

extern "C" void WINAPI GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime) {
    if (lpSystemTimeAsFileTime) *lpSystemTimeAsFileTime = FileTimeOf(NowTicks());
}

extern "C" void WINAPI GetSystemTime(LPSYSTEMTIME lpSystemTime) {
    if (lpSystemTime) *lpSystemTime = SystemTimeFromTicks(NowTicks());
}

extern "C" void WINAPI GetLocalTime(LPSYSTEMTIME lpSystemTime) {
    // The bias is UTC minus local time, so it is subtracted: two hours east of UTC is -120, which
    // adds 120 minutes.
    if (lpSystemTime) *lpSystemTime = SystemTimeFromTicks(NowTicks() - CurrentBiasMinutes() * kTicksPerMinute);
}
