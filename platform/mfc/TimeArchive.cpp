// The archive forms of the time classes: CTime and CTimeSpan as a 64-bit
// signed count of seconds; COleDateTime and COleDateTimeSpan as their 32-bit
// status followed by the 8-byte double.
#include <afxdisp.h>

void CTimeSpan::Serialize64(CArchive& ar) {
    if (ar.IsStoring())
        ar << static_cast<LONGLONG>(m_timeSpan);
    else {
        LONGLONG value = 0;
        ar >> value;
        m_timeSpan = value;
    }
}

CArchive& CTime::Serialize64(CArchive& ar) {
    if (ar.IsStoring()) return ar << static_cast<LONGLONG>(m_time);
    LONGLONG value = 0;
    ar >> value;
    m_time = value;
    return ar;
}

CArchive& AFXAPI operator<<(CArchive& ar, CTime time) { return time.Serialize64(ar); }

CArchive& AFXAPI operator>>(CArchive& ar, CTime& rtime) { return rtime.Serialize64(ar); }

CArchive& AFXAPI operator<<(CArchive& ar, CTimeSpan span) {
    span.Serialize64(ar);
    return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, CTimeSpan& rspan) {
    rspan.Serialize64(ar);
    return ar;
}

CArchive& AFXAPI operator<<(CArchive& ar, COleDateTime dateSrc) {
    ar << static_cast<LONG>(dateSrc.m_status);
    return ar << dateSrc.m_dt;
}

CArchive& AFXAPI operator>>(CArchive& ar, COleDateTime& dateSrc) {
    LONG status = 0;
    ar >> status;
    ar >> dateSrc.m_dt;
    // A status other than the documented ones marks damaged data.
    if (status < COleDateTime::error || status > COleDateTime::null) AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    dateSrc.m_status = static_cast<COleDateTime::DateTimeStatus>(status);
    return ar;
}

CArchive& AFXAPI operator<<(CArchive& ar, COleDateTimeSpan dateSpanSrc) {
    ar << static_cast<LONG>(dateSpanSrc.m_status);
    return ar << dateSpanSrc.m_span;
}

CArchive& AFXAPI operator>>(CArchive& ar, COleDateTimeSpan& dateSpanSrc) {
    LONG status = 0;
    ar >> status;
    ar >> dateSpanSrc.m_span;
    if (status < COleDateTimeSpan::valid || status > COleDateTimeSpan::null) AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    dateSpanSrc.m_status = static_cast<COleDateTimeSpan::DateTimeSpanStatus>(status);
    return ar;
}
