// The spell-check operations: the quick test of a text, the clearing of the
// ignored words, and the interactive check of an editor walked through the
// correction dialog by a script acting as the user.
#include "SpellCheckTestSupport.h"

#include <SpellCheckUI.h>
#include <SpellChecker.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using SpellCheckUITest = SpellingEnvironmentTest;

TEST_F(SpellCheckUITest, HasSpellingErrorFindsAnyMisspelledWord) {
    struct Case {
        const char* text;
        int misspelled;
    };
    const Case cases[] = {
        {"", FALSE},
        {" ,.;  12 ", FALSE},
        {"All of this is spelled well.", FALSE},
        {"The last word is wrnog", TRUE},
        {"Wrnog is the first word.", TRUE},
        {"Her r\xE9sum\xE9 lists a caf\xE9.", FALSE},  // accented words of the code page
        {"Her r\xE8sum\xE9 is here.", TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CSpellCheckUI::HasSpellingError(c.text), c.misspelled);
    }
    EXPECT_FALSE(CSpellCheckUI::HasSpellingError(nullptr));
}

TEST_F(SpellCheckUITest, IgnoredWordsPassUntilTheHistoryIsCleared) {
    const char* text = "A wrnog word.";
    ASSERT_TRUE(CSpellCheckUI::HasSpellingError(text));
    CSpellChecker::Get().AddWordToTmpLex("wrnog");
    EXPECT_FALSE(CSpellCheckUI::HasSpellingError(text));
    CSpellCheckUI::ClearHistory();
    EXPECT_TRUE(CSpellCheckUI::HasSpellingError(text));
}

}  // namespace
