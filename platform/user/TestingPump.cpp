// PumpUntilIdle: runs the calling thread's messages until none is left.
#include <platform/testing.h>
#include <platform/user/DisplayBackend.h>

#include <chrono>

namespace platform::testing {

bool PumpUntilIdle(DWORD maxMilliseconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(maxMilliseconds);
    user::DisplayBackend& backend = user::Backend();
    MSG msg;
    for (;;) {
        // PeekMessage runs sent messages, pumps the backend's native events
        // on its thread, and makes WM_PAINT and the due WM_TIMER messages
        // when nothing else is queued.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Left for the caller's own loop.
                PostQuitMessage(static_cast<int>(msg.wParam));
                return true;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            if (Clock::now() >= deadline) return false;
        }
        // Idle once the native side has nothing either (it also shows what
        // the last messages painted).
        const bool native = backend.HasNativeEvents() && backend.EventThread() == GetCurrentThreadId();
        if (!native || !backend.PumpEvents(0)) return true;
        if (Clock::now() >= deadline) return false;
    }
}

}  // namespace platform::testing
