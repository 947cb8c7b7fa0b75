// Scrolling the control's view: the caret kept visible, and the scroll
// bars set from the document's size.
#include "layout/Units.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/TextCtx.h"

namespace {

// The view's height and width in document twips at the editing scale.
void ScrollViewSize(const TEXTCTX* ctx, int32_t* width, int32_t* height) {
    RECT client{};
    if (ctx->hwnd) GetClientRect(ctx->hwnd, &client);
    const TEXT* doc = ctx->text;
    const int32_t a = doc && doc->editScaleNum > 0 ? doc->editScaleNum : 1;
    const int32_t b = doc && doc->editScaleDen > 0 ? doc->editScaleDen : 1;
    *width = PixelsToTwipsX(client.right - client.left) * b / a;
    *height = PixelsToTwipsY(client.bottom - client.top) * b / a;
}

}  // namespace

void TEXTCTX::ScrollToCursor() {
    TEXT* doc = text;
    if (!doc || !hwnd) return;
    int32_t viewWidth = 0, viewHeight = 0;
    ScrollViewSize(this, &viewWidth, &viewHeight);
    const int32_t top = doc->caret.y;
    const int32_t bottom = top + PixelsToTwipsY(doc->caret.height);
    int32_t position = doc->vScroll;
    if (bottom > position + viewHeight) position = bottom - viewHeight;
    if (top < position) position = top;
    if (position < 0) position = 0;
    if (position != doc->vScroll) {
        doc->vScroll = position;
        if (data) data->vPosition = position;
        yOffset = position;
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateScrollBars(0);
    }
    UpdateWindow(hwnd);
}

void TEXTCTX::UpdateScrollBars(int) {
    TEXT* doc = text;
    if (!doc || !hwnd) return;
    int32_t viewWidth = 0, viewHeight = 0;
    ScrollViewSize(this, &viewWidth, &viewHeight);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = doc->docHeight;
    info.nPage = static_cast<UINT>(viewHeight > 0 ? viewHeight : 0);
    info.nPos = doc->vScroll;
    SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
    info.nMax = doc->docWidth;
    info.nPage = static_cast<UINT>(viewWidth > 0 ? viewWidth : 0);
    info.nPos = data ? data->hOrigin : 0;
    SetScrollInfo(hwnd, SB_HORZ, &info, TRUE);
}

// PROVISIONAL (replaced by the scroll handler).
void TEXTCTX::Scroll(UINT, int32_t, int32_t, int) {}
