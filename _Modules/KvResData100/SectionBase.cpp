// The base of every section: its kind and its owning document.
#include "SectionBase.h"

IMPLEMENT_DYNAMIC(CSectionBase, CCmdTarget)

CSectionBase::CSectionBase() : m_type((SECTIONTYPE)-1), m_pDocument(nullptr) {}

CSectionBase::~CSectionBase() = default;

void CSectionBase::Init(CVtDoc* document, SECTIONTYPE type) {
    m_pDocument = document;
    m_type = type;
}

CSectionBase::SECTIONTYPE CSectionBase::GetType() const {
    return (int)m_type == -1 ? (SECTIONTYPE)0 : m_type;
}
