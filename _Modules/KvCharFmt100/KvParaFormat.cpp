/*
 * Keeps a paragraph format in a record of its own, which construction and assignment clear and
 * then fill from the start of a source record.
 */
#include "KvParaFormat.h"

#include <algorithm>
#include <cstring>

#include "KvFormatRecord.h"
#include "KvMaskedField.h"

void KvAssignParaRecord(void* own, UINT ownSize, const PARAFORMAT& source) {
    KvCopyRecordPrefix(own, ownSize, &source, source.cbSize);
}

CKvParaFormat::CKvParaFormat() : CKvParaFormatBase(&m_pf) { _Construct(); }

CKvParaFormat::CKvParaFormat(const PARAFORMAT& pf) : CKvParaFormatBase(&m_pf) {
    _Construct();
    *this = pf;
}

// The base is given this object's own m_pf; a copied base pointer would leave the inherited
// accessors working on the other object's record.
CKvParaFormat::CKvParaFormat(const CKvParaFormat& other) : CKvParaFormatBase(&m_pf) {
    _Construct();
    *this = other.m_pf;
}

void CKvParaFormat::operator=(const PARAFORMAT& pf) {
    // Clear would wipe the source before the copy if both were one record.
    if (&pf == &m_pf)
        return;
    Clear();
    KvAssignParaRecord(&m_pf, sizeof m_pf, pf);
}

CKvParaFormat& CKvParaFormat::operator=(const CKvParaFormat& other) {
    *this = other.m_pf;
    return *this;
}

void CKvParaFormat::Clear() { KvClearRecord(m_pf); }

CKvParaFormat::CTriState_ALIGNMENT CKvParaFormat::GetAlignment() const {
    return KvGetMasked<CTriState_ALIGNMENT>(m_pf.dwMask, PFM_ALIGNMENT, (ALIGNMENT)m_pf.wAlignment);
}

void CKvParaFormat::SetAlignment(const CTriState_ALIGNMENT& value) {
    KvSetMasked(m_pf.dwMask, PFM_ALIGNMENT, m_pf.wAlignment, value);
}
