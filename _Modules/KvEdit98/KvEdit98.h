// CKvEdit98: the editor library's module.  It holds the library's instance
// handle, through which every string, dialog and picture of the library is
// loaded, and the one editor host the program registers.
#pragma once
#include <afxwin.h>

class CKvEditHost;

class AFX_EXT_CLASS CKvEdit98 {
public:
    CKvEdit98() = delete;

    // The library's own module handle, set when the library is loaded.
    static HINSTANCE GetInstanceHandle();
    // Registers the host every editor asks; a later call replaces it.  The
    // host stays the caller's.
    static void SetHost(CKvEditHost* host);
    // The registered host.  Asking before one is registered is a programming
    // error: it throws CNotSupportedException.
    static CKvEditHost& GetHost();

private:
    static CKvEditHost* m_pHost;
};
