// The list view's items and columns by message: inserting (sorted styles),
// finding, the next item by state and direction, sorting by callback,
// changes and their notifications, callbacks through LVN_GETDISPINFO,
// virtual lists, column autosize, and hit testing in each view.
#include "ListViewTestSupport.h"

#include <algorithm>
#include <cstring>

namespace {

using listview_test::ListViewTest;
using comctl_test::Recorded;

// Drives a real list view through its messages and compares return values, the state read back
// afterwards, and the notifications its parent recorded. Expected numbers lean on what MakeList
// builds: the item at index i carries lParam 10 * i, and a report list made without a column
// argument has columns 100 and 60 wide. Recorded() outlives single steps, so tests clear it just
// before the step they measure. A handler put in its onNotify gives the parent's answer and stays
// in force until it is replaced.
class ListView : public ListViewTest {};

TEST_F(ListView, InsertKeepsSortedStylesInOrder) {
    struct Case {
        DWORD style;
        std::vector<std::string> inserted;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {0, {"pear", "Apple", "fig"}, {"pear", "Apple", "fig"}},
        {LVS_SORTASCENDING, {"pear", "Apple", "fig"}, {"Apple", "fig", "pear"}},
        {LVS_SORTDESCENDING, {"pear", "Apple", "fig"}, {"pear", "fig", "Apple"}},
        // Equal labels (case aside) stay in the order they came.
        {LVS_SORTASCENDING, {"b", "A", "a", "B"}, {"A", "a", "b", "B"}},
    };
    for (const Case& c : cases) {
        // The sort style has to be there at creation, because MakeList inserts the labels straight
        // away and the order is decided at each insertion. In the last case "a" arrives after "b"
        // and "A", equals "A" and lands behind it, giving A, a, b.
        HWND h = MakeList(LVS_REPORT | c.style, c.inserted);
        EXPECT_EQ(Labels(h), c.shown) << "style " << std::hex << c.style;
        DestroyWindow(h);
    }
}

// An index past the end is pulled back to the end, and the return value is the index really used.
// With a, b in the list, "first" goes to 0 and makes three items, so asking for 999 yields 3.
TEST_F(ListView, InsertPlacesByIndexAndTellsTheParent) {
    HWND h = MakeList(LVS_REPORT, {"a", "b"});
    EXPECT_EQ(Add(h, "first", 1, 0), 0);
    EXPECT_EQ(Add(h, "last", 2, 999), 3);  // past the end appends
    EXPECT_EQ(Labels(h), (std::vector<std::string>{"first", "a", "b", "last"}));
    // Only the two Add calls count here; the items MakeList inserted are not in the record. The
    // notification carries the final index 3, not the requested 999.
    ASSERT_EQ(Recorded().CountOf(LVN_INSERTITEM), 2u);
    EXPECT_EQ(Recorded().With(LVN_INSERTITEM)[1].As<NMLISTVIEW>().iItem, 3);
    LVITEMA bad{};
    bad.mask = LVIF_TEXT;
    // A negative index is refused outright, unlike one that is too large.
    bad.iItem = -1;
    EXPECT_EQ(ListView_InsertItem(h, &bad), -1);
    bad.iItem = 0;
    bad.iSubItem = 1;  // sub-items are set, not inserted
    EXPECT_EQ(ListView_InsertItem(h, &bad), -1);
}

TEST_F(ListView, SubItemsAndGetItemFollowTheMask) {
    HWND h = MakeList(LVS_REPORT, {"a", "b"});
    EXPECT_TRUE(ListView_SetItemText(h, 1, 1, "12 KB"));
    EXPECT_EQ(Text(h, 1, 1), "12 KB");
    EXPECT_EQ(Text(h, 0, 1), "");
    EXPECT_FALSE(ListView_SetItemText(h, 1, 5, "no such column"));
    LVITEMA item{};
    item.mask = LVIF_PARAM | LVIF_STATE | LVIF_TEXT;
    item.iItem = 1;
    // stateMask picks the state bits to be reported; the item is not selected, so the masked state
    // reads as zero.
    item.stateMask = LVIS_SELECTED;
    // Just enough for "b" and its terminator. The structure is both request and answer, so pszText
    // and cchTextMax must be set before the call.
    char buffer[2];
    item.pszText = buffer;
    item.cchTextMax = sizeof(buffer);
    ASSERT_TRUE(ListView_GetItem(h, &item));
    EXPECT_EQ(item.lParam, 10);
    EXPECT_EQ(item.state, 0u);
    EXPECT_STREQ(buffer, "b");
    // With two items, index 2 is the first one past the end.
    item.iItem = 2;
    EXPECT_FALSE(ListView_GetItem(h, &item));
    // Changing the label tells the parent with uChanged = LVIF_TEXT.
    LVITEMA set{};
    set.mask = LVIF_TEXT;
    set.iItem = 0;
    set.pszText = const_cast<char*>("z");
    Recorded().Clear();
    ASSERT_TRUE(ListView_SetItem(h, &set));
    // One label change gives exactly one pair, asked first and told afterwards.
    EXPECT_EQ(ListCodes(h), (std::vector<UINT>{LVN_ITEMCHANGING, LVN_ITEMCHANGED}));
    EXPECT_EQ(Recorded().With(LVN_ITEMCHANGED)[0].As<NMLISTVIEW>().uChanged, static_cast<UINT>(LVIF_TEXT));
    EXPECT_EQ(Text(h, 0), "z");
}

TEST_F(ListView, FindItemByTable) {
    HWND h = MakeList(LVS_REPORT, {"Alpha", "beta", "Alphabet", "gamma"});
    struct Case {
        UINT flags;
        const char* text;
        LPARAM param;
        int start;
        int found;
    };
    // The search begins at start + 1, so -1 includes item 0. "alph" from 0 skips "Alpha" itself,
    // passes "beta" and stops at "Alphabet", index 2. With wrapping, lParam 10 from 2 is looked
    // for at 3, then 0, then 1, where it is found; without wrapping, lParam 30 from 3 has nothing
    // left to search.
    const Case cases[] = {
        {LVFI_STRING, "alpha", 0, -1, 0},         // whole label, case aside
        {LVFI_STRING, "alpha", 0, 0, -1},         // the search starts after `start`
        {LVFI_STRING | LVFI_WRAP, "alpha", 0, 0, 0},
        {LVFI_PARTIAL, "alph", 0, 0, 2},
        {LVFI_PARTIAL | LVFI_STRING, "ALPH", 0, -1, 0},
        {LVFI_STRING, "alp", 0, -1, -1},
        {LVFI_PARAM, nullptr, 30, -1, 3},
        {LVFI_PARAM, nullptr, 30, 3, -1},
        {LVFI_PARAM | LVFI_WRAP, nullptr, 10, 2, 1},
        {LVFI_STRING, "delta", 0, -1, -1},
    };
    for (const Case& c : cases) {
        LVFINDINFOA f{};
        f.flags = c.flags;
        f.psz = c.text;
        f.lParam = c.param;
        // c is a reference into the array, so the pointer difference is the case's index; a copy
        // in the loop would break that.
        EXPECT_EQ(ListView_FindItem(h, c.start, &f), c.found) << "case " << (&c - cases);
    }
}

TEST_F(ListView, NextItemByStateAndDirection) {
    HWND h = MakeList(LVS_REPORT, {"0", "1", "2", "3", "4"});
    // Without LVS_SINGLESEL the selections add up, so items 1 and 3 both stay selected. Item 3
    // alone is also focused, and item 4 is only cut.
    ListView_SetItemState(h, 1, LVIS_SELECTED, LVIS_SELECTED);
    ListView_SetItemState(h, 3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemState(h, 4, LVIS_CUT, LVIS_CUT);
    struct Case {
        int start;
        UINT flags;
        int next;
    };
    // State flags combine as "all of these": selected and focused together match only 3, although
    // 1 is selected too. A direction can be narrowed by state as well: from 4 upwards the first
    // selected row is 3. The start item is not a candidate itself, which is why selected from 3
    // gives -1.
    const Case cases[] = {
        {-1, LVNI_ALL, 0},
        {0, LVNI_ALL, 1},
        {4, LVNI_ALL, -1},
        {-1, LVNI_SELECTED, 1},
        {1, LVNI_SELECTED, 3},
        {3, LVNI_SELECTED, -1},
        {-1, LVNI_FOCUSED, 3},
        {-1, LVNI_SELECTED | LVNI_FOCUSED, 3},
        {-1, LVNI_CUT, 4},
        {2, LVNI_BELOW, 3},
        {2, LVNI_ABOVE, 1},
        {0, LVNI_ABOVE, -1},
        {4, LVNI_ABOVE | LVNI_SELECTED, 3},
        {2, LVNI_TORIGHT, -1},  // report rows have nothing beside them
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListView_GetNextItem(h, c.start, c.flags), c.next) << c.start << " flags " << std::hex << c.flags;
    // Cut and focus do not count towards the selection.
    EXPECT_EQ(ListView_GetSelectedCount(h), 2u);
}

TEST_F(ListView, NextItemByDirectionInTheIconViews) {
    for (DWORD view : {static_cast<DWORD>(LVS_ICON), static_cast<DWORD>(LVS_SMALLICON)}) {
        // Aligning to the top makes the items fill rows and wrap, which the up and down directions
        // need.
        HWND h = MakeList(view | LVS_ALIGNTOP, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, {});
        // Items run left to right in rows; find how many a row holds.
        POINT p0{}, p1{};
        ListView_GetItemPosition(h, 0, &p0);
        // How many items fit depends on the window and the icon spacing, so it is measured. The
        // loop stops at the first item with another y: if items 0 to 3 share a row, it stops at 4,
        // which is both the row's length and the index of the item under 0.
        int perRow = 1;
        for (; perRow < 10; ++perRow) {
            ListView_GetItemPosition(h, perRow, &p1);
            if (p1.y != p0.y) break;
        }
        // Item 1 must share the first row for the sideways checks, and there must be a second row
        // for the vertical ones. A perRow of 10 would mean that nothing wrapped.
        ASSERT_GT(perRow, 1);
        ASSERT_LT(perRow, 10);
        EXPECT_EQ(ListView_GetNextItem(h, 0, LVNI_TORIGHT), 1);
        EXPECT_EQ(ListView_GetNextItem(h, 1, LVNI_TOLEFT), 0);
        EXPECT_EQ(ListView_GetNextItem(h, 0, LVNI_BELOW), perRow);
        EXPECT_EQ(ListView_GetNextItem(h, perRow, LVNI_ABOVE), 0);
        EXPECT_EQ(ListView_GetNextItem(h, 0, LVNI_ABOVE), -1);
        DestroyWindow(h);
    }
}

// Receives the two items' lParams and the value given to ListView_SortItems. Comparing instead of
// subtracting avoids squeezing an LPARAM difference into an int. EXPECT is used because ASSERT
// needs a function returning void.
int CALLBACK ByParamDescending(LPARAM a, LPARAM b, LPARAM sort) {
    EXPECT_EQ(sort, 1234);
    return a > b ? -1 : a < b ? 1 : 0;
}
// The list ByLabelOfIndex reads from. It must be set before the sort starts, since the callback is
// a plain function and gets only indexes.
HWND sortedList = nullptr;
// Used with ListView_SortItemsEx, which passes item indexes where ListView_SortItems passes
// lParams, so each label has to be fetched from the list during the sort.
int CALLBACK ByLabelOfIndex(LPARAM a, LPARAM b, LPARAM) {
    char x[32], y[32];
    ListView_GetItemText(sortedList, static_cast<int>(a), 0, x, sizeof(x));
    ListView_GetItemText(sortedList, static_cast<int>(b), 0, y, sizeof(y));
    return std::strcmp(x, y);
}

TEST_F(ListView, SortItemsByParamAndByIndex) {
    HWND h = MakeList(LVS_REPORT, {"c", "a", "d", "b"});
    ListView_SetItemState(h, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The lParams are c 0, a 10, d 20 and b 30, so descending order is b, d, a, c.
    ASSERT_TRUE(ListView_SortItems(h, ByParamDescending, 1234));
    EXPECT_EQ(Labels(h), (std::vector<std::string>{"b", "d", "a", "c"}));
    // The state travels with its item.
    EXPECT_EQ(Selected(h), (std::vector<int>{1}));
    EXPECT_EQ(ListView_GetNextItem(h, -1, LVNI_FOCUSED), 1);
    sortedList = h;
    ASSERT_TRUE(ListView_SortItemsEx(h, ByLabelOfIndex, 0));
    EXPECT_EQ(Labels(h), (std::vector<std::string>{"a", "b", "c", "d"}));
    // A sort without a comparison callback is refused.
    EXPECT_FALSE(ListView_SortItems(h, nullptr, 0));
}

// Not a valid ordering. The lParams are multiples of ten, so the remainder is 0 and the result is
// -2 whichever way round a pair is given: 10 and 20 make 130, 20 and 10 make 170, and both leave
// 0. Each item thus claims to come before the other.
int CALLBACK Contradicting(LPARAM a, LPARAM b, LPARAM) { return (a * 7 + b * 3) % 5 - 2; }

TEST_F(ListView, SortSurvivesAContradictingCallback) {
    std::vector<std::string> labels;
    for (int i = 0; i < 40; ++i) labels.push_back(std::to_string(i));
    HWND h = MakeList(LVS_REPORT, labels);
    ASSERT_TRUE(ListView_SortItems(h, Contradicting, 0));
    std::vector<std::string> after = Labels(h);
    // No particular order can be expected after such a callback, so both lists are sorted the same
    // way and compared as collections. A lost or doubled item would show as a difference.
    std::sort(after.begin(), after.end());
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(after, labels);  // every item is still there, once
}

TEST_F(ListView, StateChangesTellChangingThenChangedAndMayBeRefused) {
    HWND h = MakeList(LVS_REPORT | LVS_SINGLESEL, {"0", "1", "2"});
    ListView_SetItemState(h, 0, LVIS_SELECTED, LVIS_SELECTED);
    // Drops the notifications from selecting item 0, so that the next check sees only the move of
    // the selection.
    Recorded().Clear();
    // In a single-selection list selecting 2 first takes the selection from 0.
    ListView_SetItemState(h, 2, LVIS_SELECTED, LVIS_SELECTED);
    // The first pair belongs to item 0 losing the selection, the second to item 2 gaining it. Both
    // the old and the new item are reported, so a parent can follow the selection from these
    // alone.
    ASSERT_EQ(ListCodes(h), (std::vector<UINT>{LVN_ITEMCHANGING, LVN_ITEMCHANGED, LVN_ITEMCHANGING, LVN_ITEMCHANGED}));
    const auto off = Recorded().With(LVN_ITEMCHANGED)[0].As<NMLISTVIEW>();
    EXPECT_EQ(off.iItem, 0);
    EXPECT_EQ(off.uOldState, static_cast<UINT>(LVIS_SELECTED));
    EXPECT_EQ(off.uNewState, 0u);
    EXPECT_EQ(off.uChanged, static_cast<UINT>(LVIF_STATE));
    // The second LVN_ITEMCHANGED is the gain; its lParam 20 identifies item 2 by the parent's own
    // value.
    const auto on = Recorded().With(LVN_ITEMCHANGED)[1].As<NMLISTVIEW>();
    EXPECT_EQ(on.iItem, 2);
    EXPECT_EQ(on.lParam, 20);
    EXPECT_EQ(Selected(h), (std::vector<int>{2}));
    // Refused by the parent: nothing changes and no LVN_ITEMCHANGED comes.
    Recorded().Clear();
    // A nonzero answer to LVN_ITEMCHANGING vetoes the change. The handler refuses every such
    // change, so it has to go before the focus steps below.
    Recorded().onNotify = [](NMHDR* hdr) -> LRESULT { return hdr->code == LVN_ITEMCHANGING ? TRUE : 0; };
    ListView_SetItemState(h, 1, LVIS_CUT, LVIS_CUT);
    EXPECT_EQ(ListView_GetItemState(h, 1, LVIS_CUT), 0u);
    EXPECT_EQ(Recorded().CountOf(LVN_ITEMCHANGED), 0u);
    Recorded().onNotify = nullptr;
    // One focused item at a time; -1 changes every item.
    ListView_SetItemState(h, 0, LVIS_FOCUSED, LVIS_FOCUSED);
    // Giving the focus to 1 takes it from 0 without a separate call.
    ListView_SetItemState(h, 1, LVIS_FOCUSED, LVIS_FOCUSED);
    EXPECT_EQ(ListView_GetItemState(h, 0, LVIS_FOCUSED), 0u);
    // State 0 under the mask LVIS_SELECTED clears that bit and leaves the others alone.
    ListView_SetItemState(h, -1, 0, LVIS_SELECTED);
    EXPECT_TRUE(Selected(h).empty());
    ListView_SetItemState(h, -1, LVIS_FOCUSED, LVIS_FOCUSED);  // not given to every item
    // Item 1 still has the focus from the single-item call above.
    EXPECT_EQ(ListView_GetNextItem(h, -1, LVNI_FOCUSED), 1);
    ListView_SetItemState(h, -1, 0, LVIS_FOCUSED);  // but taken from all
    EXPECT_EQ(ListView_GetNextItem(h, -1, LVNI_FOCUSED), -1);
}

TEST_F(ListView, DeleteTellsEachItemUnlessTheParentDeclines) {
    HWND h = MakeList(LVS_REPORT, {"a", "b", "c"});
    ASSERT_TRUE(ListView_DeleteItem(h, 1));
    ASSERT_EQ(Recorded().CountOf(LVN_DELETEITEM), 1u);
    // lParam 10 shows that it was "b" that went, though the item no longer exists for the parent
    // to ask about.
    EXPECT_EQ(Recorded().With(LVN_DELETEITEM)[0].As<NMLISTVIEW>().lParam, 10);
    EXPECT_FALSE(ListView_DeleteItem(h, 5));
    Recorded().Clear();
    ASSERT_TRUE(ListView_DeleteAllItems(h));
    // LVN_DELETEALLITEMS comes first because its answer decides whether the single notices follow.
    // Two follow, for "a" and "c", since "b" is already gone.
    EXPECT_EQ(ListCodes(h), (std::vector<UINT>{LVN_DELETEALLITEMS, LVN_DELETEITEM, LVN_DELETEITEM}));
    EXPECT_EQ(ListView_GetItemCount(h), 0);
    HWND quiet = MakeList(LVS_REPORT, {"a", "b", "c"});
    // TRUE here declines only the notice for each item, not the deletion.
    Recorded().onNotify = [](NMHDR* hdr) -> LRESULT { return hdr->code == LVN_DELETEALLITEMS ? TRUE : 0; };
    ListView_DeleteAllItems(quiet);
    EXPECT_EQ(ListCodes(quiet), (std::vector<UINT>{LVN_DELETEALLITEMS}));
}

TEST_F(ListView, CallbacksAskTheParentThroughGetDispInfo) {
    HWND h = MakeList(LVS_REPORT, {});
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    // The callback markers are stored in place of a text and an image, so the list has to ask its
    // parent whenever either is needed.
    item.pszText = LPSTR_TEXTCALLBACKA;
    item.iImage = I_IMAGECALLBACK;
    item.lParam = 7;
    ASSERT_EQ(ListView_InsertItem(h, &item), 0);
    LVITEMA sub{};
    sub.iSubItem = 1;
    sub.pszText = LPSTR_TEXTCALLBACKA;
    // The message takes the item index in wParam and uses only the sub-item and text of the
    // structure, so no mask is set.
    SendMessageA(h, LVM_SETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&sub));
    Recorded().Clear();
    // Plays the parent's part. The mask says which fields are wanted, and the text buffer is used
    // only when LVIF_TEXT is among them. The text is written into the list's own buffer, within
    // cchTextMax.
    Recorded().onNotify = [](NMHDR* hdr) -> LRESULT {
        if (hdr->code != LVN_GETDISPINFOA) return 0;
        auto* di = reinterpret_cast<NMLVDISPINFOA*>(hdr);
        if (di->item.mask & LVIF_TEXT)
            std::snprintf(di->item.pszText, static_cast<size_t>(di->item.cchTextMax), "item %d.%d", di->item.iItem,
                          di->item.iSubItem);
        if (di->item.mask & LVIF_IMAGE) di->item.iImage = 5;
        return 0;
    };
    EXPECT_EQ(Text(h, 0), "item 0.0");
    EXPECT_EQ(Text(h, 0, 1), "item 0.1");
    const auto asks = Recorded().With(LVN_GETDISPINFOA);
    // One question per read: the item's text and the sub-item's text are asked for separately.
    ASSERT_EQ(asks.size(), 2u);
    const auto first = asks[0].As<NMLVDISPINFOA>();
    EXPECT_EQ(first.item.mask, static_cast<UINT>(LVIF_TEXT));
    // The lParam is filled in although the mask asks only for text, so the parent can find its own
    // record for the item.
    EXPECT_EQ(first.item.lParam, 7);
    LVITEMA got{};
    // Asking only for the image must bring the parent's 5, not the stored marker I_IMAGECALLBACK.
    got.mask = LVIF_IMAGE;
    ListView_GetItem(h, &got);
    EXPECT_EQ(got.iImage, 5);
    // Painting asks as well.
    Recorded().Clear();
    comctl_test::Picture picture(h);
    // At least the texts of the item and of its sub-item; painting may ask for more, so this is a
    // lower bound.
    EXPECT_GE(Recorded().CountOf(LVN_GETDISPINFOA), 2u);
}

TEST_F(ListView, OwnerDataListsKeepCountSelectionAndFocus) {
    HWND h = MakeList(LVS_REPORT | LVS_OWNERDATA, {});
    // Only the number is given. The list holds no items for these 1000 rows, which is why the
    // insertion below is refused.
    ASSERT_TRUE(ListView_SetItemCount(h, 1000));
    EXPECT_EQ(ListView_GetItemCount(h), 1000);
    // Items cannot be inserted; their text comes from the parent.
    EXPECT_EQ(Add(h, "x", 0), -1);
    // Supplies what a virtual list cannot know itself: the texts, and the result of a search.
    Recorded().onNotify = [](NMHDR* hdr) -> LRESULT {
        if (hdr->code == LVN_GETDISPINFOA) {
            auto* di = reinterpret_cast<NMLVDISPINFOA*>(hdr);
            if (di->item.mask & LVIF_TEXT)
                std::snprintf(di->item.pszText, static_cast<size_t>(di->item.cchTextMax), "row %d", di->item.iItem);
        }
        if (hdr->code == LVN_ODFINDITEMA) {
            auto* f = reinterpret_cast<NMLVFINDITEMA*>(hdr);
            // The answer is the index found, or -1. The 0 returned for other notifications would
            // here mean that item 0 matched.
            return std::strcmp(f->lvfi.psz, "row 500") == 0 ? 500 : -1;
        }
        return 0;
    };
    EXPECT_EQ(Text(h, 999), "row 999");
    // Selection and focus are kept by the list itself, even though the items' data is the
    // parent's.
    ListView_SetItemState(h, 500, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(ListView_GetItemState(h, 500, LVIS_SELECTED | LVIS_FOCUSED), static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(ListView_GetSelectedCount(h), 1u);
    LVFINDINFOA f{};
    f.flags = LVFI_STRING;
    f.psz = "row 500";
    // The list has no labels to compare, so the search goes to the parent, once, as the count
    // below shows.
    EXPECT_EQ(ListView_FindItem(h, -1, &f), 500);
    ASSERT_EQ(Recorded().CountOf(LVN_ODFINDITEMA), 1u);
    // Painting hints which rows it is about to ask for.
    Recorded().Clear();
    comctl_test::Picture picture(h);
    ASSERT_GE(Recorded().CountOf(LVN_ODCACHEHINT), 1u);
    const auto hint = Recorded().With(LVN_ODCACHEHINT)[0].As<NMLVCACHEHINT>();
    EXPECT_EQ(hint.iFrom, 0);
    EXPECT_GT(hint.iTo, 0);
    // The hint covers about what is visible, far fewer than the 1000 rows, so a parent can load
    // just that part.
    EXPECT_LT(hint.iTo, 50);
    // Clearing every item's selection is one notification, for item -1.
    Recorded().Clear();
    ListView_SetItemState(h, -1, 0, LVIS_SELECTED);
    ASSERT_EQ(Recorded().CountOf(LVN_ITEMCHANGED), 1u);
    EXPECT_EQ(Recorded().With(LVN_ITEMCHANGED)[0].As<NMLISTVIEW>().iItem, -1);
    EXPECT_EQ(ListView_GetSelectedCount(h), 0u);
    // Shrinking the count drops the rows beyond it.
    ListView_SetItemCount(h, 10);
    EXPECT_EQ(ListView_GetItemCount(h), 10);
    // Row 500 held the focus; with ten rows left it must not be reported any more.
    EXPECT_EQ(ListView_GetItemState(h, 500, LVIS_FOCUSED), 0u);
}

TEST_F(ListView, ColumnsMirrorTheHeaderAndAutosize) {
    // Both columns start narrower than their texts, so a width that fits can only come from
    // autosizing.
    HWND h = MakeList(LVS_REPORT, {"a", "a much longer label"}, {{"N", 20}, {"Size header text", 30}});
    HWND header = ListView_GetHeader(h);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(Header_GetItemCount(header), 2);
    ListView_SetItemText(h, 0, 1, "1");
    const int labelWidth = ListView_GetStringWidth(h, "a much longer label");
    const int headerWidth = ListView_GetStringWidth(h, "Size header text");
    ASSERT_TRUE(ListView_SetColumnWidth(h, 0, LVSCW_AUTOSIZE));
    EXPECT_GE(ListView_GetColumnWidth(h, 0), labelWidth);
    // Up to 30 pixels are allowed for padding around the label; the exact amount is left open.
    EXPECT_LT(ListView_GetColumnWidth(h, 0), labelWidth + 30);
    // Sub-item text "1" is narrow: AUTOSIZE makes the column narrow, the
    // header's text does not count.
    ASSERT_TRUE(ListView_SetColumnWidth(h, 1, LVSCW_AUTOSIZE));
    EXPECT_LT(ListView_GetColumnWidth(h, 1), headerWidth);
    // USEHEADER counts the header's text; the last column also fills the rest.
    ASSERT_TRUE(ListView_SetColumnWidth(h, 1, LVSCW_AUTOSIZE_USEHEADER));
    RECT client{};
    GetClientRect(h, &client);
    EXPECT_GE(ListView_GetColumnWidth(h, 1), headerWidth);
    // The last column takes whatever column 0 leaves of the client width, so column 0 has to be
    // sized first.
    EXPECT_EQ(ListView_GetColumnWidth(h, 0) + ListView_GetColumnWidth(h, 1), client.right);
    HDITEMA hi{};
    hi.mask = HDI_WIDTH;
    Header_GetItem(header, 1, &hi);
    // The header control and the list must agree on the width, whichever of them is asked.
    EXPECT_EQ(hi.cxy, ListView_GetColumnWidth(h, 1));
    // Column order goes through the header.
    int order[] = {1, 0};
    ASSERT_TRUE(ListView_SetColumnOrderArray(h, 2, order));
    int back[2] = {};
    ASSERT_TRUE(ListView_GetColumnOrderArray(h, 2, back));
    EXPECT_EQ(back[0], 1);
    RECT sub{};
    ASSERT_TRUE(ListView_GetSubItemRect(h, 0, 1, LVIR_BOUNDS, &sub));
    EXPECT_EQ(sub.left, 0);
    // Column text and format read back; the first column stays left-aligned.
    LVCOLUMNA set{};
    set.mask = LVCF_FMT;
    set.fmt = LVCFMT_RIGHT;
    ListView_SetColumn(h, 0, &set);
    ListView_SetColumn(h, 1, &set);
    LVCOLUMNA got{};
    got.mask = LVCF_FMT;
    ListView_GetColumn(h, 0, &got);
    // Right alignment was asked of both columns but is kept only by column 1.
    EXPECT_EQ(got.fmt, LVCFMT_LEFT);
    ListView_GetColumn(h, 1, &got);
    EXPECT_EQ(got.fmt, LVCFMT_RIGHT);
    EXPECT_TRUE(ListView_DeleteColumn(h, 1));
    EXPECT_EQ(Header_GetItemCount(header), 1);
    EXPECT_FALSE(ListView_DeleteColumn(h, 3));
}

TEST_F(ListView, HitTestInEachView) {
    const DWORD views[] = {LVS_REPORT, LVS_LIST, LVS_ICON, LVS_SMALLICON};
    for (DWORD view : views) {
        // A fresh list for each view; four short items leave the lower right corner of the client
        // area empty, which the miss below relies on.
        HWND h = MakeList(view, {"zero", "one", "two", "three"});
        for (int i = 0; i < 4; ++i) {
            LVHITTESTINFO info{};
            info.pt = LabelCentre(h, i);
            EXPECT_EQ(ListView_HitTest(h, &info), i) << "view " << view;
            EXPECT_EQ(info.iItem, i);
            // LVHT_ONITEM joins the icon, label and state icon bits, so a nonzero overlap means
            // that some part of the item was hit. Comparing for equality would fail.
            EXPECT_TRUE(info.flags & LVHT_ONITEM) << "view " << view << " flags " << info.flags;
        }
        RECT client{};
        GetClientRect(h, &client);
        LVHITTESTINFO empty{};
        empty.pt = POINT{client.right - 3, client.bottom - 3};
        EXPECT_EQ(ListView_HitTest(h, &empty), -1) << "view " << view;
        EXPECT_EQ(empty.flags, static_cast<UINT>(LVHT_NOWHERE));
        LVHITTESTINFO below{};
        // Outside the client area a hit test still answers, with the side on which the point lies.
        below.pt = POINT{5, client.bottom + 5};
        EXPECT_EQ(ListView_HitTest(h, &below), -1);
        EXPECT_TRUE(below.flags & LVHT_BELOW);
        DestroyWindow(h);
    }
}

TEST_F(ListView, SubItemHitTestAndFullRowSelectInReportView) {
    HWND h = MakeList(LVS_REPORT, {"zero", "one"});
    RECT sub{};
    ASSERT_TRUE(ListView_GetSubItemRect(h, 1, 1, LVIR_BOUNDS, &sub));
    // The second column starts after the first one's 100 pixels and ends at 100 + 60.
    EXPECT_EQ(sub.left, 100);
    EXPECT_EQ(sub.right, 160);
    LVHITTESTINFO info{};
    // x 130 lies well inside the second column, and y is halfway down row 1.
    info.pt = POINT{130, (sub.top + sub.bottom) / 2};
    // The return value is the item and iSubItem the column; both happen to be 1 here.
    EXPECT_EQ(ListView_SubItemHitTest(h, &info), 1);
    EXPECT_EQ(info.iSubItem, 1);
    // A point in a sub-item is on the item only with full-row selection.
    LVHITTESTINFO plain{};
    plain.pt = info.pt;
    EXPECT_EQ(ListView_HitTest(h, &plain), -1);
    ListView_SetExtendedListViewStyle(h, LVS_EX_FULLROWSELECT);
    // Same point, same structure: only the extended style has changed, so it alone turns the miss
    // into a hit.
    EXPECT_EQ(ListView_HitTest(h, &plain), 1);
    // Item rectangles sit in rows under the header.
    RECT r0{}, r1{};
    ListView_GetItemRect(h, 0, &r0, LVIR_BOUNDS);
    ListView_GetItemRect(h, 1, &r1, LVIR_BOUNDS);
    RECT header{};
    GetWindowRect(ListView_GetHeader(h), &header);
    // GetWindowRect gives screen coordinates, so only the header's height is used, not its
    // position.
    EXPECT_EQ(r0.top, header.bottom - header.top);
    EXPECT_EQ(r1.top, r0.bottom);
    EXPECT_EQ(r0.right - r0.left, 160);
}

TEST_F(ListView, ScrollingAndPagesInReportView) {
    std::vector<std::string> labels;
    for (int i = 0; i < 50; ++i) labels.push_back("item " + std::to_string(i));
    HWND h = MakeList(LVS_REPORT, labels);
    const int page = ListView_GetCountPerPage(h);
    // The steps below need a list that really scrolls, with a page that is neither tiny nor holds
    // everything.
    ASSERT_GT(page, 3);
    ASSERT_LT(page, 50);
    EXPECT_EQ(ListView_GetTopIndex(h), 0);
    ASSERT_TRUE(ListView_EnsureVisible(h, 40, FALSE));
    // Scrolling down stops as soon as 40 is the last full row. With a page of 8 the rows 33 to 40
    // are shown, and 40 - 8 + 1 is 33.
    EXPECT_EQ(ListView_GetTopIndex(h), 40 - page + 1);
    ListView_EnsureVisible(h, 2, FALSE);
    // Going up, the wanted row becomes the top one.
    EXPECT_EQ(ListView_GetTopIndex(h), 2);
    RECT row{};
    ListView_GetItemRect(h, 0, &row, LVIR_BOUNDS);
    // The distance is in pixels, so three row heights move the top from 2 to 5.
    ListView_Scroll(h, 0, 3 * (row.bottom - row.top));
    EXPECT_EQ(ListView_GetTopIndex(h), 5);
    SendMessageA(h, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(ListView_GetTopIndex(h), 6);
    SendMessageA(h, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(ListView_GetTopIndex(h), 50 - page);
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(h, SB_VERT, &si);
    // nMax is the last row's index, 49, not the count. The furthest position is therefore nMax -
    // nPage + 1, which is the 50 - page checked below.
    EXPECT_EQ(si.nMax, 49);
    EXPECT_EQ(si.nPage, static_cast<UINT>(page));
    EXPECT_EQ(si.nPos, 50 - page);
}

TEST_F(ListView, IconViewPositionsArrangeAndViewRect) {
    HWND h = MakeList(LVS_ICON, {"a", "b", "c"}, {});
    POINT p1{};
    ASSERT_TRUE(ListView_GetItemPosition(h, 1, &p1));
    EXPECT_GT(p1.x, 0);
    EXPECT_EQ(p1.y, 0);
    ASSERT_TRUE(ListView_SetItemPosition(h, 1, 150, 120));
    ASSERT_TRUE(ListView_GetItemPosition(h, 1, &p1));
    EXPECT_EQ(p1.x, 150);
    EXPECT_EQ(p1.y, 120);
    RECT view{};
    ASSERT_TRUE(ListView_GetViewRect(h, &view));
    // The view rectangle must grow to take in the item that was moved down to y 120.
    EXPECT_GT(view.bottom, 120);
    ASSERT_TRUE(ListView_Arrange(h, LVA_DEFAULT));
    ASSERT_TRUE(ListView_GetItemPosition(h, 1, &p1));
    // Arranging puts the moved item back into the first row.
    EXPECT_EQ(p1.y, 0);
    const DWORD old = ListView_SetIconSpacing(h, 100, 90);
    EXPECT_NE(old, 0u);
    ListView_GetItemPosition(h, 2, &p1);
    // Cells are now 100 wide, so item 2 starts at 2 * 100. The items are placed anew without
    // another call to arrange.
    EXPECT_EQ(p1.x, 200);
    // Height -1 leaves that side to the list. Five items in two columns need three rows.
    const DWORD approx = ListView_ApproximateViewRect(h, 250, -1, 5);
    EXPECT_EQ(LOWORD(approx), 200);  // two cells of 100 fit in 250
    EXPECT_EQ(HIWORD(approx), 270);  // three rows of 90
    // The report view has no view rectangle to tell.
    HWND report = MakeList(LVS_REPORT, {"a"});
    EXPECT_FALSE(ListView_GetViewRect(report, &view));
}

TEST_F(ListView, ColoursAndImageListsReadBack) {
    // With LVS_SHAREIMAGELISTS the caller keeps ownership, so the image list is taken out and
    // destroyed by the test itself.
    HWND h = MakeList(LVS_REPORT | LVS_SHAREIMAGELISTS, {"a"});
    EXPECT_EQ(ListView_GetBkColor(h), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(ListView_GetTextColor(h), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_TRUE(ListView_SetBkColor(h, RGB(1, 2, 3)));
    EXPECT_TRUE(ListView_SetTextColor(h, RGB(4, 5, 6)));
    EXPECT_TRUE(ListView_SetTextBkColor(h, CLR_NONE));
    EXPECT_EQ(ListView_GetBkColor(h), RGB(1, 2, 3));
    EXPECT_EQ(ListView_GetTextColor(h), RGB(4, 5, 6));
    EXPECT_EQ(ListView_GetTextBkColor(h), static_cast<COLORREF>(CLR_NONE));
    HIMAGELIST small = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    // Setting an image list returns the one it replaces: none at first, then small when it is
    // taken out again.
    EXPECT_EQ(ListView_SetImageList(h, small, LVSIL_SMALL), nullptr);
    EXPECT_EQ(ListView_GetImageList(h, LVSIL_SMALL), small);
    EXPECT_EQ(ListView_SetImageList(h, nullptr, LVSIL_SMALL), small);
    ImageList_Destroy(small);
    EXPECT_EQ(ListView_SetExtendedListViewStyle(h, LVS_EX_GRIDLINES), 0u);
    // The mask limits the change to the check box bit, so the grid lines stay. The return value is
    // the style before the call.
    EXPECT_EQ(ListView_SetExtendedListViewStyleEx(h, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES),
              static_cast<DWORD>(LVS_EX_GRIDLINES));
    EXPECT_EQ(ListView_GetExtendedListViewStyle(h), static_cast<DWORD>(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES));
    // Check boxes give each item the unchecked state image, and a state list.
    EXPECT_NE(ListView_GetImageList(h, LVSIL_STATE), nullptr);
    EXPECT_EQ(ListView_GetCheckState(h, 0), FALSE);
    // The check state is kept as a state image index, 1 for unchecked and 2 for checked, and the
    // macro reads it less one.
    ListView_SetCheckState(h, 0, TRUE);
    EXPECT_EQ(ListView_GetCheckState(h, 0), TRUE);
    // Label editing is not offered.
    EXPECT_EQ(SendMessageA(h, LVM_EDITLABELA, 0, 0), 0);
}

TEST_F(ListView, RowsStartUnderTheHeaderInAParentNotYetShown) {
    // The parent is created without WS_VISIBLE, so nothing inside it counts as visible, though the
    // list has the style itself. The rows must make room for the header all the same.
    HWND hidden = CreateWindowExA(0, "CommonControlTestParent", "hidden", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hidden, nullptr);
    HWND h = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 200, 150, hidden, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    LVCOLUMNA col{};
    col.mask = LVCF_WIDTH;
    col.cx = 100;
    ListView_InsertColumn(h, 0, &col);
    Add(h, "a", 0);
    RECT header{}, row{};
    GetWindowRect(ListView_GetHeader(h), &header);
    // Without a header of some height, the comparison below would pass even if the rows started at
    // 0.
    ASSERT_GT(header.bottom - header.top, 0);
    ListView_GetItemRect(h, 0, &row, LVIR_BOUNDS);
    EXPECT_EQ(row.top, header.bottom - header.top);
    // Without a column header the rows start at the top.
    SetWindowLongA(h, GWL_STYLE, GetWindowLongA(h, GWL_STYLE) | LVS_NOCOLUMNHEADER);
    ListView_GetItemRect(h, 0, &row, LVIR_BOUNDS);
    EXPECT_EQ(row.top, 0);
    EXPECT_FALSE(IsWindowVisible(ListView_GetHeader(h)));
    // Destroying the parent destroys the list with it.
    DestroyWindow(hidden);
}

TEST_F(ListView, BadArgumentsAreRefusedWithoutHarm) {
    // Every message of the range with no structure and indexes out of range.
    for (DWORD style : {static_cast<DWORD>(LVS_REPORT), static_cast<DWORD>(LVS_REPORT | LVS_OWNERDATA),
                        static_cast<DWORD>(LVS_ICON), static_cast<DWORD>(LVS_LIST)}) {
        HWND h = MakeList(style, {"a", "b", "c"});
        // Insertion is refused in a virtual list, so its three rows come from the count, and the
        // check after the loop suits every style.
        if (style & LVS_OWNERDATA) ListView_SetItemCount(h, 3);
        // lParam is 0 throughout, so messages that expect a structure get a null pointer together
        // with an index that names no item.
        for (UINT msg = LVM_FIRST; msg < LVM_FIRST + 0x100; ++msg) {
            if (msg == LVM_SETITEMCOUNT || msg == LVM_DELETEALLITEMS || msg == LVM_DELETEITEM ||
                msg == LVM_SETEXTENDEDLISTVIEWSTYLE || msg == LVM_SETCALLBACKMASK)
                continue;  // these change the list by design
            for (WPARAM w : {static_cast<WPARAM>(999), static_cast<WPARAM>(-1)}) SendMessageA(h, msg, w, 0);
        }
        // None of the messages may have added or removed an item.
        EXPECT_EQ(ListView_GetItemCount(h), 3) << "style " << std::hex << style;
        EXPECT_FALSE(ListView_GetItem(h, nullptr));
        EXPECT_EQ(ListView_InsertItem(h, nullptr), -1);
        EXPECT_EQ(ListView_InsertColumn(h, 0, nullptr), -1);
        DestroyWindow(h);
    }
    HWND header = Make(WC_HEADERA, HDS_BUTTONS);
    // The header is empty, so even index 0 is out of range for it.
    for (UINT msg = HDM_FIRST; msg < HDM_FIRST + 0x30; ++msg)
        for (WPARAM w : {static_cast<WPARAM>(0), static_cast<WPARAM>(999), static_cast<WPARAM>(-1)})
            SendMessageA(header, msg, w, 0);
    EXPECT_EQ(Header_GetItemCount(header), 0);
}

TEST_F(ListView, HorizontalScrollMovesTheHeaderWithTheRows) {
    HWND h = MakeList(LVS_REPORT, {"a", "b"}, {{"One", 200}, {"Two", 200}});
    RECT before{};
    ListView_GetSubItemRect(h, 0, 1, LVIR_BOUNDS, &before);
    ASSERT_TRUE(ListView_Scroll(h, 50, 0));
    RECT after{};
    ListView_GetSubItemRect(h, 0, 1, LVIR_BOUNDS, &after);
    EXPECT_EQ(after.left, before.left - 50);
    HWND header = ListView_GetHeader(h);
    RECT hr{};
    GetWindowRect(header, &hr);
    POINT origin{hr.left, hr.top};
    // The header's screen position is turned into the list's client coordinates: scrolled right by
    // 50, it starts 50 pixels left of the edge, in step with the cells.
    ScreenToClient(h, &origin);
    EXPECT_EQ(origin.x, -50);
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(h, SB_HORZ, &si);
    EXPECT_EQ(si.nPos, 50);
    // The range ends at the last pixel of the columns: 200 + 200 - 1. Another column of 100 makes
    // it 499.
    EXPECT_EQ(si.nMax, 399);
    // A new column widens what there is to scroll.
    LVCOLUMNA col{};
    col.mask = LVCF_WIDTH;
    col.cx = 100;
    ListView_InsertColumn(h, 2, &col);
    GetScrollInfo(h, SB_HORZ, &si);
    EXPECT_EQ(si.nMax, 499);
    EXPECT_EQ(Header_GetItemCount(header), 3);
}

}  // namespace
