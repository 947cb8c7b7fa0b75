// Dialog units: GetDialogBaseUnits and MapDialogRect.
#include "DialogInternal.h"

using namespace platform::user::dialog;

extern "C" {

LONG WINAPI GetDialogBaseUnits(void) {
    // The system font's units; they do not change while the program runs.
    static const SIZE units = BaseUnitsOfFont(nullptr);
    return MAKELONG(units.cx, units.cy);
}

BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect) {
    if (lpRect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!IsWindow(hDlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    auto state = StateOf(hDlg);
    if (!state) {
        SetLastError(ERROR_WINDOW_NOT_DIALOG);
        return FALSE;
    }
    SIZE u = state->baseUnits;
    lpRect->left = MulDiv(lpRect->left, u.cx, 4);
    lpRect->right = MulDiv(lpRect->right, u.cx, 4);
    lpRect->top = MulDiv(lpRect->top, u.cy, 8);
    lpRect->bottom = MulDiv(lpRect->bottom, u.cy, 8);
    return TRUE;
}

}  // extern "C"
