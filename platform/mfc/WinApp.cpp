// CWinApp: the application object, AfxWinInit and AfxWinMain, message
// boxes and the wait cursor of the application.
#include <afxwin.h>
#include <afxres.h>
#include <shlwapi.h>

#include <platform/mfc/afx_docview.h>
#include <platform/mfc/afx_recentfiles.h>

#include <platform/mfc/message_box_hook.h>

#include "WaitCursor.h"

// Sets up, runs and tears down the one application object that the rest of the program reaches
// through AfxGetApp. The constructor registers it with the thread state and the message box
// router, so the object must exist before AfxWinMain runs. AfxWinMain then has AfxWinInit fill in
// the instance data and names, calls InitApplication and InitInstance, and hands control to the
// message loop. The names are kept as raw pointers, either to the caller's strings or into the
// object's own CString members. The destructor undoes the registration and frees the printer
// blocks.
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, &CWinApp::OnUpdateRecentFileMenu)
ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, &CWinApp::OnOpenRecentFile)
END_MESSAGE_MAP()

namespace {

// A plain function, because the router knows no object; the help id arrives in DoMessageBox as
// nIDPrompt.
int RouteMessageBox(CWinApp* pApp, LPCSTR lpszText, UINT nType, UINT nIDHelp) {
    return pApp->DoMessageBox(lpszText, nType, nIDHelp);
}

}  // namespace

// Keeps the pointer lpszAppName itself, so the string must outlive the object. With null, the name
// stays open until AfxWinInit chooses one.
CWinApp::CWinApp(LPCSTR lpszAppName)
    : m_pszAppName(lpszAppName), m_hInstance(nullptr), m_hPrevInstance(nullptr), m_lpCmdLine(nullptr),
      m_nCmdShow(SW_SHOWNORMAL), m_pszExeName(nullptr), m_pszHelpFilePath(nullptr), m_pszProfileName(nullptr),
      m_pszRegistryKey(nullptr), m_bHelpMode(FALSE), m_pDocManager(nullptr),
      m_hDevMode(nullptr), m_hDevNames(nullptr), m_nNumPreviewPages(0), m_pRecentFileList(nullptr) {
    // The application is the main thread's object and is never deleted by
    // the thread machinery.
    m_bAutoDelete = FALSE;
    // Taken from the calling thread, so the object has to be constructed on the main thread.
    m_nThreadID = ::GetCurrentThreadId();
    AfxGetThreadState()->m_pCurrentWinThread = this;
    AfxSetApp(this);
    if (lpszAppName != nullptr) AfxSetAppName(lpszAppName);
    platform::mfc::SetAppMessageBoxRouter(RouteMessageBox);
}

CWinApp::~CWinApp() {
    // The printer chosen is the application's.
    if (m_hDevMode != nullptr) ::GlobalFree(m_hDevMode);
    if (m_hDevNames != nullptr) ::GlobalFree(m_hDevNames);
    m_hDevMode = m_hDevNames = nullptr;
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    delete m_pDocManager;
    m_pDocManager = nullptr;
    // Only the application still registered clears the global state; another one that has taken
    // its place keeps its router.
    if (AfxGetApp() == this) {
        platform::mfc::SetAppMessageBoxRouter(nullptr);
        AfxSetApp(nullptr);
        // Compares pointers, not text: they are equal when the name lives in m_strAppName, whose
        // buffer goes away with this object.
        if (m_pszAppName == m_strAppName.GetString()) AfxSetAppName(nullptr);
    }
}

BOOL CWinApp::InitApplication() { return TRUE; }

BOOL CWinApp::InitInstance() { return TRUE; }

// AfxWinMain also calls this after a failed InitInstance, so the settings are saved on that path
// too.
int CWinApp::ExitInstance() {
    SaveStdProfileSettings();
    return CWinThread::ExitInstance();
}

int CWinApp::Run() {
    // Without a main window nothing would ever end the loop.
    if (m_pMainWnd == nullptr) AfxPostQuitMessage(0);
    return CWinThread::Run();
}

// Asks for exactly one more idle call: count 0 does the thread's and the documents' idle work and
// returns TRUE, count 1 does the thread's second part and returns FALSE. The base class's own
// answer is not used.
BOOL CWinApp::OnIdle(LONG lCount) {
    if (lCount <= 0) {
        CWinThread::OnIdle(lCount);
        if (m_pDocManager != nullptr) m_pDocManager->OnIdle();
    } else if (lCount == 1) {
        CWinThread::OnIdle(lCount);
    }
    return lCount < 1;
}

int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt) {
    // The box belongs to the application's active window, whose top-level
    // window stays disabled while it shows.
    HWND hWndTop = nullptr;
    CWnd* pOwner = CWnd::GetSafeOwner(nullptr, &hWndTop);
    // An icon is added only when the caller chose none: a bare MB_YESNO gets the question mark, a
    // bare MB_OK the exclamation mark.
    if ((nType & MB_ICONMASK) == 0) {
        switch (nType & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL: nType |= MB_ICONEXCLAMATION; break;
        case MB_YESNO:
        case MB_YESNOCANCEL: nType |= MB_ICONQUESTION; break;
        default: break;
        }
    }
    MSGBOXPARAMSA params{};
    params.cbSize = sizeof params;
    params.hwndOwner = AfxGetSafeHwnd(pOwner);
    params.lpszText = lpszPrompt;
    params.lpszCaption = m_pszAppName != nullptr ? m_pszAppName : AfxGetAppName();
    params.dwStyle = nType;
    params.dwContextHelpId = nIDPrompt;
    const int nResult = ::MessageBoxIndirectA(&params);
    // GetSafeOwner disabled this window and handed back its handle; without this call it would
    // stay dead to input after the box closes.
    if (hWndTop != nullptr) ::EnableWindow(hWndTop, TRUE);
    return nResult;
}

void CWinApp::DoWaitCursor(int nCode) { platform::mfc::StepWaitCursor(nCode); }

// LoadCursorA picks an image from a cursor group, so the module is searched for the group resource
// type; LoadIcon does likewise.
HCURSOR CWinApp::LoadCursor(LPCSTR lpszResourceName) const {
    return ::LoadCursorA(AfxFindResourceHandle(lpszResourceName, RT_GROUP_CURSOR), lpszResourceName);
}
HCURSOR CWinApp::LoadCursor(UINT nIDResource) const { return LoadCursor(MAKEINTRESOURCEA(nIDResource)); }
// A null instance means the system's own cursors, not a module's resources.
HCURSOR CWinApp::LoadStandardCursor(LPCSTR lpszCursorName) const { return ::LoadCursorA(nullptr, lpszCursorName); }
HCURSOR CWinApp::LoadOEMCursor(UINT nIDCursor) const { return ::LoadCursorA(nullptr, MAKEINTRESOURCEA(nIDCursor)); }
HICON CWinApp::LoadIcon(LPCSTR lpszResourceName) const {
    return ::LoadIconA(AfxFindResourceHandle(lpszResourceName, RT_GROUP_ICON), lpszResourceName);
}
HICON CWinApp::LoadIcon(UINT nIDResource) const { return LoadIcon(MAKEINTRESOURCEA(nIDResource)); }
HICON CWinApp::LoadStandardIcon(LPCSTR lpszIconName) const { return ::LoadIconA(nullptr, lpszIconName); }
HICON CWinApp::LoadOEMIcon(UINT nIDIcon) const { return ::LoadIconA(nullptr, MAKEINTRESOURCEA(nIDIcon)); }

// Each name is filled in only if still null, so values set earlier win. The order matters: the
// application's name can fall back on the program's name, and so does the settings file's.
BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    AfxSetInstanceHandle(hInstance);
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr) return FALSE;
    pApp->m_hInstance = hInstance;
    pApp->m_hPrevInstance = hPrevInstance;
    pApp->m_lpCmdLine = lpCmdLine;
    pApp->m_nCmdShow = nCmdShow;

    // The program's file name without folder and extension.  An application
    // run from a library goes by the library's module name: the file of the
    // module "X" is "libX.so" here.
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(hInstance, path, MAX_PATH);
    // Must be decided before the extension is cut off below.
    const bool library = _stricmp(::PathFindExtensionA(path), ".so") == 0;
    ::PathRemoveExtensionA(path);
    CString exe(::PathFindFileNameA(path));
    // "libdemo.so" has become "libdemo" and now becomes "demo"; a library named just "lib" keeps
    // its name, as nothing would be left.
    if (library && exe.GetLength() > 3 && exe.Left(3) == "lib") exe = exe.Mid(3);
    if (pApp->m_pszExeName == nullptr) {
        pApp->m_strExeName = exe;
        pApp->m_pszExeName = pApp->m_strExeName.GetString();
    }
    // The application's name: given, else its title string, else the
    // program's name.
    if (pApp->m_pszAppName == nullptr) {
        CString title;
        if (!title.LoadString(AFX_IDS_APP_TITLE)) title = pApp->m_pszExeName;
        pApp->m_strAppName = title;
        pApp->m_pszAppName = pApp->m_strAppName.GetString();
    }
    AfxSetAppName(pApp->m_pszAppName);
    // Settings go to "<program>.INI" until SetRegistryKey names a key.
    if (pApp->m_pszProfileName == nullptr) {
        // m_strExeName is empty when m_pszExeName was set beforehand; then that pointer supplies
        // the name. "demo" gives "demo.INI".
        pApp->m_strProfileName = pApp->m_strExeName.IsEmpty() ? CString(pApp->m_pszExeName) : pApp->m_strExeName;
        pApp->m_strProfileName += ".INI";
        pApp->m_pszProfileName = pApp->m_strProfileName.GetString();
    }
    return TRUE;
}

int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    CWinThread* pThread = AfxGetThread();
    CWinApp* pApp = AfxGetApp();
    // Without an application object AfxWinInit fails, which ends the program with -1 and without
    // ExitInstance.
    if (pThread == nullptr || !AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow)) return -1;
    if (pApp != nullptr && !pApp->InitApplication()) return -1;
    // A failed start still goes through ExitInstance, after any window already made is destroyed;
    // the message loop never runs.
    if (!pThread->InitInstance()) {
        if (pThread->m_pMainWnd != nullptr) pThread->m_pMainWnd->DestroyWindow();
        return pThread->ExitInstance();
    }
    return pThread->Run();
}
