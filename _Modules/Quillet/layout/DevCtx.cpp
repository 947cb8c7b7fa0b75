// Device contexts of the paint cycle: the window's device context of a call
// context, borrowed device contexts, and the one printer device context that
// the process shares for print layout.
#include "layout/Units.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <cstring>
#include <string>

// Makes sure the call context has a device context. One already held is kept, otherwise the
// window's is fetched and set up with scale, horizontal origin and vertical offset. Returns null
// without a window or when GetDC fails.
TEXTCTX* TEXTCTX::AcquireDC() {
    if (!hwnd) return nullptr;
    if (hdc) return this;
    // Noted before anything is released, because the palette is selected only when the document
    // had no display context on entry.
    bool hadDisplayDC = text && text->screenDC;
    if (text && text->screenDC && dcKind == kDCWindow) {
        ::ReleaseDC(hwnd, text->screenDC);
        dcKind = kDCNone;
    }
    HDC dc = ::GetDC(hwnd);
    if (!dc) return nullptr;
    hdc = dc;
    if (text) text->screenDC = dc;
    dcKind = kDCWindow;
    ++obtainedDCs;
    if (text && !hadDisplayDC && text->palette) {
        SelectPalette(dc, text->palette, text->paletteBackground == 0);
        RealizePalette(dc);
    }
    int a = text ? text->editScaleNum : 1;
    int b = text ? text->editScaleDen : 1;
    SetMap(dc, b, a);
    // Only the horizontal scroll goes into the window origin; the vertical one is kept in yOffset,
    // which drawing code subtracts itself.
    SetWindowOrgEx(dc, data ? data->hOrigin : 0, 0, nullptr);
    yOffset = text ? text->vScroll : 0;
    for (int32_t& v : paintValues) v = 0;
    for (HGDIOBJ& saved : savedObjects) saved = nullptr;
    return this;
}

// A context from BeginPaint must end with EndPaint, one from GetDC with ReleaseDC. One bound
// through BindDC has kind kDCNone and stays in hdc untouched.
TEXTCTX* TEXTCTX::ReleaseDC() {
    if (dcKind != kDCNone && hdc) {
        if (dcKind == kDCPaint) {
            EndPaint(hwnd, &paint);
        } else {
            ::ReleaseDC(hwnd, hdc);
        }
        if (text && text->screenDC == hdc) text->screenDC = nullptr;
        --obtainedDCs;
    }
    if (dcKind != kDCNone) hdc = nullptr;
    dcKind = kDCNone;
    return this;
}

TEXTCTX* TEXTCTX::BindDC(HDC dc) {
    hdc = dc;
    for (HGDIOBJ& saved : savedObjects) saved = nullptr;
    dcKind = kDCNone;
    return this;
}

void TEXTCTX::InvalidateAll() {
    if (hwnd) InvalidateRect(hwnd, nullptr, FALSE);
}

// InvalidateRect with a null window would repaint every window on the desktop, so null is stopped
// here.
BOOL SafeInvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    return window ? InvalidateRect(window, rect, erase) : 0;
}

HGDIOBJ SafeSelectObject(HDC dc, HGDIOBJ object) {
    return object ? SelectObject(dc, object) : nullptr;
}

BOOL SafeDeleteObject(HGDIOBJ object) {
    return object ? DeleteObject(object) : 0;
}

// ---- the shared printer device context

namespace {

std::string TrimLeading(const std::string& s) {
    size_t i = s.find_first_not_of(' ');
    return i == std::string::npos ? std::string() : s.substr(i);
}

}  // namespace

HDC AcquireSharedPrinterDC() {
    ++g_sharedPrinter.useCount;
    if (g_sharedPrinter.dc) return g_sharedPrinter.dc;
    char device[81] = {};
    GetProfileStringA("windows", "Device", "", device, sizeof device);
    if (!device[0]) {
        // Without a default printer the whole record is reset, the use just counted included.
        g_sharedPrinter = SHAREDPRINTERDC{};
        return nullptr;
    }
    // "device name,driver,port", blanks after the commas skipped.
    std::string value(device);
    size_t c1 = value.find(',');
    size_t c2 = c1 == std::string::npos ? std::string::npos : value.find(',', c1 + 1);
    // For "Printer A, winspool, Ne00:" this gives name "Printer A", driver "winspool" and port
    // "Ne00:". Without a comma the whole string is the name.
    std::string name = value.substr(0, c1);
    std::string driver = c1 == std::string::npos ? std::string() : TrimLeading(value.substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1));
    std::string port = c2 == std::string::npos ? std::string() : TrimLeading(value.substr(c2 + 1));
    HDC dc = CreateDCA(driver.c_str(), name.c_str(), port.empty() ? nullptr : port.c_str(), nullptr);
    g_sharedPrinter.dc = dc;
    if (dc) {
        // The integer division drops part centimetres: 297 mm gives 29, and so a limit of 164668.
        int limit = static_cast<int>((GetDeviceCaps(dc, VERTSIZE) / 10) * 5678.233438485805);
        g_sharedPrinter.heightLimit = limit;
        g_sharedPrinter.heightLimitCopy = limit;
    }
    return dc;
}

// Gives back n uses at once; the context is deleted when none remain, and the count never stays
// below zero.
void ReleaseSharedPrinterDC(int n) {
    g_sharedPrinter.useCount -= n;
    if (g_sharedPrinter.useCount <= 0) {
        g_sharedPrinter.useCount = 0;
        if (g_sharedPrinter.dc) DeleteDC(g_sharedPrinter.dc);
        g_sharedPrinter.dc = nullptr;
    }
}
