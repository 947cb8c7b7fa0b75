// The editor container in a dialog of the window layer: its layout with and
// without the ruler, the ruler's messages applied to the control, the
// paragraph copied to the ruler, scrolling, focus and message-filter
// notices at the parent, the Tabs command, and the whole editor driven
// with the mouse through its ruler.
#include "TestEditHost.h"

#include "RichQltContainer.h"
#include "Ruler.h"
#include "RulerTabDialog.h"
#include "TwipsPerPixel.h"
#include "resource.h"

#include <DialogTestSupport.h>
#include <richedit.h>
#include <platform/test_paths.h>
#include <platform/user/WindowObject.h>

#include <string>
#include <vector>

namespace container_test {

// A dialog made from a template in memory that records the edit-control
// messages its children send it.
class RecordingDialog : public CDialog {
public:
    struct Command {
        WORD id;
        WORD code;
        HWND from;
    };
    struct Filter {
        UINT_PTR wParam;
        MSGFILTER record;
    };
    std::vector<Command> commands;
    std::vector<Filter> filters;

    BOOL Make() {
        // DLGTEMPLATE, no menu, the default class, the title "Editor".
        std::vector<WORD> t(64, 0);
        const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
        t[0] = LOWORD(style);
        t[1] = HIWORD(style);
        t[4] = 0;                                      // no items
        t[5] = 10, t[6] = 10, t[7] = 300, t[8] = 200;  // x, y, cx, cy
        const char16_t title[] = u"Editor";
        for (size_t i = 0; i < std::size(title); ++i) t[11 + i] = title[i];
        if (!CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(t.data()), nullptr)) return FALSE;
        MoveWindow(40, 40, 560, 380);
        return TRUE;
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return CDialog::OnCommand(wParam, lParam);
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        auto* record = reinterpret_cast<MSGFILTER*>(lParam);
        if (record && record->nmhdr.code == static_cast<UINT>(CRichQltContainer::kMsgFilterCode)) {
            filters.push_back({wParam, *record});
            // What the parent changes stays with its copy.
            record->msg = WM_NULL;
        }
        return CDialog::OnNotify(wParam, lParam, pResult);
    }
    void OnOK() override {}
    void OnCancel() override {}
};

constexpr UINT kContainerId = 300;

}  // namespace container_test

using container_test::kContainerId;

TEST(RichQltContainerAlignment, MessageAlignmentsBecomeTheControlsTabAlignments) {
    struct Row {
        WPARAM message;
        short control;
    };
    const Row rows[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {WPARAM(-1), 0}, {0x10001, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(CRichQltContainer::TabAlignmentFromMessage(r.message), r.control) << r.message;
}

class RichQltContainerTest : public EditEnvironmentTest {
protected:
    void SetUp() override {
        EditEnvironmentTest::SetUp();
        ASSERT_TRUE(dialog_.Make());
        ASSERT_TRUE(container_.Create(0, WS_CHILD | WS_VISIBLE, CRect(10, 10, 530, 330), &dialog_, kContainerId));
        platform::testing::PumpUntilIdle(500);
    }
    void DestroyControls() override {
        if (::GetCapture()) ::ReleaseCapture();
        if (container_.m_hWnd) container_.DestroyWindow();
        if (dialog_.m_hWnd) dialog_.DestroyWindow();
        platform::testing::PumpUntilIdle(200);
    }

    CRichQlt& Qlt() { return *container_.GetRichQlt(); }
    CRulerControl::PARAGRAPH& Para() { return container_.GetRuler()->GetParagraph(); }
    CRect ControlRect() {
        CRect r;
        Qlt().GetWindowRect(&r);
        container_.ScreenToClient(&r);
        return r;
    }
    int RulerWindows() {
        int n = 0;
        for (HWND child = ::GetWindow(container_.m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (edit_test::WindowText(child) == "QltRuler") ++n;
        }
        return n;
    }
    std::vector<LONG> ControlTabs() {
        std::vector<LONG> tabs;
        for (short i = 0; i < Qlt().GetTabCount(); ++i) tabs.push_back(Qlt().GetTabLocations(i));
        return tabs;
    }

    edit_test::TestEditHost host_;
    container_test::RecordingDialog dialog_;
    CRichQltContainer container_;
};

TEST_F(RichQltContainerTest, TheControlFillsTheContainerBelowTheRuler) {
    EXPECT_EQ(ControlRect(), CRect(0, 0, 520, 320));
    EXPECT_EQ(Qlt().GetDlgCtrlID(), 1);
    EXPECT_EQ(container_.GetRuler(), nullptr);

    container_.ShowRuler(FALSE, FALSE);  // none to hide
    EXPECT_EQ(ControlRect(), CRect(0, 0, 520, 320));

    container_.ShowRuler(TRUE, FALSE);
    CRulerControl* ruler = container_.GetRuler();
    ASSERT_NE(ruler, nullptr);
    container_.ShowRuler(TRUE, TRUE);
    EXPECT_EQ(container_.GetRuler(), ruler);
    EXPECT_EQ(RulerWindows(), 1);
    EXPECT_EQ(ControlRect(), CRect(0, 25, 520, 320));
    CRect rulerRect;
    ruler->GetWindowRect(&rulerRect);
    container_.ScreenToClient(&rulerRect);
    EXPECT_EQ(rulerRect, CRect(0, 0, 520, 25));

    container_.MoveWindow(10, 10, 400, 200);
    ruler->GetWindowRect(&rulerRect);
    container_.ScreenToClient(&rulerRect);
    EXPECT_EQ(rulerRect, CRect(0, 0, 400, 25));
    EXPECT_EQ(ControlRect(), CRect(0, 25, 400, 200));

    container_.ShowRuler(FALSE, FALSE);
    EXPECT_EQ(container_.GetRuler(), nullptr);
    EXPECT_EQ(RulerWindows(), 0);
    EXPECT_EQ(ControlRect(), CRect(0, 0, 400, 200));
}

TEST_F(RichQltContainerTest, TheRulerShowsTheParagraphUnderTheCaret) {
    Qlt().SetText("first paragraph\r\nsecond paragraph");
    Qlt().SetSel(0, 0);
    Qlt().SetLeftIndent(720);
    Qlt().SetFirstLineIndent(360);
    Qlt().SetRightIndent(1440);
    Qlt().SetTabAlignment(-1, 1);
    Qlt().SetTabAdd(2880);
    Qlt().SetSel(20, 20);
    Qlt().SetLeftIndent(1440);
    Qlt().SetSel(0, 0);
    container_.ShowRuler(TRUE, FALSE);
    CRulerControl::PARAGRAPH& p = Para();
    EXPECT_EQ(p.lLeftIndent, 720);
    EXPECT_EQ(p.lFirstLineIndent, 360);
    EXPECT_EQ(p.lRightIndent, 1440);
    EXPECT_EQ(p.lDocWidth, Qlt().GetDocWidth());
    EXPECT_EQ(p.lTextLeftMargin, Qlt().GetTextLeftMargin());
    ASSERT_EQ(p.nTabCount, 1);
    EXPECT_EQ(p.tabs[0].lPosition, 2880);
    EXPECT_EQ(p.tabs[0].nAlignment, CRulerControl::TAB_CENTER);
    EXPECT_FALSE(p.bLeftMixed);

    // Over both paragraphs the left and first-line indents differ: mixed,
    // shown at the first paragraph's, and the selection stays as it was.
    Qlt().SetSel(3, 22);
    container_.UpdateRuler();
    EXPECT_TRUE(p.bLeftMixed);
    EXPECT_EQ(p.lLeftIndent, 720);
    EXPECT_TRUE(p.bFirstLineMixed);
    EXPECT_EQ(p.lFirstLineIndent, 360);
    EXPECT_TRUE(p.bRightMixed);
    EXPECT_EQ(p.lRightIndent, 1440);
    EXPECT_EQ(Qlt().GetSelStart(), 3);
    EXPECT_EQ(Qlt().GetSelLength(), 19);
    EXPECT_EQ(Qlt().GetLeftIndent(), CRulerControl::kMixed);

    // The caret moved into the second paragraph: the control's change
    // event brings that paragraph to the ruler.
    Qlt().SetChangeEventMask(0x10 | 0x400);
    Qlt().SetSel(0, 0);
    container_.SetFocus();
    platform::testing::PumpUntilIdle(300);
    platform::testing::PressKey(VK_DOWN);
    EXPECT_FALSE(p.bLeftMixed);
    EXPECT_EQ(p.lLeftIndent, 1440);
    EXPECT_EQ(p.nTabCount, 0);
}

TEST_F(RichQltContainerTest, RulerMessagesAreAppliedToTheControlAndReadBack) {
    Qlt().SetText("one paragraph");
    container_.ShowRuler(TRUE, FALSE);
    struct Row {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    const Row rows[] = {
        {RULER_SET_LEFT_INDENT, 0, 1440},
        {RULER_SET_FIRST_INDENT, 0, LPARAM(WORD(-720))},  // the low 16 bits, signed
        {RULER_SET_RIGHT_INDENT, 0, 720},
        {RULER_ADD_TAB, 2, 2880},
        {RULER_ADD_TAB, 7, 4320},
        {RULER_SET_TAB_ALIGNMENT, 1, 1},
    };
    for (const Row& r : rows) EXPECT_EQ(container_.SendMessage(r.message, r.wParam, r.lParam), 0) << r.message;
    EXPECT_EQ(Qlt().GetLeftIndent(), 1440);
    EXPECT_EQ(Qlt().GetFirstLineIndent(), -720);
    EXPECT_EQ(Qlt().GetRightIndent(), 720);
    EXPECT_EQ(ControlTabs(), (std::vector<LONG>{2880, 4320}));
    EXPECT_EQ(Qlt().GetTabAlignment(0), 2);
    EXPECT_EQ(Qlt().GetTabAlignment(1), 1);
    CRulerControl::PARAGRAPH& p = Para();
    EXPECT_EQ(p.lLeftIndent, 1440);
    EXPECT_EQ(p.lFirstLineIndent, -720);
    EXPECT_EQ(p.lRightIndent, 720);
    ASSERT_EQ(p.nTabCount, 2);
    EXPECT_EQ(p.tabs[1].nAlignment, CRulerControl::TAB_CENTER);

    // Deleting with wParam 1 leaves the ruler's copy for the caller.
    container_.SendMessage(RULER_DELETE_TAB, 1, 2880);
    EXPECT_EQ(ControlTabs(), (std::vector<LONG>{4320}));
    EXPECT_EQ(p.nTabCount, 2);
    container_.SendMessage(RULER_DELETE_TAB, 0, 4320);
    EXPECT_TRUE(ControlTabs().empty());
    EXPECT_EQ(p.nTabCount, 0);

    // Without a ruler the control still follows.
    container_.ShowRuler(FALSE, FALSE);
    container_.SendMessage(RULER_SET_LEFT_INDENT, 0, 720);
    container_.SendMessage(RULER_ADD_TAB, 0, 1440);
    EXPECT_EQ(Qlt().GetLeftIndent(), 720);
    EXPECT_EQ(ControlTabs(), (std::vector<LONG>{1440}));
}

TEST_F(RichQltContainerTest, ScrollStepsStopAtFiveQuartersOfTheDocumentLessTheVisibleWidth) {
    Qlt().SetText("text");
    Qlt().SetDocWidth(14400);
    container_.ShowRuler(TRUE, FALSE);
    CRect client;
    container_.GetRuler()->GetClientRect(&client);
    const LONG visible = static_cast<LONG>(client.Width() * CKvTwipsPerPixel2::GetTwipsPerPixel().GetX());
    const LONG limit = 14400 * 5 / 4 - visible;  // 18000 - 7800
    std::vector<LONG> positions;
    for (int i = 0; i < 10; ++i) {
        container_.SendMessage(RULER_SCROLL, 0, 1440);
        positions.push_back(Qlt().GetScrollHorz());
    }
    EXPECT_LT(positions.back(), limit);
    EXPECT_GE(positions.back() + 1440, limit);
    EXPECT_EQ(positions.back(), Para().lScrollPos);
    const LONG top = positions.back();
    container_.SendMessage(RULER_SCROLL, 0, -1440);
    EXPECT_EQ(Qlt().GetScrollHorz(), top - 1440);
    EXPECT_EQ(Para().lScrollPos, top - 1440);
    container_.SendMessage(RULER_SCROLL, 0, 0);
    EXPECT_EQ(Qlt().GetScrollHorz(), top - 1440);

    // Scrolling the control itself moves the ruler's scale with it.
    Qlt().SetScrollHorz(0);
    Qlt().SendMessage(WM_HSCROLL, SB_PAGERIGHT, 0);
    platform::testing::PumpUntilIdle(300);
    EXPECT_GT(Qlt().GetScrollHorz(), 0);
    EXPECT_EQ(Para().lScrollPos, Qlt().GetScrollHorz());
}

TEST_F(RichQltContainerTest, FocusReachesTheParentAsEditNotifications) {
    CEdit other;
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(10, 340, 200, 360), &dialog_, 301));
    container_.SetFocus();
    platform::testing::PumpUntilIdle(300);
    EXPECT_EQ(::GetFocus(), Qlt().m_hWnd);
    other.SetFocus();
    platform::testing::PumpUntilIdle(300);
    std::vector<WORD> codes;
    for (const auto& c : dialog_.commands)
        if (c.id == kContainerId) {
            codes.push_back(c.code);
            EXPECT_EQ(c.from, container_.m_hWnd);
        }
    EXPECT_EQ(codes, (std::vector<WORD>{0x100, 0x200}));
}

TEST_F(RichQltContainerTest, TheMessageFilterReachesTheParentFromTheContainer) {
    Qlt().SetEventMask(Qlt().GetEventMask() | 0x10000);
    Qlt().SetText("abc");
    container_.SetFocus();
    platform::testing::PumpUntilIdle(300);
    platform::testing::TypeText("x");
    ASSERT_FALSE(dialog_.filters.empty());
    bool sawChar = false;
    for (const auto& f : dialog_.filters) {
        EXPECT_EQ(f.wParam, kContainerId);
        EXPECT_EQ(f.record.nmhdr.hwndFrom, container_.m_hWnd);
        EXPECT_EQ(f.record.nmhdr.idFrom, static_cast<UINT_PTR>(kContainerId));
        if (f.record.msg == WM_CHAR && f.record.wParam == 'x') sawChar = true;
    }
    EXPECT_TRUE(sawChar);
    // The parent's change to its copy did not reach the control.
    EXPECT_EQ(std::string(Qlt().GetText()).find('x') != std::string::npos, true);
}

TEST_F(RichQltContainerTest, TheTabsCommandIsDisabledInSingleLineMode) {
    EXPECT_EQ(edit_test::Update(container_, CRichQltContainer::kTabsDialogCommand).enabled, 1);
    Qlt().SetSingleLineEdit(TRUE);
    EXPECT_EQ(edit_test::Update(container_, CRichQltContainer::kTabsDialogCommand).enabled, 0);

    // The command opens the ruler's dialog once there is a ruler.
    Qlt().SetSingleLineEdit(FALSE);
    EXPECT_TRUE(edit_test::Execute(container_, CRichQltContainer::kTabsDialogCommand));
    container_.ShowRuler(TRUE, FALSE);
    edit_test::Execute(container_, CRichQltContainer::kTabsDialogCommand);
    CRulerTabDialog* tabs = container_.GetRuler()->GetTabDialog();
    ASSERT_TRUE(tabs && tabs->m_hWnd);
    EXPECT_TRUE(tabs->IsWindowVisible());
}

TEST_F(RichQltContainerTest, EnablingRealTimeSpellingAnswersThePreviousValue) {
    EXPECT_FALSE(container_.EnableRealTimeSpellCheck(TRUE));
    EXPECT_TRUE(container_.EnableRealTimeSpellCheck(FALSE));
    VARIANT role;
    VARIANT child{};
    EXPECT_EQ(container_.get_accRole(child, &role), S_OK);
    EXPECT_EQ(role.vt, VT_I4);
    EXPECT_EQ(role.lVal, 7);
}

namespace container_test {

// The mouse on the ruler as the hardware gives it.
class RulerMouse {
public:
    explicit RulerMouse(CRulerControl& ruler) : ruler_(ruler) {}
    // The ruler's x of a position.
    int X(LONG twips) const {
        const CRulerControl::PARAGRAPH& p = ruler_.GetParagraph();
        return ruler_.TwipsToPixels(twips) + ruler_.TwipsToPixels(p.lTextLeftMargin) - ruler_.TwipsToPixels(p.lScrollPos);
    }
    void Move(POINT at) {
        platform::user::InjectMouseMove(Screen(at));
        platform::testing::PumpUntilIdle(500);
    }
    void Button(POINT at, bool down) {
        platform::user::InjectMouseButton(VK_LBUTTON, down, Screen(at));
        platform::testing::PumpUntilIdle(500);
    }
    void Drag(POINT from, POINT to) {
        Move(from);
        Button(from, true);
        Move({(from.x + to.x) / 2, from.y});
        Move(to);
        Button(to, false);
        Pause();
    }
    void Click(POINT at) {
        Move(at);
        Button(at, true);
        Button(at, false);
    }
    // Long enough for the last click not to make a double click.
    void Pause() {
        ::Sleep(::GetDoubleClickTime() + 30);
        platform::testing::PumpUntilIdle(500);
    }

private:
    POINT Screen(POINT client) const {
        ::ClientToScreen(ruler_.m_hWnd, &client);
        return client;
    }
    CRulerControl& ruler_;
};

}  // namespace container_test

TEST_F(RichQltContainerTest, AnEditorIsFormattedWithTheMouseThroughItsRuler) {
    ::SetDoubleClickTime(150);
    Qlt().SetDocWidth(6000);
    Qlt().SetText(
        "Dear Ms Fielding,\r\nI would like to apply for the post of office manager that you advertised "
        "last week.\r\nExperience\tSkills\tReferences");
    Qlt().SetSel(0, 0);
    Qlt().SetBackColor(RGB(255, 255, 255));
    Qlt().SetEditingScale(1, 1);
    container_.ShowRuler(TRUE, FALSE);
    CRulerControl& ruler = *container_.GetRuler();
    container_test::RulerMouse mouse(ruler);
    const int h = CRulerControl::kHeight;

    // The lower part of the left marker takes the first line along.
    mouse.Drag({mouse.X(0), h - 6}, {mouse.X(1440), h - 6});
    EXPECT_EQ(Qlt().GetLeftIndent(), 1440);
    EXPECT_EQ(Qlt().GetFirstLineIndent(), 0);
    // The first-line marker, snapped to the sixteenth: 2140 twips is 2160.
    mouse.Drag({mouse.X(1440), 4}, {mouse.X(2140), 4});
    EXPECT_EQ(Qlt().GetFirstLineIndent(), 720);
    // The upper part moves the left indent alone; the first line stays.
    mouse.Drag({mouse.X(1440), h - 15}, {mouse.X(720), h - 15});
    EXPECT_EQ(Qlt().GetLeftIndent(), 720);
    EXPECT_EQ(Qlt().GetFirstLineIndent(), 1440);
    // The right marker.
    mouse.Drag({mouse.X(6000), h - 6}, {mouse.X(4560), h - 6});
    EXPECT_EQ(Qlt().GetRightIndent(), 6000 - 4590);  // 4560 snaps to 4590

    // A click on the strip 100 pixels right of 0 adds a left tab at 1530.
    mouse.Click({mouse.X(0) + 100, h - 10});
    mouse.Pause();
    ASSERT_EQ(ControlTabs(), (std::vector<LONG>{1530}));
    EXPECT_EQ(Qlt().GetTabAlignment(0), 0);
    // Single clicks turn it centre, right and left again.
    for (short alignment : {1, 2, 0}) {
        mouse.Click({mouse.X(1530) + 1, h - 10});
        mouse.Pause();
        EXPECT_EQ(Qlt().GetTabAlignment(0), alignment);
    }
    // A tab dragged to a new place.
    mouse.Drag({mouse.X(1530) + 1, h - 10}, {mouse.X(2880) + 1, h - 10});
    EXPECT_EQ(ControlTabs(), (std::vector<LONG>{2880}));

    // A double click opens the Tabs dialog, whose Set adds 1.234" = 1785.
    mouse.Move({mouse.X(2880) + 1, h - 10});
    platform::testing::DoubleClick(ruler.m_hWnd, {mouse.X(2880) + 1, h - 10});
    CRulerTabDialog* tabs = ruler.GetTabDialog();
    ASSERT_TRUE(tabs && tabs->m_hWnd && tabs->IsWindowVisible());
    const HWND field = ::GetDlgItem(tabs->m_hWnd, IDC_RULER_TAB_POSITION);
    platform::testing::Click(field);
    ::SendMessageA(field, EM_SETSEL, 0, -1);
    platform::testing::PressKey(VK_DELETE);
    platform::testing::TypeText("1.234");
    platform::testing::Click(::GetDlgItem(tabs->m_hWnd, IDC_RULER_ALIGN_RIGHT));
    platform::testing::Click(::GetDlgItem(tabs->m_hWnd, IDC_RULER_TAB_SET));
    EXPECT_EQ(ControlTabs(), (std::vector<LONG>{1785, 2880}));
    EXPECT_EQ(Qlt().GetTabAlignment(0), 2);
    platform::testing::Click(field);
    {
        dlgtest::DialogKeys keys(tabs->m_hWnd);
        platform::testing::PressKey(VK_RETURN);
    }
    EXPECT_FALSE(tabs->m_hWnd);
    EXPECT_EQ(ControlTabs(), (std::vector<LONG>{1785, 2880}));

    // The ruler shows what the control holds.
    CRulerControl::PARAGRAPH& p = Para();
    EXPECT_EQ(p.lLeftIndent, 720);
    EXPECT_EQ(p.lFirstLineIndent, 1440);
    ASSERT_EQ(p.nTabCount, 2);
    EXPECT_EQ(p.tabs[0].lPosition, 1785);

    Qlt().SetSel(30, 30);
    platform::testing::PumpUntilIdle(500);
    ::SetDoubleClickTime(0);
    const std::string picture = platform::testing::BuildPath("KVEDIT98_PICTURES", "/editor_with_ruler.png");
    EXPECT_TRUE(platform::testing::SaveWindowPng(dialog_.m_hWnd, picture));
}
