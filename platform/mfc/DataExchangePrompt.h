// What the DDX_ and DDV_ routines share (internal to the class library):
// the standard prompts and the failure path.
#pragma once
#include <afxwin.h>
#include <platform/mfc/afx_ddx.h>

#include <initializer_list>
#include <string>

namespace platform::mfc::ddx {

// The prompt nIDPrompt from the string table, or `fallback` when the
// table has none; %1.. replaced by the arguments.
CString PromptText(UINT nIDPrompt, const char* fallback, std::initializer_list<const char*> args = {});
// Tells the user why (an exclamation box carrying the prompt's help id)
// and fails the exchange: the focus goes back to the control.
[[noreturn]] void FailWith(CDataExchange* pDX, UINT nIDPrompt, const char* fallback,
                           std::initializer_list<const char*> args = {});
// The C-locale text of numbers.
std::string FormatReal(double value, int digits);

}  // namespace platform::mfc::ddx
