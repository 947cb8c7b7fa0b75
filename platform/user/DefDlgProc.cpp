// DefDlgProc: the window procedure of the dialog class.  It calls the
// dialog procedure first; what that leaves, the dialog manager answers.
#include "DialogInternal.h"

#include <platform/user/DisplayBackend.h>

#include <algorithm>

namespace platform::user::dialog {
namespace {

// Messages whose answer is the dialog procedure's return value itself,
// not DWLP_MSGRESULT.
bool AnswersDirectly(UINT msg) {
    switch (msg) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
        return true;
    default:
        return false;
    }
}

// Whether `ctl` is a control of the dialog that can take the focus.
bool CanTakeFocus(HWND dlg, HWND ctl) {
    if (ctl == nullptr || !IsWindow(ctl) || !IsChild(dlg, ctl)) return false;
    LONG style = GetWindowLongA(ctl, GWL_STYLE);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

void SaveFocus(HWND dlg) {
    HWND focus = GetFocus();
    if (focus != nullptr && IsChild(dlg, focus)) {
        DialogState s = EnsureState(dlg);
        s.savedFocus = focus;
        SetState(dlg, s);
    }
}

// Gives the focus back to the control that had it, else to the first tab
// stop; without either the dialog keeps it.
void RestoreFocus(HWND dlg) {
    DialogState s = EnsureState(dlg);
    HWND target = s.savedFocus;
    if (!CanTakeFocus(dlg, target)) target = GetNextDlgTabItem(dlg, nullptr, FALSE);
    if (CanTakeFocus(dlg, target)) FocusControl(dlg, target, false);
}

HBRUSH DialogColors(HDC dc) {
    if (dc != nullptr) {
        SetBkColor(dc, GetSysColor(COLOR_3DFACE));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    }
    return GetSysColorBrush(COLOR_3DFACE);
}

// DM_REPOSITION: a top-level dialog is moved back onto the screen.
void Reposition(HWND dlg) {
    if (GetWindowLongA(dlg, GWL_STYLE) & WS_CHILD) return;
    RECT r{};
    GetWindowRect(dlg, &r);
    SIZE screen = Backend().ScreenSize();
    int w = r.right - r.left, h = r.bottom - r.top;
    int x = std::max(0, std::min<int>(r.left, screen.cx - w));
    int y = std::max(0, std::min<int>(r.top, screen.cy - h));
    if (x != r.left || y != r.top) SetWindowPos(dlg, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT DefaultAnswer(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        // The dialog procedure may answer WM_CTLCOLORDLG with its own brush.
        HBRUSH brush = reinterpret_cast<HBRUSH>(SendMessageA(dlg, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dlg)));
        if (brush == nullptr) brush = GetSysColorBrush(COLOR_3DFACE);
        RECT r{};
        GetClientRect(dlg, &r);
        FillRect(dc, &r, brush);
        return 1;
    }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORMSGBOX:
        return reinterpret_cast<LRESULT>(DialogColors(reinterpret_cast<HDC>(wParam)));
    case WM_CLOSE: {
        // Cancel, unless the dialog's Cancel button is disabled.
        HWND cancel = GetDlgItem(dlg, IDCANCEL);
        if (cancel != nullptr && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return 0;
        }
        PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_SETFONT: {
        DialogState s = EnsureState(dlg);
        s.font = reinterpret_cast<HFONT>(wParam);
        SetState(dlg, s);
        if (LOWORD(lParam)) InvalidateRect(dlg, nullptr, TRUE);
        return 0;
    }
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(EnsureState(dlg).font);
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            SaveFocus(dlg);
        else
            RestoreFocus(dlg);
        return 0;
    case WM_SETFOCUS:
        RestoreFocus(dlg);
        return 0;
    case WM_SHOWWINDOW:
        if (!wParam) SaveFocus(dlg);
        return DefWindowProcA(dlg, msg, wParam, lParam);
    case WM_NEXTDLGCTL: {
        HWND target;
        if (LOWORD(lParam)) {
            target = reinterpret_cast<HWND>(wParam);
        } else {
            HWND focus = GetFocus();
            if (focus != nullptr && !IsChild(dlg, focus)) focus = nullptr;
            target = GetNextDlgTabItem(dlg, focus, wParam != 0);
        }
        if (CanTakeFocus(dlg, target)) FocusControl(dlg, target, true);
        return 0;
    }
    case DM_GETDEFID: {
        UINT id = EnsureState(dlg).defId;
        return id != 0 ? MAKELRESULT(id, DC_HASDEFID) : 0;
    }
    case DM_SETDEFID: {
        DialogState s = EnsureState(dlg);
        s.defId = static_cast<UINT>(wParam);
        SetState(dlg, s);
        RefreshDefaultButton(dlg);
        return TRUE;
    }
    case DM_REPOSITION:
        Reposition(dlg);
        return 0;
    case WM_NCDESTROY: {
        auto s = StateOf(dlg);
        if (s && s->ownsFont && s->font != nullptr) DeleteObject(s->font);
        ForgetState(dlg);
        return DefWindowProcA(dlg, msg, wParam, lParam);
    }
    default:
        return DefWindowProcA(dlg, msg, wParam, lParam);
    }
}

}  // namespace
}  // namespace platform::user::dialog

extern "C" LRESULT WINAPI DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
    using namespace platform::user::dialog;
    if (!IsWindow(hDlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG_PTR previousResult = GetWindowLongPtrA(hDlg, DWLP_MSGRESULT);
    SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, 0);
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hDlg, DWLP_DLGPROC));
    INT_PTR handled = proc != nullptr ? proc(hDlg, Msg, wParam, lParam) : 0;
    if (!IsWindow(hDlg)) return handled;  // the procedure destroyed its dialog
    if (handled) {
        if (AnswersDirectly(Msg)) return handled;
        return GetWindowLongPtrA(hDlg, DWLP_MSGRESULT);
    }
    // Messages sent while the procedure ran keep their own results; the
    // outer message's DWLP_MSGRESULT is what it was.
    SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, previousResult);
    return DefaultAnswer(hDlg, Msg, wParam, lParam);
}
