// The main of every test program (cvdesk_test links it in place of
// GoogleTest's own): it runs the tests as GoogleTest's main does and, when
// CI is "true" (or "1"), fails the run for each skip whose reason is not
// marked with CVDESK_SKIP_NOT_OURS (see <platform/test_skip.h>).
#include <platform/test_skip.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool UnderCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && (std::strcmp(ci, "true") == 0 || std::strcmp(ci, "1") == 0);
}

// Records the skips CI does not accept.  A skip is a test part result of
// its own, wherever it is raised (in a test, its fixture's SetUp, or a
// suite's SetUpTestSuite), so every one passes through OnTestPartResult;
// it is named when its test ends.  (GoogleTest holds its own lock while it
// reports a part result: the running test is not asked for there.)
class RefusedSkips : public ::testing::EmptyTestEventListener {
public:
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (!result.skipped()) return;
        if (std::strstr(result.message(), platform::testing::kSkipNotOurs) != nullptr) return;
        pending_.push_back(std::string(result.file_name() != nullptr ? result.file_name() : "?") + ":" +
                           std::to_string(result.line_number()) + ": " + result.message());
    }
    void OnTestEnd(const ::testing::TestInfo& test) override {
        Refuse(std::string(test.test_suite_name()) + "." + test.name());
    }
    void OnTestSuiteEnd(const ::testing::TestSuite& suite) override {
        Refuse(std::string(suite.name()) + " (its set-up)");
    }
    void OnTestProgramEnd(const ::testing::UnitTest&) override {
        Refuse("(the program's set-up)");
        if (refused_.empty()) return;
        std::printf("CI=true: %zu skipped test%s fail the run (mark a reason that is not ours with "
                    "CVDESK_SKIP_NOT_OURS):\n",
                    refused_.size(), refused_.size() == 1 ? "" : "s");
        for (const std::string& name : refused_) std::printf("  %s\n", name.c_str());
        std::fflush(stdout);
    }
    bool Refused() const { return !refused_.empty(); }

private:
    void Refuse(const std::string& name) {
        for (const std::string& where : pending_) {
            std::printf("%s\nCI=true: a skip fails the run: %s\n", where.c_str(), name.c_str());
            refused_.push_back(name);
        }
        std::fflush(stdout);
        pending_.clear();
    }

    std::vector<std::string> pending_;
    std::vector<std::string> refused_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    RefusedSkips* refused = nullptr;
    if (UnderCi()) {
        refused = new RefusedSkips;  // the listener list owns it
        ::testing::UnitTest::GetInstance()->listeners().Append(refused);
    }
    const int result = RUN_ALL_TESTS();
    if (result != 0) return result;
    return refused != nullptr && refused->Refused() ? 1 : 0;
}
