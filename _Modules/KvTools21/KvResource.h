// Read access to one resource of a module: its bytes, its size, and copies
// of the bytes as a string or a BSTR.
#pragma once
#include <afx.h>
#include <atlbase.h>

class AFX_EXT_CLASS CKvResource : public CObject {
public:
    CKvResource(HINSTANCE hModule, const char* name, const char* type);
    CKvResource(HINSTANCE hModule, UINT id, const char* type);

    BOOL IsValid() const { return m_pData != nullptr; }
    virtual DWORD GetSize() const;
    // The resource's bytes as the string's characters, exactly as many as
    // the resource holds.  FALSE (the string untouched) when not valid.
    virtual BOOL GetData(CString* pText) const;
    // The resource's bytes unchanged as the BSTR's byte content.
    virtual BOOL GetData(CComBSTR* pText) const;
    virtual const void* GetDataPtr() const;

protected:
    BOOL Construct(HINSTANCE hModule, const char* name, const char* type);

    HINSTANCE m_hModule = nullptr;
    // The bytes belong to the module's loaded image: nothing to free.
    const void* m_pData = nullptr;
    DWORD m_dwSize = 0;
};
