// Helpers about the running application: its active document and template,
// the program file's name, path and folder, and profile values read and
// written through the application's own profile or directly under another
// registry root.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CKvAppTool {
public:
    static CDocument* GetActiveDocument(CWinApp* app);
    static CDocTemplate* GetActiveDocTemplate(CWinApp* app);

    static CString GetExeName();
    static CString GetExePath();
    // With the trailing backslash.
    static CString GetAppDir();

    // A root of null or HKEY_CURRENT_USER uses the application's profile;
    // any other root takes the section as a key path right under it.
    static BOOL WriteProfileStringA(CWinApp* app, const char* section, const char* entry, const char* value,
                                    HKEY root = nullptr);
    static BOOL WriteProfileInt(CWinApp* app, const char* section, const char* entry, int value, HKEY root = nullptr);
    static CString GetProfileStringA(CWinApp* app, const char* section, const char* entry, const char* defaultValue,
                                     HKEY root = nullptr);
    static UINT GetProfileIntA(CWinApp* app, const char* section, const char* entry, int defaultValue,
                               HKEY root = nullptr);

private:
    CKvAppTool();
    ~CKvAppTool();
};
