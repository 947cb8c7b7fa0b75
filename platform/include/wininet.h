// The internet client functions: sessions, HTTP connections and requests,
// URL parsing, and the error codes of the internet module ("wininet.dll").
//
// HTTP and HTTPS only, synchronous only: INTERNET_FLAG_ASYNC is not
// offered.  A transfer runs inside the call that needs it
// (HttpSendRequest sends the request and waits for the answer's headers,
// InternetReadFile waits for body bytes).  Closing a handle from another
// thread ends a call pending on it, or on a handle below it, at once with
// ERROR_INTERNET_OPERATION_CANCELLED.  Redirects are followed unless
// INTERNET_FLAG_NO_AUTO_REDIRECT is given.  HTTPS verifies the server's
// certificate chain, validity and host name; the trusted roots are the
// system's, or the bundle file named by SSL_CERT_FILE when that is set.
// INTERNET_FLAG_IGNORE_CERT_CN_INVALID leaves the host name unchecked;
// INTERNET_FLAG_IGNORE_CERT_DATE_INVALID is accepted but the validity is
// checked all the same.  Connection retries and back-off are kept as
// options only: each request connects once.
#pragma once
#include <windows.h>

typedef LPVOID HINTERNET;
typedef HINTERNET* LPHINTERNET;
typedef WORD INTERNET_PORT;
typedef INTERNET_PORT* LPINTERNET_PORT;

#define INTERNET_INVALID_PORT_NUMBER 0
#define INTERNET_DEFAULT_FTP_PORT 21
#define INTERNET_DEFAULT_GOPHER_PORT 70
#define INTERNET_DEFAULT_HTTP_PORT 80
#define INTERNET_DEFAULT_HTTPS_PORT 443

#define INTERNET_MAX_HOST_NAME_LENGTH 256
#define INTERNET_MAX_USER_NAME_LENGTH 128
#define INTERNET_MAX_PASSWORD_LENGTH 128
#define INTERNET_MAX_PORT_NUMBER_LENGTH 5
#define INTERNET_MAX_PATH_LENGTH 2048
#define INTERNET_MAX_SCHEME_LENGTH 32
#define INTERNET_MAX_URL_LENGTH (INTERNET_MAX_SCHEME_LENGTH + sizeof("://") + INTERNET_MAX_PATH_LENGTH)

// InternetOpen access types.
#define INTERNET_OPEN_TYPE_PRECONFIG 0
#define INTERNET_OPEN_TYPE_DIRECT 1
#define INTERNET_OPEN_TYPE_PROXY 3
#define INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY 4

// InternetConnect services.
#define INTERNET_SERVICE_FTP 1
#define INTERNET_SERVICE_GOPHER 2
#define INTERNET_SERVICE_HTTP 3

// Flags of InternetOpen, InternetConnect and HttpOpenRequest.
#define INTERNET_FLAG_RELOAD 0x80000000
#define INTERNET_FLAG_RAW_DATA 0x40000000
#define INTERNET_FLAG_EXISTING_CONNECT 0x20000000
#define INTERNET_FLAG_ASYNC 0x10000000
#define INTERNET_FLAG_PASSIVE 0x08000000
#define INTERNET_FLAG_NO_CACHE_WRITE 0x04000000
#define INTERNET_FLAG_DONT_CACHE INTERNET_FLAG_NO_CACHE_WRITE
#define INTERNET_FLAG_MAKE_PERSISTENT 0x02000000
#define INTERNET_FLAG_FROM_CACHE 0x01000000
#define INTERNET_FLAG_OFFLINE INTERNET_FLAG_FROM_CACHE
#define INTERNET_FLAG_SECURE 0x00800000
#define INTERNET_FLAG_KEEP_CONNECTION 0x00400000
#define INTERNET_FLAG_NO_AUTO_REDIRECT 0x00200000
#define INTERNET_FLAG_READ_PREFETCH 0x00100000
#define INTERNET_FLAG_NO_COOKIES 0x00080000
#define INTERNET_FLAG_NO_AUTH 0x00040000
#define INTERNET_FLAG_CACHE_IF_NET_FAIL 0x00010000
#define INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTP 0x00008000
#define INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS 0x00004000
#define INTERNET_FLAG_IGNORE_CERT_DATE_INVALID 0x00002000
#define INTERNET_FLAG_IGNORE_CERT_CN_INVALID 0x00001000
#define INTERNET_FLAG_RESYNCHRONIZE 0x00000800
#define INTERNET_FLAG_HYPERLINK 0x00000400
#define INTERNET_FLAG_NO_UI 0x00000200
#define INTERNET_FLAG_PRAGMA_NOCACHE 0x00000100
#define INTERNET_FLAG_CACHE_ASYNC 0x00000080
#define INTERNET_FLAG_FORMS_SUBMIT 0x00000040
#define INTERNET_FLAG_NEED_FILE 0x00000010
#define INTERNET_FLAG_TRANSFER_ASCII 0x00000001
#define INTERNET_FLAG_TRANSFER_BINARY 0x00000002

// Options of InternetSetOption and InternetQueryOption.  Time-outs are
// DWORD milliseconds; 0 and 0xFFFFFFFF mean no limit.
#define INTERNET_OPTION_CALLBACK 1
#define INTERNET_OPTION_CONNECT_TIMEOUT 2
#define INTERNET_OPTION_CONNECT_RETRIES 3
#define INTERNET_OPTION_CONNECT_BACKOFF 4
#define INTERNET_OPTION_SEND_TIMEOUT 5
#define INTERNET_OPTION_CONTROL_SEND_TIMEOUT INTERNET_OPTION_SEND_TIMEOUT
#define INTERNET_OPTION_RECEIVE_TIMEOUT 6
#define INTERNET_OPTION_CONTROL_RECEIVE_TIMEOUT INTERNET_OPTION_RECEIVE_TIMEOUT
#define INTERNET_OPTION_DATA_SEND_TIMEOUT 7
#define INTERNET_OPTION_DATA_RECEIVE_TIMEOUT 8
#define INTERNET_OPTION_HANDLE_TYPE 9
#define INTERNET_OPTION_READ_BUFFER_SIZE 12
#define INTERNET_OPTION_WRITE_BUFFER_SIZE 13
#define INTERNET_OPTION_USERNAME 28
#define INTERNET_OPTION_PASSWORD 29
#define INTERNET_OPTION_URL 34
#define INTERNET_OPTION_USER_AGENT 41
#define INTERNET_OPTION_CONTEXT_VALUE 45

// INTERNET_OPTION_HANDLE_TYPE answers.
#define INTERNET_HANDLE_TYPE_INTERNET 1
#define INTERNET_HANDLE_TYPE_CONNECT_FTP 2
#define INTERNET_HANDLE_TYPE_CONNECT_GOPHER 3
#define INTERNET_HANDLE_TYPE_CONNECT_HTTP 4
#define INTERNET_HANDLE_TYPE_HTTP_REQUEST 13

// HttpQueryInfo levels and modifiers.
#define HTTP_QUERY_MIME_VERSION 0
#define HTTP_QUERY_CONTENT_TYPE 1
#define HTTP_QUERY_CONTENT_TRANSFER_ENCODING 2
#define HTTP_QUERY_CONTENT_ID 3
#define HTTP_QUERY_CONTENT_DESCRIPTION 4
#define HTTP_QUERY_CONTENT_LENGTH 5
#define HTTP_QUERY_CONTENT_LANGUAGE 6
#define HTTP_QUERY_ALLOW 7
#define HTTP_QUERY_PUBLIC 8
#define HTTP_QUERY_DATE 9
#define HTTP_QUERY_EXPIRES 10
#define HTTP_QUERY_LAST_MODIFIED 11
#define HTTP_QUERY_MESSAGE_ID 12
#define HTTP_QUERY_URI 13
#define HTTP_QUERY_DERIVED_FROM 14
#define HTTP_QUERY_COST 15
#define HTTP_QUERY_LINK 16
#define HTTP_QUERY_PRAGMA 17
#define HTTP_QUERY_VERSION 18
#define HTTP_QUERY_STATUS_CODE 19
#define HTTP_QUERY_STATUS_TEXT 20
#define HTTP_QUERY_RAW_HEADERS 21
#define HTTP_QUERY_RAW_HEADERS_CRLF 22
#define HTTP_QUERY_CONNECTION 23
#define HTTP_QUERY_ACCEPT 24
#define HTTP_QUERY_ACCEPT_CHARSET 25
#define HTTP_QUERY_ACCEPT_ENCODING 26
#define HTTP_QUERY_ACCEPT_LANGUAGE 27
#define HTTP_QUERY_AUTHORIZATION 28
#define HTTP_QUERY_CONTENT_ENCODING 29
#define HTTP_QUERY_FORWARDED 30
#define HTTP_QUERY_FROM 31
#define HTTP_QUERY_IF_MODIFIED_SINCE 32
#define HTTP_QUERY_LOCATION 33
#define HTTP_QUERY_ORIG_URI 34
#define HTTP_QUERY_REFERER 35
#define HTTP_QUERY_RETRY_AFTER 36
#define HTTP_QUERY_SERVER 37
#define HTTP_QUERY_TITLE 38
#define HTTP_QUERY_USER_AGENT 39
#define HTTP_QUERY_WWW_AUTHENTICATE 40
#define HTTP_QUERY_PROXY_AUTHENTICATE 41
#define HTTP_QUERY_ACCEPT_RANGES 42
#define HTTP_QUERY_SET_COOKIE 43
#define HTTP_QUERY_COOKIE 44
#define HTTP_QUERY_REQUEST_METHOD 45
#define HTTP_QUERY_CUSTOM 65535
#define HTTP_QUERY_HEADER_MASK 0x0000FFFF
#define HTTP_QUERY_MODIFIER_FLAGS_MASK 0xF8000000
#define HTTP_QUERY_FLAG_REQUEST_HEADERS 0x80000000
#define HTTP_QUERY_FLAG_SYSTEMTIME 0x40000000
#define HTTP_QUERY_FLAG_NUMBER 0x20000000
#define HTTP_QUERY_FLAG_COALESCE 0x10000000
#define HTTP_QUERY_FLAG_NUMBER64 0x08000000

// HttpAddRequestHeaders modifiers.
#define HTTP_ADDREQ_INDEX_MASK 0x0000FFFF
#define HTTP_ADDREQ_FLAGS_MASK 0xFFFF0000
#define HTTP_ADDREQ_FLAG_ADD_IF_NEW 0x10000000
#define HTTP_ADDREQ_FLAG_ADD 0x20000000
#define HTTP_ADDREQ_FLAG_COALESCE_WITH_COMMA 0x40000000
#define HTTP_ADDREQ_FLAG_COALESCE_WITH_SEMICOLON 0x01000000
#define HTTP_ADDREQ_FLAG_COALESCE HTTP_ADDREQ_FLAG_COALESCE_WITH_COMMA
#define HTTP_ADDREQ_FLAG_REPLACE 0x80000000

#define HTTP_VERSIONA "HTTP/1.1"
#define HTTP_VERSION HTTP_VERSIONA

// HTTP status codes.
#define HTTP_STATUS_OK 200
#define HTTP_STATUS_CREATED 201
#define HTTP_STATUS_NO_CONTENT 204
#define HTTP_STATUS_PARTIAL_CONTENT 206
#define HTTP_STATUS_MOVED 301
#define HTTP_STATUS_REDIRECT 302
#define HTTP_STATUS_NOT_MODIFIED 304
#define HTTP_STATUS_BAD_REQUEST 400
#define HTTP_STATUS_DENIED 401
#define HTTP_STATUS_FORBIDDEN 403
#define HTTP_STATUS_NOT_FOUND 404
#define HTTP_STATUS_SERVER_ERROR 500
#define HTTP_STATUS_NOT_SUPPORTED 501
#define HTTP_STATUS_SERVICE_UNAVAIL 503

// URL schemes.
typedef enum {
    INTERNET_SCHEME_PARTIAL = -2,
    INTERNET_SCHEME_UNKNOWN = -1,
    INTERNET_SCHEME_DEFAULT = 0,
    INTERNET_SCHEME_FTP,
    INTERNET_SCHEME_GOPHER,
    INTERNET_SCHEME_HTTP,
    INTERNET_SCHEME_HTTPS,
    INTERNET_SCHEME_FILE,
    INTERNET_SCHEME_NEWS,
    INTERNET_SCHEME_MAILTO,
    INTERNET_SCHEME_SOCKS,
    INTERNET_SCHEME_JAVASCRIPT,
    INTERNET_SCHEME_VBSCRIPT,
    INTERNET_SCHEME_RES,
    INTERNET_SCHEME_FIRST = INTERNET_SCHEME_FTP,
    INTERNET_SCHEME_LAST = INTERNET_SCHEME_RES
} INTERNET_SCHEME, *LPINTERNET_SCHEME;

// A URL's parts for InternetCrackUrl.  For each text part: a buffer with its
// size in characters receives a copy; a null pointer with a nonzero length
// receives a pointer into the URL and the part's length; a zero length
// leaves the part out.
typedef struct {
    DWORD dwStructSize;
    LPSTR lpszScheme;
    DWORD dwSchemeLength;
    INTERNET_SCHEME nScheme;
    LPSTR lpszHostName;
    DWORD dwHostNameLength;
    INTERNET_PORT nPort;
    LPSTR lpszUserName;
    DWORD dwUserNameLength;
    LPSTR lpszPassword;
    DWORD dwPasswordLength;
    LPSTR lpszUrlPath;
    DWORD dwUrlPathLength;
    LPSTR lpszExtraInfo;
    DWORD dwExtraInfoLength;
} URL_COMPONENTSA, *LPURL_COMPONENTSA;
typedef URL_COMPONENTSA URL_COMPONENTS;
typedef LPURL_COMPONENTSA LPURL_COMPONENTS;

// InternetCrackUrl flags: ICU_DECODE turns %XX escapes of the copied parts
// into their characters; ICU_ESCAPE does the same and needs buffers.
#define ICU_ESCAPE 0x80000000
#define ICU_DECODE 0x10000000

// Error codes of the internet module.
#define INTERNET_ERROR_BASE 12000
#define ERROR_INTERNET_OUT_OF_HANDLES 12001L
#define ERROR_INTERNET_TIMEOUT 12002L
#define ERROR_INTERNET_EXTENDED_ERROR 12003L
#define ERROR_INTERNET_INTERNAL_ERROR 12004L
#define ERROR_INTERNET_INVALID_URL 12005L
#define ERROR_INTERNET_UNRECOGNIZED_SCHEME 12006L
#define ERROR_INTERNET_NAME_NOT_RESOLVED 12007L
#define ERROR_INTERNET_PROTOCOL_NOT_FOUND 12008L
#define ERROR_INTERNET_INVALID_OPTION 12009L
#define ERROR_INTERNET_BAD_OPTION_LENGTH 12010L
#define ERROR_INTERNET_OPTION_NOT_SETTABLE 12011L
#define ERROR_INTERNET_SHUTDOWN 12012L
#define ERROR_INTERNET_INCORRECT_USER_NAME 12013L
#define ERROR_INTERNET_INCORRECT_PASSWORD 12014L
#define ERROR_INTERNET_LOGIN_FAILURE 12015L
#define ERROR_INTERNET_INVALID_OPERATION 12016L
#define ERROR_INTERNET_OPERATION_CANCELLED 12017L
#define ERROR_INTERNET_INCORRECT_HANDLE_TYPE 12018L
#define ERROR_INTERNET_INCORRECT_HANDLE_STATE 12019L
#define ERROR_INTERNET_NOT_PROXY_REQUEST 12020L
#define ERROR_INTERNET_REGISTRY_VALUE_NOT_FOUND 12021L
#define ERROR_INTERNET_BAD_REGISTRY_PARAMETER 12022L
#define ERROR_INTERNET_NO_DIRECT_ACCESS 12023L
#define ERROR_INTERNET_NO_CONTEXT 12024L
#define ERROR_INTERNET_NO_CALLBACK 12025L
#define ERROR_INTERNET_REQUEST_PENDING 12026L
#define ERROR_INTERNET_INCORRECT_FORMAT 12027L
#define ERROR_INTERNET_ITEM_NOT_FOUND 12028L
#define ERROR_INTERNET_CANNOT_CONNECT 12029L
#define ERROR_INTERNET_CONNECTION_ABORTED 12030L
#define ERROR_INTERNET_CONNECTION_RESET 12031L
#define ERROR_INTERNET_FORCE_RETRY 12032L
#define ERROR_INTERNET_INVALID_PROXY_REQUEST 12033L
#define ERROR_INTERNET_NEED_UI 12034L
#define ERROR_INTERNET_HANDLE_EXISTS 12036L
#define ERROR_INTERNET_SEC_CERT_DATE_INVALID 12037L
#define ERROR_INTERNET_SEC_CERT_CN_INVALID 12038L
#define ERROR_INTERNET_HTTP_TO_HTTPS_ON_REDIR 12039L
#define ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR 12040L
#define ERROR_INTERNET_MIXED_SECURITY 12041L
#define ERROR_INTERNET_CHG_POST_IS_NON_SECURE 12042L
#define ERROR_INTERNET_POST_IS_NON_SECURE 12043L
#define ERROR_INTERNET_CLIENT_AUTH_CERT_NEEDED 12044L
#define ERROR_INTERNET_INVALID_CA 12045L
#define ERROR_INTERNET_CLIENT_AUTH_NOT_SETUP 12046L
#define ERROR_INTERNET_ASYNC_THREAD_FAILED 12047L
#define ERROR_INTERNET_REDIRECT_SCHEME_CHANGE 12048L
#define ERROR_INTERNET_SEC_CERT_ERRORS 12055L
#define ERROR_INTERNET_SEC_CERT_NO_REV 12056L
#define ERROR_INTERNET_SEC_CERT_REV_FAILED 12057L
#define ERROR_HTTP_HEADER_NOT_FOUND 12150L
#define ERROR_HTTP_DOWNLEVEL_SERVER 12151L
#define ERROR_HTTP_INVALID_SERVER_RESPONSE 12152L
#define ERROR_HTTP_INVALID_HEADER 12153L
#define ERROR_HTTP_INVALID_QUERY_REQUEST 12154L
#define ERROR_HTTP_HEADER_ALREADY_EXISTS 12155L
#define ERROR_HTTP_REDIRECT_FAILED 12156L
#define ERROR_INTERNET_SECURITY_CHANNEL_ERROR 12157L
#define ERROR_HTTP_NOT_REDIRECTED 12160L
#define ERROR_INTERNET_DISCONNECTED 12163L
#define ERROR_INTERNET_SERVER_UNREACHABLE 12164L
#define ERROR_INTERNET_SEC_INVALID_CERT 12169L
#define ERROR_INTERNET_SEC_CERT_REVOKED 12170L
#define INTERNET_ERROR_LAST ERROR_INTERNET_SEC_CERT_REVOKED

// The buffers of HttpSendRequestEx.
typedef struct _INTERNET_BUFFERSA {
    DWORD dwStructSize;
    struct _INTERNET_BUFFERSA* Next;
    LPCSTR lpcszHeader;
    DWORD dwHeadersLength;
    DWORD dwHeadersTotal;
    LPVOID lpvBuffer;
    DWORD dwBufferLength;
    DWORD dwBufferTotal;
    DWORD dwOffsetLow;
    DWORD dwOffsetHigh;
} INTERNET_BUFFERSA, *LPINTERNET_BUFFERSA;
typedef INTERNET_BUFFERSA INTERNET_BUFFERS;
typedef LPINTERNET_BUFFERSA LPINTERNET_BUFFERS;

// The status callback: called on the thread of the call under way, for
// handles whose context value is not 0.  The statuses given here:
// INTERNET_STATUS_CONNECTING_TO_SERVER as a request starts,
// INTERNET_STATUS_CONNECTED_TO_SERVER once the server is reached (the
// information is the server's address as text), INTERNET_STATUS_REDIRECT
// (the new URL), INTERNET_STATUS_RESPONSE_RECEIVED when the answer's headers
// are in, and INTERNET_STATUS_HANDLE_CLOSING (the handle) as a handle
// closes.  Handles opened below a handle start with its callback.
typedef void(CALLBACK* INTERNET_STATUS_CALLBACK)(HINTERNET hInternet, DWORD_PTR dwContext, DWORD dwInternetStatus,
                                                 LPVOID lpvStatusInformation, DWORD dwStatusInformationLength);
typedef INTERNET_STATUS_CALLBACK* LPINTERNET_STATUS_CALLBACK;
#define INTERNET_INVALID_STATUS_CALLBACK ((INTERNET_STATUS_CALLBACK)(-1L))
#define INTERNET_STATUS_RESOLVING_NAME 10
#define INTERNET_STATUS_NAME_RESOLVED 11
#define INTERNET_STATUS_CONNECTING_TO_SERVER 20
#define INTERNET_STATUS_CONNECTED_TO_SERVER 21
#define INTERNET_STATUS_SENDING_REQUEST 30
#define INTERNET_STATUS_REQUEST_SENT 31
#define INTERNET_STATUS_RECEIVING_RESPONSE 40
#define INTERNET_STATUS_RESPONSE_RECEIVED 41
#define INTERNET_STATUS_CLOSING_CONNECTION 50
#define INTERNET_STATUS_CONNECTION_CLOSED 51
#define INTERNET_STATUS_HANDLE_CREATED 60
#define INTERNET_STATUS_HANDLE_CLOSING 70
#define INTERNET_STATUS_REQUEST_COMPLETE 100
#define INTERNET_STATUS_REDIRECT 110

extern "C" {
// Sets the handle's status callback (NULL: none) and returns the one it
// had; INTERNET_INVALID_STATUS_CALLBACK for a handle that is not open.
PLATFORM_API INTERNET_STATUS_CALLBACK WINAPI InternetSetStatusCallbackA(HINTERNET hInternet,
                                                                        INTERNET_STATUS_CALLBACK lpfnInternetCallback);
// A session.  lpszAgent names the user agent of its requests (none when
// null or empty).  The proxy access type is accepted with a proxy name of
// the form "host:port" or "http=host:port" and a bypass list of host names
// ("<local>" for this machine); the preconfigured one takes the proxy of the
// environment (http_proxy, https_proxy, no_proxy).  Loopback addresses never
// go through a proxy.  INTERNET_FLAG_ASYNC fails with
// ERROR_INVALID_PARAMETER: only synchronous calls are offered.
PLATFORM_API HINTERNET WINAPI InternetOpenA(LPCSTR lpszAgent, DWORD dwAccessType, LPCSTR lpszProxy,
                                            LPCSTR lpszProxyBypass, DWORD dwFlags);
// A connection to one server.  Nothing is sent yet: the server is reached
// by the first request.  Only INTERNET_SERVICE_HTTP is offered
// (ERROR_INTERNET_INVALID_OPERATION otherwise); INTERNET_INVALID_PORT_NUMBER
// is the default port of the request's scheme.
PLATFORM_API HINTERNET WINAPI InternetConnectA(HINTERNET hInternet, LPCSTR lpszServerName, INTERNET_PORT nServerPort,
                                               LPCSTR lpszUserName, LPCSTR lpszPassword, DWORD dwService,
                                               DWORD dwFlags, DWORD_PTR dwContext);
// Closes a handle and, with it, the handles opened below it; a call pending
// on any of them ends with ERROR_INTERNET_OPERATION_CANCELLED.
PLATFORM_API BOOL WINAPI InternetCloseHandle(HINTERNET hInternet);
PLATFORM_API BOOL WINAPI InternetSetOptionA(HINTERNET hInternet, DWORD dwOption, LPVOID lpBuffer,
                                            DWORD dwBufferLength);
PLATFORM_API BOOL WINAPI InternetQueryOptionA(HINTERNET hInternet, DWORD dwOption, LPVOID lpBuffer,
                                              LPDWORD lpdwBufferLength);

// A request of a connection.  lpszVerb null is "GET"; lpszVersion null is
// HTTP/1.1; lplpszAcceptTypes is a null-terminated list or null.
PLATFORM_API HINTERNET WINAPI HttpOpenRequestA(HINTERNET hConnect, LPCSTR lpszVerb, LPCSTR lpszObjectName,
                                               LPCSTR lpszVersion, LPCSTR lpszReferrer, LPCSTR* lplpszAcceptTypes,
                                               DWORD dwFlags, DWORD_PTR dwContext);
// Headers are CR LF separated lines; dwHeadersLength (DWORD)-1 measures a
// null-terminated text.
PLATFORM_API BOOL WINAPI HttpAddRequestHeadersA(HINTERNET hRequest, LPCSTR lpszHeaders, DWORD dwHeadersLength,
                                                DWORD dwModifiers);
// Sends the request with the optional body and waits for the answer's
// headers (after any redirect).  Any HTTP status is a success here; the
// caller reads it with HttpQueryInfo.
PLATFORM_API BOOL WINAPI HttpSendRequestA(HINTERNET hRequest, LPCSTR lpszHeaders, DWORD dwHeadersLength,
                                          LPVOID lpOptional, DWORD dwOptionalLength);
// Starts a request whose body the caller writes with InternetWriteFile;
// HttpEndRequest sends it and waits for the answer's headers.
PLATFORM_API BOOL WINAPI HttpSendRequestExA(HINTERNET hRequest, LPINTERNET_BUFFERSA lpBuffersIn,
                                            LPINTERNET_BUFFERSA lpBuffersOut, DWORD dwFlags, DWORD_PTR dwContext);
PLATFORM_API BOOL WINAPI HttpEndRequestA(HINTERNET hRequest, LPINTERNET_BUFFERSA lpBuffersOut, DWORD dwFlags,
                                         DWORD_PTR dwContext);
PLATFORM_API BOOL WINAPI InternetWriteFile(HINTERNET hFile, LPCVOID lpBuffer, DWORD dwNumberOfBytesToWrite,
                                           LPDWORD lpdwNumberOfBytesWritten);
// Waits for body bytes: TRUE with *lpdwNumberOfBytesRead 0 at the end of
// the body.
PLATFORM_API BOOL WINAPI InternetReadFile(HINTERNET hFile, LPVOID lpBuffer, DWORD dwNumberOfBytesToRead,
                                          LPDWORD lpdwNumberOfBytesRead);
// Waits until body bytes are there (or the body has ended: 0) and tells how
// many can be read without waiting.
PLATFORM_API BOOL WINAPI InternetQueryDataAvailable(HINTERNET hFile, LPDWORD lpdwNumberOfBytesAvailable,
                                                    DWORD dwFlags, DWORD_PTR dwContext);
// The answer's (or with HTTP_QUERY_FLAG_REQUEST_HEADERS the request's)
// headers.  A text answer too long for the buffer fails with
// ERROR_INSUFFICIENT_BUFFER and *lpdwBufferLength the size needed in bytes
// with the terminating null; a successful one sets it to the length without
// it.  lpdwIndex, when given, picks the n-th of repeated headers and is
// advanced.
PLATFORM_API BOOL WINAPI HttpQueryInfoA(HINTERNET hRequest, DWORD dwInfoLevel, LPVOID lpBuffer,
                                        LPDWORD lpdwBufferLength, LPDWORD lpdwIndex);

PLATFORM_API BOOL WINAPI InternetCrackUrlA(LPCSTR lpszUrl, DWORD dwUrlLength, DWORD dwFlags,
                                           LPURL_COMPONENTSA lpUrlComponents);
}

#define InternetOpen InternetOpenA
#define InternetSetStatusCallback InternetSetStatusCallbackA
#define InternetConnect InternetConnectA
#define InternetSetOption InternetSetOptionA
#define InternetQueryOption InternetQueryOptionA
#define HttpOpenRequest HttpOpenRequestA
#define HttpAddRequestHeaders HttpAddRequestHeadersA
#define HttpSendRequest HttpSendRequestA
#define HttpSendRequestEx HttpSendRequestExA
#define HttpEndRequest HttpEndRequestA
#define HttpQueryInfo HttpQueryInfoA
#define InternetCrackUrl InternetCrackUrlA
