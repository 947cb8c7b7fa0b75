/*
 * Tests of a table of ten text slots, five for headers and five for footers. Storing copies the
 * caller's text, and duplicating gives the caller a new copy to free.
 */
#include "model/HeadFoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string TakeText(char* text) {
    EXPECT_NE(text, nullptr);
    // EXPECT_NE does not stop the test, and a std::string must not be built from null.
    std::string s = text ? text : "";
    std::free(text);
    return s;
}

TEST(HeadFootTest, StoresCopiesAtIndexesZeroToFour) {
    auto* table = new HEADFOOTTEXT();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(table->texts[i], nullptr);
    char header[] = "{\\rtf1 head}";
    table->SetHeader(0, header);
    header[1] = 'X';  // the table holds its own copy
    table->SetFooter(4, "bare footer");
    table->SetHeader(3, nullptr);  // an absent text stores an empty one

    struct Row {
        bool header;
        int index;
        const char* expected;
    } rows[] = {
        {true, 0, "{\\rtf1 head}"}, {true, 1, ""},  {true, 3, ""}, {true, 4, ""},   {true, -1, ""},
        {true, 5, ""},              {false, 4, "bare footer"},     {false, 0, ""}, {false, 5, ""},
    };
    for (const Row& row : rows) {
        // Duplicating gives an empty string, not null, for an unset slot or an index outside 0 to
        // 4.
        char* dup = row.header ? table->DupHeader(row.index) : table->DupFooter(row.index);
        EXPECT_EQ(TakeText(dup), row.expected) << (row.header ? "header " : "footer ") << row.index;
    }
    // Only direct access tells a stored empty text from a slot never set.
    EXPECT_NE(table->Header(3), nullptr);
    EXPECT_EQ(table->Header(1), nullptr);
    EXPECT_EQ(table->texts[9], table->Footer(4));
    table->Delete(1);
}

TEST(HeadFootTest, IndexesOutsideTheTableAreIgnoredAndASecondStoreReplaces) {
    HEADFOOTTEXT table;
    table.SetHeader(5, "five");
    table.SetHeader(-1, "minus");
    table.SetFooter(10, "ten");
    // Checking all ten slots would also reveal header 5 landing in a footer's slot.
    for (char* text : table.texts) EXPECT_EQ(text, nullptr);

    table.SetFooter(2, "first");
    table.SetFooter(2, "second");
    EXPECT_EQ(TakeText(table.DupFooter(2)), "second");
    table.FreeTexts();
    for (char* text : table.texts) EXPECT_EQ(text, nullptr);
    table.Delete(0);  // frees the texts only; the table is this stack object
}

}  // namespace
