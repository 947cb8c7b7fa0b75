/*
 * Checks single words against the lexicon files of the data folder, through the session that the
 * fixture opens for each test or through sessions of a test's own. Most tests open lexicons, then
 * run a table of words and compare result codes. Words are bytes in the current character set,
 * which all sessions share; the fixture sets it to 1 before and after each test, so a test may
 * change it.
 */
#include "SpellTestSupport.h"

namespace {

struct WordCase {
    const char* word;
    SHORT result;  // 0 correct, 1 misspelled
};

class CheckWordTest : public SpellSession {};

TEST_F(CheckWordTest, AmericanEnglishWithTheTechnicalAndAccentLists) {
    Open({"ssceam2.clx", "ssceam.tlx", "tech.tlx", "accent.tlx"});
    // Case matters in one direction: "Paris" and "PARIS" pass but "paris" does not. Byte \x92 is
    // the curly apostrophe of Windows-1252 and must act like the straight one. The literal with
    // \xe9 is split before its last "e" because a hex escape would otherwise take that letter as
    // another digit.
    const WordCase cases[] = {
        {"receive", 0},     {"recieve", 1},       {"Paris", 0},          {"PARIS", 0},
        {"paris", 1},       {"Hello", 0},         {"HELLO", 0},          {"teh", 1},
        {"don't", 0},       {"don\x92t", 0},      {"doesn't", 0},        {"caf\xe9", 0},
        {"r\xe9sum\xe9", 0}, {"na\xefve", 0},     {"fianc\xe9" "e", 0},  {"clich\xe9", 0},
        {"Kubernetes", 0},  {"KUBERNETES", 0},    {"kubernetes", 1},     {"PostgreSQL", 0},
        {"SaaS", 0},        {"2024", 0},          {"B2B", 0},            {"xqzvw", 1},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Check(c.word), c.result) << c.word;
}

TEST_F(CheckWordTest, BritishEnglish) {
    Open({"sscebr2.clx", "sscebr.tlx"});
    const WordCase cases[] = {{"colour", 0}, {"organise", 0}, {"London", 0}, {"recieve", 1}};
    for (const auto& c : cases) EXPECT_EQ(Check(c.word), c.result) << c.word;
}

TEST_F(CheckWordTest, GermanInWindows1252) {
    Open({"sscege2.clx", "sscege.tlx"});
    // "HAUS" passes as the capitals of "Haus", while "haus" fails because the noun needs its
    // capital.
    const WordCase cases[] = {
        {"M\xfcller", 0}, {"Lebenslauf", 0}, {"Bewerbungsschreiben", 0}, {"Haus", 0},
        {"HAUS", 0},      {"haus", 1},       {"Stra\xdf" "e", 0},       {"Lebenslauff", 1},
        {"\xc4rger", 0},  {"\xfc" "ber", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Check(c.word), c.result) << c.word;
}

TEST_F(CheckWordTest, FrenchWithElisions) {
    Open({"sscefr2.clx", "sscefr.tlx"});
    // No splitting option is set, so the elided forms must pass without one. "l'hommex" shows that
    // a valid elision does not excuse a wrong word after it.
    const WordCase cases[] = {
        {"l'homme", 0}, {"l\x92homme", 0}, {"qu'il", 0},      {"aujourd'hui", 0}, {"caf\xe9", 0},
        {"\xe9t\xe9", 0}, {"Fran\xe7ois", 0}, {"maisson", 1}, {"l'hommex", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(Check(c.word), c.result) << c.word;
}

TEST_F(CheckWordTest, NoLexiconOpenMeansEveryWordIsMisspelled) {
    EXPECT_EQ(Check("hello"), SSCE_MISSPELLED_WORD_RSLT);
    // A number passes with no lexicon open, so its acceptance cannot come from a word list.
    EXPECT_EQ(Check("42"), 0);
}

TEST_F(CheckWordTest, OptionsSplitWordsTheEngineDoesNotKnowWhole) {
    struct OptionCase {
        const char* lexicon;
        DWORD option;
        const char* word;
    };
    const OptionCase cases[] = {
        {"sscefr2.clx", SSCE_SPLIT_CONTRACTED_WORDS_OPT, "l'Ansible"},
        {"sscege2.clx", SSCE_SPLIT_WORDS_OPT, "Bewerbungsschreibenlauf"},
        {"ssceam2.clx", SSCE_SPLIT_HYPHENATED_WORDS_OPT, "Kubernetes-based"},
    };
    // Each case has its own session, so neither lexicons nor options carry over to the next. The
    // word must fail first, which proves that the option, and not a lexicon, makes it pass.
    for (const auto& c : cases) {
        SHORT s = SSCE_OpenSession();
        ASSERT_GE(SSCE_OpenLex(s, Lex(c.lexicon).c_str(), 0), 0);
        ASSERT_GE(SSCE_OpenLex(s, Lex("tech.tlx").c_str(), 0), 0);
        EXPECT_EQ(SSCE_CheckWord(s, c.word, nullptr, 0), SSCE_MISSPELLED_WORD_RSLT) << c.word;
        // SSCE_SetOption answers the previous value: 0 when switching on, 1 when switching off
        // again.
        EXPECT_EQ(SSCE_SetOption(s, c.option, 1), 0);
        EXPECT_EQ(SSCE_CheckWord(s, c.word, nullptr, 0), 0) << c.word;
        EXPECT_EQ(SSCE_SetOption(s, c.option, 0), 1);
        SSCE_CloseSession(s);
    }
}

TEST_F(CheckWordTest, SplittingStillFindsAMisspelledPart) {
    Open({"ssceam2.clx"});
    SSCE_SetOption(sid_, SSCE_SPLIT_HYPHENATED_WORDS_OPT, 1);
    SSCE_SetOption(sid_, SSCE_SPLIT_WORDS_OPT, 1);
    // One good part is not enough: "well" cannot carry "recieved".
    EXPECT_EQ(Check("well-recieved"), SSCE_MISSPELLED_WORD_RSLT);
    EXPECT_EQ(Check("well-known"), 0);
    EXPECT_EQ(Check("xyzqwerty"), SSCE_MISSPELLED_WORD_RSLT);
    // An option value that the engine does not take is refused.
    EXPECT_EQ(SSCE_SetOption(sid_, 0x4, 1), SSCE_INVALID_ARGUMENT_ERR);
}

TEST_F(CheckWordTest, PolishInIso8859Part2) {
    Open({"sscepl2.clx", "sscepl.tlx"});
    const char* turtle = "\xbf\xf3\xb3w";  // zolw with its Polish letters in ISO 8859-2
    // The answer is the previous set, 1 from the fixture's SetUp; switching back below answers 2
    // in the same way.
    EXPECT_EQ(SSCE_SetCharSet(2), 1);
    EXPECT_EQ(Check(turtle), 0);
    EXPECT_EQ(Check("g\xea\xb6"), 0);
    EXPECT_EQ(Check("zolw"), SSCE_MISSPELLED_WORD_RSLT);
    std::vector<std::string> s = Suggestions("zolw");
    // Suggestions come back in the current character set, so the bytes can be compared with the
    // ISO 8859-2 literal directly.
    EXPECT_NE(std::find(s.begin(), s.end(), turtle), s.end());
    // Read as Windows-1252 the same bytes are other characters.
    EXPECT_EQ(SSCE_SetCharSet(1), 2);
    EXPECT_EQ(Check(turtle), SSCE_MISSPELLED_WORD_RSLT);
    EXPECT_EQ(SSCE_SetCharSet(0), SSCE_INVALID_ARGUMENT_ERR);
    EXPECT_EQ(SSCE_SetCharSet(10), SSCE_INVALID_ARGUMENT_ERR);
}

// Every language of the data folder opens its lexicon list, and its text
// lexicon carries the language's id.
TEST_F(CheckWordTest, EveryLanguageOfTheDataFolderOpens) {
    struct Language {
        const char* code;
        const char* word;
    };
    const Language languages[] = {{"am", "house"}, {"br", "colour"}, {"ge", "Haus"},  {"gn", "Haus"},
                                  {"fr", "maison"}, {"sp", "casa"},   {"it", "casa"}, {"du", "huis"},
                                  {"pb", "casa"},   {"pl", "dom"}};
    for (const auto& l : languages) {
        SHORT s = SSCE_OpenSession();
        // The code makes both file names: "am" gives ssceam.tlx for the text lexicon and
        // ssceam2.clx for the main one.
        std::string code = l.code;
        SHORT text = SSCE_OpenLex(s, Lex("ssce" + code + ".tlx").c_str(), 0);
        SHORT main = SSCE_OpenLex(s, Lex("ssce" + code + "2.clx").c_str(), 0);
        ASSERT_GE(text, 0) << code;
        ASSERT_GE(main, 0) << code;
        SHORT lang = 0, format = -1;
        EXPECT_EQ(SSCE_GetLexInfo(s, text, nullptr, &format, &lang), 0);
        // The expected id is built from the two letters of the code, so file name and language id
        // must agree.
        EXPECT_EQ(lang, SSCE_LANG_ID(code[0], code[1])) << code;
        EXPECT_EQ(format, SSCE_TEXT_LEX_FMT);
        EXPECT_EQ(SSCE_GetLexInfo(s, main, nullptr, &format, &lang), 0);
        EXPECT_EQ(lang, SSCE_LANG_ID(code[0], code[1])) << code;
        EXPECT_EQ(format, SSCE_COMPRESSED_LEX_FMT);
        EXPECT_EQ(SSCE_CheckWord(s, l.word, nullptr, 0), 0) << code;
        // The nonsense word guards against a lexicon that opens but accepts everything.
        EXPECT_EQ(SSCE_CheckWord(s, "qxzqxzq", nullptr, 0), SSCE_MISSPELLED_WORD_RSLT) << code;
        SSCE_CloseSession(s);
    }
}

}  // namespace
