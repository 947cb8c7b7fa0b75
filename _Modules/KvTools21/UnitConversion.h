// CUnitConversion: lengths in inches shown and read in the unit the user
// chose, inches or centimetres, with their display suffix.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CUnitConversion {
public:
    static BOOL UsingInches();
    static void UseInches();
    static void UseCentimeters();

    // The number at the start of the text, in the current unit, as inches.
    static float StringToInch(const CString& text);
    // The length in the current unit with its suffix: 1.5" or 3.81cm.
    static CString InchToString(float inches);
    static float StringToFloat(const CString& text);
    // With as few decimals (0, 1 or 2) as the value's first three need.
    static CString FloatToString(float value);
    static int StringToInt(const CString& text);
    static CString IntToString(int value);
    static float ClampTo(float value, float minimum, float maximum);

    static constexpr float kCentimetersPerInch = 2.54f;
    static constexpr float kInchesPerCentimeter = 0.39370078f;

protected:
    CUnitConversion() = default;
    CUnitConversion(const CUnitConversion&) = default;

    static int m_bUseInches;
};
