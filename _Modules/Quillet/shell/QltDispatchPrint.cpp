// Drawing pages of the document into a caller's device context at a scale
// (ScaledFormatRange) and the format device context with its scale.
#include "shell/Controls.h"

#include "layout/Printing.h"
#include "model/Text.h"

#include <afxwin.h>
#include <platform/handle32.h>

namespace {

// Restores the control's event mask when the drawing ends.
struct CEventMaskRestore {
    int32_t& mask;
    int32_t saved;
    ~CEventMaskRestore() { mask = saved; }
};

}  // namespace

bool CQLT32Ctrl::IsDeviceContext(HDC dc) {
    switch (GetObjectType(dc)) {
        case OBJ_DC:
        case OBJ_MEMDC:
        case OBJ_METADC:
        case OBJ_ENHMETADC: return true;
        default: return false;
    }
}

// A handle that names no live device context leaves scale and device as
// they are.
void CQLT32Ctrl::SetScaledFormatDC(LONG hDC, LONG lScaleX, LONG lScaleY) {
    if (hDC && !IsDeviceContext(platform::HandleFromNumber<HDC>(hDC))) return;
    TEXT* doc = EnsureControlDocument(this);
    // The format scale is kept in the print job's order: vertical, then
    // horizontal.
    if (doc->printScaleNum != lScaleY || doc->printScaleDen != lScaleX) {
        doc->printScaleNum = lScaleY;
        doc->printScaleDen = lScaleX;
    }
    if (platform::HandleNumber(doc->refDC) != hDC) SetFormatDC(hDC);
}

// pFormatRange: the number of the lent drawing request; a number that names
// none draws nothing.
LONG CQLT32Ctrl::ScaledFormatRange(LONG pFormatRange, LONG lScaleX, LONG lScaleY, short nPageFrom,
                                   short nPageTo, BOOL bDisplay, LONG) {
    auto* range = platform::Handle32Lent<_formatrangeEx>(pFormatRange);
    TEXT* doc = EnsureControlDocument(this);
    if (!range || doc->printJob) return 0;
    CEventMaskRestore restore{m_eventMask, m_eventMask};
    m_eventMask = 0;
    doc->measureDeviceFlag = bDisplay;

    const HDC formatBefore = doc->refDC;
    const int32_t scaleXBefore = doc->printScaleDen, scaleYBefore = doc->printScaleNum;
    const bool switched = range->hdcTarget != formatBefore || lScaleX != scaleXBefore || lScaleY != scaleYBefore;

    doc->measureDevice = range->pDC;
    const HDC draw = AfxGetSafeHdc(range->pDC);
    if (draw) {
        SIZE window{}, viewport{};
        GetWindowExtEx(draw, &window);
        GetViewportExtEx(draw, &viewport);
        SetTextAlign(draw, TA_LEFT);
    }
    if (QLT_PRINT_START(this, nullptr, draw, lScaleY, lScaleX) == kPrintDone) {
        if (switched) SetScaledFormatDC(platform::HandleNumber(range->hdcTarget), lScaleX, lScaleY);
        const RECT& rc = range->rc;
        int32_t y = rc.top - EnsureControlDocument(this)->headerHeight;
        PrintPageRange(this, &y, rc.top, rc.top - range->rcPage.top, rc.bottom - rc.top, rc.left,
                       rc.right - rc.left, nPageFrom, nPageTo, 0);
    }
    QLT_PRINT_FINISH(this);
    doc = EnsureControlDocument(this);
    doc->measureDeviceFlag = 0;
    doc->measureDevice = nullptr;
    if (switched) SetScaledFormatDC(platform::HandleNumber(formatBefore), scaleXBefore, scaleYBefore);
    return 0;
}
