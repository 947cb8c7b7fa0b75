// Whole-record operations shared by the character and paragraph formats,
// whose records all begin with their size in bytes.
#pragma once
#include <afxwin.h>

#include <algorithm>
#include <cstring>

// All bytes zero, cbSize the record's own size: every attribute undefined.
template <class Record>
void KvClearRecord(Record& record) {
    memset(&record, 0, sizeof record);
    record.cbSize = sizeof record;
}

// Zeroes `size` bytes at `target`, then copies the start of `source`: the
// smaller of the source's declared size and `size`, the size field
// included, so that a shorter record keeps its shorter size.
inline void KvCopyRecordPrefix(void* target, UINT size, const void* source, UINT sourceSize) {
    memset(target, 0, size);
    memcpy(target, source, std::min(sourceSize, size));
}

// The saved form of a character format: the version integer 1, then the
// record as it lies in memory.
void KvStoreCharFormatRecord(CArchive& ar, const void* record, UINT size);
// Reads the saved record of a character format: the version integer (any
// value), then the record's bytes.  The stored cbSize is kept but never
// allowed above the size of the record it was read into, and a block cut
// short by the end of the archive raises the archive's end-of-file error
// and leaves the record as it was.
void KvLoadCharFormatRecord(CArchive& ar, void* record, UINT size);
