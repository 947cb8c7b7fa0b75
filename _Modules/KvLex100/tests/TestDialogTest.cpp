// The library's test dialog as "rundll32 KvLex100,test" starts it: text
// typed into its field gets its misspelled words underlined once the caret
// has left them, the Thesaurus button on a blank opens nothing, and the
// dialog closes with the process ending with 0.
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

TEST(LexTestDialog, RundllRunsTheDialogWithEverySpellingFeature) {
    const platform::testing::ScratchFolder folder("lex-test-dialog");
    ASSERT_FALSE(folder.Dir().empty());
    const fs::path report = folder.Path() / "report.txt";
    const fs::path picture = fs::path(platform::testing::BuildPath("KVLEX100_PICTURES")) / "lex-test-dialog.png";
    const platform::testing::RundllResult run = platform::testing::RunRundll(
        platform::testing::BuildPath("LEX_RUNDLL32"), platform::testing::BuildPath("LEX_TEST_DRIVER"), "KvLex100,test",
        // The test application keeps its user dictionary in the temporary
        // folder: this test's.
        {{"LEXTEST_REPORT", report.string()}, {"LEXTEST_PICTURE", picture.string()}, {"TMPDIR", folder.Dir()}});
    const std::string& output = run.output;
    ASSERT_TRUE(run.exited) << output;
    EXPECT_EQ(run.exitCode, 0) << output;

    std::map<std::string, std::string> seen = platform::testing::ReadRundllReport(report);
    EXPECT_EQ(seen["dialog"], "found") << output;
    EXPECT_EQ(seen["text"], "This sentance has sevral errrors ");
    EXPECT_EQ(seen["marked"], "sentance sevral errrors");
    EXPECT_EQ(seen["picture"], "saved");  // the driver's SaveWindowPng succeeded
    EXPECT_EQ(seen["thesaurus"], "nothing");
}

}  // namespace
