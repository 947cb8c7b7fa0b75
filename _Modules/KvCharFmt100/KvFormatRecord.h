// Whole-record operations shared by the character and paragraph formats,
// whose records all begin with their size in bytes.
#pragma once
#include <windows.h>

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
