// GetTitleBarInfo: where the caption is and the state of its buttons.
#include "NonClientLayout.h"

#include <platform/user/nonclient.h>

using namespace platform::user;

namespace {

DWORD ButtonState(const RECT& button, bool enabled) {
    if (paint::IsEmptyRect(button)) return STATE_SYSTEM_INVISIBLE;
    return enabled ? 0 : STATE_SYSTEM_UNAVAILABLE;
}

}  // namespace

extern "C" BOOL WINAPI GetTitleBarInfo(HWND hwnd, PTITLEBARINFO pti) {
    if (!pti || pti->cbSize != sizeof(TITLEBARINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    paint::FrameInput in;
    POINT origin{};
    {
        auto lock = LockUser();
        WindowPtr w = GetWindowObject(hwnd);
        if (!w) return FALSE;
        in = paint::FrameInputOf(*w);
        origin = WindowOriginOnScreen(*w);
    }
    const paint::FrameLayout l = paint::ComputeFrame(in);
    for (DWORD& s : pti->rgstate) s = 0;
    if (paint::IsEmptyRect(l.caption)) {
        pti->rcTitleBar = RECT{0, 0, 0, 0};
        for (DWORD& s : pti->rgstate) s = STATE_SYSTEM_INVISIBLE;
        return TRUE;
    }
    // The title bar less the system menu icon, in screen coordinates.
    RECT bar = l.caption;
    if (!paint::IsEmptyRect(l.sysIcon)) bar.left = l.sysIcon.right;
    pti->rcTitleBar = RECT{bar.left + origin.x, bar.top + origin.y, bar.right + origin.x, bar.bottom + origin.y};
    pti->rgstate[0] = STATE_SYSTEM_FOCUSABLE;
    pti->rgstate[1] = STATE_SYSTEM_INVISIBLE;  // reserved
    pti->rgstate[2] = ButtonState(l.minButton, (in.style & WS_MINIMIZEBOX) != 0);
    pti->rgstate[3] = ButtonState(l.maxButton, (in.style & WS_MAXIMIZEBOX) != 0);
    pti->rgstate[4] = ButtonState(l.helpButton, true);
    pti->rgstate[5] = ButtonState(l.closeButton, !(in.classStyle & CS_NOCLOSE));
    return TRUE;
}
