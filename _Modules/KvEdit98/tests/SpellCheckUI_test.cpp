// The spell-check operations: the quick test of a text, the clearing of the
// ignored words, and the interactive check of an editor walked through the
// correction dialog by a script acting as the user.
#include "SpellCheckTestSupport.h"

#include <platform/test_paths.h>

#include <SpellCheckUI.h>
#include <SpellChecker.h>

#include <CharFormatEx98.h>
#include <StCorrection.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using spell_test::CorrectionScript;
using spell_test::Press;
using Step = CorrectionScript::Step;
using Range = std::pair<long, long>;
using Words = std::vector<std::string>;

// What the user does in one correction dialog.
Step ChangeTo(std::string text) {
    return [text](HWND dialog) {
        spell_test::TypeChangeTo(dialog, text);
        Press(dialog, IDC_ST_CORRECTION_CHANGE);
    };
}
Step PressButton(int id) {
    return [id](HWND dialog) { Press(dialog, id); };
}
const Step kIgnore = PressButton(IDC_ST_CORRECTION_IGNORE);
const Step kAdd = PressButton(IDC_ST_CORRECTION_ADD);
const Step kCancel = PressButton(IDC_ST_CORRECTION_CANCEL);

class SpellCheckUITest : public SpellingEnvironmentTest {
protected:
    // Runs the interactive check of the editor with the steps as the user.
    int Check(CRichQlt& editor, std::vector<Step> steps, CWnd* anchor = nullptr) {
        CorrectionScript script(std::move(steps));
        const int result = CSpellCheckUI::SpellCheckQuilletCntl(anchor, &editor);
        platform::testing::PumpUntilIdle();
        shown_ = CorrectionScript::Shown();
        return result;
    }
    static Range Selection(CRichQlt& editor) { return {editor.GetSelStart(), editor.GetSelLength()}; }
    static std::string Text(CRichQlt& editor) { return std::string(editor.GetText()); }

    Words shown_;
};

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

TEST_F(SpellCheckUITest, CorrectTextOpensNoDialogAndMovesTheSelectionToParagraphStarts) {
    CRichQlt& editor = Editor();
    for (const char* text : {"", "All is well.\r\nThe second paragraph is fine too."}) {
        SCOPED_TRACE(text);
        editor.SetText(text);
        editor.SetSel(5, 30);
        EXPECT_TRUE(Check(editor, {}));
        EXPECT_TRUE(shown_.empty());
        EXPECT_EQ(Selection(editor), Range(0, *text ? 14 : 0)) << "start and end at their paragraphs' first characters";
    }
}

TEST_F(SpellCheckUITest, ChangeKeepsTheFormatAndTheCheckGoesOnAfterTheReplacement) {
    CRichQlt& editor = Editor();
    editor.SetText("Ths is teh end.");
    editor.SetSel(0, 3);
    CCharFormatEx98 red;
    red.SetMask(CCharFormatEx98::MASK_BOLD | CCharFormatEx98::MASK_COLOR);
    red.SetEffect(CCharFormatEx98::EFFECT_BOLD, CTriStateBOOL(TRUE));
    red.SetTextColor(CTriStateCOLORREF(RGB(255, 0, 0)));
    red.SetCharFormatEx(&editor);

    CStringList offered;
    CSpellChecker::Get().Suggest("Ths", offered, 100, 10);
    Words expected;
    for (POSITION pos = offered.GetHeadPosition(); pos != nullptr;) expected.emplace_back(offered.GetNext(pos));
    ASSERT_FALSE(expected.empty());

    const Step first = [&](HWND dialog) {
        EXPECT_EQ(Selection(editor), Range(0, 3)) << "the word is selected";
        EXPECT_EQ(spell_test::ListItems(spell_test::Suggestions(dialog)), expected);
        EXPECT_EQ(::GetWindow(dialog, GW_OWNER), parent_.m_hWnd);
        CRect work, anchor, window;
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        parent_.GetWindowRect(&anchor);
        ::GetWindowRect(dialog, &window);
        EXPECT_EQ(window, CStCorrection::PlaceNearAnchor(window, anchor, work)) << "placed near the anchor";
        // A longer replacement, itself misspelled: checking it again would
        // show it in another dialog.
        ChangeTo("Thsss")(dialog);
    };
    EXPECT_TRUE(Check(editor, {first, ChangeTo("the")}, &parent_));
    EXPECT_EQ(shown_, (Words{"Ths", "teh"}));
    EXPECT_EQ(Text(editor), "Thsss is the end.");

    struct Case {
        long start, length;
        BOOL bold;
        COLORREF color;
    };
    for (const Case& c : {Case{0, 5, TRUE, RGB(255, 0, 0)}, Case{5, 4, FALSE, RGB(0, 0, 0)}}) {
        SCOPED_TRACE(c.start);
        editor.SetSel(c.start, c.start + c.length);
        CCharFormatEx98 read;
        read.SetAllMasksOn();
        read.GetCharFormatEx(&editor);
        EXPECT_EQ(read.IsBold(), c.bold);
        ASSERT_TRUE(read.GetTextColor().IsDefined());
        EXPECT_EQ(read.GetTextColor().GetValue(), c.color);
    }
}

TEST_F(SpellCheckUITest, ShorterReplacementsSkipNothingUpToTheEndOfTheText) {
    CRichQlt& editor = Editor();
    editor.SetText("Becauuse teh end is Thereforre");
    EXPECT_TRUE(Check(editor, {ChangeTo("So"), ChangeTo("the"), ChangeTo("So")}));
    EXPECT_EQ(shown_, (Words{"Becauuse", "teh", "Thereforre"}));
    EXPECT_EQ(Text(editor), "So the end is So");
}

TEST_F(SpellCheckUITest, IgnoredWordsPassInThisAndLaterChecksUntilTheHistoryIsCleared) {
    CRichQlt& editor = Editor();
    editor.SetText("A wrnog word, wrnog again.");
    EXPECT_TRUE(Check(editor, {kIgnore}));
    EXPECT_EQ(shown_, Words{"wrnog"}) << "the second one passes";
    EXPECT_TRUE(Check(editor, {}));
    EXPECT_TRUE(shown_.empty());
    EXPECT_FALSE(CSpellCheckUI::HasSpellingError(editor.GetText()));

    CSpellCheckUI::ClearHistory();
    EXPECT_TRUE(CSpellCheckUI::HasSpellingError(editor.GetText()));
    EXPECT_FALSE(Check(editor, {kCancel}));
    EXPECT_EQ(shown_, Words{"wrnog"});
}

TEST_F(SpellCheckUITest, AddedWordsGoToTheUserDictionary) {
    CRichQlt& editor = Editor();
    editor.SetText("Add qzxvbk here and qzxvbk there.");
    EXPECT_TRUE(Check(editor, {kAdd}));
    EXPECT_EQ(shown_, Words{"qzxvbk"});
    CSpellCheckUI::ClearHistory();
    EXPECT_FALSE(CSpellCheckUI::HasSpellingError(editor.GetText())) << "not a word ignored for the run";

    // Starting the checker again saves the user dictionary.
    CSpellChecker::CONFIG config;
    config.strMainLexPath = platform::testing::BuildPath("KVEDIT98_DATA", "/lex").c_str();
    config.strUserDictPath = UserDict().c_str();
    ASSERT_EQ(CSpellChecker::Get().Initialize(config), 1);
    std::ifstream file(UserDict(), std::ios::binary);
    const std::string saved{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_NE(saved.find("qzxvbk"), std::string::npos);
}

TEST_F(SpellCheckUITest, CancelStopsAtOnceAndStillMovesTheSelection) {
    CRichQlt& editor = Editor();
    editor.SetText("A fine first line.\r\nA wrnog line, teh end.");
    EXPECT_FALSE(Check(editor, {kCancel}));
    EXPECT_EQ(shown_, Words{"wrnog"});
    EXPECT_EQ(Text(editor), "A fine first line.\r\nA wrnog line, teh end.");
    EXPECT_EQ(Selection(editor), Range(20, 0)) << "at the start of the word's paragraph";
}

TEST_F(SpellCheckUITest, WithoutAnEditorWindowNothingHappens) {
    CRichQlt unmade;
    EXPECT_FALSE(CSpellCheckUI::SpellCheckQuilletCntl(nullptr, &unmade));
    EXPECT_FALSE(CSpellCheckUI::SpellCheckQuilletCntl(nullptr, nullptr));
}

}  // namespace
