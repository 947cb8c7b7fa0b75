// CFileFind: iteration over the files matching a name with wildcards, over
// the kernel's FindFirstFile/FindNextFile.
//
// The class library's protocol is one file behind the kernel's: FindFile
// fetches the first match, and each FindNextFile makes the match fetched
// before it current and fetches the one after, returning FALSE when there is
// none (the current file is then the last one).
#include <afx.h>

#include <utility>

#include "FileTime.h"

// Walks the files that match a pattern and answers questions about the current one. Two heap
// records carry the state: one holds the current match that the getters read, the other the match
// already fetched ahead. FindFile must succeed first, and FindNextFile must be called once before
// a getter has a current record; until then the getters return zero, FALSE or an empty string.
// Close drops records, handle and root together, and both FindFile and the destructor go through
// it.
IMPLEMENT_DYNAMIC(CFileFind, CObject)

namespace {
WIN32_FIND_DATAA* Info(void* p) { return static_cast<WIN32_FIND_DATAA*>(p); }
}  // namespace

CFileFind::CFileFind()
    : m_pFoundInfo(NULL), m_pNextInfo(NULL), m_hContext(NULL), m_bGotLast(FALSE), m_chDirSeparator('/') {}

CFileFind::~CFileFind() { Close(); }

void CFileFind::CloseContext() {
    if (m_hContext != NULL && m_hContext != INVALID_HANDLE_VALUE) {
        FindClose(m_hContext);
    }
}

// Safe to repeat: deleting a null record does nothing, and the handle is nulled here because
// CloseContext leaves it set.
void CFileFind::Close() {
    delete Info(m_pFoundInfo);
    delete Info(m_pNextInfo);
    m_pFoundInfo = NULL;
    m_pNextInfo = NULL;
    CloseContext();
    m_hContext = NULL;
    m_bGotLast = FALSE;
    m_strRoot.Empty();
}

BOOL CFileFind::FindFile(LPCSTR pstrName, DWORD dwUnused) {
    (void)dwUnused;
    Close();
    if (pstrName == NULL) {
        pstrName = "*.*";
    }
    WIN32_FIND_DATAA* pNext = new WIN32_FIND_DATAA;
    m_pNextInfo = pNext;
    HANDLE hContext = FindFirstFileA(pstrName, pNext);
    if (hContext == INVALID_HANDLE_VALUE) {
        // Saved before Close, whose calls may overwrite the thread's last error; the caller then
        // still sees why the search failed.
        DWORD dwError = GetLastError();
        Close();
        SetLastError(dwError);
        return FALSE;
    }
    // Stored only after success, so m_hContext is never INVALID_HANDLE_VALUE here.
    m_hContext = hContext;

    // The root is the full path of the name up to its last separator.
    char szFullPath[MAX_PATH * 4];
    DWORD nLength = GetFullPathNameA(pstrName, sizeof(szFullPath), szFullPath, NULL);
    // A return of 0 means failure, and one at or above the buffer size is the size needed, with no
    // path written; both fall back to the name as given.
    CString strPath = (nLength > 0 && nLength < sizeof(szFullPath)) ? CString(szFullPath) : CString(pstrName);
    int nSeparator = -1;
    for (int i = 0; i < strPath.GetLength(); ++i) {
        if (strPath[i] == '\\' || strPath[i] == '/') {
            nSeparator = i;
        }
    }
    // The separator stays in the root: "C:\data\*.txt" has its last one at index 7, so Left(8)
    // gives "C:\data\". With no separator, -1 + 1 gives an empty root.
    m_strRoot = strPath.Left(nSeparator + 1);
    return TRUE;
}

// With matches a and b, the first call makes a current and returns TRUE, the second makes b
// current and returns FALSE, and later calls return FALSE with b still current. A caller's loop
// must therefore handle the file after a FALSE too.
BOOL CFileFind::FindNextFile() {
    if (m_hContext == NULL || m_bGotLast) {
        return FALSE;
    }
    // The first call has no current record yet; one is allocated so that the swap leaves a buffer
    // for the next fetch. Later calls reuse the same two.
    if (m_pFoundInfo == NULL) {
        m_pFoundInfo = new WIN32_FIND_DATAA;
    }
    std::swap(m_pFoundInfo, m_pNextInfo);
    if (!FindNextFileA(m_hContext, Info(m_pNextInfo))) {
        m_bGotLast = TRUE;
        return FALSE;
    }
    return TRUE;
}

ULONGLONG CFileFind::GetLength() const {
    if (m_pFoundInfo == NULL) {
        return 0;
    }
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 4294967301.
    return (static_cast<ULONGLONG>(Info(m_pFoundInfo)->nFileSizeHigh) << 32) | Info(m_pFoundInfo)->nFileSizeLow;
}

CString CFileFind::GetFileName() const {
    return m_pFoundInfo == NULL ? CString() : CString(Info(m_pFoundInfo)->cFileName);
}

CString CFileFind::GetFilePath() const {
    if (m_pFoundInfo == NULL) {
        return CString();
    }
    CString strResult = m_strRoot;
    if (!strResult.IsEmpty()) {
        char chLast = strResult[strResult.GetLength() - 1];
        if (chLast != '\\' && chLast != '/') {
            strResult += m_chDirSeparator;
        }
    }
    return strResult + GetFileName();
}

CString CFileFind::GetFileTitle() const {
    CString strName = GetFileName();
    int nDot = strName.ReverseFind('.');
    // A dot at index 0 doesn't start an extension: ".profile" stays whole, while "a.tar.gz"
    // becomes "a.tar".
    return nDot > 0 ? strName.Left(nDot) : strName;
}

CString CFileFind::GetFileURL() const {
    if (m_pFoundInfo == NULL) {
        return CString();
    }
    return CString("file://") + GetFilePath();
}

CString CFileFind::GetRoot() const { return m_strRoot; }

BOOL CFileFind::GetLastWriteTime(FILETIME* pTimeStamp) const {
    if (m_pFoundInfo == NULL || pTimeStamp == NULL) {
        return FALSE;
    }
    *pTimeStamp = Info(m_pFoundInfo)->ftLastWriteTime;
    return TRUE;
}

BOOL CFileFind::GetLastAccessTime(FILETIME* pTimeStamp) const {
    if (m_pFoundInfo == NULL || pTimeStamp == NULL) {
        return FALSE;
    }
    *pTimeStamp = Info(m_pFoundInfo)->ftLastAccessTime;
    return TRUE;
}

BOOL CFileFind::GetCreationTime(FILETIME* pTimeStamp) const {
    if (m_pFoundInfo == NULL || pTimeStamp == NULL) {
        return FALSE;
    }
    *pTimeStamp = Info(m_pFoundInfo)->ftCreationTime;
    return TRUE;
}

// On FALSE refTime is left untouched; a zero file time comes back as CTime 0.
BOOL CFileFind::GetLastWriteTime(CTime& refTime) const {
    if (m_pFoundInfo == NULL) {
        return FALSE;
    }
    refTime = platform::mfc::CTimeFromFileTime(Info(m_pFoundInfo)->ftLastWriteTime);
    return TRUE;
}

BOOL CFileFind::GetLastAccessTime(CTime& refTime) const {
    if (m_pFoundInfo == NULL) {
        return FALSE;
    }
    refTime = platform::mfc::CTimeFromFileTime(Info(m_pFoundInfo)->ftLastAccessTime);
    return TRUE;
}

BOOL CFileFind::GetCreationTime(CTime& refTime) const {
    if (m_pFoundInfo == NULL) {
        return FALSE;
    }
    refTime = platform::mfc::CTimeFromFileTime(Info(m_pFoundInfo)->ftCreationTime);
    return TRUE;
}

BOOL CFileFind::MatchesMask(DWORD dwMask) const {
    // One shared bit is enough, not the whole mask; a mask of 0 never matches.
    return m_pFoundInfo != NULL && (Info(m_pFoundInfo)->dwFileAttributes & dwMask) != 0;
}

BOOL CFileFind::IsDots() const {
    if (m_pFoundInfo == NULL) {
        return FALSE;
    }
    const char* pszName = Info(m_pFoundInfo)->cFileName;
    // Only "." and ".." qualify; names such as ".x" or "..a" don't.
    return pszName[0] == '.' && (pszName[1] == '\0' || (pszName[1] == '.' && pszName[2] == '\0'));
}
