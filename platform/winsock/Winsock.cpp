// Windows Sockets start-up, errors, dotted addresses and host lookup.
#include <winsock.h>

#include "HostResolver.h"

#include <platform/text.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Successful start-ups not yet matched by a WSACleanup, counted across all threads; gethostbyname
// refuses to work while it is zero.
std::atomic<int> g_startups{0};
thread_local int t_lastError = 0;

// The structure gethostbyname hands out, with the storage it points into.
struct ThreadHostEntry {
    hostent entry{};
    std::string name;
    std::vector<ULONG> addresses;
    std::vector<char*> addressPointers;
    char* noAliases[1] = {nullptr};
};

// One result per thread: a successful gethostbyname overwrites what the previous one on that
// thread returned, so callers must copy what they keep.
thread_local ThreadHostEntry t_host;
thread_local char t_dotted[16];

}  // namespace

int WINAPI WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData) {
    const BYTE major = LOBYTE(wVersionRequested);
    const BYTE minor = HIBYTE(wVersionRequested);
    // Failures here are handed back as the return value; the thread's last error stays as it was.
    if (major < 1) return WSAVERNOTSUPPORTED;
    if (!lpWSAData) return WSAEFAULT;
    // A request above 2.2 is lowered to 2.2, so 3.0 gets 2.2, while 1.1 is agreed as asked.
    const WORD agreed = (major > 2 || (major == 2 && minor > 2)) ? MAKEWORD(2, 2) : wVersionRequested;
    std::memset(lpWSAData, 0, sizeof *lpWSAData);
    lpWSAData->wVersion = agreed;
    lpWSAData->wHighVersion = MAKEWORD(2, 2);
    std::strcpy(lpWSAData->szDescription, "WinSock 2.0");
    std::strcpy(lpWSAData->szSystemStatus, "Running");
    // Version 2 callers find zero in both fields, from the memset above.
    if (major < 2) {
        lpWSAData->iMaxSockets = 32767;
        lpWSAData->iMaxUdpDg = 65467;
    }
    ++g_startups;
    return 0;
}

int WINAPI WSACleanup(void) {
    int count = g_startups.load();
    // A failed exchange reloads count, so the total cannot drop below zero: if two threads race at
    // 1, one stores 0 and the other then sees 0 and reports an error.
    while (count > 0 && !g_startups.compare_exchange_weak(count, count - 1)) {
    }
    if (count <= 0) {
        t_lastError = WSANOTINITIALISED;
        return SOCKET_ERROR;
    }
    return 0;
}

int WINAPI WSAGetLastError(void) { return t_lastError; }

void WINAPI WSASetLastError(int iError) { t_lastError = iError; }

ULONG WINAPI inet_addr(const char* cp) {
    uint32_t address = 0;
    return platform::winsock::ParseDotted(cp, address) ? address : INADDR_NONE;
}

char* WINAPI inet_ntoa(struct in_addr in) {
    std::string text = platform::winsock::FormatDotted(in.S_un.S_addr);
    // At most 15 characters and the terminator, which just fit t_dotted; the next call on this
    // thread overwrites them.
    std::memcpy(t_dotted, text.c_str(), text.size() + 1);
    return t_dotted;
}

struct hostent* WINAPI gethostbyname(const char* name) {
    if (g_startups.load() <= 0) {
        t_lastError = WSANOTINITIALISED;
        return nullptr;
    }
    if (!name) {
        t_lastError = WSAEFAULT;
        return nullptr;
    }
    platform::winsock::HostAddresses found;
    switch (platform::winsock::ResolveHost(platform::AnsiToUtf8(name), found)) {
    case platform::winsock::Lookup::kFound: break;
    case platform::winsock::Lookup::kNotFound: t_lastError = WSAHOST_NOT_FOUND; return nullptr;
    case platform::winsock::Lookup::kTryAgain: t_lastError = WSATRY_AGAIN; return nullptr;
    case platform::winsock::Lookup::kFailed: t_lastError = WSANO_RECOVERY; return nullptr;
    }
    ThreadHostEntry& host = t_host;
    host.name = platform::Utf8ToAnsi(found.canonicalName);
    host.addresses.assign(found.addresses.begin(), found.addresses.end());
    host.addressPointers.clear();
    // The pointers are taken once the vector has its final size, since growth would move the
    // addresses; the null after them ends the list.
    for (ULONG& address : host.addresses) host.addressPointers.push_back(reinterpret_cast<char*>(&address));
    host.addressPointers.push_back(nullptr);
    host.entry.h_name = host.name.data();
    host.entry.h_aliases = host.noAliases;
    host.entry.h_addrtype = AF_INET;
    host.entry.h_length = 4;
    host.entry.h_addr_list = host.addressPointers.data();
    t_lastError = 0;
    return &host.entry;
}
