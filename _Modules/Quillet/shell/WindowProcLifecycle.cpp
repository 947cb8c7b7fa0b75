// The engine state of a control window: what window creation gives the
// document, the document reset that initialisation and ClearAll run, what
// window destruction releases, and the focus messages.
#include "layout/Caret.h"
#include "layout/TextOut.h"
#include "layout/Units.h"
#include "model/Fonts.h"
#include "model/HeadFoot.h"
#include "model/Notify.h"
#include "model/Paragraph.h"
#include "model/Text.h"
#include "model/Undo.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kDefaultDocWidth = 11520;
constexpr int32_t kCaretWidthTwips = 15;
constexpr int32_t kDefaultBulletIndent = 360;
constexpr int32_t kColourControlMode = 2;
constexpr int16_t kDefaultOleCode = 64;

// The staging paragraph's tab array, emptied.
void ClearStagingTabs(TEXTPAR* staging) {
    if (!staging) return;
    DADestruct__(&staging->tabs);
    staging->ResetTabs();
}

void HideScrollBars(HWND window, CONTROLDATA* data) {
    if (window) {
        ShowScrollBar(window, SB_VERT, FALSE);
        ShowScrollBar(window, SB_HORZ, FALSE);
    }
    data->vBarShown = 0;
    data->hBarShown = 0;
}

}  // namespace

void TEXTCTX::ResetDocument(int createDefaultFont) {
    TEXT* doc = text;
    if (!doc || !control || !data) return;
    // Counters and flags of the document and its window.
    doc->streamBusy = 0;
    doc->typingCount = 0;
    doc->changeFlags = 0;
    doc->redrawSuppressed = 0;
    doc->dragArmed = 0;
    doc->pendingRepaintPar = -1;
    control->m_eraseCount = 0;
    control->m_resized = 0;
    CloseUndoGroups();
    doc->undo.Clear();
    if (doc->headFoot) doc->headFoot->Delete(1);
    doc->headFoot = new HEADFOOTTEXT();
    doc->editScaleNum = 3;
    doc->editScaleDen = 4;
    control->SetModifiedFlag(FALSE);
    if (data->docWidth <= 0) data->docWidth = kDefaultDocWidth;
    // The staging paragraph's values: a left indent of 15 is the text's own
    // offset, so the paragraph made below has no indents either.
    data->dpAlign = 0;
    data->dpLeftIndent = kTextXOffset;
    data->dpRightIndent = 0;
    data->dpTopIndent = 0;
    data->dpTabStep = 0;
    data->dpBottomIndent = 0;
    data->dpLineSpacing = 0;
    data->dpFirstIndent = 0;
    data->formatPaste = -1;
    // Whatever the document held goes before it starts again.
    FreeText(doc);
    TEXT::Init(doc, data->docWidth, 70);
    doc->vScroll = 0;
    doc->hScroll = 0;
    data->vPosition = 0;
    data->hOrigin = 0;
    ClearStagingTabs(data->staging);
    doc->cursor = doc->selStart = doc->selEnd = TEXTPOS{0, 0, nullptr};
    doc->anchor = TEXTPOS{};
    doc->firstDirtyTop = doc->backgroundLayoutPar = kNoParagraph;
    doc->window = hwnd;
    doc->control = control;
    SysFreeString(data->dpText);
    data->dpText = SysAllocString(u"");
    doc->fontTable = &g_fontTable;
    doc->fontSizeDisplayLimit = 14;
    if (createDefaultFont) CreateDefaultFontRecord(doc);
    doc->cachedFontIndex = 0;
    doc->newColour = doc->newHTag = doc->newNTag = 0;
    AcquireDC();
    SplitParagraph(0, 0);
    data->lastDPAdd = 0;
    control->m_DPAdd = 0;
    doc->backColour = 0;
}

void TEXTCTX::OnCreateWindow() {
    TEXT* doc = text;
    if (!doc) return;
    if (!doc->colourTable) doc->colourTable = static_cast<COLORREF*>(std::malloc(sizeof kFixedColourTable));
    if (doc->colourTable) std::memcpy(doc->colourTable, kFixedColourTable, sizeof kFixedColourTable);
    doc->tagReadSelect = 1;
    doc->limitFontColors = 1;
    doc->palette = g_controlPalette;
    control->StagingParagraph();
    if (doc->headFoot) {
        doc->headFoot->Delete(1);
        doc->headFoot = nullptr;
    }
    doc->window = hwnd;
    doc->control = control;
    if (!doc->lastNotified) doc->lastNotified = AllocNotifyRecord();
    doc->bulletIndent = kDefaultBulletIndent;
    control->m_selFType = 4;
    doc->colourControl = kColourControlMode;
    data->externalDataType = 0;
    data->hiddenFont = 0;
    data->showHidden = 1;
    if (control->m_capturedRegion) DeleteObject(control->m_capturedRegion);
    control->m_capturedRegion = nullptr;
    control->m_capturePending = 0;
    doc->refDC = nullptr;
    doc->streamBusy = 0;
    SysFreeString(data->fileName);
    data->fileName = nullptr;
    control->m_F2ON = control->m_F3ON = -1;
    data->f2on = -1;
    doc->caret.width = std::max(1, TwipsToPixelsX(kCaretWidthTwips));
    doc->pageHeight = INT_MAX;
    control->m_oleCode = kDefaultOleCode;
    doc->objectCode = kDefaultOleCode;
    data->changeEventMask = 3;
    control->m_changeEventMask = 3;
    data->tabKeyEnabled = -1;
    doc->unifontMode = 0;
    control->m_objectRefreshMethod = 1;
    // Direct screen output on: typing paints straight to the window unless
    // a background has to be painted under the text.
    doc->noBuffering = 1;
}

void TEXTCTX::InitializeWindow() {
    TEXT* doc = text;
    if (!doc) return;
    ResetDocument(1);
    if (hwnd) SetClassLongPtrA(hwnd, GCLP_HBRBACKGROUND, 0);
    HideScrollBars(hwnd, data);
    doc->backgroundX = data->backgroundX;
    doc->backgroundY = data->backgroundY;
    MarkDataChanged(control, kChangeKindData, 0);
    MarkDataChanged(control, 2, 0);
    if (control->RunMode() == 2) {
        AddLiveControl(control);
        if (doc->lastNotified) ForceAllNotifications(doc->lastNotified);
        HideScrollBars(hwnd, data);
    }
}

void TEXTCTX::OnDestroyWindow() {
    TEXT* doc = text;
    if (!doc) return;
    for (HDC dc : {doc->screenDC, doc->refDC})
        if (dc) SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    ReleaseDC();
    g_modalLoopRunning = 0;
    doc->refDC = nullptr;
    doc->streamBusy = 0;
    control->m_capturePending = 0;
    ClearStagingTabs(data->staging);
    RemoveLiveControl(control);
    // The rest goes with the document: the colour table, the header and
    // footer table, the saved background and its region, the memory DC,
    // the change-notification record, the font table's records of this
    // document, the contents, the record and the staging paragraph.
    DestroyControlDocument(control);
    text = nullptr;
}

void TEXTCTX::OnSetFocusMessage() {
    TEXT* doc = text;
    if (!doc) return;
    AcquireDC();
    control->m_hasFocus = 1;
    if (doc->parCount == 0) SplitParagraph(0, 0);
    const int32_t level = doc->writeProtect;
    if (level == 0) {
        // Placing the caret must not change the format that typing uses.
        const int32_t font = doc->cachedFontIndex, colour = doc->newColour;
        const int32_t hTag = doc->newHTag, nTag = doc->newNTag;
        if (!data->transparent || control->GetBackColorRef() != 0) {
            doc->caret.window = hwnd;
            TEXTPOS at = doc->cursor;
            PlaceCursorAndScroll(&at, 0);
        }
        doc->cachedFontIndex = font;
        doc->newColour = colour;
        doc->newHTag = hTag;
        doc->newNTag = nTag;
        RECT corner{0, 0, 1, 1};
        SafeInvalidateRect(hwnd, &corner, FALSE);
    } else if (level == 1 || level == -1) {
        // A protected text is taken as a whole: everything is selected.
        SetCursor(0, 0, 0, 1, 0);
        SetCursor(doc->parCount - 1, kParEnd, 1, 1, 0);
    }
}

void TEXTCTX::OnKillFocusMessage() {
    g_modalLoopRunning = 0;
    control->m_hasFocus = 0;
    if (text && text->writeProtect < 1) HideCaretCounted();
}
