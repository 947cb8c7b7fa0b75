// Test support of the MDI tests: a headless frame with a menu bar (File,
// Window) and an MDI client, and child windows that write down the
// messages the MDI code sends them.
#pragma once
#include <windows.h>
#include <platform/testing.h>
#include <platform/user/mdi.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace mdi_test {

constexpr const char* kFrameClass = "MdiTestFrame";
constexpr const char* kChildClass = "MdiTestChild";
constexpr UINT kFirstChild = 100;

struct Logged {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<Logged>& Log() {
    static std::vector<Logged> log;
    return log;
}
inline HWND& Client() {
    static HWND client = nullptr;
    return client;
}
// WM_SYSCOMMAND stops at the child (is only logged) when set.
inline bool& SwallowSysCommand() {
    static bool swallow = false;
    return swallow;
}
// The frame's WM_ENTERIDLE (modal dialogs it owns).
inline std::function<void(HWND)>& OnFrameIdle() {
    static std::function<void(HWND)> f;
    return f;
}
// The MDICREATESTRUCT lParam a child found in its WM_CREATE.
inline LPARAM& CreateParam() {
    static LPARAM p = 0;
    return p;
}

inline bool Logs(UINT m) {
    switch (m) {
    case WM_MDIACTIVATE: case WM_NCACTIVATE: case WM_SETFOCUS: case WM_KILLFOCUS: case WM_SYSCOMMAND:
    case WM_CHILDACTIVATE: case WM_INITMENUPOPUP:
        return true;
    default:
        return false;
    }
}

inline LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ENTERIDLE && OnFrameIdle()) {
        OnFrameIdle()(reinterpret_cast<HWND>(lParam));
        return 0;
    }
    return DefFrameProcA(hwnd, Client(), msg, wParam, lParam);
}

inline LRESULT CALLBACK ChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (Logs(msg)) Log().push_back({hwnd, msg, wParam, lParam});
    if (msg == WM_CREATE) {
        auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        auto* mcs = static_cast<const MDICREATESTRUCTA*>(cs->lpCreateParams);
        CreateParam() = mcs ? mcs->lParam : 0;
    }
    if (msg == WM_SYSCOMMAND && SwallowSysCommand()) return 0;
    // A menu the child owns closes as soon as it is open.
    if (msg == WM_ENTERIDLE) EndMenu();
    return DefMDIChildProcA(hwnd, msg, wParam, lParam);
}

class MdiTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("CVDESK_DISPLAY", "headless", 1);
        static bool registered = false;
        if (!registered) {
            WNDCLASSA wc{};
            wc.lpfnWndProc = FrameProc;
            wc.lpszClassName = kFrameClass;
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            ASSERT_NE(RegisterClassA(&wc), 0);
            wc.lpfnWndProc = ChildProc;
            wc.lpszClassName = kChildClass;
            ASSERT_NE(RegisterClassA(&wc), 0);
            registered = true;
        }
        Log().clear();
        SwallowSysCommand() = false;
        OnFrameIdle() = nullptr;
        bar = CreateMenu();
        HMENU file = CreatePopupMenu();
        AppendMenuA(file, MF_STRING, 1, "&New");
        windowMenu = CreatePopupMenu();
        AppendMenuA(windowMenu, MF_STRING, 2, "&Cascade");
        AppendMenuA(windowMenu, MF_STRING, 3, "&Tile");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(windowMenu), "&Window");
        frame = CreateWindowExA(0, kFrameClass, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 700, 520, nullptr,
                                bar, nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        client = MakeClient(0);
        ASSERT_NE(client, nullptr);
        platform::testing::PumpUntilIdle();
    }
    void TearDown() override {
        if (frame) DestroyWindow(frame);
        Client() = nullptr;
        OnFrameIdle() = nullptr;
        platform::testing::PumpUntilIdle();
    }

    HWND MakeClient(DWORD extraStyle) {
        if (client) DestroyWindow(client);
        CLIENTCREATESTRUCT ccs{windowMenu, kFirstChild};
        HWND c = CreateWindowExA(0, "MDIClient", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE | extraStyle, 0, 0,
                                 0, 0, frame, reinterpret_cast<HMENU>(0xCAC), nullptr, &ccs);
        Client() = c;
        // The frame's WM_SIZE makes the client cover the frame's client area.
        RECT r{};
        GetClientRect(frame, &r);
        SendMessageA(frame, WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.right, r.bottom));
        client = c;
        return c;
    }

    HWND NewChild(const char* title, DWORD style = 0, int x = CW_USEDEFAULT, int y = CW_USEDEFAULT,
                  int cx = CW_USEDEFAULT, int cy = CW_USEDEFAULT, LPARAM param = 0) {
        return CreateMDIWindowA(kChildClass, title, style, x, y, cx, cy, client, nullptr, param);
    }

    HWND Active(BOOL* maximized = nullptr) {
        return reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
    }

    std::string Text(HWND hwnd) {
        char text[256] = {};
        GetWindowTextA(hwnd, text, sizeof(text));
        return text;
    }

    // A window's rectangle in the client's client coordinates.
    RECT InClient(HWND hwnd) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    RECT ClientArea() {
        RECT r{};
        GetClientRect(client, &r);
        return r;
    }

    // The window menu's items as "text|id|checked" after its two own items.
    std::vector<std::string> WindowMenuItems() {
        std::vector<std::string> items;
        const int n = GetMenuItemCount(windowMenu);
        for (int i = 2; i < n; ++i) {
            char text[128] = {};
            GetMenuStringA(windowMenu, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
            const UINT state = GetMenuState(windowMenu, static_cast<UINT>(i), MF_BYPOSITION);
            if (state & MF_SEPARATOR) {
                items.push_back("-");
                continue;
            }
            items.push_back(std::string(text) + "|" + std::to_string(GetMenuItemID(windowMenu, i)) +
                            ((state & MF_CHECKED) ? "|x" : ""));
        }
        return items;
    }

    std::vector<Logged> Messages(UINT only = 0) {
        std::vector<Logged> out;
        for (const Logged& l : Log())
            if (only == 0 || l.message == only) out.push_back(l);
        return out;
    }

    HWND frame = nullptr;
    HWND client = nullptr;
    HMENU bar = nullptr;
    HMENU windowMenu = nullptr;
};

}  // namespace mdi_test
