// CListCtrl: columns, items and sub-items, states, selection positions,
// sorting, hit tests and the header it hands out.
#include "CtrlTestSupport.h"

#include <vector>

namespace {

using CtrlListCtrlTest = CtrlTest;

// Orders by item data, larger first: the control passes the two items' data, not their indexes. A
// positive result puts the first argument after the second, so 10 against 40 gives 1 and 40 comes
// first. The third argument is the value given to SortItems.
int CALLBACK ByParamDescending(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort) {
    EXPECT_EQ(lParamSort, 77);
    return lParam1 < lParam2 ? 1 : lParam1 > lParam2 ? -1 : 0;
}

// Gives its tests a fresh report list of four rows and two columns. TearDown destroys the parent
// window, and the list's window with it, before the list object itself is destroyed.
class CtrlListCtrlReport : public CtrlTest {
protected:
    CListCtrl list;
    void SetUp() override {
        CtrlTest::SetUp();
        ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, Box(0, 0, 380, 250), &parent, 20));
        ASSERT_EQ(list.InsertColumn(0, "Name", LVCFMT_LEFT, 120), 0);
        // The last argument ties the column to sub-item 1. Right alignment is tried here because a
        // list view keeps its first column left-aligned.
        ASSERT_EQ(list.InsertColumn(1, "City", LVCFMT_RIGHT, 90, 1), 1);
        const char* names[] = {"Ann", "Bob", "Cid", "Dee"};
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(list.InsertItem(i, names[i]), i);
            // The data run 10, 20, 30, 40, so a call that mixed up an item's index and its data
            // would give a wrong number.
            list.SetItemData(i, static_cast<DWORD_PTR>(10 * (i + 1)));
        }
    }
};

TEST_F(CtrlListCtrlReport, ColumnsAndHeader) {
    LVCOLUMN col{};
    char text[32] = {};
    // The mask names the fields GetColumn fills in. For the text the caller also supplies the
    // buffer and its size.
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    col.pszText = text;
    col.cchTextMax = sizeof(text);
    ASSERT_TRUE(list.GetColumn(1, &col));
    EXPECT_STREQ(text, "City");
    EXPECT_EQ(col.cx, 90);
    // The format field can carry other bits, so the alignment is masked out before comparing.
    EXPECT_EQ(col.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_RIGHT);
    EXPECT_TRUE(list.SetColumnWidth(0, 150));
    EXPECT_EQ(list.GetColumnWidth(0), 150);

    CHeaderCtrl* header = list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->m_hWnd, reinterpret_cast<HWND>(list.SendMessage(LVM_GETHEADER)));
    EXPECT_EQ(header->GetItemCount(), 2);
    // No count is passed with the array, so it must have room for both columns.
    int order[2] = {};
    ASSERT_TRUE(list.GetColumnOrderArray(order));
    EXPECT_EQ(order[0], 0);
    EXPECT_EQ(order[1], 1);
    EXPECT_TRUE(list.DeleteColumn(1));
    // The pointer fetched earlier still reaches the live header after the column has gone.
    EXPECT_EQ(header->GetItemCount(), 1);
}

TEST_F(CtrlListCtrlReport, ItemsSubItemsAndData) {
    EXPECT_EQ(list.GetItemCount(), 4);
    EXPECT_TRUE(list.SetItemText(1, 1, "Oslo"));
    EXPECT_STREQ(list.GetItemText(1, 0), "Bob");
    EXPECT_STREQ(list.GetItemText(1, 1), "Oslo");
    EXPECT_STREQ(list.GetItemText(2, 1), "");
    char small[3] = {};
    // Three characters of room leave two for text and one for the terminator, so "Oslo" becomes
    // "Os" and the result is 2.
    EXPECT_EQ(list.GetItemText(1, 1, small, 3), 2) << "cut to the buffer";
    EXPECT_STREQ(small, "Os");
    EXPECT_EQ(list.GetItemData(2), 30u);
    EXPECT_EQ(list.GetItemData(9), 0u) << "no such item";

    // The mask picks text and data, so the zeros for image, state and state mask change nothing.
    EXPECT_TRUE(list.SetItem(3, 0, LVIF_TEXT | LVIF_PARAM, "Dora", 0, 0, 0, 99));
    EXPECT_STREQ(list.GetItemText(3, 0), "Dora");
    EXPECT_EQ(list.GetItemData(3), 99u);

    LVFINDINFO find{};
    find.flags = LVFI_STRING;
    find.psz = "Cid";
    EXPECT_EQ(list.FindItem(&find), 2);
    // With this flag the item data is compared and the string still in psz is ignored. 20 belongs
    // to "Bob", at index 1.
    find.flags = LVFI_PARAM;
    find.lParam = 20;
    EXPECT_EQ(list.FindItem(&find), 1);

    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_STREQ(list.GetItemText(0, 0), "Bob");
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(CtrlListCtrlReport, SelectionStatesAndPositions) {
    EXPECT_EQ(list.GetFirstSelectedItemPosition(), nullptr);
    EXPECT_TRUE(list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
    // The second argument is the mask of bits to change. Item 1 stays selected because the call
    // touches item 3 alone.
    EXPECT_TRUE(list.SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED | LVIS_FOCUSED), static_cast<UINT>(LVIS_SELECTED));
    EXPECT_EQ(list.GetItemState(3, LVIS_FOCUSED), static_cast<UINT>(LVIS_FOCUSED));
    EXPECT_EQ(list.GetSelectedCount(), 2u);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 3);

    std::vector<int> selected;
    // The loop has no step of its own: GetNextSelectedItem returns the item at pos and moves pos
    // on, to null after the last one.
    for (POSITION pos = list.GetFirstSelectedItemPosition(); pos != nullptr;)
        selected.push_back(list.GetNextSelectedItem(pos));
    EXPECT_EQ(selected, (std::vector<int>{1, 3}));

    // A state of 0 under the selected mask clears that bit.
    EXPECT_TRUE(list.SetItemState(1, 0, LVIS_SELECTED));
    EXPECT_EQ(list.GetSelectedCount(), 1u);
}

TEST_F(CtrlListCtrlReport, SortingByItemData) {
    ASSERT_TRUE(list.SortItems(ByParamDescending, 77));
    const char* expected[] = {"Dee", "Cid", "Bob", "Ann"};
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(list.GetItemText(i, 0), expected[i]) << i;
    EXPECT_EQ(list.GetItemData(0), 40u) << "data moves with its item";
}

TEST_F(CtrlListCtrlReport, HitTestsAndRectangles) {
    CRect rc;
    ASSERT_TRUE(list.GetItemRect(2, &rc, LVIR_BOUNDS));
    EXPECT_GT(rc.Height(), 0);
    UINT flags = 0;
    // The bounds span both columns, 120 + 90 = 210 wide, so the centre lies inside the 120-wide
    // first column, on the item itself.
    EXPECT_EQ(list.HitTest(rc.CenterPoint(), &flags), 2);
    EXPECT_TRUE(flags & LVHT_ONITEM);
    // One row follows item 2, so a point 200 below it is past the last row.
    EXPECT_EQ(list.HitTest(CPoint(rc.left + 5, rc.bottom + 200)), -1);

    CRect sub;
    ASSERT_TRUE(list.GetSubItemRect(2, 1, LVIR_BOUNDS, sub));
    EXPECT_EQ(sub.Width(), 90);
    LVHITTESTINFO info{};
    info.pt = sub.CenterPoint();
    // The item is the return value, while the sub-item comes back in the structure.
    EXPECT_EQ(list.SubItemHitTest(&info), 2);
    EXPECT_EQ(info.iSubItem, 1);
    EXPECT_TRUE(list.EnsureVisible(3, FALSE));
    EXPECT_GT(list.GetCountPerPage(), 0);
}

TEST_F(CtrlListCtrlReport, ExtendedStyleAndColours) {
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    EXPECT_EQ(list.GetExtendedStyle() & (LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES),
              static_cast<DWORD>(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES));
    EXPECT_TRUE(list.SetBkColor(RGB(1, 2, 3)));
    EXPECT_EQ(list.GetBkColor(), RGB(1, 2, 3));
    EXPECT_TRUE(list.SetTextColor(RGB(4, 5, 6)));
    EXPECT_EQ(list.GetTextColor(), RGB(4, 5, 6));
}

TEST_F(CtrlListCtrlTest, ImageListsGoToTheControl) {
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_ICON, Box(), &parent, 21));
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32, 2, 2));
    // The result is the list that was set before, null the first time.
    EXPECT_EQ(list.SetImageList(&images, LVSIL_SMALL), nullptr);
    ASSERT_NE(list.GetImageList(LVSIL_SMALL), nullptr);
    // Handles are compared because the returned CImageList pointer need not be the address of the
    // local object.
    EXPECT_EQ(list.GetImageList(LVSIL_SMALL)->GetSafeHandle(), images.GetSafeHandle());
    EXPECT_EQ(list.GetImageList(LVSIL_NORMAL), nullptr);
    // Index 1 is merely stored with the item; no image has been added to the list.
    EXPECT_EQ(list.InsertItem(0, "file", 1), 0);
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = 0;
    ASSERT_TRUE(list.GetItem(&item));
    EXPECT_EQ(item.iImage, 1);
    // A list view without LVS_SHAREIMAGELISTS destroys its image lists along with itself. Taking
    // this one back leaves its destruction to the local object, which goes out of scope before the
    // list.
    list.SetImageList(nullptr, LVSIL_SMALL);
}

}  // namespace
