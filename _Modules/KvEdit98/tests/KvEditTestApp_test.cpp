// The harness as "rundll32 KvEdit98,test" starts it: its main dialog lists
// "Grid" (selected), its host answers as a test host does and warns once
// before it lends the display's device context, "&Go" leaves the dialog
// open, and "Close" ends the process with 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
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

TEST(KvEditTestApp, RundllRunsTheMainDialogWithTheTestHost) {
    const std::string tag = std::to_string(::getpid());
    const fs::path report = fs::temp_directory_path() / ("kvedit-harness-" + tag + ".txt");
    const fs::path registry = fs::temp_directory_path() / ("kvedit-harness-registry-" + tag);
    const fs::path picture = fs::path(KVEDIT98_PICTURES) / "kvedit-harness-main.png";
    fs::remove(report);
    fs::create_directories(registry);
    // A sanitizer build's runtime must come first among the libraries; the
    // driver comes before it here, which is harmless for this process.
    const std::string command = "cd '" + fs::path(KVEDIT_RUNDLL32).parent_path().string() +
                                "' && CVDESK_DISPLAY=headless ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\" "
                                "CVDESK_REGISTRY_DIR='" + registry.string() + "' KVEDITTEST_REPORT='" +
                                report.string() + "' KVEDITTEST_PICTURE='" + picture.string() +
                                "' LD_PRELOAD='" KVEDIT_TEST_DRIVER "' timeout 90 '" KVEDIT_RUNDLL32
                                "' KvEdit98,test 2>&1";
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
    EXPECT_EQ(seen["list"], "Grid:0");
    EXPECT_EQ(seen["selected"], "0");
    EXPECT_EQ(seen["measurements"], "1");
    EXPECT_EQ(seen["features"], "1111");
    EXPECT_EQ(seen["accessibility"], "1");
    EXPECT_EQ(seen["path"], "[]");
    // The colour table of bitmap 4483: 256 entries, the tenth pure red.
    EXPECT_EQ(seen["palette"], "256 255,0,0");
    EXPECT_EQ(seen["dc"], "kept");
    EXPECT_EQ(seen["dc caps"], "1");  // a raster display
    EXPECT_EQ(seen["warnings"], "Warning: using a test host with display DC");
    EXPECT_EQ(seen["picture"], "saved");
    EXPECT_EQ(seen["after go"], "open");
    fs::remove(report);
    fs::remove_all(registry);
}

}  // namespace
