// Test support of the toolbar: a toolbar made with a set of buttons, and
// the buttons' rectangles.
#pragma once
#include "ControlTestSupport.h"

#include <vector>

namespace toolbar_test {

// dwData is ten times the command, so a test can tell whose data it got back: 102 carries 1020. A
// text of -1 means the button has none.
inline TBBUTTON Button(int image, int command, BYTE style = BTNS_BUTTON, BYTE state = TBSTATE_ENABLED,
                       INT_PTR text = -1) {
    TBBUTTON b{};
    b.iBitmap = image;
    b.idCommand = command;
    b.fsState = state;
    b.fsStyle = style;
    b.dwData = static_cast<DWORD_PTR>(command) * 10;
    b.iString = text;
    return b;
}

// For a separator iBitmap is the width and not an image, and 0 asks for the default width.
inline TBBUTTON Separator(int width = 0) { return Button(width, 0, BTNS_SEP, TBSTATE_ENABLED); }

class ToolbarTest : public comctl_test::ControlTest {
protected:
    HWND MakeToolbar(DWORD style, const std::vector<TBBUTTON>& buttons) {
        HWND tb = Make(TOOLBARCLASSNAMEA, style, "", 300);
        // Has to come before buttons are added, as it tells the toolbar the layout of TBBUTTON.
        SendMessageA(tb, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        if (!buttons.empty()) {
            EXPECT_TRUE(SendMessageA(tb, TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data())));
        }
        platform::testing::PumpUntilIdle();
        // Cleared after pumping, so tests see only what they cause themselves.
        comctl_test::Recorded().Clear();
        return tb;
    }
    // Fails the test for an item without a rectangle, such as a hidden button.
    RECT ItemRect(HWND tb, int index) {
        RECT rc{};
        EXPECT_TRUE(SendMessageA(tb, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rc))) << "button " << index;
        return rc;
    }
    static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    LRESULT Send(HWND h, UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessageA(h, msg, w, l); }
};

}  // namespace toolbar_test
