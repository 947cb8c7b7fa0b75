#include "Thesaurus.h"

#include "SpellTestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

struct CThesaurusTestAccess {
    // Closes the open files, so that the next Get opens those of the spell
    // checker's language afresh.
    static void Reset() { CThesaurus::Get().LoadLanguage(""); }
    static std::vector<std::string> Paths() {
        std::vector<std::string> out;
        const CThesaurus& t = CThesaurus::Get();
        for (INT_PTR i = 0; i < t.m_filePaths.GetSize(); ++i) out.emplace_back(t.m_filePaths[i]);
        return out;
    }
    static std::vector<SHORT> Ids() {
        std::vector<SHORT> out;
        const CThesaurus& t = CThesaurus::Get();
        for (INT_PTR i = 0; i < t.m_fileIds.GetSize(); ++i) out.push_back(static_cast<SHORT>(t.m_fileIds[i]));
        return out;
    }
    static SHORT Session() { return CThesaurus::Get().GetSessionID(); }
    static void Suggest(const char* word, CStringList& out) { CThesaurus::Get().Suggest(word, out); }
    static std::string KeyTerm() {
        CString term;
        CThesaurus::Get().GetKeyTerm(term);
        return std::string(term);
    }
    static std::string SelectedTerm() {
        CString term;
        CThesaurus::Get().GetSelectedTerm(term);
        return std::string(term);
    }
};

namespace {

using lextest::Contains;
using lextest::Strings;

using Access = CThesaurusTestAccess;

// The spell checker in American English (British English beside it) and
// the thesaurus over a copy of the thesaurus files.
class ThesaurusTest : public SpellTestFolder {
protected:
    void SetUp() override {
        SpellTestFolder::SetUp();
        InstallLanguages({"am", "br"});
        std::filesystem::copy(DataPath("thes"), Path("thes"));
        CThesaurus::SetMainThesaurusesPath(Path("thes").c_str());
        ASSERT_EQ(Start(), 1);
        CSpellChecker::Get().SetLanguage("am");
        Access::Reset();
    }
    CThesaurus& Thesaurus() { return CThesaurus::Get(); }
    // A thesaurus file as the thesaurus names it, and on disk.
    std::string File(const char* kind, const char* code) const {
        return Path("thes") + "\\thes" + kind + code + "4.cth";
    }
    void Remove(const char* code) const {
        for (const char* kind : {"gplg", "gpsm", "prod"})
            ASSERT_TRUE(std::filesystem::remove(Path("thes/thes") + kind + code + "4.cth"));
    }
};

TEST_F(ThesaurusTest, MeaningsOfAWordWithTheirTerms) {
    CStringList list;
    Thesaurus().GetCategories("house", list);
    const std::vector<std::string> categories = Strings(list);
    ASSERT_GE(categories.size(), 5u);
    EXPECT_EQ(categories.front(), "house (noun): dwelling");
    for (const std::string& category : categories) EXPECT_EQ(category.rfind("house (", 0), 0u) << category;
    EXPECT_EQ(Access::KeyTerm(), "house");

    CStringList terms;
    terms.AddTail("kept");
    Thesaurus().AddSynonims(categories.front().c_str(), terms);
    const std::vector<std::string> first = Strings(terms);
    EXPECT_EQ(first.front(), "kept");  // appended, not emptied
    EXPECT_TRUE(Contains(first, "dwelling"));
    EXPECT_TRUE(Contains(first, "domicile"));
    EXPECT_EQ(Access::SelectedTerm(), first.back());

    // The synonyms of a word: the terms of every meaning listed under it.
    CStringList synonyms;
    synonyms.AddTail("stale");
    Thesaurus().GetSynonims("House", synonyms);
    const std::vector<std::string> all = Strings(synonyms);
    EXPECT_FALSE(Contains(all, "stale"));
    EXPECT_TRUE(Contains(all, "dwelling"));
    EXPECT_TRUE(Contains(all, "household"));
    EXPECT_TRUE(Contains(all, "theater"));
    EXPECT_GT(all.size(), first.size());
}

TEST_F(ThesaurusTest, SynonymsOfAnInflectedWordAreThoseOfItsFirstMeaning) {
    CStringList list;
    Thesaurus().GetCategories("houses", list);
    ASSERT_FALSE(list.IsEmpty());
    EXPECT_EQ(std::string(list.GetHead()).rfind("house (", 0), 0u);
    CStringList expected;
    Thesaurus().AddSynonims(list.GetHead(), expected);
    CStringList synonyms;
    Thesaurus().GetSynonims("houses", synonyms);
    EXPECT_EQ(Strings(synonyms), Strings(expected));
}

TEST_F(ThesaurusTest, MeaningsWithAntonyms) {
    CStringList categories, antonyms, all;
    antonyms.AddTail("kept");
    Thesaurus().GetCategoriesWA("good", categories, antonyms);
    Thesaurus().GetCategories("good", all);
    EXPECT_EQ(Strings(categories), Strings(all));
    const std::vector<std::string> found = Strings(antonyms);
    EXPECT_EQ(found.front(), "kept");  // the antonyms are appended
    EXPECT_TRUE(Contains(found, "bad"));
    EXPECT_TRUE(Contains(found, "evil"));
    EXPECT_LT(found.size(), categories.GetCount() + 1u);  // not every meaning has one

    // A meaning whose text holds a slash is left out, with no antonym.
    categories.AddTail("stale");
    antonyms.RemoveAll();
    Thesaurus().GetCategories("September 11", all);
    ASSERT_EQ(all.GetCount(), 1);
    ASSERT_NE(std::string(all.GetHead()).find('/'), std::string::npos);
    Thesaurus().GetCategoriesWA("September 11", categories, antonyms);
    EXPECT_TRUE(categories.IsEmpty());
    EXPECT_TRUE(antonyms.IsEmpty());
}

TEST_F(ThesaurusTest, UnknownWordsFindNothingButSuggestions) {
    CStringList list;
    list.AddTail("stale");
    Thesaurus().GetCategories("hosue", list);
    EXPECT_TRUE(list.IsEmpty());
    Thesaurus().GetSynonims("hosue", list);
    EXPECT_TRUE(list.IsEmpty());
    CStringList categories, antonyms;
    Thesaurus().GetCategoriesWA("hosue", categories, antonyms);
    EXPECT_TRUE(categories.IsEmpty());
    EXPECT_TRUE(antonyms.IsEmpty());
    Thesaurus().GetSynonims("", list);
    EXPECT_TRUE(list.IsEmpty());

    Access::Suggest("hosue", list);
    EXPECT_TRUE(Contains(Strings(list), "house"));
}

TEST_F(ThesaurusTest, OpensTheFilesOfALanguageOnce) {
    CThesaurus& thesaurus = Thesaurus();
    EXPECT_GT(Access::Session(), 0);
    EXPECT_EQ(Access::Paths(),
              (std::vector<std::string>{File("gplg", "am"), File("gpsm", "am"), File("prod", "am")}));
    const std::vector<SHORT> ids = Access::Ids();
    for (SHORT id : ids) EXPECT_GE(id, 0);

    // Asking again without a language change opens nothing: with the files
    // gone, the open ones still answer.
    Remove("am");
    EXPECT_EQ(&CThesaurus::Get(), &thesaurus);
    EXPECT_EQ(Access::Ids(), ids);
    CStringList list;
    thesaurus.GetCategories("house", list);
    EXPECT_FALSE(list.IsEmpty());

    // A language change closes them and opens the new language's.
    CSpellChecker::Get().SetLanguage("br");
    CThesaurus::Get();
    EXPECT_EQ(Access::Paths(),
              (std::vector<std::string>{File("gplg", "br"), File("gpsm", "br"), File("prod", "br")}));
    for (SHORT id : Access::Ids()) EXPECT_GE(id, 0);

    // Files that are missing are recorded all the same and find nothing.
    CSpellChecker::Get().SetLanguage("am");
    CThesaurus::Get().GetCategories("house", list);
    EXPECT_EQ(Access::Paths().size(), 3u);
    for (SHORT id : Access::Ids()) EXPECT_LT(id, 0);
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(ThesaurusTest, LanguageWithoutThesaurusFilesFindsNothing) {
    std::filesystem::remove_all(Path("thes"));
    CStringList list;
    CThesaurus::Get().GetCategories("house", list);
    EXPECT_TRUE(list.IsEmpty());
    CThesaurus::Get().GetSynonims("house", list);
    EXPECT_TRUE(list.IsEmpty());
}

// ---- Word scanning ----

TEST(ContextWord, DelimitersAreTheCharactersThatAreNoLetters) {
    const struct {
        char ch;
        bool delimiter;
    } cases[] = {{'a', false}, {'Z', false}, {'\xE9', false}, {'\xDF', false}, {'\xC6', false},
                 {' ', true},  {'-', true},  {'\'', true},    {'1', true},    {'\t', true},
                 {'.', true},  {'\0', true}, {'\xA0', true},  {'\xD7', true}, {'\x9C', true}};
    for (const auto& c : cases)
        EXPECT_EQ(CThesaurus::IsContextWordDelimiter(c.ch) != 0, c.delimiter) << static_cast<int>(c.ch);
}

TEST(ContextWord, AdjustsACaretOrSelectionToTheWord) {
    const struct {
        const char* text;
        int start, length;
        int result, newStart, newLength;
    } cases[] = {
        {"big house", 5, 0, 1, 4, 5},   // a caret inside a word
        {"big house", 3, 3, 1, 4, 2},   // a blank and "ho"
        {"big house", 0, 0, 1, 0, 3},
        {"big house", 9, 0, 1, 4, 5},   // a caret at the end
        {"big house", 3, 0, 1, 0, 3},   // a caret after "big"
        {"big  house", 4, 0, 1, 4, 0},  // a caret between blanks
        {"big house", -3, 2, 1, 0, 2},
        {"big house", 4, 40, 1, 4, 5},  // longer than the text
        {"big house", 2, 3, 1, 2, 3},   // "g h": letters at both ends stay
        {"  ,  ", 1, 3, 1, 4, 0},       // delimiters only
        {"caf\xE9 au lait", 2, 0, 1, 0, 4},
        {"big house", 12, 0, 1, 4, 5},  // past the end
        {"big house", 1, -2, 1, 0, 3},  // a negative length is a caret
        {"", 3, 4, 0, 0, 0},
    };
    for (const auto& c : cases) {
        int start = c.start, length = c.length;
        EXPECT_EQ(CThesaurus::AdjustContextTextSelection(c.text, &start, &length), c.result) << c.text;
        EXPECT_EQ(start, c.newStart) << c.text << " " << c.start << "," << c.length;
        EXPECT_EQ(length, c.newLength) << c.text << " " << c.start << "," << c.length;
    }
}

TEST(WordIterator, WalksTheWordsOfAText) {
    const struct {
        const char* text;
        int position;
        std::vector<std::pair<std::string, int>> words;
    } cases[] = {
        {"", 0, {}},
        {"  ... ", 0, {}},
        {"Hello, world", 0, {{"Hello", 0}, {"world", 7}}},
        {"Hello, world", 3, {{"world", 7}}},  // a word begun before the position is passed
        {"Hello, world", 12, {}},
        {"I don't know", 0, {{"I", 0}, {"don't", 2}, {"know", 8}}},
        {"well-known caf\xE9", 0, {{"well-known", 0}, {"caf\xE9", 11}}},
        {"Windows 95 team", 0, {{"Windows", 0}, {"95", 8}, {"team", 11}}},
    };
    for (const auto& c : cases) {
        CWordIterator it(c.text, c.position);
        std::vector<std::pair<std::string, int>> found;
        CString word;
        int start = -1;
        while (it.GetNextWord(&word, &start)) found.emplace_back(std::string(word), start);
        EXPECT_EQ(found, c.words) << c.text;
        EXPECT_FALSE(it.GetNextWord(&word, &start)) << c.text;
    }
}

TEST(WordIterator, CopiesAndRestartsWithInit) {
    CWordIterator empty;
    EXPECT_FALSE(empty.GetNextWord(nullptr, nullptr));

    CWordIterator it("one two three", 0);
    CString word;
    ASSERT_TRUE(it.GetNextWord(&word, nullptr));
    CWordIterator copy;
    copy = it;
    ASSERT_TRUE(copy.GetNextWord(&word, nullptr));
    EXPECT_EQ(std::string(word), "two");
    ASSERT_TRUE(it.GetNextWord(nullptr, nullptr));  // the original walks on by itself
    ASSERT_TRUE(it.GetNextWord(&word, nullptr));
    EXPECT_EQ(std::string(word), "three");

    it.Init("alpha beta", 5);
    int start = 0;
    ASSERT_TRUE(it.GetNextWord(&word, &start));
    EXPECT_EQ(std::string(word), "beta");
    EXPECT_EQ(start, 6);
}

}  // namespace
