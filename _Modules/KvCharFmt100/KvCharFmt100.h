// CKvCharFmt100: the character-format library's module.  It keeps the
// library's instance handle, through which every part of the library loads
// its own strings, dialogs and images; the library does not join the class
// library's chain of resource modules.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CKvCharFmt100 {
public:
    static HINSTANCE GetInstanceHandle();
    static void SetInstanceHandle(HINSTANCE hInstance);

    // Line `index` (the first is 0) of string `id` of this library, the
    // lines separated by "\n"; empty when the string has no such line.  The
    // string is loaded anew on every call.
    static CString LoadStringLine(UINT id, int index);

protected:
    static HINSTANCE m_hInstance;
};
