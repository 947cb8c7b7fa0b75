// Inch and centimetre conversion.
#include "UnitConversion.h"

#include <cmath>
#include <cstdlib>

int CUnitConversion::m_bUseInches = 1;

BOOL CUnitConversion::UsingInches() { return m_bUseInches; }
void CUnitConversion::UseInches() { m_bUseInches = 1; }
void CUnitConversion::UseCentimeters() { m_bUseInches = 0; }

float CUnitConversion::StringToInch(const CString& text) {
    // The unit is always the current mode's; a suffix ends the number.
    return StringToFloat(text) * (m_bUseInches ? 1.0f : kInchesPerCentimeter);
}

CString CUnitConversion::InchToString(float inches) {
    CString text = FloatToString(inches * (m_bUseInches ? 1.0f : kCentimetersPerInch));
    text += m_bUseInches ? "\"" : "cm";
    return text;
}

float CUnitConversion::StringToFloat(const CString& text) {
    return static_cast<float>(std::atof(static_cast<LPCSTR>(text)));
}

CString CUnitConversion::FloatToString(float value) {
    // Thousandths of the value decide: a non-zero second or third decimal
    // gives two decimals, a non-zero first one, none otherwise.
    // Values too large to hold decimals in a float print without any.
    const double scaled = static_cast<double>(value) * 10000.0 + 0.1;
    long long a = std::isfinite(scaled) && std::fabs(scaled) < 1e15 ? static_cast<long long>(scaled) : 0;
    a /= 10;
    if (a < 0) a = -a;
    int decimals = 0;
    if (a % 10 != 0) {
        decimals = 2;
    } else if ((a /= 10) % 10 != 0) {
        decimals = 2;
    } else if ((a /= 10) % 10 != 0) {
        decimals = 1;
    }
    CString text;
    text.Format("%01.*f", decimals, static_cast<double>(value));
    return text;
}

int CUnitConversion::StringToInt(const CString& text) { return std::atoi(static_cast<LPCSTR>(text)); }

CString CUnitConversion::IntToString(int value) {
    CString text;
    text.Format("%d", value);
    return text;
}

float CUnitConversion::ClampTo(float value, float minimum, float maximum) {
    if (minimum > value) return minimum;
    if (maximum < value) return maximum;
    return value;
}
