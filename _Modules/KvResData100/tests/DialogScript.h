// Runs a modal dialog with a script: once the dialog is up, the script
// gets its window (to type, click and take pictures as a user would),
// from a thread timer that the modal loop dispatches.  When the script
// leaves the dialog open, it is cancelled.
#pragma once
#include <afxwin.h>
#include <platform/testing.h>

#include <functional>
#include <utility>

namespace resui_test {

class DialogScript {
public:
    // DoModal's answer.
    static INT_PTR Run(CDialog& dialog, std::function<void(HWND)> script) {
        Current() = {&dialog, std::move(script)};
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, &DialogScript::Tick);
        const INT_PTR result = dialog.DoModal();
        ::KillTimer(nullptr, timer);
        Current() = {};
        return result;
    }

    // Replaces an edit's text as typing would.
    static void Type(HWND dialog, int id, const char* text) {
        HWND edit = ::GetDlgItem(dialog, id);
        ::SetFocus(edit);
        ::SendMessageA(edit, EM_SETSEL, 0, -1);
        ::SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
    }
    static CString Text(HWND dialog, int id) {
        char text[256] = {};
        ::GetDlgItemTextA(dialog, id, text, sizeof text);
        return text;
    }
    // Presses a button the way its click does.
    static void Press(HWND dialog, int id) {
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
        platform::testing::PumpUntilIdle();
    }

private:
    struct State {
        CDialog* dialog = nullptr;
        std::function<void(HWND)> script;
    };
    static State& Current() {
        static State state;
        return state;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
        State& state = Current();
        if (state.dialog == nullptr || state.dialog->GetSafeHwnd() == nullptr || !::IsWindowVisible(state.dialog->m_hWnd))
            return;
        ::KillTimer(nullptr, id);
        HWND hwnd = state.dialog->m_hWnd;
        auto script = std::move(state.script);
        state.script = nullptr;
        platform::testing::PumpUntilIdle();
        if (script) script(hwnd);
        if (::IsWindow(hwnd) && ::IsWindowVisible(hwnd)) ::PostMessageA(hwnd, WM_COMMAND, IDCANCEL, 0);
    }
};

}  // namespace resui_test
