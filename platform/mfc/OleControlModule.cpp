// COleControlModule: the application object of a control server library.
// It lives beside the program's own application (which stays AfxGetApp),
// joins the resource chain with the library's module, and is started the
// first time its library serves a class object.
#include <afxctl.h>

#include <platform/kernel/modules.h>
#include <platform/mfc/message_box_hook.h>

#include <cstdlib>
#include <mutex>

IMPLEMENT_DYNAMIC(COleControlModule, CWinApp)

namespace {

struct ModuleList {
    std::recursive_mutex lock;
    COleControlModule* head = nullptr;
    bool exitRegistered = false;
};
ModuleList& Modules() {
    static ModuleList list;
    return list;
}

// What the application object's construction replaces, kept while the
// base class is built so that the module can put it back.
struct PreviousApplication {
    CWinApp* app = nullptr;
    CWinThread* thread = nullptr;
};
thread_local PreviousApplication t_previous;

LPCSTR RememberApplication() {
    t_previous.app = AfxGetApp();
    t_previous.thread = AfxGetThreadState()->m_pCurrentWinThread;
    return nullptr;
}

void EndModulesAtExit() { COleControlModule::EndModules(); }

}  // namespace

COleControlModule::COleControlModule() : CWinApp(RememberApplication()) {
    AfxSetApp(t_previous.app);
    AfxGetThreadState()->m_pCurrentWinThread = t_previous.thread;
    if (t_previous.app == nullptr) platform::mfc::SetAppMessageBoxRouter(nullptr);
    // The library's own resources (its dialogs, strings, bitmaps) are found
    // through the chain like an extension library's.
    HMODULE self = nullptr;
    if (::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                             reinterpret_cast<LPCSTR>(this), &self) &&
        self != nullptr) {
        m_hModule = self;
        m_hInstance = reinterpret_cast<HINSTANCE>(self);
        m_pResourceLink = new CDynLinkLibrary(m_hInstance, m_hInstance);
    }
    ModuleList& list = Modules();
    std::lock_guard<std::recursive_mutex> guard(list.lock);
    m_pNextModule = list.head;
    list.head = this;
}

COleControlModule::~COleControlModule() {
    {
        ModuleList& list = Modules();
        std::lock_guard<std::recursive_mutex> guard(list.lock);
        for (COleControlModule** link = &list.head; *link != nullptr; link = &(*link)->m_pNextModule) {
            if (*link == this) {
                *link = m_pNextModule;
                break;
            }
        }
    }
    delete m_pResourceLink;
    m_pResourceLink = nullptr;
}

// A library serves its classes through DllGetClassObject: nothing needs
// registering with COM for the process.
BOOL COleControlModule::InitInstance() { return TRUE; }

int COleControlModule::ExitInstance() { return 0; }

void PASCAL COleControlModule::StartModules() {
    ModuleList& list = Modules();
    std::lock_guard<std::recursive_mutex> guard(list.lock);
    for (COleControlModule* p = list.head; p != nullptr; p = p->m_pNextModule) {
        if (p->m_bStarted) continue;
        p->m_bStarted = TRUE;
        p->InitInstance();
    }
    if (!list.exitRegistered) {
        list.exitRegistered = true;
        std::atexit(EndModulesAtExit);
    }
}

void COleControlModule::EndModule() {
    ModuleList& list = Modules();
    std::lock_guard<std::recursive_mutex> guard(list.lock);
    if (!m_bStarted) return;
    m_bStarted = FALSE;
    ExitInstance();
}

void PASCAL COleControlModule::EndModules() {
    ModuleList& list = Modules();
    std::lock_guard<std::recursive_mutex> guard(list.lock);
    for (COleControlModule* p = list.head; p != nullptr; p = p->m_pNextModule) {
        if (!p->m_bStarted) continue;
        p->m_bStarted = FALSE;
        p->ExitInstance();
    }
}
