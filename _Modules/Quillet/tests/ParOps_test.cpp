// Paragraph operations: bullets put in and taken away over a selection and
// undone, bullets carried on by Enter, the hanging indent, the trims at the
// document's start and end, colour markers, paragraph values over the
// selection, soft returns and page breaks.
#include "formats/ExtObj.h"
#include "layout/Chunks.h"
#include "model/Addpar.h"
#include "tests/RtfTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A bullet as the host hands it in: the character in a symbol font, a tab.
const char kBulletRtf[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}\\f1 \\'b7\\f0\\tab }";
const char kOtherBulletRtf[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil\\fcharset2 Wingdings;}}\\f1 o\\f0\\tab }";

class ParOpsTest : public RtfLaidOutTest {
protected:
    // The paragraphs read from RTF into the empty document.
    void Build(const std::string& body) {
        BuildLaidOut("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}" + body + "}");
    }
    TEXTPAR* Par(int32_t p) const { return ParAt(doc_, p); }
    // The RTF \li of a paragraph: the body's indent.
    int32_t BodyIndent(int32_t p) const {
        const TEXTPAR* par = Par(p);
        return par->leftEdge - kTextXOffset + (par->firstIndent < 0 ? -par->firstIndent : 0);
    }
};

TEST_F(ParOpsTest, ABulletGoesInFrontWithAHangingIndentAndComesOutAgain) {
    Build("\\pard\\li720 {\\cf1 Red item}\\par");
    ASSERT_EQ(doc_->bulletIndent, 360);
    EXPECT_EQ(ctx_->BulletParagraph(kBulletRtf, 0, 0), 1);
    EXPECT_EQ(Text(0), "\xb7\tRed item");
    EXPECT_EQ(ctx_->ParIsBulleted(0), 1);
    EXPECT_EQ(Par(0)->bulletGap, 1);
    EXPECT_EQ(BodyIndent(0), 1080);
    EXPECT_EQ(Par(0)->firstIndent, -360);
    // The bullet in the text's colour, the tab in the text's font.
    EXPECT_EQ(FontAt(0, 0).charset, SYMBOL_CHARSET);
    EXPECT_EQ(RunValueAt(&Par(0)->colourRuns, 0), RGB(255, 0, 0));
    EXPECT_NE(FontAt(0, 1).charset, SYMBOL_CHARSET);
    EXPECT_EQ(FontAt(0, 1).underline, 0);

    // Given again, the old bullet makes room for the new one.
    EXPECT_EQ(ctx_->BulletParagraph(kOtherBulletRtf, 0, 0), 1);
    EXPECT_EQ(Text(0), "o\tRed item");
    EXPECT_EQ(BodyIndent(0), 1080);
    EXPECT_EQ(Par(0)->firstIndent, -360);

    ctx_->RemoveBullet(0);
    EXPECT_EQ(Text(0), "Red item");
    EXPECT_EQ(ctx_->ParIsBulleted(0), 0);
    EXPECT_EQ(BodyIndent(0), 1080);
    EXPECT_EQ(Par(0)->firstIndent, 0);
    // Not bulleted: nothing to take away.
    ctx_->RemoveBullet(0);
    EXPECT_EQ(Text(0), "Red item");
}

TEST_F(ParOpsTest, AnEmptyParagraphGetsABulletOnlyWhenForced) {
    Build("x\\par\\par y");
    EXPECT_EQ(ctx_->BulletParagraph(kBulletRtf, 1, 0), 0);
    EXPECT_EQ(Text(1), "");
    EXPECT_EQ(ctx_->BulletParagraph(kBulletRtf, 1, 1), 1);
    EXPECT_EQ(Text(1), "\xb7\t");
    EXPECT_EQ(ctx_->BulletParagraph(kBulletRtf, 9, 1), 0);
}

TEST_F(ParOpsTest, BulletsOverASelectionAreOneUndoStep) {
    Build("one\\par two\\par\\pard\\li720 three\\par four");
    const std::vector<std::string> before = {Paragraphs()};
    const int32_t edge2 = Par(2)->leftEdge;
    Select(0, 1, 2, 2);
    doc_->undo.BeginGroup();
    ctx_->BulletSelectedParagraphs(kBulletRtf, 0);
    doc_->undo.EndGroup();
    EXPECT_EQ(Paragraphs(), "\xb7\tone|\xb7\ttwo|\xb7\tthree|four");
    EXPECT_EQ(ctx_->AnySelectedBulleted(), 1);
    EXPECT_TRUE(TextPosEqual(doc_->selStart, doc_->selEnd));
    EXPECT_EQ(BodyIndent(2), 1080);

    // Only the bulleted ones of a selection take another bullet.
    Select(1, 0, 3, 0);
    doc_->undo.BeginGroup();
    ctx_->ReplaceSelectedBullets(kOtherBulletRtf, 0);
    doc_->undo.EndGroup();
    EXPECT_EQ(Paragraphs(), "\xb7\tone|o\ttwo|o\tthree|four");
    // A bullet in place of another hangs where the old one did.
    EXPECT_EQ(BodyIndent(2), 1080);
    EXPECT_EQ(Par(2)->firstIndent, -360);

    // Undone, group by group.
    doc_->undo.Replay(ctx_);
    EXPECT_EQ(Paragraphs(), "\xb7\tone|\xb7\ttwo|\xb7\tthree|four");
    doc_->undo.Replay(ctx_);
    EXPECT_EQ(Paragraphs(), before[0]);
    EXPECT_EQ(Par(2)->leftEdge, edge2);
    EXPECT_EQ(Par(2)->firstIndent, 0);

    // An empty bullet takes the bullets away.
    Select(0, 0, 3, 0);
    ctx_->BulletSelectedParagraphs(kBulletRtf, 0);
    EXPECT_EQ(Paragraphs(), "\xb7\tone|\xb7\ttwo|\xb7\tthree|\xb7\tfour");
    // The selection collapsed inside a bulleted paragraph.
    EXPECT_EQ(ctx_->AnySelectedBulleted(), 1);
    EXPECT_TRUE(TextPosEqual(doc_->selStart, doc_->selEnd));
    Select(0, 0, 3, 0);
    EXPECT_EQ(ctx_->AnySelectedBulleted(), 1);
    ctx_->BulletSelectedParagraphs("", 0);
    EXPECT_EQ(Paragraphs(), "one|two|three|four");
    Select(0, 0, 3, 0);
    EXPECT_EQ(ctx_->AnySelectedBulleted(), 0);
}

TEST_F(ParOpsTest, ASymbolFirstCharacterWithoutATabIsNoBullet) {
    Build("{\\fonttbl{\\f1\\fnil\\fcharset2 Symbol;}}{\\f1 \\'b7}x item\\par{\\f1 \\'b7}\\tab item");
    EXPECT_EQ(ctx_->ParIsBulleted(0), 0);
    EXPECT_EQ(ctx_->ParIsBulleted(1), 1);
    EXPECT_EQ(ctx_->ParIsBulleted(5), 0);
}

TEST_F(ParOpsTest, EnterCarriesTheBulletOnAndEndsTheListOnAnEmptyBulletLine) {
    Build("Item\\par");
    ctx_->BulletParagraph(kBulletRtf, 0, 0);
    // Enter at the end of the bulleted paragraph.
    ASSERT_EQ(ctx_->SplitParagraph(0, Par(0)->charCount), 0);
    EXPECT_EQ(Paragraphs(), "\xb7\tItem|\xb7\t|");
    EXPECT_EQ(ctx_->ParIsBulleted(1), 1);
    EXPECT_EQ(Par(1)->firstIndent, -360);
    EXPECT_EQ(BodyIndent(1), 360);
    // What is typed after the new bullet is in the text's font.
    EXPECT_NE(FontAt(1, 1).charset, SYMBOL_CHARSET);

    // Enter on the line that holds only the bullet ends the list.
    ASSERT_EQ(ctx_->SplitParagraph(1, 2), 0);
    EXPECT_EQ(Paragraphs(), "\xb7\tItem|||");
    EXPECT_EQ(Par(1)->firstIndent, 0);
    EXPECT_EQ(Par(2)->firstIndent, 0);
    EXPECT_EQ(ctx_->ParIsBulleted(1), 0);
}

TEST_F(ParOpsTest, TheHangingIndentOfABulletWithoutTheBullet) {
    Build("\\pard\\li720 text\\par");
    ctx_->AddBulletIndent(0);
    EXPECT_EQ(BodyIndent(0), 1080);
    EXPECT_EQ(Par(0)->firstIndent, -360);
    PARITER it{};
    it.Init(doc_, 0);
    ctx_->RemoveHangingIndent(&it);
    EXPECT_EQ(BodyIndent(0), 1080);
    EXPECT_EQ(Par(0)->firstIndent, 0);
}

TEST_F(ParOpsTest, BulletsForPlainTextHangWiderWhenTheyHangLittle) {
    Build("{\\fonttbl{\\f1\\fnil\\fcharset2 Symbol;}}"
          "\\pard\\li360\\fi-180 {\\f1 \\'b7}\\tab narrow\\par"
          "\\pard\\li1440\\fi-360 {\\f1 \\'b7}\\tab wide\\par\\pard\\li360\\fi-180 plain");
    ASSERT_EQ(ctx_->ParIsBulleted(0), 1);
    ASSERT_EQ(ctx_->ParIsBulleted(1), 1);
    ASSERT_EQ(BodyIndent(0), 360);
    ASSERT_EQ(Par(0)->firstIndent, -180);
    // The first hangs 180 under a body at 360: less than three bullet
    // indents between the body and the hang, so both widen by one; the
    // second is wide enough already, and the third has no bullet.
    const int32_t edge1 = Par(1)->leftEdge, first1 = Par(1)->firstIndent;
    const int32_t edge2 = Par(2)->leftEdge, first2 = Par(2)->firstIndent;
    Select(0, 3, 2, 0);
    ctx_->PrepareBulletsForAscii();
    EXPECT_EQ(BodyIndent(0), 720);
    EXPECT_EQ(Par(0)->firstIndent, -540);
    EXPECT_EQ(Par(0)->bulletGap, 1);
    EXPECT_EQ(Par(1)->leftEdge, edge1);
    EXPECT_EQ(Par(1)->firstIndent, first1);
    EXPECT_EQ(Par(2)->leftEdge, edge2);
    EXPECT_EQ(Par(2)->firstIndent, first2);
    EXPECT_EQ(Paragraphs(), "\xb7\tnarrow|\xb7\twide|plain");
    // The selection is collapsed afterwards.
    EXPECT_TRUE(TextPosEqual(doc_->selStart, doc_->selEnd));
}

struct TrimCase {
    const char* name;
    const char* body;
    const char* left;   // paragraphs after TrimLeft
    const char* right;  // after TrimRight (on the original)
};

TEST_F(ParOpsTest, TrimsTakeBlankTextFromTheDocumentsEnds) {
    const TrimCase cases[] = {
        {"two empty paragraphs, then spaces and a word", "\\par\\par   word\\par end", "word|end", "||  word|end"},
        {"trailing spaces and empty paragraphs", "start\\par word \\tab\\par\\par  ", "start|word \t|| ",
         "start|word"},
        {"blanks only", " \\par\\tab\\par ", "", ""},
        {"nothing to trim", "a\\par b", "a|b", "a|b"},
    };
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int side = 0; side < 2; ++side) {
            DeleteParagraphs(doc_, 0, doc_->parCount, 1);
            doc_->parCount = 0;
            g_rtfWidthSettled = 0;
            Build(c.body);
            if (side == 0) ctx_->TrimLeft();
            else ctx_->TrimRight();
            EXPECT_EQ(Paragraphs(), side == 0 ? c.left : c.right);
        }
    }
}

// An object at the document's ends is text, not blank.
struct TrimObject : EXTOBJ {
    void GetRect(RECT* out) override { *out = RECT{0, 0, 10, 10}; }
};

TEST_F(ParOpsTest, TrimsKeepObjectsAtTheEnds) {
    Build("x\\par");
    TEXTPAR* par = Par(0);
    PARITER it{};
    it.Init(doc_, 0);
    DiscardParLayout(doc_, &it);
    std::free(par->text);
    par->text = static_cast<char*>(std::calloc(8, 1));
    std::strcpy(par->text, " \n ");
    par->charCount = 3;
    par->textSize = 8;
    EXTOBJ* object = new TrimObject();
    DAConstruct__(kPtrElemSize, &par->objects, 4, 0);
    DAReplace__(&par->objects, 0, 0, &object, 1);
    ASSERT_EQ(EnsureParLayout(doc_, par), 1);
    ctx_->TrimLeft();
    ctx_->TrimRight();
    EXPECT_EQ(Text(0), "\n");
    // The object is still held by the paragraph's chunks.
    int held = 0;
    for (unsigned i = 0; i < Par(0)->chunks.count; ++i) {
        const TEXTCHUNK* chunk = Par(0)->chunks.At<TEXTCHUNK>(i);
        held += chunk->Kind() == kChunkObject && chunk->object == object;
    }
    EXPECT_EQ(held, 1);
}

TEST_F(ParOpsTest, ColourMarkersPassTheColourBeforeThemOn) {
    Build("{\\cf1 red} <!@AutoColor@!>b tail\\par{} <!@AutoColor@!>c\\par");
    ctx_->ApplyAutoColorMarkers(0);
    EXPECT_EQ(Text(0), "red b tail");
    EXPECT_EQ(RunValueAt(&Par(0)->colourRuns, 4), RGB(255, 0, 0));
    EXPECT_EQ(RunValueAt(&Par(0)->colourRuns, 5), 0);
    // Only blanks before it: the marker goes, nothing is recoloured.
    ctx_->ApplyAutoColorMarkers(1);
    EXPECT_EQ(Text(1), " c");
    EXPECT_EQ(RunValueAt(&Par(1)->colourRuns, 1), 0);
}

TEST_F(ParOpsTest, ParagraphValuesGoToEverySelectedParagraph) {
    Build("a\\par b\\par c");
    Select(0, 0, 1, 1);
    EXPECT_EQ(ctx_->ApplyParPropsToSelection(2, kNotGiven, kNotGiven, 120, kNotGiven, 60, kNotGiven, kNotGiven), 0);
    EXPECT_EQ(Par(0)->Align(), 2);
    EXPECT_EQ(Par(1)->Align(), 2);
    EXPECT_EQ(Par(2)->Align(), 0);
    EXPECT_EQ(Par(1)->spaceBefore, 121);
    EXPECT_EQ(Par(1)->spaceAfter, 60);
    EXPECT_EQ(Par(1)->layoutFlags & kParLinesValid, 0);
}

TEST_F(ParOpsTest, SoftReturnsAndPageBreaksTypedAtTheCursor) {
    Build("ab\\par cd");
    Select(0, 1, 0, 1);
    ctx_->InsertSoftReturn();
    EXPECT_EQ(Paragraphs(), "a\vb|cd");
    // At a paragraph's start the break goes in front of the text.
    Select(1, 0, 1, 0);
    ctx_->InsertPageBreak();
    EXPECT_EQ(Paragraphs(), "a\vb|\fcd");
    // Elsewhere the text after it starts a paragraph of its own.
    Select(1, 2, 1, 2);
    ctx_->InsertPageBreak();
    EXPECT_EQ(Paragraphs(), "a\vb|\fc\f|d");
    EXPECT_EQ(doc_->cursor.par, 2);
    EXPECT_EQ(doc_->cursor.chr, 0);
    // Undone, the typing goes again.
    doc_->undo.Replay(ctx_);
    EXPECT_EQ(Paragraphs().find("c\f|d"), std::string::npos) << Paragraphs();
}

}  // namespace
