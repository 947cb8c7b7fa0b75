// The toolbar under the mouse: a command on release over the button, the
// order of the notifications, check buttons and check groups, drop-down
// buttons and their answers, hot tracking in flat toolbars, right clicks.
#include "ToolbarTestSupport.h"

namespace {

using comctl_test::Recorded;
using toolbar_test::Button;
using toolbar_test::Separator;
using toolbar_test::ToolbarTest;

// The codes come in by value, so the erase works on a copy and the caller's record stays whole.
// Each occurrence of the dropped code goes and the rest keep their order, which the exact
// comparison of sequences relies on.
std::vector<UINT> Without(std::vector<UINT> codes, UINT drop) {
    std::erase(codes, drop);
    return codes;
}

TEST_F(ToolbarTest, ClickSendsTheCommandOnReleaseThenNmClick) {
    HWND tb = MakeToolbar(0, {Button(0, 101), Button(1, 102)});
    // 99 is a count that the handler does not reach here. If NM_CLICK never arrives, the
    // comparison with 1 further down fails instead of passing on a lucky start value.
    size_t commandsAtClick = 99;
    // Commands and notifications are recorded in separate lists, so their order relative to each
    // other can't be read afterwards. The handler notes how many commands exist at the moment
    // NM_CLICK comes in.
    Recorded().onNotify = [&](NMHDR* hdr) -> LRESULT {
        if (hdr->code == NM_CLICK) commandsAtClick = Recorded().commands.size();
        return 0;
    };
    platform::testing::Click(tb, Centre(ItemRect(tb, 1)));
    // ASSERT rather than EXPECT, since the next lines index commands[0] and must not run on an
    // empty list.
    ASSERT_EQ(Recorded().commands.size(), 1u);
    EXPECT_EQ(Recorded().commands[0].id, 102);
    EXPECT_EQ(Recorded().commands[0].code, BN_CLICKED);
    EXPECT_EQ(Recorded().commands[0].from, tb);
    // The number of NM_CUSTOMDRAW notifications depends on how often the bar repaints, so they are
    // dropped before the order is compared. The drag pair is expected even though the mouse does
    // not move between press and release.
    EXPECT_EQ(Without(Recorded().Codes(), NM_CUSTOMDRAW),
              (std::vector<UINT>{TBN_BEGINDRAG, TBN_ENDDRAG, NM_CLICK}));
    EXPECT_EQ(commandsAtClick, 1u) << "NM_CLICK comes after WM_COMMAND";
    // dwItemSpec holds the command id and not the index, and dwItemData holds the button's dwData,
    // which Button sets to ten times the command: 102 gives 1020.
    const NMMOUSE click = Recorded().With(NM_CLICK)[0].As<NMMOUSE>();
    EXPECT_EQ(click.dwItemSpec, 102u);
    EXPECT_EQ(click.dwItemData, 1020u);
    EXPECT_EQ(Recorded().With(TBN_BEGINDRAG)[0].As<NMTOOLBARA>().iItem, 102);
}

TEST_F(ToolbarTest, PressedWhileHeldReleasedWhenMovedOff) {
    HWND tb = MakeToolbar(0, {Button(0, 101), Button(1, 102)});
    const POINT on = Centre(ItemRect(tb, 0)), off = Centre(ItemRect(tb, 1));
    // Press, moves and release are sent one by one instead of with Click, so that the state can be
    // asked for in between. The points come from TB_GETITEMRECT and are client coordinates, as
    // these messages need.
    Send(tb, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(on.x, on.y));
    EXPECT_TRUE(Send(tb, TB_ISBUTTONPRESSED, 101));
    // With the capture the toolbar goes on receiving the moves and the release when the pointer is
    // outside its window. It has to be given up on release, which is checked at the end of the
    // drag.
    EXPECT_EQ(GetCapture(), tb);
    Send(tb, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(off.x, off.y));
    EXPECT_FALSE(Send(tb, TB_ISBUTTONPRESSED, 101)) << "released when the mouse leaves it";
    EXPECT_FALSE(Send(tb, TB_ISBUTTONPRESSED, 102)) << "the other button is not pressed";
    Send(tb, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(on.x, on.y));
    EXPECT_TRUE(Send(tb, TB_ISBUTTONPRESSED, 101)) << "pressed again when it comes back";
    // The button was pressed again by the move back, so the pointer has to leave it once more. A
    // release at this point without the move would send command 101.
    Send(tb, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(off.x, off.y));
    Send(tb, WM_LBUTTONUP, 0, MAKELPARAM(off.x, off.y));
    EXPECT_TRUE(Recorded().commands.empty()) << "released off the button: no command";
    EXPECT_NE(GetCapture(), tb);

    // A disabled button does nothing.
    Send(tb, TB_ENABLEBUTTON, 101, FALSE);
    platform::testing::Click(tb, on);
    // The drag above left the list of commands empty, so no Clear is needed before this check.
    EXPECT_TRUE(Recorded().commands.empty());
    EXPECT_FALSE(Send(tb, TB_ISBUTTONPRESSED, 101));
}

TEST_F(ToolbarTest, CheckButtonsToggleAndGroupsActAsRadioButtons) {
    // Separators count as positions: command 1 is at index 0, commands 2 to 4 are at indices 2 to
    // 4, and command 5 is at index 6, behind the separator at 5.
    HWND tb = MakeToolbar(0, {Button(0, 1, BTNS_CHECK), Separator(), Button(1, 2, BTNS_CHECKGROUP),
                              Button(2, 3, BTNS_CHECKGROUP), Button(3, 4, BTNS_CHECKGROUP), Separator(),
                              Button(4, 5, BTNS_CHECKGROUP)});
    auto checked = [&](int id) { return Send(tb, TB_ISBUTTONCHECKED, id) != 0; };
    platform::testing::Click(tb, Centre(ItemRect(tb, 0)));
    EXPECT_TRUE(checked(1));
    platform::testing::Click(tb, Centre(ItemRect(tb, 0)));
    EXPECT_FALSE(checked(1)) << "a check button toggles";

    // clickIndex is a position in the bar, separators included, while c2 to c5 are the states
    // expected of commands 2 to 5 after the click. The rows build on one another, so their order
    // matters: in the last row command 4 is still checked from the row before.
    struct Row {
        int clickIndex;
        bool c2, c3, c4, c5;
    };
    const Row rows[] = {
        {2, true, false, false, false},
        {3, false, true, false, false},
        {3, false, true, false, false},  // clicking the checked one keeps it checked
        {4, false, false, true, false},
        {6, false, false, true, true},   // beyond the separator: another group
    };
    for (const Row& row : rows) {
        platform::testing::Click(tb, Centre(ItemRect(tb, row.clickIndex)));
        EXPECT_EQ(checked(2), row.c2) << "after clicking " << row.clickIndex;
        EXPECT_EQ(checked(3), row.c3) << "after clicking " << row.clickIndex;
        EXPECT_EQ(checked(4), row.c4) << "after clicking " << row.clickIndex;
        EXPECT_EQ(checked(5), row.c5) << "after clicking " << row.clickIndex;
    }
    // Two clicks on the check button and five rows make seven. The repeated click on index 3
    // counts too, though it changes no state.
    EXPECT_EQ(Recorded().commands.size(), 7u) << "every click is a command";
    // Command 4 is still checked from the rows above, so checking command 2 by message has to
    // uncheck it, just as a click would.
    Send(tb, TB_CHECKBUTTON, 2, TRUE);
    EXPECT_TRUE(checked(2));
    EXPECT_FALSE(checked(4)) << "TB_CHECKBUTTON keeps the group to one";
}

TEST_F(ToolbarTest, DropDownButtons) {
    HWND tb = MakeToolbar(0, {Button(0, 1, BTNS_DROPDOWN), Button(1, 2, BTNS_WHOLEDROPDOWN), Button(2, 3)});
    // The style gives the BTNS_DROPDOWN button an arrow part of its own. The rectangles are
    // measured after it is set, because the button gets wider.
    Send(tb, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    const RECT split = ItemRect(tb, 0), plain = ItemRect(tb, 2);
    EXPECT_GT(split.right - split.left, plain.right - plain.left) << "the arrow part widens the button";
    Recorded().Clear();

    bool pressedDuringDropDown = false;
    // The handler captures this by reference, so later steps change the parent's answer by
    // assigning to it, without installing a new handler.
    LRESULT answer = TBDDRET_DEFAULT;
    Recorded().onNotify = [&](NMHDR* hdr) -> LRESULT {
        if (hdr->code != TBN_DROPDOWN) return 0;
        // The pressed state has to be asked for from inside the notification, while the toolbar
        // waits for the parent's answer. Once the click has returned, the button is up again, as
        // the check further down shows.
        pressedDuringDropDown = SendMessageA(tb, TB_ISBUTTONPRESSED, 1, 0) != 0;
        return answer;
    };
    // The arrow part: TBN_DROPDOWN and no command.
    platform::testing::Click(tb, POINT{split.right - 4, (split.top + split.bottom) / 2});
    ASSERT_EQ(Recorded().CountOf(TBN_DROPDOWN), 1u);
    const NMTOOLBARA drop = Recorded().With(TBN_DROPDOWN)[0].As<NMTOOLBARA>();
    EXPECT_EQ(drop.iItem, 1);
    // rcButton covers the whole split button, arrow and body, and not the arrow alone.
    EXPECT_TRUE(EqualRect(&drop.rcButton, &split));
    EXPECT_TRUE(pressedDuringDropDown) << "the button looks pushed while the drop-down runs";
    EXPECT_FALSE(Send(tb, TB_ISBUTTONPRESSED, 1));
    EXPECT_TRUE(Recorded().commands.empty());

    // The body of a split button is a plain button.
    Recorded().Clear();
    // Four pixels from the left edge is on the body, as four pixels from the right edge was on the
    // arrow.
    platform::testing::Click(tb, POINT{split.left + 4, (split.top + split.bottom) / 2});
    EXPECT_EQ(Recorded().CountOf(TBN_DROPDOWN), 0u);
    ASSERT_EQ(Recorded().commands.size(), 1u);

    // A whole drop-down drops down anywhere; TBDDRET_TREATPRESSED makes it a click.
    Recorded().Clear();
    answer = TBDDRET_TREATPRESSED;
    platform::testing::Click(tb, Centre(ItemRect(tb, 1)));
    EXPECT_EQ(Recorded().CountOf(TBN_DROPDOWN), 1u);
    ASSERT_EQ(Recorded().commands.size(), 1u);
    EXPECT_EQ(Recorded().commands[0].id, 2);

    // Without TBSTYLE_EX_DRAWDDARROWS the whole drop-down button drops down.
    Send(tb, TB_SETEXTENDEDSTYLE, 0, 0);
    Recorded().Clear();
    answer = TBDDRET_DEFAULT;
    // This is the button whose body sent a command while it was split. Its centre now drops down,
    // and with TBDDRET_DEFAULT no command follows.
    platform::testing::Click(tb, Centre(ItemRect(tb, 0)));
    EXPECT_EQ(Recorded().CountOf(TBN_DROPDOWN), 1u);
    EXPECT_TRUE(Recorded().commands.empty());
}

TEST_F(ToolbarTest, FlatToolbarsTrackTheHotButton) {
    // The last button is made with state 0, without TBSTATE_ENABLED, and so is disabled. The
    // indices are 0 for command 1, 1 for the separator, 2 for command 2 and 3 for the disabled
    // one.
    HWND tb = MakeToolbar(TBSTYLE_FLAT, {Button(0, 1), Separator(), Button(1, 2), Button(2, 3, 0, 0)});
    platform::testing::MoveMouse(tb, Centre(ItemRect(tb, 0)));
    ASSERT_EQ(Recorded().CountOf(TBN_HOTITEMCHANGE), 1u);
    NMTBHOTITEM hot = Recorded().With(TBN_HOTITEMCHANGE)[0].As<NMTBHOTITEM>();
    EXPECT_EQ(hot.idNew, 1);
    // No button was hot before, so the change is marked as entering. The next move goes from one
    // hot button to another and is checked by both ids instead.
    EXPECT_EQ(hot.dwFlags, static_cast<DWORD>(HICF_MOUSE | HICF_ENTERING));
    // TB_GETHOTITEM answers an index, whereas the notification names command ids: here index 0 and
    // id 1 are the same button.
    EXPECT_EQ(Send(tb, TB_GETHOTITEM), 0);

    platform::testing::MoveMouse(tb, Centre(ItemRect(tb, 2)));
    hot = Recorded().With(TBN_HOTITEMCHANGE).back().As<NMTBHOTITEM>();
    EXPECT_EQ(hot.idOld, 1);
    EXPECT_EQ(hot.idNew, 2);
    EXPECT_EQ(Send(tb, TB_GETHOTITEM), 2);

    // Disabled buttons and separators are never hot.
    platform::testing::MoveMouse(tb, Centre(ItemRect(tb, 3)));
    EXPECT_EQ(Send(tb, TB_GETHOTITEM), -1);
    EXPECT_TRUE(Recorded().With(TBN_HOTITEMCHANGE).back().As<NMTBHOTITEM>().dwFlags & HICF_LEAVING);

    // The parent may refuse the change.
    Recorded().onNotify = [](NMHDR* hdr) -> LRESULT { return hdr->code == TBN_HOTITEMCHANGE; };
    // A non-zero answer to TBN_HOTITEMCHANGE refuses the change, so the hot item stays at -1
    // although the mouse is on an enabled button.
    platform::testing::MoveMouse(tb, Centre(ItemRect(tb, 0)));
    EXPECT_EQ(Send(tb, TB_GETHOTITEM), -1);
    // The refusing handler has to go first, or it would turn down the change asked for by
    // TB_SETHOTITEM as well.
    Recorded().onNotify = nullptr;
    EXPECT_EQ(Send(tb, TB_SETHOTITEM, 2), -1) << "returns the previous hot item";
    EXPECT_EQ(Send(tb, TB_GETHOTITEM), 2);
    // A change made by message carries HICF_OTHER in place of HICF_MOUSE. It is an entering one,
    // as there was no hot item before it.
    EXPECT_EQ(Recorded().With(TBN_HOTITEMCHANGE).back().As<NMTBHOTITEM>().dwFlags,
              static_cast<DWORD>(HICF_OTHER | HICF_ENTERING));
}

TEST_F(ToolbarTest, RightClicksAndDoubleClicks) {
    HWND tb = MakeToolbar(0, {Button(0, 101), Separator()});
    platform::testing::Click(tb, Centre(ItemRect(tb, 0)), VK_RBUTTON);
    // This point is to the right of the only button and its separator, on the empty part of the
    // bar.
    platform::testing::Click(tb, POINT{400, 5}, VK_RBUTTON);
    ASSERT_EQ(Recorded().CountOf(NM_RCLICK), 2u);
    EXPECT_EQ(Recorded().With(NM_RCLICK)[0].As<NMMOUSE>().dwItemSpec, 101u);
    EXPECT_EQ(Recorded().With(NM_RCLICK)[0].As<NMMOUSE>().dwItemData, 1010u);
    EXPECT_EQ(Recorded().With(NM_RCLICK)[1].As<NMMOUSE>().dwItemSpec, static_cast<DWORD_PTR>(-1)) << "no button there";
    // Checked before the double click, so that the two commands counted at the end can come only
    // from that.
    EXPECT_TRUE(Recorded().commands.empty());
    platform::testing::DoubleClick(tb, Centre(ItemRect(tb, 0)));
    EXPECT_EQ(Recorded().CountOf(NM_DBLCLK), 1u);
    EXPECT_EQ(Recorded().commands.size(), 2u) << "each click of a double click is a command";
}

}  // namespace
