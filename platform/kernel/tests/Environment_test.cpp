// The environment, the command line, the version and the system's identity.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace {

// Checks the Win32 calls for environment variables, the command line, the version and the system's
// identity, mostly against what POSIX reports for the same process. The fixture plants variables
// in UTF-8 with setenv; its tests read them back through the Windows calls in Windows-1252 or
// UTF-16, and use getenv to check the opposite direction. The tests after it need no fixture and
// take expected values from /proc, sysconf, gethostname and the password database, or from fixed
// Windows 7 numbers. Where an error code matters it is read right after the failing call, since
// later calls may overwrite it.
class EnvironmentTest : public ::testing::Test {
protected:
    // K2B_MISSING and K2B_NEW are removed first, so that values inherited from the shell cannot
    // upset the "not found" and "create" cases.
    void SetUp() override {
        setenv("K2B_ALPHA", "alpha", 1);
        setenv("K2B_UTF8", "caf\xC3\xA9", 1);
        unsetenv("K2B_MISSING");
        unsetenv("K2B_NEW");
    }
    // The environment belongs to the whole process and would otherwise leak into later tests.
    // K2B_EMPTY and K2B_NEW are set inside tests, but are cleared here too.
    void TearDown() override {
        for (const char* n : {"K2B_ALPHA", "K2B_UTF8", "K2B_NEW", "K2B_EMPTY"}) unsetenv(n);
    }
};

TEST_F(EnvironmentTest, GetConvertsTo1252AndIgnoresCase) {
    char buf[32];
    // The stored UTF-8 text is 5 bytes, but C3 A9 becomes the single byte E9, so the count is 4.
    // The terminator is not counted.
    EXPECT_EQ(GetEnvironmentVariableA("K2B_UTF8", buf, sizeof buf), 4u);
    EXPECT_STREQ(buf, "caf\xE9");
    EXPECT_EQ(GetEnvironmentVariableA("k2b_alpha", buf, sizeof buf), 5u);
    EXPECT_STREQ(buf, "alpha");
    WCHAR wide[32];
    // The size is given in characters, not bytes: 32, where sizeof would claim twice the room.
    EXPECT_EQ(GetEnvironmentVariableW(u"K2B_UTF8", wide, 32), 4u);
    EXPECT_EQ(std::u16string(wide), u"caf\u00E9");
}

TEST_F(EnvironmentTest, GetBufferRules) {
    char buf[8];
    // Too small (or no buffer): the size needed, terminator included.
    EXPECT_EQ(GetEnvironmentVariableA("K2B_ALPHA", nullptr, 0), 6u);
    // "alpha" needs 5 characters plus the terminator. A size of 5 is one short and returns the 6
    // needed; a size of 6 fits and returns the length 5.
    EXPECT_EQ(GetEnvironmentVariableA("K2B_ALPHA", buf, 5), 6u);
    EXPECT_EQ(GetEnvironmentVariableA("K2B_ALPHA", buf, 6), 5u);
    SetLastError(0);
    EXPECT_EQ(GetEnvironmentVariableA("K2B_MISSING", buf, sizeof buf), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
    setenv("K2B_EMPTY", "", 1);
    // A stale error is planted on purpose. Both a missing and an empty variable return 0, so the
    // call must reset the last error for a caller to tell them apart.
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    EXPECT_EQ(GetEnvironmentVariableA("K2B_EMPTY", buf, sizeof buf), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
}

TEST_F(EnvironmentTest, SetReplacesCreatesAndDeletes) {
    EXPECT_TRUE(SetEnvironmentVariableA("K2B_NEW", "\xE9t\xE9"));
    EXPECT_STREQ(std::getenv("K2B_NEW"), "\xC3\xA9t\xC3\xA9");
    EXPECT_TRUE(SetEnvironmentVariableA("k2b_new", "second"));  // the existing variable, whatever the case
    EXPECT_STREQ(std::getenv("K2B_NEW"), "second");
    // getenv respects case, so null here proves that no second variable appeared under the
    // lower-case name.
    EXPECT_EQ(std::getenv("k2b_new"), nullptr);
    EXPECT_TRUE(SetEnvironmentVariableA("K2B_NEW", nullptr));
    EXPECT_EQ(std::getenv("K2B_NEW"), nullptr);
    // '=' separates name from value in an environment entry, so a name cannot contain it.
    EXPECT_FALSE(SetEnvironmentVariableA("BAD=NAME", "x"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(EnvironmentTest, ExpandEnvironmentStrings) {
    struct Row {
        const char* in;
        const char* out;
    } const rows[] = {
        {"%K2B_ALPHA%", "alpha"},          {"x%K2B_ALPHA%y", "xalphay"},  {"%k2b_alpha%", "alpha"},
        {"%K2B_MISSING%", "%K2B_MISSING%"}, {"100%", "100%"},             {"%%", "%%"},
        {"%K2B_ALPHA%%K2B_UTF8%", "alphacaf\xE9"},                        {"", ""},
    };
    for (const Row& r : rows) {
        char buf[64];
        // The result counts the terminator, unlike GetEnvironmentVariable: "xalphay" gives 8 and
        // the empty string gives 1. Unknown names and unpaired percent signs pass through
        // unchanged.
        EXPECT_EQ(ExpandEnvironmentStringsA(r.in, buf, sizeof buf), std::strlen(r.out) + 1) << r.in;
        EXPECT_STREQ(buf, r.out);
    }
    char small[4] = "zzz";
    EXPECT_EQ(ExpandEnvironmentStringsA("%K2B_ALPHA%", small, sizeof small), 6u);  // the size needed
    EXPECT_EQ(ExpandEnvironmentStringsA("%K2B_ALPHA%", nullptr, 0), 6u);
    WCHAR wide[32];
    EXPECT_EQ(ExpandEnvironmentStringsW(u"<%K2B_UTF8%>", wide, 32), 7u);
    EXPECT_EQ(std::u16string(wide), u"<caf\u00E9>");
}

TEST_F(EnvironmentTest, EnvironmentBlock) {
    LPSTR block = GetEnvironmentStringsA();
    ASSERT_NE(block, nullptr);
    bool found = false;
    const char* p = block;
    // The block is a run of NUL-terminated "name=value" strings. Stepping by length plus one lands
    // on the next string, or on the empty one that ends the block.
    for (; *p; p += std::strlen(p) + 1) found = found || std::string(p) == "K2B_UTF8=caf\xE9";
    EXPECT_TRUE(found);
    EXPECT_EQ(p[0], '\0');  // ended by a second NUL
    EXPECT_TRUE(FreeEnvironmentStringsA(block));
}

TEST(CommandLine, RebuiltFromTheArguments) {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string expected;
    bool plain = true;
    for (size_t start = 0; start < raw.size();) {
        // /proc/self/cmdline ends each argument with a NUL. Should the last one lack it, find
        // returns npos, substr takes the rest, and start moves past the end, which stops the loop.
        std::string arg = raw.substr(start, raw.find('\0', start) - start);
        start += arg.size() + 1;
        // Empty arguments and those with blanks or quotes cannot simply be joined by spaces, so
        // they switch off the exact comparison below.
        plain = plain && !arg.empty() && arg.find_first_of(" \t\"") == std::string::npos;
        expected += (expected.empty() ? "" : " ") + arg;
    }
    std::string line = GetCommandLineA();
    // c_str() is read up to the first NUL, which leaves just the program's name; rfind with
    // position 0 matches only at the start.
    EXPECT_EQ(line.rfind(raw.c_str(), 0), 0u);  // starts with the program
    if (plain) {
        EXPECT_EQ(line, expected);
    }
    EXPECT_EQ(GetCommandLineA(), GetCommandLineA());  // one lasting string
}

TEST(Version, ReportsWindows7ServicePack1) {
    // The low byte is the major version 6, the next byte the minor version 1, and the high word
    // 0x1DB1 is build 7601.
    EXPECT_EQ(GetVersion(), 0x1DB10106u);
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwMajorVersion, 6u);
    EXPECT_EQ(info.dwMinorVersion, 1u);
    EXPECT_EQ(info.dwBuildNumber, 7601u);
    EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
    EXPECT_STREQ(info.szCSDVersion, "Service Pack 1");
    OSVERSIONINFOEXA ex{};
    ex.dwOSVersionInfoSize = sizeof ex;
    // The extended structure starts with the same fields as the plain one; the size set beforehand
    // tells the call which of the two it was given.
    ASSERT_TRUE(GetVersionExA(reinterpret_cast<LPOSVERSIONINFOA>(&ex)));
    EXPECT_EQ(ex.wServicePackMajor, 1);
    EXPECT_EQ(ex.wProductType, VER_NT_WORKSTATION);
    info.dwOSVersionInfoSize = 12;
    EXPECT_FALSE(GetVersionExA(&info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(Version, VerifyComparesTheVersionAsAWhole) {
    auto atLeast = [](DWORD major, DWORD minor, WORD sp) {
        OSVERSIONINFOEXA v{};
        v.dwOSVersionInfoSize = sizeof v;
        v.dwMajorVersion = major;
        v.dwMinorVersion = minor;
        v.wServicePackMajor = sp;
        DWORDLONG mask = 0;
        // Each call returns the mask with one more condition added, so the result must be fed into
        // the next. VER_GREATER_EQUAL asks whether the running system is at least the version in
        // v.
        mask = VerSetConditionMask(mask, VER_MAJORVERSION, VER_GREATER_EQUAL);
        mask = VerSetConditionMask(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
        mask = VerSetConditionMask(mask, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
        return VerifyVersionInfoA(&v, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR, mask) != FALSE;
    };
    EXPECT_TRUE(atLeast(6, 0, 0));
    EXPECT_TRUE(atLeast(5, 1, 3));  // XP SP3: 6.1 SP1 is later although 1 < 3
    EXPECT_TRUE(atLeast(6, 1, 1));
    // Major and minor are equal, so the service pack decides: 1 is less than 2.
    EXPECT_FALSE(atLeast(6, 1, 2));
    EXPECT_FALSE(atLeast(6, 2, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_OLD_WIN_VERSION));
}

TEST(SystemIdentity, ComputerName) {
    DWORD size = 0;
    EXPECT_FALSE(GetComputerNameA(nullptr, &size));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
    ASSERT_GT(size, 1u);
    EXPECT_LE(size, static_cast<DWORD>(MAX_COMPUTERNAME_LENGTH + 1));
    char name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD n = sizeof name;
    ASSERT_TRUE(GetComputerNameA(name, &n));
    EXPECT_EQ(n, size - 1);  // the length, without the terminator
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    // The expected name is the host name up to its first dot, cut to the Windows limit and then
    // upper-cased: "desk.lan" gives "DESK". Without a dot, find returns npos and the whole name
    // stays.
    std::string expected = std::string(host).substr(0, std::string(host).find('.')).substr(0, MAX_COMPUTERNAME_LENGTH);
    for (char& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(std::string(name), expected);
}

TEST(SystemIdentity, UserName) {
    const passwd* pw = getpwuid(geteuid());
    ASSERT_NE(pw, nullptr);
    DWORD size = 1;
    char tiny[1];
    EXPECT_FALSE(GetUserNameA(tiny, &size));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(size, std::strlen(pw->pw_name) + 1);
    char name[UNLEN + 1];
    size = sizeof name;
    ASSERT_TRUE(GetUserNameA(name, &size));
    EXPECT_STREQ(name, pw->pw_name);
    EXPECT_EQ(size, std::strlen(pw->pw_name) + 1);  // with the terminator
}

TEST(SystemIdentity, ProcessorAndMemory) {
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    EXPECT_EQ(si.dwNumberOfProcessors, static_cast<DWORD>(sysconf(_SC_NPROCESSORS_ONLN)));
    EXPECT_EQ(si.dwPageSize, static_cast<DWORD>(sysconf(_SC_PAGESIZE)));
    EXPECT_EQ(si.dwAllocationGranularity, 65536u);
    EXPECT_NE(si.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_UNKNOWN);
    MEMORYSTATUSEX ms{};
    ms.dwLength = sizeof ms;
    ASSERT_TRUE(GlobalMemoryStatusEx(&ms));
    EXPECT_GT(ms.ullTotalPhys, 0u);
    EXPECT_LE(ms.ullAvailPhys, ms.ullTotalPhys);
    EXPECT_LE(ms.dwMemoryLoad, 100u);
    EXPECT_GE(ms.ullTotalPageFile, ms.ullTotalPhys);
    ms.dwLength = 8;
    EXPECT_FALSE(GlobalMemoryStatusEx(&ms));
    MEMORYSTATUS old{};
    // This older call has no result to signal failure and fills in dwLength itself, whereas the Ex
    // form wants it set by the caller.
    GlobalMemoryStatus(&old);
    EXPECT_EQ(old.dwLength, sizeof old);
    EXPECT_GT(old.dwTotalPhys, 0u);
}

}  // namespace
