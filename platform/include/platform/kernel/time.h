// Time: the tick counters, the system clock, FILETIME and SYSTEMTIME
// conversions, the time zone, MS-DOS dates and sleeping.
//
// A FILETIME counts 100-nanosecond intervals since 1 January 1601 (UTC).
// Local times use the time zone of the C library (TZ, /etc/localtime).
#pragma once
#include <winbase.h>

// The time zone as the platform describes it: biases in minutes, with
// UTC = local time + Bias (+ StandardBias or DaylightBias).  When wYear of a
// transition date is 0, the date is a rule: wDay is the week of the month
// (1-4, 5 = the last), wDayOfWeek the weekday (0 = Sunday), and the time is
// local time before the change.
typedef struct _TIME_ZONE_INFORMATION {
    LONG Bias;
    WCHAR StandardName[32];
    SYSTEMTIME StandardDate;
    LONG StandardBias;
    WCHAR DaylightName[32];
    SYSTEMTIME DaylightDate;
    LONG DaylightBias;
} TIME_ZONE_INFORMATION, *PTIME_ZONE_INFORMATION, *LPTIME_ZONE_INFORMATION;

#define TIME_ZONE_ID_INVALID ((DWORD)0xFFFFFFFF)
#define TIME_ZONE_ID_UNKNOWN 0
#define TIME_ZONE_ID_STANDARD 1
#define TIME_ZONE_ID_DAYLIGHT 2

extern "C" {
// Milliseconds since the system started; wraps after 49.7 days.
PLATFORM_API DWORD WINAPI GetTickCount();
PLATFORM_API ULONGLONG WINAPI GetTickCount64();
// A monotonic counter of 10 MHz.
PLATFORM_API BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount);
PLATFORM_API BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency);

PLATFORM_API void WINAPI GetSystemTime(LPSYSTEMTIME lpSystemTime);
PLATFORM_API void WINAPI GetLocalTime(LPSYSTEMTIME lpSystemTime);
PLATFORM_API void WINAPI GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime);

// Fails with ERROR_INVALID_PARAMETER for a field out of range (years
// 1601-30827, months 1-12, the day within its month); wDayOfWeek is ignored.
PLATFORM_API BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime);
// Fills wDayOfWeek; fails for values of 2^63 and above.
PLATFORM_API BOOL WINAPI FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime);
// Both apply the time zone's bias of this moment, whatever the date
// converted, as the platform documents.
PLATFORM_API BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime);
PLATFORM_API BOOL WINAPI LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, LPFILETIME lpFileTime);
// Applies the daylight rule in force at the time converted.  With a NULL zone
// the C library's zone is used, with its full history of rules.
PLATFORM_API BOOL WINAPI SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* lpTimeZoneInformation,
                                                         const SYSTEMTIME* lpUniversalTime,
                                                         LPSYSTEMTIME lpLocalTime);
PLATFORM_API BOOL WINAPI TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION* lpTimeZoneInformation,
                                                         const SYSTEMTIME* lpLocalTime,
                                                         LPSYSTEMTIME lpUniversalTime);
// -1, 0 or 1.
PLATFORM_API LONG WINAPI CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2);

// The C library's zone: Bias in minutes west of UTC, the zone's abbreviations
// as names, and this year's transitions as rules.  Returns
// TIME_ZONE_ID_UNKNOWN when the zone has no daylight saving time this year.
PLATFORM_API DWORD WINAPI GetTimeZoneInformation(LPTIME_ZONE_INFORMATION lpTimeZoneInformation);

// MS-DOS dates (years 1980-2107, two-second resolution).  The FILETIME is
// taken as it is; convert to local time first for file dates.
PLATFORM_API BOOL WINAPI FileTimeToDosDateTime(const FILETIME* lpFileTime, LPWORD lpFatDate, LPWORD lpFatTime);
PLATFORM_API BOOL WINAPI DosDateTimeToFileTime(WORD wFatDate, WORD wFatTime, LPFILETIME lpFileTime);

// Sleep(0) gives up the rest of the time slice; INFINITE never returns.
PLATFORM_API void WINAPI Sleep(DWORD dwMilliseconds);
// An alertable sleep ends early with WAIT_IO_COMPLETION when a stop has been
// requested for the calling thread (see platform/thread_cancel.h); otherwise
// it returns 0.
PLATFORM_API DWORD WINAPI SleepEx(DWORD dwMilliseconds, BOOL bAlertable);
}
