// Test support: controls in real windows of the layer whose window
// procedure relays to the engine's control procedure as the control class
// does (paint and erase with their device contexts, scroll messages with
// the code low and the position high, the destroyed-window counter after
// WM_DESTROY), and an event sink whose host behaviour a test scripts.
#pragma once

#include "QltTestSupport.h"

#include "layout/Units.h"
#include "model/Fonts.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/CtlProc.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <platform/testing.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// Puts a control behind a real window and routes that window's messages into MCTRCtlProc. The
// window's user data links the two for the window procedure; while it is null, during
// CreateWindowExA and after WM_DESTROY, messages get the default handling. RelayedControlWindow
// sets up the pair in a fixed order, and WindowProcFixture owns the pairs together with the event
// sink they share. The fixture also resets engine globals such as the font table, the error kind
// and the live timer around each test, after the controls that use them are gone.
struct ScriptedEvents : RecordingEvents {
    struct Filtered {
        int16_t id;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Filtered> filtered;
    std::vector<int16_t> keyPresses;
    std::function<void(UINT&, WPARAM&, LPARAM&)> onFilter;
    std::function<void(int16_t&)> onKeyPress;

    // The values are recorded before onFilter runs, so filtered holds what the engine passed in,
    // not what the script made of it.
    void MessageFilter(int16_t id, UINT& message, WPARAM& wParam, LPARAM& lParam) override {
        filtered.push_back({id, message, wParam, lParam});
        if (onFilter) onFilter(message, wParam, lParam);
    }
    void KeyPress(int16_t& key) override {
        keyPresses.push_back(key);
        if (onKeyPress) onKeyPress(key);
    }
};

// The control behind a relaying window.
inline CQLT32Ctrl* RelayedControl(HWND hwnd) {
    return reinterpret_cast<CQLT32Ctrl*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

inline LRESULT CALLBACK RelayToControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    CQLT32Ctrl* control = RelayedControl(hwnd);
    // Messages sent while the window is being created arrive here before the user data is set.
    // WM_NCCREATE must get its default answer, or creation fails.
    if (!control) return DefWindowProcA(hwnd, msg, wp, lp);
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps{};
            HDC dc = BeginPaint(hwnd, &ps);
            // BeginPaint and EndPaint stay in the relay: they validate the update region, without
            // which WM_PAINT would keep coming.
            MCTRCtlProc(control, hwnd, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: MCTRCtlProc(control, hwnd, msg, wp, 0); return 1;
        case WM_DESTROY:
            // The control handles its destruction while still linked. Cutting the link afterwards
            // sends the WM_NCDESTROY that follows to the default handling.
            MCTRCtlProc(control, hwnd, msg, 0, 0);
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
            control->SetWindow(nullptr);
            NoteWindowDestroyed();
            return 0;
        case WM_HSCROLL:
        case WM_VSCROLL: MCTRCtlProc(control, hwnd, msg, wp, 0); return 0;
        case WM_SIZE:
        case WM_MOVE:
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case QLTM_REFRESH:
        case QLTM_MODALLOOP:
        case QLTM_DRAGLOOP:
        case QLTM_RELEASEOBJECT:
        case QLTM_INSERTOBJECT: MCTRCtlProc(control, hwnd, msg, wp, lp); return 0;
        default:
            // The range takes in moves, the left button with its double click, and the right
            // button down and up. A right double click lies just above it and gets the default
            // handling.
            if (msg >= WM_MOUSEMOVE && msg <= WM_RBUTTONUP) {
                MCTRCtlProc(control, hwnd, msg, wp, lp);
                return 0;
            }
            return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

// One control with its window: created, then WM_CREATE and 4096 relayed,
// as the control class does once its window exists.
struct RelayedControlWindow {
    CQLT32Ctrl* control = nullptr;
    HWND hwnd = nullptr;

    RelayedControlWindow(int runMode, IQltEvents* events, RECT at, HWND parent = nullptr,
                         DWORD style = WS_POPUP | WS_VISIBLE) {
        static bool registered = false;
        if (!registered) {
            WNDCLASSA wc{};
            wc.lpfnWndProc = &RelayToControlProc;
            wc.lpszClassName = "QuilletRelayWindow";
            wc.style = CS_DBLCLKS;
            RegisterClassA(&wc);
            registered = true;
        }
        control = new CQLT32Ctrl();
        control->SetRunMode(runMode);
        control->SetEvents(events);
        hwnd = CreateWindowExA(0, "QuilletRelayWindow", "", style, at.left, at.top, at.right - at.left,
                               at.bottom - at.top, parent, nullptr, nullptr, nullptr);
        if (!hwnd) return;
        control->SetWindow(hwnd);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
        // The window's own WM_CREATE and WM_SIZE went to the default handling, so the control is
        // given its own here, once the link stands.
        MCTRCtlProc(control, hwnd, WM_CREATE, 0, 0);
        MCTRCtlProc(control, hwnd, QLTM_INITIALIZE, 0, 0);
        MCTRCtlProc(control, hwnd, WM_SIZE, 0, 0);
    }
    ~RelayedControlWindow() {
        // The window goes first because its WM_DESTROY still needs the control. A test that has
        // deleted the control itself must null both members.
        if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
        delete control;
    }
    RelayedControlWindow(const RelayedControlWindow&) = delete;
    RelayedControlWindow& operator=(const RelayedControlWindow&) = delete;

    TEXT* Doc() const { return control->GetControlData()->doc; }
    CONTROLDATA* Data() const { return control->GetControlData(); }
    // Calls the control procedure without the relay, so a test sees the engine's own result and
    // can send messages the relay does not pass on, such as WM_SETCURSOR.
    int32_t Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return MCTRCtlProc(control, hwnd, message, wParam, lParam);
    }
};

class WindowProcFixture : public ::testing::Test {
protected:
    void SetUp() override {
        FreeFontRecords(&g_fontTable);
        SetPixelFactors(96, 96);
        g_errorKind = 0;
        StopLiveTimer();
        g_liveRotation = 0;
    }
    void TearDown() override {
        // Documents point at g_fontTable, so the controls must go before its records are freed.
        // The timer is stopped after the pump, so that a message dispatched there cannot leave it
        // running.
        controls_.clear();
        platform::testing::PumpUntilIdle(200);
        StopLiveTimer();
        g_errorKind = 0;
        FreeFontRecords(&g_fontTable);
    }
    RelayedControlWindow& Make(int runMode = 2, RECT at = {40, 30, 440, 190}, HWND parent = nullptr,
                               DWORD style = WS_POPUP | WS_VISIBLE) {
        controls_.push_back(std::make_unique<RelayedControlWindow>(runMode, &events_, at, parent, style));
        return *controls_.back();
    }

    ScriptedEvents events_;
    // Each control sits in its own allocation, so a reference from Make stays valid when a second
    // control makes the vector grow.
    std::vector<std::unique_ptr<RelayedControlWindow>> controls_;
};
