// CFile: a binary file over a kernel file handle; CMirrorFile, a file that
// replaces its target only when it was written completely, so that a save
// that fails midway leaves the old file as it was.
#include <afx.h>

#include <algorithm>

#include "FileTime.h"

IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e)) {
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
    }
}

CFile::~CFile() {
    if (m_hFile != hFileNull && m_bCloseOnDelete) {
        // A destructor cannot report a failed close.
        CFile::Abort();
    }
}

namespace {

// Fills *pError the way Open reports a failure and returns FALSE.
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

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    if (lpszFileName == NULL || *lpszFileName == '\0') {
        return FailOpen(pError, ERROR_INVALID_NAME, lpszFileName);
    }
    if (m_hFile != hFileNull) {
        // Already open: close it first.
        return FailOpen(pError, ERROR_INVALID_FUNCTION, lpszFileName);
    }

    DWORD dwAccess;
    switch (nOpenFlags & 3) {
    case modeRead:
        dwAccess = GENERIC_READ;
        break;
    case modeWrite:
        dwAccess = GENERIC_WRITE;
        break;
    case modeReadWrite:
        dwAccess = GENERIC_READ | GENERIC_WRITE;
        break;
    default:
        return FailOpen(pError, ERROR_INVALID_PARAMETER, lpszFileName);
    }

    DWORD dwShareMode;
    switch (nOpenFlags & 0x70) {
    case shareCompat:  // the compatibility mode is exclusive
    case shareExclusive:
        dwShareMode = 0;
        break;
    case shareDenyWrite:
        dwShareMode = FILE_SHARE_READ;
        break;
    case shareDenyRead:
        dwShareMode = FILE_SHARE_WRITE;
        break;
    case shareDenyNone:
        dwShareMode = FILE_SHARE_READ | FILE_SHARE_WRITE;
        break;
    default:
        return FailOpen(pError, ERROR_INVALID_PARAMETER, lpszFileName);
    }

    DWORD dwCreation;
    if (nOpenFlags & modeCreate) {
        dwCreation = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    } else {
        dwCreation = OPEN_EXISTING;
    }

    DWORD dwFlags = FILE_ATTRIBUTE_NORMAL;
    if (nOpenFlags & osNoBuffer) {
        dwFlags |= FILE_FLAG_NO_BUFFERING;
    }
    if (nOpenFlags & osWriteThrough) {
        dwFlags |= FILE_FLAG_WRITE_THROUGH;
    }
    if (nOpenFlags & osRandomAccess) {
        dwFlags |= FILE_FLAG_RANDOM_ACCESS;
    }
    if (nOpenFlags & osSequentialScan) {
        dwFlags |= FILE_FLAG_SEQUENTIAL_SCAN;
    }

    SECURITY_ATTRIBUTES sa;
    sa.nLength = sizeof(sa);
    sa.lpSecurityDescriptor = NULL;
    sa.bInheritHandle = (nOpenFlags & modeNoInherit) == 0;

    HANDLE hFile = CreateFileA(lpszFileName, dwAccess, dwShareMode, &sa, dwCreation, dwFlags, NULL);
    if (hFile == INVALID_HANDLE_VALUE) {
        return FailOpen(pError, GetLastError(), lpszFileName);
    }
    m_hFile = hFile;
    m_bCloseOnDelete = TRUE;

    char szFullPath[MAX_PATH * 4];
    DWORD nLength = GetFullPathNameA(lpszFileName, sizeof(szFullPath), szFullPath, NULL);
    m_strFileName = (nLength > 0 && nLength < sizeof(szFullPath)) ? szFullPath : lpszFileName;
    return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    if (nCount == 0) {
        return 0;
    }
    if (lpBuf == NULL) {
        AfxThrowInvalidArgException();
    }
    DWORD dwRead = 0;
    if (!ReadFile(m_hFile, lpBuf, nCount, &dwRead, NULL)) {
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    }
    return dwRead;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0) {
        return;
    }
    if (lpBuf == NULL) {
        AfxThrowInvalidArgException();
    }
    DWORD dwWritten = 0;
    if (!WriteFile(m_hFile, lpBuf, nCount, &dwWritten, NULL)) {
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    }
    if (dwWritten != nCount) {
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
    }
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
    if (nFrom != begin && nFrom != current && nFrom != end) {
        AfxThrowInvalidArgException();
    }
    LARGE_INTEGER liDistance;
    liDistance.QuadPart = lOff;
    LARGE_INTEGER liNewPosition;
    liNewPosition.QuadPart = 0;
    if (!SetFilePointerEx(m_hFile, liDistance, &liNewPosition, nFrom)) {
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    }
    return static_cast<ULONGLONG>(liNewPosition.QuadPart);
}

ULONGLONG CFile::GetPosition() const {
    LARGE_INTEGER liZero;
    liZero.QuadPart = 0;
    LARGE_INTEGER liPosition;
    liPosition.QuadPart = 0;
    if (!SetFilePointerEx(m_hFile, liZero, &liPosition, FILE_CURRENT)) {
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    }
    return static_cast<ULONGLONG>(liPosition.QuadPart);
}

ULONGLONG CFile::SeekToEnd() { return Seek(0, end); }

void CFile::SeekToBegin() { Seek(0, begin); }

ULONGLONG CFile::GetLength() const {
    LARGE_INTEGER liSize;
    liSize.QuadPart = 0;
    if (!GetFileSizeEx(m_hFile, &liSize)) {
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    }
    return static_cast<ULONGLONG>(liSize.QuadPart);
}

void CFile::SetLength(ULONGLONG dwNewLen) {
    Seek(static_cast<LONGLONG>(dwNewLen), begin);
    if (!SetEndOfFile(m_hFile)) {
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    }
}

void CFile::LockRange(ULONGLONG dwPos, ULONGLONG dwCount) {
    if (!LockFile(m_hFile, static_cast<DWORD>(dwPos), static_cast<DWORD>(dwPos >> 32), static_cast<DWORD>(dwCount),
                  static_cast<DWORD>(dwCount >> 32))) {
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    }
}

void CFile::UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount) {
    if (!UnlockFile(m_hFile, static_cast<DWORD>(dwPos), static_cast<DWORD>(dwPos >> 32), static_cast<DWORD>(dwCount),
                    static_cast<DWORD>(dwCount >> 32))) {
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    }
}

void CFile::Flush() {
    if (m_hFile == hFileNull) {
        return;
    }
    if (!FlushFileBuffers(m_hFile)) {
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    }
}

void CFile::Close() {
    DWORD dwError = ERROR_SUCCESS;
    if (m_hFile != hFileNull && !CloseHandle(m_hFile)) {
        dwError = GetLastError();
    }
    CString strFileName = m_strFileName;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
    if (dwError != ERROR_SUCCESS) {
        CFileException::ThrowOsError(static_cast<LONG>(dwError), strFileName);
    }
}

void CFile::Abort() {
    if (m_hFile != hFileNull) {
        CloseHandle(m_hFile);
    }
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

CFile* CFile::Duplicate() const {
    HANDLE hDuplicate = NULL;
    if (m_hFile == hFileNull ||
        !DuplicateHandle(GetCurrentProcess(), m_hFile, GetCurrentProcess(), &hDuplicate, 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
        CFileException::ThrowOsError(
            static_cast<LONG>(m_hFile == hFileNull ? ERROR_INVALID_HANDLE : GetLastError()), m_strFileName);
    }
    CFile* pFile = new CFile(hDuplicate);
    pFile->m_bCloseOnDelete = TRUE;
    pFile->m_strFileName = m_strFileName;
    return pFile;
}

UINT CFile::GetBufferPtr(UINT nCommand, UINT nCount, void** ppBufStart, void** ppBufMax) {
    (void)nCommand;
    (void)nCount;
    (void)ppBufStart;
    (void)ppBufMax;
    return 0;
}

CString CFile::GetFilePath() const { return m_strFileName; }

void CFile::SetFilePath(LPCSTR lpszNewName) {
    if (lpszNewName == NULL) {
        AfxThrowInvalidArgException();
    }
    m_strFileName = lpszNewName;
}

CString CFile::GetFileName() const {
    CString strPath = GetFilePath();
    int nSeparator = -1;
    for (int i = 0; i < strPath.GetLength(); ++i) {
        if (strPath[i] == '\\' || strPath[i] == '/') {
            nSeparator = i;
        }
    }
    return strPath.Mid(nSeparator + 1);
}

CString CFile::GetFileTitle() const {
    CString strName = GetFileName();
    int nDot = strName.ReverseFind('.');
    return nDot > 0 ? strName.Left(nDot) : strName;
}

void PASCAL CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName) {
    if (!MoveFileA(lpszOldName, lpszNewName)) {
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszOldName);
    }
}

void PASCAL CFile::Remove(LPCSTR lpszFileName) {
    if (!DeleteFileA(lpszFileName)) {
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszFileName);
    }
}

// ---- CMirrorFile

IMPLEMENT_DYNAMIC(CMirrorFile, CFile)

CMirrorFile::CMirrorFile() = default;

CMirrorFile::~CMirrorFile() {
    if (m_hFile != hFileNull || !m_strMirrorName.IsEmpty()) CMirrorFile::Abort();
}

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
    if (GetTempFileNameA(folder, "~sv", 0, mirror) == 0) {
        // A folder that takes no new names, though its file may be written:
        // the file is written in place, as without a mirror.
        const DWORD dwError = GetLastError();
        if (dwError == ERROR_ACCESS_DENIED) return CFile::Open(lpszFileName, nOpenFlags, pError);
        return FailOpen(pError, dwError, lpszFileName);
    }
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
