/*
 * Drives the editing calls on small documents built from plain strings and compares the resulting
 * paragraph texts, cursor and return codes. Typing, deleting and replacing a selection go through
 * InsertString, splitting and joining have calls of their own, and a reader's ready-made record
 * enters through AddParagraph; the last test works on the paragraph list directly. The calls share
 * g_errorKind, and a kind left set can refuse a later split or insertion, so the tests clear it
 * before the next call that has to succeed.
 */
#include "model/Addpar.h"
#include "model/Notify.h"
#include "model/Paragraph.h"
#include "tests/EditTestSupport.h"

#include <cstdlib>

namespace {

// ReaderRecord takes its width from the fixture's document, so that document must exist before a
// record is made.
class AddparTest : public EditFixture {
protected:
    // A record as a reader builds it: text, one run of each kind, the
    // document's geometry.
    TEXTPAR ReaderRecord(const std::string& s) {
        TEXTPAR r{};
        // The block is zeroed and four bytes longer than the text, so the text ends in a null and
        // an empty string still gets a buffer.
        r.text = static_cast<char*>(std::calloc(s.size() + 4, 1));
        std::memcpy(r.text, s.data(), s.size());
        r.charCount = r.textSize = static_cast<int32_t>(s.size());
        DYNARR* runs[] = {&r.fontRuns, &r.colourRuns, &r.hTagRuns, &r.nTagRuns};
        for (DYNARR* a : runs) {
            // A single run from character 0 to kParEnd covers the whole text whatever its length.
            DAConstruct__(sizeof(TEXTRUN), a, 2, 1);
            *a->At<TEXTRUN>(0) = TEXTRUN{0, kParEnd};
        }
        r.leftEdge = r.leftIndent = kTextXOffset;
        r.textWidth = doc_->docWidth - kTextXOffset;
        // Starts at 0 so that ReaderParagraphs can see AddParagraph change it to 1.
        r.spaceBefore = 0;
        return r;
    }
};

// Typing, Backspace, Delete and replacing the selection; the selection is
// (p1, c1)-(p2, c2), empty for a cursor.
TEST_F(AddparTest, InsertAndDeleteTable) {
    struct Case {
        const char* name;
        ParTexts before;
        int32_t p1, c1, p2, c2;
        const char* text;
        // With no text, -1 removes the character before the cursor and 1 the one after it. With
        // text, a positive count is the number of characters replaced: "XY" with 2 at character 1
        // of "abcd" takes out "bc" and gives "aXYd". With 0 the text is inserted, or replaces the
        // selection.
        int32_t count;
        ParTexts after;
        int32_t curPar, curChr;
    } cases[] = {
        {"type inside", {"abc"}, 0, 1, 0, 1, "XY", 0, {"aXYbc"}, 0, 3},
        {"Backspace", {"abc"}, 0, 2, 0, 2, nullptr, -1, {"ac"}, 0, 1},
        {"Delete", {"abc"}, 0, 1, 0, 1, nullptr, 1, {"ac"}, 0, 1},
        {"overtype", {"abcd"}, 0, 1, 0, 1, "XY", 2, {"aXYd"}, 0, 3},
        {"replace a selection", {"abcd"}, 0, 1, 0, 3, "Z", 0, {"aZd"}, 0, 2},
        {"Backspace at the document start", {"abc"}, 0, 0, 0, 0, nullptr, -1, {"abc"}, 0, 0},
        {"Backspace after an empty paragraph", {"abc", "", "def"}, 2, 0, 2, 0, nullptr, -1, {"abc", "def"}, 1, 0},
        {"Backspace joins", {"ab", "cd"}, 1, 0, 1, 0, nullptr, -1, {"abcd"}, 0, 2},
        {"Delete at the document end", {"ab"}, 0, 2, 0, 2, nullptr, 1, {"ab"}, 0, 2},
        {"Delete joins", {"ab", "cd"}, 0, 2, 0, 2, nullptr, 1, {"abcd"}, 0, 2},
        {"Delete in an empty paragraph before an empty one", {"a", "", ""}, 1, 0, 1, 0, nullptr, 1, {"a", ""}, 1, 0},
        {"Delete before an empty paragraph", {"ab", "", "c"}, 0, 2, 0, 2, nullptr, 1, {"ab", "c"}, 0, 2},
        {"three paragraphs by one character", {"abc", "def", "ghi"}, 0, 1, 2, 2, "X", 0, {"aXi"}, 0, 2},
        {"everything deleted", {"abc", "def", "ghi"}, 0, 0, 2, 3, "", 0, {""}, 0, 0},
        {"nothing to do", {"abc"}, 0, 1, 0, 1, "", 0, {"abc"}, 0, 1},
    };
    for (const Case& c : cases) {
        // Each row gets a fresh document. TearDown comes first because the framework has already
        // run SetUp once, and SetUp comes last in the pair because the framework runs TearDown
        // after the test.
        TearDown();
        SetUp();
        Build(c.before);
        Select(c.p1, c.c1, c.p2, c.c2);
        ctx_->InsertString(c.text, 15, c.count, nullptr, 0);
        EXPECT_EQ(Texts(), c.after) << c.name;
        EXPECT_EQ(doc_->cursor.par, c.curPar) << c.name;
        EXPECT_EQ(doc_->cursor.chr, c.curChr) << c.name;
        // Whatever the edit was, it must leave an empty selection.
        EXPECT_TRUE(TextPosEqual(doc_->selStart, doc_->selEnd)) << c.name;
        EXPECT_EQ(doc_->parCount, static_cast<int32_t>(c.after.size())) << c.name;
    }
}

TEST_F(AddparTest, EnterKeepsFormatAndProperties) {
    Build({"abc"});
    int32_t times = AddFont("Times New Roman", -240);
    SetFont(0, 0, 3, times);
    ParAt(doc_, 0)->leftEdge = ParAt(doc_, 0)->leftIndent = 735;
    ParAt(doc_, 0)->textWidth -= 720;

    // At character 0: an empty paragraph before it, same format and edges.
    EXPECT_EQ(ctx_->SplitParagraph(0, 0), 0);
    EXPECT_EQ(Texts(), (ParTexts{"", "abc"}));
    EXPECT_EQ(FontAt(0, 0), times);
    EXPECT_EQ(ParAt(doc_, 0)->leftEdge, 735);

    // At the end: the whole text first, then an empty paragraph in the
    // format of the text's first run.
    EXPECT_EQ(ctx_->SplitParagraph(1, 3), 0);
    EXPECT_EQ(Texts(), (ParTexts{"", "abc", ""}));
    EXPECT_EQ(FontAt(2, 0), times);
    EXPECT_EQ(ParAt(doc_, 2)->leftEdge, 735);

    // The index counts the empty paragraph added in front, so 1 is still "abc" and the cut falls
    // after its "a".
    EXPECT_EQ(ctx_->SplitParagraph(1, 1), 0);
    EXPECT_EQ(Texts(), (ParTexts{"", "a", "bc", ""}));

    // Out of range: a new paragraph at the end.
    EXPECT_EQ(ctx_->SplitParagraph(99, 0), 0);
    EXPECT_EQ(doc_->parCount, 5);

    // The readers' split records nothing.
    doc_->undo.Clear();
    // Success is 1 here, where SplitParagraph returns 0. Undo was cleared just before, so the null
    // head checked below speaks for this split alone.
    EXPECT_EQ(ctx_->SplitParagraphAt(2, 1), 1);
    EXPECT_EQ(Texts(), (ParTexts{"", "a", "b", "c", "", ""}));
    EXPECT_EQ(doc_->undo.head, nullptr);
    EXPECT_EQ(ctx_->SplitParagraphAt(-1, 0), -1);

    // A set error kind refuses the split.
    g_errorKind = kErrNoGdiMemory;
    EXPECT_EQ(ctx_->SplitParagraph(1, 0), kErrNoGdiMemory);
    EXPECT_EQ(doc_->parCount, 6);
    // The kind is global and would otherwise refuse edits in the tests that follow.
    g_errorKind = 0;
}

TEST_F(AddparTest, JoinWithNext) {
    Build({"ab", "cd", ""});
    EXPECT_EQ(ctx_->JoinWithNext(0), 0);
    EXPECT_EQ(Texts(), (ParTexts{"abcd", ""}));
    // The joined paragraph keeps index 0, so the same call now takes in the empty paragraph behind
    // it.
    EXPECT_EQ(ctx_->JoinWithNext(0), 0);
    EXPECT_EQ(Texts(), (ParTexts{"abcd"}));
    EXPECT_EQ(ctx_->JoinWithNext(0), 0);  // the last paragraph: nothing
    // One paragraph is left, so 3 is out of range and gives -1, unlike the last paragraph, which
    // has nothing to join and gives 0.
    EXPECT_EQ(ctx_->JoinWithNext(3), -1);
    EXPECT_EQ(ctx_->JoinWithNext(-1), -1);
}

// Edits that would give a paragraph more than 30000 characters are refused
// with the document unchanged.
TEST_F(AddparTest, ParagraphsNeverPassThirtyThousandCharacters) {
    // Together 35000 characters, while each paragraph alone is within the limit.
    const std::string a(20000, 'a'), b(15000, 'b');
    Build({a, b});
    EXPECT_EQ(ctx_->JoinWithNext(0), -1);
    EXPECT_EQ(g_errorKind, kErrTooManyCharacters);
    EXPECT_EQ(Texts(), (ParTexts{a, b}));

    // The limit applies to the result, not to the sum before deletion: the selection row removes
    // 2000 characters, yet 19000 kept in front and 14000 behind still make 33000.
    struct Case {
        const char* name;
        int32_t p1, c1, p2, c2;
        int32_t count;
    } refused[] = {
        {"Backspace joining", 1, 0, 1, 0, -1},
        {"Delete joining", 0, 20000, 0, 20000, 1},
        {"a selection over the break", 0, 19000, 1, 1000, 0},
    };
    for (const Case& c : refused) {
        // Cleared for each row, so that the kind checked below was set by that row's own edit.
        g_errorKind = 0;
        Select(c.p1, c.c1, c.p2, c.c2);
        ctx_->InsertString(nullptr, 15, c.count, nullptr, 0);
        EXPECT_EQ(Texts(), (ParTexts{a, b})) << c.name;
        EXPECT_EQ(g_errorKind, kErrTooManyCharacters) << c.name;
    }

    // A reader's text merged into the paragraph is refused the same way.
    g_errorKind = 0;
    // 20000 characters plus 10001 is one past the limit.
    TEXTPAR r = ReaderRecord(std::string(10001, 'r'));
    TEXTPOS at{0, 5, nullptr};
    // The return value is 1 for a refused merge as for a successful one, so only the unchanged
    // texts show the refusal.
    EXPECT_EQ(ctx_->AddParagraph(&at, &r, 0, nullptr, 0, 0, 0), 1);
    EXPECT_EQ(Texts(), (ParTexts{a, b}));
    CopyParagraph(&r, nullptr);

    // Typing into a full paragraph inserts only what fits.
    g_errorKind = 0;
    // 20000 and 9990 leave room for ten more characters; of the twenty typed next, the first ten
    // go in and the rest are dropped.
    std::string fill(9990, 'c');
    Cursor(0, 0);
    ctx_->InsertString(fill.c_str(), 15, 0, nullptr, 0);
    Cursor(0, 0);
    ctx_->InsertString("0123456789ABCDEFGHIJ", 15, 0, nullptr, 0);
    EXPECT_EQ(ParAt(doc_, 0)->charCount, kMaxParChars);
    EXPECT_EQ(Texts()[0].substr(0, 10), "0123456789");
}

TEST_F(AddparTest, ReaderParagraphs) {
    Build({"abcd"});
    // An empty record in append mode adds nothing.
    TEXTPAR empty = ReaderRecord("");
    TEXTPOS at{0, 2, nullptr};
    // The third argument chooses the mode: 0 merges the record's text at the position, 1 inserts
    // it as a paragraph.
    EXPECT_EQ(ctx_->AddParagraph(&at, &empty, 0, nullptr, 0, 0, 0), 1);
    EXPECT_EQ(Texts(), (ParTexts{"abcd"}));
    CopyParagraph(&empty, nullptr);

    // Merged at a position.
    TEXTPAR merged = ReaderRecord("XY");
    at = TEXTPOS{0, 2, nullptr};
    EXPECT_EQ(ctx_->AddParagraph(&at, &merged, 0, nullptr, 0, 0, 0), 1);
    EXPECT_EQ(Texts(), (ParTexts{"abXYcd"}));
    EXPECT_EQ(doc_->afterLastAdded.par, 0);
    // The position just behind the added text: character 2 plus the two characters of "XY".
    EXPECT_EQ(doc_->afterLastAdded.chr, 4);
    // The call writes to the caller's record too, even when only its text is merged.
    EXPECT_EQ(merged.spaceBefore, 1);
    CopyParagraph(&merged, nullptr);

    // Inserted inside a paragraph: it ends the first half.
    TEXTPAR split = ReaderRecord("Z");
    at = TEXTPOS{0, 1, nullptr};
    // "abXYcd" is cut after "a" and "Z" joins the front half. The position after the addition is
    // therefore the start of the second half, paragraph 1, character 0.
    EXPECT_EQ(ctx_->AddParagraph(&at, &split, 1, nullptr, 0, 0, 0), 1);
    EXPECT_EQ(Texts(), (ParTexts{"aZ", "bXYcd"}));
    EXPECT_EQ(doc_->afterLastAdded.par, 1);
    EXPECT_EQ(doc_->afterLastAdded.chr, 0);
    CopyParagraph(&split, nullptr);

    // At a paragraph start the record itself becomes a paragraph.
    TEXTPAR own = ReaderRecord("new");
    at = TEXTPOS{1, 0, nullptr};
    // The result 0 marks a record that became a paragraph, and it is not passed to CopyParagraph
    // with a null source afterwards, as the records that gave 1 are.
    EXPECT_EQ(ctx_->AddParagraph(&at, &own, 1, nullptr, 0, 0, 0), 0);
    EXPECT_EQ(Texts(), (ParTexts{"aZ", "new", "bXYcd"}));
    EXPECT_EQ(ParAt(doc_, 1)->height, 8);
    // The paragraph enters with both layout flags clear, so its lines and chunks do not count as
    // computed yet.
    EXPECT_EQ(ParAt(doc_, 1)->layoutFlags & (kParLinesValid | kParChunksValid), 0);
}

TEST_F(AddparTest, ParagraphListOperations) {
    Build({"ab", "cd"});
    TEXTPAR copy{};
    EXPECT_EQ(CopyParagraph(&copy, ParAt(doc_, 0)), 0);
    // A negative height makes both insertion and replacement refuse the record.
    copy.height = -1;
    EXPECT_EQ(InsertParagraphAt(doc_, 0, &copy, 1), -1);
    EXPECT_EQ(ReplaceParagraphAt(doc_, 0, &copy, 1), -1);
    copy.height = 200;
    g_errorKind = kErrNoMemory;
    EXPECT_EQ(InsertParagraphAt(doc_, 0, &copy, 1), kErrNoMemory);
    g_errorKind = 0;
    // Insertion past the end appends, whereas replacement at a missing index, tried below with 5,
    // fails.
    EXPECT_EQ(InsertParagraphAt(doc_, 99, &copy, 1), 0);  // appended
    EXPECT_EQ(Texts(), (ParTexts{"ab", "cd", "ab"}));
    EXPECT_EQ(ReplaceParagraphAt(doc_, 2, ParAt(doc_, 1), 1), 0);
    EXPECT_EQ(Texts(), (ParTexts{"ab", "cd", "cd"}));
    EXPECT_EQ(ReplaceParagraphAt(doc_, 5, &copy, 1), -1);

    TEXTPAR out{};
    // The removed paragraph is handed over in out, which the test then has to release itself.
    EXPECT_EQ(DeleteParagraph(doc_, 0, &out, 1), 0);
    EXPECT_STREQ(out.text, "ab");
    EXPECT_EQ(DeleteParagraph(doc_, 7, nullptr, 1), -1);
    EXPECT_EQ(DeleteParagraphs(doc_, -1, 1, 1), -1);
    // Two paragraphs remain, so a count of 50 from index 1 removes just one.
    EXPECT_EQ(DeleteParagraphs(doc_, 1, 50, 1), 0);  // the count is clamped
    EXPECT_EQ(Texts(), (ParTexts{"cd"}));
    EXPECT_EQ(CopyParShape(nullptr, &copy), -1);
    EXPECT_EQ(CopyParShape(&out, &copy), 0);
    EXPECT_EQ(out.height, 200);
    CopyParagraph(&out, nullptr);
    CopyParagraph(&copy, nullptr);
}

}  // namespace
