// The correction dialog run modally with a script acting as the user: what
// it shows, what each button answers, the list and the change-to field,
// Enter with an empty field, and where it is placed near its anchor.
#include "SpellCheckTestSupport.h"

#include <platform/test_paths.h>

#include <StCorrection.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using spell_test::ChangeTo;
using spell_test::CorrectionScript;
using spell_test::Item;
using spell_test::Press;
using spell_test::Suggestions;
using spell_test::Word;

class StCorrectionTest : public EditEnvironmentTest {
protected:
    void Fill(const char* word, std::vector<const char*> suggestions, CRect anchor = CRect()) {
        request_.strWord = word;
        request_.arrSuggestions.RemoveAll();
        for (const char* s : suggestions)
            request_.arrSuggestions.Add(s);
        request_.rcAnchor = anchor;
    }
    // Runs the dialog with one step; its DoModal result.
    INT_PTR Run(CorrectionScript::Step step) {
        CorrectionScript script({std::move(step)});
        CStCorrection dialog(request_, &parent_);
        const INT_PTR result = dialog.DoModal();
        platform::testing::PumpUntilIdle();
        EXPECT_EQ(CorrectionScript::Shown().size(), 1u);
        return result;
    }

    CStCorrection::CORRECTION request_;
};

TEST_F(StCorrectionTest, ShowsTheWordAndOffersTheFirstSuggestion) {
    Fill("recieve", {"receive", "relieve", "reprieve"});
    EXPECT_EQ(Run([](HWND dialog) {
                  auto* base = dynamic_cast<CDialog2*>(CWnd::FromHandlePermanent(dialog));
                  ASSERT_NE(base, nullptr);
                  EXPECT_EQ(base->GetTitle(), "Spell Check");
                  EXPECT_EQ(Word(dialog), "recieve");
                  EXPECT_EQ(spell_test::ListItems(Suggestions(dialog)),
                            (std::vector<std::string>{"receive", "relieve", "reprieve"}));
                  EXPECT_EQ(::SendMessageA(Suggestions(dialog), LB_GETCURSEL, 0, 0), 0);
                  EXPECT_EQ(ChangeTo(dialog), "receive");
                  EXPECT_EQ(::GetFocus(), Suggestions(dialog));
                  platform::testing::SaveWindowPng(
                      dialog, platform::testing::BuildPath("KVEDIT98_PICTURES", "/spell_correction_dialog.png"));
                  Press(dialog, IDC_ST_CORRECTION_CHANGE);
              }),
              IDOK);
    EXPECT_EQ(request_.nResult, CStCorrection::RESULT_CHANGE);
    EXPECT_EQ(request_.strReplacement, "receive");
}

TEST_F(StCorrectionTest, WithoutSuggestionsTheFocusIsOnIgnore) {
    Fill("qzxv", {});
    EXPECT_EQ(Run([](HWND dialog) {
                  EXPECT_TRUE(spell_test::ListItems(Suggestions(dialog)).empty());
                  EXPECT_EQ(ChangeTo(dialog), "");
                  EXPECT_EQ(::GetFocus(), Item(dialog, IDC_ST_CORRECTION_IGNORE));
                  Press(dialog, IDC_ST_CORRECTION_IGNORE);
              }),
              IDOK);
    EXPECT_EQ(request_.nResult, CStCorrection::RESULT_IGNORE);
}

TEST_F(StCorrectionTest, EachButtonGivesItsResult) {
    struct Case {
        const char* name;
        std::function<void(HWND)> act;
        INT_PTR end;
        int result;
    };
    const Case cases[] = {
        {"Ignore", [](HWND d) { Press(d, IDC_ST_CORRECTION_IGNORE); }, IDOK, CStCorrection::RESULT_IGNORE},
        {"Add", [](HWND d) { Press(d, IDC_ST_CORRECTION_ADD); }, IDOK, CStCorrection::RESULT_ADD},
        {"Change", [](HWND d) { Press(d, IDC_ST_CORRECTION_CHANGE); }, IDOK, CStCorrection::RESULT_CHANGE},
        {"Cancel", [](HWND d) { Press(d, IDC_ST_CORRECTION_CANCEL); }, IDCANCEL, CStCorrection::RESULT_CANCEL},
        {"Escape", [](HWND) { platform::testing::PressKey(VK_ESCAPE); }, IDCANCEL, CStCorrection::RESULT_CANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill("teh", {"the", "ten"});
        request_.nResult = -1;
        request_.strReplacement.Empty();
        EXPECT_EQ(Run(c.act), c.end);
        EXPECT_EQ(request_.nResult, c.result);
        EXPECT_EQ(std::string(request_.strReplacement), c.result == CStCorrection::RESULT_CHANGE ? "the" : "");
    }
}

TEST_F(StCorrectionTest, TheListFillsTheFieldAndADoubleClickChanges) {
    Fill("teh", {"the", "ten", "tech"});
    EXPECT_EQ(Run([](HWND dialog) {
                  spell_test::ClickSuggestion(dialog, 2);
                  EXPECT_EQ(ChangeTo(dialog), "tech");
                  spell_test::ClickSuggestion(dialog, 1, true);
              }),
              IDOK);
    EXPECT_EQ(request_.nResult, CStCorrection::RESULT_CHANGE);
    EXPECT_EQ(request_.strReplacement, "ten");
}

TEST_F(StCorrectionTest, EnterChangesToTheTypedTextAndNeverToNothing) {
    Fill("teh", {"the"});
    EXPECT_EQ(Run([](HWND dialog) {
                  spell_test::TypeChangeTo(dialog, "");
                  platform::testing::PressKey(VK_RETURN);
                  EXPECT_TRUE(spell_test::IsRunning(dialog)) << "Enter with an empty field";
                  Press(dialog, IDC_ST_CORRECTION_CHANGE);
                  EXPECT_TRUE(spell_test::IsRunning(dialog)) << "Change with an empty field";
                  spell_test::TypeChangeTo(dialog, "them");
                  platform::testing::PressKey(VK_RETURN);
              }),
              IDOK);
    EXPECT_EQ(request_.nResult, CStCorrection::RESULT_CHANGE);
    EXPECT_EQ(request_.strReplacement, "them");
}

TEST(StCorrectionPlacement, NearTheAnchorInsideTheWorkArea) {
    const CRect work(0, 0, 1000, 700);
    const CRect dialog(0, 0, 300, 200);  // only its size counts
    struct Case {
        const char* name;
        CRect anchor;
        CRect placed;
    };
    const Case cases[] = {
        {"centred above", CRect(400, 400, 600, 500), CRect(350, 190, 650, 390)},
        {"below when near the top", CRect(400, 100, 600, 150), CRect(350, 150, 650, 350)},
        {"right edge", CRect(850, 400, 990, 500), CRect(700, 190, 1000, 390)},
        {"left edge", CRect(-50, 400, 100, 500), CRect(0, 190, 300, 390)},
        {"below, then up to the bottom", CRect(400, 100, 600, 650), CRect(350, 500, 650, 700)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CStCorrection::PlaceNearAnchor(dialog, c.anchor, work), c.placed);
    }
    // The work area need not start at the origin.
    EXPECT_EQ(CStCorrection::PlaceNearAnchor(dialog, CRect(100, 260, 200, 300), CRect(200, 100, 900, 700)),
              CRect(200, 300, 500, 500));
}

TEST_F(StCorrectionTest, TheDialogGoesNearItsAnchor) {
    CRect work;
    ASSERT_TRUE(::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    const CRect low(work.left + 200, work.bottom - 150, work.left + 400, work.bottom - 100);
    const CRect high(work.left + 200, work.top + 5, work.left + 400, work.top + 40);
    for (const CRect& anchor : {low, high}) {
        Fill("teh", {"the"}, anchor);
        CRect window;
        Run([&](HWND dialog) {
            ::GetWindowRect(dialog, &window);
            Press(dialog, IDC_ST_CORRECTION_IGNORE);
        });
        EXPECT_EQ(CStCorrection::PlaceNearAnchor(window, anchor, work), window);
        if (anchor == low)
            EXPECT_EQ(window.bottom, anchor.top - CStCorrection::kAnchorGap);
        else
            EXPECT_EQ(window.top, anchor.bottom);
    }
}

TEST_F(StCorrectionTest, WithoutAnAnchorTheDialogStaysCentredOnItsOwner) {
    Fill("teh", {"the"});
    CRect window;
    Run([&](HWND dialog) {
        ::GetWindowRect(dialog, &window);
        Press(dialog, IDC_ST_CORRECTION_IGNORE);
    });
    CRect owner;
    parent_.GetWindowRect(&owner);
    EXPECT_NEAR(window.CenterPoint().x, owner.CenterPoint().x, 1);
    EXPECT_NEAR(window.CenterPoint().y, owner.CenterPoint().y, 1);
}

}  // namespace
