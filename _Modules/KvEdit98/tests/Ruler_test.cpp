// The ruler: units and snapping, the markers and tab stops under the
// mouse, single and double clicks on a tab stop, auto-scrolling and its
// picture.
#include "RulerTestSupport.h"

#include <platform/test_paths.h>

#include <filesystem>

using ruler_test::Sent;

TEST(RulerUnits, PositionsSnapToTheNearestTickOfTheUnit) {
    struct Row {
        LONG twips;
        double perUnit;
        double ticks;
        LONG snapped;
    };
    const Row rows[] = {
        {0, 1440.0, 16, 0},        {44, 1440.0, 16, 0},      {45, 1440.0, 16, 0},  // exactly half a step stays
        {46, 1440.0, 16, 90},      {1500, 1440.0, 16, 1530}, {1440, 1440.0, 16, 1440},
        {-10, 1440.0, 16, 0},      {-50, 1440.0, 16, -90},   {35, 566.93, 8, 0},
        {36, 566.93, 8, 70},       {1500, 566.93, 8, 1488},  {567, 566.93, 8, 566},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CRulerControl::SnapTo(r.twips, r.perUnit, r.ticks), r.snapped)
            << r.twips << " twips at " << r.perUnit << " twips a unit";
}

TEST_F(RulerTest, ConvertsAtTheEditingScale) {
    struct Row {
        short num, den;
        LONG twips, pixels, back;
    };
    const Row rows[] = {{1, 1, 1440, 96, 1440}, {2, 1, 1440, 192, 1440}, {1, 2, 1440, 48, 1440}, {3, 4, 100, 4, 80}};
    for (const Row& r : rows) {
        Para().nScaleNum = r.num;
        Para().nScaleDen = r.den;
        EXPECT_EQ(ruler_.TwipsToPixels(r.twips), r.pixels) << r.num << ":" << r.den;
        EXPECT_EQ(ruler_.PixelsToTwips(r.pixels), r.back) << r.num << ":" << r.den;
    }
}

TEST_F(RulerTest, AClickOnTheStripAddsALeftTabAtTheNearestSixteenth) {
    ClickAt({X(0) + 100, 14});
    ASSERT_EQ(host_.Changes(), (std::vector<Sent>{{RULER_ADD_TAB, CRulerControl::TAB_LEFT, 1530}}));
    ASSERT_EQ(Para().nTabCount, 1);
    EXPECT_EQ(Para().tabs[0].lPosition, 1530);
    EXPECT_EQ(host_.Of(RULER_DRAGGING).front().lParam, 1530);

    // Centimetres: quarters of a centimetre.
    host_.sent.clear();
    ruler_.SetMeasurements(TRUE);
    ClickAt({X(0) + 200, 14});
    EXPECT_EQ(host_.Changes(), (std::vector<Sent>{{RULER_ADD_TAB, CRulerControl::TAB_LEFT, 2976}}));
}

TEST_F(RulerTest, AClickOutsideTheTabStripAddsNothing) {
    ClickAt({X(0) + 100, 4});
    ClickAt({X(0) + 100, 22});
    EXPECT_TRUE(host_.Changes().empty());
    EXPECT_EQ(Para().nTabCount, 0);
}

TEST_F(RulerTest, TheRightMarkerStopsHalfAnInchRightOfTheFirstLine) {
    Para().lLeftIndent = 720;
    Para().lFirstLineIndent = 720;  // the first line starts at 1440
    DragTo({X(8640), 20}, {X(1440), 20});
    EXPECT_EQ(Para().lRightIndent, 8640 - 2160);
    EXPECT_EQ(host_.Of(RULER_DRAGGING).back().lParam, 2160);
    EXPECT_EQ(host_.Changes(), (std::vector<Sent>{{RULER_SET_RIGHT_INDENT, 0, 8640 - 2160}}));
}

TEST_F(RulerTest, TheLowerPartOfTheLeftMarkerTakesTheFirstLineAlongTheUpperPartLeavesIt) {
    struct Row {
        const char* part;
        int y;
        LONG first;  // the first-line indent afterwards, relative to the left
        std::vector<Sent> changes;
    };
    const Row rows[] = {
        {"lower", 20, 720, {{RULER_SET_LEFT_INDENT, 0, 2880}}},
        {"upper", 11, -720, {{RULER_SET_LEFT_INDENT, 0, 2880}, {RULER_SET_FIRST_INDENT, 0, -720}}},
    };
    for (const Row& r : rows) {
        Para().lLeftIndent = 1440;
        Para().lFirstLineIndent = 720;
        host_.sent.clear();
        DragTo({X(1440), r.y}, {X(2880), r.y});
        EXPECT_EQ(Para().lLeftIndent, 2880) << r.part;
        EXPECT_EQ(Para().lFirstLineIndent, r.first) << r.part;
        EXPECT_EQ(host_.Changes(), r.changes) << r.part;
    }
}

TEST_F(RulerTest, IndentsAndTabsDraggedLeftOfZeroStayAtZero) {
    Para().lLeftIndent = 1440;
    DragTo({X(1440), 20}, {2, 20});
    EXPECT_EQ(Para().lLeftIndent, 0);
    EXPECT_EQ(Para().lFirstLineIndent, 0);

    SetTabs({{1440, CRulerControl::TAB_LEFT}});
    host_.sent.clear();
    DragTo({X(1440), 14}, {1, 14});
    EXPECT_EQ(host_.Changes(), (std::vector<Sent>{{RULER_DELETE_TAB, 1, 1440}, {RULER_ADD_TAB, 0, 0}}));
}

TEST_F(RulerTest, AMovedTabIsDeletedAndAddedAtItsNewPlace) {
    SetTabs({{1440, CRulerControl::TAB_RIGHT}});
    DragTo({X(1440) - 2, 14}, {X(2880), 14});
    EXPECT_EQ(host_.Changes(),
              (std::vector<Sent>{{RULER_DELETE_TAB, 1, 1440}, {RULER_ADD_TAB, CRulerControl::TAB_RIGHT, 2880}}));
    ASSERT_EQ(Para().nTabCount, 1);
    EXPECT_EQ(Para().tabs[0].lPosition, 2880);
}

TEST_F(RulerTest, ATabDraggedOffIsDeletedAndComesBackWithItsAlignment) {
    SetTabs({{1440, CRulerControl::TAB_CENTER}});
    Press({X(1440), 14});
    MoveTo({X(1440), 40});
    EXPECT_EQ(host_.Changes(), (std::vector<Sent>{{RULER_DELETE_TAB, 0, 1440}}));
    EXPECT_EQ(Para().nTabCount, 0);

    // Back on the strip with the button still down: 2400 twips snap to 2430.
    MoveTo({X(2400), 14});
    Release({X(2400), 14});
    EXPECT_EQ(host_.Changes(), (std::vector<Sent>{{RULER_DELETE_TAB, 0, 1440},
                                                  {RULER_ADD_TAB, CRulerControl::TAB_CENTER, 2430}}));
    ASSERT_EQ(Para().nTabCount, 1);
    EXPECT_EQ(Para().tabs[0].lPosition, 2430);
    EXPECT_EQ(Para().tabs[0].nAlignment, CRulerControl::TAB_CENTER);
}

TEST_F(RulerTest, SingleClicksCycleATabsAlignment) {
    ::SetDoubleClickTime(150);
    SetTabs({{1440, CRulerControl::TAB_LEFT}});
    const LONG expected[] = {CRulerControl::TAB_CENTER, CRulerControl::TAB_RIGHT, CRulerControl::TAB_LEFT};
    for (LONG alignment : expected) {
        host_.sent.clear();
        SingleClickAt({X(1440) + 1, 14});
        EXPECT_EQ(host_.Changes(), (std::vector<Sent>{{RULER_SET_TAB_ALIGNMENT, WPARAM(alignment), 0}}));
        EXPECT_EQ(Para().tabs[0].nAlignment, alignment);
    }
}

TEST_F(RulerTest, ADoubleClickOnATabOpensTheTabsDialog) {
    SetTabs({{1440, CRulerControl::TAB_LEFT}, {2880, CRulerControl::TAB_RIGHT}});
    platform::testing::DoubleClick(ruler_.m_hWnd, {X(2880) - 2, 14});
    ::Sleep(::GetDoubleClickTime() + 30);
    platform::testing::PumpUntilIdle(500);
    CRulerTabDialog* dialog = ruler_.GetTabDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->m_hWnd);
    EXPECT_TRUE(dialog->IsWindowVisible());
    // The alignment did not change: the two clicks were one double click.
    EXPECT_TRUE(host_.Of(RULER_SET_TAB_ALIGNMENT).empty());
    CString field;
    dialog->GetDlgItem(4431)->GetWindowText(field);
    EXPECT_STREQ(field, "2.00\"");
    EXPECT_EQ(dialog->GetDlgItem(4439)->SendMessage(LB_GETCOUNT), 2);
    EXPECT_EQ(dialog->IsDlgButtonChecked(4418), BST_CHECKED);
}

TEST_F(RulerTest, DraggingBeyondAnEndScrollsInStepsOf32Pixels) {
    struct Row {
        int x;
        LONG value;  // the auto-scroll value sent when the pointer gets there
        LONG step;
    };
    const Row rows[] = {{600 + 50, 166, 480}, {-51, -166, -480}};
    for (const Row& r : rows) {
        ::Sleep(::GetDoubleClickTime() + 10);  // each press a single click
        host_.sent.clear();
        Para().lScrollPos = 4000;
        Press({X(1440), 22});  // the strip's lower band: no marker, no tab
        platform::user::InjectMouseMove(Screen({r.x, 14}));
        platform::testing::PumpUntilIdle(400);
        Release({r.x, 14});
        const std::vector<Sent> scrolls = host_.Of(RULER_SCROLL);
        ASSERT_FALSE(scrolls.empty()) << r.x;
        EXPECT_EQ(scrolls.front().lParam, r.value) << r.x;
        EXPECT_NE(std::find(scrolls.begin(), scrolls.end(), Sent{RULER_SCROLL, 0, r.step}), scrolls.end()) << r.x;
        // After the button is up nothing scrolls any more.
        host_.sent.clear();
        platform::testing::PumpUntilIdle(300);
        EXPECT_TRUE(host_.Of(RULER_SCROLL).empty()) << r.x;
    }
}

TEST_F(RulerTest, PaintsThePageTheScaleAndTheMarkers) {
    Para().lLeftIndent = 720;
    Para().lFirstLineIndent = 720;
    Para().lRightIndent = 1440;
    Para().lDocWidth = 7200;
    SetTabs({{2880, CRulerControl::TAB_LEFT}});
    Para().bRightMixed = TRUE;
    platform::testing::PumpUntilIdle(300);
    platform::testing::SaveWindowPng(ruler_.m_hWnd, platform::testing::BuildPath("KVEDIT98_PICTURES", "/ruler.png"));
    platform::testing::ClientPicture picture(ruler_.m_hWnd);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(picture.At(X(0) - 5, 12), face);          // left of the page
    EXPECT_EQ(picture.At(X(7200) + 5, 12), face);       // right of it
    EXPECT_EQ(picture.At(X(1440) + 4, 12), RGB(255, 255, 255));  // the page, between ticks
    EXPECT_EQ(picture.At(0, 12), RGB(0, 0, 0));         // the frame
    // The left tab: its stem rises from the tab's pixel.
    EXPECT_EQ(picture.At(X(2880), 11), RGB(0, 0, 0));
    // The first-line marker's top edge and the left marker's bottom edge.
    EXPECT_EQ(picture.At(X(1440) - 4, 1), RGB(0, 0, 0));
    EXPECT_GT(picture.Count(RGB(0, 0, 0), RECT{X(720) - 4, 15, X(720) + 5, 23}), 10);
    // A major tick of the inch scale at 4 inches.
    EXPECT_EQ(picture.At(X(5760), 3), RGB(0, 0, 0));
}
