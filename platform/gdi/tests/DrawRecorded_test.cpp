// The drawing calls on an enhanced-metafile DC: recorded with the caller's
// arguments and played back, they give the pixels of drawing directly.
#include "DrawTestSupport.h"

#include <gtest/gtest.h>

using drawtest::Canvas;

namespace {

void Scene(HDC dc) {
    HPEN dotted = CreatePen(PS_DOT, 0, RGB(0, 0, 255));
    HBRUSH gray = CreateSolidBrush(RGB(128, 128, 128));
    HGDIOBJ oldPen = SelectObject(dc, dotted);
    HGDIOBJ oldBrush = SelectObject(dc, gray);
    MoveToEx(dc, 1, 1, nullptr);
    LineTo(dc, 40, 3);
    Rectangle(dc, 2, 5, 14, 15);
    Ellipse(dc, 16, 5, 30, 19);
    const POINT tri[] = {{32, 6}, {46, 8}, {36, 20}};
    Polygon(dc, tri, 3);
    RECT r{3, 17, 12, 22};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetPixel(dc, 45, 1, RGB(255, 0, 0));
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(dotted);
    DeleteObject(gray);
}

}  // namespace

TEST(DrawRecorded, PlaybackGivesTheDirectPixels) {
    Canvas direct(48, 24), played(48, 24);
    Scene(direct.dc());
    // The frame in .01 mm is exactly the 48 x 24 pixels at 96 dpi.
    const RECT frame{0, 0, 1270, 635};
    HDC meta = CreateEnhMetaFileA(direct.dc(), nullptr, &frame, nullptr);
    ASSERT_NE(meta, nullptr);
    Scene(meta);
    HENHMETAFILE emf = CloseEnhMetaFile(meta);
    ASSERT_NE(emf, nullptr);
    const RECT target{0, 0, 48, 24};
    ASSERT_TRUE(PlayEnhMetaFile(played.dc(), emf, &target));
    DeleteEnhMetaFile(emf);
    const std::map<COLORREF, char> names{{RGB(128, 128, 128), 'g'}, {RGB(0, 0, 255), 'b'}, {RGB(255, 0, 0), 'r'}};
    EXPECT_EQ(played.Rows(names), direct.Rows(names));
}
