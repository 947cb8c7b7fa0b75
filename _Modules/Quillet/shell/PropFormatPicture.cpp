// The numbered properties of what lies behind the text: the background
// picture (the control's picture property; the document shows it without
// holding a reference), its position, the back style and the palette.
#include "layout/Offscreen.h"
#include "layout/Units.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/DispatchPtr.h"
#include "shell/TextCtx.h"

#include <ocidl.h>
#include <olectl.h>

#include <cstdint>

namespace {

// The picture's rectangle in client pixels (document twips less the scroll
// positions), one pixel wider on every side for the rounding.
RECT PictureClientRect(const TEXT* doc, const CONTROLDATA* data) {
    const int32_t left = doc->backgroundX - (data ? data->hOrigin : 0);
    const int32_t top = doc->backgroundY - doc->vScroll;
    return RECT{TwipsToPixelsX(left) - 1, TwipsToPixelsY(top) - 1,
                TwipsToPixelsX(left + doc->backgroundWidth) + 1, TwipsToPixelsY(top + doc->backgroundHeight) + 1};
}

// The bitmap of a bitmap picture, or null.
HBITMAP PictureBitmap(IPicture* picture) {
    SHORT type = PICTYPE_NONE;
    if (!picture || FAILED(picture->get_Type(&type)) || type != PICTYPE_BITMAP) return nullptr;
    OLE_HANDLE handle = 0;
    if (FAILED(picture->get_Handle(&handle))) return nullptr;
    return reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
}

// The picture interface behind a dispatch pointer, not counted (the one
// who passed the pointer keeps the picture alive), or null.
IPicture* PictureOf(IDispatch* dispatch) {
    if (!dispatch || !IsValidDispatchPtr(dispatch)) return nullptr;
    IPicture* picture = nullptr;
    if (FAILED(dispatch->QueryInterface(IID_IPicture, reinterpret_cast<void**>(&picture))) || !picture)
        return nullptr;
    picture->Release();
    return picture;
}

// The old rectangle, the size read again from the bitmap, the new
// rectangle; both repainted.
void RefreshPictureArea(TEXTCTX* ctx) {
    TEXT* doc = ctx->text;
    const RECT before = PictureClientRect(doc, ctx->data);
    if (HBITMAP bitmap = PictureBitmap(doc->backgroundPicture)) {
        BITMAP info{};
        if (GetObjectA(bitmap, sizeof info, &info)) {
            doc->backgroundWidth = PixelsToTwipsX(info.bmWidth);
            doc->backgroundHeight = PixelsToTwipsY(info.bmHeight);
        }
    } else {
        doc->backgroundWidth = doc->backgroundHeight = 0;
    }
    const RECT after = PictureClientRect(doc, ctx->data);
    SafeInvalidateRect(ctx->hwnd, &before, TRUE);
    SafeInvalidateRect(ctx->hwnd, &after, TRUE);
}

}  // namespace

int TEXTCTX::SetPictureProperty(int32_t number, LPARAM value, int32_t* result) {
    static const int32_t kNumbers[] = {22, 23, 24, 66, 72, 146};
    if (!ClaimFormatNumber(number, kNumbers, true, result)) return 0;
    if (*result) return 1;
    TEXT* doc = text;
    const auto v = static_cast<int32_t>(value);
    const bool runMode = control && control->RunMode() == 2;
    switch (number) {
        case 22:
            doc->backgroundPicture = PictureOf(control ? control->GetBackPictureDispatch() : nullptr);
            RefreshPictureArea(this);
            if (hwnd) UpdateWindow(hwnd);
            break;
        case 23:
        case 24:
            if (data) (number == 23 ? data->backgroundX : data->backgroundY) = v;
            if (runMode) {
                (number == 23 ? doc->backgroundX : doc->backgroundY) = v;
                RepaintFormatGroup();
                if (hwnd) UpdateWindow(hwnd);
            }
            break;
        case 66:
            if (HasBitmapBackground(doc)) RefreshPictureArea(this);
            break;
        case 72:
            if (doc->streamBusy) {
                *result = 1;
                break;
            }
            if (data) data->transparent = v == 0 ? -1 : 0;
            // What lay under the control is taken afresh.
            if (doc->backgroundSnapshot) DeleteObject(doc->backgroundSnapshot);
            doc->backgroundSnapshot = nullptr;
            if (v == 0) {
                if (hwnd) SetWindowLongA(hwnd, GWL_EXSTYLE, GetWindowLongA(hwnd, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
                SafeInvalidateRect(hwnd, nullptr, TRUE);
            } else {
                if (hwnd) SetWindowLongA(hwnd, GWL_EXSTYLE, GetWindowLongA(hwnd, GWL_EXSTYLE) & ~WS_EX_TRANSPARENT);
                doc->snapshotRefresh = 1;
                RepaintFormatGroup();
            }
            break;
        case 146: {
            IPicture* picture = PictureOf(reinterpret_cast<IDispatch*>(value));
            if (!PictureBitmap(picture)) break;
            OLE_HANDLE handle = 0;
            if (FAILED(picture->get_hPal(&handle)) || !handle) break;
            doc->palette = reinterpret_cast<HPALETTE>(static_cast<UINT_PTR>(handle));
            // The next device context of the window realises it.
            ReleaseDC();
            if (hwnd) InvalidateWithChildren(hwnd);
            break;
        }
        default:
            break;
    }
    return 1;
}

int TEXTCTX::GetPictureProperty(int32_t number, LPARAM out, int32_t* result) {
    static const int32_t kNumbers[] = {23, 24, 66, 72};
    if (!ClaimFormatNumber(number, kNumbers, out != 0, result)) return 0;
    if (*result) return 1;
    TEXT* doc = text;
    switch (number) {
        case 23: PutProp32(out, data ? data->backgroundX : doc->backgroundX); break;
        case 24: PutProp32(out, data ? data->backgroundY : doc->backgroundY); break;
        case 66: {
            int32_t visible = 0;
            if (HasBitmapBackground(doc)) {
                const int32_t left = data ? data->hOrigin : 0, top = doc->vScroll;
                const int32_t width = PixelsToTwipsX(data ? data->clientWidth : 0);
                const int32_t height = PixelsToTwipsY(data ? data->clientHeight : 0);
                auto inY = [&](int32_t y) { return y >= top && y < top + height; };
                auto inX = [&](int32_t x) { return x >= left && x < left + width; };
                const int32_t x1 = doc->backgroundX, x2 = doc->backgroundX + doc->backgroundWidth;
                const int32_t y1 = doc->backgroundY, y2 = doc->backgroundY + doc->backgroundHeight;
                if ((inY(y1) || inY(y2)) && (inX(x1) || inX(x2))) visible = -1;
            }
            PutProp16(out, visible);
            break;
        }
        case 72: PutProp16(out, data && data->transparent ? 0 : 1); break;
        default: break;
    }
    return 1;
}
