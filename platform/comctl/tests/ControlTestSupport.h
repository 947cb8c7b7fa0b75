// Test support for the common controls: a visible top-level parent that
// records what its controls tell it (WM_NOTIFY with a copy of each
// notification's structure, WM_COMMAND, WM_HSCROLL/WM_VSCROLL) and answers
// notifications through a handler a test sets, plus pictures of a control.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <platform/testing.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace comctl_test {

using Picture = platform::testing::ClientPicture;

// One WM_NOTIFY as the parent got it; `bytes` holds the first `size` bytes
// of the structure (as many as the test asked for with RecordSize).
struct Notification {
    UINT code = 0;
    UINT_PTR id = 0;
    HWND from = nullptr;
    std::vector<unsigned char> bytes;
    template <class T>
    T As() const {
        T value{};
        std::memcpy(&value, bytes.data(), std::min(sizeof(T), bytes.size()));
        return value;
    }
};

struct Command {
    WORD id;
    WORD code;
    HWND from;
};

struct Scroll {
    UINT msg;       // WM_HSCROLL or WM_VSCROLL
    WORD code;      // SB_ / TB_ code
    WORD pos;
    HWND from;
};

struct Recorder {
    std::vector<Notification> notifications;
    std::vector<Command> commands;
    std::vector<Scroll> scrolls;
    // Bytes of each notification's structure to copy (a whole NMLISTVIEW, say).
    size_t recordSize = 256;
    // Answers WM_NOTIFY when set; the recorded copy is taken before it runs,
    // so the handler may change the structure (GETDISPINFO answers).
    std::function<LRESULT(NMHDR*)> onNotify;
    void Clear() {
        notifications.clear();
        commands.clear();
        scrolls.clear();
    }
    std::vector<UINT> Codes() const {
        std::vector<UINT> codes;
        for (const Notification& n : notifications) codes.push_back(n.code);
        return codes;
    }
    // The notifications with `code`, in order.
    std::vector<Notification> With(UINT code) const {
        std::vector<Notification> out;
        for (const Notification& n : notifications)
            if (n.code == code) out.push_back(n);
        return out;
    }
    size_t CountOf(UINT code) const { return With(code).size(); }
};

inline Recorder& Recorded() {
    static Recorder r;
    return r;
}

inline LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Recorder& r = Recorded();
    switch (msg) {
    case WM_NOTIFY: {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        Notification n;
        n.code = hdr->code;
        n.id = hdr->idFrom;
        n.from = hdr->hwndFrom;
        n.bytes.assign(reinterpret_cast<unsigned char*>(hdr), reinterpret_cast<unsigned char*>(hdr) + r.recordSize);
        r.notifications.push_back(std::move(n));
        if (r.onNotify) return r.onNotify(hdr);
        return 0;
    }
    case WM_COMMAND:
        if (lParam) r.commands.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        r.scrolls.push_back({msg, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return 0;
    default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A visible top-level parent window for the controls of one test.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("CVDESK_DISPLAY", "headless", 1);
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
        static bool registered = false;
        if (!registered) {
            WNDCLASSA wc{};
            wc.style = CS_DBLCLKS;
            wc.lpfnWndProc = ParentProc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
            wc.lpszClassName = "CommonControlTestParent";
            registered = RegisterClassA(&wc) != 0;
        }
        parent_ = CreateWindowExA(0, "CommonControlTestParent", "controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                                  640, 480, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(parent_, nullptr);
        platform::testing::PumpUntilIdle();
        Recorded() = Recorder{};
    }
    void TearDown() override {
        if (parent_) DestroyWindow(parent_);
        platform::testing::PumpUntilIdle();
        Recorded() = Recorder{};
    }

    // A child control of the parent with the id `id`; the recorder is
    // cleared once it exists.
    HWND Make(const char* cls, DWORD style, const char* text = "", int id = 100, RECT at = {10, 10, 310, 210},
              DWORD exStyle = 0) {
        HWND h = CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, at.left, at.top,
                                 at.right - at.left, at.bottom - at.top, parent_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
        EXPECT_NE(h, nullptr) << cls << " style " << std::hex << style;
        platform::testing::PumpUntilIdle();
        Recorded().Clear();
        return h;
    }

    HWND parent_ = nullptr;
};

}  // namespace comctl_test
