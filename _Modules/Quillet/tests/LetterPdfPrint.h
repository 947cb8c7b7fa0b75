// Test and benchmark support: a control's document printed into the PDF
// kit's Letter pages at a resume's margins, one print job on each page's
// device context.
#pragma once

#include "layout/Printing.h"
#include "layout/Units.h"

#include <platform/kits/pdc.h>

#include <windows.h>

#include <cstdint>
#include <vector>

class CQLT32Ctrl;

constexpr int32_t kLetterWidth = 12240, kLetterHeight = 15840;
constexpr int32_t kLetterMarginX = 1440, kLetterMarginY = 1080;
constexpr int32_t kLetterTextWidth = kLetterWidth - 2 * kLetterMarginX;
constexpr int32_t kLetterTextHeight = kLetterHeight - 2 * kLetterMarginY;

// Pages 0 .. pages - 1 of the document as the pages of a new PDF at path
// (one there is replaced); each page's y one past what it painted goes to
// endY when given.  False when the kit or a print call fails.
inline bool PrintLetterPdf(CQLT32Ctrl* control, const char* path, int32_t pages, std::vector<int32_t>* endY = nullptr) {
    HPDCDOC pdf = PdcStartDoc(path, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, PDC_OVERWRITE);
    if (!pdf) return false;
    bool ok = true;
    for (int32_t n = 0; n < pages && ok; ++n) {
        HDC page = PdcStartPage(pdf, kLetterWidth, kLetterHeight);
        if (!page) {
            ok = false;
            break;
        }
        SetMap(page, 1, 1);
        int32_t y = kLetterMarginY;
        ok = QLT_PRINT_START(control, nullptr, page, 1, 1) == kPrintDone &&
             PrintPageRange(control, &y, kLetterMarginY, kLetterMarginY, kLetterTextHeight, kLetterMarginX,
                            kLetterTextWidth, n, n, 0) == kPrintDone;
        QLT_PRINT_FINISH(control);
        if (endY) endY->push_back(y);
        ok = PdcEndPage(pdf) && ok;
    }
    return PdcEndDoc(pdf) && ok;
}
