// Menu objects: building menus, finding items by position and by command,
// states, strings, MENUITEMINFO masks, MENUINFO and the default item.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A small fixture: a bar with File (New, a separator, Recent ▸ (One, Two),
// Exit) and Edit (Copy).
struct SampleMenu {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    HMENU recent = CreatePopupMenu();
    HMENU edit = CreatePopupMenu();
    SampleMenu() {
        AppendMenuA(recent, MF_STRING, 201, "&One");
        AppendMenuA(recent, MF_STRING, 202, "&Two");
        AppendMenuA(file, MF_STRING, 101, "&New\tCtrl+N");
        AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "&Recent");
        AppendMenuA(file, MF_STRING | MF_GRAYED, 102, "E&xit");
        AppendMenuA(edit, MF_STRING | MF_CHECKED, 301, "&Copy");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
    }
    ~SampleMenu() { DestroyMenu(bar); }
};

std::string String(HMENU m, UINT item, UINT flags) {
    char buf[64] = {};
    GetMenuStringA(m, item, buf, sizeof(buf), flags);
    return buf;
}

TEST(MenuObjects, CreateDestroyAndHandles) {
    HMENU bar = CreateMenu();
    HMENU popup = CreatePopupMenu();
    ASSERT_TRUE(bar && popup);
    EXPECT_NE(bar, popup);
    EXPECT_TRUE(IsMenu(bar));
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "&File");
    // Destroying the bar destroys its submenus.
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(bar));
    EXPECT_FALSE(IsMenu(popup));
    SetLastError(0);
    EXPECT_FALSE(DestroyMenu(bar));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
    EXPECT_EQ(GetMenuItemCount(bar), -1);
    EXPECT_FALSE(IsMenu(nullptr));
    // A popup item needs a real submenu.
    HMENU m = CreateMenu();
    EXPECT_FALSE(AppendMenuA(m, MF_POPUP, 0x1234, "x"));
    EXPECT_EQ(GetMenuItemCount(m), 0);
    DestroyMenu(m);
}

TEST(MenuObjects, PositionsCommandsAndSubmenus) {
    SampleMenu s;
    EXPECT_EQ(GetMenuItemCount(s.bar), 2);
    EXPECT_EQ(GetMenuItemCount(s.file), 4);
    EXPECT_EQ(GetSubMenu(s.bar, 0), s.file);
    EXPECT_EQ(GetSubMenu(s.file, 2), s.recent);
    EXPECT_EQ(GetSubMenu(s.file, 0), nullptr);
    EXPECT_EQ(GetSubMenu(s.file, 9), nullptr);
    EXPECT_EQ(GetMenuItemID(s.file, 0), 101u);
    EXPECT_EQ(GetMenuItemID(s.file, 1), 0u);                      // separator
    EXPECT_EQ(GetMenuItemID(s.file, 2), static_cast<UINT>(-1));   // popup
    EXPECT_EQ(GetMenuItemID(s.file, 7), static_cast<UINT>(-1));
    // By command, the search goes into submenus, however deep.
    EXPECT_EQ(String(s.bar, 202, MF_BYCOMMAND), "&Two");
    EXPECT_EQ(String(s.bar, 1, MF_BYPOSITION), "&Edit");
    EXPECT_EQ(String(s.file, 0, MF_BYPOSITION), "&New\tCtrl+N");
    // Without a buffer: the length.
    EXPECT_EQ(GetMenuStringA(s.file, 101, nullptr, 0, MF_BYCOMMAND), 11);
    // A short buffer: cut and terminated.
    char small[4];
    EXPECT_EQ(GetMenuStringA(s.file, 101, small, sizeof(small), MF_BYCOMMAND), 3);
    EXPECT_STREQ(small, "&Ne");
    EXPECT_EQ(GetMenuStringA(s.file, 999, small, sizeof(small), MF_BYCOMMAND), 0);
}

TEST(MenuObjects, InsertModifyRemoveDelete) {
    SampleMenu s;
    // Insert before a command (found in a submenu: inserted there).
    ASSERT_TRUE(InsertMenuA(s.bar, 202, MF_BYCOMMAND | MF_STRING, 203, "One and a &half"));
    EXPECT_EQ(GetMenuItemCount(s.recent), 3);
    EXPECT_EQ(GetMenuItemID(s.recent, 1), 203u);
    // Insert at a position; -1 appends.
    ASSERT_TRUE(InsertMenuA(s.edit, 0, MF_BYPOSITION | MF_STRING, 300, "Cu&t"));
    ASSERT_TRUE(InsertMenuA(s.edit, static_cast<UINT>(-1), MF_BYPOSITION | MF_STRING, 302, "&Paste"));
    EXPECT_EQ(GetMenuItemID(s.edit, 0), 300u);
    EXPECT_EQ(GetMenuItemID(s.edit, 2), 302u);
    // Before a command that no item has: nothing is inserted.
    SetLastError(0);
    EXPECT_FALSE(InsertMenuA(s.bar, 4242, MF_BYCOMMAND | MF_STRING, 1, "x"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MENU_ITEM_NOT_FOUND));
    MENUITEMINFOA mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_ID;
    EXPECT_FALSE(InsertMenuItemA(s.bar, 4242, FALSE, &mii));
    EXPECT_EQ(GetMenuItemCount(s.edit), 3);
    // Modify changes text and id in place.
    ASSERT_TRUE(ModifyMenuA(s.bar, 300, MF_BYCOMMAND | MF_STRING, 310, "C&ut!"));
    EXPECT_EQ(String(s.edit, 0, MF_BYPOSITION), "C&ut!");
    EXPECT_EQ(GetMenuItemID(s.edit, 0), 310u);
    SetLastError(0);
    EXPECT_FALSE(ModifyMenuA(s.bar, 4242, MF_BYCOMMAND | MF_STRING, 1, "x"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MENU_ITEM_NOT_FOUND));
    // Remove keeps the submenu alive; Delete destroys it.
    ASSERT_TRUE(RemoveMenu(s.file, 2, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(s.recent));
    EXPECT_EQ(GetMenuItemCount(s.file), 3);
    ASSERT_TRUE(AppendMenuA(s.file, MF_POPUP, reinterpret_cast<UINT_PTR>(s.recent), "&Recent"));
    ASSERT_TRUE(DeleteMenu(s.file, 3, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(s.recent));
    EXPECT_FALSE(DeleteMenu(s.file, 77, MF_BYPOSITION));
}

TEST(MenuObjects, StatesReturnThePreviousOne) {
    SampleMenu s;
    // EnableMenuItem answers the previous MF_GRAYED/MF_DISABLED bits, -1 when there is no item.
    EXPECT_EQ(EnableMenuItem(s.bar, 102, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(s.bar, 102, MF_BYCOMMAND | MF_DISABLED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(s.bar, 102, MF_BYCOMMAND | MF_GRAYED), MF_DISABLED);
    EXPECT_EQ(EnableMenuItem(s.bar, 999, MF_BYCOMMAND | MF_GRAYED), -1);
    EXPECT_EQ(EnableMenuItem(s.bar, 1, MF_BYPOSITION | MF_GRAYED), MF_ENABLED);  // the Edit popup item
    EXPECT_EQ(CheckMenuItem(s.bar, 301, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(s.bar, 301, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(s.bar, 999, MF_CHECKED), static_cast<DWORD>(-1));

    struct Row {
        HMENU menu;
        UINT item;
        UINT flags;
        UINT expected;
    } rows[] = {
        {s.file, 101, MF_BYCOMMAND, MF_STRING},
        {s.file, 102, MF_BYCOMMAND, MF_GRAYED},
        {s.file, 1, MF_BYPOSITION, MF_SEPARATOR},
        {s.edit, 301, MF_BYCOMMAND, MF_CHECKED},
        // A popup: MF_POPUP and its item count in the high byte.
        {s.file, 2, MF_BYPOSITION, MF_POPUP | (2u << 8)},
        {s.file, 42, MF_BYCOMMAND, static_cast<UINT>(-1)},
    };
    for (const Row& r : rows) EXPECT_EQ(GetMenuState(r.menu, r.item, r.flags), r.expected) << r.item;
}

TEST(MenuObjects, RadioItemsCheckOneOfARange) {
    HMENU m = CreatePopupMenu();
    for (UINT id = 10; id <= 14; ++id) AppendMenuA(m, MF_STRING, id, "item");
    ASSERT_TRUE(CheckMenuRadioItem(m, 11, 13, 12, MF_BYCOMMAND));
    for (UINT id = 10; id <= 14; ++id) {
        MENUITEMINFOA mii{};
    mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_STATE | MIIM_FTYPE;
        ASSERT_TRUE(GetMenuItemInfoA(m, id, FALSE, &mii));
        EXPECT_EQ((mii.fState & MFS_CHECKED) != 0, id == 12) << id;
        EXPECT_EQ((mii.fType & MFT_RADIOCHECK) != 0, id == 12) << id;
    }
    ASSERT_TRUE(CheckMenuRadioItem(m, 0, 4, 4, MF_BYPOSITION));
    EXPECT_EQ(GetMenuState(m, 12, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(GetMenuState(m, 14, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    // The item to check must lie in the range.
    EXPECT_FALSE(CheckMenuRadioItem(m, 0, 2, 4, MF_BYPOSITION));
    EXPECT_FALSE(CheckMenuRadioItem(m, 3, 9, 4, MF_BYPOSITION));
    DestroyMenu(m);
}

TEST(MenuItemInfo, EveryMaskRoundTrips) {
    HMENU m = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    HBITMAP checkedBmp = CreateBitmap(8, 8, 1, 1, nullptr);
    HBITMAP itemBmp = CreateBitmap(16, 16, 1, 32, nullptr);
    char text[] = "&Open\tCtrl+O";
    MENUITEMINFOA in{};
    in.cbSize = sizeof(in);
    in.fMask = MIIM_STRING | MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_DATA |
               MIIM_BITMAP;
    in.fType = MFT_STRING | MFT_RADIOCHECK | MFT_MENUBARBREAK;
    in.fState = MFS_CHECKED | MFS_GRAYED | MFS_DEFAULT;
    in.wID = 77;
    in.hSubMenu = sub;
    in.hbmpChecked = checkedBmp;
    in.dwItemData = 0xABCDEF;
    in.dwTypeData = text;
    in.hbmpItem = itemBmp;
    ASSERT_TRUE(InsertMenuItemA(m, 0, TRUE, &in));

    char buf[32] = {};
    MENUITEMINFOA out{};
    out.cbSize = sizeof(out);
    out.fMask = in.fMask;
    out.dwTypeData = buf;
    out.cch = sizeof(buf);
    ASSERT_TRUE(GetMenuItemInfoA(m, 0, TRUE, &out));
    EXPECT_EQ(out.fType, in.fType);
    EXPECT_EQ(out.fState, in.fState);
    EXPECT_EQ(out.wID, 77u);
    EXPECT_EQ(out.hSubMenu, sub);
    EXPECT_EQ(out.hbmpChecked, checkedBmp);
    EXPECT_EQ(out.hbmpUnchecked, nullptr);
    EXPECT_EQ(out.dwItemData, 0xABCDEFu);
    EXPECT_EQ(out.hbmpItem, itemBmp);
    EXPECT_STREQ(buf, text);
    EXPECT_EQ(out.cch, std::strlen(text));

    // Only what the mask names is written.
    MENUITEMINFOA only{};
    only.cbSize = sizeof(only);
    only.fMask = MIIM_ID;
    only.fState = 0x5555;
    ASSERT_TRUE(GetMenuItemInfoA(m, 0, TRUE, &only));
    EXPECT_EQ(only.wID, 77u);
    EXPECT_EQ(only.fState, 0x5555u);

    // SetMenuItemInfo changes just the masked fields.
    MENUITEMINFOA set{};
    set.cbSize = sizeof(set);
    set.fMask = MIIM_STATE;
    set.fState = MFS_ENABLED;
    ASSERT_TRUE(SetMenuItemInfoA(m, 0, TRUE, &set));
    out.fMask = MIIM_STATE | MIIM_ID;
    ASSERT_TRUE(GetMenuItemInfoA(m, 0, TRUE, &out));
    EXPECT_EQ(out.fState, static_cast<UINT>(MFS_ENABLED));
    EXPECT_EQ(out.wID, 77u);
    DestroyMenu(m);
    DeleteObject(checkedBmp);
    DeleteObject(itemBmp);
}

TEST(MenuItemInfo, StringBufferRules) {
    HMENU m = CreatePopupMenu();
    AppendMenuA(m, MF_STRING, 1, "Hello");
    AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
    struct Row {
        bool buffer;
        UINT cch;
        UINT expectCch;
        const char* expectText;
    } rows[] = {
        {false, 0, 5, nullptr},   // no buffer: the length
        {true, 0, 5, ""},         // cch 0: the length, buffer untouched
        {true, 3, 2, "He"},       // cut to cch - 1 and terminated
        {true, 6, 5, "Hello"},
        {true, 100, 5, "Hello"},
    };
    for (const Row& r : rows) {
        char buf[16] = {};
        MENUITEMINFOA mii{};
    mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_STRING;
        mii.dwTypeData = r.buffer ? buf : nullptr;
        mii.cch = r.cch;
        ASSERT_TRUE(GetMenuItemInfoA(m, 1, FALSE, &mii));
        EXPECT_EQ(mii.cch, r.expectCch) << r.cch;
        if (r.expectText) {
            EXPECT_STREQ(buf, r.expectText) << r.cch;
        }
    }
    // MIIM_TYPE on a separator reports its type and no string.
    MENUITEMINFOA sep{};
    sep.cbSize = sizeof(sep);
    sep.fMask = MIIM_TYPE;
    sep.cch = 99;
    ASSERT_TRUE(GetMenuItemInfoA(m, 1, TRUE, &sep));
    EXPECT_EQ(sep.fType, static_cast<UINT>(MFT_SEPARATOR));
    EXPECT_EQ(sep.cch, 0u);
    // The older, shorter structure is accepted; other sizes are not.
    MENUITEMINFOA old{};
    old.cbSize = offsetof(MENUITEMINFOA, hbmpItem);
    old.fMask = MIIM_ID;
    EXPECT_TRUE(GetMenuItemInfoA(m, 0, TRUE, &old));
    EXPECT_EQ(old.wID, 1u);
    old.cbSize = 12;
    SetLastError(0);
    EXPECT_FALSE(GetMenuItemInfoA(m, 0, TRUE, &old));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    MENUITEMINFOA missing{};
    missing.cbSize = sizeof(missing);
    missing.fMask = MIIM_ID;
    SetLastError(0);
    EXPECT_FALSE(GetMenuItemInfoA(m, 42, FALSE, &missing));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MENU_ITEM_NOT_FOUND));
    DestroyMenu(m);
}

TEST(MenuItemInfo, OldTypeMaskCarriesBitmapsAndOwnerData) {
    HMENU m = CreatePopupMenu();
    HBITMAP bmp = CreateBitmap(10, 10, 1, 32, nullptr);
    AppendMenuA(m, MF_BITMAP, 1, reinterpret_cast<LPCSTR>(bmp));
    AppendMenuA(m, MF_OWNERDRAW, 2, reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(0x1234)));
    MENUITEMINFOA mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_TYPE;
    ASSERT_TRUE(GetMenuItemInfoA(m, 0, TRUE, &mii));
    EXPECT_EQ(mii.fType, static_cast<UINT>(MFT_BITMAP));
    EXPECT_EQ(reinterpret_cast<HBITMAP>(mii.dwTypeData), bmp);
    mii.fMask = MIIM_TYPE | MIIM_DATA;
    ASSERT_TRUE(GetMenuItemInfoA(m, 1, TRUE, &mii));
    EXPECT_EQ(mii.fType, static_cast<UINT>(MFT_OWNERDRAW));
    EXPECT_EQ(mii.dwItemData, 0x1234u);
    DestroyMenu(m);
    DeleteObject(bmp);
}

TEST(MenuInfo, StyleHeightBackgroundAndData) {
    HMENU bar = CreateMenu();
    HMENU sub = CreatePopupMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&File");
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    MENUINFO mi{};
    mi.cbSize = sizeof(mi);
    mi.fMask = MIM_STYLE | MIM_MAXHEIGHT | MIM_BACKGROUND | MIM_MENUDATA | MIM_HELPID | MIM_APPLYTOSUBMENUS;
    mi.dwStyle = MNS_NOTIFYBYPOS | MNS_CHECKORBMP;
    mi.cyMax = 120;
    mi.hbrBack = brush;
    mi.dwContextHelpID = 9;
    mi.dwMenuData = 0x55;
    ASSERT_TRUE(SetMenuInfo(bar, &mi));
    for (HMENU m : {bar, sub}) {
        MENUINFO out{};
    out.cbSize = sizeof(out);
        out.fMask = MIM_STYLE | MIM_MAXHEIGHT | MIM_BACKGROUND | MIM_MENUDATA | MIM_HELPID;
        ASSERT_TRUE(GetMenuInfo(m, &out));
        EXPECT_EQ(out.dwStyle, mi.dwStyle);
        EXPECT_EQ(out.cyMax, 120u);
        EXPECT_EQ(out.hbrBack, brush);
        EXPECT_EQ(out.dwMenuData, 0x55u);
        EXPECT_EQ(out.dwContextHelpID, 9u);
    }
    EXPECT_EQ(GetMenuContextHelpId(bar), 9u);
    MENUINFO bad{};
    bad.cbSize = 4;
    SetLastError(0);
    EXPECT_FALSE(GetMenuInfo(bar, &bad));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    DestroyMenu(bar);
    DeleteObject(brush);
}

TEST(MenuObjects, DefaultItemIsUniqueAndFollowsTheFlags) {
    HMENU m = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    AppendMenuA(sub, MF_STRING, 51, "deep");
    AppendMenuA(m, MF_STRING, 1, "one");
    AppendMenuA(m, MF_STRING | MF_GRAYED, 2, "two");
    AppendMenuA(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "sub");
    EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), static_cast<UINT>(-1));
    ASSERT_TRUE(SetMenuDefaultItem(m, 1, FALSE));
    EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), 1u);
    EXPECT_EQ(GetMenuDefaultItem(m, TRUE, 0), 0u);
    // One default per menu: setting another clears the first.
    ASSERT_TRUE(SetMenuDefaultItem(m, 1, TRUE));
    EXPECT_EQ(GetMenuState(m, 1, MF_BYCOMMAND) & MF_DEFAULT, 0u);
    // A disabled default counts only with GMDI_USEDISABLED.
    EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuDefaultItem(m, FALSE, GMDI_USEDISABLED), 2u);
    // GMDI_GOINTOPOPUPS follows a default popup into its own default.
    ASSERT_TRUE(SetMenuDefaultItem(m, 2, TRUE));
    ASSERT_TRUE(SetMenuDefaultItem(sub, 51, FALSE));
    EXPECT_EQ(GetMenuDefaultItem(m, FALSE, GMDI_GOINTOPOPUPS), 51u);
    EXPECT_EQ(GetMenuDefaultItem(m, TRUE, 0), 2u);
    ASSERT_TRUE(SetMenuDefaultItem(m, static_cast<UINT>(-1), TRUE));
    EXPECT_EQ(GetMenuDefaultItem(m, TRUE, GMDI_USEDISABLED), static_cast<UINT>(-1));
    EXPECT_FALSE(SetMenuDefaultItem(m, 99, FALSE));
    DestroyMenu(m);
}

TEST(MenuObjects, CheckMarkBitmapsAndDimensions) {
    HMENU m = CreatePopupMenu();
    AppendMenuA(m, MF_STRING, 5, "x");
    HBITMAP on = CreateBitmap(8, 8, 1, 1, nullptr);
    HBITMAP off = CreateBitmap(8, 8, 1, 1, nullptr);
    ASSERT_TRUE(SetMenuItemBitmaps(m, 5, MF_BYCOMMAND, off, on));
    MENUITEMINFOA mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_CHECKMARKS;
    ASSERT_TRUE(GetMenuItemInfoA(m, 5, FALSE, &mii));
    EXPECT_EQ(mii.hbmpChecked, on);
    EXPECT_EQ(mii.hbmpUnchecked, off);
    LONG dims = GetMenuCheckMarkDimensions();
    EXPECT_EQ(LOWORD(dims), GetSystemMetrics(SM_CXMENUCHECK));
    EXPECT_EQ(HIWORD(dims), GetSystemMetrics(SM_CYMENUCHECK));
    DestroyMenu(m);
    DeleteObject(on);
    DeleteObject(off);
}

}  // namespace
