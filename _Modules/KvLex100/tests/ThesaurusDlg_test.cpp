// The Thesaurus dialog run modally with a script acting as the user: the
// tree of meanings, synonyms and antonyms built from the thesaurus, words
// without results, the word browser opened without a term, taking a word
// from the tree, OK and double-click, and the history of looked-up words
// in the search field's list.
#include "LexDialogTestSupport.h"
#include "SpellingTestSupport.h"

#include <platform/test_paths.h>

#include <Thesaurus.h>
#include <ThesaurusDlg.h>
#include <resource.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using lextest::Item;
using lextest::Strings;
using lextest::WindowText;

// One row of the tree as it shows, depth first.
struct Row {
    // Depth 0 is a section, 1 a heading or the notice of no results, 2 a term. The data is 1 for a
    // term, which can be taken as the chosen word, and 0 for the other rows.
    int depth;
    std::string text;
    bool bold;
    LPARAM data;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << std::string(2 * r.depth, ' ') << r.text << (r.bold ? " [bold]" : "") << " data " << r.data;
}

HWND Tree(HWND dialog) { return Item(dialog, IDC_THES_TREE); }
HWND SearchField(HWND dialog) { return Item(dialog, IDC_THES_TERM); }

// The text is written into the caller's buffer and the returned structure points to it, so the
// buffer must live as long as the result is used.
TVITEMA ItemOf(HWND tree, HTREEITEM item, char* text, int size) {
    TVITEMA tv{};
    tv.mask = TVIF_TEXT | TVIF_STATE | TVIF_PARAM;
    tv.hItem = item;
    tv.stateMask = TVIS_BOLD | TVIS_EXPANDED;
    tv.pszText = text;
    tv.cchTextMax = size;
    ::SendMessageA(tree, TVM_GETITEMA, 0, (LPARAM)&tv);
    return tv;
}

// Adds each item before its children, then goes on to its next sibling. Rows and handles grow in
// step, so handles[i] is the tree item of rows[i]; the tests rely on this to click a row they
// found by its text or place.
void Collect(HWND tree, HTREEITEM first, int depth, std::vector<Row>& rows, std::vector<HTREEITEM>* handles) {
    for (HTREEITEM item = first; item != nullptr; item = TreeView_GetNextSibling(tree, item)) {
        char text[300] = {};
        const TVITEMA tv = ItemOf(tree, item, text, sizeof text);
        rows.push_back({depth, text, (tv.state & TVIS_BOLD) != 0, tv.lParam});
        if (handles != nullptr)
            handles->push_back(item);
        Collect(tree, TreeView_GetChild(tree, item), depth + 1, rows, handles);
    }
}

std::vector<Row> Rows(HWND dialog, std::vector<HTREEITEM>* handles = nullptr) {
    std::vector<Row> rows;
    Collect(Tree(dialog), TreeView_GetRoot(Tree(dialog)), 0, rows, handles);
    return rows;
}

// A heading shown in the tree is itself the key under which the thesaurus lists its terms.
std::vector<std::string> TermsOf(const std::string& category) {
    CStringList terms;
    CThesaurus::Get().AddSynonims(category.c_str(), terms);
    return Strings(terms);
}

// The tree the dialog should show for a word, from the thesaurus itself.
std::vector<Row> ExpectedRows(const char* word) {
    CStringList categories;
    CStringList antonyms;
    CThesaurus::Get().GetCategoriesWA(word, categories, antonyms);
    std::vector<Row> rows;
    // Both sections are expected for every word, synonyms first. A word unknown to the thesaurus
    // therefore gives four rows: each section title followed by its notice of no results.
    for (const auto& [root, list] : {std::pair{"Synonyms", Strings(categories)}, std::pair{"Antonyms", Strings(antonyms)}}) {
        rows.push_back({0, root, true, 0});
        if (list.empty())
            rows.push_back({1, "No results were found.", true, 0});
        for (const std::string& heading : list) {
            rows.push_back({1, heading, true, 0});
            for (const std::string& term : TermsOf(heading))
                rows.push_back({2, term, false, 1});
        }
    }
    return rows;
}

// Clicks a tree item, twice for a double-click.
void ClickItem(HWND tree, HTREEITEM item, bool twice = false) {
    ::SendMessageA(tree, TVM_ENSUREVISIBLE, 0, (LPARAM)item);
    RECT r{};
    // The message reads the item's handle from the first bytes of the rectangle it is to fill.
    // Copying the bytes avoids writing a handle through a pointer of the wrong type.
    memcpy(&r, &item, sizeof item);  // the item goes in, its rectangle comes back
    ::SendMessageA(tree, TVM_GETITEMRECT, TRUE, (LPARAM)&r);
    // The rectangle was asked for with TRUE, which limits it to the item's text, so its centre is
    // on the label and not on the blank part of the row. The item was scrolled into view before,
    // as one out of sight yields no rectangle.
    const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    if (twice)
        platform::testing::DoubleClick(tree, centre);
    else
        platform::testing::Click(tree, centre);
}

// Types a word into the search field and presses Enter (Lookup is the
// default button).
void LookUp(HWND dialog, const std::string& word) {
    ::SetFocus(SearchField(dialog));
    ::SendMessageA(SearchField(dialog), CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    // The whole text of the field was selected just before, so typing replaces the former word
    // instead of adding to it.
    platform::testing::TypeText(word);
    platform::testing::PressKey(VK_RETURN);
}

class ThesaurusDlgTest : public lextest::SpellingTest {
protected:
    void SetUp() override {
        lextest::SpellingTest::SetUp();
        // The history is static and outlives each dialog. Without clearing it, words looked up by
        // an earlier test would appear in the lists checked here.
        CThesaurusDlg::m_History.clear();
    }
    void TearDown() override {
        CThesaurusDlg::m_History.clear();
        lextest::SpellingTest::TearDown();
    }
};

TEST_F(ThesaurusDlgTest, TheTreeShowsTheMeaningsAndAntonymsOfTheTerm) {
    for (const char* word : {"big", "good", "qzxvq"}) {
        SCOPED_TRACE(word);
        // A new dialog for each word, with the term set before it runs: the tree must already be
        // filled when the script starts, without a lookup by the user.
        CThesaurusDlg dialog(&CThesaurus::Get(), nullptr);
        dialog.SetTerm(word);
        lextest::RunModal(dialog, [&](HWND hwnd) {
            EXPECT_EQ(WindowText(SearchField(hwnd)), word);
            EXPECT_EQ(Rows(hwnd), ExpectedRows(word));
            // Every heading is open.
            std::vector<HTREEITEM> items;
            const std::vector<Row> rows = Rows(hwnd, &items);
            for (size_t i = 0; i < rows.size(); ++i) {
                char text[300] = {};
                // Only items with children are checked, since a term or a notice of no results has
                // nothing to expand.
                if (TreeView_GetChild(Tree(hwnd), items[i]) != nullptr) {
                    EXPECT_TRUE(ItemOf(Tree(hwnd), items[i], text, sizeof text).state & TVIS_EXPANDED) << rows[i];
                }
            }
            EXPECT_NE(Item(hwnd, IDOK), nullptr);
            EXPECT_EQ(WindowText(Item(hwnd, IDCANCEL)), "Cancel");
            // The answer holds the default button's id in its low word and DC_HASDEFID in its high
            // word. LookUp needs this button to be the default, because it only presses Enter.
            EXPECT_EQ(::SendMessageA(hwnd, DM_GETDEFID, 0, 0), MAKELRESULT(IDC_THES_LOOKUP, DC_HASDEFID));
        });
    }
    // The words are ones the thesaurus knows, with antonyms for "good".
    EXPECT_GT(ExpectedRows("big").size(), 4u);
    const std::vector<Row> good = ExpectedRows("good");
    const auto antonyms = std::find(good.begin(), good.end(), Row{0, "Antonyms", true, 0});
    ASSERT_NE(antonyms, good.end());
    // Makes sure that a row follows the section title before antonyms[1] is read.
    ASSERT_NE(antonyms + 1, good.end());
    EXPECT_NE(antonyms[1].text, "No results were found.");
}

TEST_F(ThesaurusDlgTest, WithoutATermItIsABrowserWithOnlyClose) {
    // SetTerm is not called here, and that is what makes the dialog a browser without an OK
    // button.
    CThesaurusDlg dialog(&CThesaurus::Get(), nullptr);
    EXPECT_EQ(lextest::RunModal(dialog,
                                [&](HWND hwnd) {
                                    EXPECT_EQ(Rows(hwnd), (std::vector<Row>{{0, "Enter word to search", true, 0}}));
                                    EXPECT_EQ(Item(hwnd, IDOK), nullptr);
                                    EXPECT_EQ(WindowText(Item(hwnd, IDCANCEL)), "Close");
                                    EXPECT_TRUE(lextest::ComboItems(SearchField(hwnd)).empty()) << "no empty word";
                                    LookUp(hwnd, "big");
                                    EXPECT_EQ(Rows(hwnd), ExpectedRows("big"));
                                    platform::testing::Click(Item(hwnd, IDCANCEL));
                                }),
              IDCANCEL);
    // Looking up "big" inside the browser does not make it the dialog's term.
    EXPECT_EQ(std::string(dialog.GetTerm()), "");
}

TEST_F(ThesaurusDlgTest, ASynonymTakenFromTheTreeIsTheChosenWord) {
    struct Case {
        const char* how;
        bool doubleClick;
    };
    for (const Case& c : {Case{"a click and OK", false}, Case{"a double-click", true}}) {
        SCOPED_TRACE(c.how);
        CThesaurusDlg dialog(&CThesaurus::Get(), nullptr);
        dialog.SetTerm("BIG");
        EXPECT_EQ(std::string(dialog.GetTerm()), "big") << "the term is kept in lower case";
        std::string synonym;
        EXPECT_EQ(lextest::RunModal(dialog,
                                    [&](HWND hwnd) {
                                        std::vector<HTREEITEM> items;
                                        const std::vector<Row> rows = Rows(hwnd, &items);
                                        // Rows 0, 1 and 2 are the Synonyms title, its first
                                        // heading and that heading's first term, which the clicks
                                        // below address by index.
                                        ASSERT_GE(rows.size(), 3u);
                                        // A heading leaves the search field as it is.
                                        ClickItem(Tree(hwnd), items[1]);
                                        EXPECT_EQ(TreeView_GetSelection(Tree(hwnd)), items[1]);
                                        EXPECT_EQ(WindowText(SearchField(hwnd)), "big");
                                        // A word goes into it.
                                        ASSERT_EQ(rows[2].data, 1);
                                        // Noted before the click, because a double-click ends the
                                        // dialog and its tree can no longer be read.
                                        synonym = rows[2].text;
                                        ClickItem(Tree(hwnd), items[2], c.doubleClick);
                                        // After a double-click the dialog is closing, so its
                                        // controls are used further only in the single-click case,
                                        // where OK has to end it.
                                        if (!c.doubleClick) {
                                            EXPECT_EQ(WindowText(SearchField(hwnd)), synonym);
                                            platform::testing::Click(Item(hwnd, IDOK));
                                        }
                                    }),
                  IDOK);
        EXPECT_EQ(std::string(dialog.GetTerm()), synonym);
    }
}

TEST_F(ThesaurusDlgTest, OkWithAnEmptySearchFieldKeepsTheDialogOpen) {
    CThesaurusDlg dialog(&CThesaurus::Get(), nullptr);
    dialog.SetTerm("big");
    // The first press of OK, on an empty field, must leave the dialog running; the second, with a
    // word in the field, gives the IDOK expected here.
    EXPECT_EQ(lextest::RunModal(dialog,
                                [&](HWND hwnd) {
                                    ::SetWindowTextA(SearchField(hwnd), "");
                                    ::SendMessageA(Item(hwnd, IDOK), BM_CLICK, 0, 0);
                                    platform::testing::PumpUntilIdle();
                                    EXPECT_TRUE(::IsWindowVisible(hwnd));
                                    ::SetWindowTextA(SearchField(hwnd), "Large");
                                    platform::testing::Click(Item(hwnd, IDOK));
                                }),
              IDOK);
    // A word taken by OK keeps the case in which it stands in the field, unlike one passed to
    // SetTerm, which is put in lower case.
    EXPECT_EQ(std::string(dialog.GetTerm()), "Large");
}

TEST_F(ThesaurusDlgTest, TheSearchFieldListsTheWordsLookedUpNewestFirst) {
    {
        CThesaurusDlg dialog(&CThesaurus::Get(), nullptr);
        dialog.SetTerm("big");
        lextest::RunModal(dialog, [&](HWND hwnd) {
            EXPECT_EQ(lextest::ComboItems(SearchField(hwnd)), std::vector<std::string>{"big"});
            LookUp(hwnd, "Small");
            EXPECT_EQ(Rows(hwnd), ExpectedRows("small")) << "looked up in lower case";
            EXPECT_EQ(lextest::ComboItems(SearchField(hwnd)), (std::vector<std::string>{"small", "big"}));
            LookUp(hwnd, "big");
            EXPECT_EQ(Rows(hwnd), ExpectedRows("big"));
            // Looking up "big" again neither adds a second entry nor moves the first one to the
            // top.
            EXPECT_EQ(lextest::ComboItems(SearchField(hwnd)), (std::vector<std::string>{"small", "big"})) << "listed once";
        });
    }
    // The history is kept oldest first, the reverse of the order in which the field lists it.
    EXPECT_EQ(CThesaurusDlg::m_History, (std::vector<CString>{"big", "small"}));

    // Another dialog of the run offers them too; an entry picked from the
    // list is looked up.
    CThesaurusDlg dialog(&CThesaurus::Get(), nullptr);
    // Setting the term is enough to enter "large" in the history; it heads the list before
    // anything is looked up by hand.
    dialog.SetTerm("large");
    lextest::RunModal(dialog, [&](HWND hwnd) {
        EXPECT_EQ(lextest::ComboItems(SearchField(hwnd)), (std::vector<std::string>{"large", "small", "big"}));
        // Index 1 of large, small, big is "small". Picking it fills the field and the tree without
        // Enter being pressed.
        lextest::ChooseFromTheList(SearchField(hwnd), 1);
        EXPECT_EQ(WindowText(SearchField(hwnd)), "small");
        EXPECT_EQ(Rows(hwnd), ExpectedRows("small"));
    });
    // "small" was already known, so picking it leaves its place unchanged and only "large" has
    // been added at the end.
    EXPECT_EQ(CThesaurusDlg::m_History, (std::vector<CString>{"big", "small", "large"}));
}

TEST_F(ThesaurusDlgTest, PictureOfTheDialog) {
    CThesaurusDlg dialog(&CThesaurus::Get(), nullptr);
    dialog.SetTerm("big");
    lextest::RunModal(dialog, [&](HWND hwnd) {
        // The picture is taken inside the script, while the dialog is still on the screen with the
        // tree for "big".
        platform::testing::ClientPicture picture(hwnd);
        EXPECT_EQ(picture.Count(platform::testing::ClientPicture::kUnpainted), 0);
        EXPECT_TRUE(platform::testing::SaveWindowPng(
            hwnd, platform::testing::BuildPath("KVLEX100_PICTURES", "/thesaurus_dialog.png")));
    });
}

}  // namespace
