// The numbered properties of the device the document is formatted for (the
// format device context and the page height it allows) and of the caret.
#include "layout/Caret.h"
#include "layout/Chunks.h"
#include "layout/PageBreaks.h"
#include "layout/Units.h"
#include "model/Fonts.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int32_t kMinPageHeight = 100;
constexpr double kTwipsPerCentimetreOfPage = 5678.233438485805;

// The page height a device allows: its height in whole centimetres in
// twips of the page; 0 for a device that reports no size.
int32_t DevicePageHeightLimit(HDC dc) {
    const int centimetres = GetDeviceCaps(dc, VERTSIZE) / 10;
    return centimetres > 0 ? static_cast<int32_t>(centimetres * kTwipsPerCentimetreOfPage) : 0;
}

}  // namespace

CQLT32Ctrl::FormatMemoryDC::~FormatMemoryDC() {
    if (dc) DeleteDC(dc);
}

void TEXTCTX::SetFormatDevice(HDC dc) {
    TEXT* doc = text;
    if (!doc) return;
    const HDC previous = doc->refDC;
    HDC own = control ? control->m_formatMemoryDC.dc : nullptr;
    if (!dc) {
        // The control keeps the memory device context it makes.
        if (!control) return;
        if (!own) {
            HDC screen = GetDC(nullptr);
            own = CreateCompatibleDC(screen);
            ::ReleaseDC(nullptr, screen);
            control->m_formatMemoryDC.dc = own;
        }
        dc = own;
        if (!dc) return;
    }
    doc->refDC = dc;
    if (dc != previous && dc != own) {
        const int32_t limit = DevicePageHeightLimit(dc);
        if (limit > 0) {
            g_sharedPrinter.heightLimit = limit;
            const bool scaledRendering = doc->measureDevice != nullptr || doc->measureDeviceFlag != 0;
            if (!scaledRendering && doc->pageHeight > limit) doc->pageHeight = std::max(limit, kMinPageHeight);
        }
    }
    RecreateDeviceFonts(doc);
    SetMap(dc, 1, 1);

    // Everything is laid out again for the new device.
    PARITER it{};
    it.Init(doc, 0);
    for (TEXTPAR* par = it.Par(); par; par = it.Next()) DiscardParLayout(doc, &it);
    doc->firstDirtyTop = 0;
    doc->backgroundLayoutPar = 0;
    SetProperty(135, -1);
    RecalcPageBreaks(doc, doc->parCount > 0 ? doc->parCount - 1 : 0);
    RepaintFormatGroup();
}

int TEXTCTX::SetDeviceProperty(int32_t number, LPARAM value, int32_t* result) {
    static const int32_t kNumbers[] = {90, 127, 130};
    if (!ClaimFormatNumber(number, kNumbers, true, result)) return 0;
    if (*result) return 1;
    TEXT* doc = text;
    const auto v = static_cast<int32_t>(value);
    switch (number) {
        case 90:
            if (v < 0 || v > 100) {
                *result = 1;
                break;
            }
            doc->caret.width = v;
            if (!doc->caret.window) doc->caret.window = hwnd;
            if (doc->writeProtect <= 0)
                ShowCaretAt(doc, &doc->caret, data ? data->hOrigin : 0, doc->vScroll - GetCenteringOffset());
            break;
        case 127:
            SetFormatDevice(reinterpret_cast<HDC>(value));
            break;
        case 130:
            doc->pageHeight = std::max(v, kMinPageHeight);
            RecalcPageBreaks(doc, 0);
            break;
        default:
            break;
    }
    return 1;
}

int TEXTCTX::GetDeviceProperty(int32_t number, LPARAM out, int32_t* result) {
    static const int32_t kNumbers[] = {90, 126, 127, 130};
    if (!ClaimFormatNumber(number, kNumbers, out != 0, result)) return 0;
    if (*result) return 1;
    TEXT* doc = text;
    switch (number) {
        case 90: PutProp16(out, doc->caret.width); break;
        case 126: {
            // A device the host gave, not the control's own screen copy.
            const HDC own = control ? control->m_formatMemoryDC.dc : nullptr;
            PutProp16(out, doc->refDC && doc->refDC != own ? -1 : 0);
            break;
        }
        // The handle whole: the caller's slot holds an HDC.
        case 127: *reinterpret_cast<HDC*>(out) = doc->refDC; break;
        case 130: PutProp32(out, doc->pageHeight); break;
        default: break;
    }
    return 1;
}
