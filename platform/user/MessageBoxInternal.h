// What the message box files share (internal to the window layer).
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace platform::user::msgbox {

// The answer buttons of an MB_ type, left to right (MB_HELP's Help button
// is not among them: it answers nothing).  Empty for a type that names no
// button set.
std::vector<int> ButtonsOf(UINT type);

// The answer of the default button of a type: the first button unless
// MB_DEFBUTTON2/3/4 picks another; a default button the box lacks falls
// back to the first.
PLATFORM_API int DefaultAnswer(UINT type);

// Headless runs: records one message box and returns its answer (the next
// scripted answer, else the default button's).
int RecordAndAnswer(const std::string& text, const std::string& caption, UINT type, UINT helpId);

// The message box as a real dialog: builds it, runs its modal loop and
// returns the answer.  MessageBoxIndirect calls it unless the run is
// headless.
PLATFORM_API int RunMessageBoxDialog(const MSGBOXPARAMSA& params);

}  // namespace platform::user::msgbox
