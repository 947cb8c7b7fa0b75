// Tests the skip rule of the shared test main: CTest runs this program
// with CI set and not, one test at a time (see ../CMakeLists.txt).
#include <platform/test_skip.h>

#include <gtest/gtest.h>

TEST(SkipRule, APlainSkip) { GTEST_SKIP() << "xmllint (libxml2-utils) is installed by ./setup"; }

TEST(SkipRule, ASkipThatIsNotOurs) { CVDESK_SKIP_NOT_OURS("permissions do not bind the super-user"); }

class SkippedInSetUp : public ::testing::Test {
protected:
    void SetUp() override { GTEST_SKIP() << "pdftoppm (poppler-utils) is installed by ./setup"; }
};

TEST_F(SkippedInSetUp, IsSkippedToo) {}

TEST(SkipRule, APass) { SUCCEED(); }
