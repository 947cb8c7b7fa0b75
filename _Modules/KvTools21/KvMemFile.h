// A memory file that a block of bytes can be poured into, rewound and ready
// to be read through an archive (documents and lists carried as resources).
#pragma once
#include <afx.h>

class AFX_EXT_CLASS CKvMemFile : public CMemFile {
public:
    // Grows in steps of growBytes; sizeHint (the size about to be copied in)
    // is not needed to do so.
    CKvMemFile(UINT growBytes, DWORD sizeHint);
    ~CKvMemFile() override;

    // Writes the bytes at the current position, flushes and seeks back to
    // the beginning.
    void CopyMemoryIn(const BYTE* data, DWORD length);
};
