// Read access to the raw bytes of one resource of a module, usually of a
// custom type given by a number, and those bytes as text lines.  The bytes
// are used as they are: no code-page conversion, no byte-order mark, no
// terminating NUL assumed.
#pragma once
#include <afxwin.h>
#include <afxcoll.h>

class AFX_EXT_CLASS CKvBinaryResource {
public:
    // With an id of 0 nothing is loaded.
    CKvBinaryResource(UINT id = 0, UINT typeId = 0, HINSTANCE module = nullptr);
    CKvBinaryResource(CString name, UINT typeId, HINSTANCE module);
    // Copies refer to the same loaded resource.
    CKvBinaryResource(const CKvBinaryResource& other) = default;
    CKvBinaryResource& operator=(const CKvBinaryResource& other) = default;
    virtual ~CKvBinaryResource();

    BOOL SetResource(HINSTANCE module, LPCSTR name, LPCSTR type);
    void FreeMemory();

    BOOL IsOk() const { return m_hResource != nullptr; }
    BYTE* GetBuffer() const { return m_pData; }
    DWORD GetSize() const { return m_dwSize; }

    // Lines end at CR, LF or any run of them; a run never yields empty lines.
    POSITION GetHeadPosition() const { return reinterpret_cast<POSITION>(m_pData); }
    BOOL GetNext(CString* line, POSITION& pos) const;

    void FillList(CListBox* list) const;
    BOOL FillArray(CStringArray* array) const;
    // Writes the raw bytes; file errors are swallowed.
    void WriteResourceToFile(CString path) const;

protected:
    void Construct();

private:
    HGLOBAL m_hResource;
    BYTE* m_pData;
    DWORD m_dwSize;
};
