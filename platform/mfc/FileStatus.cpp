// CFile::GetStatus and CFile::SetStatus: a file's times, size, attributes and
// full path, by handle or by name.
#include <afx.h>

#include <cstring>

#include "FileTime.h"

using platform::mfc::CTimeFromFileTime;
using platform::mfc::FileTimeFromCTime;

namespace {

// Cuts a name that doesn't fit to the array size less one, so the result is always terminated.
void CopyFullName(CFileStatus& rStatus, LPCSTR lpsz) {
    size_t nLength = std::strlen(lpsz);
    if (nLength >= sizeof(rStatus.m_szFullName)) {
        nLength = sizeof(rStatus.m_szFullName) - 1;
    }
    std::memcpy(rStatus.m_szFullName, lpsz, nLength);
    rStatus.m_szFullName[nLength] = '\0';
}

// The attribute byte: FILE_ATTRIBUTE_NORMAL means "none of the others".
BYTE AttributeByte(DWORD dwAttributes) { return static_cast<BYTE>(dwAttributes & ~FILE_ATTRIBUTE_NORMAL & 0xFF); }

}  // namespace

// The status is reset and given the name before anything can fail, so even a FALSE return leaves
// m_szFullName filled in.
BOOL CFile::GetStatus(CFileStatus& rStatus) const {
    rStatus = CFileStatus();
    CopyFullName(rStatus, m_strFileName);
    if (m_hFile == hFileNull) {
        return FALSE;
    }
    FILETIME ftCreation, ftAccess, ftWrite;
    if (!GetFileTime(m_hFile, &ftCreation, &ftAccess, &ftWrite)) {
        return FALSE;
    }
    rStatus.m_ctime = CTimeFromFileTime(ftCreation);
    rStatus.m_atime = CTimeFromFileTime(ftAccess);
    rStatus.m_mtime = CTimeFromFileTime(ftWrite);
    rStatus.m_size = GetLength();
    // Attributes are looked up by name, not through the handle. If that fails, m_attribute keeps
    // its reset value and the call still succeeds.
    if (!m_strFileName.IsEmpty()) {
        DWORD dwAttributes = GetFileAttributesA(m_strFileName);
        if (dwAttributes != INVALID_FILE_ATTRIBUTES) {
            rStatus.m_attribute = AttributeByte(dwAttributes);
        }
    }
    return TRUE;
}

// Needs no open file. Unlike the handle version, it copies the name only after the query succeeds,
// so on FALSE the status is left in its reset state.
BOOL PASCAL CFile::GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus) {
    rStatus = CFileStatus();
    if (lpszFileName == NULL || *lpszFileName == '\0') {
        return FALSE;
    }
    char szFullPath[MAX_PATH * 4];
    DWORD nLength = GetFullPathNameA(lpszFileName, sizeof(szFullPath), szFullPath, NULL);
    // A result as large as the buffer or larger means the path didn't fit, and szFullPath can't be
    // used.
    if (nLength == 0 || nLength >= sizeof(szFullPath)) {
        return FALSE;
    }
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(lpszFileName, GetFileExInfoStandard, &data)) {
        return FALSE;
    }
    CopyFullName(rStatus, szFullPath);
    rStatus.m_attribute = AttributeByte(data.dwFileAttributes);
    rStatus.m_size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    rStatus.m_ctime = CTimeFromFileTime(data.ftCreationTime);
    rStatus.m_atime = CTimeFromFileTime(data.ftLastAccessTime);
    rStatus.m_mtime = CTimeFromFileTime(data.ftLastWriteTime);
    return TRUE;
}

// Applies attributes and times to an existing file and reports failures by exception. The order of
// the two steps depends on whether the file is read-only now.
void PASCAL CFile::SetStatus(LPCSTR lpszFileName, const CFileStatus& status) {
    DWORD dwAttributes = GetFileAttributesA(lpszFileName);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES) {
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszFileName);
    }
    DWORD dwNewAttributes = status.m_attribute;
    // Compares only the low byte without the NORMAL bit, the same form GetStatus stores, so a
    // status read and written back unchanged causes no attribute call.
    bool bChangeAttributes = dwNewAttributes != AttributeByte(dwAttributes);
    // A read-only file must lose that attribute before its times can be set.
    if (bChangeAttributes && (dwAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        if (!SetFileAttributesA(lpszFileName, dwNewAttributes)) {
            CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszFileName);
        }
        // Already applied, so the step at the end is skipped. A file with 0x21 (archive,
        // read-only) and a status of 0x20 takes this path and is writable when opened below.
        bChangeAttributes = false;
    }

    // A time of 0 means "leave as is": with all three at 0 the file isn't opened, and otherwise
    // each zero time is passed to SetFileTime as NULL.
    if (status.m_mtime.GetTime() != 0 || status.m_atime.GetTime() != 0 || status.m_ctime.GetTime() != 0) {
        FILETIME ftCreation = FileTimeFromCTime(status.m_ctime);
        FILETIME ftAccess = FileTimeFromCTime(status.m_atime);
        FILETIME ftWrite = FileTimeFromCTime(status.m_mtime);
        HANDLE hFile = CreateFileA(lpszFileName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, NULL);
        if (hFile == INVALID_HANDLE_VALUE) {
            CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszFileName);
        }
        BOOL bSet = SetFileTime(hFile, status.m_ctime.GetTime() != 0 ? &ftCreation : NULL,
                                status.m_atime.GetTime() != 0 ? &ftAccess : NULL,
                                status.m_mtime.GetTime() != 0 ? &ftWrite : NULL);
        // Read before CloseHandle, which may change the last error; the handle is closed before
        // any throw so it can't leak.
        DWORD dwError = GetLastError();
        CloseHandle(hFile);
        if (!bSet) {
            CFileException::ThrowOsError(static_cast<LONG>(dwError), lpszFileName);
        }
    }

    // Done last for a file that wasn't read-only: setting that attribute earlier would make the
    // open for writing fail.
    if (bChangeAttributes && !SetFileAttributesA(lpszFileName, dwNewAttributes)) {
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), lpszFileName);
    }
}
