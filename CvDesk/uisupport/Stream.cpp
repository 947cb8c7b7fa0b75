#include "Stream.h"

#include <cstring>

namespace {

// Keys of the stored form's header map.
constexpr int kVersionKey = 0;
constexpr int kLengthKey = 1;
constexpr int kVersion = 1;

}  // namespace

CStream::~CStream() {
    Free();
}

void CStream::Free() {
    if (m_pStream) {
        m_pStream->Release();
        m_pStream = nullptr;
    }
    if (m_hMemory) {
        ::GlobalFree(m_hMemory);
        m_hMemory = nullptr;
    }
}

BOOL CStream::LoadFromResource(HINSTANCE hModule, LPCSTR lpszName, LPCSTR lpszType) {
    Free();
    HRSRC hResInfo = ::FindResourceA(hModule, lpszName, lpszType);
    if (!hResInfo) return FALSE;
    HGLOBAL hData = ::LoadResource(hModule, hResInfo);
    const DWORD size = ::SizeofResource(hModule, hResInfo);
    const void* data = hData ? ::LockResource(hData) : nullptr;
    if (!data) return FALSE;

    m_hMemory = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (!m_hMemory) return FALSE;
    if (void* block = ::GlobalLock(m_hMemory)) {
        std::memcpy(block, data, size);
        ::GlobalUnlock(m_hMemory);
    } else {
        return FALSE;
    }
    // The stream leaves the block to this object, which frees it.
    if (FAILED(::CreateStreamOnHGlobal(m_hMemory, FALSE, &m_pStream))) {
        m_pStream = nullptr;
        return FALSE;
    }
    return TRUE;
}

void CStream::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        const DWORD length = m_hMemory ? static_cast<DWORD>(::GlobalSize(m_hMemory)) : 0;
        ar.WriteCount(2);
        ar << kLengthKey << static_cast<int>(length);
        ar << kVersionKey << kVersion;
        if (length) {
            const void* block = ::GlobalLock(m_hMemory);
            ar.Write(block, length);
            ::GlobalUnlock(m_hMemory);
        }
        return;
    }

    const DWORD_PTR count = ar.ReadCount();
    ar.EnsureReadable(count, 8);
    int length = 0;
    for (DWORD_PTR i = 0; i < count; ++i) {
        int key = 0;
        int value = 0;
        ar >> key >> value;
        if (key == kLengthKey) length = value;
    }
    if (length < 0) AfxThrowArchiveException(CArchiveException::badIndex);
    ar.EnsureReadable(static_cast<ULONGLONG>(length));
    Free();
    m_hMemory = ::GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(length));
    if (!m_hMemory) AfxThrowMemoryException();
    void* block = ::GlobalLock(m_hMemory);
    const UINT read = length ? ar.Read(block, static_cast<UINT>(length)) : 0;
    ::GlobalUnlock(m_hMemory);
    if (read != static_cast<UINT>(length)) {
        Free();
        AfxThrowArchiveException(CArchiveException::endOfFile);
    }
}

