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
//   format Arial 11 points); the loan also forgets the event target and
//   switches the real-time spelling off, as a new editor has them;
// - a loan leaves the editor's modified flag and its snapshot, its parent,
//   its visibility and its size as the last borrower left them: borrowers
//   that move the editor put it back (the engine's DetachFromParent), and
//   one that wants the modified flag sets it after loading its text (a
//   snapshot costs a conversion of its own, more than the rest of a loan);
// - the control's process-wide state is not the loan's to reset, and every
//   loan finds it the same: the default state captured from the first
//   editor (which ClearAll restores from), the tab tolerance (which every
//   RTF read saves and restores around itself), and the RTF reader's
//   first-read width flag.  That flag lays the first RTF read of the
//   process into an empty document out at the reader's own width (8640
//   twips) instead of the editor's; reads after it keep the width ClearAll
//   set.  The pool makes that first read itself when it makes an editor,
//   so a borrower's read is never the first: the first loan converts as
//   every later one does.  (The control clears the flag again only right
//   before a read of its own, a pasted text or a loaded file.)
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

    CSingleLock lock(&m_lock, TRUE);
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
    pEditor->ClearAll();
    pEditor->SetEventTarget(nullptr);
    pEditor->EnableRealTimeSpellCheck(FALSE);
}

void CRichEditAllocator::Free(IRichTextEditor* pEditor) {
    CSingleLock lock(&m_lock, TRUE);
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        RECORD* pRecord = static_cast<RECORD*>(m_records.GetNext(pos));
        if (pRecord->m_pEditor == pEditor) {
            pRecord->m_bInUse = FALSE;
            return;
        }
    }
}

void CRichEditAllocator::Purge() {
    CSingleLock lock(&m_lock, TRUE);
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
    // The first RTF read of the process is the pool's own (see above); the
    // loan's ClearAll empties the text again.
    pEditor->GetRichQlt()->SetFText(kEmptyRTF);
    return pEditor;
}

BOOL CRichEditAllocator::WindowStillEngaged(CWnd* pWnd) {
    if (!pWnd || !::IsWindow(pWnd->GetSafeHwnd())) return FALSE;
    return IsEngagedOrChildEngaged(pWnd->GetSafeHwnd());
}
