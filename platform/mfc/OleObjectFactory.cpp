// COleObjectFactory: class factories of CCmdTarget classes, registered with
// COM for the process and written into HKEY_CLASSES_ROOT, and the entry
// points of a shared library that serves them.
#include <afxctl.h>
#include <afxdisp.h>
#include <afxwin.h>

#include <platform/text.h>

#include <dlfcn.h>
#include <link.h>
#include <cstdint>
#include <mutex>
#include <string>
#include <unistd.h>

#include "GuidText.h"

using platform::mfc::GuidText;

// Keeps a linked list of class factories and serves COM clients from it. A factory joins the list
// on construction and leaves it on destruction; in between it can be registered with COM under a
// cookie, written to the registry, or looked up by CLSID when a library is asked for a class
// object. CreateInstance then has OnCreateObject build the object from its runtime class and hands
// out the interface asked for. A cookie of zero means not registered.
IMPLEMENT_DYNAMIC(COleObjectFactory, CCmdTarget)

BEGIN_INTERFACE_MAP(COleObjectFactory, CCmdTarget)
INTERFACE_PART(COleObjectFactory, IID_IClassFactory, ClassFactory)
END_INTERFACE_MAP()

namespace {

// Every factory of the process, newest first: static objects of the
// program and of the libraries it loaded.
struct FactoryList {
    std::mutex lock;
    COleObjectFactory* head = nullptr;
};
// Built on first use, so a static factory in another source file can join whatever the order of
// static initialisation. The list is complete before that factory's constructor returns, and so is
// destroyed after it.
FactoryList& Factories() {
    static FactoryList list;
    return list;
}

bool SetKeyValue(const std::string& key, const char* name, const std::string& value) {
    HKEY hKey = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const LONG rc = RegSetValueExA(hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(hKey);
    return rc == ERROR_SUCCESS;
}

// The file of the module that holds address, and whether it is the program.
// Whether the address lies in the program itself rather than in a shared
// library: the program is the first object the dynamic loader lists.
// (dladdr names the program by the path it was started with, which may be
// relative to a folder the process has since left.)
bool InProgram(const void* address) {
    struct Search {
        uintptr_t address;
        bool inProgram = false;
    } search{reinterpret_cast<uintptr_t>(address)};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            const bool program = info->dlpi_name == nullptr || info->dlpi_name[0] == '\0';
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD) continue;
                // Segment addresses are relative to the load base: base 0x7f0000000000 with
                // p_vaddr 0x1000 and p_memsz 0x2000 covers 0x7f0000001000 up to, but not
                // including, 0x7f0000003000.
                const uintptr_t start = info->dlpi_addr + segment.p_vaddr;
                if (s->address >= start && s->address < start + segment.p_memsz) {
                    s->inProgram = program;
                    return 1;
                }
            }
            return 0;
        },
        &search);
    return search.inProgram;
}

std::string ModuleOf(const void* address, bool& isProgram) {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    const std::string program = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string();
    Dl_info info{};
    std::string path;
    // path stays empty for an address in the program, and also when dladdr finds no object for it;
    // both cases yield the program's own file.
    if (!InProgram(address) && dladdr(address, &info) != 0 && info.dli_fname != nullptr) path = info.dli_fname;
    char resolved[4096];
    // Symbolic links are resolved because /proc/self/exe gives a resolved path too, and the two
    // are compared as text.
    if (!path.empty() && realpath(path.c_str(), resolved) != nullptr) path = resolved;
    isProgram = path.empty() || path == program;
    return path.empty() ? program : path;
}

}  // namespace

COleObjectFactory::COleObjectFactory(REFCLSID clsid, CRuntimeClass* pRuntimeClass, BOOL bMultiInstance,
                                     LPCSTR lpszProgID)
    : m_clsid(clsid),
      m_pRuntimeClass(pRuntimeClass),
      m_bMultiInstance(bMultiInstance),
      m_lpszProgID(lpszProgID),
      m_dwRegister(0),
      m_pNextFactory(nullptr) {
    FactoryList& list = Factories();
    std::lock_guard<std::mutex> guard(list.lock);
    // The new factory goes to the head, so of two factories with one CLSID FindFactory returns the
    // later one.
    m_pNextFactory = list.head;
    list.head = this;
}

COleObjectFactory::~COleObjectFactory() {
    // COM must let go of m_xClassFactory before the object that contains it is gone.
    Revoke();
    FactoryList& list = Factories();
    std::lock_guard<std::mutex> guard(list.lock);
    for (COleObjectFactory** link = &list.head; *link != nullptr; link = &(*link)->m_pNextFactory) {
        if (*link == this) {
            *link = m_pNextFactory;
            break;
        }
    }
}

// CCmdTarget's own version deletes the object when its count reaches zero. Doing nothing keeps the
// factory, which may be a static object.
void COleObjectFactory::OnFinalRelease() {}

COleObjectFactory* PASCAL COleObjectFactory::FindFactory(REFCLSID clsid) {
    FactoryList& list = Factories();
    std::lock_guard<std::mutex> guard(list.lock);
    for (COleObjectFactory* p = list.head; p != nullptr; p = p->m_pNextFactory)
        if (IsEqualCLSID(p->m_clsid, clsid)) return p;
    return nullptr;
}

CCmdTarget* COleObjectFactory::OnCreateObject() {
    // The derivation check makes the static_cast below valid. Failures leave as exceptions, which
    // CreateInstance turns into result codes.
    if (m_pRuntimeClass == nullptr || !m_pRuntimeClass->IsDerivedFrom(RUNTIME_CLASS(CCmdTarget)))
        AfxThrowOleException(E_UNEXPECTED);
    CObject* pObject = m_pRuntimeClass->CreateObject();
    if (pObject == nullptr) AfxThrowMemoryException();
    return static_cast<CCmdTarget*>(pObject);
}

BOOL COleObjectFactory::Register() {
    if (m_dwRegister != 0) return TRUE;
    // A single-use registration serves one client, so the next one needs another instance of the
    // server; otherwise one registration serves many.
    const DWORD flags = m_bMultiInstance ? REGCLS_SINGLEUSE : REGCLS_MULTIPLEUSE;
    const HRESULT hr = CoRegisterClassObject(m_clsid, &m_xClassFactory, CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_SERVER,
                                             flags, &m_dwRegister);
    if (FAILED(hr)) {
        m_dwRegister = 0;
        return FALSE;
    }
    return TRUE;
}

void COleObjectFactory::Revoke() {
    if (m_dwRegister == 0) return;
    CoRevokeClassObject(m_dwRegister);
    m_dwRegister = 0;
}

BOOL PASCAL COleObjectFactory::RegisterAll() {
    BOOL ok = TRUE;
    // A failure does not stop the walk: the remaining factories are still registered, and FALSE
    // reports that at least one was not.
    for (COleObjectFactory* p = Factories().head; p != nullptr; p = p->m_pNextFactory)
        if (!p->Register()) ok = FALSE;
    return ok;
}

void PASCAL COleObjectFactory::RevokeAll() {
    for (COleObjectFactory* p = Factories().head; p != nullptr; p = p->m_pNextFactory) p->Revoke();
}

BOOL COleObjectFactory::UpdateRegistry(BOOL bRegister) {
    const std::string clsidKey = "CLSID\\" + GuidText(m_clsid);
    const std::string progId = m_lpszProgID != nullptr ? m_lpszProgID : "";
    if (!bRegister) {
        // An empty ProgID is skipped because an empty subkey name would address HKEY_CLASSES_ROOT
        // itself.
        if (!progId.empty()) RegDeleteTreeA(HKEY_CLASSES_ROOT, progId.c_str());
        RegDeleteTreeA(HKEY_CLASSES_ROOT, clsidKey.c_str());
        return TRUE;
    }
    bool isProgram = false;
    // The runtime class is static data of the module that defines the class, so its address tells
    // which file to register.
    const std::string module = ModuleOf(m_pRuntimeClass, isProgram);
    bool ok = SetKeyValue(clsidKey, nullptr, progId);
    if (!progId.empty()) {
        // The write stands left of && so that it is attempted even after an earlier one failed.
        ok = SetKeyValue(progId, nullptr, progId) && ok;
        ok = SetKeyValue(progId + "\\CLSID", nullptr, GuidText(m_clsid)) && ok;
        ok = SetKeyValue(clsidKey + "\\ProgID", nullptr, progId) && ok;
    }
    if (isProgram) {
        // A program is registered as a command line, for example "/opt/demo/app /Automation"; a
        // library is registered by its bare path, to be loaded into the client.
        ok = SetKeyValue(clsidKey + "\\LocalServer32", nullptr, module + " /Automation") && ok;
    } else {
        ok = SetKeyValue(clsidKey + "\\InprocServer32", nullptr, module) && ok;
        ok = SetKeyValue(clsidKey + "\\InprocServer32", "ThreadingModel", "Apartment") && ok;
    }
    return ok ? TRUE : FALSE;
}

void COleObjectFactory::UpdateRegistry(LPCSTR lpszProgID) {
    if (lpszProgID != nullptr) m_lpszProgID = lpszProgID;
    UpdateRegistry(TRUE);
}

BOOL PASCAL COleObjectFactory::UpdateRegistryAll(BOOL bRegister) {
    BOOL ok = TRUE;
    for (COleObjectFactory* p = Factories().head; p != nullptr; p = p->m_pNextFactory)
        if (!p->UpdateRegistry(bRegister)) ok = FALSE;
    return ok;
}

ULONG COleObjectFactory::XClassFactory::AddRef() {
    METHOD_PROLOGUE(COleObjectFactory, ClassFactory)
    return pThis->ExternalAddRef();
}

ULONG COleObjectFactory::XClassFactory::Release() {
    METHOD_PROLOGUE(COleObjectFactory, ClassFactory)
    return pThis->ExternalRelease();
}

HRESULT COleObjectFactory::XClassFactory::QueryInterface(REFIID iid, LPVOID* ppvObj) {
    METHOD_PROLOGUE(COleObjectFactory, ClassFactory)
    return static_cast<HRESULT>(pThis->ExternalQueryInterface(&iid, ppvObj));
}

HRESULT COleObjectFactory::XClassFactory::CreateInstance(LPUNKNOWN pUnkOuter, REFIID riid, LPVOID* ppvObject) {
    METHOD_PROLOGUE(COleObjectFactory, ClassFactory)
    if (ppvObject == nullptr) return E_POINTER;
    *ppvObject = nullptr;
    if (pUnkOuter != nullptr) return CLASS_E_NOAGGREGATION;
    CCmdTarget* pTarget = nullptr;
    try {
        pTarget = pThis->OnCreateObject();
    } catch (CException* e) {
        const SCODE sc = COleException::Process(e);
        e->Delete();
        return sc;
    }
    // The object's first reference was the factory's: the client's replaces it.
    const HRESULT hr = static_cast<HRESULT>(pTarget->ExternalQueryInterface(&riid, ppvObject));
    // On success the count goes 1, 2, 1. If the object lacks the interface it goes from 1 to 0,
    // and the new object ends here.
    pTarget->InternalRelease();
    return hr;
}

// The lock enters the count that AfxDllCanUnloadNow consults, so a client can keep the library
// loaded without holding an object.
HRESULT COleObjectFactory::XClassFactory::LockServer(BOOL fLock) {
    if (fLock)
        AfxOleLockApp();
    else
        AfxOleUnlockApp();
    return S_OK;
}

HRESULT AFXAPI AfxDllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    // A control library's application object starts with its first client.
    COleControlModule::StartModules();
    // Only the list is searched, so a library's classes can be served without a call to Register.
    // The query below adds the client's reference.
    COleObjectFactory* pFactory = COleObjectFactory::FindFactory(rclsid);
    if (pFactory == nullptr) return CLASS_E_CLASSNOTAVAILABLE;
    return static_cast<HRESULT>(pFactory->ExternalQueryInterface(&riid, ppv));
}

HRESULT AFXAPI AfxDllCanUnloadNow() { return AfxOleCanExitApp() ? S_OK : S_FALSE; }
