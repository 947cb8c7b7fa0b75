// Undo buffer: actions, units and the buffer of units.
#include "KvUndoBuffer.h"

#include <cstring>
#include <new>

// ---- CKvUndoAction ------------------------------------------------------

CKvUndoAction::CKvUndoAction(const CKvUndoAction& other) { *this = other; }

// Also does the work of the copy constructor. SetData makes a separate copy of the bytes, so each
// action owns its own block. It refuses a null procedure, which is why an empty source is handled
// by FreeMemory.
CKvUndoAction& CKvUndoAction::operator=(const CKvUndoAction& other) {
    if (this != &other) {
        if (other.m_pfn)
            SetData(other.m_pfn, other.m_pData, other.m_lLength);
        else
            FreeMemory();
    }
    return *this;
}

CKvUndoAction::~CKvUndoAction() { FreeMemory(); }

BOOL CKvUndoAction::SetData(UNDOREDOPROC pfn, const void* pData, LONG lLength) {
    // Data and a positive length go together. The test comes before FreeMemory, so refused
    // arguments leave the action as it was.
    if (!pfn || (!pData && lLength > 0) || (pData && lLength <= 0)) return FALSE;
    FreeMemory();
    if (pData) {
        m_pData = new (std::nothrow) BYTE[static_cast<size_t>(lLength)];
        if (!m_pData) return FALSE;
        std::memcpy(m_pData, pData, static_cast<size_t>(lLength));
        m_lLength = lLength;
    }
    // Set last, as a null m_pfn marks an empty action: after a failed allocation Run refuses to do
    // anything.
    m_pfn = pfn;
    return TRUE;
}

// Lends the action's own block, which stays valid until the action is set again or destroyed.
BOOL CKvUndoAction::GetData(UNDOREDOPROC& pfn, void*& pData, LONG& lLength) const {
    pfn = m_pfn;
    pData = m_pData;
    lLength = m_lLength;
    return TRUE;
}

// Undo and redo call the same procedure, which can tell the direction from bUndo in the record. It
// is given the action's own block and not a copy.
BOOL CKvUndoAction::Run(UNDOREDO* pUndoRedo) {
    if (!m_pfn) return FALSE;
    if (pUndoRedo) {
        pUndoRedo->pData = m_pData;
        pUndoRedo->lLength = m_lLength;
    }
    return m_pfn(pUndoRedo) != 0;
}

BOOL CKvUndoAction::Undo(UNDOREDO* pUndoRedo) { return Run(pUndoRedo); }

BOOL CKvUndoAction::Redo(UNDOREDO* pUndoRedo) { return Run(pUndoRedo); }

void CKvUndoAction::FreeMemory() {
    delete[] m_pData;
    m_pData = nullptr;
    m_lLength = 0;
    m_pfn = nullptr;
}

// ---- CKvUndoUnit --------------------------------------------------------

CKvUndoUnit::CKvUndoUnit(const CString& description) : m_strDescription(description) {}

CKvUndoUnit::CKvUndoUnit(const CKvUndoUnit& other) { CopyFrom(other); }

CKvUndoUnit& CKvUndoUnit::operator=(const CKvUndoUnit& other) {
    if (this != &other) {
        // Would empty the source as well if a unit were assigned to itself, hence the test above.
        RemoveAll();
        CopyFrom(other);
    }
    return *this;
}

CKvUndoUnit::~CKvUndoUnit() { RemoveAll(); }

// Adds to what the unit already holds, so the target must be empty: the copy constructor starts
// empty and the assignment calls RemoveAll first.
void CKvUndoUnit::CopyFrom(const CKvUndoUnit& other) {
    m_strDescription = other.m_strDescription;
    for (INT_PTR i = 0; i < other.m_actions.GetSize(); ++i)
        if (const CKvUndoAction* action = other.m_actions[i]) m_actions.Add(new CKvUndoAction(*action));
    m_lByteSize = other.m_lByteSize;
}

BOOL CKvUndoUnit::AppendAction(UNDOREDOPROC pfn, const void* pData, LONG lLength) {
    auto* action = new CKvUndoAction;
    if (!action->SetData(pfn, pData, lLength)) {
        delete action;
        return FALSE;
    }
    m_actions.Add(action);
    // Counts the data bytes alone; an action without data and with length 0 adds nothing towards
    // the buffer's limit.
    m_lByteSize += lLength;
    return TRUE;
}

BOOL CKvUndoUnit::GetAction(int index, UNDOREDOPROC& pfn, void*& pData, LONG& lLength) const {
    CKvUndoAction* action = nullptr;
    if (!GetAction(index, action) || !action) return FALSE;
    return action->GetData(pfn, pData, lLength);
}

BOOL CKvUndoUnit::GetAction(int index, CKvUndoAction*& pAction) const {
    if (index < 0 || index >= GetSize()) return FALSE;
    pAction = m_actions[index];
    return TRUE;
}

void CKvUndoUnit::RemoveAll() {
    for (INT_PTR i = 0; i < m_actions.GetSize(); ++i) delete m_actions[i];
    m_actions.RemoveAll();
    m_strDescription.Empty();
    m_lByteSize = 0;
}

BOOL CKvUndoUnit::UndoUnit(UNDOREDO* pUndoRedo) {
    BOOL all = TRUE;
    // Last action first, since a later action may build on an earlier one: three actions run as 2,
    // 1, 0. A failure is remembered but does not stop the rest.
    for (int i = GetSize() - 1; i >= 0; --i) {
        if (pUndoRedo) pUndoRedo->nActionIndex = i;
        CKvUndoAction* action = m_actions[i];
        if (!action || !action->Undo(pUndoRedo)) all = FALSE;
    }
    return all;
}

BOOL CKvUndoUnit::RedoUnit(UNDOREDO* pUndoRedo) {
    BOOL all = TRUE;
    for (int i = 0; i < GetSize(); ++i) {
        if (pUndoRedo) pUndoRedo->nActionIndex = i;
        CKvUndoAction* action = m_actions[i];
        if (!action || !action->Redo(pUndoRedo)) all = FALSE;
    }
    return all;
}

// ---- CKvUndoBuffer ------------------------------------------------------

namespace {
constexpr LONG kLeastMaxSize = 1000;
}

// Read when a buffer is constructed, so a new default leaves existing buffers as they are.
LONG CKvUndoBuffer::m_lDefMaxSize = 500000;

CKvUndoBuffer::CKvUndoBuffer() : m_lMaxSize(m_lDefMaxSize) {}

CKvUndoBuffer::~CKvUndoBuffer() { RemoveAll(); }

void CKvUndoBuffer::SetDefaultMaxBufferSize(LONG lMax) { m_lDefMaxSize = lMax < kLeastMaxSize ? kLeastMaxSize : lMax; }

LONG CKvUndoBuffer::GetDefaultMaxBufferSize() { return m_lDefMaxSize; }

void CKvUndoBuffer::SetMaxBufferSize(LONG lMax) {
    // Changing the limit throws away the whole history, so set it before recording.
    RemoveAll();
    m_lMaxSize = lMax < kLeastMaxSize ? kLeastMaxSize : lMax;
}

LONG CKvUndoBuffer::GetCurrentBufferedSize() const {
    LONG total = 0;
    for (INT_PTR i = 0; i < m_units.GetSize(); ++i)
        if (m_units[i]) total += m_units[i]->GetUnitByteSize();
    return total;
}

// m_nPosition is the number of done units: those below it can be undone, those from it upward
// redone. With three units and position 3, Undo runs unit 2 and leaves position 2, and Redo brings
// it back to 3.
BOOL CKvUndoBuffer::Undo() {
    if (m_nPosition <= 0 || m_nPosition > GetSize()) return FALSE;
    // Moved before the unit runs and not moved back when an action fails.
    --m_nPosition;
    UNDOREDO record;
    record.bUndo = TRUE;
    record.pUnits = &m_units;
    record.nUnitIndex = m_nPosition;
    CKvUndoUnit* unit = m_units[m_nPosition];
    return unit ? unit->UndoUnit(&record) : FALSE;
}

BOOL CKvUndoBuffer::Redo() {
    if (m_nPosition < 0 || m_nPosition >= GetSize()) return FALSE;
    UNDOREDO record;
    record.bUndo = FALSE;
    record.pUnits = &m_units;
    record.nUnitIndex = m_nPosition;
    CKvUndoUnit* unit = m_units[m_nPosition++];
    return unit ? unit->RedoUnit(&record) : FALSE;
}

BOOL CKvUndoBuffer::AppendAction(const CKvUndoUnit& unit) {
    // Copied before anything is deleted, so it works even if the caller passes a unit that this
    // buffer holds and is about to drop.
    auto* copy = new CKvUndoUnit(unit);
    // Recording something new gives up the units that could still be redone.
    PopAbove();
    LONG excess = GetCurrentBufferedSize() + copy->GetUnitByteSize() - m_lMaxSize;
    if (excess > 0) {
        int evicted = 0;
        // Drops the oldest units until the new one fits. With a limit of 1000, units of 400 and
        // 500 and a new one of 300, the excess is 200 and dropping the first unit is enough. A
        // unit larger than the limit empties the buffer and is still recorded.
        while (excess > 0 && evicted < GetSize()) {
            if (CKvUndoUnit* oldest = m_units[evicted]) excess -= oldest->GetUnitByteSize();
            ++evicted;
        }
        for (int i = 0; i < evicted; ++i) delete m_units[i];
        m_units.RemoveAt(0, evicted);
        // The remaining units have moved down by this many places, and the position must follow
        // them.
        m_nPosition -= evicted;
        if (m_nPosition < 0) m_nPosition = 0;
    }
    m_units.Add(copy);
    ++m_nPosition;
    return TRUE;
}

void CKvUndoBuffer::PopAbove() {
    if (m_nPosition < 0) m_nPosition = 0;
    // Goes from the top down, so a removal does not shift the units still to be visited.
    for (int i = GetSize() - 1; i >= m_nPosition; --i) {
        delete m_units[i];
        m_units.RemoveAt(i);
    }
}

void CKvUndoBuffer::RemoveAll() {
    for (INT_PTR i = 0; i < m_units.GetSize(); ++i) delete m_units[i];
    m_units.RemoveAll();
    m_nPosition = 0;
}

CString CKvUndoBuffer::GetUndoDescription() const {
    // The unit that the next Undo would run lies just below the position; the one for Redo lies at
    // it.
    if (m_nPosition <= 0 || m_nPosition > GetSize() || !m_units[m_nPosition - 1]) return CString();
    return m_units[m_nPosition - 1]->GetDescription();
}

CString CKvUndoBuffer::GetRedoDescription() const {
    if (m_nPosition < 0 || m_nPosition >= GetSize() || !m_units[m_nPosition]) return CString();
    return m_units[m_nPosition]->GetDescription();
}

BOOL CKvUndoBuffer::RestoreContext(int position) {
    if (position < 0 || position > GetSize()) return FALSE;
    while (CanUndo() && m_nPosition > position) Undo();
    while (CanRedo() && m_nPosition < position) Redo();
    // Tells whether the position was reached, not whether the actions succeeded, because Undo and
    // Redo move the position even when an action fails.
    return m_nPosition == position;
}

// Replaces the units from position upward with a single one holding their actions in the same
// order. With five units and position 2, units 2, 3 and 4 become one and three units remain.
BOOL CKvUndoBuffer::UnifyAfterContext(int position, const CString& description) {
    if (position < 0 || position >= GetSize()) return FALSE;
    CKvUndoUnit merged(description);
    for (int u = position; u < GetSize(); ++u) {
        const CKvUndoUnit* unit = m_units[u];
        if (!unit) continue;
        for (int a = 0; a < unit->GetSize(); ++a) {
            UNDOREDOPROC pfn = nullptr;
            void* data = nullptr;
            LONG length = 0;
            if (unit->GetAction(a, pfn, data, length)) merged.AppendAction(pfn, data, length);
        }
    }
    // Makes AppendAction drop the original units; their data has already been copied into merged.
    m_nPosition = position;
    return AppendAction(merged);
}

// The other buffer's done units stay done and its undone units stay undone:
// they are recorded in order, then the position steps back over the ones
// the other buffer had undone.
BOOL CKvUndoBuffer::MoveUndoBufferFrom(CKvUndoBuffer* pOther) {
    // Moving a buffer into itself is refused, since the final RemoveAll would wipe it.
    if (!pOther || pOther == this) return FALSE;
    BOOL all = TRUE;
    int recorded = 0;
    for (int i = 0; i < pOther->GetSize(); ++i) {
        const CKvUndoUnit* unit = pOther->m_units[i];
        // The first unit recorded also drops whatever this buffer could still redo.
        if (!unit || !AppendAction(*unit)) {
            all = FALSE;
            continue;
        }
        ++recorded;
    }
    const int undone = pOther->GetSize() - pOther->m_nPosition;
    // If the other buffer had five units and position 3, two were undone, so the position steps
    // back by 2. It never steps back over more units than were recorded here.
    m_nPosition -= undone < recorded ? undone : recorded;
    if (m_nPosition < 0) m_nPosition = 0;
    // The other buffer is emptied even when some of its units could not be recorded.
    pOther->RemoveAll();
    return all;
}
