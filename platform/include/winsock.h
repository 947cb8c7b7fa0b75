// Windows Sockets 1.1 name resolution: start-up and clean-up, dotted IPv4
// addresses (inet_addr, inet_ntoa) and host lookup (gethostbyname), over the
// system resolver.  IPv4 only, as in Windows Sockets 1.1.
//
// The functions have C++ linkage here, so that they never take the place of
// the C library's functions of the same names, whose structures differ.  A
// source that includes this header must not also include the system's socket
// headers.
#pragma once
#include <windows.h>

#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128

typedef struct WSAData {
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[WSADESCRIPTION_LEN + 1];
    char szSystemStatus[WSASYS_STATUS_LEN + 1];
    unsigned short iMaxSockets;
    unsigned short iMaxUdpDg;
    char* lpVendorInfo;
} WSADATA, *LPWSADATA;

typedef struct in_addr {
    union {
        struct {
            UCHAR s_b1, s_b2, s_b3, s_b4;
        } S_un_b;
        struct {
            USHORT s_w1, s_w2;
        } S_un_w;
        ULONG S_addr;
    } S_un;
} IN_ADDR, *PIN_ADDR, *LPIN_ADDR;
#define s_addr S_un.S_addr

struct hostent {
    char* h_name;
    char** h_aliases;
    short h_addrtype;
    short h_length;
    char** h_addr_list;
};
#define h_addr h_addr_list[0]
typedef struct hostent HOSTENT, *PHOSTENT, *LPHOSTENT;

#define AF_INET 2
#define INADDR_ANY ((ULONG)0x00000000)
#define INADDR_LOOPBACK 0x7f000001
#define INADDR_NONE 0xffffffff

#define WSABASEERR 10000
#define WSAEFAULT (WSABASEERR + 14)
#define WSAEINVAL (WSABASEERR + 22)
#define WSAEPROCLIM (WSABASEERR + 67)
#define WSASYSNOTREADY (WSABASEERR + 91)
#define WSAVERNOTSUPPORTED (WSABASEERR + 92)
#define WSANOTINITIALISED (WSABASEERR + 93)
#define WSAHOST_NOT_FOUND (WSABASEERR + 1001)
#define WSATRY_AGAIN (WSABASEERR + 1002)
#define WSANO_RECOVERY (WSABASEERR + 1003)
#define WSANO_DATA (WSABASEERR + 1004)
#define SOCKET_ERROR (-1)

// Versions 1.0 to 2.2 are accepted; the version agreed is the lower of the
// one asked for and 2.2.  Every successful start-up needs its clean-up.
PLATFORM_API int WINAPI WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData);
PLATFORM_API int WINAPI WSACleanup(void);
PLATFORM_API int WINAPI WSAGetLastError(void);
PLATFORM_API void WINAPI WSASetLastError(int iError);

// The address in network byte order; INADDR_NONE for a text that is not a
// dotted address (forms a.b.c.d, a.b.c, a.b and a, each part decimal, octal
// with a leading 0 or hexadecimal with 0x).
PLATFORM_API ULONG WINAPI inet_addr(const char* cp);
// The dotted form in a buffer of the calling thread, valid until its next call.
PLATFORM_API char* WINAPI inet_ntoa(struct in_addr in);
// The host's IPv4 addresses in a structure of the calling thread, valid until
// its next call; NULL with the error in WSAGetLastError when the name does
// not resolve or Windows Sockets was not started.
PLATFORM_API struct hostent* WINAPI gethostbyname(const char* name);
