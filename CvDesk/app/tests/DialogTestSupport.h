// What the tests of the program's dialogs share: a script that acts as the
// user in the modal dialogs a call opens, typing and clicking through the
// window layer's input, and the folder of the build tree where the
// dialogs' pictures are left for a person to look at.
#pragma once
#include <ResEnvTestSupport.h>

#include <platform/test_paths.h>
#include <platform/testing.h>

#include <afxwin.h>

#include <string>
#include <vector>

namespace dialog_test {

using resenv_test::DialogScript;
using resenv_test::ItemText;

// Selects the whole field and types the text over it (an empty text
// deletes what the field holds), as a user does.
inline void Type(HWND dialog, int id, const std::string& text) {
    HWND edit = ::GetDlgItem(dialog, id);
    ::SetFocus(edit);
    ::SendMessageA(edit, EM_SETSEL, 0, -1);
    if (text.empty())
        platform::testing::PressKey(VK_DELETE);
    else
        platform::testing::TypeText(text);
}

// Clicks a button of the dialog (OK, Cancel) with the mouse.
inline void Click(HWND dialog, int id) { platform::testing::Click(::GetDlgItem(dialog, id)); }

// The texts of the message boxes shown since the last call.
inline std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const auto& record : platform::testing::RecordedMessageBoxes()) texts.push_back(record.text);
    platform::testing::ClearRecordedMessageBoxes();
    return texts;
}

// Saves the dialog's picture as <name>.png in the build tree.
inline bool SavePicture(HWND dialog, const char* name) {
    return platform::testing::SaveWindowPng(dialog, std::string(platform::testing::BuildPath("CVDESK_TEST_PICTURES")) + "/" + name + ".png");
}

}  // namespace dialog_test
