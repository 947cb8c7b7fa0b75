// Owner-drawn controls: the parent's WM_MEASUREITEM, WM_DRAWITEM,
// WM_COMPAREITEM and WM_DELETEITEM reach the control class's virtual
// MeasureItem, DrawItem, CompareItem and DeleteItem.
#include "CtrlTestSupport.h"

#include <string>
#include <vector>

namespace {

using CtrlOwnerDrawTest = CtrlTest;

// Records what the reflected owner-draw messages bring, so that a test can act on the control and
// then read the vectors. The checks inside the overrides run during those messages, before the
// call that caused them returns.
class CColorList : public CListBox {
public:
    std::vector<UINT> measured;
    std::vector<UINT> drawn;
    std::vector<ULONG_PTR> deleted;
    int compares = 0;
    // Gives items 0, 1 and 2 the heights 12, 16 and 20, so a height stored for the wrong item
    // would show.
    UINT heightFor(UINT item) const { return 12 + 4 * item; }

    void MeasureItem(LPMEASUREITEMSTRUCT lpmis) override {
        EXPECT_EQ(lpmis->CtlType, static_cast<UINT>(ODT_LISTBOX));
        measured.push_back(lpmis->itemID);
        // The structure is also the way back: the list box takes the height from it after the
        // call.
        lpmis->itemHeight = heightFor(lpmis->itemID);
    }
    void DrawItem(LPDRAWITEMSTRUCT lpdis) override {
        EXPECT_EQ(lpdis->hwndItem, m_hWnd);
        EXPECT_NE(lpdis->hDC, nullptr);
        drawn.push_back(lpdis->itemID);
    }
    int CompareItem(LPCOMPAREITEMSTRUCT lpcis) override {
        ++compares;
        // Sorts ascending by item data, with 0 for equal values.
        return lpcis->itemData1 < lpcis->itemData2 ? -1 : lpcis->itemData1 > lpcis->itemData2 ? 1 : 0;
    }
    void DeleteItem(LPDELETEITEMSTRUCT lpdis) override { deleted.push_back(lpdis->itemData); }
};

TEST_F(CtrlOwnerDrawTest, ListBoxMeasuresAndDrawsThroughItsClass) {
    CColorList list;
    // The variable style has the list box ask for a height per item as it is added; the fixed
    // style would use one height throughout.
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                            Box(10, 10, 150, 200), &parent, 7));
    list.AddString("red");
    list.AddString("green");
    list.AddString("blue");
    const std::vector<UINT> measured{0, 1, 2};
    EXPECT_EQ(list.measured, measured) << "each new item was measured by the class";
    EXPECT_EQ(list.GetItemHeight(2), static_cast<int>(list.heightFor(2)));
    // Invalidate just marks the area; UpdateWindow sends the paint message at once, so the drawn
    // items are recorded before the next check.
    list.Invalidate();
    list.UpdateWindow();
    EXPECT_FALSE(list.drawn.empty()) << "painting asked the class to draw";
    // How often and in what order items are painted is left open. What matters is that the index
    // is one of the three.
    for (UINT item : list.drawn) EXPECT_LT(item, 3u);
}

TEST_F(CtrlOwnerDrawTest, SortedListBoxWithoutStringsComparesAndDeletesThroughItsClass) {
    CColorList list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_SORT, Box(), &parent, 8));
    // Without LBS_HASSTRINGS the "string" is the item's data.
    for (LPARAM value : {30, 10, 20}) list.SendMessage(LB_ADDSTRING, 0, value);
    // The values went in as 30, 10, 20, and the control has no strings to sort by, so it must ask
    // CompareItem for the order.
    EXPECT_GT(list.compares, 0);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetItemData(0), 10u);
    EXPECT_EQ(list.GetItemData(1), 20u);
    EXPECT_EQ(list.GetItemData(2), 30u);
    list.DeleteString(1);
    // Sorted, index 1 holds 20, and the deletion reports that value rather than the index.
    ASSERT_EQ(list.deleted.size(), 1u);
    EXPECT_EQ(list.deleted[0], 20u);
}

TEST_F(CtrlOwnerDrawTest, BaseListBoxLeavesTheItemAsTheParentAsked) {
    // A plain CListBox object takes the reflected messages and does nothing
    // with them: the item keeps the height the list box proposed.
    CListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, Box(), &parent, 9));
    EXPECT_EQ(list.AddString("x"), 0);
    EXPECT_GT(list.GetItemHeight(0), 0);
}

// Counts paints and keeps the last item state. DrawItem expects control ID 11, so a button of this
// class must be created with that ID.
class CSwatchButton : public CButton {
public:
    int draws = 0;
    UINT lastState = 0;
    void DrawItem(LPDRAWITEMSTRUCT lpdis) override {
        EXPECT_EQ(lpdis->CtlType, static_cast<UINT>(ODT_BUTTON));
        EXPECT_EQ(lpdis->CtlID, 11u);
        ++draws;
        lastState = lpdis->itemState;
    }
};

TEST_F(CtrlOwnerDrawTest, OwnerDrawButtonDrawsThroughItsClass) {
    CSwatchButton button;
    ASSERT_TRUE(button.Create("", WS_VISIBLE | BS_OWNERDRAW, Box(), &parent, 11));
    button.Invalidate();
    button.UpdateWindow();
    EXPECT_GE(button.draws, 1);
    // The number of first paints may vary, so the pushed state is tested against this count and
    // not a fixed one.
    const int before = button.draws;
    button.SetState(TRUE);
    button.UpdateWindow();
    EXPECT_GT(button.draws, before);
    EXPECT_TRUE(button.lastState & ODS_SELECTED) << "a pushed button draws as selected";
}

// Records measured items and gives them the height 21. DrawItem is empty because the test does not
// look at painting.
class CSwatchCombo : public CComboBox {
public:
    std::vector<UINT> measured;
    void MeasureItem(LPMEASUREITEMSTRUCT lpmis) override {
        measured.push_back(lpmis->itemID);
        lpmis->itemHeight = 21;
    }
    void DrawItem(LPDRAWITEMSTRUCT) override {}
};

TEST_F(CtrlOwnerDrawTest, OwnerDrawComboBoxMeasuresThroughItsClass) {
    CSwatchCombo combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS,
                             Box(10, 10, 150, 200), &parent, 12));
    combo.AddString("one");
    // The combo box may also measure its selection field, so the test does not fix which indexes
    // were asked for.
    ASSERT_FALSE(combo.measured.empty());
    EXPECT_EQ(combo.GetItemHeight(0), 21);
}

}  // namespace
