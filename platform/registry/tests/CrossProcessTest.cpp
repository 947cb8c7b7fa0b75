// Two processes sharing one store: what one writes the other reads, and
// concurrent writers lose nothing.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "RegistryFixture.h"

#include <platform/test_paths.h>

extern char** environ;

namespace {

pid_t StartHelper(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string program = platform::testing::BuildPath("REGISTRY_TEST_HELPER");
    argv.push_back(program.data());
    std::vector<std::string> copies(args);
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

int WaitHelper(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

int RunHelper(const std::vector<std::string>& args) { return WaitHelper(StartHelper(args)); }

// Runs the helper and returns what it printed, without the line end.
std::string HelperOutput(const std::string& args) {
    std::string command = std::string(platform::testing::BuildPath("REGISTRY_TEST_HELPER")) + " " + args;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "popen failed";
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, pipe)) out += buf;
    pclose(pipe);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

DWORD ReadDword(HKEY key, const std::string& name) {
    DWORD v = 0xFFFFFFFF, size = 4;
    if (RegQueryValueExA(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size) != ERROR_SUCCESS) {
        return 0xFFFFFFFF;
    }
    return v;
}

}  // namespace

TEST_F(RegistryTest, ValuesWrittenByAnotherProcessAreRead) {
    // Our process has the store loaded and a key open before the other writes.
    KeyHolder key(Create("Software\\Shared"));
    DWORD mine = 7;
    ASSERT_EQ(RegSetValueExA(key, "Mine", 0, REG_DWORD, reinterpret_cast<BYTE*>(&mine), 4), ERROR_SUCCESS);

    ASSERT_EQ(RunHelper({"set", "Software\\Shared", "theirs", "3"}), 0);
    EXPECT_EQ(ReadDword(key, "theirs0"), 0u);
    EXPECT_EQ(ReadDword(key, "theirs2"), 2u);
    EXPECT_EQ(ReadDword(key, "Mine"), 7u);

    ASSERT_EQ(RunHelper({"setsz", "Software\\Shared", "Mine", "replaced"}), 0);
    char text[16];
    DWORD size = sizeof text;
    ASSERT_EQ(RegQueryValueExA(key, "Mine", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
    EXPECT_STREQ(text, "replaced");

    // And the other way round.
    DWORD v = 1234;
    ASSERT_EQ(RegSetValueExA(key, "FromParent", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
    EXPECT_EQ(HelperOutput("get Software\\\\Shared FromParent"), "1234");
    EXPECT_EQ(HelperOutput("get Software\\\\Shared Nothing"), "missing");
}

TEST_F(RegistryTest, ConcurrentWritersInTwoProcessesLoseNothing) {
    constexpr int kCount = 150;
    KeyHolder key(Create("Software\\Concurrent"));
    pid_t a = StartHelper({"set", "Software\\Concurrent", "a", std::to_string(kCount)});
    pid_t b = StartHelper({"set", "Software\\Concurrent", "b", std::to_string(kCount)});
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    // This process writes at the same time.
    for (int i = 0; i < kCount; ++i) {
        DWORD v = static_cast<DWORD>(i);
        ASSERT_EQ(RegSetValueExA(key, ("p" + std::to_string(i)).c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4),
                  ERROR_SUCCESS);
    }
    EXPECT_EQ(WaitHelper(a), 0);
    EXPECT_EQ(WaitHelper(b), 0);

    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(values, 3u * kCount);
    for (const char* prefix : {"a", "b", "p"}) {
        for (int i = 0; i < kCount; ++i) {
            ASSERT_EQ(ReadDword(key, prefix + std::to_string(i)), static_cast<DWORD>(i)) << prefix << i;
        }
    }
    // A fresh process reads the same.
    PlatformRegistryReset();
    KeyHolder reread(Create("Software\\Concurrent"));
    ASSERT_EQ(RegQueryInfoKeyA(reread, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(values, 3u * kCount);
}
