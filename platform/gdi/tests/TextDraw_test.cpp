// DrawText and DrawTextEx: each case is read from the ExtTextOut calls a
// recording DC receives (the text, where it goes, its clipping), and from
// what DrawText answers and does to the rectangle.  The fixed-pitch Courier
// New keeps the expected positions easy to check: every character is `w`
// wide.
#include "TextTestSupport.h"

#include <string>
#include <vector>

using text_test::MakeFont;
using text_test::RecordingDC;

namespace {

class DrawTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        r.UseFont(MakeFont("Courier New", -20));
        TEXTMETRICA tm{};
        GetTextMetricsA(r.dc(), &tm);
        h = tm.tmHeight;
        ave = tm.tmAveCharWidth;
        GetCharWidth32A(r.dc(), 'x', 'x', &w);
        ASSERT_EQ(w, 12);
    }
    // The texts of the calls, in order.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& c : r.sink().calls) out.push_back(c.text);
        return out;
    }
    int Draw(const std::string& text, RECT rect, UINT format) {
        r.sink().calls.clear();
        r.sink().log.clear();
        return DrawTextA(r.dc(), text.c_str(), static_cast<int>(text.size()), &rect, format);
    }

    RecordingDC r;
    int h = 0, ave = 0, w = 0;
};

TEST_F(DrawTextTest, SingleLineAlignment) {
    const RECT rect{10, 20, 210, 120};  // 200 x 100
    const int textWidth = 4 * w;
    const struct {
        UINT format;
        int x, y;    // where the line goes
        int result;  // the height, or the offset of the text's bottom
    } cases[] = {
        {DT_LEFT | DT_TOP, 10, 20, h},
        {DT_CENTER | DT_TOP, 10 + (200 - textWidth) / 2, 20, h},
        {DT_RIGHT | DT_TOP, 210 - textWidth, 20, h},
        {DT_LEFT | DT_VCENTER, 10, 20 + (100 - h) / 2, (100 - h) / 2 + h},
        {DT_RIGHT | DT_BOTTOM, 210 - textWidth, 120 - h, 100},
        {DT_CENTER | DT_VCENTER, 10 + (200 - textWidth) / 2, 20 + (100 - h) / 2, (100 - h) / 2 + h},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Draw("Text", rect, c.format | DT_SINGLELINE), c.result);
        ASSERT_EQ(r.sink().calls.size(), 1u);
        const auto& call = r.sink().calls[0];
        EXPECT_EQ(call.x, c.x);
        EXPECT_EQ(call.y, c.y);
        EXPECT_EQ(call.text, "Text");
        EXPECT_EQ(call.options, static_cast<UINT>(ETO_CLIPPED));
        EXPECT_EQ(text_test::Box(call.rect), text_test::Box(rect));
    }
    // Without DT_SINGLELINE the vertical flags do nothing.
    Draw("Text", rect, DT_VCENTER | DT_BOTTOM);
    EXPECT_EQ(r.sink().calls[0].y, 20);
    // DT_NOCLIP draws unclipped.
    Draw("Text", rect, DT_NOCLIP | DT_SINGLELINE);
    EXPECT_EQ(r.sink().calls[0].options, 0u);
}

TEST_F(DrawTextTest, LineBreaks) {
    const struct {
        const char* text;
        int width;  // of the rectangle
        UINT format;
        std::vector<std::string> lines;
    } cases[] = {
        {"aaa bbb ccc ddd", 90, DT_WORDBREAK, {"aaa bbb", "ccc ddd"}},
        {"aaa bbb ccc ddd", 40, DT_WORDBREAK, {"aaa", "bbb", "ccc", "ddd"}},
        {"aaa bbb ccc ddd", 10, DT_WORDBREAK, {"aaa", "bbb", "ccc", "ddd"}},
        {"aaa    bbb", 40, DT_WORDBREAK, {"aaa", "bbb"}},
        {"  lead on", 60, DT_WORDBREAK, {"  lead", "on"}},
        {"abcdefghij", 40, DT_WORDBREAK, {"abcdefghij"}},
        {"abcdefghij", 40, DT_WORDBREAK | DT_EDITCONTROL, {"abc", "def", "ghi", "j"}},
        {"one\r\ntwo\nthree\rfour", 400, 0, {"one", "two", "three", "four"}},
        {"one\r\n\r\ntwo", 400, DT_WORDBREAK, {"one", "", "two"}},
        {"last\n", 400, 0, {"last"}},
        {"no break here at all", 60, 0, {"no break here at all"}},
        {"one\ntwo", 400, DT_SINGLELINE, {"one\ntwo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const RECT rect{0, 0, c.width, 1000};
        const int lines = static_cast<int>(c.lines.size());
        EXPECT_EQ(Draw(c.text, rect, c.format), lines * h);
        std::vector<std::string> drawn = Texts();
        // An empty line is drawn as an empty call.
        EXPECT_EQ(drawn, c.lines);
        for (int i = 0; i < static_cast<int>(r.sink().calls.size()); ++i) EXPECT_EQ(r.sink().calls[i].y, i * h);

        RECT calc = rect;
        EXPECT_EQ(DrawTextA(r.dc(), c.text, -1, &calc, c.format | DT_CALCRECT), lines * h);
        EXPECT_EQ(calc.bottom, lines * h);
        size_t widest = 0;
        for (const auto& l : c.lines) widest = std::max(widest, l.size());
        EXPECT_EQ(calc.right, static_cast<LONG>(widest) * w);
    }
}

TEST_F(DrawTextTest, CalcRectDrawsNothingAndSizesTheText) {
    RECT rect{5, 7, 5, 7};
    r.sink().calls.clear();
    EXPECT_EQ(DrawTextA(r.dc(), "Calculated", -1, &rect, DT_CALCRECT | DT_SINGLELINE), h);
    EXPECT_TRUE(r.sink().calls.empty());
    EXPECT_EQ(text_test::Box(rect), text_test::Box(RECT{5, 7, 5 + 10 * w, 7 + h}));
    // A word wider than the rectangle widens it; shorter text narrows it.
    rect = RECT{0, 0, 50, 0};
    DrawTextA(r.dc(), "wide widening", -1, &rect, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(rect.right, 8 * w);
    EXPECT_EQ(rect.bottom, 2 * h);
    rect = RECT{0, 0, 500, 0};
    DrawTextA(r.dc(), "short", -1, &rect, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(rect.right, 5 * w);
    // Empty text has no line.
    rect = RECT{3, 4, 100, 100};
    EXPECT_EQ(DrawTextA(r.dc(), "", -1, &rect, DT_CALCRECT), 0);
    EXPECT_EQ(text_test::Box(rect), text_test::Box(RECT{3, 4, 3, 4}));
}

TEST_F(DrawTextTest, Ellipses) {
    const struct {
        const char* text;
        int chars;  // the rectangle's width in characters
        UINT format;
        std::vector<std::string> lines;
    } cases[] = {
        {"abcdefghij", 6, DT_END_ELLIPSIS | DT_SINGLELINE, {"abc..."}},
        {"abcdefghij", 10, DT_END_ELLIPSIS | DT_SINGLELINE, {"abcdefghij"}},
        {"abcdefghij", 2, DT_END_ELLIPSIS | DT_SINGLELINE, {"..."}},
        {"c:\\dir\\sub\\file.txt", 14, DT_PATH_ELLIPSIS | DT_SINGLELINE, {"c:...\\file.txt"}},
        {"c:\\dir\\sub\\file.txt", 8, DT_PATH_ELLIPSIS | DT_SINGLELINE, {"...\\f..."}},
        {"nopath-at-all", 8, DT_PATH_ELLIPSIS | DT_SINGLELINE, {"nopat..."}},
        // Only the text's last line gets the end ellipsis; every line gets
        // the word ellipsis.
        {"abcdefgh\nabcdefgh", 6, DT_END_ELLIPSIS, {"abcdefgh", "abc..."}},
        {"abcdefgh\nabcdefgh", 6, DT_WORD_ELLIPSIS, {"abc...", "abc..."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Draw(c.text, RECT{0, 0, c.chars * w, 1000}, c.format);
        EXPECT_EQ(Texts(), c.lines);
    }

    // DT_MODIFYSTRING writes the text as shown into the caller's buffer.
    char buffer[32] = "abcdefghij";
    RECT rect{0, 0, 6 * w, 100};
    DrawTextA(r.dc(), buffer, -1, &rect, DT_END_ELLIPSIS | DT_MODIFYSTRING | DT_SINGLELINE);
    EXPECT_STREQ(buffer, "abc...");
    char untouched[32] = "abcdefghij";
    DrawTextA(r.dc(), untouched, -1, &rect, DT_END_ELLIPSIS | DT_SINGLELINE);
    EXPECT_STREQ(untouched, "abcdefghij");
}

TEST_F(DrawTextTest, Prefixes) {
    const RECT rect{0, 0, 400, 100};
    const struct {
        const char* text;
        UINT format;
        const char* shown;  // null when no text is drawn
        int underlined;     // index of the underlined character, -1 for none
    } cases[] = {
        {"&File", 0, "File", 0},
        {"Save &As", 0, "Save As", 5},
        {"A&&B", 0, "A&B", -1},
        {"Trailing&", 0, "Trailing", -1},
        {"&File", DT_NOPREFIX, "&File", -1},
        {"&File", DT_HIDEPREFIX, "File", -1},
        {"Save &As", DT_PREFIXONLY, nullptr, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Draw(c.text, rect, c.format | DT_SINGLELINE);
        std::vector<std::string> expected;
        if (c.shown) expected.push_back(c.shown);
        std::vector<std::string> texts;
        const text_test::TextCall* underline = nullptr;
        for (const auto& call : r.sink().calls) {
            if (call.options & ETO_OPAQUE) underline = &call;
            else texts.push_back(call.text);
        }
        EXPECT_EQ(texts, expected);
        if (c.underlined < 0) {
            EXPECT_EQ(underline, nullptr);
            continue;
        }
        ASSERT_NE(underline, nullptr);
        // The stroke is under the character, below the baseline, in the text
        // colour (the background colour set for the fill and put back).
        EXPECT_EQ(underline->rect.left, c.underlined * w);
        EXPECT_EQ(underline->rect.right, (c.underlined + 1) * w);
        TEXTMETRICA tm{};
        GetTextMetricsA(r.dc(), &tm);
        EXPECT_GT(underline->rect.top, tm.tmAscent);
        EXPECT_LE(underline->rect.bottom, tm.tmHeight);
        const auto& log = r.sink().log;
        const auto fill = std::find(log.begin(), log.end(), "bk 000000");
        ASSERT_NE(fill, log.end());
        EXPECT_EQ(*(fill + 2), "bk FFFFFF");
    }
}

TEST_F(DrawTextTest, TabsAndMargins) {
    const RECT rect{0, 0, 600, 100};
    Draw("a\tb", rect, DT_EXPANDTABS | DT_SINGLELINE);
    ASSERT_EQ(Texts(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(r.sink().calls[1].x, 8 * ave);
    Draw("a\tb", rect, DT_EXPANDTABS | DT_TABSTOP | (4 << 8) | DT_SINGLELINE);
    EXPECT_EQ(r.sink().calls[1].x, 4 * ave);

    DRAWTEXTPARAMS params{sizeof(DRAWTEXTPARAMS), 3, 2, 1, 0};
    char text[] = "a\tb";
    RECT box = rect;
    r.sink().calls.clear();
    EXPECT_EQ(DrawTextExA(r.dc(), text, -1, &box, DT_EXPANDTABS | DT_SINGLELINE, &params), h);
    ASSERT_EQ(r.sink().calls.size(), 2u);
    EXPECT_EQ(r.sink().calls[0].x, 2 * ave);
    EXPECT_EQ(r.sink().calls[1].x, 2 * ave + 3 * ave);
    EXPECT_EQ(params.uiLengthDrawn, 3u);
    box = RECT{0, 0, 0, 0};
    DrawTextExA(r.dc(), text, -1, &box, DT_EXPANDTABS | DT_SINGLELINE | DT_CALCRECT, &params);
    EXPECT_EQ(box.right, 2 * ave + 3 * ave + w + 1 * ave);

    // Right alignment keeps off the right margin.
    box = rect;
    char word[] = "word";
    r.sink().calls.clear();
    DrawTextExA(r.dc(), word, -1, &box, DT_RIGHT | DT_SINGLELINE, &params);
    EXPECT_EQ(r.sink().calls[0].x, 600 - ave - 4 * w);

    DRAWTEXTPARAMS bad{sizeof(DRAWTEXTPARAMS) + 4, 0, 0, 0, 0};
    SetLastError(0);
    EXPECT_EQ(DrawTextExA(r.dc(), word, -1, &box, 0, &bad), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// DT_EXTERNALLEADING adds the font's external leading between lines;
// DT_INTERNAL measures with the system font.
TEST_F(DrawTextTest, LineHeightFlags) {
    r.UseFont(MakeFont("Times New Roman", -40));
    TEXTMETRICA tm{};
    GetTextMetricsA(r.dc(), &tm);
    ASSERT_GT(tm.tmExternalLeading, 0);
    Draw("one\ntwo", RECT{0, 0, 400, 400}, DT_EXTERNALLEADING);
    ASSERT_EQ(r.sink().calls.size(), 2u);
    EXPECT_EQ(r.sink().calls[1].y, tm.tmHeight + tm.tmExternalLeading);
    Draw("one\ntwo", RECT{0, 0, 400, 400}, 0);
    EXPECT_EQ(r.sink().calls[1].y, tm.tmHeight);

    RecordingDC system;
    system.object().SelectFont(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)),
                               std::dynamic_pointer_cast<platform::gdi::FontObject>(
                                   platform::gdi::LookupGdiObject(GetStockObject(SYSTEM_FONT))));
    TEXTMETRICA systemMetrics{};
    ASSERT_TRUE(GetTextMetricsA(system.dc(), &systemMetrics));
    ASSERT_NE(systemMetrics.tmHeight, tm.tmHeight);
    RECT rect{0, 0, 400, 400};
    EXPECT_EQ(DrawTextA(r.dc(), "x", -1, &rect, DT_INTERNAL | DT_CALCRECT), systemMetrics.tmHeight);
    EXPECT_EQ(r.object().state.font->LogFont().lfHeight, -40) << "the DC's own font is put back";
}

// A word of 100000 characters breaks into lines of three under
// DT_EDITCONTROL, and a path that long still gets its ellipsis.
TEST_F(DrawTextTest, VeryLongTextIsFormatted) {
    const std::string word(100000, 'a');
    RECT rect{0, 0, 40, 0};
    EXPECT_EQ(DrawTextA(r.dc(), word.c_str(), -1, &rect, DT_WORDBREAK | DT_EDITCONTROL | DT_CALCRECT),
              33334 * h);
    const std::string path = "c:\\" + word + "\\end.txt";
    Draw(path, RECT{0, 0, 20 * w, 100}, DT_PATH_ELLIPSIS | DT_SINGLELINE);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"c:\\aaaaaa...\\end.txt"}));
}

// Lines starting below the rectangle are not drawn and not counted as
// processed; DT_EDITCONTROL also leaves out a partly visible last line.
TEST_F(DrawTextTest, LengthDrawnStopsAtTheRectangle) {
    char text[] = "one\r\ntwo\r\nthree";
    const struct {
        UINT format;
        size_t lines;
        UINT processed;
    } cases[] = {
        {0, 2, 10},
        {DT_EDITCONTROL, 1, 5},
        {DT_NOCLIP, 3, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        DRAWTEXTPARAMS params{sizeof(DRAWTEXTPARAMS), 0, 0, 0, 0};
        RECT rect{0, 0, 300, h + h / 2};
        r.sink().calls.clear();
        EXPECT_EQ(DrawTextExA(r.dc(), text, -1, &rect, c.format, &params), 3 * h);
        EXPECT_EQ(r.sink().calls.size(), c.lines);
        EXPECT_EQ(params.uiLengthDrawn, c.processed);
    }
}

// DrawText places its lines with TA_LEFT | TA_TOP whatever the DC's
// alignment, recording the change and putting the alignment back.
TEST_F(DrawTextTest, ForcesTopLeftAlignmentAndRestoresIt) {
    r.object().state.textAlign = TA_BASELINE | TA_UPDATECP;
    r.object().state.currentPos = POINT{3, 4};
    Draw("x", RECT{0, 0, 100, 100}, DT_SINGLELINE);
    const std::vector<std::string> expected = {"align 0", "text x", "align 25"};
    EXPECT_EQ(r.sink().log, expected);
    EXPECT_EQ(r.object().state.textAlign, static_cast<UINT>(TA_BASELINE | TA_UPDATECP));
    EXPECT_EQ(r.object().state.currentPos.x, 3);
}

TEST_F(DrawTextTest, WideFormMatchesTheNarrowOne) {
    const RECT rect{0, 0, 90, 500};
    Draw("aaa bbb &ccc ddd", rect, DT_WORDBREAK);
    const auto narrow = r.sink().calls;
    r.sink().calls.clear();
    RECT wideRect = rect;
    EXPECT_EQ(DrawTextW(r.dc(), u"aaa bbb &ccc ddd", -1, &wideRect, DT_WORDBREAK), 2 * h);
    ASSERT_EQ(r.sink().calls.size(), narrow.size());
    for (size_t i = 0; i < narrow.size(); ++i) {
        // The prefix underline is a fill, the same call in both forms.
        if (!(narrow[i].options & ETO_OPAQUE)) {
            EXPECT_TRUE(r.sink().calls[i].wide);
        }
        EXPECT_EQ(r.sink().calls[i].text, narrow[i].text);
        EXPECT_EQ(r.sink().calls[i].x, narrow[i].x);
        EXPECT_EQ(r.sink().calls[i].y, narrow[i].y);
    }
}

// Under MM_TWIPS logical y grows upwards: the lines step down the page to
// smaller y, and DT_CALCRECT extends the bottom downwards.
TEST_F(DrawTextTest, MappedDcsStepLinesDownThePage) {
    SetMapMode(r.dc(), MM_TWIPS);
    TEXTMETRICA tm{};
    GetTextMetricsA(r.dc(), &tm);
    Draw("one\ntwo", RECT{0, 0, 3000, -3000}, 0);
    ASSERT_EQ(r.sink().calls.size(), 2u);
    EXPECT_EQ(r.sink().calls[0].y, 0);
    EXPECT_EQ(r.sink().calls[1].y, -tm.tmHeight);
    RECT calc{0, 0, 3000, -3000};
    EXPECT_EQ(DrawTextA(r.dc(), "one\ntwo", -1, &calc, DT_CALCRECT), 2 * tm.tmHeight);
    EXPECT_EQ(calc.bottom, -2 * tm.tmHeight);
}

// On a memory DC, DrawText gives the pixels of the ExtTextOut it makes.
TEST(DrawTextPixels, CentredLineMatchesTheTextOutItMakes) {
    text_test::MemoryDC a(200, 60), b(200, 60);
    for (auto* m : {&a, &b}) {
        m->UseFont(MakeFont("Arial", -18));
        SetBkMode(m->dc(), TRANSPARENT);
    }
    RECT rect{0, 0, 200, 60};
    EXPECT_GT(DrawTextA(a.dc(), "Centred", -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE), 0);
    SIZE size{};
    GetTextExtentPoint32A(b.dc(), "Centred", 7, &size);
    TextOutA(b.dc(), (200 - size.cx) / 2, (60 - size.cy) / 2, "Centred", 7);
    EXPECT_EQ(a.Snapshot(), b.Snapshot());
    EXPECT_NE(a.InkBounds().right, 0);
}

TEST(DrawTextErrors, RejectsMissingArguments) {
    text_test::MemoryDC m(10, 10);
    SetLastError(0);
    EXPECT_EQ(DrawTextA(m.dc(), "x", 1, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    RECT rect{0, 0, 10, 10};
    EXPECT_EQ(DrawTextA(m.dc(), nullptr, 4, &rect, 0), 0);
    SetLastError(0);
    EXPECT_EQ(DrawTextA(reinterpret_cast<HDC>(0x7777), "x", 1, &rect, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
