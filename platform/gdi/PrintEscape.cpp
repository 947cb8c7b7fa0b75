// The printer escapes: the page queries (GETPHYSPAGESIZE, GETPRINTINGOFFSET,
// GETSCALINGFACTOR) and QUERYESCSUPPORT.  The old job escapes (STARTDOC,
// NEWFRAME, ...) are not implemented: Escape answers 0 for them, and the job
// functions do their work.
#include "PrintJob.h"

#include <winbase.h>
#include <wingdi.h>

#include <cstring>

using namespace platform::gdi;

namespace {

bool Supported(int escape) {
    switch (escape) {
    case QUERYESCSUPPORT:
    case GETPHYSPAGESIZE:
    case GETPRINTINGOFFSET:
    case GETSCALINGFACTOR:
        return true;
    default:
        return false;
    }
}

int WritePoint(LPVOID out, POINT value) {
    if (!out) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    std::memcpy(out, &value, sizeof value);
    return 1;
}

}  // namespace

extern "C" int WINAPI Escape(HDC hdc, int iEscape, int cjIn, LPCSTR pvIn, LPVOID pvOut) {
    auto dc = LookupDC(hdc);
    if (!dc) return SP_ERROR;
    // Only printers have escapes; other DCs implement none.
    if (!dc->IsPrinter()) return 0;
    switch (iEscape) {
    case QUERYESCSUPPORT: {
        // The input is the escape asked about: a WORD from 16-bit callers,
        // an int otherwise.
        if (!pvIn || cjIn < 2) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return SP_ERROR;
        }
        int asked = 0;
        if (cjIn >= static_cast<int>(sizeof(int))) {
            std::memcpy(&asked, pvIn, sizeof asked);
        } else {
            WORD word = 0;
            std::memcpy(&word, pvIn, sizeof word);
            asked = word;
        }
        return Supported(asked) ? 1 : 0;
    }
    case GETPHYSPAGESIZE:
    case GETPRINTINGOFFSET: {
        std::optional<PrinterPage> page = PageOf(*dc);
        if (!page) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return SP_ERROR;
        }
        return WritePoint(pvOut, iEscape == GETPHYSPAGESIZE ? page->physicalSize : page->printingOffset);
    }
    case GETSCALINGFACTOR:
        // The device does not scale: the exponents are 0.
        return WritePoint(pvOut, POINT{0, 0});
    default:
        return 0;
    }
}
