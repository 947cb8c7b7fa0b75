/*
 * Checks paragraph borders and styled rules by the exact lines they draw. Each test builds
 * paragraphs by hand, lets the drawing code draw into a metafile held in memory, and compares the
 * line segments and pens read back from it, so no window or pixels are involved. Coordinates are
 * in the drawing's own units, twips. The pixel factors and the print correction are globals that
 * affect the results, so they are set before each test.
 */
#include "layout/Borders.h"
#include "layout/Units.h"
#include "model/FormatChange.h"
#include "model/Text.h"
#include "shell/EngineState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Segment {
    int x1, y1, x2, y2;
    // Comparing whole vectors of segments below relies on this, so the order in which lines are
    // drawn is checked too.
    bool operator==(const Segment&) const = default;
};

// Lets a failed comparison print coordinates instead of raw bytes; it must stand in the namespace
// of Segment to be found.
std::ostream& operator<<(std::ostream& os, const Segment& s) {
    return os << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}

// Draws into a metafile and reads back the lines and the pens it recorded.
class LineRecorder {
public:
    // Without a file name the metafile is kept in memory.
    LineRecorder() : dc_(CreateMetaFileA(nullptr)) {}
    HDC dc() const { return dc_; }
    // Call once, after the drawing and before reading the vectors, which are empty until then.
    // Closing the metafile ends its device context, so nothing can be drawn through dc()
    // afterwards.
    void Finish() {
        HMETAFILE mf = CloseMetaFile(dc_);
        HDC screen = GetDC(nullptr);
        EnumMetaFile(screen, mf, &LineRecorder::OnRecord, reinterpret_cast<LPARAM>(this));
        ReleaseDC(nullptr, screen);
        DeleteMetaFile(mf);
    }
    std::vector<Segment> lines;
    std::vector<int> penWidths;
    std::vector<int> penStyles;

private:
    // Called by GDI for each record in turn; being static, it gets the recorder through the
    // parameter.
    static int CALLBACK OnRecord(HDC, HANDLETABLE*, METARECORD* r, int, LPARAM param) {
        auto* self = reinterpret_cast<LineRecorder*>(param);
        // Parameters are stored as unsigned 16-bit words; the cast through int16_t restores
        // negative coordinates.
        auto value = [&](int i) { return static_cast<int>(static_cast<int16_t>(r->rdParm[i])); };
        switch (r->rdFunction) {
            // A metafile stores call parameters in reverse order, so y is word 0 and x is word 1.
            case META_MOVETO: self->x_ = value(1), self->y_ = value(0); break;
            case META_LINETO:
                self->lines.push_back({self->x_, self->y_, value(1), value(0)});
                // LineTo leaves the current position at its end, where a following LineTo would
                // start.
                self->x_ = value(1), self->y_ = value(0);
                break;
            case META_CREATEPENINDIRECT:
                // A pen record holds a LOGPEN: the style first, then the x of its width.
                self->penStyles.push_back(value(0));
                self->penWidths.push_back(value(1));
                break;
            default: break;
        }
        // Zero would stop the enumeration at this record.
        return 1;
    }
    HDC dc_;
    // The current position, which a LineTo record does not carry and which has to be followed from
    // record to record.
    int x_ = 0, y_ = 0;
};

// A paragraph whose text spans x 1000 to 5000. Callers pass the side bits and, where BorderGap is
// not run, also the draw bits that let the top and bottom lines appear.
TEXTPAR BoxPar(int32_t borders, int32_t top) {
    TEXTPAR p{};
    p.leftEdge = 1000;
    p.textWidth = 4000;
    p.top = top;
    p.height = 300;
    p.spaceBefore = 61;  // 60 twips before, plus 1
    p.spaceAfter = 40;
    p.borders = borders;
    return p;
}

class BordersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // At 96 dots per inch a pixel is 15 twips, on which the expected pen width depends.
        SetPixelFactors(96, 96);
        g_printCorrection = 0;
    }
};

TEST_F(BordersTest, ATopSideAloneDrawsOneLineAboveTheSpaceBefore) {
    TEXTPAR p = BoxPar(kBorderTop | kBorderDrawTop, 500);
    LineRecorder rec;
    DrawParagraphBorder(nullptr, rec.dc(), &p, 0, 0, 0);
    rec.Finish();
    // top y = 500 - 61 - 1 + 1; from the left edge - 1 to the right edge + 1, + 1
    EXPECT_EQ(rec.lines, (std::vector<Segment>{{999, 439, 5002, 439}}));
    ASSERT_FALSE(rec.penWidths.empty());
    // Three quarters of 15 twips is 11.25, cut to 11.
    EXPECT_EQ(rec.penWidths[0], 11);  // 3/4 of a pixel in twips
    EXPECT_EQ(rec.penStyles[0], PS_SOLID);
}

TEST_F(BordersTest, NoSideDrawsNothingAndOffsetsMoveTheBox) {
    // Draw bits without the matching side bits; since both calls share one recorder, the single
    // segment expected below also proves that this paragraph drew nothing.
    TEXTPAR none = BoxPar(kBorderDrawTop | kBorderDrawBottom, 500);
    TEXTPAR left = BoxPar(kBorderLeft, 500);
    LineRecorder rec;
    DrawParagraphBorder(nullptr, rec.dc(), &none, 0, 0, 0);
    DrawParagraphBorder(nullptr, rec.dc(), &left, 100, 200, 0);
    rec.Finish();
    // The left side from the bottom (40 + 500 + 1 + 300 - 200) up to the top.
    EXPECT_EQ(rec.lines, (std::vector<Segment>{{899, 641, 899, 238}}));
}

TEST_F(BordersTest, BoxedNeighboursShareOneFrame) {
    // The border gap rule leaves the first its top line and the second its
    // bottom line: one box around both.
    TEXTPAR a = BoxPar(kBorderSides | kBorderDrawTop, 500);
    // The second paragraph's top follows from the first: 500 + 300 high + 40 after + 61 before =
    // 901.
    TEXTPAR b = BoxPar(kBorderSides | kBorderDrawBottom, 901);
    LineRecorder rec;
    DrawParagraphBorder(nullptr, rec.dc(), &a, 0, 0, 0);
    DrawParagraphBorder(nullptr, rec.dc(), &b, 0, 0, 0);
    rec.Finish();
    // The sides of the two overlap slightly where they meet, the first reaching 841 and the second
    // starting at 840 or above, so the frame has no gap.
    std::vector<Segment> expected = {
        {999, 439, 5002, 439},   // a: top
        {5001, 439, 5001, 842},  // a: right, down to its bottom + 1
        {999, 841, 999, 438},    // a: left
        {5001, 840, 5001, 1243}, // b: right
        {5001, 1242, 998, 1242}, // b: bottom
        {999, 1242, 999, 839},   // b: left, up to its top
    };
    EXPECT_EQ(rec.lines, expected);
    for (const Segment& s : rec.lines) {
        bool horizontal = s.y1 == s.y2;
        EXPECT_FALSE(horizontal && s.y1 > 439 && s.y1 < 1242) << "a line between the two: " << s;
    }
}

TEST_F(BordersTest, TheBorderGapLeavesTheSharedLineToOneOfTwoBoxes) {
    struct Row {
        const char* name;
        int32_t a, b;
        int horizontalLines;  // drawn by the two together
    } rows[] = {
        {"one box around both", kBorderSides, kBorderSides, 2},
        {"different widths: two boxes", kBorderSides, kBorderSides, 4},
        {"the upper one open below: the lower draws the line", kBorderLeft | kBorderRight | kBorderTop, kBorderSides, 3},
        {"neither between them", kBorderLeft | kBorderTop, kBorderLeft | kBorderBottom, 2},
    };
    for (const Row& row : rows) {
        TEXTPAR a = BoxPar(row.a, 500);
        TEXTPAR b = BoxPar(row.b, 901);
        // The expected count of 4 also marks the row whose second paragraph is made narrower; with
        // equal widths these sides would share one frame.
        if (row.horizontalLines == 4) b.textWidth = 3000;
        // The gap rule takes neighbours in pairs, with null beyond either end, and must run over
        // all of them before drawing because it decides which top and bottom lines are drawn.
        BorderGap(nullptr, &a);
        BorderGap(&a, &b);
        BorderGap(&b, nullptr);
        LineRecorder rec;
        DrawParagraphBorder(nullptr, rec.dc(), &a, 0, 0, 0);
        DrawParagraphBorder(nullptr, rec.dc(), &b, 0, 0, 0);
        rec.Finish();
        int horizontal = 0;
        for (const Segment& s : rec.lines) horizontal += s.y1 == s.y2;
        EXPECT_EQ(horizontal, row.horizontalLines) << row.name;
    }
}

TEST_F(BordersTest, ThickAndDoubleBoxesAreTwoFrames) {
    struct Row {
        // The style sits above the low byte of the borders value, hence the shift by 8 in the
        // rows.
        int32_t style;
        std::vector<int> topYs;
        int firstExtension;
    } rows[] = {
        {0, {439}, 0},
        {kBorderStyleThick << 8, {439, 438}, 1},  // one unit apart, the first extended by one
        {kBorderStyleDouble << 8, {439, 437}, 0}, // two units apart
    };
    for (const Row& row : rows) {
        TEXTPAR p = BoxPar(kBorderTop | kBorderDrawTop | row.style, 500);
        LineRecorder rec;
        DrawParagraphBorder(nullptr, rec.dc(), &p, 0, 0, 0);
        rec.Finish();
        // Stops the test on a wrong count, since the loop below indexes both vectors together.
        ASSERT_EQ(rec.lines.size(), row.topYs.size()) << row.style;
        for (size_t i = 0; i < rec.lines.size(); ++i) EXPECT_EQ(rec.lines[i].y1, row.topYs[i]) << row.style;
        EXPECT_EQ(rec.lines[0].x1, 999 - row.firstExtension) << row.style;
    }
}

TEST_F(BordersTest, AShadowFollowsTheRightAndBottomSides) {
    TEXTPAR p = BoxPar(kBorderSides | kBorderDrawTop | kBorderDrawBottom | kBorderShadow, 500);
    LineRecorder rec;
    DrawParagraphBorder(nullptr, rec.dc(), &p, 0, 0, 20);
    rec.Finish();
    // Four frame lines come first, then three shadow lines for each of the two sides; the
    // assertion also keeps the offset of 4 below within the vector.
    ASSERT_EQ(rec.lines.size(), 4u + 6u);
    std::vector<Segment> shadow(rec.lines.begin() + 4, rec.lines.end());
    // Right: x = 1000 + 4000 + 1 + 1, from 500 + 3 - 61 to 500 + 40 + 300 + 3 + 1.
    // Bottom: y = 40 + 500 + 300 + 1 + 1, from 1002 to 1000 + 4000 + 1 + 3 + 20.
    EXPECT_EQ(shadow, (std::vector<Segment>{{5002, 442, 5002, 844},
                                            {5003, 442, 5003, 844},
                                            {5004, 442, 5004, 844},
                                            {1002, 842, 5024, 842},
                                            {1002, 843, 5024, 843},
                                            {1002, 844, 5024, 844}}));

    // The print correction shortens the line ends.
    g_printCorrection = 1;
    TEXTPAR top = BoxPar(kBorderTop | kBorderDrawTop, 500);
    LineRecorder printed;
    DrawParagraphBorder(nullptr, printed.dc(), &top, 0, 0, 0);
    printed.Finish();
    // The right end moves from 5002 to 5001, while the left end stays.
    EXPECT_EQ(printed.lines, (std::vector<Segment>{{999, 439, 5001, 439}}));
    g_printCorrection = 0;
}

// Patterns are anchored to multiples of their period, not to x1. A dash period is 90 with 60
// drawn: from x1 = 100 the dash begun at 90 shows as 100 to 150, the next starts at 180, and the
// one at 360 is cut at 400.
TEST_F(BordersTest, StyledRulesLieOnTheGridOfTheirPeriod) {
    struct Row {
        const char* name;
        int32_t x1, x2, style;
        std::vector<std::pair<int, int>> spans;
    } rows[] = {
        {"solid", 100, 400, PS_SOLID, {{100, 400}}},
        {"dot: x1 too far into its period", 100, 400, PS_DOT, {{120, 150}, {180, 210}, {240, 270}, {300, 330}, {360, 390}}},
        {"dash: cut at x2", 100, 400, PS_DASH, {{100, 150}, {180, 240}, {270, 330}, {360, 400}}},
        {"dash-dot", 0, 300, PS_DASHDOT, {{0, 60}, {90, 120}, {150, 210}, {240, 270}}},
        // The grid point 0 lies 160 before x1: past the dash and the dot at
        // 90; x1 lies 10 into the dot at 150, which is drawn from x1.
        {"dash-dot-dot", 160, 420, PS_DASHDOTDOT, {{160, 180}, {210, 270}, {300, 330}, {360, 390}}},
        {"null style", 0, 300, PS_NULL, {}},
        {"empty", 300, 300, PS_SOLID, {}},
        {"backwards", 300, 100, PS_SOLID, {{100, 100}}},
    };
    for (const Row& row : rows) {
        LineRecorder rec;
        DrawStyledRule(rec.dc(), row.x1, row.x2, 77, 15, row.style, RGB(255, 0, 0));
        rec.Finish();
        std::vector<std::pair<int, int>> spans;
        for (const Segment& s : rec.lines) {
            EXPECT_EQ(s.y1, 77);
            EXPECT_EQ(s.y2, 77);
            spans.emplace_back(s.x1, s.x2);
        }
        EXPECT_EQ(spans, row.spans) << row.name;
        // Even broken rules use solid pens: the gaps come from drawing separate lines.
        for (int style : rec.penStyles) EXPECT_EQ(style, PS_SOLID) << row.name;
    }
    EXPECT_EQ(RoundDown(100, 60), 60);
    // Negative values round towards zero, giving -60 and not -120.
    EXPECT_EQ(RoundDown(-100, 60), -60);
}

}  // namespace
