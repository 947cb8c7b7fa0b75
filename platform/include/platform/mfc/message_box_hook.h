// How AfxMessageBox reaches the application object (our extension).
//
// AfxMessageBox shows its box with the window layer's MessageBox, which in
// a headless run records the call and answers it (see platform/testing.h
// for the recorder and its scripted answers).
#pragma once
#include <windef.h>

class CWinApp;

namespace platform::mfc {

// How AfxMessageBox reaches the application object's DoMessageBox, which
// the application class installs (CWinApp::DoMessageBox is virtual and may be
// overridden).  Without a router or an application, AfxMessageBox calls
// MessageBox with the application's name as caption.
using AppMessageBoxRouter = int (*)(CWinApp* pApp, LPCSTR lpszText, UINT nType, UINT nIDHelp);
PLATFORM_API AppMessageBoxRouter SetAppMessageBoxRouter(AppMessageBoxRouter router);

}  // namespace platform::mfc
