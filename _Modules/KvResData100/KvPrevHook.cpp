#include "KvPrevHook.h"

#include <afxpriv.h>
#include <afxwin.h>
#include <windows.h>

namespace {

// The print preview's page commands.
constexpr UINT kPreviewNext = 58114;
constexpr UINT kPreviewPrevious = 58115;
constexpr UINT kUnknownLastPage = 65535;

}  // namespace

HHOOK CKvPrevHook::s_hHook = nullptr;

void CKvPrevHook::HookPrintPreview() {
    if (s_hHook != nullptr) return;
    s_hHook = ::SetWindowsHookExA(WH_KEYBOARD, &CKvPrevHook::PrintPreviewHook, AfxGetInstanceHandle(),
                                  ::GetCurrentThreadId());
}

void CKvPrevHook::UnhookPrintPreview() {
    if (s_hHook == nullptr) return;
    ::UnhookWindowsHookEx(s_hHook);
    s_hHook = nullptr;
}

LRESULT CALLBACK CKvPrevHook::PrintPreviewHook(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode < 0) return ::CallNextHookEx(s_hHook, nCode, wParam, lParam);
    UINT command = 0;
    switch (wParam) {
    case VK_PRIOR:
    case VK_UP: command = kPreviewPrevious; break;
    case VK_NEXT:
    case VK_DOWN: command = kPreviewNext; break;
    default: return ::CallNextHookEx(s_hHook, nCode, wParam, lParam);
    }
    // The key-down transition only; the release is swallowed as well.
    if ((static_cast<DWORD>(lParam) & 0x80000000u) == 0) {
        if (HWND active = ::GetActiveWindow()) ::SendMessageA(active, WM_COMMAND, command, 0);
    }
    return 1;
}

void CKvPrevHook::MultipleCopiesPatch(CDC*, CPrintInfo* pInfo) {
    if (pInfo == nullptr || pInfo->m_pPD == nullptr) return;
    PRINTDLGA& pd = pInfo->m_pPD->m_pd;
    auto clamp = [&](UINT page) {
        if (page < pInfo->GetMinPage()) page = pInfo->GetMinPage();
        if (page > pInfo->GetMaxPage()) page = pInfo->GetMaxPage();
        return page;
    };
    const int to = static_cast<int>(clamp(pInfo->GetToPage()));
    const int from = static_cast<int>(clamp(pInfo->GetFromPage()));
    // Uncollated copies are the print loop's own, page by page; repeating
    // the range as well would print too many.
    if (pd.nCopies < 2 || !(pd.Flags & PD_COLLATE)) return;
    const int step = to < from ? -1 : 1;
    const int end = to == static_cast<int>(kUnknownLastPage) ? to : to + step;
    if (static_cast<int>(pInfo->m_nCurPage) + step == end) {
        pInfo->m_nCurPage = static_cast<UINT>(from - step);
        --pd.nCopies;
    }
}
