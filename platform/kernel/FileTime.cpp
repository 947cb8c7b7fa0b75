// Conversions between FILETIME, SYSTEMTIME, local file times and MS-DOS
// dates, and the ordering of file times.
#include "Calendar.h"
#include "TimeZoneRules.h"

namespace platform::kernel {

bool ValidSystemTime(const SYSTEMTIME& t) {
    if (t.wYear < 1601 || t.wYear > 30827) return false;
    if (t.wMonth < 1 || t.wMonth > 12) return false;
    if (t.wDay < 1 || t.wDay > DaysInMonth(t.wYear, t.wMonth)) return false;
    return t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 && t.wMilliseconds < 1000;
}

std::int64_t TicksFromSystemTime(const SYSTEMTIME& t) {
    std::int64_t days = DaysFromCivil(t.wYear, t.wMonth, t.wDay);
    std::int64_t seconds = days * 86'400 + t.wHour * 3'600 + t.wMinute * 60 + t.wSecond;
    return kUnixEpochTicks + seconds * kTicksPerSecond + std::int64_t{t.wMilliseconds} * 10'000;
}

SYSTEMTIME SystemTimeFromTicks(std::int64_t ticks) {
    std::int64_t sinceEpoch = ticks - kUnixEpochTicks;
    std::int64_t days = sinceEpoch / kTicksPerDay;
    std::int64_t rest = sinceEpoch % kTicksPerDay;
    if (rest < 0) {
        rest += kTicksPerDay;
        --days;
    }
    CivilDate date = CivilFromDays(days);
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(date.year);
    t.wMonth = static_cast<WORD>(date.month);
    t.wDay = static_cast<WORD>(date.day);
    t.wDayOfWeek = static_cast<WORD>(WeekdayFromDays(days));
    std::int64_t seconds = rest / kTicksPerSecond;
    t.wHour = static_cast<WORD>(seconds / 3'600);
    t.wMinute = static_cast<WORD>(seconds / 60 % 60);
    t.wSecond = static_cast<WORD>(seconds % 60);
    t.wMilliseconds = static_cast<WORD>(rest % kTicksPerSecond / 10'000);
    return t;
}

}  // namespace platform::kernel

using namespace platform::kernel;

namespace {

// Shifts a file time by `ticks`, failing when the result leaves the range of
// file times.
BOOL ShiftFileTime(const FILETIME* in, FILETIME* out, std::int64_t ticks) {
    if (!in || !out) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::int64_t value = TicksOf(*in);
    std::int64_t shifted;
    if (value < 0 || __builtin_add_overflow(value, ticks, &shifted) || shifted < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *out = FileTimeOf(shifted);
    return TRUE;
}

}  // namespace

extern "C" BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime) {
    if (!lpSystemTime || !lpFileTime || !ValidSystemTime(*lpSystemTime)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *lpFileTime = FileTimeOf(TicksFromSystemTime(*lpSystemTime));
    return TRUE;
}

extern "C" BOOL WINAPI FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime) {
    if (!lpFileTime || !lpSystemTime || TicksOf(*lpFileTime) < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *lpSystemTime = SystemTimeFromTicks(TicksOf(*lpFileTime));
    return TRUE;
}

extern "C" BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime) {
    return ShiftFileTime(lpFileTime, lpLocalFileTime, -CurrentBiasMinutes() * kTicksPerMinute);
}

extern "C" BOOL WINAPI LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, LPFILETIME lpFileTime) {
    return ShiftFileTime(lpLocalFileTime, lpFileTime, CurrentBiasMinutes() * kTicksPerMinute);
}

extern "C" LONG WINAPI CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2) {
    if (!lpFileTime1 || !lpFileTime2) return 0;
    auto a = static_cast<std::uint64_t>(TicksOf(*lpFileTime1));
    auto b = static_cast<std::uint64_t>(TicksOf(*lpFileTime2));
    return a < b ? -1 : a > b ? 1 : 0;
}

// MS-DOS dates: day (bits 0-4), month (5-8), years since 1980 (9-15);
// times: seconds / 2 (bits 0-4), minutes (5-10), hours (11-15).
extern "C" BOOL WINAPI FileTimeToDosDateTime(const FILETIME* lpFileTime, LPWORD lpFatDate, LPWORD lpFatTime) {
    if (!lpFileTime || !lpFatDate || !lpFatTime || TicksOf(*lpFileTime) < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    SYSTEMTIME t = SystemTimeFromTicks(TicksOf(*lpFileTime));
    if (t.wYear < 1980 || t.wYear > 2107) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *lpFatDate = static_cast<WORD>(((t.wYear - 1980) << 9) | (t.wMonth << 5) | t.wDay);
    *lpFatTime = static_cast<WORD>((t.wHour << 11) | (t.wMinute << 5) | (t.wSecond / 2));
    return TRUE;
}

extern "C" BOOL WINAPI DosDateTimeToFileTime(WORD wFatDate, WORD wFatTime, LPFILETIME lpFileTime) {
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(1980 + (wFatDate >> 9));
    t.wMonth = static_cast<WORD>((wFatDate >> 5) & 0x0F);
    t.wDay = static_cast<WORD>(wFatDate & 0x1F);
    t.wHour = static_cast<WORD>(wFatTime >> 11);
    t.wMinute = static_cast<WORD>((wFatTime >> 5) & 0x3F);
    t.wSecond = static_cast<WORD>((wFatTime & 0x1F) * 2);
    return SystemTimeToFileTime(&t, lpFileTime);
}
