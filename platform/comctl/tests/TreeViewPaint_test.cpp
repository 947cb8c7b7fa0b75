// How the tree view looks: the selection's highlight with and without the
// focus, the +/- boxes and dotted lines, bold labels, and custom draw.
#include "TreeViewTestSupport.h"

#include <map>

using namespace comctl_test;

namespace {

// The shared tree has Alpha expanded with its child showing and Beta collapsed with its child
// hidden. So a test finds an open box, a closed box, a leaf and an item that is not drawn without
// more setup.
class TreeViewPaintTest : public TreeViewTest {
protected:
    void SetUp() override {
        TreeViewTest::SetUp();
        // TVS_SHOWSELALWAYS matters to the focus test: without it the control draws no selection
        // once the focus is elsewhere.
        MakeTree(kClassicStyle | TVS_SHOWSELALWAYS);
        a = Insert(TVI_ROOT, "Alpha");
        a1 = Insert(a, "Alpha one");
        b = Insert(TVI_ROOT, "Beta");
        b1 = Insert(b, "Beta one");
        TreeView_Expand(tree_, a, TVE_EXPAND);
    }
    // The middle of the +/- box's column for an item.
    POINT ButtonCentre(HTREEITEM item) {
        // The box's column is one indent wide and ends where the label begins, as this tree has no
        // images. With the label at 38 and an indent of 19, x is 38 - 19 + 9 = 28.
        const RECT label = LabelRect(item);
        const int indent = static_cast<int>(TreeView_GetIndent(tree_));
        return POINT{label.left - indent + indent / 2, (label.top + label.bottom) / 2};
    }
    HTREEITEM a{}, a1{}, b{}, b1{};
};

TEST_F(TreeViewPaintTest, SelectionIsHighlightedWithTheFocusAndGreyWithout) {
    TreeView_SelectItem(tree_, b);
    const RECT label = LabelRect(b);
    const int area = (label.right - label.left) * (label.bottom - label.top);
    SetFocus(tree_);
    {
        Picture p(tree_);
        // The text covers part of the highlight, so more than half of the area is asked for, which
        // a mere outline would not reach.
        EXPECT_GT(p.Count(GetSysColor(COLOR_HIGHLIGHT), label), area / 2);
        EXPECT_GT(p.Count(GetSysColor(COLOR_HIGHLIGHTTEXT), label), 0) << "the label's text in the highlight text colour";
        EXPECT_EQ(p.Count(GetSysColor(COLOR_HIGHLIGHT), LabelRect(a)), 0) << "other items are not highlighted";
    }
    SetFocus(parent_);
    Picture p(tree_);
    EXPECT_EQ(p.Count(GetSysColor(COLOR_HIGHLIGHT), label), 0);
    EXPECT_GT(p.Count(GetSysColor(COLOR_BTNFACE), label), area / 2) << "TVS_SHOWSELALWAYS keeps a grey selection";
}

TEST_F(TreeViewPaintTest, DropTargetTakesTheHighlight) {
    TreeView_SelectItem(tree_, b);
    SetFocus(tree_);
    // The selection stays on Beta and the tree keeps the focus, yet Beta must lose its highlight
    // while another item is the drop target.
    TreeView_SelectDropTarget(tree_, a);
    Picture p(tree_);
    const RECT target = LabelRect(a);
    EXPECT_GT(p.Count(GetSysColor(COLOR_HIGHLIGHT), target), 0);
    EXPECT_EQ(p.Count(GetSysColor(COLOR_HIGHLIGHT), LabelRect(b)), 0);
}

TEST_F(TreeViewPaintTest, ButtonsShowMinusWhenExpandedAndPlusWhenCollapsed) {
    const COLORREF sign = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF frame = GetSysColor(COLOR_GRAYTEXT);
    Picture p(tree_);
    const POINT open = ButtonCentre(a), closed = ButtonCentre(b);
    // Both signs have the horizontal stroke, two pixels either side of the centre. The vertical
    // stroke, two pixels above and below, is what tells a plus from a minus. The frame lies four
    // pixels out, so the box is nine pixels wide.
    EXPECT_EQ(p.At(open.x - 2, open.y), sign);
    EXPECT_EQ(p.At(open.x + 2, open.y), sign);
    EXPECT_NE(p.At(open.x, open.y - 2), sign) << "expanded: a minus";
    EXPECT_EQ(p.At(closed.x, closed.y - 2), sign) << "collapsed: a plus";
    EXPECT_EQ(p.At(closed.x, closed.y + 2), sign);
    EXPECT_EQ(p.At(closed.x - 4, closed.y), frame) << "the box's frame";
    EXPECT_EQ(p.At(closed.x + 4, closed.y), frame);
    // A leaf has no box, only the dotted line through its column.
    const POINT leaf = ButtonCentre(a1);
    // Right and bottom of a RECT are exclusive, so +5 makes the 9 by 9 pixels that a box would
    // fill.
    RECT column{leaf.x - 4, leaf.y - 4, leaf.x + 5, leaf.y + 5};
    EXPECT_EQ(p.Count(sign, column), 0);
    EXPECT_GT(p.Count(frame, column), 3);
}

TEST_F(TreeViewPaintTest, LinesJoinSiblingsWithDots) {
    const POINT first = ButtonCentre(a), second = ButtonCentre(b);
    Picture p(tree_);
    const COLORREF line = GetSysColor(COLOR_GRAYTEXT);
    // Between the two top-level boxes the column carries a dotted line:
    // about every other pixel.
    RECT between{first.x, first.y + 6, first.x + 1, second.y - 6};
    // With rows of 16 pixels Alpha's child puts the centres 32 apart, so the length is 32 - 12 =
    // 20 and 9 to 11 dots pass. The slack of one covers a line that starts on a dot or on a gap.
    const int length = between.bottom - between.top;
    // At three pixels or fewer the lower bound would be zero or less, and a missing line would
    // pass.
    ASSERT_GT(length, 4);
    EXPECT_GE(p.Count(line, between), length / 2 - 1);
    EXPECT_LE(p.Count(line, between), length / 2 + 1);
}

TEST_F(TreeViewPaintTest, BoldItemsUseABolderFace) {
    HTREEITEM plain = Insert(TVI_ROOT, "Same words");
    HTREEITEM bold = Insert(TVI_ROOT, "Same words");
    TreeView_SetItemState(tree_, bold, TVIS_BOLD, TVIS_BOLD);
    // The words are the same, so a wider label rectangle can only come from measuring with the
    // bold font.
    const RECT p = LabelRect(plain), q = LabelRect(bold);
    EXPECT_GT(q.right - q.left, p.right - p.left);
}

TEST_F(TreeViewPaintTest, CustomDrawGivesLevelsAndTakesColours) {
    std::map<HTREEITEM, int> levels;
    Recorded().onNotify = [&](NMHDR* hdr) -> LRESULT {
        if (hdr->code != NM_CUSTOMDRAW) return 0;
        auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(hdr);
        // This answer asks for the later stages. Without CDRF_NOTIFYITEMDRAW no item stage would
        // arrive and the map would stay empty.
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            const auto item = reinterpret_cast<HTREEITEM>(cd->nmcd.dwItemSpec);
            levels[item] = cd->iLevel;
            // The colour is written into the control's own structure, which it reads back after
            // the handler returns. Alpha one is at level 1 and turns red; Alpha at level 0 does
            // not.
            if (cd->iLevel == 1) cd->clrText = RGB(200, 0, 0);
        }
        return CDRF_DODEFAULT;
    };
    Picture p(tree_);
    EXPECT_EQ(levels[a], 0);
    EXPECT_EQ(levels[a1], 1);
    // count() is used because levels[b1] would itself add an entry.
    EXPECT_EQ(levels.count(b1), 0u) << "hidden items are not drawn";
    EXPECT_GT(p.Count(RGB(200, 0, 0), LabelRect(a1)), 0);
    EXPECT_EQ(p.Count(RGB(200, 0, 0), LabelRect(a)), 0);
    std::vector<DWORD> stages;
    for (const Notification& n : Recorded().With(NM_CUSTOMDRAW)) stages.push_back(n.As<NMTVCUSTOMDRAW>().nmcd.dwDrawStage);
    // One paint gives at least the stage before, one item and the stage after.
    ASSERT_GE(stages.size(), 3u);
    EXPECT_EQ(stages.front(), static_cast<DWORD>(CDDS_PREPAINT));
    EXPECT_EQ(stages.back(), static_cast<DWORD>(CDDS_POSTPAINT));
}

TEST_F(TreeViewPaintTest, BackgroundAndTextColoursAreTheSetOnes) {
    TreeView_SetBkColor(tree_, RGB(240, 230, 200));
    TreeView_SetTextColor(tree_, RGB(0, 0, 160));
    Picture p(tree_);
    EXPECT_EQ(p.At(p.Width() - 3, p.Height() - 3), RGB(240, 230, 200));
    EXPECT_GT(p.Count(RGB(0, 0, 160), LabelRect(b)), 0);
}

}  // namespace

namespace {

TEST_F(TreeViewPaintTest, InsertMarkDrawsALineBeforeOrAfterTheItem) {
    // The message returns the previous colour, and none has been set yet.
    EXPECT_EQ(static_cast<COLORREF>(SendMessageA(tree_, TVM_SETINSERTMARKCOLOR, 0, RGB(0, 160, 0))),
              static_cast<COLORREF>(CLR_DEFAULT));
    ASSERT_TRUE(TreeView_SetInsertMark(tree_, b, FALSE));
    const RECT label = LabelRect(b);
    {
        Picture p(tree_);
        // The strip is two pixels high, and more than one label width of it must be coloured, so a
        // line one pixel thick is not enough.
        EXPECT_GT(p.Count(RGB(0, 160, 0), RECT{label.left, label.top - 1, label.right, label.top + 1}),
                  (label.right - label.left));
        EXPECT_EQ(p.Count(RGB(0, 160, 0), RECT{label.left, label.bottom - 2, label.right, label.bottom}), 0);
    }
    TreeView_SetInsertMark(tree_, b, TRUE);
    {
        Picture p(tree_);
        EXPECT_GT(p.Count(RGB(0, 160, 0), RECT{label.left, label.bottom - 2, label.right, label.bottom}), 0);
    }
    // A null item takes the mark away.
    TreeView_SetInsertMark(tree_, nullptr, FALSE);
    Picture p(tree_);
    EXPECT_EQ(p.Count(RGB(0, 160, 0)), 0);
    EXPECT_FALSE(TreeView_SetInsertMark(tree_, reinterpret_cast<HTREEITEM>(0x77), FALSE));
}

}  // namespace

namespace {

TEST_F(TreeViewTest, TrackSelectDrawsTheLabelUnderThePointerHot) {
    MakeTree(kClassicStyle | TVS_TRACKSELECT);
    Insert(TVI_ROOT, "first");
    HTREEITEM second = Insert(TVI_ROOT, "second");
    const COLORREF hot = GetSysColor(COLOR_HOTLIGHT);
    const RECT label = LabelRect(second);
    platform::testing::MoveMouse(tree_, Middle(label));
    {
        Picture p(tree_);
        EXPECT_GT(p.Count(hot, label), 0);
    }
    // This point of the parent lies outside the tree, which ends at 310 by 210, so the tree has to
    // drop the hot state when the pointer leaves.
    platform::testing::MoveMouse(parent_, {600, 400});
    Picture p(tree_);
    EXPECT_EQ(p.Count(hot, label), 0) << "the pointer left the window";
}

}  // namespace
