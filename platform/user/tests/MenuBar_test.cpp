// Menus on windows: SetMenu/GetMenu, the bar's height as its items wrap,
// item rectangles, drawing of the bar, the system menu and its states, and
// the menus going with their window.
#include "MenuTestSupport.h"

#include <platform/user/WindowObject.h>

#include <string>

namespace {

using menu_test::MenuTest;

// Text pixels: the menu text colour, smoothed edges included.
bool Dark(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100; }

HMENU BarOf(std::initializer_list<const char*> names) {
    HMENU bar = CreateMenu();
    UINT id = 100;
    for (const char* n : names) AppendMenuA(bar, MF_STRING, id++, n);
    return bar;
}

TEST_F(MenuTest, SetMenuLaysTheFrameOutAgain) {
    HWND w = MakeOwner();
    ASSERT_NE(w, nullptr);
    RECT before{};
    GetClientRect(w, &before);
    HMENU bar = BarOf({"&File", "&Edit"});
    ASSERT_TRUE(SetMenu(w, bar));
    EXPECT_EQ(GetMenu(w), bar);
    RECT after{};
    GetClientRect(w, &after);
    // The client area gave one menu row to the bar.
    EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU));
    ASSERT_TRUE(SetMenu(w, nullptr));
    EXPECT_EQ(GetMenu(w), nullptr);
    EXPECT_TRUE(IsMenu(bar));  // SetMenu does not destroy the old bar
    DestroyMenu(bar);
    // Child windows have no menu bar.
    HWND child = CreateWindowExA(0, kOwnerClass, "", WS_CHILD, 0, 0, 10, 10, w, nullptr, nullptr, nullptr);
    HMENU other = BarOf({"x"});
    SetLastError(0);
    EXPECT_FALSE(SetMenu(child, other));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CHILD_WINDOW_MENU));
    EXPECT_FALSE(SetMenu(w, reinterpret_cast<HMENU>(0x7777)));
    DestroyMenu(other);
}

TEST_F(MenuTest, BarHeightWrapsIntoRows) {
    HMENU bar = BarOf({"&File", "&Edit", "&View", "&Insert", "F&ormat", "&Tools", "&Window", "&Help"});
    HWND w = MakeOwner(WS_OVERLAPPEDWINDOW | WS_VISIBLE, bar);
    ASSERT_EQ(GetMenu(w), bar);
    const int row = GetSystemMetrics(SM_CYMENU);
    int wide = platform::user::MenuBarHeight(w, 2000);
    int narrow = platform::user::MenuBarHeight(w, 120);
    int tiny = platform::user::MenuBarHeight(w, 1);
    EXPECT_EQ(wide, row);
    EXPECT_GT(narrow, row);
    EXPECT_EQ(narrow % row, 0);
    // One item a row at most: the items never go past eight rows.
    EXPECT_EQ(tiny, 8 * row);
    // A break starts a row of its own.
    ModifyMenuA(bar, 103, MF_BYCOMMAND | MF_STRING | MF_MENUBARBREAK, 103, "&Insert");
    EXPECT_EQ(platform::user::MenuBarHeight(w, 2000), 2 * row);
    // Without a bar: no height.
    HWND plain = MakeOwner();
    EXPECT_EQ(platform::user::MenuBarHeight(plain, 500), 0);
}

TEST_F(MenuTest, ItemRectanglesAndHitTesting) {
    HMENU bar = BarOf({"&File", "&Edit", "&Help"});
    ModifyMenuA(bar, 102, MF_BYCOMMAND | MF_STRING | MF_RIGHTJUSTIFY, 102, "&Help");
    HWND w = MakeOwner(WS_OVERLAPPEDWINDOW | WS_VISIBLE, bar);
    platform::testing::PumpUntilIdle();
    RECT file{}, edit{}, help{}, wr{};
    ASSERT_TRUE(GetMenuItemRect(w, bar, 0, &file));
    ASSERT_TRUE(GetMenuItemRect(w, bar, 1, &edit));
    ASSERT_TRUE(GetMenuItemRect(w, bar, 2, &help));
    GetWindowRect(w, &wr);
    POINT client{0, 0};
    ClientToScreen(w, &client);
    EXPECT_EQ(file.bottom, client.y);          // the bar sits on the client area
    EXPECT_EQ(file.bottom - file.top, GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(edit.left, file.right);
    EXPECT_GT(help.left, edit.right + 100);    // right-justified to the end of the bar
    EXPECT_FALSE(GetMenuItemRect(w, bar, 7, &file));
    EXPECT_EQ(MenuItemFromPoint(w, bar, POINT{(edit.left + edit.right) / 2, (edit.top + edit.bottom) / 2}), 1);
    EXPECT_EQ(MenuItemFromPoint(w, bar, POINT{wr.left - 5, wr.top - 5}), -1);
}

TEST_F(MenuTest, BarDrawsItsTextAndHighlight) {
    HMENU bar = BarOf({"&File", "&Edit"});
    HWND w = MakeOwner(WS_OVERLAPPEDWINDOW | WS_VISIBLE, bar);
    platform::testing::PumpUntilIdle();
    RECT item{}, wr{};
    ASSERT_TRUE(GetMenuItemRect(w, bar, 0, &item));
    GetWindowRect(w, &wr);
    HDC dc = GetWindowDC(w);
    ASSERT_NE(dc, nullptr);
    const RECT bar0{item.left - wr.left, item.top - wr.top, item.right - wr.left, item.bottom - wr.top};
    auto countText = [&] {
        int n = 0;
        for (int y = bar0.top; y < bar0.bottom; ++y)
            for (int x = bar0.left; x < bar0.right; ++x)
                if (Dark(GetPixel(dc, x, y))) ++n;
        return n;
    };
    EXPECT_GT(countText(), 10);  // "File" in the menu text colour
    // HiliteMenuItem shows the item selected: a raised edge appears.
    ASSERT_TRUE(HiliteMenuItem(w, bar, 0, MF_BYPOSITION | MF_HILITE));
    EXPECT_EQ(GetPixel(dc, bar0.left, bar0.top), GetSysColor(COLOR_3DHILIGHT));
    EXPECT_TRUE(GetMenuState(bar, 0, MF_BYPOSITION) & MF_HILITE);
    ASSERT_TRUE(HiliteMenuItem(w, bar, 0, MF_BYPOSITION | MF_UNHILITE));
    EXPECT_EQ(GetPixel(dc, bar0.left, bar0.top), GetSysColor(COLOR_MENU));
    ReleaseDC(w, dc);
}

TEST_F(MenuTest, SystemMenuFollowsTheWindowState) {
    HWND w = MakeOwner(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HMENU sys = GetSystemMenu(w, FALSE);
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(GetSystemMenu(w, FALSE), sys);  // the window's own copy, kept
    ASSERT_EQ(GetMenuItemCount(sys), 7);
    const UINT order[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE};
    for (UINT i = 0; i < 7; ++i) EXPECT_EQ(GetMenuItemID(sys, static_cast<int>(i)), order[i]) << i;
    EXPECT_EQ(GetMenuDefaultItem(sys, FALSE, 0), static_cast<UINT>(SC_CLOSE));

    auto grayed = [&](UINT cmd) { return (GetMenuState(sys, cmd, MF_BYCOMMAND) & MF_GRAYED) != 0; };
    struct Row {
        int show;
        bool restore, move, size, minimize, maximize;
    } rows[] = {
        {SW_SHOWNORMAL, true, false, false, false, false},
        {SW_MAXIMIZE, false, true, true, false, true},
        {SW_MINIMIZE, false, false, true, true, false},
    };
    for (const Row& r : rows) {
        ShowWindow(w, r.show);
        GetSystemMenu(w, FALSE);  // brings the states up to date
        EXPECT_EQ(grayed(SC_RESTORE), r.restore) << r.show;
        EXPECT_EQ(grayed(SC_MOVE), r.move) << r.show;
        EXPECT_EQ(grayed(SC_SIZE), r.size) << r.show;
        EXPECT_EQ(grayed(SC_MINIMIZE), r.minimize) << r.show;
        EXPECT_EQ(grayed(SC_MAXIMIZE), r.maximize) << r.show;
        EXPECT_FALSE(grayed(SC_CLOSE));
    }
    // A window without the boxes and the sizing frame.
    HWND dlg = MakeOwner(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    HMENU dsys = GetSystemMenu(dlg, FALSE);
    EXPECT_TRUE(GetMenuState(dsys, SC_SIZE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(dsys, SC_MINIMIZE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(dsys, SC_MOVE, MF_BYCOMMAND) & MF_GRAYED);
    // bRevert drops the copy; the next call makes a fresh one.
    AppendMenuA(sys, MF_STRING, 0x1230, "&Extra");
    EXPECT_EQ(GetSystemMenu(w, TRUE), nullptr);
    EXPECT_FALSE(IsMenu(sys));
    HMENU fresh = GetSystemMenu(w, FALSE);
    EXPECT_EQ(GetMenuItemCount(fresh), 7);
}

TEST_F(MenuTest, MenusGoWithTheirWindow) {
    HMENU bar = BarOf({"&File"});
    HWND w = MakeOwner(WS_OVERLAPPEDWINDOW, bar);
    HMENU sys = GetSystemMenu(w, FALSE);
    ASSERT_TRUE(IsMenu(bar) && IsMenu(sys));
    DestroyWindow(w);
    EXPECT_FALSE(IsMenu(bar));
    EXPECT_FALSE(IsMenu(sys));
}

}  // namespace
