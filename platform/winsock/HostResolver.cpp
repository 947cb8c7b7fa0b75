// Name resolution over getaddrinfo, IPv4 only.
#include "HostResolver.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace platform::winsock {

// Leaves out untouched when getaddrinfo fails. kNotFound can also follow a successful call that
// gave no usable IPv4 address, and then canonicalName is already set.
Lookup ResolveHost(const std::string& name, HostAddresses& out) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Without a socket type getaddrinfo would list the same address once per type.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* list = nullptr;
    int rc = getaddrinfo(name.c_str(), nullptr, &hints, &list);
    if (rc != 0) {
        switch (rc) {
        case EAI_AGAIN: return Lookup::kTryAgain;
        case EAI_NONAME:
#ifdef EAI_NODATA
        case EAI_NODATA:
#endif
        case EAI_FAMILY:
#ifdef EAI_ADDRFAMILY
        case EAI_ADDRFAMILY:
#endif
            return Lookup::kNotFound;
        default: return Lookup::kFailed;
        }
    }
    out = {};
    // getaddrinfo puts the canonical name on the first entry alone; the name asked for stands in
    // when there is none.
    out.canonicalName = list->ai_canonname ? list->ai_canonname : name;
    for (addrinfo* a = list; a; a = a->ai_next) {
        if (a->ai_family != AF_INET || !a->ai_addr) continue;
        uint32_t address = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
        bool seen = false;
        for (uint32_t known : out.addresses) seen = seen || known == address;
        if (!seen) out.addresses.push_back(address);
    }
    freeaddrinfo(list);
    return out.addresses.empty() ? Lookup::kNotFound : Lookup::kFound;
}

bool ParseDotted(const char* text, uint32_t& address) {
    if (!text || !*text) return false;
    in_addr parsed{};
    // inet_aton also takes short, octal and hexadecimal forms: 10.258 gives the bytes 10, 0, 1, 2.
    if (inet_aton(text, &parsed) == 0) return false;
    address = parsed.s_addr;
    return true;
}

std::string FormatDotted(uint32_t address) {
    // Reading the bytes in memory order prints a network-order address correctly on either
    // endianness.
    const auto* b = reinterpret_cast<const unsigned char*>(&address);
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return text;
}

}  // namespace platform::winsock
