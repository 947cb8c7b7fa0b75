// A window class for the input tests: it writes down every message and
// answers the ones a test scripts (WM_NCHITTEST, WM_MOUSEACTIVATE, ...).
#pragma once
#include <windows.h>

#include <platform/testing.h>
#include <platform/user/WindowObject.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace input_test {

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

// Scripted answers by window and message.
inline std::map<std::pair<HWND, UINT>, LRESULT>& Answers() {
    static std::map<std::pair<HWND, UINT>, LRESULT> answers;
    return answers;
}

// Something to run while a message is handled (GetKeyState inside
// WM_KEYDOWN, say).
inline std::function<void(HWND, UINT, WPARAM, LPARAM)>& OnMessage() {
    static std::function<void(HWND, UINT, WPARAM, LPARAM)> hook;
    return hook;
}

inline LRESULT CALLBACK RecorderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Log().push_back(Logged{hwnd, msg, wParam, lParam});
    if (OnMessage()) OnMessage()(hwnd, msg, wParam, lParam);
    auto it = Answers().find({hwnd, msg});
    if (it != Answers().end()) return it->second;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The logged messages of `hwnd` (all when null) among `wanted` (all when empty).
inline std::vector<UINT> Messages(HWND hwnd, const std::vector<UINT>& wanted = {}) {
    std::vector<UINT> out;
    for (const Logged& l : Log()) {
        if (hwnd && l.hwnd != hwnd) continue;
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), l.message) == wanted.end()) continue;
        out.push_back(l.message);
    }
    return out;
}

// The first logged message `msg` of `hwnd`, or null.
inline const Logged* Find(HWND hwnd, UINT msg) {
    for (const Logged& l : Log())
        if (l.hwnd == hwnd && l.message == msg) return &l;
    return nullptr;
}

inline int Count(HWND hwnd, UINT msg) {
    int n = 0;
    for (const Logged& l : Log())
        if (l.hwnd == hwnd && l.message == msg) ++n;
    return n;
}

class InputTest : public ::testing::Test {
protected:
    static constexpr const char* kRecorder = "InputRecorder";
    static constexpr const char* kDoubleClicks = "InputRecorderDbl";

    void SetUp() override {
        setenv("CVDESK_DISPLAY", "headless", 1);
        for (const char* name : {kRecorder, kDoubleClicks}) {
            WNDCLASSA wc{};
            wc.style = name == kDoubleClicks ? CS_DBLCLKS : 0;
            wc.lpfnWndProc = RecorderProc;
            wc.lpszClassName = name;
            wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
            wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
            RegisterClassA(&wc);
        }
        Clear();
    }

    void TearDown() override {
        OnMessage() = nullptr;
        ReleaseCapture();
        for (auto it = created_.rbegin(); it != created_.rend(); ++it)
            if (IsWindow(*it)) DestroyWindow(*it);
        platform::testing::PumpUntilIdle(200);
        Clear();
    }

    static void Clear() {
        Log().clear();
        Answers().clear();
    }

    // A window at `r` (screen coordinates for top-level windows, parent
    // client coordinates for children); top-level windows are popups, with
    // no frame, so that the client area is the window unless a test answers
    // WM_NCHITTEST itself.
    HWND Make(RECT r, HWND parent = nullptr, DWORD style = 0, const char* cls = kRecorder, DWORD exStyle = 0) {
        if (style == 0) style = parent ? (WS_CHILD | WS_VISIBLE) : (WS_POPUP | WS_VISIBLE);
        HWND h = CreateWindowExA(exStyle, cls, "input", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                 parent, nullptr, nullptr, nullptr);
        if (h) created_.push_back(h);
        return h;
    }

    static void Pump() { platform::testing::PumpUntilIdle(2000); }

    static POINT Screen(HWND hwnd, POINT client) {
        ClientToScreen(hwnd, &client);
        return client;
    }

private:
    std::vector<HWND> created_;
};

}  // namespace input_test
