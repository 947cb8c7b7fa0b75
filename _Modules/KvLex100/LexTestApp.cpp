#include "LexTestApp.h"

#include <afxcmn.h>
#include <afxole.h>
#include <afxocc.h>
#include <commctrl.h>
#include <processthreadsapi.h>

#include "KvLex100Module.h"
#include "TestProxyDialog.h"

CLexTestApp::CLexTestApp() = default;

CLexTestApp::~CLexTestApp() = default;

BOOL CLexTestApp::InitInstance() {
    InitCommonControls();
    AfxInitRichEdit2();
    CWinApp::InitInstance();
    if (!AfxOleInit())
        return FALSE;
    AfxEnableControlContainer();
    CTestProxyDialog dlg(nullptr);
    dlg.DoModal();
    return FALSE;
}

extern "C" void CALLBACK test(HWND /*hWnd*/, HINSTANCE hInstance, LPSTR lpszCmdLine, int nCmdShow) {
    // The library's folder becomes the current one, as the data beside it
    // is found from there.
    char path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(CKvLex100Module::GetInstanceHandle(), path, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
        for (DWORD i = length; i > 0; --i) {
            if (path[i - 1] == '/' || path[i - 1] == '\\') {
                path[i - 1] = '\0';
                break;
            }
        }
        ::SetCurrentDirectoryA(path);
    }
    {
        CLexTestApp app;
        AfxWinMain(hInstance, nullptr, lpszCmdLine, nCmdShow);
    }
    ::ExitProcess(0);
}
