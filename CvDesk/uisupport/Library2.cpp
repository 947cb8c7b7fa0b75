/*
 * Owns one module handle, which Free releases and clears, so reloading and destruction never free
 * it twice.
 */
#include "Library2.h"

CLibrary2::~CLibrary2() {
    Free();
}

void CLibrary2::Free() {
    if (m_hModule) {
        ::FreeLibrary(m_hModule);
        m_hModule = nullptr;
    }
}

BOOL CLibrary2::LoadLibraryEx(LPCSTR lpszPath, HANDLE hFile, DWORD dwFlags) {
    Free();
    m_hModule = ::LoadLibraryExA(lpszPath, hFile, dwFlags);
    return m_hModule != nullptr;
}

