// A window class that writes down the messages it receives, for the tests
// of message order.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace window_test {

struct Logged {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The messages every recorder window received, oldest first.
inline std::vector<Logged>& Log() {
    static std::vector<Logged> log;
    return log;
}

// Messages the order tests leave out: they come and go with painting and
// the pointer, which the order tables do not pin.
inline bool Noise(UINT m) {
    return m == WM_GETICON || m == WM_NCHITTEST || m == WM_SETCURSOR ||
           m == WM_PAINT || m == WM_NCPAINT || m == WM_ERASEBKGND || m == WM_GETTEXT || m == WM_GETTEXTLENGTH ||
           m == WM_GETOBJECT || m == WM_CTLCOLORBTN;
}

inline LRESULT CALLBACK RecorderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Log().push_back(Logged{hwnd, msg, wParam, lParam});
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The messages of `hwnd` (all windows when null) with the noise left out.
inline std::vector<UINT> Messages(HWND hwnd = nullptr) {
    std::vector<UINT> out;
    for (const Logged& l : Log())
        if ((!hwnd || l.hwnd == hwnd) && !Noise(l.message)) out.push_back(l.message);
    return out;
}

// Runs every test headless and gives the recorder class.
class WindowTest : public ::testing::Test {
protected:
    static constexpr const char* kRecorder = "RecorderWindow";

    void SetUp() override {
        setenv("CVDESK_DISPLAY", "headless", 1);
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecorderProc;
        wc.lpszClassName = kRecorder;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
        RegisterClassA(&wc);
        Log().clear();
    }

    void TearDown() override {
        for (HWND h : created_)
            if (IsWindow(h)) DestroyWindow(h);
        Log().clear();
    }

    HWND Make(DWORD style, HWND parent = nullptr, int id = 0, RECT r = RECT{10, 20, 310, 220},
              DWORD exStyle = 0, LPCSTR text = "Recorder") {
        HWND h = CreateWindowExA(exStyle, kRecorder, text, style, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 nullptr, nullptr);
        if (h) created_.push_back(h);
        return h;
    }

private:
    std::vector<HWND> created_;
};

}  // namespace window_test
