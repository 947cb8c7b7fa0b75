// The RTF writer's colour map: numbering by first appearance after the
// fixed colours, probing on collisions, and the written colour table.
#include "formats/RtfColour.h"
#include "formats/Stream.h"
#include "layout/TextOut.h"
#include "model/LongString.h"

#include "ParFixture.h"

#include <string>

namespace {

// Writes the colour table of the document's paragraphs into memory.
std::string WrittenTable(RTFCOLORMAP& map, TEXT* doc) {
    REAL2_QLTSTREAM s(nullptr, nullptr, nullptr, nullptr, nullptr, -1);
    s.raw = 1;
    EXPECT_EQ(map.WriteColorTable(&s, doc, 0, doc ? doc->parCount - 1 : 0), 0);
    EXPECT_EQ(s.Flush(), 0);
    s.flushOnClose = 0;
    HGLOBAL block = s.lstr->Detach();
    std::string text = block ? static_cast<const char*>(GlobalLock(block)) : "";
    if (block) {
        GlobalUnlock(block);
        GlobalFree(block);
    }
    return text;
}

const char kFixedTable[] =
    "{\\colortbl\r\n"
    "\\red0\\green0\\blue0;\\red128\\green0\\blue0;\\red0\\green128\\blue0;\\red128\\green128\\blue0;\r\n"
    "\\red0\\green0\\blue128;\\red128\\green0\\blue128;\\red0\\green128\\blue128;\\red128\\green128\\blue128;\r\n"
    "\\red192\\green192\\blue192;\\red255\\green0\\blue0;\\red0\\green255\\blue0;\\red255\\green255\\blue0;\r\n"
    "\\red0\\green0\\blue255;\\red255\\green0\\blue255;\\red0\\green255\\blue255;\\red255\\green255\\blue255;\r\n";

TEST(RtfColourMapTest, NumbersInOrderAndProbesPastCollisions) {
    RTFCOLORMAP map;
    map.Init();
    EXPECT_EQ(map.capacity, 2000);
    EXPECT_EQ(map.Add(RGB(10, 20, 30)), 1);
    EXPECT_EQ(map.Add(RGB(10, 20, 30)), 0);
    // The key is the low 24 bits, so the top byte makes no new colour.
    EXPECT_EQ(map.Add(static_cast<int32_t>(RGB(10, 20, 30) | 0x02000000)), 0);
    // Same first slot (key mod 2000): the second goes 17 slots on.
    EXPECT_EQ(map.Add(5), 1);
    EXPECT_EQ(map.Add(2005), 1);
    EXPECT_EQ(map.Lookup(RGB(10, 20, 30)), 0);
    EXPECT_EQ(map.Lookup(5), 1);
    EXPECT_EQ(map.Lookup(2005), 2);
    EXPECT_EQ(map.Lookup(4005), 0);

    // After 102 probes Add gives up and Lookup answers 0.
    map.Init();
    for (int32_t i = 0; i < 102; ++i) ASSERT_EQ(map.Add(7 + 17 * i), 1) << i;
    RTFCOLORMAP crowded;
    crowded.Init();
    int32_t placed = 0;
    // Keys k with k mod 2000 == 7 all start at slot 7 and walk the same slots.
    for (int32_t i = 0; i < 110; ++i) placed += crowded.Add(7 + 2000 * i);
    EXPECT_EQ(placed, 102);
    EXPECT_EQ(crowded.Lookup(7 + 2000 * 101), 101);
    EXPECT_EQ(crowded.Lookup(7 + 2000 * 105), 0);
    crowded.Free();
    map.Free();
    EXPECT_EQ(map.Lookup(5), 0);
    EXPECT_EQ(map.Add(5), 0);
}

TEST(RtfColourMapTest, WrittenTableListsTheFixedColoursThenTheTextsColours) {
    TEXT* doc = new TEXT();
    TEXT::Init(doc, 11520, 70);
    TestParRuns runs;
    runs.fonts = {{0, 32000}};
    runs.colours = {{static_cast<int32_t>(RGB(255, 0, 0)), 2},
                    {static_cast<int32_t>(RGB(10, 20, 30)), 4},
                    {static_cast<int32_t>(0xFF000003), 6},
                    {static_cast<int32_t>(RGB(10, 20, 30)), 8},
                    {static_cast<int32_t>(RGB(1, 2, 3)), 32000}};
    AppendTestPar(doc, "abcdefghij", runs);

    RTFCOLORMAP map;
    map.Init();
    EXPECT_EQ(WrittenTable(map, doc),
              std::string(kFixedTable) + "\\red10\\green20\\blue30;\r\n\\red1\\green2\\blue3;\r\n}\r\n");
    EXPECT_EQ(map.NumberFor(static_cast<int32_t>(RGB(10, 20, 30))), 16);
    EXPECT_EQ(map.NumberFor(static_cast<int32_t>(RGB(1, 2, 3))), 17);
    EXPECT_EQ(map.NumberFor(static_cast<int32_t>(RGB(255, 0, 0))), 9);
    EXPECT_EQ(map.NumberFor(static_cast<int32_t>(0xFF000003)), 3);
    map.Free();

    // With the limit flag only the fixed colours are listed, and a colour is
    // written as its nearest fixed one.
    RTFCOLORMAP limited;
    limited.Init();
    limited.limit = 1;
    EXPECT_EQ(WrittenTable(limited, doc), std::string(kFixedTable) + "}\r\n");
    EXPECT_EQ(limited.NumberFor(static_cast<int32_t>(RGB(10, 20, 30))), ColorRefToIndex(RGB(10, 20, 30)));
    EXPECT_EQ(limited.NumberFor(static_cast<int32_t>(RGB(200, 0, 0))), 9);
    limited.Free();

    FreeText(doc);
    doc->DeletingDtor(1);
}

}  // namespace
