// AdjustWindowRect and AdjustWindowRectEx: the window rectangle for a
// client rectangle, by the same layout WM_NCCALCSIZE uses.  A menu counts
// as one SM_CYMENU row; scroll bars are not included, as documented.
#include "NonClientLayout.h"

#include <platform/user/nonclient.h>

using namespace platform::user::paint;

extern "C" BOOL WINAPI AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) {
    if (!lpRect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The frame's thickness does not depend on the size: lay out a window
    // large enough for every part and read the insets.
    FrameInput in;
    in.style = dwStyle;
    in.exStyle = dwExStyle;
    in.width = 10000;
    in.height = 10000;
    in.hasMenu = bMenu != FALSE;
    in.menuRows = 1;
    const FrameLayout l = ComputeFrame(in);
    lpRect->left -= l.client.left;
    lpRect->top -= l.client.top;
    lpRect->right += in.width - l.client.right;
    lpRect->bottom += in.height - l.client.bottom;
    return TRUE;
}

extern "C" BOOL WINAPI AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu) {
    return AdjustWindowRectEx(lpRect, dwStyle, bMenu, 0);
}
