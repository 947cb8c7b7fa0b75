// A parent window for the control-class tests: a top-level CWnd whose
// object reflects owner-draw and notification messages to its controls.
#pragma once
#include <afxcmn.h>
#include <platform/testing.h>

#include <gtest/gtest.h>

#include <cstdlib>

class CtrlTest : public ::testing::Test {
protected:
    CWnd parent;

    void SetUp() override {
        ::setenv("CVDESK_DISPLAY", "headless", 0);
        ::InitCommonControls();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                                    nullptr, nullptr));
    }
    void TearDown() override {
        parent.DestroyWindow();
        platform::testing::PumpUntilIdle(200);
        CWnd::DeleteTempMap();
    }
    static CRect Box(int x = 10, int y = 10, int cx = 200, int cy = 120) { return CRect(x, y, x + cx, y + cy); }
};
