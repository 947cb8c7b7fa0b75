// Drawing shared by the static control and the button (see StaticDrawing.h).
#include "StaticDrawing.h"

#include <algorithm>

namespace platform::user::controls {

HBRUSH ControlBrush(HWND hwnd, HDC dc, UINT message, int textColor) {
    HWND parent = GetParent(hwnd);
    HBRUSH brush = nullptr;
    if (parent) {
        brush = reinterpret_cast<HBRUSH>(
            SendMessageA(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    }
    if (!brush) {
        // What DefWindowProc answers for a control: the system colours.
        SetTextColor(dc, GetSysColor(textColor));
        SetBkColor(dc, GetSysColor(COLOR_3DFACE));
        brush = GetSysColorBrush(COLOR_3DFACE);
    }
    return brush;
}

void SelectControlFont(HDC dc, HFONT font) {
    SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
}

std::string ControlText(HWND hwnd) {
    const int length = GetWindowTextLengthA(hwnd);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int got = GetWindowTextA(hwnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(std::max(got, 0)));
    return text;
}

RECT PlaceInside(const RECT& area, SIZE size, HAlign h, VAlign v) {
    const LONG aw = area.right - area.left, ah = area.bottom - area.top;
    LONG x = area.left, y = area.top;
    if (h == HAlign::Center) x += (aw - size.cx) / 2;
    if (h == HAlign::Right) x = area.right - size.cx;
    if (v == VAlign::Center) y += (ah - size.cy) / 2;
    if (v == VAlign::Bottom) y = area.bottom - size.cy;
    return RECT{x, y, x + size.cx, y + size.cy};
}

void DrawControlText(HDC dc, const std::string& text, RECT rc, UINT format, bool disabled) {
    if (!disabled) {
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rc, format);
        return;
    }
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
    RECT shifted = rc;
    shifted.left += 1;
    shifted.top += 1;
    shifted.right += 1;
    shifted.bottom += 1;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &shifted, format);
    SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rc, format);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
}

RECT DrawPlacedText(HDC dc, const std::string& text, const RECT& area, UINT format, HAlign h, VAlign v,
                    bool disabled) {
    if (text.empty()) return RECT{area.left, area.top, area.left, area.top};
    RECT measured = area;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &measured, format | DT_CALCRECT);
    const SIZE size{std::min(measured.right - measured.left, area.right - area.left),
                    std::min(measured.bottom - measured.top, area.bottom - area.top)};
    RECT placed = PlaceInside(area, size, h, v);
    // Lines of several-line text keep the alignment among themselves.
    const UINT align = h == HAlign::Center ? DT_CENTER : h == HAlign::Right ? DT_RIGHT : DT_LEFT;
    DrawControlText(dc, text, placed, format | align, disabled);
    return placed;
}

SIZE ImageSize(HANDLE image, UINT type) {
    if (!image) return SIZE{0, 0};
    if (type == IMAGE_BITMAP) {
        BITMAP bm{};
        if (GetObjectA(image, sizeof(bm), &bm) == 0) return SIZE{0, 0};
        return SIZE{bm.bmWidth, std::abs(bm.bmHeight)};
    }
    if (type == IMAGE_ICON || type == IMAGE_CURSOR) {
        ICONINFO info{};
        if (!GetIconInfo(static_cast<HICON>(image), &info)) return SIZE{0, 0};
        SIZE size{0, 0};
        BITMAP bm{};
        if (info.hbmColor && GetObjectA(info.hbmColor, sizeof(bm), &bm)) {
            size = SIZE{bm.bmWidth, std::abs(bm.bmHeight)};
        } else if (info.hbmMask && GetObjectA(info.hbmMask, sizeof(bm), &bm)) {
            // A monochrome icon's mask holds the AND mask above the XOR image.
            size = SIZE{bm.bmWidth, std::abs(bm.bmHeight) / 2};
        }
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
        return size;
    }
    return SIZE{0, 0};
}

void DrawImage(HDC dc, HANDLE image, UINT type, int x, int y, SIZE size) {
    if (!image || size.cx <= 0 || size.cy <= 0) return;
    switch (type) {
    case IMAGE_BITMAP: {
        const SIZE own = ImageSize(image, type);
        HDC source = CreateCompatibleDC(dc);
        if (!source) return;
        HGDIOBJ old = SelectObject(source, image);
        if (own.cx == size.cx && own.cy == size.cy) {
            BitBlt(dc, x, y, size.cx, size.cy, source, 0, 0, SRCCOPY);
        } else {
            const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
            StretchBlt(dc, x, y, size.cx, size.cy, source, 0, 0, own.cx, own.cy, SRCCOPY);
            SetStretchBltMode(dc, oldMode);
        }
        SelectObject(source, old);
        DeleteDC(source);
        break;
    }
    case IMAGE_ICON:
    case IMAGE_CURSOR:
        DrawIconEx(dc, x, y, static_cast<HICON>(image), size.cx, size.cy, 0, nullptr, DI_NORMAL);
        break;
    case IMAGE_ENHMETAFILE: {
        const RECT frame{x, y, x + size.cx, y + size.cy};
        PlayEnhMetaFile(dc, static_cast<HENHMETAFILE>(image), &frame);
        break;
    }
    default: break;
    }
}

void DrawImageDisabled(HDC dc, HANDLE image, UINT type, int x, int y, SIZE size) {
    if (!image || size.cx <= 0 || size.cy <= 0) return;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = size.cx;
    bi.bmiHeader.biHeight = -size.cy;  // top-down rows
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!picture || !bits) {
        if (picture) DeleteObject(picture);
        return;
    }
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, picture);
    const RECT all{0, 0, size.cx, size.cy};
    FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawImage(mem, image, type, 0, 0, size);
    SelectObject(mem, old);
    DeleteDC(mem);

    const auto* pixels = static_cast<const DWORD*>(bits);
    auto ink = [&](LONG px, LONG py) {
        return (pixels[static_cast<size_t>(py) * static_cast<size_t>(size.cx) + static_cast<size_t>(px)] &
                0x00FFFFFF) != 0x00FFFFFF;
    };
    // The shape as runs of ink along each row, painted twice.
    for (int pass = 0; pass < 2; ++pass) {
        HBRUSH brush = GetSysColorBrush(pass == 0 ? COLOR_3DHILIGHT : COLOR_3DSHADOW);
        const int shift = pass == 0 ? 1 : 0;
        for (LONG py = 0; py < size.cy; ++py) {
            for (LONG px = 0; px < size.cx;) {
                if (!ink(px, py)) {
                    ++px;
                    continue;
                }
                LONG end = px;
                while (end < size.cx && ink(end, py)) ++end;
                const RECT run{x + px + shift, y + py + shift, x + end + shift, y + py + 1 + shift};
                FillRect(dc, &run, brush);
                px = end;
            }
        }
    }
    DeleteObject(picture);
}

}  // namespace platform::user::controls
