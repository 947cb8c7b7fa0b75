// The class library's exceptions and the TRY/CATCH macros.
//
// Exceptions are thrown as pointers to heap objects (throw new CXxx), caught
// as pointers and released with Delete().  The TRY/CATCH macro form deletes
// the caught exception automatically when its handler ends, unless the
// handler passes it on with THROW_LAST().
#pragma once
#include <platform/mfc/afx_core.h>
#include <platform/mfc/afx_string.h>

// The base of every class-library exception.
class PLATFORM_API CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    CException();
    explicit CException(BOOL bAutoDelete);
    ~CException() override;

    // Releases the exception: deletes it when it lives on the heap
    // (m_bAutoDelete), does nothing for one on the stack.
    void Delete();

    // Copies the exception's message (truncated to nMaxError - 1 characters
    // and always terminated) and sets *pnHelpContext to 0; FALSE when the
    // exception has no message.
    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const;
    virtual BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const;
    // Shows the message in a message box (or string resource nMessageID when
    // the exception has none) and returns the box's answer.
    virtual int ReportError(UINT nType = 0 /* MB_OK */, UINT nMessageID = 0);

    BOOL m_bAutoDelete;
};

// An exception whose message is a fixed text (optionally a string resource).
class PLATFORM_API CSimpleException : public CException {
    DECLARE_DYNAMIC(CSimpleException)
public:
    CSimpleException();
    explicit CSimpleException(BOOL bAutoDelete);
    // Our extension: an exception whose message is string resource nResourceID
    // when it exists, lpszDefault otherwise.
    CSimpleException(BOOL bAutoDelete, UINT nResourceID, LPCSTR lpszDefault);
    ~CSimpleException() override;

    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;
    using CException::GetErrorMessage;
    void InitString();

protected:
    UINT m_nResourceID;
    LPCSTR m_lpszDefault;
    BOOL m_bInitialized;
    BOOL m_bLoaded;
    char m_szMessage[128];
};

class PLATFORM_API CMemoryException : public CSimpleException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    CMemoryException();
    explicit CMemoryException(BOOL bAutoDelete);
    CMemoryException(BOOL bAutoDelete, UINT nResourceID);
    ~CMemoryException() override;
};

class PLATFORM_API CNotSupportedException : public CSimpleException {
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    CNotSupportedException();
    explicit CNotSupportedException(BOOL bAutoDelete);
    CNotSupportedException(BOOL bAutoDelete, UINT nResourceID);
    ~CNotSupportedException() override;
};

class PLATFORM_API CInvalidArgException : public CSimpleException {
    DECLARE_DYNAMIC(CInvalidArgException)
public:
    CInvalidArgException();
    explicit CInvalidArgException(BOOL bAutoDelete);
    CInvalidArgException(BOOL bAutoDelete, UINT nResourceID);
    ~CInvalidArgException() override;
};

class PLATFORM_API CResourceException : public CSimpleException {
    DECLARE_DYNAMIC(CResourceException)
public:
    CResourceException();
    explicit CResourceException(BOOL bAutoDelete);
    CResourceException(BOOL bAutoDelete, UINT nResourceID);
    ~CResourceException() override;
};

// Thrown to stop an operation the user has been told about already.
class PLATFORM_API CUserException : public CSimpleException {
    DECLARE_DYNAMIC(CUserException)
public:
    CUserException();
    explicit CUserException(BOOL bAutoDelete);
    CUserException(BOOL bAutoDelete, UINT nResourceID);
    ~CUserException() override;
};

class PLATFORM_API CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    CFileException(int cause = CFileException::none, LONG lOsError = -1, LPCSTR lpszArchiveName = NULL);
    ~CFileException() override;

    // The cause for a Win32 error code (GetLastError) or a C run-time errno.
    static int PASCAL OsErrorToException(LONG lOsError);
    static int PASCAL ErrnoToException(int nErrno);
    // Throw a CFileException for the error, naming the file.
    [[noreturn]] static void PASCAL ThrowOsError(LONG lOsError, LPCSTR lpszFileName = NULL);
    [[noreturn]] static void PASCAL ThrowErrno(int nErrno, LPCSTR lpszFileName = NULL);

    // "<file> was not found." and the like, naming the file (or "an unnamed
    // file").
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;
    using CException::GetErrorMessage;

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

class PLATFORM_API CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum {
        none,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema
    };

    CArchiveException(int cause = CArchiveException::none, LPCSTR lpszArchiveName = NULL);
    ~CArchiveException() override;

    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;
    using CException::GetErrorMessage;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] PLATFORM_API void AFXAPI AfxThrowMemoryException();
[[noreturn]] PLATFORM_API void AFXAPI AfxThrowNotSupportedException();
[[noreturn]] PLATFORM_API void AFXAPI AfxThrowInvalidArgException();
[[noreturn]] PLATFORM_API void AFXAPI AfxThrowUserException();
[[noreturn]] PLATFORM_API void AFXAPI AfxThrowResourceException();
[[noreturn]] PLATFORM_API void AFXAPI AfxThrowFileException(int cause, LONG lOsError = -1,
                                                            LPCSTR lpszFileName = NULL);
[[noreturn]] PLATFORM_API void AFXAPI AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName = NULL);

// ---------------------------------------------------------------------------
// TRY/CATCH over C++ exceptions.  The link object of a TRY block holds the
// exception its handler caught and deletes it when the block ends; THROW_LAST
// clears it first so that the rethrown exception survives.  CException::Delete
// on a held exception also clears the link, so a handler that deletes its
// exception by hand does not delete it twice.

struct PLATFORM_API AFX_EXCEPTION_LINK {
    AFX_EXCEPTION_LINK();
    ~AFX_EXCEPTION_LINK();
    AFX_EXCEPTION_LINK(const AFX_EXCEPTION_LINK&) = delete;
    AFX_EXCEPTION_LINK& operator=(const AFX_EXCEPTION_LINK&) = delete;

    AFX_EXCEPTION_LINK* m_pLinkPrev;
    CException* m_pException;
};

#define TRY                               \
    {                                     \
        AFX_EXCEPTION_LINK _afxExceptionLink; \
        try {
#define CATCH(class_name, e)          \
    }                                 \
    catch (class_name * e) {          \
        _afxExceptionLink.m_pException = e;
#define AND_CATCH(class_name, e)      \
    }                                 \
    catch (class_name * e) {          \
        _afxExceptionLink.m_pException = e;
#define END_CATCH \
    }             \
    }
#define CATCH_ALL(e)                  \
    }                                 \
    catch (CException * e) {          \
        _afxExceptionLink.m_pException = e;
#define AND_CATCH_ALL(e)              \
    }                                 \
    catch (CException * e) {          \
        _afxExceptionLink.m_pException = e;
#define END_CATCH_ALL \
    }                 \
    }
#define END_TRY                  \
    }                            \
    catch (CException * e) {     \
        _afxExceptionLink.m_pException = e; \
    }                            \
    }

#define THROW(e) throw e
#define THROW_LAST()                               \
    do {                                           \
        _afxExceptionLink.m_pException = NULL;     \
        throw;                                     \
    } while (0)
