// The tree view's mouse beyond clicks: drags that start TVN_BEGINDRAG and
// TVN_BEGINRDRAG, the right click, the scroll bar and the wheel.
#include "TreeViewTestSupport.h"

using namespace comctl_test;
using platform::testing::Click;
using platform::testing::Drag;

namespace {

class TreeViewInputTest : public TreeViewTest {
protected:
    void Fill(int count) {
        for (int i = 0; i < count; ++i) items.push_back(Insert(TVI_ROOT, ("entry " + std::to_string(i)).c_str()));
    }
    std::vector<HTREEITEM> items;
};

TEST_F(TreeViewInputTest, DraggingAnItemStartsADragUnlessDisabled) {
    struct Case {
        DWORD style;
        UINT button;
        UINT code;
        size_t expected;
    };
    const Case cases[] = {
        {0, VK_LBUTTON, TVN_BEGINDRAGA, 1},
        {0, VK_RBUTTON, TVN_BEGINRDRAGA, 1},
        {TVS_DISABLEDRAGDROP, VK_LBUTTON, TVN_BEGINDRAGA, 0},
    };
    for (const Case& c : cases) {
        MakeTree(kClassicStyle | c.style);
        items.clear();
        Fill(3);
        const RECT from = LabelRect(items[0]);
        const POINT start = Middle(from);
        Drag(tree_, start, POINT{start.x + 5, start.y + 40}, c.button);
        const auto drags = Recorded().With(c.code);
        ASSERT_EQ(drags.size(), c.expected) << "style " << c.style << " button " << c.button;
        if (c.expected) {
            const NMTREEVIEWA nm = drags[0].As<NMTREEVIEWA>();
            EXPECT_EQ(nm.itemNew.hItem, items[0]);
            EXPECT_EQ(nm.ptDrag.x, start.x);
            EXPECT_EQ(nm.ptDrag.y, start.y);
            EXPECT_EQ(Recorded().CountOf(c.button == VK_LBUTTON ? NM_CLICK : NM_RCLICK), 0u) << "a drag is no click";
        }
        DestroyWindow(tree_);
    }
}

TEST_F(TreeViewInputTest, RightClickSaysRightClick) {
    MakeTree();
    Fill(2);
    Click(tree_, Middle(LabelRect(items[1])), VK_RBUTTON);
    EXPECT_EQ(Recorded().CountOf(NM_RCLICK), 1u);
}

TEST_F(TreeViewInputTest, ScrollBarAndWheelMoveTheFirstVisibleItem) {
    MakeTree(kClassicStyle, {10, 10, 210, 110});
    Fill(40);
    EXPECT_TRUE(GetWindowLongA(tree_, GWL_STYLE) & WS_VSCROLL) << "more rows than room: a scroll bar";
    SendMessageA(tree_, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(TreeView_GetFirstVisible(tree_), items[1]);
    SendMessageA(tree_, WM_VSCROLL, SB_PAGEDOWN, 0);
    const UINT page = TreeView_GetVisibleCount(tree_);
    EXPECT_EQ(TreeView_GetFirstVisible(tree_), items[1 + page]);
    SendMessageA(tree_, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(TreeView_GetFirstVisible(tree_), items[40 - page]) << "the last page ends with the last item";
    SendMessageA(tree_, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(TreeView_GetFirstVisible(tree_), items[0]);
    SetFocus(tree_);  // the wheel turns the focus window
    platform::testing::Wheel(tree_, {50, 30}, -WHEEL_DELTA);
    EXPECT_NE(TreeView_GetFirstVisible(tree_), items[0]);
    // Few enough items: the bar goes.
    for (size_t i = 3; i < items.size(); ++i) TreeView_DeleteItem(tree_, items[i]);
    EXPECT_FALSE(GetWindowLongA(tree_, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(TreeView_GetFirstVisible(tree_), items[0]);
}

TEST_F(TreeViewInputTest, ClickingTheSelectedCollapsedItemExpandsItUnderSingleExpand) {
    MakeTree(kClassicStyle | TVS_SINGLEEXPAND);
    HTREEITEM parent = Insert(TVI_ROOT, "parent");
    Insert(parent, "child");
    TreeView_Select(tree_, parent, TVGN_CARET | TVSI_NOSINGLEEXPAND);
    ASSERT_EQ(TreeView_GetItemState(tree_, parent, TVIS_EXPANDED), 0u);
    Click(tree_, Middle(LabelRect(parent)));
    EXPECT_NE(TreeView_GetItemState(tree_, parent, TVIS_EXPANDED), 0u);
}

TEST_F(TreeViewInputTest, FocusChangesAreTold) {
    MakeTree();
    SetFocus(tree_);
    SetFocus(parent_);
    EXPECT_EQ(Recorded().CountOf(NM_SETFOCUS), 1u);
    EXPECT_EQ(Recorded().CountOf(NM_KILLFOCUS), 1u);
    EXPECT_EQ(SendMessageA(tree_, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

}  // namespace

namespace {

TEST_F(TreeViewInputTest, LongLabelsGetAHorizontalScrollBar) {
    MakeTree(kClassicStyle, {10, 10, 130, 210});
    HTREEITEM item = Insert(TVI_ROOT, "A label much wider than this narrow tree control");
    EXPECT_TRUE(GetWindowLongA(tree_, GWL_STYLE) & WS_HSCROLL);
    const RECT before = LabelRect(item);
    SendMessageA(tree_, WM_HSCROLL, SB_LINEDOWN, 0);
    const RECT after = LabelRect(item);
    EXPECT_EQ(after.left, before.left - static_cast<int>(TreeView_GetIndent(tree_)));
    SendMessageA(tree_, WM_HSCROLL, SB_LEFT, 0);
    EXPECT_EQ(LabelRect(item).left, before.left);
}

TEST_F(TreeViewInputTest, EnsureVisibleSaysWhetherItOnlyScrolled) {
    MakeTree(kClassicStyle, {10, 10, 210, 110});
    Fill(30);
    EXPECT_FALSE(TreeView_EnsureVisible(tree_, items[0])) << "already in view: nothing to do";
    EXPECT_TRUE(TreeView_EnsureVisible(tree_, items[25])) << "scrolled, nothing expanded";
    RECT r{}, client{};
    TreeView_GetItemRect(tree_, items[25], &r, FALSE);
    GetClientRect(tree_, &client);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.bottom, client.bottom);
}

}  // namespace
