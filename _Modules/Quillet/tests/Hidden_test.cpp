#include "formats/ExtObj.h"
#include "model/Hidden.h"
#include "model/Paragraph.h"
#include "shell/Controls.h"
#include "tests/EditTestSupport.h"

namespace {

class HiddenTest : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        hidden_ = AddFont("Arial", -199, 0, 32000);
    }
    // Marks [c1 of p1, c2 of p2) hidden through the format change.
    void MarkHidden(int32_t p1, int32_t c1, int32_t p2, int32_t c2) {
        Select(p1, c1, p2, c2);
        BeginCharFormatChange(doc_);
        doc_->pending.hidden = 32000;
        ctx_->FormatSelection();
        Cursor(0, 0);
    }
    void HideAll() {
        TEXTPOS from{0, 0, nullptr}, to{kParEnd, kParEnd, nullptr};
        EXPECT_EQ(ctx_->HideTextRange(&from, &to, 1), 1);
    }
    void ShowAll() {
        TEXTPOS from{0, 0, nullptr}, to{kParEnd, kParEnd, nullptr};
        EXPECT_EQ(ShowHiddenText(ctx_, &from, &to, 32000, 1), 1);
    }
    int32_t HiddenLevelAt(int32_t p, int32_t c) const { return g_fontTable.records[FontAt(p, c)].hidden; }

    int32_t hidden_ = 0;
};

// The block's object character, as the text holds it once its chunks are built.
const char kBlock = kChObject;

TEST_F(HiddenTest, HidingAcrossParagraphsAndShowingThemAgain) {
    Build({"abcdef", "ghi", "jklmno"});
    MarkHidden(0, 3, 2, 3);
    HideAll();
    EXPECT_EQ(Texts(), (ParTexts{std::string("abc") + kBlock + "mno"}));
    // The block's character is visible text; its block holds the level met.
    EXPECT_EQ(HiddenLevelAt(0, 3), 0);
    TEXTPOS at{0, 0, nullptr};
    LISTELEMENT* block = ctx_->FindHiddenGroup(&at, 32000);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(at.chr, 3);
    EXPECT_EQ(block->hiddenLevel, 32000);

    ShowAll();
    EXPECT_EQ(Texts(), (ParTexts{"abcdef", "ghi", "jklmno"}));
    EXPECT_EQ(HiddenLevelAt(0, 4), 32000);
    EXPECT_EQ(HiddenLevelAt(0, 1), 0);
    EXPECT_EQ(HiddenLevelAt(2, 4), 0);

    // Hidden again, the same block comes back; nothing is left to show after.
    HideAll();
    EXPECT_EQ(Texts(), (ParTexts{std::string("abc") + kBlock + "mno"}));
    ShowAll();
    ShowAll();
    EXPECT_EQ(Texts(), (ParTexts{"abcdef", "ghi", "jklmno"}));
}

TEST_F(HiddenTest, BlockEndingAtAParagraphStartStaysInItsParagraph) {
    Build({"abcdef", "ghi"});
    MarkHidden(0, 3, 0, 6);
    HideAll();
    EXPECT_EQ(Texts(), (ParTexts{std::string("abc") + kBlock, "ghi"}));
    ShowAll();
    EXPECT_EQ(Texts(), (ParTexts{"abcdef", "ghi"}));
}

TEST_F(HiddenTest, HiddenTextNextToABlockJoinsIt) {
    Build({"abcdef"});
    MarkHidden(0, 1, 0, 2);
    HideAll();
    EXPECT_EQ(Texts(), (ParTexts{std::string("a") + kBlock + "cdef"}));
    MarkHidden(0, 2, 0, 3);  // "c", right after the block
    HideAll();
    EXPECT_EQ(Texts(), (ParTexts{std::string("a") + kBlock + "def"}));
    ShowAll();
    EXPECT_EQ(Texts(), (ParTexts{"abcdef"}));
}

// A block extended past the groups that follow it goes on over hidden text
// only: the visible text after the groups stays in the document.
TEST_F(HiddenTest, ExtendingABlockLeavesVisibleTextAlone) {
    Build({"abcdefgh"});
    MarkHidden(0, 2, 0, 3);  // "c"
    HideAll();
    ASSERT_EQ(Texts(), (ParTexts{std::string("ab") + kBlock + "defgh"}));
    MarkHidden(0, 1, 0, 2);  // "b", right before the block
    MarkHidden(0, 6, 0, 7);  // "g", after visible "def"
    HideAll();
    EXPECT_EQ(Texts(), (ParTexts{std::string("a") + kBlock + "def" + kBlock + "h"}));
    ShowAll();
    EXPECT_EQ(Texts(), (ParTexts{"abcdefgh"}));
}

TEST_F(HiddenTest, NothingHiddenChangesNothing) {
    Build({"abc", "def"});
    doc_->undo.Clear();
    HideAll();
    EXPECT_EQ(Texts(), (ParTexts{"abc", "def"}));
    TEXTPOS at{0, 0, nullptr};
    EXPECT_EQ(ctx_->FindHiddenRun(&at, 1, 1), 0);
    EXPECT_EQ(at.par, 2);
    EXPECT_EQ(at.chr, kParEnd);
}

TEST_F(HiddenTest, FontHiddenOnASelection) {
    CQLT32Ctrl control;
    DestroyControlDocument(&control);  // it works on the fixture's document instead
    doc_->control = &control;
    control.GetControlData()->doc = doc_;
    TEXTCTX ctx(doc_);
    Build({"abcdef"});

    // With hidden text shown the text stays where it is.
    control.GetControlData()->showHidden = 1;
    Select(0, 1, 0, 3);
    ctx.SetFontHidden(32000);
    EXPECT_EQ(Texts(), (ParTexts{"abcdef"}));
    EXPECT_EQ(HiddenLevelAt(0, 1), 32000);
    EXPECT_EQ(HiddenLevelAt(0, 3), 0);

    // With it not shown the selection goes into a block.
    control.GetControlData()->showHidden = 0;
    Select(0, 4, 0, 5);
    ctx.SetFontHidden(32000);
    EXPECT_EQ(Texts(), (ParTexts{std::string("a") + kBlock + "d" + kBlock + "f"}));

    // Without a selection only the pending format changes.
    Cursor(0, 0);
    ctx.SetFontHidden(0);
    EXPECT_EQ(doc_->pending.hidden, 0);
    EXPECT_EQ(doc_->cachedFontIndex, -1);
    doc_->control = nullptr;
    control.GetControlData()->doc = nullptr;
}

TEST_F(HiddenTest, PiecesAndRuns) {
    Build({"abcdef"});
    int32_t times = AddFont("Times New Roman", -240);
    SetFont(0, 2, 4, times);
    TEXTPAR* piece = CopyParPiece(doc_, ParAt(doc_, 0), 1, 5);
    ASSERT_NE(piece, nullptr);
    EXPECT_STREQ(piece->text, "bcde");
    EXPECT_EQ(piece->charCount, 4);
    ASSERT_EQ(piece->fontRuns.count, 3u);
    EXPECT_EQ(piece->fontRuns.At<TEXTRUN>(0)->end, 1);
    EXPECT_EQ(piece->fontRuns.At<TEXTRUN>(1)->value, times);
    EXPECT_EQ(piece->fontRuns.At<TEXTRUN>(1)->end, 3);
    EXPECT_EQ(piece->fontRuns.At<TEXTRUN>(2)->end, kParEnd);
    CopyParagraph(piece, nullptr);
    std::free(piece);
    EXPECT_EQ(CopyParPiece(doc_, ParAt(doc_, 0), 3, 3), nullptr);

    LoadRunValuesAt(doc_, ParAt(doc_, 0), 3);
    EXPECT_EQ(doc_->cachedFontIndex, times);
    LoadRunValuesAt(doc_, ParAt(doc_, 0), 4);
    EXPECT_EQ(doc_->cachedFontIndex, 0);

    FONTREC rec{};
    rec.hidden = 5;
    struct Case {
        int mode;
        int32_t level;
        int result;
        int32_t lowest;
    } cases[] = {{1, 5, 1, 32000}, {1, 6, 0, 32000}, {0, 6, 1, 32000}, {0, 5, 0, 5}};
    for (const Case& c : cases) {
        g_hiddenScanLevel = 32000;
        EXPECT_EQ(HiddenLevelTest(&rec, c.mode, c.level), c.result) << c.mode << " " << c.level;
        EXPECT_EQ(g_hiddenScanLevel, c.lowest) << c.mode << " " << c.level;
    }
}

}  // namespace
