#include <platform/kits/thesaurus.h>

#include <platform/test_folder.h>
#include <platform/test_paths.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Thes(const std::string& name) {
    return std::string(platform::testing::BuildPath("CVDESK_TEST_DATA_DIR")) + "/thes/" + name;
}

// A session with the three thesaurus files of a language open, as the
// thesaurus of the program opens them.
class ThesaurusTest : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        sid_ = WTHES_OpenSession();
        ASSERT_GT(sid_, 0);
    }
    void TearDown() override {
        WTHES_CloseSession(sid_);
        TestFolder::TearDown();
    }
    void OpenLanguage(const std::string& code) {
        for (const char* kind : {"thesgplg", "thesgpsm", "thesprod"})
            ASSERT_GE(WTHES_OpenThesaurus(sid_, Thes(kind + code + "4.cth").c_str()), 0) << kind << code;
    }
    // The items of one enumeration: its "First" call, then "Next" calls.
    template <typename First, typename Next>
    static std::vector<std::string> Collect(First first, Next next) {
        std::vector<std::string> out;
        char buf[260];
        for (int r = first(buf); r > 0; r = next(buf)) out.emplace_back(buf);
        return out;
    }
    std::vector<std::string> Categories(const char* word) {
        return Collect([&](char* b) { return WTHES_GetFirstCategory(sid_, word, b, 260); },
                       [&](char* b) { return WTHES_GetNextCategory(sid_, b, 260); });
    }
    std::vector<std::string> Terms(const std::string& category) {
        return Collect([&](char* b) { return WTHES_GetFirstTerm(sid_, category.c_str(), b, 260); },
                       [&](char* b) { return WTHES_GetNextTerm(sid_, b, 260); });
    }
    std::vector<std::string> Suggestions(const char* word) {
        return Collect([&](char* b) { return WTHES_GetFirstSuggestion(sid_, word, b, 260); },
                       [&](char* b) { return WTHES_GetNextSuggestion(sid_, b, 260); });
    }
    std::string Antonym(const std::string& category) {
        char buf[260] = "junk";
        return WTHES_GetCategoryAntonym(sid_, category.c_str(), buf, sizeof buf) > 0 ? buf : "";
    }
    static bool Has(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }

    SHORT sid_ = 0;
};

TEST_F(ThesaurusTest, CategoriesAndTermsOfHouse) {
    OpenLanguage("am");
    std::vector<std::string> cats = Categories("house");
    ASSERT_GE(cats.size(), 5u);
    EXPECT_EQ(cats[0], "house (noun): dwelling");
    EXPECT_TRUE(Has(cats, "house (verb): accommodate"));
    // Category texts are distinct, so each names its own terms.
    std::vector<std::string> sorted = cats;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());

    std::vector<std::string> terms = Terms(cats[0]);
    EXPECT_EQ(terms.front(), "dwelling");
    EXPECT_TRUE(Has(terms, "home"));
    EXPECT_TRUE(Has(terms, "abode"));
    for (const auto& c : cats) {
        for (const auto& t : Terms(c)) {
            EXPECT_EQ(t.find('('), std::string::npos) << t;  // no annotations
            EXPECT_NE(t, "house");
        }
        EXPECT_EQ(Antonym(c), "") << c;
    }
}

TEST_F(ThesaurusTest, AntonymsAreNotTerms) {
    OpenLanguage("am");
    struct Case {
        const char* word;
        const char* antonym;
    };
    const Case cases[] = {{"good", "bad"}, {"happy", "unhappy"}};
    for (const auto& c : cases) {
        std::vector<std::string> cats = Categories(c.word);
        ASSERT_FALSE(cats.empty()) << c.word;
        EXPECT_EQ(Antonym(cats[0]), c.antonym) << cats[0];
        EXPECT_FALSE(Has(Terms(cats[0]), c.antonym)) << cats[0];
    }
    EXPECT_TRUE(Has(Terms(Categories("happy")[0]), "joyful"));
}

// An antonym is handed out as a word; asking for its terms gives the word
// itself first, then the terms of its first meaning, so that a dialog can
// offer it and its synonyms.  A word the thesaurus does not know has none.
TEST_F(ThesaurusTest, TheTermsOfAWordAreTheWordAndItsFirstMeaning) {
    OpenLanguage("am");
    std::vector<std::string> bad = Terms("bad");
    ASSERT_GE(bad.size(), 2u);
    EXPECT_EQ(bad[0], "bad");
    std::vector<std::string> first = Terms(Categories("bad")[0]);
    EXPECT_EQ(std::vector<std::string>(bad.begin() + 1, bad.end()), first);
    EXPECT_TRUE(Terms("qzxwv").empty());
}

TEST_F(ThesaurusTest, WordsAreFoundInLowerCaseAndThroughTheirBaseForm) {
    OpenLanguage("am");
    std::vector<std::string> house = Categories("house");
    char key[128];
    const char* forms[] = {"House", "HOUSE", "houses", "Houses"};
    for (const char* form : forms) {
        EXPECT_EQ(Categories(form), house) << form;
        EXPECT_GT(WTHES_GetKeyTerm(key, sizeof key), 0);
        EXPECT_STREQ(key, "house") << form;
    }
}

TEST_F(ThesaurusTest, UnknownWordsGetSuggestionsSpelledLikeThem) {
    OpenLanguage("am");
    EXPECT_TRUE(Categories("hapyp").empty());
    char key[128];
    WTHES_GetKeyTerm(key, sizeof key);
    EXPECT_STREQ(key, "hapyp");
    std::vector<std::string> s = Suggestions("hapyp");
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s[0], "happy");
    s = Suggestions("hosue");
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s[0], "house");
    EXPECT_LE(s.size(), 20u);
}

TEST_F(ThesaurusTest, KeyAndSelectedTermsBelongToTheCallingThread) {
    char buf[128] = "junk";
    std::thread([&] {
        WTHES_GetKeyTerm(buf, sizeof buf);
        EXPECT_STREQ(buf, "");
        WTHES_GetSelectedTerm(buf, sizeof buf);
        EXPECT_STREQ(buf, "");
    }).join();
    OpenLanguage("am");
    std::vector<std::string> terms = Terms(Categories("happy")[0]);
    WTHES_GetSelectedTerm(buf, sizeof buf);
    EXPECT_EQ(buf, terms.back());
    std::thread([&] {
        char other[128] = "junk";
        WTHES_GetSelectedTerm(other, sizeof other);
        EXPECT_STREQ(other, "");
    }).join();
    char tiny[4];
    EXPECT_EQ(WTHES_GetKeyTerm(tiny, sizeof tiny), 3);
    EXPECT_STREQ(tiny, "hap");
}

TEST_F(ThesaurusTest, TermsOfACategoryFromAnotherLookup) {
    OpenLanguage("am");
    std::string first = Categories("house")[0];
    Categories("good");  // the session's last lookup is now another word
    EXPECT_TRUE(Has(Terms(first), "home"));
    EXPECT_TRUE(Terms("house (noun): no such meaning").empty());
    EXPECT_TRUE(Terms("").empty());
}

TEST_F(ThesaurusTest, ItemsAreCutToTheBuffer) {
    OpenLanguage("am");
    char buf[6];
    EXPECT_GT(WTHES_GetFirstCategory(sid_, "house", buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "house");
    EXPECT_EQ(WTHES_GetFirstCategory(sid_, "house", nullptr, 10), WTHES_INVALID_ARGUMENT_ERR);
    EXPECT_EQ(WTHES_GetFirstCategory(sid_, "house", buf, 0), WTHES_INVALID_ARGUMENT_ERR);
    EXPECT_EQ(WTHES_GetFirstCategory(sid_, nullptr, buf, sizeof buf), 0);
}

TEST_F(ThesaurusTest, OtherLanguagesAndTheirCharacterSets) {
    struct Case {
        const char* code;
        const char* word;
        const char* term;
    };
    const Case cases[] = {
        {"ge", "Haus", "Geb\xe4ude"},
        {"fr", "maison", "b\xe2timent"},
        {"sp", "casa", "vivienda"},
        {"it", "casa", "abitazione"},
        {"pl", "dom", "cha\xb3upa"},  // ISO 8859-2
        {"br", "house", "home"},
    };
    for (const auto& c : cases) {
        SHORT s = sid_;
        sid_ = WTHES_OpenSession();
        OpenLanguage(c.code);
        bool found = false;
        for (const auto& cat : Categories(c.word)) found = found || Has(Terms(cat), c.term);
        EXPECT_TRUE(found) << c.code << " " << c.word;
        WTHES_CloseSession(sid_);
        sid_ = s;
    }
}

TEST_F(ThesaurusTest, EmptyThesaurusFilesOpenAndKnowNothing) {
    ASSERT_GE(WTHES_OpenThesaurus(sid_, Thes("thesgpsmam4.cth").c_str()), 0);
    Write("comment.cth", "# nothing\n\n");
    ASSERT_GE(WTHES_OpenThesaurus(sid_, Path("comment.cth").c_str()), 0);
    EXPECT_TRUE(Categories("house").empty());
    EXPECT_TRUE(Suggestions("hosue").empty());
}

TEST_F(ThesaurusTest, BadFilesAnswerErrors) {
    Write("missing-mythes.cth", "mythes th_xx_NOWHERE.idx th_xx_NOWHERE.dat\n");
    Write("binary.cth", std::string("mythes\0\x01\x02", 9));
    Write("unknown.cth", "thesaurus of everything\n");
    Write("badcharset.cth", "mythes a.idx a.dat\ncharset 12\n");
    Write("th_bad.idx", "UTF-8\nnot a number\nword|0\n");
    Write("th_bad.dat", "UTF-8\n");
    Write("damaged.cth", "mythes ./th_bad.idx ./th_bad.dat\n");
    struct Case {
        std::string path;
        SHORT result;
    };
    const Case cases[] = {
        {Path("none.cth"), WTHES_FILE_NOT_FOUND_ERR},
        {Path("missing-mythes.cth"), WTHES_FILE_NOT_FOUND_ERR},
        {Path("binary.cth"), WTHES_FILE_READ_ERR},
        {Path("unknown.cth"), WTHES_BAD_THESAURUS_ERR},
        {Path("badcharset.cth"), WTHES_BAD_THESAURUS_ERR},
        {Path("damaged.cth"), WTHES_BAD_THESAURUS_ERR},
        {Path(""), WTHES_FILE_READ_ERR},  // a folder
        {"", WTHES_INVALID_ARGUMENT_ERR},
    };
    for (const auto& c : cases) EXPECT_EQ(WTHES_OpenThesaurus(sid_, c.path.c_str()), c.result) << c.path;
    SetEnv("CVDESK_MYTHES_DIR", Path("nothing").c_str());
    EXPECT_EQ(WTHES_OpenThesaurus(sid_, Thes("thesgplgam4.cth").c_str()), WTHES_FILE_NOT_FOUND_ERR);

    char buf[16];
    EXPECT_EQ(WTHES_OpenThesaurus(999, Thes("thesgpsmam4.cth").c_str()), WTHES_BAD_SESSION_ERR);
    EXPECT_EQ(WTHES_GetFirstCategory(999, "house", buf, sizeof buf), WTHES_BAD_SESSION_ERR);
    EXPECT_EQ(WTHES_CloseThesaurus(sid_, 77), WTHES_INVALID_ARGUMENT_ERR);
    SHORT closed = WTHES_OpenSession();
    EXPECT_EQ(WTHES_CloseSession(closed), 0);
    EXPECT_EQ(WTHES_CloseSession(closed), WTHES_BAD_SESSION_ERR);
}

// A thesaurus of our own: one sound entry, one whose count of meanings is
// absurd and one whose offset points past the data.
TEST_F(ThesaurusTest, DamagedEntriesOfADataFileFindNothing) {
    std::string data = "UTF-8\nhappy|1\n(adj)|glad|sad (antonym)\n";
    size_t house = data.size();
    data += "house|999999999\n(noun)|home\n";
    Write("th_own.dat", data);
    Write("th_own.idx", "UTF-8\n3\nhappy|6\nhouse|" + std::to_string(house) + "\nzebra|99999\n");
    Write("own.cth", "mythes ./th_own.idx ./th_own.dat\n");
    ASSERT_GE(WTHES_OpenThesaurus(sid_, Path("own.cth").c_str()), 0);
    EXPECT_EQ(Categories("happy"), std::vector<std::string>{"happy (adj): glad"});
    EXPECT_EQ(Antonym("happy (adj): glad"), "sad");
    EXPECT_TRUE(Categories("house").empty());
    EXPECT_TRUE(Categories("zebra").empty());
}

TEST_F(ThesaurusTest, ClosingAThesaurusTakesItsWordsAway) {
    SHORT t = WTHES_OpenThesaurus(sid_, Thes("thesgplgam4.cth").c_str());
    ASSERT_GE(t, 0);
    EXPECT_FALSE(Categories("house").empty());
    EXPECT_EQ(WTHES_CloseThesaurus(sid_, t), 0);
    EXPECT_TRUE(Categories("house").empty());
}

}  // namespace
