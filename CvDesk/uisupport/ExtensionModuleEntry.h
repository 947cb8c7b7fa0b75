// The entry of a library that is a class-library extension module: when the
// library is loaded (process attach) it finds its own module handle and
// initialises itself as an extension module; when it is unloaded (process
// detach) it ends the extension module.  Unless asked to, it joins no
// resource chain, so the library's resources are found only through its own
// handle; a library whose dialogs, strings and run-time classes the program
// must find joins the chain.  A library keeps one as a global object of its
// own.
#pragma once
#include <afxwin.h>

class CExtensionModuleEntry {
public:
    enum Chain { noResourceChain, joinResourceChain };

    explicit CExtensionModuleEntry(Chain chain = noResourceChain);
    ~CExtensionModuleEntry();
    CExtensionModuleEntry(const CExtensionModuleEntry&) = delete;
    CExtensionModuleEntry& operator=(const CExtensionModuleEntry&) = delete;

    // The library's handle; null when the initialisation failed or after
    // the library was unloaded.
    HINSTANCE GetInstanceHandle() const { return m_hInstance; }

private:
    AFX_EXTENSION_MODULE m_module = {};
    HINSTANCE m_hInstance = nullptr;
};
