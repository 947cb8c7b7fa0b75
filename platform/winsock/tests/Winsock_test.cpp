/*
 * Checks the socket layer's dotted address conversions and the start-up count that gates host
 * lookup, using the machine's own resolver. The second test needs a count of zero on entry and
 * brings it back to zero, so a test that leaves a start-up open would break it.
 */
#include <winsock.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Winsock, DottedAddresses) {
    struct Case {
        const char* text;
        ULONG address;  // in network byte order, as the bytes read
    } cases[] = {
        {"127.0.0.1", 0x0100007F},
        {"10.1.2.3", 0x0302010A},
        {"10.258", 0x0201000A},       // a.b: b fills the last three bytes
        {"0x7f.1", 0x0100007F},       // hexadecimal parts
        {"010.0.0.1", 0x01000008},    // octal parts
        {"256.0.0.1", INADDR_NONE},
        {"1.2.3.4.5", INADDR_NONE},
        {"example.com", INADDR_NONE},
        {"", INADDR_NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(inet_addr(c.text), c.address) << c.text;
    EXPECT_EQ(inet_addr(nullptr), INADDR_NONE);

    in_addr a{};
    a.s_addr = inet_addr("192.168.10.200");
    EXPECT_STREQ(inet_ntoa(a), "192.168.10.200");
    EXPECT_EQ(a.S_un.S_un_b.s_b1, 192);
}

TEST(Winsock, NamesResolveOnlyAfterStartUp) {
    EXPECT_EQ(gethostbyname("localhost"), nullptr);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
    EXPECT_EQ(WSACleanup(), SOCKET_ERROR);

    WSADATA data;
    // A refused version must not count as a start-up, or the single WSACleanup below would not
    // bring the count to zero.
    EXPECT_EQ(WSAStartup(MAKEWORD(0, 9), &data), WSAVERNOTSUPPORTED);
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
    EXPECT_EQ(data.wVersion, MAKEWORD(1, 1));
    EXPECT_EQ(data.wHighVersion, MAKEWORD(2, 2));

    hostent* host = gethostbyname("localhost");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->h_addrtype, AF_INET);
    EXPECT_EQ(host->h_length, 4);
    ASSERT_NE(host->h_addr_list[0], nullptr);
    in_addr first{};
    std::memcpy(&first.s_addr, host->h_addr, 4);
    EXPECT_STREQ(inet_ntoa(first), "127.0.0.1");

    // A numeric name goes through the same lookup, and its result replaces this thread's localhost
    // entry.
    host = gethostbyname("127.0.0.2");
    ASSERT_NE(host, nullptr);
    std::memcpy(&first.s_addr, host->h_addr_list[0], 4);
    EXPECT_STREQ(inet_ntoa(first), "127.0.0.2");

    // The .invalid domain is reserved, so no real host can have this name.
    EXPECT_EQ(gethostbyname("no-such-host.invalid"), nullptr);
    EXPECT_EQ(WSAGetLastError(), WSAHOST_NOT_FOUND);
    EXPECT_EQ(gethostbyname(nullptr), nullptr);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    EXPECT_EQ(WSACleanup(), 0);
    EXPECT_EQ(gethostbyname("localhost"), nullptr);
}

}  // namespace
