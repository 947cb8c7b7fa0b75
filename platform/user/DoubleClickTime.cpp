// GetDoubleClickTime / SetDoubleClickTime: the longest time between the
// two clicks of a double click, for this process.
#include "SystemParameters.h"

namespace {
constexpr UINT kDefaultDoubleClickTime = 500;
// The platform takes no interval above five seconds.
constexpr UINT kLongestDoubleClickTime = 5000;
}  // namespace

namespace platform::user {
// SetDoubleClickTime and SPI_SETDOUBLECLICKTIME: 0 restores the default.
void StoreDoubleClickTime(UINT interval) {
    if (interval == 0)
        interval = kDefaultDoubleClickTime;
    if (interval > kLongestDoubleClickTime)
        interval = kLongestDoubleClickTime;
    ChangeSystemParameters([&](SystemParameterValues& v) { v.doubleClickTime = interval; });
}
}  // namespace platform::user

extern "C" UINT WINAPI GetDoubleClickTime(void) {
    return platform::user::CurrentSystemParameters().doubleClickTime;
}

extern "C" BOOL WINAPI SetDoubleClickTime(UINT uInterval) {
    platform::user::StoreDoubleClickTime(uInterval);
    return TRUE;
}
