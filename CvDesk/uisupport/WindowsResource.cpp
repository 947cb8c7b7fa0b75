/*
 * Resolves a stored module, name and type to resource handles, a size or text at the moment of
 * asking. GetName and GetType choose between the numeric and the string form, Find hands both to
 * FindResourceA, and the loading methods start from Find again on each call. No handle is kept
 * between calls, so a failed search shows up as null, 0 or FALSE.
 */
#include "WindowsResource.h"

#include <cstring>

CWindowsResource::CWindowsResource(HINSTANCE hModule, UINT nID, LPCSTR lpszType) : m_hModule(hModule), m_nID(nID) {
    if (IS_INTRESOURCE(lpszType))
        m_lpIntType = lpszType;
    else
        m_strTypeName = lpszType;
}

CWindowsResource::CWindowsResource(const CWindowsResource& other) : CObject() {
    *this = other;
}

CWindowsResource& CWindowsResource::operator=(const CWindowsResource& other) {
    m_hModule = other.m_hModule;
    m_strName = other.m_strName;
    m_nID = other.m_nID;
    m_strTypeName = other.m_strTypeName;
    m_lpIntType = other.m_lpIntType;
    return *this;
}

CWindowsResource::~CWindowsResource() = default;

void CWindowsResource::Clear() {
    m_hModule = nullptr;
    m_nID = 0;
    m_lpIntType = nullptr;
}

LPCSTR CWindowsResource::GetName() const {
    return m_nID != 0 ? MAKEINTRESOURCEA(m_nID) : static_cast<LPCSTR>(m_strName);
}

LPCSTR CWindowsResource::GetType() const {
    return m_lpIntType != nullptr ? m_lpIntType : static_cast<LPCSTR>(m_strTypeName);
}

HRSRC CWindowsResource::Find() const {
    return ::FindResourceA(m_hModule, GetName(), GetType());
}

HGLOBAL CWindowsResource::Load() const {
    HRSRC hResInfo = Find();
    return hResInfo ? ::LoadResource(m_hModule, hResInfo) : nullptr;
}

DWORD CWindowsResource::GetSize() const {
    HRSRC hResInfo = Find();
    return hResInfo ? ::SizeofResource(m_hModule, hResInfo) : 0;
}

BOOL CWindowsResource::LoadText(CString* pText) const {
    if (!pText) return FALSE;
    HRSRC hResInfo = Find();
    HGLOBAL hData = hResInfo ? ::LoadResource(m_hModule, hResInfo) : nullptr;
    const char* data = hData ? static_cast<const char*>(::LockResource(hData)) : nullptr;
    if (!data) {
        pText->Empty();
        return FALSE;
    }
    const DWORD size = ::SizeofResource(m_hModule, hResInfo);
    // Resource data need not end in a zero, so the search stops at the resource's size: "abc"
    // followed by zeros gives length 3, four letters without a zero give 4.
    const void* zero = std::memchr(data, 0, size);
    const DWORD length = zero ? static_cast<DWORD>(static_cast<const char*>(zero) - data) : size;
    *pText = CString(data, static_cast<int>(length));
    return TRUE;
}

CString CWindowsResource::GetKey() const {
    CString key;
    // The numeric type is at most 0xFFFF, so int holds it; the module handle needs the 64-bit
    // form.
    key.Format("res-%lld-%s-%d-%s-%d", static_cast<long long>(reinterpret_cast<INT_PTR>(m_hModule)),
               static_cast<LPCSTR>(m_strName), static_cast<int>(m_nID), static_cast<LPCSTR>(m_strTypeName),
               static_cast<int>(reinterpret_cast<INT_PTR>(m_lpIntType)));
    return key;
}

