#include "HelpRequest.h"

namespace {

// Help contexts of dialogs are their help ids offset into the resource
// range of help contexts.
constexpr LPARAM kHelpResourceBase = 0x20000;

}  // namespace

BOOL SendHelpRequest(CWnd* pWnd, UINT nIDHelp) {
    if (pWnd == nullptr) return FALSE;
    const LPARAM context = nIDHelp != 0 ? kHelpResourceBase + static_cast<LPARAM>(nIDHelp) : 0;
    for (HWND window = pWnd->GetSafeHwnd(); window != nullptr; window = ::GetParent(window))
        if (::SendMessageA(window, WM_COMMANDHELP, 0, context) != 0) return TRUE;
    return FALSE;
}
