// The dispatch methods that work through the paragraph properties (engine
// paragraph and tab numbers behind them): the ruler's origin moved, the
// alignments in use, the export preparations' selection, and narrowing a
// one-paragraph text.
#include "DispatchFixture.h"
#include "QltTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace dispatch_test;

class DispatchParTest : public DispatchTest {
protected:
    // The engine changes the document width only for a control with a
    // window: the control gets a plain one.
    void SetUp() override {
        DispatchTest::SetUp();
        window_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        control_->SetWindow(window_);
        AddPar("");
    }
    void TearDown() override {
        control_->SetWindow(nullptr);
        EnsureControlDocument(control_)->window = nullptr;
        DispatchTest::TearDown();
        DestroyWindow(window_);
    }
    void LoadRtf(const std::string& body) {
        ASSERT_EQ(Put(24, VariantI4(3)), S_OK);
        const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 " + body + "}";
        ASSERT_EQ(Put(55, VariantText(rtf.c_str())), S_OK);
        doc_ = EnsureControlDocument(control_);
    }
    // Left indent and tab stops of paragraph i through the properties.
    std::string ParStops(int32_t i) {
        control_->SetSelLength(0);
        control_->SetCurPar(i);
        std::string s = std::to_string(control_->GetLeftIndent()) + ":";
        for (short j = 0; j < control_->GetTabCount(); ++j) s += " " + std::to_string(control_->GetTabLocations(j));
        return s;
    }

    HWND window_ = nullptr;
};

TEST_F(DispatchParTest, IndentRulerShiftsIndentsAndTabStops) {
    LoadRtf("\\pard\\tx720\\tx1440 one\\par two\\par");
    ASSERT_EQ(doc_->parCount, 3);
    for (int32_t i = 0; i < 3; ++i) ASSERT_EQ(ParStops(i), "0: 720 1440") << i;
    const int32_t width = control_->GetDocWidth();
    control_->IndentRuler(360, FALSE);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(ParStops(i), "360: 1080 1800") << i;
    EXPECT_EQ(control_->GetDocWidth(), width + 360);
}

TEST_F(DispatchParTest, IndentRulerWithTextToTheLeftKeepsTheFirstLine) {
    LoadRtf("\\pard\\fi360 one\\par\\pard two\\par");
    control_->IndentRuler(720, TRUE);
    control_->SetSelLength(0);
    control_->SetCurPar(0);
    // The first paragraph hangs from the new left edge; its first line
    // starts at the new edge.
    EXPECT_EQ(control_->GetLeftIndent(), 720);
    EXPECT_EQ(control_->GetFirstLineIndent(), -720);
    EXPECT_EQ(ParStops(1), "720:");
}

TEST_F(DispatchParTest, TextAlignmentSetsABitPerAlignmentInUse) {
    EXPECT_EQ(control_->GetTextAlignment(), 1);  // the one empty left-aligned paragraph
    LoadRtf("\\pard\\qc centred\\par\\pard\\qj justified\\par\\qj more");
    doc_->selStart = doc_->selEnd = TEXTPOS{1, 2, nullptr};
    EXPECT_EQ(CallI4(181), (1 << 2) | (1 << 3));
    EXPECT_TRUE(TextPosEqual(doc_->selStart, (TEXTPOS{1, 2, nullptr})));
    control_->SetRunMode(1);
    EXPECT_EQ(Call(181, {}), DISP_E_EXCEPTION);
    control_->SetRunMode(2);
}

TEST_F(DispatchParTest, ExportPreparationSelectsTheParagraphsWhole) {
    LoadRtf("first\\par second\\par third");
    doc_->selStart = doc_->anchor = TEXTPOS{0, 2, nullptr};
    doc_->selEnd = doc_->cursor = TEXTPOS{1, 3, nullptr};
    for (DISPID id : {157, 158, 159, 180, 185}) {
        ASSERT_EQ(Call(id, {}), S_OK) << id;
        doc_ = EnsureControlDocument(control_);
        EXPECT_TRUE(TextPosEqual(doc_->selStart, (TEXTPOS{0, 0, nullptr}))) << id;
        EXPECT_EQ(doc_->selEnd.par, 1) << id;
        EXPECT_EQ(doc_->selEnd.chr, ParAt(doc_, 1)->charCount) << id;
    }
}

TEST_F(DispatchParTest, BalanceTextNarrowsOneParagraphAndRestoresTheLastWidthTried) {
    // Words are added until one more starts a third line, so that the last
    // line holds a single word whatever the fonts measure.
    std::string words;
    int32_t lines = 0;
    for (int i = 0; i < 200 && lines < 3; ++i) {
        words += "balanced ";
        LoadRtf(words);
        lines = control_->GetLineCount();
    }
    ASSERT_EQ(lines, 3);
    const int32_t width = control_->GetDocWidth();
    const int32_t result = control_->BalanceText();
    EXPECT_EQ(control_->GetDocWidth(), result);
    // The last of three lines was short: the text is narrower and keeps
    // its line count.
    EXPECT_LT(result, width);
    EXPECT_EQ(control_->GetLineCount(), lines);
}

const char kBulletRtf[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}\\f1 \\'b7\\f0\\tab }";

TEST_F(DispatchParTest, BulletingTheSelectionSelectsItsParagraphsWhole) {
    LoadRtf("one\\par two\\par three");
    doc_->selStart = doc_->anchor = TEXTPOS{0, 1, nullptr};
    doc_->selEnd = doc_->cursor = TEXTPOS{1, 1, nullptr};
    EXPECT_EQ(CallI4(183, {VariantText(kBulletRtf), VariantI4(0)}), -1);
    doc_ = EnsureControlDocument(control_);
    EXPECT_EQ(std::string(ParAt(doc_, 0)->text), "\xb7\tone");
    EXPECT_EQ(std::string(ParAt(doc_, 1)->text), "\xb7\ttwo");
    EXPECT_EQ(std::string(ParAt(doc_, 2)->text), "three");
    EXPECT_TRUE(TextPosEqual(doc_->selStart, (TEXTPOS{0, 0, nullptr})));
    EXPECT_EQ(doc_->selEnd.par, 1);
    EXPECT_EQ(doc_->selEnd.chr, ParAt(doc_, 1)->charCount);
    // An empty bullet takes them away again; a cursor without selection
    // stays in its paragraph.
    doc_->selStart = doc_->anchor = doc_->selEnd = doc_->cursor = TEXTPOS{1, 3, nullptr};
    EXPECT_EQ(CallI4(183, {VariantText(""), VariantI4(0)}), -1);
    doc_ = EnsureControlDocument(control_);
    EXPECT_EQ(std::string(ParAt(doc_, 1)->text), "two");
    EXPECT_EQ(doc_->selStart.par, 1);
    EXPECT_TRUE(TextPosEqual(doc_->selStart, doc_->selEnd));
}

TEST_F(DispatchParTest, TaggedBlocksBySelectionAndColourMarkers) {
    LoadRtf("a<!@AutoColor@!>1\\par b<!@AutoColor@!>2\\par c<!@AutoColor@!>3\\par d");
    const int32_t tags[] = {2, 3, 4, 5};
    for (int32_t i = 0; i < 4; ++i) ParAt(doc_, i)->parTag = tags[i];
    // The markers go from the paragraph tagged 2 through the one tagged 3.
    ASSERT_EQ(Call(149, {VariantI4(2), VariantI4(3)}), S_OK);
    doc_ = EnsureControlDocument(control_);
    EXPECT_EQ(std::string(ParAt(doc_, 0)->text), "a1");
    EXPECT_EQ(std::string(ParAt(doc_, 1)->text), "b2");
    EXPECT_EQ(std::string(ParAt(doc_, 2)->text), "c<!@AutoColor@!>3");
    EXPECT_EQ(CallI4(155, {VariantI4(2)}), 0);
    doc_ = EnsureControlDocument(control_);
    EXPECT_EQ(std::string(ParAt(doc_, 2)->text), "c3");
    // The block tagged 3 through 4 selected.
    EXPECT_EQ(CallI4(132, {VariantI4(3), VariantI4(4), VariantI4(0)}), -1);
    doc_ = EnsureControlDocument(control_);
    EXPECT_TRUE(TextPosEqual(doc_->selStart, (TEXTPOS{1, 0, nullptr})));
    // Through the end of the paragraph tagged 4: up to the next one's start.
    EXPECT_TRUE(TextPosEqual(doc_->selEnd, (TEXTPOS{3, 0, nullptr})))
        << doc_->selEnd.par << "," << doc_->selEnd.chr;
}

TEST_F(DispatchParTest, ResizeRequestsAnnounceTheDocumentSize) {
    RecordingEvents events;
    control_->SetEvents(&events);
    LoadRtf("one\\par two");
    control_->m_controlId = 7;
    control_->m_eventMask = 0x40000;
    control_->RequestResize();
    ASSERT_EQ(events.notifies.size(), 1u);
    EXPECT_EQ(events.notifies[0].code, 0x701);
    EXPECT_EQ(events.notifies[0].id, 7);
    EXPECT_EQ(events.notifies[0].window, window_);
    EXPECT_EQ(control_->m_eventMask, 0x40000);
    // Pending: only when the height changed since the last notice.
    control_->RequestPendingResize();
    EXPECT_EQ(events.notifies.size(), 1u);
    EnsureControlDocument(control_)->reportedHeight = -1;
    control_->RequestPendingResize();
    EXPECT_EQ(events.notifies.size(), 2u);
    control_->SetEvents(nullptr);
}

}  // namespace
