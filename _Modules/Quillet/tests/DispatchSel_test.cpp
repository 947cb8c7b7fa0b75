// The dispatch methods that work through the selection properties (engine
// selection numbers behind them): selecting a line, whole-text reads and
// writes, symbols, the stealth selection length, and phrase search.
#include "DispatchFixture.h"

#include "layout/Line.h"
#include "model/Undo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace dispatch_test;

class DispatchSelTest : public DispatchTest {
protected:
    void SetUp() override {
        DispatchTest::SetUp();
        // A control's own document starts with one empty paragraph, and text that is read in takes
        // its measure from it, so the fixture adds one.
        AddPar("");
    }
    // The document from plain text (InternalBound with DataType 0).
    void Load(const char* text) {
        // DataType is set before the text, since the write reads its string in the format set at
        // that moment.
        ASSERT_EQ(Put(24, VariantI4(0)), S_OK);
        ASSERT_EQ(Put(55, VariantText(text)), S_OK);
        doc_ = EnsureControlDocument(control_);
    }
    // Joins the paragraph texts with a bar, so one string compares both the text and the breaks:
    // "alpha" and "beta" give "alpha|beta".
    std::string Paragraphs() {
        doc_ = EnsureControlDocument(control_);
        std::string s;
        for (int32_t i = 0; i < doc_->parCount; ++i) s += std::string(i ? "|" : "") + ParAt(doc_, i)->text;
        return s;
    }
    // Writes start with anchor and end with cursor straight into the document; nothing here sorts
    // them, so the earlier position goes first.
    void Select(int32_t p1, int32_t c1, int32_t p2, int32_t c2) {
        doc_ = EnsureControlDocument(control_);
        doc_->selStart = doc_->anchor = TEXTPOS{p1, c1, nullptr};
        doc_->selEnd = doc_->cursor = TEXTPOS{p2, c2, nullptr};
    }
};

TEST_F(DispatchSelTest, SelectLineStopsAtTheEndOfItsParagraph) {
    std::string words;
    // 80 times five characters make 400, meant to wrap; the check on the line count below stops
    // the test if they fit on one line.
    for (int i = 0; i < 80; ++i) words += "word ";
    Load((words + "\r\nnext").c_str());
    control_->GetLineCount();  // lays the paragraphs out
    TEXTPAR* first = ParAt(doc_, 0);
    const int32_t lines = static_cast<int32_t>(first->lines.count);
    ASSERT_GE(lines, 2);
    // A middle line: to the first character of the next line.
    ASSERT_EQ(control_->SelectLine(0), 0);
    doc_ = EnsureControlDocument(control_);
    first = ParAt(doc_, 0);
    EXPECT_TRUE(TextPosEqual(doc_->selStart, (TEXTPOS{0, 0, nullptr})));
    EXPECT_TRUE(TextPosEqual(doc_->selEnd, (TEXTPOS{0, first->lines.At<TEXTLINE>(1)->firstChar, nullptr})));
    // The paragraph's last line: to its end, not into the next paragraph.
    ASSERT_EQ(control_->SelectLine(lines - 1), 0);
    doc_ = EnsureControlDocument(control_);
    first = ParAt(doc_, 0);
    const TEXTLINE* last = first->lines.At<TEXTLINE>(static_cast<unsigned>(lines - 1));
    EXPECT_TRUE(TextPosEqual(doc_->selStart, (TEXTPOS{0, last->firstChar, nullptr})));
    EXPECT_TRUE(TextPosEqual(doc_->selEnd, (TEXTPOS{0, first->charCount, nullptr})));
    // The next paragraph's line, and beyond the document.
    ASSERT_EQ(control_->SelectLine(lines), 0);
    EXPECT_EQ(EnsureControlDocument(control_)->selStart.par, 1);
    EXPECT_EQ(control_->SelectLine(lines + 1), -1);
}

TEST_F(DispatchSelTest, SelQuilletReadsAndWritesTheWholeTextKeepingTheSelection) {
    Load("alpha\r\nbeta");
    Select(1, 1, 1, 3);
    const int32_t start = control_->GetSelStart(), length = control_->GetSelLength();
    BSTR text = control_->GetSelQuillet();
    EXPECT_EQ(TextOf(text), "alpha\r\nbeta");
    SysFreeString(text);
    EXPECT_EQ(control_->GetSelStart(), start);
    EXPECT_EQ(control_->GetSelLength(), length);

    // With a break counted as two the new text has 15 characters, so the selection taken in the
    // old text still fits and can be put back.
    control_->SetSelQuillet("one\r\ntwo\r\nthree");
    EXPECT_EQ(Paragraphs(), "one|two|three");
    EXPECT_EQ(control_->GetSelStart(), start);
    EXPECT_EQ(control_->GetSelLength(), length);
    EXPECT_EQ(control_->GetScrollVert(), 0);
}

TEST_F(DispatchSelTest, SelAllFTextReadsTheWholeDocumentInFormat81) {
    Load("alpha");
    // Format 0 asks for the default format, which the call also leaves in m_selFType.
    BSTR rtf = control_->GetSelAllFText(0);
    EXPECT_EQ(control_->m_selFType, 81);
    EXPECT_EQ(TextOf(rtf).rfind("{\\rtf", 0), 0u) << TextOf(rtf);
    EXPECT_NE(TextOf(rtf).find("alpha"), std::string::npos);
    // Written back whole in the same format.
    control_->SetSelAllFText(TextOf(rtf).c_str(), 0);
    SysFreeString(rtf);
    EXPECT_EQ(Paragraphs(), "alpha");
}

TEST_F(DispatchSelTest, InsertSymbolIsOneUndoStepLeftSelectedInItsFont) {
    Load("ab");
    Select(0, 1, 0, 1);
    control_->InsertSymbol("\xa7", "Wingdings", SYMBOL_CHARSET);
    // The literal is split because a hex escape takes in every hex digit after it, and the b would
    // be read as part of the escape.
    EXPECT_EQ(Paragraphs(), "a\xa7" "b");
    doc_ = EnsureControlDocument(control_);
    EXPECT_TRUE(TextPosEqual(doc_->selStart, (TEXTPOS{0, 1, nullptr})));
    EXPECT_TRUE(TextPosEqual(doc_->selEnd, (TEXTPOS{0, 2, nullptr}))) << doc_->selEnd.par << "," << doc_->selEnd.chr;
    BSTR face = control_->GetFontName();
    EXPECT_EQ(TextOf(face), "Wingdings");
    SysFreeString(face);
    {
        TEXTCTX ctx(control_);
        doc_->undo.Replay(&ctx);
    }
    EXPECT_EQ(Paragraphs(), "ab");
    // A single replay brought the text back, and with nothing left to undo, the character and its
    // font are shown to be one step.
    EXPECT_FALSE(EnsureControlDocument(control_)->undo.CanUndo());
}

TEST_F(DispatchSelTest, StealthSelLengthLeavesEverySelectionValueAsItWas) {
    Load("abc\r\ndefg");
    Select(0, 1, 0, 2);
    const int32_t values[] = {control_->GetSelLength(), control_->GetSelStart(), control_->GetSelToPar(),
                              control_->GetSelToChar()};
    // From character 1 a length of 5 would run over the break into "defg", so an end that really
    // moved would show in the values read afterwards.
    control_->SetStealthSelLength(5);
    const int32_t after[] = {control_->GetSelLength(), control_->GetSelStart(), control_->GetSelToPar(),
                             control_->GetSelToChar()};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i], values[i]) << i;
    EXPECT_TRUE(TextPosEqual(EnsureControlDocument(control_)->selEnd, (TEXTPOS{0, 2, nullptr})));
}

TEST_F(DispatchSelTest, FindPhraseExSearchesFromTheCursor) {
    Load("alpha beta\r\ngamma beta");
    Select(0, 0, 0, 0);
    LONG begin = -1, length = -1;
    EXPECT_EQ(control_->FindPhraseEx(disp_, "beta", -1, "", static_cast<short>(kNotGiven), kNotGiven, &begin, &length), 1);
    // "beta" starts after the six characters of "alpha ".
    EXPECT_EQ(begin, 6);
    EXPECT_EQ(length, 4);
    // The search runs forward from the cursor: "alpha" lies before paragraph 1 and isn't found.
    Select(1, 0, 1, 0);
    EXPECT_EQ(control_->FindPhraseEx(disp_, "alpha", -1, "", static_cast<short>(kNotGiven), kNotGiven, &begin, &length),
              kNotGiven);
    // Through Invoke by DISPID, the outs by reference.
    Select(0, 0, 0, 0);
    VARIANT unknown;
    VariantInit(&unknown);
    unknown.vt = VT_UNKNOWN;
    unknown.punkVal = disp_;
    // The call takes over the reference in the variant, so one more is added to keep disp_ valid
    // for the fixture.
    disp_->AddRef();
    VARIANT b, l;
    VariantInit(&b);
    VariantInit(&l);
    b.vt = l.vt = VT_BYREF | VT_I4;
    LONG outBegin = 0, outLength = 0;
    b.plVal = &outBegin;
    l.plVal = &outLength;
    EXPECT_EQ(CallI4(130, {unknown, VariantText("gamma"), VariantI4(-1), VariantText(""), VariantI4(kNotGiven),
                           VariantI4(kNotGiven), b, l}),
              1);
    // The ten characters of "alpha beta" and two for the break put "gamma" at 12.
    EXPECT_EQ(outBegin, 12);
    EXPECT_EQ(outLength, 5);
}

}  // namespace
