// The regular-expression compiler: which patterns compile, the error each
// faulty one gives, the error texts, the program's bytes and its limits.
#include "KvRegExp.h"
#include "RegErrorHandler.h"
#include "regexp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SyntaxCase {
    const char* pattern;
    int error;  // 0: compiles
};

// Patterns and the error number each gives (0 when it compiles).
const SyntaxCase kSyntax[] = {
    {"a|b|", 0},         // an empty last alternative
    {"()", 0},           // a group around nothing
    {"a**", 17},         // nested repetition
    {"a*?", 17},
    {"a++", 17},
    {"*a", 21},          // a repetition with nothing before it
    {"a|*", 21},
    {"x(?)", 21},
    {"(a*)*", 16},       // a starred group that can be empty
    {"(a|)+", 16},
    {"^*", 16},
    {"\\<*", 16},
    {"(a*)?", 0},        // "?" may follow an empty operand
    {"[]a]", 0},         // "]" first in a set is a member
    {"[^]a]", 0},
    {"[a-]", 0},         // "-" last in a set is a member
    {"[a-a]", 0},
    {"[z-a]", 18},       // a range that runs backwards
    {"[\x7f-\x81]", 18}, // ranges compare signed bytes: 0x81 sorts below 0x7F
    {"[\x80-\x7f]", 0},
    {"[abc", 19},
    {"(x", 13},
    {"x)", 14},
    {"a\\", 22},         // a trailing backslash
    {"\\", 22},
    {"a\\(*", 0},        // an escaped parenthesis keeps its backslash when starred
    {"a^b", 0},          // anchors anywhere
};

TEST(RegExpCompiler, PatternsCompileOrGiveTheirErrorNumber) {
    for (const SyntaxCase& c : kSyntax) {
        SCOPED_TRACE(c.pattern);
        CKvRegExp re(c.pattern);
        EXPECT_EQ(re.CompiledOK(), c.error == 0);
        EXPECT_STREQ(re.GetErrorString(), c.error == 0 ? "" : CRegErrorHandler::FindErr(c.error));
    }
}

TEST(RegExpCompiler, ErrorNumbersHaveTheirTexts) {
    const char* const kTexts[] = {
        "NULL argument to regexec", "corrupted regexp", "regexp corruption", "corrupted pointers",
        "internal error: bad call of regrepeat", "corrupted opcode", "NULL parm to regsub",
        "damaged regexp fed to regsub", "damaged match string", "NULL argument to regcomp", "regexp too big",
        "too many ()", "unterminated ()", "unmatched ()", "internal error: junk on end",
        "*+ operand could be empty", "nested *?+", "invalid [] range", "unmatched []",
        "internal error: \\0|) unexpected", "?+* follows nothing", "trailing \\", "internal error: strcspn 0",
        "NULL regexp"};
    for (int n = 1; n <= 24; ++n) EXPECT_STREQ(CRegErrorHandler::FindErr(n), kTexts[n - 1]) << n;
    for (int n : {0, 25, -1, 1000}) EXPECT_STREQ(CRegErrorHandler::FindErr(n), "Unknown error") << n;
}

TEST(RegExpCompiler, ANullPatternIsRefused) {
    CKvRegExp re(nullptr);
    EXPECT_FALSE(re.CompiledOK());
    EXPECT_STREQ(re.GetErrorString(), "NULL argument to regcomp");
    EXPECT_FALSE(re.Match("x"));
    EXPECT_STREQ(re.GetErrorString(), "corrupted regexp") << "a failed pattern never matches";
}

std::vector<unsigned char> Program(const char* pattern) {
    regexp re(pattern, 0);
    EXPECT_TRUE(re.m_bCompiledOK) << pattern;
    EXPECT_EQ(re.progsize, static_cast<int>(re.program.size()));
    return {re.program.begin(), re.program.end()};
}

TEST(RegExpCompiler, TheProgramIsTheCheckByteAndLinkedNodes) {
    // Each node: code, 16-bit little-endian offset to the next node, operand.
    EXPECT_EQ(Program("ab"), (std::vector<unsigned char>{
                                 0x9C,                  // check byte
                                 6, 9, 0,               // branch, next: the end node
                                 8, 6, 0, 'a', 'b', 0,  // exact "ab", next: the end node
                                 0, 0, 0}));            // end
    EXPECT_EQ(Program("()"), (std::vector<unsigned char>{
                                 0x9C,
                                 6, 15, 0,   // branch
                                 21, 3, 0,   // open group 1
                                 6, 6, 0,    // its only branch
                                 9, 3, 0,    // nothing
                                 62, 3, 0,   // close group 1
                                 0, 0, 0}));  // end
    // A starred group: a choice between the group followed by a back node
    // (whose offset counts backwards, to the choice) and nothing.
    EXPECT_EQ(Program("(a)*"), (std::vector<unsigned char>{
                                   0x9C,
                                   6, 29, 0,                // branch, next: the end node at 30
                                   6, 20, 0,                // first alternative, next: the second at 24
                                   21, 3, 0,                // open group 1
                                   6, 8, 0,                 // the group's only branch
                                   8, 5, 0, 'a', 0,         // exact "a"
                                   62, 3, 0,                // close group 1
                                   7, 17, 0,                // back to 21 - 17 = 4
                                   6, 3, 0,                 // second alternative
                                   9, 3, 0,                 // nothing
                                   0, 0, 0}));              // end
}

TEST(RegExpCompiler, TheProgramMayHoldUpTo32766Bytes) {
    // A literal of n characters needs n + 11 bytes.
    const std::string fits(32755, 'x');
    regexp largest(fits.c_str(), 0);
    EXPECT_TRUE(largest.m_bCompiledOK);
    EXPECT_EQ(largest.progsize, 32766);

    const std::string tooBig(32756, 'x');
    CKvRegExp re(tooBig.c_str());
    EXPECT_FALSE(re.CompiledOK());
    EXPECT_STREQ(re.GetErrorString(), "regexp too big");
}

TEST(RegExpCompiler, ThirtyNineGroupsCompileAndAFortiethDoesNot) {
    std::string groups;
    for (int i = 0; i < 39; ++i) groups += "(a)";
    CKvRegExp many(groups.c_str());
    EXPECT_TRUE(many.CompiledOK());
    const std::string subject(39, 'a');
    ASSERT_TRUE(many.Match(subject.c_str()));
    EXPECT_EQ(many.SubStrings(), 39);
    EXPECT_EQ(many.SubStart(39), 38);

    CKvRegExp tooMany((groups + "(a)").c_str());
    EXPECT_FALSE(tooMany.CompiledOK());
    EXPECT_STREQ(tooMany.GetErrorString(), "too many ()");
}

}  // namespace
