// Test support for the button and static controls: a parent window that
// records what its controls tell it (WM_COMMAND notifications, WM_DRAWITEM,
// the WM_CTLCOLOR* questions) and renders of a control's client area into
// a 32-bit memory bitmap (WM_PRINTCLIENT) whose pixels the tests read.
#pragma once
#include <windows.h>
#include <platform/testing.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace button_test {

struct Command {
    WORD id;
    WORD code;
    HWND from;
    LRESULT checkThen;  // BM_GETCHECK of the sender when the notification came
};

struct DrawItem {
    UINT type, id, action, state;
    HWND item;
    RECT rc;
};

struct Recorder {
    std::vector<Command> commands;
    std::vector<DrawItem> drawItems;
    std::vector<UINT> ctlColors;        // WM_CTLCOLORBTN / WM_CTLCOLORSTATIC, in order
    HBRUSH answerBrush = nullptr;       // returned to WM_CTLCOLOR* when set
    std::vector<UINT> parentMouse;      // mouse button messages the parent itself got
    void Clear() {
        commands.clear();
        drawItems.clear();
        ctlColors.clear();
        parentMouse.clear();
    }
    std::vector<WORD> Codes() const {
        std::vector<WORD> codes;
        for (const Command& c : commands) codes.push_back(c.code);
        return codes;
    }
};

inline Recorder& Recorded() {
    static Recorder r;
    return r;
}

inline LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Recorder& r = Recorded();
    switch (msg) {
    case WM_COMMAND:
        if (lParam) {
            HWND from = reinterpret_cast<HWND>(lParam);
            r.commands.push_back({LOWORD(wParam), HIWORD(wParam), from, SendMessageA(from, BM_GETCHECK, 0, 0)});
        }
        return 0;
    case WM_DRAWITEM: {
        const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        r.drawItems.push_back({d->CtlType, d->CtlID, d->itemAction, d->itemState, d->hwndItem, d->rcItem});
        return TRUE;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        r.ctlColors.push_back(msg);
        if (r.answerBrush) return reinterpret_cast<LRESULT>(r.answerBrush);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: r.parentMouse.push_back(msg); break;
    default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A picture of a control's client area, painted by WM_PRINTCLIENT into a
// bitmap first filled with a colour no control paints.
class Render {
public:
    static constexpr COLORREF kUnpainted = RGB(1, 2, 3);

    explicit Render(HWND control) {
        RECT rc{};
        GetClientRect(control, &rc);
        width_ = rc.right;
        height_ = rc.bottom;
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = width_;
        bi.bmiHeader.biHeight = -height_;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HDC screen = GetDC(nullptr);
        HBITMAP bitmap = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        ReleaseDC(nullptr, screen);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        HBRUSH fill = CreateSolidBrush(kUnpainted);
        FillRect(dc, &rc, fill);
        DeleteObject(fill);
        SendMessageA(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
        if (bits) std::memcpy(pixels_.data(), bits, pixels_.size() * sizeof(DWORD));
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    COLORREF At(int x, int y) const {
        const DWORD p = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // How many pixels of `color` the rectangle holds (clipped to the picture).
    int Count(COLORREF color, RECT r) const {
        int n = 0;
        for (int y = std::max(0, int(r.top)); y < std::min(height_, int(r.bottom)); ++y)
            for (int x = std::max(0, int(r.left)); x < std::min(width_, int(r.right)); ++x)
                if (At(x, y) == color) ++n;
        return n;
    }
    int Count(COLORREF color) const { return Count(color, RECT{0, 0, width_, height_}); }
    // The bounding box of the pixels of `color` (within `r`); empty when
    // there are none.
    RECT Bounds(COLORREF color) const { return Bounds(color, RECT{0, 0, width_, height_}); }
    RECT Bounds(COLORREF color, RECT r) const {
        RECT b{width_, height_, 0, 0};
        for (int y = std::max(0, int(r.top)); y < std::min(height_, int(r.bottom)); ++y)
            for (int x = std::max(0, int(r.left)); x < std::min(width_, int(r.right)); ++x)
                if (At(x, y) == color) {
                    b.left = std::min<LONG>(b.left, x);
                    b.top = std::min<LONG>(b.top, y);
                    b.right = std::max<LONG>(b.right, x + 1);
                    b.bottom = std::max<LONG>(b.bottom, y + 1);
                }
        if (b.right <= b.left) return RECT{0, 0, 0, 0};
        return b;
    }
    bool SameAs(const Render& other, RECT r) const {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (At(x, y) != other.At(x, y)) return false;
        return true;
    }

private:
    int width_ = 0, height_ = 0;
    std::vector<DWORD> pixels_;
};

// A visible top-level parent window for the controls of one test.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("CVDESK_DISPLAY", "headless", 1);
        static bool registered = false;
        if (!registered) {
            WNDCLASSA wc{};
            wc.style = CS_DBLCLKS;
            wc.lpfnWndProc = ParentProc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
            wc.lpszClassName = "ButtonTestParent";
            registered = RegisterClassA(&wc) != 0;
        }
        parent_ = CreateWindowExA(0, "ButtonTestParent", "controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 480,
                                  360, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(parent_, nullptr);
        platform::testing::PumpUntilIdle();
        Recorded() = Recorder{};
    }
    void TearDown() override {
        if (parent_) DestroyWindow(parent_);
        platform::testing::PumpUntilIdle();
        Recorder& r = Recorded();
        if (r.answerBrush) DeleteObject(r.answerBrush);
        r = Recorder{};
    }

    // A child control of the parent with the id `id`.
    HWND Make(const char* cls, DWORD style, const char* text = "", int id = 100, RECT at = {10, 10, 130, 40},
              HINSTANCE instance = GetModuleHandleA(nullptr)) {
        HWND h = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, at.left, at.top, at.right - at.left,
                                 at.bottom - at.top, parent_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 instance, nullptr);
        EXPECT_NE(h, nullptr) << cls << " style " << std::hex << style;
        platform::testing::PumpUntilIdle();
        Recorded().Clear();
        return h;
    }
    HWND MakeButton(DWORD style, const char* text = "OK", int id = 100, RECT at = {10, 10, 130, 40}) {
        return Make("Button", style, text, id, at);
    }

    HWND parent_ = nullptr;
};

}  // namespace button_test
