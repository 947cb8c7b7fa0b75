// TabbedTextOut and GetTabbedTextExtent: the default stops every eight
// average characters, one value as an interval, a list of stops with the
// negative (right-aligned) rule, the tab origin, the returned size and the
// current position.  Courier New makes every character `w` wide.
#include "TextTestSupport.h"

#include <string>
#include <vector>

using text_test::MakeFont;
using text_test::RecordingDC;

namespace {

class TabbedTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        r.UseFont(MakeFont("Courier New", -20));
        TEXTMETRICA tm{};
        GetTextMetricsA(r.dc(), &tm);
        h = tm.tmHeight;
        ave = tm.tmAveCharWidth;
        GetCharWidth32A(r.dc(), 'x', 'x', &w);
        SetBkMode(r.dc(), TRANSPARENT);
    }
    RecordingDC r;
    int h = 0, ave = 0, w = 0;
};

TEST_F(TabbedTextTest, StopsAndWidths) {
    const INT interval[] = {50};
    const INT list[] = {30, 80};
    const INT rightAligned[] = {20, -100};
    const struct {
        const char* what;
        const char* text;
        int count;
        const INT* stops;
        std::vector<int> xs;  // where each piece between tabs starts
    } cases[] = {
        {"default", "a\tb", 0, nullptr, {0, 8 * 12}},
        {"interval", "a\tb\tc", 1, interval, {0, 50, 100}},
        {"interval skips a stop the text passed", "aaaaa\tb", 1, interval, {0, 100}},
        {"list", "a\tb\tc", 2, list, {0, 30, 80}},
        {"past the list: default stops", "a\tb\tc\td", 2, list, {0, 30, 80, 96}},
        {"negative stop right-aligns", "a\tb\tcc", 2, rightAligned, {0, 20, 100 - 2 * 12}},
        {"leading tab", "\tx", 1, interval, {50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        r.sink().calls.clear();
        const std::string text = c.text;
        const LONG size = TabbedTextOutA(r.dc(), 0, 0, text.data(), static_cast<int>(text.size()), c.count, c.stops, 0);
        std::vector<int> xs;
        for (const auto& call : r.sink().calls) xs.push_back(call.x);
        EXPECT_EQ(xs, c.xs);
        const std::string lastPiece = text.substr(text.rfind('\t') + 1);
        const int width = c.xs.back() + static_cast<int>(lastPiece.size()) * w;
        EXPECT_EQ(LOWORD(size), width);
        EXPECT_EQ(HIWORD(size), h);
        EXPECT_EQ(GetTabbedTextExtentA(r.dc(), text.data(), static_cast<int>(text.size()), c.count, c.stops),
                  static_cast<DWORD>(MAKELONG(width, h)));
    }
}

// Stops count from the tab origin, so that several calls can write one line.
TEST_F(TabbedTextTest, StopsCountFromTheTabOrigin) {
    const INT interval[] = {50};
    TabbedTextOutA(r.dc(), 10, 5, "a\tb", 3, 1, interval, 0);
    ASSERT_EQ(r.sink().calls.size(), 2u);
    EXPECT_EQ(r.sink().calls[0].x, 10);
    EXPECT_EQ(r.sink().calls[1].x, 50);
    EXPECT_EQ(r.sink().calls[1].y, 5);
    r.sink().calls.clear();
    TabbedTextOutA(r.dc(), 10, 5, "a\tb", 3, 1, interval, 10);
    EXPECT_EQ(r.sink().calls[1].x, 60);
}

TEST_F(TabbedTextTest, UpdateCpAndWideForm) {
    r.object().state.textAlign = TA_UPDATECP;
    r.object().state.currentPos = POINT{7, 9};
    const INT interval[] = {40};
    const LONG size = TabbedTextOutW(r.dc(), 0, 0, u"ab\tc", 4, 1, interval, 0);
    ASSERT_EQ(r.sink().calls.size(), 2u);
    EXPECT_TRUE(r.sink().calls[0].wide);
    EXPECT_EQ(r.sink().calls[0].x, 7);
    EXPECT_EQ(r.sink().calls[1].x, 40);  // the stop at 40 from origin 0
    EXPECT_EQ(r.object().state.currentPos.x, 7 + LOWORD(size));
    EXPECT_EQ(LOWORD(size), 40 + w - 7);
    EXPECT_EQ(r.object().state.textAlign, static_cast<UINT>(TA_UPDATECP));
}

// In OPAQUE mode the gap a tab leaves is painted with the background too.
TEST_F(TabbedTextTest, OpaqueModeFillsTheGaps) {
    SetBkMode(r.dc(), OPAQUE);
    const INT interval[] = {50};
    TabbedTextOutA(r.dc(), 0, 0, "a\tb", 3, 1, interval, 0);
    ASSERT_EQ(r.sink().calls.size(), 3u);
    const auto& gap = r.sink().calls[1];
    EXPECT_TRUE(gap.options & ETO_OPAQUE);
    EXPECT_EQ(text_test::Box(gap.rect), text_test::Box(RECT{w, 0, 50, h}));
}

TEST_F(TabbedTextTest, DocumentedErrors) {
    SetLastError(0);
    EXPECT_EQ(TabbedTextOutA(reinterpret_cast<HDC>(0x7777), 0, 0, "a", 1, 0, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetTabbedTextExtentA(r.dc(), nullptr, 3, 0, nullptr), 0u);
    EXPECT_EQ(GetTabbedTextExtentA(r.dc(), "a", -2, 0, nullptr), 0u);
    // An empty string is as tall as the font and has no width.
    EXPECT_EQ(GetTabbedTextExtentA(r.dc(), "", 0, 0, nullptr), static_cast<DWORD>(MAKELONG(0, h)));
}

}  // namespace
