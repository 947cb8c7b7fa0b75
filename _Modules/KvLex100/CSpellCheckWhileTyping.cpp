#include "CSpellCheckWhileTyping.h"

#include <afxmt.h>

#include <atomic>
#include <mutex>

#include "CRichEditCtrlProxy.h"
#include "WaitForWorker.h"

UINT CSpellCheckWhileTyping::m_msgCheckLine = ::RegisterWindowMessageA("WM_CHECKLINE_20050616");

// The events, the position and the proxy the thread works with.  The proxy
// is used only under the gate and cleared when a thread that did not stop
// in time is left to itself.
struct CSpellCheckWhileTyping::WORKER {
    WORKER() : evLineDone(FALSE, FALSE), evStop(FALSE, TRUE), evPause(FALSE, TRUE) {}

    CEvent evLineDone;
    CEvent evStop;
    CEvent evPause;
    std::atomic<int> nCurrentPos{0};
    std::atomic<bool> bStopAtEnd{true};
    std::mutex gate;
    CRichEditCtrlProxy* pProxy = nullptr;
};

namespace {

// Runs a call on the proxy unless the thread was left to itself, or (but
// for the last repaint) was told to stop; false then.
template <typename Call>
bool OnProxy(CSpellCheckWhileTyping::WORKER& worker, Call call, bool bWhenStopping = false) {
    std::lock_guard<std::mutex> hold(worker.gate);
    if (worker.pProxy == nullptr || (!bWhenStopping && IsEventSet(worker.evStop)))
        return false;
    call(*worker.pProxy);
    return true;
}

void Repaint(CRichEditCtrlProxy& proxy) {
    CWnd* pWnd = proxy.GetWnd();
    if (pWnd != nullptr && ::IsWindow(pWnd->m_hWnd))
        ::InvalidateRect(pWnd->m_hWnd, nullptr, TRUE);
}

}  // namespace

CSpellCheckWhileTyping::CSpellCheckWhileTyping()
    : m_dwStopTimeout(30000), m_pProxy(nullptr), m_pWorker(std::make_shared<WORKER>()), m_bFlag(false),
      m_bEnabled(true), m_hThread(nullptr) {}

CSpellCheckWhileTyping::~CSpellCheckWhileTyping() { Stop(); }

CRichEditCtrlProxy* CSpellCheckWhileTyping::Attach(CRichEditCtrlProxy* pProxy) {
    Stop();
    CRichEditCtrlProxy* pPrevious = m_pProxy;
    m_pProxy = pProxy;
    return pPrevious;
}

CSpellCheckWhileTyping::operator CRichEditCtrlProxy*() const { return m_pProxy; }

void CSpellCheckWhileTyping::Run(bool bStopAtEnd, bool bFlag, bool bRestart) {
    if (!m_bEnabled)
        return;
    Stop();
    if (m_pProxy == nullptr)
        return;
    if (bRestart)
        m_pWorker->nCurrentPos = 0;
    m_pWorker->bStopAtEnd = bStopAtEnd;
    m_bFlag = bFlag;
    m_pWorker->pProxy = m_pProxy;
    auto* pShare = new std::shared_ptr<WORKER>(m_pWorker);
    m_hThread = ::CreateThread(nullptr, 0, CheckSpellingThread, pShare, CREATE_SUSPENDED, nullptr);
    if (m_hThread == nullptr) {
        delete pShare;
        return;
    }
    ::SetThreadPriority(m_hThread, THREAD_PRIORITY_IDLE);
    ::ResumeThread(m_hThread);
}

void CSpellCheckWhileTyping::RunAtPos(int nChar) {
    if (!m_bEnabled)
        return;
    Stop();
    if (m_pProxy == nullptr)
        return;
    const int line = m_pProxy->LineFromChar(nChar);
    const int start = m_pProxy->LineIndex(line);
    m_pWorker->nCurrentPos = start >= 0 ? start : 0;
    Run(true, false, false);
}

void CSpellCheckWhileTyping::Stop() {
    if (m_hThread != nullptr) {
        m_pWorker->evStop.SetEvent();
        if (!WaitForWorkerEnd(m_hThread, m_dwStopTimeout)) {
            // The thread cannot be killed; it keeps its share of the events
            // and, with the proxy cleared under the gate, makes no further
            // call on it.  The owner goes on with a share of its own.
            TRACE("CSpellCheckWhileTyping: the thread did not end within %u ms; it is left to end by itself\n",
                  m_dwStopTimeout);
            {
                std::unique_lock<std::mutex> hold(m_pWorker->gate, std::try_to_lock);
                if (hold.owns_lock())
                    m_pWorker->pProxy = nullptr;
            }
            const int pos = m_pWorker->nCurrentPos;
            m_pWorker = std::make_shared<WORKER>();
            m_pWorker->nCurrentPos = pos;
        }
        ::CloseHandle(m_hThread);
        m_hThread = nullptr;
    }
    m_pWorker->evStop.ResetEvent();
    m_pWorker->evLineDone.ResetEvent();
    m_pWorker->evPause.ResetEvent();
    m_pWorker->bStopAtEnd = true;
    m_bFlag = false;
}

void CSpellCheckWhileTyping::Pause(bool bPause) {
    if (bPause)
        m_pWorker->evPause.SetEvent();
    else
        m_pWorker->evPause.ResetEvent();
}

void CSpellCheckWhileTyping::Enable(bool bEnable) {
    m_bEnabled = bEnable;
    if (!bEnable)
        Stop();
}

bool CSpellCheckWhileTyping::IsRunning() const { return m_hThread != nullptr; }

int CSpellCheckWhileTyping::GetCurrentPos() const { return m_pWorker->nCurrentPos; }

UINT& CSpellCheckWhileTyping::GetMsgCheckLine() { return m_msgCheckLine; }

DWORD WINAPI CSpellCheckWhileTyping::CheckSpellingThread(LPVOID pParam) {
    std::unique_ptr<std::shared_ptr<WORKER>> pShare(static_cast<std::shared_ptr<WORKER>*>(pParam));
    WORKER& worker = **pShare;
    int line = 0;
    if (!OnProxy(worker, [&](CRichEditCtrlProxy& proxy) { line = proxy.LineFromChar(worker.nCurrentPos); }))
        return 0;
    DWORD lastPaint = ::GetTickCount();
    HANDLE waits[2] = {worker.evStop, worker.evLineDone};
    for (;;) {
        if (IsEventSet(worker.evPause)) {
            // Paused: only a stop request is looked at.
            if (::WaitForSingleObject(worker.evStop, 50) == WAIT_OBJECT_0)
                break;
            continue;
        }
        const bool sent = OnProxy(worker, [&](CRichEditCtrlProxy& proxy) {
            proxy.SendMessage(m_msgCheckLine, static_cast<WPARAM>(line),
                              reinterpret_cast<LPARAM>(static_cast<HANDLE>(worker.evLineDone)));
            if (::GetTickCount() - lastPaint > 500) {
                Repaint(proxy);
                lastPaint = ::GetTickCount();
            }
        });
        if (!sent)
            break;
        if (::WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
            break;
        ++line;
        int pos = -1;
        if (!OnProxy(worker, [&](CRichEditCtrlProxy& proxy) { pos = proxy.LineIndex(line); }))
            break;
        if (pos == -1) {
            if (worker.bStopAtEnd)
                break;
            line = 0;
            pos = 0;
        }
        worker.nCurrentPos = pos;
    }
    OnProxy(worker, [](CRichEditCtrlProxy& proxy) { Repaint(proxy); }, true);
    return 0;
}
