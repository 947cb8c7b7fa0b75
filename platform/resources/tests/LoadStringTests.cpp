// LoadStringA and LoadStringW over a hand-built string-table block.
#include "ResourceFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace resources_test;

namespace {

// Strings 0x7E0..0x7EF live in block (0x7E0 >> 4) + 1 = 0x7F.
constexpr UINT kBase = 0x7E0;

class LoadStringTest : public testing::Test {
protected:
    ScopedResources resources_{{Numbered(6, (kBase >> 4) + 1, 0,
                                         StringBlock({{0, u"first"},
                                                      {5, u"middle of the block"},
                                                      {9, u"Caf\u00e9 \u20ac5 \u4e2d"},
                                                      {15, u"last"}}))}};
};

TEST_F(LoadStringTest, AnsiCopiesConvertsAndTruncates) {
    struct Case {
        UINT id;
        int bufferChars;
        const char* text;
    };
    const Case cases[] = {
        {kBase + 0, 64, "first"},
        {kBase + 5, 64, "middle of the block"},
        {kBase + 15, 64, "last"},
        // U+00E9 and U+20AC have 1252 bytes; U+4E2D has none.
        {kBase + 9, 64, "Caf\xe9 \x80" "5 ?"},
        {kBase + 5, 7, "middle"},
        {kBase + 5, 1, ""},
    };
    for (const Case& c : cases) {
        char buffer[64];
        std::memset(buffer, 'x', sizeof buffer);
        int length = LoadStringA(nullptr, c.id, buffer, c.bufferChars);
        EXPECT_EQ(std::string(buffer), c.text) << c.id;
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.text))) << c.id;
    }
}

TEST_F(LoadStringTest, WideCopiesAndTruncates) {
    WCHAR buffer[8];
    EXPECT_EQ(LoadStringW(nullptr, kBase + 9, buffer, 8), 7);
    EXPECT_EQ(std::u16string(buffer), u"Caf\u00e9 \u20ac5");
    EXPECT_EQ(LoadStringW(nullptr, kBase + 15, buffer, 8), 4);
    EXPECT_EQ(std::u16string(buffer), u"last");
}

TEST_F(LoadStringTest, WideWithNoBufferGivesAPointerIntoTheResource) {
    const WCHAR* text = nullptr;
    int length = LoadStringW(nullptr, kBase + 5, reinterpret_cast<LPWSTR>(&text), 0);
    ASSERT_EQ(length, 19);
    EXPECT_EQ(std::u16string(text, length), u"middle of the block");
    const auto* block = resources_.Entry(0).data;
    EXPECT_GE(reinterpret_cast<const unsigned char*>(text), block);
    EXPECT_LT(reinterpret_cast<const unsigned char*>(text), block + resources_.Entry(0).size);
}

TEST_F(LoadStringTest, MissingStringsGiveZeroAndAnEmptyBuffer) {
    const UINT missing[] = {kBase + 1, kBase + 14, kBase + 16, 0x10000, 5};
    for (UINT id : missing) {
        char buffer[8] = "xxxxxxx";
        EXPECT_EQ(LoadStringA(nullptr, id, buffer, sizeof buffer), 0) << id;
        EXPECT_EQ(buffer[0], '\0') << id;
        WCHAR wide[8] = u"xxxxxxx";
        EXPECT_EQ(LoadStringW(nullptr, id, wide, 8), 0) << id;
        EXPECT_EQ(wide[0], 0) << id;
    }
}

TEST(LoadString, ADamagedBlockEndsWhereItsDataEnds) {
    std::vector<unsigned char> block = StringBlock({{0, u"ok"}, {1, u"cut short"}});
    block.resize(2 + 4 + 2 + 6);  // string 1 claims 9 units, 3 remain
    ScopedResources resources({Numbered(6, 0x200, 0, block)});
    char buffer[32];
    EXPECT_EQ(LoadStringA(nullptr, 0x1FF0, buffer, sizeof buffer), 2);
    EXPECT_STREQ(buffer, "ok");
    EXPECT_EQ(LoadStringA(nullptr, 0x1FF1, buffer, sizeof buffer), 0);
    EXPECT_EQ(LoadStringA(nullptr, 0x1FF7, buffer, sizeof buffer), 0);
}

}  // namespace
