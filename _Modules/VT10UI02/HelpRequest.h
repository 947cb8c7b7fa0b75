// The help request of a window: WM_COMMANDHELP with the window's help
// context goes to the window and then up its parents until one answers.
#pragma once
#include <afxwin.h>

// The context is the help id offset into the help contexts of resources;
// 0 without a help id.  TRUE when a window answered.
BOOL SendHelpRequest(CWnd* pWnd, UINT nIDHelp);
