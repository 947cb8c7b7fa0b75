// Measurement units: inches, in which documents keep lengths, and the
// user's unit.
#include "MeasurementUnits.h"

#include <OptionsDlg.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace {

constexpr double kCentimetresPerInch = 2.54;
constexpr double kInchesPerCentimetre = 0.39370078;

// 1 inches, 0 centimetres; refreshed by UpdateMeasurementUnits.
int s_bInches = 1;

locale_t CLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

// The C library's decimal conversion, in the C locale whatever locale the
// program runs in: leading blanks skipped, the longest number taken, 0
// when there is none.
double ParseDouble(const char* text) {
    if (text == nullptr) return 0.0;
    return CLocale() ? strtod_l(text, nullptr, CLocale()) : std::strtod(text, nullptr);
}

// "%01.*f" of the value, except that a value exactly half-way between two
// texts of that precision goes to the one away from zero (printf rounds
// such ties to even: 1.125 would show as "1.12").
CString FormatDecimals(float value, int decimals) {
    double shown = value;
    if (std::isfinite(shown)) {
        const double scale = decimals == 2 ? 100.0 : decimals == 1 ? 10.0 : 1.0;
        // A float times 100 is exact in a double, so only true ties round up.
        const double scaled = std::round(shown * scale);
        if (std::isfinite(scaled)) shown = scaled / scale;
    }
    CString text;
    text.Format("%01.*f", decimals, shown);
    return text;
}

}  // namespace

int UpdateMeasurementUnits() {
    s_bInches = COptionsDlg::GetOptions().GetMeasurements() == COptionsDlg::inches ? 1 : 0;
    return s_bInches;
}

float StringToInches(const char* text) {
    const double factor = UpdateMeasurementUnits() ? 1.0 : kInchesPerCentimetre;
    return static_cast<float>(ParseDouble(text) * factor);
}

CString InchesToString(float inches) {
    const bool bInches = UpdateMeasurementUnits() != 0;
    const float value = static_cast<float>(inches * (bInches ? 1.0 : kCentimetresPerInch));
    return FormatDecimals(value, GetDisplayDecimals(value)) + (bInches ? "\"" : "cm");
}

int GetDisplayDecimals(float value) {
    // Floats from 2^24 up hold only whole numbers.
    const double magnitude = std::fabs(static_cast<double>(value));
    if (!(magnitude < 16777216.0)) return 0;
    // Ten-thousandths nudged up by a tenth, so that a value a hair below
    // its decimal text counts as that text, then cut to thousandths.  The
    // magnitude is taken first: nudged after the sign, a negative value
    // would gain digits it does not have (-1.5 as -1.4999).
    const int64_t thousandths = static_cast<int64_t>(magnitude * 10000.0 + 0.1) / 10;
    if (thousandths % 10 != 0 || (thousandths / 10) % 10 != 0) return 2;
    if ((thousandths / 100) % 10 != 0) return 1;
    return 0;
}

float StringToFloat(const char* text) {
    UpdateMeasurementUnits();
    return static_cast<float>(ParseDouble(text));
}

CString FloatToString(float value) { return FormatDecimals(value, GetDisplayDecimals(value)); }

int StringToInt(const char* text) {
    if (text == nullptr) return 0;
    // Out of range is clamped rather than left to the conversion's mercy.
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

CString IntToString(int value) {
    CString text;
    text.Format("%d", value);
    return text;
}

float ClampFloat(float value, float minimum, float maximum) {
    if (minimum > value) return minimum;
    if (value > maximum) return maximum;
    return value;
}
