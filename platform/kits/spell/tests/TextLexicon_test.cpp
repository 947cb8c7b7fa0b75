#include "SpellTestSupport.h"

#include <filesystem>
#include <fstream>

namespace {

class TextLexiconTest : public SpellSession {
protected:
    // The GetLex form of a lexicon as one string.
    std::string Contents(SHORT lex) {
        LONG size = 0;
        EXPECT_EQ(SSCE_GetLexInfo(sid_, lex, &size, nullptr, nullptr), 0);
        std::string buf(static_cast<size_t>(size), '\x7f');
        EXPECT_EQ(SSCE_GetLex(sid_, lex, buf.data(), size), size);
        return buf;
    }
};

TEST_F(TextLexiconTest, ActionsDecideTheCheck) {
    Open({"ssceam2.clx"});
    SHORT lex = Temp();
    ASSERT_EQ(SSCE_AddToLex(sid_, lex, "Kovalenko", SSCE_IGNORE_ACTION, nullptr), 0);
    ASSERT_EQ(SSCE_AddToLex(sid_, lex, "color", SSCE_EXCLUDE_ACTION, nullptr), 0);
    ASSERT_EQ(SSCE_AddToLex(sid_, lex, "teh", SSCE_AUTO_CHANGE_PRESERVE_CASE_ACTION, "the"), 0);
    ASSERT_EQ(SSCE_AddToLex(sid_, lex, "alot", SSCE_CONDITIONAL_CHANGE_ACTION, "a lot"), 0);

    struct Case {
        const char* word;
        SHORT result;
        const char* replacement;
    };
    const Case cases[] = {
        {"Kovalenko", 0, ""},
        {"KOVALENKO", 0, ""},
        {"kovalenko", SSCE_MISSPELLED_WORD_RSLT, ""},
        {"color", SSCE_MISSPELLED_WORD_RSLT, ""},  // the dictionary's word, excluded
        {"Color", SSCE_MISSPELLED_WORD_RSLT, ""},
        {"teh", SSCE_MISSPELLED_WORD_RSLT | SSCE_AUTO_CHANGE_WORD_RSLT, "the"},
        {"Teh", SSCE_MISSPELLED_WORD_RSLT | SSCE_AUTO_CHANGE_WORD_RSLT, "The"},
        {"TEH", SSCE_MISSPELLED_WORD_RSLT | SSCE_AUTO_CHANGE_WORD_RSLT, "THE"},
        {"Alot", SSCE_MISSPELLED_WORD_RSLT | SSCE_CONDITIONALLY_CHANGE_WORD_RSLT, "a lot"},
    };
    for (const auto& c : cases) {
        char repl[32] = "";
        EXPECT_EQ(SSCE_CheckWord(sid_, c.word, repl, sizeof repl), c.result) << c.word;
        EXPECT_STREQ(repl, c.replacement) << c.word;
    }
    char small[3] = "";
    SSCE_CheckWord(sid_, "teh", small, sizeof small);
    EXPECT_STREQ(small, "th");

    // Closing the lexicon takes its entries away.
    ASSERT_EQ(SSCE_CloseLex(sid_, lex), 0);
    EXPECT_EQ(Check("color"), 0);
    EXPECT_EQ(Check("Kovalenko"), SSCE_MISSPELLED_WORD_RSLT);
}

TEST_F(TextLexiconTest, GetLexListsEntriesInTheOrderAdded) {
    SHORT lex = Temp();
    SSCE_AddToLex(sid_, lex, "zeta", SSCE_IGNORE_ACTION, nullptr);
    SSCE_AddToLex(sid_, lex, "teh", SSCE_AUTO_CHANGE_ACTION, "the");
    SSCE_AddToLex(sid_, lex, "alpha", SSCE_IGNORE_ACTION, nullptr);
    SSCE_AddToLex(sid_, lex, "zeta", SSCE_EXCLUDE_ACTION, nullptr);  // replaced in its place
    EXPECT_EQ(Contents(lex), Bytes("zeta\te\0teh\tathe\0alpha\ti\0\0"));

    SHORT lang = 0, format = -1;
    SSCE_GetLexInfo(sid_, lex, nullptr, &format, &lang);
    EXPECT_EQ(format, SSCE_TEXT_LEX_FMT);
    EXPECT_EQ(lang, SSCE_LANG_AMERICAN_ENGLISH);

    // A buffer too small holds the whole entries that fit and the final zero.
    char buf[16];
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(SSCE_GetLex(sid_, lex, buf, sizeof buf), SSCE_BUFFER_TOO_SMALL_ERR);
    EXPECT_EQ(std::string(buf, 8), Bytes("zeta\te\0\0"));
    EXPECT_EQ(SSCE_GetLex(sid_, lex, buf, 1), SSCE_BUFFER_TOO_SMALL_ERR);
    EXPECT_EQ(buf[0], '\0');

    ASSERT_EQ(SSCE_ClearLex(sid_, lex), 0);
    EXPECT_EQ(Contents(lex), std::string(1, '\0'));
}

TEST_F(TextLexiconTest, FilesOfLinesAndOfCommaEndedWords) {
    Write("words.tlx", "#LID 26994\r\nKovalenko\r\nteh\tathe\r\n\r\n# a comment\nrecieve\tcreceive\nbadword\te\n");
    Write("dict.u", "alpha,beta,,gamma,");
    SHORT words = SSCE_OpenLex(sid_, Path("words.tlx").c_str(), 0);
    SHORT dict = SSCE_OpenLex(sid_, Path("dict.u").c_str(), 0);
    ASSERT_GE(words, 0);
    ASSERT_GE(dict, 0);
    EXPECT_EQ(Contents(words), Bytes("Kovalenko\ti\0teh\tathe\0recieve\tcreceive\0badword\te\0\0"));
    EXPECT_EQ(Contents(dict), Bytes("alpha\ti\0beta\ti\0gamma\ti\0\0"));
    // Lines ended by a lone CR.
    Write("cr.tlx", "alpha\rteh\tathe\rbeta,gamma\r");
    SHORT cr = SSCE_OpenLex(sid_, Path("cr.tlx").c_str(), 0);
    ASSERT_GE(cr, 0);
    EXPECT_EQ(Contents(cr), Bytes("alpha\ti\0teh\tathe\0beta\ti\0gamma\ti\0\0"));
    SHORT lang = 0;
    SSCE_GetLexInfo(sid_, words, nullptr, nullptr, &lang);
    EXPECT_EQ(lang, SSCE_LANG_ID('i', 'r'));
    SSCE_GetLexInfo(sid_, dict, nullptr, nullptr, &lang);
    EXPECT_EQ(lang, SSCE_LANG_ANY);
    EXPECT_EQ(Check("gamma"), 0);
    EXPECT_EQ(Check("Kovalenko"), 0);

    // A main lexicon file written by an editor that marks UTF-8 files.
    Write("marked.clx", "\xEF\xBB\xBF# English\r\nhunspell en_US\r\n");
    SHORT main = SSCE_OpenLex(sid_, Path("marked.clx").c_str(), 0);
    ASSERT_GE(main, 0);
    SHORT format = -1;
    SSCE_GetLexInfo(sid_, main, nullptr, &format, nullptr);
    EXPECT_EQ(format, SSCE_COMPRESSED_LEX_FMT);
    EXPECT_EQ(Check("receive"), 0);
}

TEST_F(TextLexiconTest, CreateLexWithAFileMakesANewEmptyOne) {
    std::string path = Path("new.tlx");
    SHORT lex = SSCE_CreateLex(sid_, path.c_str(), SSCE_LANG_AMERICAN_ENGLISH);
    ASSERT_GE(lex, 0);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    // An existing file is never overwritten.
    Write("kept.tlx", "precious\n");
    EXPECT_EQ(SSCE_CreateLex(sid_, Path("kept.tlx").c_str(), 0), SSCE_FILE_WRITE_ERR);
    std::ifstream in(Path("kept.tlx"));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "precious");
    EXPECT_EQ(SSCE_CreateLex(sid_, Path("no/such/folder/x.tlx").c_str(), 0), SSCE_FILE_WRITE_ERR);
}

TEST_F(TextLexiconTest, EntriesThatCannotBeAddedAreRefused) {
    SHORT lex = Temp();
    SHORT main = SSCE_OpenLex(sid_, Lex("ssceam2.clx").c_str(), 0);
    ASSERT_GE(main, 0);
    struct Case {
        SHORT lex;
        const char* word;
        SHORT action;
        const char* other;
        SHORT result;
    };
    const std::string longWord(256, 'a');
    const Case cases[] = {
        {main, "word", SSCE_IGNORE_ACTION, nullptr, SSCE_READ_ONLY_LEXICON_ERR},
        {lex, "word", 'z', nullptr, SSCE_UNKNOWN_ACTION_ERR},
        {lex, "word", 0, nullptr, SSCE_UNKNOWN_ACTION_ERR},
        {lex, "word", SSCE_AUTO_CHANGE_ACTION, nullptr, SSCE_INVALID_ARGUMENT_ERR},
        {lex, "word", SSCE_CONDITIONAL_CHANGE_ACTION, "", SSCE_INVALID_ARGUMENT_ERR},
        {lex, nullptr, SSCE_IGNORE_ACTION, nullptr, SSCE_INVALID_ARGUMENT_ERR},
        {lex, "", SSCE_IGNORE_ACTION, nullptr, SSCE_INVALID_ARGUMENT_ERR},
        {lex, "two\twords", SSCE_IGNORE_ACTION, nullptr, SSCE_INVALID_ARGUMENT_ERR},
        {lex, "a,b", SSCE_IGNORE_ACTION, nullptr, SSCE_INVALID_ARGUMENT_ERR},
        {lex, longWord.c_str(), SSCE_IGNORE_ACTION, nullptr, SSCE_INVALID_ARGUMENT_ERR},
        {42, "word", SSCE_IGNORE_ACTION, nullptr, SSCE_BAD_LEXICON_ID_ERR},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SSCE_AddToLex(sid_, c.lex, c.word, c.action, c.other), c.result) << (c.word ? c.word : "null");
    EXPECT_EQ(SSCE_ClearLex(sid_, main), SSCE_READ_ONLY_LEXICON_ERR);
    char buf[8];
    EXPECT_EQ(SSCE_GetLex(sid_, main, buf, sizeof buf), SSCE_UNSUPPORTED_ACTION_ERR);
    EXPECT_EQ(SSCE_GetLex(sid_, lex, nullptr, 10), SSCE_INVALID_ARGUMENT_ERR);
    EXPECT_EQ(Contents(lex), std::string(1, '\0'));
}

// Bad files and ids answer negative values and leave the session working.
TEST_F(TextLexiconTest, BadFilesAndIdsAnswerErrors) {
    Write("binary.tlx", Bytes("\x7f" "ELF\0\0\x01\x02word"));
    Write("badaction.tlx", "word\tz\n");
    Write("nochange.tlx", "teh\ta\n");
    // Words of an entry with an action hold no second tab or comma.
    Write("twotabs.tlx", "recieve\tcreceive\tmore\n");
    Write("comma.tlx", "a,b\ti\n");
    Write("commaother.tlx", "teh\tathe,then\n");
    Write("missingdict.clx", "# main\nhunspell xx_NOWHERE\n");
    Write("escape.clx", "hunspell ../../etc/passwd\n");
    std::filesystem::create_directories(Path("folder.tlx"));
    struct Case {
        std::string path;
        SHORT result;
    };
    const Case cases[] = {
        {Path("missing.tlx"), SSCE_FILE_NOT_FOUND_ERR},
        {Path("binary.tlx"), SSCE_FILE_READ_ERR},
        {Path("badaction.tlx"), SSCE_FILE_READ_ERR},
        {Path("nochange.tlx"), SSCE_FILE_READ_ERR},
        {Path("twotabs.tlx"), SSCE_FILE_READ_ERR},
        {Path("comma.tlx"), SSCE_FILE_READ_ERR},
        {Path("commaother.tlx"), SSCE_FILE_READ_ERR},
        {Path("missingdict.clx"), SSCE_FILE_NOT_FOUND_ERR},
        {Path("escape.clx"), SSCE_FILE_READ_ERR},
        {Path("folder.tlx"), SSCE_FILE_READ_ERR},
        {"", SSCE_INVALID_ARGUMENT_ERR},
    };
    for (const auto& c : cases) EXPECT_EQ(SSCE_OpenLex(sid_, c.path.c_str(), 0), c.result) << c.path;
    EXPECT_EQ(SSCE_OpenLex(sid_, nullptr, 0), SSCE_INVALID_ARGUMENT_ERR);

    // A main lexicon whose dictionary folder is elsewhere.
    SetEnv("CVDESK_HUNSPELL_DIR", Path("nothing").c_str());
    EXPECT_EQ(SSCE_OpenLex(sid_, Lex("ssceam2.clx").c_str(), 0), SSCE_FILE_NOT_FOUND_ERR);

    EXPECT_EQ(SSCE_OpenLex(1234, Lex("tech.tlx").c_str(), 0), SSCE_BAD_SESSION_ID_ERR);
    EXPECT_EQ(SSCE_CheckWord(-1, "word", nullptr, 0), SSCE_BAD_SESSION_ID_ERR);
    EXPECT_EQ(SSCE_CloseLex(sid_, 99), SSCE_BAD_LEXICON_ID_ERR);
    EXPECT_EQ(SSCE_GetLexInfo(sid_, 99, nullptr, nullptr, nullptr), SSCE_BAD_LEXICON_ID_ERR);
    EXPECT_EQ(SSCE_CheckWord(sid_, nullptr, nullptr, 0), SSCE_INVALID_ARGUMENT_ERR);
    SHORT closed = SSCE_OpenSession();
    EXPECT_EQ(SSCE_CloseSession(closed), 0);
    EXPECT_EQ(SSCE_CloseSession(closed), SSCE_BAD_SESSION_ID_ERR);
    EXPECT_GE(Temp(), 0);
}

}  // namespace

namespace {

TEST_F(TextLexiconTest, SessionsAndLexiconsAreBounded) {
    std::vector<SHORT> opened;
    SHORT sid;
    while ((sid = SSCE_OpenSession()) >= 0 && opened.size() < 100) opened.push_back(sid);
    EXPECT_EQ(sid, SSCE_TOO_MANY_SESSIONS_ERR);
    EXPECT_LT(opened.size(), 64u);  // the fixture holds one
    ASSERT_EQ(SSCE_CloseSession(opened.back()), 0);
    opened.back() = SSCE_OpenSession();
    EXPECT_GE(opened.back(), 0);
    for (SHORT s : opened) SSCE_CloseSession(s);

    std::vector<SHORT> lexicons;
    SHORT lex;
    while ((lex = SSCE_CreateLex(sid_, nullptr, 0)) >= 0 && lexicons.size() < 100) lexicons.push_back(lex);
    EXPECT_EQ(lex, SSCE_TOO_MANY_LEXICONS_ERR);
    EXPECT_EQ(lexicons.size(), 64u);
    EXPECT_EQ(SSCE_OpenLex(sid_, Lex("tech.tlx").c_str(), 0), SSCE_TOO_MANY_LEXICONS_ERR);
    ASSERT_EQ(SSCE_CloseLex(sid_, lexicons[10]), 0);
    SHORT again = SSCE_CreateLex(sid_, nullptr, 0);
    EXPECT_GE(again, 0);
    EXPECT_NE(again, lexicons[10]);  // ids of closed lexicons are not handed out again at once
}

}  // namespace
