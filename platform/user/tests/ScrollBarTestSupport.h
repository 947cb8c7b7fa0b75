// Test support for the scroll-bar tests: a window class that records the
// WM_HSCROLL / WM_VSCROLL requests it gets (from its own bars or from
// scroll-bar controls), and mouse presses injected as hardware input.
#pragma once
#include <gtest/gtest.h>
#include <platform/testing.h>
#include <platform/user/WindowObject.h>
#include <windows.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace scrollbar_test {

struct Request {
    UINT msg = 0;    // WM_HSCROLL or WM_VSCROLL
    UINT code = 0;   // SB_*
    int pos = 0;     // HIWORD(wParam)
    HWND from = nullptr;  // lParam: the control, or null for the window's own bars
    DWORD time = 0;
    // The bar's state when the request arrived (SB_CTL for a control).
    int barPos = 0;
    int trackPos = 0;
};

inline std::vector<Request>& Requests() {
    static std::vector<Request> r;
    return r;
}
// Run at every request (after it is recorded).
inline std::function<void(const Request&)>& OnRequest() {
    static std::function<void(const Request&)> f;
    return f;
}
inline HBRUSH& CtlColorAnswer() {
    static HBRUSH brush = nullptr;
    return brush;
}

inline LRESULT CALLBACK RecorderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_HSCROLL || msg == WM_VSCROLL) {
        Request r;
        r.msg = msg;
        r.code = LOWORD(wParam);
        r.pos = static_cast<short>(HIWORD(wParam));
        r.from = reinterpret_cast<HWND>(lParam);
        r.time = GetTickCount();
        SCROLLINFO si{sizeof(si), SIF_POS | SIF_TRACKPOS, 0, 0, 0, 0, 0};
        if (r.from)
            GetScrollInfo(r.from, SB_CTL, &si);
        else
            GetScrollInfo(hwnd, msg == WM_HSCROLL ? SB_HORZ : SB_VERT, &si);
        r.barPos = si.nPos;
        r.trackPos = si.nTrackPos;
        Requests().push_back(r);
        if (OnRequest())
            OnRequest()(Requests().back());
        return 0;
    }
    if (msg == WM_CTLCOLORSCROLLBAR && CtlColorAnswer())
        return reinterpret_cast<LRESULT>(CtlColorAnswer());
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

inline const char* RecorderClass() {
    static ATOM atom = [] {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = RecorderProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "ScrollRecorder";
        return RegisterClassExA(&wc);
    }();
    (void)atom;
    return "ScrollRecorder";
}

// The codes of the recorded requests, in order.
inline std::vector<UINT> Codes() {
    std::vector<UINT> out;
    for (const Request& r : Requests())
        out.push_back(r.code);
    return out;
}

// A mouse press at a screen point: the pointer moves there, the button
// goes down and (with `release`) up again before the thread runs its
// messages, as a quick click arrives.
inline void PressAt(POINT screen, bool release) {
    platform::user::InjectMouseMove(screen);
    platform::testing::PumpUntilIdle();
    platform::user::InjectMouseButton(VK_LBUTTON, true, screen);
    if (release)
        platform::user::InjectMouseButton(VK_LBUTTON, false, screen);
    platform::testing::PumpUntilIdle(5000);
}

class ScrollBarFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("CVDESK_DISPLAY", "headless", 1);
        Requests().clear();
        OnRequest() = nullptr;
        CtlColorAnswer() = nullptr;
    }
    void TearDown() override {
        for (HWND h : windows_)
            if (IsWindow(h))
                DestroyWindow(h);
        OnRequest() = nullptr;
        CtlColorAnswer() = nullptr;
        platform::testing::PumpUntilIdle();
    }
    // A visible top-level recorder window.
    HWND MakeWindow(DWORD style, int x, int y, int cx, int cy) {
        HWND h = CreateWindowExA(0, RecorderClass(), "bars", style | WS_VISIBLE, x, y, cx, cy, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        EXPECT_NE(h, nullptr);
        windows_.push_back(h);
        platform::testing::PumpUntilIdle();
        return h;
    }
    HWND MakeControl(HWND parent, DWORD style, int x, int y, int cx, int cy, int id = 100) {
        HWND h = CreateWindowExA(0, "ScrollBar", "", style | WS_CHILD | WS_VISIBLE, x, y, cx, cy, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr),
                                 nullptr);
        EXPECT_NE(h, nullptr);
        platform::testing::PumpUntilIdle();
        return h;
    }

private:
    std::vector<HWND> windows_;
};

}  // namespace scrollbar_test
