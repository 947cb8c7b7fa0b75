// CWinThread: the class library's message loop with idle processing,
// thread messages, and the threads AfxBeginThread starts.
#include <afxwin.h>
#include <afxcmn.h>

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinThread, CCmdTarget)
END_MESSAGE_MAP()

void CWinThread::CommonConstruct() {
    m_pMainWnd = nullptr;
    m_pActiveWnd = nullptr;
    m_bAutoDelete = TRUE;
    m_hThread = nullptr;
    m_nThreadID = 0;
}

CWinThread::CWinThread() : m_pThreadParams(nullptr), m_pfnThreadProc(nullptr) { CommonConstruct(); }

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pThreadParams(pParam), m_pfnThreadProc(pfnThreadProc) {
    CommonConstruct();
}

CWinThread::~CWinThread() {
    if (m_hThread != nullptr) ::CloseHandle(m_hThread);
    AFX_THREAD_STATE* st = AfxGetThreadState();
    if (st->m_pCurrentWinThread == this) st->m_pCurrentWinThread = nullptr;
}

CWnd* CWinThread::GetMainWnd() {
    if (m_pActiveWnd != nullptr) return m_pActiveWnd;
    return m_pMainWnd;
}

BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::ExitInstance() { return static_cast<int>(AfxGetThreadState()->m_msgCur.wParam); }

void CWinThread::Delete() {
    if (m_bAutoDelete) delete this;
}

LRESULT CWinThread::ProcessWndProcException(CException* e, const MSG* pMsg) {
    e->ReportError(MB_ICONEXCLAMATION);
    if (pMsg != nullptr && pMsg->message == WM_CREATE) return -1;
    if (pMsg != nullptr && pMsg->message == WM_PAINT) ::ValidateRect(pMsg->hwnd, nullptr);
    return 0;
}

BOOL CWinThread::ProcessMessageFilter(int code, LPMSG lpMsg) {
    if (lpMsg == nullptr) return FALSE;
    // Dialog boxes and menus of this thread still get the thread's
    // accelerators and PreTranslateMessage.
    switch (code) {
    case MSGF_DIALOGBOX:
    case MSGF_MENU: return PreTranslateMessage(lpMsg);
    default: return FALSE;
    }
}

BOOL CWinThread::DispatchThreadMessageEx(MSG* pMsg) {
    const UINT message = pMsg->message;
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != nullptr;
         pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        const AFX_MSGMAP_ENTRY* e = FindWindowMessageEntry(pMap->lpEntries, message);
        if (e == nullptr) continue;
        AFX_MSGCALL call{};
        call.message = message;
        call.wParam = pMsg->wParam;
        call.lParam = pMsg->lParam;
        return e->pfn(this, call);
    }
    return FALSE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->hwnd == nullptr && DispatchThreadMessageEx(pMsg)) return TRUE;
    // From the window the message is for up to the main window.
    CWnd* pMainWnd = AfxGetMainWnd();
    if (CWnd::WalkPreTranslateTree(AfxGetSafeHwnd(pMainWnd), pMsg)) return TRUE;
    // A modeless dialog's message still meets the main window's
    // accelerators.
    if (pMainWnd != nullptr && pMsg->hwnd != nullptr) {
        CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd);
        if (pWnd->GetTopLevelParent() != pMainWnd) return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

BOOL CWinThread::PumpMessage() {
    AFX_THREAD_STATE* st = AfxGetThreadState();
    if (!::GetMessageA(&st->m_msgCur, nullptr, 0, 0)) return FALSE;
    if (st->m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&st->m_msgCur)) {
        ::TranslateMessage(&st->m_msgCur);
        ::DispatchMessageA(&st->m_msgCur);
    }
    return TRUE;
}

namespace {

// Whether a message just handled may have changed the command UI.
BOOL DefaultIsIdleMessage(MSG* pMsg) {
    AFX_THREAD_STATE* st = AfxGetThreadState();
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        if (st->m_ptCursorLast.x == pMsg->pt.x && st->m_ptCursorLast.y == pMsg->pt.y &&
            pMsg->message == st->m_nMsgLast)
            return FALSE;
        st->m_ptCursorLast = pMsg->pt;
        st->m_nMsgLast = pMsg->message;
        return TRUE;
    }
    // WM_PAINT, and the caret's blink timer (0x0118).
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}

}  // namespace

BOOL CWinThread::IsIdleMessage(MSG* pMsg) { return DefaultIsIdleMessage(pMsg); }

BOOL AFXAPI AfxIsIdleMessage(MSG* pMsg) {
    CWinThread* pThread = AfxGetThread();
    return pThread != nullptr ? pThread->IsIdleMessage(pMsg) : DefaultIsIdleMessage(pMsg);
}

BOOL CWinThread::OnIdle(LONG lCount) {
    if (lCount <= 0) {
        CWnd* pMainWnd = m_pMainWnd;
        if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr && pMainWnd->IsWindowVisible()) {
            AfxCallWndProc(pMainWnd, pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
            pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
    } else {
        AfxDeleteTempMaps();
    }
    return lCount < 0;
}

int CWinThread::Run() {
    AFX_THREAD_STATE* st = AfxGetThreadState();
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;) {
        while (bIdle && !::PeekMessageA(&st->m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++)) bIdle = FALSE;
        }
        do {
            if (!PumpMessage()) return ExitInstance();
            if (IsIdleMessage(&st->m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageA(&st->m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

// ---------------------------------------------------------------------------
// Threads.
namespace {

// What a new thread is given; the thread deletes it.  hStarted, when set,
// tells the creator that the thread's queue exists.
struct ThreadStart {
    CWinThread* pThread;
    HANDLE hStarted;
};

// A thread's last act: its object goes when it asked to.
[[noreturn]] void EndThread(CWinThread* pThread, UINT nExitCode, BOOL bDelete) {
    AfxDeleteTempMaps();
    AFX_THREAD_STATE* st = AfxGetThreadState();
    st->m_pCurrentWinThread = nullptr;
    if (pThread != nullptr && bDelete) pThread->Delete();
    ::ExitThread(nExitCode);
}

DWORD WINAPI ThreadEntry(LPVOID param) {
    auto* start = static_cast<ThreadStart*>(param);
    CWinThread* pThread = start->pThread;
    HANDLE hStarted = start->hStarted;
    delete start;
    AfxGetThreadState()->m_pCurrentWinThread = pThread;
    // A message queue before anyone posts to the thread.
    MSG msg;
    ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    if (hStarted != nullptr) ::SetEvent(hStarted);

    if (pThread->m_pfnThreadProc != nullptr) EndThread(pThread, pThread->m_pfnThreadProc(pThread->m_pThreadParams), TRUE);
    int nResult;
    if (!pThread->InitInstance()) {
        if (pThread->m_pMainWnd != nullptr) pThread->m_pMainWnd->DestroyWindow();
        nResult = pThread->ExitInstance();
    } else {
        nResult = pThread->Run();
    }
    EndThread(pThread, static_cast<UINT>(nResult), TRUE);
}

}  // namespace

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    if (m_hThread != nullptr) return FALSE;
    const bool suspended = (dwCreateFlags & CREATE_SUSPENDED) != 0;
    auto* start = new ThreadStart{this, nullptr};
    HANDLE hStarted = nullptr;
    if (!suspended) {
        hStarted = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        if (hStarted == nullptr) {
            delete start;
            return FALSE;
        }
        start->hStarted = hStarted;
    }
    // The thread starts suspended so that m_hThread and m_nThreadID are
    // set before it runs a line of the object's code.
    DWORD id = 0;
    m_hThread = ::CreateThread(lpSecurityAttrs, nStackSize, ThreadEntry, start, CREATE_SUSPENDED, &id);
    if (m_hThread == nullptr) {
        delete start;
        if (hStarted != nullptr) ::CloseHandle(hStarted);
        return FALSE;
    }
    m_nThreadID = id;
    if (!suspended) {
        // Back to the caller once the thread can take posted messages.
        ::ResumeThread(m_hThread);
        ::WaitForSingleObject(hStarted, INFINITE);
        ::CloseHandle(hStarted);
    }
    return TRUE;
}

namespace {

// Starts pThread with the priority asked for: set before it runs when it
// starts suspended, at once otherwise (priorities are only recorded here).
CWinThread* StartThread(CWinThread* pThread, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                        LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    if (!pThread->CreateThread(dwCreateFlags, nStackSize, lpSecurityAttrs)) {
        pThread->Delete();
        return nullptr;
    }
    pThread->SetThreadPriority(nPriority);
    return pThread;
}

}  // namespace

CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                                  DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    if (pfnThreadProc == nullptr) return nullptr;
    auto* pThread = new CWinThread(pfnThreadProc, pParam);
    return StartThread(pThread, nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

CWinThread* AFXAPI AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                                  LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    if (pThreadClass == nullptr || !pThreadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread))) return nullptr;
    auto* pThread = static_cast<CWinThread*>(pThreadClass->CreateObject());
    if (pThread == nullptr) return nullptr;
    return StartThread(pThread, nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

void AFXAPI AfxEndThread(UINT nExitCode, BOOL bDelete) {
    EndThread(AfxGetThreadState()->m_pCurrentWinThread, nExitCode, bDelete);
}

CWinThread* AFXAPI AfxGetThread() {
    if (CWinThread* pThread = AfxGetThreadState()->m_pCurrentWinThread) return pThread;
    return AfxGetApp();
}

CWnd* AFXAPI AfxGetMainWnd() {
    CWinThread* pThread = AfxGetThread();
    return pThread != nullptr ? pThread->GetMainWnd() : nullptr;
}

BOOL AFXAPI AfxPreTranslateMessage(MSG* pMsg) {
    if (CWinThread* pThread = AfxGetThread()) return pThread->PreTranslateMessage(pMsg);
    return CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

BOOL AFXAPI AfxPumpMessage() {
    if (CWinThread* pThread = AfxGetThread()) return pThread->PumpMessage();
    AFX_THREAD_STATE* st = AfxGetThreadState();
    if (!::GetMessageA(&st->m_msgCur, nullptr, 0, 0)) return FALSE;
    if (st->m_msgCur.message != WM_KICKIDLE && !AfxPreTranslateMessage(&st->m_msgCur)) {
        ::TranslateMessage(&st->m_msgCur);
        ::DispatchMessageA(&st->m_msgCur);
    }
    return TRUE;
}

void AFXAPI AfxPostQuitMessage(int nExitCode) { ::PostQuitMessage(nExitCode); }

void AFXAPI AfxDeleteTempMaps() {
    CWnd::DeleteTempMap();
    CMenu::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CImageList::DeleteTempMap();
}
