// OpenPrinter, GetPrinter and ClosePrinter over the layer's own handle table.
#include "PrinterHandles.h"
#include "PrinterInfoLayout.h"

#include <platform/HandleMap.h>
#include <winbase.h>

#include <algorithm>
#include <cstring>

namespace platform::gdi {
namespace {

HandleMap<OpenPrinterState, 0x00700000>& Handles() {
    static HandleMap<OpenPrinterState, 0x00700000> handles;
    return handles;
}

template <class Char, class Defaults>
BOOL Open(const Char* name, LPHANDLE phPrinter, Defaults* defaults) {
    if (!phPrinter) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *phPrinter = nullptr;
    std::string ansi;
    if (name) {
        if constexpr (sizeof(Char) == 1) ansi = name;
        else ansi = Utf16ToAnsi(name);
    }
    auto printer = ansi.empty() ? std::nullopt : FindPrinter(ansi);
    if (!printer) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return FALSE;
    }
    auto state = std::make_shared<OpenPrinterState>();
    state->printer = std::move(*printer);
    state->devMode = DefaultDevMode(state->printer);
    if (defaults && defaults->pDevMode) {
        if constexpr (sizeof(Char) == 1) {
            MergeDevMode(state->printer, state->devMode, *defaults->pDevMode, defaults->pDevMode->dmSize);
        } else {
            DEVMODEW wide{};
            std::memcpy(static_cast<void*>(&wide), defaults->pDevMode,
                        std::min<std::size_t>(defaults->pDevMode->dmSize, sizeof wide));
            MergeDevMode(state->printer, state->devMode, DevModeToAnsi(wide), AnsiDevModeSize(defaults->pDevMode->dmSize));
        }
    }
    *phPrinter = InsertPrinterHandle(std::move(state));
    return TRUE;
}

template <class Char>
BOOL Get(HANDLE hPrinter, DWORD level, LPBYTE buffer, DWORD cbBuf, LPDWORD pcbNeeded) {
    auto state = LookupPrinterHandle(hPrinter);
    if (!state) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!IsValidPrinterInfoLevel(level)) {
        SetLastError(ERROR_INVALID_LEVEL);
        return FALSE;
    }
    if (!pcbNeeded) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<PrinterInfoSource> sources{{&state->printer, state->devMode,
                                            DefaultPrinterName() == state->printer.name}};
    const std::size_t needed = LayPrinterInfo<Char>(level, sources, nullptr);
    *pcbNeeded = static_cast<DWORD>(needed);
    if (!buffer || cbBuf < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    LayPrinterInfo<Char>(level, sources, buffer);
    return TRUE;
}

}  // namespace

void* InsertPrinterHandle(std::shared_ptr<OpenPrinterState> state) { return Handles().Insert(std::move(state)); }
std::shared_ptr<OpenPrinterState> LookupPrinterHandle(const void* handle) { return Handles().Lookup(handle); }
std::shared_ptr<OpenPrinterState> RemovePrinterHandle(const void* handle) { return Handles().Remove(handle); }

}  // namespace platform::gdi

using namespace platform::gdi;

extern "C" {

BOOL WINAPI OpenPrinterA(LPSTR pPrinterName, LPHANDLE phPrinter, LPPRINTER_DEFAULTSA pDefault) {
    return Open<char>(pPrinterName, phPrinter, pDefault);
}

BOOL WINAPI OpenPrinterW(LPWSTR pPrinterName, LPHANDLE phPrinter, LPPRINTER_DEFAULTSW pDefault) {
    return Open<char16_t>(pPrinterName, phPrinter, pDefault);
}

BOOL WINAPI ClosePrinter(HANDLE hPrinter) {
    if (!RemovePrinterHandle(hPrinter)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI GetPrinterA(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf, LPDWORD pcbNeeded) {
    return Get<char>(hPrinter, Level, pPrinter, cbBuf, pcbNeeded);
}

BOOL WINAPI GetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf, LPDWORD pcbNeeded) {
    return Get<char16_t>(hPrinter, Level, pPrinter, cbBuf, pcbNeeded);
}
}
