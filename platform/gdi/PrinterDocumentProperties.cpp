// DocumentProperties: a printer's DEVMODE, its size, and merging a caller's
// settings into it; DM_UPDATE makes the result the printer's default
// settings (which tells the top-level windows, WM_DEVMODECHANGE).  There is
// no printer user interface, so DM_IN_PROMPT is treated as if no prompt had
// been asked for.
#include "PrinterHandles.h"

#include <platform/text.h>
#include <winbase.h>
#include <winspool.h>

#include <cstring>

namespace platform::gdi {
namespace {

constexpr LONG kIdOk = 1;  // IDOK, the answer of a property sheet closed with OK

// The handle's printer, or the named one when the handle is NULL.
std::shared_ptr<OpenPrinterState> StateFor(HANDLE hPrinter, const std::string* deviceName) {
    if (hPrinter) return LookupPrinterHandle(hPrinter);
    if (!deviceName) return nullptr;
    auto printer = FindPrinter(*deviceName);
    if (!printer) return nullptr;
    auto state = std::make_shared<OpenPrinterState>();
    state->printer = std::move(*printer);
    state->devMode = DefaultDevMode(state->printer);
    return state;
}

// DM_UPDATE: the settings become the printer's defaults.  False (with the
// error set) when they cannot be kept.
bool UpdateDefaults(const OpenPrinterState& state, const DEVMODEA& dm, DWORD fMode) {
    if (!(fMode & DM_UPDATE)) return true;
    if (StorePrinterDefaults(state.printer, dm)) return true;
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;

extern "C" {

LONG WINAPI DocumentPropertiesA(HWND, HANDLE hPrinter, LPSTR pDeviceName, PDEVMODEA pDevModeOutput,
                                PDEVMODEA pDevModeInput, DWORD fMode) {
    std::string name = pDeviceName ? pDeviceName : "";
    auto state = StateFor(hPrinter, pDeviceName ? &name : nullptr);
    if (!state) {
        SetLastError(hPrinter ? ERROR_INVALID_HANDLE : ERROR_INVALID_PRINTER_NAME);
        return -1;
    }
    if (fMode == 0) return sizeof(DEVMODEA);
    DEVMODEA dm = state->devMode;
    if ((fMode & DM_IN_BUFFER) && pDevModeInput &&
        !MergeDevMode(state->printer, dm, *pDevModeInput, pDevModeInput->dmSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (fMode & DM_OUT_BUFFER) {
        if (!pDevModeOutput) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return -1;
        }
        std::memcpy(static_cast<void*>(pDevModeOutput), &dm, sizeof dm);
    }
    if (!UpdateDefaults(*state, dm, fMode)) return -1;
    return kIdOk;
}

LONG WINAPI DocumentPropertiesW(HWND, HANDLE hPrinter, LPWSTR pDeviceName, PDEVMODEW pDevModeOutput,
                                PDEVMODEW pDevModeInput, DWORD fMode) {
    std::string name = pDeviceName ? platform::Utf16ToAnsi(pDeviceName) : "";
    auto state = StateFor(hPrinter, pDeviceName ? &name : nullptr);
    if (!state) {
        SetLastError(hPrinter ? ERROR_INVALID_HANDLE : ERROR_INVALID_PRINTER_NAME);
        return -1;
    }
    if (fMode == 0) return sizeof(DEVMODEW);
    DEVMODEA dm = state->devMode;
    if ((fMode & DM_IN_BUFFER) && pDevModeInput) {
        DEVMODEW wide{};
        const std::size_t size = pDevModeInput->dmSize;
        std::memcpy(static_cast<void*>(&wide), pDevModeInput, std::min<std::size_t>(size, sizeof wide));
        DEVMODEA ansi = DevModeToAnsi(wide);
        ansi.dmSize = static_cast<WORD>(AnsiDevModeSize(size));
        if (!MergeDevMode(state->printer, dm, ansi, ansi.dmSize)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return -1;
        }
    }
    if (fMode & DM_OUT_BUFFER) {
        if (!pDevModeOutput) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return -1;
        }
        const DEVMODEW wide = DevModeToWide(dm);
        std::memcpy(static_cast<void*>(pDevModeOutput), &wide, sizeof wide);
    }
    if (!UpdateDefaults(*state, dm, fMode)) return -1;
    return kIdOk;
}
}
