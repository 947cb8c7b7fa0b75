// Border styles: the style table, where the border lies between margin and
// page, and what it draws.
#include <BorderStyle.h>
#include <gtest/gtest.h>

namespace {

// Pins down a border style object at three levels: its stored settings, the rectangle it computes
// between a text margin and the page edge, and the pixels it paints. The first tests read values
// straight from the object or compare rectangles worked out from a table. The drawing tests build
// a style with Style(), hand it to CBorderPicture, which paints it into a memory bitmap on
// construction, and then probe single pixels with At(). Because Style() sets the distance to 0,
// the probe positions can be counted outwards from the fixed margin rectangle 300-700.
TEST(BorderStyle, DefaultsAndCopies) {
    CBorderStyle s;
    EXPECT_EQ(s.GetLineStyle(), 0);
    EXPECT_EQ(s.GetVisibleSegments(), 0);
    EXPECT_FALSE(s.GetShadow());
    EXPECT_EQ(s.GetFromMargin(), 5);
    EXPECT_EQ(s.GetColorOutside(), 0u);
    EXPECT_EQ(s.GetColorInside(), 0u);
    s.SetLineStyle(7);
    s.SetVisibleSegments(3);
    s.SetShadow(TRUE);
    s.SetFromMargin(10);
    s.SetColorOutside(RGB(1, 2, 3));
    s.SetColorInside(RGB(4, 5, 6));
    CBorderStyle copy(s), assigned;
    assigned = s;
    for (const CBorderStyle* c : {&copy, &assigned}) {
        EXPECT_EQ(c->GetLineStyle(), 7);
        EXPECT_EQ(c->GetVisibleSegments(), 3);
        EXPECT_TRUE(c->GetShadow());
        EXPECT_EQ(c->GetFromMargin(), 10);
        EXPECT_EQ(c->GetColorOutside(), RGB(1, 2, 3));
        EXPECT_EQ(c->GetColorInside(), RGB(4, 5, 6));
    }
    s.SetDefault();
    EXPECT_EQ(s.GetLineStyle(), 0);
    EXPECT_EQ(s.GetFromMargin(), 5);
    EXPECT_EQ(CBorderStyle::GetMaxFromMargin(), 10);
    EXPECT_EQ(CBorderStyle::GetShadowWidth(), 60);
    EXPECT_EQ(CBorderStyle::GetStyleCnt(), 9);
}

TEST(BorderStyle, TheStyleTableGivesWidthsAndTheInnerLine) {
    struct Row {
        int style;
        int width;
        bool inner;
    } rows[] = {{0, 20, false}, {1, 40, false}, {2, 60, false}, {3, 60, true},  {4, 80, true},
                {5, 100, true}, {6, 80, true},  {7, 100, true}, {8, 120, true}};
    // The object takes any number as its line style, so the table checks what follows from it: the
    // total width in twips and whether a second colour applies. The cast to bool lets any nonzero
    // answer count as yes.
    for (const Row& r : rows) {
        CBorderStyle s;
        s.SetLineStyle(r.style);
        EXPECT_TRUE(CBorderStyle::IsValidLineStyle(r.style));
        EXPECT_EQ(s.GetBorderWidth(), r.width) << r.style;
        EXPECT_EQ((bool)s.EnableInnerColor(), r.inner) << r.style;
    }
    EXPECT_FALSE(CBorderStyle::IsValidLineStyle(-1));
    EXPECT_FALSE(CBorderStyle::IsValidLineStyle(9));
    // An out-of-range style is not refused by the setter. It shows up only later, as a border of
    // width 0 without an inner colour, and 9 is the first number past the table.
    CBorderStyle bad;
    bad.SetLineStyle(9);
    EXPECT_EQ(bad.GetBorderWidth(), 0);
    EXPECT_FALSE(bad.EnableInnerColor());
}

TEST(BorderStyle, TheInnerRectangleLiesBetweenMarginAndPage) {
    // The distance is in tenths of the free room, which is the space between margin and page less
    // the border's width and, if set, the shadow's 60. In the default row 1440 - 20 = 1420 is
    // free, five tenths are 710, and the left edge moves out from 1440 to 730. The right edge
    // moves from 10800 to 11510 in the same way.
    const CRect page(0, 0, 12240, 15840);               // a letter page in twips
    const CRect margin(1440, 1440, 12240 - 1440, 15840 - 1440);  // one inch all round
    struct Row {
        const char* what;
        CRect margin;
        int style;
        BOOL shadow;
        int distance;
        CRect expected;
    } rows[] = {
        {"default: half of the 1420 free twips", margin, 0, FALSE, 5, CRect(730, 730, 11510, 15110)},
        {"distance 0 sits on the margin", margin, 8, TRUE, 0, margin},
        {"distance 10 leaves the border's width", margin, 0, FALSE, 10, CRect(20, 20, 12220, 15820)},
        {"the shadow takes 60 more", margin, 0, TRUE, 10, CRect(80, 80, 12160, 15760)},
        {"the widest style", margin, 8, FALSE, 10, CRect(120, 120, 12120, 15720)},
        {"no line takes no room", margin, -1, FALSE, 10, page},
        {"three tenths, truncated", margin, 0, FALSE, 3, CRect(1014, 1014, 10800 + 426, 14400 + 426)},
        {"no room on the left stays on the margin", CRect(10, 1440, 10800, 14400), 0, FALSE, 10,
         CRect(10, 20, 12220, 15820)},
    };
    // The four sides are worked out separately. In the last row the left margin of 10 is narrower
    // than the 20 wide line, so that side stays at 10, while the top still moves from 1440 to 20.
    for (const Row& r : rows)
        EXPECT_EQ(CBorderStyle::GetInnerRectStatic(r.margin, page, r.style, r.shadow, r.distance), r.expected)
            << r.what;

    // The member function must feed its own style, shadow and distance into the same calculation:
    // 60 for style 2 and 60 for the shadow leave an edge 120 in from the page.
    CBorderStyle s;
    s.SetLineStyle(2);
    s.SetShadow(TRUE);
    s.SetFromMargin(10);
    EXPECT_EQ(s.GetInnerRect(margin, page), CRect(120, 120, 12120, 15720));
}

// Draws a border in pixel units onto a white 1000 x 1000 bitmap, so that
// every twip of the tables is one pixel.
class CBorderPicture {
public:
    explicit CBorderPicture(const CBorderStyle& style) {
        // The bitmap is made compatible with the screen and not with the new memory DC, which
        // still holds a monochrome bitmap and would yield one without colours.
        CClientDC screen(nullptr);
        dc.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, 1000, 1000);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 1000, 1000, kWhite);
        // The margin rectangle is 400 square with 300 pixels of page around it, so even the widest
        // border, 120 plus 60 of shadow, stays on the bitmap.
        style.DrawBorder(&dc, CRect(300, 300, 700, 700), CRect(0, 0, 1000, 1000));
    }
    // Members are destroyed in reverse order, the bitmap before the DC. GDI does not delete a
    // bitmap that is still selected, so the old one has to go back first.
    ~CBorderPicture() { dc.SelectObject(old); }
    COLORREF At(int x, int y) { return dc.GetPixel(x, y); }

    static constexpr COLORREF kWhite = RGB(255, 255, 255);
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

// The two colours differ from each other, from the white ground and from the black shadow, so a
// probe tells which part of the border it hit.
constexpr COLORREF kOuter = RGB(200, 0, 0);
constexpr COLORREF kInner = RGB(0, 0, 200);

CBorderStyle Style(int line, int segments, BOOL shadow) {
    CBorderStyle s;
    s.SetLineStyle(line);
    s.SetVisibleSegments(segments);
    s.SetShadow(shadow);
    s.SetFromMargin(0);  // the inner edge on the margin rectangle
    s.SetColorOutside(kOuter);
    s.SetColorInside(kInner);
    return s;
}

TEST(BorderStyle, ADoubleBorderDrawsBothLinesWithTheGapBetween) {
    // Style 3: inner line 20 wide centred 10 out from the edge (280-300),
    // gap 20, outer line 20 wide centred 50 out (240-260).
    CBorderPicture p(Style(3, 0, FALSE));
    struct Probe {
        int out;  // distance out from the margin rectangle
        COLORREF color;
    } probes[] = {{-10, CBorderPicture::kWhite}, {10, kInner}, {30, CBorderPicture::kWhite},
                  {50, kOuter}, {70, CBorderPicture::kWhite}};
    // The same distances are probed on all four sides at their middle, far from the corners. A
    // distance of 50 reads x = 250 on the left and x = 750 on the right. The -10 probe lies inside
    // the margin rectangle and must stay white.
    for (const Probe& pr : probes) {
        EXPECT_EQ(p.At(300 - pr.out, 500), pr.color) << "left " << pr.out;
        EXPECT_EQ(p.At(700 + pr.out, 500), pr.color) << "right " << pr.out;
        EXPECT_EQ(p.At(500, 300 - pr.out), pr.color) << "top " << pr.out;
        EXPECT_EQ(p.At(500, 700 + pr.out), pr.color) << "bottom " << pr.out;
    }
}

TEST(BorderStyle, VisibleSegmentsChooseTheSides) {
    struct Row {
        int segments;
        bool left, top, right, bottom;
    } rows[] = {
        {0, true, true, true, true},    {1, true, true, false, false},  {2, false, true, true, false},
        {3, false, false, true, true},  {4, true, false, false, true},  {5, false, true, false, true},
        {6, false, true, false, false}, {7, false, false, false, true}, {8, true, false, false, false},
        {9, false, false, false, false},
    };
    // A fresh picture is made for every row, so a side painted for one value cannot be mistaken
    // for a side of the next. Values 1 to 4 give two adjoining sides, 5 gives top and bottom, 6 to
    // 8 one side alone, and 9 none.
    for (const Row& r : rows) {
        CBorderPicture p(Style(0, r.segments, FALSE));  // one 20-wide line centred 20 out
        auto drawn = [&](int x, int y) { return p.At(x, y) == kOuter; };
        EXPECT_EQ(drawn(280, 500), r.left) << r.segments;
        EXPECT_EQ(drawn(500, 280), r.top) << r.segments;
        EXPECT_EQ(drawn(720, 500), r.right) << r.segments;
        EXPECT_EQ(drawn(500, 720), r.bottom) << r.segments;
    }
}

TEST(BorderStyle, TheShadowFollowsTheRightAndBottomSides) {
    // Style 0 with the shadow: the outer centre line lies at 280 / 720.
    CBorderPicture all(Style(0, 0, TRUE));
    EXPECT_EQ(all.At(500, 760), RGB(0, 0, 0)) << "under the bottom";
    EXPECT_EQ(all.At(760, 500), RGB(0, 0, 0)) << "beside the right";
    EXPECT_EQ(all.At(760, 770), RGB(0, 0, 0)) << "the corner";
    EXPECT_EQ(all.At(330, 760), CBorderPicture::kWhite) << "starts 90 in from the left";
    EXPECT_EQ(all.At(760, 330), CBorderPicture::kWhite) << "starts 90 down from the top";

    // With only the top side visible there is no right or bottom line to follow, so no shadow may
    // appear although the flag is set.
    CBorderPicture topOnly(Style(0, 6, TRUE));
    EXPECT_EQ(topOnly.At(500, 760), CBorderPicture::kWhite);
    EXPECT_EQ(topOnly.At(760, 500), CBorderPicture::kWhite);

    CBorderPicture rightOnly(Style(0, 3, TRUE));  // right and bottom
    EXPECT_EQ(rightOnly.At(760, 500), RGB(0, 0, 0));
}

TEST(BorderStyle, NothingIsDrawnIntoTheContentOrForABadStyle) {
    CBorderPicture thick(Style(8, 0, TRUE));
    // The steps of 37 and 41 spread 110 probes over the inside of the margin rectangle without
    // lining up with its edges. ASSERT stops at the first stray pixel instead of reporting each
    // one.
    for (int x = 301; x < 700; x += 37)
        for (int y = 301; y < 700; y += 41)
            ASSERT_EQ(thick.At(x, y), CBorderPicture::kWhite) << x << "," << y;
    // The shadow flag is on here as well: a style outside the table must suppress the shadow along
    // with the line.
    CBorderPicture bad(Style(12, 0, TRUE));
    EXPECT_EQ(bad.At(280, 500), CBorderPicture::kWhite);
    EXPECT_EQ(bad.At(500, 760), CBorderPicture::kWhite);
}

}  // namespace
