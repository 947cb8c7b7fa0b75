// CArchive: the buffer over the file, raw bytes, values, counts and text
// lines.  Objects and classes are in ArchiveObject.cpp, strings in
// ArchiveString.cpp.
#include <afx.h>

#include <cstring>
#include <new>
#include <string>

#include "ArchiveMaps.h"

namespace {
// A file that cannot tell its length may still announce at most this many
// bytes of data for one string or collection.
constexpr ULONGLONG kUnverifiedReadCap = 256ull << 20;
}  // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_pDocument(NULL),
      m_nObjectSchema(static_cast<UINT>(-1)),
      m_nMode(nMode),
      m_bUserBuf(lpBuf != NULL),
      m_nBufSize(nBufSize),
      m_pFile(pFile),
      m_lpBufCur(NULL),
      m_lpBufMax(NULL),
      m_lpBufStart(NULL),
      m_nMapCount(1),
      m_nHashSizeHint(2053),
      m_nLoadGrowByHint(1024),
      m_nLoadDepth(0) {
    if (pFile == NULL || nBufSize <= 0) {
        AfxThrowInvalidArgException();
    }
    m_strFileName = pFile->GetFilePath();
    if (lpBuf != NULL) {
        m_lpBufStart = static_cast<BYTE*>(lpBuf);
    } else {
        m_lpBufStart = new (std::nothrow) BYTE[static_cast<size_t>(nBufSize)];
        if (m_lpBufStart == NULL) {
            AfxThrowMemoryException();
        }
    }
    m_lpBufCur = m_lpBufStart;
    m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + nBufSize;
}

CArchive::~CArchive() {
    if (m_pFile != NULL) {
        if ((m_nMode & bNoFlushOnDelete) != 0) {
            Abort();
        } else {
            try {
                Close();
            } catch (CException* e) {
                // A destructor cannot pass the failure on; the data that could
                // not be written is lost, as with Abort.
                TRACE("CArchive: closing %s failed in the destructor\n", m_strFileName.GetString());
                e->Delete();
                Abort();
            }
        }
    }
    if (!m_bUserBuf) {
        delete[] m_lpBufStart;
    }
}

void CArchive::ThrowArchive(int cause) const { AfxThrowArchiveException(cause, m_strFileName); }

void CArchive::ThrowMisuse() const {
    if (m_pFile == NULL) {
        ThrowArchive(CArchiveException::genericException);
    }
    ThrowArchive(IsLoading() ? CArchiveException::readOnly : CArchiveException::writeOnly);
}

UINT CArchive::GetObjectSchema() {
    UINT nResult = m_nObjectSchema;
    m_nObjectSchema = static_cast<UINT>(-1);
    return nResult;
}

// ---------------------------------------------------------------------------
// The buffer.

UINT CArchive::FillBuffer(UINT nBytesNeeded) {
    UINT nBuffered = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
    if (m_lpBufCur != m_lpBufStart) {
        std::memmove(m_lpBufStart, m_lpBufCur, nBuffered);
        m_lpBufCur = m_lpBufStart;
        m_lpBufMax = m_lpBufStart + nBuffered;
    }
    UINT nBufSize = static_cast<UINT>(m_nBufSize);
    while (nBuffered < nBytesNeeded && nBuffered < nBufSize) {
        UINT nRead = m_pFile->Read(m_lpBufMax, nBufSize - nBuffered);
        if (nRead == 0) {
            break;
        }
        nBuffered += nRead;
        m_lpBufMax += nRead;
    }
    return nBuffered;
}

void CArchive::FlushBuffer() {
    if (m_lpBufCur != m_lpBufStart) {
        UINT nBytes = static_cast<UINT>(m_lpBufCur - m_lpBufStart);
        m_pFile->Write(m_lpBufStart, nBytes);
        m_lpBufCur = m_lpBufStart;
    }
}

UINT CArchive::Read(void* lpBuf, UINT nMax) {
    CheckLoading();
    if (nMax == 0) {
        return 0;
    }
    if (lpBuf == NULL) {
        AfxThrowInvalidArgException();
    }
    BYTE* pDest = static_cast<BYTE*>(lpBuf);
    UINT nBuffered = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
    UINT nNow = nBuffered < nMax ? nBuffered : nMax;
    std::memcpy(pDest, m_lpBufCur, nNow);
    m_lpBufCur += nNow;
    UINT nRead = nNow;
    UINT nLeft = nMax - nNow;
    if (nLeft == 0) {
        return nRead;
    }
    if (nLeft >= static_cast<UINT>(m_nBufSize)) {
        // Large reads go straight into the caller's memory.
        while (nLeft > 0) {
            UINT n = m_pFile->Read(pDest + nRead, nLeft);
            if (n == 0) {
                break;
            }
            nRead += n;
            nLeft -= n;
        }
        return nRead;
    }
    nBuffered = FillBuffer(nLeft);
    nNow = nBuffered < nLeft ? nBuffered : nLeft;
    std::memcpy(pDest + nRead, m_lpBufCur, nNow);
    m_lpBufCur += nNow;
    return nRead + nNow;
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
    CheckStoring();
    if (nMax == 0) {
        return;
    }
    if (lpBuf == NULL) {
        AfxThrowInvalidArgException();
    }
    if (nMax <= static_cast<UINT>(m_lpBufMax - m_lpBufCur)) {
        std::memcpy(m_lpBufCur, lpBuf, nMax);
        m_lpBufCur += nMax;
        return;
    }
    FlushBuffer();
    if (nMax >= static_cast<UINT>(m_nBufSize)) {
        m_pFile->Write(lpBuf, nMax);
    } else {
        std::memcpy(m_lpBufCur, lpBuf, nMax);
        m_lpBufCur += nMax;
    }
}

void CArchive::ReadRawSlow(void* p, UINT n) {
    if (Read(p, n) != n) {
        ThrowArchive(CArchiveException::endOfFile);
    }
}

void CArchive::WriteRawSlow(const void* p, UINT n) { Write(p, n); }

void CArchive::Flush() {
    if (m_pFile == NULL) {
        return;
    }
    if (IsLoading()) {
        // Give the read-ahead back, so that the file stands at the first byte
        // the archive has not used.
        if (m_lpBufMax != m_lpBufCur) {
            m_pFile->Seek(-static_cast<LONGLONG>(m_lpBufMax - m_lpBufCur), CFile::current);
        }
        m_lpBufCur = m_lpBufMax = m_lpBufStart;
    } else {
        FlushBuffer();
    }
}

void CArchive::Close() {
    Flush();
    Abort();
}

void CArchive::Abort() {
    m_pFile = NULL;
    // An empty buffer keeps the inline value operators off it from now on.
    m_lpBufCur = m_lpBufMax = m_lpBufStart;
}

LONGLONG CArchive::FileBytesLeft() const {
    try {
        ULONGLONG nLength = m_pFile->GetLength();
        ULONGLONG nPosition = m_pFile->GetPosition();
        return nLength > nPosition ? static_cast<LONGLONG>(nLength - nPosition) : 0;
    } catch (CException* e) {
        e->Delete();
        return -1;
    }
}

void CArchive::EnsureReadable(ULONGLONG nCount, ULONGLONG nMinBytesEach) {
    CheckLoading();
    ULONGLONG nTotal = 0;
    bool bOverflow = __builtin_mul_overflow(nCount, nMinBytesEach, &nTotal);
    ULONGLONG nBuffered = static_cast<ULONGLONG>(m_lpBufMax - m_lpBufCur);
    if (!bOverflow && nTotal <= nBuffered) {
        return;
    }
    LONGLONG nFileLeft = FileBytesLeft();
    if (nFileLeft < 0) {
        if (bOverflow || nTotal > kUnverifiedReadCap) {
            ThrowArchive(CArchiveException::genericException);
        }
        return;
    }
    if (bOverflow || nTotal - nBuffered > static_cast<ULONGLONG>(nFileLeft)) {
        ThrowArchive(CArchiveException::endOfFile);
    }
}

CArchive& CArchive::operator>>(bool& b) {
    BYTE by = 0;
    LoadValue(by);
    b = by != 0;
    return *this;
}

// ---------------------------------------------------------------------------
// Counts.

void CArchive::WriteCount(DWORD_PTR dwCount) {
    if (dwCount < 0xFFFF) {
        *this << static_cast<WORD>(dwCount);
        return;
    }
    *this << static_cast<WORD>(0xFFFF);
    if (dwCount < 0xFFFFFFFF) {
        *this << static_cast<DWORD>(dwCount);
        return;
    }
    *this << static_cast<DWORD>(0xFFFFFFFF);
    *this << static_cast<ULONGLONG>(dwCount);
}

DWORD_PTR CArchive::ReadCount() {
    WORD wCount = 0;
    *this >> wCount;
    if (wCount != 0xFFFF) {
        return wCount;
    }
    DWORD dwCount = 0;
    *this >> dwCount;
    if (dwCount != 0xFFFFFFFF) {
        return dwCount;
    }
    ULONGLONG qwCount = 0;
    *this >> qwCount;
    return static_cast<DWORD_PTR>(qwCount);
}

// ---------------------------------------------------------------------------
// Text lines.

void CArchive::WriteString(LPCSTR lpsz) {
    if (lpsz == NULL) {
        AfxThrowInvalidArgException();
    }
    Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}

LPSTR CArchive::ReadString(LPSTR lpsz, UINT nMax) {
    if (lpsz == NULL || nMax == 0) {
        AfxThrowInvalidArgException();
    }
    CheckLoading();
    UINT nRead = 0;
    bool bAny = false;
    while (nRead < nMax - 1) {
        int ch = GetByte();
        if (ch < 0) {
            break;
        }
        bAny = true;
        if (ch == '\n') {
            break;
        }
        if (ch == '\r' && PeekByte() == '\n') {
            GetByte();
            break;
        }
        lpsz[nRead++] = static_cast<char>(ch);
    }
    if (!bAny && nMax > 1) {
        lpsz[0] = '\0';
        return NULL;
    }
    lpsz[nRead] = '\0';
    return lpsz;
}

BOOL CArchive::ReadString(CString& rString) {
    CheckLoading();
    std::string line;
    bool bAny = false;
    for (;;) {
        int ch = GetByte();
        if (ch < 0) {
            break;
        }
        bAny = true;
        if (ch == '\n') {
            break;
        }
        if (ch == '\r' && PeekByte() == '\n') {
            GetByte();
            break;
        }
        line.push_back(static_cast<char>(ch));
    }
    rString = CString(std::string_view(line));
    return bAny ? TRUE : FALSE;
}
