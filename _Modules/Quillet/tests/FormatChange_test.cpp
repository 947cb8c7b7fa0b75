/*
 * Tests of paragraph and character formatting, run on small documents that the fixture builds. Two
 * tests go through tables: one resets a paragraph before each property change, the other hands
 * pairs of bare paragraphs to the border gap calculation. The other two select text, apply a
 * change through the context and read the result back from the fonts, the paragraphs or the
 * selection getters. In the character test a change has three steps in order: begin it, fill in
 * the pending values, then format the selection.
 */
#include "model/FormatChange.h"
#include "model/Selection.h"
#include "tests/EditTestSupport.h"

namespace {

class FormatChangeTest : public EditFixture {};

TEST_F(FormatChangeTest, ParagraphPropertiesTable) {
    const int32_t w = 11520;
    // Each row holds the state before the call, the arguments and the expected state. An argument
    // of kNotGiven leaves its property as it was.
    struct Case {
        const char* name;
        int32_t edge, first;                                   // before
        int32_t align, left, right, before, step, after, spacing, firstIndent;  // given
        // A first indent is measured from the body edge, and a negative one moves that edge. From
        // 375, -360 gives 375 - 360 = 15, while -720 would give -345 and is held at 15. Ending a
        // -360 hang at 15 puts the edge back at 15 + 360 = 375. A left indent of 720 with the -360
        // hang gives 360.
        int32_t wantEdge, wantFirst, wantWidth, wantAlign, wantStep, wantBefore;
    } cases[] = {
        {"hanging -360 from 375", 375, 0, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven,
         kNotGiven, -360, 15, -360, w - 15, 0, 0, 1},
        {"hanging -720 from 375 keeps the first line at 15", 375, 0, kNotGiven, kNotGiven, kNotGiven, kNotGiven,
         kNotGiven, kNotGiven, kNotGiven, -720, 15, -720, w - 15, 0, 0, 1},
        {"hanging ended keeps the body", 15, -360, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven,
         kNotGiven, kNotGiven, 0, 375, 0, w - 375, 0, 0, 1},
        {"left 0 and right the whole width are ignored, alignment applies", 375, 0, 2, 0, w, kNotGiven,
         kNotGiven, kNotGiven, kNotGiven, kNotGiven, 375, 0, w - 375, 2, 0, 1},
        {"left indent of a hanging body", 15, -360, kNotGiven, 720, 0, kNotGiven, kNotGiven, kNotGiven,
         kNotGiven, kNotGiven, 360, -360, w - 360, 0, 0, 1},
        {"tab step 15 is stored as 0", 375, 0, kNotGiven, kNotGiven, kNotGiven, kNotGiven, 15, kNotGiven,
         kNotGiven, kNotGiven, 375, 0, w - 375, 0, 0, 1},
        {"tab step 16 is stored", 375, 0, kNotGiven, kNotGiven, kNotGiven, 100, 16, kNotGiven, kNotGiven,
         kNotGiven, 375, 0, w - 375, 0, 16, 101},
    };
    Build({"x"});
    TEXTPAR* par = ParAt(doc_, 0);
    for (const Case& c : cases) {
        // The same paragraph serves all rows, so the fields checked below are set again each time
        // and no row depends on the one before.
        par->leftEdge = par->leftIndent = c.edge;
        par->firstIndent = c.first;
        // Edge and width add up to w before the call, and each expected width keeps that sum.
        par->textWidth = w - c.edge;
        par->align = 0;
        par->tabStep = 0;
        // Starting from 1 shows how the space is stored: a given 100 is expected as 101, and a
        // space not given stays 1.
        par->spaceBefore = 1;
        SetParProps(ctx_, doc_, 0, par, c.align, c.left, c.right, c.before, c.step, c.after, c.spacing,
                    c.firstIndent);
        EXPECT_EQ(par->leftEdge, c.wantEdge) << c.name;
        EXPECT_EQ(par->leftIndent, c.wantEdge) << c.name;
        EXPECT_EQ(par->firstIndent, c.wantFirst) << c.name;
        EXPECT_EQ(par->textWidth, c.wantWidth) << c.name;
        EXPECT_EQ(par->Align(), c.wantAlign) << c.name;
        EXPECT_EQ(par->tabStep, c.wantStep) << c.name;
        EXPECT_EQ(par->spaceBefore, c.wantBefore) << c.name;
    }
    Select(0, 0, 0, 0);
    // The paragraph still holds the last row's result, whose edge is 375 with no first indent.
    EXPECT_EQ(GetSelLeftIndent(doc_), 375);
}

TEST_F(FormatChangeTest, BorderGapTable) {
    struct Case {
        const char* name;
        bool hasA, hasB;
        int32_t aBorders, bBorders, bWidth;
        // A separate-box row can add up two lines: the shadowed bottom counts 5 between paragraphs
        // and the thick top 3, which gives 8. The same shadowed bottom counts 4 when no paragraph
        // follows.
        int32_t gap;
        bool aDrawsBottom, bDrawsTop;
    } cases[] = {
        {"one box", true, true, 15, 15, 11505, 0, false, false},
        {"different widths: two lines", true, true, 15, 15, 11000, 4, true, true},
        {"one box, bottom with shadow only above", true, true, 8 | 0x800, 0x800, 11505, 5, true, false},
        {"one box, double top only below", true, true, 0x200, 4 | 0x200, 11505, 4, false, true},
        {"one box, thick top only below", true, true, 0x100, 4 | 0x100, 11505, 3, false, true},
        {"separate boxes, shadow", true, true, 8 | 0x800, 4 | 0x100, 11505, 8, true, true},
        {"no borders", true, true, 0, 0, 11505, 0, false, false},
        {"last paragraph, bottom with shadow", true, false, 8 | 0x800, 0, 0, 4, true, false},
        {"last paragraph without bottom", true, false, 4, 0, 0, 0, false, false},
        {"first paragraph, thick top", false, true, 0, 4 | 0x100, 11505, 3, false, true},
    };
    for (const Case& c : cases) {
        TEXTPAR a{}, b{};
        a.leftEdge = b.leftEdge = 15;
        a.textWidth = 11505;
        // The left edges are equal, so a width other than 11505 is what makes the two paragraphs
        // separate boxes.
        b.textWidth = c.bWidth;
        a.borders = c.aBorders | 0x30;  // stale drawing bits are rewritten
        b.borders = c.bBorders | 0x30;
        EXPECT_EQ(BorderGap(c.hasA ? &a : nullptr, c.hasB ? &b : nullptr), c.gap) << c.name;
        if (c.hasA && c.hasB) {
            // Bit 0x20 of the upper paragraph says that its bottom line is drawn, bit 0x10 of the
            // lower one that its top line is. Both start set, so an expected false shows that the
            // bit was cleared.
            EXPECT_EQ((a.borders & 0x20) != 0, c.aDrawsBottom) << c.name;
            EXPECT_EQ((b.borders & 0x10) != 0, c.bDrawsTop) << c.name;
        } else if (c.hasA) {
            // A paragraph passed as null still has the 0x30 set above, so only the one that was
            // passed is checked.
            EXPECT_EQ((a.borders & 0x20) != 0, c.aDrawsBottom) << c.name;
        } else {
            EXPECT_EQ((b.borders & 0x10) != 0, c.bDrawsTop) << c.name;
        }
    }
}

TEST_F(FormatChangeTest, CharacterFormatOverTheSelection) {
    Build({"abcdefgh", "ijkl"});
    // Adding the bold font first gives the index to expect. Formatting must find this record
    // again, since the checks compare indexes and not font properties.
    int32_t bold = AddFont("Arial", -199, 1);

    // An empty selection changes no text format.
    Cursor(0, 2);
    BeginCharFormatChange(doc_);
    doc_->pending.bold = 1;
    ctx_->FormatSelection();
    EXPECT_EQ(FontAt(0, 2), 0);

    // From character 5 to the start of the next paragraph: 5 to the end of
    // the first paragraph only.
    Select(0, 5, 1, 0);
    BeginCharFormatChange(doc_);
    doc_->pending.bold = 1;
    ctx_->FormatSelection();
    EXPECT_EQ(FontAt(0, 4), 0);
    EXPECT_EQ(FontAt(0, 5), bold);
    EXPECT_EQ(FontAt(0, 7), bold);
    EXPECT_EQ(FontAt(1, 0), 0);
    // Read back over plain and bold text, bold is mixed.
    Select(0, 3, 0, 6);
    // Characters 3 and 4 are plain and 5 is bold, so the scan cannot give one value for bold,
    // while the height they share is reported.
    ScanSelectionFormat(doc_, nullptr);
    EXPECT_EQ(doc_->pending.bold, kNotGiven);
    EXPECT_EQ(doc_->pending.height, -199);
    EXPECT_EQ(doc_->cachedFontIndex, -1);

    // The whole of both paragraphs, in one call.
    Select(0, 0, 1, 4);
    // Characters 5 to 7 are bold already and must stay so while the rest changes.
    BeginCharFormatChange(doc_);
    doc_->pending.bold = 1;
    ctx_->FormatSelection();
    EXPECT_EQ(FontAt(0, 0), bold);
    EXPECT_EQ(FontAt(1, 3), bold);
    EXPECT_EQ(doc_->pending.bold, 1);
    EXPECT_EQ(Texts(), (ParTexts{"abcdefgh", "ijkl"}));
}

TEST_F(FormatChangeTest, SelectionTabsAndBorders) {
    Build({"ab", "cd", "ef"});
    // The selection covers only part of paragraphs 0 and 1, yet tabs and borders apply to whole
    // paragraphs. Paragraph 2 is the control.
    Select(0, 1, 1, 1);
    ctx_->AddSelTab(1000 + kTextXOffset, 0);
    EXPECT_EQ(GetSelTabCount(doc_), 1);
    EXPECT_EQ(GetSelTabPosition(doc_, 0), 1015);
    EXPECT_EQ(ParAt(doc_, 2)->TabCount(), 0);
    // Alignment and position are set by the tab's index, but deletion below goes by position, so
    // it has to name the moved 2015.
    ctx_->SetSelTabAlignment(0, 2);
    EXPECT_EQ(ctx_->GetSelTabAlignment(0), 2);
    ctx_->SetSelTabPosition(0, 2015);
    EXPECT_EQ(GetSelTabPosition(doc_, 0), 2015);
    EXPECT_EQ(ctx_->GetSelTabAlignment(0), 2);
    ctx_->DeleteSelTab(2015);
    EXPECT_EQ(GetSelTabCount(doc_), 0);
    ctx_->AddSelTab(500, 1);
    ctx_->ClearSelTabs();
    EXPECT_EQ(GetSelTabCount(doc_), 0);
    // Changed tabs can move text, so the paragraph's lines must no longer count as valid.
    EXPECT_EQ(ParAt(doc_, 0)->layoutFlags & kParLinesValid, 0);

    ctx_->SetSelBorders(15 | 0x100);
    // The drawing bits 0x30 depend on the neighbouring paragraphs, so they are taken from the
    // actual value. GetSelBorders leaves them out.
    EXPECT_EQ(ParAt(doc_, 0)->borders & 0xFFF, 15 | 0x100 | (ParAt(doc_, 0)->borders & 0x30));
    EXPECT_EQ(GetSelBorders(doc_), 15 | 0x100);
    EXPECT_EQ(ParAt(doc_, 2)->borders, 0);
    ctx_->SetSelBorders(kNotGiven);
    EXPECT_EQ(GetSelBorders(doc_), 15 | 0x100);
    Select(1, 0, 2, 1);  // a bordered and a plain paragraph
    EXPECT_EQ(GetSelBorders(doc_), kNotGiven);
    // As a 32-bit value this is 0xFFFFF000, with none of the low twelve bits that hold the border
    // flags above.
    EXPECT_EQ(kNotGiven, -4096);
    // Bordered paragraphs are spaced by their gaps.
    EXPECT_GT(ParAt(doc_, 0)->top, 0);
}

}  // namespace
