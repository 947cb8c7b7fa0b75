// The paragraph numbers of the property engine, probed at the engine level
// (TEXTCTX::SetProperty and GetProperty with the property number): the
// format of the selected paragraphs, their tab stops and borders, the
// range checks and the busy rule, and how mixed values read.
#include "layout/Tabs_fun.h"
#include "shell/CtlProc.h"
#include "tests/RtfTestSupport.h"

#include <cstring>
#include <string>

namespace {

constexpr int16_t kMixed16 = static_cast<int16_t>(0x8300);  // -32000

class PropParTest : public RtfLaidOutTest {
protected:
    void Build(const std::string& body) { BuildLaidOut("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}" + body + "}"); }
    TEXTPAR* Par(int32_t p) const { return ParAt(doc_, p); }
    int32_t Set(int32_t number, LPARAM value) { return ctx_->SetProperty(number, value); }
    // A 16-bit result: the slot's upper half must stay as it was.
    int16_t Get16(int32_t number) {
        int32_t slot = 0x55550000;
        EXPECT_EQ(ctx_->GetProperty(number, reinterpret_cast<LPARAM>(&slot)), 0) << number;
        EXPECT_EQ(slot & static_cast<int32_t>(0xFFFF0000), 0x55550000) << number;
        return static_cast<int16_t>(slot & 0xFFFF);
    }
    int32_t Get32(int32_t number) {
        int32_t slot = 0x55555555;
        EXPECT_EQ(ctx_->GetProperty(number, reinterpret_cast<LPARAM>(&slot)), 0) << number;
        return slot;
    }
    int32_t SetIndexed(int32_t number, int32_t index, int32_t value) {
        INDEXEDVALUE rec{value, 0, index};
        return ctx_->SetProperty(number, reinterpret_cast<LPARAM>(&rec));
    }
    int32_t GetIndexed(int32_t number, int32_t index, int32_t* value) {
        INDEXEDVALUE rec{0x5555, 0, index};
        int32_t r = ctx_->GetProperty(number, reinterpret_cast<LPARAM>(&rec));
        *value = static_cast<int32_t>(rec.value);
        return r;
    }
    std::string Tabs(int32_t p) const {
        std::string s;
        for (int i = 0; i < Par(p)->TabCount(); ++i)
            s += std::to_string(Par(p)->TabPosition(i)) + ":" + std::to_string(Par(p)->TabAlignment(i)) + " ";
        return s;
    }
};

TEST_F(PropParTest, ParagraphSettersCheckTheirRangesAndStoreLeftPositionsPlus15) {
    Build("one\\par two");
    Select(0, 1, 1, 1);
    const int32_t width = doc_->docWidth;
    struct Row {
        int32_t number, value, result;
    } rows[] = {
        {82, 3, 0}, {82, 4, 1}, {82, -1, 1},
        {83, -15, 0}, {83, -16, 1}, {83, width - 15, 1}, {83, 100, 0},
        {84, -1, 1}, {84, width, 1}, {84, 200, 0},
        {85, 32000, 0}, {85, 32001, 1}, {85, -1, 1},
        {87, 32000, 0}, {87, 32001, 1}, {87, -1, 1},
        {88, 32000, 0}, {88, 32001, 1}, {88, -1, 1},
        {89, -32001, 1}, {89, width, 1}, {89, 0, 0},
    };
    for (const Row& r : rows) EXPECT_EQ(Set(r.number, r.value), r.result) << r.number << " " << r.value;
    // What the accepted rows left: the last accepted value of each.
    for (int32_t p = 0; p < 2; ++p) {
        EXPECT_EQ(Par(p)->Align(), 3);
        EXPECT_EQ(Par(p)->leftEdge, 115);
        EXPECT_EQ(width - Par(p)->leftEdge - Par(p)->textWidth, 200);
        EXPECT_EQ(Par(p)->spaceBefore, 32001);
        EXPECT_EQ(Par(p)->spaceAfter, 32000);
        EXPECT_EQ(Par(p)->lineSpacing, 32000);
    }
    EXPECT_EQ(Get32(83), 100);
    EXPECT_EQ(Get32(84), 200);
    EXPECT_EQ(Get32(85), 32000);
    EXPECT_EQ(Get16(82), 3);

    // The tab step is limited rather than refused; below 16 means no default stops.
    struct Step {
        int32_t value, stored, read;
    } steps[] = {{15, 0, 16}, {20000, 10000, 10000}, {-5, 0, 16}, {16, 16, 16}, {720, 720, 720}};
    for (const Step& s : steps) {
        EXPECT_EQ(Set(86, s.value), 0);
        EXPECT_EQ(Par(0)->tabStep, s.stored) << s.value;
        EXPECT_EQ(Get16(86), s.read) << s.value;
    }
}

TEST_F(PropParTest, MixedParagraphValuesReadAsMinus32000) {
    Build("\\pard\\li100\\qc\\sb40\\tx1000 a\\par\\pard\\li200\\qr\\sb40\\tx1000 b");
    Select(0, 0, 1, 0);
    EXPECT_EQ(Get32(83), -32000);
    EXPECT_EQ(Get16(82), kMixed16);
    EXPECT_EQ(Get32(85), 40);
    int32_t v = 0;
    EXPECT_EQ(GetIndexed(97, 0, &v), 0);
    EXPECT_EQ(v, 1000);
    // Each paragraph alone.
    Select(0, 0, 0, 0);
    EXPECT_EQ(Get32(83), 100);
    Select(1, 0, 1, 1);
    EXPECT_EQ(Get32(83), 200);
    EXPECT_EQ(Get16(82), 1);

    // A hanging first line counts in: stored left 700, first line -200 reads
    // 700 + 200 - 15.
    Par(1)->leftEdge = Par(1)->leftIndent = 700;
    Par(1)->firstIndent = -200;
    EXPECT_EQ(Get32(83), 885);
    EXPECT_EQ(Get16(89), -200);
    // Given back, the same value keeps the body and the first line where they were.
    EXPECT_EQ(Set(83, 885), 0);
    EXPECT_EQ(Par(1)->leftEdge, 700);
    EXPECT_EQ(Par(1)->firstIndent, -200);

    // Borders: drawing bits are masked out; mixed reads -4096 under the mask.
    Par(0)->borders = 0x0F | 0x30;
    Par(1)->borders = 0x0F;
    Select(0, 0, 1, 0);
    EXPECT_EQ(Get32(103), 0x0F);
    Par(1)->borders = 0x04;
    EXPECT_EQ(Get32(103), 0x7FFFF000);
}

TEST_F(PropParTest, BorderSetterMasksAndIgnoresNotGiven) {
    Build("a\\par b\\par c");
    Select(0, 0, 1, 0);
    EXPECT_EQ(Set(103, static_cast<int32_t>(0xFFFFFFFF)), 0);
    EXPECT_EQ(Par(0)->borders & 0x7FFFFF0F, 0x7FFFFF0F);
    EXPECT_EQ(Par(0)->borders & static_cast<int32_t>(0x80000000), 0);
    EXPECT_EQ(Par(1)->borders & 0x7FFFFF0F, 0x7FFFFF0F);
    EXPECT_EQ(Par(2)->borders, 0);
    EXPECT_EQ(Set(103, -4096), 0);
    EXPECT_EQ(Par(0)->borders & 0x7FFFFF0F, 0x7FFFFF0F);
    EXPECT_EQ(Set(103, 0x104), 0);
    EXPECT_EQ(Par(1)->borders & 0x7FFFFF0F, 0x104);
}

TEST_F(PropParTest, TabNumbersWorkOnEverySelectedParagraph) {
    Build("a\\par b\\par c");
    Select(0, 0, 1, 1);
    EXPECT_EQ(SetIndexed(101, -1, 2), 0);  // alignment for TabAdd only
    EXPECT_EQ(Set(99, 1000), 0);
    EXPECT_EQ(Tabs(0), "1015:2 ");
    EXPECT_EQ(Tabs(1), "1015:2 ");
    EXPECT_EQ(Tabs(2), "");
    int32_t v = 0;
    EXPECT_EQ(GetIndexed(101, -1, &v), 0);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(GetIndexed(101, 0, &v), 0);
    EXPECT_EQ(v, 2);

    // Tab 0 moved and realigned everywhere.
    EXPECT_EQ(SetIndexed(97, 0, 1200), 0);
    EXPECT_EQ(SetIndexed(101, 0, 1), 0);
    EXPECT_EQ(Tabs(0), "1215:1 ");
    EXPECT_EQ(Tabs(1), "1215:1 ");

    // A second stop in one paragraph: the count is the largest, a position
    // only one paragraph has is read from it, differing positions are mixed.
    Select(1, 0, 1, 0);
    EXPECT_EQ(Set(99, 3000), 0);
    Select(0, 0, 1, 1);
    EXPECT_EQ(Get16(98), 2);
    EXPECT_EQ(GetIndexed(97, 1, &v), 0);
    EXPECT_EQ(v, 3000);
    Select(1, 0, 1, 0);
    EXPECT_EQ(SetIndexed(97, 0, 500), 0);
    EXPECT_EQ(SetIndexed(101, 0, 3), 0);
    Select(0, 0, 1, 1);
    EXPECT_EQ(GetIndexed(97, 0, &v), 0);
    EXPECT_EQ(v, -32000);
    EXPECT_EQ(GetIndexed(101, 0, &v), 0);
    EXPECT_EQ(v, -32000);
    // The realignment is also the alignment of later TabAdds.
    EXPECT_EQ(Tabs(1), "515:3 3015:1 ");

    // -1 is the staging right margin: the document width less the staging
    // right indent, without the offset.
    doc_->undo.Clear();
    control_->GetControlData()->dpRightIndent = 100;
    Select(2, 0, 2, 0);
    EXPECT_EQ(Set(99, -1), 0);
    EXPECT_EQ(Par(2)->TabPosition(0), doc_->docWidth - 100);
    EXPECT_EQ(Set(100, -1), 0);
    EXPECT_EQ(Tabs(2), "");

    // Deleting, clearing (only 0), and the actions that cannot be read.
    Select(1, 0, 1, 0);
    EXPECT_EQ(Set(100, 485), 0);
    EXPECT_EQ(Tabs(1), "3015:1 ");
    EXPECT_EQ(Set(98, 1), 1);
    EXPECT_EQ(Tabs(1), "3015:1 ");
    EXPECT_EQ(Set(98, 0), 0);
    EXPECT_EQ(Tabs(1), "");
    for (int32_t number : {99, 100}) {
        int32_t slot = 7;
        EXPECT_EQ(ctx_->GetProperty(number, reinterpret_cast<LPARAM>(&slot)), 1);
        EXPECT_EQ(slot, 7);
    }
}

TEST_F(PropParTest, ABusyDocumentRefusesTheParagraphNumbersButTabAlignment) {
    Build("a\\par b");
    Select(0, 0, 1, 0);
    doc_->streamBusy = 1;
    const int32_t edge = Par(0)->leftEdge;
    for (int32_t number : {82, 83, 84, 85, 86, 87, 88, 89, 98, 99, 100, 103})
        EXPECT_EQ(Set(number, 0), 1) << number;
    EXPECT_EQ(SetIndexed(97, 0, 100), 1);
    EXPECT_EQ(Par(0)->leftEdge, edge);
    EXPECT_EQ(Par(0)->TabCount(), 0);
    EXPECT_EQ(SetIndexed(101, -1, 3), 0);
    EXPECT_EQ(control_->GetControlData()->tabAlign, 3);
    doc_->streamBusy = 0;
}

TEST_F(PropParTest, ADocumentWithoutParagraphsReadsNoTabs) {
    int32_t v = 0;
    EXPECT_EQ(GetIndexed(97, 0, &v), 0);
    EXPECT_EQ(v, -32000);
    EXPECT_EQ(Get16(98), 0);
    EXPECT_EQ(Get16(82), 0);
    EXPECT_EQ(Set(99, 100), 0);
    EXPECT_EQ(Set(82, 1), 0);
    EXPECT_EQ(doc_->parCount, 0);
}

}  // namespace
