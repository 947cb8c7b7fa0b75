// CKvLex100Module: the spelling library's instance handle, through which
// every dialog and string of the library is loaded.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CKvLex100Module {
public:
    static HINSTANCE GetInstanceHandle();
    static void SetInstanceHandle(HINSTANCE hInstance);
    // A string of the library's string table; empty when it has none.
    static CString GetString(UINT nID);

private:
    static HINSTANCE m_hInstance;
};
