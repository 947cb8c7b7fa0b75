// The matcher, substitution, the ignore-case rewrite and the wrapper: which
// text a pattern finds, its groups, templates, shared copies, and a subject
// too long for the matcher's recursion.
#include "KvRegExp.h"
#include "RegExecutor.h"
#include "regexp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct MatchCase {
    const char* pattern;
    int ignoreCase;
    const char* subject;
    bool matches;
    int start;                        // of the whole match
    int length;
    std::vector<std::string> groups;  // groups 1, 2, ... as listed by operator[]
};

const MatchCase kMatches[] = {
    {"(a)(b)?c", 0, "ac", true, 0, 2, {"a", ""}},  // group 2 took no part
    {"x*", 0, "abc", true, 0, 0, {}},              // the empty string at the start
    {"(ab)+", 0, "ababx", true, 0, 4, {"ab"}},     // the group's last iteration
    {"a|ab", 0, "ab", true, 0, 1, {}},             // the first alternative, not the longest
    {"\\<is\\>", 0, "this is", true, 5, 2, {}},
    {"\\<is\\>", 0, "this", false, 0, 0, {}},
    {"abc", 1, "ABC", true, 0, 3, {}},
    {"abc", 1, "xaBc", true, 1, 3, {}},
    {"[a-c]x", 1, "bX", true, 0, 2, {}},
    {"[a-c]x", 1, "BX", false, 0, 0, {}},          // set members are not folded
    {"\\d", 1, "x[Dd]y", true, 1, 4, {}},          // the rewrite makes a literal "[Dd]"
    {"a^b", 0, "a^b", false, 0, 0, {}},            // "^" is an anchor anywhere
    {"^ab$", 0, "ab", true, 0, 2, {}},
    {"^ab$", 0, "abc", false, 0, 0, {}},
    {"$", 0, "abc", true, 3, 0, {}},
    {".*c", 0, "abcabc", true, 0, 6, {}},           // greedy
    {"a.c", 0, "ac", false, 0, 0, {}},
    {"[^a-c]+", 0, "abcxyz", true, 3, 3, {}},
    {"[]-]+", 0, "a]-]b", true, 1, 3, {}},
    {"\\.*", 0, "..x", true, 0, 2, {}},            // a starred literal dot
    {"a\\*", 0, "xa*", true, 1, 2, {}},            // a literal asterisk
    {"abc*", 0, "abccc", true, 0, 5, {}},          // the star repeats only the c
    {"abc*", 0, "ab", true, 0, 2, {}},
    {"a\\(*", 0, "a((", true, 0, 3, {}},           // an escaped parenthesis, starred
    {"(a|b)*c", 0, "abac", true, 0, 4, {"a"}},
    {"(a*)?b", 0, "aab", true, 0, 3, {"aa"}},
    {"([a-z]+) ([0-9]+)", 0, "order 66 now", true, 0, 8, {"order", "66"}},
    {"x(y|z)+w", 0, "xzyzw", true, 0, 5, {"z"}},
    {"\xe9t\xe9", 0, "l'\xe9t\xe9", true, 2, 3, {}},  // bytes above 0x7F are literals
    {"[\x80-\x7f]", 0, "A", true, 0, 1, {}},       // a range over every byte but NUL
    {"a|b|", 0, "zzz", true, 0, 0, {}},            // the empty alternative matches
};

TEST(RegExpMatcher, PatternsFindTheirLeftmostMatchAndGroups) {
    for (const MatchCase& c : kMatches) {
        SCOPED_TRACE(std::string(c.pattern) + " on " + c.subject + (c.ignoreCase ? " ignoring case" : ""));
        CKvRegExp re(c.pattern, c.ignoreCase);
        ASSERT_TRUE(re.CompiledOK()) << re.GetErrorString();
        ASSERT_EQ(re.Match(c.subject), c.matches);
        if (!c.matches) {
            EXPECT_EQ(re.SubStrings(), -1);
            continue;
        }
        EXPECT_EQ(re.SubStart(0), c.start);
        EXPECT_EQ(re.SubLength(0), c.length);
        std::vector<std::string> groups;
        for (unsigned i = 1; i <= c.groups.size(); ++i) groups.emplace_back(re[i].GetString());
        EXPECT_EQ(groups, c.groups);
    }
}

TEST(RegExpMatcher, GroupsThatTookNoPartAndNumbersBeyondTheGroups) {
    CKvRegExp re("(a)(b)?c");
    const char subject[] = "ac";
    ASSERT_TRUE(re.Match(subject));
    EXPECT_EQ(re.SubStrings(), 1) << "counting stops at the first group that took no part";
    EXPECT_EQ(re.SubStart(2), -1);
    EXPECT_EQ(re.SubLength(2), 0);
    for (unsigned i : {40u, 41u, 1000u}) {
        EXPECT_EQ(re.SubStart(i), -1) << i;
        EXPECT_EQ(re.SubLength(i), -1) << i;
        EXPECT_STREQ(re[i], "") << i;
    }
    // After a failed match no group took part, whatever an earlier match set.
    CKvRegExp literal("x*abc");
    std::string earlier = "zabc";
    ASSERT_TRUE(literal.Match(earlier.c_str()));
    EXPECT_FALSE(literal.Match("zzz"));
    earlier.assign(100, '#');  // the earlier subject is gone
    EXPECT_EQ(literal.SubStart(0), -1);
    EXPECT_EQ(literal.SubLength(0), 0);
    EXPECT_STREQ(literal[0], "");
}

TEST(RegExpMatcher, IgnoreCaseRewritesLettersOutsideSets) {
    struct Case {
        const char* pattern;
        const char* rewritten;
    } const kCases[] = {
        {"ab", "[Aa][Bb]"},
        {"a1_", "[Aa]1_"},
        {"[a-c]x", "[a-c][Xx]"},
        {"\\d", "\\[Dd]"},
        {"[^ab]", "[^ab]"},
        {"x]y", "[Xx]][Yy]"},
        {"", ""},
    };
    for (const Case& c : kCases) {
        std::vector<char> out(4 * std::string(c.pattern).size() + 1);
        regexp::ignoreCase(c.pattern, out.data());
        EXPECT_STREQ(out.data(), c.rewritten) << c.pattern;
    }
}

TEST(RegExpMatcher, TemplatesTakeTheMatchAndItsGroups) {
    struct Case {
        const char* pattern;
        const char* subject;
        const char* source;
        const char* result;
    } const kCases[] = {
        {"b", "abc", "<&>", "<b>"},
        {"(b)", "abc", "\\1-\\\\-\\&", "b-\\-&"},
        {"(b)", "abc", "\\0\\2|", "b|"},        // group 2 is unset: nothing
        {"(b)", "abc", "x\\", "x\\"},           // a lone backslash is copied
        {"(b)", "abc", "\\q&&", "\\qbb"},
        {"(a)(b)?c", "ac", "[\\1\\2]", "[a]"},
        {"x*", "abc", "(&)", "()"},             // an empty match
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.source);
        CKvRegExp re(c.pattern);
        ASSERT_TRUE(re.Match(c.subject));
        EXPECT_STREQ(re.GetReplaceString(c.source), c.result);
        EXPECT_STREQ(re.GetErrorString(), "");
    }
}

TEST(RegExpMatcher, SubstitutionErrors) {
    CKvRegExp re("(b.)");
    char subject[] = "abc";
    ASSERT_TRUE(re.Match(subject));
    EXPECT_STREQ(re.GetReplaceString(nullptr), "");
    EXPECT_STREQ(re.GetErrorString(), "NULL parm to regsub");
    subject[2] = '\0';  // the subject changed under the match
    EXPECT_STREQ(re.GetReplaceString("<&>"), "");
    EXPECT_STREQ(re.GetErrorString(), "damaged match string");

    CKvRegExp failed("(");
    EXPECT_STREQ(failed.GetReplaceString("&"), "");
    EXPECT_STREQ(failed.GetErrorString(), "damaged regexp fed to regsub");
}

TEST(RegExpMatcher, AWrapperWithoutAPatternAnswersNullRegexp) {
    CKvRegExp none;
    EXPECT_FALSE(none.CompiledOK());
    EXPECT_FALSE(none.Match("x"));
    EXPECT_STREQ(none.GetErrorString(), "NULL regexp");
    EXPECT_EQ(none.SubStrings(), -1);
    EXPECT_EQ(none.SubStart(0), -1);
    EXPECT_EQ(none.SubLength(0), -1);
    EXPECT_STREQ(none[0], "");
    EXPECT_STREQ(none.GetReplaceString("&"), "");
    EXPECT_STREQ(none.GetErrorString(), "NULL regexp");

    CKvRegExp re("a");
    EXPECT_FALSE(re.Match(nullptr));
    EXPECT_STREQ(re.GetErrorString(), "NULL argument to regexec");
    EXPECT_EQ(re.SubStrings(), -1);
    EXPECT_STREQ(re.GetErrorString(), "") << "each call clears the error first";
}

TEST(RegExpMatcher, CopiesShareThePatternUntilOneMatches) {
    const char first[] = "xbz";
    const char second[] = "bbbq";
    CKvRegExp a("(b+)");
    ASSERT_TRUE(a.Match(first));
    CKvRegExp b(a);
    CKvRegExp c;
    c = a;
    CKvRegExp& same = c;
    c = same;  // self-assignment changes nothing
    ASSERT_TRUE(b.Match(second));
    EXPECT_STREQ(b[1], "bbb");
    EXPECT_STREQ(a[1], "b") << "the first wrapper keeps its own positions";
    EXPECT_EQ(a.SubStart(1), 1);
    EXPECT_STREQ(c[1], "b") << "c still shares a's pattern";
    ASSERT_TRUE(c.Match("q"  "bb"));
    EXPECT_STREQ(c[1], "bb");
    EXPECT_STREQ(a[1], "b");
}

TEST(RegExpMatcher, ASubjectWithoutTheRequiredLiteralFailsBeforeAnyAttempt) {
    // A pattern that begins with a repetition must contain its longest literal.
    regexp re("x*abc", 0);
    ASSERT_TRUE(re.m_bCompiledOK);
    ASSERT_STREQ(re.regmust, "abc");
    const char first[] = "zabc";
    ASSERT_TRUE(re.regexec(first));
    EXPECT_EQ(re.startp[0], first + 1);
    EXPECT_FALSE(re.regexec("zzz"));
    EXPECT_EQ(re.startp[0], first + 1) << "the previous match's positions stay";

    // Without such a literal every attempt clears the positions first.
    regexp plain("abc", 0);
    ASSERT_TRUE(plain.regexec(first));
    EXPECT_FALSE(plain.regexec("zzz"));
    EXPECT_EQ(plain.startp[0], nullptr);
}

std::string Repeat(const std::string& unit, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += unit;
    return s;
}

TEST(RegExpMatcher, ASubjectTooLongForTheRecursionFailsCleanly) {
    // Each turn of a repeated group costs the matcher levels of recursion;
    // without a bound this subject would exhaust the stack.
    const std::string deep = Repeat("ab", 200000) + "c";
    regexp prog("(ab)*c", 0);
    ASSERT_TRUE(prog.m_bCompiledOK);
    CRegExecutor run(&prog, deep.c_str());
    EXPECT_FALSE(run.regexec());
    EXPECT_TRUE(run.Aborted());
    EXPECT_STREQ(run.GetErrorString(), "regexp corruption");

    CKvRegExp re("(ab)*c");
    EXPECT_FALSE(re.Match(deep.c_str()));
    EXPECT_EQ(re.SubStrings(), -1);
    const std::string alternatives = Repeat("a", 100000);
    CKvRegExp branchy("(a|b)+$");
    EXPECT_FALSE(branchy.Match(alternatives.c_str()));

    // Within the bound the same pattern matches.
    const std::string shallow = Repeat("ab", 1000) + "c";
    ASSERT_TRUE(re.Match(shallow.c_str()));
    EXPECT_EQ(re.SubLength(0), 2001);
    EXPECT_EQ(re.SubStart(1), 1998);
    // Single-character repetition costs no recursion at all.
    const std::string flat = std::string(1000000, 'a') + "b";
    CKvRegExp star("a*b");
    ASSERT_TRUE(star.Match(flat.c_str()));
    EXPECT_EQ(star.SubLength(0), 1000001);
}

}  // namespace
