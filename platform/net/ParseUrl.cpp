// AfxParseURL and AfxParseURLEx over InternetCrackUrl.
#include <afxinet.h>

#include <cstring>

namespace {

// Splits a URL into service, server, object, port and credentials by letting InternetCrackUrl
// write straight into the strings' own buffers. AfxParseURL forwards to AfxParseURLEx and discards
// the credentials. The service comes from the cracked scheme number where the switch knows it, and
// otherwise from comparing the scheme's name, ignoring case, with a short list.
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
    // The outputs are reset before any check, so a null or uncrackable URL leaves no values from
    // an earlier call.
    dwServiceType = AFX_INET_SERVICE_UNK;
    strServer.Empty();
    strObject.Empty();
    strUsername.Empty();
    strPassword.Empty();
    nPort = INTERNET_INVALID_PORT_NUMBER;
    if (pstrURL == NULL) return FALSE;
    CString scheme, path, extra;
    URL_COMPONENTSA parts{};
    parts.dwStructSize = sizeof(parts);
    // Each row ties a string to its pointer and length slots in parts, so one loop can lend all
    // six buffers and another can take them back.
    const struct {
        CString* text;
        LPSTR* buffer;
        DWORD* length;
    } fields[] = {
        {&scheme, &parts.lpszScheme, &parts.dwSchemeLength},
        {&strServer, &parts.lpszHostName, &parts.dwHostNameLength},
        {&strUsername, &parts.lpszUserName, &parts.dwUserNameLength},
        {&strPassword, &parts.lpszPassword, &parts.dwPasswordLength},
        {&path, &parts.lpszUrlPath, &parts.dwUrlPathLength},
        {&extra, &parts.lpszExtraInfo, &parts.dwExtraInfoLength},
    };
    // Every part fits in a buffer as long as the URL.
    const int size = static_cast<int>(std::strlen(pstrURL) + 1);
    for (const auto& field : fields) {
        *field.buffer = field.text->GetBuffer(size);
        *field.length = static_cast<DWORD>(size);
    }
    const BOOL parsed = ::InternetCrackUrlA(pstrURL, 0, dwFlags, &parts);
    // Every GetBuffer needs its ReleaseBuffer, on failure too. With -1 the string measures itself
    // up to the terminating null; with 0 it becomes empty.
    for (const auto& field : fields) field.text->ReleaseBuffer(parsed ? -1 : 0);
    if (!parsed) return FALSE;
    dwServiceType = ServiceOf(parts.nScheme, scheme);
    strObject = path + extra;
    if (strObject.IsEmpty() || strObject[0] != '/') strObject = "/" + strObject;
    nPort = parts.nPort;
    // FALSE at this point, for an unknown service or an empty server, still leaves the other
    // outputs filled with what was cracked.
    return dwServiceType != AFX_INET_SERVICE_UNK && !strServer.IsEmpty();
}

BOOL AFXAPI AfxParseURL(LPCSTR pstrURL, DWORD& dwServiceType, CString& strServer, CString& strObject,
                        INTERNET_PORT& nPort) {
    CString user, password;
    return AfxParseURLEx(pstrURL, dwServiceType, strServer, strObject, nPort, user, password);
}
