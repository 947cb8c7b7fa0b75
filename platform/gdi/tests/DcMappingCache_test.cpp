// A DC keeps its logical-to-device matrix and its device font from one call
// to the next.  Whatever changes the mapping or the font must show in the
// next answer exactly as a DC that never answered before gives it.
#include "TextTestSupport.h"

#include <windows.h>

#include <functional>

#include <gtest/gtest.h>

using text_test::MakeFont;

namespace {

// What the mapping and the font answer: two mapped points, an extent, the
// partial extents and the height of the font.
struct Answers {
    POINT a, b;
    SIZE extent;
    INT partial[3];
    LONG height;
    bool operator==(const Answers& o) const {
        return a.x == o.a.x && a.y == o.a.y && b.x == o.b.x && b.y == o.b.y && extent.cx == o.extent.cx &&
               extent.cy == o.extent.cy && partial[0] == o.partial[0] && partial[1] == o.partial[1] &&
               partial[2] == o.partial[2] && height == o.height;
    }
};

Answers Ask(HDC dc) {
    Answers out{};
    POINT points[2] = {{1000, 2000}, {-370, 50}};
    EXPECT_TRUE(LPtoDP(dc, points, 2));
    out.a = points[0];
    out.b = points[1];
    EXPECT_TRUE(GetTextExtentPoint32A(dc, "Wide", 4, &out.extent));
    INT fit = 0;
    SIZE whole{};
    EXPECT_TRUE(GetTextExtentExPointA(dc, "Map", 3, -1, &fit, out.partial, &whole));
    TEXTMETRICA tm{};
    EXPECT_TRUE(GetTextMetricsA(dc, &tm));
    out.height = tm.tmHeight;
    return out;
}

// A screen-compatible DC in twips with a 12-point face: the way the
// rich-text control measures.
class MappedDC {
public:
    MappedDC() : dc_(CreateCompatibleDC(nullptr)), font_(MakeFont("Arial", -240)) {
        SetMapMode(dc_, MM_ANISOTROPIC);
        SetWindowExtEx(dc_, 1440, 1440, nullptr);
        SetViewportExtEx(dc_, 96, 96, nullptr);
        old_ = SelectObject(dc_, font_);
    }
    ~MappedDC() {
        SelectObject(dc_, old_);
        DeleteObject(font_);
        DeleteDC(dc_);
    }
    MappedDC(const MappedDC&) = delete;
    MappedDC& operator=(const MappedDC&) = delete;
    operator HDC() const { return dc_; }

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ old_ = nullptr;
};

struct Change {
    const char* what;
    std::function<void(HDC)> prepare;  // before the DC first answers
    std::function<void(HDC)> apply;    // after it answered
};

void Nothing(HDC) {}

TEST(DcMappingCache, AnswersFollowEveryChangeOfTheMapping) {
    const Change changes[] = {
        {"mapping mode", Nothing, [](HDC dc) { SetMapMode(dc, MM_TWIPS); }},
        {"mapping mode back to pixels", Nothing, [](HDC dc) { SetMapMode(dc, MM_TEXT); }},
        {"window origin", Nothing, [](HDC dc) { SetWindowOrgEx(dc, 300, -400, nullptr); }},
        {"window origin moved", Nothing, [](HDC dc) { OffsetWindowOrgEx(dc, -150, 75, nullptr); }},
        {"window extent", Nothing, [](HDC dc) { SetWindowExtEx(dc, 720, 1440, nullptr); }},
        {"window extent scaled", Nothing, [](HDC dc) { ScaleWindowExtEx(dc, 2, 3, 3, 2, nullptr); }},
        {"viewport origin", Nothing, [](HDC dc) { SetViewportOrgEx(dc, 7, 9, nullptr); }},
        {"viewport origin moved", Nothing, [](HDC dc) { OffsetViewportOrgEx(dc, -3, 11, nullptr); }},
        {"viewport extent", Nothing, [](HDC dc) { SetViewportExtEx(dc, 300, -200, nullptr); }},
        {"viewport extent scaled", Nothing, [](HDC dc) { ScaleViewportExtEx(dc, 5, 4, 1, 1, nullptr); }},
        {"world transform", [](HDC dc) { SetGraphicsMode(dc, GM_ADVANCED); },
         [](HDC dc) {
             const XFORM x{2.0f, 0.0f, 0.0f, 1.5f, 10.0f, 20.0f};
             SetWorldTransform(dc, &x);
         }},
        {"world transform multiplied", [](HDC dc) { SetGraphicsMode(dc, GM_ADVANCED); },
         [](HDC dc) {
             const XFORM x{0.5f, 0.0f, 0.0f, 3.0f, -4.0f, 0.0f};
             ModifyWorldTransform(dc, &x, MWT_LEFTMULTIPLY);
         }},
        {"world transform and graphics mode given up",
         [](HDC dc) {
             SetGraphicsMode(dc, GM_ADVANCED);
             const XFORM x{3.0f, 0.0f, 0.0f, 3.0f, 0.0f, 0.0f};
             SetWorldTransform(dc, &x);
         },
         [](HDC dc) {
             ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
             SetGraphicsMode(dc, GM_COMPATIBLE);
         }},
        {"saved mapping restored",
         [](HDC dc) {
             SaveDC(dc);
             SetMapMode(dc, MM_LOMETRIC);
         },
         [](HDC dc) { RestoreDC(dc, -1); }},
    };
    for (const Change& c : changes) {
        MappedDC warm;
        c.prepare(warm);
        const Answers before = Ask(warm);
        c.apply(warm);
        const Answers after = Ask(warm);
        MappedDC fresh;
        c.prepare(fresh);
        c.apply(fresh);
        EXPECT_TRUE(after == Ask(fresh)) << c.what;
        EXPECT_FALSE(after == before) << c.what << ": the change should show";
    }
}

// A font selected in place of one that was measured, even one made after
// the first was deleted (and so perhaps where it lay), is measured afresh.
TEST(DcMappingCache, ExtentsFollowTheFontSelected) {
    MappedDC warm;
    HFONT first = MakeFont("Times New Roman", -300);
    HGDIOBJ before = SelectObject(warm, first);
    const Answers withFirst = Ask(warm);
    SelectObject(warm, before);
    ASSERT_TRUE(DeleteObject(first));
    HFONT second = MakeFont("Times New Roman", -200);
    SelectObject(warm, second);
    const Answers withSecond = Ask(warm);

    MappedDC fresh;
    SelectObject(fresh, second);
    EXPECT_TRUE(withSecond == Ask(fresh));
    EXPECT_FALSE(withSecond == withFirst);
    SelectObject(fresh, GetStockObject(SYSTEM_FONT));
    SelectObject(warm, GetStockObject(SYSTEM_FONT));
    DeleteObject(second);
}

}  // namespace
