// What the document model needs to run outside the program: a user
// registry of its own (the rich-text control is found in the build's
// machine registry), OLE with the control container, an application whose
// main window holds the pool's hidden editors, and the default editor host.
// The product version comes from the installed data/config.
#pragma once
#include <KvEdit98.h>
#include <KvEdit98Host.h>
#include <RichEditAllocator.h>

#include <afxocc.h>
#include <afxole.h>
#include <afxwin.h>
#include <platform/registry_testing.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace docgen {

class DocSession {
public:
    DocSession() {
        dir_ = std::filesystem::temp_directory_path() / ("docgen-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        ::setenv("CVDESK_REGISTRY_DIR", dir_.c_str(), 1);
        PlatformRegistryReset();
        ok_ = AfxOleInit();
        AfxEnableControlContainer();
        CKvEdit98::SetHost(&CKvEdit98Host::GetHost());
        ok_ = ok_ && main_.CreateEx(0, AfxRegisterWndClass(0), "docgen", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480),
                                    nullptr, 0);
        app_.m_pMainWnd = &main_;
    }
    ~DocSession() {
        CRichEditAllocator::Get().Purge();
        app_.m_pMainWnd = nullptr;
        if (main_.m_hWnd) main_.DestroyWindow();
        AfxOleTerm();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    DocSession(const DocSession&) = delete;
    DocSession& operator=(const DocSession&) = delete;

    bool ok() const { return ok_; }

private:
    CWinApp app_{"docgen"};
    CWnd main_;
    std::filesystem::path dir_;
    bool ok_ = false;
};

}  // namespace docgen
