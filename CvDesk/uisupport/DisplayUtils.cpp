#include "DisplayUtils.h"

BOOL HasEnoughDisplayColors() {
    HWND desktop = ::GetDesktopWindow();
    HDC dc = ::GetDC(desktop);
    if (!dc)
        return FALSE;
    BOOL enough = ((::GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) && ::GetDeviceCaps(dc, SIZEPALETTE) >= 256) ||
                  ::GetDeviceCaps(dc, NUMCOLORS) >= 256 || ::GetDeviceCaps(dc, BITSPIXEL) > 7;
    ::ReleaseDC(desktop, dc);
    return enough;
}

void SetTwipsMapMode(CDC* dc) {
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(1440, 1440);
    dc->SetViewportExt(dc->GetDeviceCaps(LOGPIXELSX), dc->GetDeviceCaps(LOGPIXELSY));
    dc->SetWindowOrg(0, 0);
    dc->SetViewportOrg(0, 0);
}

BOOL IsApplicationInForeground(HWND hwnd) {
    if (!::IsWindow(hwnd))
        return FALSE;
    HWND top = hwnd;
    for (HWND parent = ::GetParent(top); parent; parent = ::GetParent(top))
        top = parent;
    HWND foreground = ::GetForegroundWindow();
    return foreground && ::GetLastActivePopup(top) == foreground;
}

namespace {

// factor * v * 64 / pixels in 32-bit unsigned arithmetic, multiplication
// first; coordinates below 0 count as 0.
LONG ScaleCoordinate(LONG v, UINT factor, int pixels) {
    UINT u = v < 0 ? 0u : static_cast<UINT>(v);
    return static_cast<LONG>(factor * u * 64u / static_cast<UINT>(pixels));
}

CRect ScaleRect(const CRect& r, UINT factor, int px, int py) {
    return CRect(ScaleCoordinate(r.left, factor, px), ScaleCoordinate(r.top, factor, py),
                 ScaleCoordinate(r.right, factor, px), ScaleCoordinate(r.bottom, factor, py));
}

}  // namespace

void ScaleDialogLayout(CWnd* dialog, UINT factor) {
    if (!dialog || !::IsWindow(dialog->GetSafeHwnd()))
        return;
    CRect units(0, 0, 64, 64);
    ::MapDialogRect(dialog->m_hWnd, &units);
    int px = units.Width(), py = units.Height();
    if (px <= 0 || py <= 0)
        return;
    for (HWND child = ::GetWindow(dialog->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        CRect r;
        ::GetWindowRect(child, &r);
        char className[128] = "";
        ::GetClassNameA(child, className, sizeof(className));
        if (_stricmp(className, "combobox") == 0)
            ::SendMessageA(child, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r));
        dialog->ScreenToClient(&r);
        CRect scaled = ScaleRect(r, factor, px, py);
        ::MoveWindow(child, scaled.left, scaled.top, scaled.Width(), scaled.Height(), TRUE);
    }
    CRect client;
    dialog->GetClientRect(&client);
    CRect window = ScaleRect(client, factor, px, py);
    dialog->CalcWindowRect(&window);
    dialog->SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOZORDER | SWP_NOMOVE);
}
