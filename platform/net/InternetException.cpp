// CInternetException: an internet error code and the internet module's
// text for it.
#include <afxinet.h>

#include <cstring>

IMPLEMENT_DYNAMIC(CInternetException, CException)

CInternetException::CInternetException(DWORD dwError) : m_dwContext(0), m_dwError(dwError) {}

CInternetException::~CInternetException() = default;

BOOL CInternetException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    if (pnHelpContext != NULL) *pnHelpContext = 0;
    if (lpszError == NULL || nMaxError == 0) return FALSE;
    LPSTR text = NULL;
    const DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ALLOCATE_BUFFER |
                                              FORMAT_MESSAGE_IGNORE_INSERTS,
                                          ::GetModuleHandleA("wininet.dll"), m_dwError, 0,
                                          reinterpret_cast<LPSTR>(&text), 0, NULL);
    if (length == 0 || text == NULL) {
        lpszError[0] = '\0';
        return FALSE;
    }
    const size_t copied = std::min<size_t>(length, nMaxError - 1);
    std::memcpy(lpszError, text, copied);
    lpszError[copied] = '\0';
    ::LocalFree(text);
    return TRUE;
}

void AFXAPI AfxThrowInternetException(DWORD_PTR dwContext, DWORD dwError) {
    if (dwError == 0) dwError = ::GetLastError();
    auto* exception = new CInternetException(dwError);
    exception->m_dwContext = dwContext;
    throw exception;
}
