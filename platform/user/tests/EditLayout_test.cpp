// Line breaking and character positions of the edit control, measured with
// a fixed width of 10 pixels a character so that each case can be checked
// by counting.
#include "../EditLayout.h"

#include <gtest/gtest.h>

using platform::user::edit::EditLayout;
using platform::user::edit::EditMetrics;

namespace {

EditMetrics Fixed10() {
    EditMetrics m;
    m.SetFixedWidth(10);
    return m;
}

// The lines as text, soft breaks shown as '|' and hard breaks as '/'.
std::string Shape(const std::string& text, const EditLayout& layout) {
    std::string out;
    for (int i = 0; i < layout.LineCount(); ++i) {
        const auto& l = layout.Line(i);
        out += text.substr(l.start, l.length);
        if (i + 1 < layout.LineCount()) out += l.soft ? '|' : '/';
    }
    return out;
}

}  // namespace

TEST(EditLayout, WordWrapForATableOfWidths) {
    struct Case {
        const char* text;
        int width;  // pixels (10 per character)
        const char* lines;
    };
    const Case cases[] = {
        {"one two three", 200, "one two three"},
        {"one two three", 80, "one two |three"},
        {"one two three", 70, "one two |three"},      // the blank hangs past the edge
        {"one two three", 60, "one |two |three"},
        {"one two three", 30, "one |two |thr|ee"},     // a word wider than the line
        {"abcdefghij", 40, "abcd|efgh|ij"},
        {"a  b", 10, "a  |b"},                          // blanks all stay at the break
        {"one\r\ntwo three", 50, "one/two |three"},
        {"one\r\n\r\n", 100, "one//"},
        {"", 100, ""},
        {"abc", 0, "a|b|c"},                            // no room at all: one a line
    };
    for (const Case& c : cases) {
        EditLayout layout;
        layout.Reflow(c.text, Fixed10(), true, true, c.width);
        EXPECT_EQ(Shape(c.text, layout), c.lines) << '"' << c.text << "\" in " << c.width;
    }
}

TEST(EditLayout, WithoutWrapOnlyHardBreaksAndSingleLineHasOneLine) {
    EditLayout multi;
    multi.Reflow("a long line\r\nb", Fixed10(), true, false, 20);
    EXPECT_EQ(Shape("a long line\r\nb", multi), "a long line/b");
    EXPECT_EQ(multi.MaxWidth(), 110);

    EditLayout single;
    single.Reflow("a\r\nb", Fixed10(), false, true, 5);
    EXPECT_EQ(single.LineCount(), 1);
    EXPECT_EQ(single.Line(0).length, 4u);
}

TEST(EditLayout, LineFromChar) {
    // "ab\r\ncd ef" wrapped at 30 px: "ab" / "cd |ef".
    const std::string text = "ab\r\ncd ef";
    EditLayout layout;
    layout.Reflow(text, Fixed10(), true, true, 30);
    ASSERT_EQ(layout.LineCount(), 3);
    const std::pair<DWORD, int> cases[] = {
        {0, 0}, {2, 0}, {3, 0},   // the "\r\n" belongs to its line
        {4, 1}, {6, 1},
        {7, 2},                   // a soft break's position starts the next line
        {9, 2}, {100, 2},         // past the end: the last line
    };
    for (auto [pos, line] : cases) EXPECT_EQ(layout.LineFromChar(pos), line) << pos;
}

TEST(EditLayout, PositionsAndHitTestsRoundTrip) {
    const std::string text = "ab\tc\r\nxyz";
    EditLayout layout;
    layout.Reflow(text, Fixed10(), true, false, 1000);
    // Tabs every 80 px (8 characters) by default.
    EXPECT_EQ(layout.XOfChar(0, 2), 20);
    EXPECT_EQ(layout.XOfChar(0, 3), 80);
    EXPECT_EQ(layout.XOfChar(0, 4), 90);
    for (int line = 0; line < layout.LineCount(); ++line) {
        const auto& l = layout.Line(line);
        for (DWORD p = l.start; p <= l.start + l.length; ++p) {
            EXPECT_EQ(layout.CharAtX(line, layout.XOfChar(line, p)), p) << p;
        }
    }
    // A hit nearer the right half of a character goes after it.
    EXPECT_EQ(layout.CharAtX(1, 4), 6u);
    EXPECT_EQ(layout.CharAtX(1, 6), 7u);
    EXPECT_EQ(layout.CharAtX(1, -5), 6u);
    EXPECT_EQ(layout.CharAtX(1, 500), 9u);
}

TEST(EditLayout, TabStops) {
    EditMetrics m = Fixed10();
    struct Case {
        std::vector<int> stops;
        int x, next;
    };
    const Case cases[] = {
        {{}, 0, 80}, {{}, 80, 160}, {{}, 79, 80},
        {{30}, 0, 30}, {{30}, 45, 60},                 // one stop repeats
        {{20, 50}, 10, 20}, {{20, 50}, 20, 50},
        {{20, 50}, 50, 80}, {{20, 50}, 85, 110},       // after the last: the last spacing
    };
    for (const Case& c : cases) {
        m.tabStops = c.stops;
        EXPECT_EQ(m.NextTab(c.x), c.next) << c.x;
    }
}
