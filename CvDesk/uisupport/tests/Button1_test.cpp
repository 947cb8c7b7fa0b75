// The owner-drawn button engine: subclassing, the emulated check logic,
// layouts, the image and colour of each state, keyboard and mouse through
// the dialog manager, and a picture of buttons in their states.
#include "uisupport_test_resource.h"

#include <uisupport/Button1.h>
#include <uisupport/testing/ButtonPicture.h>
#include <uisupport/FocusVisibilityMgr.h>
#include <uisupport/HoverWindowTracker.h>

#include <afxdlgs.h>
#include <platform/testing.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::testing::PumpUntilIdle;

constexpr COLORREF kPaper = uisupport::testing::ButtonPicture::kPaper;
// No test sets this colour on a button; it has to equal what the engine uses for disabled text by
// itself, because pixels are counted by exact match.
constexpr COLORREF kDisabledText = RGB(212, 191, 170);

using Picture = uisupport::testing::ButtonPicture;

// An image list of solid 16 x 16 squares, one colour each.
std::unique_ptr<CImageList> SolidImages(const std::vector<COLORREF>& colours) {
    auto list = std::make_unique<CImageList>();
    // The list has no mask, so the squares are fully opaque and a drawn image covers exactly 256
    // pixels. It starts empty and grows by 4, which also lets it take the five colours of the
    // state tests.
    list->Create(16, 16, ILC_COLOR24, 0, 4);
    CClientDC screen(nullptr);
    for (COLORREF colour : colours) {
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&screen, 16, 16);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap* old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 16, 16, colour);
        // A bitmap can be selected into only one DC at a time, so it is taken out here before the
        // image list has to read it.
        dc.SelectObject(old);
        list->Add(&bitmap, static_cast<CBitmap*>(nullptr));
    }
    return list;
}

// Keys reach the dialog manager, as in a modeless dialog's message loop.
HWND g_dialog = nullptr;
// A WH_GETMESSAGE hook that stands in for the IsDialogMessage call of a dialog's own message loop.
// Without it Tab, Enter and the arrow keys would go straight to the focused button and no
// navigation would take place.
LRESULT CALLBACK DialogKeys(int code, WPARAM wParam, LPARAM lParam) {
    auto* msg = reinterpret_cast<MSG*>(lParam);
    // A message that is only peeked at comes through the hook again when it is removed, so
    // PM_REMOVE keeps one key from being handled twice. The hook cannot swallow a message; turning
    // a handled one into WM_NULL leaves the loop nothing to dispatch.
    if (code >= 0 && (wParam & PM_REMOVE) && g_dialog && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST &&
        ::IsDialogMessageA(g_dialog, msg))
        msg->message = WM_NULL;
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// A modeless dialog that records the commands its buttons send.
class CRecordingDialog : public CDialog {
public:
    std::vector<std::pair<int, int>> commands;  // id, notification

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        // The base class goes first, because it also reflects the notification back to the control
        // that sent it. The pair is recorded whatever the result, so handled and unhandled
        // commands both appear in the list, in the order in which their handling finished.
        const BOOL handled = CDialog::OnCommand(wParam, lParam);
        commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return handled;
    }
    // The CDialog versions of OnOK and OnCancel end the dialog, which would hide it in the middle
    // of a test. With empty bodies, Enter and a click on IDOK leave just a recorded command.
    void OnOK() override {}
    void OnCancel() override {}
};

// The dialog is a canvas root in one paper colour, as the system's dialogs
// are, so that their buttons draw over its background.
class CPaperCanvas : public CCanvasHook {
public:
    // The same colour as the first fill of ButtonPicture, so a pixel reads as kPaper both where a
    // button draws its parent's background and where it draws nothing at all.
    void CanvasDraw(CDC* pDC, const CRect& rect) override { pDC->FillSolidRect(rect, kPaper); }
};

// An engine whose text has a fixed size, so that layouts come out in whole
// numbers known in advance.
class CFixedTextButton : public CButton1 {
public:
    // Ignores the bold flag and the bounds and leaves the output rectangle unwritten; only the
    // returned size takes part in the layout.
    CSize CalcTextRect(CDC*, BOOL, const RECT*, RECT*) override { return CSize(40, 12); }
};

// The fixture owns a live dialog, its canvas hook, the key hook and the button objects. Buttons
// made by Make keep their C++ object until TearDown, even when a test destroys the window earlier,
// so the references handed out stay valid for the whole test.
class Button1Test : public ::testing::Test {
protected:
    void SetUp() override {
        CHoverWindowTracker::GetInstance();
        CFocusVisibilityMgr::GetInstance();
        // An empty popup dialog template: style, extended style, no items,
        // position and size, no menu, class or title.
        WORD words[12] = {};
        // The words follow DLGTEMPLATE: 0 and 1 hold the style, 2 and 3 the extended style, 4 the
        // item count and 5 to 8 the rectangle. Words 9 to 11 stay zero for menu, class and title.
        // The style has no DS_SETFONT, so no font data has to follow.
        const DWORD style = WS_POPUP | WS_VISIBLE | WS_CAPTION;
        std::memcpy(words, &style, sizeof style);
        // Position and size are in dialog units and not in pixels, unlike the rectangles that the
        // tests pass to Make.
        words[5] = 10;   // x
        words[6] = 10;   // y
        words[7] = 400;  // cx
        words[8] = 250;  // cy
        m_template.assign(reinterpret_cast<BYTE*>(words), reinterpret_cast<BYTE*>(words) + sizeof words);
        m_template.resize(m_template.size() + 8, 0);
        ASSERT_TRUE(m_dialog.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(m_template.data())));
        g_dialog = m_dialog.m_hWnd;
        // The canvas hook needs an existing window, so it follows the creation of the dialog and
        // comes before the first button is made.
        m_canvas.HookWindow(&m_dialog);
        // The hook is limited to the current thread and its procedure lies in this program, which
        // is why the module handle may be null.
        m_hook = ::SetWindowsHookExA(WH_GETMESSAGE, DialogKeys, nullptr, ::GetCurrentThreadId());
        LOGFONT logFont{};
        // A negative height asks for characters 13 pixels high; a positive one would mean the
        // height of the whole cell, including the internal leading.
        logFont.lfHeight = -13;
        std::strcpy(logFont.lfFaceName, "Arial");
        m_font.CreateFontIndirect(&logFont);
        ::SetForegroundWindow(m_dialog.m_hWnd);
        PumpUntilIdle();
    }
    void TearDown() override {
        // The hover is cleared while the windows still exist, so that the tracker is not left
        // holding the handle of a destroyed button.
        CHoverWindowTracker::GetInstance().SetHoverWindow(nullptr);
        ::UnhookWindowsHookEx(m_hook);
        g_dialog = nullptr;
        m_canvas.UnhookWindow();
        m_dialog.DestroyWindow();
        // The objects go after their windows. Destroying the dialog still sends messages to its
        // subclassed children, and these need a living CButton1 behind them.
        m_buttons.clear();
        PumpUntilIdle();
    }

    // A button window of the dialog made an engine button (by subclassing,
    // as dialogs convert the buttons of their templates).
    template <class T = CButton1>
    T& Make(DWORD style, LPCSTR text, CRect at, int id = 0) {
        // The window starts as an ordinary system button and gets its font before it is
        // subclassed, so the engine takes over a finished control. The rectangle holds edges, not
        // a size: CRect(10, 10, 90, 34) makes a button of 80 x 24.
        HWND hwnd = ::CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | style, at.left, at.top, at.Width(),
                                      at.Height(), m_dialog.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                      ::GetModuleHandleA(nullptr), nullptr);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function that
        // returns a reference cannot do.
        EXPECT_NE(hwnd, nullptr);
        ::SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), FALSE);
        auto button = std::make_unique<T>();
        EXPECT_TRUE(button->SubclassWindow(hwnd));
        // The reference is taken before the pointer is moved. It stays valid when the vector
        // grows, because the vector then moves the pointers and not the buttons.
        T& ref = *button;
        m_buttons.push_back(std::move(button));
        PumpUntilIdle();
        return ref;
    }
    // The tracker also polls the cursor once a second, and a poll can fall
    // between setting the hover and looking at the button; the cursor is
    // put where the hover is (or below the dialog), so that the poll
    // agrees with what the test set.
    void Hover(CWnd* pWnd) {
        CRect rect;
        if (pWnd) {
            pWnd->GetWindowRect(&rect);
            ::SetCursorPos(rect.CenterPoint().x, rect.CenterPoint().y);
        } else {
            m_dialog.GetWindowRect(&rect);
            ::SetCursorPos(rect.CenterPoint().x, rect.bottom + 40);
        }
        // The hover is set directly instead of being left to the cursor, so a test need not wait
        // for the next poll. A null window clears it.
        CHoverWindowTracker::GetInstance().SetHoverWindow(pWnd ? pWnd->m_hWnd : nullptr);
        PumpUntilIdle();
    }
    static std::string ScreenshotPath(const char* name) {
        char exe[MAX_PATH] = {};
        ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
        std::string path(exe);
        // In a path without a slash find_last_of returns npos, and npos + 1 wraps round to 0, so
        // the prefix is empty and the bare name is returned.
        return path.substr(0, path.find_last_of('/') + 1) + name;
    }

    std::vector<BYTE> m_template;
    CRecordingDialog m_dialog;
    CPaperCanvas m_canvas;
    CFont m_font;
    HHOOK m_hook = nullptr;
    std::vector<std::unique_ptr<CButton1>> m_buttons;
};

// ---------------------------------------------------------------------------
// Subclassing.

TEST_F(Button1Test, SubclassingMakesTheWindowOwnerDrawnAndKeepsTheButtonsOwnStyleCheckAndDialogCode) {
    struct Case {
        DWORD type;
        UINT dialogCode;
    };
    const Case cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON}, {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_CHECKBOX, DLGC_BUTTON},      {BS_AUTOCHECKBOX, DLGC_BUTTON},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON}, {BS_3STATE, DLGC_BUTTON},
        {BS_AUTO3STATE, DLGC_BUTTON},    {BS_GROUPBOX, DLGC_STATIC},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const DWORD style = c.type | BS_LEFT | WS_TABSTOP;
        HWND hwnd = ::CreateWindowExA(0, "BUTTON", "x", WS_CHILD | WS_VISIBLE | style, 0, 0, 80, 24, m_dialog.m_hWnd,
                                      nullptr, ::GetModuleHandleA(nullptr), nullptr);
        ::SendMessageA(hwnd, BM_SETCHECK, BST_CHECKED, 0);
        // Read back instead of assumed to be BST_CHECKED, because not every type in the table
        // keeps a check: a system push button or group box ignores BM_SETCHECK. The engine has to
        // preserve whatever the window reported.
        const int checkBefore = static_cast<int>(::SendMessageA(hwnd, BM_GETCHECK, 0, 0));
        CButton1 button;
        ASSERT_TRUE(button.SubclassWindow(hwnd));
        // Only the type bits may change to BS_OWNERDRAW; the alignment and the tab stop of the
        // window have to survive the subclassing.
        EXPECT_EQ(::GetWindowLongA(hwnd, GWL_STYLE) & (BS_TYPEMASK | BS_LEFT | WS_TABSTOP),
                  static_cast<LONG>(BS_OWNERDRAW | BS_LEFT | WS_TABSTOP));
        // The low word holds the styles that belong to the button class. WS_TABSTOP is 0x10000 and
        // so lies outside this comparison; the window style above covers it.
        EXPECT_EQ(button.GetButtonStyle() & 0xFFFF, style & 0xFFFF);
        EXPECT_EQ(::SendMessageA(hwnd, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(c.dialogCode));
        EXPECT_EQ(::SendMessageA(hwnd, BM_GETCHECK, 0, 0), checkBefore);
        EXPECT_EQ(CButton1::FromHandle(hwnd), &button);
        EXPECT_EQ(CButton1::GetStyleOf(hwnd), button.GetButtonStyle());
        // The button lives on the stack, so its window is destroyed before the object goes out of
        // scope at the end of the pass.
        button.DestroyWindow();
    }
    // A window that is no engine button has no object to be found, and its style is then read from
    // the window itself.
    EXPECT_EQ(CButton1::FromHandle(m_dialog.m_hWnd), nullptr);
    EXPECT_EQ(CButton1::GetStyleOf(m_dialog.m_hWnd), static_cast<DWORD>(::GetWindowLongA(m_dialog.m_hWnd, GWL_STYLE)));
}

TEST_F(Button1Test, SetStyleKeepsTheWindowOwnerDrawnAndTheSavedStyle) {
    CButton1& button = Make(BS_PUSHBUTTON, "OK", CRect(10, 10, 90, 34), IDOK);
    // The dialog manager sends BM_SETSTYLE when it moves the default look between push buttons.
    // Taken literally it would replace the type bits and end the owner drawing. The saved type
    // stays BS_PUSHBUTTON too, so the default look has to come from somewhere other than the
    // style.
    button.SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(button.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
    EXPECT_EQ(button.GetButtonStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_PUSHBUTTON));
    EXPECT_TRUE(CButton1::IsPushLikeButton(button.m_hWnd));
}

// ---------------------------------------------------------------------------
// Check emulation.

TEST_F(Button1Test, ClicksCycleTheCheckStateByLogicalType) {
    struct Case {
        DWORD type;
        int initial;
        std::vector<int> afterClicks;
    };
    // The automatic types change on a click and the manual ones do not. BS_AUTO3STATE differs from
    // the system's button: a click checks it or clears it, and once it has left the indeterminate
    // state no click brings it back. A checked radio button stays checked when it is clicked
    // again.
    const Case cases[] = {
        {BS_AUTOCHECKBOX, BST_UNCHECKED, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
        {BS_AUTO3STATE, BST_UNCHECKED, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
        {BS_AUTO3STATE, BST_INDETERMINATE, {BST_CHECKED, BST_UNCHECKED}},
        {BS_CHECKBOX, BST_UNCHECKED, {BST_UNCHECKED, BST_UNCHECKED}},
        {BS_3STATE, BST_INDETERMINATE, {BST_INDETERMINATE}},
        {BS_AUTORADIOBUTTON | WS_GROUP, BST_UNCHECKED, {BST_CHECKED, BST_CHECKED}},
        {BS_RADIOBUTTON | WS_GROUP, BST_UNCHECKED, {BST_UNCHECKED}},
        {BS_PUSHBUTTON | WS_GROUP, BST_UNCHECKED, {BST_UNCHECKED}},
    };
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << (c.type & BS_TYPEMASK) << " from " << c.initial);
        // Ids start at 101 and rise with each case, so a command recorded for one button cannot
        // pass for that of another.
        CButton1& button = Make(c.type, "Option", CRect(10, 10, 110, 34), ++id);
        button.SetCheck(c.initial);
        ASSERT_EQ(button.GetCheck(), c.initial);
        for (int expected : c.afterClicks) {
            // Emptied before each click, so that a size of exactly 1 afterwards shows neither a
            // lost nor a doubled notification.
            m_dialog.commands.clear();
            button.SendMessage(BM_CLICK);
            PumpUntilIdle();
            EXPECT_EQ(button.GetCheck(), expected);
            // The low two bits of the button state carry the check state; the bits above them tell
            // of pushing and focus and are masked off.
            EXPECT_EQ(static_cast<int>(button.GetState() & 3), expected);
            ASSERT_EQ(m_dialog.commands.size(), 1u) << "the dialog still hears the click";
            EXPECT_EQ(m_dialog.commands[0], std::make_pair(id, static_cast<int>(BN_CLICKED)));
        }
        button.DestroyWindow();
    }
}

TEST_F(Button1Test, ADisabledButtonIgnoresClicks) {
    CButton1& box = Make(BS_AUTOCHECKBOX, "Box", CRect(10, 10, 110, 34), 7);
    box.EnableWindow(FALSE);
    // A notification the control sends on its own still does nothing.
    m_dialog.SendMessage(WM_COMMAND, MAKEWPARAM(7, BN_CLICKED), reinterpret_cast<LPARAM>(box.m_hWnd));
    // The second route to a click, by mouse on the window itself, after the notification that was
    // sent to the dialog directly. Neither may change the check of a disabled box.
    platform::testing::Click(box.m_hWnd);
    EXPECT_EQ(box.GetCheck(), BST_UNCHECKED);
}

TEST_F(Button1Test, SetCheckWithTheCurrentValueChangesAndRepaintsNothing) {
    CButton1& box = Make(BS_AUTOCHECKBOX, "Box", CRect(10, 10, 110, 34));
    box.SetCheck(BST_CHECKED);
    PumpUntilIdle();
    CRect pending;
    // No paint may be pending at this point; otherwise the check after the repeated state would
    // find an old update region and could not tell whether the message had added one.
    ASSERT_FALSE(::GetUpdateRect(box.m_hWnd, &pending, FALSE));
    box.SendMessage(BM_SETCHECK, BST_CHECKED | 4);  // masked with 3: the same state
    EXPECT_FALSE(::GetUpdateRect(box.m_hWnd, &pending, FALSE));
    EXPECT_EQ(box.GetCheck(), BST_CHECKED);
    box.SetCheck(BST_UNCHECKED);
    // Asked without pumping messages first, since painting would validate the region and hide the
    // repaint that the change has requested.
    EXPECT_TRUE(::GetUpdateRect(box.m_hWnd, &pending, FALSE));
    EXPECT_EQ(box.GetCheck(), BST_UNCHECKED);
}

TEST_F(Button1Test, AnAutoRadioButtonUnchecksTheOthersOfItsGroupOnly) {
    // Group one: a, b, a system radio button, c.  Group two: d, e.
    CButton1& a = Make(BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, "a", CRect(10, 10, 110, 30), 1);
    // A group runs in creation order from one WS_GROUP window to the next. The order of these
    // calls therefore decides who belongs together: b, the plain button and c follow a, and e
    // follows d. The positions on the dialog play no part.
    CButton1& b = Make(BS_AUTORADIOBUTTON, "b", CRect(10, 30, 110, 50), 2);
    // A system radio button between engine buttons: the engine has to clear it by message, and has
    // to go on past it to reach the rest of the group.
    HWND plain = ::CreateWindowExA(0, "BUTTON", "plain", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 10, 50, 100, 20,
                                   m_dialog.m_hWnd, reinterpret_cast<HMENU>(3), nullptr, nullptr);
    CButton1& c = Make(BS_AUTORADIOBUTTON, "c", CRect(10, 70, 110, 90), 4);
    CButton1& d = Make(BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, "d", CRect(10, 90, 110, 110), 5);
    CButton1& e = Make(BS_AUTORADIOBUTTON, "e", CRect(10, 110, 110, 130), 6);
    // SetCheck does not run the group logic, so a and the plain button can both be checked here.
    // The click on c then has two buttons to clear, one of each sort.
    a.SetCheck(BST_CHECKED);
    ::SendMessageA(plain, BM_SETCHECK, BST_CHECKED, 0);
    e.SetCheck(BST_CHECKED);

    platform::testing::Click(c.m_hWnd);
    EXPECT_EQ(a.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(b.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(::SendMessageA(plain, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(c.GetCheck(), BST_CHECKED);
    EXPECT_EQ(e.GetCheck(), BST_CHECKED) << "another group";

    // The first button of a group leaves the group before it alone, even
    // where its buttons are right next to it.
    platform::testing::Click(d.m_hWnd);
    EXPECT_EQ(d.GetCheck(), BST_CHECKED);
    EXPECT_EQ(e.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(c.GetCheck(), BST_CHECKED);
}

// ---------------------------------------------------------------------------
// Keyboard and mouse.

TEST_F(Button1Test, SpaceTogglesTheFocusedCheckBox) {
    CButton1& box = Make(BS_AUTOCHECKBOX | WS_TABSTOP, "Box", CRect(10, 10, 110, 34), 9);
    box.SetFocus();
    PumpUntilIdle();
    platform::testing::PressKey(VK_SPACE);
    EXPECT_EQ(box.GetCheck(), BST_CHECKED);
    platform::testing::PressKey(VK_SPACE);
    EXPECT_EQ(box.GetCheck(), BST_UNCHECKED);
}

TEST_F(Button1Test, ArrowsMoveTheFocusAndTheCheckThroughARadioGroup) {
    CButton1& a = Make(BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, "a", CRect(10, 10, 110, 30), 1);
    CButton1& b = Make(BS_AUTORADIOBUTTON, "b", CRect(10, 30, 110, 50), 2);
    CButton1& c = Make(BS_AUTORADIOBUTTON, "c", CRect(10, 50, 110, 70), 3);
    // Its WS_GROUP style ends the radio group after c. Without it the arrow keys would go on to
    // this button instead of wrapping round to a.
    CButton1& next = Make(BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP, "next", CRect(10, 80, 110, 104), 4);
    a.SetCheck(BST_CHECKED);
    a.SetFocus();
    PumpUntilIdle();
    // Arrow keys are handled by IsDialogMessage and not by the button, so this test depends on the
    // DialogKeys hook. The dialog manager moves the focus and clicks the radio button it arrives
    // at, which moves the check as well.
    platform::testing::PressKey(VK_DOWN);
    EXPECT_EQ(::GetFocus(), b.m_hWnd);
    EXPECT_EQ(a.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(b.GetCheck(), BST_CHECKED);
    platform::testing::PressKey(VK_DOWN);
    platform::testing::PressKey(VK_DOWN);  // wraps round within the group
    EXPECT_EQ(::GetFocus(), a.m_hWnd);
    EXPECT_EQ(a.GetCheck(), BST_CHECKED);
    EXPECT_EQ(c.GetCheck(), BST_UNCHECKED);
    EXPECT_NE(::GetFocus(), next.m_hWnd);
}

TEST_F(Button1Test, EnterPressesTheDefaultButtonWhichShowsBoldText) {
    CButton1& ok = Make(BS_DEFPUSHBUTTON | WS_TABSTOP, "OK", CRect(10, 10, 90, 34), IDOK);
    CButton1& other = Make(BS_PUSHBUTTON | WS_TABSTOP, "Other", CRect(100, 10, 180, 34), 50);
    CButton1& box = Make(BS_AUTOCHECKBOX | WS_TABSTOP, "Box", CRect(10, 50, 110, 74), 51);
    // The dialog is created from a template without items, so it has not seen a default button; it
    // is told the id here.
    m_dialog.SendMessage(DM_SETDEFID, IDOK);
    // Reads the weight back from the font the engine picks for the button's present state, so the
    // checks need no drawing.
    auto weight = [](CButton1& b) {
        LOGFONT logFont{};
        b.GetStateFont(FALSE)->GetLogFont(&logFont);
        return logFont.lfWeight;
    };

    box.SetFocus();
    PumpUntilIdle();
    EXPECT_TRUE(ok.IsDefaultButton()) << "the focus is on a button that is not push-like";
    EXPECT_GE(weight(ok), FW_BOLD);
    EXPECT_LT(weight(box), FW_BOLD);
    m_dialog.commands.clear();
    platform::testing::PressKey(VK_RETURN);
    // Fatal when nothing was recorded, because back() on an empty vector is undefined.
    ASSERT_FALSE(m_dialog.commands.empty());
    EXPECT_EQ(m_dialog.commands.back().first, IDOK);

    // A push button with the focus takes the bold look from the default.
    other.SetFocus();
    PumpUntilIdle();
    EXPECT_FALSE(ok.IsDefaultButton());
    EXPECT_LT(weight(ok), FW_BOLD);
    EXPECT_GE(weight(other), FW_BOLD);
    other.SetFlags(CButton1::FlagNoDefaultBold);
    EXPECT_LT(weight(other), FW_BOLD);
}

TEST_F(Button1Test, AMouseReleaseOutsideTheButtonIsNoClick) {
    CButton1& box = Make(BS_AUTOCHECKBOX, "Box", CRect(10, 10, 110, 34), 9);
    // The box is 100 x 24 pixels. The first drag ends at (200, 60), outside it, and must not
    // toggle. The second ends at (60, 12), away from where it began but still inside, and counts
    // as a click.
    platform::testing::Drag(box.m_hWnd, CPoint(20, 10), CPoint(200, 60));
    EXPECT_EQ(box.GetCheck(), BST_UNCHECKED);
    platform::testing::Drag(box.m_hWnd, CPoint(20, 10), CPoint(60, 12));
    EXPECT_EQ(box.GetCheck(), BST_CHECKED);
}

TEST_F(Button1Test, AGroupBoxLetsClicksThroughToTheButtonBelowIt) {
    // Made first, the group box lies above the check box in the z-order and is asked first about
    // the mouse. Only its HTTRANSPARENT answer lets the click go on to the window underneath.
    CButton1& group = Make(BS_GROUPBOX, "Group", CRect(5, 5, 200, 120), 20);
    CButton1& below = Make(BS_AUTOCHECKBOX, "Below", CRect(20, 40, 120, 64), 21);
    EXPECT_EQ(group.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(30, 50)), HTTRANSPARENT);
    // The group box starts at (5, 5), so its point (50, 47) is (55, 52) in the dialog, inside the
    // check box at 20 to 120 by 40 to 64.
    platform::testing::Click(group.m_hWnd, CPoint(50, 47));
    EXPECT_EQ(below.GetCheck(), BST_CHECKED);
}

TEST_F(Button1Test, ADisabledButtonPassesTheFocusOn) {
    CButton1& off = Make(BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, "Off", CRect(10, 10, 90, 34), 30);
    // The only enabled tab stop in the dialog, so there is just one place where the focus can go.
    CButton1& on = Make(BS_PUSHBUTTON | WS_TABSTOP, "On", CRect(100, 10, 180, 34), 31);
    // The window layer never gives a disabled window the focus; the button
    // still passes on a focus it is told it has.
    off.SendMessage(WM_SETFOCUS);
    PumpUntilIdle();
    EXPECT_EQ(::GetFocus(), on.m_hWnd);
}

// ---------------------------------------------------------------------------
// Layout.

TEST_F(Button1Test, LayoutsPlaceTheImageAndTheText) {
    // A 100 x 30 client area, a 16 x 16 image and a 40 x 12 text.
    auto images = SolidImages({RGB(0, 0, 255)});
    struct Case {
        const char* name;
        DWORD style;
        // Layout bits, written as numbers. The last three cases set two at once and so fix the
        // precedence: fixed before vertical, vertical before overlaid, overlaid before group.
        DWORD flags;
        CRect image, text;
    };
    // At the side the image takes x 0 to 16 with its top at (30 - 16) / 2 = 7. Centred text uses
    // the other 84 pixels: 16 + (84 - 40) / 2 = 38. Left aligned it keeps 4 pixels from the image
    // and starts at 20; right aligned it ends 2 pixels before the edge, at 98.
    const Case cases[] = {
        {"side, push centred", BS_PUSHBUTTON, 0, {0, 7, 16, 23}, {38, 9, 78, 21}},
        {"side, left", BS_PUSHBUTTON | BS_LEFT, 0, {0, 7, 16, 23}, {20, 9, 60, 21}},
        {"side, right", BS_PUSHBUTTON | BS_RIGHT, 0, {0, 7, 16, 23}, {58, 9, 98, 21}},
        {"side, check box left by default", BS_AUTOCHECKBOX, 0, {0, 7, 16, 23}, {20, 9, 60, 21}},
        {"side, text first centred", BS_PUSHBUTTON | BS_LEFTTEXT, 0, {84, 7, 100, 23}, {22, 9, 62, 21}},
        {"side, text first left", BS_PUSHBUTTON | BS_LEFTTEXT | BS_LEFT, 0, {84, 7, 100, 23}, {2, 9, 42, 21}},
        {"side, text first right", BS_PUSHBUTTON | BS_LEFTTEXT | BS_RIGHT, 0, {84, 7, 100, 23}, {40, 9, 80, 21}},
        {"side, top", BS_PUSHBUTTON | BS_TOP, 0, {0, 0, 16, 16}, {38, 0, 78, 12}},
        {"side, bottom", BS_PUSHBUTTON | BS_BOTTOM, 0, {0, 14, 16, 30}, {38, 18, 78, 30}},
        {"vertical, image below", BS_PUSHBUTTON, 0x01, {42, 14, 58, 30}, {30, 1, 70, 13}},
        {"vertical, image above", BS_PUSHBUTTON | BS_LEFTTEXT, 0x01, {42, 0, 58, 16}, {30, 17, 70, 29}},
        {"vertical, below, top", BS_PUSHBUTTON | BS_TOP, 0x01, {42, 14, 58, 30}, {30, 0, 70, 12}},
        {"vertical, below, bottom", BS_PUSHBUTTON | BS_BOTTOM, 0x01, {42, 14, 58, 30}, {30, -2, 70, 10}},
        {"vertical, above, top", BS_PUSHBUTTON | BS_LEFTTEXT | BS_TOP, 0x01, {42, 0, 58, 16}, {30, 20, 70, 32}},
        {"vertical, above, bottom", BS_PUSHBUTTON | BS_LEFTTEXT | BS_BOTTOM, 0x01, {42, 0, 58, 16}, {30, 18, 70, 30}},
        {"vertical, left", BS_PUSHBUTTON | BS_LEFT, 0x01, {4, 14, 20, 30}, {4, 1, 44, 13}},
        {"vertical, right", BS_PUSHBUTTON | BS_RIGHT, 0x01, {80, 14, 96, 30}, {56, 1, 96, 13}},
        {"overlaid", BS_PUSHBUTTON | BS_LEFT, 0x04, {42, 7, 58, 23}, {30, 9, 70, 21}},
        {"group, text first", BS_PUSHBUTTON, 0x08, {64, 7, 80, 23}, {20, 7, 60, 19}},
        {"group, image first", BS_PUSHBUTTON, 0x10, {20, 7, 36, 23}, {40, 7, 80, 19}},
        {"fixed", BS_PUSHBUTTON, 0x02, {1, 2, 3, 4}, {5, 6, 7, 8}},
        {"fixed before vertical", BS_PUSHBUTTON, 0x03, {1, 2, 3, 4}, {5, 6, 7, 8}},
        {"vertical before overlaid", BS_PUSHBUTTON, 0x05, {42, 14, 58, 30}, {30, 1, 70, 13}},
        {"overlaid before group", BS_PUSHBUTTON, 0x0C, {42, 7, 58, 23}, {30, 9, 70, 21}},
    };
    // The vertical cases centre the text in the 14 pixels the image leaves: (14 - 12) / 2 = 1. A
    // group is centred as one block of 16 + 4 + 40 = 60 pixels, so it starts at (100 - 60) / 2 =
    // 20 and both parts share the top at 7.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& button = Make<CFixedTextButton>(c.style, "text", CRect(0, 0, 100, 30));
        button.SetImageList(0, images.get());
        // Set for all cases, although only the fixed layout may use them. Any other layout that
        // picked them up would show these small numbers in its result.
        button.SetLayoutRects(CRect(1, 2, 3, 4), CRect(5, 6, 7, 8));
        button.SetFlags(c.flags);
        CRect image, text;
        button.CalcLayout(nullptr, &image, &text, FALSE);
        EXPECT_EQ(image, c.image);
        EXPECT_EQ(text, c.text);
        button.DestroyWindow();
    }
}

TEST_F(Button1Test, CalcTextRectMeasuresOneLineAndAlignsItByTheStyle) {
    struct Case {
        DWORD style;
        // For both numbers 0 stands for the left or top edge and 1 for the right or bottom edge.
        int x;  // -1 centred
        int y;  // -1 centred
    };
    const Case cases[] = {
        {BS_PUSHBUTTON, -1, -1},          {BS_PUSHBUTTON | BS_LEFT | BS_TOP, 0, 0},
        {BS_PUSHBUTTON | BS_RIGHT | BS_BOTTOM, 1, 1}, {BS_AUTOCHECKBOX | BS_LEFT | BS_VCENTER, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        CButton1& button = Make(c.style, "Measure me", CRect(0, 0, 160, 40));
        // Without bounds the call only measures; the same size has to come back when bounds are
        // given below.
        const CSize size = button.CalcTextRect(nullptr, FALSE, nullptr, nullptr);
        ASSERT_GT(size.cx, 20);
        ASSERT_GT(size.cy, 8);
        // An area of 140 x 30 that does not start at (0, 0), so that a placement which forgets the
        // origin of the bounds fails.
        const CRect bounds(10, 5, 150, 35);
        CRect placed;
        EXPECT_EQ(button.CalcTextRect(nullptr, FALSE, &bounds, &placed), size);
        EXPECT_EQ(placed.Size(), size);
        // A text 60 pixels wide would start at 10 + (140 - 60) / 2 = 50 when centred, at 10 on the
        // left and at 150 - 60 = 90 on the right.
        const int x = c.x == -1 ? 10 + (140 - size.cx) / 2 : c.x == 0 ? 10 : 150 - size.cx;
        const int y = c.y == -1 ? 5 + (30 - size.cy) / 2 : c.y == 0 ? 5 : 35 - size.cy;
        EXPECT_EQ(placed.TopLeft(), CPoint(x, y));
        // The bold measure is wider; no text measures nothing.
        EXPECT_GT(button.CalcTextRect(nullptr, TRUE, nullptr, nullptr).cx, size.cx);
        button.SetFlags(CButton1::FlagNoText);
        EXPECT_EQ(button.CalcTextRect(nullptr, FALSE, nullptr, nullptr), CSize(0, 0));
        button.DestroyWindow();
    }
}

TEST_F(Button1Test, SizedToContentTheButtonFollowsItsBoldTextAndImage) {
    auto images = SolidImages({RGB(0, 0, 255)});
    CButton1& button = Make(BS_AUTOCHECKBOX, "Short", CRect(10, 10, 200, 60));
    button.SetImageList(0, images.get());
    button.SetFlags(CButton1::FlagSizeToContent);
    // Computed anew for each comparison, because the caption changes in between. The bold text is
    // measured although the button is not bold, so the size leaves room for it: a bold text of 50
    // x 13 gives 16 + 4 + 50 + 6 = 76 by 16 + 4 = 20.
    auto expected = [&] {
        const CSize text = button.CalcTextRect(nullptr, TRUE, nullptr, nullptr);
        // Image first, left aligned: the text starts 4 pixels after the image.
        return CSize(16 + 4 + text.cx + 6, std::max<int>(16, text.cy) + 4);
    };
    CRect window;
    button.GetWindowRect(&window);
    EXPECT_EQ(window.Size(), expected());
    // A new caption alone has to resize the window; no flag or layout call follows.
    button.SetWindowText("A much longer caption");
    button.GetWindowRect(&window);
    EXPECT_EQ(window.Size(), expected());
    EXPECT_GT(window.Width(), 100);
}

// ---------------------------------------------------------------------------
// Images and colours of the states.

TEST_F(Button1Test, TheImageOfAStateFollowsTheNumberOfImages) {
    const std::vector<COLORREF> palette = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 200), RGB(200, 200, 0),
                                           RGB(0, 200, 200)};
    struct Case {
        const char* name;
        DWORD type;
        int count;
        int check;
        bool pushed, hovered, disabled;
        int image;
        bool ghost;
    };
    // With five images the order is normal, hovered, checked or pushed, the same hovered,
    // disabled. Shorter lists lack some states, and their rows show which image stands in and
    // whether it is greyed. With three images the last one means indeterminate for a check box but
    // pushed for a push button.
    const Case cases[] = {
        {"one, disabled", BS_PUSHBUTTON, 1, 0, false, false, true, 0, true},
        {"two, check box checked", BS_AUTOCHECKBOX, 2, 1, false, false, false, 1, false},
        {"two, check box checked, disabled", BS_AUTOCHECKBOX, 2, 1, false, false, true, 0, true},
        {"two, push pushed", BS_PUSHBUTTON, 2, 0, true, false, false, 1, false},
        {"three, indeterminate", BS_AUTO3STATE, 3, 2, false, false, false, 2, false},
        {"three, push pushed", BS_PUSHBUTTON, 3, 0, true, true, false, 2, false},
        {"three, push hovered", BS_PUSHBUTTON, 3, 0, false, true, false, 1, false},
        {"four, check box indeterminate", BS_AUTO3STATE, 4, 2, false, false, false, 0, true},
        {"four, check box checked, hovered", BS_AUTOCHECKBOX, 4, 1, false, true, false, 2, false},
        {"four, push disabled", BS_PUSHBUTTON, 4, 0, false, false, true, 3, false},
        {"five, check box checked, hovered", BS_AUTOCHECKBOX, 5, 1, false, true, false, 3, false},
        {"five, check box checked", BS_AUTOCHECKBOX, 5, 1, false, false, false, 2, false},
        {"five, check box disabled", BS_AUTOCHECKBOX, 5, 1, false, false, true, 4, false},
        {"five, push hovered and pushed", BS_PUSHBUTTON, 5, 0, true, true, false, 3, false},
        {"five, push pushed", BS_PUSHBUTTON, 5, 0, true, false, false, 2, false},
        {"five, radio hovered", BS_AUTORADIOBUTTON, 5, 0, false, true, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto images = SolidImages(std::vector<COLORREF>(palette.begin(), palette.begin() + c.count));
        // The caption is empty so that no text pixel can cover the image or add to its count.
        CButton1& button = Make(c.type | BS_LEFT, "", CRect(0, 0, 40, 30));
        button.SetImageList(0, images.get());
        button.SetCheck(c.check);
        if (c.pushed) button.SetState(TRUE);
        if (c.disabled) button.EnableWindow(FALSE);
        // Called for the cases without hover too, since it moves the cursor off the dialog; a
        // cursor left over the button would turn a normal state into a hovered one.
        Hover(c.hovered ? &button : nullptr);
        const Picture picture(button);
        // The image sits at the left, centred vertically: (0, 7)-(16, 23).
        const COLORREF colour = palette[static_cast<size_t>(c.image)];
        // Greying leaves out every other pixel, so one of two neighbours has to show the image's
        // colour, whichever half of the checkerboard is drawn.
        EXPECT_EQ(picture.At(8, 15) == colour || picture.At(9, 15) == colour, true);
        // The whole square has 16 * 16 = 256 pixels, and a checkerboard keeps half of them, 128.
        EXPECT_EQ(picture.Count(colour), c.ghost ? 128 : 256) << "greyed draws every other pixel";
        // Ends the hover before the window goes, so that the tracker does not keep its handle.
        Hover(nullptr);
        button.DestroyWindow();
    }
}

TEST_F(Button1Test, ColoursFollowTheDrawState) {
    CButton1& button = Make(BS_AUTOCHECKBOX, "Colours", CRect(0, 0, 120, 30));
    const COLORREF faces[5] = {RGB(10, 10, 10), RGB(20, 20, 20), RGB(30, 30, 30), RGB(40, 40, 40), RGB(50, 50, 50)};
    for (int state = 0; state < 5; ++state) button.SetStateColor(CButton1::PartFace, state, faces[state]);
    // The setter returns the colour it replaces, and NoColor here shows that the part had none.
    // The shadow gets a colour that no face uses, so it can be counted on its own.
    EXPECT_EQ(button.SetColor(CButton1::PartTextShadow, RGB(0, 0, 255)), CButton1::NoColor);
    EXPECT_EQ(button.SetStateColor(9, 0, 0), CButton1::NoColor) << "a part out of range is refused";

    struct Case {
        bool checked, hovered, disabled;
        int state;
    };
    // The colour states are numbered differently from the five images: checked and hovered is 2
    // and checked alone is 3, while the images have them the other way round. Disabled wins over
    // checked.
    const Case cases[] = {{false, false, false, 0}, {false, true, false, 1}, {true, true, false, 2},
                          {true, false, false, 3},  {true, false, true, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        button.SetCheck(c.checked ? BST_CHECKED : BST_UNCHECKED);
        // One button serves all the cases, so the enabled state is written in both directions and
        // not only switched off.
        button.EnableWindow(!c.disabled);
        Hover(c.hovered ? &button : nullptr);
        EXPECT_EQ(button.GetDrawState(), c.state);
        const Picture picture(button);
        // The point (60, 2) lies above the vertically centred line of text, so it shows the face
        // alone.
        EXPECT_EQ(picture.At(60, 2), faces[c.state]);
        EXPECT_GT(picture.Count(RGB(0, 0, 255)), 0) << "the shadow";
        EXPECT_EQ(picture.Count(kPaper), 0) << "the face covers the client area";
    }
}

TEST_F(Button1Test, ADisabledPushButtonGreysItsImageAndTakesTheDisabledTextColour) {
    auto images = SolidImages({RGB(0, 0, 200)});
    CButton1& button = Make(BS_PUSHBUTTON, "Disabled", CRect(0, 0, 120, 30));
    button.SetImageList(0, images.get());
    const int before = Picture(button).Count(RGB(0, 0, 200));
    EXPECT_EQ(before, 256);
    // A count of zero while enabled makes the later count meaningful: the colour can only come
    // from the disabled text.
    EXPECT_EQ(Picture(button).Count(kDisabledText), 0);
    button.EnableWindow(FALSE);
    const Picture disabled(button);
    // With a single image there is none for the disabled state, so the normal one is drawn greyed:
    // 256 / 2 = 128 pixels.
    EXPECT_EQ(disabled.Count(RGB(0, 0, 200)), 128);
    EXPECT_GT(disabled.Count(kDisabledText), 0);
}

TEST_F(Button1Test, HoverMakesTheTextBoldWithTheHoverFlag) {
    CButton1& button = Make(BS_AUTOCHECKBOX, "Hover over me", CRect(0, 0, 160, 30));
    button.SetColor(CButton1::PartText, RGB(0, 0, 0));
    // Bold strokes cover more pixels, so the number of pure black ones serves as the measure of
    // boldness in this test.
    const int plain = Picture(button).Count(RGB(0, 0, 0));
    Hover(&button);
    EXPECT_EQ(Picture(button).Count(RGB(0, 0, 0)), plain) << "no bold without the flag";
    button.SetFlags(CButton1::FlagBoldHover);
    // The flag is set while the button is already hovered and has to take effect without a new
    // hover.
    const int hovered = Picture(button).Count(RGB(0, 0, 0));
    EXPECT_GT(hovered, plain);
    Hover(nullptr);
    EXPECT_EQ(Picture(button).Count(RGB(0, 0, 0)), plain);
    // Checked makes it bold with its own flag.
    button.SetFlags(CButton1::FlagBoldChecked);
    button.SetCheck(BST_CHECKED);
    // The same number, not just a larger one: the checked flag has to lead to the same bold
    // drawing as the hover flag.
    EXPECT_EQ(Picture(button).Count(RGB(0, 0, 0)), hovered);
}

TEST_F(Button1Test, TheFocusMarkDotsAroundTheText) {
    CButton1& button = Make(BS_AUTOCHECKBOX, "Focus", CRect(0, 0, 120, 30));
    button.SetColor(CButton1::PartText, RGB(200, 0, 0));
    CRect image, text;
    button.CalcLayout(nullptr, &image, &text, FALSE);
    // The corner of the focus mark lies one pixel outside the text on both axes. It has to be bare
    // before the focus arrives, or finding the dot there later would prove nothing.
    EXPECT_EQ(Picture(button).At(text.left - 1, text.top - 1), kPaper);
    button.SetFocus();
    platform::testing::PressKey(VK_SHIFT);  // the keyboard shows focus cues
    ASSERT_TRUE(CFocusVisibilityMgr::AreFocusCuesVisible());
    // The layout is asked for again because the state has changed since the first call, and the
    // dots are looked for around the rectangle that is valid now.
    button.CalcLayout(nullptr, &image, &text, FALSE);
    const Picture focused(button);
    EXPECT_EQ(focused.At(text.left - 1, text.top - 1), RGB(200, 0, 0));
    EXPECT_EQ(focused.At(text.left, text.top - 1), kPaper) << "every other pixel";
    EXPECT_EQ(focused.At(text.left + 1, text.top - 1), RGB(200, 0, 0));
}

TEST_F(Button1Test, AGroupBoxFramesItsAreaAroundItsCaption) {
    CButton1& group = Make(BS_GROUPBOX, "Group", CRect(0, 0, 150, 80));
    group.SetColor(CButton1::PartText, RGB(0, 0, 160));
    const Picture picture(group);
    const CSize text = group.CalcTextRect(nullptr, FALSE, nullptr, nullptr);
    // The top line of the frame runs through the middle of the caption: a text 16 pixels high puts
    // it at 16 / 2 + 1 = 9.
    const int frameTop = text.cy / 2 + 1;
    // The probes take the top line on both sides of the caption, at x 2 and 120, and then the
    // outermost columns 0 and 149 of the 150 pixel wide box.
    EXPECT_EQ(picture.At(2, frameTop), RGB(0, 0, 160));
    EXPECT_EQ(picture.At(120, frameTop), RGB(0, 0, 160));
    EXPECT_EQ(picture.At(0, 60), RGB(0, 0, 160));
    EXPECT_EQ(picture.At(149, 60), RGB(0, 0, 160));
    EXPECT_EQ(picture.At(9, frameTop), kPaper) << "the caption breaks the frame";
    EXPECT_EQ(picture.At(70, 40), kPaper) << "the inside is left alone";
}

TEST_F(Button1Test, TheToolTipToolIsTheButtonItself) {
    CButton1& button = Make(BS_PUSHBUTTON, "Tip", CRect(0, 0, 80, 24));
    TOOLINFO info{};
    // Without a tip text the answer is -1, which tells the tool tip code that there is no tool at
    // this point.
    EXPECT_EQ(button.OnToolHitTest(CPoint(5, 5), &info), -1);
    button.SetToolTipText("Does things");
    EXPECT_EQ(button.OnToolHitTest(CPoint(5, 5), &info), reinterpret_cast<INT_PTR>(button.m_hWnd));
    EXPECT_TRUE(info.uFlags & TTF_IDISHWND);
    // The tool is registered with the parent as its owner and the button's window handle as its
    // id, which is what TTF_IDISHWND announces.
    EXPECT_EQ(info.hwnd, m_dialog.m_hWnd);
    EXPECT_EQ(info.uId, reinterpret_cast<UINT_PTR>(button.m_hWnd));
    EXPECT_STREQ(info.lpszText, "Does things");

    // The setter hands back the text it replaces, here the one set directly above.
    EXPECT_EQ(button.SetToolTipText(IDS_BUTTON_TIP), "Does things");
    // A fresh structure, so that a text left over from the first call cannot satisfy the
    // comparison.
    TOOLINFO fromResources{};
    button.OnToolHitTest(CPoint(5, 5), &fromResources);
    EXPECT_STREQ(fromResources.lpszText, "Tip from the resources");
    button.SetToolTipText(IDS_BUTTON_TIP + 1);
    EXPECT_EQ(button.OnToolHitTest(CPoint(5, 5), &info), -1) << "a missing string gives no tip";
}

// ---------------------------------------------------------------------------
// A picture of buttons in their states, for the eye.

TEST_F(Button1Test, ScreenshotOfButtonsInTheirStates) {
    auto glyphs = SolidImages({RGB(60, 120, 200), RGB(240, 160, 40), RGB(200, 40, 40), RGB(40, 160, 80),
                               RGB(160, 160, 160)});
    auto faces = SolidImages({RGB(225, 230, 240), RGB(200, 215, 240), RGB(170, 190, 230), RGB(220, 220, 220)});
    const int w = 140, h = 28;
    // The grid steps by 150 across and 36 down. Column 1, row 2 starts at 10 + 150 = 160 and 10 +
    // 72 = 82 and ends at 300 and 110.
    auto at = [&](int column, int row) { return CRect(10 + column * (w + 10), 10 + row * (h + 8), 10 + column * (w + 10) + w, 10 + row * (h + 8) + h); };
    // Image list 1 supplies the face and list 0 the glyph. The id is 200 plus the row, so the
    // button in row 4 has the id 204 that is made the default below.
    auto push = [&](int row, LPCSTR text, DWORD style, bool image) -> CButton1& {
        CButton1& b = Make(BS_PUSHBUTTON | style, text, at(0, row), 200 + row);
        b.SetImageList(1, faces.get());
        if (image) b.SetImageList(0, glyphs.get());
        return b;
    };
    push(0, "Normal", 0, false);
    CButton1& hot = push(1, "Hot", 0, true);
    CButton1& pressed = push(2, "Pressed", 0, true);
    push(3, "Disabled", WS_DISABLED, true);
    CButton1& byDefault = push(4, "Default", 0, false);
    push(5, "Plain", WS_TABSTOP, false).SetImageList(1, nullptr);
    m_dialog.SendMessage(DM_SETDEFID, 204);

    auto check = [&](int row, LPCSTR text, DWORD style, int state) -> CButton1& {
        CButton1& b = Make(style, text, at(1, row), 300 + row);
        b.SetImageList(0, glyphs.get());
        b.SetCheck(state);
        return b;
    };
    // The focus on a check box leaves the default button its bold text.
    CButton1& focused = check(0, "Focused", BS_AUTOCHECKBOX | WS_TABSTOP, BST_UNCHECKED);
    check(1, "Checked", BS_AUTOCHECKBOX, BST_CHECKED).SetFlags(CButton1::FlagBoldChecked);
    check(2, "Indeterminate", BS_AUTO3STATE, BST_INDETERMINATE);
    // WS_GROUP starts a radio group here, which the second radio button joins by following without
    // that style.
    check(3, "Radio one", BS_AUTORADIOBUTTON | WS_GROUP, BST_CHECKED);
    check(4, "Radio two", BS_AUTORADIOBUTTON, BST_UNCHECKED);
    check(5, "Disabled", BS_AUTOCHECKBOX | WS_DISABLED, BST_CHECKED);

    CButton1& group = Make(BS_GROUPBOX, "Group box", CRect(10 + 2 * (w + 10), 10, 10 + 2 * (w + 10) + w, 130));
    group.SetColor(CButton1::PartText, RGB(30, 60, 150));
    CButton1& text = Make(BS_PUSHBUTTON | BS_LEFT, "Text only", CRect(10 + 2 * (w + 10) + 10, 40, 10 + 3 * (w + 10) - 20, 66));
    text.SetColor(CButton1::PartFace, RGB(190, 30, 40));
    text.SetColor(CButton1::PartText, RGB(255, 255, 255));
    CButton1& image = Make(BS_PUSHBUTTON, "", CRect(10 + 2 * (w + 10) + 10, 80, 10 + 2 * (w + 10) + 50, 110));
    image.SetColor(CButton1::PartText, CButton1::NoColor);
    image.SetImageList(0, glyphs.get());

    focused.SetFocus();
    // A key press makes the focus cues visible, so the picture shows the dotted mark around the
    // focused caption.
    platform::testing::PressKey(VK_SHIFT);
    pressed.SetState(TRUE);
    Hover(&hot);
    const std::string path = ScreenshotPath("Button1_states.png");
    ASSERT_TRUE(platform::testing::SaveWindowPng(m_dialog.m_hWnd, path));
    // The focus is on a check box, which is not push-like, so the default button keeps its role
    // and its bold text.
    EXPECT_TRUE(byDefault.IsDefaultButton());
    // With five glyphs the hot button shows index 1 and the pushed one index 2, the same order
    // that the image test fixes.
    EXPECT_EQ(Picture(hot).Count(RGB(240, 160, 40)), 256) << "the glyph of the hot state";
    EXPECT_EQ(Picture(pressed).Count(RGB(200, 40, 40)), 256) << "the glyph of the pushed state";
    // The point (137, 14) is close to the right edge, clear of the glyph on the left and of the
    // centred caption. The expected colour is face 1, the hovered one.
    EXPECT_EQ(Picture(hot).At(w - 3, h / 2), RGB(200, 215, 240)) << "the face of the hot state";
    pressed.SetState(FALSE);
}

}  // namespace
