// Test support of the menu tests: a headless owner window that writes down
// the menu messages it receives and runs a script of input steps each time
// the menu loop goes idle (WM_ENTERIDLE), so a test can drive a modal menu.
#pragma once
#include <windows.h>
#include <platform/testing.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace menu_test {

struct Logged {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<Logged>& Log() {
    static std::vector<Logged> log;
    return log;
}

// Steps run one per WM_ENTERIDLE of the menu loop, in order.
inline std::vector<std::function<void()>>& Script() {
    static std::vector<std::function<void()>> script;
    return script;
}
inline std::size_t& ScriptPos() {
    static std::size_t pos = 0;
    return pos;
}

// What the owner answers to WM_MEASUREITEM and WM_MENUCHAR.
inline SIZE& OwnerDrawSize() {
    static SIZE size{60, 24};
    return size;
}
inline LRESULT& MenuCharAnswer() {
    static LRESULT answer = -1;  // -1: leave it to DefWindowProc
    return answer;
}
// Called for WM_INITMENUPOPUP, when set.
inline std::function<void(HMENU)>& OnInitPopup() {
    static std::function<void(HMENU)> f;
    return f;
}

inline bool IsMenuMessage(UINT m) {
    switch (m) {
    case WM_ENTERMENULOOP: case WM_EXITMENULOOP: case WM_INITMENU: case WM_INITMENUPOPUP:
    case WM_UNINITMENUPOPUP: case WM_MENUSELECT: case WM_MENUCHAR: case WM_COMMAND: case WM_SYSCOMMAND:
    case WM_MENUCOMMAND: case WM_MEASUREITEM: case WM_DRAWITEM:
        return true;
    default:
        return false;
    }
}

inline LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsMenuMessage(msg)) Log().push_back({msg, wParam, lParam});
    switch (msg) {
    case WM_ENTERIDLE:
        if (wParam == MSGF_MENU) {
            if (ScriptPos() < Script().size()) {
                Script()[ScriptPos()++]();
            } else {
                // The script ran out: close the menu so a broken test ends.
                EndMenu();
            }
        }
        return 0;
    case WM_INITMENUPOPUP:
        if (OnInitPopup()) OnInitPopup()(reinterpret_cast<HMENU>(wParam));
        return 0;
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        mis->itemWidth = static_cast<UINT>(OwnerDrawSize().cx);
        mis->itemHeight = static_cast<UINT>(OwnerDrawSize().cy);
        return TRUE;
    }
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // Selected items are drawn red, the others blue, so pixels tell.
        HBRUSH b = CreateSolidBrush((dis->itemState & ODS_SELECTED) ? RGB(255, 0, 0) : RGB(0, 0, 255));
        FillRect(dis->hDC, &dis->rcItem, b);
        DeleteObject(b);
        return TRUE;
    }
    case WM_MENUCHAR:
        if (MenuCharAnswer() != -1) return MenuCharAnswer();
        break;
    case WM_SYSCOMMAND:
        // Keep the window as it is: the tests only look at the message.
        if ((wParam & 0xFFF0) != SC_KEYMENU && (wParam & 0xFFF0) != SC_MOUSEMENU) return 0;
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The messages logged of one kind.
inline std::vector<Logged> Of(UINT message) {
    std::vector<Logged> out;
    for (const Logged& l : Log())
        if (l.message == message) out.push_back(l);
    return out;
}

// Posts a key press the menu loop reads from the queue.
inline void PostKey(HWND hwnd, UINT vk) {
    PostMessageA(hwnd, WM_KEYDOWN, vk, 1);
    PostMessageA(hwnd, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
}
inline void PostChar(HWND hwnd, char ch) { PostMessageA(hwnd, WM_CHAR, static_cast<BYTE>(ch), 1); }

// The middle of a menu item on the screen (the menu must be showing).
inline POINT ItemCenter(HWND owner, HMENU menu, UINT pos) {
    RECT r{};
    GetMenuItemRect(owner, menu, pos, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Posts a mouse message as the captured owner window receives it.
inline void PostMouse(HWND owner, UINT msg, POINT screen) {
    POINT p = screen;
    ScreenToClient(owner, &p);
    PostMessageA(owner, msg, 0, MAKELPARAM(p.x, p.y));
}

class MenuTest : public ::testing::Test {
protected:
    static constexpr const char* kOwnerClass = "MenuTestOwner";

    void SetUp() override {
        setenv("CVDESK_DISPLAY", "headless", 1);
        WNDCLASSA wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = kOwnerClass;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
        RegisterClassA(&wc);
        Log().clear();
        Script().clear();
        ScriptPos() = 0;
        OwnerDrawSize() = {60, 24};
        MenuCharAnswer() = -1;
        OnInitPopup() = nullptr;
    }

    void TearDown() override {
        for (HWND h : windows_)
            if (IsWindow(h)) DestroyWindow(h);
        Log().clear();
        Script().clear();
        OnInitPopup() = nullptr;
    }

    HWND MakeOwner(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, HMENU bar = nullptr) {
        HWND h = CreateWindowExA(0, kOwnerClass, "Owner", style, 40, 30, 400, 300, nullptr, bar, nullptr, nullptr);
        if (h) windows_.push_back(h);
        return h;
    }

    // Removes what is left in the queue (WM_COMMAND and the like) into the log.
    void Drain() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }

private:
    std::vector<HWND> windows_;
};

}  // namespace menu_test
