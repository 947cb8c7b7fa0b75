// AfxParseURL and AfxParseURLEx over InternetCrackUrl.
#include <afxinet.h>

#include <vector>

namespace {

DWORD ServiceOf(INTERNET_SCHEME scheme, const CString& name) {
    switch (scheme) {
        case INTERNET_SCHEME_FTP: return AFX_INET_SERVICE_FTP;
        case INTERNET_SCHEME_GOPHER: return AFX_INET_SERVICE_GOPHER;
        case INTERNET_SCHEME_HTTP: return AFX_INET_SERVICE_HTTP;
        case INTERNET_SCHEME_HTTPS: return AFX_INET_SERVICE_HTTPS;
        case INTERNET_SCHEME_FILE: return AFX_INET_SERVICE_FILE;
        case INTERNET_SCHEME_NEWS: return AFX_INET_SERVICE_NEWS;
        case INTERNET_SCHEME_MAILTO: return AFX_INET_SERVICE_MAILTO;
        default: break;
    }
    static const struct {
        const char* name;
        DWORD service;
    } others[] = {{"mid", AFX_INET_SERVICE_MID},       {"cid", AFX_INET_SERVICE_CID},
                  {"nntp", AFX_INET_SERVICE_NNTP},     {"prospero", AFX_INET_SERVICE_PROSPERO},
                  {"telnet", AFX_INET_SERVICE_TELNET}, {"wais", AFX_INET_SERVICE_WAIS},
                  {"afs", AFX_INET_SERVICE_AFS}};
    for (const auto& other : others) {
        if (name.CompareNoCase(other.name) == 0) return other.service;
    }
    return AFX_INET_SERVICE_UNK;
}

}  // namespace

BOOL AFXAPI AfxParseURLEx(LPCSTR pstrURL, DWORD& dwServiceType, CString& strServer, CString& strObject,
                          INTERNET_PORT& nPort, CString& strUsername, CString& strPassword, DWORD dwFlags) {
    dwServiceType = AFX_INET_SERVICE_UNK;
    strServer.Empty();
    strObject.Empty();
    strUsername.Empty();
    strPassword.Empty();
    nPort = INTERNET_INVALID_PORT_NUMBER;
    if (pstrURL == NULL) return FALSE;
    const size_t size = std::strlen(pstrURL) + 1;
    std::vector<char> scheme(size), host(size), user(size), password(size), path(size), extra(size);
    URL_COMPONENTSA parts{};
    parts.dwStructSize = sizeof(parts);
    parts.lpszScheme = scheme.data();
    parts.dwSchemeLength = static_cast<DWORD>(size);
    parts.lpszHostName = host.data();
    parts.dwHostNameLength = static_cast<DWORD>(size);
    parts.lpszUserName = user.data();
    parts.dwUserNameLength = static_cast<DWORD>(size);
    parts.lpszPassword = password.data();
    parts.dwPasswordLength = static_cast<DWORD>(size);
    parts.lpszUrlPath = path.data();
    parts.dwUrlPathLength = static_cast<DWORD>(size);
    parts.lpszExtraInfo = extra.data();
    parts.dwExtraInfoLength = static_cast<DWORD>(size);
    if (!::InternetCrackUrlA(pstrURL, 0, dwFlags, &parts)) return FALSE;
    dwServiceType = ServiceOf(parts.nScheme, CString(scheme.data()));
    strServer = host.data();
    strObject = CString(path.data()) + extra.data();
    if (strObject.IsEmpty() || strObject[0] != '/') strObject = "/" + strObject;
    nPort = parts.nPort;
    strUsername = user.data();
    strPassword = password.data();
    return dwServiceType != AFX_INET_SERVICE_UNK && !strServer.IsEmpty();
}

BOOL AFXAPI AfxParseURL(LPCSTR pstrURL, DWORD& dwServiceType, CString& strServer, CString& strObject,
                        INTERNET_PORT& nPort) {
    CString user, password;
    return AfxParseURLEx(pstrURL, dwServiceType, strServer, strObject, nPort, user, password);
}
