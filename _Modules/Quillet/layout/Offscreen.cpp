// Off-screen painting and the background behind the text.
//
// The memory device context of a document and the shared bitmap live only
// inside a bracket: the first bracket of any control creates the bitmap at
// the size of the largest live control, and its end frees every memory
// device context and the bitmap again.  For the bracket's duration the
// drawing device context is also the document's display measuring device
// context, so that the pieces of a word that painting measures are measured
// in the font it has just selected there (a memory device context is
// compatible with the window's and gets the same mapping, so it measures as
// the window does).
#include "layout/Offscreen.h"

#include "layout/TextOut.h"
#include "layout/Units.h"
#include "model/Notify.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <ocidl.h>
#include <olectl.h>

#include <algorithm>

namespace {

// The context's saved GDI objects: the pen to restore and the one before it,
// and the font before the one to restore (the font to restore is the
// context's saved-font slot, which font selection fills the first time).
constexpr int kOffscreenPenToRestore = 0;
constexpr int kOffscreenPenBefore = 2;
constexpr int kOffscreenFontBefore = 3;

int32_t OffscreenRoundUp(int32_t value, int32_t step) { return (value + step - 1) / step * step; }

// The editing scale's mapping (one logical unit one twip at the zoom).
void OffscreenSetScaleMap(const TEXT* doc, HDC dc) { SetMap(dc, doc->editScaleDen, doc->editScaleNum); }

// The device pixel that holds a logical point, lowered so that the
// pixel's logical start is not right or below the point.
POINT OffscreenDeviceFloor(HDC dc, POINT logical) {
    POINT device = logical;
    LPtoDP(dc, &device, 1);
    POINT back = device;
    DPtoLP(dc, &back, 1);
    if (back.x > logical.x) --device.x;
    if (back.y > logical.y) --device.y;
    return device;
}

HGDIOBJ PictureHandle(IPicture* picture, bool palette) {
    OLE_HANDLE handle = 0;
    const HRESULT hr = palette ? picture->get_hPal(&handle) : picture->get_Handle(&handle);
    return SUCCEEDED(hr) ? reinterpret_cast<HGDIOBJ>(static_cast<UINT_PTR>(handle)) : nullptr;
}

}  // namespace

int TypingBracketFlags(const TEXT* doc) {
    if (doc && doc->noBuffering && !doc->backgroundSnapshot && !HasBitmapBackground(doc))
        return kOffscreenTransparentText;
    return kOffscreenMemory | kOffscreenFill;
}

int32_t BackgroundPictureType(const TEXT* doc) {
    if (!doc || !doc->backgroundPicture) return PICTYPE_NONE;
    SHORT type = PICTYPE_NONE;
    if (FAILED(doc->backgroundPicture->get_Type(&type)) || type == PICTYPE_UNINITIALIZED) return PICTYPE_NONE;
    return type;
}

bool HasBitmapBackground(const TEXT* doc) { return BackgroundPictureType(doc) == PICTYPE_BITMAP; }

HBITMAP GetOffscreenBitmap(HDC dc, HWND painting) {
    if (g_offscreenBitmap) return g_offscreenBitmap;
    int32_t width = 0, height = 0;
    auto take = [&](HWND window) {
        RECT r{};
        if (!window || !GetWindowRect(window, &r)) return;
        width = std::max<int32_t>(width, r.right - r.left);
        height = std::max<int32_t>(height, r.bottom - r.top);
    };
    for (int i = 0; i < LiveControlCount(); ++i)
        if (CQLT32Ctrl* control = LiveControlAt(i)) take(control->GetWindow());
    // A control painting off-screen outside the list (a transparent control
    // at design time) still gets a bitmap that holds its window.
    take(painting);
    g_offscreenBitmap = CreateCompatibleBitmap(dc, OffscreenRoundUp(width + 100, 16), OffscreenRoundUp(height + 100, 8));
    return g_offscreenBitmap;
}

void ReleaseMemoryDC(TEXT* doc) {
    if (!doc || !doc->memDC) return;
    if (doc->memPrevBitmap) SelectObject(doc->memDC, doc->memPrevBitmap);
    DeleteDC(doc->memDC);
    doc->memDC = nullptr;
    doc->memPrevBitmap = nullptr;
}

void FreeOffscreenBitmaps() {
    for (int i = 0; i < LiveControlCount(); ++i) {
        CQLT32Ctrl* control = LiveControlAt(i);
        CONTROLDATA* data = GetControlData(control);
        if (data && data->doc) ReleaseMemoryDC(data->doc);
    }
    if (g_offscreenBitmap) DeleteObject(g_offscreenBitmap);
    g_offscreenBitmap = nullptr;
}

void TEXTCTX::GetClipRectDoc(RECT* out) {
    if (!out) return;
    *out = RECT{};
    if (!hdc) return;
    RECT box{};
    GetClipBox(hdc, &box);
    const int32_t scroll = text ? text->vScroll : 0;
    *out = RECT{box.left, box.top + scroll, box.right, box.bottom + scroll};
}

void TEXTCTX::ComputePaintArea() {
    const int32_t top = std::max(clip.top, shellClip.top);
    const int32_t bottom = std::min(clip.bottom, shellClip.bottom);
    const int32_t left = std::max(clip.left, shellClip.left);
    const int32_t scroll = text ? text->vScroll : 0;
    POINT corner{left, top - scroll};
    if (hdc) {
        // The area starts on whole device pixels, the left edge on a
        // multiple of 16 screen pixels: the memory image, whose origin is
        // the area's corner, then lies on the window's pixels exactly.
        POINT device = OffscreenDeviceFloor(hdc, corner);
        if (hwnd) {
            POINT screen = device;
            ClientToScreen(hwnd, &screen);
            screen.x = screen.x >= 0 ? screen.x / 16 * 16 : -OffscreenRoundUp(-screen.x, 16);
            ScreenToClient(hwnd, &screen);
            device.x = screen.x;
        }
        corner = device;
        DPtoLP(hdc, &corner, 1);
    }
    paintTop = corner.y + scroll;
    paintHeight = bottom - paintTop;
    paintLeft = corner.x;
    paintWidth = shellClip.right < clip.right ? shellClip.right - paintLeft
                                              : OffscreenRoundUp(clip.right - paintLeft, 16);
}

int TEXTCTX::BeginOffscreenPaint(int flags) {
    // The bracket does not nest once it paints off-screen.
    if (savedWindowDC) return 1;
    TEXT* doc = text;
    if (!doc) return 1;
    if (!hdc && hwnd) AcquireDC();
    const bool snapshot = doc->backgroundSnapshot != nullptr;
    const int32_t pictureType = BackgroundPictureType(doc);
    if (doc->noBuffering) flags &= ~kOffscreenMemory;
    const bool runMode = control && control->RunMode() == 2;
    if (!runMode && !snapshot)
        flags &= kOffscreenFill;
    else if (snapshot || pictureType != PICTYPE_NONE)
        flags |= kOffscreenMemory;
    ComputePaintArea();

    HDC window = hdc;
    const int32_t scroll = doc->vScroll;
    const int32_t a = doc->editScaleNum, b = doc->editScaleDen;
    // The scratch device context copies the snapshot and the picture; it
    // gets the drawing mapping, so their sizes are in the same units as
    // their positions.  Without it there is no snapshot to paint over, and
    // painting goes to the window directly.
    HDC scratch = nullptr;
    if (window && (snapshot || pictureType == PICTYPE_BITMAP)) {
        scratch = CreateCompatibleDC(window);
        if (scratch) SetMap(scratch, b, a);
    }
    const bool snapshotLost = snapshot && !scratch;
    bool offscreen = false;
    if ((flags & kOffscreenMemory) && window && !snapshotLost) {
        if (!doc->memDC) {
            doc->memDC = CreateCompatibleDC(window);
            if (doc->memDC) OffscreenSetScaleMap(doc, doc->memDC);
        }
        // Without a bitmap the memory image would be lost: painting goes to
        // the window.
        HBITMAP shared = doc->memDC ? GetOffscreenBitmap(window, hwnd) : nullptr;
        if (shared) {
            if (GetCurrentObject(doc->memDC, OBJ_BITMAP) != shared) {
                doc->memPrevBitmap = SelectObject(doc->memDC, shared);
                if (doc->palette) {
                    SelectPalette(doc->memDC, doc->palette, FALSE);
                    RealizePalette(doc->memDC);
                }
            }
            offscreen = true;
            yOffset = paintTop;
            xOffset = paintLeft;
            savedWindowDC = window;
            hdc = doc->memDC;
            if (!snapshot) {
                RECT all{clip.left, clip.top - scroll, clip.right + 1, clip.bottom - scroll + 1};
                FillRectWithColour(hdc, &all, doc->backColour);
            }
            SetWindowOrgEx(hdc, 0, 0, nullptr);
        }
    }
    if (!offscreen) {
        yOffset = scroll;
        xOffset = 0;
    }

    if (hdc && (snapshot || (flags & kOffscreenTransparentText))) SetBkMode(hdc, TRANSPARENT);
    savedObjects[kOffscreenPenBefore] = savedObjects[kOffscreenPenToRestore];
    savedObjects[kOffscreenPenToRestore] = hdc ? SelectObject(hdc, GetStockObject(NULL_PEN)) : nullptr;
    savedObjects[kOffscreenFontBefore] = savedFont;
    savedFont = nullptr;
    if (bracketDepth++ == 0) measureBeforePaint = doc->screenDC;
    if (hdc) doc->screenDC = hdc;
    if (!hdc) return 1;
    if (snapshotLost) return 0;

    const int32_t origin = data ? data->hOrigin : 0;
    if (snapshot) {
        HGDIOBJ before = SelectObject(scratch, doc->backgroundSnapshot);
        BitBlt(hdc, origin - xOffset, scroll - yOffset, doc->snapshotWidth, doc->snapshotHeight, scratch, 0, 0,
               SRCCOPY);
        SelectObject(scratch, before);
    } else if ((flags & kOffscreenFill) || pictureType != PICTYPE_NONE) {
        RECT area{paintLeft - xOffset, paintTop - yOffset, paintLeft + paintWidth - xOffset + 1,
                  paintTop + paintHeight - yOffset + 1};
        FillRectWithColour(hdc, &area, doc->backColour);
    }
    if (pictureType == PICTYPE_BITMAP) {
        SetBkMode(hdc, TRANSPARENT);
        if (CheckAlloc(scratch)) {
            auto palette = static_cast<HPALETTE>(PictureHandle(doc->backgroundPicture, true));
            HPALETTE paletteBefore = palette ? SelectPalette(scratch, palette, TRUE) : nullptr;
            if (palette) RealizePalette(scratch);
            HGDIOBJ before = SelectObject(scratch, PictureHandle(doc->backgroundPicture, false));
            BitBlt(hdc, doc->backgroundX - xOffset, doc->backgroundY - yOffset, doc->backgroundWidth,
                   doc->backgroundHeight, scratch, 0, 0, SRCCOPY);
            if (before) SelectObject(scratch, before);
            if (paletteBefore) SelectPalette(scratch, paletteBefore, TRUE);
        }
    }
    if (scratch) DeleteDC(scratch);
    return 1;
}

void TEXTCTX::EndOffscreenPaint() {
    // Nothing is open (a second bracket that left the first in force was
    // closed with it).
    if (bracketDepth <= 0) return;
    TEXT* doc = text;
    const bool offscreen = savedWindowDC != nullptr;
    if (offscreen && doc && hdc) {
        if ((doc->colourControl & 1) && doc->palette) {
            SelectPalette(savedWindowDC, doc->palette, FALSE);
            RealizePalette(savedWindowDC);
        }
        SetStretchBltMode(hdc, COLORONCOLOR);
        BitBlt(savedWindowDC, paintLeft, paintTop - doc->vScroll, paintWidth, paintHeight, hdc, 0, 0, SRCCOPY);
    }
    if (hdc) {
        if (savedFont) SelectObject(hdc, savedFont);
        if (savedObjects[kOffscreenPenToRestore]) SelectObject(hdc, savedObjects[kOffscreenPenToRestore]);
    }
    savedFont = static_cast<HFONT>(savedObjects[kOffscreenFontBefore]);
    savedObjects[kOffscreenFontBefore] = nullptr;
    savedObjects[kOffscreenPenToRestore] = savedObjects[kOffscreenPenBefore];
    savedObjects[kOffscreenPenBefore] = nullptr;
    if (offscreen) {
        hdc = savedWindowDC;
        savedWindowDC = nullptr;
        // The offsets go back with the device context, so that what the
        // context draws next lands where the window shows it.
        yOffset = doc ? doc->vScroll : 0;
        xOffset = 0;
    }
    if (--bracketDepth == 0 && doc) {
        doc->screenDC = measureBeforePaint;
        measureBeforePaint = nullptr;
    }
    if (doc && doc->memDC) {
        ReleaseMemoryDC(doc);
        FreeOffscreenBitmaps();
    }
}
