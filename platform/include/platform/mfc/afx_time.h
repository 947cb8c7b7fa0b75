// Absolute times (CTime, seconds since 1970-01-01 UTC) and their differences
// (CTimeSpan), as the class library documents them.
#pragma once
#include <ctime>
#include <winbase.h>
#include <platform/mfc/afx_core.h>

typedef __int64 __time64_t;

class PLATFORM_API CTimeSpan {
public:
    CTimeSpan() noexcept : m_timeSpan(0) {}
    CTimeSpan(__time64_t time) noexcept : m_timeSpan(time) {}
    CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept;

    LONGLONG GetDays() const noexcept { return m_timeSpan / (24 * 3600); }
    LONGLONG GetTotalHours() const noexcept { return m_timeSpan / 3600; }
    LONG GetHours() const noexcept { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
    LONGLONG GetTotalMinutes() const noexcept { return m_timeSpan / 60; }
    LONG GetMinutes() const noexcept { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
    LONGLONG GetTotalSeconds() const noexcept { return m_timeSpan; }
    LONG GetSeconds() const noexcept { return static_cast<LONG>(GetTotalSeconds() - GetTotalMinutes() * 60); }
    __time64_t GetTimeSpan() const noexcept { return m_timeSpan; }

    CTimeSpan operator+(CTimeSpan span) const noexcept { return CTimeSpan(m_timeSpan + span.m_timeSpan); }
    CTimeSpan operator-(CTimeSpan span) const noexcept { return CTimeSpan(m_timeSpan - span.m_timeSpan); }
    CTimeSpan& operator+=(CTimeSpan span) noexcept { m_timeSpan += span.m_timeSpan; return *this; }
    CTimeSpan& operator-=(CTimeSpan span) noexcept { m_timeSpan -= span.m_timeSpan; return *this; }
    bool operator==(CTimeSpan span) const noexcept { return m_timeSpan == span.m_timeSpan; }
    auto operator<=>(CTimeSpan span) const noexcept { return m_timeSpan <=> span.m_timeSpan; }

    // %D total days, %H hours (00-23), %M minutes, %S seconds, %% a percent
    // sign; other characters are copied.
    CString Format(LPCSTR pFormat) const;
    CString Format(UINT nID) const;

    void Serialize64(CArchive& ar);

private:
    __time64_t m_timeSpan;
};

class PLATFORM_API CTime {
public:
    static CTime WINAPI GetCurrentTime() noexcept;
    static BOOL WINAPI IsValidFILETIME(const FILETIME& ft) noexcept;

    CTime() noexcept : m_time(0) {}
    CTime(__time64_t time) noexcept : m_time(time) {}
    // Local time; nDST -1 lets the C run time decide whether daylight time
    // applies.  Out-of-range parts throw CInvalidArgException.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
    CTime(WORD wDosDate, WORD wDosTime, int nDST = -1);
    // A SYSTEMTIME in local time; years before 1900 give time 0.
    CTime(const SYSTEMTIME& st, int nDST = -1);
    // A FILETIME (UTC).
    CTime(const FILETIME& ft, int nDST = -1);

    CTime& operator=(__time64_t time) noexcept { m_time = time; return *this; }

    CTime& operator+=(CTimeSpan span) noexcept { m_time += span.GetTimeSpan(); return *this; }
    CTime& operator-=(CTimeSpan span) noexcept { m_time -= span.GetTimeSpan(); return *this; }
    CTimeSpan operator-(CTime time) const noexcept { return CTimeSpan(m_time - time.m_time); }
    CTime operator-(CTimeSpan span) const noexcept { return CTime(m_time - span.GetTimeSpan()); }
    CTime operator+(CTimeSpan span) const noexcept { return CTime(m_time + span.GetTimeSpan()); }
    bool operator==(CTime time) const noexcept { return m_time == time.m_time; }
    auto operator<=>(CTime time) const noexcept { return m_time <=> time.m_time; }

    struct tm* GetGmtTm(struct tm* ptm) const;
    struct tm* GetLocalTm(struct tm* ptm) const;
    // The local time as a SYSTEMTIME; FALSE when it cannot be represented.
    bool GetAsSystemTime(SYSTEMTIME& st) const;

    __time64_t GetTime() const noexcept { return m_time; }

    // Parts in local time.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    // 1 = Sunday .. 7 = Saturday.
    int GetDayOfWeek() const;

    // strftime codes in the C locale (%a %A %b %B %c %d %H %I %j %m %M %p %S
    // %U %w %W %x %X %y %Y %z %Z %% and the C99 additions), with the '#'
    // flag: %#c and %#x give the long date form, %#d %#H %#I %#j %#m %#M
    // %#S %#U %#w %#W %#y %#Y drop leading zeros.
    CString Format(LPCSTR pszFormat) const;
    CString FormatGmt(LPCSTR pszFormat) const;
    CString Format(UINT nFormatID) const;
    CString FormatGmt(UINT nFormatID) const;

    // Writes or reads the time as a 64-bit count of seconds.
    CArchive& Serialize64(CArchive& ar);

private:
    __time64_t m_time;
};

// The archive form of both: a 64-bit signed count of seconds.
PLATFORM_API CArchive& AFXAPI operator<<(CArchive& ar, CTime time);
PLATFORM_API CArchive& AFXAPI operator>>(CArchive& ar, CTime& rtime);
PLATFORM_API CArchive& AFXAPI operator<<(CArchive& ar, CTimeSpan span);
PLATFORM_API CArchive& AFXAPI operator>>(CArchive& ar, CTimeSpan& rspan);
PLATFORM_API CDumpContext& AFXAPI operator<<(CDumpContext& dc, CTime time);
PLATFORM_API CDumpContext& AFXAPI operator<<(CDumpContext& dc, CTimeSpan span);

namespace platform::mfc {
// strftime in the C locale with the class library's '#' flag (our
// extension, shared by CTime and COleDateTime).  `tm` may carry any year.
PLATFORM_API std::string FormatTm(const struct tm& tm, std::string_view format, LONG gmtOffsetSeconds,
                                  const char* zoneName);
}
