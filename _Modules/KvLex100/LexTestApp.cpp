#include "LexTestApp.h"

#include <afxcmn.h>
#include <afxole.h>
#include <afxocc.h>
#include <commctrl.h>
#include <processthreadsapi.h>

#include <algorithm>

#include "KvLex100Module.h"
#include "SpellChecker.h"
#include "TestProxyDialog.h"
#include "Thesaurus.h"

namespace {

// The folder of the library, without the trailing separator.
CString LibraryFolder() {
    char path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(CKvLex100Module::GetInstanceHandle(), path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return CString();
    CString folder(path);
    const int slash = std::max(folder.ReverseFind('/'), folder.ReverseFind('\\'));
    return slash >= 0 ? folder.Left(slash) : CString();
}

// The test has no program to start the spell checker: it does so itself,
// with the lexicons and thesaurus files of the data folder installed beside
// the libraries' folder, and a user dictionary of its own in the temporary
// folder, so that words added while testing stay out of the user's one.
void StartSpelling() {
    const CString data = LibraryFolder() + "\\..\\data";
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    CSpellChecker::CONFIG config;
    config.strMainLexPath = data + "\\lex";
    config.strUserDictPath = CString(temp) + "KvLex100-test-dict.u";
    CSpellChecker::Get().Initialize(config);
    CThesaurus::SetMainThesaurusesPath(data + "\\thes");
}

}  // namespace

CLexTestApp::CLexTestApp() = default;

CLexTestApp::~CLexTestApp() = default;

BOOL CLexTestApp::InitInstance() {
    InitCommonControls();
    AfxInitRichEdit2();
    CWinApp::InitInstance();
    if (!AfxOleInit())
        return FALSE;
    AfxEnableControlContainer();
    StartSpelling();
    CTestProxyDialog dlg(nullptr);
    dlg.DoModal();
    return FALSE;
}

extern "C" void CALLBACK test(HWND /*hWnd*/, HINSTANCE hInstance, LPSTR lpszCmdLine, int nCmdShow) {
    const CString folder = LibraryFolder();
    if (!folder.IsEmpty())
        ::SetCurrentDirectoryA(folder);
    {
        CLexTestApp app;
        AfxWinMain(hInstance, nullptr, lpszCmdLine, nCmdShow);
    }
    ::ExitProcess(0);
}
