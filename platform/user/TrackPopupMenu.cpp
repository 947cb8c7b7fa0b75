// TrackPopupMenu, TrackPopupMenuEx and EndMenu.
#include "MenuLoop.h"
#include "MenuObject.h"

using namespace platform::user;
using namespace platform::user::menu;

extern "C" {

BOOL WINAPI TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hwnd, LPTPMPARAMS lptpm) {
    if (lptpm && lptpm->cbSize != sizeof(TPMPARAMS)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    PopupRequest request;
    request.menu = hMenu;
    request.flags = uFlags;
    request.at = {x, y};
    request.exclude = lptpm ? &lptpm->rcExclude : nullptr;
    {
        auto lock = LockUser();
        Menu* m = FindMenu(hMenu);
        if (!m) return FALSE;
        request.system = m->system;
    }
    if (request.system) UpdateSystemMenuStates(hwnd, hMenu);
    MenuChoice choice;
    if (!TrackPopup(hwnd, request, choice)) return FALSE;
    if (uFlags & TPM_RETURNCMD) return choice.chosen ? static_cast<BOOL>(choice.id) : 0;
    // TPM_NONOTIFY: no message for the chosen item either.
    if (!(uFlags & TPM_NONOTIFY)) PostChoice(hwnd, choice, hMenu);
    return TRUE;
}

BOOL WINAPI TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int /*nReserved*/, HWND hWnd,
                           const RECT* /*prcRect*/) {
    // The rectangle is documented as ignored.
    return TrackPopupMenuEx(hMenu, uFlags, x, y, hWnd, nullptr);
}

BOOL WINAPI EndMenu() {
    CancelMenuLoop();
    return TRUE;
}

}  // extern "C"
