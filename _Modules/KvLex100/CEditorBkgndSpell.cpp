#include "CEditorBkgndSpell.h"

#include <afxmt.h>
#include <richedit.h>

#include <mutex>

#include "LinkSpellchecker.h"
#include "SpellChecker.h"
#include "WaitForWorker.h"

// The input event is auto-reset: each notification holds the worker back
// once.  Stop and reload stay set until cleared.  The link is reached only
// under the gate, and is cleared when a worker that did not end in time is
// left to itself, so that it never calls the link again.
struct CEditorBkgndSpell::WORKER {
    explicit WORKER(CLinkSpellcheckerToEditor& link)
        : evInput(FALSE, FALSE), evStop(FALSE, TRUE), evReload(FALSE, TRUE), pLink(&link) {}

    CEvent evInput;
    CEvent evStop;
    CEvent evReload;
    std::mutex gate;
    CLinkSpellcheckerToEditor* pLink;
};

namespace {

// Runs a call on the link unless the worker was told to stop or was left
// to itself; false then.
template <typename Call>
bool OnLink(CEditorBkgndSpell::WORKER& worker, Call call) {
    std::lock_guard<std::mutex> hold(worker.gate);
    if (worker.pLink == nullptr || IsEventSet(worker.evStop))
        return false;
    call(*worker.pLink);
    return true;
}

// Input or a stop request pauses the scan for 30 ms; testing the input
// event also clears it.
bool HeldBack(CEditorBkgndSpell::WORKER& worker) {
    if (IsEventSet(worker.evInput) || IsEventSet(worker.evStop)) {
        ::Sleep(30);
        return true;
    }
    return false;
}

}  // namespace

CEditorBkgndSpell::CEditorBkgndSpell(CLinkSpellcheckerToEditor& link)
    : m_dwStopTimeout(30000), m_link(link), m_hThread(nullptr), m_dwThreadId(0),
      m_pWorker(std::make_shared<WORKER>(link)) {}

CEditorBkgndSpell::~CEditorBkgndSpell() { SpellStop(); }

void CEditorBkgndSpell::SpellRun() {
    if (m_hThread != nullptr)
        return;
    m_pWorker->evStop.ResetEvent();
    m_pWorker->evInput.ResetEvent();
    m_pWorker->evReload.SetEvent();
    auto* pShare = new std::shared_ptr<WORKER>(m_pWorker);
    m_hThread = ::CreateThread(nullptr, 0, ThreadFunc, pShare, 0, &m_dwThreadId);
    if (m_hThread == nullptr) {
        delete pShare;
        m_dwThreadId = 0;
    }
}

void CEditorBkgndSpell::SpellStop() {
    if (m_hThread == nullptr)
        return;
    m_pWorker->evStop.SetEvent();
    if (!WaitForWorkerEnd(m_hThread, m_dwStopTimeout)) {
        // A thread cannot be killed safely here.  The worker keeps its
        // share of the events; with the link cleared under the gate it
        // makes no further call on the link, and it ends as soon as the
        // call it is caught in returns.  A new run gets a share of its own.
        TRACE("CEditorBkgndSpell: the worker did not end within %u ms; it is left to end by itself\n",
              m_dwStopTimeout);
        {
            std::unique_lock<std::mutex> hold(m_pWorker->gate, std::try_to_lock);
            if (hold.owns_lock())
                m_pWorker->pLink = nullptr;
            else
                TRACE("CEditorBkgndSpell: the worker is still inside a call on the editor\n");
        }
        m_pWorker = std::make_shared<WORKER>(m_link);
    }
    ::CloseHandle(m_hThread);
    m_hThread = nullptr;
    m_dwThreadId = 0;
}

void CEditorBkgndSpell::_OnEnMsgfilterEditor(NMHDR* /*pNotifyStruct*/, LRESULT* pResult) {
    m_pWorker->evInput.SetEvent();
    if (pResult != nullptr)
        *pResult = 0;
}

void CEditorBkgndSpell::_OnEnChangeEditor() { m_pWorker->evReload.SetEvent(); }

DWORD WINAPI CEditorBkgndSpell::ThreadFunc(LPVOID pParam) {
    std::unique_ptr<std::shared_ptr<WORKER>> pShare(static_cast<std::shared_ptr<WORKER>*>(pParam));
    WORKER& worker = **pShare;
    CString text;
    int scan = 0;
    for (;;) {
        if (IsEventSet(worker.evStop))
            break;
        if (HeldBack(worker))
            continue;
        if (IsEventSet(worker.evReload)) {
            worker.evReload.ResetEvent();
            if (!OnLink(worker, [&](CLinkSpellcheckerToEditor& link) { link.GetText(text); }))
                break;
            scan = 0;
        }
        if (text.IsEmpty() || scan >= text.GetLength()) {
            ::Sleep(100);
            continue;
        }
        if (HeldBack(worker))
            continue;
        int start = 0;
        int end = 0;
        const bool word = CLinkSpellcheckerToEditor::RunAt(text, scan, start, end);
        if (HeldBack(worker))
            continue;
        // The scan moves past the run only once it is judged and marked:
        // input in between makes the worker do the run again, so that no
        // word is passed over.
        const bool misspelled = word && CSpellChecker::Get().CheckWord(text.Mid(start, end - start)) != 0;
        if (HeldBack(worker))
            continue;
        if (end > start) {
            const bool done = OnLink(worker, [&](CLinkSpellcheckerToEditor& link) {
                CHARRANGE sel = {};
                link.GetSel(sel);
                // The word at the caret is being typed: it is left alone.
                const bool caretInRun = sel.cpMin == sel.cpMax && sel.cpMin >= start && sel.cpMin <= end;
                if (!caretInRun)
                    link.MarkText(start, end, misspelled);
            });
            if (!done)
                break;
        }
        scan = end > scan ? end : scan + 1;
        ::Sleep(2);
    }
    return 0;
}
