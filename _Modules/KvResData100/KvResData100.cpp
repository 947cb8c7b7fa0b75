// The shared-services library's module: its instance handle and its entry
// point as an extension module of the class library.
#include "KvResData100.h"

#include <afxext.h>
#include <platform/module.h>

HINSTANCE CKvResData100::m_hInstance = nullptr;

HINSTANCE CKvResData100::GetInstanceHandle() { return m_hInstance; }

namespace {

AFX_EXTENSION_MODULE resDataModule = {};

}  // namespace

// When the library is loaded its handle is kept first; then it becomes an
// extension module of the class library and joins the resource and class
// chain, so that its dialogs, strings and images are found by the program's
// look-ups.  It ends the extension module when it is unloaded.
class CKvResData100Entry {
public:
    CKvResData100Entry() {
        CKvResData100::m_hInstance =
            PlatformModuleFromAddress(reinterpret_cast<const void*>(&CKvResData100::GetInstanceHandle));
        if (!AfxInitExtensionModule(resDataModule, CKvResData100::m_hInstance)) return;
        new CDynLinkLibrary(resDataModule);
    }
    ~CKvResData100Entry() { AfxTermExtensionModule(resDataModule); }
    CKvResData100Entry(const CKvResData100Entry&) = delete;
    CKvResData100Entry& operator=(const CKvResData100Entry&) = delete;
};

namespace {

const CKvResData100Entry entry;

}  // namespace
