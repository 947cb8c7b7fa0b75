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

// A combo box as a dialog template makes it (an owner-drawn fixed drop-down
// list), subclassed by `combo`, which fills itself as it is attached.
inline bool SubclassTemplateCombo(CComboBox& combo, CWnd& owner, int id, RECT at) {
    HWND hwnd = ::CreateWindowExA(0, "COMBOBOX", "",
                                  WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
                                      CBS_HASSTRINGS,
                                  at.left, at.top, at.right - at.left, at.bottom - at.top, owner.m_hWnd,
                                  (HMENU)(INT_PTR)id, nullptr, nullptr);
    return hwnd && combo.SubclassWindow(hwnd);
}

// The centre of list item `index` of a combo's list.
inline POINT ListItemCentre(HWND list, int index) {
    RECT r{};
    ::SendMessageA(list, LB_GETITEMRECT, (WPARAM)index, (LPARAM)&r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Opens the drop-down list with a click on the arrow and clicks item `index`.
inline void ChooseWithTheMouse(HWND combo, int index) {
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    ASSERT_TRUE(::GetComboBoxInfo(combo, &info));
    platform::testing::Click(combo, POINT{(info.rcButton.left + info.rcButton.right) / 2,
                                          (info.rcButton.top + info.rcButton.bottom) / 2});
    ASSERT_TRUE(::SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    platform::testing::MoveMouse(info.hwndList, ListItemCentre(info.hwndList, index));
    platform::testing::Click(info.hwndList, ListItemCentre(info.hwndList, index));
    ASSERT_FALSE(::SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
}

// Posts a click at a point in screen coordinates to the window that has
// the capture during a menu loop.
inline void PostScreenClick(HWND owner, POINT screen) {
    POINT p = screen;
    ::ScreenToClient(owner, &p);
    for (UINT msg : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP})
        ::PostMessageA(owner, msg, 0, MAKELPARAM(p.x, p.y));
}

}  // namespace charfmt_test
