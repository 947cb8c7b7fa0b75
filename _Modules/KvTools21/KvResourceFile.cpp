// A resource read as a memory file that never grows.
#include "KvResourceFile.h"

CKvResourceFile::CKvResourceFile(UINT id, UINT typeId, HINSTANCE module) : CMemFile(1024) {
    SetResource(id, typeId, module);
}

CKvResourceFile::~CKvResourceFile() { FreeMemory(); }

BOOL CKvResourceFile::SetResource(UINT id, UINT typeId, HINSTANCE module) {
    FreeMemory();
    if (!m_resource.SetResource(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(typeId))) return FALSE;
    // The file only reads: the resource's bytes are never written through it.
    Attach(m_resource.GetBuffer(), m_resource.GetSize(), 0);
    return TRUE;
}

void CKvResourceFile::FreeMemory() {
    Detach();
    m_resource.FreeMemory();
}

void CKvResourceFile::Write(const void* lpBuf, UINT nCount) {
    if (m_resource.IsOk()) AfxThrowFileException(CFileException::accessDenied);
    CMemFile::Write(lpBuf, nCount);
}
