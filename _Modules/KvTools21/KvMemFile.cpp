// The memory file that resource bytes are copied into.
#include "KvMemFile.h"

CKvMemFile::CKvMemFile(UINT growBytes, DWORD /*sizeHint*/) : CMemFile(growBytes) {}

CKvMemFile::~CKvMemFile() = default;

void CKvMemFile::CopyMemoryIn(const BYTE* data, DWORD length) {
    if (data != nullptr && length > 0) Write(data, length);
    Flush();
    SeekToBegin();
}
