// Character ranges: construction by positions and by start and length, the
// whole-text range, comparison and the length over an editor's text.
#include <gtest/gtest.h>

#include "CharRange.h"
#include "RichTextEditorTestSupport.h"

namespace {

struct RangeCase {
    CCharRange range;
    LONG first;
    LONG last;
};

}  // namespace

TEST(CharRangeTest, PositionsOfEachWayOfMakingARange) {
    CHARRANGE raw{3, 9};
    CCharRange assigned(1, 1);
    assigned = raw;
    const RangeCase cases[] = {
        {CCharRange(), 0, -1},          {CCharRange(2, 7), 2, 7},       {CCharRangeSL(), 0, -1},
        {CCharRangeSL(5, 3), 5, 8},     {CCharRangeSL(5, -1), 5, -1},   {CCharRangeSL(0, 0), 0, 0},
        {CCharRange::rangeAll, 0, -1},  {assigned, 3, 9},
    };
    for (const RangeCase& c : cases) {
        EXPECT_EQ(c.range.GetMin(), c.first);
        EXPECT_EQ(c.range.GetMax(), c.last);
        CHARRANGE out{-7, -7};
        c.range.CopyTo(&out);
        EXPECT_EQ(out.cpMin, c.first);
        EXPECT_EQ(out.cpMax, c.last);
        EXPECT_EQ(c.range.GetCHARRANGE().cpMin, c.first);
        EXPECT_EQ(c.range.GetCHARRANGE().cpMax, c.last);
    }
}

TEST(CharRangeTest, EqualityComparesPositionsWhateverTheClass) {
    struct {
        CCharRange a;
        CCharRange b;
        bool equal;
    } const cases[] = {
        {CCharRange(0, -1), CCharRange::rangeAll, true},
        {CCharRangeSL(0, -1), CCharRange::rangeAll, true},
        {CCharRangeSL(2, 3), CCharRange(2, 5), true},
        // The whole text by its length is not the whole-text range.
        {CCharRange(0, 10), CCharRange::rangeAll, false},
        {CCharRange(1, 5), CCharRange(1, 6), false},
        {CCharRange(0, 5), CCharRange(1, 5), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal ? TRUE : FALSE);
        EXPECT_EQ(c.a != c.b, c.equal ? FALSE : TRUE);
    }
}

TEST(CharRangeTest, AssignmentCopiesBothPositions) {
    CCharRange range(4, 4);
    range = CCharRangeSL(1, 2);
    EXPECT_EQ(range, CCharRange(1, 3));
    CCharRangeSL sl(9, 1);
    sl = CCharRangeSL(2, -1);
    EXPECT_EQ(sl, CCharRange(2, -1));
}

using CharRangeLengthTest = RichTextEditorTest;

TEST_F(CharRangeLengthTest, LengthOverAnEditorsText) {
    IRichTextEditor& editor = EditorWith("0123456789");
    ASSERT_EQ(editor.GetTextLength(), 10);
    const struct {
        CCharRange range;
        LONG length;
    } cases[] = {
        {CCharRange(2, -1), 8}, {CCharRange(2, 5), 3},      {CCharRange(4, 4), 0},
        {CCharRange::rangeAll, 10}, {CCharRangeSL(3, -1), 7}, {CCharRangeSL(3, 4), 4},
    };
    for (const auto& c : cases) EXPECT_EQ(c.range.GetLength(editor), c.length);
}
