// Fuzz target over what a server or a page hands the internet code.  The
// first byte says what the rest is:
//   even  an answer's header block, read line by line as the transfer
//         hands it over (status line, header lines), then queried by name;
//         and the same text applied as request headers with the modifiers
//         the byte picks;
//   odd   a URL, cracked into pointers and into buffers (with the flags the
//         byte picks), and parsed by AfxParseURLEx.
// No request is made.
#include <afxinet.h>
#include <wininet.h>

#include "../../tools/fuzz/FuzzCheck.h"
#include "../HttpHeaders.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace http_fuzz {

using platform::fuzz::Check;

constexpr const char* kNames[] = {"Content-Length", "Content-Type", "Location", "Set-Cookie", "Transfer-Encoding",
                                  "Connection", ""};

void ReadAnswer(std::string_view text, uint8_t mode) {
    net::ResponseHead head;
    for (std::string_view line : net::SplitLines(text)) {
        Check(!line.empty() && line.find_first_of("\r\n") == std::string_view::npos, "lines hold no line end");
        if (line.substr(0, 5) == "HTTP/") {
            if (head.SetStatusLine(line)) Check(head.status <= 999, "a status has three digits");
        } else if (std::optional<net::HeaderLine> header = net::ParseHeaderLine(line)) {
            Check(!header->name.empty() && header->name.find(':') == std::string::npos, "a header has a name");
            head.headers.Add(std::move(header->name), std::move(header->value));
        }
    }
    for (const char* name : kNames)
        for (DWORD index = 0; index < 3; ++index) (void)head.headers.Find(name, index);
    static constexpr DWORD kModifiers[] = {HTTP_ADDREQ_FLAG_ADD, HTTP_ADDREQ_FLAG_ADD_IF_NEW,
                                           HTTP_ADDREQ_FLAG_REPLACE, HTTP_ADDREQ_FLAG_COALESCE_WITH_COMMA,
                                           HTTP_ADDREQ_FLAG_COALESCE_WITH_SEMICOLON};
    net::HttpHeaders request;
    (void)request.Apply(text, kModifiers[(mode >> 1) % 5] | ((mode & 0x80) ? HTTP_ADDREQ_FLAG_REPLACE : 0));
    (void)request.Apply(text, HTTP_ADDREQ_FLAG_REPLACE);
}

// Checks that a part cracked into pointers lies within the URL.
void CheckPart(const char* url, size_t size, LPSTR part, DWORD length) {
    if (part == nullptr) return;
    Check(part >= url && part + length <= url + size, "a cracked part lies in the URL");
}

void ReadUrl(const std::string& url, uint8_t mode) {
    URL_COMPONENTSA parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwSchemeLength = parts.dwHostNameLength = parts.dwUserNameLength = parts.dwPasswordLength =
        parts.dwUrlPathLength = parts.dwExtraInfoLength = 1;
    const DWORD length = (mode & 2) ? static_cast<DWORD>(url.size()) : 0;
    if (InternetCrackUrlA(url.c_str(), length, 0, &parts)) {
        CheckPart(url.c_str(), url.size(), parts.lpszScheme, parts.dwSchemeLength);
        CheckPart(url.c_str(), url.size(), parts.lpszHostName, parts.dwHostNameLength);
        CheckPart(url.c_str(), url.size(), parts.lpszUserName, parts.dwUserNameLength);
        CheckPart(url.c_str(), url.size(), parts.lpszPassword, parts.dwPasswordLength);
        CheckPart(url.c_str(), url.size(), parts.lpszUrlPath, parts.dwUrlPathLength);
        CheckPart(url.c_str(), url.size(), parts.lpszExtraInfo, parts.dwExtraInfoLength);
    }
    char scheme[16], host[64], user[32], password[32], path[256], extra[128];
    URL_COMPONENTSA copies{};
    copies.dwStructSize = sizeof copies;
    copies.lpszScheme = scheme, copies.dwSchemeLength = sizeof scheme;
    copies.lpszHostName = host, copies.dwHostNameLength = sizeof host;
    copies.lpszUserName = user, copies.dwUserNameLength = sizeof user;
    copies.lpszPassword = password, copies.dwPasswordLength = sizeof password;
    copies.lpszUrlPath = path, copies.dwUrlPathLength = sizeof path;
    copies.lpszExtraInfo = extra, copies.dwExtraInfoLength = sizeof extra;
    const DWORD flags = (mode & 4) ? ICU_DECODE : (mode & 8) ? ICU_ESCAPE : 0;
    if (InternetCrackUrlA(url.c_str(), length, flags, &copies)) {
        Check(copies.dwHostNameLength < sizeof host && host[copies.dwHostNameLength] == '\0', "the host ends");
        Check(copies.dwUrlPathLength < sizeof path && path[copies.dwUrlPathLength] == '\0', "the path ends");
    }
    DWORD service = 0;
    CString server, object;
    INTERNET_PORT port = 0;
    CString userName, pass;
    (void)AfxParseURLEx(url.c_str(), service, server, object, port, userName, pass,
                        (mode & 16) ? ICU_DECODE : 0);
}

}  // namespace http_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace http_fuzz;
    if (size < 1 || size > (1 << 16)) return 0;
    const uint8_t mode = data[0];
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (mode & 1) {
        ReadUrl(std::string(text.substr(0, text.find('\0'))), mode);
    } else {
        ReadAnswer(text, mode);
    }
    return 0;
}
