// A modal dialog blocks its owner: nothing inside the disabled owner takes
// the mouse or the keyboard while the dialog is up, a click on the owner
// brings the dialog forward, and when the dialog goes the owner's field has
// the keyboard focus again.
#include "DialogTestSupport.h"

#include <functional>
#include <string>

namespace modal_input_test {
using namespace dialog_test;
namespace {

constexpr int kOwnerEdit = 10;
constexpr int kOwnerButton = 11;
constexpr int kDialogEdit = 20;
constexpr UINT kRunScenario = WM_APP + 1;

struct ModalInputLog {
    int ownerButtonClicks = 0;
    std::function<void(HWND)> scenario;  // run inside the dialog, which then ends
};
ModalInputLog* g_log = nullptr;

INT_PTR CALLBACK OwnerProc(HWND, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_COMMAND && LOWORD(wParam) == kOwnerButton && HIWORD(wParam) == BN_CLICKED) {
        ++g_log->ownerButtonClicks;
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK ModalProc(HWND dlg, UINT msg, WPARAM, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG: PostMessageA(dlg, kRunScenario, 0, 0); return TRUE;
    case kRunScenario:
        if (g_log->scenario) g_log->scenario(dlg);
        EndDialog(dlg, IDOK);
        return TRUE;
    default: return FALSE;
    }
}

std::string TextOf(HWND hwnd) {
    char buffer[256] = {};
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
}

class ModalInputTest : public DialogTest {
protected:
    void SetUp() override {
        g_log = &log_;
        Dialog owner;
        owner.style |= WS_VISIBLE;
        owner.cx = 220;
        owner.cy = 120;
        owner.caption = "Owner";
        Item edit = Edit(kOwnerEdit);
        edit.x = 10;
        edit.y = 10;
        Item button = Button("Push", kOwnerButton, BS_PUSHBUTTON | WS_TABSTOP, 10, 40);
        owner.items = {edit, button};
        owner_ = Create(owner, OwnerProc);
        ownerEdit_ = GetDlgItem(owner_, kOwnerEdit);
        ownerButton_ = GetDlgItem(owner_, kOwnerButton);
        platform::testing::PumpUntilIdle();
        platform::testing::Click(ownerEdit_);
        ASSERT_EQ(GetFocus(), ownerEdit_);

        modal_.x = 120;  // beside the owner's controls, so that they stay uncovered
        modal_.y = 10;
        modal_.caption = "Modal";
        Item field = Edit(kDialogEdit);
        field.x = 10;
        field.y = 10;
        modal_.items = {field};
    }
    void TearDown() override {
        DialogTest::TearDown();
        g_log = nullptr;
    }
    // What a user tries on the owner while the dialog is up: its button,
    // its field, and typing.
    void TryTheOwner(HWND dlg) {
        const HWND field = GetDlgItem(dlg, kDialogEdit);
        platform::testing::Click(field);
        EXPECT_EQ(GetFocus(), field);
        platform::testing::Click(ownerButton_);
        EXPECT_EQ(log_.ownerButtonClicks, 0) << "the disabled owner's button took a click";
        platform::testing::Click(ownerEdit_);
        EXPECT_EQ(GetActiveWindow(), dlg) << "a click on the owner keeps the dialog active";
        EXPECT_EQ(GetFocus(), field) << "a click on the owner's field moved the focus into it";
        platform::testing::TypeText("abc");
        EXPECT_EQ(TextOf(field), "abc");
        EXPECT_EQ(TextOf(ownerEdit_), "");
    }

    ModalInputLog log_;
    HWND owner_ = nullptr;
    Dialog modal_;
    HWND ownerEdit_ = nullptr;
    HWND ownerButton_ = nullptr;
};

TEST_F(ModalInputTest, DialogBoxBlocksItsOwnerAndGivesTheFocusBack) {
    log_.scenario = [this](HWND dlg) { TryTheOwner(dlg); };
    Memory m(modal_);
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, m.Get(), owner_, ModalProc, 0), IDOK);
    EXPECT_EQ(GetActiveWindow(), owner_);
    EXPECT_EQ(GetFocus(), ownerEdit_);
    // The owner takes input again.
    platform::testing::Click(ownerButton_);
    EXPECT_EQ(log_.ownerButtonClicks, 1);
}

// The class library's order: the owner is disabled first (which takes the
// focus from its field), then the dialog is made; it is hidden before the
// owner is enabled and activated again.
TEST_F(ModalInputTest, OwnerDisabledBeforeTheDialogGetsItsFocusBack) {
    EnableWindow(owner_, FALSE);
    EXPECT_EQ(GetFocus(), nullptr);
    const HWND dlg = Create(modal_, OwnerProc, 0, owner_);
    ShowWindow(dlg, SW_SHOWNORMAL);
    platform::testing::PumpUntilIdle();
    TryTheOwner(dlg);
    SetWindowPos(dlg, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    EnableWindow(owner_, TRUE);
    if (GetActiveWindow() == dlg || GetActiveWindow() == nullptr) SetActiveWindow(owner_);
    DestroyWindow(dlg);
    platform::testing::PumpUntilIdle();
    EXPECT_EQ(GetActiveWindow(), owner_);
    EXPECT_EQ(GetFocus(), ownerEdit_);
}

// Keys never reach a field inside a disabled window, even when something
// activated the owner and put the focus there behind the dialog's back.
TEST_F(ModalInputTest, KeysDoNotReachAFieldInsideADisabledWindow) {
    log_.scenario = [this](HWND) {
        SetActiveWindow(owner_);
        SetFocus(ownerEdit_);
        platform::testing::TypeText("xyz");
        platform::testing::PressKey('Q');
        EXPECT_EQ(TextOf(ownerEdit_), "");
    };
    Memory m(modal_);
    DialogBoxIndirectParamA(nullptr, m.Get(), owner_, ModalProc, 0);
}

// A disabled child passes the mouse to its parent, and so do the windows
// inside it.
TEST_F(ModalInputTest, WindowsInsideADisabledChildPassTheMouseToItsParent) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "ModalInputPanel";
    RegisterClassA(&wc);
    const HWND panel = CreateWindowExA(0, "ModalInputPanel", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, owner_,
                                       nullptr, nullptr, nullptr);
    const HWND inner = CreateWindowExA(0, "BUTTON", "Inner", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80, 24,
                                       panel, reinterpret_cast<HMENU>(kOwnerButton), nullptr, nullptr);
    ASSERT_NE(inner, nullptr);
    SetWindowPos(panel, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);  // above the owner's controls
    RECT r{};
    GetWindowRect(inner, &r);
    const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    EXPECT_EQ(WindowFromPoint(middle), inner);
    EnableWindow(panel, FALSE);
    platform::testing::Click(inner);
    EXPECT_NE(GetFocus(), inner) << "a button inside the disabled panel took the click";
}

}  // namespace
}  // namespace modal_input_test
