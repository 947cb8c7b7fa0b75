// Automation dates: a DATE counts days from 1899-12-30 00:00, with the time
// of day as its fraction.  Before that day the fraction still counts
// forwards within the day: -1.25 is 1899-12-29 06:00.
#include "ComInternal.h"

#include <chrono>
#include <cmath>

namespace {

using namespace std::chrono;

// Converts between DATE values and SYSTEMTIME fields, to the whole second. Both directions go
// through a day count from this epoch plus the seconds within that day, which leaves the calendar
// arithmetic to chrono. Both return FALSE for input they refuse and leave the output untouched.
constexpr sys_days kEpoch = year{1899} / December / 30;
constexpr long long kSecondsPerDay = 86400;

}  // namespace

extern "C" {

INT WINAPI VariantTimeToSystemTime(DOUBLE vtime, LPSYSTEMTIME lpSystemTime) {
    if (!lpSystemTime || !std::isfinite(vtime) || vtime < VTDATEGRE_MIN || vtime >= VTDATEGRE_MAX + 1.0)
        return FALSE;
    const double whole = std::trunc(vtime);
    // The fraction's magnitude counts forwards on either side of the epoch: for -1.25, whole is -1
    // and 0.25 * 86400 gives 21600 seconds.
    long long seconds = std::llround(std::fabs(vtime - whole) * kSecondsPerDay);
    sys_days day = kEpoch + days{static_cast<long long>(whole)};
    if (seconds >= kSecondsPerDay) {  // rounded up to the next midnight
        seconds -= kSecondsPerDay;
        day += days{1};
    }
    const year_month_day date{day};
    // A time in the last half second of 9999-12-31 passes the range check, then carries into year
    // 10000.
    if (static_cast<int>(date.year()) > 9999) return FALSE;
    lpSystemTime->wYear = static_cast<WORD>(static_cast<int>(date.year()));
    lpSystemTime->wMonth = static_cast<WORD>(static_cast<unsigned>(date.month()));
    lpSystemTime->wDay = static_cast<WORD>(static_cast<unsigned>(date.day()));
    lpSystemTime->wDayOfWeek = static_cast<WORD>(weekday{day}.c_encoding());
    lpSystemTime->wHour = static_cast<WORD>(seconds / 3600);
    lpSystemTime->wMinute = static_cast<WORD>(seconds / 60 % 60);
    lpSystemTime->wSecond = static_cast<WORD>(seconds % 60);
    lpSystemTime->wMilliseconds = 0;
    return TRUE;
}

INT WINAPI SystemTimeToVariantTime(LPSYSTEMTIME lpSystemTime, DOUBLE* pvtime) {
    if (!lpSystemTime || !pvtime) return FALSE;
    const SYSTEMTIME& st = *lpSystemTime;
    const year_month_day date{year{st.wYear}, month{st.wMonth}, day{st.wDay}};
    if (st.wYear < 100 || st.wYear > 9999 || !date.ok() || st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59)
        return FALSE;
    // Before the epoch the fraction is subtracted: day -1 at 06:00 becomes -1 - 0.25 = -1.25.
    // Adding would give -0.75, which reads back as 18:00 on day 0.
    const double dayNumber = static_cast<double>((sys_days{date} - kEpoch).count());
    const double fraction = (st.wHour * 3600.0 + st.wMinute * 60.0 + st.wSecond) / kSecondsPerDay;
    *pvtime = dayNumber >= 0 ? dayNumber + fraction : dayNumber - fraction;
    return TRUE;
}

}  // extern "C"
