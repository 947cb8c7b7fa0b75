// COleStreamFile: CFile's operations carried out by the IStream the file
// holds.  A failing stream call throws CFileException with the stream's
// SCODE as the system error; a storage error maps to the file cause of the
// Win32 error it carries.
#include <afxole.h>

#include <platform/text.h>

#include <algorithm>
#include <cstring>

#include "FileTime.h"

// Runs CFile-style reads, writes, seeks and locks on one COM stream, whose reference the object
// owns from attach or open until it closes or detaches. Opening from a storage goes through
// TakeStorageStream, which drops the old stream first, so a failed open leaves the file closed.
// Open failures are reported through the optional CFileException, while failures in later
// operations are thrown. Both routes use the same mapping from SCODE to cause.
IMPLEMENT_DYNAMIC(COleStreamFile, CFile)

namespace {

// Picks the CFileException cause for a stream's SCODE. Storage and Win32 codes carry a Win32 error
// in their low 16 bits: STG_E_FILENOTFOUND is 0x80030002, so code 2, file not found, goes to
// OsErrorToException.
int StreamFileCause(SCODE sc) {
    // E_POINTER belongs to neither facility tested below, so without this line it would come out
    // as genericException.
    if (sc == STG_E_INVALIDHANDLE || sc == E_POINTER) return CFileException::invalidFile;
    if (HRESULT_FACILITY(sc) == FACILITY_STORAGE || HRESULT_FACILITY(sc) == FACILITY_WIN32)
        return CFileException::OsErrorToException(static_cast<LONG>(HRESULT_CODE(sc)));
    return CFileException::genericException;
}

// Reports without throwing, for the open and create methods. A caller that passes no exception
// object learns of the failure from the FALSE result alone.
void FillStreamFileError(CFileException* pError, SCODE sc, LPCSTR lpszName) {
    if (pError == nullptr) return;
    pError->m_cause = StreamFileCause(sc);
    pError->m_lOsError = static_cast<LONG>(sc);
    pError->m_strFileName = lpszName != nullptr ? lpszName : "";
}

// Being noreturn, it lets callers such as RequireStream's users go on to use the stream without an
// else branch.
[[noreturn]] void ThrowStreamFileError(SCODE sc, const CString& name) {
    AfxThrowFileException(StreamFileCause(sc), static_cast<LONG>(sc), name);
}

// A closed file's operations fail as an invalid handle does.
void RequireStream(LPSTREAM lpStream, const CString& name) {
    if (lpStream == nullptr) ThrowStreamFileError(STG_E_INVALIDHANDLE, name);
}

}  // namespace

// Takes over the caller's reference: there is no AddRef here, yet Abort will Release it.
COleStreamFile::COleStreamFile(LPSTREAM lpStream) : m_lpStream(lpStream) {}

COleStreamFile::~COleStreamFile() {
    // A destructor cannot report a failed close.
    COleStreamFile::Abort();
}

// Gives up the stream held so far, then takes over the caller's reference without an AddRef.
void COleStreamFile::Attach(LPSTREAM lpStream) {
    Abort();
    m_lpStream = lpStream;
}

// Hands the reference to the caller, who must now Release it. The file is left closed and
// nameless, so the destructor has nothing to release.
LPSTREAM COleStreamFile::Detach() {
    LPSTREAM lpStream = m_lpStream;
    m_lpStream = nullptr;
    m_strFileName.Empty();
    return lpStream;
}

BOOL COleStreamFile::OpenStream(LPSTORAGE lpStorage, LPCSTR lpszStreamName, DWORD nOpenFlags,
                                CFileException* pError) {
    // The lambda dereferences lpStorage, which may be null here; TakeStorageStream tests it before
    // it calls the lambda.
    return TakeStorageStream(lpStorage, lpszStreamName, pError, [&](const OLECHAR* name, LPSTREAM* ppStream) {
        return lpStorage->OpenStream(name, nullptr, nOpenFlags, 0, ppStream);
    });
}

BOOL COleStreamFile::CreateStream(LPSTORAGE lpStorage, LPCSTR lpszStreamName, DWORD nOpenFlags,
                                  CFileException* pError) {
    return TakeStorageStream(lpStorage, lpszStreamName, pError, [&](const OLECHAR* name, LPSTREAM* ppStream) {
        return lpStorage->CreateStream(name, nOpenFlags, 0, 0, ppStream);
    });
}

// Shared body of OpenStream and CreateStream: getStream makes the one call that differs. The new
// stream and its name are stored after success, so the two members change together.
BOOL COleStreamFile::TakeStorageStream(LPSTORAGE lpStorage, LPCSTR lpszStreamName, CFileException* pError,
                                       const std::function<SCODE(const OLECHAR*, LPSTREAM*)>& getStream) {
    Abort();
    if (lpStorage == nullptr || lpszStreamName == nullptr) {
        FillStreamFileError(pError, E_POINTER, lpszStreamName);
        return FALSE;
    }
    // Storage element names are OLECHAR strings, so the ANSI name is widened first; the original
    // ANSI form is what m_strFileName and errors keep.
    const std::u16string name = platform::AnsiToUtf16(lpszStreamName);
    LPSTREAM lpStream = nullptr;
    const SCODE sc = getStream(name.c_str(), &lpStream);
    if (FAILED(sc)) {
        FillStreamFileError(pError, sc, lpszStreamName);
        return FALSE;
    }
    m_lpStream = lpStream;
    m_strFileName = lpszStreamName;
    return TRUE;
}

BOOL COleStreamFile::CreateMemoryStream(CFileException* pError) {
    Abort();
    LPSTREAM lpStream = nullptr;
    // A null handle makes the stream allocate its own memory, and TRUE frees that memory with the
    // stream's last reference. The file has no name, since Abort emptied it.
    const SCODE sc = CreateStreamOnHGlobal(nullptr, TRUE, &lpStream);
    if (FAILED(sc)) {
        FillStreamFileError(pError, sc, nullptr);
        return FALSE;
    }
    m_lpStream = lpStream;
    return TRUE;
}

ULONGLONG COleStreamFile::GetPosition() const {
    RequireStream(m_lpStream, m_strFileName);
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    ULARGE_INTEGER position;
    position.QuadPart = 0;
    // Moving by zero from the current position changes nothing but returns where the stream
    // stands.
    const SCODE sc = m_lpStream->Seek(zero, STREAM_SEEK_CUR, &position);
    if (FAILED(sc)) ThrowStreamFileError(sc, m_strFileName);
    return position.QuadPart;
}

// Reports failure by FALSE instead of throwing, unlike GetLength. The status is reset and the name
// filled in before the stream is asked, so those are set even when FALSE comes back.
BOOL COleStreamFile::GetStatus(CFileStatus& rStatus) const {
    rStatus = CFileStatus();
    // A name too long for the fixed buffer is cut, with one byte held back for the terminator that
    // memcpy does not write.
    const size_t length = std::min<size_t>(static_cast<size_t>(m_strFileName.GetLength()),
                                           sizeof rStatus.m_szFullName - 1);
    std::memcpy(rStatus.m_szFullName, static_cast<LPCSTR>(m_strFileName), length);
    if (m_lpStream == nullptr) return FALSE;
    STATSTG stat;
    std::memset(&stat, 0, sizeof stat);
    // STATFLAG_NONAME keeps Stat from allocating a name string that this code would have to free.
    if (FAILED(m_lpStream->Stat(&stat, STATFLAG_NONAME))) return FALSE;
    rStatus.m_size = stat.cbSize.QuadPart;
    rStatus.m_ctime = platform::mfc::CTimeFromFileTime(stat.ctime);
    rStatus.m_atime = platform::mfc::CTimeFromFileTime(stat.atime);
    rStatus.m_mtime = platform::mfc::CTimeFromFileTime(stat.mtime);
    return TRUE;
}

ULONGLONG COleStreamFile::Seek(LONGLONG lOff, UINT nFrom) {
    // The origin is passed straight to the stream below, so unknown values are refused here, even
    // before the check for a closed file.
    if (nFrom != begin && nFrom != current && nFrom != end) AfxThrowInvalidArgException();
    RequireStream(m_lpStream, m_strFileName);
    LARGE_INTEGER distance;
    distance.QuadPart = lOff;
    ULARGE_INTEGER position;
    position.QuadPart = 0;
    // CFile's origins have the values of STREAM_SEEK_SET, _CUR and _END.
    const SCODE sc = m_lpStream->Seek(distance, nFrom, &position);
    if (FAILED(sc)) ThrowStreamFileError(sc, m_strFileName);
    return position.QuadPart;
}

void COleStreamFile::SetLength(ULONGLONG dwNewLen) {
    RequireStream(m_lpStream, m_strFileName);
    ULARGE_INTEGER size;
    size.QuadPart = dwNewLen;
    const SCODE sc = m_lpStream->SetSize(size);
    if (FAILED(sc)) ThrowStreamFileError(sc, m_strFileName);
}

ULONGLONG COleStreamFile::GetLength() const {
    RequireStream(m_lpStream, m_strFileName);
    STATSTG stat;
    std::memset(&stat, 0, sizeof stat);
    const SCODE sc = m_lpStream->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(sc)) ThrowStreamFileError(sc, m_strFileName);
    return stat.cbSize.QuadPart;
}

// Returns the number of bytes the stream delivered, which may be less than nCount at the end of
// the data; that is not an error. A zero count returns before the checks, so it succeeds even on a
// closed file.
UINT COleStreamFile::Read(void* lpBuf, UINT nCount) {
    if (nCount == 0) return 0;
    if (lpBuf == nullptr) AfxThrowInvalidArgException();
    RequireStream(m_lpStream, m_strFileName);
    ULONG read = 0;
    const SCODE sc = m_lpStream->Read(lpBuf, nCount, &read);
    if (FAILED(sc)) ThrowStreamFileError(sc, m_strFileName);
    return read;
}

void COleStreamFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0) return;
    if (lpBuf == nullptr) AfxThrowInvalidArgException();
    RequireStream(m_lpStream, m_strFileName);
    ULONG written = 0;
    const SCODE sc = m_lpStream->Write(lpBuf, nCount, &written);
    if (FAILED(sc)) ThrowStreamFileError(sc, m_strFileName);
    // A stream may report success yet take fewer bytes. CFile's Write has no count to return, so a
    // short write is thrown as diskFull, with -1 because there is no system error to give.
    if (written != nCount) AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

void COleStreamFile::LockRange(ULONGLONG dwPos, ULONGLONG dwCount) {
    RequireStream(m_lpStream, m_strFileName);
    ULARGE_INTEGER offset, count;
    offset.QuadPart = dwPos;
    count.QuadPart = dwCount;
    const SCODE sc = m_lpStream->LockRegion(offset, count, LOCK_EXCLUSIVE);
    if (FAILED(sc)) ThrowStreamFileError(sc, m_strFileName);
}

void COleStreamFile::UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount) {
    RequireStream(m_lpStream, m_strFileName);
    ULARGE_INTEGER offset, count;
    offset.QuadPart = dwPos;
    count.QuadPart = dwCount;
    // The range and lock type must match those given to LockRegion, so both methods use
    // LOCK_EXCLUSIVE.
    const SCODE sc = m_lpStream->UnlockRegion(offset, count, LOCK_EXCLUSIVE);
    if (FAILED(sc)) ThrowStreamFileError(sc, m_strFileName);
}

// Releases the stream without committing it and never throws, which is why the destructor and the
// open methods can use it. Calling it on a closed file is harmless.
void COleStreamFile::Abort() {
    if (m_lpStream != nullptr) m_lpStream->Release();
    m_lpStream = nullptr;
    m_strFileName.Empty();
}

void COleStreamFile::Flush() {
    if (m_lpStream == nullptr) return;
    // Commit is called here and not in Close, so a caller that wants commit failures reported must
    // flush before closing.
    const SCODE sc = m_lpStream->Commit(STGC_DEFAULT);
    if (FAILED(sc)) ThrowStreamFileError(sc, m_strFileName);
}

void COleStreamFile::Close() { Abort(); }

// The clone shares the stream's bytes but has its own seek position. Its single reference passes
// to the new file, and the caller must delete that file.
CFile* COleStreamFile::Duplicate() const {
    RequireStream(m_lpStream, m_strFileName);
    LPSTREAM lpClone = nullptr;
    const SCODE sc = m_lpStream->Clone(&lpClone);
    if (FAILED(sc)) ThrowStreamFileError(sc, m_strFileName);
    auto* pFile = new COleStreamFile(lpClone);
    pFile->m_strFileName = m_strFileName;
    return pFile;
}
