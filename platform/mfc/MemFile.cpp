// CMemFile: a file held in memory.
#include <afx.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>


IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT nGrowBytes)
    : m_nGrowBytes(nGrowBytes),
      m_nPosition(0),
      m_nBufferSize(0),
      m_nFileSize(0),
      m_lpBuffer(NULL),
      m_bAutoDelete(TRUE) {}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
    : m_nGrowBytes(nGrowBytes),
      m_nPosition(0),
      m_nBufferSize(0),
      m_nFileSize(0),
      m_lpBuffer(NULL),
      m_bAutoDelete(TRUE) {
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile() { CMemFile::Close(); }

BYTE* CMemFile::Alloc(SIZE_T nBytes) { return static_cast<BYTE*>(std::malloc(nBytes)); }

BYTE* CMemFile::Realloc(BYTE* lpMem, SIZE_T nBytes) { return static_cast<BYTE*>(std::realloc(lpMem, nBytes)); }

BYTE* CMemFile::Memcpy(BYTE* lpMemTarget, const BYTE* lpMemSource, SIZE_T nBytes) {
    if (nBytes > 0) {
        std::memcpy(lpMemTarget, lpMemSource, nBytes);
    }
    return lpMemTarget;
}

void CMemFile::Free(BYTE* lpMem) { std::free(lpMem); }

void CMemFile::GrowFile(SIZE_T dwNewLen) {
    if (dwNewLen <= m_nBufferSize) {
        return;
    }
    if (m_nGrowBytes == 0) {
        // An attached buffer of fixed size.
        AfxThrowMemoryException();
    }
    constexpr SIZE_T kMax = std::numeric_limits<SIZE_T>::max();
    // At least half the current size more, so that a growing file is copied
    // O(1) times per byte; always a multiple of nGrowBytes.
    SIZE_T nTarget = dwNewLen;
    if (m_nBufferSize / 2 <= kMax - m_nBufferSize && m_nBufferSize + m_nBufferSize / 2 > nTarget) {
        nTarget = m_nBufferSize + m_nBufferSize / 2;
    }
    if (nTarget > kMax - (m_nGrowBytes - 1)) {
        AfxThrowMemoryException();
    }
    SIZE_T nNewBufferSize = (nTarget + m_nGrowBytes - 1) / m_nGrowBytes * m_nGrowBytes;
    BYTE* lpNew = m_lpBuffer == NULL ? Alloc(nNewBufferSize) : Realloc(m_lpBuffer, nNewBufferSize);
    if (lpNew == NULL) {
        AfxThrowMemoryException();
    }
    m_lpBuffer = lpNew;
    m_nBufferSize = nNewBufferSize;
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) {
    if (lpBuffer == NULL && nBufferSize != 0) {
        AfxThrowInvalidArgException();
    }
    Close();
    m_lpBuffer = lpBuffer;
    m_nGrowBytes = nGrowBytes;
    m_nPosition = 0;
    m_nBufferSize = nBufferSize;
    m_nFileSize = nGrowBytes == 0 ? nBufferSize : 0;
    m_bAutoDelete = FALSE;
}

BYTE* CMemFile::Detach() {
    BYTE* lpBuffer = m_lpBuffer;
    m_lpBuffer = NULL;
    m_nFileSize = 0;
    m_nBufferSize = 0;
    m_nPosition = 0;
    m_bAutoDelete = TRUE;
    return lpBuffer;
}

ULONGLONG CMemFile::GetPosition() const { return m_nPosition; }

ULONGLONG CMemFile::GetLength() const { return m_nFileSize; }

BOOL CMemFile::GetStatus(CFileStatus& rStatus) const {
    rStatus = CFileStatus();
    rStatus.m_size = m_nFileSize;
    return TRUE;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom) {
    LONGLONG nBase;
    switch (nFrom) {
    case begin:
        nBase = 0;
        break;
    case current:
        nBase = static_cast<LONGLONG>(m_nPosition);
        break;
    case end:
        nBase = static_cast<LONGLONG>(m_nFileSize);
        break;
    default:
        AfxThrowInvalidArgException();
    }
    LONGLONG nNewPosition = 0;
    if (__builtin_add_overflow(nBase, lOff, &nNewPosition) || nNewPosition < 0) {
        AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
    }
    m_nPosition = static_cast<SIZE_T>(nNewPosition);
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG dwNewLen) {
    if (dwNewLen > m_nBufferSize) {
        GrowFile(static_cast<SIZE_T>(dwNewLen));
    }
    if (dwNewLen > m_nFileSize) {
        std::memset(m_lpBuffer + m_nFileSize, 0, static_cast<SIZE_T>(dwNewLen) - m_nFileSize);
    }
    if (dwNewLen < m_nPosition) {
        m_nPosition = static_cast<SIZE_T>(dwNewLen);
    }
    m_nFileSize = static_cast<SIZE_T>(dwNewLen);
}

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
    if (nCount == 0) {
        return 0;
    }
    if (lpBuf == NULL) {
        AfxThrowInvalidArgException();
    }
    if (m_nPosition >= m_nFileSize) {
        return 0;
    }
    SIZE_T nRead = m_nFileSize - m_nPosition;
    if (nRead > nCount) {
        nRead = nCount;
    }
    Memcpy(static_cast<BYTE*>(lpBuf), m_lpBuffer + m_nPosition, nRead);
    m_nPosition += nRead;
    return static_cast<UINT>(nRead);
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0) {
        return;
    }
    if (lpBuf == NULL) {
        AfxThrowInvalidArgException();
    }
    if (m_nPosition > std::numeric_limits<SIZE_T>::max() - nCount) {
        AfxThrowMemoryException();
    }
    SIZE_T nEnd = m_nPosition + nCount;
    std::vector<BYTE> copy;
    const BYTE* pSource = static_cast<const BYTE*>(lpBuf);
    if (nEnd > m_nBufferSize) {
        if (m_lpBuffer != NULL && pSource >= m_lpBuffer && pSource < m_lpBuffer + m_nBufferSize) {
            // The data is our own and is about to move.
            copy.assign(pSource, pSource + nCount);
            pSource = copy.data();
        }
        GrowFile(nEnd);
    }
    if (m_nPosition > m_nFileSize) {
        // The gap left by a seek past the end reads as zeros.
        std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    }
    std::memmove(m_lpBuffer + m_nPosition, pSource, nCount);
    m_nPosition = nEnd;
    if (nEnd > m_nFileSize) {
        m_nFileSize = nEnd;
    }
}

void CMemFile::Flush() {}

void CMemFile::Close() {
    if (m_lpBuffer != NULL && m_bAutoDelete) {
        Free(m_lpBuffer);
    }
    m_lpBuffer = NULL;
    m_nPosition = 0;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_bAutoDelete = TRUE;
}

void CMemFile::Abort() { Close(); }

UINT CMemFile::GetBufferPtr(UINT nCommand, UINT nCount, void** ppBufStart, void** ppBufMax) {
    if (nCommand == bufferCheck) {
        return bufferDirect;
    }
    if (nCommand == bufferCommit) {
        SIZE_T nRoom = m_nPosition < m_nBufferSize ? m_nBufferSize - m_nPosition : 0;
        m_nPosition += nCount < nRoom ? nCount : nRoom;
        if (m_nPosition > m_nFileSize) {
            m_nFileSize = m_nPosition;
        }
        return 0;
    }
    if (ppBufStart == NULL || ppBufMax == NULL || (nCommand != bufferRead && nCommand != bufferWrite)) {
        AfxThrowInvalidArgException();
    }
    if (nCommand == bufferWrite) {
        if (nCount > 0 && m_nPosition + nCount > m_nBufferSize) {
            GrowFile(m_nPosition + nCount);
        }
        if (m_nPosition > m_nFileSize && m_nPosition <= m_nBufferSize) {
            std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
            m_nFileSize = m_nPosition;
        }
        SIZE_T nStart = m_nPosition < m_nBufferSize ? m_nPosition : m_nBufferSize;
        SIZE_T nEnd = nStart + nCount < m_nBufferSize ? nStart + nCount : m_nBufferSize;
        *ppBufStart = m_lpBuffer + nStart;
        *ppBufMax = m_lpBuffer + nEnd;
        return static_cast<UINT>(nEnd - nStart);
    }
    // bufferRead: up to nCount bytes ((UINT)-1: all that are left), consumed.
    SIZE_T nStart = m_nPosition < m_nFileSize ? m_nPosition : m_nFileSize;
    SIZE_T nAvailable = m_nFileSize - nStart;
    SIZE_T nRead = nCount < nAvailable ? nCount : nAvailable;
    *ppBufStart = m_lpBuffer + nStart;
    *ppBufMax = m_lpBuffer + nStart + nRead;
    m_nPosition = nStart + nRead;
    return static_cast<UINT>(nRead);
}

CFile* CMemFile::Duplicate() const { AfxThrowNotSupportedException(); }

void CMemFile::LockRange(ULONGLONG, ULONGLONG) { AfxThrowNotSupportedException(); }

void CMemFile::UnlockRange(ULONGLONG, ULONGLONG) { AfxThrowNotSupportedException(); }
