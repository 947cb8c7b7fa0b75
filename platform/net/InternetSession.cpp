// CInternetSession: the class library's session over InternetOpen.
#include <afxinet.h>

// Wraps one session handle in a class: the constructor opens it or throws, Close and the
// destructor release it, and the other methods pass it on to the internet functions. The option
// methods report failure by returning FALSE, while OpenURL throws. OpenURL runs the whole chain of
// parsing, connecting, opening a request and sending it, and returns a heap object that the caller
// must delete.
IMPLEMENT_DYNAMIC(CInternetSession, CObject)

CInternetSession::CInternetSession(LPCSTR pstrAgent, DWORD_PTR dwContext, DWORD dwAccessType, LPCSTR pstrProxyName,
                                   LPCSTR pstrProxyBypass, DWORD dwFlags)
    : m_dwContext(dwContext), m_hSession(NULL) {
    m_hSession = ::InternetOpenA(pstrAgent, dwAccessType, pstrProxyName, pstrProxyBypass, dwFlags);
    if (m_hSession == NULL) AfxThrowInternetException(m_dwContext);
}

CInternetSession::~CInternetSession() { Close(); }

void CInternetSession::Close() {
    if (m_hSession != NULL) {
        ::InternetCloseHandle(m_hSession);
        // Clearing the handle makes a second Close do nothing, such as the destructor's after an
        // explicit one.
        m_hSession = NULL;
    }
}

BOOL CInternetSession::SetOption(DWORD dwOption, LPVOID lpBuffer, DWORD dwBufferLength, DWORD) {
    return ::InternetSetOptionA(m_hSession, dwOption, lpBuffer, dwBufferLength);
}

BOOL CInternetSession::QueryOption(DWORD dwOption, LPVOID lpBuffer, LPDWORD lpdwBufLen) const {
    return ::InternetQueryOptionA(m_hSession, dwOption, lpBuffer, lpdwBufLen);
}

BOOL CInternetSession::QueryOption(DWORD dwOption, DWORD& dwValue) const {
    DWORD length = sizeof(dwValue);
    return ::InternetQueryOptionA(m_hSession, dwOption, &dwValue, &length);
}

BOOL CInternetSession::QueryOption(DWORD dwOption, CString& refString) const {
    // The first call passes no buffer and is expected to fail with the size needed; the second
    // fills a buffer of that size. Any other outcome of the first call returns FALSE and leaves
    // refString untouched.
    DWORD length = 0;
    ::InternetQueryOptionA(m_hSession, dwOption, NULL, &length);
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || length == 0) return FALSE;
    LPSTR buffer = refString.GetBuffer(static_cast<int>(length));
    const BOOL ok = ::InternetQueryOptionA(m_hSession, dwOption, buffer, &length);
    // On failure the string is cut to length 0, so no half-written text remains in it.
    refString.ReleaseBuffer(ok ? static_cast<int>(length) : 0);
    return ok;
}

CHttpConnection* CInternetSession::GetHttpConnection(LPCSTR pstrServer, INTERNET_PORT nPort, LPCSTR pstrUserName,
                                                     LPCSTR pstrPassword) {
    return new CHttpConnection(this, pstrServer, nPort, pstrUserName, pstrPassword, m_dwContext);
}

CHttpConnection* CInternetSession::GetHttpConnection(LPCSTR pstrServer, DWORD dwFlags, INTERNET_PORT nPort,
                                                     LPCSTR pstrUserName, LPCSTR pstrPassword) {
    return new CHttpConnection(this, pstrServer, dwFlags, nPort, pstrUserName, pstrPassword, m_dwContext);
}

CHttpFile* CInternetSession::OpenURL(LPCSTR pstrURL, DWORD_PTR dwContext, DWORD dwFlags, LPCSTR pstrHeaders,
                                     DWORD dwHeadersLength) {
    DWORD service = 0;
    CString server, object, user, password;
    INTERNET_PORT port = 0;
    if (pstrURL == NULL || !AfxParseURLEx(pstrURL, service, server, object, port, user, password))
        AfxThrowInternetException(dwContext, ERROR_INTERNET_INVALID_URL);
    if (service != AFX_INET_SERVICE_HTTP && service != AFX_INET_SERVICE_HTTPS)
        AfxThrowInternetException(dwContext, ERROR_INTERNET_UNRECOGNIZED_SCHEME);
    // A URL without credentials leaves both strings empty, and they are passed as NULL rather than
    // as empty text.
    HINTERNET connection = ::InternetConnectA(m_hSession, server, port, user.IsEmpty() ? NULL : (LPCSTR)user,
                                              password.IsEmpty() ? NULL : (LPCSTR)password, INTERNET_SERVICE_HTTP, 0,
                                              dwContext);
    if (connection == NULL) AfxThrowInternetException(dwContext);
    // The two transfer-type bits are masked out and the caller's other flags pass through. For
    // https the secure flag is added below whether or not the caller gave it.
    DWORD requestFlags = dwFlags & ~(INTERNET_FLAG_TRANSFER_ASCII | INTERNET_FLAG_TRANSFER_BINARY);
    if (service == AFX_INET_SERVICE_HTTPS) requestFlags |= INTERNET_FLAG_SECURE;
    HINTERNET request = ::HttpOpenRequestA(connection, "GET", object, NULL, NULL, NULL, requestFlags, dwContext);
    if (request == NULL) {
        // The error is saved first, because closing the connection may overwrite the thread's last
        // error.
        const DWORD error = ::GetLastError();
        ::InternetCloseHandle(connection);
        AfxThrowInternetException(dwContext, error);
    }
    // The file owns the connection it was opened on.
    auto* file = new CHttpFile(request, connection, object, server, "GET", dwContext);
    // Until the return, the caller has no pointer to the file, so a throwing send must delete it
    // here; the bare throw then passes on the same exception.
    try {
        file->SendRequest(pstrHeaders, dwHeadersLength);
    } catch (...) {
        delete file;
        throw;
    }
    return file;
}
