#include "SpellTestSupport.h"

namespace {

class WordScannerTest : public SpellSession {};

TEST_F(WordScannerTest, NextWordOfAText) {
    struct Case {
        const char* text;
        LONG position;
        LONG offset;
        const char* word;
    };
    const Case cases[] = {
        {"Hello, world", 0, 0, "Hello"},
        {"Hello, world", 5, 7, "world"},
        {"Hello, world", 2, 7, "world"},  // inside a word: the next one
        {"  don't stop", 0, 2, "don't"},
        {"don\x92t", 0, 0, "don\x92t"},
        {"'quoted'", 0, 1, "quoted"},
        {"well-known fact", 0, 0, "well-known"},
        {"a--b", 0, 0, "a"},
        {"a--b", 1, 3, "b"},
        {"trailing- dash", 0, 0, "trailing"},
        {"caf\xe9 au lait", 0, 0, "caf\xe9"},
        {"version 2.0", 7, 8, "2"},
        {"", 0, -1, ""},
        {"...!?", 0, -1, ""},
        {"end", 3, -1, ""},
        {"end", 9, -1, ""},
        {"word", -5, 0, "word"},
    };
    for (const auto& c : cases) {
        char word[64] = "junk";
        EXPECT_EQ(WS_GetTextWord(c.text, c.position, 0, word, sizeof word), c.offset) << c.text << " @" << c.position;
        EXPECT_STREQ(word, c.word) << c.text << " @" << c.position;
    }
    char small[4];
    EXPECT_EQ(WS_GetTextWord("  wonderful", 0, 0, small, sizeof small), 2);
    EXPECT_STREQ(small, "won");
    EXPECT_EQ(WS_GetTextWord(nullptr, 0, 0, small, sizeof small), -1);
}

TEST_F(WordScannerTest, LettersFollowTheCharacterSet) {
    char word[16];
    const char* text = "\xbf\xf3\xb3w";  // a Polish word in ISO 8859-2
    EXPECT_EQ(WS_GetTextWord(text, 0, 0, word, sizeof word), 1);  // 1252: only the o with acute is a letter
    EXPECT_STREQ(word, "\xf3");
    SSCE_SetCharSet(2);
    EXPECT_EQ(WS_GetTextWord(text, 0, 0, word, sizeof word), 0);
    EXPECT_STREQ(word, text);
}

TEST_F(WordScannerTest, CheckStringStopsAtEachWordThatIsNotCorrect) {
    Open({"ssceam2.clx"});
    SHORT lex = Temp();
    SSCE_AddToLex(sid_, lex, "teh", SSCE_AUTO_CHANGE_ACTION, "the");
    const char* text = "This is a smple text, with teh errors.";
    LONG cursor = 0;
    char repl[32] = "", other[32] = "";
    EXPECT_EQ(SSCE_CheckString(sid_, text, &cursor, repl, sizeof repl, other, sizeof other), SSCE_MISSPELLED_WORD_RSLT);
    EXPECT_EQ(cursor, 10);
    EXPECT_STREQ(other, "smple");
    cursor += 5;
    EXPECT_EQ(SSCE_CheckString(sid_, text, &cursor, repl, sizeof repl, other, sizeof other),
              SSCE_MISSPELLED_WORD_RSLT | SSCE_AUTO_CHANGE_WORD_RSLT);
    EXPECT_EQ(cursor, 27);
    EXPECT_STREQ(other, "teh");
    EXPECT_STREQ(repl, "the");
    cursor += 3;
    EXPECT_EQ(SSCE_CheckString(sid_, text, &cursor, nullptr, 0, nullptr, 0), 0);
    EXPECT_EQ(cursor, static_cast<LONG>(std::strlen(text)));

    LONG bad = 100;
    EXPECT_EQ(SSCE_CheckString(sid_, text, &bad, nullptr, 0, nullptr, 0), SSCE_INVALID_ARGUMENT_ERR);
    EXPECT_EQ(SSCE_CheckString(sid_, text, nullptr, nullptr, 0, nullptr, 0), SSCE_INVALID_ARGUMENT_ERR);
}

}  // namespace
