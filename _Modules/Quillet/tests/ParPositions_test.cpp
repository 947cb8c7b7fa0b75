/*
 * Positions, copies and selects paragraphs in a small in-memory document and compares the results
 * with exact numbers. Most tests lay out short paragraphs through the fixture, write paragraph or
 * document fields directly, and then run RecalcParPositions, which turns heights and spacing into
 * tops, the document height and the page list. The order matters: a changed field shows in the
 * tops only after another pass. Expected tops are multiples of a measured paragraph height, so the
 * same figures hold under both reference devices.
 */
#include "LayoutFixture.h"

#include "layout/PageBreaks.h"
#include "layout/Tabs_fun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace {

using layout_test::CountedObj;
using layout_test::LayoutFixture;
using layout_test::RefDevice;

class ParPositionsTest : public LayoutFixture {
protected:
    // Copies the entries out by value, so a list taken before a pass can be compared with the one
    // after it.
    std::vector<PAGEENTRY> Pages() const {
        const PAGEENTRY* p = doc_->pageList.At<PAGEENTRY>(0);
        return std::vector<PAGEENTRY>(p, p + doc_->pageList.count);
    }
};

TEST_P(ParPositionsTest, TopsFollowSpacingAndTheDocumentHeightEndsTheLast) {
    auto pars = LaidOutDoc({"zero", "one", "two", "three", "four"});
    const int32_t h = pars[0]->height;
    // Space before is stored one higher than its twips, so 61 means 60 and 1 means no gap; 0 and
    // -1 are special. Paragraph 1 starts at h + 60, paragraph 2 shares that top, paragraph 3
    // follows paragraph 2's bottom at 2h + 60, and paragraph 4 keeps 5000.
    pars[1]->spaceBefore = 61;   // 60 twips below the previous bottom
    pars[1]->leftIndent = 300;
    pars[2]->spaceBefore = -1;   // level with the previous paragraph
    pars[2]->leftIndent = -1;    // at the previous paragraph's left edge
    pars[3]->spaceAfter = 100;
    pars[4]->spaceBefore = 0;    // top left where it is
    pars[4]->top = 5000;
    RecalcParPositions(doc_, 0, 0);
    struct { int32_t top, left; } want[] = {
        {0, 15}, {h + 60, 300}, {h + 60, 300}, {2 * h + 60, 15}, {5000, 15}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(pars[static_cast<size_t>(i)]->top, want[i].top) << i;
        EXPECT_EQ(pars[static_cast<size_t>(i)]->leftEdge, want[i].left) << i;
    }
    // The document height is the bottom of the last paragraph placed, not the sum of the heights.
    EXPECT_EQ(doc_->docHeight, 5000 + pars[4]->height);
    // A second pass changes nothing.
    RecalcParPositions(doc_, 0, 0);
    EXPECT_EQ(pars[4]->top, 5000);
    EXPECT_EQ(pars[2]->top, h + 60);
}

TEST_P(ParPositionsTest, PartialPassesAndTheFirstParagraphWaitingForItsTop) {
    auto pars = LaidOutDoc({"a", "b", "c", "d", "e", "f"});
    const int32_t h = pars[0]->height;
    doc_->pageHeight = 2 * h;
    RecalcParPositions(doc_, 0, 0);
    const std::vector<PAGEENTRY> pagesBefore = Pages();
    ASSERT_EQ(pagesBefore.size(), 3u);

    pars[0]->height += 100;
    // A count of 4 places paragraphs 0 to 3 only. Paragraphs 1 to 3 move down by 100, while 4 and
    // 5 keep their old tops. The document height becomes paragraph 3's bottom, 3h + 100 + h, and
    // the page entries stay as they were.
    RecalcParPositions(doc_, 0, 4);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(pars[static_cast<size_t>(i)]->top, i * h + (i >= 1 && i < 4 ? 100 : 0)) << i;
    EXPECT_EQ(doc_->docHeight, 4 * h + 100);
    const std::vector<PAGEENTRY> pagesAfter = Pages();
    EXPECT_EQ(std::memcmp(pagesAfter.data(), pagesBefore.data(), sizeof(PAGEENTRY) * pagesBefore.size()), 0);

    // A first paragraph equal to the count means the last; beyond it nothing.
    pars[5]->spaceBefore = 11;
    RecalcParPositions(doc_, 6, 1);
    EXPECT_EQ(pars[5]->top, pars[4]->top + h + 10);
    pars[5]->spaceBefore = 1;
    // Space before is back at 1, so a pass reaching paragraph 5 would pull it up by 10; the
    // unchanged top shows that index 7 of six paragraphs does no work.
    RecalcParPositions(doc_, 7, 0);
    EXPECT_EQ(pars[5]->top, pars[4]->top + h + 10);

    // The waiting index: placed when a pass goes over it, kept when the pass
    // starts after it or stops before it.
    struct { int32_t dirty, first, count, after; } cases[] = {
        {2, 0, 0, kNoParagraph}, {2, 0, 2, 2}, {1, 0, 2, 2}, {2, 3, 0, 2}, {9, 0, 1, kNoParagraph}};
    // A count of 0 runs to the end. In the third case the pass places paragraphs 0 and 1 and
    // stops, so the index moves on from 1 to 2, the first one not reached. In the last case 9 lies
    // past the six paragraphs and is dropped.
    for (auto c : cases) {
        doc_->firstDirtyTop = c.dirty;
        RecalcParPositions(doc_, c.first, c.count);
        EXPECT_EQ(doc_->firstDirtyTop, c.after) << c.dirty << " " << c.first << " " << c.count;
    }
}

TEST_P(ParPositionsTest, ReadersEstimateTheHeightUntilLayout) {
    auto pars = LaidOutDoc({"first"});
    TEXTCTX ctx(doc_);
    // The four figures fit 8 * (chars / 20 + 1) in whole numbers: 19 characters give 8, 20 give 16
    // and 45 give 24.
    struct { int chars; int32_t estimate; } cases[] = {{0, 8}, {19, 8}, {20, 16}, {45, 24}};
    for (auto c : cases) {
        // The reader's record, inserted before the document's first paragraph.
        AddPar(std::string(static_cast<size_t>(c.chars), 'x'));
        // The record is copied out before its entry leaves the list, and the count is lowered by
        // hand to match the shortened list.
        TEXTPAR record = *ParAt(doc_, doc_->parCount - 1);
        ParListRemove(doc_, doc_->parCount - 1, 1);
        --doc_->parCount;
        TEXTPOS at{0, 0, nullptr};
        ASSERT_EQ(ctx.AddParagraph(&at, &record, 1, nullptr, 0, 0, 0), 0) << c.chars;
        TEXTPAR* added = ParAt(doc_, 0);
        EXPECT_EQ(added->height, c.estimate) << c.chars;
        EXPECT_EQ(added->layoutFlags & (kParLinesValid | kParChunksValid), 0);
        RecalcParPositions(doc_, 0, 0);
        // Positioning works from the estimate and does not need a layout first: the paragraph now
        // at index 1 starts where the estimated height ends.
        EXPECT_EQ(ParAt(doc_, 1)->top, c.estimate) << c.chars;
        ASSERT_EQ(EnsureParLayout(doc_, added), 1);
        if (c.chars) {
            EXPECT_EQ(added->height, pars[0]->height);
        }
    }
}

TEST_P(ParPositionsTest, GeometryCopiesAndObjectRelease) {
    TEXTPAR* source = AddPar("source");
    source->firstIndent = -360;
    source->leftIndent = source->leftEdge = 720;
    source->textWidth = 5000;
    source->spaceAfter = 80;
    source->lineSpacing = 300;
    // The alignment sits in the low three bits; the other bits of the field are kept.
    source->align = (source->align & ~7) | 2;
    source->parTag = 7;
    InsertTab(nullptr, 0, source, 1440, 1, kTabRight);
    TEXTPAR* target = AddPar("target");
    EXPECT_EQ(CopyParProperties(doc_, target, source, 0), 0);
    EXPECT_EQ((std::tuple{target->firstIndent, target->leftEdge, target->textWidth, target->spaceAfter,
                          target->lineSpacing, target->Align(), target->parTag, target->TabCount()}),
              (std::tuple{-360, 720, 5000, 80, 300, 2, 7, 1}));

    // The switch takes only a hanging indent that leaves room.
    struct { int32_t indent, left, width, want; } only[] = {{-360, 720, 5000, -360}, {-360, 720, 1000, 0}, {200, 720, 5000, 0}};
    // Zeroing the target first makes a result of 0 mean that nothing was copied. Only the target's
    // width differs between the first two cases, so the room is judged by the target's own
    // measures.
    for (auto c : only) {
        source->firstIndent = c.indent;
        target->firstIndent = 0;
        target->leftEdge = c.left;
        target->textWidth = c.width;
        CopyParProperties(doc_, target, source, 1);
        EXPECT_EQ(target->firstIndent, c.want) << c.indent << " " << c.width;
    }

    // Without a source the target goes back to defaults, among them the document's width and a
    // space before of 1, which is no gap.
    EXPECT_EQ(CopyParProperties(doc_, target, nullptr, 0), 0);
    EXPECT_EQ((std::tuple{target->top, target->height, target->textWidth, target->Align(), target->spaceBefore}),
              (std::tuple{0, 10, doc_->docWidth, 0, 1}));
    EXPECT_EQ(CopyParProperties(doc_, nullptr, source, 0), -1);

    // Objects: only those wholly inside the range are released.
    CountedObj::destroyed = 0;
    TEXTPAR* withObjects = AddPar(std::string("a") + kChObject + "bc" + kChObject + "d");
    for (int i = 0; i < 2; ++i) {
        EXTOBJ* obj = new CountedObj();
        DAReplace__(&withObjects->objects, static_cast<unsigned>(i), 0, &obj, 1);
    }
    // Layout comes after the objects are in the array, in the order of their placeholder
    // characters. Those stand at 1 and 4, so the range 0 to 3 takes in only the first.
    ASSERT_EQ(EnsureParLayout(doc_, withObjects), 1);
    ReleaseObjectsInRange(withObjects, 0, 3);
    EXPECT_EQ(CountedObj::destroyed, 1);
    std::string kinds;
    for (int i = 0; i < withObjects->chunks.count; ++i) kinds += std::to_string(Chunk(withObjects, i).Kind());
    // A released object keeps its chunk but changes its kind: the second chunk now reads 5, while
    // the object still held reads 4.
    EXPECT_EQ(kinds, "05040");
    ReleaseParObjects(withObjects);
    EXPECT_EQ(CountedObj::destroyed, 2);
}

TEST_P(ParPositionsTest, TaggedBlocksOnPages) {
    auto pars = LaidOutDoc({"p0", "p1", "p2", "p3", "p4", "p5", "p6"});
    const int32_t h = pars[0]->height;
    int tags[] = {0, 0, 5, 5, 6, 0, 5};
    for (int i = 0; i < 7; ++i) pars[static_cast<size_t>(i)]->parTag = tags[i];
    // Three paragraphs fill a page: p0 to p2, p3 to p5, then p6 alone. Tops and bottoms are
    // measured from the page's own top, so p3 and p4 on page 1 give 0 to 2h.
    doc_->pageHeight = 3 * h;
    RecalcParPositions(doc_, 0, 0);
    ASSERT_EQ(doc_->pageList.count, 3);
    TEXTCTX ctx(doc_);
    struct { int32_t low, high, page; int found; int32_t top, bottom; } cases[] = {
        {5, 6, 0, 1, 2 * h, 3 * h},  // starts on page 0, runs on
        {5, 6, 1, 1, 0, 2 * h},      // its paragraph starts page 1: top 0
        {5, 5, 2, 1, 0, h},
        {7, 9, 0, 0, -1, -1},        // no such tag
        {5, 6, 3, 0, -1, -1},        // no such page
    };
    for (auto c : cases) {
        // The -1 values show that both outputs are left unwritten when no block is found.
        int32_t top = -1, bottom = -1;
        EXPECT_EQ(ctx.GetPTagBlockRect(c.low, c.high, c.page, &top, &bottom), c.found) << c.page;
        EXPECT_EQ(top, c.top) << c.low << " page " << c.page;
        EXPECT_EQ(bottom, c.bottom) << c.low << " page " << c.page;
    }

    // A page-break line inside the block: the rectangle comes back reversed.
    TEXTPAR* broken = LaidOutPar("ab\fcd");
    broken->parTag = 8;
    doc_->pageHeight = 100 * h;
    RecalcParPositions(doc_, 0, 0);
    int32_t top = -1, bottom = -1;
    EXPECT_EQ(ctx.GetPTagBlockRect(8, 8, 0, &top, &bottom), 1);
    EXPECT_EQ(top, 100 * h);
    EXPECT_EQ(bottom, broken->top);
}

TEST_P(ParPositionsTest, SelectingTaggedBlocks) {
    auto pars = LaidOutDoc({"p0", "p1", "p2", "p3", "p4", "p5"});
    int tags[] = {0, 3, 3, 4, 4, 0};
    for (int i = 0; i < 6; ++i) pars[static_cast<size_t>(i)]->parTag = tags[i];
    TEXTCTX ctx(doc_);
    // The selection ends at the paragraph after the block, so tags 3 to 4 on paragraphs 1 to 4 end
    // at 5. A missing last tag returns 0 but has already put the caret and a collapsed selection
    // at the first tag; a missing first tag touches nothing.
    struct { int32_t first, last; int result; int32_t caret, selEnd; } cases[] = {
        {3, 4, 1, 1, 5}, {3, 3, 1, 1, 3}, {4, 4, 1, 3, 5}, {3, 9, 0, 1, 1}, {8, 4, 0, -1, -1}};
    for (auto c : cases) {
        doc_->cursor = doc_->selStart = doc_->selEnd = TEXTPOS{-1, 0, nullptr};
        EXPECT_EQ(ctx.SelectPTagBlock(c.first, c.last), c.result) << c.first << " " << c.last;
        EXPECT_EQ(doc_->cursor.par, c.caret) << c.first << " " << c.last;
        EXPECT_EQ(doc_->selStart.par, c.caret);
        EXPECT_EQ(doc_->selEnd.par, c.selEnd) << c.first << " " << c.last;
    }
    // The last tag running to the end selects to the paragraph count.
    pars[5]->parTag = 4;
    EXPECT_EQ(ctx.SelectPTagBlock(3, 4), 1);
    EXPECT_EQ(doc_->selEnd.par, 6);
}

INSTANTIATE_TEST_SUITE_P(RefDevices, ParPositionsTest, ::testing::Values(RefDevice::Memory, RefDevice::Pdf),
                         layout_test::RefDeviceName);

}  // namespace
