// The staging-paragraph numbers of the property engine, probed at the engine
// level (TEXTCTX::SetProperty and GetProperty with the property number):
// the staging values and their ranges, the staging tabs and border, and the
// copies between the staging paragraph and the document's paragraphs.
#include "formats/RtfWriter.h"
#include "shell/CtlProc.h"
#include "tests/RtfTestSupport.h"

#include <oleauto.h>
#include <platform/text.h>

#include <string>

namespace {

// Drives the property engine by number, as its callers do, and reads the results both through the
// engine and from the control's data. SetProperty and GetProperty answer 0 for success and an
// error code otherwise. The LPARAM holds the value itself, a pointer to text or a pointer to a
// record, depending on the number.
class StagingTest : public RtfLaidOutTest {
protected:
    void Build(const std::string& body) { BuildLaidOut("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}" + body + "}"); }
    TEXTPAR* Par(int32_t p) const { return ParAt(doc_, p); }
    CONTROLDATA* Data() const { return control_->GetControlData(); }
    int32_t Set(int32_t number, LPARAM value) { return ctx_->SetProperty(number, value); }
    int32_t Get32(int32_t number) {
        // The pattern shows up in the comparison if a getter answers 0 without writing the slot.
        int32_t slot = 0x55555555;
        EXPECT_EQ(ctx_->GetProperty(number, reinterpret_cast<LPARAM>(&slot)), 0) << number;
        return slot;
    }
    int32_t SetIndexed(int32_t number, int32_t index, int32_t value) {
        // The record takes the value first and the index last, against the order of this helper's
        // arguments.
        INDEXEDVALUE rec{value, 0, index};
        return ctx_->SetProperty(number, reinterpret_cast<LPARAM>(&rec));
    }
    int32_t GetIndexed(int32_t number, int32_t index, int32_t* value) {
        // The preset is handed on even after an error, so a caller that finds 0x5555 knows that
        // the engine wrote nothing.
        INDEXEDVALUE rec{0x5555, 0, index};
        int32_t r = ctx_->GetProperty(number, reinterpret_cast<LPARAM>(&rec));
        *value = static_cast<int32_t>(rec.value);
        return r;
    }
    std::string StagingText() const {
        BSTR t = Data()->dpText;
        return t ? platform::Utf16ToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(t), SysStringLen(t)))
                 : std::string("<none>");
    }
    // The body's left indent as the host gives it.
    int32_t BodyIndent(int32_t p) const {
        // The left edge includes the text's origin and, with a hanging first line, lies at that
        // line's start. With an origin of 15, a left edge of 375 and a first indent of -360 the
        // body is at 375 - 15 + 360 = 720.
        return Par(p)->leftEdge - kTextXOffset + (Par(p)->firstIndent < 0 ? -Par(p)->firstIndent : 0);
    }
    int32_t RightIndent(int32_t p) const { return doc_->docWidth - Par(p)->leftEdge - Par(p)->textWidth; }
};

// The rows run in order against the same data. A refused value must leave the last accepted one,
// which the reads below check: 49 takes 3, refuses 4 and -1, and is still 3. Number 50 is stored
// with 15 added, so it accepts -15 up to the document width less 16.
TEST_F(StagingTest, StagingValuesCheckTheirRanges) {
    Build("x");
    const int32_t width = doc_->docWidth;
    struct Row {
        int32_t number, value, result;
    } rows[] = {
        {49, 3, 0}, {49, 4, 1}, {49, -1, 1},
        {50, -15, 0}, {50, -16, 1}, {50, width - 15, 1},
        {51, -1, 1}, {51, width, 1}, {51, 0, 0},
        {52, 32001, 1}, {52, -1, 1}, {52, 32000, 0},
        {79, 32001, 1}, {79, 5, 0}, {80, -1, 1}, {80, 7, 0},
        {81, -4047, 1}, {81, width, 1}, {81, -4046, 0},
    };
    for (const Row& r : rows) EXPECT_EQ(Set(r.number, r.value), r.result) << r.number << " " << r.value;
    // DPLeftIndent -15 is stored as 0 and read back as -15.
    EXPECT_EQ(Data()->dpLeftIndent, 0);
    EXPECT_EQ(Get32(50), -15);
    EXPECT_EQ(Data()->dpAlign, 3);
    EXPECT_EQ(Get32(51), 0);
    EXPECT_EQ(Get32(52), 32000);
    EXPECT_EQ(Data()->dpBottomIndent, 5);
    EXPECT_EQ(Data()->dpLineSpacing, 7);
    EXPECT_EQ(Data()->dpFirstIndent, -4046);

    // The staging tab step is limited to 16..10000.
    struct Step {
        // Unlike the values above, a step out of range is not refused: the engine answers 0 and
        // stores the nearest limit.
        int32_t value, stored;
    } steps[] = {{-3, 16}, {0, 16}, {15, 16}, {720, 720}, {10001, 10000}};
    for (const Step& s : steps) {
        EXPECT_EQ(Set(70, s.value), 0);
        EXPECT_EQ(Get32(70), s.stored) << s.value;
    }
}

TEST_F(StagingTest, StagingTabsAndBorderWorkWithoutAWindowOrStagingRecord) {
    ASSERT_EQ(Data()->staging, nullptr);
    // Index -1 addresses no stop but the alignment that later adds take; both stops added below
    // get 1 from it.
    EXPECT_EQ(SetIndexed(96, -1, 1), 0);  // alignment of later adds
    EXPECT_EQ(Set(94, 500), 0);
    ASSERT_NE(Data()->staging, nullptr);
    EXPECT_EQ(Set(94, 2000), 0);
    int32_t v = 0;
    // Only the low 16 bits are compared, so what the upper half of the preset slot holds does not
    // matter.
    EXPECT_EQ(Get32(93) & 0xFFFF, 2);
    EXPECT_EQ(GetIndexed(92, 0, &v), 0);
    EXPECT_EQ(v, 500);
    EXPECT_EQ(GetIndexed(96, 1, &v), 0);
    EXPECT_EQ(v, 1);
    // A bad index answers the tab list's error code and writes nothing.
    for (int32_t number : {92, 96}) {
        EXPECT_EQ(GetIndexed(number, 2, &v), 381) << number;
        EXPECT_EQ(v, 0x5555);
        EXPECT_EQ(GetIndexed(number, -1, &v), 381) << number;
    }
    EXPECT_EQ(SetIndexed(92, 5, 100), 381);
    // Moved, keeping its alignment; realigned by index.
    EXPECT_EQ(SetIndexed(92, 0, 3000), 0);
    // The stops are kept in order of position: moved from 500 to 3000, the first one passes the
    // stop at 2000 and now has index 1.
    EXPECT_EQ(GetIndexed(92, 1, &v), 0);
    EXPECT_EQ(v, 3000);
    EXPECT_EQ(GetIndexed(96, 1, &v), 0);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(SetIndexed(96, 0, 2), 0);
    EXPECT_EQ(GetIndexed(96, 0, &v), 0);
    EXPECT_EQ(v, 2);
    // Realigning a single stop also changes the alignment kept for later adds, which was 1 until
    // now.
    EXPECT_EQ(Data()->dpTabAlign, 2);
    EXPECT_EQ(Set(95, 2000), 0);
    EXPECT_EQ(Get32(93) & 0xFFFF, 1);
    // The count can be written only as 0, which clears the list; 1 is refused even though it is
    // the current count.
    EXPECT_EQ(Set(93, 1), 1);
    EXPECT_EQ(Get32(93) & 0xFFFF, 1);
    EXPECT_EQ(Set(93, 0), 0);
    EXPECT_EQ(Get32(93) & 0xFFFF, 0);
    // Adding and removing a stop are requests without a value to read, so a get is refused.
    for (int32_t number : {94, 95}) {
        int32_t slot = 7;
        EXPECT_EQ(ctx_->GetProperty(number, reinterpret_cast<LPARAM>(&slot)), 1);
    }

    EXPECT_EQ(Set(102, static_cast<int32_t>(0xFFFFFFFF)), 0);
    // The top bit and the bits 0xF0 are dropped, the others are kept.
    EXPECT_EQ(Get32(102), 0x7FFFFF0F);
}

// Number 56 copies a paragraph's format into the staging values and 54 copies them onto a
// paragraph; both count paragraphs from 0.
TEST_F(StagingTest, AParagraphsFormatComesIntoTheStagingValues) {
    Build("one\\par\\pard\\li720\\fi-360\\ri400\\sb120\\qc\\tx2000 two\\par three");
    EXPECT_EQ(Set(56, 1), 0);
    EXPECT_EQ(Data()->lastParToDPP, 1);
    EXPECT_EQ(Data()->dpAlign, 2);
    EXPECT_EQ(Get32(50), 720);
    EXPECT_EQ(Get32(51), 400);
    EXPECT_EQ(Get32(52), 120);
    EXPECT_EQ(Data()->dpFirstIndent, -360);
    int32_t v = 0;
    EXPECT_EQ(GetIndexed(92, 0, &v), 0);
    EXPECT_EQ(v, 2000);

    // Outside the document: the last index becomes count - 1, nothing else.
    for (int32_t index : {-1, 3}) {
        // Copying paragraph 0 first sets the indent to 0. Paragraph 2 has an indent of 720,
        // carried on because no \pard precedes it, so a 0 afterwards shows that the bad index
        // copied nothing although 2 was recorded.
        EXPECT_EQ(Set(56, 0), 0);
        EXPECT_EQ(Set(56, index), 0);
        EXPECT_EQ(Data()->lastParToDPP, 2) << index;
        EXPECT_EQ(Get32(50), 0);
    }

    // The staging format onto paragraph 2; its text stays.
    EXPECT_EQ(Set(56, 1), 0);
    EXPECT_EQ(Set(54, 2), 0);
    EXPECT_EQ(Data()->lastDPtoParP, 2);
    EXPECT_EQ(Text(2), "three");
    EXPECT_EQ(BodyIndent(2), 720);
    EXPECT_EQ(Par(2)->firstIndent, -360);
    EXPECT_EQ(RightIndent(2), 400);
    EXPECT_EQ(Par(2)->spaceBefore, 121);
    EXPECT_EQ(Par(2)->Align(), 2);
    // Tab positions in the document include the text's origin: 2000 + 15.
    EXPECT_EQ(Par(2)->TabPosition(0), 2015);
    EXPECT_NE(Par(2)->lines.count, 0);
    // The paragraph has been laid out again, with its new space of 120 below the one before.
    EXPECT_EQ(Par(2)->top, Par(1)->top + Par(1)->height + Par(1)->spaceAfter + 120);
}

// Number 58 fetches a paragraph's plain text and 57 its RTF. Both work on one paragraph only, and
// both record the index in lastParToDPF, lowered to count - 1 when it is too high.
TEST_F(StagingTest, AParagraphsTextComesIntoTheStagingText) {
    Build("one\\par {\\b two}\\par\\par four");
    control_->m_selFType = kRtfFlagsForeign;
    EXPECT_EQ(Set(58, 1), 0);
    EXPECT_EQ(StagingText(), "two");
    EXPECT_EQ(Data()->lastParToDPF, 1);
    EXPECT_EQ(Set(57, 1), 0);
    const std::string rtf = StagingText();
    EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u) << rtf;
    EXPECT_NE(rtf.find("two"), std::string::npos);
    EXPECT_EQ(rtf.find("one"), std::string::npos);
    // The selection is put back.
    Select(0, 1, 3, 2);
    EXPECT_EQ(Set(58, 3), 0);
    EXPECT_EQ(StagingText(), "four");
    EXPECT_TRUE(TextPosEqual(doc_->selStart, TEXTPOS{0, 1, nullptr}));
    EXPECT_TRUE(TextPosEqual(doc_->selEnd, TEXTPOS{3, 2, nullptr}));
    // An empty paragraph gives an empty text.
    EXPECT_EQ(Set(58, 2), 0);
    EXPECT_EQ(StagingText(), "");
    // Outside the document: nothing but the last index.
    EXPECT_EQ(Set(57, 9), 0);
    EXPECT_EQ(StagingText(), "");
    EXPECT_EQ(Data()->lastParToDPF, 3);
}

TEST_F(StagingTest, PlainTextOfAnEmptyDocumentIsEmpty) {
    Build("");
    ASSERT_EQ(doc_->parCount, 1);
    // An old text is put in first, so that the empty result must come from the copy.
    EXPECT_EQ(Set(53, reinterpret_cast<LPARAM>("old")), 0);
    EXPECT_EQ(StagingText(), "old");
    EXPECT_EQ(Set(58, 0), 0);
    EXPECT_EQ(StagingText(), "");
}

// Number 55 puts the staging text, with the staging format, in place of a paragraph. The bold
// shows that the character format comes from the RTF, while indents and alignment come from the
// values set after it.
TEST_F(StagingTest, TheStagingParagraphReplacesOneOfTheDocument) {
    Build("one\\par {\\b two}\\par three");
    control_->m_selFType = kRtfFlagsForeign;
    EXPECT_EQ(Set(57, 1), 0);  // two's RTF
    EXPECT_EQ(Set(50, 1000), 0);
    EXPECT_EQ(Set(51, 500), 0);
    EXPECT_EQ(Set(81, -300), 0);
    EXPECT_EQ(Set(49, 1), 0);
    EXPECT_EQ(Set(55, 2), 0);
    EXPECT_EQ(Data()->lastDPtoParF, 2);
    ASSERT_EQ(doc_->parCount, 3);
    EXPECT_EQ(Paragraphs(), "one|two|two");
    EXPECT_TRUE(FontAt(2, 0).bold);
    EXPECT_EQ(BodyIndent(2), 1000);
    EXPECT_EQ(Par(2)->firstIndent, -300);
    EXPECT_EQ(RightIndent(2), 500);
    EXPECT_EQ(Par(2)->Align(), 1);

    // A text of two paragraphs: the old paragraph still goes, none other.
    EXPECT_EQ(Set(53, reinterpret_cast<LPARAM>("{\\rtf1 new\\par more}")), 0);
    EXPECT_EQ(Set(55, 0), 0);
    EXPECT_EQ(Paragraphs(), "new|more|two|two");
    // Without a staging text the paragraph becomes empty.
    EXPECT_EQ(Set(53, 0), 0);
    // The null text set before makes this an empty paragraph; the paragraph itself is not removed.
    EXPECT_EQ(Set(55, 3), 0);
    EXPECT_EQ(Paragraphs(), "new|more|two|");
    // Index 4 equals the count and is outside: 3 is recorded and the text stays.
    EXPECT_EQ(Set(55, 4), 0);
    EXPECT_EQ(Data()->lastDPtoParF, 3);
    EXPECT_EQ(Paragraphs(), "new|more|two|");
}

// Number 59 adds the staging paragraph before the given index. The index is limited to 0 up to the
// count before the add, and the limited value is recorded: 99 with four paragraphs gives 4, -5
// gives 0.
TEST_F(StagingTest, DPAddInsertsAndAppends) {
    Build("one\\par two");
    EXPECT_EQ(Set(53, reinterpret_cast<LPARAM>("first")), 0);
    EXPECT_EQ(Set(50, 360), 0);
    EXPECT_EQ(Set(59, 0), 0);
    EXPECT_EQ(Paragraphs(), "first|one|two");
    EXPECT_EQ(BodyIndent(0), 360);
    EXPECT_EQ(BodyIndent(1), 0);
    // At the count and above it: appended.
    struct Row {
        int32_t index, recorded;
        const char* text;
        const char* after;
    } rows[] = {{3, 3, "end", "first|one|two|end"}, {99, 4, "last", "first|one|two|end|last"},
                {-5, 0, "top", "top|first|one|two|end|last"}};
    for (const Row& r : rows) {
        EXPECT_EQ(Set(53, reinterpret_cast<LPARAM>(r.text)), 0);
        EXPECT_EQ(Set(59, r.index), 0);
        EXPECT_EQ(Paragraphs(), r.after) << r.index;
        EXPECT_EQ(Data()->lastDPAdd, r.recorded);
    }
    // This is "end", added three steps after the indent was set: the staging values outlast the
    // adds.
    EXPECT_EQ(BodyIndent(4), 360);
    for (int32_t p = 1; p < doc_->parCount; ++p)
        EXPECT_GE(Par(p)->top, Par(p - 1)->top + Par(p - 1)->height) << p;
}

TEST_F(StagingTest, DelParOfTheOnlyParagraphLeavesAnEmptyStagingParagraph) {
    Build("one\\par two");
    // The selection lies in the paragraph deleted below, so its positions have to be moved to one
    // that still exists.
    Select(1, 1, 1, 3);
    EXPECT_EQ(Set(60, 5), 0);
    EXPECT_EQ(Set(60, -1), 0);
    EXPECT_EQ(Paragraphs(), "one|two");
    EXPECT_EQ(Set(60, 1), 0);
    EXPECT_EQ(Paragraphs(), "one");
    EXPECT_LT(doc_->selStart.par, doc_->parCount);
    EXPECT_LT(doc_->cursor.par, doc_->parCount);

    EXPECT_EQ(Set(50, 720), 0);
    EXPECT_EQ(Set(52, 60), 0);
    // A value that cannot come from this document, so the reset to 0 by the deletion is visible.
    Data()->lastDPAdd = 7;
    EXPECT_EQ(Set(60, 0), 0);
    ASSERT_EQ(doc_->parCount, 1);
    EXPECT_EQ(Text(0), "");
    EXPECT_EQ(BodyIndent(0), 720);
    // The staging space of 60 is stored as 61.
    EXPECT_EQ(Par(0)->spaceBefore, 61);
    EXPECT_EQ(Data()->lastDPAdd, 0);
    EXPECT_TRUE(TextPosEqual(doc_->cursor, TEXTPOS{0, 0, nullptr}));
}

TEST_F(StagingTest, StagingIndentsThatLeaveNoRoomKeepANarrowColumn) {
    Build("one\\par two");
    const int32_t w = doc_->docWidth;
    // The two indents together exceed the width. The left edge is still taken as given, w - 100 +
    // 15 = w - 85, and the text width, which would be negative, is held at 40.
    EXPECT_EQ(Set(50, w - 100), 0);
    EXPECT_EQ(Set(51, w - 100), 0);
    EXPECT_EQ(Set(53, reinterpret_cast<LPARAM>("some words here")), 0);
    EXPECT_EQ(Set(59, 1), 0);
    EXPECT_EQ(Text(1), "some words here");
    EXPECT_EQ(Par(1)->leftEdge, w - 85);
    EXPECT_EQ(Par(1)->textWidth, 40);
    // A hanging first line further left than the text's origin starts there.
    EXPECT_EQ(Set(50, 100), 0);
    EXPECT_EQ(Set(51, 0), 0);
    // 100 - 4000 + 15 would put the first line far left of the origin, so the left edge stops at
    // kTextXOffset and the text takes the rest of the width.
    EXPECT_EQ(Set(81, -4000), 0);
    EXPECT_EQ(Set(54, 0), 0);
    EXPECT_EQ(Par(0)->leftEdge, kTextXOffset);
    EXPECT_EQ(Par(0)->textWidth, w - kTextXOffset);
    EXPECT_EQ(Text(0), "one");
}

TEST_F(StagingTest, ABusyDocumentRefusesTheParagraphCopies) {
    Build("one\\par two");
    doc_->streamBusy = 1;
    // All seven copies answer 1 while the stream is busy, and the index 0 is a valid one, so the
    // refusal comes from the flag alone.
    for (int32_t number : {54, 55, 56, 57, 58, 59, 60}) EXPECT_EQ(Set(number, 0), 1) << number;
    EXPECT_EQ(Paragraphs(), "one|two");
    // The staging values themselves are not refused.
    EXPECT_EQ(Set(49, 2), 0);
    doc_->streamBusy = 0;
}

}  // namespace
