#include "ValidDlg.h"

#include <afxwin.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <string>

namespace {

constexpr int kMaxFieldText = 64;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

int CValidDlg::SimpleFloatParse(LPCSTR lpszText, double& value) {
    if (lpszText == nullptr) return 0;
    const char* p = lpszText;
    while (IsBlank(*p)) ++p;
    const char* begin = p;
    if (*p == '+' || *p == '-') ++p;
    int digits = 0;
    while (*p >= '0' && *p <= '9') ++p, ++digits;
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9') ++p, ++digits;
    }
    if (digits == 0) return 0;
    const char* end = p;
    while (IsBlank(*p)) ++p;
    if (*p != '\0') return 0;
    // from_chars reads no leading '+' and is independent of the locale.
    const char* number = *begin == '+' ? begin + 1 : begin;
    double parsed = 0;
    const auto result = std::from_chars(number, end, parsed, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != end) return 0;
    value = parsed;
    return 1;
}

void CValidDlg::SmartSetWindowText(CWnd* pWnd, LPCSTR lpszText) {
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr) return;
    const char* text = lpszText != nullptr ? lpszText : "";
    const size_t length = std::strlen(text);
    if (length <= static_cast<size_t>(kMaxFieldText)) {
        char current[kMaxFieldText + 2] = {};
        const int got = ::GetWindowTextA(pWnd->GetSafeHwnd(), current, sizeof current);
        if (static_cast<size_t>(got) == length && std::strcmp(current, text) == 0) return;
    }
    pWnd->SetWindowText(text);
}

CString CValidDlg::UnitOfFormat(LPCSTR lpszFormat) {
    CString unit;
    if (lpszFormat == nullptr) return unit;
    const char* p = std::strchr(lpszFormat, '%');
    if (p == nullptr) return unit;
    ++p;
    while (*p != '\0' && std::strchr("-+ #0123456789.lL", *p) != nullptr) ++p;
    if (*p != '\0') ++p;  // the conversion
    for (; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == '%') ++p;
        unit += *p;
    }
    return unit;
}

void CValidDlg::DDX_TextFloatFormat(CDataExchange* pDX, int nIDC, int nTwipsPerUnit, int& value, double dMin,
                                    double dMax, LPCSTR lpszFormat) {
    HWND hCtl = pDX->PrepareEditCtrl(nIDC);
    DDX_TextFloatFormat(pDX, CWnd::FromHandle(hCtl), nTwipsPerUnit, value, dMin, dMax, lpszFormat);
}

void CValidDlg::DDX_TextFloatFormat(CDataExchange* pDX, CWnd* pWnd, int nTwipsPerUnit, int& value, double dMin,
                                    double dMax, LPCSTR lpszFormat) {
    if (pWnd == nullptr || nTwipsPerUnit <= 0) return;
    if (!pDX->m_bSaveAndValidate) {
        CString text;
        text.Format(lpszFormat, static_cast<double>(value) / nTwipsPerUnit);
        SmartSetWindowText(pWnd, text);
        return;
    }
    pDX->PrepareEditCtrl(pWnd->GetDlgCtrlID());

    // The whole field: the number, and the unit the field shows after it.
    char buffer[kMaxFieldText + 1] = {};
    ::GetWindowTextA(pWnd->GetSafeHwnd(), buffer, sizeof buffer);
    std::string text = buffer;
    while (!text.empty() && IsBlank(text.back())) text.pop_back();
    const CString unit = UnitOfFormat(lpszFormat);
    const size_t unitLength = static_cast<size_t>(unit.GetLength());
    if (unitLength != 0 && text.size() >= unitLength &&
        _stricmp(text.c_str() + text.size() - unitLength, unit) == 0)
        text.resize(text.size() - unitLength);

    double number = 0;
    if (!SimpleFloatParse(text.c_str(), number)) {
        AfxMessageBox(AFX_IDP_PARSE_REAL, MB_ICONEXCLAMATION);
        pDX->Fail();
        return;
    }
    // Whole twips are counted in an int: no more units than that holds.
    dMax = std::min(dMax, static_cast<double>(INT_MAX) / nTwipsPerUnit);
    DDV_MinMaxDouble(pDX, number, dMin, dMax);
    const double twips = static_cast<double>(nTwipsPerUnit) * number;
    value = twips >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(twips);
}
