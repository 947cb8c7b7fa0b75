// The engine's control procedure: every window message of a control and
// every numbered-property call reaches the engine through MCTRCtlProc, in
// an engine context built for the call.
#pragma once

#include <platform/export.h>
#include <windows.h>

#include <cstdint>

class CQLT32Ctrl;

// The private messages of the control procedure.
constexpr UINT QLTM_REFRESH = 1324;        // scroll bars re-shown and updated; wParam 1 (re)starts the timer
constexpr UINT QLTM_MODALLOOP = 1325;      // local message loop until the focus leaves
constexpr UINT QLTM_DRAGLOOP = 1326;       // the mouse-selection drag loop
constexpr UINT QLTM_RELEASEOBJECT = 1357;  // lParam: embedded object whose deferred release runs
constexpr UINT QLTM_INSERTOBJECT = 1361;   // lParam: embedded object inserted at the cursor
constexpr UINT QLTM_INITIALIZE = 4096;     // the control's window exists
constexpr UINT QLTM_GETPROPERTY = 4099;    // wParam number, lParam result pointer
constexpr UINT QLTM_SETPROPERTY = 4101;    // wParam number, lParam value
constexpr UINT QLTM_HELP = 4130;           // wParam help request (design mode)
constexpr UINT QLTM_WANTTAB = 4135;        // wParam key code

// The record of the indexed numbers (tab stops, headers and footers):
// four 32-bit slots, the value in the first (a text's address takes the
// first two), the index in the last.
struct INDEXEDVALUE {
    LPARAM value;
    int32_t unused;
    int32_t index;
};
static_assert(sizeof(INDEXEDVALUE) == 16, "four 32-bit slots");

// Builds an engine context for the control and window, runs the engine's
// window procedure and releases what the context acquired.
extern "C" PLATFORM_EXPORT int32_t WINAPI MCTRCtlProc(CQLT32Ctrl* control, HWND window, UINT message, WPARAM wParam,
                                                       LPARAM lParam);
