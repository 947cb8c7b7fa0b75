/*
 * Tests how a paragraph's text becomes measured chunks, how chunks become lines, and how that
 * layout is thrown away and rebuilt. ExpandParChunks splits the text and takes objects out of the
 * paragraph's list, EnsureLayout adds the lines, and the discard functions clear the flags that
 * mark each stage valid. The suite runs once per reference device, so expected widths come from
 * RefWidth on the same device and not from constants.
 */
#include "LayoutFixture.h"

#include "formats/ExtObj.h"
#include "layout/Reconst.h"

#include <gtest/gtest.h>

namespace {

using layout_test::LayoutFixture;
using layout_test::RefDevice;

using layout_test::CountedObj;

using ChunksTest = LayoutFixture;

TEST_P(ChunksTest, ChunkKindsWidthsAndSpaceBits) {
    // Spaces stay with the word before them, so "ab  " is one chunk of four characters, and a
    // hyphen does not split "x-y ". The counts add up to the 14 characters of the text. A tab has
    // width 0 at this stage.
    TEXTPAR* par = AddPar("ab  cd\tx-y z\f\v");
    TEXTCTX ctx(doc_);
    ASSERT_EQ(ctx.ExpandParChunks(par), 1);
    struct { int count, width, kind, spaced; } want[] = {
        {4, RefWidth("ab  "), kChunkText, 1}, {2, RefWidth("cd"), kChunkText, 0}, {1, 0, kChunkTab, 0},
        {4, RefWidth("x-y "), kChunkText, 1}, {1, RefWidth("z"), kChunkText, 0}, {1, 10, kChunkPageBreak, 0},
        {1, RefWidth("em"), kChunkLineBreak, 0}};
    ASSERT_EQ(par->chunks.count, std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        const TEXTCHUNK& c = Chunk(par, static_cast<int>(i));
        EXPECT_EQ(c.count, want[i].count) << i;
        EXPECT_EQ(c.width, want[i].width) << i;
        EXPECT_EQ(c.Kind(), want[i].kind) << i;
        EXPECT_EQ((c.kindFlags & kChunkEndsInSpace) != 0, want[i].spaced != 0) << i;
        // Bits above the low six must still be clear after expansion.
        EXPECT_EQ(c.kindFlags & 0xFFC0, 0) << i;
    }
    EXPECT_EQ(par->layoutFlags & kParChunksValid, kParChunksValid);
    EXPECT_EQ(par->textSize, par->StrLen());

    TEXTPAR* empty = AddPar("");
    ASSERT_EQ(ctx.ExpandParChunks(empty), 1);
    // Even an empty paragraph gets one chunk, of no characters and no width.
    ASSERT_EQ(empty->chunks.count, 1);
    EXPECT_EQ(Chunk(empty, 0).count, 0);
    EXPECT_EQ(Chunk(empty, 0).width, 0);

    TEXTPAR* tab = AddPar("\t");
    ASSERT_EQ(ctx.ExpandParChunks(tab), 1);
    ASSERT_EQ(tab->chunks.count, 1);
    EXPECT_EQ(Chunk(tab, 0).Kind(), kChunkTab);
    EXPECT_EQ(Chunk(tab, 0).width, 0);

    // A zeroed paragraph has no text buffer, and expanding it must fail with -1.
    TEXTPAR none{};
    EXPECT_EQ(ctx.ExpandChunks(&none, nullptr, 0), -1);
}

TEST_P(ChunksTest, ObjectCharactersTakeTheObjectsInOrder) {
    // The counter is static and the suite runs for each device in one process, so it has to be
    // reset here.
    CountedObj::destroyed = 0;
    TEXTPAR* par = AddPar("a\rb\rc");
    auto* obj = new CountedObj();
    // The list stores EXTOBJ pointers, so the insert needs the address of a variable of exactly
    // that type.
    EXTOBJ* o = obj;
    DAReplace__(&par->objects, 0, 0, &o, 1);
    TEXTCTX ctx(doc_);
    ASSERT_EQ(ctx.ExpandParChunks(par), 1);
    // 13 becomes the object character 10; the second one, without an object, a space.
    EXPECT_STREQ(par->text, "a\nb c");
    // The chunks are "a", the object, "b", the substituted space and "c". That space stays a chunk
    // of its own and does not join the "b" before it.
    ASSERT_EQ(par->chunks.count, 5);
    EXPECT_EQ(Chunk(par, 1).Kind(), kChunkObject);
    EXPECT_EQ(Chunk(par, 1).object, obj);
    EXPECT_EQ(Chunk(par, 3).Kind(), kChunkText);
    EXPECT_EQ(Chunk(par, 3).count, 1);
    EXPECT_NE(Chunk(par, 3).kindFlags & kChunkEndsInSpace, 0);
    // The chunks own the object now; discarding the layout gives it back to the list.
    EXPECT_EQ(par->objects.count, 0);
    PARITER it{doc_, 0, par};
    DiscardParLayout(doc_, &it);
    EXPECT_EQ(par->layoutFlags & (kParChunksValid | kParLinesValid), 0);
    ASSERT_EQ(par->objects.count, 1);
    EXPECT_EQ(*par->objects.At<EXTOBJ*>(0), obj);
    // Discarding hides the object once but must not destroy it, since the list holds it again.
    EXPECT_EQ(obj->hides, 1);
    EXPECT_EQ(CountedObj::destroyed, 0);
    EXPECT_EQ(doc_->firstDirtyTop, 0);
}

TEST_P(ChunksTest, FittingAndMeasuringAcrossRuns) {
    const char* s = "abcdefghij";
    int32_t five = RefWidth("abcde");
    HDC dc = refDC_;
    // FitChars measures with whatever font the DC holds, so the run's font has to be selected
    // first.
    HGDIOBJ old = SelectObject(dc, Font(0).refFont);
    // A width that fits exactly counts as fitting, and one unit less drops a character. A limit
    // too small for any character still gives one, so a caller always gets ahead, but a limit of 0
    // means no limit and takes all ten.
    struct { int limit, count, width; } fits[] = {
        {five, 5, five}, {five - 1, 4, RefWidth("abcd")}, {1, 1, RefWidth("a")}, {0, 10, RefWidth(s)}};
    for (auto c : fits) {
        int count = 10;
        EXPECT_EQ(FitChars(dc, s, &count, c.limit, 0), c.width) << c.limit;
        EXPECT_EQ(count, c.count) << c.limit;
    }
    int count = 3;
    EXPECT_EQ(FitChars(dc, "abc", &count, RefWidth("abc") - 1, 0), RefWidth("ab"));
    EXPECT_EQ(count, 2);
    // The last argument 1 measures the text as capitals.
    EXPECT_EQ(TextExtent(dc, "abc", 3, 1), RefWidth("ABC"));
    SelectObject(dc, old);

    // Two runs: the width is the sum of the segments in their own fonts, and
    // the run pointer ends on the run that holds the end.
    int32_t big = AddFont("Arial", -400, 1);
    TEXTPAR* par = AddPar("abcdefghij", {{0, 4}, {big, kParEnd}});
    TEXTCTX ctx(doc_);
    // The run pointer and end are both input and output, so they are set again before each of the
    // later calls.
    TEXTRUN* run = par->fontRuns.At<TEXTRUN>(0);
    int32_t end = 10;
    int16_t out = 7;
    EXPECT_EQ(ctx.MeasureRuns(par->text, 0, &end, &run, &out, kMeasureUnbounded),
              RefWidth("abcd") + RefWidth("efghij", big));
    EXPECT_EQ(end, 10);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(run, par->fontRuns.At<TEXTRUN>(1));
    // A limit inside the second run fits there; one that ends the first run stops at its end.
    run = par->fontRuns.At<TEXTRUN>(0);
    end = 10;
    int32_t limit = RefWidth("abcd") + RefWidth("efg", big);
    EXPECT_EQ(ctx.MeasureRuns(par->text, 0, &end, &run, nullptr, limit), limit);
    EXPECT_EQ(end, 7);
    run = par->fontRuns.At<TEXTRUN>(0);
    end = 10;
    // The first run uses up the limit exactly, leaving 0 for the second. FitChars would read 0 as
    // no limit, so measuring has to stop at the run's end instead.
    EXPECT_EQ(ctx.MeasureRuns(par->text, 0, &end, &run, nullptr, RefWidth("abcd")), RefWidth("abcd"));
    EXPECT_EQ(end, 4);

    // Without a reference device the screen's measurement is the result.
    doc_->refDC = nullptr;
    run = par->fontRuns.At<TEXTRUN>(0);
    end = 4;
    HGDIOBJ prev = SelectObject(screenDC_, Font(0).displayFont);
    SIZE size{};
    GetTextExtentPoint32A(screenDC_, "abcd", 4, &size);
    SelectObject(screenDC_, prev);
    EXPECT_EQ(ctx.MeasureRuns(par->text, 0, &end, &run, nullptr, kMeasureUnbounded), size.cx);
    doc_->refDC = refDC_;
}

TEST_P(ChunksTest, LayoutOnDemandAndDiscarding) {
    TEXTPAR* par = AddPar("one two three");
    // kNoParagraph means nothing is dirty, which shows whether EnsureLayout did any work.
    doc_->firstDirtyTop = kNoParagraph;
    TEXTCTX ctx(doc_);
    PARITER it{doc_, 0, par};
    EXPECT_EQ(ctx.EnsureLayout(&it), 1);
    EXPECT_EQ(par->layoutFlags & (kParChunksValid | kParLinesValid), kParChunksValid | kParLinesValid);
    EXPECT_EQ(par->lines.count, 1);
    EXPECT_EQ(doc_->firstDirtyTop, 0);
    doc_->firstDirtyTop = kNoParagraph;
    EXPECT_EQ(ctx.EnsureLayout(&it), 1);
    EXPECT_EQ(doc_->firstDirtyTop, kNoParagraph);  // nothing to do for valid lines

    // Discarding the lines keeps the chunks valid, so the next layout need not measure the text
    // again.
    DiscardParLines(doc_, &it);
    EXPECT_EQ(par->layoutFlags & (kParChunksValid | kParLinesValid), kParChunksValid);
    EXPECT_EQ(doc_->backgroundLayoutPar, 0);
    EXPECT_EQ(EnsureParLayout(doc_, par), 1);

    TEXTPAR* broken = AddPar("x");
    std::free(broken->text);
    broken->text = nullptr;
    PARITER bad{doc_, 1, broken};
    EXPECT_EQ(ctx.EnsureLayout(&bad), 0);
    // Gives the paragraph a text buffer again before the document is torn down.
    broken->text = static_cast<char*>(std::calloc(4, 1));
}

TEST_P(ChunksTest, DocumentWidthChanges) {
    TEXTPAR* a = LaidOutPar("alpha");
    TEXTPAR* b = LaidOutPar("beta");
    // What a paragraph needs is the document width less its text width. Here that is 2000 twips,
    // so a width of 1500 is refused and 11520 stays, while 3000 is accepted and leaves 1000 for
    // the text.
    b->textWidth = doc_->docWidth - 2000;  // needs 2000 twips besides its text
    TEXTCTX ctx(doc_);
    ctx.SetDocWidth(1500);
    EXPECT_EQ(doc_->docWidth, 11520);
    EXPECT_EQ(a->layoutFlags & kParLinesValid, 0);  // lines were discarded to compute the need
    ctx.SetDocWidth(3000);
    EXPECT_EQ(doc_->docWidth, 3000);
    EXPECT_EQ(a->textWidth, 3000 - 15);
    EXPECT_EQ(b->textWidth, 1000);

    TEXTPAR* c = ParAt(doc_, 1);
    // With the need down to 15 twips, no paragraph stands in the way any more; 700 is still
    // refused, but 720 is accepted and leaves 705.
    c->textWidth = doc_->docWidth - 15;
    ctx.SetDocWidth(700);
    EXPECT_EQ(doc_->docWidth, 3000);
    ctx.SetDocWidth(720);
    EXPECT_EQ(doc_->docWidth, 720);
    EXPECT_EQ(a->textWidth, 705);
}

INSTANTIATE_TEST_SUITE_P(RefDevices, ChunksTest, ::testing::Values(RefDevice::Memory, RefDevice::Pdf),
                         layout_test::RefDeviceName);

}  // namespace
