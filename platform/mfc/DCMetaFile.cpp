// CMetaFileDC: recording Windows and enhanced metafiles.
#include <afxwin.h>

IMPLEMENT_DYNAMIC(CMetaFileDC, CDC)

CMetaFileDC::CMetaFileDC() = default;

CMetaFileDC::~CMetaFileDC() {
    if (!m_hDC) return;
    if (::GetObjectType(m_hDC) == OBJ_ENHMETADC) ::DeleteEnhMetaFile(CloseEnhanced());
    else ::DeleteMetaFile(Close());
}

BOOL CMetaFileDC::Create(LPCSTR lpszFilename) {
    if (!Attach(::CreateMetaFileA(lpszFilename))) return FALSE;
    return TRUE;
}

BOOL CMetaFileDC::CreateEnhanced(CDC* pDCRef, LPCSTR lpszFileName, LPCRECT lpBounds, LPCSTR lpszDescription) {
    HDC reference = pDCRef ? pDCRef->m_hAttribDC : nullptr;
    return Attach(::CreateEnhMetaFileA(reference, lpszFileName, lpBounds, lpszDescription));
}

// A Windows metafile DC records but answers no queries, so it is never its
// own attribute DC.
void CMetaFileDC::SetAttribDC(HDC hDC) {
    if (hDC && hDC == m_hDC && ::GetObjectType(hDC) == OBJ_METADC) hDC = nullptr;
    CDC::SetAttribDC(hDC);
}

HMETAFILE CMetaFileDC::Close() {
    if (!m_hDC) return nullptr;
    return ::CloseMetaFile(Detach());
}

HENHMETAFILE CMetaFileDC::CloseEnhanced() {
    if (!m_hDC) return nullptr;
    return ::CloseEnhMetaFile(Detach());
}
