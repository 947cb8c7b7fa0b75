// The ruler's Tabs dialog: Set, Clear, Clear All, the list, the alignment
// buttons, OK and Cancel, driven with the mouse and the keyboard.
#include "RulerTestSupport.h"

#include "EditTestSupport.h"
#include "resource.h"

#include <platform/test_paths.h>

#include <DialogTestSupport.h>

using ruler_test::Sent;

class RulerTabDialogTest : public RulerTest {
protected:
    // Opens the dialog as the ruler does, for no tab in particular.
    CRulerTabDialog& Open() {
        ruler_.CreateRulerTabDialog();
        platform::testing::PumpUntilIdle(500);
        CRulerTabDialog* dialog = ruler_.GetTabDialog();
        EXPECT_TRUE(dialog && dialog->m_hWnd && dialog->IsWindowVisible());
        host_.sent.clear();
        return *dialog;
    }
    HWND Item(int id) { return ::GetDlgItem(ruler_.GetTabDialog()->m_hWnd, id); }
    std::string Field() { return edit_test::WindowText(Item(IDC_RULER_TAB_POSITION)); }
    // Replaces the field's text by typing.
    void Type(const std::string& text) {
        const HWND field = Item(IDC_RULER_TAB_POSITION);
        platform::testing::Click(field);
        ::SendMessageA(field, EM_SETSEL, 0, -1);
        platform::testing::PressKey(VK_DELETE);
        platform::testing::TypeText(text);
    }
    void Press(int id) { platform::testing::Click(Item(id)); }
    std::vector<std::string> List() { return edit_test::ListItems(Item(IDC_RULER_TAB_LIST)); }
    int ListSelection() { return static_cast<int>(::SendMessageA(Item(IDC_RULER_TAB_LIST), LB_GETCURSEL, 0, 0)); }
    void ClickListEntry(int index) {
        const HWND list = Item(IDC_RULER_TAB_LIST);
        RECT r{};
        ::SendMessageA(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
        platform::testing::Click(list, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    std::vector<LONG> Positions() {
        std::vector<LONG> positions;
        for (int i = 0; i < Para().nTabCount; ++i) positions.push_back(Para().tabs[i].lPosition);
        return positions;
    }
};

TEST_F(RulerTabDialogTest, SetWithoutANumberEmptiesTheFieldAndAddsNothing) {
    Open();
    Type("abc");
    Press(IDC_RULER_TAB_SET);
    EXPECT_EQ(Field(), "");
    EXPECT_TRUE(host_.Changes().empty());
}

TEST_F(RulerTabDialogTest, SetAddsATabAtTheFieldRoundedUpToHundredthsOfTheUnit) {
    struct Row {
        BOOL centimeters;
        const char* typed;
        LONG position;
        const char* listed;
    };
    const Row rows[] = {
        {FALSE, "1.234", 1785, "1.24\""},
        {FALSE, "2\"", 2880, "2.00\""},
        {FALSE, "1.10", 1584, "1.10\""},  // whole hundredths stay as they are
        {TRUE, "2.5", 1417, "2.50 cm"},
        {TRUE, "1.234 cm", 702, "1.24 cm"},
    };
    for (const Row& r : rows) {
        if (ruler_.GetTabDialog()->m_hWnd) ruler_.GetTabDialog()->DestroyWindow();
        host_.tabs.clear();
        host_.CopyTabs();
        ruler_.SetMeasurements(r.centimeters);
        Open();
        Type(r.typed);
        Press(IDC_RULER_TAB_SET);
        EXPECT_EQ(host_.Changes(), (std::vector<Sent>{{RULER_DELETE_TAB, 1, r.position},
                                                      {RULER_ADD_TAB, CRulerControl::TAB_LEFT, r.position}}))
            << r.typed;
        EXPECT_EQ(List(), std::vector<std::string>{r.listed}) << r.typed;
        EXPECT_EQ(ListSelection(), 0) << r.typed;
    }
}

TEST_F(RulerTabDialogTest, AnAlignmentButtonSetsTheSelectedTabAgain) {
    SetTabs({{1440, CRulerControl::TAB_LEFT}, {1530, CRulerControl::TAB_LEFT}});
    Open();
    ClickListEntry(1);
    EXPECT_EQ(Field(), "1.06\"");
    Press(IDC_RULER_ALIGN_RIGHT);
    // 1.06" names the tab at 1530 twips, not a new one at 1526.
    EXPECT_EQ(host_.Changes(), (std::vector<Sent>{{RULER_DELETE_TAB, 1, 1530},
                                                  {RULER_ADD_TAB, CRulerControl::TAB_RIGHT, 1530}}));
    EXPECT_EQ(Positions(), (std::vector<LONG>{1440, 1530}));
    EXPECT_EQ(Para().tabs[1].nAlignment, CRulerControl::TAB_RIGHT);

    // With no entry selected the buttons only choose.
    Type("3");
    host_.sent.clear();
    Press(IDC_RULER_ALIGN_CENTER);
    EXPECT_TRUE(host_.Changes().empty());
    Press(IDC_RULER_TAB_SET);
    EXPECT_EQ(host_.Changes().back(), (Sent{RULER_ADD_TAB, CRulerControl::TAB_CENTER, 4320}));
}

TEST_F(RulerTabDialogTest, SelectingAnEntryShowsItAndHighlightsItsTab) {
    SetTabs({{1440, CRulerControl::TAB_LEFT}, {2880, CRulerControl::TAB_CENTER}});
    Open();
    EXPECT_EQ(List(), (std::vector<std::string>{"1.00\"", "2.00\""}));
    ClickListEntry(1);
    EXPECT_EQ(Field(), "2.00\"");
    EXPECT_EQ(::IsDlgButtonChecked(ruler_.GetTabDialog()->m_hWnd, IDC_RULER_ALIGN_CENTER), BST_CHECKED);
    EXPECT_EQ(ruler_.GetHighlightedTab(), 1);
    EXPECT_TRUE(platform::testing::SaveWindowPng(
        ruler_.GetTabDialog()->m_hWnd, platform::testing::BuildPath("KVEDIT98_PICTURES", "/tabs_dialog.png")));
    // Typing drops the list's selection.
    Type("5");
    EXPECT_EQ(ListSelection(), LB_ERR);
}

TEST_F(RulerTabDialogTest, ClearDeletesTheTabTheFieldShows) {
    SetTabs({{1440, CRulerControl::TAB_LEFT}, {1530, CRulerControl::TAB_LEFT}, {2880, CRulerControl::TAB_RIGHT}});
    Open();
    ClickListEntry(1);
    Press(IDC_RULER_TAB_CLEAR);
    EXPECT_EQ(host_.Changes(), (std::vector<Sent>{{RULER_DELETE_TAB, 0, 1530}}));
    EXPECT_EQ(Positions(), (std::vector<LONG>{1440, 2880}));
    EXPECT_EQ(List(), (std::vector<std::string>{"1.00\"", "2.00\""}));
    EXPECT_EQ(Field(), "1.00\"");
}

TEST_F(RulerTabDialogTest, ClearAllDeletesEveryTab) {
    SetTabs({{1440, CRulerControl::TAB_LEFT}, {1530, CRulerControl::TAB_CENTER}, {2880, CRulerControl::TAB_RIGHT}});
    Open();
    ClickListEntry(2);
    Press(IDC_RULER_TAB_CLEARALL);
    EXPECT_TRUE(Positions().empty());
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(Field(), "");
}

TEST_F(RulerTabDialogTest, CancelRestoresTheTabsThereWereWhenItWasShownOkKeepsTheChanges) {
    SetTabs({{1440, CRulerControl::TAB_CENTER}, {2880, CRulerControl::TAB_LEFT}});
    Open();
    ClickListEntry(0);
    Press(IDC_RULER_TAB_CLEAR);
    Type("4");
    Press(IDC_RULER_TAB_SET);
    ASSERT_EQ(Positions(), (std::vector<LONG>{2880, 5760}));
    {
        dlgtest::DialogKeys keys(ruler_.GetTabDialog()->m_hWnd);
        platform::testing::PressKey(VK_ESCAPE);
    }
    EXPECT_FALSE(ruler_.GetTabDialog()->m_hWnd);
    EXPECT_EQ(Positions(), (std::vector<LONG>{1440, 2880}));
    EXPECT_EQ(Para().tabs[0].nAlignment, CRulerControl::TAB_CENTER);
    EXPECT_EQ(ruler_.GetHighlightedTab(), -1);

    Open();
    Type("4");
    Press(IDC_RULER_TAB_SET);
    platform::testing::Click(Item(IDC_RULER_TAB_POSITION));
    {
        dlgtest::DialogKeys keys(ruler_.GetTabDialog()->m_hWnd);
        platform::testing::PressKey(VK_RETURN);
    }
    EXPECT_FALSE(ruler_.GetTabDialog()->m_hWnd);
    EXPECT_EQ(Positions(), (std::vector<LONG>{1440, 2880, 5760}));
    EXPECT_EQ(ruler_.GetHighlightedTab(), -1);
}
