// Code-page conversions, code-page queries, locales and the locale's date,
// time and number formats.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::u16string ToWide(UINT cp, const std::string& bytes, DWORD flags = 0) {
    int n = MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::u16string out(static_cast<size_t>(n), u'\0');
    if (n) MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
    return out;
}

std::string ToBytes(UINT cp, const std::u16string& wide, DWORD flags = 0, LPCSTR def = nullptr,
                    BOOL* usedDefault = nullptr) {
    int n = WideCharToMultiByte(cp, flags, wide.data(), static_cast<int>(wide.size()), nullptr, 0, def, usedDefault);
    std::string out(static_cast<size_t>(n), '\0');
    if (n) WideCharToMultiByte(cp, flags, wide.data(), static_cast<int>(wide.size()), out.data(), n, def, usedDefault);
    return out;
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_) setenv(name_.c_str(), old_.c_str(), 1);
        else unsetenv(name_.c_str());
    }

private:
    std::string name_, old_;
    bool had_ = false;
};

// 0x80..0x9F of 1252, the five undefined bytes included: they keep their C1
// control value.
constexpr char16_t k1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

TEST(CodePage, Every1252HighByteRoundTrips) {
    for (int b = 0x80; b <= 0x9F; ++b) {
        std::string byte(1, static_cast<char>(b));
        std::u16string wide = ToWide(1252, byte, MB_ERR_INVALID_CHARS);
        ASSERT_EQ(wide, std::u16string(1, k1252High[b - 0x80])) << std::hex << b;
        BOOL usedDefault = TRUE;
        EXPECT_EQ(ToBytes(CP_ACP, wide, WC_NO_BEST_FIT_CHARS, nullptr, &usedDefault), byte) << std::hex << b;
        EXPECT_FALSE(usedDefault);
    }
}

// The European ANSI code pages: their letters both ways, every defined byte
// round-trips, and letters a page lacks fall back to their base letter.
TEST(CodePage, EuropeanAnsiPagesMapTheirLetters) {
    struct Row {
        UINT cp;
        const char* bytes;
        std::u16string wide;
    } const rows[] = {
        {1250, "za\xBF\xF3\xB3\xE6 \xC8l\xE1nek", u"za\u017C\u00F3\u0142\u0107 \u010Cl\u00E1nek"},
        {1251, "\xCF\xF0\xE8\xE2\xE5\xF2 \xA8\xB8", u"\u041F\u0440\u0438\u0432\u0435\u0442 \u0401\u0451"},
        {1253, "\xC1\xE8\xDE\xED\xE1 \xA2", u"\u0391\u03B8\u03AE\u03BD\u03B1 \u0386"},
        {1254, "\xDDstanbul \xD0\xFE\xFD", u"\u0130stanbul \u011E\u015F\u0131"},
        {1257, "\xC0\xE8\xFE \xD0\xF0", u"\u0104\u010D\u017E \u0160\u0161"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ToWide(r.cp, r.bytes), r.wide) << r.cp;
        EXPECT_EQ(ToBytes(r.cp, r.wide), r.bytes) << r.cp;
        for (int b = 0x20; b < 0x100; ++b) {
            const char byte[2] = {static_cast<char>(b), 0};
            WCHAR w[2];
            if (MultiByteToWideChar(r.cp, MB_ERR_INVALID_CHARS, byte, 1, w, 2) != 1) continue;
            EXPECT_EQ(ToBytes(r.cp, std::u16string(w, 1)), std::string(byte)) << r.cp << " byte " << b;
        }
    }
    EXPECT_EQ(ToBytes(1251, u"caf\u00E9"), "cafe");
    EXPECT_EQ(ToBytes(1250, u"\u041F"), "?");
    // Greek leaves 0xAA undefined.
    WCHAR w[2];
    EXPECT_EQ(MultiByteToWideChar(1253, MB_ERR_INVALID_CHARS, "\xAA", 1, w, 2), 0);
}

TEST(CodePage, Oem437MapsItsFullTableAndRoundTripsEveryByte) {
    struct Row {
        unsigned char byte;
        char16_t wide;
    } const rows[] = {{0x80, 0x00C7}, {0x82, 0x00E9}, {0x9B, 0x00A2}, {0x9E, 0x20A7}, {0xB0, 0x2591},
                      {0xC4, 0x2500}, {0xDB, 0x2588}, {0xE1, 0x00DF}, {0xE3, 0x03C0}, {0xF9, 0x2219},
                      {0xFE, 0x25A0}, {0xFF, 0x00A0}, {0x41, u'A'}, {0x07, 0x0007}};
    for (const Row& r : rows) EXPECT_EQ(ToWide(CP_OEMCP, std::string(1, static_cast<char>(r.byte))), std::u16string(1, r.wide));
    for (int b = 0; b < 256; ++b) {
        std::string byte(1, static_cast<char>(b));
        BOOL usedDefault = TRUE;
        EXPECT_EQ(ToBytes(437, ToWide(437, byte), WC_NO_BEST_FIT_CHARS, nullptr, &usedDefault), byte) << b;
        EXPECT_FALSE(usedDefault);
    }
    // With MB_USEGLYPHCHARS the control bytes show as the PC's glyphs.
    EXPECT_EQ(ToWide(437, "\x01\x7F", MB_USEGLYPHCHARS), u"\u263A\u2302");
}

TEST(CodePage, UnrepresentableCharactersUseBestFitOrTheDefault) {
    struct Row {
        UINT cp;
        std::u16string in;
        DWORD flags;
        std::string out;
        bool usedDefault;
    } const rows[] = {
        {1252, u"\u0100\u0107", 0, "Ac", false},             // accents dropped when 1252 lacks the letter
        {1252, u"\u0100", WC_NO_BEST_FIT_CHARS, "?", true},
        {1252, u"\u4E2D", 0, "?", true},
        {1252, u"\U0001F600", 0, "?", true},                 // a surrogate pair is one character
        {20127, u"\u00E9\u201C\u2014", 0, "e\"-", false},
        {20127, u"\u00E9", WC_NO_BEST_FIT_CHARS, "?", true},
        {28591, u"\u20AC\u00FF", 0, "?\xFF", true},
        {437, u"\u00C8\u2022", 0, "E\x07", false},
    };
    for (const Row& r : rows) {
        BOOL used = !r.usedDefault;
        EXPECT_EQ(ToBytes(r.cp, r.in, r.flags, nullptr, &used), r.out) << r.cp;
        EXPECT_EQ(used != FALSE, r.usedDefault) << r.cp;
    }
    EXPECT_EQ(ToBytes(1252, u"a\u4E2D", 0, "#"), "a#");
}

TEST(CodePage, UndefinedBytesFailOnlyWhenAsked) {
    EXPECT_EQ(ToWide(20127, "a\x80"), u"a?");
    EXPECT_EQ(MultiByteToWideChar(20127, MB_ERR_INVALID_CHARS, "a\x80", 2, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    EXPECT_EQ(ToWide(28591, "\x80\x9F"), u"\u0080\u009F");
}

TEST(CodePage, Utf8IllFormedSequencesBecomeReplacementCharacters) {
    struct Row {
        std::string in;
        std::u16string out;
    } const rows[] = {
        {"caf\xC3\xA9", u"caf\u00E9"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xC3", u"\uFFFD"},                       // truncated at the end
        {"\xE2\x82z", u"\uFFFDz"},                 // one replacement for the cut sequence
        {"\xC0\xAF", u"\uFFFD\uFFFD"},             // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},   // a surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xFF" "a", u"\uFFFDa"},
        {"\x80", u"\uFFFD"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ToWide(CP_UTF8, r.in), r.out) << r.in;
        bool wellFormed = r.out.find(u'\uFFFD') == std::u16string::npos;
        int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, r.in.data(), static_cast<int>(r.in.size()), nullptr, 0);
        EXPECT_EQ(n != 0, wellFormed) << r.in;
        if (!wellFormed) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
        }
    }
}

TEST(CodePage, Utf8EncodingOfLoneSurrogates) {
    EXPECT_EQ(ToBytes(CP_UTF8, u"a\xD800"), "a\xEF\xBF\xBD");
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, u"a\xD800", 2, nullptr, 0, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    BOOL used;
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, nullptr, 0, nullptr, &used), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(CodePage, LengthsSizeQueriesAndBuffers) {
    // -1 converts the terminator too.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abc", -1, nullptr, 0, nullptr, nullptr), 4);
    WCHAR wide[8];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, wide, 8), 4);
    EXPECT_EQ(std::u16string(wide), u"abc");
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, wide, 3), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    char bytes[2];
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E9", 1, bytes, 1, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    struct Bad {
        const char* what;
        int (*call)();
        DWORD error;
    } const bad[] = {
        {"unknown code page", [] { WCHAR w[8]; return MultiByteToWideChar(932, 0, "a", 1, w, 8); }, ERROR_INVALID_PARAMETER},
        {"empty input", [] { WCHAR w[8]; return MultiByteToWideChar(CP_ACP, 0, "a", 0, w, 8); }, ERROR_INVALID_PARAMETER},
        {"null input", [] { WCHAR w[8]; return MultiByteToWideChar(CP_ACP, 0, nullptr, 1, w, 8); }, ERROR_INVALID_PARAMETER},
        {"precomposed and composite",
         [] { WCHAR w[8]; return MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED | MB_COMPOSITE, "a", 1, w, 8); },
         ERROR_INVALID_FLAGS},
        {"utf-8 with MB_PRECOMPOSED", [] { WCHAR w[8]; return MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "a", 1, w, 8); },
         ERROR_INVALID_FLAGS},
        {"WC_ERR_INVALID_CHARS outside utf-8",
         [] { char b[2]; return WideCharToMultiByte(CP_ACP, WC_ERR_INVALID_CHARS, u"a", 1, b, 2, nullptr, nullptr); },
         ERROR_INVALID_FLAGS},
        {"Macintosh code page", [] { char b[2]; return WideCharToMultiByte(CP_MACCP, 0, u"a", 1, b, 2, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
    };
    for (const Bad& b : bad) {
        SetLastError(0);
        EXPECT_EQ(b.call(), 0) << b.what;
        EXPECT_EQ(GetLastError(), b.error) << b.what;
    }
}

TEST(CodePage, CompositeFormsDecomposeAndCompose) {
    EXPECT_EQ(ToWide(1252, "\xE9", MB_COMPOSITE), u"e\u0301");
    EXPECT_EQ(ToWide(1252, "\xE9", MB_PRECOMPOSED), u"\u00E9");
    EXPECT_EQ(ToBytes(1252, u"e\u0301", WC_COMPOSITECHECK), "\xE9");
    EXPECT_EQ(ToBytes(1252, u"q\u0301", WC_COMPOSITECHECK | WC_DISCARDNS), "q");
    EXPECT_EQ(ToBytes(1252, u"q\u0301", WC_COMPOSITECHECK | WC_DEFAULTCHAR), "?");
}

TEST(CodePage, Queries) {
    EXPECT_EQ(GetACP(), 1252u);
    EXPECT_EQ(GetOEMCP(), 437u);
    for (UINT cp : {1252u, 1250u, 1251u, 1253u, 1254u, 1257u, 437u, 20127u, 28591u, 65001u}) EXPECT_TRUE(IsValidCodePage(cp)) << cp;
    for (UINT cp : {0u, 1u, 932u, 1255u}) EXPECT_FALSE(IsValidCodePage(cp)) << cp;
    CPINFO info;
    ASSERT_TRUE(GetCPInfo(CP_ACP, &info));
    EXPECT_EQ(info.MaxCharSize, 1u);
    EXPECT_EQ(info.DefaultChar[0], '?');
    EXPECT_EQ(info.LeadByte[0], 0);
    ASSERT_TRUE(GetCPInfo(CP_UTF8, &info));
    EXPECT_EQ(info.MaxCharSize, 4u);
    EXPECT_FALSE(GetCPInfo(932, &info));
    for (int b = 0; b < 256; ++b) EXPECT_FALSE(IsDBCSLeadByte(static_cast<BYTE>(b)));
}

TEST(Locale, UserLocaleFollowsTheEnvironment) {
    struct Row {
        const char* lcAll;
        const char* lang;
        LCID lcid;
    } const rows[] = {
        {nullptr, "en_US.UTF-8", 0x0409}, {nullptr, "en_GB.UTF-8", 0x0809}, {nullptr, "fr_FR.UTF-8", 0x040C},
        {nullptr, "de_DE@euro", 0x0407},  {nullptr, "de_AT", 0x0C07},       {nullptr, "fr", 0x040C},
        {nullptr, "C", 0x0409},           {nullptr, "xx_YY", 0x0409},       {nullptr, nullptr, 0x0409},
        {"es_ES.UTF-8", "fr_FR.UTF-8", 0x0C0A},
    };
    for (const Row& r : rows) {
        ScopedEnv all("LC_ALL", r.lcAll), lang("LANG", r.lang);
        EXPECT_EQ(GetUserDefaultLCID(), r.lcid) << (r.lang ? r.lang : "(unset)");
        EXPECT_EQ(GetUserDefaultLangID(), LANGIDFROMLCID(r.lcid));
        EXPECT_EQ(GetThreadLocale(), r.lcid);
    }
}

TEST(Locale, InformationFromTheTable) {
    struct Row {
        LCID lcid;
        LCTYPE type;
        const char* value;
    } const rows[] = {
        {0x0409, LOCALE_SSHORTDATE, "M/d/yyyy"},     {0x0409, LOCALE_SLONGDATE, "dddd, MMMM dd, yyyy"},
        {0x0409, LOCALE_STIMEFORMAT, "h:mm:ss tt"},  {0x0409, LOCALE_IDATE, "0"},
        {0x0409, LOCALE_IMEASURE, "1"},              {0x0409, LOCALE_IFIRSTDAYOFWEEK, "6"},
        {0x0409, LOCALE_SCOUNTRY, "United States"},  {0x0409, LOCALE_SABBREVLANGNAME, "ENU"},
        {0x0409, LOCALE_SDAYNAME1, "Monday"},        {0x0409, LOCALE_SABBREVMONTHNAME12, "Dec"},
        {0x0809, LOCALE_IDATE, "1"},                 {0x0809, LOCALE_IMEASURE, "0"},
        {0x0809, LOCALE_SCURRENCY, "\xA3"},          {0x0809, LOCALE_ICOUNTRY, "44"},
        {0x040C, LOCALE_SDECIMAL, ","},              {0x040C, LOCALE_STHOUSAND, "\xA0"},
        {0x040C, LOCALE_SMONTHNAME2, "f\xE9vrier"},  {0x040C, LOCALE_SDAYNAME7, "dimanche"},
        {0x040C, LOCALE_SCURRENCY, "\x80"},          {0x040C, LOCALE_SLANGUAGE, "French (France)"},
        {0x0407, LOCALE_SISO639LANGNAME, "de"},      {0x0407, LOCALE_SISO3166CTRYNAME, "DE"},
        {0x0407, LOCALE_SDATE, "."},                 {0x0407, LOCALE_SENGLANGUAGE, "German"},
        {0x0407, LOCALE_SNATIVELANGNAME, "Deutsch"}, {0x0C07, LOCALE_SMONTHNAME1, "J\xE4nner"},
        {0x041D, LOCALE_IDATE, "2"},                 {0x0407, LOCALE_IDEFAULTANSICODEPAGE, "1252"},
        {LOCALE_INVARIANT, LOCALE_SSHORTDATE, "MM/dd/yyyy"},
        {0x0007, LOCALE_SNAME, "de-DE"},             // a language alone names its default country
    };
    for (const Row& r : rows) {
        char buf[64] = {};
        int n = GetLocaleInfoA(r.lcid, r.type, buf, sizeof buf);
        EXPECT_STREQ(buf, r.value) << std::hex << r.lcid << " " << r.type;
        EXPECT_EQ(n, static_cast<int>(std::strlen(r.value)) + 1);
    }
}

TEST(Locale, BufferRulesNumbersAndErrors) {
    EXPECT_EQ(GetLocaleInfoA(0x0409, LOCALE_SSHORTDATE, nullptr, 0), 9);
    char small[4];
    EXPECT_EQ(GetLocaleInfoA(0x0409, LOCALE_SSHORTDATE, small, sizeof small), 0);
    EXPECT_EQ(GetLocaleInfoA(0x0409, LOCALE_SSHORTDATE, small, sizeof small), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    DWORD number = 0;
    EXPECT_EQ(GetLocaleInfoA(0x0809, LOCALE_ICOUNTRY | LOCALE_RETURN_NUMBER, reinterpret_cast<LPSTR>(&number), 4), 4);
    EXPECT_EQ(number, 44u);
    EXPECT_EQ(GetLocaleInfoW(0x0C07, LOCALE_ILANGUAGE | LOCALE_RETURN_NUMBER, reinterpret_cast<LPWSTR>(&number), 2), 2);
    EXPECT_EQ(number, 0x0C07u);
    EXPECT_EQ(GetLocaleInfoA(0x0409, LOCALE_SDECIMAL | LOCALE_RETURN_NUMBER, reinterpret_cast<LPSTR>(&number), 4), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
    EXPECT_EQ(GetLocaleInfoA(0x0419, LOCALE_SDECIMAL, small, sizeof small), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(GetLocaleInfoA(0x0409, 0x7777, small, sizeof small), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));

    WCHAR wide[16];
    EXPECT_EQ(GetLocaleInfoW(0x040C, LOCALE_SMONTHNAME8, wide, 16), 5);
    EXPECT_EQ(std::u16string(wide), u"ao\u00FBt");
}

SYSTEMTIME Date(WORD y, WORD m, WORD d, WORD h = 0, WORD min = 0, WORD s = 0) {
    SYSTEMTIME st{};
    st.wYear = y;
    st.wMonth = m;
    st.wDay = d;
    st.wHour = h;
    st.wMinute = min;
    st.wSecond = s;
    st.wDayOfWeek = 0;  // ignored: the day of the week comes from the date
    return st;
}

std::string DateText(LCID lcid, DWORD flags, const SYSTEMTIME& st, const char* picture) {
    char buf[128] = {};
    int n = GetDateFormatA(lcid, flags, &st, picture, buf, sizeof buf);
    return n ? std::string(buf) : "<error " + std::to_string(GetLastError()) + ">";
}

TEST(DateFormat, Pictures) {
    SYSTEMTIME st = Date(2009, 3, 5);  // a Thursday
    struct Row {
        const char* picture;
        const char* text;
    } const rows[] = {
        {"d", "5"},       {"dd", "05"},         {"ddd", "Thu"},      {"dddd", "Thursday"}, {"M", "3"},
        {"MM", "03"},     {"MMM", "Mar"},       {"MMMM", "March"},   {"y", "9"},           {"yy", "09"},
        {"yyyy", "2009"}, {"dd/MM/yyyy", "05/03/2009"},              {"'Day' d", "Day 5"},
        {"d 'of' MMMM", "5 of March"},          {"''yy", "'09"},     {"'it''s' d", "it's 5"},
        {"gg yyyy", "A.D. 2009"},               {"'unclosed d", "unclosed d"},
    };
    for (const Row& r : rows) EXPECT_EQ(DateText(0x0409, 0, st, r.picture), r.text) << r.picture;
}

TEST(DateFormat, LocaleFormats) {
    SYSTEMTIME st = Date(2009, 3, 5);
    struct Row {
        LCID lcid;
        DWORD flags;
        const char* text;
    } const rows[] = {
        {0x0409, DATE_SHORTDATE, "3/5/2009"},          {0x0409, DATE_LONGDATE, "Thursday, March 05, 2009"},
        {0x0409, 0, "3/5/2009"},                        {0x0809, DATE_SHORTDATE, "05/03/2009"},
        {0x040C, DATE_LONGDATE, "jeudi 5 mars 2009"},  {0x0407, DATE_SHORTDATE, "05.03.2009"},
        {0x0407, DATE_LONGDATE, "Donnerstag, 5. M\xE4rz 2009"},
        {0x0C0A, DATE_LONGDATE, "jueves, 05 de marzo de 2009"},
        {0x0409, DATE_YEARMONTH, "March, 2009"},
    };
    for (const Row& r : rows) EXPECT_EQ(DateText(r.lcid, r.flags, st, nullptr), r.text) << std::hex << r.lcid;
    EXPECT_EQ(DateText(0x0409, 0, Date(2000, 2, 29), "dddd"), "Tuesday");
    EXPECT_EQ(DateText(0x0409, 0, Date(2024, 12, 29), "ddd"), "Sun");
}

TEST(DateFormat, ErrorsAndSizes) {
    SYSTEMTIME st = Date(2009, 3, 5);
    char buf[4];
    EXPECT_EQ(GetDateFormatA(0x0409, DATE_SHORTDATE, &st, "d", buf, sizeof buf), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
    EXPECT_EQ(GetDateFormatA(0x0409, DATE_SHORTDATE | DATE_LONGDATE, &st, nullptr, buf, sizeof buf), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
    for (SYSTEMTIME bad : {Date(2009, 2, 29), Date(2009, 13, 1), Date(2009, 4, 31), Date(1600, 1, 1)}) {
        EXPECT_EQ(GetDateFormatA(0x0409, 0, &bad, "d", buf, sizeof buf), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    EXPECT_EQ(GetDateFormatA(0x0409, DATE_SHORTDATE, &st, nullptr, nullptr, 0), 9);
    EXPECT_EQ(GetDateFormatA(0x0409, DATE_SHORTDATE, &st, nullptr, buf, sizeof buf), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_GT(GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, nullptr, nullptr, nullptr, 0), 1);  // today
    WCHAR wide[32];
    EXPECT_EQ(GetDateFormatW(0x040C, 0, &st, u"d MMMM", wide, 32), 7);
    EXPECT_EQ(std::u16string(wide), u"5 mars");
}

TEST(TimeFormat, PicturesAndFlags) {
    struct Row {
        SYSTEMTIME time;
        DWORD flags;
        const char* picture;
        const char* text;
    } const rows[] = {
        {Date(2009, 3, 5, 13, 7, 9), 0, nullptr, "1:07:09 PM"},
        {Date(2009, 3, 5, 13, 7, 9), 0, "HH:mm", "13:07"},
        {Date(2009, 3, 5, 13, 7, 9), 0, "hh 'h' m 'm' s", "01 h 7 m 9"},
        {Date(2009, 3, 5, 13, 7, 9), 0, "t", "P"},
        {Date(2009, 3, 5, 0, 5, 0), 0, "h:mm tt", "12:05 AM"},
        {Date(2009, 3, 5, 13, 7, 9), TIME_NOSECONDS, nullptr, "1:07 PM"},
        {Date(2009, 3, 5, 13, 7, 9), TIME_NOMINUTESORSECONDS, nullptr, "1 PM"},
        {Date(2009, 3, 5, 13, 7, 9), TIME_NOTIMEMARKER, nullptr, "1:07:09"},
        {Date(2009, 3, 5, 13, 7, 9), TIME_FORCE24HOURFORMAT, nullptr, "13:07:09"},
        {Date(2009, 3, 5, 9, 7, 9), TIME_NOTIMEMARKER, "tt h:mm", "9:07"},
    };
    for (const Row& r : rows) {
        char buf[64] = {};
        EXPECT_GT(GetTimeFormatA(0x0409, r.flags, &r.time, r.picture, buf, sizeof buf), 0);
        EXPECT_STREQ(buf, r.text) << (r.picture ? r.picture : "(locale)") << " " << r.flags;
    }
    char buf[32];
    SYSTEMTIME st = Date(2009, 3, 5, 13, 7, 9);
    EXPECT_GT(GetTimeFormatA(0x0407, 0, &st, nullptr, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "13:07:09");
    SYSTEMTIME bad = Date(2009, 3, 5, 24, 0, 0);
    EXPECT_EQ(GetTimeFormatA(0x0409, 0, &bad, nullptr, buf, sizeof buf), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(NumberFormat, LocaleAndCallerFormats) {
    struct Row {
        LCID lcid;
        const char* value;
        const char* text;
    } const rows[] = {
        {0x0409, "1234567.891", "1,234,567.89"}, {0x0409, "-0.5", "-0.50"}, {0x0409, ".125", "0.13"},
        {0x0409, "999.995", "1,000.00"},         {0x0409, "-0.001", "0.00"}, {0x0407, "1234567.891", "1.234.567,89"},
        {0x040C, "1234", "1\xA0" "234,00"},
    };
    for (const Row& r : rows) {
        char buf[64] = {};
        EXPECT_GT(GetNumberFormatA(r.lcid, 0, r.value, nullptr, buf, sizeof buf), 0);
        EXPECT_STREQ(buf, r.text) << r.value;
    }
    char dec[] = ".", thou[] = "'";
    NUMBERFMTA fmt{0, 0, 3, dec, thou, 0};
    char buf[64];
    EXPECT_GT(GetNumberFormatA(0x0409, 0, "-1234567.5", &fmt, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "(1'234'568)");
    fmt.Grouping = 32;
    fmt.NegativeOrder = 1;
    EXPECT_GT(GetNumberFormatA(0x0409, 0, "12345678", &fmt, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "1'23'45'678");
    EXPECT_EQ(GetNumberFormatA(0x0409, 0, "12a", nullptr, buf, sizeof buf), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
