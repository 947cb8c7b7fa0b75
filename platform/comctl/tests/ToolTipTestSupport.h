// Test support for the tooltip control: making one owned by the test's
// parent, adding tools, and waiting for its timers.
#pragma once
#include "ControlTestSupport.h"

#include <functional>

namespace comctl_test {

// Pumps messages (timers included) until `done` holds or `ms` passed.
inline bool WaitUntil(const std::function<bool()>& done, DWORD ms = 3000) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > ms) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        platform::testing::PumpUntilIdle(50);
    }
    return true;
}

// Pumps for `ms` whatever happens.
inline void PumpFor(DWORD ms) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        platform::testing::PumpUntilIdle(20);
    }
}

inline HWND MakeTooltip(HWND owner, DWORD style = TTS_ALWAYSTIP) {
    return CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | style, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, GetModuleHandleA(nullptr), nullptr);
}

inline TTTOOLINFOA RectTool(HWND owner, UINT_PTR id, RECT r, LPSTR text, UINT flags = 0) {
    TTTOOLINFOA ti{};
    ti.cbSize = sizeof(ti);
    ti.uFlags = flags;
    ti.hwnd = owner;
    ti.uId = id;
    ti.rect = r;
    ti.lpszText = text;
    return ti;
}

}  // namespace comctl_test
