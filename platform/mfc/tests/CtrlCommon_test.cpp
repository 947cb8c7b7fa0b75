// The smaller common-control classes: tab, toolbar, status bar, progress
// bar, trackbar, up-down and header, each member against what the control
// then answers.
#include "CtrlTestSupport.h"

#include <string>

namespace {

using CtrlCommonTest = CtrlTest;

// The control starts with its first item selected, which is why the first SetCurSel answers 0.
// Deletions are checked last because they shift the indexes used before.
TEST_F(CtrlCommonTest, TabItemsSelectionAndLayout) {
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_VISIBLE, Box(0, 0, 300, 200), &parent, 40));
    EXPECT_EQ(tabs.InsertItem(0, "General"), 0);
    EXPECT_EQ(tabs.InsertItem(1, "Layout", 2), 1);
    // This form takes a mask that says which arguments count. TCIF_IMAGE is absent, so the image
    // argument 0 is ignored, while 99 is stored as the item's parameter.
    EXPECT_EQ(tabs.InsertItem(TCIF_TEXT | TCIF_PARAM, 2, "Print", 0, 99), 2);
    EXPECT_EQ(tabs.GetItemCount(), 3);
    TCITEM item{};
    char text[32] = {};
    item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
    item.pszText = text;
    // The control copies the text into the caller's buffer and needs its capacity in characters.
    // sizeof gives that only because the elements are single bytes.
    item.cchTextMax = sizeof(text);
    ASSERT_TRUE(tabs.GetItem(1, &item));
    EXPECT_STREQ(text, "Layout");
    EXPECT_EQ(item.iImage, 2);
    ASSERT_TRUE(tabs.GetItem(2, &item));
    EXPECT_EQ(item.lParam, 99);

    EXPECT_EQ(tabs.SetCurSel(2), 0) << "the previous selection";
    EXPECT_EQ(tabs.GetCurSel(), 2);
    CRect tab;
    ASSERT_TRUE(tabs.GetItemRect(1, &tab));
    TCHITTESTINFO hit{};
    hit.pt = tab.CenterPoint();
    EXPECT_EQ(tabs.HitTest(&hit), 1);

    // AdjustRect: the display area lies inside the window rectangle, and
    // growing it back gives the window rectangle.
    CRect client(0, 0, 300, 200);
    CRect display = client;
    // FALSE turns a window rectangle into the display area, whose top lies lower because the tabs
    // take up the upper edge. TRUE does the reverse.
    tabs.AdjustRect(FALSE, &display);
    EXPECT_TRUE(CRect().IntersectRect(display, client));
    EXPECT_GT(display.top, client.top);
    tabs.AdjustRect(TRUE, &display);
    EXPECT_EQ(display, client);

    EXPECT_TRUE(tabs.DeleteItem(0));
    EXPECT_EQ(tabs.GetItemCount(), 2);
    EXPECT_TRUE(tabs.DeleteAllItems());
    EXPECT_EQ(tabs.GetItemCount(), 0);
}

// Two kinds of number address a button: its command identifier and its position. Button 101 is at
// position 2, because the separator at 1 counts as a button too.
TEST_F(CtrlCommonTest, ToolBarButtonsAndStates) {
    CToolBarCtrl bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE | CCS_TOP | TBSTYLE_TOOLTIPS, Box(0, 0, 300, 30), &parent, 41));
    TBBUTTON buttons[3] = {};
    buttons[0].iBitmap = 0;
    buttons[0].idCommand = 100;
    buttons[0].fsState = TBSTATE_ENABLED;
    buttons[0].fsStyle = BTNS_BUTTON;
    buttons[1].fsStyle = BTNS_SEP;
    buttons[2].iBitmap = 1;
    buttons[2].idCommand = 101;
    buttons[2].fsState = TBSTATE_ENABLED;
    buttons[2].fsStyle = BTNS_CHECK;
    ASSERT_TRUE(bar.AddButtons(3, buttons));
    EXPECT_EQ(bar.GetButtonCount(), 3);
    EXPECT_EQ(bar.CommandToIndex(101), 2u);

    // Pairs each setter with its getter and its state bit, so that a state set through one member
    // is confirmed both by the other and by the raw value. Each row clears its state again before
    // the next begins.
    const struct {
        const char* what;
        BOOL (CToolBarCtrl::*set)(int, BOOL);
        BOOL (CToolBarCtrl::*is)(int) const;
        UINT state;
    } rows[] = {{"check", &CToolBarCtrl::CheckButton, &CToolBarCtrl::IsButtonChecked, TBSTATE_CHECKED},
                {"press", &CToolBarCtrl::PressButton, &CToolBarCtrl::IsButtonPressed, TBSTATE_PRESSED},
                {"hide", &CToolBarCtrl::HideButton, &CToolBarCtrl::IsButtonHidden, TBSTATE_HIDDEN},
                {"indeterminate", &CToolBarCtrl::Indeterminate, &CToolBarCtrl::IsButtonIndeterminate,
                 TBSTATE_INDETERMINATE}};
    for (const auto& row : rows) {
        // The parentheses around the member selection are needed, since a call binds more tightly
        // than the pointer-to-member operator.
        EXPECT_TRUE((bar.*row.set)(101, TRUE)) << row.what;
        EXPECT_TRUE((bar.*row.is)(101)) << row.what;
        EXPECT_TRUE(static_cast<UINT>(bar.GetState(101)) & row.state) << row.what;
        EXPECT_TRUE((bar.*row.set)(101, FALSE)) << row.what;
        EXPECT_FALSE((bar.*row.is)(101)) << row.what;
    }
    EXPECT_TRUE(bar.EnableButton(100, FALSE));
    EXPECT_FALSE(bar.IsButtonEnabled(100));
    // SetState replaces the whole state rather than adding bits, so it also enables the button
    // that the line before had found disabled.
    EXPECT_TRUE(bar.SetState(100, TBSTATE_ENABLED | TBSTATE_CHECKED));
    EXPECT_EQ(bar.GetState(100), TBSTATE_ENABLED | TBSTATE_CHECKED);

    TBBUTTON got{};
    ASSERT_TRUE(bar.GetButton(2, &got));
    EXPECT_EQ(got.idCommand, 101);
    TBBUTTONINFOA info{};
    // The control checks the structure by its size, and the mask chooses the fields to fill. The
    // lookup goes by command 101 and returns the button's position, 2, whereas GetButton above
    // takes the position.
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_STYLE | TBIF_IMAGE;
    EXPECT_EQ(bar.GetButtonInfo(101, &info), 2);
    EXPECT_EQ(info.iImage, 1);
    EXPECT_TRUE(info.fsStyle & BTNS_CHECK);

    CRect rc;
    ASSERT_TRUE(bar.GetItemRect(0, &rc));
    EXPECT_GT(rc.Width(), 0);
    EXPECT_EQ(bar.GetButtonSize().cx, rc.Width());
    POINT pt = rc.CenterPoint();
    EXPECT_EQ(bar.HitTest(&pt), 0);

    // Removes the separator by position, which moves button 101 from position 2 to 1.
    EXPECT_TRUE(bar.DeleteButton(1));
    EXPECT_EQ(bar.GetButtonCount(), 2);
    // The list of strings must end with two null characters: one is written out and the literal
    // adds the other. The result is the index of the first new string, 0 in an empty pool.
    EXPECT_EQ(bar.AddStrings("Save\0Open\0"), 0);
}

TEST_F(CtrlCommonTest, StatusBarPanesAndSimpleMode) {
    CStatusBarCtrl status;
    ASSERT_TRUE(status.Create(WS_VISIBLE | CCS_BOTTOM, Box(0, 0, 300, 20), &parent, 42));
    // These are right edges rather than widths: the first pane ends at 100, the second runs from
    // 100 to 200, and -1 stretches the last to the end of the bar.
    int widths[3] = {100, 200, -1};
    ASSERT_TRUE(status.SetParts(3, widths));
    int got[3] = {};
    EXPECT_EQ(status.GetParts(3, got), 3);
    EXPECT_EQ(got[0], 100);
    EXPECT_EQ(got[2], -1);
    EXPECT_TRUE(status.SetText("Ready", 0, 0));
    EXPECT_TRUE(status.SetText("Line 3", 1, SBT_POPOUT));
    int type = -1;
    EXPECT_STREQ(status.GetText(0, &type), "Ready");
    EXPECT_EQ(type, 0);
    EXPECT_STREQ(status.GetText(1, &type), "Line 3");
    EXPECT_EQ(type, SBT_POPOUT);
    EXPECT_EQ(status.GetTextLength(1), 6);
    char buffer[16] = {};
    // This overload is given no buffer size, so the buffer must already have room for the text and
    // its null: 7 bytes here, of 16.
    EXPECT_EQ(status.GetText(buffer, 1), 6);
    EXPECT_STREQ(buffer, "Line 3");
    int h = -1, v = -1, spacing = -1;
    EXPECT_TRUE(status.GetBorders(h, v, spacing));
    EXPECT_GE(h, 0);
    CRect pane;
    ASSERT_TRUE(status.GetRect(1, &pane));
    EXPECT_GT(pane.Width(), 0);

    EXPECT_FALSE(status.IsSimple());
    status.SetSimple(TRUE);
    EXPECT_TRUE(status.IsSimple());
    status.SetSimple(FALSE);
    EXPECT_FALSE(status.IsSimple());
}

// The setters return the position from before the call, so each step checks the one before it: 0,
// 300, 350, then 450 after a step of 100. A position of 5000 stops at the upper limit of 1000.
TEST_F(CtrlCommonTest, ProgressRangeAndSteps) {
    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_VISIBLE, Box(0, 0, 200, 20), &parent, 43));
    progress.SetRange32(0, 1000);
    int lower = -1;
    int upper = -1;
    progress.GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 1000);
    EXPECT_EQ(progress.SetPos(300), 0) << "the previous position";
    EXPECT_EQ(progress.GetPos(), 300);
    EXPECT_EQ(progress.OffsetPos(50), 300);
    EXPECT_EQ(progress.GetPos(), 350);
    EXPECT_EQ(progress.SetStep(100), 10) << "the previous step (10 by default)";
    EXPECT_EQ(progress.StepIt(), 350);
    EXPECT_EQ(progress.GetPos(), 450);
    progress.SetPos(5000);
    EXPECT_EQ(progress.GetPos(), 1000) << "kept in the range";
    progress.SetRange(10, 20);
    progress.GetRange(lower, upper);
    EXPECT_EQ(lower, 10);
    EXPECT_EQ(upper, 20);
}

// The limits lie beyond 16 bits on purpose: cut to a signed 16-bit value, 100000 would come back
// as -31072. Positions outside the range are held at its ends, so 500000 becomes 100000.
TEST_F(CtrlCommonTest, SliderRangePositionSelectionAndTics) {
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_VISIBLE | TBS_HORZ | TBS_ENABLESELRANGE, Box(0, 0, 200, 30), &parent, 44));
    slider.SetRange(-100000, 100000, TRUE);
    int nMin = 0;
    int nMax = 0;
    slider.GetRange(nMin, nMax);
    EXPECT_EQ(nMin, -100000) << "32-bit ranges are kept whole";
    EXPECT_EQ(nMax, 100000);
    slider.SetPos(25);
    EXPECT_EQ(slider.GetPos(), 25);
    slider.SetPos(500000);
    EXPECT_EQ(slider.GetPos(), 100000);
    slider.SetSelection(-10, 10);
    slider.GetSelection(nMin, nMax);
    EXPECT_EQ(nMin, -10);
    EXPECT_EQ(nMax, 10);
    slider.SetPageSize(7);
    EXPECT_EQ(slider.GetPageSize(), 7);
    EXPECT_EQ(slider.SetPageSize(9), 7) << "the previous page size";
    EXPECT_EQ(slider.SetLineSize(3), 1);
    EXPECT_EQ(slider.GetLineSize(), 3);
    // Taken as a baseline because the count includes tics the control has by itself. Clearing
    // returns to this number, not necessarily to zero.
    const UINT before = slider.GetNumTics();
    EXPECT_TRUE(slider.SetTic(50));
    EXPECT_EQ(slider.GetNumTics(), before + 1);
    slider.ClearTics();
    EXPECT_EQ(slider.GetNumTics(), before);
}

TEST_F(CtrlCommonTest, SpinRangePositionAndBuddy) {
    CEdit buddy;
    ASSERT_TRUE(buddy.Create(WS_VISIBLE, Box(0, 0, 60, 20), &parent, 45));
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, Box(60, 0, 16, 20), &parent, 46));
    EXPECT_EQ(spin.SetBuddy(&buddy), nullptr);
    ASSERT_NE(spin.GetBuddy(), nullptr);
    // Compares window handles, because GetBuddy may return a temporary CWnd for the window instead
    // of the address of buddy.
    EXPECT_EQ(spin.GetBuddy()->m_hWnd, buddy.m_hWnd);

    spin.SetRange(-5, 50);
    int lower = 0;
    int upper = 0;
    spin.GetRange(lower, upper);
    EXPECT_EQ(lower, -5);
    EXPECT_EQ(upper, 50);
    spin.SetPos(12);
    // The position is in the low word; the high word of the result reports an error, so the whole
    // value should not be compared.
    EXPECT_EQ(LOWORD(spin.GetPos()), 12);
    CString text;
    buddy.GetWindowText(text);
    EXPECT_STREQ(text, "12") << "UDS_SETBUDDYINT writes the position into the buddy";

    // One million does not fit the 16-bit range and position calls used above, so the 32-bit pair
    // takes over from here.
    spin.SetRange32(0, 1000000);
    spin.GetRange32(lower, upper);
    EXPECT_EQ(upper, 1000000);
    spin.SetPos32(700000);
    // Preset to TRUE so that the FALSE checked below shows that the call wrote it.
    BOOL error = TRUE;
    EXPECT_EQ(spin.GetPos32(&error), 700000);
    EXPECT_FALSE(error);
    EXPECT_EQ(spin.SetBase(16), 10);
    EXPECT_EQ(spin.GetBase(), 16u);
    // Each entry holds seconds and a step: the position moves by 1 at first and by 10 once the
    // button has been held for two seconds.
    UDACCEL accel[2] = {{0, 1}, {2, 10}};
    EXPECT_TRUE(spin.SetAccel(2, accel));
    UDACCEL back[2] = {};
    EXPECT_EQ(spin.GetAccel(2, back), 2u);
    EXPECT_EQ(back[1].nInc, 10u);
}

TEST_F(CtrlCommonTest, HeaderItems) {
    CHeaderCtrl header;
    ASSERT_TRUE(header.Create(WS_VISIBLE | HDS_HORZ, Box(0, 0, 300, 20), &parent, 47));
    HDITEM item{};
    item.mask = HDI_TEXT | HDI_WIDTH;
    item.cxy = 80;
    // The field is a non-const pointer because the same structure also receives text. On insertion
    // the control only reads from it, so the literal is not written to.
    item.pszText = const_cast<LPSTR>("Title");
    EXPECT_EQ(header.InsertItem(0, &item), 0);
    item.pszText = const_cast<LPSTR>("Date");
    item.cxy = 60;
    EXPECT_EQ(header.InsertItem(1, &item), 1);
    EXPECT_EQ(header.GetItemCount(), 2);
    CRect rc;
    ASSERT_TRUE(header.GetItemRect(1, &rc));
    // The second item begins where the first, 80 wide, ends, so it covers 80 to 140.
    EXPECT_EQ(rc.left, 80);
    EXPECT_EQ(rc.Width(), 60);
    HDHITTESTINFO hit{};
    hit.pt = rc.CenterPoint();
    EXPECT_EQ(header.HitTest(&hit), 1);
    // Each entry is the index of the item shown at that place, from left to right. Item 1 now
    // comes first, so OrderToIndex(0) gives 1 while the items keep their indexes.
    int order[2] = {1, 0};
    EXPECT_TRUE(header.SetOrderArray(2, order));
    int back[2] = {};
    // No count is passed, so the array must have room for all the header's items, two at this
    // point.
    EXPECT_TRUE(header.GetOrderArray(back));
    EXPECT_EQ(back[0], 1);
    EXPECT_EQ(header.OrderToIndex(0), 1);
    EXPECT_TRUE(header.DeleteItem(0));
    EXPECT_EQ(header.GetItemCount(), 1);
}

}  // namespace
