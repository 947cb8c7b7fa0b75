// CMirrorFile: a file that replaces its target only when it was written
// completely, so that a save that fails midway leaves the old file as it
// was.
#include <afx.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CMirrorFile, CFile)

CMirrorFile::CMirrorFile() = default;

CMirrorFile::~CMirrorFile() {
    if (m_hFile != hFileNull || !m_strMirrorName.IsEmpty()) CMirrorFile::Abort();
}

namespace {

BOOL FailOpen(CFileException* pError, DWORD dwOsError, LPCSTR lpszFileName) {
    if (pError != NULL) {
        pError->m_lOsError = static_cast<LONG>(dwOsError);
        pError->m_cause = CFileException::OsErrorToException(static_cast<LONG>(dwOsError));
        pError->m_strFileName = lpszFileName;
    }
    SetLastError(dwOsError);
    return FALSE;
}

}  // namespace

BOOL CMirrorFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    m_strMirrorName.Empty();
    const bool bReplaces = (nOpenFlags & modeCreate) && !(nOpenFlags & modeNoTruncate);
    if (!bReplaces || lpszFileName == NULL || *lpszFileName == '\0' || m_hFile != hFileNull)
        return CFile::Open(lpszFileName, nOpenFlags, pError);

    char target[MAX_PATH] = {};
    const DWORD nLength = GetFullPathNameA(lpszFileName, MAX_PATH, target, NULL);
    if (nLength == 0 || nLength >= MAX_PATH) return FailOpen(pError, ERROR_INVALID_NAME, lpszFileName);

    // The target must be one that could be written: opening it directly
    // would be refused for a folder, a read-only file or one that another
    // handle keeps from writing, and so is the mirror.
    HANDLE hProbe = CreateFileA(target, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, NULL);
    if (hProbe != INVALID_HANDLE_VALUE) {
        CloseHandle(hProbe);
    } else if (const DWORD dwError = GetLastError(); dwError != ERROR_FILE_NOT_FOUND) {
        return FailOpen(pError, dwError, lpszFileName);
    }

    // The temporary file lives in the target's folder, so that it can take
    // the target's place by a rename.
    CString folder(target);
    const int nSeparator = std::max(folder.ReverseFind('/'), folder.ReverseFind('\\'));
    folder = nSeparator <= 0 ? CString(nSeparator == 0 ? "/" : ".") : folder.Left(nSeparator);
    char mirror[MAX_PATH] = {};
    if (GetTempFileNameA(folder, "~sv", 0, mirror) == 0) return FailOpen(pError, GetLastError(), lpszFileName);
    if (!CFile::Open(mirror, nOpenFlags, pError)) {
        DeleteFileA(mirror);
        if (pError != NULL) pError->m_strFileName = lpszFileName;
        return FALSE;
    }
    m_strMirrorName = mirror;
    m_strFileName = target;
    return TRUE;
}

void CMirrorFile::Close() {
    if (m_strMirrorName.IsEmpty()) {
        CFile::Close();
        return;
    }
    const CString target = m_strFileName;
    const CString mirror = m_strMirrorName;
    m_strMirrorName.Empty();
    try {
        // The contents reach the disk before they take the target's name.
        CFile::Flush();
        CFile::Close();
    } catch (CException*) {
        CFile::Abort();
        DeleteFileA(mirror);
        throw;
    }
    const BOOL bReplaced = GetFileAttributesA(target) != INVALID_FILE_ATTRIBUTES
                               ? ReplaceFileA(target, mirror, NULL, REPLACEFILE_IGNORE_MERGE_ERRORS, NULL, NULL)
                               : MoveFileExA(mirror, target, MOVEFILE_REPLACE_EXISTING);
    if (!bReplaced) {
        const DWORD dwError = GetLastError();
        DeleteFileA(mirror);
        CFileException::ThrowOsError(static_cast<LONG>(dwError), target);
    }
}

void CMirrorFile::Abort() {
    CFile::Abort();
    if (!m_strMirrorName.IsEmpty()) {
        DeleteFileA(m_strMirrorName);
        m_strMirrorName.Empty();
    }
}

CFile* CMirrorFile::Duplicate() const { AfxThrowNotSupportedException(); }
