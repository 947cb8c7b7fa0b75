#include "KvCharFormat.h"

#include <cstring>
#include <vector>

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

void KvStoreCharFormatRecord(CArchive& ar, const void* record, UINT size) {
    ar << (int)1;
    ar.Write(record, size);
}

void KvLoadCharFormatRecord(CArchive& ar, void* record, UINT size) {
    int version = 0;
    ar >> version;  // no version test: every stored value reads the same
    std::vector<BYTE> block(size);
    if (ar.Read(block.data(), size) != size)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    UINT cbSize;
    memcpy(&cbSize, block.data(), sizeof cbSize);
    if (cbSize > size) {
        cbSize = size;
        memcpy(block.data(), &cbSize, sizeof cbSize);
    }
    memcpy(record, block.data(), size);
}
