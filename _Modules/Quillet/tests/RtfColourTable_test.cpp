// The RTF reader's colour table: entries read into colour values, \cf
// choosing among them (or among the fixed colours without a table), what
// foreign tables add, and the bounds of an entry and of the table.
#include "layout/TextOut.h"
#include "tests/RtfChunkStream.h"
#include "tests/RtfTestSupport.h"

#include <string>

namespace {

struct ColourCase {
    const char* rtf;
    int result;
    int32_t colour;  // of the text's last colour run
    size_t errors;
};

class RtfColourTest : public RtfReadTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(RtfColourTest, TheTextTakesTheColourOfItsNumber) {
    const ColourCase& c = GetParam();
    ASSERT_EQ(Read(c.rtf), c.result) << c.rtf;
    EXPECT_EQ(ParseErrors(), c.errors) << c.rtf;
    if (c.result != 1) return;
    const TEXTPAR* p = ParAt(doc_, 0);
    ASSERT_TRUE(p);
    ASSERT_GT(p->colourRuns.count, 0u);
    EXPECT_EQ(p->colourRuns.At<TEXTRUN>(p->colourRuns.count - 1u)->value, c.colour) << c.rtf;
}

constexpr int32_t Rgb(int r, int g, int b) { return r | g << 8 | b << 16; }
const int32_t kFixed3 = static_cast<int32_t>(kFixedColourTable[3]);
const int32_t kFixed0 = static_cast<int32_t>(kFixedColourTable[0]);

#define RED_TABLE "{\\colortbl;\\red255\\green0\\blue0;}"

INSTANTIATE_TEST_SUITE_P(
    Tables, RtfColourTest,
    ::testing::Values(
        ColourCase{"{\\rtf1" RED_TABLE "\\cf1 x}", 1, Rgb(255, 0, 0), 0},
        ColourCase{"{\\rtf1" RED_TABLE "\\cf1 x\\cf0 y}", 1, 0, 0},
        // A number past the table selects its first entry.
        ColourCase{"{\\rtf1" RED_TABLE "\\cf5 x}", 1, 0, 0},
        // Without a table the numbers are the fixed colours.
        ColourCase{"{\\rtf1 \\cf3 x}", 1, kFixed3, 0},
        ColourCase{"{\\rtf1 \\cf16 x}", 1, kFixed0, 0},
        ColourCase{"{\\rtf1{\\colortbl ; \\blue3\\red1\\green2 ;}\\cf1 x}", 1, Rgb(1, 2, 3), 0},
        ColourCase{"{\\rtf1{\\colortbl;\\red256\\green257\\blue511;}\\cf1 x}", 1, Rgb(0, 1, 255), 0},
        // A second table's entries follow the first table's.
        ColourCase{"{\\rtf1{\\colortbl;\\red1\\green0\\blue0;}{\\colortbl;\\red2\\green0\\blue0;}\\cf3 x}", 1,
                   Rgb(2, 0, 0), 0},
        // Foreign tables: tints and shades, blanks between the parts, a
        // missing part and stray characters are read on, one error event
        // for each entry that needed it.
        ColourCase{"{\\rtf1{\\colortbl;\\ctint255\\cshade191\\red10\\green20\\blue30;}\\cf1 x}", 1, Rgb(10, 20, 30), 1},
        ColourCase{"{\\rtf1{\\colortbl;\\red255 \\green128 \\blue0;\\red1 \\green1\\blue1;}\\cf1 x}", 1,
                   Rgb(255, 128, 0), 2},
        ColourCase{"{\\rtf1{\\colortbl;\\red7;}\\cf1 x}", 1, Rgb(7, 0, 0), 1},
        // A word that begins with "\colortbl" opens a colour table; its rest
        // is an entry of its own.
        ColourCase{"{\\rtf1{\\colortblx;\\red255\\green0\\blue0;}\\cf1 x}", 1, Rgb(255, 0, 0), 1},
        // The brace ends a last entry whose ';' is missing.
        ColourCase{"{\\rtf1{\\colortbl;\\red0\\green0\\blue255}\\cf1 x}", 1, Rgb(0, 0, 255), 0},
        // The input ending inside the table ends the read; what was read
        // stays.
        ColourCase{"{\\rtf1{\\colortbl;\\red0\\green0", 1, 0, 0}));

TEST_F(RtfReadTest, AColourEntryLongerThanItsBufferStopsTheRead) {
    // 102 characters before the ';' are read, 103 stop in order.
    auto table = [](size_t length) {
        std::string entry = "\\red1\\green2\\blue3";
        entry += std::string(length - entry.size(), ' ');
        return "{\\rtf1{\\colortbl;" + entry + ";}\\cf1 x}";
    };
    ASSERT_EQ(Read(table(102)), 1);
    EXPECT_EQ(ParAt(doc_, 0)->colourRuns.At<TEXTRUN>(0)->value, Rgb(1, 2, 3));
    EXPECT_EQ(Read(table(103)), 0);
}

TEST_F(RtfReadTest, ColoursPastTheTwoHundredthAreDropped) {
    std::string rtf = "{\\rtf1{\\colortbl";
    for (int i = 0; i < 205; ++i) rtf += "\\red" + std::to_string(i) + "\\green0\\blue0;";
    rtf += "}\\cf199 a\\cf200 b}";
    ASSERT_EQ(Read(rtf), 1);
    using V = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(Runs(ParAt(doc_, 0)->colourRuns), (V{{Rgb(199, 0, 0), 1}, {Rgb(0, 0, 0), kParEnd}}));
}

TEST_F(RtfReadTest, LimitedColoursAreTheNearestFixedColours) {
    doc_->limitFontColors = 1;
    ASSERT_EQ(Read("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 a\\cf0 b}"), 1);
    using V = std::vector<std::pair<int32_t, int32_t>>;
    const auto index9 = static_cast<int32_t>(0xFF000000u | 9u);
    ASSERT_EQ(ColorRefToIndex(RGB(255, 0, 0)), 9);
    EXPECT_EQ(Runs(ParAt(doc_, 0)->colourRuns), (V{{index9, 1}, {0, kParEnd}}));
}

TEST_F(RtfReadTest, AColourTableCutIntoChunksIsRead) {
    PiecewiseStream stream({"{\\rtf1{\\colortbl;\\red255\\gr", "een128", "\\blue0", ";", "}\\cf1 x}"});
    TEXTPOS at{0, 0, nullptr};
    ASSERT_EQ(GetRTF(control_, dc_, doc_, &at, &stream, 0), 1);
    EXPECT_EQ(ParAt(doc_, 0)->colourRuns.At<TEXTRUN>(0)->value, Rgb(255, 128, 0));
    EXPECT_EQ(ParseErrors(), 0u);
}

}  // namespace
