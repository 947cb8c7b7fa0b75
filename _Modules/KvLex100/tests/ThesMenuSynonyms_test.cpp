// The synonyms menu: what Create leaves, the synonyms of a word under
// consecutive ids up to the maximum, "No suggestions" when there is none,
// the separator and the Thesaurus command after them, which synonym a
// command stands for, and updates that replace what the menu held.
#include "SpellingTestSupport.h"

#include <Thesaurus.h>
#include <ThesMenuSynonyms.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The editor's ids: the Thesaurus command, the first synonym, the maximum.
constexpr int kThesaurusID = 955;
constexpr int kFirstID = 956;
// The synonyms take ids 956 to 976 (956 + 21 - 1). The Thesaurus command's 955 lies just below
// that range, so no synonym's id can be mistaken for it.
constexpr int kMaximum = 21;

// One menu entry reduced to what the tests compare. The defaulted equality lets a whole menu be
// checked against a list of expected rows in one step.
struct MenuRow {
    UINT id;
    std::string text;  // empty for the separator
    bool separator;
    bool grayed;
    bool operator==(const MenuRow&) const = default;
};

// Lets a failed comparison print its rows in readable form. It has to stay in the namespace of
// MenuRow, where the test library's lookup finds it.
std::ostream& operator<<(std::ostream& os, const MenuRow& r) {
    return os << r.id << " \"" << r.text << "\"" << (r.separator ? " separator" : "") << (r.grayed ? " grayed" : "");
}

std::vector<MenuRow> Rows(CMenu& menu) {
    std::vector<MenuRow> rows;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        const UINT state = menu.GetMenuState(i, MF_BYPOSITION);
        CString text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        const bool separator = (state & MF_SEPARATOR) != 0;
        // A separator is recorded with id 0 whatever id the menu holds for it, so it compares
        // equal to kSeparator.
        rows.push_back({separator ? 0u : menu.GetMenuItemID((int)i), std::string(text), separator,
                        (state & MF_GRAYED) != 0});
    }
    return rows;
}

// Asks the same thesaurus object that the menu is given, so the expected texts and their order
// follow the installed thesaurus files instead of a list fixed here.
std::vector<std::string> SynonymsOf(const char* word) {
    CStringList list;
    CThesaurus::Get().GetSynonims(word, list);
    return lextest::Strings(list);
}

const MenuRow kSeparator{0, "", true, false};
const MenuRow kThesaurus{kThesaurusID, "&Thesaurus...", false, false};
// The greyed row takes the first synonym's id, 956, yet GetSuggestion must answer an empty string
// for it.
const MenuRow kNoSuggestions{kFirstID, "No suggestions", false, true};

class ThesMenuSynonymsTest : public lextest::SpellingTest {};

TEST_F(ThesMenuSynonymsTest, CreateGivesAMenuOfTheThesaurusCommand) {
    CThesMenuSynonyms menu;
    EXPECT_EQ(menu.Create(kThesaurusID), 1);
    EXPECT_EQ(Rows(menu), std::vector<MenuRow>{kThesaurus});
    // The raw handle is kept because the second Create gives the menu object another one; only
    // this copy can still be asked about the first menu.
    const HMENU first = menu.m_hMenu;
    EXPECT_EQ(menu.Create(kThesaurusID), 1);
    EXPECT_FALSE(::IsMenu(first)) << "the old menu is destroyed";
    EXPECT_EQ(Rows(menu), std::vector<MenuRow>{kThesaurus});
}

TEST_F(ThesMenuSynonymsTest, TheSynonymsComeUnderConsecutiveIdsUpToTheMaximum) {
    const std::vector<std::string> synonyms = SynonymsOf("good");
    // Must be strictly more than 21: this proves that the list is cut off, and it keeps
    // synonyms[i] within bounds in the loops below.
    ASSERT_GT(synonyms.size(), (size_t)kMaximum) << "a word with more synonyms than the menu shows";
    CThesMenuSynonyms menu;
    menu.Create(kThesaurusID);
    // Both spellings are held against the synonyms of the lower-case word. The second pass also
    // refills the same menu, so rows left from the first would show.
    for (const char* word : {"good", "Good"}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(menu.UpdateSuggestions(&CThesaurus::Get(), word, kThesaurusID, kFirstID, kMaximum), 1);
        std::vector<MenuRow> expected;
        for (int i = 0; i < kMaximum; ++i)
            expected.push_back({(UINT)(kFirstID + i), synonyms[i], false, false});
        expected.push_back(kSeparator);
        expected.push_back(kThesaurus);
        EXPECT_EQ(Rows(menu), expected);
        EXPECT_EQ(menu.GetMenuItemID(kMaximum - 1), 976u);
        for (int i = 0; i < kMaximum; ++i)
            EXPECT_EQ(std::string(menu.GetSuggestion(kFirstID + i)), synonyms[i]);
        // 977 is one past the last synonym and 955 one before the first; neither stands for a
        // synonym.
        EXPECT_EQ(std::string(menu.GetSuggestion(kFirstID + kMaximum)), "");
        EXPECT_EQ(std::string(menu.GetSuggestion(kThesaurusID)), "");
    }
}

TEST_F(ThesMenuSynonymsTest, AWordWithoutSynonymsGivesAGreyedNoSuggestions) {
    struct Case {
        const char* word;
        CThesaurus* thesaurus;
    };
    // An unknown word, an empty one, a null word and a null thesaurus must all end in the same
    // three rows. The last case uses a word that has synonyms, so the missing thesaurus alone is
    // the cause.
    const Case cases[] = {{"qzxvq", &CThesaurus::Get()}, {"", &CThesaurus::Get()}, {nullptr, &CThesaurus::Get()},
                          {"good", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word != nullptr ? c.word : "(null)");
        CThesMenuSynonyms menu;
        menu.Create(kThesaurusID);
        menu.UpdateSuggestions(c.thesaurus, c.word, kThesaurusID, kFirstID, kMaximum);
        EXPECT_EQ(Rows(menu), (std::vector<MenuRow>{kNoSuggestions, kSeparator, kThesaurus}));
        EXPECT_EQ(std::string(menu.GetSuggestion(kFirstID)), "");
    }
}

TEST_F(ThesMenuSynonymsTest, AnUpdateReplacesWhatTheMenuHeld) {
    const std::vector<std::string> synonyms = SynonymsOf("big");
    ASSERT_GE(synonyms.size(), 2u);
    struct Step {
        const char* word;
        int maximum;
        size_t items;
    };
    // Each count includes the separator and the Thesaurus command. A maximum of 2 gives 2 + 2 = 4
    // rows, while a maximum of 0 gives 3, because "No suggestions" fills the empty place.
    const Step steps[] = {{"big", kMaximum, std::min(synonyms.size(), (size_t)kMaximum) + 2},
                          {"qzxvq", kMaximum, 3},
                          {"big", 1, 3},
                          {"big", 1, 3},
                          {"big", 0, 3},
                          {"big", 2, 4}};
    // One menu serves all the steps, so entries left over from a longer list would make a later
    // count too high.
    CThesMenuSynonyms menu;
    menu.Create(kThesaurusID);
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.word) + " at most " + std::to_string(s.maximum));
        menu.UpdateSuggestions(&CThesaurus::Get(), s.word, kThesaurusID, kFirstID, s.maximum);
        const std::vector<MenuRow> rows = Rows(menu);
        ASSERT_EQ(rows.size(), s.items);
        EXPECT_EQ(rows[rows.size() - 2], kSeparator);
        EXPECT_EQ(rows.back(), kThesaurus);
    }
    // The last step allowed two synonyms: 956 and 957 are in use, and 958 must be empty even if
    // the first step had filled it.
    EXPECT_EQ(std::string(menu.GetSuggestion(kFirstID + 1)), synonyms[1]);
    EXPECT_EQ(std::string(menu.GetSuggestion(kFirstID + 2)), "") << "only the last update's synonyms";
}

}  // namespace
