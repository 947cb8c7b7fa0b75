// The pool of hidden rich-text editors.  It is purged when the
// user-interface thread ends (see CPurgeAtThreadEnd), and again, to no
// effect, when the pool itself is destroyed at process exit.
//
// What a loan resets, and what it leaves alone:
// - every loan runs the editor's ClearAll: the control goes back to the
//   state captured from the first editor of the process, its text is
//   emptied, and the settings of a fresh editor of the kind are applied
//   (undo off, indents and scroll positions 0, document width, scroll
//   bars, back colour, edit mode, selection text type, the host's format
//   device context, the ruler, the event masks and the default character
//   format Arial 11 points);
// - a loan does not reset the editor's own state outside the control: its
//   modified flag and snapshot, its event target, its parent and
//   visibility, and the container's real-time spelling setting stay as the
//   last borrower left them (borrowers that change them put them back, as
//   the engine's DetachFromParent and the dialog fields do);
// - a loan does not reset the control's process-wide state: the default
//   state captured from the first editor (which ClearAll restores from),
//   the tab tolerance (which every RTF read saves and restores around
//   itself) and the RTF reader's first-read width flag (set by the first
//   read of the process; after it every read keeps the document width that
//   ClearAll set), so every loan after the first starts from the same
//   control state.
#include "RichEditAllocator.h"

#include "RichQlt.h"
#include "RichTextEditorQlt.h"
#include "resource.h"

namespace {

// The window of a pooled editor: a control parent; a hidden child and tab
// stop of the main window, or a hidden top-level window when the process
// has no main window (a child needs a parent).
constexpr DWORD kEditorExStyle = WS_EX_CONTROLPARENT;
constexpr DWORD kEditorChildStyle = WS_CHILD | WS_TABSTOP;
constexpr DWORD kEditorTopLevelStyle = WS_POPUP;
constexpr int kEditorSize = 100;
constexpr UINT kEditorId = 1;

// The smallest RTF text the control reads.
constexpr const char* kEmptyRTF = "{\\rtf1 }";

// The list's block size.
constexpr INT_PTR kRecordBlockSize = 10;

// Holds the pool's lock for the length of a scope, also when a window
// cannot be made and the scope ends by an exception.
class CPoolLock {
public:
    explicit CPoolLock(CCriticalSection& lock) : m_lock(lock) { m_lock.Lock(); }
    ~CPoolLock() { m_lock.Unlock(); }
    CPoolLock(const CPoolLock&) = delete;
    CPoolLock& operator=(const CPoolLock&) = delete;

private:
    CCriticalSection& m_lock;
};

// The application's main window when it has one.
CWnd* MainWindow() {
    CWnd* pMain = AfxGetMainWnd();
    return pMain && ::IsWindow(pMain->GetSafeHwnd()) ? pMain : nullptr;
}

BOOL IsEngaged(HWND hWnd) {
    return hWnd == ::GetFocus() || hWnd == ::GetActiveWindow() || hWnd == ::GetCapture();
}

BOOL IsEngagedOrChildEngaged(HWND hWnd) {
    if (IsEngaged(hWnd)) return TRUE;
    for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        if (IsEngagedOrChildEngaged(hChild)) return TRUE;
    return FALSE;
}

// Purges the pool when the thread that owns the editors ends: for the
// program's main thread, on the way out of the process.  It is made on the
// thread's first loan, after the editor's window gave the thread its
// message queue, so it goes before the window layer lets go of that queue
// and before the control's module shuts down; the editors' windows are
// still destroyed the ordinary way.
class CPurgeAtThreadEnd {
public:
    CPurgeAtThreadEnd() = default;
    ~CPurgeAtThreadEnd() { CRichEditAllocator::Get().Purge(); }
    CPurgeAtThreadEnd(const CPurgeAtThreadEnd&) = delete;
    CPurgeAtThreadEnd& operator=(const CPurgeAtThreadEnd&) = delete;
};

}  // namespace

CRichEditAllocator& CRichEditAllocator::Get() {
    static CRichEditAllocator allocator;
    return allocator;
}

CRichEditAllocator::CRichEditAllocator() : m_records(kRecordBlockSize), m_dwThreadId(::GetCurrentThreadId()) {}

CRichEditAllocator::~CRichEditAllocator() { Purge(); }

DWORD CRichEditAllocator::UserInterfaceThreadId(DWORD dwPoolThreadId) {
    const CWinApp* pApp = AfxGetApp();
    return pApp && pApp->m_nThreadID ? pApp->m_nThreadID : dwPoolThreadId;
}

IRichTextEditor* CRichEditAllocator::Allocate(IRichTextEditor::FLAGS flags) {
    // The editors are windows of the user-interface thread; on any other
    // thread they can be neither made nor used.
    if (::GetCurrentThreadId() != UserInterfaceThreadId(m_dwThreadId)) {
        TRACE("CRichEditAllocator::Allocate: refused a loan on thread %u; the editors belong to thread %u\n",
              ::GetCurrentThreadId(), UserInterfaceThreadId(m_dwThreadId));
        throw new CNotSupportedException(TRUE, IDS_POOL_WRONG_THREAD);
    }

    CPoolLock lock(m_lock);
    flags = static_cast<IRichTextEditor::FLAGS>(flags & ~IRichTextEditor::FLAGS_NEEDS_CONTROL);

    RECORD* pRecord = FindFreeRecord(flags);
    if (!pRecord) {
        pRecord = CreateNewRecord(flags);
        m_records.AddTail(pRecord);
    } else if (!::IsWindow(pRecord->m_pEditor->GetSafeHwnd())) {
        // The editor's window went with a parent that was destroyed; an
        // editor without its window would answer every conversion with an
        // empty text, so the record gets a new editor.
        IRichTextEditor* pFresh = CreateEditor(flags);
        delete pRecord->m_pEditor;
        pRecord->m_pEditor = pFresh;
    }

    ResetForLoan(pRecord->m_pEditor);
    pRecord->m_bInUse = TRUE;
    static thread_local CPurgeAtThreadEnd purgeAtThreadEnd;
    (void)purgeAtThreadEnd;
    return pRecord->m_pEditor;
}

void CRichEditAllocator::ResetForLoan(IRichTextEditor* pEditor) {
    // The first RTF read of the process (and the first after the control
    // loaded a file or took a paste) lays an empty document out at the
    // reader's own width instead of the editor's; a read of an empty text
    // here takes that turn, so the borrower's reads keep the width ClearAll
    // sets.  ClearAll then empties the text again.
    if (CRichQlt* pQlt = pEditor->GetRichQlt()) pQlt->SetFText(kEmptyRTF);
    pEditor->ClearAll();
    pEditor->SetEventTarget(nullptr);
    pEditor->EnableRealTimeSpellCheck(FALSE);
    // The text is empty now; the modified flag starts clear, with the empty
    // text as its snapshot.
    pEditor->SetModifiedFlag(FALSE);
}

void CRichEditAllocator::Free(IRichTextEditor* pEditor) {
    CPoolLock lock(m_lock);
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        RECORD* pRecord = static_cast<RECORD*>(m_records.GetNext(pos));
        if (pRecord->m_pEditor == pEditor) {
            pRecord->m_bInUse = FALSE;
            return;
        }
    }
}

void CRichEditAllocator::Purge() {
    CPoolLock lock(m_lock);
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        RECORD* pRecord = static_cast<RECORD*>(m_records.GetNext(pos));
        if (::IsWindow(pRecord->m_pEditor->GetSafeHwnd())) pRecord->m_pEditor->DestroyWindow();
        delete pRecord->m_pEditor;
        delete pRecord;
    }
    m_records.RemoveAll();
}

CRichEditAllocator::RECORD* CRichEditAllocator::FindFreeRecord(IRichTextEditor::FLAGS flags) {
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        RECORD* pRecord = static_cast<RECORD*>(m_records.GetNext(pos));
        if (!pRecord->m_bInUse && pRecord->m_pEditor->GetFlags() == flags) return pRecord;
    }
    return nullptr;
}

CRichEditAllocator::RECORD* CRichEditAllocator::CreateNewRecord(IRichTextEditor::FLAGS flags) {
    IRichTextEditor* pEditor = CreateEditor(flags);
    return new RECORD{pEditor, FALSE};
}

IRichTextEditor* CRichEditAllocator::CreateEditor(IRichTextEditor::FLAGS flags) {
    auto* pEditor = new CRichTextEditor_QLT(flags, nullptr);
    CWnd* pParent = MainWindow();
    // Creation makes the container and the control and runs ClearAll once.
    pEditor->CreateEx(kEditorExStyle, nullptr, nullptr, pParent ? kEditorChildStyle : kEditorTopLevelStyle, 0, 0,
                      kEditorSize, kEditorSize, pParent ? pParent->GetSafeHwnd() : nullptr,
                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(pParent ? kEditorId : 0)), nullptr);
    if (!::IsWindow(pEditor->GetSafeHwnd()) || !::IsWindow(pEditor->GetRichQlt()->GetSafeHwnd())) {
        // An editor without its control would lend out empty conversions.
        TRACE("CRichEditAllocator: the window of a new editor (flags 0x%x) could not be made\n",
              static_cast<unsigned>(flags));
        if (::IsWindow(pEditor->GetSafeHwnd())) pEditor->DestroyWindow();
        delete pEditor;
        AfxThrowResourceException();
    }
    return pEditor;
}

BOOL CRichEditAllocator::WindowStillEngaged(CWnd* pWnd) {
    if (!pWnd || !::IsWindow(pWnd->GetSafeHwnd())) return FALSE;
    return IsEngagedOrChildEngaged(pWnd->GetSafeHwnd());
}
