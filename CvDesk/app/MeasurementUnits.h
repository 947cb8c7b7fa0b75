// Lengths between inches, in which documents keep them, and the unit the
// user chose in the options (inches or centimetres), for the dialogs that
// show and read lengths.  Numbers are read and written in the C locale.
#pragma once
#include <afx.h>

// 1 when the user measures in inches, 0 for centimetres; taken afresh
// from the options at the start of every conversion.
int UpdateMeasurementUnits();

// The number at the start of the text, in the user's unit, as inches.
float StringToInches(const char* text);
// The inches in the user's unit, with the inch mark or "cm" after it.
CString InchesToString(float inches);
// The decimals a length needs to show its hundredths and thousandths: 2
// when either is not zero, else 1 when the tenths are not, else 0.
int GetDisplayDecimals(float value);

float StringToFloat(const char* text);
// At GetDisplayDecimals(value) decimals, halves rounded away from zero.
CString FloatToString(float value);
int StringToInt(const char* text);
CString IntToString(int value);

// The minimum when it is above the value, else the maximum when the value
// is above it, else the value.
float ClampFloat(float value, float minimum, float maximum);
