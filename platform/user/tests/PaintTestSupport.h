// Windows that record their painting and paint their update region in a
// colour of their own, and reading pixels of a window's surface.
#pragma once
#include <windows.h>
#include <platform/testing.h>
#include <platform/user/WindowObject.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

namespace paint_test {

struct PaintRecord {
    HWND hwnd;
    UINT message;       // WM_PAINT, WM_NCPAINT or WM_ERASEBKGND
    RECT rcPaint{};     // WM_PAINT: what BeginPaint reported
    BOOL fErase = FALSE;
};

inline std::vector<PaintRecord>& Records() {
    static std::vector<PaintRecord> records;
    return records;
}
// The colour each window paints its update region with (none: no fill).
inline std::map<HWND, COLORREF>& PaintColors() {
    static std::map<HWND, COLORREF> colors;
    return colors;
}
// What WM_ERASEBKGND returns: default handling unless set.
inline std::map<HWND, LRESULT>& EraseAnswers() {
    static std::map<HWND, LRESULT> answers;
    return answers;
}

inline int Count(HWND hwnd, UINT message) {
    int n = 0;
    for (const PaintRecord& r : Records())
        if (r.hwnd == hwnd && r.message == message) ++n;
    return n;
}

inline LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        Records().push_back(PaintRecord{hwnd, WM_PAINT, ps.rcPaint, ps.fErase});
        auto it = PaintColors().find(hwnd);
        if (hdc && it != PaintColors().end()) {
            HBRUSH brush = CreateSolidBrush(it->second);
            RECT all;
            GetClientRect(hwnd, &all);
            FillRect(hdc, &all, brush);  // clipped to the update region
            DeleteObject(brush);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_PRINTCLIENT: {
        // Prints what WM_PAINT paints.
        auto it = PaintColors().find(hwnd);
        if (it == PaintColors().end()) break;
        HBRUSH brush = CreateSolidBrush(it->second);
        RECT all;
        GetClientRect(hwnd, &all);
        FillRect(reinterpret_cast<HDC>(wParam), &all, brush);
        DeleteObject(brush);
        return 0;
    }
    case WM_NCPAINT:
        Records().push_back(PaintRecord{hwnd, WM_NCPAINT});
        break;
    case WM_ERASEBKGND: {
        Records().push_back(PaintRecord{hwnd, WM_ERASEBKGND});
        auto it = EraseAnswers().find(hwnd);
        if (it != EraseAnswers().end()) return it->second;
        break;
    }
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Dispatches what the queue holds, painting included.
inline void Pump() { platform::testing::PumpUntilIdle(1000); }

// A pixel of the window's top-level surface, at client (or window)
// coordinates of `hwnd`.
inline COLORREF SurfacePixel(HWND hwnd, int x, int y, bool windowCoords = false) {
    using namespace platform::user;
    auto lock = LockUser();
    WindowPtr w = PeekWindowObject(hwnd);
    if (!w) return CLR_INVALID;
    WindowPtr top = TopLevelOf(*w);
    if (!top || !top->surface) return CLR_INVALID;
    const POINT o = windowCoords ? WindowOriginOnSurface(*w) : ClientOriginOnSurface(*w);
    auto& px = top->surface->Pixels();
    if (!px.Contains(o.x + x, o.y + y)) return CLR_INVALID;
    return px.GetColor(o.x + x, o.y + y);
}

inline RECT Rect(LONG l, LONG t, LONG r, LONG b) { return RECT{l, t, r, b}; }
inline bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class PaintTest : public ::testing::Test {
protected:
    static constexpr const char* kProbe = "PaintProbe";
    static constexpr const char* kOwnDC = "PaintProbeOwnDC";

    void SetUp() override {
        setenv("CVDESK_DISPLAY", "headless", 1);
        WNDCLASSA wc{};
        wc.lpfnWndProc = ProbeProc;
        wc.lpszClassName = kProbe;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
        RegisterClassA(&wc);
        wc.lpszClassName = kOwnDC;
        wc.style = CS_OWNDC;
        RegisterClassA(&wc);
        Pump();
        Records().clear();
    }

    void TearDown() override {
        for (auto it = created_.rbegin(); it != created_.rend(); ++it)
            if (IsWindow(*it)) DestroyWindow(*it);
        Pump();
        Records().clear();
        PaintColors().clear();
        EraseAnswers().clear();
    }

    // A window of the probe class; top-level windows are popups at
    // (100, 100) unless said otherwise.
    HWND Make(DWORD style, HWND parent = nullptr, RECT r = RECT{100, 100, 300, 250}, DWORD exStyle = 0,
              LPCSTR cls = kProbe, LPCSTR text = "Probe") {
        HWND h = CreateWindowExA(exStyle, cls, text, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                 parent, nullptr, nullptr, nullptr);
        if (h) created_.push_back(h);
        return h;
    }

    // A visible top-level popup with everything painted and the records cleared.
    HWND Shown(DWORD extraStyle = 0, RECT r = RECT{100, 100, 300, 250}) {
        HWND h = Make(WS_POPUP | WS_VISIBLE | extraStyle, nullptr, r);
        Pump();
        Records().clear();
        return h;
    }

    void Settle() {
        Pump();
        Records().clear();
    }

private:
    std::vector<HWND> created_;
};

}  // namespace paint_test
