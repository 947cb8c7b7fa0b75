// The underline picker and the border-line list as a user works them: the
// values they show, mixed values as no selection, and a choice reaching the
// parent, which then reads the committed value.
#include <ComboBorderLine.h>
#include <FontUnderlineCombo.h>
#include <gtest/gtest.h>
#include <platform/testing.h>

#include "OwnerWindow.h"

namespace {

using charfmt_test::COwnerWindow;
using U = CTriStateUnderlineType;

using charfmt_test::ChooseWithTheMouse;

// Matches message, control id and notification code together. Records in `notices` pile up for the
// owner's whole life, so a selection change from any earlier step of the same test would satisfy
// this too.
bool Chose(const COwnerWindow& owner, UINT id) {
    for (const charfmt_test::Notice& n : owner.notices)
        if (n.message == WM_COMMAND && n.id == id && n.code == CBN_SELCHANGE)
            return true;
    return false;
}

class PickerTest : public testing::Test {
protected:
    // Lives in the base fixture so that it outlives every combo: those local to a test body and
    // the member of BorderLineTest are both destroyed before it.
    COwnerWindow owner;
};

TEST_F(PickerTest, TheUnderlinePickerListsTheKindsAndSelectsNone) {
    CFontUnderlineCombo combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(10, 10, 210, 200), &owner, 751));
    combo.Populate();
    // The rows stand in list order, not in order of value. The last two carry 128 on top of a
    // plain kind: 133 is 128 + 5 (dash) and 132 is 128 + 4 (dotted).
    const struct {
        const char* text;
        DWORD_PTR data;
    } expected[] = {{"(none)", 0},       {"_______", 1}, {"------------", 5},    {"............", 4},
                    {"=======", 3},      {"= = = = = ", 133}, {":::::::::::::", 132}};
    ASSERT_EQ(combo.GetCount(), 7);
    for (int i = 0; i < 7; ++i) {
        CString text;
        combo.GetLBText(i, text);
        EXPECT_EQ(text, expected[i].text) << i;
        EXPECT_EQ(combo.GetItemData(i), expected[i].data) << i;
    }
    EXPECT_EQ(combo.GetCurSel(), 0);
    EXPECT_TRUE(combo.Get() == U(U::UNDERLINE_NONE));
    EXPECT_STREQ(combo.GetRuntimeClass()->m_lpszClassName, "CFontUnderlineCombo");
}

TEST_F(PickerTest, TheUnderlinePickerShowsAValueOrMixed) {
    CFontUnderlineCombo combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(10, 10, 210, 200), &owner, 751));
    combo.Populate();
    combo.Set(U(U::UNDERLINE_DOUBLE_DASH));
    // Item 5 is the row whose data is 133, so Set has to search by item data; the value itself is
    // no index.
    EXPECT_EQ(combo.GetCurSel(), 5);
    EXPECT_EQ(combo.Get().GetValue(), U::UNDERLINE_DOUBLE_DASH);

    combo.Set(U());
    EXPECT_EQ(combo.GetCurSel(), -1) << "mixed shows no selection";
    EXPECT_FALSE(combo.Get().IsDefined()) << "and reads back as mixed";
    EXPECT_EQ(combo.GetWindowTextLength(), 0);

    // A valid kind is selected first, so that the -1 below shows the selection being cleared and
    // not just left over from the mixed value above.
    combo.Set(U(U::UNDERLINE_DOTTED));
    combo.Set(U((U::UNDERLINE_TYPE)2));  // no such kind in the list
    EXPECT_EQ(combo.GetCurSel(), -1);
}

TEST_F(PickerTest, AChoiceInTheUnderlinePickerReachesTheParent) {
    CFontUnderlineCombo combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(10, 10, 210, 200), &owner, 751));
    combo.Populate();
    // Starts with nothing selected, so the dotted kind read back below can only come from the
    // click on item 3, whose data is 4.
    combo.Set(U());
    ChooseWithTheMouse(combo.m_hWnd, 3);
    EXPECT_TRUE(Chose(owner, 751));
    EXPECT_EQ(combo.Get().GetValue(), U::UNDERLINE_DOTTED);
    EXPECT_TRUE(combo.Get().IsDefined());
}

class BorderLineTest : public PickerTest {
protected:
    // The 200-pixel height covers the drop-down list as well as the closed box, as a combo's
    // creation height does.
    void SetUp() override { ASSERT_TRUE(charfmt_test::SubclassTemplateCombo(combo, owner, 1200, {10, 10, 170, 210})); }
    // Detaches the C++ object but leaves the window alive; it is a child of `owner` and goes with
    // it. The handle is null if SetUp failed before attaching, and TearDown still runs then.
    void TearDown() override {
        if (combo.m_hWnd)
            combo.UnsubclassWindow();
    }
    // How many dark pixels the selection field shows, away from its frame.
    int DarkPixelsInField() {
        combo.Invalidate();
        platform::testing::ClientPicture picture(combo.m_hWnd);
        COMBOBOXINFO info = {};
        info.cbSize = sizeof info;
        ::GetComboBoxInfo(combo.m_hWnd, &info);
        RECT field = info.rcItem;
        ::InflateRect(&field, -3, -2);
        // Each call overwrites `last`, so a caller comparing two styles must copy it before
        // measuring the second one.
        last = picture.Bounds(RGB(0, 0, 0), field);
        return picture.Count(RGB(0, 0, 0), field);
    }
    CComboBorderLine combo;
    RECT last{};
};

TEST_F(BorderLineTest, HoldsTheNineStylesWhateverWasSelected) {
    ASSERT_EQ(combo.GetCount(), 9);
    for (int i = 0; i < 9; ++i) {
        CString text;
        combo.GetLBText(i, text);
        CString expected;
        // The text counts from 1 while styles count from 0: style 6 is the item "-- 7 --".
        expected.Format("-- %d --", i + 1);
        EXPECT_EQ(text, expected);
    }
    EXPECT_EQ(combo.GetBorderLineStyle(), -1) << "before a selection";
    combo.SetBorderLineStyle(6);
    EXPECT_EQ(combo.GetBorderLineStyle(), 6);
    // Attaching fills the combo, and this window already holds nine items. A count that stays at
    // nine shows that filling again adds no duplicates.
    combo.UnsubclassWindow();
    ASSERT_TRUE(combo.SubclassWindow(::GetDlgItem(owner.m_hWnd, 1200)));
    EXPECT_EQ(combo.GetCount(), 9);
}

TEST_F(BorderLineTest, EachItemIsAHorizontalSampleOfItsStyle) {
    combo.SetBorderLineStyle(0);
    int thin = DarkPixelsInField();
    RECT thinBounds = last;
    combo.SetBorderLineStyle(2);
    int thick = DarkPixelsInField();
    RECT thickBounds = last;
    EXPECT_GT(thin, 0) << "the finest line still shows";
    EXPECT_GT(thick, thin) << "a 60-twip line is heavier than a 20-twip one";
    // The sample must be more than five times as wide as it is high; a full rectangle around the
    // item or a vertical stroke would not pass.
    EXPECT_GT(thinBounds.right - thinBounds.left, 5 * (thinBounds.bottom - thinBounds.top))
        << "only the top side shows: a horizontal line across the item";
    EXPECT_GT(thickBounds.bottom - thickBounds.top, thinBounds.bottom - thinBounds.top);

    combo.SetCurSel(-1);
    EXPECT_EQ(DarkPixelsInField(), 0) << "no selection, no sample";
}

TEST_F(BorderLineTest, AChoiceReachesTheParent) {
    ChooseWithTheMouse(combo.m_hWnd, 4);
    EXPECT_TRUE(Chose(owner, 1200));
    EXPECT_EQ(combo.GetBorderLineStyle(), 4);
}

}  // namespace
