// The font table: its 1,136-byte saved form, the version-1 tables and the
// oldest document format converted, damaged tables, and the colour rule.
#include <CharFormatEx98.h>
#include <FontTable.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CharAttBytes.h"

namespace {

using namespace archive_bytes;
using charatt_bytes::Entry;
using charatt_bytes::FontOf;
using charatt_bytes::Image;

// A table whose entry i has the height 100 + i and the colour i.
void Number(CXFontTable& table) {
    for (int i = 0; i < CXFontTable::FC_COUNT; ++i) {
        table[i].SetHeightTwips(100 + i);
        table[i].SetColorForeground((COLORREF)i);
    }
}

Bytes TableOf(DWORD version, std::initializer_list<Bytes> entries) {
    Builder b;
    b.IntBag({{0, version}}).Word((WORD)entries.size());
    for (const Bytes& e : entries) b.Raw(e);
    return b;
}

TEST(FontTable, ADefaultTableIsOneThousandOneHundredThirtySixBytes) {
    CXFontTable table;
    EXPECT_EQ(table.GetCount(), 13u);
    const Bytes bytes = Store(table);
    ASSERT_EQ(bytes.size(), 1136u);
    Builder expected;
    expected.IntBag({{0, 2}}).Word(13);
    for (int i = 0; i < 13; ++i) expected.Raw(Entry(Image{}));
    EXPECT_EQ(bytes, expected.bytes());
}

TEST(FontTable, AVersionTwoTableRoundTrips) {
    CXFontTable table;
    Number(table);
    CXFontTable loaded;
    ASSERT_EQ(Load(loaded, Store(table)), kLoaded);
    for (int i = 0; i < 13; ++i) EXPECT_TRUE(loaded[i] == table[i]) << i;

    // A shorter table replaces only the entries it holds.
    CXFontTable partial;
    Number(partial);
    ASSERT_EQ(Load(partial, TableOf(2, {Entry(Image{-500})})), kLoaded);
    EXPECT_EQ(FontOf(partial[0]).lfHeight, -500);
    EXPECT_EQ(FontOf(partial[1]).lfHeight, -101);

    CXFontTable copy;
    copy = table;
    EXPECT_TRUE(copy[12] == table[12]);
    copy.SetToDefault();
    EXPECT_TRUE(copy[12] == CCharAtt());
}

TEST(FontTable, AVersionOneTableFillsThirteenClasses) {
    // Old entry j has height 100 + j and the face "Old<j>".
    std::vector<Bytes> old;
    for (int j = 0; j < 9; ++j) {
        Image image;
        image.height = (short)-(100 + j);
        image.face = "Old" + std::to_string(j);
        old.push_back(Entry(image, 1, 0x10 + j));
    }
    Builder file;
    file.IntBag({{0, 1}}).Word(9);
    for (const Bytes& e : old) file.Raw(e);  // entry 8 is read and dropped
    CXFontTable table;
    ASSERT_EQ(Load(table, file), kLoaded);
    const int from[13] = {0, 1, 0, 2, 3, 3, 3, 4, 4, 5, 6, 7, -1};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(FontOf(table[i]).lfHeight, -(100 + from[i])) << i;
        EXPECT_EQ(table[i].GetStoredColorForeground(), (COLORREF)(0x10 + from[i])) << i;
    }
    const LOGFONTA supertext = FontOf(table[12]);
    EXPECT_EQ(supertext.lfHeight, -960);
    EXPECT_EQ(supertext.lfWeight, 700);
    EXPECT_EQ(supertext.lfItalic, 1);
    EXPECT_STREQ(supertext.lfFaceName, "Old7");
    EXPECT_EQ(table[12].GetStoredColorForeground(), RGB(0xC0, 0xC0, 0xC0));

    // Entries the file does not reach keep what they held.
    CXFontTable kept;
    Number(kept);
    ASSERT_EQ(Load(kept, TableOf(1, {old[0], old[1]})), kLoaded);
    EXPECT_EQ(FontOf(kept[2]).lfHeight, -100);
    EXPECT_EQ(FontOf(kept[3]).lfHeight, -103);
    EXPECT_EQ(FontOf(kept[12]).lfHeight, -112);
}

TEST(FontTable, TheOldestDocumentFormatIsConverted) {
    // The old record: 34 bytes, then five font records of 51 bytes.
    std::vector<BYTE> record(34 + 5 * 51, 0xEE);
    for (int i = 0; i < 5; ++i) {
        BYTE* p = record.data() + 34 + i * 51;
        p[0] = (BYTE)(20 + i);  // half-points
        p[1] = 0;
        std::memset(p + 2, 0, 32);
        std::snprintf(reinterpret_cast<char*>(p + 2), 32, "Face%d", i);
        p[34] = (BYTE)(i == 0 ? 0xBC : 0x90);  // 700 or 400
        p[35] = (BYTE)(i == 0 ? 0x02 : 0x01);
        p[36] = 0;              // italic
        p[37] = i == 3 ? 1 : 0;  // underline
        p[38] = 0;
        p[39] = 0;
        p[40] = 0x22;
        p[41] = 0;  // capitals
    }
    CXFontTable table;
    table[12].SetHeightTwips(1234);
    table.ReadVersion1(reinterpret_cast<const RECORDFORMAT*>(record.data()));
    const int from[12] = {4, 0, 4, 1, 2, 2, 2, 3, 3, 4, 1, 4};
    for (int i = 0; i < 12; ++i) {
        const LOGFONTA font = FontOf(table[i]);
        EXPECT_EQ(font.lfHeight, -(20 + from[i]) * 10) << i;
        EXPECT_EQ(font.lfFaceName, "Face" + std::to_string(from[i])) << i;
        EXPECT_EQ(font.lfPitchAndFamily, 0x22) << i;
        EXPECT_EQ(table[i].GetStoredColorForeground(), RGB(0, 0, 0)) << i;
    }
    EXPECT_EQ(FontOf(table[1]).lfWeight, 700);
    EXPECT_EQ(table[7].GetUnderlineType(), CTriStateUnderlineType::UNDERLINE_SINGLE);
    EXPECT_TRUE(table[10].IsCapitalized());
    EXPECT_FALSE(table[3].IsCapitalized());
    EXPECT_EQ(FontOf(table[11]).lfItalic, 1);
    EXPECT_EQ(FontOf(table[9]).lfItalic, 0);
    EXPECT_EQ(FontOf(table[12]).lfHeight, -1234);
}

TEST(FontTable, DamagedTables) {
    CXFontTable source;
    Number(source);
    const Bytes good = Store(source);
    Builder fourteen;
    fourteen.IntBag({{0, 2}}).Word(14);
    for (int i = 0; i < 14; ++i) fourteen.Raw(Entry(Image{}));
    struct Row {
        const char* name;
        Bytes bytes;
        int cause;
    } rows[] = {
        {"version 3", TableOf(3, {}), CArchiveException::genericException},
        {"version 0", TableOf(0, {}), CArchiveException::genericException},
        {"fourteen entries", fourteen, CArchiveException::genericException},
        {"count beyond the data", Builder().IntBag({{0, 2}}).Word(0xFFFF), CArchiveException::endOfFile},
        {"no key 0", Builder().IntBag({}).Word(0), kLoaded},
    };
    for (const Row& r : rows) {
        CXFontTable table;
        EXPECT_EQ(Load(table, r.bytes), r.cause) << r.name;
    }
    // The entries before the fourteenth are loaded.
    CXFontTable table14;
    Number(table14);
    Load(table14, fourteen);
    EXPECT_TRUE(table14[12] == CCharAtt());
    for (const Bytes& cut : Truncations(good)) {
        CXFontTable table;
        EXPECT_EQ(Load(table, cut), CArchiveException::endOfFile) << cut.size();
    }

    CXFontTable table;
    bool thrown = false;
    try {
        table[13].SetCapitalize(1);
    } catch (CInvalidArgException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

// ---- the colour rule --------------------------------------------------------

// A table whose entries hold the colours 0x010203 + i.
Bytes ColouredTable() {
    CXFontTable table;
    for (int i = 0; i < 13; ++i) table[i].SetColorForeground(RGB(1, 2, 3) + (COLORREF)i);
    return Store(table);
}

// The edition is read once per process, so each edition's rule runs in a
// child process started afresh with that edition.
int ColoursOnShowsStoredColours() {
    if (!CCharAtt::AreColorsShown()) return 2;
    CXFontTable table;
    if (Load(table, ColouredTable()) != kLoaded) return 3;
    if (table[5].GetColorForeground() != RGB(1, 2, 3) + 5) return 4;
    if (Store(table) != ColouredTable()) return 5;
    return 0;
}

TEST(FontTableColours, ColoursShownAreTheStoredOnes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("CVDESK_CONFIG_PRODUCTFLAVOR", "0", 1);
            std::exit(ColoursOnShowsStoredColours());
        },
        testing::ExitedWithCode(0), "");
}

// With colours switched off (the reduced edition), every colour shows as
// black, but the stored colours are kept: a save writes them back and a
// format copied back from the black that was shown does not replace them.
int ColoursOffKeepsStoredColours() {
    if (CCharAtt::AreColorsShown()) return 2;
    const Bytes stored = ColouredTable();
    CXFontTable table;
    if (Load(table, stored) != kLoaded) return 3;
    for (int i = 0; i < 13; ++i) {
        if (table[i].GetColorForeground() != RGB(0, 0, 0)) return 4;
        if (table[i].GetStoredColorForeground() != RGB(1, 2, 3) + (COLORREF)i) return 5;
    }
    if (Store(table) != stored) return 6;
    CCharFormatEx98 shown;
    table[4].CopyTo(&shown);
    if ((COLORREF)shown.GetTextColor().GetValue() != RGB(0, 0, 0)) return 7;
    shown.SetHeight(CTriStateInt(480));
    table[4].CopyFrom(&shown);
    if (table[4].GetStoredColorForeground() != RGB(1, 2, 3) + 4) return 8;
    if (FontOf(table[4]).lfHeight != -480) return 9;
    return 0;
}

TEST(FontTableColours, ColoursSwitchedOffShowBlackButAreKept) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("CVDESK_CONFIG_PRODUCTFLAVOR", "1", 1);
            std::exit(ColoursOffKeepsStoredColours());
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
