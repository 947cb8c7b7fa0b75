// CInternetFile and CHttpFile: a request handle read and written as a file.
#include <afxinet.h>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CInternetFile, CFile)
IMPLEMENT_DYNAMIC(CHttpFile, CInternetFile)

CInternetFile::CInternetFile(HINTERNET hFile, HINTERNET hSession, LPCSTR pstrFileName, LPCSTR pstrServer,
                             DWORD_PTR dwContext, BOOL bReadMode)
    : m_hFile(hFile),
      m_hConnection(hSession),
      m_dwContext(dwContext),
      m_bReadMode(bReadMode),
      m_strServerName(pstrServer),
      m_strFileName(pstrFileName),
      m_nPosition(0) {}

CInternetFile::~CInternetFile() { CInternetFile::Close(); }

UINT CInternetFile::Read(void* lpBuf, UINT nCount) {
    DWORD read = 0;
    if (!::InternetReadFile(m_hFile, lpBuf, nCount, &read)) AfxThrowInternetException(m_dwContext);
    m_nPosition += read;
    return read;
}

void CInternetFile::Write(const void* lpBuf, UINT nCount) {
    DWORD written = 0;
    if (!::InternetWriteFile(m_hFile, lpBuf, nCount, &written)) AfxThrowInternetException(m_dwContext);
    m_nPosition += written;
}

ULONGLONG CInternetFile::GetLength() const {
    DWORD available = 0;
    if (!::InternetQueryDataAvailable(m_hFile, &available, 0, 0)) AfxThrowInternetException(m_dwContext);
    return available;
}

ULONGLONG CInternetFile::Seek(LONGLONG, UINT) { AfxThrowNotSupportedException(); }

void CInternetFile::SetLength(ULONGLONG) { AfxThrowNotSupportedException(); }

void CInternetFile::Close() {
    if (m_hFile != NULL) {
        ::InternetCloseHandle(m_hFile);
        m_hFile = NULL;
    }
    // A connection the file was opened on for itself (OpenURL) goes too.
    if (m_hConnection != NULL) {
        ::InternetCloseHandle(m_hConnection);
        m_hConnection = NULL;
    }
}

void CInternetFile::Abort() { Close(); }

BOOL CInternetFile::SetOption(DWORD dwOption, LPVOID lpBuffer, DWORD dwBufferLength, DWORD) {
    return ::InternetSetOptionA(m_hFile, dwOption, lpBuffer, dwBufferLength);
}

BOOL CInternetFile::QueryOption(DWORD dwOption, DWORD& dwValue) const {
    DWORD length = sizeof(dwValue);
    return ::InternetQueryOptionA(m_hFile, dwOption, &dwValue, &length);
}

CHttpFile::CHttpFile(HINTERNET hFile, HINTERNET hSession, LPCSTR pstrObject, LPCSTR pstrServer, LPCSTR pstrVerb,
                     DWORD_PTR dwContext)
    : CInternetFile(hFile, hSession, pstrObject, pstrServer, dwContext, TRUE),
      m_strObject(pstrObject),
      m_strVerb(pstrVerb) {}

CHttpFile::~CHttpFile() = default;

BOOL CHttpFile::AddRequestHeaders(LPCSTR pstrHeaders, DWORD dwFlags, int dwHeadersLen) {
    return ::HttpAddRequestHeadersA(m_hFile, pstrHeaders, static_cast<DWORD>(dwHeadersLen), dwFlags);
}

BOOL CHttpFile::AddRequestHeaders(CString& str, DWORD dwFlags) {
    return AddRequestHeaders(str, dwFlags, str.GetLength());
}

BOOL CHttpFile::SendRequest(LPCSTR pstrHeaders, DWORD dwHeadersLen, LPVOID lpOptional, DWORD dwOptionalLen) {
    if (pstrHeaders != NULL && dwHeadersLen == 0) dwHeadersLen = static_cast<DWORD>(-1);
    if (!::HttpSendRequestA(m_hFile, pstrHeaders, dwHeadersLen, lpOptional, dwOptionalLen))
        AfxThrowInternetException(m_dwContext);
    return TRUE;
}

BOOL CHttpFile::SendRequest(CString& strHeaders, LPVOID lpOptional, DWORD dwOptionalLen) {
    return SendRequest(strHeaders, static_cast<DWORD>(strHeaders.GetLength()), lpOptional, dwOptionalLen);
}

BOOL CHttpFile::SendRequestEx(DWORD dwTotalLen, DWORD, DWORD_PTR) {
    INTERNET_BUFFERSA buffers{};
    buffers.dwStructSize = sizeof(buffers);
    buffers.dwBufferTotal = dwTotalLen;
    if (!::HttpSendRequestExA(m_hFile, &buffers, NULL, 0, m_dwContext)) AfxThrowInternetException(m_dwContext);
    return TRUE;
}

BOOL CHttpFile::EndRequest(DWORD dwFlags, LPINTERNET_BUFFERS lpBuffIn, DWORD_PTR dwContext) {
    if (!::HttpEndRequestA(m_hFile, lpBuffIn, dwFlags, dwContext)) AfxThrowInternetException(m_dwContext);
    return TRUE;
}

BOOL CHttpFile::QueryInfo(DWORD dwInfoLevel, LPVOID lpvBuffer, LPDWORD lpdwBufferLength, LPDWORD lpdwIndex) const {
    return ::HttpQueryInfoA(m_hFile, dwInfoLevel, lpvBuffer, lpdwBufferLength, lpdwIndex);
}

BOOL CHttpFile::QueryInfo(DWORD dwInfoLevel, CString& str, LPDWORD lpdwIndex) const {
    // HTTP_QUERY_CUSTOM takes the header's name in the buffer itself.
    const CString name = str;
    DWORD length = std::max<DWORD>(256, static_cast<DWORD>(name.GetLength() + 1));
    for (int attempt = 0; attempt < 2; ++attempt) {
        LPSTR buffer = str.GetBuffer(static_cast<int>(length));
        std::memcpy(buffer, static_cast<LPCSTR>(name), static_cast<size_t>(name.GetLength()) + 1);
        if (::HttpQueryInfoA(m_hFile, dwInfoLevel, buffer, &length, lpdwIndex)) {
            str.ReleaseBuffer(static_cast<int>(length));
            return TRUE;
        }
        str.ReleaseBuffer(0);
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
    }
    str.Empty();
    return FALSE;
}

BOOL CHttpFile::QueryInfo(DWORD dwInfoLevel, DWORD& dwResult, LPDWORD lpdwIndex) const {
    DWORD length = sizeof(dwResult);
    return ::HttpQueryInfoA(m_hFile, dwInfoLevel | HTTP_QUERY_FLAG_NUMBER, &dwResult, &length, lpdwIndex);
}

BOOL CHttpFile::QueryInfoStatusCode(DWORD& dwStatusCode) const {
    return QueryInfo(HTTP_QUERY_STATUS_CODE, dwStatusCode);
}

CString CHttpFile::GetFileURL() const {
    DWORD length = 0;
    ::InternetQueryOptionA(m_hFile, INTERNET_OPTION_URL, NULL, &length);
    CString url;
    if (length == 0) return url;
    LPSTR buffer = url.GetBuffer(static_cast<int>(length));
    const BOOL ok = ::InternetQueryOptionA(m_hFile, INTERNET_OPTION_URL, buffer, &length);
    url.ReleaseBuffer(ok ? static_cast<int>(length) : 0);
    return url;
}
