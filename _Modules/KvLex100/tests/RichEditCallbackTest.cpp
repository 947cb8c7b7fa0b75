// The context menu of a checked field: the spell checker's item always,
// then the thesaurus for a correct word or the suggestions for a misspelled
// one; choosing a suggestion replaces the word the menu was built for.
#include "IRichEditCB.h"
#include "LexFakeLink.h"
#include "resource.h"

namespace {

using lexbg::FakeLink;

const UINT kThesaurus = IDC_TEST_THESAURUS;
const UINT kSpell = IDC_TEST_SPELLCHECKER;
// The command id of the first suggestion; suggestion n of the list gets 2000 + n.
const UINT kFirst = 2000;

struct MenuLine {
    UINT id;  // 0 for a separator
    std::string text;
};

// Items are read by position because separators have no id of their own to look them up by. Texts
// longer than 127 characters would be cut.
std::vector<MenuLine> Items(HMENU menu) {
    std::vector<MenuLine> items;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char text[128] = {};
        ::GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        const bool separator = (::GetMenuState(menu, i, MF_BYPOSITION) & MF_SEPARATOR) != 0;
        items.push_back({separator ? 0u : ::GetMenuItemID(menu, i), text});
    }
    return items;
}

// Holds the text that the caret positions refer to: "hello" is 0 to 5, "wrold" 6 to 11, and the
// last word, which has no suggestions, 12 to 21. The fixture owns the menu last built and destroys
// it, as a rich edit control does with the menu it is handed.
class RichEditCallback : public ::testing::Test {
protected:
    void SetUp() override { lexbg::UseAmericanEnglish(); }
    void TearDown() override {
        if (m_menu != nullptr) ::DestroyMenu(m_menu);
    }

    // The menu for a caret at pos (or the selection pos..end).
    std::vector<MenuLine> MenuAt(IRichEditCB& cb, int pos, int end = -1) {
        if (m_menu != nullptr) ::DestroyMenu(m_menu);
        // Cleared so that a call which builds no menu cannot leave the destroyed handle behind.
        m_menu = nullptr;
        // Without an end the range is a bare caret, {pos, pos} with SEL_EMPTY; MenuAt(cb, 0, 5)
        // passes {0, 5} with SEL_TEXT.
        CHARRANGE range = {pos, end < 0 ? pos : end};
        const WORD type = end < 0 ? SEL_EMPTY : SEL_TEXT;
        EXPECT_EQ(cb.GetContextMenu(type, nullptr, &range, &m_menu), S_OK);
        return m_menu != nullptr ? Items(m_menu) : std::vector<MenuLine>{};
    }

    FakeLink m_link{"hello wrold qqxqzjvqk"};
    HMENU m_menu = nullptr;
};

TEST_F(RichEditCallback, ACorrectWordOffersTheSpellCheckerAndTheThesaurus) {
    IRichEditCB cb(m_link, kThesaurus, IDS_MENU_THESAURUS, kSpell, IDS_MENU_SPELLCHECKER, kFirst, 100);
    const std::vector<MenuLine> items = MenuAt(cb, 2);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].id, kSpell);
    EXPECT_EQ(items[0].text, "Spellchecker...");
    EXPECT_EQ(items[1].id, 0u);
    EXPECT_EQ(items[2].id, kThesaurus);
    EXPECT_EQ(items[2].text, "Thesaurus...");
    // The same word chosen as a selection.
    EXPECT_EQ(MenuAt(cb, 0, 5).size(), 3u);
}

TEST_F(RichEditCallback, AMisspelledWordOffersItsSuggestionsUpToTheHighestIndex) {
    CStringList all;
    CSpellChecker::Get().Suggest("wrold", all, 100, 10);
    // The row with highest index 1 expects two suggestions, so the dictionary must give at least
    // that many.
    ASSERT_GE(all.GetCount(), 2);
    struct {
        UINT maxIndex;
        // The limit is an index, not a count: 0 still offers one suggestion and 1 offers two,
        // while 100 lets the whole list through.
        size_t offered;
    } cases[] = {{100, static_cast<size_t>(all.GetCount())}, {1, 2}, {0, 1}};
    for (const auto& c : cases) {
        IRichEditCB cb(m_link, kThesaurus, IDS_MENU_THESAURUS, kSpell, IDS_MENU_SPELLCHECKER, kFirst, c.maxIndex);
        const std::vector<MenuLine> items = MenuAt(cb, 8);
        // The 2 stands for the spell checker's item and the separator ahead of the suggestions.
        ASSERT_EQ(items.size(), 2 + c.offered) << c.maxIndex;
        EXPECT_EQ(items[0].id, kSpell);
        EXPECT_EQ(items[1].id, 0u);
        POSITION pos = all.GetHeadPosition();
        for (size_t i = 2; i < items.size(); ++i) {
            EXPECT_EQ(items[i].id, kFirst + i - 2);
            // GetNext moves pos on, so the menu must list the suggestions in the very order
            // Suggest gave them.
            EXPECT_EQ(items[i].text, std::string(all.GetNext(pos)));
        }
    }
}

TEST_F(RichEditCallback, AMisspelledWordWithoutSuggestionsOffersTheSpellCheckerOnly) {
    IRichEditCB cb(m_link, kThesaurus, IDS_MENU_THESAURUS, kSpell, IDS_MENU_SPELLCHECKER, kFirst, 100);
    const std::vector<MenuLine> items = MenuAt(cb, 14);
    // A single item also means that no separator is left dangling when nothing follows it.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, kSpell);
}

TEST_F(RichEditCallback, ABlankOrNoRangeOffersNoWord) {
    IRichEditCB cb(m_link, kThesaurus, IDS_MENU_THESAURUS, kSpell, IDS_MENU_SPELLCHECKER, kFirst, 100);
    // Position 5 is also the end of "hello", so here a caret right behind a word does not count as
    // being in it.
    EXPECT_EQ(MenuAt(cb, 5).size(), 1u);  // on the blank
    HMENU menu = nullptr;
    EXPECT_EQ(cb.GetContextMenu(SEL_EMPTY, nullptr, nullptr, &menu), E_NOTIMPL);
    EXPECT_EQ(menu, nullptr);
}

TEST_F(RichEditCallback, AChosenSuggestionReplacesTheWordOnce) {
    IRichEditCB cb(m_link, kThesaurus, IDS_MENU_THESAURUS, kSpell, IDS_MENU_SPELLCHECKER, kFirst, 100);
    m_link.MarkText(6, 11, true);
    const std::vector<MenuLine> items = MenuAt(cb, 8);
    UINT world = 0;
    // Looked up by text, as the place of "world" among the suggestions depends on the dictionary.
    // If it is absent, the id stays 0 and the assertion stops the test.
    for (const MenuLine& item : items)
        if (item.text == "world") world = item.id;
    ASSERT_NE(world, 0u);
    // Only the command id is passed; the range 6 to 11 was remembered when the menu was built for
    // caret 8.
    cb._OnSuggestionCmd(world);
    EXPECT_EQ(m_link.Text(), "hello world qqxqzjvqk");
    EXPECT_TRUE(m_link.MarkedWords().empty());
    // The list is spent: the same command again changes nothing.
    m_link.SetText("hello wrold");
    // The new text has the same misspelling at the same place, so a second replacement would show
    // up as "hello world".
    cb._OnSuggestionCmd(world);
    EXPECT_EQ(m_link.Text(), "hello wrold");
}

TEST_F(RichEditCallback, AnswersForItsTwoInterfacesOnly) {
    // Created on the heap because the last Release deletes it; the other tests keep theirs on the
    // stack and never call Release.
    IRichEditCB* cb = new IRichEditCB(m_link, kThesaurus, IDS_MENU_THESAURUS, kSpell, IDS_MENU_SPELLCHECKER,
                                      kFirst, 100);
    void* p = nullptr;
    EXPECT_EQ(cb->QueryInterface(IID_IRichEditOleCallback, &p), S_OK);
    EXPECT_EQ(p, static_cast<IRichEditOleCallback*>(cb));
    EXPECT_EQ(cb->QueryInterface(IID_IUnknown, &p), S_OK);
    EXPECT_EQ(cb->QueryInterface(IID_IRichEditOle, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(cb->GetNewStorage(nullptr), E_NOTIMPL);
    // The object starts with one reference and the two successful queries add one each, making
    // three. The refused query adds none, so three releases count down 2, 1, 0, and cb must not be
    // used after the last.
    EXPECT_EQ(cb->Release(), 2u);
    EXPECT_EQ(cb->Release(), 1u);
    EXPECT_EQ(cb->Release(), 0u);  // gone (the sanitizer build sees a leak otherwise)
}

}  // namespace
