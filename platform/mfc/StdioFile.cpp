// CStdioFile: a file read and written through a C stream.
//
// The stream sits on a kernel file handle (so that share modes and locks are
// the kernel's) through glibc's custom streams.  In text mode the stream
// translates as the platform's C run time does: "\n" is written as "\r\n",
// "\r\n" is read as "\n", and Ctrl+Z ends what can be read.  Text streams are
// unbuffered at the C level and keep their own read-ahead of raw bytes, so
// that positions (ftell, Seek, GetPosition) are always byte offsets in the
// file.
#include <afx.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Joins three layers: the methods call C stream functions on m_pStream, the stream calls the
// Cookie functions, and these work on the handle that CFile::Open obtained. A StreamCookie holds
// that handle and, for text, the raw read-ahead, which the write and seek callbacks settle so that
// the handle and the stream agree. Once Open succeeds, the stream owns both cookie and handle;
// they are released through fclose, and m_hFile is only a borrowed copy. Kernel errors travel up
// as errno and leave the methods as file exceptions.
IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {

constexpr char kCtrlZ = 0x1A;
// Must be at least 2: TextRead needs room for a '\r' and the byte after it.
constexpr size_t kTextReadAhead = 4096;

// The unread bytes are those from nRawPos up to, not including, nRawEnd. The handle stands at the
// end of them, so the stream's position is the handle's minus nRawEnd - nRawPos. In binary mode
// both stay 0.
struct StreamCookie {
    HANDLE hFile;
    bool bText;
    // Text mode: raw bytes read ahead of the stream's position.
    std::vector<char> raw;
    size_t nRawPos = 0;
    size_t nRawEnd = 0;
};

// Returns false in every case, so that a failing caller can return its result directly. It must
// run before another call can change the last error.
bool SetErrnoFromLastError() {
    switch (GetLastError()) {
    case ERROR_ACCESS_DENIED:
        errno = EACCES;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        errno = ENOSPC;
        break;
    case ERROR_NEGATIVE_SEEK:
    case ERROR_INVALID_PARAMETER:
        errno = EINVAL;
        break;
    case ERROR_INVALID_HANDLE:
        errno = EBADF;
        break;
    default:
        errno = EIO;
        break;
    }
    return false;
}

// nSize must fit a DWORD, which both callers see to. Success with dwRead 0 means the end of the
// file.
bool RawRead(StreamCookie* pCookie, char* pBuf, size_t nSize, DWORD& dwRead) {
    dwRead = 0;
    if (!ReadFile(pCookie->hFile, pBuf, static_cast<DWORD>(nSize), &dwRead, NULL)) {
        return SetErrnoFromLastError();
    }
    return true;
}

bool RawSeek(StreamCookie* pCookie, LONGLONG nOffset, DWORD dwMethod, LONGLONG& nNewPosition) {
    LARGE_INTEGER liDistance;
    liDistance.QuadPart = nOffset;
    LARGE_INTEGER liNew;
    liNew.QuadPart = 0;
    if (!SetFilePointerEx(pCookie->hFile, liDistance, &liNew, dwMethod)) {
        return SetErrnoFromLastError();
    }
    nNewPosition = liNew.QuadPart;
    return true;
}

// Gives unread read-ahead back to the file, so that the handle stands where
// the stream does.
bool DropReadAhead(StreamCookie* pCookie) {
    // After 4096 raw bytes were read and 100 used, 3996 are unread and the handle moves back by
    // that many. Raw bytes are counted, so a "\r\n" is two.
    size_t nUnread = pCookie->nRawEnd - pCookie->nRawPos;
    pCookie->nRawPos = pCookie->nRawEnd = 0;
    if (nUnread == 0) {
        return true;
    }
    LONGLONG nIgnored;
    return RawSeek(pCookie, -static_cast<LONGLONG>(nUnread), FILE_CURRENT, nIgnored);
}

// Text read: "\r\n" becomes "\n"; Ctrl+Z ends the data.
ssize_t TextRead(StreamCookie* pCookie, char* pBuf, size_t nSize) {
    std::vector<char>& raw = pCookie->raw;
    // Allocated at the first text read, so binary streams and those never read hold no buffer.
    if (raw.empty()) {
        raw.resize(kTextReadAhead);
    }
    size_t nOut = 0;
    while (nOut < nSize) {
        if (pCookie->nRawPos == pCookie->nRawEnd) {
            // Bytes already translated are returned without another read; a result of 0 is kept
            // for the end of the data.
            if (nOut > 0) {
                break;
            }
            DWORD dwRead;
            if (!RawRead(pCookie, raw.data(), raw.size(), dwRead)) {
                return -1;
            }
            pCookie->nRawPos = 0;
            pCookie->nRawEnd = dwRead;
            if (dwRead == 0) {
                break;
            }
        }
        char ch = raw[pCookie->nRawPos];
        if (ch == kCtrlZ) {
            break;  // stays put: every later read ends here too
        }
        if (ch == '\r') {
            // When the '\r' is the last byte held, say at index 4095 of 4096, nothing else is
            // unread, so it can move to the front and up to 4095 new bytes follow it.
            if (pCookie->nRawPos + 1 == pCookie->nRawEnd) {
                // The byte after the '\r' decides; fetch it behind the '\r'.
                raw[0] = '\r';
                pCookie->nRawPos = 0;
                pCookie->nRawEnd = 1;
                DWORD dwRead;
                if (!RawRead(pCookie, raw.data() + 1, raw.size() - 1, dwRead)) {
                    return -1;
                }
                // At the end of the file dwRead is 0, the test below fails and the lone '\r' is
                // delivered as it is.
                pCookie->nRawEnd += dwRead;
            }
            if (pCookie->nRawPos + 1 < pCookie->nRawEnd && raw[pCookie->nRawPos + 1] == '\n') {
                pBuf[nOut++] = '\n';
                pCookie->nRawPos += 2;
                continue;
            }
        }
        pBuf[nOut++] = ch;
        ++pCookie->nRawPos;
    }
    return static_cast<ssize_t>(nOut);
}

ssize_t CookieRead(void* pv, char* pBuf, size_t nSize) {
    StreamCookie* pCookie = static_cast<StreamCookie*>(pv);
    if (pCookie->bText) {
        return TextRead(pCookie, pBuf, nSize);
    }
    DWORD dwRead;
    // The count must fit a DWORD, so a huge request is cut; a read callback may return fewer bytes
    // than asked.
    if (nSize > 0x7FFFFFFF) {
        nSize = 0x7FFFFFFF;
    }
    if (!RawRead(pCookie, pBuf, nSize, dwRead)) {
        return -1;
    }
    return static_cast<ssize_t>(dwRead);
}

bool RawWriteAll(StreamCookie* pCookie, const char* p, size_t n) {
    while (n > 0) {
        // Larger blocks go out in pieces, and after a partial write the loop goes on from where it
        // stopped.
        DWORD dwNow = n > 0x40000000 ? 0x40000000 : static_cast<DWORD>(n);
        DWORD dwWritten = 0;
        if (!WriteFile(pCookie->hFile, p, dwNow, &dwWritten, NULL)) {
            return SetErrnoFromLastError();
        }
        // A write that succeeds with no bytes would repeat for ever, so it is taken as a full
        // disk.
        if (dwWritten == 0) {
            errno = ENOSPC;
            return false;
        }
        p += dwWritten;
        n -= dwWritten;
    }
    return true;
}

// A custom stream's write callback reports failure as 0, not as a negative number. Success returns
// the caller's count, not the bytes that reached the file: in text mode "a\nb" writes 4 bytes and
// returns 3.
ssize_t CookieWrite(void* pv, const char* pBuf, size_t nSize) {
    StreamCookie* pCookie = static_cast<StreamCookie*>(pv);
    // Without this the data would land after the read-ahead instead of at the stream's position.
    if (!DropReadAhead(pCookie)) {
        return 0;
    }
    if (!pCookie->bText) {
        return RawWriteAll(pCookie, pBuf, nSize) ? static_cast<ssize_t>(nSize) : 0;
    }
    std::string translated;
    translated.reserve(nSize + nSize / 16 + 1);
    for (size_t i = 0; i < nSize; ++i) {
        // Each '\n' is expanded whatever stands before it, so a "\r\n" passed in is written as
        // "\r\r\n".
        if (pBuf[i] == '\n') {
            translated.push_back('\r');
        }
        translated.push_back(pBuf[i]);
    }
    return RawWriteAll(pCookie, translated.data(), translated.size()) ? static_cast<ssize_t>(nSize) : 0;
}

int CookieSeek(void* pv, off64_t* pOffset, int nWhence) {
    StreamCookie* pCookie = static_cast<StreamCookie*>(pv);
    LONGLONG nTarget;
    DWORD dwMethod;
    size_t nUnread = pCookie->nRawEnd - pCookie->nRawPos;
    switch (nWhence) {
    case SEEK_SET:
        nTarget = *pOffset;
        dwMethod = FILE_BEGIN;
        break;
    // With the handle at 4096 and 96 bytes unread, the stream is at 4000; an offset of 10 moves
    // the handle by -86, to 4010.
    case SEEK_CUR:
        // Relative to the stream's position, which is behind the read-ahead.
        nTarget = *pOffset - static_cast<LONGLONG>(nUnread);
        dwMethod = FILE_CURRENT;
        break;
    case SEEK_END:
        nTarget = *pOffset;
        dwMethod = FILE_END;
        break;
    default:
        errno = EINVAL;
        return -1;
    }
    LONGLONG nNewPosition = 0;
    if (!RawSeek(pCookie, nTarget, dwMethod, nNewPosition)) {
        return -1;
    }
    // Dropped only once the seek has worked, so a failed one leaves the stream's position as it
    // was. The stream expects the new absolute offset back through pOffset.
    pCookie->nRawPos = pCookie->nRawEnd = 0;
    *pOffset = nNewPosition;
    return 0;
}

// Reached through fclose; the cookie is freed even when the handle fails to close.
int CookieClose(void* pv) {
    StreamCookie* pCookie = static_cast<StreamCookie*>(pv);
    BOOL bClosed = CloseHandle(pCookie->hFile);
    delete pCookie;
    return bClosed ? 0 : -1;
}

// The fopen-style mode for an access mode (the stream never truncates or
// creates: the handle already did what the open flags asked).
const char* StreamMode(UINT nOpenFlags) {
    // The low two bits hold the access mode. Text or binary is not named in the result, because
    // the cookie functions do the translating.
    switch (nOpenFlags & 3) {
    case CFile::modeWrite:
        return "w";
    case CFile::modeReadWrite:
        return "r+";
    default:
        return "r";
    }
}

// The stream of an open file; CFileException::invalidFile when it is closed.
FILE* RequireStream(FILE* pStream, const CString& strFileName) {
    if (pStream == NULL) {
        AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, strFileName);
    }
    return pStream;
}

}  // namespace

CStdioFile::CStdioFile() : m_pStream(NULL) {}

CStdioFile::CStdioFile(FILE* pOpenStream) : m_pStream(pOpenStream) {
    if (pOpenStream == NULL) {
        AfxThrowInvalidArgException();
    }
}

// Turns a FALSE from Open into an exception with the same cause, system error and file name.
CStdioFile::CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags) : m_pStream(NULL) {
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e)) {
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
    }
}

CStdioFile::~CStdioFile() {
    if (m_pStream != NULL && m_bCloseOnDelete) {
        // Abort ignores a failing fclose where Close would throw, and an exception must not leave
        // a destructor.
        CStdioFile::Abort();
    }
}

BOOL CStdioFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    // An object holds one stream at a time; a second Open fails and leaves the first stream open.
    if (m_pStream != NULL) {
        if (pError != NULL) {
            pError->m_cause = CFileException::genericException;
            pError->m_lOsError = ERROR_INVALID_FUNCTION;
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    // The type flags concern only the stream, so they are kept from CFile. Text is the default:
    // only typeBinary turns it off.
    if (!CFile::Open(lpszFileName, nOpenFlags & ~(typeText | typeBinary), pError)) {
        return FALSE;
    }
    StreamCookie* pCookie = new StreamCookie;
    pCookie->hFile = m_hFile;
    pCookie->bText = (nOpenFlags & typeBinary) == 0;
    cookie_io_functions_t functions = {CookieRead, CookieWrite, CookieSeek, CookieClose};
    FILE* pStream = fopencookie(pCookie, StreamMode(nOpenFlags), functions);
    if (pStream == NULL) {
        // errno is saved before the cleanup can change it. No stream exists to call CookieClose,
        // so the cookie and the handle are released by hand.
        int nErrno = errno;
        delete pCookie;
        CString strFileName = m_strFileName;
        CFile::Abort();
        if (pError != NULL) {
            pError->m_cause = CFileException::ErrnoToException(nErrno);
            pError->m_lOsError = nErrno;
            pError->m_strFileName = strFileName;
        }
        return FALSE;
    }
    // A stdio buffer would hold translated bytes, and ftell counts what is left in it to find the
    // position: ten unread line ends would put it ten bytes off. setvbuf has to come before the
    // first read or write.
    if (pCookie->bText) {
        setvbuf(pStream, NULL, _IONBF, 0);
    }
    // From here on the stream owns the handle.
    m_pStream = pStream;
    return TRUE;
}

void CStdioFile::WriteString(LPCSTR lpsz) {
    RequireStream(m_pStream, m_strFileName);
    if (lpsz == NULL) {
        AfxThrowInvalidArgException();
    }
    // No line end is added. Any failure is reported as diskFull, with errno beside it for the
    // exact cause.
    if (std::fputs(lpsz, m_pStream) == EOF) {
        AfxThrowFileException(CFileException::diskFull, errno, m_strFileName);
    }
}

LPSTR CStdioFile::ReadString(LPSTR lpsz, UINT nMax) {
    RequireStream(m_pStream, m_strFileName);
    if (lpsz == NULL || nMax == 0) {
        AfxThrowInvalidArgException();
    }
    int nSize = nMax > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(nMax);
    // nMax counts the terminator and the '\n' is kept: with nMax 4, "hello\n" comes back as "hel"
    // and then "lo\n". At the end of the file the result is NULL and the buffer an empty string.
    LPSTR lpszResult = std::fgets(lpsz, nSize, m_pStream);
    if (lpszResult == NULL) {
        if (std::ferror(m_pStream)) {
            // Cleared so that a later call is not judged by this failure.
            std::clearerr(m_pStream);
            AfxThrowFileException(CFileException::genericException, errno, m_strFileName);
        }
        lpsz[0] = '\0';
    }
    return lpszResult;
}

// Drops the '\n' and returns FALSE only when nothing at all was left, so a blank line still
// counts: "a\n\nb" gives "a", "" and "b" with TRUE, then "" with FALSE. On a read error rString
// keeps its old value.
BOOL CStdioFile::ReadString(CString& rString) {
    RequireStream(m_pStream, m_strFileName);
    std::string line;
    bool bAny = false;
    int ch = EOF;
    // One lock covers the whole line, which lets the loop use the unlocked calls and keeps other
    // threads from taking characters out of its middle.
    flockfile(m_pStream);
    while ((ch = getc_unlocked(m_pStream)) != EOF) {
        bAny = true;
        if (ch == '\n') {
            break;
        }
        line.push_back(static_cast<char>(ch));
    }
    bool bError = ch == EOF && ferror_unlocked(m_pStream);
    funlockfile(m_pStream);
    if (bError) {
        std::clearerr(m_pStream);
        AfxThrowFileException(CFileException::genericException, errno, m_strFileName);
    }
    rString = CString(std::string_view(line));
    return bAny ? TRUE : FALSE;
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
    RequireStream(m_pStream, m_strFileName);
    // Tested before the pointer, so a null buffer is accepted with a count of 0.
    if (nCount == 0) {
        return 0;
    }
    if (lpBuf == NULL) {
        AfxThrowInvalidArgException();
    }
    size_t nRead = std::fread(lpBuf, 1, nCount, m_pStream);
    // Only a read that got nothing throws; an error after some bytes returns the short count.
    if (nRead == 0 && std::ferror(m_pStream)) {
        std::clearerr(m_pStream);
        AfxThrowFileException(CFileException::genericException, errno, m_strFileName);
    }
    return static_cast<UINT>(nRead);
}

void CStdioFile::Write(const void* lpBuf, UINT nCount) {
    RequireStream(m_pStream, m_strFileName);
    if (nCount == 0) {
        return;
    }
    if (lpBuf == NULL) {
        AfxThrowInvalidArgException();
    }
    // In binary mode the bytes may still sit in the stream's buffer, so a full disk can show up as
    // late as Flush or Close.
    if (std::fwrite(lpBuf, 1, nCount, m_pStream) != nCount) {
        AfxThrowFileException(CFileException::diskFull, errno, m_strFileName);
    }
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom) {
    RequireStream(m_pStream, m_strFileName);
    // Any other origin becomes -1 and is refused before the stream is touched.
    int nWhence = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : -1;
    if (nWhence < 0) {
        AfxThrowInvalidArgException();
    }
    if (fseeko(m_pStream, lOff, nWhence) != 0) {
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    }
    return GetPosition();
}

ULONGLONG CStdioFile::GetPosition() const {
    RequireStream(m_pStream, m_strFileName);
    off_t nPosition = ftello(m_pStream);
    if (nPosition < 0) {
        AfxThrowFileException(CFileException::invalidFile, errno, m_strFileName);
    }
    return static_cast<ULONGLONG>(nPosition);
}

// Measures by seeking to the end and back, so the stream does move for a moment although the
// method is const. The seek also writes out buffered data, which therefore counts in the length.
ULONGLONG CStdioFile::GetLength() const {
    RequireStream(m_pStream, m_strFileName);
    off_t nPosition = ftello(m_pStream);
    if (nPosition < 0 || fseeko(m_pStream, 0, SEEK_END) != 0) {
        AfxThrowFileException(CFileException::invalidFile, errno, m_strFileName);
    }
    off_t nLength = ftello(m_pStream);
    // The seek back comes first in the test, so the old position is restored even when the length
    // could not be read.
    if (fseeko(m_pStream, nPosition, SEEK_SET) != 0 || nLength < 0) {
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    }
    return static_cast<ULONGLONG>(nLength);
}

void CStdioFile::SetLength(ULONGLONG dwNewLen) {
    if (m_hFile == hFileNull) {
        // A stream the caller opened has no handle to truncate.
        AfxThrowNotSupportedException();
    }
    // The stream's buffer is emptied first, and the handle is moved
    // directly: the stream may hold read-ahead that a stream seek would only
    // skip over.
    Flush();
    // Has to be taken before the handle moves, because the stream works out its position from the
    // handle.
    ULONGLONG nPosition = GetPosition();
    LARGE_INTEGER liLength;
    liLength.QuadPart = static_cast<LONGLONG>(dwNewLen);
    LARGE_INTEGER liPosition;
    liPosition.QuadPart = static_cast<LONGLONG>(nPosition);
    // The chain stops at the first failure, so GetLastError belongs to that call. The old position
    // is restored even past the new end: at 500 with a new length of 100, it stays 500.
    if (!SetFilePointerEx(m_hFile, liLength, NULL, FILE_BEGIN) || !SetEndOfFile(m_hFile) ||
        !SetFilePointerEx(m_hFile, liPosition, NULL, FILE_BEGIN)) {
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
    }
    // Brings the stream back in step with the handle and discards any read-ahead taken before the
    // length changed.
    if (fseeko(m_pStream, static_cast<off_t>(nPosition), SEEK_SET) != 0) {
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    }
}

// Does nothing on a closed file, where most other methods throw.
void CStdioFile::Flush() {
    if (m_pStream != NULL && std::fflush(m_pStream) != 0) {
        AfxThrowFileException(CFileException::diskFull, errno, m_strFileName);
    }
}

void CStdioFile::Close() {
    int nResult = 0;
    int nErrno = 0;
    if (m_pStream != NULL) {
        // Writes out what is buffered and closes the handle through CookieClose, so an earlier
        // write can still fail here; errno is read at once.
        nResult = std::fclose(m_pStream);
        nErrno = errno;
    }
    // The state is cleared before the throw, so the object is closed even after a failure and the
    // destructor does not close the stream again. The copied name is for the exception.
    CString strFileName = m_strFileName;
    m_pStream = NULL;
    // The stream closed the handle.
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
    if (nResult != 0) {
        AfxThrowFileException(CFileException::diskFull, nErrno, strFileName);
    }
}

// Closes the stream only if m_bCloseOnDelete is set; otherwise it just lets go of it. Buffered
// data is still written by fclose, but a failure goes unreported.
void CStdioFile::Abort() {
    if (m_pStream != NULL && m_bCloseOnDelete) {
        std::fclose(m_pStream);
    }
    m_pStream = NULL;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

// Needs no return value, since the throw leaves the method.
CFile* CStdioFile::Duplicate() const { AfxThrowNotSupportedException(); }

// Range locks are refused on this class, whatever the range; UnlockRange does the same.
void CStdioFile::LockRange(ULONGLONG, ULONGLONG) { AfxThrowNotSupportedException(); }

void CStdioFile::UnlockRange(ULONGLONG, ULONGLONG) { AfxThrowNotSupportedException(); }
