// The RTF reader: the frame, groups, control words and their parameters,
// text and special characters, paragraphs and their hand-over, the width a
// first read settles, and the bounds that hostile input meets.
#include "tests/RtfTestSupport.h"

#include "layout/TextOut.h"
#include "model/Paragraph.h"

#include <string>

namespace {

struct TextCase {
    const char* rtf;
    int result;
    const char* text;  // paragraphs joined by '|'; null: not checked
    size_t errors;
};

class RtfTextTest : public RtfReadTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(RtfTextTest, ReadsTextAndSpecialCharacters) {
    const TextCase& c = GetParam();
    EXPECT_EQ(Read(c.rtf), c.result) << c.rtf;
    if (c.text) {
        EXPECT_EQ(Paragraphs(), c.text) << c.rtf;
    }
    EXPECT_EQ(ParseErrors(), c.errors) << c.rtf;
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, RtfTextTest,
    ::testing::Values(
        TextCase{"{\\rtf1 x}", 1, "x", 0},
        TextCase{"{\\rtf1 a\\par\\par b}", 1, "a||b", 0},
        // A fragment without the frame, as the writer makes for a range.
        TextCase{"\\b x\\par y", 1, "x|y", 0},
        // A document cut before its last brace, an extra closing brace and
        // text after the last brace: what was read stays, the read ends.
        TextCase{"{\\rtf1 x", 1, "x", 0},
        TextCase{"{\\rtf1 a\\par b", 1, "a|b", 0},
        TextCase{"}", 1, "", 0},
        TextCase{"x}y", 1, "x", 0},
        TextCase{"{\\rtf1 x}}y", 1, "x", 0},
        TextCase{"{\\rtf1 x}\r\n\\par y", 1, "x", 0},
        // Letters right after a word's number are text.
        TextCase{"{\\rtf1 \\fs20x}", 1, "x", 0},
        TextCase{"{\\rtf1\\uc0 A\\u8364G}", 1, "A\x80G", 0},
        // With one fallback character (the default) the letter is that
        // fallback.
        TextCase{"{\\rtf1 A\\u8364G}", 1, "A\x80", 0},
        // A backslash that ends a line is a paragraph break.
        TextCase{"{\\rtf1 a\\\r\nb\\\nc\\\rd}", 1, "a|b|c|d", 0},
        // An unknown word is skipped with its number and its delimiter.
        TextCase{"{\\rtf1 \\foo3 x}", 1, "x", 1},
        // \\u: the character in the font's code page, the fallback passed
        // over; where the code page lacks it, the fallback is the text.
        TextCase{"{\\rtf1 \\u8226?x}", 1, "\x95" "x", 0},
        TextCase{"{\\rtf1 \\u-3?x}", 1, "?x", 0},
        TextCase{"{\\rtf1 \\uc2\\u233\\'65\\'27x{\\uc0\\u8364 y}\\u8364\\endash\\endash z}", 1, "\xe9" "x\x80" "y\x80" "z", 0},
        TextCase{"{\\rtf1 \\u233{\\b b}}", 1, "\xe9" "b", 0},
        TextCase{"{\\rtf1 a\\*b}", 1, "ab", 1},
        // Blanks between groups are text; line ends there are not.
        TextCase{"{a} {b}", 1, "a b", 0},
        TextCase{"{a}\r\n{b}", 1, "ab", 0},
        TextCase{"a\r\nb", 1, "ab", 0},
        TextCase{"\\'41\\'0a\\'0dB", 1, "AB", 0},
        // Not hex, or the byte 0: nothing is added, and reading goes on.
        TextCase{"\\'zz\\'00\\'4 x", 1, "x", 0},
        TextCase{"x\\~y\\_z", 1, "x\xa0y-z", 0},
        TextCase{"\\tab\\line\\page\\endash\\emdash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote", 1,
                 "\t\v\f\x96\x97\x95\x91\x92\x93\x94", 0},
        TextCase{"a\\\\\\{\\}b", 1, "a\\{}b", 0},
        // Table rows read as paragraphs with their cells separated by tabs.
        TextCase{"\\trowd\\cellx100\\intbl a\\cell b\\cell\\row c", 1, "a\tb\t|c", 0},
        TextCase{"\\ulw x", 1, "x", 1},
        // A backslash that ends the input is an unknown symbol.
        TextCase{"x\\", 1, "x", 1}));

// Character formats as the runs of the text read receive them.
struct CharCase {
    const char* rtf;
    int32_t height, width, bold, italic, underline, subSup, shadow, hidden, strike, caps;
};

class RtfCharTest : public RtfReadTest, public ::testing::WithParamInterface<CharCase> {};

TEST_P(RtfCharTest, GivesTheFormatOfTheText) {
    const CharCase& c = GetParam();
    ASSERT_EQ(Read(c.rtf), 1) << c.rtf;
    const TEXTPAR* p = ParAt(doc_, 0);
    ASSERT_TRUE(p);
    const FONTREC& f = FontOfRun(0, p->fontRuns.count - 1u);
    EXPECT_EQ(f.height, c.height) << c.rtf;
    EXPECT_EQ(f.width, c.width) << c.rtf;
    EXPECT_EQ(f.bold, c.bold) << c.rtf;
    EXPECT_EQ(f.italic, c.italic) << c.rtf;
    EXPECT_EQ(f.underline, c.underline) << c.rtf;
    EXPECT_EQ(f.subSup, c.subSup) << c.rtf;
    EXPECT_EQ(f.shadow, c.shadow) << c.rtf;
    EXPECT_EQ(f.hidden, c.hidden) << c.rtf;
    EXPECT_EQ(f.strike, c.strike) << c.rtf;
    EXPECT_EQ(f.allCaps, c.caps) << c.rtf;
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, RtfCharTest,
    ::testing::Values(
        //        rtf                                   height width b i  ul     sub  shad hid  st caps
        CharCase{"\\plain\\b\\i0 x", -200, 0, 1, 0, 0, 0, 0, 0, 0, 0},
        CharCase{"\\plain\\b\\b0\\i1 x", -200, 0, 0, 1, 0, 0, 0, 0, 0, 0},
        CharCase{"\\plain\\fs21 x", -200, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        CharCase{"\\plain\\fs28 x", -280, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        // Inside a document frame \plain means 12 points; in the control's
        // own documents and in fragments 10.
        CharCase{"{\\rtf1\\plain x}", -240, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        CharCase{"\\plain\\super x", -150, 0, 0, 0, 0, 6, 0, 0, 0, 0},
        CharCase{"\\plain\\sub x", -150, 0, 0, 0, 0, -3, 0, 0, 0, 0},
        CharCase{"\\plain\\super\\nosupersub x", -200, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        CharCase{"\\plain\\super\\sub x", -150, 0, 0, 0, 0, -3, 0, 0, 0, 0},
        // A size change under a raise applies the raise to the new size.
        CharCase{"\\plain\\super\\fs40 x", -300, 0, 0, 0, 0, 12, 0, 0, 0, 0},
        CharCase{"\\plain{\\super x}y", -200, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        CharCase{"\\plain\\up40 x", -200, 0, 0, 0, 0, 40, 0, 0, 0, 0},
        CharCase{"\\plain\\dn20 x", -200, 0, 0, 0, 0, -20, 0, 0, 0, 0},
        CharCase{"\\plain\\QLTwd20 x", -200, 200, 0, 0, 0, 0, 0, 0, 0, 0},
        CharCase{"\\plain\\ul x", -200, 0, 0, 0, 0x400, 0, 0, 0, 0, 0},
        CharCase{"\\plain\\uldb x", -200, 0, 0, 0, 0x500, 0, 0, 0, 0, 0},
        CharCase{"\\plain\\uld x", -200, 0, 0, 0, 0xC00, 0, 0, 0, 0, 0},
        CharCase{"\\plain\\ul\\ulnone x", -200, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        CharCase{"\\plain\\ul0 x", -200, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        // Foreign RTF: a colour after the underline recolours it; after a
        // private word has been read it does not.
        CharCase{"\\plain\\ul\\cf2 x", -200, 0, 0, 0, 0x402, 0, 0, 0, 0, 0},
        CharCase{"\\plain\\QLTnt0\\ul\\cf2 x", -200, 0, 0, 0, 0x400, 0, 0, 0, 0, 0},
        CharCase{"\\plain\\cf9\\ul x", -200, 0, 0, 0, 0x409, 0, 0, 0, 0, 0},
        CharCase{"\\plain\\QLTul1283\\QLTsh17\\QLTv3 x", -200, 0, 0, 0, 1283, 0, 17, 3, 0, 0},
        CharCase{"\\plain\\shad\\strike\\caps x", -200, 0, 0, 0, 0, 0, 4592, 0, 1, 1},
        CharCase{"\\plain\\v x", -200, 0, 0, 0, 0, 0, 0, 32000, 0, 0},
        // A number that can't be read leaves its word without effect.
        CharCase{"\\plain\\fs- x", -200, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

TEST_F(RtfReadTest, GroupsScopeTheFormatAndRunsFollowIt) {
    ASSERT_EQ(Read("{\\rtf1 a{\\b b}c}"), 1);
    const TEXTPAR* p = ParAt(doc_, 0);
    ASSERT_EQ(p->fontRuns.count, 3);
    EXPECT_EQ(Runs(p->fontRuns)[0].second, 1);
    EXPECT_EQ(Runs(p->fontRuns)[1].second, 2);
    EXPECT_EQ(Runs(p->fontRuns)[2].second, kParEnd);
    EXPECT_EQ(FontOfRun(0, 1).bold, 1);
    EXPECT_EQ(FontOfRun(0, 2).bold, 0);

    // A group that holds no text leaves one run.
    DeleteParagraphs(doc_, 0, doc_->parCount, 1);
    doc_->parCount = 0;
    ASSERT_EQ(Read("x{\\b}y"), 1);
    EXPECT_EQ(Text(0), "xy");
    EXPECT_EQ(ParAt(doc_, 0)->fontRuns.count, 1);
}

TEST_F(RtfReadTest, PrivateWordsSetTagsAndColoursRunWithTheText) {
    ASSERT_EQ(Read("\\QLTht3 a\\QLTnt5 b{\\QLTnt7 c}d\\cf1 e"), 1);
    const TEXTPAR* p = ParAt(doc_, 0);
    EXPECT_EQ(Text(0), "abcde");
    using V = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(Runs(p->hTagRuns), (V{{3, kParEnd}}));
    EXPECT_EQ(Runs(p->nTagRuns), (V{{0, 1}, {5, 2}, {7, 3}, {5, kParEnd}}));
    EXPECT_EQ(Runs(p->colourRuns), (V{{0, 4}, {static_cast<int32_t>(kFixedColourTable[1]), kParEnd}}));
}

// Paragraph formats of the paragraph that a \par ends.
struct ParCase {
    const char* rtf;
    int32_t leftEdge, firstIndent, spaceBefore, spaceAfter, lineSpacing, align, borders, tabStep, parTag;
};

class RtfParTest : public RtfReadTest, public ::testing::WithParamInterface<ParCase> {};

TEST_P(RtfParTest, GivesTheParagraphItsFormat) {
    const ParCase& c = GetParam();
    ASSERT_EQ(Read(c.rtf), 1) << c.rtf;
    const TEXTPAR* p = ParAt(doc_, 0);
    EXPECT_EQ(p->leftEdge, c.leftEdge) << c.rtf;
    EXPECT_EQ(p->leftIndent, c.leftEdge) << c.rtf;
    EXPECT_EQ(p->textWidth, doc_->docWidth - c.leftEdge) << c.rtf;
    EXPECT_EQ(p->firstIndent, c.firstIndent) << c.rtf;
    EXPECT_EQ(p->spaceBefore, c.spaceBefore) << c.rtf;
    EXPECT_EQ(p->spaceAfter, c.spaceAfter) << c.rtf;
    EXPECT_EQ(p->lineSpacing, c.lineSpacing) << c.rtf;
    EXPECT_EQ(p->align & 7, c.align) << c.rtf;
    // Bits 4 and 5 are layout's: which paragraph of a bordered block draws
    // its top and bottom lines.
    EXPECT_EQ(p->borders & ~0x30, c.borders) << c.rtf;
    EXPECT_EQ(p->tabStep, c.tabStep) << c.rtf;
    EXPECT_EQ(p->parTag, c.parTag) << c.rtf;
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, RtfParTest,
    ::testing::Values(
        //       rtf                                  left fi    sb  sa  sl  al brd    ts   tag
        ParCase{"x\\par", 15, 0, 1, 0, 0, 0, 0, 0, 0},
        ParCase{"\\sb0 x\\par", 15, 0, 1, 0, 0, 0, 0, 0, 0},
        ParCase{"\\sb120\\sa60\\sl240 x\\par", 15, 0, 121, 60, 240, 0, 0, 0, 0},
        ParCase{"\\li720\\fi-360 x\\par", 375, -360, 1, 0, 0, 0, 0, 0, 0},
        ParCase{"\\li720\\fi360 x\\par", 735, 360, 1, 0, 0, 0, 0, 0, 0},
        // Indents that leave no room count as none.
        ParCase{"\\li9000 x\\par", 15, 0, 1, 0, 0, 0, 0, 0, 0},
        ParCase{"\\qr x\\par", 15, 0, 1, 0, 0, 1, 0, 0, 0},
        ParCase{"\\qc x\\par", 15, 0, 1, 0, 0, 2, 0, 0, 0},
        ParCase{"\\qj x\\par", 15, 0, 1, 0, 0, 3, 0, 0, 0},
        // Only the first \pard after a hand-over counts.
        ParCase{"\\qr\\pard\\qc\\pard x\\par", 15, 0, 1, 0, 0, 2, 0, 0, 0},
        ParCase{"\\brdrt\\brdrb\\brdrth x\\par", 15, 0, 1, 0, 0, 0, 0x10C, 0, 0},
        ParCase{"\\box\\brdrdb\\brdrsh\\brdrs\\brdrw15\\brsp20 x\\par", 15, 0, 1, 0, 0, 0, 0xA0F, 0, 0},
        ParCase{"\\brdrl\\brdrr\\QLTbrdr9 x\\par", 15, 0, 1, 0, 0, 0, 9, 0, 0},
        ParCase{"\\QLTts10 x\\par", 15, 0, 1, 0, 0, 0, 0, 0, 0},
        ParCase{"\\QLTts360 x\\par", 15, 0, 1, 0, 0, 0, 0, 360, 0},
        ParCase{"\\QLTpt4 x\\par", 15, 0, 1, 0, 0, 0, 0, 0, 4},
        // \QLTBulletIndent applies the indents at once; \par does again.
        ParCase{"\\li360\\QLTBulletIndent x\\par", 375, 0, 1, 0, 0, 0, 0, 0, 0}));

TEST_F(RtfReadTest, PardResetsTheFormatAndTakesTheDefaultTag) {
    ASSERT_EQ(Read("\\QLTdefpt6\\qc\\li720\\sb60 a\\par\\pard b\\par\\pntext\\pard c"), 1);
    ASSERT_EQ(doc_->parCount, 3);
    EXPECT_EQ(ParAt(doc_, 0)->parTag, 6);
    EXPECT_EQ(ParAt(doc_, 0)->align & 7, 2);
    EXPECT_EQ(ParAt(doc_, 1)->parTag, 6);
    EXPECT_EQ(ParAt(doc_, 1)->align & 7, 0);
    EXPECT_EQ(ParAt(doc_, 1)->leftEdge, 15);
    EXPECT_EQ(ParAt(doc_, 1)->spaceBefore, 1);
    EXPECT_EQ(doc_->defaultParTag, 6);
}

TEST_F(RtfReadTest, TabStopsTakeTheirAlignmentAndCarryOnUntilPard) {
    ASSERT_EQ(Read("\\tx1440 a\\par\\pard\\tqc\\tx2880\\tx4320\\tqr\\tx-1 b\\par c\\par\\pard d"), 1);
    ASSERT_EQ(doc_->parCount, 4);
    const TEXTPAR* a = ParAt(doc_, 0);
    ASSERT_EQ(a->TabCount(), 1);
    EXPECT_EQ(a->TabPosition(0), 1455);
    EXPECT_EQ(a->TabAlignment(0), 0);
    for (int32_t i : {1, 2}) {
        const TEXTPAR* b = ParAt(doc_, i);
        ASSERT_EQ(b->TabCount(), 3) << i;
        EXPECT_EQ(b->TabPosition(0), 2895);
        EXPECT_EQ(b->TabAlignment(0), 1);
        EXPECT_EQ(b->TabPosition(1), 4335);
        EXPECT_EQ(b->TabAlignment(1), 0);
        // -1: the right end of the text.
        EXPECT_EQ(b->TabPosition(2), 8640);
        EXPECT_EQ(b->TabAlignment(2), 2);
    }
    EXPECT_EQ(ParAt(doc_, 3)->TabCount(), 0);
}

TEST_F(RtfReadTest, TheFirstReadIntoAnEmptyDocumentSettlesTheWidth) {
    struct {
        const char* rtf;
        int32_t width;
    } cases[] = {
        {"{\\rtf1 x}", 8640},
        {"{\\rtf1\\paperw12240\\margl1800\\margr1800 x}", 8640},
        {"{\\rtf1\\margl1000 x}", 11255},
        {"{\\rtf1\\paperw500 x}", 720},
        // A margin that would leave less than 720 twips is ignored.
        {"{\\rtf1\\paperw1000\\margl500 x}", 1000},
    };
    for (auto& c : cases) {
        g_rtfWidthSettled = 0;
        DeleteParagraphs(doc_, 0, doc_->parCount, 1);
        doc_->parCount = 0;
        doc_->docWidth = 5000;
        ASSERT_EQ(Read(c.rtf), 1) << c.rtf;
        EXPECT_EQ(doc_->docWidth, c.width) << c.rtf;
    }
    // Once a read has settled it, later reads keep the document's width,
    // and margins count only in an empty document.
    DeleteParagraphs(doc_, 0, doc_->parCount, 1);
    doc_->parCount = 0;
    doc_->docWidth = 5000;
    ASSERT_EQ(Read("{\\rtf1 x}"), 1);
    EXPECT_EQ(doc_->docWidth, 5000);
    ASSERT_EQ(Read("{\\rtf1\\paperw12240\\margl1800 y}", TEXTPOS{0, 1, nullptr}), 1);
    EXPECT_EQ(doc_->docWidth, 5000);
    EXPECT_EQ(Text(0), "xy");
}

TEST_F(RtfReadTest, ReadingIntoAParagraphJoinsTheFirstAndLastParagraphs) {
    ASSERT_EQ(Read("hello world"), 1);
    ASSERT_EQ(Read("A\\par B", TEXTPOS{0, 5, nullptr}), 1);
    ASSERT_EQ(doc_->parCount, 2);
    EXPECT_EQ(Text(0), "helloA");
    EXPECT_EQ(Text(1), "B world");
    // Undo takes the whole read back.
    doc_->undo.Replay(ctx_);
    ASSERT_EQ(doc_->parCount, 1);
    EXPECT_EQ(Text(0), "hello world");
}

TEST_F(RtfReadTest, WholeParagraphsKeepTheLastParagraphApart) {
    ASSERT_EQ(Read("a\\par b", TEXTPOS{0, 0, nullptr}, 1), 1);
    EXPECT_EQ(Paragraphs(), "a|b");
}

TEST_F(RtfReadTest, ASingleLineDocumentKeepsEverythingOnItsLine) {
    doc_->singleLineEdit = 1;
    ASSERT_EQ(Read("a\\par b\\tab c\\tqr\\tx100 d"), 1);
    ASSERT_EQ(doc_->parCount, 1);
    EXPECT_EQ(Text(0), "a\vbcd");
    EXPECT_EQ(ParAt(doc_, 0)->TabCount(), 0);
}

TEST_F(RtfReadTest, PageHeightAndAutoTabShiftAreDocumentSettings) {
    doc_->pageHeight = 777;
    ASSERT_EQ(Read("\\QLTph0 \\QLTAutoTabShift120 x"), 1);
    EXPECT_EQ(doc_->pageHeight, 777);
    EXPECT_EQ(doc_->autoTabShift, 120);
    ASSERT_EQ(Read("\\QLTph15840 y"), 1);
    EXPECT_EQ(doc_->pageHeight, 15840);
}

TEST_F(RtfReadTest, NestingDeeperThanTheStateStackStopsInOrder) {
    auto nested = [](int n) { return std::string(n, '{') + "x" + std::string(n, '}'); };
    EXPECT_EQ(Read(nested(200)), 1);
    EXPECT_EQ(Text(0), "x");
    int32_t tolerance = g_tabTolerance;
    EXPECT_EQ(Read(nested(201)), 0);
    EXPECT_EQ(g_tabTolerance, tolerance);
    // Even far deeper input ends the same way, without exhausting the
    // stack, also where the groups are destinations that hold no state.
    EXPECT_EQ(Read(nested(100000)), 0);
    std::string comments;
    for (int i = 0; i < 100000; ++i) comments += "{\\*\\QLTComment ";
    EXPECT_EQ(Read("{\\rtf1 " + comments + "x" + std::string(100000, '}') + "}"), 0);
}

TEST_F(RtfReadTest, AParagraphLongerThanTheDocumentHoldsIsSplit) {
    std::string text(kRtfMaxParChars * 2 + 10, 'w');
    ASSERT_EQ(Read("{\\rtf1 " + text + "}"), 1);
    ASSERT_EQ(doc_->parCount, 3);
    EXPECT_EQ(ParAt(doc_, 0)->charCount, kRtfMaxParChars);
    EXPECT_EQ(ParAt(doc_, 1)->charCount, kRtfMaxParChars);
    EXPECT_EQ(ParAt(doc_, 2)->charCount, 10);
}

TEST_F(RtfReadTest, TheTabToleranceIsRestoredWhenTheControlGoesAwayDuringARead) {
    int32_t tolerance = g_tabTolerance;
    AddLiveControl(control_);
    events_.onError = [&](int32_t) {
        // The host destroys the control's window in the error event.
        RemoveLiveControl(control_);
        NoteWindowDestroyed();
    };
    EXPECT_EQ(Read("a\\par\\foo b\\par c"), 0);
    EXPECT_EQ(g_tabTolerance, tolerance);
    EXPECT_EQ(events_.errors.size(), 1u);
}

TEST_F(RtfReadTest, AFailedReadKeepsTheParagraphsHandedOverAndRestoresTheTolerance) {
    int32_t tolerance = g_tabTolerance;
    EXPECT_EQ(Read("{\\rtf1 a\\par b\\par c" + std::string(201, '{')), 0);
    EXPECT_EQ(g_tabTolerance, tolerance);
    EXPECT_EQ(Paragraphs().substr(0, 3), "a|b");
    EXPECT_EQ(doc_->streamBusy, 0);
}

TEST_F(RtfReadTest, HiddenTextIsFoldedAwayWhenTheControlDoesNotShowIt) {
    control_->GetControlData()->showHidden = 0;
    ASSERT_EQ(Read("{\\rtf1 a{\\v hidden}b\\QLTv2 c\\QLTv0 d}"), 1);
    ASSERT_EQ(doc_->parCount, 1);
    const std::string text = Text(0);
    EXPECT_EQ(text.find("hidden"), std::string::npos) << text;
    EXPECT_EQ(text.find('c'), std::string::npos) << text;
    EXPECT_EQ(text.front(), 'a');
    EXPECT_EQ(text.back(), 'd');
    EXPECT_NE(text.find('b'), std::string::npos);

    // Shown, the same text stays as it was read.
    control_->GetControlData()->showHidden = 1;
    DeleteParagraphs(doc_, 0, doc_->parCount, 1);
    doc_->parCount = 0;
    ASSERT_EQ(Read("{\\rtf1 a{\\v hidden}b}"), 1);
    EXPECT_EQ(Text(0), "ahiddenb");
}

}  // namespace
