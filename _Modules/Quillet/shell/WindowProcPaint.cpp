// Erasing and painting a control window.  An opaque control fills its
// background with the back colour; a transparent one keeps a bitmap of what
// its parent paints under it: on the paint after an erase the parent is made
// to paint the area first, the screen's pixels are copied into the bitmap,
// and the text is painted over them.
#include "layout/Caret.h"
#include "layout/Offscreen.h"
#include "layout/PaintVisible.h"
#include "layout/TextOut.h"
#include "layout/Units.h"
#include "model/Notify.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <windows.h>

namespace {

// A size that grew, or shrank more than 100 pixels, no longer fits the
// bitmaps made for the old one.
bool SizeLeftCache(int32_t now, int32_t cached) { return now > cached || now < cached - 100; }

void DeleteSnapshot(TEXT* doc, CQLT32Ctrl* control) {
    if (doc->backgroundSnapshot) DeleteObject(doc->backgroundSnapshot);
    doc->backgroundSnapshot = nullptr;
    doc->snapshotWidth = doc->snapshotHeight = 0;
    if (control->m_capturedRegion) DeleteObject(control->m_capturedRegion);
    control->m_capturedRegion = nullptr;
}

// A size in pixels as the drawing mapping's units (the editing scale's
// twips), which is how the painting code takes the bitmap's size.
SIZE PixelsToDrawingUnits(const TEXT* doc, int32_t width, int32_t height) {
    SIZE out{width, height};
    HDC probe = CreateCompatibleDC(nullptr);
    if (!probe) return out;
    SetMap(probe, doc->editScaleDen, doc->editScaleNum);
    POINT corners[2] = {{0, 0}, {width, height}};
    DPtoLP(probe, corners, 2);
    DeleteDC(probe);
    out.cx = corners[1].x - corners[0].x;
    out.cy = corners[1].y - corners[0].y;
    return out;
}

}  // namespace

void TEXTCTX::OnEraseBackground(HDC dc) {
    TEXT* doc = text;
    if (!doc) return;
    doc->backColour = control->GetBackColorRef();
    if (!data->transparent && dc) {
        RECT box{};
        GetClipBox(dc, &box);
        FillRectWithColour(dc, &box, doc->backColour);
    }
    ++control->m_eraseCount;
}

void TEXTCTX::ValidateBackground(int force) {
    TEXT* doc = text;
    if (!doc || !hwnd) return;
    RECT client{};
    GetClientRect(hwnd, &client);
    const int32_t width = client.right, height = client.bottom;
    if (SizeLeftCache(width, g_backgroundCacheWidth) || SizeLeftCache(height, g_backgroundCacheHeight))
        FreeOffscreenBitmaps();
    g_backgroundCacheWidth = width;
    g_backgroundCacheHeight = height;
    if (!data->transparent) {
        DeleteSnapshot(doc, control);
        control->m_backgroundRefreshed = 1;
        return;
    }
    control->m_resized = 1;
    if (doc->backgroundSnapshot) {
        BITMAP info{};
        GetObjectA(doc->backgroundSnapshot, sizeof info, &info);
        if (force || SizeLeftCache(width, info.bmWidth) || SizeLeftCache(height, info.bmHeight) ||
            SizeLeftCache(info.bmWidth, width) || SizeLeftCache(info.bmHeight, height))
            DeleteSnapshot(doc, control);
    }
    if (!doc->backgroundSnapshot && width > 0 && height > 0) {
        HDC window = GetDC(hwnd);
        doc->backgroundSnapshot = window ? CreateCompatibleBitmap(window, width, height) : nullptr;
        if (window) ::ReleaseDC(hwnd, window);
        if (!CheckAlloc(doc->backgroundSnapshot)) return;
        const SIZE units = PixelsToDrawingUnits(doc, width, height);
        doc->snapshotWidth = units.cx;
        doc->snapshotHeight = units.cy;
    }
    control->m_backgroundRefreshed = 0;
}

void TEXTCTX::OnPaintMessage(HDC dc) {
    TEXT* doc = text;
    if (!doc || !dc) return;
    if (control->m_eraseCount < 0) control->m_eraseCount = 0;
    const int32_t immediatePar = doc->pendingRepaintPar;
    SetMap(dc, doc->editScaleDen, doc->editScaleNum);
    BindDC(dc);
    SetWindowOrgEx(dc, data->hOrigin, 0, nullptr);
    doc->backColour = control->GetBackColorRef();
    const bool focused = hwnd && GetFocus() == hwnd;
    if (doc->writeProtect != 1 && focused) HideCaretCounted();
    // The area to paint, in the window's pixels.
    RECT box{};
    GetClipBox(dc, &box);
    LPtoDP(dc, reinterpret_cast<POINT*>(&box), 2);
    if (!data->transparent && doc->backgroundSnapshot) DeleteSnapshot(doc, control);
    ValidateBackground(0);
    if (doc->backgroundSnapshot && (control->m_eraseCount > 0 || control->m_capturePending)) {
        if (!control->m_capturePending) {
            HRGN area = CreateRectRgnIndirect(&box);
            HRGN rest = CreateRectRgn(0, 0, 0, 0);
            const int left = control->m_capturedRegion ? CombineRgn(rest, area, control->m_capturedRegion, RGN_DIFF)
                                                       : CombineRgn(rest, area, nullptr, RGN_COPY);
            DeleteObject(rest);
            if (left == NULLREGION || left == ERROR) {
                DeleteObject(area);
                RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW);
            } else {
                if (!control->m_capturedRegion) {
                    control->m_capturedRegion = area;
                } else {
                    CombineRgn(control->m_capturedRegion, control->m_capturedRegion, area, RGN_OR);
                    DeleteObject(area);
                }
                // The parent paints what lies under the box; this window's
                // next paint copies it from the screen.  The capture is
                // marked first: a parent whose repaint takes its children
                // along paints this window right after itself, and that
                // paint must take the parent's pixels before any text goes
                // over them.
                control->m_capturePending = 1;
                if (HWND parent = GetParent(hwnd)) {
                    RECT under = box;
                    MapWindowPoints(hwnd, parent, reinterpret_cast<POINT*>(&under), 2);
                    InvalidateRect(parent, &under, TRUE);
                    UpdateWindow(parent);
                }
                InvalidateRect(hwnd, &box, FALSE);
                SendMessageA(hwnd, WM_PAINT, 0, 0);
                return;
            }
        } else {
            RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW);
            control->m_capturePending = 0;
            control->m_eraseCount = 0;
            control->m_backgroundRefreshed = 1;
            HDC screen = GetDC(hwnd);
            HDC memory = screen ? CreateCompatibleDC(screen) : nullptr;
            if (!memory) {
                g_errorKind = kErrNoGdiMemory;
                if (screen) ::ReleaseDC(hwnd, screen);
                return;
            }
            HGDIOBJ before = SelectObject(memory, doc->backgroundSnapshot);
            BitBlt(memory, box.left, box.top, box.right - box.left, box.bottom - box.top, screen, box.left, box.top,
                   SRCCOPY);
            SelectObject(memory, before);
            DeleteDC(memory);
            ::ReleaseDC(hwnd, screen);
        }
    }
    if (!doc->streamBusy) PaintWindowArea(this);
    if (doc->writeProtect < 1 && focused)
        ShowCaretAt(doc, &doc->caret, data->hOrigin, doc->vScroll - GetCenteringOffset());
    if (data->hoverPointer) {
        POINT mouse{};
        if (GetCursorPos(&mouse) && WindowFromPoint(mouse) == hwnd)
            PostMessageA(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    }
    if (control->RunMode() != 2) UpdateScrollBars(0);
    doc->pendingRepaintPar = immediatePar;
}
