// The GoogleTest fixture of the control tests (test support of the window
// layer, beside testing.h): each test gets a fresh ControlParent, headless,
// whose window procedure records what the controls tell it; a derived
// fixture names the parent's class, procedure and place and says how its
// record is cleared.
#pragma once
#include <platform/testing.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ios>
#include <optional>

namespace platform::testing {

class ControlParentTest : public ::testing::Test {
protected:
    explicit ControlParentTest(const ControlParent::Options& options) : options_(options) {}

    void SetUp() override {
        setenv("CVDESK_DISPLAY", "headless", 1);
        window_.emplace(options_);
        parent_ = window_->Handle();
        ASSERT_NE(parent_, nullptr);
        ResetRecord();
    }
    void TearDown() override {
        window_.reset();
        parent_ = nullptr;
        ResetRecord();
    }

    // Forgets everything the parent recorded (and whatever the test set up
    // for its answers): before each test and after it.
    virtual void ResetRecord() {}

    // A visible child control of the parent; see ControlParent::MakeControl.
    HWND MakeControl(LPCSTR cls, DWORD style, LPCSTR text, int id, RECT at, DWORD exStyle = 0,
                     HINSTANCE instance = GetModuleHandleA(nullptr)) {
        HWND h = window_ ? window_->MakeControl(cls, style, text, id, at, exStyle, instance) : nullptr;
        EXPECT_NE(h, nullptr) << cls << " style " << std::hex << style;
        return h;
    }

    HWND parent_ = nullptr;

private:
    ControlParent::Options options_;
    std::optional<ControlParent> window_;
};

}  // namespace platform::testing
