// The colour picker and the baseline offset control: the palette colour
// shown, the automatic colour and mixed values left undefined, and the
// offset stepped by the arrows and reported to the parent.
#include <FontColorCombo.h>
#include <FontSubSup.h>
#include <KvCharFormatBase.h>
#include <gtest/gtest.h>
#include <platform/testing.h>

#include "OwnerWindow.h"

namespace {

using charfmt_test::COwnerWindow;
using C = CTriStateCOLORREF;

// Tests two small controls of a character format dialog, a combo box of palette colours and a
// field with arrows for the baseline offset. Both hold three-state values, so most tests set a
// value, then check what the control shows and whether it gives back a defined value.
// ColorPickerTest attaches its combo to a control set up on an owner window; OffsetTest creates
// its control directly. User input goes through real focus, key and mouse messages, and the
// owner's list of notices shows what the parent was told.
class ColorPickerTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(charfmt_test::SubclassTemplateCombo(combo, owner, 1300, {10, 10, 170, 310})); }
    // Runs even when SetUp failed, hence the check for a window. Detaching here, while both
    // objects are intact, keeps the combo's destructor from destroying a window it was only
    // attached to.
    void TearDown() override {
        if (combo.m_hWnd)
            combo.UnsubclassWindow();
    }
    COwnerWindow owner;
    CFontColorCombo combo;
};

TEST_F(ColorPickerTest, ListsThePaletteAndStartsMixed) {
    ASSERT_EQ(combo.GetCount(), 16);
    CString text;
    combo.GetLBText(3, text);
    EXPECT_EQ(text, "-");
    EXPECT_FALSE(combo.GetColor().IsDefined());
}

TEST_F(ColorPickerTest, ShowsTheNearestPaletteColour) {
    // Each channel is 8 away from silver's 192 and 55 away from white, so silver wins. Reading
    // back gives 192, which means that setting and getting a colour does not round-trip unless it
    // is in the palette.
    combo.SetColor(C(RGB(200, 200, 200)));
    EXPECT_EQ(combo.GetCurSel(), 8) << "silver";
    EXPECT_EQ(combo.GetColor().GetValue(), 0xC0C0C0u) << "the palette colour, not the one set";
    EXPECT_TRUE(combo.GetColor().IsDefined());
    combo.SetColor(C(RGB(255, 255, 255)));
    EXPECT_EQ(combo.GetCurSel(), 15);

    // An undefined colour clears the selection left by white. The getter relies on that selection,
    // so nothing selected means undefined.
    combo.SetColor(C());
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_FALSE(combo.GetColor().IsDefined()) << "mixed comes back undefined";
}

TEST_F(ColorPickerTest, TheAutomaticColourSurvivesAnUntouchedPicker) {
    combo.SetColor(C((COLORREF)CKvCharFormatBase::AUTO_COLOR));
    EXPECT_EQ(combo.GetCurSel(), -1) << "no item stands for the automatic colour";
    EXPECT_FALSE(combo.GetColor().IsDefined()) << "so applying the result leaves the colour automatic";

    // Once the user picks a colour it is defined.
    charfmt_test::ChooseWithTheMouse(combo.m_hWnd, 9);
    // Index 9 is red. The selection alone makes the result defined, although the automatic colour
    // was set before.
    EXPECT_TRUE(combo.GetColor().IsDefined());
    EXPECT_EQ(combo.GetColor().GetValue(), (COLORREF)RGB(255, 0, 0));
}

TEST_F(ColorPickerTest, NamesAreWrittenInBlackOrWhiteByTheSwatchsBrightness) {
    // The two greys pin the threshold: 128 still gets a black label, 127 a white one. Yellow and
    // navy show the choice for real colours.
    const struct {
        COLORREF swatch;
        COLORREF label;
    } rows[] = {{RGB(255, 255, 0), RGB(0, 0, 0)},
                {RGB(0, 0, 128), RGB(255, 255, 255)},
                {RGB(128, 128, 128), RGB(0, 0, 0)},
                {RGB(127, 127, 127), RGB(255, 255, 255)}};
    for (const auto& row : rows)
        EXPECT_EQ(CFontColorCombo::GetLabelColor(row.swatch), row.label) << std::hex << row.swatch;

    // The closed field shows the selected swatch.
    combo.SetColor(C(RGB(0, 0, 128)));
    combo.Invalidate();
    platform::testing::ClientPicture picture(combo.m_hWnd);
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    ASSERT_TRUE(combo.GetComboBoxInfo(&info));
    // Only the item area of the closed field is counted, without the button. The count is a lower
    // bound because the name is written over the swatch.
    EXPECT_GT(picture.Count(RGB(0, 0, 128), info.rcItem), 100);
}

class OffsetTest : public testing::Test {
protected:
    void SetUp() override {
        // 1400 is the control's ID; Commits picks the notices of this control by it.
        ASSERT_TRUE(offset.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 34), &owner, 1400));
        platform::testing::PumpUntilIdle();
    }
    CString Shown() {
        CString text;
        // With no field the text stays empty, so a missing child reads like a mixed value. The
        // layout test checks separately that the field exists.
        if (CWnd* field = offset.GetDlgItem(CFontSubSup::IDC_TEXT))
            field->GetWindowText(text);
        return text;
    }
    // Steps with the arrow keys, which the scroll bar turns into the same
    // scroll actions as its arrows (a held mouse button would repeat).
    void Step(bool up) {
        offset.SetFocus();
        platform::testing::PressKey(up ? VK_UP : VK_DOWN);
    }
    // Counts over the whole test, as the list is not emptied by reading. A test that wants an
    // exact number clears it first.
    int Commits() const {
        int n = 0;
        for (const charfmt_test::Notice& notice : owner.notices)
            n += notice.message == WM_NOTIFY && notice.id == 1400 && notice.code == 100;
        return n;
    }
    COwnerWindow owner;
    CFontSubSup offset;
};

TEST_F(OffsetTest, LaysOutAFieldAndTheArrows) {
    CWnd* field = offset.GetDlgItem(CFontSubSup::IDC_TEXT);
    CWnd* arrows = offset.GetDlgItem(CFontSubSup::IDC_ARROWS);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(arrows, nullptr);
    CRect f, a;
    field->GetWindowRect(&f);
    arrows->GetWindowRect(&a);
    offset.ScreenToClient(&f);
    offset.ScreenToClient(&a);
    // In a control 100 by 24 the arrows take the rightmost 15, then one unit stays free, and the
    // field fills 4 to 84.
    EXPECT_EQ(a, CRect(85, 0, 100, 24));
    EXPECT_EQ(f, CRect(4, 0, 84, 24));
    EXPECT_TRUE(offset.GetExStyle() & WS_EX_CONTROLPARENT);
    EXPECT_FALSE(offset.Get().IsDefined());
    EXPECT_EQ(Shown(), "");
}

TEST_F(OffsetTest, ShowsTheOffsetInWholePoints) {
    // A point is 20 units and the fraction is cut off towards zero: 30 / 20 = 1.5 shows 1, and -30
    // shows -1, not -2. Zero has a text of its own, which sets it apart from the empty field of a
    // mixed value.
    const struct {
        CTriStateInt value;
        const char* text;
    } rows[] = {{CTriStateInt(30), "1 pt"}, {CTriStateInt(-30), "-1 pt"}, {CTriStateInt(0), "(none)"},
                {CTriStateInt(1000), "50 pt"}, {CTriStateInt(), ""}};
    for (const auto& row : rows) {
        offset.Set(row.value);
        EXPECT_EQ(Shown(), row.text);
        EXPECT_EQ(offset.Get().IsDefined(), row.value.IsDefined());
    }
}

TEST_F(OffsetTest, TheArrowsStepByAPointWithinTheRange) {
    // A mixed value has nothing to step from, so the first step yields 0 in whichever direction it
    // goes, here down.
    Step(false);
    EXPECT_TRUE(offset.Get().IsDefined()) << "the first step from mixed gives 0";
    EXPECT_EQ(offset.Get().GetValue(), 0);
    EXPECT_EQ(Shown(), "(none)");
    EXPECT_GE(Commits(), 2) << "the step and the end of the scroll both notify";

    // 980 + 20 reaches the upper limit of 1000 exactly, and the next step stays there. Below, -990
    // - 20 would be -1010 and is held at -1000, so a step can be shorter than a point.
    offset.Set(CTriStateInt(980));
    Step(true);
    EXPECT_EQ(offset.Get().GetValue(), 1000);
    Step(true);
    EXPECT_EQ(offset.Get().GetValue(), 1000);
    EXPECT_EQ(Shown(), "50 pt");

    offset.Set(CTriStateInt(-990));
    Step(false);
    EXPECT_EQ(offset.Get().GetValue(), -1000);

    offset.Set(CTriStateInt(100));
    // Drops the notices of the earlier steps, so the one counted below comes from the thumb
    // message alone: the parent is told even though the value stays at 100.
    owner.notices.clear();
    offset.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 3), 0);
    EXPECT_EQ(offset.Get().GetValue(), 100) << "the thumb does not step";
    EXPECT_EQ(Commits(), 1);
}

TEST_F(OffsetTest, TheFocusGoesOnToTheArrows) {
    offset.SetFocus();
    platform::testing::PumpUntilIdle();
    // The focus was given to the outer control, which passes it on to the scroll bar. Only there
    // do the arrow keys turn into scroll actions.
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(offset.m_hWnd, CFontSubSup::IDC_ARROWS));
    offset.Set(CTriStateInt(0));
    platform::testing::PressKey(VK_UP);
    EXPECT_EQ(offset.Get().GetValue(), 20) << "the arrow keys step the value";
}

}  // namespace
