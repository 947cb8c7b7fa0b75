// The built-in table of locales behind GetLocaleInfo, the date, time and
// number formats and the comparison's language rules.  Internal to the
// kernel.  Text is UTF-8; callers convert to 1252 or UTF-16.
#pragma once
#include <string>
#include <string_view>
#include <windef.h>

namespace platform::kernel {

struct CalendarNames {
    const char* months[12];
    const char* abbrevMonths[12];
    const char* days[7];        // Monday first, as LOCALE_SDAYNAME1 is Monday
    const char* abbrevDays[7];
};

struct LocaleData {
    LCID lcid;
    const char* name;            // "en-US"
    const char* iso639;          // "en"
    const char* iso3166;         // "US"
    const char* abbrevLanguage;  // "ENU"
    const char* abbrevCountry;   // "USA"
    const char* language;        // English name of the language
    const char* nativeLanguage;
    const char* country;         // English name of the country
    const char* nativeCountry;
    int countryCode;             // the international dialling code
    const char* decimal;
    const char* thousand;
    const char* list;
    int measure;                 // 0 metric, 1 U.S.
    const char* currency;
    const char* intlCurrency;
    const char* currencyName;    // English name of the currency
    int currencyFormat;          // LOCALE_ICURRENCY
    int negativeCurrency;        // LOCALE_INEGCURR
    const char* dateSeparator;
    const char* timeSeparator;
    const char* shortDate;
    const char* longDate;
    const char* timeFormat;
    const char* yearMonth;
    const char* am;
    const char* pm;
    int firstDayOfWeek;          // 0 Monday .. 6 Sunday
    int firstWeekOfYear;         // 0 contains 1 January, 2 first four-day week
    const CalendarNames* names;
};

// The locale an LCID names after resolving the default locales
// (LOCALE_USER_DEFAULT, LOCALE_SYSTEM_DEFAULT, LOCALE_NEUTRAL), sort
// identifiers and language-only identifiers; null when it is not in the
// table.
const LocaleData* FindLocale(LCID lcid);
// The user's locale from LC_ALL, else LANG ("de_AT.UTF-8@euro" is 0x0C07);
// 0x0409 when neither names a locale of the table.
LCID UserLocaleFromEnvironment();

}  // namespace platform::kernel
