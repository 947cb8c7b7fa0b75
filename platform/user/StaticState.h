// The state of one static control, kept in its window extra bytes (a
// pointer, created at WM_NCCREATE and freed at WM_NCDESTROY), and the
// painting of static controls (StaticPaint.cpp).
#pragma once
#include <windows.h>

namespace platform::user::statics {

struct StaticState {
    HFONT font = nullptr;    // WM_SETFONT; null for the system font
    HANDLE image = nullptr;  // SS_ICON, SS_BITMAP, SS_ENHMETAFILE
    UINT imageType = IMAGE_ICON;
    bool ownsImage = false;  // a bitmap the control loaded itself from its text: it deletes it
};

StaticState* StateOf(HWND hwnd);

// The image type a static control of `style` shows, or -1 for a control
// that shows no image.
int ImageTypeOf(DWORD style);

// Paints the whole control into `dc` (WM_PAINT, WM_PRINTCLIENT).
void PaintStatic(HWND hwnd, const StaticState& state, HDC dc);

}  // namespace platform::user::statics
