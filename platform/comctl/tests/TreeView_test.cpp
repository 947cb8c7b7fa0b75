// The tree view's items and their notifications: insertion order and
// sorting, TVM_GETNEXTITEM, item reading and writing, callbacks, deletion,
// expansion with its refusals, selection by message, mouse and keys, and
// hit testing.
#include "TreeViewTestSupport.h"

using namespace comctl_test;
using platform::testing::Click;
using platform::testing::DoubleClick;
using platform::testing::PressKey;
using platform::testing::TypeText;

namespace {

TEST_F(TreeViewTest, InsertPlacesItemsFirstLastSortedOrAfterASibling) {
    MakeTree();
    // The list grows as delta; bravo delta; bravo Charlie delta; alpha bravo Charlie delta. A
    // comparison that minded case would put Charlie before bravo, since capitals have the lower
    // codes. Then echo goes last, bravo2 directly after bravo, and zulu last.
    HTREEITEM d = Insert(TVI_ROOT, "delta");
    HTREEITEM b = Insert(TVI_ROOT, "bravo", TVI_FIRST);
    Insert(TVI_ROOT, "Charlie", TVI_SORT);  // sorted without regard to case
    Insert(TVI_ROOT, "alpha", TVI_SORT);
    Insert(TVI_ROOT, "echo", TVI_LAST);
    Insert(TVI_ROOT, "bravo2", b);
    Insert(nullptr, "zulu");  // a null parent is the root
    EXPECT_EQ(Children(TVI_ROOT), "alpha bravo bravo2 Charlie delta echo zulu");
    EXPECT_EQ(TreeView_GetCount(tree_), 7u);
    // After an item of another parent: refused.
    HTREEITEM child = Insert(d, "d1");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(Insert(TVI_ROOT, "bad", child), nullptr);
    EXPECT_EQ(Insert(reinterpret_cast<HTREEITEM>(0x1234), "bad"), nullptr) << "a parent that is no item";
}

// A negative result puts the first item earlier, so the larger lParam comes first: 3, 2, 1. The
// third argument is the lParam of the TVSORTCB, handed through unchanged.
int CALLBACK ByLParamDescending(LPARAM a, LPARAM b, LPARAM sort) {
    EXPECT_EQ(sort, 99);
    return a > b ? -1 : a < b ? 1 : 0;
}

TEST_F(TreeViewTest, SortChildrenByTextOrByCallback) {
    MakeTree();
    HTREEITEM p = Insert(TVI_ROOT, "parent");
    // The lParam values are chosen so that each order differs: inserted it is pear Apple fig, by
    // text Apple fig pear, and by falling lParam Apple pear fig.
    Insert(p, "pear", TVI_LAST, 2);
    HTREEITEM apple = Insert(p, "Apple", TVI_LAST, 3);
    Insert(p, "fig", TVI_LAST, 1);
    Insert(apple, "z", TVI_LAST);
    Insert(apple, "a", TVI_LAST);
    // The last argument is the recursion flag, which decides whether the children of Apple are
    // sorted too.
    EXPECT_TRUE(TreeView_SortChildren(tree_, p, FALSE));
    EXPECT_EQ(Children(p), "Apple fig pear");
    EXPECT_EQ(Children(apple), "z a") << "without recursion the grandchildren stay";
    EXPECT_TRUE(TreeView_SortChildren(tree_, p, TRUE));
    EXPECT_EQ(Children(apple), "a z");

    TVSORTCB sort{p, ByLParamDescending, 99};
    EXPECT_TRUE(TreeView_SortChildrenCB(tree_, &sort, FALSE));
    EXPECT_EQ(Children(p), "Apple pear fig");
}

// The tree: A (A1, A2 (A2a)), B, C with A expanded and A2 collapsed.
class TreeShape : public TreeViewTest {
protected:
    void SetUp() override {
        TreeViewTest::SetUp();
        MakeTree();
        a = Insert(TVI_ROOT, "A");
        a1 = Insert(a, "A1");
        a2 = Insert(a, "A2");
        a2a = Insert(a2, "A2a");
        b = Insert(TVI_ROOT, "B");
        c = Insert(TVI_ROOT, "C");
        // A has now been expanded once and A2 never, so A2 is the item whose first expansion still
        // notifies the parent.
        TreeView_Expand(tree_, a, TVE_EXPAND);
        // Building the tree has already sent notifications, such as those for expanding A. They
        // are dropped here so that each test counts only what it causes itself.
        Recorded().Clear();
    }
    HTREEITEM a{}, a1{}, a2{}, a2a{}, b{}, c{};
};

TEST_F(TreeShape, GetNextItemFollowsEveryCode) {
    // The selection and the drop target are put on different items so that TVGN_CARET and
    // TVGN_DROPHILITE cannot be mistaken for each other.
    TreeView_SelectItem(tree_, a2);
    TreeView_SelectDropTarget(tree_, b);
    struct Case {
        UINT code;
        HTREEITEM from;
        HTREEITEM expected;
    };
    // The visible order is A, A1, A2, B, C. The NEXT and PREVIOUS codes stay among siblings, while
    // the VISIBLE ones cross levels, as from A2 to B. A2a is hidden itself, so it has no next
    // visible item. TVGN_CHILD from null gives the first top-level item.
    const Case cases[] = {
        {TVGN_ROOT, nullptr, a},
        {TVGN_NEXT, a, b},
        {TVGN_NEXT, c, nullptr},
        {TVGN_PREVIOUS, b, a},
        {TVGN_PREVIOUS, a, nullptr},
        {TVGN_PARENT, a1, a},
        {TVGN_PARENT, a, nullptr},
        {TVGN_CHILD, a, a1},
        {TVGN_CHILD, nullptr, a},
        {TVGN_CHILD, b, nullptr},
        {TVGN_FIRSTVISIBLE, nullptr, a},
        {TVGN_NEXTVISIBLE, a, a1},
        {TVGN_NEXTVISIBLE, a2, b},  // A2 is collapsed: A2a is not visible
        {TVGN_NEXTVISIBLE, a2a, nullptr},
        {TVGN_PREVIOUSVISIBLE, b, a2},
        {TVGN_PREVIOUSVISIBLE, a, nullptr},
        {TVGN_LASTVISIBLE, nullptr, c},
        {TVGN_CARET, nullptr, a2},
        {TVGN_DROPHILITE, nullptr, b},
    };
    for (const Case& k : cases)
        EXPECT_EQ(TreeView_GetNextItem(tree_, k.from, k.code), k.expected)
            << "code " << k.code << " from " << (k.from ? Text(k.from) : "null");
    // A handle that the tree never gave out is answered with null.
    EXPECT_EQ(TreeView_GetNextItem(tree_, reinterpret_cast<HTREEITEM>(0x42), TVGN_NEXT), nullptr);
}

TEST_F(TreeShape, GetItemAndSetItemFollowTheMask) {
    TVITEMA set{};
    set.mask = TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_TEXT;
    set.hItem = b;
    set.state = TVIS_BOLD | INDEXTOOVERLAYMASK(1);
    // Only the state bits named in stateMask are written, so the overlay's bits must be listed as
    // well as TVIS_BOLD for the overlay index to be stored.
    set.stateMask = TVIS_BOLD | TVIS_OVERLAYMASK;
    set.lParam = 4242;
    set.iImage = 3;
    set.iSelectedImage = 4;
    set.pszText = const_cast<char*>("Bravo");
    ASSERT_TRUE(TreeView_SetItem(tree_, &set));

    // Four bytes hold three characters and the closing null, so "Bravo" comes back as "Bra".
    char text[4] = {};
    TVITEMA get{};
    get.mask = TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_TEXT | TVIF_CHILDREN;
    get.hItem = b;
    // Every state bit is asked for here; the comparison below picks out the two that were set.
    get.stateMask = 0xFFFF;
    get.pszText = text;
    get.cchTextMax = sizeof(text);
    ASSERT_TRUE(TreeView_GetItem(tree_, &get));
    EXPECT_STREQ(text, "Bra") << "the text is cut to cchTextMax";
    EXPECT_EQ(get.state & (TVIS_BOLD | TVIS_OVERLAYMASK), static_cast<UINT>(TVIS_BOLD | INDEXTOOVERLAYMASK(1)));
    EXPECT_EQ(get.lParam, 4242);
    EXPECT_EQ(get.iImage, 3);
    EXPECT_EQ(get.iSelectedImage, 4);
    // Nothing has set cChildren for B, so the control works it out from the children that really
    // exist.
    EXPECT_EQ(get.cChildren, 0);
    EXPECT_EQ(TreeView_GetItemState(tree_, a, TVIS_EXPANDED | TVIS_EXPANDEDONCE),
              static_cast<UINT>(TVIS_EXPANDED | TVIS_EXPANDEDONCE));

    get.mask = TVIF_CHILDREN;
    get.hItem = a;
    ASSERT_TRUE(TreeView_GetItem(tree_, &get));
    // A has two children, yet the answer is 1: cChildren is a flag and not a count.
    EXPECT_EQ(get.cChildren, 1);
    get.hItem = reinterpret_cast<HTREEITEM>(0x99);
    EXPECT_FALSE(TreeView_GetItem(tree_, &get));
}

TEST_F(TreeShape, CallbacksAreAnsweredThroughGetDispInfo) {
    TVINSERTSTRUCTA is{};
    is.hParent = TVI_ROOT;
    is.hInsertAfter = TVI_LAST;
    is.item.mask = TVIF_TEXT | TVIF_CHILDREN | TVIF_IMAGE | TVIF_PARAM;
    // With these three callback values the item stores no text, child flag or image of its own.
    // The control has to ask the parent with TVN_GETDISPINFO whenever it needs one. The lParam is
    // stored and comes along with each request.
    is.item.pszText = LPSTR_TEXTCALLBACKA;
    is.item.cChildren = I_CHILDRENCALLBACK;
    is.item.iImage = I_IMAGECALLBACK;
    is.item.lParam = 5;
    HTREEITEM d = TreeView_InsertItem(tree_, &is);
    int asked = 0;
    // The handler fills in just the fields that the request's mask names. The text goes into the
    // control's buffer, cut to its cchTextMax.
    Recorded().onNotify = [&](NMHDR* hdr) -> LRESULT {
        if (hdr->code != TVN_GETDISPINFOA) return 0;
        auto* di = reinterpret_cast<NMTVDISPINFOA*>(hdr);
        EXPECT_EQ(di->item.hItem, d);
        EXPECT_EQ(di->item.lParam, 5);
        ++asked;
        if (di->item.mask & TVIF_TEXT) lstrcpynA(di->item.pszText, "Delta", di->item.cchTextMax);
        if (di->item.mask & TVIF_CHILDREN) di->item.cChildren = 1;
        if (di->item.mask & TVIF_IMAGE) {
            di->item.iImage = 6;
            // TVIF_DI_SETITEM tells the control to store the answer, which ends the asking for the
            // image. The text and the child flag stay callbacks.
            di->item.mask |= TVIF_DI_SETITEM;
        }
        return 0;
    };
    EXPECT_EQ(Text(d), "Delta");
    TVITEMA get{};
    get.mask = TVIF_CHILDREN | TVIF_IMAGE;
    get.hItem = d;
    ASSERT_TRUE(TreeView_GetItem(tree_, &get));
    EXPECT_EQ(get.cChildren, 1);
    EXPECT_EQ(get.iImage, 6);
    // Reading the text and the first TreeView_GetItem have already raised the counter, so the next
    // call is measured against its present value.
    const int before = asked;
    ASSERT_TRUE(TreeView_GetItem(tree_, &get));
    EXPECT_EQ(asked, before + 1) << "the image was kept (TVIF_DI_SETITEM); only the children are asked again";
    // A callback item that says it has children can be expanded: its
    // children come with TVN_ITEMEXPANDING.
    EXPECT_TRUE(TreeView_Expand(tree_, d, TVE_EXPAND));
    EXPECT_EQ(Recorded().CountOf(TVN_ITEMEXPANDINGA), 1u);
}

TEST_F(TreeShape, DeleteTellsTheParentAboutEveryItemChildrenFirst) {
    // Deleting A2 takes A2a with it, which leaves 6 - 2 = 4 items.
    EXPECT_TRUE(TreeView_DeleteItem(tree_, a2));
    const auto deleted = Recorded().With(TVN_DELETEITEMA);
    ASSERT_EQ(deleted.size(), 2u);
    EXPECT_EQ(deleted[0].As<NMTREEVIEWA>().itemOld.hItem, a2a);
    EXPECT_EQ(deleted[1].As<NMTREEVIEWA>().itemOld.hItem, a2);
    EXPECT_EQ(TreeView_GetCount(tree_), 4u);
    EXPECT_FALSE(TreeView_DeleteItem(tree_, a2)) << "the handle is gone";

    // Without this the two notifications from above would be added to the four expected for A, A1,
    // B and C.
    Recorded().Clear();
    EXPECT_TRUE(TreeView_DeleteAllItems(tree_));
    EXPECT_EQ(Recorded().CountOf(TVN_DELETEITEMA), 4u);
    EXPECT_EQ(TreeView_GetCount(tree_), 0u);
    EXPECT_EQ(TreeView_GetRoot(tree_), nullptr);
}

TEST_F(TreeShape, DeletingTheSelectionSelectsANeighbour) {
    TreeView_SelectItem(tree_, b);
    // Selecting B has sent a TVN_SELCHANGED of its own, which must not be counted.
    Recorded().Clear();
    TreeView_DeleteItem(tree_, b);
    // B has a sibling on either side, and the selection goes to the next one, C, and not back to
    // A.
    EXPECT_EQ(TreeView_GetSelection(tree_), c);
    EXPECT_EQ(Recorded().CountOf(TVN_SELCHANGEDA), 1u);
}

TEST_F(TreeShape, DestroyingTheControlDeletesEveryItem) {
    // DestroyWindow returns after the window has handled its destruction, so the notifications are
    // already recorded. The six are A, A1, A2, A2a, B and C, the hidden A2a included.
    DestroyWindow(tree_);
    EXPECT_EQ(Recorded().CountOf(TVN_DELETEITEMA), 6u);
}

// TVM_EXPAND: what it returns and what it tells the parent.
TEST_F(TreeShape, ExpandNotifiesUntilExpandedOnceAndHonoursRefusals) {
    bool refuse = false;
    // The comparison turns into 1 or 0, and a result other than zero to TVN_ITEMEXPANDING refuses
    // the change. The lambda reads refuse by reference, so the loop can switch it for each case.
    Recorded().onNotify = [&](NMHDR* hdr) -> LRESULT { return hdr->code == TVN_ITEMEXPANDINGA && refuse; };
    struct Case {
        const char* what;
        HTREEITEM* item;
        UINT code;
        bool refuse;
        BOOL result;
        std::vector<UINT> codes;
        bool expandedAfter;
    };
    // The order of the cases matters, as each starts from the state the one before left. The
    // refusal leaves A2 never expanded, so the second case asks again. Once that has succeeded,
    // expanding, collapsing and toggling by message are silent. Expanding an expanded item returns
    // TRUE, but collapsing a collapsed one returns FALSE. The last case deletes A2a, which is its
    // one notification.
    const std::vector<Case> cases = {
        {"refused first expand", &a2, TVE_EXPAND, true, FALSE, {TVN_ITEMEXPANDINGA}, false},
        {"first expand", &a2, TVE_EXPAND, false, TRUE, {TVN_ITEMEXPANDINGA, TVN_ITEMEXPANDEDA}, true},
        {"expanding an expanded item", &a2, TVE_EXPAND, false, TRUE, {}, true},
        {"collapse after expanded once", &a2, TVE_COLLAPSE, false, TRUE, {}, false},
        {"collapsing a collapsed item", &a2, TVE_COLLAPSE, false, FALSE, {}, false},
        {"toggle", &a2, TVE_TOGGLE, false, TRUE, {}, true},
        {"no children", &b, TVE_EXPAND, false, FALSE, {}, false},
        {"collapse and reset", &a2, TVE_COLLAPSE | TVE_COLLAPSERESET, false, TRUE, {TVN_DELETEITEMA}, false},
    };
    for (const Case& k : cases) {
        Recorded().Clear();
        // This must be set before the call, since the parent is asked while TreeView_Expand is
        // still running.
        refuse = k.refuse;
        EXPECT_EQ(TreeView_Expand(tree_, *k.item, k.code), k.result) << k.what;
        // TreeCodes leaves out focus, custom draw and display requests, which may come at other
        // moments and would upset an exact comparison.
        EXPECT_EQ(TreeCodes(), k.codes) << k.what;
        EXPECT_EQ((TreeView_GetItemState(tree_, *k.item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0, k.expandedAfter) << k.what;
    }
    EXPECT_EQ(TreeView_GetChild(tree_, a2), nullptr) << "TVE_COLLAPSERESET removed the children";
    // The reset also forgets that A2 was ever expanded, so it counts as new again.
    EXPECT_EQ(TreeView_GetItemState(tree_, a2, TVIS_EXPANDEDONCE), 0u);
}

TEST_F(TreeShape, ExpandNotificationsCarryTheItemAndAction) {
    TreeView_Expand(tree_, a2, TVE_EXPAND);
    const auto expanding = Recorded().With(TVN_ITEMEXPANDINGA);
    ASSERT_EQ(expanding.size(), 1u);
    const NMTREEVIEWA nm = expanding[0].As<NMTREEVIEWA>();
    EXPECT_EQ(nm.action, static_cast<UINT>(TVE_EXPAND));
    EXPECT_EQ(nm.itemNew.hItem, a2);
    // The state in itemNew is that of the moment: without TVIS_EXPANDED in the question and with
    // it in the report that follows.
    EXPECT_EQ(nm.itemNew.state & TVIS_EXPANDED, 0u) << "still collapsed while it is asked";
    const NMTREEVIEWA done = Recorded().With(TVN_ITEMEXPANDEDA)[0].As<NMTREEVIEWA>();
    EXPECT_NE(done.itemNew.state & TVIS_EXPANDED, 0u);
}

TEST_F(TreeShape, CollapsingMovesAHiddenSelectionToTheCollapsedItem) {
    // A1 is about to disappear with its parent's branch, and the selection may not stay on an item
    // that a collapse hides.
    TreeView_SelectItem(tree_, a1);
    TreeView_Expand(tree_, a, TVE_COLLAPSE);
    EXPECT_EQ(TreeView_GetSelection(tree_), a);
}

TEST_F(TreeShape, SelectItemNotifiesAndMayBeRefused) {
    bool refuse = false;
    Recorded().onNotify = [&](NMHDR* hdr) -> LRESULT { return hdr->code == TVN_SELCHANGINGA && refuse; };
    // Nothing is selected in the fresh tree, which is why itemOld is null below. The action is
    // TVC_UNKNOWN because the change comes from a message and not from the mouse or a key.
    ASSERT_TRUE(TreeView_SelectItem(tree_, b));
    EXPECT_EQ(TreeCodes(), (std::vector<UINT>{TVN_SELCHANGINGA, TVN_SELCHANGEDA}));
    const NMTREEVIEWA changed = Recorded().With(TVN_SELCHANGEDA)[0].As<NMTREEVIEWA>();
    EXPECT_EQ(changed.action, static_cast<UINT>(TVC_UNKNOWN));
    EXPECT_EQ(changed.itemOld.hItem, nullptr);
    EXPECT_EQ(changed.itemNew.hItem, b);
    EXPECT_NE(changed.itemNew.state & TVIS_SELECTED, 0u);

    Recorded().Clear();
    refuse = true;
    // A refusal stops the change after the question: no TVN_SELCHANGED follows and B stays
    // selected.
    EXPECT_FALSE(TreeView_SelectItem(tree_, c));
    EXPECT_EQ(TreeCodes(), (std::vector<UINT>{TVN_SELCHANGINGA}));
    EXPECT_EQ(TreeView_GetSelection(tree_), b);

    Recorded().Clear();
    // Refusing is switched off first, so the silence that follows is due to B being selected
    // already.
    refuse = false;
    EXPECT_TRUE(TreeView_SelectItem(tree_, b));
    EXPECT_TRUE(TreeCodes().empty()) << "selecting the selected item says nothing";

    // Selecting a hidden item expands its parents.
    EXPECT_TRUE(TreeView_SelectItem(tree_, a2a));
    EXPECT_NE(TreeView_GetItemState(tree_, a2, TVIS_EXPANDED), 0u);
}

TEST_F(TreeShape, ClickSelectsByMouseThenSaysClick) {
    // The middle of the label is used because other parts of the row act differently: a click on
    // the button, for one, does not select.
    Click(tree_, Middle(LabelRect(b)));
    // The order is part of the check: when NM_CLICK arrives the selection has already changed.
    EXPECT_EQ(TreeCodes(), (std::vector<UINT>{TVN_SELCHANGINGA, TVN_SELCHANGEDA, NM_CLICK}));
    EXPECT_EQ(Recorded().With(TVN_SELCHANGEDA)[0].As<NMTREEVIEWA>().action, static_cast<UINT>(TVC_BYMOUSE));
    EXPECT_EQ(TreeView_GetSelection(tree_), b);
    EXPECT_EQ(GetFocus(), tree_);
}

TEST_F(TreeShape, KeysMoveTheSelectionByKeyboard) {
    SetFocus(tree_);
    // This selection is made by message and carries TVC_UNKNOWN. It is cleared from the record
    // because the loop further down expects TVC_BYKEYBOARD from each change.
    TreeView_SelectItem(tree_, a);
    Recorded().Clear();
    struct Case {
        UINT vk;
        HTREEITEM* expected;
    };
    // The keys form one walk, each starting where the last one stopped. Right on the collapsed A2
    // opens it and stays; a second Right steps into A2a. Left goes from a leaf to its parent, then
    // closes the open A2, then goes up to A. End reaches C, the last visible item, Up gives B, and
    // Home returns to A.
    const Case cases[] = {
        {VK_DOWN, &a1}, {VK_DOWN, &a2}, {VK_RIGHT, &a2} /* expands */, {VK_RIGHT, &a2a}, {VK_LEFT, &a2},
        {VK_LEFT, &a2} /* collapses */, {VK_LEFT, &a},  {VK_END, &c},    {VK_UP, &b},    {VK_HOME, &a},
    };
    for (const Case& k : cases) {
        PressKey(k.vk);
        EXPECT_EQ(TreeView_GetSelection(tree_), *k.expected) << "key " << k.vk;
    }
    const auto changes = Recorded().With(TVN_SELCHANGEDA);
    ASSERT_FALSE(changes.empty());
    for (const Notification& n : changes) EXPECT_EQ(n.As<NMTREEVIEWA>().action, static_cast<UINT>(TVC_BYKEYBOARD));
    // Ten keys are pressed, and each is reported to the parent.
    EXPECT_GE(Recorded().CountOf(TVN_KEYDOWN), 10u);
    // Unlike TVM_EXPAND, which is silent after the first expansion, the keyboard also notifies for
    // the later collapse.
    EXPECT_EQ(Recorded().CountOf(TVN_ITEMEXPANDINGA), 2u) << "Right expanded and Left collapsed A2, both told";
}

TEST_F(TreeShape, KeypadKeysExpandAndCollapse) {
    SetFocus(tree_);
    // The keypad keys act on the selected item, so A must be selected before they are pressed.
    TreeView_SelectItem(tree_, a);
    PressKey(VK_SUBTRACT);
    EXPECT_EQ(TreeView_GetItemState(tree_, a, TVIS_EXPANDED), 0u);
    // A was closed just before and A2 has never been open, so both must now be opened by this one
    // key.
    PressKey(VK_MULTIPLY);
    EXPECT_NE(TreeView_GetItemState(tree_, a, TVIS_EXPANDED), 0u);
    EXPECT_NE(TreeView_GetItemState(tree_, a2, TVIS_EXPANDED), 0u) << "* expands the whole branch";
    PressKey(VK_RETURN);
    EXPECT_EQ(Recorded().CountOf(NM_RETURN), 1u);
}

TEST_F(TreeShape, TypingSearchesTheItemTexts) {
    SetFocus(tree_);
    TreeView_SelectItem(tree_, a);
    // The letter a moves from A to A1, the next match, and the 2 then extends the prefix to "a2",
    // which fits A2. Small letters find the capitals, so case does not count.
    TypeText("a2");
    EXPECT_EQ(TreeView_GetSelection(tree_), a2) << "the typed prefix, from the item after the selection";
    char search[16] = {};
    // The return value is the length of the search string without its closing null.
    EXPECT_EQ(SendMessageA(tree_, TVM_GETISEARCHSTRINGA, 0, reinterpret_cast<LPARAM>(search)), 2);
    EXPECT_STREQ(search, "a2");

    // After the pause the old string is gone, so the b below is looked up alone and not as "a2b".
    Sleep(1100);  // a pause starts a new search
    EXPECT_EQ(SendMessageA(tree_, TVM_GETISEARCHSTRINGA, 0, reinterpret_cast<LPARAM>(search)), 0);
    TypeText("b");
    EXPECT_EQ(TreeView_GetSelection(tree_), b);

    Sleep(1100);
    TreeView_SelectItem(tree_, a);
    // No text begins with "aa". The first a goes from A to A1 and the second, as a repeated
    // letter, on to A2.
    TypeText("aa");
    EXPECT_EQ(TreeView_GetSelection(tree_), a2) << "the same letter again steps to the next item with it";
}

TEST_F(TreeShape, ClickOnTheButtonTogglesAndDoubleClickOnTheLabelToo) {
    const RECT label = LabelRect(a2);
    const int indent = static_cast<int>(TreeView_GetIndent(tree_));
    // The button's column is the one indent directly left of the label. With an indent of 19 the
    // point is 9 + 2 = 11 pixels left of it, near the middle of the box.
    const POINT button{label.left - indent / 2 - 2, (label.top + label.bottom) / 2};
    TVHITTESTINFO hit{button, 0, nullptr};
    // The point is checked first, so that a failure below means the click did nothing and not that
    // it missed the button.
    ASSERT_EQ(TreeView_HitTest(tree_, &hit), a2);
    ASSERT_EQ(hit.flags, static_cast<UINT>(TVHT_ONITEMBUTTON));
    Click(tree_, button);
    EXPECT_NE(TreeView_GetItemState(tree_, a2, TVIS_EXPANDED), 0u);
    EXPECT_EQ(TreeView_GetSelection(tree_), nullptr) << "the button does not select";
    // The click on the button left A2 open, so the double click has to close it again.
    DoubleClick(tree_, Middle(LabelRect(a2)));
    EXPECT_EQ(TreeView_GetItemState(tree_, a2, TVIS_EXPANDED), 0u);
    EXPECT_EQ(Recorded().CountOf(NM_DBLCLK), 1u);
}

TEST_F(TreeShape, HitTestNamesWhatLiesUnderThePoint) {
    const RECT label = LabelRect(a1);
    const int y = (label.top + label.bottom) / 2;
    RECT client{};
    GetClientRect(tree_, &client);
    const int indent = static_cast<int>(TreeView_GetIndent(tree_));
    struct Case {
        POINT pt;
        UINT flags;
        HTREEITEM* item;
    };
    // The cases hold pointers to handles, so a point that hits no item needs a null handle to
    // point to.
    HTREEITEM none = nullptr;
    // The horizontal points are measured from A1's label. The column just left of it would hold a
    // button if A1 had children, and the next one belongs to its parent's level. Five rows leave
    // the bottom of the client area empty, which gives TVHT_NOWHERE. Outside the client area no
    // item is returned even when y matches a row, and at a corner two flags are combined.
    const Case cases[] = {
        {{label.left + 3, y}, TVHT_ONITEMLABEL, &a1},
        {{label.right + 5, y}, TVHT_ONITEMRIGHT, &a1},
        {{label.left - indent - 2, y}, TVHT_ONITEMINDENT, &a1},     // the column of the parent's line
        {{label.left - indent / 2 - 2, y}, TVHT_ONITEMINDENT, &a1}, // no button: A1 has no children
        {{5, client.bottom - 2}, TVHT_NOWHERE, &none},
        {{-5, y}, TVHT_TOLEFT, &none},
        {{client.right + 5, y}, TVHT_TORIGHT, &none},
        {{5, -5}, TVHT_ABOVE, &none},
        {{5, client.bottom + 5}, TVHT_BELOW, &none},
        {{-5, -5}, TVHT_TOLEFT | TVHT_ABOVE, &none},
    };
    for (const Case& k : cases) {
        // A new structure for each case starts with no flags and no item, so nothing is carried
        // over from the case before.
        TVHITTESTINFO hit{k.pt, 0, nullptr};
        EXPECT_EQ(TreeView_HitTest(tree_, &hit), *k.item) << k.pt.x << "," << k.pt.y;
        EXPECT_EQ(hit.flags, k.flags) << k.pt.x << "," << k.pt.y;
    }
}

TEST_F(TreeViewTest, HitTestFindsTheStateIconAndTheIcon) {
    MakeTree(kClassicStyle | TVS_CHECKBOXES);
    // The list holds no pictures; its 16 by 16 size is enough to make the control leave room for
    // an icon.
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    TreeView_SetImageList(tree_, images, TVSIL_NORMAL);
    HTREEITEM item = Insert(TVI_ROOT, "checked");
    ASSERT_NE(TreeView_GetImageList(tree_, TVSIL_STATE), nullptr) << "check boxes come with their state images";
    EXPECT_EQ(TreeView_GetCheckState(tree_, item), 0);
    const RECT label = LabelRect(item);
    const int y = (label.top + label.bottom) / 2;
    // From the label leftwards come a gap of 3 pixels, the icon of 16 and the state icon of 16.
    // The icon's middle is thus 3 + 8 = 11 pixels left of the label, and the state icon's 3 + 16 +
    // 8 = 27.
    TVHITTESTINFO hit{{label.left - 3 - 8, y}, 0, nullptr};
    TreeView_HitTest(tree_, &hit);
    EXPECT_EQ(hit.flags, static_cast<UINT>(TVHT_ONITEMICON));
    hit = {{label.left - 3 - 16 - 8, y}, 0, nullptr};
    TreeView_HitTest(tree_, &hit);
    EXPECT_EQ(hit.flags, static_cast<UINT>(TVHT_ONITEMSTATEICON));
    // The structure still holds the point over the state icon, which is the check box.
    Click(tree_, hit.pt);
    EXPECT_EQ(TreeView_GetCheckState(tree_, item), 1) << "a click on the box checks it";
    // The tree does not own the normal image list, so the test takes it out of the control before
    // destroying it.
    TreeView_SetImageList(tree_, nullptr, TVSIL_NORMAL);
    ImageList_Destroy(images);
}

TEST_F(TreeShape, SingleExpandOpensTheNewSelectionAndClosesTheOld) {
    // The style is added once the tree exists, so the expansion of A during the setup ran without
    // it.
    SetWindowLongA(tree_, GWL_STYLE, GetWindowLongA(tree_, GWL_STYLE) | TVS_SINGLEEXPAND);
    // B has no children in the shared tree and could not be opened without this one.
    HTREEITEM b1 = Insert(b, "B1");
    // A is open and selected at this point, which makes it the branch to be closed when the
    // selection moves to B.
    TreeView_SelectItem(tree_, a);
    Recorded().Clear();
    TreeView_SelectItem(tree_, b);
    EXPECT_EQ(Recorded().CountOf(TVN_SINGLEEXPAND), 1u);
    EXPECT_EQ(TreeView_GetItemState(tree_, a, TVIS_EXPANDED), 0u);
    EXPECT_NE(TreeView_GetItemState(tree_, b, TVIS_EXPANDED), 0u);
    EXPECT_EQ(TreeView_GetNextVisible(tree_, b), b1);
}

TEST_F(TreeViewTest, EnsureVisibleExpandsAndScrolls) {
    // A control 100 pixels high shows just a few of the thirty rows, so reaching item 20 needs
    // scrolling.
    MakeTree(kClassicStyle, {10, 10, 210, 110});
    HTREEITEM parent = nullptr, last = nullptr;
    for (int i = 0; i < 30; ++i) {
        const std::string name = "item " + std::to_string(i);
        HTREEITEM it = Insert(TVI_ROOT, name.c_str());
        if (i == 20) parent = it;
    }
    // The child is doubly out of sight: its parent is collapsed and lies below the visible rows.
    last = Insert(parent, "deep");
    EXPECT_EQ(TreeView_GetFirstVisible(tree_), TreeView_GetRoot(tree_));
    // This is the number of rows that fit into the window and not the number of items.
    const UINT rows = TreeView_GetVisibleCount(tree_);
    EXPECT_GT(rows, 2u);
    EXPECT_LT(rows, 30u);
    EXPECT_FALSE(TreeView_EnsureVisible(tree_, last)) << "it had to expand the parent";
    EXPECT_NE(TreeView_GetItemState(tree_, parent, TVIS_EXPANDED), 0u);
    RECT r{};
    // FALSE asks for the whole row instead of the label. The call succeeds only for an item whose
    // parents are expanded.
    ASSERT_TRUE(TreeView_GetItemRect(tree_, last, &r, FALSE));
    RECT client{};
    GetClientRect(tree_, &client);
    // Both edges are checked, so a row that shows only in part would fail.
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.bottom, client.bottom);
    EXPECT_NE(TreeView_GetFirstVisible(tree_), TreeView_GetRoot(tree_));
    SCROLLINFO si{};
    // GetScrollInfo needs the size filled in, and fMask limits the answer to the position.
    si.cbSize = sizeof(si);
    si.fMask = SIF_POS;
    GetScrollInfo(tree_, SB_VERT, &si);
    EXPECT_GT(si.nPos, 0);
    EXPECT_TRUE(TreeView_SelectSetFirstVisible(tree_, TreeView_GetRoot(tree_)));
    EXPECT_EQ(TreeView_GetFirstVisible(tree_), TreeView_GetRoot(tree_));
}

TEST_F(TreeViewTest, SettingsAreKeptAndReturned) {
    MakeTree();
    // The setters return the previous value, and -1 means that no colour had been set. The line
    // colour marks the same state with CLR_DEFAULT.
    EXPECT_EQ(static_cast<COLORREF>(TreeView_SetBkColor(tree_, RGB(1, 2, 3))), static_cast<COLORREF>(-1));
    EXPECT_EQ(TreeView_GetBkColor(tree_), RGB(1, 2, 3));
    EXPECT_EQ(TreeView_GetTextColor(tree_), static_cast<COLORREF>(-1));
    EXPECT_EQ(TreeView_GetLineColor(tree_), static_cast<COLORREF>(CLR_DEFAULT));
    TreeView_SetIndent(tree_, 30);
    EXPECT_EQ(TreeView_GetIndent(tree_), 30u);
    TreeView_SetIndent(tree_, 1);
    EXPECT_GT(TreeView_GetIndent(tree_), 1u) << "no indent below the minimum";
    // The natural height is read before any change, because a height of -1 must bring back exactly
    // this value.
    const int natural = TreeView_GetItemHeight(tree_);
    EXPECT_EQ(TreeView_SetItemHeight(tree_, 25), natural);
    EXPECT_EQ(TreeView_GetItemHeight(tree_), 24) << "odd heights are made even without TVS_NONEVENHEIGHT";
    TreeView_SetItemHeight(tree_, -1);
    EXPECT_EQ(TreeView_GetItemHeight(tree_), natural);
    HTREEITEM item = Insert(TVI_ROOT, "label");
    // kClassicStyle has no TVS_EDITLABELS, so no edit control is made and the result is null.
    EXPECT_EQ(TreeView_EditLabel(tree_, item), nullptr) << "label editing is off";
    EXPECT_NE(TreeView_GetToolTips(tree_), nullptr);
}

TEST_F(TreeViewTest, NoToolTipsStyleMakesNoTooltip) {
    MakeTree(kClassicStyle | TVS_NOTOOLTIPS);
    EXPECT_EQ(TreeView_GetToolTips(tree_), nullptr);
}

}  // namespace

namespace {

// A tree without a tooltip gives null here, which counts as not showing.
bool TipShowing(HWND tree) {
    HWND tips = TreeView_GetToolTips(tree);
    return tips && IsWindowVisible(tips);
}

TEST_F(TreeViewTest, CutOffLabelShowsWholeInTheTooltip) {
    // The control is 100 pixels wide and TVS_NOHSCROLL keeps it from scrolling sideways, so the
    // long label is certain to be cut off.
    MakeTree(kClassicStyle | TVS_NOHSCROLL, {10, 10, 110, 110});
    HTREEITEM item = Insert(TVI_ROOT, "A label far too long for the narrow control");
    HTREEITEM shortOne = Insert(TVI_ROOT, "Short");
    HWND tips = TreeView_GetToolTips(tree_);
    ASSERT_NE(tips, nullptr);
    // The delay before a tip appears is cut to 30 milliseconds to keep the wait short.
    SendMessageA(tips, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(30, 0));
    const RECT label = LabelRect(item);
    // The point is taken near the label's left edge, since the middle of so long a label may lie
    // outside the control.
    platform::testing::MoveMouse(tree_, {label.left + 10, (label.top + label.bottom) / 2});
    const DWORD start = GetTickCount();
    // The tip appears through a timer, so messages must be pumped while waiting. Each round sleeps
    // until input or for 10 milliseconds, and 3000 milliseconds end the wait. Subtracting tick
    // counts as unsigned values stays right when the counter wraps.
    while (!TipShowing(tree_) && GetTickCount() - start < 3000) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        platform::testing::PumpUntilIdle(50);
    }
    ASSERT_TRUE(TipShowing(tree_));
    // The tip lies over the label, and is wider than the control.
    RECT tipRect{}, labelOnScreen = label;
    GetWindowRect(tips, &tipRect);
    // MapWindowPoints takes the rectangle as two points, its corners, and turns them from the
    // tree's coordinates into the screen's, in which GetWindowRect answers.
    MapWindowPoints(tree_, HWND_DESKTOP, reinterpret_cast<POINT*>(&labelOnScreen), 2);
    EXPECT_LE(std::abs(tipRect.top - labelOnScreen.top), 3);
    EXPECT_GT(tipRect.right - tipRect.left, 100);

    // A label that fits needs no tip.
    const RECT fits = LabelRect(shortOne);
    platform::testing::MoveMouse(tree_, {fits.left + 5, (fits.top + fits.bottom) / 2});
    const DWORD again = GetTickCount();
    // That something does not appear can only be seen by waiting the full time. 200 milliseconds
    // are well over the initial delay of 30, so an unwanted tip would have had time to show.
    while (GetTickCount() - again < 200) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        platform::testing::PumpUntilIdle(20);
    }
    EXPECT_FALSE(TipShowing(tree_));
}

TEST_F(TreeViewTest, InfoTipTextComesFromTheParent) {
    MakeTree(kClassicStyle | TVS_INFOTIP);
    // The label is short and fits, so the tip cannot come from a cut-off text; TVS_INFOTIP makes
    // the control ask the parent instead. The 31 shows that the item's own lParam is passed along.
    HTREEITEM item = Insert(TVI_ROOT, "Letter", TVI_LAST, 31);
    Recorded().onNotify = [&](NMHDR* hdr) -> LRESULT {
        if (hdr->code == TVN_GETINFOTIPA) {
            auto* info = reinterpret_cast<NMTVGETINFOTIPA*>(hdr);
            EXPECT_EQ(info->hItem, item);
            EXPECT_EQ(info->lParam, 31);
            // The text is copied into the control's buffer and cut to its size.
            lstrcpynA(info->pszText, "Sent on Monday", info->cchTextMax);
        }
        return 0;
    };
    HWND tips = TreeView_GetToolTips(tree_);
    SendMessageA(tips, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(30, 0));
    const RECT label = LabelRect(item);
    platform::testing::MoveMouse(tree_, {label.left + 5, (label.top + label.bottom) / 2});
    const DWORD start = GetTickCount();
    while (!TipShowing(tree_) && GetTickCount() - start < 3000) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        platform::testing::PumpUntilIdle(50);
    }
    ASSERT_TRUE(TipShowing(tree_));
    // One showing of the tip asks for its text once.
    EXPECT_EQ(Recorded().CountOf(TVN_GETINFOTIPA), 1u);
}

}  // namespace

namespace {

TEST_F(TreeViewTest, IntegralItemsTakeSeveralItemHeights) {
    MakeTree();
    Insert(TVI_ROOT, "one");
    TVINSERTSTRUCTA is{};
    is.hParent = TVI_ROOT;
    is.hInsertAfter = TVI_LAST;
    // item and itemex share their storage in the insert structure; the longer form is needed
    // because iIntegral exists only there.
    is.itemex.mask = TVIF_TEXT | TVIF_INTEGRAL;
    is.itemex.pszText = const_cast<char*>("tall");
    is.itemex.iIntegral = 3;
    HTREEITEM tall = TreeView_InsertItem(tree_, &is);
    HTREEITEM after = Insert(TVI_ROOT, "after");
    const int h = TreeView_GetItemHeight(tree_);
    RECT r{};
    ASSERT_TRUE(TreeView_GetItemRect(tree_, tall, &r, FALSE));
    // With a height of 16, "one" fills 0 to 16, "tall" 16 to 64, and "after" begins at 4 * 16 =
    // 64.
    EXPECT_EQ(r.top, h);
    EXPECT_EQ(r.bottom - r.top, 3 * h);
    ASSERT_TRUE(TreeView_GetItemRect(tree_, after, &r, FALSE));
    EXPECT_EQ(r.top, 4 * h);
    // The point is in the third of the tall item's units, at y = 49 for a height of 16, so the
    // whole height must answer to the item and not just its first row.
    TVHITTESTINFO hit{{40, h * 3 + 1}, 0, nullptr};
    EXPECT_EQ(TreeView_HitTest(tree_, &hit), tall);

    TVITEMEXA get{};
    get.mask = TVIF_INTEGRAL;
    get.hItem = tall;
    ASSERT_TRUE(SendMessageA(tree_, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&get)));
    EXPECT_EQ(get.iIntegral, 3);
    TVITEMEXA set{};
    set.mask = TVIF_INTEGRAL;
    set.hItem = tall;
    // Back at one unit, the item below must move up from 4 * h to 2 * h, which shows that
    // positions are worked out again after a change.
    set.iIntegral = 1;
    ASSERT_TRUE(SendMessageA(tree_, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&set)));
    ASSERT_TRUE(TreeView_GetItemRect(tree_, after, &r, FALSE));
    EXPECT_EQ(r.top, 2 * h);
}

}  // namespace
