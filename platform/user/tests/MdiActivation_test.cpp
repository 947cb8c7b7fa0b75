// MDI children: creation through the client, the activation messages and
// their order, WM_MDIGETACTIVE after create, destroy and next, the ids, and
// TranslateMDISysAccel.
#include "MdiTestSupport.h"

namespace {

using mdi_test::Logged;
using mdi_test::MdiTest;

TEST_F(MdiTest, ChildrenGetTheMdiStylesIdsAndCreateParams) {
    HWND a = NewChild("A", WS_VSCROLL, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0x1234);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(mdi_test::CreateParam(), 0x1234);
    const DWORD style = static_cast<DWORD>(GetWindowLongA(a, GWL_STYLE));
    const DWORD want = WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                       WS_MAXIMIZEBOX | WS_VISIBLE | WS_VSCROLL;
    EXPECT_EQ(style & want, want);
    EXPECT_TRUE(GetWindowLongA(a, GWL_EXSTYLE) & WS_EX_MDICHILD);
    EXPECT_TRUE(GetWindowLongA(client, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_EQ(GetParent(a), client);
    EXPECT_EQ(GetDlgCtrlID(a), static_cast<int>(mdi_test::kFirstChild));
    HWND b = NewChild("B");
    EXPECT_EQ(GetDlgCtrlID(b), static_cast<int>(mdi_test::kFirstChild + 1));
    // CW_USEDEFAULT cascades: the second starts one caption and frame further.
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYSIZEFRAME);
    EXPECT_EQ(InClient(b).left - InClient(a).left, step);
    EXPECT_EQ(InClient(b).top - InClient(a).top, step);
    // The child's system menu has the MDI commands.
    HMENU sys = GetSystemMenu(a, FALSE);
    char text[64] = {};
    GetMenuStringA(sys, SC_CLOSE, text, sizeof(text), MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Close\tCtrl+F4");
    EXPECT_NE(GetMenuState(sys, SC_NEXTWINDOW, MF_BYCOMMAND), static_cast<UINT>(-1));
    // A missing class fails the creation.
    EXPECT_EQ(CreateMDIWindowA("NoSuchClass", "x", 0, 0, 0, 100, 100, client, nullptr, 0), nullptr);
    EXPECT_EQ(CreateMDIWindowA(mdi_test::kChildClass, "x", 0, 0, 0, 100, 100, frame, nullptr, 0), nullptr);
}

TEST_F(MdiTest, CreateWindowExWithMdiChildStyleMakesAnMdiChild) {
    HWND a = NewChild("A");
    HWND b = CreateWindowExA(WS_EX_MDICHILD, mdi_test::kChildClass, "B", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, 30,
                             30, 200, 150, client, nullptr, nullptr, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(GetDlgCtrlID(b), static_cast<int>(mdi_test::kFirstChild + 1));
    EXPECT_EQ(Active(), b);
    EXPECT_EQ(WindowMenuItems(), (std::vector<std::string>{"-", "&1 A|100", "&2 B|101|x"}));
    SendMessageA(client, WM_MDINEXT, 0, 0);
    EXPECT_EQ(Active(), a);
    // A plain child of the client is not an MDI child.
    HWND plain = CreateWindowExA(0, "Static", "x", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, client, nullptr, nullptr,
                                 nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(WindowMenuItems().size(), 3u);
    EXPECT_EQ(Active(), a);
    // ... nor is it tiled with them.
    EXPECT_TRUE(SendMessageA(client, WM_MDITILE, MDITILE_VERTICAL, 0));
    const RECT r = InClient(plain);
    EXPECT_EQ(r.right - r.left, 10);
    EXPECT_EQ(r.left, 0);
}

TEST_F(MdiTest, AllChildStylesKeepsWhatTheChildAsksFor) {
    MakeClient(MDIS_ALLCHILDSTYLES);
    HWND plain = NewChild("plain", WS_VISIBLE | WS_BORDER, 0, 0, 100, 80);
    ASSERT_NE(plain, nullptr);
    const DWORD style = static_cast<DWORD>(GetWindowLongA(plain, GWL_STYLE));
    EXPECT_EQ(style & WS_CAPTION, static_cast<DWORD>(WS_BORDER));
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_EQ(Active(), plain);
    // Without WS_VISIBLE it stays hidden and is not activated.
    HWND hidden = NewChild("hidden", WS_CAPTION, 0, 0, 100, 80);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_EQ(Active(), plain);
}

TEST_F(MdiTest, ActivationMessageOrder) {
    HWND a = NewChild("A");
    HWND b = NewChild("B");
    ASSERT_EQ(Active(), b);
    ASSERT_EQ(GetFocus(), b);
    mdi_test::Log().clear();
    SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
    const std::vector<Logged> log = Messages();
    struct Expected {
        HWND hwnd;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    const Expected want[] = {
        {b, WM_NCACTIVATE, FALSE, 0},
        {b, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(b), reinterpret_cast<LPARAM>(a)},
        {a, WM_NCACTIVATE, TRUE, 0},
        {a, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(b), reinterpret_cast<LPARAM>(a)},
        {b, WM_KILLFOCUS, reinterpret_cast<WPARAM>(a), 0},
        {a, WM_SETFOCUS, reinterpret_cast<WPARAM>(b), 0},
    };
    ASSERT_EQ(log.size(), std::size(want));
    for (std::size_t i = 0; i < log.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log[i].hwnd, want[i].hwnd);
        EXPECT_EQ(log[i].message, want[i].message);
        EXPECT_EQ(log[i].wParam, want[i].wParam);
        if (want[i].message == WM_MDIACTIVATE) {
            EXPECT_EQ(log[i].lParam, want[i].lParam);
        }
    }
    EXPECT_EQ(Active(), a);
    EXPECT_EQ(GetFocus(), a);
    EXPECT_EQ(GetWindow(client, GW_CHILD), a);  // the active child is on top
    // Activating the active child again sends nothing.
    mdi_test::Log().clear();
    SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_TRUE(Messages().empty());
    // The frame's focus goes through the client to the active child.
    SetFocus(frame);
    EXPECT_EQ(GetFocus(), a);
    // The frame's caption state goes to the active child's caption.
    mdi_test::Log().clear();
    SendMessageA(frame, WM_NCACTIVATE, FALSE, 0);
    const std::vector<Logged> nc = Messages(WM_NCACTIVATE);
    ASSERT_EQ(nc.size(), 1u);
    EXPECT_EQ(nc[0].hwnd, a);
    EXPECT_EQ(nc[0].wParam, static_cast<WPARAM>(FALSE));
}

TEST_F(MdiTest, ClientPaintsTheWorkspaceColour) {
    NewChild("A", 0, 0, 0, 100, 80);
    platform::testing::PumpUntilIdle();
    platform::testing::ClientPicture picture(client, PRF_CLIENT | PRF_ERASEBKGND);
    const COLORREF workspace = GetSysColor(COLOR_APPWORKSPACE);
    EXPECT_EQ(picture.At(picture.Width() - 5, picture.Height() - 5), workspace);
    EXPECT_EQ(picture.At(300, 200), workspace);
}

TEST_F(MdiTest, ClickingAnInactiveChildActivatesIt) {
    HWND a = NewChild("A");
    HWND b = NewChild("B");
    ASSERT_EQ(Active(), b);
    // A's client area near its top-left corner is not under B.
    platform::testing::Click(a, POINT{2, 2});
    EXPECT_EQ(Active(), a);
    EXPECT_EQ(GetFocus(), a);
    (void)b;
}

// What makes an inactive child the active one: a press on its frame or in
// any window inside it (even one that tells its parents nothing), being
// moved or brought to the top; moving it with SWP_NOACTIVATE does not.
TEST_F(MdiTest, PressesMovesAndBringingToTheTopActivateAChild) {
    enum class Way { FramePress, InnerPress, QuietInnerPress, Move, BringToTop, MoveNoActivate };
    const struct {
        const char* name;
        Way way;
        bool activated;
    } cases[] = {
        {"press on the caption", Way::FramePress, true},
        {"press in a window inside", Way::InnerPress, true},
        {"press in a window inside without parent notification", Way::QuietInnerPress, true},
        {"moved", Way::Move, true},
        {"brought to the top", Way::BringToTop, true},
        {"moved without activation", Way::MoveNoActivate, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND a = NewChild("A", 0, 0, 0, 200, 150);
        const DWORD quiet = c.way == Way::QuietInnerPress ? WS_EX_NOPARENTNOTIFY : 0;
        HWND inner = CreateWindowExA(quiet, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 0, 0, 40, 30, a, nullptr,
                                     nullptr, nullptr);
        HWND b = NewChild("B", 0, 100, 100, 200, 150);
        ASSERT_TRUE(a && inner && b);
        platform::testing::PumpUntilIdle();
        ASSERT_EQ(Active(), b);
        switch (c.way) {
        case Way::FramePress:
            // The caption, left of B (the move loop it starts stops at the child).
            mdi_test::SwallowSysCommand() = true;
            platform::testing::Click(a, POINT{40, -GetSystemMetrics(SM_CYCAPTION) / 2});
            break;
        case Way::InnerPress:
        case Way::QuietInnerPress: platform::testing::Click(inner, POINT{5, 5}); break;
        case Way::Move: SetWindowPos(a, nullptr, 10, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER); break;
        case Way::BringToTop: BringWindowToTop(a); break;
        case Way::MoveNoActivate: SetWindowPos(a, nullptr, 10, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); break;
        }
        platform::testing::PumpUntilIdle();
        mdi_test::SwallowSysCommand() = false;
        EXPECT_EQ(Active() == a, c.activated);
        EXPECT_EQ(GetWindow(client, GW_CHILD) == a, c.activated);  // the active child is the topmost
        SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(b), 0);
        SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(a), 0);
    }
}

TEST_F(MdiTest, GetActiveAfterCreateDestroyAndNext) {
    BOOL maximized = TRUE;
    EXPECT_EQ(Active(&maximized), nullptr);
    EXPECT_FALSE(maximized);
    HWND a = NewChild("A");
    EXPECT_EQ(Active(), a);
    HWND b = NewChild("B");
    HWND c = NewChild("C");
    EXPECT_EQ(Active(&maximized), c);
    EXPECT_FALSE(maximized);

    // Next goes down the z-order and sends the child it leaves to the
    // bottom; previous takes the bottom-most.
    struct Step {
        LPARAM previous;
        HWND expected;
    };
    const Step steps[] = {{0, b}, {0, a}, {0, c}, {0, b}, {1, c}, {1, a}, {1, b}, {1, c}};
    for (const Step& s : steps) {
        SendMessageA(client, WM_MDINEXT, 0, s.previous);
        EXPECT_EQ(Active(), s.expected) << "previous=" << s.previous;
    }
    // From a given child rather than the active one.
    SendMessageA(client, WM_MDINEXT, reinterpret_cast<WPARAM>(c), 0);
    EXPECT_NE(Active(), c);

    // The system commands of the child (Ctrl+F6 and its menu) do the same.
    SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(c), 0);
    SendMessageA(c, WM_SYSCOMMAND, SC_NEXTWINDOW, 0);
    EXPECT_NE(Active(), c);
    HWND now = Active();
    SendMessageA(now, WM_SYSCOMMAND, SC_PREVWINDOW, 0);
    EXPECT_NE(Active(), now);
}

TEST_F(MdiTest, DestroyingTheActiveChildActivatesTheNext) {
    HWND a = NewChild("A");
    HWND b = NewChild("B");
    HWND c = NewChild("C");
    ASSERT_EQ(Active(), c);
    // z-order: C, B, A.  C goes: B (below it) is next.
    SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(c), 0);
    EXPECT_FALSE(IsWindow(c));
    EXPECT_EQ(Active(), b);
    EXPECT_EQ(GetFocus(), b);
    // A child closed by WM_CLOSE (its system menu's Close) goes the same way.
    SendMessageA(b, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(b));
    EXPECT_EQ(Active(), a);
    // DestroyWindow directly: the client hears of it from the parent notification.
    HWND d = NewChild("D");
    ASSERT_EQ(Active(), d);
    DestroyWindow(d);
    EXPECT_EQ(Active(), a);
    DestroyWindow(a);
    EXPECT_EQ(Active(), nullptr);
    EXPECT_EQ(GetFocus(), client);
}

TEST_F(MdiTest, TheLastChildTakesTheIdOfOneDestroyed) {
    HWND a = NewChild("A");
    HWND b = NewChild("B");
    HWND c = NewChild("C");
    SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_EQ(GetDlgCtrlID(c), static_cast<int>(mdi_test::kFirstChild));
    EXPECT_EQ(GetDlgCtrlID(b), static_cast<int>(mdi_test::kFirstChild + 1));
    HWND d = NewChild("D");
    EXPECT_EQ(GetDlgCtrlID(d), static_cast<int>(mdi_test::kFirstChild + 2));
}

// Keys held while TranslateMDISysAccel looks at a key-down message.
struct AccelCase {
    const char* name;
    std::vector<UINT> held;
    UINT message;
    UINT vk;
    BOOL translated;
    UINT command;
};

TEST_F(MdiTest, TranslateMdiSysAccelKeys) {
    const AccelCase cases[] = {
        {"Ctrl+F4", {VK_CONTROL}, WM_KEYDOWN, VK_F4, TRUE, SC_CLOSE},
        {"Ctrl+F6", {VK_CONTROL}, WM_KEYDOWN, VK_F6, TRUE, SC_NEXTWINDOW},
        {"Ctrl+Tab", {VK_CONTROL}, WM_KEYDOWN, VK_TAB, TRUE, SC_NEXTWINDOW},
        {"Ctrl+Shift+F6", {VK_CONTROL, VK_SHIFT}, WM_KEYDOWN, VK_F6, TRUE, SC_PREVWINDOW},
        {"Ctrl+Shift+Tab", {VK_CONTROL, VK_SHIFT}, WM_KEYDOWN, VK_TAB, TRUE, SC_PREVWINDOW},
        {"F6 alone", {}, WM_KEYDOWN, VK_F6, FALSE, 0},
        {"F4 alone", {}, WM_KEYDOWN, VK_F4, FALSE, 0},
        {"Ctrl+F5", {VK_CONTROL}, WM_KEYDOWN, VK_F5, FALSE, 0},
        {"Ctrl+Shift+F4", {VK_CONTROL, VK_SHIFT}, WM_KEYDOWN, VK_F4, FALSE, 0},
        // Alt shows in the message (the context code); holding it would open the menu bar on release.
        {"Ctrl+Alt+F4", {VK_CONTROL}, WM_SYSKEYDOWN, VK_F4, FALSE, 0},
        {"Ctrl+F4 released", {VK_CONTROL}, WM_KEYUP, VK_F4, FALSE, 0},
    };
    HWND a = NewChild("A");
    ASSERT_EQ(Active(), a);
    mdi_test::SwallowSysCommand() = true;
    for (const AccelCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (UINT k : c.held) platform::testing::KeyDown(k);
        mdi_test::Log().clear();
        MSG msg{};
        msg.hwnd = GetFocus();
        msg.message = c.message;
        msg.wParam = c.vk;
        msg.lParam = 1 | ((c.message == WM_SYSKEYDOWN) ? 0x20000000 : 0);
        EXPECT_EQ(TranslateMDISysAccel(client, &msg), c.translated);
        const std::vector<Logged> sys = Messages(WM_SYSCOMMAND);
        if (c.translated) {
            ASSERT_EQ(sys.size(), 1u);
            EXPECT_EQ(sys[0].hwnd, a);
            EXPECT_EQ(sys[0].wParam, c.command);
        } else {
            EXPECT_TRUE(sys.empty());
        }
        for (auto it = c.held.rbegin(); it != c.held.rend(); ++it) platform::testing::KeyUp(*it);
    }
    // Not a client, or no message: nothing.
    MSG msg{nullptr, WM_KEYDOWN, VK_F4, 1, 0, {}};
    EXPECT_FALSE(TranslateMDISysAccel(frame, &msg));
    EXPECT_FALSE(TranslateMDISysAccel(client, nullptr));
}

}  // namespace
