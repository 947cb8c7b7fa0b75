// The Check Spelling dialog run modally over an editor, with a script
// acting as the user: where it stops, what it marks and selects, Ignore,
// Ignore All, Add, Change and Change All, the Suggest button, where it
// moves to keep the word in sight, and closing at once when nothing is
// misspelled.
#include "LexDialogTestSupport.h"
#include "SpellingTestSupport.h"

#include <platform/test_paths.h>

#include <CheckSpellingDlg.h>
#include <SpellChecker.h>
#include <resource.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using lextest::FakeEditor;
using lextest::Item;
using lextest::WindowText;
using Range = std::pair<int, int>;

HWND WordEdit(HWND dialog) { return Item(dialog, IDC_SPELL_WORD); }
HWND Suggestions(HWND dialog) { return Item(dialog, IDC_SPELL_SUGGESTIONS); }
std::string Word(HWND dialog) { return WindowText(WordEdit(dialog)); }
bool SuggestEnabled(HWND dialog) { return ::IsWindowEnabled(Item(dialog, IDOK)) != FALSE; }

// Clicks a button.  Two quick clicks at one place make a double-click,
// which an owner-drawn button reports as such, so the clicks alternate
// between the left and the right half of the button.
void Press(HWND dialog, int id) {
    static bool left = false;
    left = !left;
    RECT r{};
    ::GetClientRect(Item(dialog, id), &r);
    platform::testing::Click(Item(dialog, id), POINT{left ? r.right / 4 : 3 * r.right / 4, r.bottom / 2});
}

// Replaces the edit's text as the user does: select it all and type.
void TypeWord(HWND dialog, const std::string& text) {
    ::SetFocus(WordEdit(dialog));
    ::SendMessageA(WordEdit(dialog), EM_SETSEL, 0, -1);
    platform::testing::TypeText(text);
}

// Clicks a suggestion in the list; false when it is not listed.
bool ClickSuggestion(HWND dialog, const std::string& text, bool twice = false) {
    const std::vector<std::string> items = lextest::ListItems(Suggestions(dialog));
    const auto found = std::find(items.begin(), items.end(), text);
    if (found == items.end())
        return false;
    const int index = (int)(found - items.begin());
    ::SendMessageA(Suggestions(dialog), LB_SETTOPINDEX, index, 0);
    RECT r{};
    ::SendMessageA(Suggestions(dialog), LB_GETITEMRECT, index, (LPARAM)&r);
    const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    if (twice)
        platform::testing::DoubleClick(Suggestions(dialog), centre);
    else
        platform::testing::Click(Suggestions(dialog), centre);
    return true;
}

std::vector<std::string> SuggestionsFor(const char* word) {
    CStringList list;
    CSpellChecker::Get().Suggest(word, list, 100, 16);
    return lextest::Strings(list);
}

class CheckSpellingDlgTest : public lextest::SpellingTest {};

TEST_F(CheckSpellingDlgTest, ATextWithNothingMisspelledClosesAtOnce) {
    for (const char* text : {"", "All is well.", "a b c", " ,.;  12 "}) {
        SCOPED_TRACE(text);
        FakeEditor editor(text);
        CCheckSpellingDlg dialog(editor.Window(), editor, nullptr);
        bool shown = true;
        EXPECT_EQ(lextest::RunModal(dialog, [](HWND) {}, &shown), IDCANCEL);
        EXPECT_FALSE(shown);
        EXPECT_EQ(dialog.GetLastErrorPos(), -1);
        ASSERT_EQ(editor.Marks().size(), 1u);
        EXPECT_EQ(Range(editor.Marks()[0].start, editor.Marks()[0].end), Range(0, (int)strlen(text)));
        EXPECT_FALSE(editor.Marks()[0].mark) << "every old mark is removed first";
        EXPECT_TRUE(editor.Replacements().empty());
        EXPECT_EQ(editor.Selection(), Range(0, 0));
    }
}

TEST_F(CheckSpellingDlgTest, TheWalkStopsAtEachMisspelledWordInTurn) {
    FakeEditor editor("Ths is a tst of teh walk.");
    CCheckSpellingDlg dialog(editor.Window(), editor, nullptr);
    int steps = 0;
    std::string chosen;
    EXPECT_EQ(lextest::RunModal(dialog,
                                [&](HWND hwnd) {
                                    // The first misspelled word, marked, selected, with suggestions.
                                    EXPECT_EQ(Word(hwnd), "Ths");
                                    EXPECT_EQ(dialog.GetLastErrorPos(), 0);
                                    EXPECT_EQ(editor.Marked(), std::vector<Range>{Range(0, 3)});
                                    EXPECT_EQ(editor.Selection(), Range(0, 3));
                                    EXPECT_EQ(lextest::ListItems(Suggestions(hwnd)), SuggestionsFor("Ths"));
                                    EXPECT_EQ(::SendMessageA(Suggestions(hwnd), LB_GETCURSEL, 0, 0), 0);
                                    EXPECT_FALSE(SuggestEnabled(hwnd));
                                    EXPECT_EQ(WindowText(Item(hwnd, IDOK)), "&Suggest");
                                    EXPECT_EQ(WindowText(Item(hwnd, IDCANCEL)), "Close");
                                    EXPECT_EQ(::GetFocus(), WordEdit(hwnd));

                                    // Ignore leaves the word and goes on.
                                    Press(hwnd, IDC_SPELL_IGNORE);
                                    EXPECT_EQ(Word(hwnd), "tst");
                                    EXPECT_EQ(editor.Marked(), std::vector<Range>{Range(9, 12)});
                                    EXPECT_EQ(editor.Selection(), Range(9, 12));

                                    // Change takes the edited word.
                                    TypeWord(hwnd, "test");
                                    Press(hwnd, IDC_SPELL_CHANGE);
                                    EXPECT_EQ(editor.Text(), "Ths is a test of teh walk.");
                                    EXPECT_EQ(Word(hwnd), "teh");
                                    EXPECT_EQ(dialog.GetLastErrorPos(), 17);

                                    // A suggestion clicked goes into the edit; a double-click changes.
                                    const std::vector<std::string> offered = lextest::ListItems(Suggestions(hwnd));
                                    ASSERT_GE(offered.size(), 2u);
                                    chosen = offered[1];
                                    ASSERT_TRUE(ClickSuggestion(hwnd, chosen));
                                    EXPECT_EQ(Word(hwnd), chosen);
                                    EXPECT_TRUE(SuggestEnabled(hwnd)) << "the edit's text changed";
                                    ASSERT_TRUE(ClickSuggestion(hwnd, chosen, true));
                                    ++steps;
                                }),
              IDCANCEL);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(editor.Text(), "Ths is a test of " + chosen + " walk.");
    ASSERT_EQ(editor.Replacements().size(), 2u);
    EXPECT_EQ(editor.Replacements()[0].text, "test");
    EXPECT_EQ(Range(editor.Replacements()[1].start, editor.Replacements()[1].end), Range(17, 20));
    EXPECT_TRUE(editor.Marked().empty());
    EXPECT_EQ(editor.Selection(), Range(0, 0)) << "closing leaves the caret at the start";
}

TEST_F(CheckSpellingDlgTest, AWordJustChangedIsLookedAtAgain) {
    FakeEditor editor("teh end");
    CCheckSpellingDlg dialog(editor.Window(), editor, nullptr);
    lextest::RunModal(dialog, [&](HWND hwnd) {
        TypeWord(hwnd, "tehh");
        Press(hwnd, IDC_SPELL_CHANGE);
        EXPECT_EQ(editor.Text(), "tehh end");
        EXPECT_EQ(Word(hwnd), "tehh") << "the replacement is misspelled too";
        EXPECT_EQ(dialog.GetLastErrorPos(), 0);
        TypeWord(hwnd, "the");
        Press(hwnd, IDC_SPELL_CHANGE);
    });
    EXPECT_EQ(editor.Text(), "the end");
}

TEST_F(CheckSpellingDlgTest, ChangeAllReplacesEveryLaterOccurrenceOfTheWord) {
    // The first teh is ignored; the second one is changed everywhere after
    // it: one blank apart, after a comma, but not Teh nor tehx.
    FakeEditor editor("teh go. teh teh teh,teh  teh Teh tehx.");
    CCheckSpellingDlg dialog(editor.Window(), editor, nullptr);
    lextest::RunModal(dialog, [&](HWND hwnd) {
        Press(hwnd, IDC_SPELL_IGNORE);
        EXPECT_EQ(dialog.GetLastErrorPos(), 8);
        TypeWord(hwnd, "the");
        Press(hwnd, IDC_SPELL_CHANGE_ALL);
        EXPECT_EQ(editor.Text(), "teh go. the the the,the  the Teh tehx.");
        EXPECT_EQ(editor.Replacements().size(), 5u);
        EXPECT_EQ(Word(hwnd), "Teh") << "the walk goes on after the replaced words";
        EXPECT_EQ(dialog.GetLastErrorPos(), 29);
        Press(hwnd, IDCANCEL);
    });
}

TEST_F(CheckSpellingDlgTest, ChangeAllWithAReplacementHoldingTheWord) {
    // The walk goes on after each inserted text, so it never replaces
    // within a replacement.
    FakeEditor editor("teh teh");
    CCheckSpellingDlg dialog(editor.Window(), editor, nullptr);
    lextest::RunModal(dialog, [&](HWND hwnd) {
        TypeWord(hwnd, "teh teh");
        Press(hwnd, IDC_SPELL_CHANGE_ALL);
        EXPECT_EQ(editor.Text(), "teh teh teh teh");
        Press(hwnd, IDCANCEL);
    });
}

TEST_F(CheckSpellingDlgTest, IgnoreAllAndAddPassOverTheWordFromThenOn) {
    struct Case {
        int button;
        const char* word;
    };
    const Case cases[] = {{IDC_SPELL_IGNORE_ALL, "wrldz"}, {IDC_SPELL_ADD, "qzxvy"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        ASSERT_NE(CSpellChecker::Get().CheckWord(c.word), 0u);
        const std::string text = std::string(c.word) + " and " + c.word + " again";
        FakeEditor editor(text.c_str());
        CCheckSpellingDlg dialog(editor.Window(), editor, nullptr);
        int shownWords = 0;
        EXPECT_EQ(lextest::RunModal(dialog,
                                    [&](HWND hwnd) {
                                        EXPECT_EQ(Word(hwnd), c.word);
                                        ++shownWords;
                                        Press(hwnd, c.button);
                                        // The second occurrence is passed over: the walk is at the end.
                                        EXPECT_EQ(dialog.GetLastErrorPos(), -1);
                                    }),
                      IDCANCEL);
        EXPECT_EQ(shownWords, 1);
        EXPECT_EQ(editor.Text(), text);
        EXPECT_TRUE(editor.Marked().empty());
        EXPECT_EQ(CSpellChecker::Get().CheckWord(c.word), 0u);
    }
}

TEST_F(CheckSpellingDlgTest, SuggestListsSuggestionsForTheTypedWord) {
    FakeEditor editor("speling");
    CCheckSpellingDlg dialog(editor.Window(), editor, nullptr);
    lextest::RunModal(dialog, [&](HWND hwnd) {
        EXPECT_FALSE(SuggestEnabled(hwnd));
        TypeWord(hwnd, "wrld");
        EXPECT_TRUE(SuggestEnabled(hwnd)) << "typing enables Suggest";
        EXPECT_EQ(lextest::ListItems(Suggestions(hwnd)), SuggestionsFor("speling")) << "until it is pressed";
        platform::testing::PressKey(VK_RETURN);  // Suggest is the default button
        EXPECT_TRUE(::IsWindowVisible(hwnd));
        EXPECT_EQ(lextest::ListItems(Suggestions(hwnd)), SuggestionsFor("wrld"));
        EXPECT_FALSE(SuggestEnabled(hwnd));
        Press(hwnd, IDCANCEL);
    });
    EXPECT_EQ(editor.Text(), "speling") << "Suggest changes nothing";
}

TEST_F(CheckSpellingDlgTest, ChangeWithoutAnEditedWordOrASuggestionDoesNothing) {
    FakeEditor editor("teh end");
    CCheckSpellingDlg dialog(editor.Window(), editor, nullptr);
    lextest::RunModal(dialog, [&](HWND hwnd) {
        ::SendMessageA(Suggestions(hwnd), LB_SETCURSEL, (WPARAM)-1, 0);
        for (int button : {IDC_SPELL_CHANGE, IDC_SPELL_CHANGE_ALL}) {
            Press(hwnd, button);
            EXPECT_TRUE(::IsWindowVisible(hwnd));
            EXPECT_EQ(Word(hwnd), "teh");
        }
        Press(hwnd, IDCANCEL);
    });
    EXPECT_EQ(editor.Text(), "teh end");
    EXPECT_TRUE(editor.Replacements().empty());
}

TEST_F(CheckSpellingDlgTest, TheDialogMovesOffTheWord) {
    // Where the dialog stands when the word is far from it: centred.
    CRect centred;
    {
        FakeEditor editor("teh", POINT{20, 0});
        CCheckSpellingDlg dialog(editor.Window(), editor, nullptr);
        lextest::RunModal(dialog, [&](HWND hwnd) { ::GetWindowRect(hwnd, &centred); });
    }
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    EXPECT_NEAR(centred.CenterPoint().y, screenHeight / 2, 1) << "a word far from the dialog leaves it centred";
    ASSERT_GT(centred.top, 80) << "the word at the top of the screen is outside the dialog";
    ASSERT_LT(centred.top, screenHeight / 2);
    ASSERT_GT(centred.bottom, screenHeight / 2);

    struct Case {
        const char* where;
        int editorTop;  // on the screen
        bool below;     // the dialog goes below the word, else above
    };
    const Case cases[] = {
        {"word in the upper half", (int)centred.top + 10, true},
        {"word in the lower half", (int)centred.bottom - 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        FakeEditor editor("A teh", POINT{20, c.editorTop});
        CCheckSpellingDlg dialog(editor.Window(), editor, nullptr);
        lextest::RunModal(dialog, [&](HWND hwnd) {
            const POINT word = editor.ScreenPointOf(2);
            ASSERT_LT(word.y, screenHeight);
            CRect now;
            ::GetWindowRect(hwnd, &now);
            EXPECT_EQ(now.Size(), centred.Size());
            EXPECT_EQ(now.left, centred.left);
            if (c.below)
                EXPECT_EQ(now.top, word.y + 30);
            else
                EXPECT_EQ(now.top, word.y - (centred.Height() + 60));
        });
    }
}

TEST_F(CheckSpellingDlgTest, PictureOfTheDialog) {
    FakeEditor editor("Ths is a tst of teh walk.", POINT{20, 0});
    CCheckSpellingDlg dialog(editor.Window(), editor, nullptr);
    lextest::RunModal(dialog, [&](HWND hwnd) {
        platform::testing::ClientPicture picture(hwnd);
        EXPECT_EQ(picture.Count(platform::testing::ClientPicture::kUnpainted), 0);
        EXPECT_TRUE(platform::testing::SaveWindowPng(
            hwnd, platform::testing::BuildPath("KVLEX100_PICTURES", "/check_spelling_dialog.png")));
    });
}

}  // namespace
