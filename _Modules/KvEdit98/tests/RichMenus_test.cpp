// The editor's menus read back item by item, for the host's feature
// answers, and the splitting of the menu strings.
#include "TestEditHost.h"

#include "RichMenus.h"
#include "RichQlt.h"
#include "RichQltCmdTarget.h"
#include "resource.h"

#include <afxres.h>

#include <string>
#include <vector>

namespace {

// The items of a menu: "text id" for a command, "---" for a separator,
// "text >" for a popup.
std::vector<std::string> Items(HMENU menu) {
    std::vector<std::string> items;
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        char text[128] = {};
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING | MIIM_SUBMENU;
        info.dwTypeData = text;
        info.cch = sizeof text;
        ::GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        if (info.fType & MFT_SEPARATOR)
            items.push_back("---");
        else if (info.hSubMenu)
            items.push_back(std::string(text) + " >");
        else
            items.push_back(std::string(text) + " " + std::to_string(info.wID));
    }
    return items;
}

// The popup at a position, found by its text.
HMENU Popup(HMENU menu, const std::string& text) {
    const std::vector<std::string> items = Items(menu);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == text + " >") return ::GetSubMenu(menu, static_cast<int>(i));
    return nullptr;
}

std::vector<UINT> Ids(HMENU menu) {
    std::vector<UINT> ids;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) ids.push_back(::GetMenuItemID(menu, i));
    return ids;
}

using Strings = std::vector<std::string>;

class RichMenusTest : public EditorTest {
protected:
    // The host's feature answers as four flags: colour, bullet, picture,
    // thesaurus.
    void Features(bool color, bool bullet, bool picture, bool thesaurus) {
        host_.EnableFeature(CKvEditHost::featureColor, color);
        host_.EnableFeature(CKvEditHost::featureBullet, bullet);
        host_.EnableFeature(CKvEditHost::featurePicture, picture);
        host_.EnableFeature(CKvEditHost::featureThesaurus, thesaurus);
    }
};

const Strings kFullFormat = {
    "&Bold 933", "&Italic 934", "&Underline 935", "&Color >", "&Size >",     "---",          "&Font... 943",
    "---",       "B&ullet >",   "&Insert >",      "---",      "&Alignment >", "&Tabs... 942",
};

TEST_F(RichMenusTest, TheContextMenuWithEveryFeature) {
    CMenuRichContext& menu = Editor().GetMenuRichContext();
    ASSERT_TRUE(menu.Create());
    const HMENU handle = menu.GetSafeHmenu();
    EXPECT_EQ(Items(handle), (Strings{"&Undo\tCtrl+Z 941", "---", "Cu&t\tCtrl+X 939", "&Copy\tCtrl+C 938",
                                      "&Paste\tCtrl+V 940", "---", "Select &All 936", "&Format >", "S&ynonyms >"}));

    const HMENU format = Popup(handle, "&Format");
    ASSERT_TRUE(format);
    EXPECT_EQ(Items(format), kFullFormat);
    EXPECT_EQ(Items(Popup(format, "&Size")),
              (Strings{"&8 916", "&9 917", "1&0 918", "1&1 919", "1&2 920", "1&3 921", "1&4 922", "1&6 923", "&24 924",
                       "48 925"}));
    EXPECT_EQ(Items(Popup(format, "&Insert")),
              (Strings{"&Symbol... 932", "&Picture... 937", "---", "Soft &Return 931", "Page &Break 930"}));
    EXPECT_EQ(Items(Popup(format, "&Alignment")), (Strings{"Left 929", "Right 928", "Center 926", "Justify 927"}));

    std::vector<UINT> colors;
    for (UINT id = ID_QLT_COLOR_FIRST; id <= ID_QLT_COLOR_LAST; ++id) colors.push_back(id);
    EXPECT_EQ(Ids(Popup(format, "&Color")), colors);
    const std::vector<UINT> bullets = Ids(Popup(format, "B&ullet"));
    ASSERT_EQ(bullets.size(), 4u);
    EXPECT_EQ(bullets[0], static_cast<UINT>(ID_QLT_BULLET_APPLY));
    EXPECT_EQ(bullets[1], static_cast<UINT>(ID_QLT_BULLET_REMOVE));
    EXPECT_EQ(bullets[3], static_cast<UINT>(ID_QLT_BULLET_CHOOSE));

    // The synonyms are filled when the menu shows; until then only the
    // thesaurus dialog item.
    const HMENU synonyms = Popup(handle, "S&ynonyms");
    ASSERT_TRUE(synonyms);
    EXPECT_EQ(synonyms, menu.GetMenuThesSynonyms().GetSafeHmenu());
    const std::vector<UINT> synonymIds = Ids(synonyms);
    ASSERT_FALSE(synonymIds.empty());
    EXPECT_EQ(synonymIds.back(), static_cast<UINT>(ID_QLT_THESAURUS));
    menu.DestroyMenu();
}

TEST_F(RichMenusTest, EachFeatureTheHostTurnsOffLeavesItsPartOut) {
    struct Case {
        const char* off;
        bool color, bullet, picture, thesaurus;
        Strings context, format, insert;
    };
    const Strings fullContext = {"&Undo\tCtrl+Z 941", "---",    "Cu&t\tCtrl+X 939", "&Copy\tCtrl+C 938",
                                 "&Paste\tCtrl+V 940", "---",   "Select &All 936",  "&Format >",
                                 "S&ynonyms >"};
    Strings noThesaurus = fullContext;
    noThesaurus.pop_back();
    Strings noColor = kFullFormat;
    noColor.erase(noColor.begin() + 3);
    Strings noBullet = kFullFormat;
    noBullet.erase(noBullet.begin() + 8);
    const Strings fullInsert = {"&Symbol... 932", "&Picture... 937", "---", "Soft &Return 931", "Page &Break 930"};
    const Strings noPicture = {"&Symbol... 932", "---", "Soft &Return 931", "Page &Break 930"};
    const Case cases[] = {
        {"thesaurus", true, true, true, false, noThesaurus, kFullFormat, fullInsert},
        {"colour", false, true, true, true, fullContext, noColor, fullInsert},
        {"bullet", true, false, true, true, fullContext, noBullet, fullInsert},
        {"picture", true, true, false, true, fullContext, kFullFormat, noPicture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.off);
        Features(c.color, c.bullet, c.picture, c.thesaurus);
        CMenuRichContext& menu = Editor().GetMenuRichContext();
        ASSERT_TRUE(menu.Create());
        EXPECT_EQ(Items(menu.GetSafeHmenu()), c.context);
        const HMENU format = Popup(menu.GetSafeHmenu(), "&Format");
        EXPECT_EQ(Items(format), c.format);
        EXPECT_EQ(Items(Popup(format, "&Insert")), c.insert);
        menu.DestroyMenu();
    }
}

TEST_F(RichMenusTest, TheContextMenuFollowsTheHostAtEachShowing) {
    CMenuRichContext& menu = Editor().GetMenuRichContext();
    ASSERT_TRUE(menu.Create());
    EXPECT_EQ(Items(menu.GetSafeHmenu()).size(), 9u);
    const HMENU first = menu.GetSafeHmenu();
    const HMENU firstFormat = Popup(first, "&Format");
    menu.DestroyMenu();
    EXPECT_FALSE(::IsMenu(first));
    EXPECT_FALSE(::IsMenu(firstFormat));
    EXPECT_EQ(menu.GetMenuThesSynonyms().GetSafeHmenu(), nullptr);

    host_.EnableFeature(CKvEditHost::featureThesaurus, false);
    ASSERT_TRUE(menu.Create());
    EXPECT_EQ(Items(menu.GetSafeHmenu()).size(), 8u);
    menu.DestroyMenu();
}

TEST_F(RichMenusTest, TheFormatMenuEndsWithNewPageWhenAsked) {
    CMenuRichFormat format;
    ASSERT_TRUE(format.Create(CMenuRichFormat::FLAGS_NEW_PAGE));
    Strings expected = kFullFormat;
    expected.push_back("---");
    expected.push_back("&New Page 951");
    EXPECT_EQ(Items(format.GetSafeHmenu()), expected);

    // Made again, it is the same menu, and its submenus go with it.
    const HMENU color = Popup(format.GetSafeHmenu(), "&Color");
    const HMENU bullet = Popup(format.GetSafeHmenu(), "B&ullet");
    EXPECT_TRUE(format.DestroyMenu());
    EXPECT_FALSE(::IsMenu(color));
    EXPECT_FALSE(::IsMenu(bullet));
    ASSERT_TRUE(format.Create(CMenuRichFormat::FLAGS_NONE));
    EXPECT_EQ(Items(format.GetSafeHmenu()), kFullFormat);
}

TEST_F(RichMenusTest, TheEditMenuByItsFlags) {
    struct Case {
        DWORD flags;
        Strings items;
    };
    const auto std = [](const char* text, UINT id) { return std::string(text) + " " + std::to_string(id); };
    const Case cases[] = {
        {0, {std("Cu&t\tCtrl+X", ID_EDIT_CUT), std("&Copy\tCtrl+C", ID_EDIT_COPY), std("&Paste\tCtrl+V", ID_EDIT_PASTE)}},
        {CMenuEdit::FLAG_UNDO,
         {std("&Undo\tCtrl+Z", ID_EDIT_UNDO), "---", std("Cu&t\tCtrl+X", ID_EDIT_CUT), std("&Copy\tCtrl+C", ID_EDIT_COPY),
          std("&Paste\tCtrl+V", ID_EDIT_PASTE)}},
        {CMenuEdit::FLAG_SELECT_ALL | CMenuEdit::FLAG_EDITOR_IDS,
         {"Cu&t\tCtrl+X 939", "&Copy\tCtrl+C 938", "&Paste\tCtrl+V 940", "---", "Select &All 936"}},
        {CMenuEdit::FLAG_SELECT_ALL,
         {std("Cu&t\tCtrl+X", ID_EDIT_CUT), std("&Copy\tCtrl+C", ID_EDIT_COPY), std("&Paste\tCtrl+V", ID_EDIT_PASTE), "---",
          "Select &All 936"}},
    };
    for (const Case& c : cases) {
        CMenuEdit menu;
        ASSERT_TRUE(menu.Create(c.flags));
        EXPECT_EQ(Items(menu.GetSafeHmenu()), c.items) << c.flags;
    }
}

TEST_F(RichMenusTest, TheFontSizeMenuHoldsTheTenSizes) {
    CMenuFontSize menu;
    ASSERT_TRUE(menu.Create());
    Strings expected;
    for (const auto& row : CRichQltCmdTarget::m_table) expected.push_back(std::string(row.text) + " " + std::to_string(row.id));
    EXPECT_EQ(Items(menu.GetSafeHmenu()), expected);
    EXPECT_EQ(expected.size(), 10u);
}

TEST_F(RichMenusTest, LoadAndSplitCutsAStringAtItsSeparators) {
    struct Case {
        UINT id;
        char separator;
        int result;
        Strings parts;
    };
    const Case cases[] = {
        {IDS_QLT_MENU_CONTEXT, '\n', TRUE, {"&Format", "S&ynonyms"}},
        {IDS_QLT_PICTURE_TITLE, '\n', TRUE, {"Insert Picture"}},
        {IDS_QLT_PICTURE_FILTER, '|', TRUE, {}},
        {4477, '\n', FALSE, {}},  // no such string
    };
    for (const Case& c : cases) {
        CStringArrayEx parts;
        parts.Add("left over");
        EXPECT_EQ(parts.LoadAndSplit(c.id, c.separator), c.result) << c.id;
        if (c.id == IDS_QLT_PICTURE_FILTER) {
            ASSERT_GE(parts.GetSize(), 10);
            EXPECT_EQ(std::string(parts[0]), "All Pictures (*.bmp; *.dib; *.wmf; *.jpg; *.ico)");
            EXPECT_EQ(std::string(parts[9]), "*.ico");
            continue;
        }
        Strings got;
        for (int i = 0; i < parts.GetSize(); ++i) got.push_back(std::string(parts[i]));
        EXPECT_EQ(got, c.parts) << c.id;
    }
}

}  // namespace
