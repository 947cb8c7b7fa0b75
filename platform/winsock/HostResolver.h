// The system resolver's IPv4 side, in terms free of the Windows Sockets
// structures (internal to the sockets library).  Addresses are in network
// byte order.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform::winsock {

enum class Lookup { kFound, kNotFound, kTryAgain, kFailed };

struct HostAddresses {
    std::string canonicalName;  // UTF-8
    std::vector<uint32_t> addresses;
};

// Looks a host name (UTF-8) up for its IPv4 addresses.
Lookup ResolveHost(const std::string& name, HostAddresses& out);
// A dotted address in the forms inet_addr accepts; false when it is none.
bool ParseDotted(const char* text, uint32_t& address);
// "a.b.c.d".
std::string FormatDotted(uint32_t address);

}  // namespace platform::winsock
