/*
 * Checks how the document holds the format for new text and passes it between three places: the
 * pending record, the cached font index and the text runs. A setter writes the pending record and
 * sets the cached index to -1; GetCurrentFontIndex then turns the pending record into a font table
 * entry and caches its index. RefreshSelectionFormat works the other way, from the selected runs
 * back to the index and the pending fields. The tests write the document's fields directly, so one
 * that depends on the cached index sets it before the call it checks.
 */
#include "layout/Line.h"
#include "model/CharFormat.h"
#include "model/Fonts.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"
#include "tests/EditTestSupport.h"

#include <platform/comdlg/testing.h>

#include "tests/ParFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A run is a value and the position where it ends, the end not included. {arial, 3}, {upper,
// kParEnd} puts characters 0 to 2 in the first font and the rest in the second.
struct CurFormatRuns {
    std::vector<TEXTRUN> fonts, colours;
};

// A laid-out paragraph: text, font and colour runs, one line from 0.
TEXTPAR* CurFormatPar(TEXT* doc, const char* text, const CurFormatRuns& runs, int32_t tag = 0) {
    TestParRuns r;
    r.fonts = runs.fonts;
    // An empty colour list stands for colour 0 over the whole paragraph, so tests about fonts
    // alone can pass {}.
    r.colours = runs.colours.empty() ? std::vector<TEXTRUN>{{0, kParEnd}} : runs.colours;
    r.hTags = r.nTags = {{0, kParEnd}};
    r.tag = tag;
    r.oneLine = true;
    return AppendTestPar(doc, text, r);
}

// A control with its document measuring on a memory device context; the
// table starts empty but for the default record.
class CurFormatTest : public ControlDocTest {
protected:
    int32_t Add(const char* face, int32_t height, int32_t bold = 0, int32_t charset = ANSI_CHARSET) {
        return AddFont(face, height, bold, charset, FF_SWISS);
    }
    // Sets the selection fields without going through the control, so the cached index stays as
    // the test left it. Callers give the start before the end, and the cursor goes to the end.
    void Select(int32_t p1, int32_t c1, int32_t p2, int32_t c2) {
        doc_->selStart = TEXTPOS{p1, c1, nullptr};
        doc_->selEnd = TEXTPOS{p2, c2, nullptr};
        doc_->cursor = doc_->selEnd;
    }
    const FONTREC& Rec(int32_t i) { return g_fontTable.records[i]; }
};

// A setter as a plain function of the context and the value.
#define CUR_FORMAT_SETTER(name) [](TEXTCTX* x, int32_t v) { x->name(v); }

// Pairs the value given to a setter with the value stored, because some setters normalise. Bold 7
// is stored as 1, underline -1 becomes 1024 but -5 becomes 0, family 2 becomes 32 (two shifted
// left by four bits, as in FF_SWISS), and charset -2 becomes 1. Sizes and widths keep their sign.
TEST_F(CurFormatTest, SettersChangeThePendingFormat) {
    struct Case {
        void (*setter)(TEXTCTX*, int32_t);
        int32_t value;
        int32_t FONTREC::*field;
        int32_t stored;
    } cases[] = {
        {CUR_FORMAT_SETTER(SetFontBold), 7, &FONTREC::bold, 1},
        {CUR_FORMAT_SETTER(SetFontItalic), 1, &FONTREC::italic, 1},
        {CUR_FORMAT_SETTER(SetFontStrike), 0, &FONTREC::strike, 0},
        {CUR_FORMAT_SETTER(SetFontAllCaps), -1, &FONTREC::allCaps, 1},
        {CUR_FORMAT_SETTER(SetFontUnder), -1, &FONTREC::underline, 1024},
        {CUR_FORMAT_SETTER(SetFontUnder), -5, &FONTREC::underline, 0},
        {CUR_FORMAT_SETTER(SetFontUnder), 0x905, &FONTREC::underline, 0x905},
        {CUR_FORMAT_SETTER(SetFontFamily), 2, &FONTREC::pitchFamily, 32},
        {CUR_FORMAT_SETTER(SetFontFamily), -3, &FONTREC::pitchFamily, 0},
        {CUR_FORMAT_SETTER(SetFontCharSet), -2, &FONTREC::charset, 1},
        {CUR_FORMAT_SETTER(SetFontCharSet), 2, &FONTREC::charset, 2},
        {CUR_FORMAT_SETTER(SetFontSize), -360, &FONTREC::height, -360},
        {CUR_FORMAT_SETTER(SetFontWidth), -100, &FONTREC::width, -100},
        {CUR_FORMAT_SETTER(SetFontShadow), 0x1234, &FONTREC::shadow, 0x1234},
        {CUR_FORMAT_SETTER(SetFontSubSup), -40, &FONTREC::subSup, -40},
    };
    for (const Case& c : cases) {
        // Each row starts from record 0 again. With the -1 left by the row before, the pending
        // record would stay the source and carry the earlier change along.
        doc_->cachedFontIndex = 0;
        c.setter(ctx_, c.value);
        EXPECT_EQ(doc_->pending.*c.field, c.stored) << c.value;
        EXPECT_EQ(doc_->cachedFontIndex, -1);
        // Everything else starts from the current format.
        EXPECT_STREQ(doc_->pending.face, "Arial");
    }
    // A name that is too long is cut, not refused: the first 31 characters end after the word
    // "longer".
    ctx_->SetFontName("A face name that is much longer than a face may be");
    EXPECT_EQ(std::string(doc_->pending.face), std::string("A face name that is much longer than a face may be").substr(0, 31));
}

#undef CUR_FORMAT_SETTER

// Follows a bold change from the setter to a table record and back. The record stores bold as 1,
// while the control's data reports it as -1, the COM value for true.
TEST_F(CurFormatTest, NewTextGetsThePendingFormatAndReadsItBack) {
    ctx_->SetFontBold(1);
    ctx_->LoadCurrentFormat();
    EXPECT_EQ(control_->GetControlData()->fontBold, -1);
    EXPECT_EQ(control_->GetControlData()->fontSize, -199);
    // The table holds only record 0 at this point, so a nonzero index means a record was added for
    // bold Arial. The second call must return the same index, not add another record.
    int32_t index = GetCurrentFontIndex(doc_);
    EXPECT_NE(index, 0);
    EXPECT_EQ(Rec(index).bold, 1);
    EXPECT_STREQ(Rec(index).face, "Arial");
    EXPECT_EQ(doc_->cachedFontIndex, index);
    EXPECT_EQ(GetCurrentFontIndex(doc_), index);

    // Choosing a record by index drops the pending bold, so the current index is 0 again at the
    // end.
    ctx_->SetFontIndex(0);
    BSTR name = ctx_->GetFontName();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(SysStringLen(name), 5u);
    EXPECT_EQ(name[0], u'A');
    // GetFontName hands over a BSTR that the caller has to free.
    SysFreeString(name);
    EXPECT_EQ(GetCurrentFontIndex(doc_), 0);
}

// Merging lays the pending fields over an existing record: a field marked kNotGiven keeps the
// record's value. Only bold is given here, so Times New Roman at -240 gives a second record with
// the same face and height and bold 1.
TEST_F(CurFormatTest, MergeKeepsTheRecordAndTakesGivenFields) {
    int32_t times = Add("Times New Roman", -240);
    FONTREC before = Rec(times);
    doc_->cachedFontIndex = -1;
    FONTREC& p = doc_->pending;
    for (int32_t* f : {&p.pitchFamily, &p.charset, &p.height, &p.width, &p.hidden, &p.allCaps, &p.italic,
                       &p.underline, &p.strike, &p.shadow, &p.subSup})
        *f = kNotGiven;
    // The face has no number that could mark it as not given; an empty name plays that part.
    std::memset(p.face, 0, kFaceSize);
    p.bold = 1;
    int32_t merged = MergeCharFormatChange(doc_, times);
    ASSERT_NE(merged, times);
    EXPECT_STREQ(Rec(merged).face, "Times New Roman");
    EXPECT_EQ(Rec(merged).height, -240);
    EXPECT_EQ(Rec(merged).bold, 1);
    // The source record has to stay as it was, since other text may refer to it by index.
    // Repeating the merge finds the record made the first time and adds no duplicate.
    EXPECT_EQ(std::memcmp(&Rec(times), &before, kFontKeySize), 0);
    EXPECT_EQ(MergeCharFormatChange(doc_, times), merged);
}

// Paragraph 0 has "abc" in record 0 and "def" in the upper-case twin; paragraph 1 has "gh" in bold
// and "ij" in Times New Roman. All four records share the height -199, the one field that survives
// the mixed range below.
TEST_F(CurFormatTest, ScanFindsTheCommonFormat) {
    int32_t arial = 0;
    int32_t upper = Add("ARIAL", -199);
    int32_t bold = Add("Arial", -199, 1);
    int32_t times = Add("Times New Roman", -199);
    CurFormatPar(doc_, "abcdef", {{{arial, 3}, {upper, kParEnd}}, {{0x0000FF, kParEnd}}}, 5);
    CurFormatPar(doc_, "ghij", {{{bold, 2}, {times, kParEnd}}, {{static_cast<int32_t>(0xFF000003u), 2}, {0x0000FF, kParEnd}}}, 6);

    // One record in the range: it becomes the current format.
    doc_->cachedFontIndex = bold;
    // Covers "ab", inside the first run. The index was set to bold beforehand, so a scan that
    // stored nothing would be noticed.
    Select(0, 0, 0, 2);
    RefreshSelectionFormat(doc_, nullptr);
    EXPECT_EQ(doc_->cachedFontIndex, arial);
    EXPECT_EQ(doc_->newColour, 0x0000FF);
    EXPECT_EQ(doc_->defaultParTag, 5);

    // Faces that differ only in case are one face.
    Select(0, 1, 0, 6);
    // The range touches two records, yet the result is index 0 and not -1, because the records
    // differ only in the case of the name.
    RefreshSelectionFormat(doc_, nullptr);
    EXPECT_EQ(doc_->cachedFontIndex, arial);

    // Bold and non-bold text, two faces, two colours, two tags.
    Select(0, 4, 1, 4);
    // Covers "ef" and all of "ghij". No single record describes it, so the index becomes -1 and
    // the pending record holds what is common: bold differs and is marked, the face is emptied,
    // the height stays -199. The mixed paragraph tag is marked with INT32_MIN.
    RefreshSelectionFormat(doc_, nullptr);
    EXPECT_EQ(doc_->cachedFontIndex, -1);
    EXPECT_EQ(doc_->pending.bold, kNotGiven);
    EXPECT_STREQ(doc_->pending.face, "");
    EXPECT_EQ(doc_->pending.height, -199);
    EXPECT_EQ(doc_->newColour, kNotGiven);
    EXPECT_EQ(doc_->defaultParTag, INT32_MIN);

    // The palette index is reported as its colour.
    Select(1, 0, 1, 1);
    RefreshSelectionFormat(doc_, nullptr);
    EXPECT_EQ(doc_->newColour, static_cast<int32_t>(RGB(128, 128, 0)));
    EXPECT_EQ(doc_->cachedFontIndex, bold);

    // An empty selection scans nothing.
    Select(1, 1, 1, 1);
    // The caret stands in the bold run, so a scan that ran after all would replace this index with
    // bold.
    doc_->cachedFontIndex = times;
    RefreshSelectionFormat(doc_, nullptr);
    EXPECT_EQ(doc_->cachedFontIndex, times);
}

TEST_F(CurFormatTest, SymbolGuardsLeaveBulletsOut) {
    int32_t symbol = Add("Symbol", -199, 0, SYMBOL_CHARSET);
    ASSERT_EQ(Rec(symbol).charset, SYMBOL_CHARSET);
    int32_t arial = 0;
    CurFormatPar(doc_, "o\tItem text", {{{symbol, 2}, {arial, kParEnd}}, {}});
    CurFormatPar(doc_, "plain x y", {{{arial, 6}, {symbol, 7}, {arial, kParEnd}}, {}});
    // A bullet is symbol text at the start of the paragraph. The symbol character at position 6 of
    // paragraph 1 does not count, and index 2, past the last paragraph, gives 0 instead of
    // failing.
    EXPECT_EQ(ctx_->ParIsBulleted(0), 1);
    EXPECT_EQ(ctx_->ParIsBulleted(1), 0);
    EXPECT_EQ(ctx_->ParIsBulleted(2), 0);

    // The third row shows how the guards differ: the range takes in both paragraphs, the bullet is
    // skipped, but the "x" in Symbol still mixes the faces and sets mixedSymbol. In the fourth row
    // the "x" is skipped too, so the face is kept, and mixedSymbol still reports it.
    struct Case {
        int32_t keepBullet, keepSymbol;
        int32_t endPar, endChar;
        bool faceKept;
        int32_t mixedSymbol;
    } cases[] = {
        {0, 0, 0, 8, false, 0},  // the bullet run mixes the faces
        {1, 0, 0, 8, true, 0},   // a leading bullet is left out
        {1, 0, 1, 9, false, 1},  // other symbol text is not
        {0, 1, 1, 9, true, 1},   // every symbol run is left out
    };
    for (const Case& c : cases) {
        tagDatCharFormatEx rec{};
        rec.DontChangeSymbolBullet = c.keepBullet;
        rec.DontChangeSymbol = c.keepSymbol;
        Select(0, 0, c.endPar, c.endChar);
        RefreshSelectionFormat(doc_, &rec);
        // The expected result changes from each row to the next, so a scan that left the previous
        // answer in place would fail.
        EXPECT_EQ(std::string(doc_->pending.face) == "Arial", c.faceKept) << c.keepBullet << c.keepSymbol;
        EXPECT_EQ(doc_->cachedFontIndex == arial, c.faceKept);
        EXPECT_EQ(rec.mixedSymbol, c.mixedSymbol) << c.keepBullet << c.keepSymbol << c.endPar;
    }
}

TEST_F(CurFormatTest, FontDialogEditsThePendingFormat) {
    using namespace platform::testing;
    // The recorded dialogs are shared between tests; without clearing them the count of two below
    // could include another test's.
    ClearRecordedCommonDialogs();
    BeginCharFormatChange(doc_);
    // Underline and shadow are not part of the dialog answer built below, so they show whether an
    // accepted dialog leaves other fields alone.
    doc_->pending.underline = 1024;
    doc_->pending.shadow = 0x0100;
    FONTREC before = doc_->pending;
    PushFontDialogCancel();
    EXPECT_EQ(ctx_->ShowChooseFontDialog(), 0);
    EXPECT_EQ(std::memcmp(&doc_->pending, &before, kFontKeySize), 0);

    FontDialogAnswer answer;
    answer.face = "Courier New";
    answer.style = "Bold";
    answer.pointSize = 12;  // the dialog offers 4 to 13 points
    PushFontDialogAnswer(answer);
    doc_->cachedFontIndex = 5;  // no such record: the pending format is the source
    EXPECT_EQ(ctx_->ShowChooseFontDialog(), 1);
    EXPECT_EQ(doc_->cachedFontIndex, -1);
    EXPECT_STREQ(doc_->pending.face, "Courier New");
    // 12 points at 20 units each make 240, stored negative as a character height.
    EXPECT_EQ(doc_->pending.height, -240);
    EXPECT_EQ(doc_->pending.bold, 1);
    EXPECT_EQ(doc_->pending.underline, 1024);
    EXPECT_EQ(doc_->pending.shadow, 0x0100);
    EXPECT_NE(doc_->changeFlags & 4, 0);
    std::vector<CommonDialogRecord> asked = RecordedCommonDialogs();
    // The cancelled call is recorded as well, so entry 1 is the accepted one. The assertion also
    // guards the index.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].flags & 0x2441u, 0x2441u);
    ClearRecordedCommonDialogs();
    ClearCommonDialogAnswers();
}

TEST_F(CurFormatTest, ParagraphTagOfTheSelection) {
    CurFormatPar(doc_, "a", {{{0, kParEnd}}, {}}, 1);
    CurFormatPar(doc_, "b", {{{0, kParEnd}}, {}}, 2);
    CurFormatPar(doc_, "c", {{{0, kParEnd}}, {}}, 3);
    // The end names paragraph 9 although the last is 2: the range is cut to the paragraphs that
    // exist, and paragraph 0, before the start, keeps its tag.
    Select(1, 0, 9, 0);
    SetSelectedParagraphTag(doc_, 42);
    EXPECT_EQ(ParAt(doc_, 0)->parTag, 1);
    EXPECT_EQ(ParAt(doc_, 1)->parTag, 42);
    EXPECT_EQ(ParAt(doc_, 2)->parTag, 42);
    EXPECT_EQ(doc_->defaultParTag, 42);
}

// Setters over a selection of laid-out text.
class CurFormatEditTest : public EditFixture {};

// With text selected, a setter changes the text's own runs. Positions 1 to 3 of "abcdef" become
// bold, while 0 and 4 on either side keep record 0.
TEST_F(CurFormatEditTest, SettersFormatTheSelection) {
    Build({"abcdef", "ghi"});
    Select(0, 1, 0, 4);
    ctx_->SetFontBold(1);
    int32_t bold = FontAt(0, 1);
    EXPECT_EQ(FontAt(0, 0), 0);
    EXPECT_EQ(g_fontTable.records[bold].bold, 1);
    EXPECT_STREQ(g_fontTable.records[bold].face, "Arial");
    EXPECT_EQ(FontAt(0, 3), bold);
    EXPECT_EQ(FontAt(0, 4), 0);
    EXPECT_EQ(FontAt(1, 0), 0);

    // The scan of the same selection gives the bold record back.
    doc_->cachedFontIndex = 0;
    // The index was put back to 0, so bold can only come from the scan.
    RefreshSelectionFormat(doc_, nullptr);
    EXPECT_EQ(doc_->cachedFontIndex, bold);

    // In select-all mode a setter covers the whole document.
    Cursor(1, 1);
    doc_->unifontMode = 1;
    // The caret alone selects nothing, but the mode widens the range to the whole document, and
    // the selection is left spanning it, from 0,0 to 1,3.
    ctx_->SetFontSize(-300);
    EXPECT_EQ(doc_->selStart.par, 0);
    EXPECT_EQ(doc_->selStart.chr, 0);
    EXPECT_EQ(doc_->selEnd.par, 1);
    EXPECT_EQ(doc_->selEnd.chr, 3);
    for (int32_t p = 0; p < 2; ++p)
        for (int32_t c = 0; c < ParAt(doc_, p)->charCount; ++c)
            EXPECT_EQ(g_fontTable.records[FontAt(p, c)].height, -300) << p << c;
    // The size is merged into each run's own record, so the bold set earlier on "bcd" survives.
    EXPECT_EQ(g_fontTable.records[FontAt(0, 2)].bold, 1);
    doc_->unifontMode = 0;

    // The character-format record applies the ordinary way.
    Select(1, 0, 1, 2);
    tagDatCharFormatEx rec{};
    // The mask names the fields that apply, and dwEffects gives the value of the masked effects.
    // The height is not in the mask, so it stays -300, and "i" at position 2, outside the
    // selection, keeps Arial.
    rec.dwMask = kCharFormatItalic | kCharFormatFace;
    rec.dwEffects = kCharFormatItalic;
    std::strcpy(rec.szFaceName, "Times New Roman");
    ctx_->SetFontCharFormatDefault(&rec);
    EXPECT_STREQ(g_fontTable.records[FontAt(1, 0)].face, "Times New Roman");
    EXPECT_EQ(g_fontTable.records[FontAt(1, 1)].italic, 1);
    EXPECT_EQ(g_fontTable.records[FontAt(1, 1)].height, -300);
    EXPECT_STREQ(g_fontTable.records[FontAt(1, 2)].face, "Arial");
}

}  // namespace
