// The time zone: GetTimeZoneInformation from the C library's zone, and
// conversions between UTC and a zone's local time.
#include "Calendar.h"
#include "TimeZoneRules.h"

#include <platform/text.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace platform::kernel {
namespace {

struct LocalState {
    long offset = 0;  // seconds east of UTC
    bool dst = false;
    std::string abbreviation;
};

LocalState LocalStateAt(time_t when) {
    tm local{};
    localtime_r(&when, &local);
    return {local.tm_gmtoff, local.tm_isdst > 0, local.tm_zone ? local.tm_zone : ""};
}

bool SameState(const LocalState& a, const LocalState& b) { return a.offset == b.offset && a.dst == b.dst; }

struct Transition {
    time_t at;  // the first second of the new state
    LocalState before;
    LocalState after;
};

// The changes of offset or daylight flag during `year` (UTC), found by
// sampling every six hours and narrowing each change to the second.
std::vector<Transition> TransitionsOfYear(int year) {
    const time_t begin = static_cast<time_t>(DaysFromCivil(year, 1, 1) * 86'400);
    const time_t end = static_cast<time_t>(DaysFromCivil(year + 1, 1, 1) * 86'400);
    constexpr time_t step = 6 * 3'600;
    std::vector<Transition> found;
    LocalState previous = LocalStateAt(begin);
    for (time_t t = begin; t < end; t += step) {
        time_t next = std::min(t + step, end);
        LocalState state = LocalStateAt(next);
        if (SameState(previous, state)) {
            previous = state;
            continue;
        }
        time_t low = t, high = next;  // state(low) == previous, state(high) differs
        while (high - low > 1) {
            time_t middle = low + (high - low) / 2;
            if (SameState(LocalStateAt(middle), previous)) low = middle;
            else high = middle;
        }
        found.push_back({high, previous, LocalStateAt(high)});
        previous = state;
    }
    return found;
}

void CopyName(WCHAR (&target)[32], const std::string& name) {
    std::u16string wide = Utf8ToUtf16(name);
    size_t count = std::min<size_t>(wide.size(), 31);
    std::memcpy(target, wide.data(), count * sizeof(WCHAR));
    target[count] = 0;
}

// A transition as a yearly rule: the month, the weekday and its week in the
// month (5 for the last), at the local time `localTicks`.
SYSTEMTIME RuleFromLocalTime(std::int64_t localTicks) {
    SYSTEMTIME when = SystemTimeFromTicks(localTicks);
    SYSTEMTIME rule{};
    rule.wMonth = when.wMonth;
    rule.wDayOfWeek = when.wDayOfWeek;
    rule.wDay = when.wDay + 7 > DaysInMonth(when.wYear, when.wMonth) ? 5 : static_cast<WORD>((when.wDay - 1) / 7 + 1);
    rule.wHour = when.wHour;
    rule.wMinute = when.wMinute;
    rule.wSecond = when.wSecond;
    return rule;
}

std::int64_t TicksOfUnix(time_t seconds) { return kUnixEpochTicks + std::int64_t{seconds} * kTicksPerSecond; }

// The local time of a zone's transition date in `year`: a rule (wYear 0) or,
// for that year only, a fixed date.  std::nullopt when malformed or, for a
// fixed date, of another year.
std::optional<std::int64_t> TransitionLocalTicks(const SYSTEMTIME& date, int year, bool& malformed) {
    malformed = false;
    if (date.wMonth < 1 || date.wMonth > 12 || date.wHour > 23 || date.wMinute > 59 || date.wSecond > 59 ||
        date.wMilliseconds > 999) {
        malformed = true;
        return std::nullopt;
    }
    int day;
    if (date.wYear == 0) {
        if (date.wDay < 1 || date.wDay > 5 || date.wDayOfWeek > 6) {
            malformed = true;
            return std::nullopt;
        }
        int first = WeekdayFromDays(DaysFromCivil(year, date.wMonth, 1));
        day = 1 + (date.wDayOfWeek - first + 7) % 7 + (date.wDay - 1) * 7;
        while (day > DaysInMonth(year, date.wMonth)) day -= 7;
    } else {
        if (date.wDay < 1 || date.wDay > DaysInMonth(date.wYear, date.wMonth)) {
            malformed = true;
            return std::nullopt;
        }
        if (date.wYear != year) return std::nullopt;
        day = date.wDay;
    }
    SYSTEMTIME at{};
    at.wYear = static_cast<WORD>(year);
    at.wMonth = date.wMonth;
    at.wDay = static_cast<WORD>(day);
    at.wHour = date.wHour;
    at.wMinute = date.wMinute;
    at.wSecond = date.wSecond;
    at.wMilliseconds = date.wMilliseconds;
    return TicksFromSystemTime(at);
}

}  // namespace

LONG CurrentBiasMinutes() {
    tzset();
    return static_cast<LONG>(-LocalStateAt(time(nullptr)).offset / 60);
}

std::optional<LONG> RuleBiasAt(const TIME_ZONE_INFORMATION& zone, std::int64_t utcTicks) {
    const LONG standard = zone.Bias + zone.StandardBias;
    const LONG daylight = zone.Bias + zone.DaylightBias;
    if (zone.DaylightDate.wMonth == 0 || zone.StandardDate.wMonth == 0) return standard;
    // The year as local standard time reckons it.
    int year = static_cast<int>(SystemTimeFromTicks(std::max<std::int64_t>(0, utcTicks - standard * kTicksPerMinute)).wYear);
    bool malformedStart, malformedEnd;
    auto startLocal = TransitionLocalTicks(zone.DaylightDate, year, malformedStart);
    auto endLocal = TransitionLocalTicks(zone.StandardDate, year, malformedEnd);
    if (malformedStart || malformedEnd) return std::nullopt;
    if (!startLocal || !endLocal) return standard;
    // Daylight time begins at a local standard time and ends at a local
    // daylight time.
    std::int64_t start = *startLocal + standard * kTicksPerMinute;
    std::int64_t end = *endLocal + daylight * kTicksPerMinute;
    bool inDaylight = start < end ? (utcTicks >= start && utcTicks < end) : !(utcTicks >= end && utcTicks < start);
    return inDaylight ? daylight : standard;
}

}  // namespace platform::kernel

using namespace platform::kernel;

extern "C" DWORD WINAPI GetTimeZoneInformation(LPTIME_ZONE_INFORMATION lpTimeZoneInformation) {
    if (!lpTimeZoneInformation) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return TIME_ZONE_ID_INVALID;
    }
    tzset();
    const time_t now = time(nullptr);
    const LocalState current = LocalStateAt(now);
    tm nowUtc{};
    gmtime_r(&now, &nowUtc);
    const int year = nowUtc.tm_year + 1900;

    const Transition* toDaylight = nullptr;
    const Transition* toStandard = nullptr;
    auto transitions = TransitionsOfYear(year);
    for (const auto& transition : transitions) {
        if (!transition.before.dst && transition.after.dst && !toDaylight) toDaylight = &transition;
        if (transition.before.dst && !transition.after.dst && !toStandard) toStandard = &transition;
    }

    TIME_ZONE_INFORMATION& zone = *lpTimeZoneInformation;
    zone = {};
    if (!toDaylight || !toStandard) {
        // No daylight saving time this year.
        zone.Bias = static_cast<LONG>(-current.offset / 60);
        CopyName(zone.StandardName, current.abbreviation);
        CopyName(zone.DaylightName, current.abbreviation);
        return TIME_ZONE_ID_UNKNOWN;
    }
    const LocalState& standard = toDaylight->before;
    const LocalState& daylight = toDaylight->after;
    zone.Bias = static_cast<LONG>(-standard.offset / 60);
    zone.StandardBias = 0;
    zone.DaylightBias = static_cast<LONG>(-(daylight.offset - standard.offset) / 60);
    CopyName(zone.StandardName, standard.abbreviation);
    CopyName(zone.DaylightName, daylight.abbreviation);
    zone.DaylightDate = RuleFromLocalTime(TicksOfUnix(toDaylight->at) + standard.offset * kTicksPerSecond);
    zone.StandardDate = RuleFromLocalTime(TicksOfUnix(toStandard->at) + toStandard->before.offset * kTicksPerSecond);
    return current.dst ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}

namespace {

// The UTC offset in minutes of the C library's zone at `utcTicks`.
LONG LibraryBiasAt(std::int64_t utcTicks) {
    std::int64_t seconds = (utcTicks - kUnixEpochTicks) / kTicksPerSecond;
    if ((utcTicks - kUnixEpochTicks) % kTicksPerSecond < 0) --seconds;
    tzset();
    return static_cast<LONG>(-LocalStateAt(static_cast<time_t>(seconds)).offset / 60);
}

BOOL StoreShifted(const SYSTEMTIME* in, LPSYSTEMTIME out, std::int64_t ticks) {
    std::int64_t result = TicksFromSystemTime(*in) + ticks;
    if (result < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    SYSTEMTIME converted = SystemTimeFromTicks(result);
    if (converted.wYear > 30827) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *out = converted;
    return TRUE;
}

}  // namespace

extern "C" BOOL WINAPI SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* lpTimeZoneInformation,
                                                       const SYSTEMTIME* lpUniversalTime, LPSYSTEMTIME lpLocalTime) {
    if (!lpUniversalTime || !lpLocalTime || !ValidSystemTime(*lpUniversalTime)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::int64_t utc = TicksFromSystemTime(*lpUniversalTime);
    std::optional<LONG> bias =
        lpTimeZoneInformation ? RuleBiasAt(*lpTimeZoneInformation, utc) : LibraryBiasAt(utc);
    if (!bias) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return StoreShifted(lpUniversalTime, lpLocalTime, -*bias * kTicksPerMinute);
}

extern "C" BOOL WINAPI TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION* lpTimeZoneInformation,
                                                       const SYSTEMTIME* lpLocalTime, LPSYSTEMTIME lpUniversalTime) {
    if (!lpLocalTime || !lpUniversalTime || !ValidSystemTime(*lpLocalTime)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::int64_t local = TicksFromSystemTime(*lpLocalTime);
    auto biasAt = [&](std::int64_t utc) {
        return lpTimeZoneInformation ? RuleBiasAt(*lpTimeZoneInformation, utc) : std::optional(LibraryBiasAt(utc));
    };
    // The bias that, applied to the local time, gives a UTC time at which the
    // zone has that bias.  Try the bias before and after; a local time that
    // the clocks skipped takes the earlier one.
    auto first = biasAt(local);
    if (!first) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    LONG bias = *first;
    auto check = biasAt(local + bias * kTicksPerMinute);
    if (check && *check != bias) {
        auto again = biasAt(local + *check * kTicksPerMinute);
        if (again && *again == *check) bias = *check;
    }
    return StoreShifted(lpLocalTime, lpUniversalTime, bias * kTicksPerMinute);
}
