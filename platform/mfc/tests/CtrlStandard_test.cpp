// The standard-control classes: each member against what the control then
// answers through its own messages.
#include "CtrlTestSupport.h"

#include <string>
#include <vector>

namespace {

using CtrlStandardTest = CtrlTest;

// Creates six controls under one parent, then puts them through the same checks in a table.
TEST_F(CtrlStandardTest, CreateMakesAChildOfTheControlsClass) {
    CButton button;
    CListBox list;
    CComboBox combo;
    CEdit edit;
    CScrollBar bar;
    CStatic label;
    ASSERT_TRUE(button.Create("OK", WS_VISIBLE | BS_PUSHBUTTON, Box(), &parent, 101));
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_NOTIFY, Box(), &parent, 102));
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWN, Box(), &parent, 103));
    ASSERT_TRUE(edit.Create(WS_VISIBLE, Box(), &parent, 104));
    ASSERT_TRUE(bar.Create(WS_VISIBLE | SBS_HORZ, Box(), &parent, 105));
    // No ID is passed for the label. The table expects the default, 0xffff.
    ASSERT_TRUE(label.Create("Name:", WS_VISIBLE, Box(), &parent));
    const struct {
        CWnd* wnd;
        const char* className;
        int id;
    } rows[] = {{&button, "Button", 101}, {&list, "ListBox", 102}, {&combo, "ComboBox", 103},
                {&edit, "Edit", 104},     {&bar, "ScrollBar", 105}, {&label, "Static", 0xffff}};
    for (const auto& row : rows) {
        char name[64] = {};
        ::GetClassNameA(row.wnd->m_hWnd, name, sizeof(name));
        // Window class names do not depend on case, so the comparison ignores it.
        EXPECT_STRCASEEQ(name, row.className);
        EXPECT_EQ(row.wnd->GetDlgCtrlID(), row.id) << row.className;
        // None of the Create calls above passes WS_CHILD, so the style must come from the control
        // classes.
        EXPECT_TRUE(row.wnd->GetStyle() & WS_CHILD) << row.className;
        // The permanent map must give back the very object that created the window, not a
        // temporary wrapper for the same handle.
        EXPECT_EQ(CWnd::FromHandlePermanent(row.wnd->m_hWnd), row.wnd) << row.className;
        EXPECT_EQ(row.wnd->GetParent(), &parent);
    }
    EXPECT_TRUE(button.IsKindOf(RUNTIME_CLASS(CButton)));
    EXPECT_TRUE(list.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_FALSE(edit.IsKindOf(RUNTIME_CLASS(CListBox)));
    CString text;
    label.GetWindowText(text);
    EXPECT_STREQ(text, "Name:");
}

TEST_F(CtrlStandardTest, ButtonCheckStateAndStyle) {
    CButton check;
    ASSERT_TRUE(check.Create("Check", WS_VISIBLE | BS_AUTO3STATE, Box(), &parent, 1));
    // A new check box is unchecked, so starting with the checked state and ending with the
    // unchecked one makes each pass a real change.
    for (int state : {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}) {
        check.SetCheck(state);
        EXPECT_EQ(check.GetCheck(), state);
        // Asks the control directly, so the setter and getter cannot agree with each other while
        // the window holds something else.
        EXPECT_EQ(::SendMessageA(check.m_hWnd, BM_GETCHECK, 0, 0), state);
        // The low two bits hold the check state; higher bits tell of things such as being pushed
        // or having the focus.
        EXPECT_EQ(check.GetState() & 3u, static_cast<UINT>(state));
    }
    // Pushed is a separate bit from checked and is set and cleared without touching the check
    // state.
    check.SetState(TRUE);
    EXPECT_TRUE(check.GetState() & BST_PUSHED);
    check.SetState(FALSE);
    EXPECT_FALSE(check.GetState() & BST_PUSHED);

    // The button type fills several low bits as one number, so it is masked and compared whole
    // instead of tested as a flag.
    EXPECT_EQ(check.GetButtonStyle() & BS_TYPEMASK, static_cast<UINT>(BS_AUTO3STATE));
    check.SetButtonStyle(BS_CHECKBOX);
    EXPECT_EQ(check.GetButtonStyle() & BS_TYPEMASK, static_cast<UINT>(BS_CHECKBOX));
    EXPECT_TRUE(check.GetStyle() & WS_VISIBLE) << "only the button style changed";
}

TEST_F(CtrlStandardTest, ButtonAndStaticImages) {
    // No pixels are given, so the contents are undefined. The test follows the handle alone.
    HBITMAP hBitmap = ::CreateBitmap(8, 8, 1, 32, nullptr);
    CButton button;
    ASSERT_TRUE(button.Create("", WS_VISIBLE | BS_PUSHBUTTON | BS_BITMAP, Box(), &parent, 1));
    // Null is the previous image: the button had none.
    EXPECT_EQ(button.SetBitmap(hBitmap), nullptr);
    EXPECT_EQ(button.GetBitmap(), hBitmap);
    EXPECT_EQ(reinterpret_cast<HBITMAP>(::SendMessageA(button.m_hWnd, BM_GETIMAGE, IMAGE_BITMAP, 0)), hBitmap);

    CStatic picture;
    ASSERT_TRUE(picture.Create("", WS_VISIBLE | SS_BITMAP, Box(), &parent, 2));
    picture.SetBitmap(hBitmap);
    EXPECT_EQ(picture.GetBitmap(), hBitmap);
    EXPECT_EQ(reinterpret_cast<HBITMAP>(::SendMessageA(picture.m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0)), hBitmap);
    // Both windows go before the bitmap is deleted, so neither control is left holding a dead
    // handle.
    picture.DestroyWindow();
    button.DestroyWindow();
    ::DeleteObject(hBitmap);
}

TEST_F(CtrlStandardTest, ListBoxItemsAndSearch) {
    CListBox list;
    // Without LBS_SORT, AddString appends, which makes the indexes below predictable.
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_HASSTRINGS, Box(), &parent, 1));
    EXPECT_EQ(list.AddString("pear"), 0);
    EXPECT_EQ(list.AddString("apple"), 1);
    EXPECT_EQ(list.InsertString(0, "fig"), 0);
    // Index -1 appends. The order is now fig, pear, apple, apricot.
    EXPECT_EQ(list.InsertString(-1, "apricot"), 3);
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(::SendMessageA(list.m_hWnd, LB_GETCOUNT, 0, 0), 4);

    CString text;
    list.GetText(1, text);
    EXPECT_STREQ(text, "pear");
    char buffer[16] = {};
    // The result is the number of characters without the terminator.
    EXPECT_EQ(list.GetText(3, buffer), 7);
    EXPECT_STREQ(buffer, "apricot");
    EXPECT_EQ(list.GetTextLen(2), 5);
    // The string still holds "pear" here, so an empty result shows that the failed call cleared
    // it.
    list.GetText(9, text);
    EXPECT_TRUE(text.IsEmpty()) << "a bad index gives no text";
    EXPECT_EQ(list.GetTextLen(9), LB_ERR);

    // Search: a prefix from after nStartAfter, wrapping; exact ignores case only.
    const struct {
        // The search begins at the item after this one, and -1 begins at the top. For "ap", 2
        // leads to "apricot" at 3, while 3 wraps round to "apple" at 2.
        int start;
        const char* find;
        int prefix;
        // The whole text must match here, so the prefix "ap" finds nothing, while "APPLE" finds
        // item 2.
        int exact;
    } rows[] = {{-1, "ap", 2, LB_ERR}, {2, "ap", 3, LB_ERR}, {3, "ap", 2, LB_ERR},
                {-1, "APPLE", 2, 2},   {-1, "kiwi", LB_ERR, LB_ERR}};
    for (const auto& row : rows) {
        EXPECT_EQ(list.FindString(row.start, row.find), row.prefix) << row.find << " after " << row.start;
        EXPECT_EQ(list.FindStringExact(row.start, row.find), row.exact) << row.find << " after " << row.start;
    }
    EXPECT_EQ(list.SelectString(-1, "pe"), 1);
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_EQ(list.SetCurSel(3), 3);
    EXPECT_EQ(list.GetCurSel(), 3);

    int value = 7;
    EXPECT_NE(list.SetItemData(0, 42), LB_ERR);
    EXPECT_EQ(list.GetItemData(0), 42u);
    EXPECT_NE(list.SetItemDataPtr(1, &value), LB_ERR);
    EXPECT_EQ(list.GetItemDataPtr(1), &value);
    EXPECT_EQ(list.SetItemData(9, 1), LB_ERR);

    EXPECT_EQ(list.DeleteString(0), 3) << "the count left";
    // Removing "fig" moves "pear" from index 1 to 0, and the pointer set on it goes along.
    EXPECT_EQ(list.GetItemDataPtr(0), &value) << "data moves with its item";
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(CtrlStandardTest, ListBoxMultipleSelection) {
    CListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_HASSTRINGS | LBS_MULTIPLESEL, Box(), &parent, 1));
    for (const char* s : {"a", "b", "c", "d", "e"}) list.AddString(s);
    // A multiple-selection list box is driven by SetSel rather than SetCurSel. Success is 0 here,
    // not the index.
    EXPECT_EQ(list.SetSel(1), 0);
    EXPECT_EQ(list.SetSel(3, TRUE), 0);
    EXPECT_GT(list.GetSel(1), 0);
    EXPECT_EQ(list.GetSel(2), 0);
    EXPECT_EQ(list.GetSelCount(), 2);
    int items[5] = {};
    // The result is the number of indexes written, which come in ascending order.
    ASSERT_EQ(list.GetSelItems(5, items), 2);
    EXPECT_EQ(items[0], 1);
    EXPECT_EQ(items[1], 3);
    // Items 1 and 3 are already selected, so adding 0 to 2 leaves 0, 1, 2 and 3, four in total.
    EXPECT_NE(list.SelItemRange(TRUE, 0, 2), LB_ERR);
    EXPECT_EQ(list.GetSelCount(), 4);
    EXPECT_NE(list.SelItemRange(FALSE, 1, 1), LB_ERR);
    EXPECT_EQ(list.GetSel(1), 0) << "a one-item range is deselected too";
    // Without item 1, items 0, 2 and 3 remain.
    EXPECT_EQ(list.GetSelCount(), 3);
    list.SetSel(-1, FALSE);
    EXPECT_EQ(list.GetSelCount(), 0) << "index -1 is every item";
}

TEST_F(CtrlStandardTest, ListBoxGeometry) {
    CListBox list;
    // LBS_NOINTEGRALHEIGHT stops the box from shrinking to whole rows, and LBS_USETABSTOPS is what
    // makes SetTabStops work.
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | LBS_USETABSTOPS, Box(10, 10, 150, 100), &parent, 1));
    for (int i = 0; i < 20; ++i) list.AddString(("item " + std::to_string(i)).c_str());
    const int height = list.GetItemHeight(0);
    ASSERT_GT(height, 0);
    CRect rc;
    ASSERT_NE(list.GetItemRect(2, &rc), LB_ERR);
    // This holds while item 0 is the top row, so it has to be checked before SetTopIndex scrolls
    // the list.
    EXPECT_EQ(rc.top, 2 * height);
    EXPECT_EQ(rc.Height(), height);

    // Starts as TRUE so that the FALSE checked below must have been written by the call.
    BOOL outside = TRUE;
    // One pixel below the top edge of item 2, counted in client coordinates.
    EXPECT_EQ(list.ItemFromPoint(CPoint(5, 2 * height + 1), outside), 2u);
    EXPECT_FALSE(outside);

    // The list can put item 5 on top as long as no more than 15 of its 20 rows fit in the window.
    EXPECT_NE(list.SetTopIndex(5), LB_ERR);
    EXPECT_EQ(list.GetTopIndex(), 5);
    list.SetHorizontalExtent(500);
    EXPECT_EQ(list.GetHorizontalExtent(), 500);
    // Comes after the position checks, which rely on the first height. Without the variable style
    // the index is 0 and the height applies to the whole list.
    EXPECT_NE(list.SetItemHeight(0, 30), LB_ERR);
    EXPECT_EQ(list.GetItemHeight(0), 30);
    int stops[2] = {20, 40};
    EXPECT_TRUE(list.SetTabStops(2, stops));
    // A single number sets one distance for evenly spaced stops, unlike the array above.
    EXPECT_TRUE(list.SetTabStops(16));
    // Reserves memory ahead of adding items and adds none itself, so the two numbers need not
    // match the contents.
    EXPECT_NE(list.InitStorage(100, 1000), LB_ERRSPACE);
}

TEST_F(CtrlStandardTest, ComboBoxListAndEditField) {
    CComboBox combo;
    // For a drop-down combo box the height of 200 includes the dropped list, not just the closed
    // field.
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWN | CBS_AUTOHSCROLL, Box(10, 10, 150, 200), &parent, 1));
    EXPECT_EQ(combo.AddString("red"), 0);
    EXPECT_EQ(combo.AddString("green"), 1);
    // There is no CBS_SORT, so the order becomes red, blue, green.
    EXPECT_EQ(combo.InsertString(1, "blue"), 1);
    EXPECT_EQ(combo.GetCount(), 3);
    CString text;
    combo.GetLBText(2, text);
    EXPECT_STREQ(text, "green");
    EXPECT_EQ(combo.GetLBTextLen(1), 4);
    // The string holds "green" before the call, so the bad index must have emptied it.
    combo.GetLBText(7, text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(combo.FindStringExact(-1, "BLUE"), 1);
    EXPECT_EQ(combo.FindString(-1, "gr"), 2);
    EXPECT_EQ(combo.SelectString(-1, "re"), 0);
    EXPECT_EQ(combo.GetCurSel(), 0);
    combo.GetWindowText(text);
    EXPECT_STREQ(text, "red") << "selecting puts the item in the edit field";
    EXPECT_EQ(combo.SetCurSel(2), 2);
    EXPECT_EQ(combo.GetCurSel(), 2);
    combo.SetItemData(2, 0x1234);
    EXPECT_EQ(combo.GetItemData(2), 0x1234u);

    EXPECT_TRUE(combo.SetEditSel(1, 3));
    // The packed result has the start in the low word and the end, one past the last selected
    // character, in the high word.
    const DWORD sel = combo.GetEditSel();
    EXPECT_EQ(LOWORD(sel), 1);
    EXPECT_EQ(HIWORD(sel), 3);
    EXPECT_TRUE(combo.LimitText(4));

    EXPECT_NE(combo.SetDroppedWidth(300), CB_ERR);
    EXPECT_EQ(combo.GetDroppedWidth(), 300);
    EXPECT_EQ(combo.SetExtendedUI(TRUE), CB_OKAY);
    EXPECT_TRUE(combo.GetExtendedUI());
    // Index 0 sets the height of the list items; -1 would mean the selection field.
    EXPECT_NE(combo.SetItemHeight(0, 25), CB_ERR);
    EXPECT_EQ(combo.GetItemHeight(0), 25);

    EXPECT_FALSE(combo.GetDroppedState());
    combo.ShowDropDown(TRUE);
    EXPECT_TRUE(combo.GetDroppedState());
    CRect dropped;
    combo.GetDroppedControlRect(&dropped);
    EXPECT_GT(dropped.Height(), 0);
    combo.ShowDropDown(FALSE);
    EXPECT_FALSE(combo.GetDroppedState());
    COMBOBOXINFO info{};
    // GetComboBoxInfo needs the structure's size filled in beforehand.
    info.cbSize = sizeof(info);
    EXPECT_TRUE(combo.GetComboBoxInfo(&info));
    EXPECT_NE(info.hwndItem, nullptr) << "a drop-down combo box has an edit field";
}

TEST_F(CtrlStandardTest, EditSelectionAndText) {
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_AUTOHSCROLL, Box(), &parent, 1));
    edit.SetWindowText("hello world");
    // Selects "world": the start counts from 0 and the end is exclusive, 6 + 5 = 11.
    edit.SetSel(6, 11);
    int start = -1;
    int end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 11);
    EXPECT_EQ(edit.GetSel(), static_cast<DWORD>(MAKELONG(6, 11)));
    // TRUE records the replacement for undo, which the next steps depend on.
    edit.ReplaceSel("there", TRUE);
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ(text, "hello there");
    EXPECT_TRUE(edit.CanUndo());
    EXPECT_TRUE(edit.Undo());
    edit.GetWindowText(text);
    EXPECT_STREQ(text, "hello world");
    edit.EmptyUndoBuffer();
    EXPECT_FALSE(edit.CanUndo());

    // SetSel's packed form: (0, -1) is everything, a start of -1 none.
    edit.SetSel(MAKELONG(0, 0xFFFF));
    // The selection reads back with its true end, 11, the length of the text, and not the -1 that
    // was passed.
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 11);

    edit.SetModify(TRUE);
    EXPECT_TRUE(edit.GetModify());
    edit.SetModify(FALSE);
    EXPECT_FALSE(edit.GetModify());
    edit.SetLimitText(5);
    EXPECT_EQ(edit.GetLimitText(), 5u);
    // SetLimitText and LimitText set the same limit, so the later call wins.
    edit.LimitText(8);
    EXPECT_EQ(edit.GetLimitText(), 8u);
    EXPECT_TRUE(edit.SetReadOnly());
    EXPECT_TRUE(edit.GetStyle() & ES_READONLY);
    EXPECT_TRUE(edit.SetReadOnly(FALSE));
    EXPECT_FALSE(edit.GetStyle() & ES_READONLY);
    edit.SetPasswordChar('*');
    EXPECT_EQ(edit.GetPasswordChar(), '*');
    // The left margin is packed in the low word and the right one in the high word.
    edit.SetMargins(3, 7);
    EXPECT_EQ(LOWORD(edit.GetMargins()), 3);
    EXPECT_EQ(HIWORD(edit.GetMargins()), 7);
}

TEST_F(CtrlStandardTest, EditLines) {
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL, Box(10, 10, 300, 200), &parent, 1));
    edit.SetWindowText("first\r\nsecond line\r\nthird");
    EXPECT_EQ(edit.GetLineCount(), 3);
    const struct {
        int line;
        // Index of the line's first character in the whole text. A line break counts as two: 5 + 2
        // = 7, then 7 + 11 + 2 = 20.
        int index;
        int length;
        const char* text;
    } rows[] = {{0, 0, 5, "first"}, {1, 7, 11, "second line"}, {2, 20, 5, "third"}};
    for (const auto& row : rows) {
        EXPECT_EQ(edit.LineIndex(row.line), row.index) << row.line;
        // LineLength takes a character index, not a line number; passing 2 would measure the first
        // line.
        EXPECT_EQ(edit.LineLength(row.index), row.length) << row.line;
        EXPECT_EQ(edit.LineFromChar(row.index + 1), row.line) << row.line;
        char buffer[32] = {};
        const int n = edit.GetLine(row.line, buffer, static_cast<int>(sizeof(buffer)));
        // GetLine does not terminate the text, so its result sets the length of the string.
        EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), row.text) << row.line;
    }
    char small[4] = {};
    EXPECT_EQ(edit.GetLine(1, small, 4), 4) << "cut to the buffer's size, no terminator";
    EXPECT_EQ(std::string(small, 4), "seco");
    // The control reads the buffer size from a word at the start of the buffer, which takes two
    // bytes; one byte cannot hold it.
    EXPECT_EQ(edit.GetLine(1, small, 1), 0) << "too small to hold the size word";
    EXPECT_EQ(edit.LineIndex(7), -1);

    const CPoint pos = edit.PosFromChar(8);
    // Character 8 is the "e" of "second". A step of one pixel right and down lands inside it, and
    // the answer packs the character index low and the line high.
    const int packed = edit.CharFromPos(pos + CPoint(1, 1));
    EXPECT_EQ(LOWORD(packed), 8);
    EXPECT_EQ(HIWORD(packed), 1);
    EXPECT_EQ(edit.GetFirstVisibleLine(), 0);
    CRect rc;
    edit.GetRect(&rc);
    EXPECT_GT(rc.Width(), 0);
}

TEST_F(CtrlStandardTest, ScrollBarRangeInfoAndLimit) {
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE | SBS_HORZ, Box(10, 10, 200, 16), &parent, 1));
    // The new minimum pulls the position up from 0 to 10, which is why the first SetScrollPos
    // reports 10.
    bar.SetScrollRange(10, 110);
    int nMin = 0;
    int nMax = 0;
    bar.GetScrollRange(&nMin, &nMax);
    EXPECT_EQ(nMin, 10);
    EXPECT_EQ(nMax, 110);
    EXPECT_EQ(bar.SetScrollPos(50), 10) << "the previous position";
    EXPECT_EQ(bar.GetScrollPos(), 50);
    EXPECT_EQ(::SendMessageA(bar.m_hWnd, SBM_GETPOS, 0, 0), 50);
    EXPECT_EQ(bar.GetScrollLimit(), 110) << "without a page, the maximum";

    SCROLLINFO si{};
    // The mask limits the change to the page, so range and position stay. The last reachable
    // position becomes 110 - 21 + 1 = 90.
    si.fMask = SIF_PAGE;
    si.nPage = 21;
    EXPECT_TRUE(bar.SetScrollInfo(&si));
    EXPECT_EQ(bar.GetScrollLimit(), 90) << "max - page + 1";
    SCROLLINFO got{};
    ASSERT_TRUE(bar.GetScrollInfo(&got));
    EXPECT_EQ(got.nPage, 21u);
    EXPECT_EQ(got.nMin, 10);
    // A null structure is refused with FALSE in both directions.
    EXPECT_FALSE(bar.SetScrollInfo(nullptr));
    EXPECT_FALSE(bar.GetScrollInfo(nullptr));
    EXPECT_TRUE(bar.EnableScrollBar(ESB_DISABLE_BOTH));
    bar.ShowScrollBar(FALSE);
    EXPECT_FALSE(bar.IsWindowVisible());
}

}  // namespace
