// InitCommonControls(Ex).  The control classes of this library register
// themselves when the library is loaded (as the platform's own library does
// on load), so both calls only check their argument: every class set they
// name that the library has is there.  Classes it does not have (date and
// time pickers, hot keys, animation, rebars, extended combo boxes, IP
// addresses, page scrollers, links) are not registered, so creating one
// fails with ERROR_CANNOT_FIND_WND_CLASS like any unknown class.
#include <windows.h>
#include <commctrl.h>

extern "C" void WINAPI InitCommonControls(void) {}

extern "C" BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
    if (!picce || picce->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
