/*
 * Exercises CAuditResults through its public calls: findings go in, are read back by walking the
 * list and are compared with what was expected. Findings flattens the list into plain Kept values,
 * so order, duplicates and arguments are checked in one comparison. The other tests look at a
 * single copied finding, and at the counters and word lists before and after Reset.
 */
#include "wizard/AuditResults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Value copy of a finding; the defaulted comparison lets whole vectors be compared in one step.
struct Kept {
    std::string key;
    int kind;
    std::vector<std::string> args;
    bool operator==(const Kept&) const = default;
};

// Suits only findings added without a location, as it expects each location to be empty. GetNext
// advances pos and sets it to null after the last finding, which ends the loop.
std::vector<Kept> Findings(const CAuditResults& results) {
    std::vector<Kept> kept;
    for (POSITION pos = results.GetHeadPosition(); pos != nullptr;) {
        const CAuditorResult* result = results.GetNext(pos);
        Kept k{std::string(result->GetKey()), result->GetKind(), {}};
        for (int i = 0; i < result->GetArgCount(); ++i) k.args.emplace_back(result->GetArg(i));
        EXPECT_TRUE(result->GetLocation().IsEmpty()) << k.key;
        kept.push_back(k);
    }
    return kept;
}

// GoogleTest finds this overload through the argument's type, so a failed comparison shows
// readable findings instead of raw bytes.
void PrintTo(const Kept& k, std::ostream* os) {
    *os << k.key << "/" << k.kind << "(";
    for (const std::string& a : k.args) *os << "'" << a << "' ";
    *os << ")";
}

// Passed findings are dropped; the others are kept in order, each with
// the texts that are not null as its arguments, later texts moving up.
TEST(AuditResults, KeepsFindingsInOrderWithTheirNonNullTexts) {
    CAuditResults results;
    results.AddResult("RPASS", CAuditorResult::PASSED, "1", "2", "3");
    results.AddResult("RMID", CAuditorResult::WARNING, nullptr, "middle", nullptr);
    // An empty text is an argument, unlike a null one, so this finding keeps one empty string.
    results.AddResult("REMPTY", CAuditorResult::ALERT, "", nullptr, nullptr);
    results.AddResult("RALL", CAuditorResult::NOTE, "a", nullptr, "c");
    // Equal findings are not merged: this one appears in the list a second time.
    results.AddResult("RMID", CAuditorResult::WARNING, nullptr, "middle", nullptr);
    results.AddResult("RNONE", CAuditorResult::WARNING, nullptr, nullptr, nullptr);
    const std::vector<Kept> expected = {
        {"RMID", CAuditorResult::WARNING, {"middle"}},
        {"REMPTY", CAuditorResult::ALERT, {""}},
        {"RALL", CAuditorResult::NOTE, {"a", "c"}},
        {"RMID", CAuditorResult::WARNING, {"middle"}},
        {"RNONE", CAuditorResult::WARNING, {}},
    };
    EXPECT_EQ(Findings(results), expected);
    // Six were added and the passed one was dropped.
    EXPECT_EQ(results.GetResultCount(), 5);
}

// A kept finding is a copy: what was added can go, and a later Set of the
// original does not reach the list.
TEST(AuditResults, AddKeepsACopyWithItsLocation) {
    CAuditResults results;
    CStringArray args;
    args.Add("x");
    {
        CAuditorResult result("RLOC", CAuditorResult::NOTE, CAuditorUILocation(7, 1, 2, 3), &args);
        results.Add(result);
        // Changes the original after it was added; the checks below still see RLOC with its one
        // argument.
        result.Set("ROTHER", CAuditorResult::ALERT, CAuditorUILocation(), nullptr);
        EXPECT_EQ(result.GetArgCount(), 0);
        results.Add(CAuditorResult("RDROP", CAuditorResult::PASSED, CAuditorUILocation(1, 1, 1, 1), &args));
    }
    POSITION pos = results.GetHeadPosition();
    ASSERT_NE(pos, nullptr);
    const CAuditorResult* kept = results.GetNext(pos);
    EXPECT_EQ(pos, nullptr) << "the passed finding is not kept";
    EXPECT_STREQ(kept->GetKey(), "RLOC");
    EXPECT_EQ(kept->GetKind(), CAuditorResult::NOTE);
    ASSERT_EQ(kept->GetArgCount(), 1);
    EXPECT_STREQ(kept->GetArg(0), "x");
    EXPECT_STREQ(kept->GetArg(1), "") << "out of range";
    EXPECT_STREQ(kept->GetArg(-1), "");
    EXPECT_EQ(kept->GetLocation().Get(0), 7);
    EXPECT_EQ(kept->GetLocation().Get(3), 3);
}

// Counters and statistic lists, and Reset clearing everything.
TEST(AuditResults, CountersStatisticsAndReset) {
    CAuditResults results;
    EXPECT_EQ(results.AddToCount(CAuditResults::COUNT_WORDS, 120), CAuditResults::COUNT_WORDS);
    results.AddToCount(CAuditResults::COUNT_WORDS, 5);
    // Counters take negative amounts, and this one goes from 0 to -2.
    results.AddToCount(CAuditResults::COUNT_NOTES, -2);
    results.AddStatWord(CAuditResults::STAT_ACTION_VERBS, "managed");
    results.AddStatWord(CAuditResults::STAT_ACTION_VERBS, "managed");
    results.AddStatWord(CAuditResults::STAT_SPELLING, "recieve");
    results.AddResult("RX", CAuditorResult::ALERT, "t", nullptr, nullptr);
    // An index outside the enumerations changes nothing.
    results.AddToCount(static_cast<CAuditResults::COUNTER>(4), 9);
    results.AddStatWord(static_cast<CAuditResults::STATLIST>(-1), "x");

    // 120 + 5; the 9 for the refused index 4 went nowhere.
    EXPECT_EQ(results.GetCount(CAuditResults::COUNT_WORDS), 125);
    EXPECT_STREQ(results.GetCountText(CAuditResults::COUNT_WORDS), "125");
    EXPECT_STREQ(results.GetCountText(CAuditResults::COUNT_NOTES), "-2");
    EXPECT_EQ(results.GetCount(CAuditResults::COUNT_ALERTS), 0) << "only the report counts kinds";
    EXPECT_EQ(results.GetCount(static_cast<CAuditResults::COUNTER>(4)), 0);
    EXPECT_EQ(results.GetStatWordCount(CAuditResults::STAT_ACTION_VERBS), 2) << "duplicates kept";
    EXPECT_STREQ(results.GetStatWord(CAuditResults::STAT_ACTION_VERBS, 1), "managed");
    EXPECT_STREQ(results.GetStatWord(CAuditResults::STAT_SPELLING, 0), "recieve");
    // One entry is stored, so index 1 is just past the end.
    EXPECT_STREQ(results.GetStatWord(CAuditResults::STAT_SPELLING, 1), "");
    EXPECT_EQ(results.GetStatWordCount(CAuditResults::STAT_QUANTITIES), 0);

    // The loops below name each declared counter and list, so a new enumerator has to be added to
    // them.
    results.Reset();
    EXPECT_EQ(results.GetHeadPosition(), nullptr);
    for (auto counter : {CAuditResults::COUNT_WORDS, CAuditResults::COUNT_ALERTS, CAuditResults::COUNT_WARNINGS,
                         CAuditResults::COUNT_NOTES})
        EXPECT_EQ(results.GetCount(counter), 0);
    for (auto list : {CAuditResults::STAT_ACTION_VERBS, CAuditResults::STAT_QUANTITIES, CAuditResults::STAT_SPELLING})
        EXPECT_EQ(results.GetStatWordCount(list), 0);
}

}  // namespace
