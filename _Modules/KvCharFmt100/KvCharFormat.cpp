#include "KvCharFormat.h"

#include "KvFormatRecord.h"

CKvCharFormat::CKvCharFormat() : CKvCharFormatBase(&m_cf) { Clear(); }

CKvCharFormat::CKvCharFormat(const CKvCharFormat& other) : CKvCharFormatBase(&m_cf), m_cf(other.m_cf) {}

CKvCharFormat& CKvCharFormat::operator=(const CKvCharFormat& other) {
    m_cf = other.m_cf;
    return *this;
}

void CKvCharFormat::Clear() { KvClearRecord(m_cf); }

void CKvCharFormat::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        KvStoreCharFormatRecord(ar, &m_cf, sizeof m_cf);
    else
        KvLoadCharFormatRecord(ar, &m_cf, sizeof m_cf);
}
