// A resource's bytes as a read-only memory file, for reading through the
// class library's file and archive interfaces.
#pragma once
#include "KvBinaryResource.h"

class AFX_EXT_CLASS CKvResourceFile : public CMemFile {
public:
    CKvResourceFile(UINT id, UINT typeId, HINSTANCE module);
    ~CKvResourceFile() override;

    BOOL SetResource(UINT id, UINT typeId, HINSTANCE module);
    BOOL IsOk() const { return m_resource.IsOk(); }
    void FreeMemory();

    // The resource's bytes are read-only memory: writing raises a file
    // exception (access denied) in place of writing into them.
    void Write(const void* lpBuf, UINT nCount) override;

private:
    CKvBinaryResource m_resource;
};
