// Notifications and custom draw of the common controls.
#include "ControlSupport.h"

namespace platform::comctl {

LRESULT SendNotify(HWND control, UINT code, NMHDR* hdr, HWND target) {
    if (!target) target = GetParent(control);
    if (!target || !hdr) return 0;
    hdr->hwndFrom = control;
    hdr->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    hdr->code = code;
    return SendMessageA(target, WM_NOTIFY, static_cast<WPARAM>(hdr->idFrom), reinterpret_cast<LPARAM>(hdr));
}

LRESULT SendSimpleNotify(HWND control, UINT code, HWND target) {
    NMHDR hdr{};
    return SendNotify(control, code, &hdr, target);
}

DWORD SendCustomDraw(HWND control, NMCUSTOMDRAW& cd, DWORD stage, HWND target) {
    cd.dwDrawStage = stage;
    return static_cast<DWORD>(SendNotify(control, NM_CUSTOMDRAW, &cd.hdr, target));
}

HFONT DefaultControlFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

}  // namespace platform::comctl
