// rundll32 as a process: the command lines it refuses, a library or entry
// that is not there, and calls into the test library by plain name, with an
// extension and by a path, with the tail of the command line passed as given.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <platform/test_paths.h>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code = -1;
    std::string messages;  // standard output and error
    std::string recorded;  // what the test entry wrote, empty when not called
};

std::string ShellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

class Rundll32Test : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() / ("cvdesk-rundll32-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // Runs the tool with the arguments, each passed as one word.
    Outcome Run(std::initializer_list<std::string> arguments) {
        const fs::path record = m_folder / "record.txt";
        fs::remove(record);
        std::string command = "RUNDLL32_TEST_OUTPUT=" + ShellQuoted(record.string()) + " " +
                              ShellQuoted(platform::testing::BuildPath("RUNDLL32_TOOL"));
        for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
        command += " 2>&1";
        Outcome outcome;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) return outcome;
        char buffer[256];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.messages.append(buffer, n);
        const int status = ::pclose(pipe);
        outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(record);
        std::stringstream text;
        text << in.rdbuf();
        outcome.recorded = text.str();
        return outcome;
    }

    fs::path m_folder;
};

TEST_F(Rundll32Test, RefusesACommandLineWithoutLibraryAndEntry) {
    const std::initializer_list<std::string> cases[] = {
        {}, {"RundllTestEntry"}, {",Record"}, {"RundllTestEntry,"}, {"RundllTestEntry", "Record"},
    };
    for (const auto& arguments : cases) {
        const Outcome outcome = Run(arguments);
        SCOPED_TRACE(outcome.messages);
        EXPECT_EQ(outcome.code, 1);
        EXPECT_NE(outcome.messages.find("Usage: rundll32 <library>,<entry>"), std::string::npos);
        EXPECT_EQ(outcome.recorded, "");
    }
}

TEST_F(Rundll32Test, TellsAMissingLibraryOrEntry) {
    const Outcome noLibrary = Run({"NoSuchLibrary,Record"});
    EXPECT_EQ(noLibrary.code, 2);
    EXPECT_NE(noLibrary.messages.find("the library NoSuchLibrary could not be loaded"), std::string::npos)
        << noLibrary.messages;

    // Names are matched exactly: another case is another entry.
    for (const char* target : {"RundllTestEntry,NoSuchEntry", "RundllTestEntry,record"}) {
        const Outcome noEntry = Run({target});
        EXPECT_EQ(noEntry.code, 3) << target;
        const std::string entry = std::string(target).substr(std::string(target).find(',') + 1);
        EXPECT_NE(noEntry.messages.find("the entry " + entry + " was not found in RundllTestEntry"), std::string::npos)
            << noEntry.messages;
        EXPECT_EQ(noEntry.recorded, "");
    }
}

TEST_F(Rundll32Test, CallsTheEntryWithTheRestOfTheCommandLine) {
    // A folder whose name holds a blank and a comma: the target word is
    // quoted on the command line and split at its last comma.
    const fs::path odd = m_folder / "odd dir,1";
    fs::create_directories(odd);
    fs::copy_file(platform::testing::BuildPath("RUNDLL32_TEST_LIBRARY"), odd / "libRundllTestEntry.so");

    struct Case {
        std::initializer_list<std::string> arguments;
        const char* line;
    } const cases[] = {
        {{"RundllTestEntry,Record"}, ""},
        {{"RundllTestEntry.dll,Record", "a", "b"}, "a b"},
        {{platform::testing::BuildPath("RUNDLL32_TEST_LIBRARY", ",Record"), "two words", "x"}, "\"two words\" x"},
        {{(odd / "RundllTestEntry").string() + ",Record", "say \"hi\""}, "\"say \\\"hi\\\"\""},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Run(c.arguments);
        SCOPED_TRACE(*c.arguments.begin());
        EXPECT_EQ(outcome.code, 0) << outcome.messages;
        // No owner window; the library's own handle; SW_SHOWDEFAULT (10).
        EXPECT_EQ(outcome.recorded, std::string("window=0 own=1 show=10 line=[") + c.line + "]");
    }
}

}  // namespace
