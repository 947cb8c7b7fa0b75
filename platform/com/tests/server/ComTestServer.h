// What the tests know of their in-process server: its class, ProgIDs and
// the dispatch identifiers of the calculator object it serves.
#pragma once
#include <guiddef.h>

// {5B7F2A10-3C4D-4E8F-9A1B-2C3D4E5F6071}
inline constexpr CLSID CLSID_TestCalculator = {0x5B7F2A10, 0x3C4D, 0x4E8F,
                                               {0x9A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0x60, 0x71}};
inline constexpr char kTestCalculatorProgId[] = "CvDeskTest.Calculator.1";
inline constexpr char kTestCalculatorIndependentProgId[] = "CvDeskTest.Calculator";

// Add(a, b) -> a + b as VT_I4.
inline constexpr long kDispidAdd = 1;
// Name: a VT_BSTR property, "Calculator" until put.
inline constexpr long kDispidName = 2;
// Increment(ByRef n) -> the new n; n is VT_BYREF|VT_I4 or VT_BYREF|VT_VARIANT.
inline constexpr long kDispidIncrement = 3;
// Divide(a, b) -> a / b as VT_R8; b = 0 raises DISP_E_EXCEPTION with
// EXCEPINFO (scode DISP_E_DIVBYZERO).
inline constexpr long kDispidDivide = 4;
// Append(ByRef text As String, suffix): text gets suffix at its end.
inline constexpr long kDispidAppend = 5;
