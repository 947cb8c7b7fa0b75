// Painting the visible area: the layout pass over the paragraphs inside the
// clip rectangle, and the painting of the paragraphs from the scroll
// position down to the paint area's bottom.  Paragraphs first laid out
// while they are painted get their positions fixed four at a time, and all
// positions once more at the end.
#include "layout/PaintVisible.h"

#include "layout/Borders.h"
#include "layout/HitTest.h"
#include "layout/Offscreen.h"
#include "layout/TextOut.h"
#include "layout/Units.h"
#include "model/Notify.h"
#include "model/Paragraph.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

namespace {

constexpr int kVisibleTransparent = 0xF0;  // any of bits 4-7: nothing is filled behind the text
constexpr int kVisibleOverBackground = 0x20;
constexpr int32_t kVisibleRecalcAhead = 4;

bool VisibleParLaidOut(const TEXTPAR* par) {
    return par && (par->layoutFlags & kParChunksValid) && (par->layoutFlags & kParLinesValid);
}

}  // namespace

void TEXTCTX::LayoutVisibleParagraphs() {
    TEXT* doc = text;
    if (!doc) return;
    const int32_t heightBefore = doc->docHeight;
    if (doc->writeProtect == 2) return;
    CheckAlloc(hdc);
    if (g_errorKind != kErrNone) return;
    for (int32_t p = FindParAtY(doc, clip.top); p < doc->parCount; ++p) {
        PARITER it{};
        it.Init(doc, p);
        if (!EnsureLayout(&it)) return;
        if (it.Par()->top >= clip.bottom) break;
    }
    if (doc->firstDirtyTop != kNoParagraph) {
        // Placing paragraphs is not an edit of the document.
        const BOOL modified = control ? control->IsModified() : FALSE;
        if (control) control->SetModifiedFlag(FALSE);
        RecalcParPositions(doc, doc->firstDirtyTop, 0);
        if (control) control->SetModifiedFlag(modified);
        // A view that the last pass saw lower than it is now (text typed at
        // the end of a document scrolled to its bottom) keeps its place on
        // the text when the document above it grew.
        if (doc->layoutPassScroll > doc->vScroll) {
            doc->vScroll += doc->docHeight - heightBefore;
            if (data) data->vPosition = doc->vScroll;
        }
    }
    doc->layoutPassScroll = doc->vScroll;
}

void TEXTCTX::PaintVisibleParagraphs(int flags) {
    TEXT* doc = text;
    if (!doc || doc->writeProtect == 2) return;
    if (doc->backgroundSnapshot || HasBitmapBackground(doc)) flags |= kVisibleOverBackground;
    CheckAlloc(hdc);
    if (g_errorKind != kErrNone) return;
    HDC dc = hdc;
    const COLORREF background = doc->backColour;
    // A band across the whole paint area, document y.
    auto band = [&](int32_t top, int32_t bottom) {
        if (bottom <= top) return;
        RECT r{paintLeft - xOffset, top - yOffset, paintLeft + paintWidth - xOffset + 1, bottom - yOffset};
        FillRectWithColour(dc, &r, background);
    };
    const int32_t first = FindParAtY(doc, doc->vScroll);
    doc->topPar = first;
    const int32_t areaBottom = paintTop + paintHeight;
    if (doc->parCount <= 0) {
        band(paintTop, areaBottom + 1);
        return;
    }
    // The border of the paragraph above may reach into the area.
    if (first > 0) DrawParagraphBorder(doc, dc, ParAt(doc, first - 1), xOffset, yOffset, 0);
    const int32_t centring = GetCenteringOffset();
    const bool transparent = (flags & kVisibleTransparent) != 0;
    int32_t edge = -1;  // first paragraph the running recomputation has not placed; -1 none started
    bool throughLast = true;
    for (int32_t p = first; p < doc->parCount; ++p) {
        const bool wasLaidOut = VisibleParLaidOut(ParAt(doc, p));
        PaintParagraph(p, kParEnd, flags);
        if (!wasLaidOut || p == edge) {
            RecalcParPositions(doc, p, kVisibleRecalcAhead);
            edge = p + 1;
        }
        const TEXTPAR* par = ParAt(doc, p);
        if (!transparent) {
            if (p == 0) band(paintTop, par->top);
            if (const TEXTPAR* next = ParAt(doc, p + 1)) band(par->top + par->height, next->top + 1);
        }
        DrawParagraphBorder(doc, dc, par, xOffset, yOffset, 0);
        if (par->top >= areaBottom) {
            throughLast = p == doc->parCount - 1;
            break;
        }
    }
    if (throughLast && !transparent) {
        const TEXTPAR* last = ParAt(doc, doc->parCount - 1);
        band(last->top + last->height + centring, areaBottom + 1);
        DrawParagraphBorder(doc, dc, last, xOffset, yOffset, 0);
    }
    if (edge >= 0) RecalcParPositions(doc, edge, 0);
}

void PaintWindowArea(TEXTCTX* ctx) {
    TEXT* doc = ctx ? ctx->text : nullptr;
    if (!doc || doc->streamBusy) return;
    if (!ctx->hdc && ctx->hwnd) ctx->AcquireDC();
    if (ctx->hdc) {
        SetMap(ctx->hdc, doc->editScaleDen, doc->editScaleNum);
        SetWindowOrgEx(ctx->hdc, ctx->data ? ctx->data->hOrigin : 0, 0, nullptr);
    }
    ctx->GetClipRectDoc(&ctx->clip);
    ctx->shellClip = ctx->clip;
    ctx->LayoutVisibleParagraphs();
    ctx->GetClipRectDoc(&ctx->clip);
    ctx->shellClip = ctx->clip;
    ctx->BeginOffscreenPaint(kOffscreenTransparentText);
    ctx->PaintVisibleParagraphs(0);
    ctx->EndOffscreenPaint();
}
