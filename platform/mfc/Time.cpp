// CTime and CTimeSpan.
#include <afx.h>

#include <cstdio>

namespace {

// FILETIME ticks (100 ns since 1601-01-01 UTC) per second, and the seconds
// between 1601 and 1970.
constexpr long long kTicksPerSecond = 10000000LL;
constexpr long long kEpochDifference = 11644473600LL;

// The local broken-down time of `t`; false when it cannot be represented.
bool LocalTm(__time64_t t, struct tm& out) {
    time_t tt = static_cast<time_t>(t);
    return localtime_r(&tt, &out) != nullptr;
}

__time64_t MakeLocalTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST) {
    if (nYear < 1900 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || nHour < 0 || nHour > 23 ||
        nMin < 0 || nMin > 59 || nSec < 0 || nSec > 59)
        AfxThrowInvalidArgException();
    struct tm tm = {};
    tm.tm_year = nYear - 1900;
    tm.tm_mon = nMonth - 1;
    tm.tm_mday = nDay;
    tm.tm_hour = nHour;
    tm.tm_min = nMin;
    tm.tm_sec = nSec;
    tm.tm_isdst = nDST < 0 ? -1 : (nDST > 0 ? 1 : 0);
    time_t t = mktime(&tm);
    if (t == static_cast<time_t>(-1) && !(tm.tm_year == 69 && tm.tm_mon == 11 && tm.tm_mday == 31))
        AfxThrowInvalidArgException();
    return t;
}

CString FormatTime(__time64_t t, LPCSTR pszFormat, bool gmt) {
    if (pszFormat == nullptr) return CString();
    struct tm tm;
    time_t tt = static_cast<time_t>(t);
    if ((gmt ? gmtime_r(&tt, &tm) : localtime_r(&tt, &tm)) == nullptr) AfxThrowInvalidArgException();
    LONG offset = gmt ? 0 : static_cast<LONG>(tm.tm_gmtoff);
    const char* zone = gmt ? "UTC" : tm.tm_zone;
    return CString(std::string_view(platform::mfc::FormatTm(tm, pszFormat, offset, zone)));
}

CString LoadFormatString(UINT nID) {
    CString format;
    if (!format.LoadString(nID)) AfxThrowInvalidArgException();
    return format;
}

}  // namespace

// ---------------------------------------------------------------------------

CTimeSpan::CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept
    : m_timeSpan(nSecs + 60LL * (nMins + 60LL * (nHours + 24LL * lDays))) {}

CString CTimeSpan::Format(LPCSTR pFormat) const {
    CString result;
    if (pFormat == nullptr) return result;
    for (LPCSTR p = pFormat; *p != '\0'; ++p) {
        if (*p != '%' || p[1] == '\0') {
            result += *p;
            continue;
        }
        switch (*++p) {
            case '%': result += '%'; break;
            case 'D': result.AppendFormat("%I64d", static_cast<long long>(GetDays())); break;
            case 'H': result.AppendFormat("%02d", GetHours()); break;
            case 'M': result.AppendFormat("%02d", GetMinutes()); break;
            case 'S': result.AppendFormat("%02d", GetSeconds()); break;
            default:
                result += '%';
                result += *p;
                break;
        }
    }
    return result;
}

CString CTimeSpan::Format(UINT nID) const { return Format(LoadFormatString(nID).GetString()); }

// ---------------------------------------------------------------------------

CTime WINAPI CTime::GetCurrentTime() noexcept { return CTime(static_cast<__time64_t>(::time(nullptr))); }

BOOL WINAPI CTime::IsValidFILETIME(const FILETIME& ft) noexcept {
    ULONGLONG ticks = (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    long long seconds = static_cast<long long>(ticks / kTicksPerSecond) - kEpochDifference;
    struct tm tm;
    time_t tt = static_cast<time_t>(seconds);
    if (localtime_r(&tt, &tm) == nullptr) return FALSE;
    return tm.tm_year >= 0 && tm.tm_year <= 3000 - 1900;
}

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
    : m_time(MakeLocalTime(nYear, nMonth, nDay, nHour, nMin, nSec, nDST)) {}

CTime::CTime(WORD wDosDate, WORD wDosTime, int nDST)
    : m_time(MakeLocalTime((wDosDate >> 9) + 1980, (wDosDate >> 5) & 0x0F, wDosDate & 0x1F, wDosTime >> 11,
                           (wDosTime >> 5) & 0x3F, (wDosTime & 0x1F) * 2, nDST)) {}

CTime::CTime(const SYSTEMTIME& st, int nDST) : m_time(0) {
    if (st.wYear >= 1900)
        m_time = MakeLocalTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST);
}

CTime::CTime(const FILETIME& ft, int) : m_time(0) {
    // A FILETIME is UTC; the instant it names is the time.
    ULONGLONG ticks = (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    m_time = static_cast<long long>(ticks / kTicksPerSecond) - kEpochDifference;
}

struct tm* CTime::GetGmtTm(struct tm* ptm) const {
    if (ptm == nullptr) AfxThrowInvalidArgException();
    time_t tt = static_cast<time_t>(m_time);
    return gmtime_r(&tt, ptm);
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const {
    if (ptm == nullptr) AfxThrowInvalidArgException();
    time_t tt = static_cast<time_t>(m_time);
    return localtime_r(&tt, ptm);
}

bool CTime::GetAsSystemTime(SYSTEMTIME& st) const {
    struct tm tm;
    if (!LocalTm(m_time, tm) || tm.tm_year + 1900 < 1601 || tm.tm_year + 1900 > 30827) return false;
    st.wYear = static_cast<WORD>(tm.tm_year + 1900);
    st.wMonth = static_cast<WORD>(tm.tm_mon + 1);
    st.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    st.wDay = static_cast<WORD>(tm.tm_mday);
    st.wHour = static_cast<WORD>(tm.tm_hour);
    st.wMinute = static_cast<WORD>(tm.tm_min);
    st.wSecond = static_cast<WORD>(tm.tm_sec);
    st.wMilliseconds = 0;
    return true;
}

namespace {
struct tm LocalOrThrow(__time64_t t) {
    struct tm tm;
    if (!LocalTm(t, tm)) AfxThrowInvalidArgException();
    return tm;
}
}  // namespace

int CTime::GetYear() const { return LocalOrThrow(m_time).tm_year + 1900; }
int CTime::GetMonth() const { return LocalOrThrow(m_time).tm_mon + 1; }
int CTime::GetDay() const { return LocalOrThrow(m_time).tm_mday; }
int CTime::GetHour() const { return LocalOrThrow(m_time).tm_hour; }
int CTime::GetMinute() const { return LocalOrThrow(m_time).tm_min; }
int CTime::GetSecond() const { return LocalOrThrow(m_time).tm_sec; }
int CTime::GetDayOfWeek() const { return LocalOrThrow(m_time).tm_wday + 1; }

CString CTime::Format(LPCSTR pszFormat) const { return FormatTime(m_time, pszFormat, false); }
CString CTime::FormatGmt(LPCSTR pszFormat) const { return FormatTime(m_time, pszFormat, true); }
CString CTime::Format(UINT nFormatID) const { return Format(LoadFormatString(nFormatID).GetString()); }
CString CTime::FormatGmt(UINT nFormatID) const { return FormatGmt(LoadFormatString(nFormatID).GetString()); }

CDumpContext& AFXAPI operator<<(CDumpContext& dc, CTime time) {
    return dc << "CTime(\"" << time.Format("%Y-%m-%d %H:%M:%S").GetString() << "\")";
}

CDumpContext& AFXAPI operator<<(CDumpContext& dc, CTimeSpan span) {
    return dc << "CTimeSpan(" << static_cast<LONGLONG>(span.GetTimeSpan()) << " seconds)";
}
