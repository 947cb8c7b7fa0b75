// CFileException and CArchiveException: causes, the mapping of operating
// system errors onto causes, and their messages.
#include <afx.h>

#include <cerrno>
#include <cstring>

IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {

// Writes `pattern` with %1 replaced by the file's name (or "an unnamed
// file").
BOOL WriteMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext, LPCSTR pattern, const CString& fileName,
                  UINT helpContext) {
    if (pnHelpContext != nullptr) *pnHelpContext = helpContext;
    CString text;
    LPCSTR name = fileName.IsEmpty() ? "an unnamed file" : fileName.GetString();
    AfxFormatStrings(text, pattern, &name, 1);
    if (lpszError != nullptr && nMaxError != 0) {
        size_t n = std::min<size_t>(static_cast<size_t>(text.GetLength()), nMaxError - 1);
        std::memcpy(lpszError, text.GetString(), n);
        lpszError[n] = '\0';
    }
    return TRUE;
}

}  // namespace

// ---------------------------------------------------------------------------

CFileException::CFileException(int cause, LONG lOsError, LPCSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName) {}

CFileException::~CFileException() = default;

int PASCAL CFileException::OsErrorToException(LONG lOsError) {
    switch (lOsError) {
        case NO_ERROR: return none;
        case ERROR_FILE_NOT_FOUND: return fileNotFound;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_NAME:
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_DIRECTORY:
            return badPath;
        case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        case ERROR_NETWORK_ACCESS_DENIED:
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
        case ERROR_DIR_NOT_EMPTY:
            return accessDenied;
        case ERROR_INVALID_HANDLE:
        case ERROR_INVALID_ACCESS:
            return invalidFile;
        case ERROR_CURRENT_DIRECTORY: return removeCurrentDir;
        case ERROR_CANNOT_MAKE: return directoryFull;
        case ERROR_SEEK:
        case ERROR_NEGATIVE_SEEK:
        case ERROR_SEEK_ON_DEVICE:
            return badSeek;
        case ERROR_CRC:
        case ERROR_WRITE_FAULT:
        case ERROR_READ_FAULT:
        case ERROR_GEN_FAILURE:
        case ERROR_NOT_READY:
        case ERROR_BAD_LENGTH:
            return hardIO;
        case ERROR_SHARING_VIOLATION: return sharingViolation;
        case ERROR_LOCK_VIOLATION:
        case ERROR_NOT_LOCKED:
            return lockViolation;
        case ERROR_HANDLE_DISK_FULL:
        case ERROR_DISK_FULL:
            return diskFull;
        case ERROR_HANDLE_EOF: return endOfFile;
        default: return genericException;
    }
}

int PASCAL CFileException::ErrnoToException(int nErrno) {
    switch (nErrno) {
        case 0: return none;
        case ENOENT: return fileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
        case ENXIO:
        case ENODEV:
            return badPath;
        case EMFILE:
        case ENFILE:
            return tooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EEXIST:
        case EISDIR:
        case ENOTEMPTY:
            return accessDenied;
        case EBADF: return invalidFile;
        case EBUSY: return sharingViolation;
        case EDEADLK:
        case ENOLCK:
            return lockViolation;
        case ESPIPE: return badSeek;
        case EIO: return hardIO;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return diskFull;
        default: return genericException;
    }
}

void PASCAL CFileException::ThrowOsError(LONG lOsError, LPCSTR lpszFileName) {
    throw new CFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void PASCAL CFileException::ThrowErrno(int nErrno, LPCSTR lpszFileName) {
    throw new CFileException(ErrnoToException(nErrno), nErrno, lpszFileName);
}

BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    static const char* const kMessages[] = {
        "No error occurred.",
        "An unexpected error occurred while accessing %1.",
        "%1 was not found.",
        "%1 contains an incorrect path.",
        "%1 could not be opened because there are too many open files.",
        "Access to %1 was denied.",
        "An incorrect file handle was associated with %1.",
        "%1 could not be removed because it is the current directory.",
        "%1 could not be created because the directory is full.",
        "Seek failed on %1.",
        "A hardware input/output error was reported while accessing %1.",
        "A sharing violation occurred while accessing %1.",
        "A locking violation occurred while accessing %1.",
        "The disk is full while accessing %1.",
        "An attempt was made to access %1 past its end.",
    };
    int cause = (m_cause >= 0 && m_cause < static_cast<int>(std::size(kMessages))) ? m_cause : genericException;
    return WriteMessage(lpszError, nMaxError, pnHelpContext, kMessages[cause], m_strFileName,
                        static_cast<UINT>(cause));
}

// ---------------------------------------------------------------------------

CArchiveException::CArchiveException(int cause, LPCSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName) {}

CArchiveException::~CArchiveException() = default;

BOOL CArchiveException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    static const char* const kMessages[] = {
        "No error occurred.",
        "An unexpected error occurred while reading or writing %1.",
        "An attempt was made to write to %1 while it was open for reading.",
        "An unexpected end of file was found while reading %1.",
        "An attempt was made to read from %1 while it was open for writing.",
        "%1 has a bad format.",
        "%1 contained an unexpected object.",
        "%1 contains an incorrect schema.",
    };
    int cause = (m_cause >= 0 && m_cause < static_cast<int>(std::size(kMessages))) ? m_cause : genericException;
    return WriteMessage(lpszError, nMaxError, pnHelpContext, kMessages[cause], m_strFileName,
                        static_cast<UINT>(cause));
}

void AFXAPI AfxThrowFileException(int cause, LONG lOsError, LPCSTR lpszFileName) {
    throw new CFileException(cause, lOsError, lpszFileName);
}

void AFXAPI AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName) {
    throw new CArchiveException(cause, lpszArchiveName);
}
