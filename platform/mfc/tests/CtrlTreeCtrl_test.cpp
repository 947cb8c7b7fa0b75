// CTreeCtrl: building a tree, walking it, expanding, selecting, item text,
// data and states, sorting, hit tests and deleting.
#include "CtrlTestSupport.h"

#include <vector>

namespace {

class CtrlTreeCtrlTest : public CtrlTest {
protected:
    CTreeCtrl tree;
    HTREEITEM hJobs = nullptr;
    HTREEITEM hLetters = nullptr;
    HTREEITEM hBeta = nullptr;
    HTREEITEM hAlpha = nullptr;
    void SetUp() override {
        CtrlTest::SetUp();
        ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT, Box(0, 0, 300, 250),
                                &parent, 30));
        hJobs = tree.InsertItem("Jobs");
        hLetters = tree.InsertItem("Letters", 1, 2);
        hBeta = tree.InsertItem("Beta", hJobs);
        hAlpha = tree.InsertItem(TVIF_TEXT | TVIF_PARAM, "Alpha", 0, 0, 0, 0, 5, hJobs, TVI_LAST);
        ASSERT_NE(hAlpha, nullptr);
    }
    std::vector<CString> Children(HTREEITEM hParent) {
        std::vector<CString> names;
        for (HTREEITEM h = tree.GetChildItem(hParent); h != nullptr; h = tree.GetNextSiblingItem(h))
            names.push_back(tree.GetItemText(h));
        return names;
    }
};

TEST_F(CtrlTreeCtrlTest, WalkingTheTree) {
    EXPECT_EQ(tree.GetCount(), 4u);
    EXPECT_EQ(tree.GetRootItem(), hJobs);
    EXPECT_EQ(tree.GetNextSiblingItem(hJobs), hLetters);
    EXPECT_EQ(tree.GetPrevSiblingItem(hLetters), hJobs);
    EXPECT_EQ(tree.GetChildItem(hJobs), hBeta);
    EXPECT_EQ(tree.GetParentItem(hAlpha), hJobs);
    EXPECT_EQ(tree.GetParentItem(hJobs), nullptr);
    EXPECT_EQ(tree.GetNextItem(hBeta, TVGN_NEXT), hAlpha);
    EXPECT_TRUE(tree.ItemHasChildren(hJobs));
    EXPECT_FALSE(tree.ItemHasChildren(hLetters));
    EXPECT_EQ(Children(hJobs), (std::vector<CString>{"Beta", "Alpha"}));
}

TEST_F(CtrlTreeCtrlTest, ItemTextImagesDataAndState) {
    EXPECT_STREQ(tree.GetItemText(hLetters), "Letters");
    EXPECT_TRUE(tree.SetItemText(hLetters, "Cover letters"));
    EXPECT_STREQ(tree.GetItemText(hLetters), "Cover letters");
    int image = -1;
    int selected = -1;
    ASSERT_TRUE(tree.GetItemImage(hLetters, image, selected));
    EXPECT_EQ(image, 1);
    EXPECT_EQ(selected, 2);
    EXPECT_TRUE(tree.SetItemImage(hLetters, 3, 4));
    ASSERT_TRUE(tree.GetItemImage(hLetters, image, selected));
    EXPECT_EQ(image, 3);
    EXPECT_EQ(selected, 4);

    EXPECT_EQ(tree.GetItemData(hAlpha), 5u);
    EXPECT_TRUE(tree.SetItemData(hBeta, 0xBEEF));
    EXPECT_EQ(tree.GetItemData(hBeta), 0xBEEFu);

    EXPECT_TRUE(tree.SetItemState(hBeta, TVIS_BOLD, TVIS_BOLD));
    EXPECT_EQ(tree.GetItemState(hBeta, TVIS_BOLD), static_cast<UINT>(TVIS_BOLD));
    EXPECT_EQ(tree.GetItemState(hAlpha, TVIS_BOLD), 0u);
    EXPECT_TRUE(tree.SetItemState(hBeta, 0, TVIS_BOLD));
    EXPECT_EQ(tree.GetItemState(hBeta, TVIS_BOLD), 0u);

    // A long text comes back whole.
    const CString longText('x', 1000);
    EXPECT_TRUE(tree.SetItemText(hAlpha, longText));
    EXPECT_EQ(tree.GetItemText(hAlpha).GetLength(), 1000);
}

TEST_F(CtrlTreeCtrlTest, ExpandSelectAndHitTest) {
    EXPECT_EQ(tree.GetItemState(hJobs, TVIS_EXPANDED), 0u);
    EXPECT_TRUE(tree.Expand(hJobs, TVE_EXPAND));
    EXPECT_EQ(tree.GetItemState(hJobs, TVIS_EXPANDED), static_cast<UINT>(TVIS_EXPANDED));
    EXPECT_EQ(tree.GetNextVisibleItem(hJobs), hBeta);
    EXPECT_TRUE(tree.Expand(hJobs, TVE_COLLAPSE));
    EXPECT_EQ(tree.GetNextVisibleItem(hJobs), hLetters);

    EXPECT_TRUE(tree.SelectItem(hAlpha));
    EXPECT_EQ(tree.GetSelectedItem(), hAlpha);
    EXPECT_EQ(tree.GetItemState(hJobs, TVIS_EXPANDED), static_cast<UINT>(TVIS_EXPANDED))
        << "selecting a hidden item expands its parent";
    // EnsureVisible expands what hides the item (and then answers FALSE:
    // it expanded rather than only scrolled).
    tree.Expand(hJobs, TVE_COLLAPSE);
    tree.EnsureVisible(hBeta);
    EXPECT_EQ(tree.GetItemState(hJobs, TVIS_EXPANDED), static_cast<UINT>(TVIS_EXPANDED));

    CRect rc;
    ASSERT_TRUE(tree.GetItemRect(hAlpha, &rc, TRUE));
    UINT flags = 0;
    EXPECT_EQ(tree.HitTest(rc.CenterPoint(), &flags), hAlpha);
    EXPECT_TRUE(flags & TVHT_ONITEMLABEL);
    EXPECT_EQ(tree.HitTest(CPoint(5, 240)), nullptr);
}

TEST_F(CtrlTreeCtrlTest, SortAndDelete) {
    EXPECT_TRUE(tree.SortChildren(hJobs));
    EXPECT_EQ(Children(hJobs), (std::vector<CString>{"Alpha", "Beta"}));
    EXPECT_TRUE(tree.DeleteItem(hJobs));
    EXPECT_EQ(tree.GetCount(), 1u) << "a deleted item takes its children";
    EXPECT_EQ(tree.GetRootItem(), hLetters);
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_EQ(tree.GetRootItem(), nullptr);
}

}  // namespace
