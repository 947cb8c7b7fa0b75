// The library's test dialog as "rundll32 KvLex100,test" starts it: text
// typed into its field gets its misspelled words underlined once the caret
// has left them, the Thesaurus button on a blank opens nothing, and the
// dialog closes with the process ending with 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> ReadReport(const fs::path& path) {
    std::map<std::string, std::string> report;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos) report[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return report;
}

TEST(LexTestDialog, RundllRunsTheDialogWithEverySpellingFeature) {
    const fs::path report = fs::temp_directory_path() / ("lex-test-dialog-" + std::to_string(::getpid()) + ".txt");
    const fs::path picture = fs::path(KVLEX100_PICTURES) / "lex-test-dialog.png";
    fs::remove(report);
    // A sanitizer build's runtime must come first among the libraries; the
    // driver comes before it here, which is harmless for this process.
    const std::string command = "cd '" + fs::path(LEX_RUNDLL32).parent_path().string() +
                                "' && CVDESK_DISPLAY=headless ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\" "
                                "LEXTEST_REPORT='" + report.string() + "' LEXTEST_PICTURE='" + picture.string() +
                                "' LD_PRELOAD='" LEX_TEST_DRIVER "' timeout 90 '" LEX_RUNDLL32
                                "' KvLex100,test 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[256];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;

    std::map<std::string, std::string> seen = ReadReport(report);
    EXPECT_EQ(seen["dialog"], "found") << output;
    EXPECT_EQ(seen["text"], "This sentance has sevral errrors ");
    EXPECT_EQ(seen["marked"], "sentance sevral errrors");
    EXPECT_EQ(seen["picture"], "saved");  // the driver's SaveWindowPng succeeded
    EXPECT_EQ(seen["thesaurus"], "nothing");
    fs::remove(report);
}

}  // namespace
