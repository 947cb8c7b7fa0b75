// A general undo and redo store.  Work is recorded as units; a unit is a
// named group of actions; an action is a callback with a private copy of the
// bytes it needs to undo or redo its change.  The buffer keeps the units in
// order with a position between the done units (before it) and the undone
// ones (from it on), drops the undone units when new work is recorded, and
// evicts the oldest units when the recorded bytes would exceed its maximum.
#pragma once
#include <afxwin.h>
#include <afxcoll.h>
#include <afxtempl.h>

class CKvUndoUnit;
typedef CTypedPtrArray<CPtrArray, CKvUndoUnit*> CKvUndoUnitArray;

// What a callback is told: the direction, its bytes and where it stands.
struct AFX_EXT_CLASS UNDOREDO {
    UNDOREDO() = default;

    BOOL bUndo = FALSE;
    void* pData = nullptr;
    LONG lLength = 0;
    int reserved = 0;
    CKvUndoUnitArray* pUnits = nullptr;
    int nUnitIndex = -1;
    int nActionIndex = -1;
};

// Non-zero for success.
typedef int (*UNDOREDOPROC)(UNDOREDO* pUndoRedo);

class AFX_EXT_CLASS CKvUndoAction {
public:
    CKvUndoAction() = default;
    CKvUndoAction(const CKvUndoAction& other);
    CKvUndoAction& operator=(const CKvUndoAction& other);
    ~CKvUndoAction();

    // Refuses a null callback, data without a length and a length without data.
    BOOL SetData(UNDOREDOPROC pfn, const void* pData, LONG lLength);
    BOOL GetData(UNDOREDOPROC& pfn, void*& pData, LONG& lLength) const;
    BOOL Undo(UNDOREDO* pUndoRedo);
    BOOL Redo(UNDOREDO* pUndoRedo);
    void FreeMemory();

private:
    BOOL Run(UNDOREDO* pUndoRedo);

    UNDOREDOPROC m_pfn = nullptr;
    BYTE* m_pData = nullptr;
    LONG m_lLength = 0;
};

class AFX_EXT_CLASS CKvUndoUnit {
public:
    explicit CKvUndoUnit(const CString& description = CString());
    CKvUndoUnit(const CKvUndoUnit& other);
    CKvUndoUnit& operator=(const CKvUndoUnit& other);
    virtual ~CKvUndoUnit();

    CString GetDescription() const { return m_strDescription; }
    int GetSize() const { return static_cast<int>(m_actions.GetSize()); }
    LONG GetUnitByteSize() const { return m_lByteSize; }

    BOOL AppendAction(UNDOREDOPROC pfn, const void* pData, LONG lLength);
    BOOL GetAction(int index, UNDOREDOPROC& pfn, void*& pData, LONG& lLength) const;
    BOOL GetAction(int index, CKvUndoAction*& pAction) const;
    void RemoveAll();

    // Every action runs, also after one has failed; TRUE when all succeeded.
    BOOL UndoUnit(UNDOREDO* pUndoRedo);
    BOOL RedoUnit(UNDOREDO* pUndoRedo);

private:
    void CopyFrom(const CKvUndoUnit& other);

    CString m_strDescription;
    CTypedPtrArray<CPtrArray, CKvUndoAction*> m_actions;
    LONG m_lByteSize = 0;
};

class AFX_EXT_CLASS CKvUndoBuffer {
public:
    CKvUndoBuffer();
    virtual ~CKvUndoBuffer();

    static void SetDefaultMaxBufferSize(LONG lMax);
    static LONG GetDefaultMaxBufferSize();
    // Empties the buffer.
    void SetMaxBufferSize(LONG lMax);
    LONG GetBufferMax() const { return m_lMaxSize; }

    int GetSize() const { return static_cast<int>(m_units.GetSize()); }
    LONG GetCurrentBufferedSize() const;
    BOOL CanUndo() const { return m_nPosition > 0; }
    BOOL CanRedo() const { return m_nPosition < GetSize(); }
    BOOL Undo();
    BOOL Redo();

    // Records a copy of the unit after dropping the undone units.
    BOOL AppendAction(const CKvUndoUnit& unit);
    void PopAbove();
    void RemoveAll();

    CString GetUndoDescription() const;
    CString GetRedoDescription() const;

    int SaveContext() const { return m_nPosition; }
    BOOL RestoreContext(int position);
    // Makes everything recorded from `position` on one unit.
    BOOL UnifyAfterContext(int position, const CString& description);
    // Takes over the other buffer's units, emptying it.
    BOOL MoveUndoBufferFrom(CKvUndoBuffer* pOther);

protected:
    CKvUndoBuffer(const CKvUndoBuffer&);
    CKvUndoBuffer& operator=(const CKvUndoBuffer&);

private:
    static LONG m_lDefMaxSize;

    CKvUndoUnitArray m_units;
    int m_nPosition = 0;
    LONG m_lMaxSize;
};
