// The clocks, FILETIME/SYSTEMTIME conversions, time zones and MS-DOS dates.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

SYSTEMTIME Make(WORD y, WORD mo, WORD d, WORD h = 0, WORD mi = 0, WORD s = 0, WORD ms = 0) {
    SYSTEMTIME t{};
    t.wYear = y;
    t.wMonth = mo;
    t.wDay = d;
    t.wHour = h;
    t.wMinute = mi;
    t.wSecond = s;
    t.wMilliseconds = ms;
    return t;
}

ULONGLONG Ticks(const FILETIME& f) { return (ULONGLONG{f.dwHighDateTime} << 32) | f.dwLowDateTime; }
FILETIME FromTicks(ULONGLONG v) { return {static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)}; }

std::string Fields(const SYSTEMTIME& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u", t.wYear, t.wMonth, t.wDay, t.wHour,
                  t.wMinute, t.wSecond, t.wMilliseconds);
    return text;
}

std::string Narrow(const WCHAR* text) {
    std::string out;
    for (; *text; ++text) out += static_cast<char>(*text);
    return out;
}

// Sets TZ for one test and puts the previous zone back afterwards.
class TimeZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
    }
    void TearDown() override {
        if (saved_) setenv("TZ", saved_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    static void Use(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

TEST(FileTime, SystemTimeRoundTripsAndGetsItsWeekday) {
    struct Case {
        SYSTEMTIME time;
        ULONGLONG ticks;
        WORD weekday;  // 0 = Sunday
    };
    const Case cases[] = {
        {Make(1601, 1, 1), 0, 1},
        {Make(1900, 3, 1), 94405824000000000ULL, 4},
        {Make(1970, 1, 1), 116444736000000000ULL, 4},
        {Make(2000, 2, 29, 12, 34, 56, 789), 125963012967890000ULL, 2},
        {Make(2024, 12, 31, 23, 59, 59, 999), 133801631999990000ULL, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Fields(c.time));
        SYSTEMTIME in = c.time;
        in.wDayOfWeek = 6;  // ignored on the way in
        FILETIME file{};
        ASSERT_TRUE(SystemTimeToFileTime(&in, &file));
        EXPECT_EQ(Ticks(file), c.ticks);
        SYSTEMTIME back{};
        ASSERT_TRUE(FileTimeToSystemTime(&file, &back));
        EXPECT_EQ(Fields(back), Fields(c.time));
        EXPECT_EQ(back.wDayOfWeek, c.weekday);
    }
}

TEST(FileTime, InvalidSystemTimesAreRefused) {
    const SYSTEMTIME cases[] = {
        Make(1600, 12, 31), Make(30828, 1, 1),      Make(2024, 0, 1),          Make(2024, 13, 1),
        Make(2024, 1, 0),   Make(2024, 1, 32),      Make(2023, 2, 29),         Make(1900, 2, 29),
        Make(2000, 2, 30),  Make(2024, 4, 31),      Make(2024, 1, 1, 24),      Make(2024, 1, 1, 0, 60),
        Make(2024, 1, 1, 0, 0, 60), Make(2024, 1, 1, 0, 0, 0, 1000),
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Fields(c));
        FILETIME file{12345, 678};
        SetLastError(0);
        EXPECT_FALSE(SystemTimeToFileTime(&c, &file));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    SYSTEMTIME leap = Make(2000, 2, 29), last = Make(30827, 12, 31, 23, 59, 59, 999);
    FILETIME file{};
    EXPECT_TRUE(SystemTimeToFileTime(&leap, &file));
    EXPECT_TRUE(SystemTimeToFileTime(&last, &file));
}

TEST(FileTime, ToSystemTimeCoversTheWholePositiveRange) {
    FILETIME largest = FromTicks(0x7FFFFFFFFFFFFFFFULL);
    SYSTEMTIME t{};
    ASSERT_TRUE(FileTimeToSystemTime(&largest, &t));
    EXPECT_EQ(Fields(t), "30828-09-14 02:48:05.477");

    FILETIME negative = FromTicks(0x8000000000000000ULL);
    SetLastError(0);
    EXPECT_FALSE(FileTimeToSystemTime(&negative, &t));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(FileTime, CompareOrdersBySixtyFourBitValue) {
    struct Case {
        FILETIME a, b;
        LONG expected;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, 0},
        {{1, 0}, {2, 0}, -1},
        {{0xFFFFFFFF, 0}, {0, 1}, -1},         // the high word decides
        {{0, 1}, {0xFFFFFFFF, 0}, 1},
        {{0x80000000, 5}, {0x7FFFFFFF, 5}, 1},  // low words compare unsigned
        {{0, 0x80000000}, {0, 0x7FFFFFFF}, 1},  // and so do high words
    };
    for (const auto& c : cases) EXPECT_EQ(CompareFileTime(&c.a, &c.b), c.expected);
}

TEST(DosDateTime, ConvertsBothWaysAtTwoSecondResolution) {
    SYSTEMTIME when = Make(2024, 3, 15, 13, 45, 31);
    FILETIME file{};
    ASSERT_TRUE(SystemTimeToFileTime(&when, &file));
    WORD date = 0, time = 0;
    ASSERT_TRUE(FileTimeToDosDateTime(&file, &date, &time));
    EXPECT_EQ(date, ((2024 - 1980) << 9) | (3 << 5) | 15);
    EXPECT_EQ(time, (13 << 11) | (45 << 5) | 15);

    FILETIME back{};
    ASSERT_TRUE(DosDateTimeToFileTime(date, time, &back));
    SYSTEMTIME t{};
    FileTimeToSystemTime(&back, &t);
    EXPECT_EQ(Fields(t), "2024-03-15 13:45:30.000");
}

TEST(DosDateTime, RefusesDatesOutsideItsRange) {
    for (WORD year : {WORD{1979}, WORD{2108}}) {
        SYSTEMTIME when = Make(year, 6, 1);
        FILETIME file{};
        ASSERT_TRUE(SystemTimeToFileTime(&when, &file));
        WORD date = 0, time = 0;
        SetLastError(0);
        EXPECT_FALSE(FileTimeToDosDateTime(&file, &date, &time)) << year;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    FILETIME file{};
    EXPECT_FALSE(DosDateTimeToFileTime((44 << 9) | (0 << 5) | 1, 0, &file));   // month 0
    EXPECT_FALSE(DosDateTimeToFileTime((44 << 9) | (2 << 5) | 30, 0, &file));  // 30 February
    EXPECT_FALSE(DosDateTimeToFileTime((44 << 9) | (1 << 5) | 1, 24 << 11, &file));
}

TEST(Clock, TickCountsAndPerformanceCounterAdvance) {
    ULONGLONG before64 = GetTickCount64();
    DWORD before = GetTickCount();
    LARGE_INTEGER frequency{}, start{}, end{};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 10'000'000);
    ASSERT_TRUE(QueryPerformanceCounter(&start));
    Sleep(30);
    ASSERT_TRUE(QueryPerformanceCounter(&end));
    EXPECT_GE(GetTickCount64() - before64, 30u);
    EXPECT_GE(static_cast<DWORD>(GetTickCount() - before), 30u);
    EXPECT_GE(end.QuadPart - start.QuadPart, 30 * frequency.QuadPart / 1000);
    // The 32-bit count is the low half of the 64-bit one.
    EXPECT_LE(static_cast<DWORD>(GetTickCount() - static_cast<DWORD>(GetTickCount64())), 1u);
}

TEST(Clock, SystemTimeIsTheCalendarTime) {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    auto unixSeconds = static_cast<long long>((Ticks(now) - 116444736000000000ULL) / 10'000'000);
    EXPECT_LE(std::llabs(unixSeconds - static_cast<long long>(std::time(nullptr))), 2);

    SYSTEMTIME system{};
    GetSystemTime(&system);
    FILETIME fromFields{};
    ASSERT_TRUE(SystemTimeToFileTime(&system, &fromFields));
    auto apart = static_cast<long long>(Ticks(fromFields)) - static_cast<long long>(Ticks(now));
    EXPECT_LE(std::llabs(apart), 20'000'000);
}

TEST_F(TimeZoneTest, LocalFileTimesUseTheCurrentBias) {
    Use("<+0530>-5:30");
    SYSTEMTIME utc = Make(2024, 1, 1, 20, 0), local{};
    FILETIME utcFile{}, localFile{}, back{};
    SystemTimeToFileTime(&utc, &utcFile);
    ASSERT_TRUE(FileTimeToLocalFileTime(&utcFile, &localFile));
    FileTimeToSystemTime(&localFile, &local);
    EXPECT_EQ(Fields(local), "2024-01-02 01:30:00.000");
    ASSERT_TRUE(LocalFileTimeToFileTime(&localFile, &back));
    EXPECT_EQ(Ticks(back), Ticks(utcFile));

    SYSTEMTIME system{}, localNow{};
    GetSystemTime(&system);
    GetLocalTime(&localNow);
    FILETIME a{}, b{};
    SystemTimeToFileTime(&system, &a);
    SystemTimeToFileTime(&localNow, &b);
    EXPECT_NEAR(static_cast<double>(Ticks(b) - Ticks(a)), 330.0 * 60 * 10'000'000, 2.0 * 10'000'000);

    // A shift below the start of file time fails instead of wrapping.
    Use("<-05>5");
    FILETIME early = FromTicks(1), ignored{};
    EXPECT_FALSE(FileTimeToLocalFileTime(&early, &ignored));
}

TEST_F(TimeZoneTest, ZoneInformationComesFromTheCLibrarysZone) {
    struct Case {
        const char* tz;
        LONG bias, daylightBias;
        const char *standardName, *daylightName;
        SYSTEMTIME daylightDate, standardDate;  // month, rule week in wDay, weekday, hour
        bool hasDaylight;
    };
    auto rule = [](WORD month, WORD week, WORD hour) {
        SYSTEMTIME t{};
        t.wMonth = month;
        t.wDay = week;
        t.wDayOfWeek = 0;
        t.wHour = hour;
        return t;
    };
    const Case cases[] = {
        {"UTC0", 0, 0, "UTC", "UTC", {}, {}, false},
        {"<+0530>-5:30", -330, 0, "+0530", "+0530", {}, {}, false},
        {"EST5EDT,M3.2.0,M11.1.0", 300, -60, "EST", "EDT", rule(3, 2, 2), rule(11, 1, 2), true},
        {"CET-1CEST,M3.5.0,M10.5.0/3", -60, -60, "CET", "CEST", rule(3, 5, 2), rule(10, 5, 3), true},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", -600, -60, "AEST", "AEDT", rule(10, 1, 2), rule(4, 1, 3), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        Use(c.tz);
        TIME_ZONE_INFORMATION zone{};
        DWORD id = GetTimeZoneInformation(&zone);
        EXPECT_EQ(zone.Bias, c.bias);
        EXPECT_EQ(zone.StandardBias, 0);
        EXPECT_EQ(zone.DaylightBias, c.daylightBias);
        EXPECT_EQ(Narrow(zone.StandardName), c.standardName);
        EXPECT_EQ(Narrow(zone.DaylightName), c.daylightName);
        if (!c.hasDaylight) {
            EXPECT_EQ(id, static_cast<DWORD>(TIME_ZONE_ID_UNKNOWN));
            EXPECT_EQ(zone.DaylightDate.wMonth, 0);
            continue;
        }
        time_t now = std::time(nullptr);
        tm local{};
        localtime_r(&now, &local);
        EXPECT_EQ(id, static_cast<DWORD>(local.tm_isdst > 0 ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD));
        for (auto [got, want] : {std::pair{zone.DaylightDate, c.daylightDate}, {zone.StandardDate, c.standardDate}}) {
            EXPECT_EQ(got.wYear, 0);
            EXPECT_EQ(got.wMonth, want.wMonth);
            EXPECT_EQ(got.wDay, want.wDay);
            EXPECT_EQ(got.wDayOfWeek, want.wDayOfWeek);
            EXPECT_EQ(got.wHour, want.wHour);
            EXPECT_EQ(got.wMinute, 0);
        }
    }
}

TEST_F(TimeZoneTest, SpecificLocalTimeFollowsTheDaylightRule) {
    // US Eastern time, as a zone description and as the C library's zone.
    TIME_ZONE_INFORMATION eastern{};
    eastern.Bias = 300;
    eastern.DaylightBias = -60;
    eastern.DaylightDate.wMonth = 3;
    eastern.DaylightDate.wDay = 2;
    eastern.DaylightDate.wHour = 2;
    eastern.StandardDate.wMonth = 11;
    eastern.StandardDate.wDay = 1;
    eastern.StandardDate.wHour = 2;
    Use("EST5EDT,M3.2.0,M11.1.0");

    struct Case {
        SYSTEMTIME utc;
        const char* local;
    };
    const Case cases[] = {
        {Make(2024, 1, 15, 12, 0), "2024-01-15 07:00:00.000"},
        {Make(2024, 7, 1, 12, 0), "2024-07-01 08:00:00.000"},
        {Make(2024, 3, 10, 6, 59, 59), "2024-03-10 01:59:59.000"},  // last second of standard time
        {Make(2024, 3, 10, 7, 0, 0), "2024-03-10 03:00:00.000"},    // first of daylight time
        {Make(2024, 11, 3, 5, 59, 59), "2024-11-03 01:59:59.000"},  // last second of daylight time
        {Make(2024, 11, 3, 6, 0, 0), "2024-11-03 01:00:00.000"},
        {Make(2025, 1, 1, 3, 0), "2024-12-31 22:00:00.000"},
    };
    const TIME_ZONE_INFORMATION* zones[] = {&eastern, nullptr};
    for (const TIME_ZONE_INFORMATION* zone : zones) {
        for (const auto& c : cases) {
            SCOPED_TRACE(Fields(c.utc) + (zone ? " rule" : " C library"));
            SYSTEMTIME local{};
            ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(zone, &c.utc, &local));
            EXPECT_EQ(Fields(local), c.local);
            SYSTEMTIME back{};
            ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(zone, &local, &back));
            // 01:00-01:59 on the day daylight time ends happens twice.
            if (c.utc.wMonth != 11 || c.utc.wDay != 3) {
                EXPECT_EQ(Fields(back), Fields(c.utc));
            }
        }
    }

    SYSTEMTIME bad = Make(2024, 2, 30), out{};
    EXPECT_FALSE(SystemTimeToTzSpecificLocalTime(&eastern, &bad, &out));
    TIME_ZONE_INFORMATION broken = eastern;
    broken.DaylightDate.wDay = 9;  // no ninth week
    SYSTEMTIME fine = Make(2024, 6, 1);
    SetLastError(0);
    EXPECT_FALSE(SystemTimeToTzSpecificLocalTime(&broken, &fine, &out));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
