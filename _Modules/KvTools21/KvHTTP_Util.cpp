// URL and HTTP helpers.
#include "KvHTTP_Util.h"

#include <winsock.h>

#include <cstdio>
#include <cstring>

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsAsciiAlnum(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

size_t LengthOf(const char* data, DWORD length) {
    if (!data) return 0;
    return length == static_cast<DWORD>(-1) ? std::strlen(data) : length;
}

// Every byte that `keep` accepts stays, a blank becomes "+", every other
// byte a "%" escape in the given digits.
template <class Keep>
CString Encode(const char* data, DWORD length, Keep keep, const char* digits) {
    CString out;
    const size_t n = LengthOf(data, length);
    for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (keep(c)) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

}  // namespace

BOOL CKvHTTP_Util::ParseURLA(const char* url, CString* scheme, CString* host, CString* path, CString* query,
                             int* port) {
    if (scheme) *scheme = "http://";
    if (host) *host = "localhost";
    if (path) *path = "/";
    if (query) query->Empty();
    if (port) *port = 80;

    CString rest = url ? url : "";
    int slashes = rest.Find("//");
    if (slashes != -1) {
        CString prefix = rest.Left(slashes + 2);
        rest = rest.Mid(slashes + 2);
        if (scheme) *scheme = prefix;
        if (port) {
            prefix.MakeUpper();
            if (prefix == "HTTPS://") *port = 443;
        }
    }
    if (port) {
        int authorityEnd = rest.Find('/');
        if (authorityEnd == -1) authorityEnd = rest.GetLength();
        const CString authority = rest.Left(authorityEnd);
        int colon = authority.ReverseFind(':');
        if (colon != -1) {
            const CString number = authority.Mid(colon + 1);
            int value = 0;
            if (std::sscanf(number, "%d", &value) == 1) *port = value;
            rest = rest.Left(colon) + rest.Mid(authorityEnd);
        }
    }
    if (rest.Find('/') == -1) rest += "/";
    const int slash = rest.Find('/');
    if (host) *host = rest.Left(slash);
    rest = rest.Mid(slash);
    if (query) {
        int mark = rest.Find('?');
        if (mark != -1) {
            *query = rest.Mid(mark + 1);
            rest = rest.Left(mark);
        }
    }
    if (path) *path = rest;
    return TRUE;
}

BOOL CKvHTTP_Util::URLDecode(const char* text, char* buffer, DWORD* length) {
    if (!length) return FALSE;
    const DWORD capacity = *length;
    *length = 0;
    if (!text) return TRUE;
    const size_t n = std::strlen(text);
    for (size_t i = 0; i < n;) {
        char byte = text[i];
        if (text[i] == '%' && i + 1 < n && HexValue(text[i + 1]) >= 0) {
            int value = HexValue(text[i + 1]);
            if (i + 2 < n && HexValue(text[i + 2]) >= 0) value = value * 16 + HexValue(text[i + 2]);
            byte = static_cast<char>(value);
            i = i + 3 < n ? i + 3 : n;
        } else {
            if (byte == '+') byte = ' ';
            ++i;
        }
        if (buffer) {
            if (*length >= capacity) return FALSE;
            buffer[*length] = byte;
        }
        ++*length;
    }
    return TRUE;
}

BOOL CKvHTTP_Util::HeaderDecode(const char* text, char* buffer, DWORD* length) {
    return URLDecode(text, buffer, length);
}

CString CKvHTTP_Util::URLEncode(const char* data, DWORD length) {
    return Encode(data, length, [](unsigned char c) { return IsAsciiAlnum(c) || c == '.' || c == '-' || c == '_'; },
                  "0123456789abcdef");
}

CString CKvHTTP_Util::HeaderEncode(const char* data, DWORD length) {
    return Encode(
        data, length,
        [](unsigned char c) { return IsAsciiAlnum(c) || c == '@' || c == '*' || c == '_' || c == '-' || c == '.'; },
        "0123456789ABCDEF");
}

CString CKvHTTP_Util::GetHostIPAddress(const char* host) {
    if (!host || !*host) return CString();
    in_addr address{};
    address.s_addr = inet_addr(host);
    if (address.s_addr == INADDR_NONE) {
        hostent* entry = gethostbyname(host);
        if (!entry || !entry->h_addr_list || !entry->h_addr_list[0]) return CString();
        std::memcpy(&address.s_addr, entry->h_addr_list[0], sizeof address.s_addr);
    }
    return CString(inet_ntoa(address));
}
