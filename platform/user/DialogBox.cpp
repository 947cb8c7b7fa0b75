// Modal dialogs: DialogBoxParam, DialogBoxIndirectParam, the modal loop
// and EndDialog.
#include "DialogInternal.h"

namespace platform::user::dialog {
namespace {

// The owner a modal dialog disables: the top-level ancestor of the window
// it was given.
HWND ModalOwner(HWND parent) {
    if (parent == nullptr) return nullptr;
    HWND root = GetAncestor(parent, GA_ROOT);
    return root != nullptr ? root : parent;
}

bool Ended(HWND dlg) {
    auto s = StateOf(dlg);
    return !s || s->ended;
}

}  // namespace

INT_PTR RunModalLoop(HWND dlg, HWND owner, int filterCode) {
    DialogState state = EnsureState(dlg);
    state.modal = true;
    if (owner != nullptr && IsWindowEnabled(owner) && !state.ended) {
        EnableWindow(owner, FALSE);
        state.disabledOwner = owner;
    }
    SetState(dlg, state);
    const bool idleMessages = !(GetWindowLongA(dlg, GWL_STYLE) & DS_NOIDLEMSG);

    if (!Ended(dlg)) {
        ShowWindow(dlg, SW_SHOWNORMAL);
        if (GetWindowLongA(dlg, GWL_STYLE) & DS_SETFOREGROUND) SetForegroundWindow(dlg);
    }
    bool quit = false;
    int quitCode = 0;
    bool idleSent = false;
    while (IsWindow(dlg) && !Ended(dlg)) {
        MSG msg{};
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            // The queue is empty: the owner hears that the dialog is idle,
            // once each time the queue empties.
            if (idleMessages && owner != nullptr && !idleSent) {
                idleSent = true;
                SendMessageA(owner, WM_ENTERIDLE, static_cast<WPARAM>(filterCode), reinterpret_cast<LPARAM>(dlg));
                continue;  // the owner may have ended the dialog
            }
        }
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            quit = true;
            quitCode = static_cast<int>(msg.wParam);
            break;
        }
        idleSent = false;
        if (CallMsgFilterA(&msg, filterCode)) continue;
        if (!IsWindow(dlg) || !IsDialogMessageA(dlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    INT_PTR result = 0;
    if (auto s = StateOf(dlg)) {
        result = s->result;
        // The owner comes back before the dialog goes, so that activation
        // returns to it.
        if (s->disabledOwner != nullptr) {
            HWND disabled = s->disabledOwner;
            s->disabledOwner = nullptr;
            SetState(dlg, *s);
            EnableWindow(disabled, TRUE);
        }
    } else if (state.disabledOwner != nullptr) {
        EnableWindow(state.disabledOwner, TRUE);
    }
    if (IsWindow(dlg)) DestroyWindow(dlg);
    // WM_QUIT ends the loop and stays for the loop outside it.
    if (quit) PostQuitMessage(quitCode);
    return result;
}

}  // namespace platform::user::dialog

using namespace platform::user::dialog;

namespace {

INT_PTR RunDialog(const std::optional<Template>& t, HINSTANCE instance, HWND parent, DLGPROC proc, LPARAM param) {
    if (parent != nullptr && !IsWindow(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (!t) return -1;
    HWND owner = ModalOwner(parent);
    HWND dlg = CreateFromTemplate(*t, instance, parent, proc, param, true);
    if (dlg == nullptr) return -1;
    return RunModalLoop(dlg, owner, MSGF_DIALOGBOX);
}

}  // namespace

extern "C" {

INT_PTR WINAPI DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam) {
    if (hWndParent != nullptr && !IsWindow(hWndParent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return RunDialog(LoadDialogResource(hInstance, lpTemplateName), hInstance, hWndParent, lpDialogFunc, dwInitParam);
}

INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    if (hWndParent != nullptr && !IsWindow(hWndParent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return RunDialog(ReadMemoryTemplate(hDialogTemplate), hInstance, hWndParent, lpDialogFunc, dwInitParam);
}

BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult) {
    if (!IsWindow(hDlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    DialogState s = EnsureState(hDlg);
    s.ended = true;
    s.result = nResult;
    HWND owner = s.disabledOwner;
    s.disabledOwner = nullptr;
    SetState(hDlg, s);
    // The owner is enabled again before the dialog is hidden and
    // destroyed, so that activation goes back to it.
    if (owner != nullptr) EnableWindow(owner, TRUE);
    if (s.modal) {
        ShowWindow(hDlg, SW_HIDE);
        // Wakes the modal loop if it waits for a message.
        PostMessageA(hDlg, WM_NULL, 0, 0);
    }
    return TRUE;
}

}  // extern "C"
