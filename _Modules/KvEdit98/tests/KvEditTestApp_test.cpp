// The harness as "rundll32 KvEdit98,test" starts it: its main dialog lists
// "Grid" (selected), its host answers as a test host does and warns once
// before it lends the display's device context, "&Go" leaves the dialog
// open, and "Close" ends the process with 0.
#include <gtest/gtest.h>

#include <platform/rundll_testing.h>
#include <platform/test_folder.h>
#include <platform/test_paths.h>

#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(KvEditTestApp, RundllRunsTheMainDialogWithTheTestHost) {
    const platform::testing::ScratchFolder folder("kvedit-harness");
    ASSERT_FALSE(folder.Dir().empty());
    const fs::path report = folder.Path() / "report.txt";
    const fs::path registry = folder.Path() / "registry";
    const fs::path picture = fs::path(platform::testing::BuildPath("KVEDIT98_PICTURES")) / "kvedit-harness-main.png";
    fs::create_directories(registry);
    const platform::testing::RundllResult run =
        platform::testing::RunRundll(platform::testing::BuildPath("KVEDIT_RUNDLL32"),
                                     platform::testing::BuildPath("KVEDIT_TEST_DRIVER"), "KvEdit98,test",
                                     {{"CVDESK_REGISTRY_DIR", registry.string()},
                                      {"KVEDITTEST_REPORT", report.string()},
                                      {"KVEDITTEST_PICTURE", picture.string()}});
    const std::string& output = run.output;
    ASSERT_TRUE(run.exited) << output;
    EXPECT_EQ(run.exitCode, 0) << output;

    std::map<std::string, std::string> seen = platform::testing::ReadRundllReport(report);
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
}

}  // namespace
