/*
 * Checks what the model reports for a selection as a whole: paragraph values, tab stops and
 * lengths. A value common to the selected paragraphs is returned, and kNotGiven where they differ.
 * The tests build plain paragraphs, write the fields directly and then ask, so the expected
 * numbers follow from the stored ones. Lengths are linear, with 2 for a paragraph break.
 */
#include "model/Selection.h"
#include "tests/EditTestSupport.h"

namespace {

class SelectionTest : public EditFixture {};

TEST_F(SelectionTest, CommonParagraphValues) {
    Build({"ab", "cd"});
    TEXTPAR* a = ParAt(doc_, 0);
    TEXTPAR* b = ParAt(doc_, 1);
    Select(0, 1, 1, 1);
    a->align = 0;
    b->align = 2;
    EXPECT_EQ(GetSelAlignment(doc_), kNotGiven);
    a->align = 2 | 0x10;  // bits above the alignment are kept and not compared
    EXPECT_EQ(GetSelAlignment(doc_), 2);

    // The body's left edge is what counts.
    a->leftEdge = 735;
    // A hanging first line starts left of the body, so the body of the first paragraph is at 735 +
    // 360 = 1095, the same as the second's.
    a->firstIndent = -360;
    b->leftEdge = 1095;
    b->firstIndent = 0;
    EXPECT_EQ(GetSelLeftIndent(doc_), 1095);
    EXPECT_EQ(GetSelFirstIndent(doc_), kNotGiven);
    // The right indent is what remains of the document width after left edge and text width, here
    // 100 for both.
    a->textWidth = doc_->docWidth - 735 - 100;
    b->textWidth = doc_->docWidth - 1095 - 100;
    EXPECT_EQ(GetSelRightIndent(doc_), 100);

    // The space before is stored one higher than it is reported: 1 means 0 and 121 means 120.
    a->spaceBefore = b->spaceBefore = 1;
    EXPECT_EQ(GetSelSpaceBefore(doc_), 0);
    b->spaceBefore = 121;
    EXPECT_EQ(GetSelSpaceBefore(doc_), kNotGiven);
    // The bits 0x30 and 0x80000000 take no part in the comparison or the answer.
    a->borders = 15 | 0x30 | 0x80000000;
    b->borders = 15;
    EXPECT_EQ(GetSelBorders(doc_), 15);
    a->lineSpacing = 40;
    EXPECT_EQ(GetSelLineSpacing(doc_), kNotGiven);

    // Only the selected paragraphs count.
    Select(1, 0, 1, 1);
    EXPECT_EQ(GetSelSpaceBefore(doc_), 120);
    EXPECT_EQ(GetSelLineSpacing(doc_), 0);

    // With the text freed the answers differ by getter: 0 for alignment, count and length,
    // kNotGiven for a tab's position and alignment.
    FreeText(doc_);
    EXPECT_EQ(GetSelAlignment(doc_), 0);
    EXPECT_EQ(GetSelTabCount(doc_), 0);
    EXPECT_EQ(GetSelTabPosition(doc_, 0), kNotGiven);
    EXPECT_EQ(ctx_->GetSelTabAlignment(0), kNotGiven);
    EXPECT_EQ(GetSelLength(doc_), 0);
}

TEST_F(SelectionTest, TabStopsOfTheSelection) {
    Build({"ab", "cd"});
    ParAt(doc_, 0)->AddTab(nullptr, 0, 100, 2);
    Select(0, 0, 1, 0);
    EXPECT_EQ(GetSelTabPosition(doc_, 0), 100);
    EXPECT_EQ(ctx_->GetSelTabAlignment(0), kNotGiven);  // the second has no stop 0
    EXPECT_EQ(GetSelTabCount(doc_), 1);
    // Now the first paragraph is the one without a stop, and the alignment is given after all; the
    // position is given in both cases.
    ParAt(doc_, 0)->ClearTabs(nullptr);
    ParAt(doc_, 1)->AddTab(nullptr, 1, 100, 2);
    EXPECT_EQ(GetSelTabPosition(doc_, 0), 100);
    EXPECT_EQ(ctx_->GetSelTabAlignment(0), 2);
    ParAt(doc_, 0)->AddTab(nullptr, 0, 300, 2);
    EXPECT_EQ(GetSelTabPosition(doc_, 0), kNotGiven);
    EXPECT_EQ(GetSelTabPosition(doc_, 1), kNotGiven);
}

TEST_F(SelectionTest, LinearOffsetsCountAParagraphBreakAsTwo) {
    Build({"ab", "", "cd"});
    EXPECT_EQ(LengthBetween(doc_, 0, 0, kParEnd, kParEnd), 8);
    // One character of "ab", a break, the empty paragraph, a break and one of "cd": 1 + 2 + 0 + 2
    // + 1 = 6.
    EXPECT_EQ(LengthBetween(doc_, 0, 1, 2, 1), 6);

    TearDown();
    SetUp();
    Build({"ab", "cd"});
    Select(0, 1, 1, 1);
    EXPECT_EQ(GetSelLength(doc_), 4);
    EXPECT_EQ(LengthBetween(doc_, 0, 0, doc_->selStart.par, doc_->selStart.chr), 1);
    EXPECT_EQ(doc_->selEnd.chr, 1);  // the selection itself is put back

    // An end beyond its paragraph is lowered, and stays lowered.
    Select(0, 1, 0, 1);
    doc_->selEnd.chr = 40;
    EXPECT_EQ(GetSelLength(doc_), 1);
    EXPECT_EQ(doc_->selEnd.chr, 2);

    // A step that ends inside a break goes to the next paragraph's start, so 3 and 4 both give (1,
    // 0). Too large a step stops at the document's end, and zero or a negative one does not move.
    struct Case {
        int32_t p, c, n, wantPar, wantChr;
    } cases[] = {
        {0, 0, 2, 0, 2}, {0, 0, 3, 1, 0}, {0, 0, 4, 1, 0}, {0, 0, 5, 1, 1},
        {0, 0, 99, 1, 2}, {0, 1, 0, 0, 1}, {0, 1, -3, 0, 1}, {0, 1, 3, 1, 0},
    };
    for (const Case& c : cases) {
        int32_t p = -1, ch = -1;
        AdvancePosition(doc_, c.p, c.c, c.n, &p, &ch);
        EXPECT_EQ(p, c.wantPar) << c.n;
        EXPECT_EQ(ch, c.wantChr) << c.n;
    }
}

}  // namespace
