// The class library's internet classes over the internet functions: a
// session, an HTTP connection, a request file, the exception that carries
// an internet error code, and AfxParseURL.
//
// CInternetFile derives from CFile here (not from CStdioFile): it reads and
// writes bytes; text lines are not offered.
#pragma once
#include <afx.h>
#include <wininet.h>

#define PRE_CONFIG_INTERNET_ACCESS INTERNET_OPEN_TYPE_PRECONFIG
#define LOCAL_INTERNET_ACCESS INTERNET_OPEN_TYPE_DIRECT
#define CERN_PROXY_INTERNET_ACCESS INTERNET_OPEN_TYPE_PROXY

// The service types of AfxParseURL.
#define AFX_INET_SERVICE_FTP INTERNET_SERVICE_FTP
#define AFX_INET_SERVICE_HTTP INTERNET_SERVICE_HTTP
#define AFX_INET_SERVICE_GOPHER INTERNET_SERVICE_GOPHER
#define AFX_INET_SERVICE_UNK 0x1000
#define AFX_INET_SERVICE_FILE (AFX_INET_SERVICE_UNK + 1)
#define AFX_INET_SERVICE_MAILTO (AFX_INET_SERVICE_UNK + 2)
#define AFX_INET_SERVICE_MID (AFX_INET_SERVICE_UNK + 3)
#define AFX_INET_SERVICE_CID (AFX_INET_SERVICE_UNK + 4)
#define AFX_INET_SERVICE_NEWS (AFX_INET_SERVICE_UNK + 5)
#define AFX_INET_SERVICE_NNTP (AFX_INET_SERVICE_UNK + 6)
#define AFX_INET_SERVICE_PROSPERO (AFX_INET_SERVICE_UNK + 7)
#define AFX_INET_SERVICE_TELNET (AFX_INET_SERVICE_UNK + 8)
#define AFX_INET_SERVICE_WAIS (AFX_INET_SERVICE_UNK + 9)
#define AFX_INET_SERVICE_AFS (AFX_INET_SERVICE_UNK + 10)
#define AFX_INET_SERVICE_HTTPS (AFX_INET_SERVICE_UNK + 11)

// SendRequestEx flags.
#define HSR_ASYNC 0x00000001
#define HSR_SYNC 0x00000004
#define HSR_USE_CONTEXT 0x00000008
#define HSR_INITIATE 0x00000008
#define HSR_DOWNLOAD 0x00000010
#define HSR_CHUNKED 0x00000020

class CInternetSession;
class CHttpConnection;
class CHttpFile;

// An internet error: m_dwError is its code, m_dwContext the context of the
// call that failed.  Its message is the internet module's text of the code.
class PLATFORM_API CInternetException : public CException {
    DECLARE_DYNAMIC(CInternetException)
public:
    explicit CInternetException(DWORD dwError);
    ~CInternetException() override;

    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;
    using CException::GetErrorMessage;

    DWORD_PTR m_dwContext;
    DWORD m_dwError;
};

// Throws a CInternetException of dwError (GetLastError() when 0).
[[noreturn]] PLATFORM_API void AFXAPI AfxThrowInternetException(DWORD_PTR dwContext, DWORD dwError = 0);

class PLATFORM_API CInternetSession : public CObject {
    DECLARE_DYNAMIC(CInternetSession)
public:
    // Opens the session; throws CInternetException when it cannot.
    explicit CInternetSession(LPCSTR pstrAgent = NULL, DWORD_PTR dwContext = 1,
                              DWORD dwAccessType = PRE_CONFIG_INTERNET_ACCESS, LPCSTR pstrProxyName = NULL,
                              LPCSTR pstrProxyBypass = NULL, DWORD dwFlags = 0);
    ~CInternetSession() override;
    CInternetSession(const CInternetSession&) = delete;
    CInternetSession& operator=(const CInternetSession&) = delete;

    operator HINTERNET() const { return m_hSession; }
    DWORD_PTR GetContext() const { return m_dwContext; }
    // Closes the session handle; calls pending on it or below end.
    virtual void Close();

    BOOL SetOption(DWORD dwOption, LPVOID lpBuffer, DWORD dwBufferLength, DWORD dwFlags = 0);
    BOOL SetOption(DWORD dwOption, DWORD dwValue, DWORD dwFlags = 0) {
        return SetOption(dwOption, &dwValue, sizeof(dwValue), dwFlags);
    }
    BOOL QueryOption(DWORD dwOption, LPVOID lpBuffer, LPDWORD lpdwBufLen) const;
    BOOL QueryOption(DWORD dwOption, DWORD& dwValue) const;
    BOOL QueryOption(DWORD dwOption, CString& refString) const;

    // A connection object owned by the caller; throws CInternetException.
    CHttpConnection* GetHttpConnection(LPCSTR pstrServer, INTERNET_PORT nPort = INTERNET_INVALID_PORT_NUMBER,
                                       LPCSTR pstrUserName = NULL, LPCSTR pstrPassword = NULL);
    CHttpConnection* GetHttpConnection(LPCSTR pstrServer, DWORD dwFlags,
                                       INTERNET_PORT nPort = INTERNET_INVALID_PORT_NUMBER, LPCSTR pstrUserName = NULL,
                                       LPCSTR pstrPassword = NULL);
    // Opens an http or https URL with GET and sends the request: a request
    // file owned by the caller; throws CInternetException.
    CHttpFile* OpenURL(LPCSTR pstrURL, DWORD_PTR dwContext = 1, DWORD dwFlags = INTERNET_FLAG_TRANSFER_ASCII,
                       LPCSTR pstrHeaders = NULL, DWORD dwHeadersLength = 0);

protected:
    DWORD_PTR m_dwContext;
    HINTERNET m_hSession;
};

class PLATFORM_API CInternetConnection : public CObject {
    DECLARE_DYNAMIC(CInternetConnection)
public:
    CInternetConnection(CInternetSession* pSession, LPCSTR pstrServer,
                        INTERNET_PORT nPort = INTERNET_INVALID_PORT_NUMBER, DWORD_PTR dwContext = 1);
    ~CInternetConnection() override;
    CInternetConnection(const CInternetConnection&) = delete;
    CInternetConnection& operator=(const CInternetConnection&) = delete;

    operator HINTERNET() const { return m_hConnection; }
    DWORD_PTR GetContext() const { return m_dwContext; }
    CInternetSession* GetSession() const { return m_pSession; }
    CString GetServerName() const { return m_strServerName; }
    virtual void Close();

    BOOL SetOption(DWORD dwOption, LPVOID lpBuffer, DWORD dwBufferLength, DWORD dwFlags = 0);
    BOOL SetOption(DWORD dwOption, DWORD dwValue, DWORD dwFlags = 0) {
        return SetOption(dwOption, &dwValue, sizeof(dwValue), dwFlags);
    }
    BOOL QueryOption(DWORD dwOption, DWORD& dwValue) const;

protected:
    HINTERNET m_hConnection;
    DWORD_PTR m_dwContext;
    CInternetSession* m_pSession;
    CString m_strServerName;
    INTERNET_PORT m_nPort;
};

class PLATFORM_API CHttpConnection : public CInternetConnection {
    DECLARE_DYNAMIC(CHttpConnection)
public:
    enum {
        _HTTP_VERB_MIN = 0,
        HTTP_VERB_POST = 0,
        HTTP_VERB_GET = 1,
        HTTP_VERB_HEAD = 2,
        HTTP_VERB_PUT = 3,
        HTTP_VERB_LINK = 4,
        HTTP_VERB_DELETE = 5,
        HTTP_VERB_UNLINK = 6,
        _HTTP_VERB_MAX = 6,
    };

    // Throw CInternetException when the connection cannot be made.
    CHttpConnection(CInternetSession* pSession, HINTERNET hConnected, LPCSTR pstrServer, DWORD_PTR dwContext);
    CHttpConnection(CInternetSession* pSession, LPCSTR pstrServer, INTERNET_PORT nPort = INTERNET_INVALID_PORT_NUMBER,
                    LPCSTR pstrUserName = NULL, LPCSTR pstrPassword = NULL, DWORD_PTR dwContext = 1);
    CHttpConnection(CInternetSession* pSession, LPCSTR pstrServer, DWORD dwFlags,
                    INTERNET_PORT nPort = INTERNET_INVALID_PORT_NUMBER, LPCSTR pstrUserName = NULL,
                    LPCSTR pstrPassword = NULL, DWORD_PTR dwContext = 1);
    ~CHttpConnection() override;

    // A request file owned by the caller; throws CInternetException.  A null
    // object name is "/".
    CHttpFile* OpenRequest(LPCSTR pstrVerb, LPCSTR pstrObjectName, LPCSTR pstrReferer = NULL, DWORD_PTR dwContext = 1,
                           LPCSTR* ppstrAcceptTypes = NULL, LPCSTR pstrVersion = NULL,
                           DWORD dwFlags = INTERNET_FLAG_EXISTING_CONNECT);
    CHttpFile* OpenRequest(int nVerb, LPCSTR pstrObjectName, LPCSTR pstrReferer = NULL, DWORD_PTR dwContext = 1,
                           LPCSTR* ppstrAcceptTypes = NULL, LPCSTR pstrVersion = NULL,
                           DWORD dwFlags = INTERNET_FLAG_EXISTING_CONNECT);

private:
    DWORD m_dwFlags;
};

class PLATFORM_API CInternetFile : public CFile {
    DECLARE_DYNAMIC(CInternetFile)
public:
    CInternetFile(HINTERNET hFile, HINTERNET hSession, LPCSTR pstrFileName, LPCSTR pstrServer, DWORD_PTR dwContext,
                  BOOL bReadMode);
    ~CInternetFile() override;

    operator HINTERNET() const { return m_hFile; }
    DWORD_PTR GetContext() const { return m_dwContext; }

    // Reads what has arrived, waiting for at least one byte; 0 at the end.
    // Throws CInternetException on a failed transfer.
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    // The bytes that can be read without waiting (after waiting for some).
    ULONGLONG GetLength() const override;
    ULONGLONG GetPosition() const override { return m_nPosition; }
    // Files over the network cannot move: CNotSupportedException.
    ULONGLONG Seek(LONGLONG lOffset, UINT nFrom) override;
    void SetLength(ULONGLONG dwNewLen) override;
    void Flush() override {}
    void Close() override;
    void Abort() override;
    CString GetFileName() const override { return m_strFileName; }
    CString GetFilePath() const override { return m_strFileName; }

    BOOL SetOption(DWORD dwOption, LPVOID lpBuffer, DWORD dwBufferLength, DWORD dwFlags = 0);
    BOOL SetOption(DWORD dwOption, DWORD dwValue, DWORD dwFlags = 0) {
        return SetOption(dwOption, &dwValue, sizeof(dwValue), dwFlags);
    }
    BOOL QueryOption(DWORD dwOption, DWORD& dwValue) const;

protected:
    HINTERNET m_hFile;
    HINTERNET m_hConnection;
    DWORD_PTR m_dwContext;
    BOOL m_bReadMode;
    CString m_strServerName;
    CString m_strFileName;
    ULONGLONG m_nPosition;
};

class PLATFORM_API CHttpFile : public CInternetFile {
    DECLARE_DYNAMIC(CHttpFile)
public:
    CHttpFile(HINTERNET hFile, HINTERNET hSession, LPCSTR pstrObject, LPCSTR pstrServer, LPCSTR pstrVerb,
              DWORD_PTR dwContext);
    ~CHttpFile() override;

    BOOL AddRequestHeaders(LPCSTR pstrHeaders, DWORD dwFlags = HTTP_ADDREQ_FLAG_ADD_IF_NEW, int dwHeadersLen = -1);
    BOOL AddRequestHeaders(CString& str, DWORD dwFlags = HTTP_ADDREQ_FLAG_ADD_IF_NEW);
    // Sends the request and waits for the answer's headers: TRUE whatever
    // the HTTP status; throws CInternetException when the transfer fails.
    BOOL SendRequest(LPCSTR pstrHeaders = NULL, DWORD dwHeadersLen = 0, LPVOID lpOptional = NULL,
                     DWORD dwOptionalLen = 0);
    BOOL SendRequest(CString& strHeaders, LPVOID lpOptional = NULL, DWORD dwOptionalLen = 0);
    // Starts a request whose dwTotalLen body bytes follow through Write.
    BOOL SendRequestEx(DWORD dwTotalLen, DWORD dwFlags = HSR_INITIATE, DWORD_PTR dwContext = 1);
    BOOL EndRequest(DWORD dwFlags = 0, LPINTERNET_BUFFERS lpBuffIn = NULL, DWORD_PTR dwContext = 1);

    BOOL QueryInfo(DWORD dwInfoLevel, LPVOID lpvBuffer, LPDWORD lpdwBufferLength, LPDWORD lpdwIndex = NULL) const;
    BOOL QueryInfo(DWORD dwInfoLevel, CString& str, LPDWORD dwIndex = NULL) const;
    BOOL QueryInfo(DWORD dwInfoLevel, DWORD& dwResult, LPDWORD lpdwIndex = NULL) const;
    BOOL QueryInfoStatusCode(DWORD& dwStatusCode) const;

    CString GetVerb() const { return m_strVerb; }
    CString GetObject() const { return m_strObject; }
    CString GetFileURL() const;

protected:
    CString m_strObject;
    CString m_strVerb;
};

// Splits an absolute URL: the service (AFX_INET_SERVICE_*), the server, the
// object (path with query and fragment, "/" when there is none) and the
// port.  FALSE when the URL does not parse.
PLATFORM_API BOOL AFXAPI AfxParseURL(LPCSTR pstrURL, DWORD& dwServiceType, CString& strServer, CString& strObject,
                                     INTERNET_PORT& nPort);
PLATFORM_API BOOL AFXAPI AfxParseURLEx(LPCSTR pstrURL, DWORD& dwServiceType, CString& strServer,
                                       CString& strObject, INTERNET_PORT& nPort, CString& strUsername,
                                       CString& strPassword, DWORD dwFlags = 0);
