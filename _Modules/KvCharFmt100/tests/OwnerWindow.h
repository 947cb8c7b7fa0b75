// A headless top-level window for the picker and menu tests: it records the
// commands and notifications its children send, and runs one scripted step
// each time a menu loop it owns goes idle.
#pragma once
#include <afxwin.h>
#include <gtest/gtest.h>
#include <platform/testing.h>

#include <functional>
#include <vector>

namespace charfmt_test {

struct Notice {
    UINT message;  // WM_COMMAND or WM_NOTIFY
    UINT id;       // command id or control id
    UINT code;     // notification code (0 for a menu command)
};

class COwnerWindow : public CWnd {
public:
    COwnerWindow() {
        CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)::GetStockObject(WHITE_BRUSH)), "owner",
                 WS_POPUP | WS_VISIBLE, CRect(40, 40, 440, 340), nullptr, 0);
    }
    ~COwnerWindow() override {
        if (m_hWnd)
            DestroyWindow();
    }

    std::vector<Notice> notices;
    std::vector<std::function<void()>> idleSteps;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_COMMAND:
            notices.push_back({WM_COMMAND, LOWORD(wParam), HIWORD(wParam)});
            break;
        case WM_NOTIFY: {
            const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
            notices.push_back({WM_NOTIFY, (UINT)hdr->idFrom, hdr->code});
            break;
        }
        case WM_ENTERIDLE:
            if (wParam == MSGF_MENU) {
                if (!idleSteps.empty()) {
                    auto step = idleSteps.front();
                    idleSteps.erase(idleSteps.begin());
                    step();
                } else {
                    ::EndMenu();  // the script ran out: never hang a test
                }
                return 0;
            }
            break;
        default:
            break;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Posts a click at a point in screen coordinates to the window that has
// the capture during a menu loop.
inline void PostScreenClick(HWND owner, POINT screen) {
    POINT p = screen;
    ::ScreenToClient(owner, &p);
    for (UINT msg : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP})
        ::PostMessageA(owner, msg, 0, MAKELPARAM(p.x, p.y));
}

}  // namespace charfmt_test
