// DefWindowProc's answers to WM_CTLCOLOR*: controls ask their parent for
// the colours to paint with; without an answer of the parent's own, text
// is COLOR_WINDOWTEXT on the control's background colour, and the brush is
// the system colour brush of that background: COLOR_WINDOW for edits and
// list boxes, COLOR_SCROLLBAR for scroll bars, COLOR_3DFACE for buttons,
// statics, dialogs and message boxes.
#include "PaintInternal.h"

#include <platform/gdi/syscolors.h>

namespace platform::user::paint {

namespace {

LRESULT Colours(HDC hdc, int type) {
    int background = COLOR_3DFACE;
    switch (type) {
    case CTLCOLOR_EDIT:
    case CTLCOLOR_LISTBOX: background = COLOR_WINDOW; break;
    case CTLCOLOR_SCROLLBAR: background = COLOR_SCROLLBAR; break;
    default: break;
    }
    if (hdc) {
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(hdc, GetSysColor(type == CTLCOLOR_SCROLLBAR ? COLOR_WINDOW : background));
    }
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

}  // namespace

bool DefCtlColorMessage(HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    const HDC hdc = reinterpret_cast<HDC>(wParam);
    switch (msg) {
    case WM_CTLCOLORMSGBOX: result = Colours(hdc, CTLCOLOR_MSGBOX); return true;
    case WM_CTLCOLOREDIT: result = Colours(hdc, CTLCOLOR_EDIT); return true;
    case WM_CTLCOLORLISTBOX: result = Colours(hdc, CTLCOLOR_LISTBOX); return true;
    case WM_CTLCOLORBTN: result = Colours(hdc, CTLCOLOR_BTN); return true;
    case WM_CTLCOLORDLG: result = Colours(hdc, CTLCOLOR_DLG); return true;
    case WM_CTLCOLORSCROLLBAR: result = Colours(hdc, CTLCOLOR_SCROLLBAR); return true;
    case WM_CTLCOLORSTATIC: result = Colours(hdc, CTLCOLOR_STATIC); return true;
    case WM_CTLCOLOR: {
        // The 16-bit form: the control type in the high word of lParam.
        const int type = HIWORD(static_cast<DWORD>(lParam));
        if (type < CTLCOLOR_MSGBOX || type > CTLCOLOR_STATIC) return false;
        result = Colours(hdc, type);
        return true;
    }
    default: return false;
    }
}

}  // namespace platform::user::paint
