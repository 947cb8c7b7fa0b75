// CLexTestApp: the application of the library's test entry; it runs the
// test dialog and ends when the dialog closes.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CLexTestApp : public CWinApp {
public:
    CLexTestApp();
    ~CLexTestApp() override;

    BOOL InitInstance() override;
};

// rundll32 KvLex100,test: runs the test dialog in an application of its own
// and ends the process with 0 when it closes.
extern "C" AFX_EXT_API void CALLBACK test(HWND hWnd, HINSTANCE hInstance, LPSTR lpszCmdLine, int nCmdShow);
