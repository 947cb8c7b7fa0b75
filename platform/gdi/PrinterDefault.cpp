// GetDefaultPrinter and SetDefaultPrinter over the catalogue's default,
// which the WIN.INI [windows] Device entry follows.
#include <platform/gdi/Printers.h>
#include <platform/text.h>
#include <winbase.h>
#include <winspool.h>

#include <cstring>

namespace platform::gdi {
namespace {

template <class Char>
BOOL GetDefault(Char* buffer, LPDWORD pcch) {
    if (!pcch) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string name = DefaultPrinterName();
    if (name.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    std::basic_string<Char> text;
    if constexpr (sizeof(Char) == 1) text = name;
    else text = AnsiToUtf16(name);
    const DWORD needed = static_cast<DWORD>(text.size() + 1);
    if (!buffer || *pcch < needed) {
        *pcch = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, text.c_str(), needed * sizeof(Char));
    *pcch = needed;
    return TRUE;
}

BOOL SetDefault(const std::string* name) {
    if (!name || name->empty()) {
        // Nothing to do while there is a default; the catalogue always has
        // "Print to PDF", and reading the default writes the Device entry.
        DefaultPrinterName();
        return TRUE;
    }
    if (!SetDefaultPrinterName(*name)) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return FALSE;
    }
    return TRUE;
}

}  // namespace
}  // namespace platform::gdi

extern "C" {

BOOL WINAPI GetDefaultPrinterA(LPSTR pszBuffer, LPDWORD pcchBuffer) {
    return platform::gdi::GetDefault<char>(pszBuffer, pcchBuffer);
}

BOOL WINAPI GetDefaultPrinterW(LPWSTR pszBuffer, LPDWORD pcchBuffer) {
    return platform::gdi::GetDefault<char16_t>(pszBuffer, pcchBuffer);
}

BOOL WINAPI SetDefaultPrinterA(LPCSTR pszPrinter) {
    std::string name = pszPrinter ? pszPrinter : "";
    return platform::gdi::SetDefault(pszPrinter ? &name : nullptr);
}

BOOL WINAPI SetDefaultPrinterW(LPCWSTR pszPrinter) {
    std::string name = pszPrinter ? platform::Utf16ToAnsi(pszPrinter) : "";
    return platform::gdi::SetDefault(pszPrinter ? &name : nullptr);
}
}
