/*
 * Runs the test dialog as an MFC application inside a rundll32 call.
 */
#include "KvTestApp.h"

#include "TestMainDlg.h"

#include <processthreadsapi.h>

IMPLEMENT_DYNAMIC(CKvTestApp, CWinApp)

BEGIN_MESSAGE_MAP(CKvTestApp, CWinApp)
END_MESSAGE_MAP()

CKvTestApp::CKvTestApp() = default;

CKvTestApp::~CKvTestApp() = default;

BOOL CKvTestApp::InitInstance() {
    CTestMainDlg dialog(nullptr);
    dialog.DoModal();
    return TRUE;
}

extern "C" void CALLBACK test(HWND, HINSTANCE hInstance, char* lpszCmdLine, int nCmdShow) {
    {
        // The inner block destroys the application object before ExitProcess, which would not run
        // its destructor.
        CKvTestApp app;
        AfxWinMain(hInstance, nullptr, lpszCmdLine, nCmdShow);
    }
    ::ExitProcess(0);
}
