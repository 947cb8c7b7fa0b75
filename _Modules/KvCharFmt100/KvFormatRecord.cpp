/*
 * Writes a character-format record to an archive as raw bytes behind an integer, and reads it back
 * in the same order through a temporary block.
 */
#include "KvFormatRecord.h"

#include <vector>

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
    // The size field leads the record, so size must cover at least that field.
    UINT cbSize;
    memcpy(&cbSize, block.data(), sizeof cbSize);
    if (cbSize > size) {
        cbSize = size;
        memcpy(block.data(), &cbSize, sizeof cbSize);
    }
    memcpy(record, block.data(), size);
}
