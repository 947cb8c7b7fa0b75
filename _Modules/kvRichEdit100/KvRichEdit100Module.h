// CKvRichEdit100Module: the rich-text front end's instance handle, through
// which the library's own resources are loaded.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CKvRichEdit100Module {
public:
    CKvRichEdit100Module() = delete;

    // The library's own module handle, set when the library is loaded.
    static HINSTANCE GetInstanceHandle();
};
