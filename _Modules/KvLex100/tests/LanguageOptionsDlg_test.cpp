// The Language Options dialog and its language combo: the entries it
// lists, the choice it shows, what OK stores and switches to, Cancel, and
// a data folder without any language.
#include "LexDialogTestSupport.h"
#include "SpellingTestSupport.h"

#include <platform/test_paths.h>

#include <ComboSpellLang.h>
#include <LanguageOptionsDlg.h>
#include <SpellChecker.h>
#include <resource.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using lextest::Item;
using lextest::WindowText;

HWND LanguageCombo(HWND dialog) { return Item(dialog, IDC_LANGUAGE_COMBO); }

// The code must be one that FindLanguage knows, because its result is used without a null check.
// Callers pass only codes that came from the checker itself.
std::string DisplayName(const CString& code) { return CSpellChecker::FindLanguage(code)->szDisplayName; }

// The entries the combo should list: Automatic naming the default
// language, then every available language in table order.
std::vector<std::string> ExpectedEntries() {
    // The index of the default language is only usable when at least one language is available, so
    // this helper must not be called once the lexicons are removed. Automatic takes position 0,
    // which puts language i of the table at position i + 1 of the combo.
    CStringArray codes;
    int nDefault = -1;
    CSpellChecker::Get().GetAvailableLanguages(&codes, &nDefault);
    std::vector<std::string> entries{"Automatic (" + DisplayName(codes[nDefault]) + ")"};
    for (INT_PTR i = 0; i < codes.GetSize(); ++i)
        entries.push_back(DisplayName(codes[i]));
    return entries;
}

// Gives the first match, or -1 when the entry is missing. Callers assert on the index before using
// it, since -1 would otherwise be taken as a position.
int IndexOf(const std::vector<std::string>& entries, const std::string& entry) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == entry)
            return (int)i;
    return -1;
}

// The language that fits the user's locale best.
std::string DefaultLanguage() {
    // Reads the default from the list of available languages, not from the language in force, so
    // it can serve as an independent expectation for what Automatic switches to.
    CStringArray codes;
    int nDefault = 0;
    CSpellChecker::Get().GetAvailableLanguages(&codes, &nDefault);
    return std::string(codes[nDefault]);
}

std::string Current(int* automatic) { return std::string(CSpellChecker::Get().GetLanguage(automatic)); }

// Path, Start and ProfileLanguage, used by the tests below, come from the base fixture. The tests
// go through the one checker that CSpellChecker::Get returns, so a language set by one step is
// still in force in the next.
class LanguageOptionsDlgTest : public lextest::SpellingTest {};

// The script only looks and never ends the dialog, so RunModal cancels it afterwards.
TEST_F(LanguageOptionsDlgTest, TheComboListsAutomaticThenTheAvailableLanguages) {
    CSpellChecker::Get().SetLanguage("");
    CLanguageOptionsDlg dialog;
    lextest::RunModal(dialog, [&](HWND hwnd) {
        const std::vector<std::string> entries = lextest::ComboItems(LanguageCombo(hwnd));
        EXPECT_EQ(entries, ExpectedEntries());
        EXPECT_EQ(entries.front(), "Automatic (" + DisplayName(CSpellChecker::Get().GetLanguage(nullptr)) + ")")
            << "it names the language in force";
        // At least 1, not 0: position 0 belongs to Automatic, and -1 would mean that the language
        // is missing.
        EXPECT_GE(IndexOf(entries, "British English"), 1);
        EXPECT_EQ(::SendMessageA(LanguageCombo(hwnd), CB_GETCURSEL, 0, 0), 0) << "a user who never chose: Automatic";
        EXPECT_EQ(WindowText(LanguageCombo(hwnd)), entries.front());
        EXPECT_NE(Item(hwnd, IDOK), nullptr);
        EXPECT_EQ(Item(hwnd, ID_HELP), nullptr);
    });
}

TEST_F(LanguageOptionsDlgTest, OkStoresAndAppliesTheChoiceAndReopeningShowsIt) {
    // One round of choosing, pressing OK and reopening. The word tells whether the lexicons really
    // changed, which the stored code alone would not show.
    struct Case {
        const char* entry;     // chosen; null for Automatic
        const char* stored;    // the profile's value
        std::string language;  // in force afterwards
        int automatic;
        const char* word;  // spelled right in that language
        bool wordKnown;
    };
    // The order matters, as each row starts from the language the row before left in force. From
    // the second row on, language or automatic flag differs from that state, so an OK that did
    // nothing would fail. "Haus" is known after German and unknown after Automatic; "colour" is
    // known in British English and unknown in American.
    const Case cases[] = {
        {"British English", "br", "br", 0, "colour", true},
        {"German", "ge", "ge", 0, "Haus", true},
        {nullptr, "", DefaultLanguage(), 1, "Haus", false},
        {"American English", "am", "am", 0, "colour", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry != nullptr ? c.entry : "Automatic");
        // Kept outside the block because the reopened dialog is compared with it after the first
        // dialog is gone.
        std::string chosen;
        {
            CLanguageOptionsDlg dialog(nullptr);
            EXPECT_EQ(lextest::RunModal(dialog,
                                        [&](HWND hwnd) {
                                            const std::vector<std::string> entries = lextest::ComboItems(LanguageCombo(hwnd));
                                            const int index = c.entry != nullptr ? IndexOf(entries, c.entry) : 0;
                                            // A failed assertion leaves only the script, not the
                                            // test. The dialog is then still open, RunModal
                                            // cancels it, and the comparison with IDOK fails as
                                            // well.
                                            ASSERT_GE(index, 0);
                                            chosen = entries[index];
                                            lextest::ChooseFromTheList(LanguageCombo(hwnd), index);
                                            EXPECT_EQ(WindowText(LanguageCombo(hwnd)), chosen);
                                            platform::testing::Click(Item(hwnd, IDOK));
                                        }),
                      IDOK);
        }
        // Starts at a value that is neither 0 nor 1, so the comparison below also proves that
        // GetLanguage wrote the flag.
        int automatic = -1;
        EXPECT_EQ(Current(&automatic), c.language);
        EXPECT_EQ(automatic, c.automatic);
        EXPECT_EQ(ProfileLanguage(), c.stored);
        // CheckWord gives 0 for a word it accepts, hence the comparison with 0 before matching
        // wordKnown.
        EXPECT_EQ(CSpellChecker::Get().CheckWord(c.word) == 0, c.wordKnown) << "the lexicons in use";

        // Reopened, it shows the entry chosen; Cancel keeps the language.
        CLanguageOptionsDlg again;
        EXPECT_EQ(lextest::RunModal(again,
                                    [&](HWND hwnd) {
                                        EXPECT_EQ(WindowText(LanguageCombo(hwnd)), chosen);
                                        // Picks an entry other than the one in force, so that
                                        // Cancel has something to discard: Automatic after a named
                                        // language, the first language after Automatic.
                                        lextest::ChooseFromTheList(LanguageCombo(hwnd), c.entry != nullptr ? 0 : 1);
                                        platform::testing::Click(Item(hwnd, IDCANCEL));
                                    }),
                  IDCANCEL);
        EXPECT_EQ(Current(&automatic), c.language);
        EXPECT_EQ(automatic, c.automatic);
        EXPECT_EQ(ProfileLanguage(), c.stored);
    }
}

TEST_F(LanguageOptionsDlgTest, WithoutAnyLanguageTheListIsEmptyAndNothingIsApplied) {
    // Only the shared lexicons are left.
    for (const char* code : {"am", "br", "ge"}) {
        // For "am" this removes lex/ssceam.tlx and lex/ssceam2.clx; both files go for each
        // language.
        std::filesystem::remove(Path(std::string("lex/ssce") + code + ".tlx"));
        std::filesystem::remove(Path(std::string("lex/ssce") + code + "2.clx"));
    }
    // Has to follow the removal, so that the checker starts over the reduced folder. The two
    // assertions make sure that it does start and that it finds no language, which the rest of the
    // test depends on.
    ASSERT_EQ(Start(), 1);
    ASSERT_EQ(CSpellChecker::Get().GetAvailableLanguages(nullptr, nullptr), 0);
    int automatic = -1;
    const std::string before = Current(&automatic);

    // The combo is first tried alone, in a plain parent window, so that the results of Fill and
    // Apply can be checked directly; the dialog shows neither.
    platform::testing::ControlParent parent({});
    CComboSpellLang combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_VSCROLL | WS_VISIBLE | WS_CHILD, CRect(10, 10, 200, 200),
                             CWnd::FromHandle(parent.Handle()), IDC_LANGUAGE_COMBO));
    EXPECT_EQ(combo.Fill(CSpellChecker::Get()), 0);
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    // With no entry selected there is nothing to apply: the result is 0 and the language read
    // before stays in force.
    EXPECT_EQ(combo.Apply(CSpellChecker::Get()), 0);
    EXPECT_EQ(Current(nullptr), before);

    // The dialog opens on the empty list, and OK changes nothing.
    CLanguageOptionsDlg dialog;
    EXPECT_EQ(lextest::RunModal(dialog,
                                [&](HWND hwnd) {
                                    EXPECT_TRUE(lextest::ComboItems(LanguageCombo(hwnd)).empty());
                                    platform::testing::Click(Item(hwnd, IDOK));
                                }),
              IDOK);
    EXPECT_EQ(Current(nullptr), before);
    // Done while the object is still whole. Left to the CWnd destructor, the window would go after
    // the derived part, and its message handlers would no longer run.
    combo.DestroyWindow();
}

TEST_F(LanguageOptionsDlgTest, PictureOfTheDialog) {
    CSpellChecker::Get().SetLanguage("");
    CLanguageOptionsDlg dialog;
    // Both the check and the picture need a live window, so they run inside the script; RunModal
    // closes the dialog afterwards.
    lextest::RunModal(dialog, [&](HWND hwnd) {
        platform::testing::ClientPicture picture(hwnd);
        EXPECT_EQ(picture.Count(platform::testing::ClientPicture::kUnpainted), 0);
        EXPECT_TRUE(platform::testing::SaveWindowPng(
            hwnd, platform::testing::BuildPath("KVLEX100_PICTURES", "/language_options_dialog.png")));
    });
}

}  // namespace
