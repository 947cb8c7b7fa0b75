// Stateless URL helpers: a quick split of an HTTP URL, form encoding and
// decoding ("+" for blanks, "%" escapes), a header variant of the encoding,
// and a host's IPv4 address.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CKvHTTP_Util : public CObject {
public:
    // Any output may be null.  Always TRUE.
    static BOOL ParseURLA(const char* url, CString* scheme, CString* host, CString* path, CString* query, int* port);

    // Decodes into `buffer` (capacity *length bytes; null only counts);
    // *length gets the number of bytes.  FALSE when the buffer was too small.
    static BOOL URLDecode(const char* text, char* buffer, DWORD* length);
    static BOOL HeaderDecode(const char* text, char* buffer, DWORD* length);
    // A length of (DWORD)-1 takes the text up to its terminating zero.
    static CString URLEncode(const char* data, DWORD length = static_cast<DWORD>(-1));
    static CString HeaderEncode(const char* data, DWORD length = static_cast<DWORD>(-1));

    // The host's address in dotted form, empty when it does not resolve.
    // Windows Sockets must have been started by the caller.
    static CString GetHostIPAddress(const char* host);
};
