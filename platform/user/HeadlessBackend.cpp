// The headless display backend: windows paint into their own surfaces and
// nothing is shown.  The default for tests and whenever no display exists.
#include "BackendChoice.h"

#include <platform/gdi/DeviceContext.h>

namespace platform::user {
namespace {

class HeadlessBackend final : public DisplayBackend {
public:
    const char* Name() const override { return "headless"; }
    SIZE ScreenSize() override {
        const gdi::DeviceCaps caps = gdi::DisplayCaps();
        return SIZE{caps.horzRes, caps.vertRes};
    }
    // Nothing to show: the window objects and their surfaces are the whole
    // picture.
    void TopLevelCreated(HWND) override {}
    void TopLevelDestroyed(HWND) override {}
    void TopLevelChanged(HWND) override {}
    void SurfaceChanged(HWND) override {}
    bool PumpEvents(DWORD) override { return false; }
    void Wake() override {}
    bool HasNativeEvents() const override { return false; }
    DWORD EventThread() const override { return 0; }
    // No pointer and no speaker: the layer keeps its own cursor state.
    void SetCursorShape(HCURSOR) override {}
    void WarpPointer(POINT) override {}
    void Beep(UINT) override {}
    // No desktop clipboard to exchange with: the layer's clipboard is the
    // only one.
    bool ExportClipboard(const DesktopContents&) override { return false; }
    DesktopContents ImportClipboard() override { return {}; }
};

}  // namespace

std::unique_ptr<DisplayBackend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace platform::user
