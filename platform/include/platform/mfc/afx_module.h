// The class library's module state: the application object, the instance
// and resource handles, the chain of extension libraries searched for
// resources, and AfxMessageBox.
#pragma once
#include <winuser.h>
#include <platform/mfc/afx_core.h>

class CWinApp;
class CWinThread;
class CDynLinkLibrary;


// The state the class library keeps for the program: one per process here,
// since every module shares the one application.
struct PLATFORM_API AFX_MODULE_STATE {
    constexpr AFX_MODULE_STATE() noexcept
        : m_pCurrentWinApp(nullptr), m_hCurrentInstanceHandle(nullptr), m_hCurrentResourceHandle(nullptr),
          m_lpszCurrentAppName(nullptr), m_bDLL(FALSE), m_bSystem(FALSE), m_pDynLinkList(nullptr) {}

    CWinApp* m_pCurrentWinApp;
    HINSTANCE m_hCurrentInstanceHandle;
    HINSTANCE m_hCurrentResourceHandle;
    LPCSTR m_lpszCurrentAppName;
    BOOL m_bDLL;
    BOOL m_bSystem;
    // The extension libraries that joined the resource chain, most recent
    // first.
    CDynLinkLibrary* m_pDynLinkList;
};

PLATFORM_API AFX_MODULE_STATE* AFXAPI AfxGetModuleState();
PLATFORM_API AFX_MODULE_STATE* AFXAPI AfxGetAppModuleState();
PLATFORM_API AFX_MODULE_STATE* AFXAPI AfxGetStaticModuleState();

// Switches the module state for the current scope.  With one module state per
// process it has nothing to switch, but keeps code written for it compiling.
struct PLATFORM_API AFX_MAINTAIN_STATE2 {
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* pModuleState) noexcept : m_pPrevModuleState(pModuleState) {}
    AFX_MODULE_STATE* m_pPrevModuleState;
};
#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _ctlState(p); (void)_ctlState

// The application object.  CWinApp's constructor registers itself with
// AfxSetApp and its destructor clears it.
PLATFORM_API CWinApp* AFXAPI AfxGetApp();
PLATFORM_API void AFXAPI AfxSetApp(CWinApp* pApp);
// The application's name (the caption of AfxMessageBox); NULL until set.
PLATFORM_API LPCSTR AFXAPI AfxGetAppName();
PLATFORM_API void AFXAPI AfxSetAppName(LPCSTR lpszAppName);

// The program's instance handle; until AfxSetInstanceHandle is called, the
// main program's module handle.
PLATFORM_API HINSTANCE AFXAPI AfxGetInstanceHandle();
PLATFORM_API void AFXAPI AfxSetInstanceHandle(HINSTANCE hInstance);
// Where the program's resources come from first; the instance handle until
// set.
PLATFORM_API HINSTANCE AFXAPI AfxGetResourceHandle();
PLATFORM_API void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource);

// The module that holds resource (lpszName, lpszType): the resource handle
// first, then the extension libraries of the chain (most recently joined
// first), then the instance handle; the resource handle when none has it.
PLATFORM_API HINSTANCE AFXAPI AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType);
// The module whose string table holds string nID, searched the same way;
// NULL when none does.
PLATFORM_API HINSTANCE AFXAPI AfxFindStringResourceHandle(UINT nID);
// Loads string nID through the chain into lpszBuf (at most nMaxBuf - 1
// characters and a terminator); the length copied, 0 when there is none.
PLATFORM_API int AFXAPI AfxLoadString(UINT nID, LPSTR lpszBuf, UINT nMaxBuf = 256);

// An extension library's record of itself, filled by AfxInitExtensionModule.
struct PLATFORM_API AFX_EXTENSION_MODULE {
    BOOL bInitialized;
    HMODULE hModule;
    HMODULE hResource;
    CRuntimeClass* pFirstSharedClass;
    void* pFirstSharedFactory;
};

// Records the library's module; FALSE when hModule is NULL.  A second call
// for an initialised record does nothing and returns TRUE.
PLATFORM_API BOOL AFXAPI AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
// Takes the library's CDynLinkLibrary objects out of the chain and deletes
// them (bAll: also those of other threads; one chain per process here).
PLATFORM_API void AFXAPI AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

// An extension library's place in the resource chain: it joins in its
// constructor and leaves in its destructor.  (The class library derives it
// from CCmdTarget; it derives from CObject until the command layer exists.)
class PLATFORM_API CDynLinkLibrary : public CObject {
    DECLARE_DYNAMIC(CDynLinkLibrary)
public:
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
    CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource);
    ~CDynLinkLibrary() override;

    HMODULE m_hModule;
    HMODULE m_hResource;
    BOOL m_bSystem;
    CDynLinkLibrary* m_pNextDLL;

private:
    void Join();
};

// LoadLibrary and FreeLibrary under the class library's lock, so that
// extension libraries join and leave the chain one at a time.
PLATFORM_API HINSTANCE AFXAPI AfxLoadLibrary(LPCSTR lpszModuleName);
PLATFORM_API BOOL AFXAPI AfxFreeLibrary(HINSTANCE hInstLib);

// A message box captioned with the application's name.  It goes to the
// handler of platform/mfc/message_box_hook.h: the window layer's real box,
// or in headless runs a recorder that answers with a scripted answer or the
// default button.  nIDHelp (UINT)-1 with a string id means the id itself.
PLATFORM_API int AFXAPI AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
PLATFORM_API int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);
