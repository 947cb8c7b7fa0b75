// The system colours of the classic look and their brushes.
#include <windows.h>

#include <gtest/gtest.h>

TEST(SysColor, ClassicValues) {
    struct Row {
        int index;
        COLORREF color;
    } rows[] = {
        {COLOR_3DFACE, RGB(192, 192, 192)},     {COLOR_BTNFACE, RGB(192, 192, 192)},
        {COLOR_WINDOW, RGB(255, 255, 255)},     {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
        {COLOR_HIGHLIGHT, RGB(0, 0, 128)},      {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
        {COLOR_BTNSHADOW, RGB(128, 128, 128)},  {COLOR_3DSHADOW, RGB(128, 128, 128)},
        {COLOR_3DHILIGHT, RGB(255, 255, 255)},  {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
        {COLOR_3DDKSHADOW, RGB(0, 0, 0)},       {COLOR_GRAYTEXT, RGB(128, 128, 128)},
        {COLOR_BTNTEXT, RGB(0, 0, 0)},          {COLOR_MENU, RGB(192, 192, 192)},
        {COLOR_MENUTEXT, RGB(0, 0, 0)},         {COLOR_INFOBK, RGB(255, 255, 225)},
        {COLOR_INFOTEXT, RGB(0, 0, 0)},         {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
        {COLOR_CAPTIONTEXT, RGB(255, 255, 255)}, {COLOR_DESKTOP, RGB(0, 128, 128)},
        {COLOR_APPWORKSPACE, RGB(128, 128, 128)}, {COLOR_MENUBAR, RGB(192, 192, 192)},
        // Indices the system does not have answer 0.
        {25, 0}, {31, 0}, {-1, 0},
    };
    for (const Row& row : rows) EXPECT_EQ(GetSysColor(row.index), row.color) << row.index;
}

TEST(SysColor, BrushesAreTheSystemsOwn) {
    const HBRUSH face = GetSysColorBrush(COLOR_3DFACE);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
    LOGBRUSH lb{};
    ASSERT_EQ(GetObject(face, sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(lb.lbColor, RGB(192, 192, 192));
    // DeleteObject leaves it alone.
    EXPECT_TRUE(DeleteObject(face));
    EXPECT_EQ(GetObjectType(face), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_EQ(GetSysColorBrush(25), nullptr);
    EXPECT_EQ(GetSysColorBrush(COLOR_MENUBAR + 1), nullptr);
}

TEST(SysColor, SetSysColorsChangesColoursAndBrushes) {
    const HBRUSH window = GetSysColorBrush(COLOR_WINDOW);
    const INT indices[2] = {COLOR_WINDOW, COLOR_HIGHLIGHT};
    const COLORREF changed[2] = {RGB(250, 240, 230), RGB(10, 20, 30)};
    const COLORREF original[2] = {GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_HIGHLIGHT)};
    ASSERT_TRUE(SetSysColors(2, indices, changed));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(250, 240, 230));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(10, 20, 30));
    LOGBRUSH lb{};
    GetObject(window, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, RGB(250, 240, 230));

    // One bad index: nothing changes.
    const INT bad[2] = {COLOR_WINDOW, 99};
    EXPECT_FALSE(SetSysColors(2, bad, original));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(250, 240, 230));
    EXPECT_FALSE(SetSysColors(1, nullptr, original));

    ASSERT_TRUE(SetSysColors(2, indices, original));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
}
