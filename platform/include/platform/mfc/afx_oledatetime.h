// The automation date and time: a DATE is a count of days since 1899-12-30
// 00:00 with the time of day as its fraction.  For days before that epoch
// the fraction still counts forwards in the day: -1.25 is 1899-12-29 06:00.
#pragma once
#include <ctime>
#include <winbase.h>
#include <platform/mfc/afx_core.h>
#include <platform/mfc/afx_time.h>

typedef double DATE;

// VarDateFromStr/VarBstrFromDate flags used by ParseDateTime and Format.
#ifndef VAR_TIMEVALUEONLY
#define VAR_TIMEVALUEONLY ((DWORD)0x00000001)
#define VAR_DATEVALUEONLY ((DWORD)0x00000002)
#endif
#ifndef VAR_FOURDIGITYEARS
#define VAR_FOURDIGITYEARS ((DWORD)0x00000040)
#endif
#ifndef LOCALE_NOUSEROVERRIDE
#define LOCALE_NOUSEROVERRIDE 0x80000000
#endif

// What the getters return for an object that is not valid.
#define AFX_OLE_DATETIME_ERROR (-1)

class PLATFORM_API COleDateTimeSpan {
public:
    enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

    COleDateTimeSpan() noexcept : m_span(0), m_status(valid) {}
    COleDateTimeSpan(double dblSpanSrc) noexcept : m_span(dblSpanSrc), m_status(valid) {}
    COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept;

    void SetStatus(DateTimeSpanStatus status) noexcept { m_status = status; }
    DateTimeSpanStatus GetStatus() const noexcept { return m_status; }

    double GetTotalDays() const noexcept;
    double GetTotalHours() const noexcept;
    double GetTotalMinutes() const noexcept;
    double GetTotalSeconds() const noexcept;
    LONG GetDays() const noexcept;
    LONG GetHours() const noexcept;
    LONG GetMinutes() const noexcept;
    LONG GetSeconds() const noexcept;

    COleDateTimeSpan& operator=(double dblSpanSrc) noexcept;
    bool operator==(const COleDateTimeSpan& dateSpan) const noexcept;
    bool operator!=(const COleDateTimeSpan& dateSpan) const noexcept { return !(*this == dateSpan); }
    bool operator<(const COleDateTimeSpan& dateSpan) const noexcept;
    bool operator>(const COleDateTimeSpan& dateSpan) const noexcept;
    bool operator<=(const COleDateTimeSpan& dateSpan) const noexcept;
    bool operator>=(const COleDateTimeSpan& dateSpan) const noexcept;

    COleDateTimeSpan operator+(const COleDateTimeSpan& dateSpan) const noexcept;
    COleDateTimeSpan operator-(const COleDateTimeSpan& dateSpan) const noexcept;
    COleDateTimeSpan& operator+=(const COleDateTimeSpan dateSpan) noexcept;
    COleDateTimeSpan& operator-=(const COleDateTimeSpan dateSpan) noexcept;
    COleDateTimeSpan operator-() const noexcept;
    operator double() const noexcept { return m_span; }

    void SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept;

    // %D days, %H hours, %M minutes, %S seconds, %% percent.
    CString Format(LPCSTR pFormat) const;
    CString Format(UINT nID) const;

    double m_span;
    DateTimeSpanStatus m_status;
};

class PLATFORM_API COleDateTime {
public:
    enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

    static COleDateTime WINAPI GetCurrentTime();

    COleDateTime() noexcept : m_dt(0), m_status(valid) {}
    COleDateTime(DATE dtSrc) noexcept : m_dt(dtSrc), m_status(valid) {}
    COleDateTime(__time64_t timeSrc);
    COleDateTime(const SYSTEMTIME& systimeSrc);
    COleDateTime(const FILETIME& filetimeSrc);
    COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    COleDateTime(WORD wDosDate, WORD wDosTime);

    void SetStatus(DateTimeStatus status) noexcept { m_status = status; }
    DateTimeStatus GetStatus() const noexcept { return m_status; }

    bool GetAsSystemTime(SYSTEMTIME& sysTime) const;
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    // 1 = Sunday .. 7 = Saturday.
    int GetDayOfWeek() const;
    // 1 = January 1st.
    int GetDayOfYear() const;

    COleDateTime& operator=(DATE dtSrc) noexcept;
    COleDateTime& operator=(__time64_t timeSrc);
    COleDateTime& operator=(const SYSTEMTIME& systimeSrc);
    COleDateTime& operator=(const FILETIME& filetimeSrc);

    bool operator==(const COleDateTime& date) const noexcept;
    bool operator!=(const COleDateTime& date) const noexcept { return !(*this == date); }
    bool operator<(const COleDateTime& date) const noexcept;
    bool operator>(const COleDateTime& date) const noexcept;
    bool operator<=(const COleDateTime& date) const noexcept;
    bool operator>=(const COleDateTime& date) const noexcept;

    COleDateTime operator+(COleDateTimeSpan dateSpan) const noexcept;
    COleDateTime operator-(COleDateTimeSpan dateSpan) const noexcept;
    COleDateTime& operator+=(COleDateTimeSpan dateSpan) noexcept;
    COleDateTime& operator-=(COleDateTimeSpan dateSpan) noexcept;
    COleDateTimeSpan operator-(const COleDateTime& date) const noexcept;
    operator DATE() const noexcept { return m_dt; }

    // Each returns 0 when the object was set and 1 (leaving it invalid)
    // when a part is out of range: year 100..9999, month 1..12, the day
    // within its month, hour 0..23, minute and second 0..59.
    int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    int SetDate(int nYear, int nMonth, int nDay);
    int SetTime(int nHour, int nMin, int nSec);

    // Reads a date, a time or both: numeric dates (M/D/Y, Y-M-D, D.M.Y),
    // English month names ("March 14, 1995", "14 Mar 1995"), times
    // ("13:05", "1:05:09 PM").  FALSE (and the object invalid) when the text
    // is not a date.
    bool ParseDateTime(LPCSTR lpszDate, DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT);

    // The user's short form "M/D/YYYY h:mm:ss AM" (the date alone at
    // midnight, the time alone on day 0, unless the flags say which);
    // "Invalid DateTime" for an invalid object and "" for a null one.
    //
    // The class library also has Format(UINT nFormatID); UINT and DWORD are
    // one type on this platform, so this one member takes both: a value made
    // only of the flags VAR_TIMEVALUEONLY, VAR_DATEVALUEONLY,
    // VAR_FOURDIGITYEARS and LOCALE_NOUSEROVERRIDE is flags, any other value
    // names a string resource holding a strftime format.
    CString Format(DWORD dwFlags = 0, LCID lcid = LANG_USER_DEFAULT) const;
    // strftime codes, as CTime::Format.
    CString Format(LPCSTR lpszFormat) const;

    DATE m_dt;
    DateTimeStatus m_status;
};

PLATFORM_API CArchive& AFXAPI operator<<(CArchive& ar, COleDateTime dateSrc);
PLATFORM_API CArchive& AFXAPI operator>>(CArchive& ar, COleDateTime& dateSrc);
PLATFORM_API CArchive& AFXAPI operator<<(CArchive& ar, COleDateTimeSpan dateSpanSrc);
PLATFORM_API CArchive& AFXAPI operator>>(CArchive& ar, COleDateTimeSpan& dateSpanSrc);
