// Undo of document edits on serialised copies: CUndoDoc records at most
// six steps (the whole document or one section, newest first) and puts the
// newest back; CUndoableChange, CSuspendUndo and CDocSnapshot are the
// scopes that the program wraps around edits, themes and exports.
#pragma once
#include <afxwin.h>
#include <afxcoll.h>

class CSection;
class CVtDoc;

class CUndoElement : public CObject {
public:
    enum KIND { KIND_DOCUMENT = 1, KIND_SECTION = 2 };
    CUndoElement(KIND kind, CSection* pSection);
    ~CUndoElement() override;
    CUndoElement(const CUndoElement&) = delete;
    CUndoElement& operator=(const CUndoElement&) = delete;

    KIND GetKind() const { return m_kind; }
    CSection* GetSection() const { return m_pSection; }
    CMemFile& GetFile() { return m_file; }

protected:
    CMemFile m_file;
    CSection* m_pSection;
    int m_nValue = 0;
    KIND m_kind;
};

class CUndoDoc : public CObject {
public:
    enum { MAX_STEPS = 6 };
    explicit CUndoDoc(CVtDoc* pDoc);
    ~CUndoDoc() override;
    CUndoDoc(const CUndoDoc&) = delete;
    CUndoDoc& operator=(const CUndoDoc&) = delete;

    void Enable(BOOL bOn) { m_bSuspended = !bOn; }
    BOOL IsEnabled() const { return !m_bSuspended; }
    BOOL CanUndo() const { return !m_steps.IsEmpty() && !m_bSuspended; }
    int GetStepCount() const { return (int)m_steps.GetCount(); }

    void PushDocumentState();
    void PushSectionState(CSection* pSection);
    void Undo();
    // Section steps at the head, down to the newest whole-document step.
    void DropSectionSteps();
    void DropOldest();
    void DropAll();

protected:
    void Push(CUndoElement* pElement);

    CVtDoc* m_pDoc;
    CPtrList m_steps;
    int m_bSuspended = 0;
};

// Opened before an edit: a whole-document step and the modified mark;
// closed after it: the views are updated.
class CUndoableChange {
public:
    explicit CUndoableChange(CVtDoc* pDoc);
    ~CUndoableChange();
    CUndoableChange(const CUndoableChange&) = delete;
    CUndoableChange& operator=(const CUndoableChange&) = delete;

private:
    CVtDoc* m_pDoc;
};

// No recording while it lives; nested scopes each restore what they found.
class CSuspendUndo {
public:
    explicit CSuspendUndo(CVtDoc* pDoc);
    ~CSuspendUndo();
    CSuspendUndo(const CSuspendUndo&) = delete;
    CSuspendUndo& operator=(const CSuspendUndo&) = delete;

private:
    CVtDoc* m_pDoc;
    BOOL m_bWasEnabled;
};

// A whole-document copy put back when the scope ends.
class CDocSnapshot {
public:
    explicit CDocSnapshot(CVtDoc* pDoc);
    ~CDocSnapshot();
    CDocSnapshot(const CDocSnapshot&) = delete;
    CDocSnapshot& operator=(const CDocSnapshot&) = delete;

private:
    CVtDoc* m_pDoc;
    CMemFile m_file;
};
