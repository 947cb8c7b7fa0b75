// CWinApp: the application object.  Its constructor makes it the
// process's application (AfxGetApp); AfxWinMain runs it: InitApplication,
// InitInstance, then the main thread's message loop until the main window
// goes, then ExitInstance.
#pragma once
#include <afx.h>
#include <afxcoll.h>
#include <commdlg.h>

#include <platform/mfc/afx_winthread.h>

class CDocManager;
class CDocTemplate;
class CDocument;
class CRecentFileList;
class CCommandLineInfo;
class CPrintDialog;
class CDC;

class PLATFORM_API CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    // lpszAppName names the application (message-box captions, the
    // profile's key); NULL takes the string AFX_IDS_APP_TITLE or the
    // program's file name when AfxWinInit runs.
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    LPCSTR m_pszAppName;
    HINSTANCE m_hInstance;
    HINSTANCE m_hPrevInstance;
    LPSTR m_lpCmdLine;
    int m_nCmdShow;
    LPCSTR m_pszExeName;       // the program's file name without extension
    LPCSTR m_pszHelpFilePath;
    LPCSTR m_pszProfileName;
    LPCSTR m_pszRegistryKey;
    BOOL m_bHelpMode;

    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    int ExitInstance() override;
    // The main thread's loop; an application without a main window ends
    // at once.
    int Run() override;
    BOOL OnIdle(LONG lCount) override;

    // What AfxMessageBox shows: a box owned by the active window of the
    // application, captioned with its name, with the icon the type
    // implies (exclamation for OK and OK/Cancel, question for Yes/No and
    // Yes/No/Cancel) when it names none.
    virtual int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt);
    // The hourglass count: 1 adds, -1 removes, 0 shows it again.
    virtual void DoWaitCursor(int nCode);

    HCURSOR LoadCursor(LPCSTR lpszResourceName) const;
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCSTR lpszCursorName) const;
    HCURSOR LoadOEMCursor(UINT nIDCursor) const;
    HICON LoadIcon(LPCSTR lpszResourceName) const;
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadStandardIcon(LPCSTR lpszIconName) const;
    HICON LoadOEMIcon(UINT nIDIcon) const;

    // Documents.  The templates belong to the application's document
    // manager, which deletes them when the application goes.
    CDocManager* m_pDocManager;
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);
    virtual BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    int GetOpenDocumentCount();
    // Hides the main window (its documents are closing).
    void HideApplication();
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate);
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnAppExit();

    // The printer chosen for the application (global DEVMODE and DEVNAMES
    // blocks, owned by the application; NULL until the first use takes
    // the default printer), and the number of pages a print preview shows.
    HGLOBAL m_hDevMode;
    HGLOBAL m_hDevNames;
    UINT m_nNumPreviewPages;
    // Fills pPrintDlg's hDevMode and hDevNames with the application's
    // printer (the default printer on first use): FALSE when there is none.
    BOOL GetPrinterDeviceDefaults(PRINTDLGA* pPrintDlg);
    // Makes the printer of these blocks the application's; the old blocks
    // are freed when bFreeOld.
    void SelectPrinter(HANDLE hDevNames, HANDLE hDevMode, BOOL bFreeOld = TRUE);
    // A DC for the application's printer in dc: FALSE when there is none.
    BOOL CreatePrinterDC(CDC& dc);
    // Runs pPD with the application's printer and keeps the one chosen.
    virtual INT_PTR DoPrintDialog(CPrintDialog* pPD);
    // Re-reads the default printer when bForceDefaults or when there is no
    // printer chosen yet.
    void UpdatePrinterSelection(BOOL bForceDefaults);
    // A printer's settings changed (WM_DEVMODECHANGE): the application's
    // printer of that name is read again.
    virtual void DevModeChange(LPSTR lpDeviceName);
    // ID_FILE_PRINT_SETUP: the print setup dialog.
    afx_msg void OnFilePrintSetup();

    // Settings.  After SetRegistryKey they live in the registry under
    // HKEY_CURRENT_USER\Software\<key>\<application>\<section>; before,
    // in the application's .INI file in the Windows folder.
    void SetRegistryKey(LPCSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCSTR lpszSection);
    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
    CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
    // The bytes are allocated with new[]: the caller deletes them.
    BOOL GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
    BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
    // A NULL entry deletes the section, a NULL value the entry.
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);
    BOOL WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes);

    // The recent-file list ("Recent File List" of the profile).
    CRecentFileList* m_pRecentFileList;
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();
    virtual void AddToRecentFileList(LPCSTR lpszPathName);
    afx_msg void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    afx_msg BOOL OnOpenRecentFile(UINT nID);

    // The command line: its flags and file (ParseCommandLine) and what they
    // ask for (ProcessShellCommand).  FALSE when that failed.
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    // The command line of a /p or /pt while ProcessShellCommand prints its
    // document (the view's print-direct command reads the printer named).
    CCommandLineInfo* m_pCmdInfo = nullptr;
    // The file types of the templates in the registry (HKEY_CLASSES_ROOT),
    // for /Register and /Unregister.
    void RegisterShellFileTypes(BOOL bCompat = FALSE);
    void UnregisterShellFileTypes();

protected:
    DECLARE_MESSAGE_MAP()

private:
    CString m_strRegistryKey;  // owns m_pszRegistryKey
    CString m_strProfileName;  // owns m_pszProfileName
    CString m_strAppName;  // owns m_pszAppName and m_pszExeName when the
    CString m_strExeName;  // application did not give them
    friend BOOL AFXAPI AfxWinInit(HINSTANCE, HINSTANCE, LPSTR, int);
};

// Sets up the application's instance, command line and show command and
// completes its names.  FALSE when there is no application object.
PLATFORM_API BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
// Runs the application: AfxWinInit, InitApplication, InitInstance, Run.
// Answers the exit code (-1 when the application did not start).
PLATFORM_API int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
