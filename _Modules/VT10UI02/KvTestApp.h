// The dialog library's own test application: a class-library application
// whose only window is the test dialog, run modally from InitInstance, so
// that the library's dialogs, sheets and wizards can be tried without the
// program.  rundll32 starts it through the exported function "test".
#pragma once
#include <afxwin.h>
#include <uisupport/GdiPlusInstance.h>

class AFX_EXT_CLASS CKvTestApp : public CWinApp {
    DECLARE_DYNAMIC(CKvTestApp)
public:
    CKvTestApp();
    ~CKvTestApp() override;

    // Runs the test dialog and returns TRUE; with no main window the run
    // loop then ends the application at once.
    BOOL InitInstance() override;

protected:
    DECLARE_MESSAGE_MAP()

    // The image decoders, started for the application's life.
    CGdiPlusInstance m_gdiPlus;
};

// The rundll32 entry: runs the test application with the given instance,
// command line and show command, then ends the process with exit code 0.
// The window is not used.
extern "C" AFX_EXT_API __attribute__((noreturn)) void CALLBACK test(HWND hWnd, HINSTANCE hInstance, char* lpszCmdLine,
                                                                   int nCmdShow);
