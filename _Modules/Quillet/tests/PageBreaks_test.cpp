#include "LayoutFixture.h"

#include "layout/PageBreaks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using layout_test::LayoutFixture;
using layout_test::RefDevice;

class PageBreaksTest : public LayoutFixture {
protected:
    // The page records as "endY/startLine/startPar/skip", heights as multiples of u.
    std::string Pages(int32_t u) const {
        auto inU = [u](int32_t v) { return v && v % u == 0 ? std::to_string(v / u) + "u" : std::to_string(v); };
        std::string s;
        for (int i = 0; i < doc_->pageList.count; ++i) {
            const PAGEENTRY& p = *doc_->pageList.At<PAGEENTRY>(static_cast<unsigned>(i));
            s += (i ? " " : "") + inU(p.endY) + "/" + std::to_string(p.startLine) + "/" + std::to_string(p.startPar) +
                 "/" + inU(p.skip);
        }
        return s;
    }
    std::string PageLines() const {
        std::string s;
        for (int i = 0; i < doc_->parCount; ++i) s += std::to_string(ParAt(doc_, i)->pageLine);
        return s;
    }
    std::vector<TEXTPAR*> Singles(int n) {
        std::vector<std::string> texts;
        for (int i = 0; i < n; ++i) texts.push_back("p" + std::to_string(i));
        return LaidOutDoc(texts);
    }
};

TEST_P(PageBreaksTest, LinesThatReachThePageEndStayOnIt) {
    auto pars = Singles(7);
    const int32_t u = pars[0]->height;
    ASSERT_GE(3 * u - 1, 100);
    struct { int32_t height, header; const char* pages; const char* pageLines; int count; } cases[] = {
        {3 * u, 0, "3u/0/0/0 6u/0/3/0 7u/0/6/0", "0120120", 3},
        {3 * u - 1, 0, "2u/0/0/0 4u/0/2/0 6u/0/4/0 7u/0/6/0", "0101010", 4},
        {3 * u, u, "4u/0/0/0 7u/0/4/0", "0123012", 2},
    };
    for (auto c : cases) {
        doc_->headerHeight = c.header;
        SetDocPageHeight(doc_, c.height);
        EXPECT_EQ(Pages(u), c.pages) << c.height;
        EXPECT_EQ(PageLines(), c.pageLines) << c.height;
        EXPECT_EQ(GetPageCount(doc_), c.count) << c.height;
        for (int i = 0; i < 7; ++i) EXPECT_EQ(pars[static_cast<size_t>(i)]->docLine, i);
    }
    doc_->headerHeight = 0;

    // The page height is never below 100.
    SetDocPageHeight(doc_, 50);
    EXPECT_EQ(doc_->pageHeight, 100);
    EXPECT_EQ(doc_->pageList.count, 7);  // every line is taller than 100 twips

    // Pages and paragraphs by position.
    SetDocPageHeight(doc_, 3 * u);
    struct { int32_t y; int page; } ys[] = {{0, 0}, {1, 0}, {3 * u - 1, 0}, {3 * u, 1}, {6 * u + 5, 2}, {99 * u, 2}};
    for (auto c : ys) EXPECT_EQ(PageAtY(doc_, c.y), c.page) << c.y;
    struct { int32_t line, par; } lines[] = {{0, 0}, {4, 4}, {6, 6}, {100, 6}};
    for (auto c : lines) EXPECT_EQ(FindParByLine(doc_, c.line), c.par) << c.line;

    // Without a reference device the document is one page.
    doc_->refDC = nullptr;
    RecalcParPositions(doc_, 0, 0);
    EXPECT_EQ(doc_->pageList.count, 1);
    EXPECT_EQ(PageLines(), "0123456");
    doc_->refDC = refDC_;
}

TEST_P(PageBreaksTest, ParagraphsSplitBetweenTheirLines) {
    TEXTPAR* five = LaidOutPar("a\vb\vc\vd\ve");
    ASSERT_EQ(five->lines.count, 5);
    const int32_t u = Line(five, 0).height;
    for (int i = 1; i < 5; ++i) ASSERT_EQ(Line(five, i).height, u);
    LaidOutPar("after");
    doc_->pageHeight = 2 * u;
    RecalcParPositions(doc_, 0, 0);
    EXPECT_EQ(Pages(u), "2u/0/0/0 4u/2/0/0 6u/4/0/0");
    EXPECT_EQ(PageLines(), "01");
    EXPECT_EQ(ParAt(doc_, 1)->docLine, 5);
    EXPECT_EQ(FindParByLine(doc_, 3), 0);
    EXPECT_EQ(FindParByLine(doc_, 5), 1);

    // A line taller than a page stands alone on its page; no empty pages.
    int32_t tall = AddFont("Arial", -600);
    DeleteParagraphs(doc_, 0, 2, 1);
    LaidOutPar("BIG", {{tall, kParEnd}});
    LaidOutPar("BIG", {{tall, kParEnd}});
    const int32_t t = ParAt(doc_, 0)->height;
    ASSERT_GT(t, 100);
    SetDocPageHeight(doc_, 100);
    RecalcParPositions(doc_, 0, 0);
    EXPECT_EQ(Pages(t), "1u/0/0/0 2u/0/1/0");
}

TEST_P(PageBreaksTest, PageBreakLinesAndSpacersAtThePageTop) {
    TEXTPAR* pb = LaidOutPar("ab\fcd");
    const int32_t a = Line(pb, 0).height, b = Line(pb, 1).height, c = Line(pb, 2).height;
    doc_->pageHeight = 100 * a;
    RecalcParPositions(doc_, 0, 0);
    // The break line ends its page and the next page names the same line;
    // its height counts again there.
    std::string want = std::to_string(a + b) + "/0/0/0 " + std::to_string(a + 2 * b + c) + "/1/0/0";
    EXPECT_EQ(Pages(INT32_MAX), want);
    EXPECT_EQ(GetPageCount(doc_), 2);

    // An empty spacer with an even tag is left off the top of a page; an odd tag is not.
    DeleteParagraphs(doc_, 0, 1, 1);
    auto pars = Singles(3);
    const int32_t u = pars[0]->height;
    TEXTPAR* spacer = LaidOutPar("");
    LaidOutPar("p4");
    LaidOutPar("p5");
    spacer->height = u;  // a one-line spacer
    doc_->pageHeight = 3 * u;
    struct { int32_t tag; const char* pages; } cases[] = {
        {2, "3u/0/0/0 6u/0/4/1u"}, {3, "3u/0/0/0 6u/0/3/0"}, {0, "3u/0/0/0 6u/0/3/0"}};
    for (auto cs : cases) {
        spacer->parTag = cs.tag;
        RecalcParPositions(doc_, 0, 0);
        EXPECT_EQ(Pages(u), cs.pages) << cs.tag;
    }

    // A last page that holds only an empty last paragraph is not counted.
    spacer->parTag = 0;
    DeleteParagraphs(doc_, 4, 2, 1);
    RecalcParPositions(doc_, 0, 0);
    EXPECT_EQ(doc_->pageList.count, 2);
    EXPECT_EQ(GetPageCount(doc_), 1);
}

TEST_P(PageBreaksTest, SeekingLinesAndPages) {
    auto pars = Singles(7);
    const int32_t u = pars[0]->height;
    TEXTCTX ctx(doc_);
    // A line past the document's end is hit below the last paragraph: its end.
    struct { int32_t height; const char* what; int32_t from, arg, par, chr; } cases[] = {
        {3 * u, "line", 0, 4, 4, 0},     {3 * u, "line", 0, -3, 0, 0},    {3 * u, "line", 2, 99, 6, 2},
        {3 * u, "pageLine", 4, 2, 5, 0}, {3 * u, "pageLine", 4, 0, 3, 0}, {3 * u, "pageLine", 4, 9, 5, 0},
        {3 * u, "page", 4, 0, 1, 0},     {3 * u, "page", 4, 2, 6, 0},     {3 * u, "page", 4, 99, 6, 0},
        {100 * u, "pageLine", 1, 5, 5, 0},  // one page: a document line
    };
    for (auto c : cases) {
        SetDocPageHeight(doc_, c.height);
        TEXTPOS pos{c.from, 0, nullptr};
        std::string what = c.what;
        int r = what == "line" ? SeekDocumentLine(&ctx, &pos, c.arg)
                : what == "page" ? SeekPage(&ctx, &pos, c.arg) : SeekPageLine(&ctx, &pos, c.arg);
        EXPECT_EQ(r, 1);
        EXPECT_EQ(pos.par, c.par) << what << " from " << c.from << " to " << c.arg;
        EXPECT_EQ(pos.chr, c.chr) << what << " from " << c.from << " to " << c.arg;
    }

    // Within a paragraph: the line's first character.
    TEXTPAR* five = LaidOutPar("aa\vbb\vcc\vdd\vee");
    doc_->pageHeight = 100 * u;
    RecalcParPositions(doc_, 0, 0);
    TEXTPOS pos{0, 0, nullptr};
    SeekDocumentLine(&ctx, &pos, 7 + 3);
    EXPECT_EQ(pos.par, 7);
    EXPECT_GE(pos.chr, Line(five, 3).firstChar);
    EXPECT_LT(pos.chr, Line(five, 4).firstChar);
}

INSTANTIATE_TEST_SUITE_P(RefDevices, PageBreaksTest, ::testing::Values(RefDevice::Memory, RefDevice::Pdf),
                         layout_test::RefDeviceName);

}  // namespace
