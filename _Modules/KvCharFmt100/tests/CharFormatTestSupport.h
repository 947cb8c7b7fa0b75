// Helpers of the format tests: the saved form of an object as bytes, and an
// object loaded from bytes.
#pragma once
#include <afxwin.h>
#include <gtest/gtest.h>

#include <vector>

namespace charfmt_test {

inline std::vector<BYTE> Store(CObject& object) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes((size_t)file.GetLength());
    file.SeekToBegin();
    file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

// Loads `object` from `bytes`; the cause of the archive exception it raised,
// or -1 when it raised none.
inline int Load(CObject& object, std::vector<BYTE> bytes) {
    CMemFile file(bytes.data(), (UINT)bytes.size());
    CArchive ar(&file, CArchive::load);
    int cause = -1;
    try {
        object.Serialize(ar);
    } catch (CArchiveException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    ar.Abort();
    return cause;
}

inline void PutDword(std::vector<BYTE>& bytes, size_t at, DWORD value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = (BYTE)(value >> (8 * i));
}

}  // namespace charfmt_test
