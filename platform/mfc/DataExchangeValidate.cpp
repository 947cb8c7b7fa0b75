// The DDV_ routines: the range of a number and the length of a text just
// saved by the DDX_ routine of the same control.
#include "DataExchangePrompt.h"

#include <cfloat>
#include <string>

using namespace platform::mfc::ddx;

namespace {

// Checks a value just saved against its limits and, when it lies outside, ends the exchange
// through FailWith with the limits put into the prompt. The integer and real routines hand over to
// one shared check each, which does nothing while loading. DDV_MaxChars also acts on loading,
// through the last control prepared, so its call must come right after the DDX_ call of that
// control.
constexpr const char* kIntRange = "Please enter an integer between %1 and %2.";
constexpr const char* kRealRange = "Please enter a number between %1 and %2.";
constexpr const char* kStringSize = "Please enter no more than %1 characters.";

// Saving only: a member loaded out of its range is the program's business,
// not the user's.
template <typename T>
void CheckIntegerRange(CDataExchange* pDX, T value, T minVal, T maxVal) {
    // Both limits are allowed values: with 1 and 10, both 1 and 10 pass and 11 fails.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
    const std::string lo = std::to_string(minVal), hi = std::to_string(maxVal);
    FailWith(pDX, AFX_IDP_PARSE_INT_RANGE, kIntRange, {lo.c_str(), hi.c_str()});
}

void CheckRealRange(CDataExchange* pDX, double value, double minVal, double maxVal, int digits) {
    // A NaN fails both comparisons and is therefore rejected.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
    const std::string lo = FormatReal(minVal, digits), hi = FormatReal(maxVal, digits);
    FailWith(pDX, AFX_IDP_PARSE_REAL_RANGE, kRealRange, {lo.c_str(), hi.c_str()});
}

}  // namespace

void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    if (!pDX->m_bSaveAndValidate) {
        // The edit control itself refuses longer text.
        if (pDX->m_bEditLastControl && pDX->m_idLastControl != 0)
            pDX->m_pDlgWnd->SendDlgItemMessage(static_cast<int>(pDX->m_idLastControl), EM_LIMITTEXT,
                                               static_cast<WPARAM>(nChars), 0);
        return;
    }
    // Still needed after EM_LIMITTEXT, which restrains typing but not text the program sets. With
    // a limit of 8, 8 characters pass and 9 fail.
    if (value.GetLength() <= nChars) return;
    const std::string n = std::to_string(nChars);
    FailWith(pDX, AFX_IDP_PARSE_STRING_SIZE, kStringSize, {n.c_str()});
}

void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    CheckIntegerRange(pDX, value, minVal, maxVal);
}
void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
    // Compared as unsigned, so limits above 2147483647 work.
    CheckIntegerRange(pDX, value, minVal, maxVal);
}
void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, LONG value, LONG minVal, LONG maxVal) {
    CheckIntegerRange(pDX, value, minVal, maxVal);
}
void AFXAPI DDV_MinMaxDWord(CDataExchange* pDX, DWORD const& value, DWORD minVal, DWORD maxVal) {
    CheckIntegerRange(pDX, value, minVal, maxVal);
}
void AFXAPI DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal) {
    CheckIntegerRange<unsigned>(pDX, value, minVal, maxVal);
}
void AFXAPI DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal) {
    // Widening to int keeps the sign, so -5 is compared and shown as -5.
    CheckIntegerRange<int>(pDX, value, minVal, maxVal);
}
void AFXAPI DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal) {
    // Widening to double is exact, but 0.1f becomes 0.10000000149, so FLT_DIG keeps the digits to
    // those a float can hold.
    CheckRealRange(pDX, value, minVal, maxVal, FLT_DIG);
}
void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal) {
    CheckRealRange(pDX, value, minVal, maxVal, DBL_DIG);
}
