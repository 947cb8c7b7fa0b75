// Picture drawing: the picture object on the screen and on printed pages,
// the three ways a picture record is put on a device context (DIB,
// metafile, icon) and the frame styles around a picture.
//
// The control's device contexts are mapped in twips, while a frame is made
// of lines one device pixel apart: every frame offset is a number of device
// pixels, converted to the context's logical units, so that a frame
// surrounds its picture on the screen, on a 600-dpi printer and on a PDF
// page alike.
#include "formats/PictureObject.h"

#include "formats/Dib.h"
#include "formats/PictFiles.h"
#include "formats/PictRec.h"
#include "layout/Units.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace {

// Plays the metafile into the logical rectangle r: the viewport is moved
// to r's top-left corner and scaled to r's size, the metafile sets its own
// window.  byRecords plays it record by record through the enumeration
// callback.
void PicPlayMetafile(HDC dc, HMETAFILE metafile, const RECT& r, bool byRecords) {
    SIZE windowExt{}, viewportExt{};
    GetWindowExtEx(dc, &windowExt);
    GetViewportExtEx(dc, &viewportExt);
    if (windowExt.cx == 0 || windowExt.cy == 0) return;
    POINT corner{r.left, r.top};
    LPtoDP(dc, &corner, 1);
    const int w = static_cast<int>(std::trunc(static_cast<double>(r.right - r.left) * viewportExt.cx / windowExt.cx + 0.5));
    const int h = static_cast<int>(std::trunc(static_cast<double>(r.bottom - r.top) * viewportExt.cy / windowExt.cy + 0.5));
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetViewportOrgEx(dc, corner.x, corner.y, nullptr);
    SetViewportExtEx(dc, w, h, nullptr);
    if (byRecords)
        EnumMetaFile(dc, metafile, EnumMetaFileProc, 0);
    else
        PlayMetaFile(dc, metafile);
}

// The icon on a white square of the system icon size, stretched onto r.
void PicDrawIcon(HDC dc, HICON icon, const RECT& r, bool setStretchMode) {
    const int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return;
    HBITMAP bitmap = CreateCompatibleBitmap(dc, cx, cy);
    if (!bitmap) {
        DeleteDC(memory);
        return;
    }
    HGDIOBJ before = SelectObject(memory, bitmap);
    RECT square{0, 0, cx, cy};
    FillRect(memory, &square, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawIcon(memory, 0, 0, icon);
    if (setStretchMode) SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, 0, 0, cx, cy, SRCCOPY);
    SelectObject(memory, before);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

// The whole DIB stretched onto r; false for a record without pixels.
bool PicStretchDib(HDC dc, const PICTREC* record, const RECT& r, bool realise) {
    void* dib = record->dib ? GlobalLock(record->dib) : nullptr;
    if (!dib) return false;
    RECT source{0, 0, DIBWidth(dib), DIBHeight(dib)};
    GlobalUnlock(record->dib);
    DrawDIB(dc, &r, record->dib, &source, realise ? 1 : 0);
    return true;
}

}  // namespace

void DevicePixelUnits(HDC dc, int* unitX, int* unitY) {
    SIZE windowExt{1, 1}, viewportExt{1, 1};
    GetWindowExtEx(dc, &windowExt);
    GetViewportExtEx(dc, &viewportExt);
    auto unit = [](long window, long viewport) {
        if (viewport == 0) return 1;
        const long u = std::lround(std::fabs(static_cast<double>(window) / static_cast<double>(viewport)));
        return u < 1 ? 1 : static_cast<int>(u);
    };
    if (unitX) *unitX = unit(windowExt.cx, viewportExt.cx);
    if (unitY) *unitY = unit(windowExt.cy, viewportExt.cy);
}

void DrawPicture(HDC dc, const PICTREC* record, const RECT* rect) {
    if (!dc || !record || !rect) return;
    switch (record->type) {
    case kPictDib: {
        const int saved = SaveDC(dc);
        PicStretchDib(dc, record, *rect, record->palette != nullptr);
        RestoreDC(dc, saved);
        break;
    }
    case kPictMetafile: {
        if (!record->metafile) break;
        const int saved = SaveDC(dc);
        PicPlayMetafile(dc, record->metafile, *rect, false);
        RestoreDC(dc, saved);
        break;
    }
    case kPictIcon:
        if (record->icon) PicDrawIcon(dc, record->icon, *rect, true);
        break;
    default:
        break;
    }
}

void DrawPictureScaled(HDC dc, const PICTREC* record, const RECT* rect) {
    if (!dc || !record || !rect) return;
    const RECT r{rect->left, rect->top, rect->left + PixelsToTwipsX(rect->right - rect->left),
                 rect->top + PixelsToTwipsY(rect->bottom - rect->top)};
    switch (record->type) {
    case kPictDib: {
        // No palette realised and the stretch mode left as it is.
        void* dib = record->dib ? GlobalLock(record->dib) : nullptr;
        if (!dib) break;
        StretchDIBits(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0, DIBWidth(dib), DIBHeight(dib),
                      FindDIBBits(dib), static_cast<BITMAPINFO*>(dib), DIB_RGB_COLORS, SRCCOPY);
        GlobalUnlock(record->dib);
        break;
    }
    case kPictMetafile: {
        if (!record->metafile) break;
        const int saved = SaveDC(dc);
        PicPlayMetafile(dc, record->metafile, r, true);
        RestoreDC(dc, saved);
        break;
    }
    case kPictIcon:
        if (record->icon) PicDrawIcon(dc, record->icon, r, false);
        break;
    default:
        break;
    }
}

void DrawFrame(HDC dc, const RECT* rect, int frameType) {
    if (!dc || !rect || frameType == kFrameNone) return;
    int ux = 1, uy = 1;
    DevicePixelUnits(dc, &ux, &uy);
    const int l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
    HPEN darkGrey = CreatePen(PS_SOLID, 0, RGB(0x80, 0x80, 0x80));
    HPEN lightGrey = CreatePen(PS_SOLID, 0, RGB(0xC0, 0xC0, 0xC0));
    HPEN white = CreatePen(PS_SOLID, 0, RGB(0xFF, 0xFF, 0xFF));
    HPEN black = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    // Offsets in device pixels: (dx, dy) from a corner.
    auto X = [&](int base, int dx) { return base + dx * ux; };
    auto Y = [&](int base, int dy) { return base + dy * uy; };
    auto chain = [&](std::initializer_list<POINT> points) {
        const POINT* p = points.begin();
        MoveToEx(dc, p->x, p->y, nullptr);
        for (++p; p != points.end(); ++p) LineTo(dc, p->x, p->y);
    };
    auto outline = [&] {
        chain({{X(l, 2), Y(t, 2)}, {X(l, 2), Y(b, -2)}, {X(r, -2), Y(b, -2)}, {X(r, -2), Y(t, 2)}, {X(l, 2), Y(t, 2)}});
    };

    HGDIOBJ before = SelectObject(dc, darkGrey);
    SelectObject(dc, lightGrey);
    outline();
    switch (frameType) {
    case kFrameSingle:
        SelectObject(dc, black);
        outline();
        break;
    case kFrameShadow: {
        HBRUSH shadow = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        const RECT right{X(r, -2), Y(t, 5), X(r, 1), Y(b, 1)};
        const RECT bottom{X(l, 5), Y(b, -2), X(r, -2), Y(b, 1)};
        FillRect(dc, &right, shadow);
        FillRect(dc, &bottom, shadow);
        break;
    }
    case kFrameUpp:
        SelectObject(dc, white);
        chain({{r, t}, {l, t}, {l, b}});
        chain({{X(r, -1), Y(t, 1)}, {X(l, 1), Y(t, 1)}, {X(l, 1), Y(b, -1)}});
        SelectObject(dc, darkGrey);
        chain({{X(l, 2), Y(b, -2)}, {X(r, -2), Y(b, -2)}, {X(r, -2), Y(t, 2)}});
        chain({{X(r, -1), Y(t, 2)}, {X(r, -1), Y(b, -1)}, {X(l, 1), Y(b, -1)}});
        chain({{r, Y(t, 1)}, {r, b}, {l, b}});
        break;
    case kFrameDown:
        SelectObject(dc, darkGrey);
        chain({{r, t}, {l, t}, {l, b}});
        chain({{X(r, -1), Y(t, 1)}, {X(l, 1), Y(t, 1)}, {X(l, 1), Y(b, -1)}});
        SelectObject(dc, lightGrey);
        chain({{X(l, 2), Y(b, -2)}, {X(r, -2), Y(b, -2)}, {X(r, -2), Y(t, 2)}});
        chain({{X(r, -1), Y(t, 2)}, {X(r, -1), Y(b, -1)}, {X(l, 2), Y(b, -1)}});
        SelectObject(dc, white);
        chain({{r, Y(t, 1)}, {r, b}, {X(l, 1), b}});
        break;
    default:
        break;
    }
    SelectObject(dc, before);
    DeleteObject(darkGrey);
    DeleteObject(lightGrey);
    DeleteObject(white);
    DeleteObject(black);
}

void APIC_OBJ::DrawAt(HDC dc, int x, int y, const RECT* target) {
    if (!dc) return;
    const RECT own{x, y, x + PixelsToTwipsX(width), y + PixelsToTwipsY(height)};
    const RECT& drawn = target ? *target : own;
    DrawPicture(dc, picture, &drawn);
    // The frame lies two device pixels beyond the picture's right and
    // bottom edges.
    int ux = 1, uy = 1;
    DevicePixelUnits(dc, &ux, &uy);
    const RECT frame{drawn.left, drawn.top, drawn.right + 2 * ux, drawn.bottom + 2 * uy};
    DrawFrame(dc, &frame, frameWord & kFrameTypeMask);
}

void APIC_OBJ::PrintAt(HDC dc, int x, int y) {
    if (!dc) return;
    // The picture sits three device pixels in from the frame's top-left
    // corner; its size is its screen size in twips.
    int ux = 1, uy = 1;
    DevicePixelUnits(dc, &ux, &uy);
    const RECT pixels{x + 3 * ux, y + 3 * uy, x + 3 * ux + width, y + 3 * uy + height};
    DrawPictureScaled(dc, picture, &pixels);
    const RECT frame{x, y, x + 5 * ux + PixelsToTwipsX(width), y + 5 * uy + PixelsToTwipsY(height)};
    int type = frameWord & kFrameTypeMask;
    if (type == kFrameUpp || type == kFrameDown) type = kFrameSingle;
    DrawFrame(dc, &frame, type);
}
