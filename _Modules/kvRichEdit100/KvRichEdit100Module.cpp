// The front end's module: its instance handle and its entry point as an
// extension module of the class library.
#include "KvRichEdit100Module.h"

#include <afxext.h>
#include <platform/module.h>

HINSTANCE CKvRichEdit100Module::m_hInstance = nullptr;

HINSTANCE CKvRichEdit100Module::GetInstanceHandle() { return m_hInstance; }

namespace {

AFX_EXTENSION_MODULE richEditModule = {};

}  // namespace

// The library's entry point: the instance handle is stored first; then the
// library becomes an extension module of the class library and joins the
// resource chain, so that its resources and run-time classes are found from
// the program.  It leaves again when it is unloaded.
class CKvRichEdit100Entry {
public:
    CKvRichEdit100Entry() {
        CKvRichEdit100Module::m_hInstance = PlatformModuleFromAddress(
            reinterpret_cast<const void*>(&CKvRichEdit100Module::GetInstanceHandle));
        if (!AfxInitExtensionModule(richEditModule, CKvRichEdit100Module::m_hInstance)) return;
        new CDynLinkLibrary(richEditModule);
    }
    ~CKvRichEdit100Entry() { AfxTermExtensionModule(richEditModule); }
    CKvRichEdit100Entry(const CKvRichEdit100Entry&) = delete;
    CKvRichEdit100Entry& operator=(const CKvRichEdit100Entry&) = delete;
};

namespace {

const CKvRichEdit100Entry entry;

}  // namespace
