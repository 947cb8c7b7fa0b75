// VariantChangeType(Ex): coercion between the automation types.
//
// Numbers pass through one exact form (a 128-bit integer with a decimal
// scale, for the integer types, CY and DECIMAL) or a double (for R4, R8
// and DATE).  Rounding to an integer is to the nearest, ties to even.
// Text is read and written in the C locale's notation: '.' for the
// decimal point, dates as M/D/YYYY and times as h:mm:ss AM/PM.
#include "ComInternal.h"

#include <platform/text.h>

#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

using int128 = __int128;

// One of two forms, chosen by `real`; the fields of the other form are ignored. A CY holding 12345
// is value 12345 at scale 4, which is 1.2345, so no binary rounding creeps in.
struct Number {
    bool real = false;
    double r = 0;       // when real
    int128 value = 0;   // else: value / 10^scale
    int scale = 0;
};

// A DECIMAL holds a 96-bit magnitude and at most 28 decimal places; StoreNumber checks both before
// it builds one.
constexpr int kMaxDecimalScale = 28;
constexpr int128 kDecimalLimit = static_cast<int128>(1) << 96;

// n may be at most 38: 10^38 is the last power of ten below 2^127, and signed overflow is
// undefined.
int128 PowerOfTen(int n) {
    int128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

double ToDouble(const Number& n) {
    return n.real ? n.r : static_cast<double>(n.value) / static_cast<double>(PowerOfTen(n.scale));
}

// The value rescaled to `scale` decimal places, rounding ties to even;
// nothing when it leaves the 128-bit range.
std::optional<int128> Rescaled(const Number& n, int scale) {
    // nearbyintl rounds by the current rounding mode, which by default is ties to even: 2.5 gives
    // 2 and 3.5 gives 4. The 1.0e37 bound keeps the cast defined, since an int128 ends near
    // 1.7e38.
    if (n.real) {
        if (!std::isfinite(n.r)) return std::nullopt;
        const long double scaled = std::nearbyintl(static_cast<long double>(n.r) * std::pow(10.0L, scale));
        if (std::fabs(scaled) >= 1.0e37L) return std::nullopt;
        return static_cast<int128>(scaled);
    }
    // Adding decimal places multiplies. The limit is divided by the factor beforehand, so the
    // range test itself can't overflow; a product is formed only when it stays within 2^125.
    if (scale >= n.scale) {
        const int128 factor = PowerOfTen(scale - n.scale);
        const int128 limit = (static_cast<int128>(1) << 125) / factor;
        if (n.value > limit || n.value < -limit) return std::nullopt;
        return n.value * factor;
    }
    // Dropping places divides. Division truncates toward zero and leaves `rest` with the sign of
    // the value, so its magnitude is doubled and compared with the divisor to find the nearer
    // neighbour.
    const int128 divisor = PowerOfTen(n.scale - scale);
    int128 quotient = n.value / divisor;
    const int128 rest = n.value % divisor;
    const int128 twice = (rest < 0 ? -rest : rest) * 2;
    // 25 at scale 1 gives quotient 2, rest 5: a tie on an even quotient, so 2 stays. 35 gives 3,
    // also a tie, but odd, so it becomes 4. The direction comes from n.value because the quotient
    // may be 0 and carry no sign: -7 at scale 1 must become -1.
    if (twice > divisor || (twice == divisor && (quotient & 1))) quotient += n.value < 0 ? -1 : 1;
    return quotient;
}

Number Exact(int128 value, int scale = 0) { return Number{false, 0, value, scale}; }
Number Real(double r) { return Number{true, r, 0, 0}; }

// The 96-bit magnitude lies in two parts, Hi32 above Lo64, with the sign kept apart. The cast
// comes before the shift, because moving a 32-bit value up by 64 would be undefined.
Number FromDecimal(const DECIMAL& d) {
    int128 magnitude = (static_cast<int128>(d.Hi32) << 64) | d.Lo64;
    return Exact(d.sign & DECIMAL_NEG ? -magnitude : magnitude, d.scale);
}

// The numeric value of a variant that has one.
std::optional<Number> NumberOf(const VARIANT& v) {
    switch (v.vt) {
    // Empty counts as zero, so it converts to 0 or False. Null, error, strings, objects and arrays
    // reach the default and have no number.
    case VT_EMPTY: return Exact(0);
    case VT_I1: return Exact(v.cVal);
    case VT_UI1: return Exact(v.bVal);
    case VT_I2: return Exact(v.iVal);
    case VT_UI2: return Exact(v.uiVal);
    case VT_I4: return Exact(v.lVal);
    case VT_UI4: return Exact(v.ulVal);
    case VT_INT: return Exact(v.intVal);
    case VT_UINT: return Exact(v.uintVal);
    case VT_I8: return Exact(v.llVal);
    case VT_UI8: return Exact(v.ullVal);
    // True is -1 as a number, whatever nonzero bits boolVal holds.
    case VT_BOOL: return Exact(v.boolVal ? -1 : 0);
    // A CY counts ten-thousandths in an int64, hence scale 4.
    case VT_CY: return Exact(v.cyVal.int64, 4);
    case VT_DECIMAL: return FromDecimal(v.decVal);
    case VT_R4: return Real(v.fltVal);
    case VT_R8: return Real(v.dblVal);
    case VT_DATE: return Real(v.date);
    default: return std::nullopt;
    }
}

// Text of nothing but blanks comes back empty, which ParseNumber refuses outright.
std::string Trimmed(std::string text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Only `a` is folded, so `b` must be given in lower case.
bool EqualsNoCase(const std::string& a, const char* b) {
    const size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

// A number in text: decimal with an optional sign, fraction and exponent,
// or "&H" hexadecimal and "&O" octal integers.
std::optional<Number> ParseNumber(const std::string& raw) {
    const std::string text = Trimmed(raw);
    if (text.empty()) return std::nullopt;
    // "&H" with nothing after it fails the length test, falls through to the decimal scan and is
    // refused there for having no digits.
    if (text.size() > 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'h' || text[1] == 'O' || text[1] == 'o')) {
        const int base = (text[1] == 'H' || text[1] == 'h') ? 16 : 8;
        unsigned long long value = 0;
        auto [end, error] = std::from_chars(text.data() + 2, text.data() + text.size(), value, base);
        // The prefix must be followed by digits up to the end, and a value beyond 64 bits is
        // refused rather than wrapped. The result is unsigned: "&HFFFF" is 65535, not -1.
        if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return Exact(static_cast<int128>(value));
    }
    size_t at = 0;
    bool negative = false;
    if (text[at] == '+' || text[at] == '-') negative = text[at++] == '-';
    // The scan builds the exact form as it goes: "-1.50" ends with mantissa 150, scale 2 and
    // `negative` set.
    int128 mantissa = 0;
    int digits = 0, scale = 0;
    bool sawPoint = false, exact = true;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.' && !sawPoint) {
            sawPoint = true;
        } else if (c >= '0' && c <= '9') {
            // 36 digits stay below 10^36 and so fit an int128. Leading zeros don't use up the
            // allowance, because `digits` counts only once the mantissa is nonzero. A longer
            // number loses the exact form and is read as a double further down.
            if (digits < 36) {
                mantissa = mantissa * 10 + (c - '0');
                if (mantissa) ++digits;
                if (sawPoint) ++scale;
            } else {
                exact = false;
            }
        } else {
            break;
        }
    }
    const size_t numberEnd = at;
    // The characters scanned, less the sign and the point, must leave at least one digit: "-."
    // spans two characters and is refused, while ".5" and "5." pass.
    const bool hasDigits = numberEnd > (text[0] == '+' || text[0] == '-' ? 1u : 0u) + (sawPoint ? 1u : 0u);
    if (!hasDigits) return std::nullopt;
    // The exact form is kept only for plain notation within a DECIMAL's 28 places. An exponent,
    // too many digits or too many places lead on to the double.
    if (at == text.size() && exact && scale <= kMaxDecimalScale) return Exact(negative ? -mantissa : mantissa, scale);
    // This only checks the shape of the exponent, so that "1e" and "1e+" are refused; from_chars
    // reads the value afterwards from the start of the text.
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        const size_t exponentDigits = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        if (at == exponentDigits) return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;
    // from_chars takes no leading '+'.
    const size_t start = text[0] == '+' ? 1 : 0;
    double value = 0;
    auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    if (end != text.data() + text.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range) value = std::fabs(value) < 1 ? 0.0 : HUGE_VAL;
    return Real(value);
}

std::string FormatExact(int128 value, int scale) {
    const bool negative = value < 0;
    // Negating in the unsigned type also works for the lowest int128, whose magnitude has no
    // signed counterpart.
    unsigned __int128 magnitude = negative ? -static_cast<unsigned __int128>(value) : value;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude);
    if (scale > 0) {
        // Zeros are put in front until one digit stands before the point: 5 at scale 4 becomes
        // "00005", then "0.0005".
        if (static_cast<int>(digits.size()) <= scale) digits.insert(0, scale - digits.size() + 1, '0');
        digits.insert(digits.size() - scale, ".");
        while (digits.back() == '0') digits.pop_back();
        // When the fraction was all zeros the point goes too: 10000 at scale 4 passes through
        // "1.0000" and "1." to "1".
        if (digits.back() == '.') digits.pop_back();
    }
    if (negative && digits != "0") digits.insert(digits.begin(), '-');
    return digits;
}

// %G drops trailing zeros and turns to an exponent when the number is very large or small for the
// precision: at 15 digits, 1e20 is written "1E+20". ParseNumber can read that form back, which the
// DECIMAL conversion relies on.
std::string FormatReal(double value, int precision) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*G", precision, value);
    return text;
}

// US order in the C locale: "M/D/YYYY", "h:mm:ss AM", or both; midnight
// shows the date alone and day 0 the time alone.
std::string FormatDate(DATE date) {
    // A value that has no calendar date is written as a plain number instead of failing.
    SYSTEMTIME st{};
    if (!VariantTimeToSystemTime(date, &st)) return FormatReal(date, 15);
    char text[64];
    std::string out;
    const bool hasTime = st.wHour || st.wMinute || st.wSecond;
    // Day 0 is 30 December 1899. A value of 0.5 therefore prints "12:00:00 PM" alone, while 0,
    // having no time either, still prints "12/30/1899" so that the text isn't empty.
    const bool hasDate = !(st.wYear == 1899 && st.wMonth == 12 && st.wDay == 30);
    if (hasDate || !hasTime) {
        std::snprintf(text, sizeof text, "%u/%u/%u", st.wMonth, st.wDay, st.wYear);
        out = text;
    }
    if (hasTime) {
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        const unsigned hour12 = st.wHour % 12 == 0 ? 12 : st.wHour % 12;
        std::snprintf(text, sizeof text, "%u:%02u:%02u %s", hour12, st.wMinute, st.wSecond,
                      st.wHour < 12 ? "AM" : "PM");
        if (!out.empty()) out += ' ';
        out += text;
    }
    return out;
}

// Reads an unsigned decimal field at `at`.
bool ReadField(const std::string& text, size_t& at, unsigned& value, size_t maxDigits) {
    // Stops after maxDigits even if more digits follow, leaving `at` on the first one unread; the
    // caller's next separator test then refuses them. The limits used here, 4 and 2, keep a field
    // within a WORD.
    const size_t start = at;
    value = 0;
    while (at < text.size() && at - start < maxDigits && text[at] >= '0' && text[at] <= '9')
        value = value * 10 + static_cast<unsigned>(text[at++] - '0');
    return at > start;
}

// "M/D/YYYY", "YYYY-MM-DD" (with 'T' or a space before a time), a time
// "h:mm[:ss] [AM|PM]" alone or after a date.
std::optional<DATE> ParseDate(const std::string& raw) {
    const std::string text = Trimmed(raw);
    size_t at = 0;
    SYSTEMTIME st{};
    // The fields start at day 0, so a time alone yields just the fraction of a day: "6:00 AM" is
    // 0.25.
    st.wYear = 1899;
    st.wMonth = 12;
    st.wDay = 30;
    unsigned a, b, c;
    // The first number may be a month, a year or an hour, which only the character after it tells.
    // If that is no date separator, `at` returns here and the number is read again as an hour.
    const size_t save = at;
    bool haveDate = false;
    if (ReadField(text, at, a, 4)) {
        if (at < text.size() && (text[at] == '/' || text[at] == '-')) {
            const char separator = text[at++];
            // Both separators must match, so "1/2-2020" is refused. The order of the tests
            // matters: each moves `at` on for the next.
            if (!ReadField(text, at, b, 2) || at >= text.size() || text[at++] != separator ||
                !ReadField(text, at, c, 4))
                return std::nullopt;
            if (separator == '-') {  // year-month-day
                st.wYear = static_cast<WORD>(a), st.wMonth = static_cast<WORD>(b), st.wDay = static_cast<WORD>(c);
            } else {  // month/day/year
                st.wMonth = static_cast<WORD>(a), st.wDay = static_cast<WORD>(b), st.wYear = static_cast<WORD>(c);
            }
            haveDate = true;
            if (at < text.size() && (text[at] == ' ' || text[at] == 'T')) ++at;
            while (at < text.size() && text[at] == ' ') ++at;
        } else {
            at = save;
        }
    }
    if (at < text.size()) {
        unsigned hour, minute, second = 0;
        // Hour and minute are required once anything is left after the date. Seconds are optional
        // and stay 0 when absent.
        if (!ReadField(text, at, hour, 2) || at >= text.size() || text[at++] != ':' || !ReadField(text, at, minute, 2))
            return std::nullopt;
        // The comma steps over the colon before the field is read, so "1:30:" is refused for its
        // missing seconds.
        if (at < text.size() && text[at] == ':' && (++at, !ReadField(text, at, second, 2))) return std::nullopt;
        while (at < text.size() && text[at] == ' ') ++at;
        if (at < text.size()) {
            // The marker is the whole rest of the text, so anything after "AM" or "PM" makes the
            // match fail.
            const std::string marker = text.substr(at);
            const bool pm = EqualsNoCase(marker, "pm");
            if (!pm && !EqualsNoCase(marker, "am")) return std::nullopt;
            // With a marker the hour must be 1 to 12; hour % 12 then makes 12 AM into 0 and 12 PM
            // into 12. Without a marker the hour is taken as a 24-hour one.
            if (hour < 1 || hour > 12) return std::nullopt;
            hour = hour % 12 + (pm ? 12 : 0);
        }
        st.wHour = static_cast<WORD>(hour), st.wMinute = static_cast<WORD>(minute), st.wSecond = static_cast<WORD>(second);
    } else if (!haveDate) {
        // Only blank text gets here: a lone number has been rewound and fails in the time branch
        // for want of a colon.
        return std::nullopt;
    }
    DATE date;
    // The fields were checked only for their number of digits; a date or time that
    // SystemTimeToVariantTime refuses makes the whole text unreadable.
    if (!SystemTimeToVariantTime(&st, &date)) return std::nullopt;
    return date;
}

// For a type that has a number or is empty. The default dereferences NumberOf unchecked, which
// holds because Convert has already turned away null, error, object and array values.
std::string TextOf(const VARIANT& v, USHORT flags) {
    switch (v.vt) {
    case VT_EMPTY: return {};
    case VT_BOOL:
        if (flags & (VARIANT_ALPHABOOL | VARIANT_LOCALBOOL)) return v.boolVal ? "True" : "False";
        return v.boolVal ? "-1" : "0";
    case VT_DATE: return FormatDate(v.date);
    // 7 digits for a float and 15 for a double hide the binary tail, so 0.1 prints as "0.1" in
    // either type.
    case VT_R4: return FormatReal(v.fltVal, 7);
    case VT_R8: return FormatReal(v.dblVal, 15);
    default: {
        const Number n = *NumberOf(v);
        return FormatExact(n.value, n.scale);
    }
    }
}

bool IsUnsigned(VARTYPE vt) { return vt == VT_UI1 || vt == VT_UI2 || vt == VT_UI4 || vt == VT_UINT || vt == VT_UI8; }

// Stores a number as vt; DISP_E_OVERFLOW when it does not fit.
HRESULT StoreNumber(const Number& n, VARTYPE from, VARTYPE vt, VARIANT& out) {
    // Rounds first and tests the range after, so 255.4 fits a VT_UI1 as 255, while 255.5 ties to
    // 256 and overflows. Infinities and NaN have no rescaled value and overflow too. `high` is
    // unsigned so that it can hold the VT_UI8 maximum; the comparison is made in 128 bits.
    auto integer = [&](long long low, unsigned long long high, auto assign) -> HRESULT {
        std::optional<int128> value = Rescaled(n, 0);
        // True is all bits set, whatever the width.
        if (from == VT_BOOL && IsUnsigned(vt) && value && *value == -1) value = static_cast<int128>(high);
        if (!value || *value < low || *value > static_cast<int128>(high)) return DISP_E_OVERFLOW;
        // `out` is touched only once the value is known to fit. On failure its vt is still empty,
        // and the caller can clear it without freeing anything.
        assign(*value);
        out.vt = vt;
        return S_OK;
    };
    switch (vt) {
    case VT_I1: return integer(-128, 127, [&](int128 x) { out.cVal = static_cast<CHAR>(x); });
    case VT_UI1: return integer(0, 255, [&](int128 x) { out.bVal = static_cast<BYTE>(x); });
    case VT_I2: return integer(-32768, 32767, [&](int128 x) { out.iVal = static_cast<SHORT>(x); });
    case VT_UI2: return integer(0, 65535, [&](int128 x) { out.uiVal = static_cast<USHORT>(x); });
    case VT_I4: return integer(INT32_MIN, INT32_MAX, [&](int128 x) { out.lVal = static_cast<LONG>(x); });
    case VT_INT: return integer(INT32_MIN, INT32_MAX, [&](int128 x) { out.intVal = static_cast<INT>(x); });
    case VT_UI4: return integer(0, UINT32_MAX, [&](int128 x) { out.ulVal = static_cast<ULONG>(x); });
    case VT_UINT: return integer(0, UINT32_MAX, [&](int128 x) { out.uintVal = static_cast<UINT>(x); });
    case VT_I8: return integer(INT64_MIN, INT64_MAX, [&](int128 x) { out.llVal = static_cast<LONGLONG>(x); });
    case VT_UI8: return integer(0, UINT64_MAX, [&](int128 x) { out.ullVal = static_cast<ULONGLONG>(x); });
    case VT_BOOL:
        // Tested without rounding: 0.3 is True, though it would round to 0 as an integer.
        out.boolVal = (n.real ? n.r != 0 : n.value != 0) ? VARIANT_TRUE : VARIANT_FALSE;
        out.vt = VT_BOOL;
        return S_OK;
    case VT_R8:
        out.dblVal = ToDouble(n);
        out.vt = VT_R8;
        return S_OK;
    case VT_R4: {
        const double d = ToDouble(n);
        // Only a finite value beyond the float range overflows; an infinity or NaN is carried over
        // as it is.
        if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return DISP_E_OVERFLOW;
        out.fltVal = static_cast<FLOAT>(d);
        out.vt = VT_R4;
        return S_OK;
    }
    case VT_DATE: {
        const double d = ToDouble(n);
        // The upper bound is the end of the last day, not its midnight, so times during that day
        // are accepted.
        if (!std::isfinite(d) || d < VTDATEGRE_MIN || d >= VTDATEGRE_MAX + 1.0) return DISP_E_OVERFLOW;
        out.date = d;
        out.vt = VT_DATE;
        return S_OK;
    }
    case VT_CY: {
        // 1.23456 arrives as 123456 at scale 5; dropping one place leaves 12345 rest 6, which
        // rounds to 12346, or 1.2346.
        const auto scaled = Rescaled(n, 4);
        if (!scaled || *scaled < INT64_MIN || *scaled > INT64_MAX) return DISP_E_OVERFLOW;
        out.cyVal.int64 = static_cast<LONGLONG>(*scaled);
        out.vt = VT_CY;
        return S_OK;
    }
    case VT_DECIMAL: {
        // A double keeps its 15 significant digits, read back as text.
        const std::optional<Number> exact = n.real ? ParseNumber(FormatReal(n.r, 15)) : std::optional<Number>(n);
        // Infinities and NaN are formatted as words, which ParseNumber refuses, so they end here
        // as an overflow.
        if (!exact || !std::isfinite(exact->real ? exact->r : 0.0)) return DISP_E_OVERFLOW;
        Number value = *exact;
        // 1e20 comes back from its text as a double. The loop takes the most places that keep the
        // scaled value below 1e27, here 6, giving 10^26; stripping trailing zeros then brings it
        // back to 10^20 at scale 0.
        if (value.real) {  // an exponent form: scale it into the range
            int scale = 0;
            const double magnitude = std::fabs(value.r);
            // This is 2^96, the first magnitude a DECIMAL can't hold even at scale 0.
            if (magnitude >= 7.9228162514264337593e28) return DISP_E_OVERFLOW;
            while (scale < kMaxDecimalScale && magnitude * std::pow(10.0, scale + 1) < 1e27) ++scale;
            auto scaled = Rescaled(value, scale);
            if (!scaled) return DISP_E_OVERFLOW;
            value = Exact(*scaled, scale);
            while (value.scale > 0 && value.value % 10 == 0) value.value /= 10, --value.scale;
        }
        // Exact values skip the scaling above, so this is where they are held to the limits: text
        // of 30 significant digits without a fraction parses exactly but overflows here.
        const int128 magnitude = value.value < 0 ? -value.value : value.value;
        if (magnitude >= kDecimalLimit || value.scale > kMaxDecimalScale) return DISP_E_OVERFLOW;
        DECIMAL d{};
        d.scale = static_cast<BYTE>(value.scale);
        d.sign = value.value < 0 ? DECIMAL_NEG : 0;
        d.Hi32 = static_cast<ULONG>(magnitude >> 64);
        d.Lo64 = static_cast<ULONGLONG>(magnitude);
        out.decVal = d;
        // decVal overlays the whole variant, and its first reserved word lies on vt. The type must
        // therefore be set after the DECIMAL is stored, or it would be overwritten with zero.
        out.vt = VT_DECIMAL;
        return S_OK;
    }
    default: return DISP_E_TYPEMISMATCH;
    }
}

// Declared ahead because Convert and ConvertObjectValue call each other.
HRESULT Convert(const VARIANT& v, USHORT flags, VARTYPE vt, VARIANT& out);

// The value of an object: its default property (DISPID_VALUE).
HRESULT ConvertObjectValue(IDispatch* object, USHORT flags, VARTYPE vt, VARIANT& out) {
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT value;
    VariantInit(&value);
    const HRESULT invoked = object->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
                                           &value, nullptr, nullptr);
    // Whatever error the object returned, the caller sees a type mismatch.
    if (FAILED(invoked)) return DISP_E_TYPEMISMATCH;
    // An object's value that is an object again is not followed further.
    const HRESULT hr = Convert(value, static_cast<USHORT>(flags | VARIANT_NOVALUEPROP), vt, out);
    // The property's value belongs to this function. Convert gives `out` its own string, reference
    // or array, so clearing the value leaves the result intact.
    VariantClear(&value);
    return hr;
}

// `v` must be free of VT_BYREF and `out` must be initialised, since VariantCopy clears it first.
// The tests run from special to general: same type, arrays, objects, empty and null, text, then
// numbers. Later steps rely on the earlier ones having returned.
HRESULT Convert(const VARIANT& v, USHORT flags, VARTYPE vt, VARIANT& out) {
    const VARTYPE from = v.vt;
    if (from == vt) return VariantCopy(&out, &v);

    // Byte arrays and strings turn into each other byte for byte.
    if ((vt & VT_ARRAY) || (from & VT_ARRAY)) {
        if (from == VT_BSTR && vt == (VT_ARRAY | VT_UI1)) {
            // The length is in bytes, not characters: a two-character string becomes four array
            // elements.
            const UINT bytes = SysStringByteLen(v.bstrVal);
            SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, bytes);
            if (!array) return E_OUTOFMEMORY;
            // A null or empty string gives an empty array; the test keeps memcpy from being handed
            // a null pointer.
            if (bytes) std::memcpy(array->pvData, v.bstrVal, bytes);
            out.parray = array;
            out.vt = vt;
            return S_OK;
        }
        // Only a one-dimensional array converts, as its single bound is then the byte count. An
        // odd count is kept as it is in the string's byte length.
        if (from == (VT_ARRAY | VT_UI1) && vt == VT_BSTR && v.parray && SafeArrayGetDim(v.parray) == 1) {
            const ULONG bytes = v.parray->rgsabound[0].cElements;
            BSTR text = SysAllocStringByteLen(static_cast<LPCSTR>(v.parray->pvData), bytes);
            if (!text) return E_OUTOFMEMORY;
            out.bstrVal = text;
            out.vt = VT_BSTR;
            return S_OK;
        }
        return DISP_E_TYPEMISMATCH;
    }

    if (from == VT_DISPATCH || from == VT_UNKNOWN) {
        if (vt == VT_UNKNOWN || vt == VT_DISPATCH) {
            // A null object converts to a null object of the other type and succeeds. Otherwise
            // QueryInterface supplies a new reference, which `out` owns once vt is set.
            out.punkVal = nullptr;
            if (v.punkVal &&
                FAILED(v.punkVal->QueryInterface(vt == VT_UNKNOWN ? IID_IUnknown : IID_IDispatch,
                                                 reinterpret_cast<void**>(&out.punkVal))))
                return DISP_E_TYPEMISMATCH;
            out.vt = vt;
            return S_OK;
        }
        // Only a non-null VT_DISPATCH has a default property to ask for, and VARIANT_NOVALUEPROP
        // forbids asking.
        if (from == VT_DISPATCH && v.pdispVal && !(flags & VARIANT_NOVALUEPROP))
            return ConvertObjectValue(v.pdispVal, flags, vt, out);
        return DISP_E_TYPEMISMATCH;
    }
    if (vt == VT_DISPATCH || vt == VT_UNKNOWN) return DISP_E_TYPEMISMATCH;

    // Equal types returned at the top, so what succeeds here is empty turning into null or null
    // into empty.
    if (vt == VT_EMPTY || vt == VT_NULL) {
        if (from != VT_EMPTY && from != VT_NULL) return DISP_E_TYPEMISMATCH;
        out.vt = vt;
        return S_OK;
    }
    // Empty passes this test and goes on to become 0 or an empty string; null does not.
    if (from == VT_NULL || from == VT_ERROR || vt == VT_ERROR) return DISP_E_TYPEMISMATCH;

    if (vt == VT_BSTR) {
        const std::u16string text = platform::AnsiToUtf16(TextOf(v, flags));
        BSTR copy = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        if (!copy) return E_OUTOFMEMORY;
        out.bstrVal = copy;
        out.vt = VT_BSTR;
        return S_OK;
    }

    std::optional<Number> number;
    if (from == VT_BSTR) {
        // A null BSTR is read as an empty string. It then fails to parse as a number or date, so
        // it gives a type mismatch and not zero.
        const std::string text = platform::Utf16ToAnsi(
            std::u16string_view(v.bstrVal ? v.bstrVal : u"", SysStringLen(v.bstrVal)));
        // The two words are tried before the number; other text, such as "-1", goes on to
        // ParseNumber.
        if (vt == VT_BOOL) {
            const std::string word = Trimmed(text);
            if (EqualsNoCase(word, "true") || EqualsNoCase(word, "false")) {
                out.boolVal = EqualsNoCase(word, "true") ? VARIANT_TRUE : VARIANT_FALSE;
                out.vt = VT_BOOL;
                return S_OK;
            }
        }
        if (vt == VT_DATE) {
            // A date in text must be written as a date or time. "36526" is refused here, although
            // the same number in a VT_I4 converts to a date.
            const auto date = ParseDate(text);
            if (!date) return DISP_E_TYPEMISMATCH;
            out.date = *date;
            out.vt = VT_DATE;
            return S_OK;
        }
        number = ParseNumber(text);
    } else {
        number = NumberOf(v);
    }
    // Text that can't be read is a type mismatch; a number that was read but doesn't fit is an
    // overflow, reported by StoreNumber.
    if (!number) return DISP_E_TYPEMISMATCH;
    return StoreNumber(*number, from, vt, out);
}

}  // namespace

extern "C" {

// Works in two temporaries and touches the destination last, so source and destination may be the
// same variant, and a failed conversion leaves the destination as it was. The destination must
// already hold a valid variant, because it is cleared. The locale is ignored.
HRESULT WINAPI VariantChangeTypeEx(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, LCID, USHORT wFlags,
                                   VARTYPE vt) {
    if (!pvargDest || !pvarSrc) return E_INVALIDARG;
    if ((vt & VT_BYREF) || !platform::com::IsValidVariantType(vt) || !platform::com::IsValidVariantType(pvarSrc->vt))
        return DISP_E_BADVARTYPE;
    VARIANT value;
    VariantInit(&value);
    // Resolves a reference and takes an own copy, so Convert sees a value without VT_BYREF.
    HRESULT hr = VariantCopyInd(&value, pvarSrc);
    if (FAILED(hr)) return hr;
    VARIANT result;
    VariantInit(&result);
    hr = Convert(value, wFlags, vt, result);
    // Cleared before the result is looked at, so success and failure both release the copy.
    VariantClear(&value);
    if (FAILED(hr)) {
        VariantClear(&result);
        return hr;
    }
    hr = VariantClear(pvargDest);
    if (FAILED(hr)) {
        VariantClear(&result);
        return hr;
    }
    *pvargDest = result;
    // The plain assignment passed ownership of any string, reference or array to the destination;
    // clearing `result` here would release it a second time.
    return S_OK;
}

HRESULT WINAPI VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags, VARTYPE vt) {
    return VariantChangeTypeEx(pvargDest, pvarSrc, LOCALE_USER_DEFAULT, wFlags, vt);
}

}  // extern "C"
