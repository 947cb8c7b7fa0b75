// Scrolling the control's view: the scroll-bar messages, the scroll bars set
// from the document's size, and the caret kept visible.
//
// Scroll positions live in twips in the settings block (hOrigin, vPosition;
// the vertical one mirrored into the document) and are handled here in
// document pixels.  The vertical bar of a document more than 32000 pixels
// high works on a scaled range: bar units times the scale factor give
// pixels, so that thumb positions stay within 16 bits.
#include "layout/Caret.h"
#include "layout/Units.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <algorithm>

namespace {

constexpr int32_t kLineStep = 10;         // pixels
constexpr int32_t kScaledRange = 32000;   // bar units a vertical range stays within
constexpr int32_t kHorzGrid = 16;         // horizontal positions and ranges snap to it

// The editing scale a/b of the document (1/1 when not set).
void ViewScale(const TEXT* doc, int32_t* a, int32_t* b) {
    *a = doc && doc->editScaleNum > 0 ? doc->editScaleNum : 1;
    *b = doc && doc->editScaleDen > 0 ? doc->editScaleDen : 1;
}

// The client area in document pixels (screen pixels through the editing
// scale).
void ViewPixels(const TEXTCTX* ctx, int32_t* width, int32_t* height) {
    RECT client{};
    if (ctx->hwnd) GetClientRect(ctx->hwnd, &client);
    int32_t w = client.right - client.left, h = client.bottom - client.top;
    if (w <= 0 && h <= 0 && ctx->data) {
        w = ctx->data->clientWidth;
        h = ctx->data->clientHeight;
    }
    int32_t a, b;
    ViewScale(ctx->text, &a, &b);
    *width = std::max(w, 0) * b / a;
    *height = std::max(h, 0) * b / a;
}

int32_t FloorTo(int32_t value, int32_t grid) {
    const int32_t r = value % grid;
    return r < 0 ? value - r - grid : value - r;
}

int32_t CeilTo(int32_t value, int32_t grid) { return -FloorTo(-value, grid); }

// The vertical bar's geometry: scale factor, range maximum and page (bar
// units), and the lowest scroll position the view goes to (pixels), where
// half a client height of the document is still visible.
struct VERTRANGE {
    int32_t factor, maximum, page, bottom;
};

VERTRANGE VerticalRange(const TEXT* doc, int32_t clientHeight) {
    const int32_t docHeight = TwipsToPixelsY(doc->docHeight);
    const int32_t extent = docHeight + clientHeight / 2;
    VERTRANGE r{};
    r.factor = std::max((extent + kScaledRange) / kScaledRange, 1);
    r.maximum = std::max(extent / r.factor, 1);
    r.page = std::min(clientHeight / r.factor, r.maximum);
    r.bottom = std::max(docHeight - clientHeight / 2, 0);
    return r;
}

// The horizontal bar's range and page (pixels).
struct HORZRANGE {
    int32_t minimum, maximum, page;
};

HORZRANGE HorizontalRange(const TEXTCTX* ctx, int32_t clientWidth) {
    const TEXT* doc = ctx->text;
    const int32_t position = ctx->data ? TwipsToPixelsX(ctx->data->hOrigin) : 0;
    const int32_t left = TwipsToPixelsX(doc->textXOffset);
    const int32_t docWidth = TwipsToPixelsX(doc->docWidth);
    HORZRANGE r{};
    r.minimum = FloorTo(std::min({0, position, left}), kHorzGrid);
    int32_t maximum = clientWidth >= docWidth + 32 ? clientWidth - 16 : docWidth + 32;
    maximum = std::max({maximum, position, left});
    r.maximum = CeilTo(maximum, kHorzGrid);
    r.page = std::min(FloorTo(clientWidth, kHorzGrid), r.maximum - r.minimum);
    return r;
}

bool Transparent(const TEXTCTX* ctx) { return ctx->data && ctx->data->transparent; }

// A view change of (dx, dy) document pixels on screen: a line step moves
// the window's contents (children included) when the move comes out in
// whole screen pixels, everything else repaints; a transparent background
// repaints with an erase, so that what lies under the control is captured
// again.
void MoveView(TEXTCTX* ctx, int32_t dx, int32_t dy, bool lineStep) {
    if (!ctx->hwnd || (dx == 0 && dy == 0)) return;
    if (Transparent(ctx)) {
        InvalidateRect(ctx->hwnd, nullptr, TRUE);
        return;
    }
    int32_t a, b;
    ViewScale(ctx->text, &a, &b);
    if (lineStep && (dx * a) % b == 0 && (dy * a) % b == 0) {
        HideCaretCounted();
        ScrollWindowEx(ctx->hwnd, -dx * a / b, -dy * a / b, nullptr, nullptr, nullptr, nullptr,
                       SW_INVALIDATE | SW_SCROLLCHILDREN);
    } else {
        InvalidateRect(ctx->hwnd, nullptr, FALSE);
    }
}

// The new vertical position (pixels) into the settings block, the
// document and the context.
void StoreVertical(TEXTCTX* ctx, int32_t pixels) {
    const int32_t twips = PixelsToTwipsY(std::max(pixels, 0));
    if (ctx->data) ctx->data->vPosition = twips;
    ctx->text->vScroll = twips;
    ctx->yOffset = twips;
}

// The new horizontal position (pixels): the window origin of the view.
void StoreHorizontal(TEXTCTX* ctx, int32_t pixels) {
    const int32_t twips = PixelsToTwipsX(pixels);
    if (ctx->data) ctx->data->hOrigin = twips;
    if (ctx->hdc && ctx->dcKind != kDCNone) SetWindowOrgEx(ctx->hdc, twips, 0, nullptr);
}

int32_t CurrentVertical(const TEXTCTX* ctx) {
    return TwipsToPixelsY(ctx->data ? ctx->data->vPosition : ctx->text->vScroll);
}

int32_t CurrentHorizontal(const TEXTCTX* ctx) { return ctx->data ? TwipsToPixelsX(ctx->data->hOrigin) : 0; }

// Thumb requests: the thumb codes and any code outside the table.
bool IsThumbCode(int32_t code) {
    return code < SB_LINEUP || code > SB_BOTTOM || code == SB_THUMBPOSITION || code == SB_THUMBTRACK;
}

// Shows or hides a bar and records it; in design mode the recorded flag
// stands unless forced.  The window is touched only when the bar changes,
// since showing or hiding it resizes the client area.
void ApplyBar(TEXTCTX* ctx, int bar, int32_t* shown, bool wanted, int force) {
    const bool runMode = ctx->control && ctx->control->RunMode() == 2;
    if (runMode || force) *shown = wanted ? 1 : 0;
    const LONG style = GetWindowLongA(ctx->hwnd, GWL_STYLE);
    const bool showing = (style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
    if (showing != (*shown != 0)) ShowScrollBar(ctx->hwnd, bar, *shown ? TRUE : FALSE);
}

// The target of a line, page or end step (pixels): limited to 0 and, going
// on, to the limit.
int32_t ScrollStepTarget(int32_t current, int32_t code, int32_t step, int32_t limit) {
    switch (code) {
        case SB_LINEUP:
            return current >= 1 ? std::max(current - kLineStep, 0) : current;
        case SB_LINEDOWN:
            return current < limit ? std::min(current + kLineStep, limit) : current;
        case SB_PAGEUP:
            return std::max(std::min(current - step, limit), 0);
        case SB_PAGEDOWN:
            return std::max(std::min(current + step, limit), 0);
        case SB_TOP:
            return 0;
        case SB_BOTTOM:
            return std::max(limit, 0);
        default:
            return current;
    }
}

}  // namespace

void TEXTCTX::Scroll(UINT message, int32_t code, int32_t position, int direct) {
    TEXT* doc = text;
    if (!doc) return;
    // The end of a scroll action asks for nothing more.
    if (code == SB_ENDSCROLL) return;
    const bool vertical = message == WM_VSCROLL;
    const bool frozen = doc->writeProtect == 2;
    if (frozen && direct && (code == SB_THUMBPOSITION || code == SB_THUMBTRACK)) {
        // A direct thumb request on the frozen level only records the
        // position.
        if (vertical)
            StoreVertical(this, position);
        else
            StoreHorizontal(this, FloorTo(std::max(position, 0), kHorzGrid));
        return;
    }
    int32_t clientWidth = 0, clientHeight = 0;
    ViewPixels(this, &clientWidth, &clientHeight);
    const bool thumb = IsThumbCode(code);
    const bool lineStep = code == SB_LINEUP || code == SB_LINEDOWN;
    int32_t factor = 1;
    int32_t moved = 0;
    if (vertical) {
        const VERTRANGE range = VerticalRange(doc, clientHeight);
        factor = range.factor;
        const int32_t current = CurrentVertical(this);
        int32_t target;
        if (thumb) {
            target = direct ? position : position * range.factor;
            // Rounding by the scale factor must not carry the view past
            // the document's end.
            target = std::clamp(target, 0, std::max(range.bottom, current));
        } else {
            const int32_t page = (clientHeight / 16) * 1440 / std::max(g_screenDpiY, 1);
            target = ScrollStepTarget(current, code, page, range.bottom);
        }
        moved = target - current;
        if (moved != 0) StoreVertical(this, target);
        if (!frozen) MoveView(this, 0, moved, lineStep);
    } else {
        const HORZRANGE range = HorizontalRange(this, clientWidth);
        const int32_t limit = std::max(range.maximum - clientWidth, 0);
        const int32_t current = CurrentHorizontal(this);
        int32_t target;
        if (thumb) {
            target = FloorTo(std::max(position, 0), kHorzGrid);
        } else if (code == SB_LINERIGHT && doc->singleLineEdit) {
            // A single line scrolls on while the caret still lies beyond
            // the middle of the view.
            const int32_t caretX = TwipsToPixelsX(doc->caret.x);
            target = caretX - current > clientWidth / 2 ? current + kLineStep : current;
        } else {
            target = ScrollStepTarget(current, code, clientWidth / 16 * 8, limit);
        }
        moved = target - current;
        if (moved != 0) StoreHorizontal(this, target);
        if (!frozen) MoveView(this, moved, 0, lineStep);
    }
    if (thumb && !frozen) {
        if (doc->writeProtect <= 0)
            ShowCaretAt(doc, &doc->caret, data ? data->hOrigin : 0, doc->vScroll - GetCenteringOffset());
        if (++g_thumbSteps % 3 == 0 && hwnd) UpdateWindow(hwnd);
    }
    if (frozen || !hwnd) return;
    if (vertical)
        SetScrollPos(hwnd, SB_VERT, CurrentVertical(this) / factor, TRUE);
    else
        SetScrollPos(hwnd, SB_HORZ, CurrentHorizontal(this), TRUE);
}

void TEXTCTX::UpdateScrollBars(int force) {
    TEXT* doc = text;
    if (!doc || !hwnd || !data || doc->writeProtect == 2) return;
    int32_t clientWidth = 0, clientHeight = 0;
    ViewPixels(this, &clientWidth, &clientHeight);

    const VERTRANGE v = VerticalRange(doc, clientHeight);
    const int32_t vPos = CurrentVertical(this);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    if (data->scrollBarV == 1) {
        ApplyBar(this, SB_VERT, &data->vBarShown, false, force);
    } else {
        const bool wanted = data->scrollBarV == 2 || vPos > 0 || v.factor > 1 || clientHeight < v.maximum;
        ApplyBar(this, SB_VERT, &data->vBarShown, wanted, force);
        // Setting a scrollable range shows a hidden bar again, so a bar
        // left hidden keeps its old range.
        if (data->vBarShown) {
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            info.nMin = 0;
            info.nMax = v.maximum;
            info.nPage = static_cast<UINT>(std::max(v.page, 0));
            info.nPos = vPos / v.factor;
            SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
        }
    }

    const HORZRANGE h = HorizontalRange(this, clientWidth);
    const int32_t hPos = CurrentHorizontal(this);
    if (data->scrollBarH == 1) {
        ApplyBar(this, SB_HORZ, &data->hBarShown, false, force);
    } else {
        const int32_t docWidth = TwipsToPixelsX(doc->docWidth);
        const int32_t visible = docWidth >= clientWidth ? clientWidth / 2 : clientWidth;
        const bool wanted = data->scrollBarH == 2 || h.minimum < 0 || docWidth > visible || hPos > 0;
        ApplyBar(this, SB_HORZ, &data->hBarShown, wanted, force);
        if (data->hBarShown) {
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            info.nMin = h.minimum;
            info.nMax = h.maximum;
            info.nPage = static_cast<UINT>(std::max(h.page, 0));
            info.nPos = hPos;
            SetScrollInfo(hwnd, SB_HORZ, &info, TRUE);
        }
    }
}

void TEXTCTX::ScrollToCursor() {
    TEXT* doc = text;
    if (!doc || !hwnd) return;
    UpdateScrollBars(0);
    if (!g_scrollSuppressed) {
        int32_t width = 0, height = 0;
        ViewPixels(this, &width, &height);
        const int32_t vPos = CurrentVertical(this), hPos = CurrentHorizontal(this);
        const int32_t marginX = width < 5 ? width / 4 : 2;
        const int32_t quarter = width / 4;
        // The caret's rectangle in document pixels.
        const int32_t top = TwipsToPixelsY(doc->caret.y + GetCenteringOffset());
        const int32_t caretHeight = std::max(doc->caret.height, 0);
        const int32_t bottom = top + caretHeight;
        const int32_t left = TwipsToPixelsX(doc->caret.x);
        const int32_t right = left + std::max(doc->caret.width, 1);

        int32_t v = vPos;
        if (bottom > vPos + height || (caretHeight > height && bottom != vPos + height))
            v = bottom - height;
        else if (top < vPos)
            v = top;
        v = std::max(v, 0);

        const int32_t docWidth = TwipsToPixelsX(doc->docWidth);
        int32_t x = hPos;
        if (left < hPos + marginX) {
            x = left + marginX <= width ? 0 : std::max(left - quarter, 0);
        } else if (right + marginX > hPos + width) {
            if (docWidth > width)
                x = std::min(left, right + marginX + quarter - width);
            else if (right > hPos + width)
                x = left + quarter - width;
        } else if (hPos > 0 && right + marginX <= width) {
            x = 0;
        }
        x = std::max(x, 0);

        if (v != vPos || x != hPos) {
            if (v != vPos) StoreVertical(this, v);
            if (x != hPos) StoreHorizontal(this, x);
            MoveView(this, x - hPos, v - vPos, false);
        }
    }
    UpdateScrollBars(0);
    // Painting now must not lose the paragraph marked for immediate
    // repaint.
    const int32_t pending = doc->pendingRepaintPar;
    UpdateWindow(hwnd);
    doc->pendingRepaintPar = pending;
}
