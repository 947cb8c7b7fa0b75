// The modal dialog behind every common dialog.
#include "DialogHost.h"

#include <cstring>
#include <vector>

namespace platform::comdlg {
namespace {

thread_local DWORD tExtendedError = 0;

// Posted to the dialog to enter the next scripted answer.  Private to the
// dialog class of the common dialogs' own procedure.
constexpr UINT kScriptStep = WM_APP + 0x3F00;

}  // namespace

void SetExtendedError(DWORD code) { tExtendedError = code; }

bool CopyOut(const std::string& text, LPSTR buffer, size_t size) {
    if (buffer == nullptr || text.size() + 1 > size) return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

INT_PTR DialogHost::Run(DialogBuilder& dialog, const testing::CommonDialogRecord& record) {
    recordIndex_ = RecordDialog(record);
    scripted_ = HasScriptedAnswer(QueueOf(kind_)) || HeadlessRun();
    INT_PTR result = DialogBoxIndirectParamA(nullptr, dialog.Template(), owner_, Proc, reinterpret_cast<LPARAM>(this));
    if (result == -1) {
        SetExtendedError(CDERR_DIALOGFAILURE);
        return -1;
    }
    if (result == IDOK) MarkAnswered(recordIndex_);
    return result;
}

bool DialogHost::OnCommand(int, int, HWND) { return false; }
bool DialogHost::OnMessage(UINT, WPARAM, LPARAM, INT_PTR&) { return false; }

int DialogHost::Message(const std::string& text, UINT type) const {
    char caption[256] = {};
    GetWindowTextA(dlg_, caption, sizeof caption);
    return MessageBoxA(dlg_, text.c_str(), caption, type);
}

std::string DialogHost::ItemText(int id) const {
    HWND item = Item(id);
    if (item == nullptr) return {};
    int length = GetWindowTextLengthA(item);
    std::vector<char> text(static_cast<size_t>(length) + 1);
    GetWindowTextA(item, text.data(), length + 1);
    return std::string(text.data());
}

void DialogHost::SetItemText(int id, const std::string& text) const { SetDlgItemTextA(dlg_, id, text.c_str()); }

bool DialogHost::SelectComboText(int id, const std::string& text) const {
    LRESULT index = SendDlgItemMessageA(dlg_, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(text.c_str()));
    if (index == CB_ERR) return false;
    SendDlgItemMessageA(dlg_, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    NotifySelChange(id, true);
    return true;
}

void DialogHost::NotifySelChange(int id, bool combo) const {
    SendMessageA(dlg_, WM_COMMAND, MAKEWPARAM(id, combo ? CBN_SELCHANGE : LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(Item(id)));
}

void DialogHost::PressButton(int id) const {
    SendMessageA(dlg_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id)));
}

void DialogHost::End(INT_PTR result) {
    if (ended_) return;
    ended_ = true;
    EndDialog(dlg_, result);
}

void DialogHost::RunScriptStep() {
    if (ended_) return;
    const bool entered = EnterScriptedAnswer();
    NotifyObserver(dlg_, kind_);
    if (ended_) return;
    if (!entered) {
        PressButton(IDCANCEL);
        return;
    }
    // A disabled OK button cannot be pressed: like a refusal.
    HWND ok = Item(IDOK);
    if (ok == nullptr || IsWindowEnabled(ok)) PressButton(IDOK);
    // Refused: the user tries the next answer, or gives up.
    if (!ended_) PostMessageA(dlg_, kScriptStep, 0, 0);
}

INT_PTR CALLBACK DialogHost::Proc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    DialogHost* host = nullptr;
    if (msg == WM_INITDIALOG) {
        host = reinterpret_cast<DialogHost*>(lParam);
        SetWindowLongPtrA(dlg, DWLP_USER, lParam);
        host->dlg_ = dlg;
    } else {
        host = reinterpret_cast<DialogHost*>(GetWindowLongPtrA(dlg, DWLP_USER));
    }
    if (host == nullptr) return FALSE;
    return host->Handle(msg, wParam, lParam);
}

INT_PTR DialogHost::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        OnInit();
        // A dialog that put the focus on a control itself keeps it there.
        HWND focused = GetFocus();
        INT_PTR focus = (focused != nullptr && IsChild(dlg_, focused)) ? FALSE : TRUE;
        if (hook_ != nullptr) focus = static_cast<INT_PTR>(hook_(dlg_, WM_INITDIALOG, wParam, hookParam_));
        if (scripted_) PostMessageA(dlg_, kScriptStep, 0, 0);
        return focus;
    }
    if (msg == kScriptStep) {
        RunScriptStep();
        return TRUE;
    }
    if (hook_ != nullptr && hook_(dlg_, msg, wParam, lParam) != 0) return TRUE;
    INT_PTR result = 0;
    if (OnMessage(msg, wParam, lParam, result)) return result;
    if (msg == WM_COMMAND) {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        if (id == IDOK && (code == BN_CLICKED || lParam == 0)) {
            if (Accept()) End(IDOK);
            return TRUE;
        }
        if (id == IDCANCEL && (code == BN_CLICKED || lParam == 0)) {
            OnCancel();
            End(IDCANCEL);
            return TRUE;
        }
        return OnCommand(id, code, reinterpret_cast<HWND>(lParam)) ? TRUE : FALSE;
    }
    return FALSE;
}

}  // namespace platform::comdlg

extern "C" DWORD WINAPI CommDlgExtendedError(void) { return platform::comdlg::tExtendedError; }
