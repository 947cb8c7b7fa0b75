// Conversions between FILETIME (100-ns units since 1601, UTC) and CTime
// (seconds since 1970, UTC) for the file classes (internal to the class
// library).  A zero FILETIME stands for "no time" and maps to CTime 0.
#pragma once
#include <afx.h>

namespace platform::mfc {

inline constexpr LONGLONG kFileTimeUnixEpochSeconds = 11644473600LL;
inline constexpr ULONGLONG kFileTimeUnitsPerSecond = 10000000ULL;

inline CTime CTimeFromFileTime(const FILETIME& ft) {
    ULONGLONG nUnits = (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    if (nUnits == 0) {
        return CTime();
    }
    return CTime(static_cast<__time64_t>(nUnits / kFileTimeUnitsPerSecond) - kFileTimeUnixEpochSeconds);
}

inline FILETIME FileTimeFromCTime(const CTime& time) {
    LONGLONG nSeconds = time.GetTime() + kFileTimeUnixEpochSeconds;
    ULONGLONG nUnits = nSeconds > 0 ? static_cast<ULONGLONG>(nSeconds) * kFileTimeUnitsPerSecond : 0;
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(nUnits);
    ft.dwHighDateTime = static_cast<DWORD>(nUnits >> 32);
    return ft;
}

}  // namespace platform::mfc
