// DDX_Text: members to and from the text of a control, numbers in the C
// locale, and the prompts the DDX_/DDV_ routines report failures with.
#include "DataExchangePrompt.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform::mfc::ddx {

CString PromptText(UINT nIDPrompt, const char* fallback, std::initializer_list<const char*> args) {
    char buffer[512];
    const int n = AfxLoadString(nIDPrompt, buffer, sizeof buffer);
    CString format = n > 0 ? CString(buffer) : CString(fallback);
    if (args.size() == 0) return format;
    std::vector<LPCSTR> list(args.begin(), args.end());
    CString text;
    AfxFormatStrings(text, format, list.data(), static_cast<int>(list.size()));
    return text;
}

void FailWith(CDataExchange* pDX, UINT nIDPrompt, const char* fallback, std::initializer_list<const char*> args) {
    const CString text = PromptText(nIDPrompt, fallback, args);
    AfxMessageBox(text, MB_ICONEXCLAMATION, nIDPrompt);
    pDX->Fail();
    // Fail returns only when loading, which the callers never fail on.
    AfxThrowUserException();
}

std::string FormatReal(double value, int digits) {
    char buf[64];
    // to_chars is independent of the process locale.
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
    return std::string(buf, r.ptr);
}

}  // namespace platform::mfc::ddx

using namespace platform::mfc::ddx;

namespace {

std::string_view Trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// A whole integer (sign, digits, spaces around); nullopt for anything else
// and for numbers beyond 64 bits.
std::optional<std::int64_t> ParseInteger(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    std::uint64_t magnitude = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), magnitude, 10);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    const auto v = static_cast<std::int64_t>(magnitude);
    return negative ? -v : v;
}

// A real number in the C locale's form; nullopt for anything else and for
// values beyond a double.
std::optional<double> ParseReal(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

CString ControlText(HWND hWnd) {
    CString text;
    const int nLen = ::GetWindowTextLengthA(hWnd);
    const int n = ::GetWindowTextA(hWnd, text.GetBuffer(nLen + 1), nLen + 1);
    text.ReleaseBuffer(n);
    return text;
}

// Sets the text only when it changes, so that the control does not
// repaint or notify for nothing.
void SetControlText(HWND hWnd, LPCSTR text) {
    if (ControlText(hWnd).Compare(text) != 0) ::SetWindowTextA(hWnd, text);
}

// The integer of the control; failing with the prompt given when the text
// is no integer or is outside [minVal, maxVal].
std::int64_t SavedInteger(CDataExchange* pDX, HWND hWnd, std::int64_t minVal, std::int64_t maxVal, UINT nIDPrompt,
                          const char* fallback) {
    const CString text = ControlText(hWnd);
    auto v = ParseInteger(std::string_view(text, static_cast<size_t>(text.GetLength())));
    if (!v || *v < minVal || *v > maxVal) FailWith(pDX, nIDPrompt, fallback);
    return *v;
}

constexpr const char* kParseInt = "Please enter an integer.";
constexpr const char* kParseUInt = "Please enter a positive integer.";
constexpr const char* kParseByte = "Please enter an integer between 0 and 255.";
constexpr const char* kParseReal = "Please enter a number.";

}  // namespace

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ControlText(hWnd);
    else
        SetControlText(hWnd, value);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(SavedInteger(pDX, hWnd, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max(), AFX_IDP_PARSE_INT, kParseInt));
    else
        SetControlText(hWnd, std::to_string(value).c_str());
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, short& value) {
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<short>(SavedInteger(pDX, hWnd, std::numeric_limits<short>::min(),
                                                std::numeric_limits<short>::max(), AFX_IDP_PARSE_INT, kParseInt));
    else
        SetControlText(hWnd, std::to_string(value).c_str());
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<UINT>(
            SavedInteger(pDX, hWnd, 0, std::numeric_limits<UINT>::max(), AFX_IDP_PARSE_UINT, kParseUInt));
    else
        SetControlText(hWnd, std::to_string(value).c_str());
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) {
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<BYTE>(SavedInteger(pDX, hWnd, 0, 255, AFX_IDP_PARSE_BYTE, kParseByte));
    else
        SetControlText(hWnd, std::to_string(static_cast<unsigned>(value)).c_str());
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        const CString text = ControlText(hWnd);
        auto v = ParseReal(std::string_view(text, static_cast<size_t>(text.GetLength())));
        if (!v) FailWith(pDX, AFX_IDP_PARSE_REAL, kParseReal);
        value = *v;
    } else {
        SetControlText(hWnd, FormatReal(value, DBL_DIG).c_str());
    }
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, float& value) {
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        const CString text = ControlText(hWnd);
        auto v = ParseReal(std::string_view(text, static_cast<size_t>(text.GetLength())));
        if (!v || std::fabs(*v) > FLT_MAX) FailWith(pDX, AFX_IDP_PARSE_REAL, kParseReal);
        value = static_cast<float>(*v);
    } else {
        SetControlText(hWnd, FormatReal(value, FLT_DIG).c_str());
    }
}
