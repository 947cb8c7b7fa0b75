// CRichEditAllocator: the process-wide pool of hidden rich-text editors.
// Converting between RTF and plain text, formatting plain text and
// measuring it all need a live rich-text control, and making one means
// making an ActiveX control; the pool keeps the editors it made and lends
// them out by kind (FLAGS), so that the many short conversions of the
// program reuse one control per kind.  Editors are made on demand, reset on
// every loan and destroyed only when the pool is purged at process exit.
//
// Every loan and every use of an editor happens on the user-interface
// thread, which owns the editors' windows; the record list and its in-use
// marks are kept under a lock all the same, and a loan asked for on any
// other thread is refused with CNotSupportedException.
#pragma once
#include <afxcoll.h>
#include <afxmt.h>
#include <afxwin.h>

#include "RichTextEditor.h"

class AFX_EXT_CLASS CRichEditAllocator : public CObject {
public:
    // One pooled editor: the editor (owned by the pool) and whether it is
    // on loan.
    struct RECORD {
        IRichTextEditor* m_pEditor;
        BOOL m_bInUse;
    };

    // The pool of the process, made on first call and destroyed (purged) at
    // process exit.
    static CRichEditAllocator& Get();

    // Lends an editor of the kind (FLAGS_NEEDS_CONTROL is not a kind and is
    // taken off first): the oldest free editor of exactly that kind, or a
    // new one.  The loan starts from an empty, freshly configured editor.
    // Never null: a loan on a thread other than the user-interface thread
    // throws CNotSupportedException, and an editor whose window cannot be
    // made throws CResourceException.
    IRichTextEditor* Allocate(IRichTextEditor::FLAGS flags);
    // Ends the loan of the editor; an editor the pool did not lend, or one
    // already free, is left as it is.  The editor keeps its window, text
    // and parent until it is lent again.
    void Free(IRichTextEditor* pEditor);
    // Destroys every pooled editor, lent or not, and empties the pool.
    void Purge();

    CRichEditAllocator(const CRichEditAllocator&) = delete;
    CRichEditAllocator& operator=(const CRichEditAllocator&) = delete;

protected:
    CRichEditAllocator();
    ~CRichEditAllocator() override;

    // The first free record whose editor has exactly these flags; null when
    // there is none.
    RECORD* FindFreeRecord(IRichTextEditor::FLAGS flags);
    // A record (not yet in use, not yet in the list) with a new editor of
    // these flags whose window is made.
    RECORD* CreateNewRecord(IRichTextEditor::FLAGS flags);
    // A new editor of these flags with its window: a hidden child of the
    // application's main window (a hidden top-level window when there is
    // none).  Throws CResourceException when the window cannot be made.
    static IRichTextEditor* CreateEditor(IRichTextEditor::FLAGS flags);
    // Runs ClearAll and puts back what a borrower may have left: see the
    // account of a loan's reset with the pool's code.
    static void ResetForLoan(IRichTextEditor* pEditor);
    // TRUE when the window, or any window below it, has the focus, is the
    // active window or holds the mouse capture.
    static BOOL WindowStillEngaged(CWnd* pWnd);

    // The thread that owns the editors: the application's thread, or the
    // thread that made the pool when there is no application.
    static DWORD UserInterfaceThreadId(DWORD dwPoolThreadId);

    // RECORD pointers in the order made (new records at the tail).
    CPtrList m_records;
    CCriticalSection m_lock;
    // The thread that made the pool.
    DWORD m_dwThreadId;
};
