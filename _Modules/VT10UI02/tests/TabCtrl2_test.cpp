// The tab strip: where its buttons go for a list of texts, the default
// font, selection by index and by click with the notification posted to the
// parent, and the tab look of checked and unchecked buttons.
#include <TabCtrl2.h>

#include <gtest/gtest.h>
#include <platform/testing.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::testing::ControlParent;

constexpr UINT kStripID = 101;

// What the strip's parent was told through WM_COMMAND.
struct Command {
    // For a control's notification the low word is the control id and the high word the
    // notification code; lParam is the control's window handle.
    WPARAM wParam;
    LPARAM lParam;
};
// A window procedure is a plain function with no access to the fixture, so the list is static and
// shared by all tests; SetUp empties it.
std::vector<Command>& Commands() {
    static std::vector<Command> commands;
    return commands;
}
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) Commands().push_back({wParam, lParam});
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

class TabCtrl2Test : public ::testing::Test {
protected:
    void SetUp() override { Commands().clear(); }
    void TearDown() override {
        // The strip goes first, while its parent window still exists; the pump then clears
        // messages still queued before the next test.
        m_strip.reset();
        platform::testing::PumpUntilIdle();
    }
    // Builds a strip 400 pixels wide in the parent and fills it with one button for each text. The
    // reference holds until the next Make or TearDown, since the new strip replaces and deletes
    // the previous one. A null font makes the strip use its default.
    CTabCtrl2& Make(std::vector<const char*> texts, int height = 32, CFont* font = nullptr, int gap = 4,
                    int margin = 12) {
        m_strip = std::make_unique<CTabCtrl2>();
        EXPECT_TRUE(m_strip->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 20, 410, 20 + height),
                                    CWnd::FromHandle(m_parent.Handle()), kStripID));
        CStringArray list;
        for (const char* text : texts) list.Add(text);
        m_strip->CreateButtons(list, font, gap, margin);
        platform::testing::PumpUntilIdle();
        return *m_strip;
    }
    // The button's rectangle in the strip's client coordinates. MapWindowPoints treats the
    // rectangle as two points, hence the count of 2.
    static CRect Placed(CButton2* button) {
        CRect rect;
        button->GetWindowRect(&rect);
        ::MapWindowPoints(nullptr, ::GetParent(button->m_hWnd), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    static std::vector<int> Checks(CTabCtrl2& strip) {
        std::vector<int> checks;
        for (int i = 0; i < strip.GetButtonCount(); ++i) checks.push_back(strip.GetButton(i)->GetCheck());
        return checks;
    }

    // Declared before m_strip, as members are destroyed in reverse order and the strip must not
    // outlive its parent window.
    ControlParent m_parent{ControlParent::Options{.className = "TabStripParent", .proc = RecordingProc}};
    std::unique_ptr<CTabCtrl2> m_strip;
};

TEST_F(TabCtrl2Test, ButtonsAreLaidOutAtTheWidthOfTheirBoldText) {
    CFont arial;
    LOGFONT plain{};
    // A negative height asks for a character height of 12 pixels rather than a cell height. The
    // normal weight matters too: it makes the bold measure differ from the plain one.
    plain.lfHeight = -12;
    plain.lfWeight = FW_NORMAL;
    lstrcpynA(plain.lfFaceName, "Arial", LF_FACESIZE);
    ASSERT_TRUE(arial.CreateFontIndirect(&plain));
    struct Case {
        const char* name;
        std::vector<const char*> texts;
        CFont* font;
        int gap, margin;
        std::vector<bool> visible;
    } const cases[] = {
        {"two tabs", {"GENERAL", "LAYOUT"}, nullptr, 4, 12, {true, true}},
        // An empty caption gives a hidden tab that takes no place.
        {"empty caption", {"FIRST", "", "THIRD"}, nullptr, 4, 12, {true, false, true}},
        {"given font", {"Name", "Address", "Phone"}, &arial, 0, 5, {true, true, true}},
        {"no tabs", {}, nullptr, 4, 12, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTabCtrl2& strip = Make(c.texts, 32, c.font, c.gap, c.margin);
        // Stops the test on a mismatch, because the loop below uses the same index for c.visible.
        ASSERT_EQ(strip.GetButtonCount(), static_cast<int>(c.texts.size()));
        // The left edge expected for the next tab. With a margin of 12 and a gap of 4, a text 50
        // pixels wide in bold gives a tab of 50 + 24 = 74, and the next one starts at 78. A hidden
        // tab does not advance x, so the tab after it starts at the same place.
        int x = 0;
        int boldTotal = 0, plainTotal = 0;
        for (int i = 0; i < strip.GetButtonCount(); ++i) {
            SCOPED_TRACE(testing::Message() << "tab " << i);
            CButton2* button = strip.GetButton(i);
            EXPECT_EQ(::GetParent(button->m_hWnd), strip.m_hWnd);
            EXPECT_EQ(button->GetDlgCtrlID(), 1000 + i);
            const DWORD style = button->GetStyle();
            // Only the first button opens a group, so the dialog manager takes all the tabs as one
            // group for the arrow keys.
            EXPECT_EQ((style & WS_GROUP) != 0, i == 0);
            EXPECT_EQ((style & WS_TABSTOP) != 0, true);
            // BS_CHECKBOX is not the automatic kind: a click does not change the check by itself,
            // so the control's code has to set it.
            EXPECT_EQ((button->GetButtonStyle() & (BS_TYPEMASK | BS_PUSHLIKE)), DWORD(BS_CHECKBOX | BS_PUSHLIKE));
            EXPECT_EQ(button->IsWindowVisible() != FALSE, c.visible[i]);
            // The selected look is bold; a tab is as wide as its bold text.
            const CSize bold = button->CalcTextRect(nullptr, TRUE, nullptr, nullptr);
            const int width = bold.cx + 2 * c.margin;
            EXPECT_EQ(Placed(button), CRect(x, 0, x + width, 32));
            boldTotal += bold.cx;
            plainTotal += button->CalcTextRect(nullptr, FALSE, nullptr, nullptr).cx;
            if (c.visible[i]) x += width + c.gap;
        }
        // A plain font is measured bold all the same.
        if (c.font != nullptr) {
            // Checked just for the given font of normal weight. The default font is bold already,
            // and with no tabs both totals are 0.
            EXPECT_GT(boldTotal, plainTotal);
        }
    }
    // A second set of buttons replaces the first.
    CTabCtrl2& strip = Make({"A", "B", "C"});
    // The handle is kept, as the button itself cannot be asked once it has been replaced.
    const HWND old = strip.GetButton(2)->m_hWnd;
    CStringArray one;
    one.Add("ONLY");
    // Called on the same strip, since Make would build a new one and prove nothing about replacing
    // buttons.
    strip.CreateButtons(one, nullptr, 4, 12);
    EXPECT_EQ(strip.GetButtonCount(), 1);
    EXPECT_FALSE(::IsWindow(old));
}

// A third of the height, cut to a whole number: 32 gives 10, 24 gives 8 and 40 gives 13. The sign
// is negative because the value is a character height.
TEST_F(TabCtrl2Test, DefaultFontIsBoldVerdanaAThirdOfTheHeight) {
    struct Case {
        int height;
        LONG fontHeight;
    } const cases[] = {{32, -10}, {24, -8}, {40, -13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        CTabCtrl2& strip = Make({"GENERAL"}, c.height);
        LOGFONT font{};
        auto hFont = reinterpret_cast<HFONT>(strip.GetButton(0)->SendMessage(WM_GETFONT));
        ASSERT_EQ(::GetObjectA(hFont, sizeof font, &font), int(sizeof font));
        EXPECT_EQ(font.lfHeight, c.fontHeight);
        EXPECT_EQ(font.lfWeight, FW_BOLD);
        EXPECT_EQ(std::string(font.lfFaceName), "Verdana");
    }
}

TEST_F(TabCtrl2Test, SelectionByIndex) {
    CTabCtrl2& strip = Make({"FIRST", "", "THIRD"});
    EXPECT_EQ(Checks(strip), (std::vector<int>{0, 0, 0}));
    // 0 is also the answer when the first tab is selected, so GetCurSel alone cannot tell the two
    // apart; the tests compare the checks as well.
    EXPECT_EQ(strip.GetCurSel(), 0);  // nothing checked
    struct Case {
        UINT index;
        std::vector<int> checks;
        int current;
    } const cases[] = {
        {2, {0, 0, 1}, 2},
        {0, {1, 0, 0}, 0},
        // The hidden tab can still be checked.
        {1, {0, 1, 0}, 1},
        // An index past the buttons unchecks them all.
        {3, {0, 0, 0}, 0},
        {UINT(-1), {0, 0, 0}, 0},
    };
    // The cases run in order on one strip, so each also shows that the previous selection is
    // cleared. UINT(-1) is the largest index and counts as past the buttons.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        strip.SetCurSel(c.index, FALSE);
        EXPECT_EQ(Checks(strip), c.checks);
        EXPECT_EQ(strip.GetCurSel(), c.current);
    }
    // A notification would be posted, so the queue has to run before an empty list means anything.
    platform::testing::PumpUntilIdle();
    EXPECT_TRUE(Commands().empty());  // no notification was asked for
    // The nearest indexes outside the valid 0 to 2. Unlike SetCurSel, which accepts such an index,
    // GetButton throws.
    for (int bad : {-1, 3}) {
        try {
            strip.GetButton(bad);
            ADD_FAILURE() << "no exception for " << bad;
        } catch (CInvalidArgException* e) {
            // MFC exceptions are caught by pointer, and the handler that ends them must call
            // Delete.
            e->Delete();
        }
    }
}

TEST_F(TabCtrl2Test, ClickChecksTheTabAndPostsTheChangeToTheParent) {
    CTabCtrl2& strip = Make({"FIRST", "SECOND", "THIRD"});
    // A silent starting selection, so the click has to uncheck the first tab as well as check the
    // third, and the one command counted below comes from the click.
    strip.SetCurSel(0, FALSE);
    platform::testing::Click(strip.GetButton(2)->m_hWnd);
    EXPECT_EQ(Checks(strip), (std::vector<int>{0, 0, 1}));
    // Stops the test if the list is empty, as the next lines read its first entry.
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].wParam, MAKEWPARAM(kStripID, CTabCtrl2::kSelChanged));
    EXPECT_EQ(Commands()[0].lParam, reinterpret_cast<LPARAM>(strip.m_hWnd));
    // A second click on the checked tab keeps it checked and tells again.
    platform::testing::Click(strip.GetButton(2)->m_hWnd);
    EXPECT_EQ(Checks(strip), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(Commands().size(), 2u);
    // The notification is posted: the parent hears of it only once the
    // queue runs.
    Commands().clear();
    strip.SetCurSel(1, TRUE);
    EXPECT_TRUE(Commands().empty());
    platform::testing::PumpUntilIdle();
    EXPECT_EQ(Commands().size(), 1u);
}

TEST_F(TabCtrl2Test, TabLook) {
    CTabCtrl2& strip = Make({"FIRST", "SECOND"});
    for (int i = 0; i < 2; ++i) {
        CButton2* button = strip.GetButton(i);
        // Hovering tints the white text of an unchecked tab pale yellow, while a checked tab stays
        // navy with or without the mouse over it.
        EXPECT_EQ(button->GetStateColor(CButton1::PartText, CButton1::StateNormal), RGB(255, 255, 255));
        EXPECT_EQ(button->GetStateColor(CButton1::PartText, CButton1::StateHover), RGB(255, 255, 200));
        EXPECT_EQ(button->GetStateColor(CButton1::PartText, CButton1::StateChecked), RGB(0, 0, 64));
        EXPECT_EQ(button->GetStateColor(CButton1::PartText, CButton1::StateHoverChecked), RGB(0, 0, 64));
        EXPECT_EQ(button->GetFlags(), DWORD(0x344));
        // Image list 1 holds the two tab faces, each 70 x 24.
        CImageList* faces = button->GetImageList(1);
        ASSERT_NE(faces, nullptr);
        EXPECT_EQ(faces->GetImageCount(), 2);
        IMAGEINFO info{};
        ASSERT_TRUE(faces->GetImageInfo(0, &info));
        EXPECT_EQ(CRect(info.rcImage).Size(), CSize(70, 24));
    }
    // Both tabs share one face list.
    EXPECT_EQ(strip.GetButton(0)->GetImageList(1), strip.GetButton(1)->GetImageList(1));
    // Painted: the checked tab's text is dark navy on the selected face, the
    // other's white on the idle face.
    strip.SetCurSel(1, FALSE);
    // Taken from the strip's window, so its pixels share the client coordinates that Placed
    // returns.
    platform::testing::ClientPicture picture(strip.m_hWnd);
    const CRect first = Placed(strip.GetButton(0));
    const CRect second = Placed(strip.GetButton(1));
    // A handful of matching pixels could be chance; more than 10 means the text was really drawn
    // in that colour.
    EXPECT_GT(picture.Count(RGB(255, 255, 255), first), 10);
    EXPECT_EQ(picture.Count(RGB(0, 0, 64), first), 0);
    EXPECT_GT(picture.Count(RGB(0, 0, 64), second), 10);
    // Three pixels in from the bottom left corner lies within the 12 pixel margin, clear of the
    // text, so this compares the faces alone.
    EXPECT_NE(picture.At(second.left + 3, second.bottom - 3), picture.At(first.left + 3, first.bottom - 3));
}

}  // namespace
