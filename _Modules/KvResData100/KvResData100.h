// CKvResData100: the shared-services library's module.  Its instance
// handle is the one through which the library's strings, dialogs and
// pictures are loaded.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CKvResData100 {
public:
    CKvResData100() = delete;

    // The library's own module handle, set when the library is loaded.
    static HINSTANCE GetInstanceHandle();
};
