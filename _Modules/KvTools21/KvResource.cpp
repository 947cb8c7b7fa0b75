// One resource of a module, found and locked at construction.
#include "KvResource.h"

// Looks up one resource at construction and keeps a pointer to its bytes and their size. Both
// constructors go through Construct and drop its result, so callers learn of a failed lookup from
// IsValid, a null pointer or a FALSE from GetData.
CKvResource::CKvResource(HINSTANCE hModule, const char* name, const char* type) { Construct(hModule, name, type); }

CKvResource::CKvResource(HINSTANCE hModule, UINT id, const char* type) {
    Construct(hModule, MAKEINTRESOURCEA(id), type);
}

BOOL CKvResource::Construct(HINSTANCE hModule, const char* name, const char* type) {
    m_hModule = hModule;
    m_pData = nullptr;
    m_dwSize = 0;
    HRSRC hResource = ::FindResourceA(hModule, name, type);
    if (hResource == nullptr) return FALSE;
    HGLOBAL hLoaded = ::LoadResource(hModule, hResource);
    const void* data = hLoaded != nullptr ? ::LockResource(hLoaded) : nullptr;
    if (data == nullptr) return FALSE;
    // Set after the lock succeeded, because IsValid goes by this pointer alone.
    m_pData = data;
    m_dwSize = ::SizeofResource(hModule, hResource);
    return TRUE;
}

DWORD CKvResource::GetSize() const { return m_dwSize; }

const void* CKvResource::GetDataPtr() const { return IsValid() ? m_pData : nullptr; }

BOOL CKvResource::GetData(CString* pText) const {
    if (!IsValid() || pText == nullptr) return FALSE;
    *pText = CString(static_cast<const char*>(m_pData), static_cast<int>(m_dwSize));
    return TRUE;
}

BOOL CKvResource::GetData(CComBSTR* pText) const {
    if (!IsValid() || pText == nullptr) return FALSE;
    // Takes a length in bytes, so nothing is converted and an odd size is kept.
    BSTR bytes = ::SysAllocStringByteLen(static_cast<const char*>(m_pData), m_dwSize);
    if (bytes == nullptr) return FALSE;
    // The old string is freed after the new one exists, so a failed allocation leaves pText
    // unchanged. Attach then hands the new BSTR over to pText.
    pText->Empty();
    pText->Attach(bytes);
    return TRUE;
}
