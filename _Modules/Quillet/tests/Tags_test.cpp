// Tags: the range setters over run arrays, the free-tag search, and the
// finders that select tagged stretches and P-tag blocks.
#include "model/CharFormat.h"
#include "model/Tags.h"

#include "EditTestSupport.h"
#include "ParFixture.h"

#include <string>

namespace {

using Runs = std::vector<TEXTRUN>;

Runs RunsOf(const DYNARR& runs) {
    Runs out;
    for (unsigned i = 0; i < runs.count; ++i) out.push_back(*runs.At<TEXTRUN>(i));
    return out;
}

std::string Show(const Runs& runs) {
    std::string s;
    for (const TEXTRUN& r : runs) s += "{" + std::to_string(r.value) + "," + std::to_string(r.end) + "}";
    return s;
}

TEST(TagRunsTest, SetRunRangeTable) {
    struct Case {
        Runs before;
        int32_t chars, from, to, value;
        Runs after;
    } cases[] = {
        // Tag 5 on 3-7 of ten untagged characters, and back to 0.
        {{{0, 32000}}, 10, 3, 7, 5, {{0, 3}, {5, 7}, {0, 32000}}},
        {{{0, 3}, {5, 7}, {0, 32000}}, 10, 3, 7, 0, {{0, 32000}}},
        // A range ending exactly at a run's end replaces that run.
        {{{0, 3}, {5, 7}, {0, 32000}}, 10, 3, 7, 9, {{0, 3}, {9, 7}, {0, 32000}}},
        {{{0, 3}, {5, 7}, {0, 32000}}, 10, 0, 3, 5, {{5, 7}, {0, 32000}}},
        // Over several runs, cutting the first and the last.
        {{{1, 2}, {2, 4}, {3, 6}, {4, 32000}}, 8, 1, 5, 9, {{1, 1}, {9, 5}, {3, 6}, {4, 32000}}},
        {{{1, 2}, {2, 4}, {3, 6}, {4, 32000}}, 8, 0, 32000, 7, {{7, 32000}}},
        // From the text's end on there is nothing to tag.
        {{{0, 32000}}, 10, 5, 32000, 2, {{0, 5}, {2, 32000}}},
        {{{0, 32000}}, 10, 12, 32000, 2, {{0, 32000}}},
        // Runs past the text are dropped.
        {{{0, 4}, {3, 12}, {8, 32000}}, 10, 0, 2, 0, {{0, 4}, {3, 32000}}},
        // An empty range changes nothing but an empty paragraph's one run.
        {{{0, 32000}}, 10, 0, 0, 4, {{0, 32000}}},
        {{{0, 32000}}, 10, 6, 6, 4, {{0, 32000}}},
        {{{0, 32000}}, 0, 0, 0, 4, {{4, 32000}}},
        // A paragraph without runs is untagged.
        {{}, 10, 2, 4, 7, {{0, 2}, {7, 4}, {0, 32000}}},
    };
    for (const Case& c : cases) {
        DYNARR runs{};
        if (!c.before.empty()) FillTestRuns(&runs, c.before);
        SetRunRange(&runs, c.chars, c.from, c.to, c.value);
        EXPECT_EQ(Show(RunsOf(runs)), Show(c.after))
            << Show(c.before) << " " << c.from << "-" << c.to << " = " << c.value;
        DADestruct__(&runs);
    }
}

TEST(TagRunsTest, FreeTagsTable) {
    struct Case {
        std::vector<int32_t> tags;
        int32_t free;
    } cases[] = {
        {{}, 1},
        {{1, 2}, 3},
        {{2}, 1},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 16},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, 18},
        // Values from 1,024,000 on share their places with smaller ones.
        {{1024001}, 2},
        {{-1}, 1},
    };
    for (const Case& c : cases) {
        TEXT* doc = new TEXT();
        TEXT::Init(doc, 11520, 70);
        TestParRuns hTagged;
        hTagged.fonts = {{0, 32000}};
        Runs runs;
        int32_t end = 0;
        for (int32_t t : c.tags) runs.push_back(TEXTRUN{t, ++end});
        runs.push_back(TEXTRUN{0, 32000});
        hTagged.hTags = runs;
        AppendTestPar(doc, std::string(static_cast<size_t>(end + 1), 'x').c_str(), hTagged);
        EXPECT_EQ(FindFreeHTag(doc), c.free) << c.tags.size();
        EXPECT_EQ(FindFreeNTag(doc), 1);
        FreeText(doc);
        doc->DeletingDtor(1);
    }

    TAGSET* full = CreateTagSet(5);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->count, 16u);
    for (int32_t v = 0; v < 256; ++v) TagSetAdd(full, v);
    EXPECT_TRUE(TagSetHas(full, 256 + 17));
    EXPECT_EQ(TagSetFirstFree(full), -1);
    FreeTagSet(full);
}

// Paragraphs of ten characters with H, N and P tags, in a control's document.
class TagFinderTest : public ControlDocTest {
protected:
    void SetUp() override {
        ControlDocTest::SetUp();
        DeleteParagraphs(doc_, 0, doc_->parCount, 1);
        doc_->parCount = 0;
    }
    void Add(const Runs& hTags, int32_t parTag = 0, const Runs& nTags = {{0, 32000}}) {
        TestParRuns r;
        r.fonts = {{0, 32000}};
        r.hTags = hTags;
        r.nTags = nTags;
        r.tag = parTag;
        AppendTestPar(doc_, "abcdefghij", r);
    }
    void At(int32_t p, int32_t c) { doc_->cursor = doc_->selStart = doc_->selEnd = doc_->anchor = TEXTPOS{p, c, nullptr}; }
    std::string Sel() const {
        return std::to_string(doc_->selStart.par) + ":" + std::to_string(doc_->selStart.chr) + "-" +
               std::to_string(doc_->selEnd.par) + ":" + std::to_string(doc_->selEnd.chr);
    }
};

TEST_F(TagFinderTest, HTagStretchesForwardAndBackward) {
    Add({{0, 3}, {5, 7}, {0, 32000}});
    Add({{0, 4}, {6, 8}, {0, 32000}}, 0, {{0, 1}, {4, 5}, {0, 32000}});
    Add({{5, 32000}});
    struct Case {
        int32_t par, chr, value, count, countOnly;
        int32_t result;
        const char* selection;
    } cases[] = {
        // No tag at the cursor: count 0 finds nothing, count 1 the next stretch.
        {0, 0, 0, 0, 0, kNoTag, "0:0-0:0"},
        {0, 0, 0, 1, 0, 1, "0:3-0:7"},
        {0, 4, 0, 0, 0, 0, "0:3-0:7"},
        {0, 4, 0, 0, 1, 0, "0:4-0:4"},
        {0, 0, 0, 2, 0, 2, "1:4-1:8"},
        {0, 0, 0, 2, 1, 2, "0:0-0:0"},
        {0, 0, 5, 2, 0, 2, "2:0-2:10"},
        // Fewer stretches than asked for: the last one found.
        {0, 0, 5, 9, 0, 2, "2:0-2:10"},
        {0, 0, 7, 1, 0, kNoTag, "0:0-0:0"},
        // A stretch that ends at the cursor is the one before it.
        {0, 7, 5, 1, 0, 1, "2:0-2:10"},
        // Backward from the selection's end.
        {2, 5, 0, -1, 0, -1, "1:4-1:8"},
        {1, 2, 5, -1, 0, -1, "0:3-0:7"},
        {2, 5, 0, -2, 0, -2, "0:3-0:7"},
        // The stretch holding the cursor is step 0.
        {1, 6, 0, -2, 0, -1, "0:3-0:7"},
        {0, 2, 0, -1, 0, kNoTag, "0:2-0:2"},
    };
    for (const Case& c : cases) {
        At(c.par, c.chr);
        EXPECT_EQ(FindHTag(control_, nullptr, c.value, c.count, c.countOnly), c.result)
            << c.par << ":" << c.chr << " value " << c.value << " count " << c.count;
        EXPECT_EQ(Sel(), c.selection) << c.par << ":" << c.chr << " value " << c.value << " count " << c.count;
    }

    // N tags are searched in their own runs.
    At(0, 0);
    EXPECT_EQ(FindNTag(control_, nullptr, 4, 1, 0), 1);
    EXPECT_EQ(Sel(), "1:1-1:5");
}

TEST_F(TagFinderTest, PTagBlocks) {
    const int32_t tags[] = {0, 7, 7, 7, 0, 9, 9};
    for (int32_t t : tags) Add({{0, 32000}}, t);
    struct Case {
        int32_t par, value, count;
        int32_t result;
        const char* selection;
    } cases[] = {
        {2, 7, 0, 0, "1:0-3:10"},
        {2, 0, 0, 0, "1:0-3:10"},
        {2, 0, 1, 1, "5:0-6:10"},
        {0, 7, 1, 1, "1:0-3:10"},
        {0, 7, 0, kNoTag, "0:0-0:0"},
        {6, 0, -1, -1, "1:0-3:10"},
        {2, 9, -1, kNoTag, "2:0-2:0"},
        // No further block: the block at the cursor stays the answer.
        {5, 9, 1, 0, "5:0-6:10"},
    };
    for (const Case& c : cases) {
        At(c.par, 0);
        EXPECT_EQ(FindPTag(control_, nullptr, c.value, c.count), c.result)
            << "par " << c.par << " value " << c.value << " count " << c.count;
        EXPECT_EQ(Sel(), c.selection) << "par " << c.par << " value " << c.value << " count " << c.count;
    }
}

TEST_F(TagFinderTest, SettersRefuseAndRefreshTheLinesRunIndexes) {
    Add({{0, 32000}});
    TEXTPAR* par = ParAt(doc_, 0);
    EXPECT_EQ(SetHTagRange(doc_, 1, 0, 3, 5), -1);
    EXPECT_EQ(SetHTagRange(doc_, -1, 0, 3, 5), -1);
    EXPECT_EQ(SetHTagRange(doc_, 0, 0, 3, kNoTag), -1);
    EXPECT_EQ(Show(RunsOf(par->hTagRuns)), "{0,32000}");

    // A negative from counts as 0; a to below from means the paragraph end.
    EXPECT_EQ(SetNTagRange(doc_, 0, -4, 2, 3), 0);
    EXPECT_EQ(Show(RunsOf(par->nTagRuns)), "{3,2}{0,32000}");
    EXPECT_EQ(SetHTagRange(doc_, 0, 6, 1, 8), 0);
    EXPECT_EQ(Show(RunsOf(par->hTagRuns)), "{0,6}{8,32000}");

    // The lines hold the index of the run current at their first character.
    DADestruct__(&par->lines);
    DAConstruct__(sizeof(TEXTLINE), &par->lines, 2, 2);
    *par->lines.At<TEXTLINE>(0) = TEXTLINE{};
    *par->lines.At<TEXTLINE>(1) = TEXTLINE{};
    par->lines.At<TEXTLINE>(1)->firstChar = 6;
    EXPECT_EQ(SetHTagRange(doc_, 0, 2, 4, 1), 0);
    EXPECT_EQ(Show(RunsOf(par->hTagRuns)), "{0,2}{1,4}{0,6}{8,32000}");
    EXPECT_EQ(par->lines.At<TEXTLINE>(0)->attrRun2, 0);
    EXPECT_EQ(par->lines.At<TEXTLINE>(1)->attrRun2, 3);
}

class TagColourTest : public EditFixture {};

// The colour of a character-format record reaches every selected character
// through the colour runs, and undo gives the old colours back.
TEST_F(TagColourTest, RecordColourColoursTheSelectionAndUndoes) {
    Build({"abcdef", "ghi"});
    Select(0, 2, 1, 1);
    tagDatCharFormatEx rec{};
    rec.dwMask = kCharFormatColour;
    rec.crTextColor = 0x0000FF;
    ctx_->SetFontCharFormatDefault(&rec);
    EXPECT_EQ(Show(RunsOf(ParAt(doc_, 0)->colourRuns)), "{0,2}{255,32000}");
    EXPECT_EQ(Show(RunsOf(ParAt(doc_, 1)->colourRuns)), "{255,1}{0,32000}");
    EXPECT_EQ(doc_->newColour, 0x0000FF);

    doc_->undo.Replay(ctx_);
    EXPECT_EQ(Show(RunsOf(ParAt(doc_, 0)->colourRuns)), "{0,32000}");
    EXPECT_EQ(Show(RunsOf(ParAt(doc_, 1)->colourRuns)), "{0,32000}");
}

// The tag setters give the first paragraph its tag from the selection
// start, the middle ones whole and the last up to the selection end.
TEST_F(TagColourTest, TagSettersCoverTheSelection) {
    Build({"abcdef", "gh", "ijkl"});
    Select(0, 4, 2, 1);
    SetSelectionHTag(ctx_, 6);
    SetSelectionNTag(ctx_, 2);
    EXPECT_EQ(Show(RunsOf(ParAt(doc_, 0)->hTagRuns)), "{0,4}{6,32000}");
    EXPECT_EQ(Show(RunsOf(ParAt(doc_, 1)->hTagRuns)), "{6,32000}");
    EXPECT_EQ(Show(RunsOf(ParAt(doc_, 2)->hTagRuns)), "{6,1}{0,32000}");
    EXPECT_EQ(Show(RunsOf(ParAt(doc_, 2)->nTagRuns)), "{2,1}{0,32000}");
    EXPECT_EQ(doc_->newHTag, 6);
    EXPECT_EQ(doc_->cursorNTag, 2);
    EXPECT_EQ(FindFreeHTag(doc_), 1);
    EXPECT_EQ(FindFreeNTag(doc_), 1);
    SetSelectionHTag(ctx_, 1);
    EXPECT_EQ(FindFreeHTag(doc_), 2);
}

}  // namespace
