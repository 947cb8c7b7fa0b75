// CInternetConnection and CHttpConnection: a connection to one server and
// the requests opened on it.
#include <afxinet.h>

IMPLEMENT_DYNAMIC(CInternetConnection, CObject)
IMPLEMENT_DYNAMIC(CHttpConnection, CInternetConnection)

namespace {

const char* const kVerbs[] = {"POST", "GET", "HEAD", "PUT", "LINK", "DELETE", "UNLINK"};

}  // namespace

CInternetConnection::CInternetConnection(CInternetSession* pSession, LPCSTR pstrServer, INTERNET_PORT nPort,
                                         DWORD_PTR dwContext)
    : m_hConnection(NULL), m_dwContext(dwContext), m_pSession(pSession), m_strServerName(pstrServer), m_nPort(nPort) {}

CInternetConnection::~CInternetConnection() { Close(); }

void CInternetConnection::Close() {
    if (m_hConnection != NULL) {
        ::InternetCloseHandle(m_hConnection);
        m_hConnection = NULL;
    }
}

BOOL CInternetConnection::SetOption(DWORD dwOption, LPVOID lpBuffer, DWORD dwBufferLength, DWORD) {
    return ::InternetSetOptionA(m_hConnection, dwOption, lpBuffer, dwBufferLength);
}

BOOL CInternetConnection::QueryOption(DWORD dwOption, DWORD& dwValue) const {
    DWORD length = sizeof(dwValue);
    return ::InternetQueryOptionA(m_hConnection, dwOption, &dwValue, &length);
}

CHttpConnection::CHttpConnection(CInternetSession* pSession, HINTERNET hConnected, LPCSTR pstrServer,
                                 DWORD_PTR dwContext)
    : CInternetConnection(pSession, pstrServer, INTERNET_INVALID_PORT_NUMBER, dwContext), m_dwFlags(0) {
    m_hConnection = hConnected;
}

CHttpConnection::CHttpConnection(CInternetSession* pSession, LPCSTR pstrServer, INTERNET_PORT nPort,
                                 LPCSTR pstrUserName, LPCSTR pstrPassword, DWORD_PTR dwContext)
    : CHttpConnection(pSession, pstrServer, 0, nPort, pstrUserName, pstrPassword, dwContext) {}

CHttpConnection::CHttpConnection(CInternetSession* pSession, LPCSTR pstrServer, DWORD dwFlags, INTERNET_PORT nPort,
                                 LPCSTR pstrUserName, LPCSTR pstrPassword, DWORD_PTR dwContext)
    : CInternetConnection(pSession, pstrServer, nPort, dwContext), m_dwFlags(dwFlags) {
    m_hConnection = ::InternetConnectA(pSession ? (HINTERNET)*pSession : NULL, pstrServer, nPort, pstrUserName,
                                       pstrPassword, INTERNET_SERVICE_HTTP, dwFlags, dwContext);
    if (m_hConnection == NULL) AfxThrowInternetException(dwContext);
}

CHttpConnection::~CHttpConnection() = default;

CHttpFile* CHttpConnection::OpenRequest(LPCSTR pstrVerb, LPCSTR pstrObjectName, LPCSTR pstrReferer,
                                        DWORD_PTR dwContext, LPCSTR* ppstrAcceptTypes, LPCSTR pstrVersion,
                                        DWORD dwFlags) {
    LPCSTR object = pstrObjectName != NULL && *pstrObjectName != '\0' ? pstrObjectName : "/";
    HINTERNET request = ::HttpOpenRequestA(m_hConnection, pstrVerb, object, pstrVersion, pstrReferer,
                                           ppstrAcceptTypes, dwFlags | m_dwFlags, dwContext);
    if (request == NULL) AfxThrowInternetException(dwContext);
    return new CHttpFile(request, NULL, object, m_strServerName, pstrVerb ? pstrVerb : "GET", dwContext);
}

CHttpFile* CHttpConnection::OpenRequest(int nVerb, LPCSTR pstrObjectName, LPCSTR pstrReferer, DWORD_PTR dwContext,
                                        LPCSTR* ppstrAcceptTypes, LPCSTR pstrVersion, DWORD dwFlags) {
    if (nVerb < _HTTP_VERB_MIN || nVerb > _HTTP_VERB_MAX) AfxThrowInvalidArgException();
    return OpenRequest(kVerbs[nVerb], pstrObjectName, pstrReferer, dwContext, ppstrAcceptTypes, pstrVersion,
                       dwFlags);
}
