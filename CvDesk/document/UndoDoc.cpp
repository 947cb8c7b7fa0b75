/*
 * Restores earlier states by having the document or a section serialise itself into memory and
 * later read itself back. The step list keeps the newest at its head and owns its elements.
 * Pushing a document step discards the section steps above the previous one, while a section step
 * simply goes on top. While recording is suspended, pushes, undo and the drop methods do nothing.
 * CDocSnapshot works on its own copy outside the list.
 */
#include "UndoDoc.h"

#include "Section.h"
#include "SectionList.h"
#include "VtDoc.h"

namespace {

constexpr UINT kUndoGrowBytes = 1024;
constexpr UINT kUndoArchiveBuffer = 4096;

template <class Fn>
void StoreInto(CMemFile& file, Fn&& write) {
    file.SeekToBegin();
    CArchive ar(&file, CArchive::store, kUndoArchiveBuffer);
    write(ar);
    // Closing writes out what is still in the archive's buffer; without it the end of the copy
    // could be missing.
    ar.Close();
}

template <class Fn>
void LoadFrom(CMemFile& file, CVtDoc* pDoc, Fn&& read) {
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load, kUndoArchiveBuffer);
    ar.m_pDocument = pDoc;
    try {
        read(ar);
    } catch (...) {
        // Abort closes the archive without throwing, so the caller gets the first error.
        ar.Abort();
        throw;
    }
    ar.Close();
}

}  // namespace

CUndoElement::CUndoElement(KIND kind, CSection* pSection) : m_file(kUndoGrowBytes), m_pSection(pSection), m_kind(kind) {}

CUndoElement::~CUndoElement() = default;

CUndoDoc::CUndoDoc(CVtDoc* pDoc) : m_pDoc(pDoc) {}

CUndoDoc::~CUndoDoc() {
    m_bSuspended = 0;
    while (!m_steps.IsEmpty()) delete static_cast<CUndoElement*>(m_steps.RemoveHead());
}

void CUndoDoc::Push(CUndoElement* pElement) {
    // At six steps the oldest goes first, so the count falls to five and returns to six.
    if (m_steps.GetCount() > MAX_STEPS - 1) DropOldest();
    m_steps.AddHead(pElement);
}

void CUndoDoc::PushDocumentState() {
    if (m_bSuspended) return;
    auto* pElement = new CUndoElement(CUndoElement::KIND_DOCUMENT, nullptr);
    // The state is written before the list is touched, so a failed save leaves the recorded steps
    // as they were.
    try {
        StoreInto(pElement->GetFile(), [&](CArchive& ar) {
            ar.m_pDocument = m_pDoc;
            m_pDoc->Serialize(ar);
        });
    } catch (...) {
        delete pElement;
        throw;
    }
    // With section, section, document from the head down, only the document step stays below the
    // new one.
    DropSectionSteps();
    Push(pElement);
}

void CUndoDoc::PushSectionState(CSection* pSection) {
    if (m_bSuspended || !pSection) return;
    auto* pElement = new CUndoElement(CUndoElement::KIND_SECTION, pSection);
    try {
        StoreInto(pElement->GetFile(), [&](CArchive& ar) { pSection->Serialize(ar); });
    } catch (...) {
        delete pElement;
        throw;
    }
    Push(pElement);
}

void CUndoDoc::Undo() {
    if (!CanUndo()) return;
    CWaitCursor wait;
    // Taken off the list first, so a step is used up even if reading it back fails. A step whose
    // section has left the document restores nothing.
    auto* pElement = static_cast<CUndoElement*>(m_steps.RemoveHead());
    try {
        if (pElement->GetKind() == CUndoElement::KIND_DOCUMENT) {
            m_pDoc->DeleteContents();
            LoadFrom(pElement->GetFile(), m_pDoc, [&](CArchive& ar) { m_pDoc->Serialize(ar); });
        } else if (CSection* pSection = pElement->GetSection(); m_pDoc->GetSectionList().Contains(pSection)) {
            // List loading reuses items that are already there, so the section is emptied to begin
            // with fresh ones.
            pSection->DeleteAllSubSections();
            LoadFrom(pElement->GetFile(), m_pDoc, [&](CArchive& ar) { pSection->Serialize(ar); });
        }
    } catch (...) {
        delete pElement;
        throw;
    }
    delete pElement;
    m_pDoc->SetModifiedFlag(TRUE);
    m_pDoc->UpdateAllViews(nullptr, 0, nullptr);
}

void CUndoDoc::DropSectionSteps() {
    if (!CanUndo()) return;
    while (!m_steps.IsEmpty() &&
           static_cast<CUndoElement*>(m_steps.GetHead())->GetKind() != CUndoElement::KIND_DOCUMENT)
        delete static_cast<CUndoElement*>(m_steps.RemoveHead());
}

void CUndoDoc::DropOldest() {
    if (CanUndo()) delete static_cast<CUndoElement*>(m_steps.RemoveTail());
}

void CUndoDoc::DropAll() {
    if (!CanUndo()) return;
    while (!m_steps.IsEmpty()) delete static_cast<CUndoElement*>(m_steps.RemoveHead());
}

CUndoableChange::CUndoableChange(CVtDoc* pDoc) : m_pDoc(pDoc) {
    // If this throws, neither the modified mark nor the closing view update happens, as the scope
    // was never built.
    m_pDoc->GetUndoDoc().PushDocumentState();
    m_pDoc->SetModifiedFlag(TRUE);
}

CUndoableChange::~CUndoableChange() { m_pDoc->UpdateAllViews(nullptr, 0, nullptr); }

CSuspendUndo::CSuspendUndo(CVtDoc* pDoc) : m_pDoc(pDoc), m_bWasEnabled(pDoc->GetUndoDoc().IsEnabled()) {
    m_pDoc->GetUndoDoc().Enable(FALSE);
}

CSuspendUndo::~CSuspendUndo() { m_pDoc->GetUndoDoc().Enable(m_bWasEnabled); }

CDocSnapshot::CDocSnapshot(CVtDoc* pDoc) : m_pDoc(pDoc), m_file(kUndoGrowBytes) {
    StoreInto(m_file, [&](CArchive& ar) {
        ar.m_pDocument = m_pDoc;
        m_pDoc->Serialize(ar);
    });
}

CDocSnapshot::~CDocSnapshot() {
    // A destructor must not throw: a copy that cannot be read back leaves
    // the document as the failed read left it.
    try {
        m_pDoc->DeleteContents();
        LoadFrom(m_file, m_pDoc, [&](CArchive& ar) { m_pDoc->Serialize(ar); });
    } catch (CException* e) {
        e->Delete();
    }
    // Needed after a failed read as well, since the old contents were deleted before it.
    m_pDoc->UpdateAllViews(nullptr, 0, nullptr);
}
