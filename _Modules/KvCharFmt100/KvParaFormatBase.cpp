/*
 * Reads and writes paragraph attributes through a pointer to a record that someone else holds.
 * Each setter updates the mask bit along with the field, and each getter trusts the field just
 * when that bit is set. Tab positions depend on the tab count, which IsTabIndex checks for both
 * GetTab and SetTab.
 */
#include "KvParaFormatBase.h"

#include "KvMaskedField.h"

// Only the pointer is kept, so the record must outlive this object. The accessors use it without a
// null test.
CKvParaFormatBase::CKvParaFormatBase(PARAFORMAT* pFormat) : m_pParaFormat(pFormat) {}

CKvParaFormatBase::CTriState_NUMBERING1 CKvParaFormatBase::GetNumbering() const {
    NUMBERING1 numbering = m_pParaFormat->wNumbering == PFN_BULLET ? NUMBERING1_BULLET : NUMBERING1_NONE;
    return KvGetMasked<CTriState_NUMBERING1>(m_pParaFormat->dwMask, PFM_NUMBERING, numbering);
}

void CKvParaFormatBase::SetNumbering1(const CTriState_NUMBERING1& value) {
    // Starts undefined, so an undefined argument clears the mask bit and the field.
    CTriState_NUMBERING1 stored;
    if (value.IsDefined())
        stored.SetValue(value.GetValue() != NUMBERING1_NONE ? NUMBERING1_BULLET : NUMBERING1_NONE);
    KvSetMasked(m_pParaFormat->dwMask, PFM_NUMBERING, m_pParaFormat->wNumbering, stored);
}

CTriStateInt CKvParaFormatBase::GetDXStartIndent() const {
    return KvGetMasked<CTriStateInt>(m_pParaFormat->dwMask, PFM_OFFSETINDENT, (int)m_pParaFormat->dxStartIndent);
}

void CKvParaFormatBase::SetDXStartIndent(const CTriStateInt& value) {
    KvSetMasked(m_pParaFormat->dwMask, PFM_OFFSETINDENT, m_pParaFormat->dxStartIndent, value);
}

CTriStateInt CKvParaFormatBase::GetRightIndent() const {
    return KvGetMasked<CTriStateInt>(m_pParaFormat->dwMask, PFM_RIGHTINDENT, (int)m_pParaFormat->dxRightIndent);
}

void CKvParaFormatBase::SetRightIndent(const CTriStateInt& value) {
    KvSetMasked(m_pParaFormat->dwMask, PFM_RIGHTINDENT, m_pParaFormat->dxRightIndent, value);
}

CTriStateInt CKvParaFormatBase::GetOffset() const {
    return KvGetMasked<CTriStateInt>(m_pParaFormat->dwMask, PFM_OFFSET, (int)m_pParaFormat->dxOffset);
}

void CKvParaFormatBase::SetOffset(const CTriStateInt& value) {
    KvSetMasked(m_pParaFormat->dwMask, PFM_OFFSET, m_pParaFormat->dxOffset, value);
}

CTriStateInt CKvParaFormatBase::GetTabCount() const {
    return KvGetMasked<CTriStateInt>(m_pParaFormat->dwMask, PFM_TABSTOPS, (int)m_pParaFormat->cTabCount);
}

// A count of 40 is stored as 32, the capacity of rgxTabs. An undefined value clears the mask bit
// and the count but leaves the old positions in the array. A negative count is stored as given,
// and IsTabIndex then accepts no index.
void CKvParaFormatBase::SetTabCount(const CTriStateInt& value) {
    CTriStateInt stored = value;
    if (value.IsDefined() && value.GetValue() > MAX_TAB_STOPS)
        stored.SetValue(MAX_TAB_STOPS);
    KvSetMasked(m_pParaFormat->dwMask, PFM_TABSTOPS, m_pParaFormat->cTabCount, stored);
}

bool CKvParaFormatBase::IsTabIndex(int index) const {
    CTriStateInt count = GetTabCount();
    // The count is bounded by the record even if a caller's record says more.
    return count.IsDefined() && index >= 0 && index < count.GetValue() && index < MAX_TAB_STOPS;
}

long CKvParaFormatBase::GetTab(int index) const { return IsTabIndex(index) ? m_pParaFormat->rgxTabs[index] : 0; }

void CKvParaFormatBase::SetTab(int index, long position) {
    if (IsTabIndex(index))
        m_pParaFormat->rgxTabs[index] = (LONG)position;
}
