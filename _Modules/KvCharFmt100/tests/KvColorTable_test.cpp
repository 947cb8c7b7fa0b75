// The 16-colour palette, its names and nearest-colour matching, and the
// owner-drawn colour menu driven through the menu loop.
#include <ColorMenu.h>
#include <KvColorTable.h>
#include <gtest/gtest.h>

#include "OwnerWindow.h"

namespace {

using charfmt_test::COwnerWindow;

// Colours are COLORREF values with red in the low byte, so 0x000080 is red at 128 (Maroon) and
// 0x800000 is blue at 128 (Navy). The last three rows lie outside 0 to 15 and expect colour 0 with
// an empty name. Black is also 0, so only the name tells a bad index from index 0.
TEST(KvColorTable, ThePaletteAndItsNames) {
    struct Row {
        int index;
        COLORREF color;
        const char* name;
    } rows[] = {
        {0, 0x000000, "Black"},   {1, 0x000080, "Maroon"},  {2, 0x008000, "Green"},   {3, 0x008080, "Olive"},
        {4, 0x800000, "Navy"},    {5, 0x800080, "Purple"},  {6, 0x808000, "Teal"},    {7, 0x808080, "Gray"},
        {8, 0xC0C0C0, "Silver"},  {9, 0x0000FF, "Red"},     {10, 0x00FF00, "Lime"},   {11, 0x00FFFF, "Yellow"},
        {12, 0xFF0000, "Blue"},   {13, 0xFF00FF, "Fuchsia"}, {14, 0xFFFF00, "Aqua"},  {15, 0xFFFFFF, "White"},
        {-1, 0, ""},              {16, 0, ""},              {1000, 0, ""},
    };
    EXPECT_EQ(CKvColorTable::GetColorCount(), 16);
    for (const Row& r : rows) {
        EXPECT_EQ(CKvColorTable::GetColor(r.index), r.color) << r.index;
        EXPECT_EQ(CKvColorTable::ColorName(r.index), r.name) << r.index;
    }
}

// The distance is the sum of the three channel differences: RGB(200, 200, 200) is 3 x 8 = 24 from
// silver but 3 x 55 = 165 from white. Several rows are ties or near ties, so changing the metric
// or the scan order breaks them.
TEST(KvColorTable, NearestColourBySumOfDifferences) {
    struct Row {
        COLORREF color;
        int expected;
        const char* why;
    } rows[] = {
        {RGB(0, 0, 0), 0, "black itself"},
        {0xFFFFFFFF, 15, "the automatic colour: the top byte is ignored"},
        {RGB(64, 0, 0), 0, "a tie between black and maroon goes to the lower index"},
        {RGB(200, 200, 200), 8, "silver"},
        {RGB(255, 128, 0), 3, "olive and yellow both at 127 beat red at 128; the lower index wins"},
        {RGB(255, 200, 0), 11, "yellow at 55"},
        {RGB(130, 0, 130), 5, "near purple"},
        {RGB(0, 0, 250), 12, "near blue"},
        {0x7F0000FF, 9, "red with a set top byte"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CKvColorTable::FindNearestMatchColorIndex(r.color), r.expected) << r.why;
}

// Draws one item of the menu into a bitmap as the menu loop would, and
// returns the bitmap's DC for reading pixels.
class CItemPicture {
public:
    // Drawing happens here, in the constructor, so a picture shows the menu's state at that
    // moment.
    CItemPicture(CColorMenu& menu, UINT id, UINT state) {
        CClientDC screen(nullptr);
        dc.CreateCompatibleDC(&screen);
        // Made from the screen DC, because a new memory DC holds a monochrome bitmap and one
        // compatible with it would lose the colours.
        bitmap.CreateCompatibleBitmap(&screen, 200, 20);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 200, 20, RGB(255, 255, 255));
        dc.SetTextColor(RGB(0, 0, 0));
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_MENU;
        dis.itemID = id;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = state;
        // For a menu item this field carries the menu handle, not a window.
        dis.hwndItem = (HWND)menu.GetSafeHmenu();
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = CRect(0, 0, 200, 20);
        menu.DrawItem(&dis);
    }
    // The bitmap is destroyed before the DC, and GDI does not delete a bitmap that is still
    // selected, so the old one goes back first.
    ~CItemPicture() { dc.SelectObject(old); }
    // The rightmost column of the name that holds a text pixel.
    int NameRight(COLORREF text) {
        // Stays -1 if no pixel matches. The scan starts at x = 50, to the right of where the tests
        // sample the swatch (x = 25).
        int right = -1;
        for (int x = 50; x < 200; ++x)
            for (int y = 0; y < 20; ++y)
                if (dc.GetPixel(x, y) == text)
                    right = x;
        return right;
    }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

TEST(ColorMenu, HoldsOneOwnerDrawnItemPerColour) {
    CColorMenu menu;
    menu.SetCommandID(900);
    ASSERT_TRUE(menu.Create());
    ASSERT_EQ(menu.GetMenuItemCount(), 16u);
    for (int i = 0; i < 16; ++i) {
        // Item i carries the base id plus i, so the ids run from 900 to 915.
        EXPECT_EQ(menu.GetMenuItemID(i), (UINT)(900 + i));
        EXPECT_TRUE(menu.GetMenuState(i, MF_BYPOSITION) & MF_OWNERDRAW) << i;
    }
}

TEST(ColorMenu, AnItemShowsItsSwatchAndTheCheckedOneItsNameInBoldCapitals) {
    CColorMenu menu;
    menu.SetCommandID(900);
    ASSERT_TRUE(menu.Create());
    menu.CheckMenuItem(905, MF_BYCOMMAND | MF_CHECKED);

    // Id 904 is index 4 with the base of 900.
    CItemPicture plain(menu, 904, 0);
    EXPECT_EQ(plain.dc.GetPixel(25, 10), CKvColorTable::GetColor(4)) << "navy swatch";
    EXPECT_EQ(plain.dc.GetPixel(2, 10), RGB(255, 255, 255)) << "the context's background";
    EXPECT_EQ(plain.dc.GetTextColor(), RGB(0, 0, 0)) << "restored";

    CItemPicture selected(menu, 905, ODS_SELECTED);
    EXPECT_EQ(selected.dc.GetPixel(2, 10), ::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(selected.dc.GetPixel(25, 10), CKvColorTable::GetColor(5));
    EXPECT_EQ(selected.dc.GetBkColor(), plain.dc.GetBkColor()) << "the context's colours are restored";

    CItemPicture checked(menu, 905, 0);
    // Both pictures pass an item state of 0, so the bold capitals can come only from the check
    // mark kept in the menu. It has to be cleared between the two.
    menu.CheckMenuItem(905, MF_BYCOMMAND | MF_UNCHECKED);
    CItemPicture unchecked(menu, 905, 0);
    // "PURPLE" in bold is wider than "Purple".
    EXPECT_GT(checked.NameRight(RGB(0, 0, 0)), unchecked.NameRight(RGB(0, 0, 0)) + 4);
    // Without this, a name that was not drawn at all (-1) would let the comparison above pass.
    EXPECT_GT(unchecked.NameRight(RGB(0, 0, 0)), 50);
}

TEST(ColorMenu, ItemsAreMeasuredFromTheirNames) {
    CColorMenu menu;
    menu.SetCommandID(829);
    ASSERT_TRUE(menu.Create());
    CClientDC dc(CWnd::GetDesktopWindow());
    for (int i : {0, 13}) {
        MEASUREITEMSTRUCT mis = {};
        mis.CtlType = ODT_MENU;
        mis.itemID = 829 + i;
        menu.MeasureItem(&mis);
        // The expected size is measured in the DC's default font, so no pixel count is fixed here;
        // 50 is the width added beside the name.
        CSize text = dc.GetTextExtent(CKvColorTable::ColorName(i));
        EXPECT_EQ(mis.itemWidth, (UINT)(text.cx + 50));
        EXPECT_EQ(mis.itemHeight, (UINT)text.cy);
    }
}

TEST(ColorMenu, ChoosingAColourSendsItsCommand) {
    COwnerWindow owner;
    ASSERT_TRUE(owner.m_hWnd);
    CColorMenu menu;
    menu.SetCommandID(900);
    ASSERT_TRUE(menu.Create());
    // Queued beforehand because TrackPopupMenu does not return until the menu closes, so the click
    // has to come from inside its loop.
    owner.idleSteps.push_back([&] {
        RECT item{};
        ASSERT_TRUE(::GetMenuItemRect(owner.m_hWnd, menu.GetSafeHmenu(), 5, &item));
        EXPECT_GT(item.bottom - item.top, 0) << "measured through the menu object";
        charfmt_test::PostScreenClick(owner.m_hWnd, {(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    });
    ASSERT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 60, 60, &owner));
    // The menu posts its WM_COMMAND, so the queue must be emptied before the notices are read.
    platform::testing::PumpUntilIdle();
    ASSERT_EQ(owner.notices.size(), 1u);
    EXPECT_EQ(owner.notices[0].message, (UINT)WM_COMMAND);
    EXPECT_EQ(owner.notices[0].id, 905u) << "purple";
}

}  // namespace
