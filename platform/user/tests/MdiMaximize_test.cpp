// Maximised MDI children: the caption merged into the frame (title and
// menu-bar items), all children maximised together, restore, and the
// commands of the bar items; the window menu and WM_MDISETMENU.
#include "MdiTestSupport.h"

namespace {

using mdi_test::MdiTest;

struct BarItem {
    UINT type;
    UINT id;
    HBITMAP bitmap;
    HMENU sub;
    ULONG_PTR data;
};

BarItem ItemOf(HMENU bar, int pos) {
    MENUITEMINFOA mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_TYPE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
    char text[64] = {};
    mii.dwTypeData = text;
    mii.cch = sizeof(text);
    GetMenuItemInfoA(bar, static_cast<UINT>(pos), TRUE, &mii);
    const HBITMAP b = (mii.fType & MFT_BITMAP) ? reinterpret_cast<HBITMAP>(mii.dwTypeData) : nullptr;
    return {mii.fType, mii.wID, b, mii.hSubMenu, mii.dwItemData};
}

class MdiMaximizeTest : public MdiTest {
protected:
    // The bar of a maximised `child`: its icon first, its three buttons last.
    void ExpectDecorated(HWND child) {
        ASSERT_EQ(GetMenuItemCount(bar), 2 + 4);
        const BarItem icon = ItemOf(bar, 0);
        EXPECT_TRUE(icon.type & MFT_BITMAP);
        EXPECT_EQ(icon.bitmap, HBMMENU_SYSTEM);
        EXPECT_NE(icon.sub, nullptr);
        EXPECT_EQ(icon.data, reinterpret_cast<ULONG_PTR>(child));
        EXPECT_NE(GetMenuState(icon.sub, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
        const BarItem min = ItemOf(bar, 3), restore = ItemOf(bar, 4), close = ItemOf(bar, 5);
        EXPECT_EQ(min.id, static_cast<UINT>(SC_MINIMIZE));
        EXPECT_EQ(min.bitmap, HBMMENU_MBAR_MINIMIZE);
        EXPECT_TRUE(min.type & MFT_RIGHTJUSTIFY);
        EXPECT_EQ(restore.id, static_cast<UINT>(SC_RESTORE));
        EXPECT_EQ(restore.bitmap, HBMMENU_MBAR_RESTORE);
        EXPECT_EQ(close.id, static_cast<UINT>(SC_CLOSE));
        EXPECT_EQ(close.bitmap, HBMMENU_MBAR_CLOSE);
        // The application's own items are between.
        EXPECT_EQ(ItemOf(bar, 2).sub, windowMenu);
    }
    void ExpectPlain() {
        ASSERT_EQ(GetMenuItemCount(bar), 2);
        EXPECT_FALSE(ItemOf(bar, 0).type & MFT_BITMAP);
        EXPECT_EQ(ItemOf(bar, 1).sub, windowMenu);
    }
    // A maximised child's client area is the client's client area.
    void ExpectFillsClient(HWND child) {
        RECT cr{};
        GetClientRect(child, &cr);
        MapWindowPoints(child, client, reinterpret_cast<POINT*>(&cr), 2);
        const RECT area = ClientArea();
        EXPECT_EQ(cr.left, area.left);
        EXPECT_EQ(cr.top, area.top);
        EXPECT_EQ(cr.right, area.right);
        EXPECT_EQ(cr.bottom, area.bottom);
    }
};

TEST_F(MdiMaximizeTest, MaximiseThenActivateAnotherThenRestore) {
    HWND a = NewChild("A");
    HWND b = NewChild("B");
    const RECT normalA = InClient(a);
    SendMessageA(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(b), 0);
    EXPECT_TRUE(IsZoomed(b));
    BOOL maximized = FALSE;
    EXPECT_EQ(Active(&maximized), b);
    EXPECT_TRUE(maximized);
    EXPECT_EQ(Text(frame), "Frame - [B]");
    ExpectDecorated(b);
    ExpectFillsClient(b);

    // Activating another maximises it and restores the first.
    SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_TRUE(IsZoomed(a));
    EXPECT_FALSE(IsZoomed(b));
    EXPECT_EQ(Active(&maximized), a);
    EXPECT_TRUE(maximized);
    EXPECT_EQ(Text(frame), "Frame - [A]");
    ExpectDecorated(a);
    ExpectFillsClient(a);
    // And so does WM_MDINEXT.
    SendMessageA(client, WM_MDINEXT, 0, 0);
    EXPECT_EQ(Active(), b);
    EXPECT_TRUE(IsZoomed(b));
    EXPECT_FALSE(IsZoomed(a));
    SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);

    // Restore: the frame gets its own title and bar back.
    SendMessageA(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_FALSE(IsZoomed(a));
    EXPECT_EQ(Active(&maximized), a);
    EXPECT_FALSE(maximized);
    EXPECT_EQ(Text(frame), "Frame");
    ExpectPlain();
    const RECT back = InClient(a);
    EXPECT_EQ(back.left, normalA.left);
    EXPECT_EQ(back.top, normalA.top);
    EXPECT_EQ(back.right, normalA.right);
    EXPECT_EQ(back.bottom, normalA.bottom);
}

TEST_F(MdiMaximizeTest, TitleFollowsTheTextsOfFrameAndChild) {
    HWND a = NewChild("A", WS_MAXIMIZE);
    ASSERT_TRUE(IsZoomed(a));
    EXPECT_EQ(Text(frame), "Frame - [A]");
    SetWindowTextA(a, "Letter.doc");
    EXPECT_EQ(Text(frame), "Frame - [Letter.doc]");
    SetWindowTextA(frame, "Writer");
    EXPECT_EQ(Text(frame), "Writer - [Letter.doc]");
    // A child made while another is maximised comes maximised.
    HWND b = NewChild("B");
    EXPECT_TRUE(IsZoomed(b));
    EXPECT_FALSE(IsZoomed(a));
    EXPECT_EQ(Text(frame), "Writer - [B]");
    ExpectDecorated(b);
    SendMessageA(b, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_EQ(Text(frame), "Writer");
    ExpectPlain();
}

TEST_F(MdiMaximizeTest, BarItemsCarryTheChildsSystemCommands) {
    HWND a = NewChild("A");
    HWND b = NewChild("B");
    SendMessageA(b, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_TRUE(IsZoomed(b));
    // The close button on the bar: the maximised child goes, the next takes
    // its place maximised.
    SendMessageA(frame, WM_COMMAND, MAKEWPARAM(SC_CLOSE, 0), 0);
    EXPECT_FALSE(IsWindow(b));
    EXPECT_EQ(Active(), a);
    EXPECT_TRUE(IsZoomed(a));
    EXPECT_EQ(Text(frame), "Frame - [A]");
    ExpectDecorated(a);
    // The minimise button: the child becomes an icon, the bar is plain again.
    SendMessageA(frame, WM_COMMAND, MAKEWPARAM(SC_MINIMIZE, 0), 0);
    EXPECT_TRUE(IsIconic(a));
    EXPECT_EQ(Text(frame), "Frame");
    ExpectPlain();
    // The last child gone from the maximised state leaves the frame as it was.
    SendMessageA(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(a), 0);
    ASSERT_TRUE(IsZoomed(a));
    SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_EQ(Active(), nullptr);
    EXPECT_EQ(Text(frame), "Frame");
    ExpectPlain();
}

TEST_F(MdiMaximizeTest, MenuCharMinusOnTheBarOpensTheIconItem) {
    HWND a = NewChild("A", WS_MAXIMIZE);
    ASSERT_TRUE(IsZoomed(a));
    EXPECT_EQ(SendMessageA(frame, WM_MENUCHAR, MAKEWPARAM('-', 0), reinterpret_cast<LPARAM>(bar)),
              MAKELRESULT(0, MNC_EXECUTE));
    // The child passes it to the frame.
    EXPECT_EQ(SendMessageA(a, WM_MENUCHAR, MAKEWPARAM('-', 0), reinterpret_cast<LPARAM>(bar)),
              MAKELRESULT(0, MNC_EXECUTE));
    // Other characters are not the MDI code's.
    EXPECT_EQ(HIWORD(SendMessageA(frame, WM_MENUCHAR, MAKEWPARAM('q', 0), reinterpret_cast<LPARAM>(bar))),
              MNC_IGNORE);
}

TEST_F(MdiMaximizeTest, AltMinusOpensTheActiveChildsSystemMenu) {
    for (bool maximized : {false, true}) {
        SCOPED_TRACE(maximized);
        HWND a = NewChild("A", maximized ? WS_MAXIMIZE : 0);
        ASSERT_EQ(IsZoomed(a) != FALSE, maximized);
        mdi_test::Log().clear();
        platform::testing::PressKey(VK_OEM_MINUS, {VK_MENU});
        const std::vector<mdi_test::Logged> popups = Messages(WM_INITMENUPOPUP);
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0].hwnd, a);
        EXPECT_EQ(reinterpret_cast<HMENU>(popups[0].wParam), GetSystemMenu(a, FALSE));
        SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(a), 0);
    }
}

TEST_F(MdiTest, WindowMenuListsTheChildrenAndChecksTheActive) {
    EXPECT_TRUE(WindowMenuItems().empty());
    HWND a = NewChild("A");
    HWND b = NewChild("B");
    HWND c = NewChild("C");
    using V = std::vector<std::string>;
    EXPECT_EQ(WindowMenuItems(), (V{"-", "&1 A|100", "&2 B|101", "&3 C|102|x"}));
    SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_EQ(WindowMenuItems(), (V{"-", "&1 A|100|x", "&2 B|101", "&3 C|102"}));
    SetWindowTextA(b, "Bee");
    EXPECT_EQ(WindowMenuItems(), (V{"-", "&1 A|100|x", "&2 Bee|101", "&3 C|102"}));
    // The item's command activates its child.
    SendMessageA(frame, WM_COMMAND, MAKEWPARAM(102, 0), 0);
    EXPECT_EQ(Active(), c);
    // B goes: C takes its id and place.
    SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(b), 0);
    EXPECT_EQ(WindowMenuItems(), (V{"-", "&1 A|100", "&2 C|101|x"}));
    // A minimised child chosen from the menu is restored.
    ShowWindow(a, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(a));
    SendMessageA(frame, WM_COMMAND, MAKEWPARAM(100, 0), 0);
    EXPECT_FALSE(IsIconic(a));
    EXPECT_EQ(Active(), a);
    // No child, no separator.
    SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(a), 0);
    SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(c), 0);
    EXPECT_TRUE(WindowMenuItems().empty());
}

TEST_F(MdiTest, WindowMenuMoreWindowsAfterNine) {
    std::vector<HWND> kids;
    for (int i = 0; i < 11; ++i) kids.push_back(NewChild(("W" + std::to_string(i + 1)).c_str()));
    std::vector<std::string> items = WindowMenuItems();
    // A separator, nine children (the active eleventh in the ninth place), More Windows.
    ASSERT_EQ(items.size(), 11u);
    EXPECT_EQ(items[1], "&1 W1|100");
    EXPECT_EQ(items[8], "&8 W8|107");
    EXPECT_EQ(items[9], "&9 W11|110|x");
    EXPECT_EQ(items[10], "&More Windows...|109");
    // More Windows: the list, answered from the frame's idle message.
    HWND seen = nullptr;
    mdi_test::OnFrameIdle() = [&](HWND dlg) {
        if (seen) return;
        seen = dlg;
        HWND list = GetDlgItem(dlg, 100);
        EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 11);
        EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 10);  // the active child
        SendMessageA(list, LB_SETCURSEL, 2, 0);
        PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    SendMessageA(frame, WM_COMMAND, MAKEWPARAM(109, 0), 0);
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(Active(), kids[2]);
    EXPECT_EQ(WindowMenuItems()[3], "&3 W3|102|x");
}

TEST_F(MdiTest, SetMenuMovesTheListAndChangesTheBar) {
    NewChild("A");
    HMENU bar2 = CreateMenu();
    HMENU window2 = CreatePopupMenu();
    AppendMenuA(window2, MF_STRING, 7, "&Arrange");
    AppendMenuA(bar2, MF_POPUP, reinterpret_cast<UINT_PTR>(window2), "&Window");
    const LRESULT old = SendMessageA(client, WM_MDISETMENU, reinterpret_cast<WPARAM>(bar2),
                                     reinterpret_cast<LPARAM>(window2));
    EXPECT_EQ(reinterpret_cast<HMENU>(old), bar);
    EXPECT_EQ(GetMenu(frame), bar2);
    EXPECT_EQ(GetMenuItemCount(windowMenu), 2);  // the old window menu has no child items left
    ASSERT_EQ(GetMenuItemCount(window2), 3);
    char text[32] = {};
    GetMenuStringA(window2, 2, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, "&1 A");
    // Null leaves a menu as it is.
    EXPECT_EQ(reinterpret_cast<HMENU>(SendMessageA(client, WM_MDISETMENU, 0, 0)), bar2);
    EXPECT_EQ(GetMenu(frame), bar2);
    EXPECT_EQ(reinterpret_cast<HMENU>(SendMessageA(client, WM_MDIREFRESHMENU, 0, 0)), bar2);
    EXPECT_EQ(GetMenuItemCount(window2), 3);
    // Back to the first bar (the frame destroys it with itself).
    SendMessageA(client, WM_MDISETMENU, reinterpret_cast<WPARAM>(bar), reinterpret_cast<LPARAM>(windowMenu));
    EXPECT_EQ(GetMenuItemCount(window2), 1);
    DestroyMenu(bar2);
}

}  // namespace
