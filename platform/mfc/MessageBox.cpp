// AfxMessageBox: through the application object when it has installed its
// router, else straight to the window layer's message box.
#include <afx.h>

#include <mutex>

#include <platform/mfc/message_box_hook.h>

namespace platform::mfc {
namespace {

std::mutex& RouterLock() {
    static std::mutex lock;
    return lock;
}
AppMessageBoxRouter& Router() {
    static AppMessageBoxRouter router = nullptr;
    return router;
}

}  // namespace

AppMessageBoxRouter SetAppMessageBoxRouter(AppMessageBoxRouter router) {
    std::lock_guard<std::mutex> lock(RouterLock());
    AppMessageBoxRouter previous = Router();
    Router() = router;
    return previous;
}

}  // namespace platform::mfc

int AFXAPI AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp) {
    platform::mfc::AppMessageBoxRouter router;
    {
        std::lock_guard<std::mutex> lock(platform::mfc::RouterLock());
        router = platform::mfc::Router();
    }
    if (CWinApp* pApp = AfxGetApp(); pApp != nullptr && router != nullptr)
        return router(pApp, lpszText, nType, nIDHelp);
    // MessageBoxIndirect carries the help id; the window layer gives a
    // NULL caption the platform's "Error".
    MSGBOXPARAMSA params{};
    params.cbSize = sizeof params;
    params.lpszText = lpszText;
    params.lpszCaption = AfxGetAppName();
    params.dwStyle = nType;
    params.dwContextHelpId = nIDHelp;
    return ::MessageBoxIndirectA(&params);
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString text;
    text.LoadString(nIDPrompt);
    if (nIDHelp == static_cast<UINT>(-1)) nIDHelp = nIDPrompt;
    return AfxMessageBox(text.GetString(), nType, nIDHelp);
}
