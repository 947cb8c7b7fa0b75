// The word rules shared by the spelling dialogs and the background checkers:
// which characters are letters and where a run of one class starts and ends.
#include <gtest/gtest.h>

#include "LinkSpellchecker.h"

namespace {

struct RunCase {
    const char* text;
    int pos;
    int back;  // StepBack from pos
    int fwd;   // StepFwd from pos
};

class WordRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(WordRuns, StepBackFindsTheRunStartAndStepFwdItsEnd) {
    const RunCase& c = GetParam();
    CString text(c.text);
    int pos = c.pos;
    CLinkSpellcheckerToEditor::StepBack(text, pos);
    EXPECT_EQ(pos, c.back) << "StepBack in \"" << c.text << "\" from " << c.pos;
    pos = c.pos;
    CLinkSpellcheckerToEditor::StepFwd(text, pos);
    EXPECT_EQ(pos, c.fwd) << "StepFwd in \"" << c.text << "\" from " << c.pos;
}

INSTANTIATE_TEST_SUITE_P(Table, WordRuns,
    ::testing::Values(
        RunCase{"hello world", 0, 0, 5},    // first word, at its start
        RunCase{"hello world", 3, 0, 5},    // inside the first word
        RunCase{"hello world", 4, 0, 5},    // its last letter
        RunCase{"hello world", 5, 5, 6},    // the blank between
        RunCase{"hello world", 6, 6, 11},   // second word's start
        RunCase{"hello world", 10, 6, 11},  // last letter of the text
        RunCase{"hello world", 11, 11, 11}, // the end of the text
        RunCase{"  ab", 0, 0, 2},           // a leading run of blanks
        RunCase{"  ab", 1, 0, 2},
        RunCase{"a", 0, 0, 1},
        RunCase{"", 0, 0, 0},
        RunCase{"ab, cd", 3, 2, 4},         // punctuation and blank form one run
        RunCase{"caf\xe9s", 2, 0, 3},       // an accented letter splits the word
        RunCase{"caf\xe9s", 3, 3, 4},
        RunCase{"caf\xe9s", 4, 4, 5},
        RunCase{"x1y", 1, 1, 2}));          // digits separate words

TEST(WordRulesLetters, OnlySevenBitLettersAreLetters) {
    struct {
        int ch;
        bool letter;
    } cases[] = {{'a', true}, {'Z', true}, {'m', true}, {'0', false}, {' ', false},
                 {'\'', false}, {'-', false}, {0, false}, {127, false},
                 {0xe9, false}, {0xc4, false}, {0xdf, false}, {-23, false}, {256 + 'a', false}};
    for (const auto& c : cases)
        EXPECT_EQ(CLinkSpellcheckerToEditor::IsAlphaEx(c.ch), c.letter) << c.ch;
}

}  // namespace
