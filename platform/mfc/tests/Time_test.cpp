// CTime, CTimeSpan, COleDateTime and COleDateTimeSpan: round trips through
// their forms, formatting, invalid dates and arithmetic.
#include <afx.h>
#include <afxdisp.h>

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace {

// Local time is Central European (UTC+1, daylight time UTC+2 from the last
// Sunday of March to the last Sunday of October), written as a POSIX rule so
// that no time-zone database is needed.
class TimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        m_hadTz = tz != nullptr;
        if (tz) m_oldTz = tz;
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    void TearDown() override {
        if (m_hadTz)
            setenv("TZ", m_oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_hadTz = false;
    std::string m_oldTz;
};

TEST_F(TimeTest, CTimeFromPartsIsLocalTime) {
    CTime winter(2024, 1, 15, 10, 30, 0);
    EXPECT_EQ(winter.GetTime(), 1705311000);  // 09:30 UTC
    CTime summer(2024, 7, 15, 10, 30, 0);
    EXPECT_EQ(summer.GetTime(), 1721032200);  // 08:30 UTC
    EXPECT_EQ(summer.GetYear(), 2024);
    EXPECT_EQ(summer.GetMonth(), 7);
    EXPECT_EQ(summer.GetDay(), 15);
    EXPECT_EQ(summer.GetHour(), 10);
    EXPECT_EQ(summer.GetMinute(), 30);
    EXPECT_EQ(summer.GetSecond(), 0);
    EXPECT_EQ(summer.GetDayOfWeek(), 2);  // Monday
    struct tm gmt;
    ASSERT_NE(summer.GetGmtTm(&gmt), nullptr);
    EXPECT_EQ(gmt.tm_hour, 8);
}

TEST_F(TimeTest, CTimeRejectsPartsOutOfRange) {
    struct Case {
        int y, mo, d, h, mi, s;
    } cases[] = {
        {1899, 12, 31, 0, 0, 0}, {2024, 0, 1, 0, 0, 0},  {2024, 13, 1, 0, 0, 0}, {2024, 1, 0, 0, 0, 0},
        {2024, 1, 32, 0, 0, 0},  {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 60},
    };
    for (const Case& c : cases) {
        try {
            CTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
            ADD_FAILURE() << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
        } catch (CInvalidArgException* e) {
            e->Delete();
        }
    }
}

TEST_F(TimeTest, CTimeRoundTripsThroughSystemTimeAndFileTime) {
    SYSTEMTIME st = {2023, 3, 0, 26, 3, 15, 7, 0};  // just after the change to daylight time
    CTime t(st);
    SYSTEMTIME back;
    ASSERT_TRUE(t.GetAsSystemTime(back));
    EXPECT_EQ(back.wYear, 2023);
    EXPECT_EQ(back.wMonth, 3);
    EXPECT_EQ(back.wDay, 26);
    EXPECT_EQ(back.wHour, 3);
    EXPECT_EQ(back.wMinute, 15);
    EXPECT_EQ(back.wSecond, 7);
    EXPECT_EQ(back.wDayOfWeek, 0);  // Sunday

    // FILETIME is UTC: 2000-01-01 00:00:00 UTC.
    ULONGLONG ticks = (946684800ULL + 11644473600ULL) * 10000000ULL;
    FILETIME ft = {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    EXPECT_EQ(CTime(ft).GetTime(), 946684800);
    EXPECT_TRUE(CTime::IsValidFILETIME(ft));

    SYSTEMTIME old = {1850, 1, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(CTime(old).GetTime(), 0);  // years before 1900 give time 0

    // DOS date and time: 2001-02-03 04:05:06.
    WORD dosDate = static_cast<WORD>(((2001 - 1980) << 9) | (2 << 5) | 3);
    WORD dosTime = static_cast<WORD>((4 << 11) | (5 << 5) | 3);
    CTime dos(dosDate, dosTime);
    EXPECT_STREQ(dos.Format("%Y-%m-%d %H:%M:%S").GetString(), "2001-02-03 04:05:06");
}

TEST_F(TimeTest, CTimeFormat) {
    CTime t(1995, 3, 4, 7, 8, 9);
    struct Case {
        const char* format;
        const char* expected;
    } cases[] = {
        {"%a %A %b %B", "Sat Saturday Mar March"},
        {"%c", "03/04/95 07:08:09"},
        {"%#c", "Saturday, March 4, 1995, 07:08:09"},
        {"%x|%#x|%X", "03/04/95|Saturday, March 4, 1995|07:08:09"},
        {"%d %#d %H %#H %I %p", "04 4 07 7 07 AM"},
        {"%j %#j %m %#m %M %S", "063 63 03 3 08 09"},
        {"%U %W %w %y %Y", "09 09 6 95 1995"},
        {"%F %T %e %u %V %G", "1995-03-04 07:08:09  4 6 09 1995"},
        {"%z %Z", "+0100 CET"},
        {"100%% %Q", "100% %Q"},
    };
    for (const Case& c : cases) EXPECT_STREQ(t.Format(c.format).GetString(), c.expected) << c.format;
    EXPECT_STREQ(t.FormatGmt("%H:%M %Z").GetString(), "06:08 UTC");
}

TEST_F(TimeTest, CTimeArithmetic) {
    CTime a(2024, 2, 28, 12, 0, 0);
    CTime b = a + CTimeSpan(1, 2, 3, 4);
    EXPECT_STREQ(b.Format("%Y-%m-%d %H:%M:%S").GetString(), "2024-02-29 14:03:04");
    CTimeSpan d = b - a;
    EXPECT_EQ(d.GetTotalSeconds(), 93784);
    EXPECT_EQ(d.GetDays(), 1);
    EXPECT_EQ(d.GetHours(), 2);
    EXPECT_EQ(d.GetTotalHours(), 26);
    EXPECT_EQ(d.GetMinutes(), 3);
    EXPECT_EQ(d.GetTotalMinutes(), 1563);
    EXPECT_EQ(d.GetSeconds(), 4);
    EXPECT_STREQ(d.Format("%D days %H:%M:%S %%").GetString(), "1 days 02:03:04 %");
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b - d == a);
    b -= d;
    EXPECT_EQ(b, a);
}

TEST_F(TimeTest, OleDateTimeValues) {
    struct Case {
        int y, mo, d, h, mi, s;
        double date;
    } cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0},
        {1899, 12, 30, 6, 0, 0, 0.25},
        {1900, 1, 1, 0, 0, 0, 2.0},
        {1899, 12, 29, 6, 0, 0, -1.25},  // before the epoch the fraction counts forwards
        {1899, 12, 28, 18, 0, 0, -2.75},
        {2000, 1, 1, 12, 0, 0, 36526.5},
        {100, 1, 1, 0, 0, 0, -657434.0},
        {9999, 12, 31, 0, 0, 0, 2958465.0},
    };
    for (const Case& c : cases) {
        COleDateTime dt(c.y, c.mo, c.d, c.h, c.mi, c.s);
        ASSERT_EQ(dt.GetStatus(), COleDateTime::valid);
        EXPECT_DOUBLE_EQ(dt.m_dt, c.date) << c.y << "-" << c.mo << "-" << c.d;
        COleDateTime back(c.date);
        EXPECT_EQ(back.GetYear(), c.y);
        EXPECT_EQ(back.GetMonth(), c.mo);
        EXPECT_EQ(back.GetDay(), c.d);
        EXPECT_EQ(back.GetHour(), c.h);
        EXPECT_EQ(back.GetMinute(), c.mi);
        EXPECT_EQ(back.GetSecond(), c.s);
    }
    COleDateTime d(2024, 3, 1, 0, 0, 0);
    EXPECT_EQ(d.GetDayOfWeek(), 6);  // Friday
    EXPECT_EQ(d.GetDayOfYear(), 61);
}

TEST_F(TimeTest, OleDateTimeInvalidDates) {
    struct Case {
        int y, mo, d, h, mi, s;
    } cases[] = {
        {99, 12, 31, 0, 0, 0},   {10000, 1, 1, 0, 0, 0}, {2023, 2, 29, 0, 0, 0}, {2024, 4, 31, 0, 0, 0},
        {2024, 13, 1, 0, 0, 0},  {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, -1},
    };
    for (const Case& c : cases) {
        COleDateTime dt;
        EXPECT_EQ(dt.SetDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s), 1);
        EXPECT_EQ(dt.GetStatus(), COleDateTime::invalid);
        EXPECT_EQ(dt.GetYear(), AFX_OLE_DATETIME_ERROR);
        EXPECT_STREQ(dt.Format().GetString(), "Invalid DateTime");
    }
    COleDateTime leap;
    EXPECT_EQ(leap.SetDate(2024, 2, 29), 0);
    EXPECT_EQ(leap.GetStatus(), COleDateTime::valid);
    COleDateTime outOfRange(3000000.0);
    EXPECT_EQ(outOfRange.GetYear(), AFX_OLE_DATETIME_ERROR);
    COleDateTime nullDate;
    nullDate.SetStatus(COleDateTime::null);
    EXPECT_STREQ(nullDate.Format().GetString(), "");
}

TEST_F(TimeTest, OleDateTimeArithmeticAcrossTheEpoch) {
    COleDateTime before(1899, 12, 29, 18, 0, 0);
    COleDateTime after = before + COleDateTimeSpan(0, 12, 0, 0);
    EXPECT_EQ(after.GetDay(), 30);
    EXPECT_EQ(after.GetHour(), 6);
    EXPECT_DOUBLE_EQ(after.m_dt, 0.25);
    COleDateTimeSpan span = after - before;
    EXPECT_DOUBLE_EQ(span.GetTotalHours(), 12.0);
    EXPECT_TRUE(before < after);
    COleDateTime back = after - span;
    EXPECT_EQ(back, before);

    COleDateTimeSpan s(1, 2, 3, 4);
    EXPECT_EQ(s.GetDays(), 1);
    EXPECT_EQ(s.GetHours(), 2);
    EXPECT_EQ(s.GetMinutes(), 3);
    EXPECT_EQ(s.GetSeconds(), 4);
    EXPECT_STREQ(s.Format("%D:%H:%M:%S").GetString(), "1:02:03:04");
    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    EXPECT_EQ((invalid + s).GetStatus(), COleDateTime::invalid);
}

TEST_F(TimeTest, OleDateTimeConversions) {
    SYSTEMTIME st = {1995, 3, 0, 14, 12, 41, 29, 0};
    COleDateTime fromSystem(st);
    EXPECT_STREQ(fromSystem.Format().GetString(), "3/14/1995 12:41:29 PM");
    SYSTEMTIME back;
    ASSERT_TRUE(fromSystem.GetAsSystemTime(back));
    EXPECT_EQ(back.wDayOfWeek, 2);  // Tuesday
    EXPECT_EQ(back.wSecond, 29);
    // time_t goes through local time: 1995-03-14 11:41:29 UTC is 12:41:29 CET.
    COleDateTime fromTime(static_cast<__time64_t>(795181289));
    EXPECT_EQ(fromTime, fromSystem);
    EXPECT_STREQ(COleDateTime(2001, 2, 3, 0, 0, 0).Format().GetString(), "2/3/2001");
    EXPECT_STREQ(COleDateTime(1899, 12, 30, 0, 5, 0).Format().GetString(), "12:05:00 AM");
    EXPECT_STREQ(fromSystem.Format(VAR_DATEVALUEONLY).GetString(), "3/14/1995");
    EXPECT_STREQ(fromSystem.Format(VAR_TIMEVALUEONLY).GetString(), "12:41:29 PM");
    EXPECT_STREQ(fromSystem.Format("%A %#d %B %Y").GetString(), "Tuesday 14 March 1995");
}

TEST_F(TimeTest, OleDateTimeParse) {
    struct Case {
        const char* text;
        DWORD flags;
        const char* expected;  // "%Y-%m-%d %H:%M:%S" or nullptr when it must fail
    } cases[] = {
        {"3/14/1995", 0, "1995-03-14 00:00:00"},
        {"3/14/1995 12:41:29 PM", 0, "1995-03-14 12:41:29"},
        {"1995-03-14 13:05", 0, "1995-03-14 13:05:00"},
        {"14.03.1995", 0, "1995-03-14 00:00:00"},
        {"3-4-95", 0, "1995-03-04 00:00:00"},
        {"1/2/05", 0, "2005-01-02 00:00:00"},
        {"March 14, 1995", 0, "1995-03-14 00:00:00"},
        {"14 Mar 1995 8:00 am", 0, "1995-03-14 08:00:00"},
        {"Tuesday, March 14, 1995", 0, "1995-03-14 00:00:00"},
        {"Sept 1999", 0, "1999-09-01 00:00:00"},
        {"12:00 AM", 0, "1899-12-30 00:00:00"},
        {"3 PM", 0, "1899-12-30 15:00:00"},
        {"  23:59:59  ", 0, "1899-12-30 23:59:59"},
        {"3/14/1995 10:00", VAR_DATEVALUEONLY, "1995-03-14 00:00:00"},
        {"3/14/1995 10:00", VAR_TIMEVALUEONLY, "1899-12-30 10:00:00"},
        {"2/30/2001", 0, nullptr},
        {"13/13/2001", 0, nullptr},
        {"25:00", 0, nullptr},
        {"13:00 PM", 0, nullptr},
        {"hello", 0, nullptr},
        {"", 0, nullptr},
        {"1/2/3/4", 0, nullptr},
        {"3/14-1995", 0, nullptr},
    };
    for (const Case& c : cases) {
        COleDateTime dt;
        bool ok = dt.ParseDateTime(c.text, c.flags);
        if (c.expected == nullptr) {
            EXPECT_FALSE(ok) << c.text;
            EXPECT_EQ(dt.GetStatus(), COleDateTime::invalid) << c.text;
        } else {
            ASSERT_TRUE(ok) << c.text;
            EXPECT_STREQ(dt.Format("%Y-%m-%d %H:%M:%S").GetString(), c.expected) << c.text;
        }
    }
}

}  // namespace
