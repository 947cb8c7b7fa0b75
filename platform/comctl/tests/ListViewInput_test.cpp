// The list view's mouse and keyboard: selection by click, Ctrl+click,
// Shift+click and empty space, the order of the notifications, drags,
// activation, the arrow keys in each view, Page Up/Down, Space, check
// boxes, type-ahead and focus.
#include "ListViewTestSupport.h"

#include <cstdio>
#include <cstring>

namespace {

using listview_test::ListViewTest;
using comctl_test::Recorded;
using platform::testing::Click;
using platform::testing::KeyDown;
using platform::testing::KeyUp;
using platform::testing::PressKey;

class ListViewInput : public ListViewTest {
protected:
    HWND MakeFocused(DWORD style, int count = 8, std::vector<std::pair<const char*, int>> columns = {{"Name", 100}}) {
        std::vector<std::string> labels;
        for (int i = 0; i < count; ++i) labels.push_back("item " + std::to_string(i));
        HWND h = MakeList(style, labels, columns);
        SetFocus(h);
        platform::testing::PumpUntilIdle();
        Recorded().Clear();
        return h;
    }
    static int Focused(HWND h) { return ListView_GetNextItem(h, -1, LVNI_FOCUSED); }
};

TEST_F(ListViewInput, ClicksSelectByTheRules) {
    struct Step {
        int item;       // -1: empty space
        UINT modifier;  // 0, VK_SHIFT or VK_CONTROL held around the click
    };
    struct Case {
        DWORD style;
        std::vector<Step> clicks;
        std::vector<int> selected;
        int focused;
    };
    const Case cases[] = {
        {0, {{1, 0}}, {1}, 1},
        {0, {{1, 0}, {3, 0}}, {3}, 3},
        {0, {{1, 0}, {4, VK_SHIFT}}, {1, 2, 3, 4}, 4},
        {0, {{4, 0}, {2, VK_SHIFT}, {5, VK_SHIFT}}, {4, 5}, 5},  // the mark stays
        {0, {{1, 0}, {3, VK_CONTROL}}, {1, 3}, 3},
        {0, {{1, 0}, {3, VK_CONTROL}, {1, VK_CONTROL}}, {3}, 1},
        {0, {{0, 0}, {3, VK_CONTROL}, {5, VK_SHIFT}}, {3, 4, 5}, 5},  // Ctrl moved the mark
        {0, {{1, 0}, {3, VK_CONTROL}, {-1, 0}}, {}, 3},               // empty space clears
        {LVS_SINGLESEL, {{1, 0}, {4, VK_SHIFT}}, {4}, 4},
        {LVS_SINGLESEL, {{1, 0}, {3, VK_CONTROL}}, {3}, 3},
    };
    for (const Case& c : cases) {
        HWND h = MakeFocused(LVS_REPORT | c.style);
        RECT client{};
        GetClientRect(h, &client);
        for (const Step& s : c.clicks) {
            if (s.modifier) KeyDown(s.modifier);
            Click(h, s.item >= 0 ? LabelCentre(h, s.item) : POINT{client.right - 5, client.bottom - 5});
            if (s.modifier) KeyUp(s.modifier);
        }
        EXPECT_EQ(Selected(h), c.selected) << "case " << (&c - cases);
        EXPECT_EQ(Focused(h), c.focused) << "case " << (&c - cases);
        DestroyWindow(h);
    }
}

TEST_F(ListViewInput, AClickTellsTheSelectionChangesThenTheClick) {
    HWND h = MakeFocused(LVS_REPORT);
    ListView_SetItemState(h, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    Recorded().Clear();
    const POINT at = LabelCentre(h, 2);
    Click(h, at);
    // Item 0 loses the selection, 2 gains it, the focus moves, then NM_CLICK.
    const std::vector<UINT> expected{LVN_ITEMCHANGING, LVN_ITEMCHANGED,  // 0 deselected
                                     LVN_ITEMCHANGING, LVN_ITEMCHANGED,  // 2 selected
                                     LVN_ITEMCHANGING, LVN_ITEMCHANGED,  // 0 loses the focus
                                     LVN_ITEMCHANGING, LVN_ITEMCHANGED,  // 2 gains it
                                     NM_CLICK};
    EXPECT_EQ(ListCodes(h), expected);
    const auto changes = Recorded().With(LVN_ITEMCHANGED);
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0].As<NMLISTVIEW>().iItem, 0);
    // The states told are whole: item 0 keeps its focus for now.
    EXPECT_EQ(changes[0].As<NMLISTVIEW>().uNewState, static_cast<UINT>(LVIS_FOCUSED));
    EXPECT_EQ(changes[0].As<NMLISTVIEW>().uOldState, static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(changes[1].As<NMLISTVIEW>().iItem, 2);
    EXPECT_EQ(changes[1].As<NMLISTVIEW>().uNewState, static_cast<UINT>(LVIS_SELECTED));
    EXPECT_EQ(changes[3].As<NMLISTVIEW>().uNewState, static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
    const auto click = Recorded().With(NM_CLICK)[0].As<NMITEMACTIVATE>();
    EXPECT_EQ(click.iItem, 2);
    EXPECT_EQ(click.ptAction.x, at.x);
    EXPECT_EQ(click.ptAction.y, at.y);
}

TEST_F(ListViewInput, DoubleClickActivatesAndRightClickTellsTheParent) {
    HWND h = MakeFocused(LVS_REPORT);
    platform::testing::DoubleClick(h, LabelCentre(h, 1));
    ASSERT_EQ(Recorded().CountOf(NM_DBLCLK), 1u);
    EXPECT_EQ(Recorded().With(NM_DBLCLK)[0].As<NMITEMACTIVATE>().iItem, 1);
    ASSERT_EQ(Recorded().CountOf(LVN_ITEMACTIVATE), 1u);
    EXPECT_EQ(Recorded().With(LVN_ITEMACTIVATE)[0].As<NMITEMACTIVATE>().iItem, 1);
    Recorded().Clear();
    Click(h, LabelCentre(h, 3), VK_RBUTTON);
    ASSERT_EQ(Recorded().CountOf(NM_RCLICK), 1u);
    EXPECT_EQ(Recorded().With(NM_RCLICK)[0].As<NMITEMACTIVATE>().iItem, 3);
    EXPECT_EQ(Selected(h), (std::vector<int>{3}));
}

TEST_F(ListViewInput, ClickActivationByExtendedStyle) {
    struct Case {
        DWORD exStyle;
        size_t afterFirst;   // LVN_ITEMACTIVATE after a click on an unselected item
        size_t afterSecond;  // and after one more click on it, now selected
    };
    const Case cases[] = {
        {0, 0, 0},
        {LVS_EX_ONECLICKACTIVATE, 1, 2},
        {LVS_EX_TWOCLICKACTIVATE, 0, 1},
    };
    for (const Case& c : cases) {
        HWND h = MakeFocused(LVS_REPORT);
        ListView_SetExtendedListViewStyle(h, c.exStyle);
        const POINT at = LabelCentre(h, 2);
        Click(h, at);
        EXPECT_EQ(Recorded().CountOf(LVN_ITEMACTIVATE), c.afterFirst) << "case " << (&c - cases);
        Sleep(GetDoubleClickTime() + 50);  // not a double click
        Click(h, at);
        EXPECT_EQ(Recorded().CountOf(LVN_ITEMACTIVATE), c.afterSecond) << "case " << (&c - cases);
        DestroyWindow(h);
    }
}

TEST_F(ListViewInput, DraggingAnItemBeginsADrag) {
    HWND h = MakeFocused(LVS_REPORT);
    const POINT from = LabelCentre(h, 1);
    platform::testing::Drag(h, from, POINT{from.x + 30, from.y + 40});
    ASSERT_EQ(Recorded().CountOf(LVN_BEGINDRAG), 1u);
    const auto drag = Recorded().With(LVN_BEGINDRAG)[0].As<NMLISTVIEW>();
    EXPECT_EQ(drag.iItem, 1);
    EXPECT_EQ(drag.lParam, 10);
    EXPECT_EQ(Recorded().CountOf(NM_CLICK), 0u);
    Recorded().Clear();
    platform::testing::Drag(h, from, POINT{from.x + 30, from.y + 40}, VK_RBUTTON);
    EXPECT_EQ(Recorded().CountOf(LVN_BEGINRDRAG), 1u);
}

// How many items a column of the list view holds.
int RowsOfFirstColumn(HWND h) {
    RECT first{}, rc{};
    ListView_GetItemRect(h, 0, &first, LVIR_BOUNDS);
    int rows = 0;
    while (rows < ListView_GetItemCount(h) && ListView_GetItemRect(h, rows, &rc, LVIR_BOUNDS) && rc.left == first.left)
        ++rows;
    return rows;
}

TEST_F(ListViewInput, ArrowKeysMoveByView) {
    struct Case {
        DWORD view;
        std::vector<UINT> keys;
        int focused;  // -2: one column on in list view
    };
    const Case cases[] = {
        {LVS_REPORT, {VK_DOWN}, 0},  // with no focused item the first key goes to the first item
        {LVS_REPORT, {VK_DOWN, VK_DOWN, VK_DOWN}, 2},
        {LVS_REPORT, {VK_DOWN, VK_END, VK_UP}, 18},
        {LVS_REPORT, {VK_DOWN, VK_END, VK_HOME}, 0},
        {LVS_REPORT, {VK_DOWN, VK_RIGHT}, 0},  // sideways scrolls, the focus stays
        {LVS_LIST, {VK_DOWN, VK_DOWN}, 1},
        {LVS_LIST, {VK_DOWN, VK_RIGHT}, -2},
        {LVS_LIST, {VK_DOWN, VK_RIGHT, VK_LEFT, VK_DOWN}, 1},
        {LVS_SMALLICON, {VK_HOME, VK_RIGHT}, 1},
        {LVS_SMALLICON, {VK_HOME, VK_RIGHT, VK_LEFT}, 0},
        {LVS_ICON, {VK_HOME, VK_RIGHT, VK_RIGHT}, 2},
    };
    for (const Case& c : cases) {
        HWND h = MakeFocused(c.view | LVS_ALIGNTOP, 20);
        for (UINT vk : c.keys) PressKey(vk);
        const int expected = c.focused == -2 ? RowsOfFirstColumn(h) : c.focused;
        EXPECT_EQ(Focused(h), expected) << "case " << (&c - cases);
        EXPECT_EQ(Selected(h), (std::vector<int>{expected})) << "case " << (&c - cases);
        DestroyWindow(h);
    }
    // Down and Up in the icon view go by rows of the grid.
    HWND icons = MakeFocused(LVS_ICON | LVS_ALIGNTOP, 20);
    PressKey(VK_HOME);
    PressKey(VK_DOWN);
    POINT p0{}, p1{};
    ListView_GetItemPosition(icons, 0, &p0);
    ListView_GetItemPosition(icons, Focused(icons), &p1);
    EXPECT_EQ(p1.x, p0.x);
    EXPECT_GT(p1.y, p0.y);
}

TEST_F(ListViewInput, ShiftAndCtrlWithKeys) {
    HWND h = MakeFocused(LVS_REPORT, 10);
    PressKey(VK_DOWN);           // 0
    PressKey(VK_DOWN, {VK_SHIFT});
    PressKey(VK_DOWN, {VK_SHIFT});
    EXPECT_EQ(Selected(h), (std::vector<int>{0, 1, 2}));
    PressKey(VK_DOWN, {VK_CONTROL});  // the focus moves alone
    PressKey(VK_DOWN, {VK_CONTROL});
    EXPECT_EQ(Focused(h), 4);
    EXPECT_EQ(Selected(h), (std::vector<int>{0, 1, 2}));
    PressKey(VK_SPACE, {VK_CONTROL});  // Ctrl+Space adds the focused item
    EXPECT_EQ(Selected(h), (std::vector<int>{0, 1, 2, 4}));
    PressKey(VK_SPACE, {VK_CONTROL});
    EXPECT_EQ(Selected(h), (std::vector<int>{0, 1, 2}));
    PressKey(VK_SPACE);  // Space selects it alone
    EXPECT_EQ(Selected(h), (std::vector<int>{4}));
    EXPECT_EQ(ListView_GetSelectionMark(h), 4);
}

TEST_F(ListViewInput, PageKeysGoToTheEdgeOfThePageThenAPageOn) {
    HWND h = MakeFocused(LVS_REPORT, 60);
    const int page = ListView_GetCountPerPage(h);
    ASSERT_GT(page, 2);
    PressKey(VK_HOME);
    PressKey(VK_NEXT);
    EXPECT_EQ(Focused(h), page - 1);
    EXPECT_EQ(ListView_GetTopIndex(h), 0);
    PressKey(VK_NEXT);
    EXPECT_EQ(Focused(h), 2 * page - 2);
    EXPECT_EQ(ListView_GetTopIndex(h), page - 1);  // scrolled to keep it in view
    PressKey(VK_PRIOR);
    EXPECT_EQ(Focused(h), page - 1);
    PressKey(VK_END);
    EXPECT_EQ(Focused(h), 59);
    EXPECT_EQ(ListView_GetTopIndex(h), 60 - page);
}

TEST_F(ListViewInput, KeysTellKeyDownThenTheChanges) {
    HWND h = MakeFocused(LVS_REPORT, 5);
    PressKey(VK_DOWN);
    Recorded().Clear();
    PressKey(VK_DOWN);
    const std::vector<UINT> codes = ListCodes(h);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), LVN_KEYDOWN);
    EXPECT_EQ(Recorded().With(LVN_KEYDOWN)[0].As<NMLVKEYDOWN>().wVKey, VK_DOWN);
    const auto changes = Recorded().With(LVN_ITEMCHANGED);
    ASSERT_EQ(changes.size(), 4u);  // 0 deselected, 1 selected, focus off 0, focus on 1
    EXPECT_EQ(changes[0].As<NMLISTVIEW>().iItem, 0);
    EXPECT_EQ(changes[1].As<NMLISTVIEW>().iItem, 1);
    EXPECT_EQ(changes[3].As<NMLISTVIEW>().uNewState, static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
    Recorded().Clear();
    PressKey(VK_RETURN);
    EXPECT_EQ(ListCodes(h), (std::vector<UINT>{LVN_KEYDOWN, NM_RETURN, LVN_ITEMACTIVATE}));
    EXPECT_EQ(Recorded().With(LVN_ITEMACTIVATE)[0].As<NMITEMACTIVATE>().iItem, 1);
}

TEST_F(ListViewInput, TypingFindsItemsByLabel) {
    HWND h = MakeList(LVS_REPORT, {"apple", "banana", "blueberry", "cherry", "bean"});
    SetFocus(h);
    platform::testing::TypeText("bl");
    EXPECT_EQ(Focused(h), 2);
    EXPECT_EQ(Selected(h), (std::vector<int>{2}));
    char search[16] = {};
    EXPECT_EQ(ListView_GetISearchString(h, search), 2);
    EXPECT_STREQ(search, "bl");
    Sleep(1100);  // a pause starts a new search
    platform::testing::TypeText("c");
    EXPECT_EQ(Focused(h), 3);
    Sleep(1100);
    // The same letter again steps through the items starting with it.
    platform::testing::TypeText("b");
    EXPECT_EQ(Focused(h), 4);
    platform::testing::TypeText("b");
    EXPECT_EQ(Focused(h), 1);
}

TEST_F(ListViewInput, CheckBoxesToggleByClickAndSpace) {
    HWND h = MakeFocused(LVS_REPORT, 3);
    ListView_SetExtendedListViewStyle(h, LVS_EX_CHECKBOXES);
    RECT icon{};
    ListView_GetItemRect(h, 1, &icon, LVIR_BOUNDS);
    LVHITTESTINFO info{};
    info.pt = POINT{icon.left + 8, (icon.top + icon.bottom) / 2};
    ASSERT_EQ(ListView_HitTest(h, &info), 1);
    ASSERT_EQ(info.flags, static_cast<UINT>(LVHT_ONITEMSTATEICON));
    Recorded().Clear();
    Click(h, info.pt);
    EXPECT_EQ(ListView_GetCheckState(h, 1), TRUE);
    EXPECT_TRUE(Selected(h).empty());  // the check box does not select
    ASSERT_EQ(Recorded().CountOf(NM_CLICK), 1u);
    EXPECT_EQ(Recorded().With(NM_CLICK)[0].As<NMITEMACTIVATE>().iItem, 1);
    const auto changed = Recorded().With(LVN_ITEMCHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].As<NMLISTVIEW>().uNewState & LVIS_STATEIMAGEMASK, static_cast<UINT>(INDEXTOSTATEIMAGEMASK(2)));
    EXPECT_EQ(changed[0].As<NMLISTVIEW>().uOldState & LVIS_STATEIMAGEMASK, static_cast<UINT>(INDEXTOSTATEIMAGEMASK(1)));
    PressKey(VK_DOWN);
    PressKey(VK_SPACE);
    EXPECT_EQ(ListView_GetCheckState(h, 0), TRUE);
}

TEST_F(ListViewInput, FocusIsToldToTheParent) {
    HWND h = MakeList(LVS_REPORT, {"a"});
    HWND other = Make("BUTTON", BS_PUSHBUTTON, "x", 200, RECT{400, 10, 450, 40});
    SetFocus(h);
    platform::testing::PumpUntilIdle();
    EXPECT_EQ(Recorded().CountOf(NM_SETFOCUS), 1u);
    SetFocus(other);
    platform::testing::PumpUntilIdle();
    EXPECT_EQ(Recorded().CountOf(NM_KILLFOCUS), 1u);
    EXPECT_EQ(SendMessageA(h, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

TEST_F(ListViewInput, ColumnClickComesFromTheHeaderUnlessNoSortHeader) {
    HWND h = MakeList(LVS_REPORT, {"a"});
    HWND header = ListView_GetHeader(h);
    RECT rc{};
    Header_GetItemRect(header, 1, &rc);
    Click(header, POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    const auto clicks = Recorded().With(LVN_COLUMNCLICK);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].As<NMLISTVIEW>().iSubItem, 1);
    EXPECT_EQ(clicks[0].As<NMLISTVIEW>().iItem, -1);
    EXPECT_EQ(clicks[0].from, h);
    DestroyWindow(h);
    HWND still = MakeList(LVS_REPORT | LVS_NOSORTHEADER, {"a"});
    header = ListView_GetHeader(still);
    Click(header, POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    EXPECT_EQ(Recorded().CountOf(LVN_COLUMNCLICK), 0u);
}

TEST_F(ListViewInput, DraggingAHeaderDividerResizesTheColumn) {
    HWND h = MakeList(LVS_REPORT, {"a"});
    HWND header = ListView_GetHeader(h);
    platform::testing::Drag(header, POINT{99, 5}, POINT{139, 5});
    EXPECT_EQ(ListView_GetColumnWidth(h, 0), 140);
    RECT sub{};
    ListView_GetSubItemRect(h, 0, 1, LVIR_BOUNDS, &sub);
    EXPECT_EQ(sub.left, 140);  // the rows follow the header
    EXPECT_GE(Recorded().CountOf(HDN_BEGINTRACKA), 1u);  // passed on to the parent
}

TEST_F(ListViewInput, InfoTipsAskTheParentForTheItemUnderThePointer) {
    HWND h = MakeList(LVS_REPORT, {"short", "a label far too long to show whole in its column"}, {{"Name", 60}});
    ListView_SetExtendedListViewStyle(h, LVS_EX_INFOTIP);
    std::vector<std::pair<int, std::string>> asked;  // item, the buffer as given
    Recorded().onNotify = [&](NMHDR* hdr) -> LRESULT {
        if (hdr->code != LVN_GETINFOTIPA) return 0;
        auto* tip = reinterpret_cast<NMLVGETINFOTIPA*>(hdr);
        asked.push_back({tip->iItem, tip->pszText});
        EXPECT_EQ(tip->dwFlags, tip->iItem == 0 ? static_cast<DWORD>(LVGIT_UNFOLDED) : 0u);
        std::snprintf(tip->pszText + std::strlen(tip->pszText), 32, "[tip %d]", tip->iItem);
        return 0;
    };
    for (int item : {0, 1}) {
        platform::testing::MoveMouse(h, LabelCentre(h, item));
        Sleep(GetDoubleClickTime() + 200);  // the tooltip's initial delay
        platform::testing::PumpUntilIdle();
        ASSERT_EQ(asked.size(), static_cast<size_t>(item + 1));
        EXPECT_EQ(asked.back().first, item);
        HWND tip = platform::testing::FindWindowByClass(TOOLTIPS_CLASSA);
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(IsWindowVisible(tip));
    }
    // The folded label comes whole in the buffer; the unfolded one does not.
    EXPECT_EQ(asked[0].second, "");
    EXPECT_EQ(asked[1].second, "a label far too long to show whole in its column");
    Recorded().onNotify = nullptr;
}

TEST_F(ListViewInput, ShiftClickInAVirtualListTellsTheRangeAtOnce) {
    HWND h = MakeList(LVS_REPORT | LVS_OWNERDATA, {});
    ListView_SetItemCount(h, 100);
    SetFocus(h);
    Click(h, LabelCentre(h, 2));
    Recorded().Clear();
    KeyDown(VK_SHIFT);
    Click(h, LabelCentre(h, 6));
    KeyUp(VK_SHIFT);
    const auto ranges = Recorded().With(LVN_ODSTATECHANGED);
    ASSERT_EQ(ranges.size(), 1u);
    const auto range = ranges[0].As<NMLVODSTATECHANGE>();
    EXPECT_EQ(range.iFrom, 2);
    EXPECT_EQ(range.iTo, 6);
    EXPECT_EQ(range.uNewState, static_cast<UINT>(LVIS_SELECTED));
    EXPECT_EQ(ListView_GetSelectedCount(h), 5u);
    EXPECT_EQ(ListView_GetNextItem(h, -1, LVNI_FOCUSED), 6);
}

TEST_F(ListViewInput, ListViewScrollsByColumns) {
    HWND h = MakeFocused(LVS_LIST, 100);
    const int rows = RowsOfFirstColumn(h);
    ASSERT_GT(rows, 1);
    EXPECT_EQ(ListView_GetTopIndex(h), 0);
    SendMessageA(h, WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(ListView_GetTopIndex(h), rows);
    ListView_Scroll(h, 2, 0);  // two columns more
    EXPECT_EQ(ListView_GetTopIndex(h), 3 * rows);
    PressKey(VK_HOME);
    EXPECT_EQ(ListView_GetTopIndex(h), 0);  // the focus is kept in view
    PressKey(VK_END);
    RECT last{}, client{};
    ListView_GetItemRect(h, 99, &last, LVIR_BOUNDS);
    GetClientRect(h, &client);
    EXPECT_GE(last.left, 0);
    EXPECT_LE(last.right, client.right);
}

TEST_F(ListViewInput, TrackSelectSelectsTheItemThePointerRestsOn) {
    HWND h = MakeFocused(LVS_REPORT);
    ListView_SetExtendedListViewStyle(h, LVS_EX_TRACKSELECT);
    platform::testing::MoveMouse(h, LabelCentre(h, 3));
    ASSERT_GE(Recorded().CountOf(LVN_HOTTRACK), 1u);
    EXPECT_EQ(Recorded().With(LVN_HOTTRACK).back().As<NMLISTVIEW>().iItem, 3);
    EXPECT_EQ(ListView_GetHotItem(h), 3);
    Sleep(600);  // the hover time
    platform::testing::PumpUntilIdle();
    EXPECT_EQ(Selected(h), (std::vector<int>{3}));
    // Refused hot tracking selects nothing.
    Recorded().onNotify = [](NMHDR* hdr) -> LRESULT { return hdr->code == LVN_HOTTRACK ? TRUE : 0; };
    platform::testing::MoveMouse(h, LabelCentre(h, 5));
    Sleep(600);
    platform::testing::PumpUntilIdle();
    EXPECT_EQ(Selected(h), (std::vector<int>{3}));
    EXPECT_EQ(ListView_GetHotItem(h), -1);
    Recorded().onNotify = nullptr;
}

}  // namespace
