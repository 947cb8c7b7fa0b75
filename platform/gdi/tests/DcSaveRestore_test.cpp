// SaveDC and RestoreDC: levels, nesting and negative levels, with
// attributes and selected objects.
#include "DcTestSupport.h"

using dc_test::ScopedDC;
using dc_test::ScopedObject;

namespace {

// Saves three states, with text colours 1, 2, 3 in force when each was
// saved, and leaves colour 4 current.
void SaveThreeStates(HDC hdc) {
    for (int level = 1; level <= 3; ++level) {
        SetTextColor(hdc, RGB(level, 0, 0));
        EXPECT_EQ(SaveDC(hdc), level);
    }
    SetTextColor(hdc, RGB(4, 0, 0));
}

}  // namespace

TEST(DcSaveRestore, LevelsPositiveAndNegative) {
    struct Row {
        int restore;
        BOOL ok;
        int colour;      // red of the text colour after the call
        int nextLevel;   // what SaveDC answers afterwards
    } rows[] = {
        {-1, TRUE, 3, 3},  // the last saved state
        {-2, TRUE, 2, 2},  // two back
        {-3, TRUE, 1, 1},
        {1, TRUE, 1, 1},   // the first SaveDC
        {2, TRUE, 2, 2},
        {3, TRUE, 3, 3},
        {0, FALSE, 4, 4},  // no level 0
        {4, FALSE, 4, 4},  // deeper than saved
        {-4, FALSE, 4, 4},
    };
    for (const Row& row : rows) {
        ScopedDC memory(CreateCompatibleDC(nullptr));
        SaveThreeStates(memory);
        EXPECT_EQ(RestoreDC(memory, row.restore), row.ok) << row.restore;
        EXPECT_EQ(GetTextColor(memory), RGB(row.colour, 0, 0)) << row.restore;
        EXPECT_EQ(SaveDC(memory), row.nextLevel) << row.restore;
    }
}

TEST(DcSaveRestore, RestoresAttributesAndNestedStates) {
    ScopedDC memory(CreateCompatibleDC(nullptr));
    EXPECT_FALSE(RestoreDC(memory, -1));  // nothing saved
    SetBkMode(memory, TRANSPARENT);
    SetROP2(memory, R2_XORPEN);
    SetTextAlign(memory, TA_BASELINE | TA_CENTER);
    POINT old{};
    SetBrushOrgEx(memory, 3, 4, &old);
    ASSERT_EQ(SaveDC(memory), 1);
    SetBkMode(memory, OPAQUE);
    SetROP2(memory, R2_COPYPEN);
    SetTextAlign(memory, TA_LEFT);
    SetBrushOrgEx(memory, 0, 0, nullptr);
    ASSERT_EQ(SaveDC(memory), 2);
    SetPolyFillMode(memory, WINDING);
    // Restoring level 1 drops level 2 as well.
    ASSERT_TRUE(RestoreDC(memory, 1));
    EXPECT_EQ(GetBkMode(memory), TRANSPARENT);
    EXPECT_EQ(GetROP2(memory), R2_XORPEN);
    EXPECT_EQ(GetTextAlign(memory), static_cast<UINT>(TA_BASELINE | TA_CENTER));
    EXPECT_EQ(GetPolyFillMode(memory), ALTERNATE);
    POINT org{};
    GetBrushOrgEx(memory, &org);
    EXPECT_EQ(org.x, 3);
    EXPECT_EQ(org.y, 4);
    EXPECT_FALSE(RestoreDC(memory, 1));
    EXPECT_FALSE(RestoreDC(memory, -1));
}

TEST(DcSaveRestore, RestoresSelectedObjectsAndTheBitmap) {
    ScopedObject<HPEN> saved(CreatePen(PS_SOLID, 1, RGB(1, 1, 1)));
    ScopedObject<HPEN> later(CreatePen(PS_SOLID, 1, RGB(2, 2, 2)));
    ScopedObject<HBITMAP> a(CreateBitmap(3, 3, 1, 32, nullptr));
    ScopedObject<HBITMAP> b(CreateBitmap(5, 5, 1, 1, nullptr));
    ScopedDC memory(CreateCompatibleDC(nullptr));
    const HGDIOBJ initialPen = SelectObject(memory, saved);
    const HGDIOBJ initialBitmap = SelectObject(memory, a);
    ASSERT_EQ(SaveDC(memory), 1);
    SelectObject(memory, later);
    SelectObject(memory, b);
    EXPECT_EQ(GetDeviceCaps(memory, BITSPIXEL), 1);
    ASSERT_TRUE(RestoreDC(memory, -1));
    EXPECT_EQ(GetCurrentObject(memory, OBJ_PEN), saved.get());
    EXPECT_EQ(GetCurrentObject(memory, OBJ_BITMAP), a.get());
    EXPECT_EQ(GetDeviceCaps(memory, BITSPIXEL), 32);
    // What the restore deselected is free again; what it selected is not.
    ScopedDC other(CreateCompatibleDC(nullptr));
    const HGDIOBJ otherInitial = SelectObject(other, b);
    EXPECT_NE(otherInitial, nullptr);
    SelectObject(other, otherInitial);
    EXPECT_FALSE(DeleteObject(saved.get()));
    EXPECT_FALSE(DeleteObject(a.get()));
    SelectObject(memory, initialPen);
    SelectObject(memory, initialBitmap);
}

TEST(DcSaveRestore, InvalidHandles) {
    EXPECT_EQ(SaveDC(reinterpret_cast<HDC>(0x1234)), 0);
    EXPECT_FALSE(RestoreDC(reinterpret_cast<HDC>(0x1234), -1));
}
