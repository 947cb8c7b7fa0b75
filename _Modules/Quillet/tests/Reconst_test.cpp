/*
 * Edits laid-out paragraphs through ReplaceParText and checks that text, chunks, style runs and
 * bound objects stay in step. A test typically lays out a paragraph, calls Replace, then compares
 * the returned Change and the paragraph as flattened by Chunks and Runs. Edits within a test build
 * on one another, so positions and counts depend on the calls before them. SpliceRuns and
 * InitParagraph are also called directly.
 */
#include "LayoutFixture.h"

#include "layout/Reconst.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using layout_test::CountedObj;
using layout_test::LayoutFixture;
using layout_test::RefDevice;

// A field still at -9 after a call was not written. A refused edit has to report zeros, so the two
// cases can be told apart.
struct Change {
    int32_t firstChunk = -9, oldCount = -9, chunkDelta = -9, charDelta = -9;
};

class ReconstTest : public LayoutFixture {
protected:
    Change Replace(TEXTPAR* par, int32_t pos, const char* str, int32_t remove, int32_t flags = kReplaceAll,
                   int32_t font = 0, EXTOBJ* object = nullptr, int32_t bind = kBindKeep, TEXTPAR* source = nullptr,
                   EXTOBJ** list = nullptr, int32_t listCount = 0) {
        Change c;
        ctx_.ReplaceParText(par, pos, str, remove, flags, font, 0, 0, 0, &c.firstChunk, &c.oldCount, &c.chunkDelta,
                            &c.charDelta, object, bind, source, list, listCount);
        return c;
    }
    // A run prints as value:end, with end just past its last character and the last run ending at
    // kParEnd, 32000. In "0:6 5:10 0:32000 " characters 6 to 9 have the value 5.
    static std::string Runs(const DYNARR& runs) {
        std::string s;
        for (unsigned i = 0; i < runs.count; ++i)
            s += std::to_string(runs.At<TEXTRUN>(i)->value) + ":" + std::to_string(runs.At<TEXTRUN>(i)->end) + " ";
        return s;
    }
    // The text is cut by the chunk lengths alone, so a wrong count shows as shifted brackets. A
    // chunk that isn't text takes one character, whatever its count field holds.
    std::string Chunks(const TEXTPAR* par) {
        std::string s;
        int32_t at = 0;
        for (int i = 0; i < par->chunks.count; ++i) {
            const TEXTCHUNK& c = Chunk(par, i);
            int32_t n = c.Kind() == kChunkText ? c.count : 1;
            s += "[" + std::string(par->text + at, static_cast<size_t>(n)) + "]";
            at += n;
        }
        return s;
    }
    TEXTCTX ctx_{static_cast<TEXT*>(nullptr)};
    // doc_ is read only after the base SetUp has run; until then the context holds a null text
    // pointer.
    void SetUp() override {
        LayoutFixture::SetUp();
        ctx_.text = doc_;
    }
};

TEST_P(ReconstTest, TypingReformsTheWordAtItsEndAndStartsAWordAfterASpace) {
    TEXTPAR* par = LaidOutPar("ab cd");
    Change c = Replace(par, 5, "x", 0);
    EXPECT_EQ(Chunks(par), "[ab ][cdx]");
    EXPECT_EQ((std::tuple{c.firstChunk, c.oldCount, c.chunkDelta, c.charDelta}), (std::tuple{1, 1, 0, 1}));
    EXPECT_EQ(Chunk(par, 1).width, RefWidth("cdx"));
    Replace(par, 6, " ", 0);
    c = Replace(par, 7, "y", 0);
    EXPECT_EQ(Chunks(par), "[ab ][cdx ][y]");
    EXPECT_EQ(c.chunkDelta, 1);
    // Deleting a space joins two words; a deletion at a word's start takes the word before.
    c = Replace(par, 2, nullptr, 1);
    EXPECT_EQ(Chunks(par), "[abcdx ][y]");
    // "ab cdx y" loses the space at 2, so chunks 0 and 1 give way to the single "abcdx ": two old
    // chunks, delta -1.
    EXPECT_EQ((std::tuple{c.firstChunk, c.oldCount, c.chunkDelta, c.charDelta}), (std::tuple{0, 2, -1, -1}));
    EXPECT_EQ(par->charCount, 7);
    EXPECT_EQ(par->textSize, 34);  // a multiple of 32 holding n + 1, plus 2
    // Deleting everything leaves no empty chunk.
    c = Replace(par, 0, nullptr, kParEnd);
    EXPECT_EQ(par->chunks.count, 0);
    EXPECT_EQ(c.chunkDelta, -2);
    EXPECT_STREQ(par->text, "");
    EXPECT_EQ(Runs(par->fontRuns), "0:32000 ");
    // Nothing to insert or remove changes nothing.
    c = Replace(par, 0, "", 0);
    EXPECT_EQ((std::tuple{c.firstChunk, c.oldCount, c.chunkDelta, c.charDelta}), (std::tuple{0, 0, 0, 0}));
}

TEST_P(ReconstTest, ParagraphsNeverPassTheCharacterCap) {
    std::string words;
    while (words.size() < 29990) words += "word ";
    words.resize(29990);
    TEXTPAR* par = LaidOutPar(words);
    // 29990 characters leave room for 10, so the 20-character insert is cut to its first half. A
    // partial fit doesn't raise the error flag.
    Change c = Replace(par, par->charCount, "0123456789ABCDEFGHIJ", 0);
    EXPECT_EQ(ctx_.errorFlag, 0);
    EXPECT_EQ(c.charDelta, 10);
    EXPECT_EQ(par->StrLen(), kMaxParChars);
    EXPECT_EQ(std::string(par->text + 29990), "0123456789");
    // Full: more text is refused with the error flag, and nothing changes.
    c = Replace(par, 100, "z", 0);
    EXPECT_EQ(ctx_.errorFlag, 1);
    EXPECT_EQ((std::tuple{c.firstChunk, c.oldCount, c.chunkDelta, c.charDelta}), (std::tuple{0, 0, 0, 0}));
    EXPECT_EQ(par->StrLen(), kMaxParChars);
    EXPECT_NE(par->layoutFlags & kParChunksValid, 0);
    // Replacing keeps within the cap: two characters for two.
    c = Replace(par, 0, "WO", 2);
    // The flag reflects the latest call: this successful edit has put it back to 0 after the
    // refusal above.
    EXPECT_EQ(ctx_.errorFlag, 0);
    EXPECT_EQ(std::string(par->text, 5), "WOrd ");
    EXPECT_EQ(par->StrLen(), kMaxParChars);
    int32_t total = 0;
    for (int i = 0; i < par->chunks.count; ++i) total += Chunk(par, i).count;
    EXPECT_EQ(total, kMaxParChars);

    // A paragraph that came in over the cap may shrink but not grow.
    TEXTPAR* over = AddPar(std::string(30005, 'x'));
    ASSERT_EQ(EnsureParLayout(doc_, over), 1);
    // 30005 - 2 + 3 = 30006 would grow the paragraph, so the edit is refused whole. The next one
    // gives 30005 - 10 + 2 = 29997 and goes through.
    Replace(over, 0, "abc", 2);
    EXPECT_EQ(ctx_.errorFlag, 1);
    EXPECT_EQ(over->StrLen(), 30005);
    Replace(over, 0, "ab", 10);
    EXPECT_EQ(ctx_.errorFlag, 0);
    EXPECT_EQ(over->StrLen(), 29997);
}

TEST_P(ReconstTest, RunsFollowTheTextOverRanges) {
    int32_t big = AddFont("Arial", -400, 1);
    TEXTPAR* par = LaidOutPar("hello world");
    Replace(par, 6, "big ", 0, kReplaceAll, big);
    EXPECT_STREQ(par->text, "hello big world");
    EXPECT_EQ(Runs(par->fontRuns), "0:6 " + std::to_string(big) + ":10 0:32000 ");
    EXPECT_EQ(Chunk(par, 1).width, RefWidth("big ", big));
    // Restyling the first word: no text flag, the removed count is the range.
    Change c = Replace(par, 0, nullptr, 5, kReplaceFont, big);
    EXPECT_STREQ(par->text, "hello big world");
    EXPECT_EQ(c.charDelta, 0);
    std::string b = std::to_string(big);
    EXPECT_EQ(Runs(par->fontRuns), b + ":5 0:6 " + b + ":10 0:32000 ");
    // One chunk can span two runs: the letters are in the big font and the space keeps font 0, so
    // the width is the sum of two measurements.
    EXPECT_EQ(Chunk(par, 0).width, RefWidth("hello", big) + RefWidth(" "));
    // A deletion over three runs; the colour runs, not named, still follow the text.
    Replace(par, 4, nullptr, 3, kReplaceText);
    EXPECT_STREQ(par->text, "hellig world");
    EXPECT_EQ(Runs(par->fontRuns), b + ":7 0:32000 ");
    EXPECT_EQ(Runs(par->colourRuns), "0:32000 ");
    Replace(par, 0, "AB", 0, kReplaceText | kReplaceColour);
    EXPECT_EQ(Runs(par->fontRuns), b + ":9 0:32000 ");  // inherited from the first character

    // Segments are value and length pairs laid from base over the runs picked by index and
    // replace. Case one drops the empty segments and merges the two 2s, ending at 4 + 3 + 2 = 9.
    // In case two the segment reaching length 5 is stretched to kParEnd. In case three all
    // segments are empty, yet the first value survives as the only run, with 0 reported as
    // inserted.
    struct SpliceCase {
        std::vector<RUNSEGMENT> segs;
        int32_t base;
        int index, replace;
        int32_t delta, length;
        const char* want;
        int inserted;
    } cases[] = {
        {{{1, 0}, {2, 3}, {2, 2}, {3, 0}}, 4, 1, 1, 1, 20, "7:4 2:9 8:32000 ", 1},
        {{{1, 2}, {9, 3}, {1, 0}}, 0, 0, 3, 0, 5, "1:2 9:32000 ", 2},
        {{{4, 0}, {5, 0}}, 0, 0, 3, -10, 0, "4:32000 ", 0},
        {{{1, 5}}, 4, 1, 1, 2, 11, "7:4 1:9 8:32000 ", 1},
    };
    // SpliceRuns edits the array in place, so each case starts from a fresh 7:4 6:8 8:32000.
    for (const SpliceCase& sc : cases) {
        DYNARR runs{};
        DAConstruct__(sizeof(TEXTRUN), &runs, 2, 3);
        *runs.At<TEXTRUN>(0) = {7, 4};
        *runs.At<TEXTRUN>(1) = {6, 8};
        *runs.At<TEXTRUN>(2) = {8, kParEnd};
        EXPECT_EQ(SpliceRuns(sc.segs.data(), static_cast<int>(sc.segs.size()), sc.base, &runs, sc.index, sc.replace,
                             sc.delta, sc.length),
                  sc.inserted)
            << sc.want;
        EXPECT_EQ(Runs(runs), sc.want);
        DADestruct__(&runs);
    }
}

TEST_P(ReconstTest, ObjectsAreBoundFoundAndKept) {
    // The counter is static and this test runs once per reference device, so it must be reset for
    // the absolute counts below to hold.
    CountedObj::destroyed = 0;
    // A source paragraph with two object characters and a two-entry list.
    TEXTPAR* par = LaidOutPar("[]");
    TEXTPAR source{};
    source.text = static_cast<char*>(std::calloc(8, 1));
    std::strcpy(source.text, "a\nb\n");
    source.textSize = 8;
    auto* o1 = new CountedObj();
    auto* o2 = new CountedObj();
    EXTOBJ* list[] = {o1, o2};
    Change c = Replace(par, 1, nullptr, 0, 0, 0, nullptr, kBindKeep, &source, list, 2);
    EXPECT_STREQ(par->text, "[a\nb\n]");
    EXPECT_EQ(c.charDelta, 4);
    EXPECT_EQ(Chunks(par), "[[a][\n][b][\n][]]");
    // List entries go to the object characters in text order: the first to chunk 1, the second to
    // chunk 3.
    EXPECT_EQ(Chunk(par, 1).object, o1);
    EXPECT_EQ(Chunk(par, 3).object, o2);
    // With a one-entry list the second object character becomes "?".
    auto* o3 = new CountedObj();
    EXTOBJ* one[] = {o3};
    std::strcpy(source.text, "a\nb\n");
    Replace(par, 0, nullptr, 0, 0, 0, nullptr, kBindKeep, &source, one, 1);
    EXPECT_EQ(std::string(par->text, 4), "a\nb?");
    EXPECT_EQ(Chunk(par, 1).object, o3);
    CopyParagraph(&source, nullptr);

    int32_t p = -1, k = -1, flag = -1;
    // o3 was inserted last but stands first in the text, in paragraph 0 at chunk 1; text order
    // decides.
    EXPECT_EQ(FindFirstObject(doc_, &p, &k, &flag), o3);
    EXPECT_EQ((std::tuple{p, k, flag}), (std::tuple{0, 1, 0}));

    // An object already in the paragraph is found, not inserted again; with a
    // count it is removed (and destroyed).
    c = Replace(par, 0, "\r", 0, kReplaceAll, 0, o2);
    EXPECT_EQ((std::tuple{c.firstChunk, c.oldCount, c.chunkDelta, c.charDelta}), (std::tuple{7, 1, 0, 0}));
    c = Replace(par, 0, nullptr, 1, kReplaceAll, 0, o2);
    EXPECT_EQ(c.charDelta, -1);
    EXPECT_EQ(CountedObj::destroyed, 1);
    EXPECT_STREQ(par->text, "a\nb?[a\nb]");

    // Typing in front of an object keeps it bound, whatever the bind mode.
    TEXTPAR* tabbed = LaidOutPar("\t\r");
    // The object is bound by hand: the chunk's pointer, its kind flag and the character in the
    // text have to agree.
    auto* kept = new CountedObj();
    *tabbed->chunks.At<TEXTCHUNK>(1) = TEXTCHUNK{};
    tabbed->chunks.At<TEXTCHUNK>(1)->object = kept;
    tabbed->chunks.At<TEXTCHUNK>(1)->kindFlags = kChunkObject;
    tabbed->text[1] = kChObject;
    c = Replace(tabbed, 1, "x", 0, kReplaceAll, 0, nullptr, kBindHide);
    // The new "x" takes chunk 1 and the object moves to chunk 2, so one old chunk becomes two. The
    // object is hidden once but not destroyed.
    EXPECT_EQ((std::tuple{c.firstChunk, c.oldCount, c.chunkDelta}), (std::tuple{1, 1, 1}));
    EXPECT_EQ(Chunk(tabbed, 2).object, kept);
    EXPECT_EQ(kept->hides, 1);
    EXPECT_EQ(CountedObj::destroyed, 1);
    // Deleting a range that holds an object releases it.
    Replace(tabbed, 1, nullptr, 2, kReplaceAll);
    EXPECT_EQ(CountedObj::destroyed, 2);
    EXPECT_STREQ(tabbed->text, "\t");
}

TEST_P(ReconstTest, FailuresAndNewParagraphs) {
    TEXTPAR* par = AddPar("abc");  // chunks not built
    // An edit needs built chunks; without them it is refused and the text stays as it was.
    Change c = Replace(par, 0, "x", 0);
    EXPECT_EQ(ctx_.errorFlag, 1);
    EXPECT_EQ((std::tuple{c.firstChunk, c.oldCount, c.chunkDelta, c.charDelta}), (std::tuple{0, 0, 0, 0}));
    EXPECT_STREQ(par->text, "abc");

    int32_t big = AddFont("Arial", -400);
    doc_->cachedFontIndex = big;
    doc_->newColour = 0x0000FF;
    doc_->docWidth = 8640;
    TEXTPAR fresh{};
    fresh.lineSpacing = 0;
    InitParagraph(doc_, &fresh, 0);
    EXPECT_EQ(Runs(fresh.fontRuns), std::to_string(big) + ":32000 ");
    EXPECT_EQ(Runs(fresh.colourRuns), "255:32000 ");
    // With a last argument of 0 InitParagraph sets up runs and height but leaves lines and chunks
    // marked as not valid; with 1, below, it builds them too.
    EXPECT_EQ(fresh.layoutFlags & (kParLinesValid | kParChunksValid), 0);
    EXPECT_EQ(fresh.height, Font(big).displayHeight);
    EXPECT_STREQ(fresh.text, "");
    CopyParagraph(&fresh, nullptr);

    TEXTPAR laid{};
    laid.lineSpacing = -1000;
    InitParagraph(doc_, &laid, 1);
    ASSERT_EQ(laid.lines.count, 1);
    const TEXTLINE& line = Line(&laid, 0);
    EXPECT_EQ(line.widthDisp, 10);
    EXPECT_EQ(line.chunkCount, 1);
    // A line spacing of -1000 fixes the line at exactly 1000, whatever the font's own height. The
    // ascent is then worked out from that height rather than taken from the font.
    EXPECT_EQ(line.height, 1000);
    EXPECT_EQ(line.ascent, 1000 - Font(big).displayDescent + Font(big).displayExtLeading);
    EXPECT_EQ(laid.height, 1000);
    // The width is what the left edge leaves of the document width: 8640 - 15 = 8625.
    EXPECT_EQ((std::tuple{laid.textWidth, laid.leftEdge, laid.leftIndent, laid.spaceBefore}),
              (std::tuple{8625, 15, 15, 1}));
    EXPECT_EQ(laid.layoutFlags & (kParLinesValid | kParChunksValid), kParLinesValid | kParChunksValid);
    CopyParagraph(&laid, nullptr);
}

// Each test runs against both devices with the same expectations, so expected widths come from
// RefWidth instead of fixed numbers.
INSTANTIATE_TEST_SUITE_P(RefDevices, ReconstTest, ::testing::Values(RefDevice::Memory, RefDevice::Pdf),
                         layout_test::RefDeviceName);

}  // namespace
