// The window manager's hot paths: sending a message to a window of the
// same thread, posting and dispatching through the queue, sending to a
// window of another thread, painting a window full of standard controls,
// and painting a dialog that holds the common controls as well.
#include <windows.h>

#include <platform/comctl/testing.h>
#include <platform/testing.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace {

LRESULT CALLBACK CountingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_USER) return static_cast<LRESULT>(wParam + 1);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND MakeWindow(DWORD style = WS_POPUP, int width = 200, int height = 100) {
    setenv("CVDESK_DISPLAY", "headless", 0);
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = CountingProc;
        wc.lpszClassName = "BenchWindow";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        return RegisterClassA(&wc) != 0;
    }();
    (void)registered;
    return CreateWindowExA(0, "BenchWindow", "Bench", style, 0, 0, width, height, nullptr, nullptr, nullptr,
                           nullptr);
}

void BM_SendMessageSameThread(benchmark::State& state) {
    HWND h = MakeWindow();
    WPARAM n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(n = static_cast<WPARAM>(SendMessageA(h, WM_USER, n, 0)));
    DestroyWindow(h);
}
BENCHMARK(BM_SendMessageSameThread);

void BM_PostAndDispatch(benchmark::State& state) {
    HWND h = MakeWindow();
    MSG msg;
    for (auto _ : state) {
        PostMessageA(h, WM_USER, 1, 0);
        PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
        benchmark::DoNotOptimize(DispatchMessageA(&msg));
    }
    DestroyWindow(h);
}
BENCHMARK(BM_PostAndDispatch);

void BM_SendMessageAcrossThreads(benchmark::State& state) {
    std::atomic<HWND> target{nullptr};
    std::atomic<bool> stop{false};
    std::thread owner([&] {
        HWND h = MakeWindow();
        target = h;
        MSG msg;
        while (!stop) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        }
        DestroyWindow(h);
    });
    while (!target) std::this_thread::yield();
    for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(target, WM_USER, 1, 0));
    stop = true;
    PostMessageA(target, WM_NULL, 0, 0);
    owner.join();
}
BENCHMARK(BM_SendMessageAcrossThreads);

// A dialog-sized window holding the standard controls, repainted whole.
void BM_PaintControlWindow(benchmark::State& state) {
    HWND top = MakeWindow(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | WS_CLIPCHILDREN, 400, 300);
    struct Control {
        const char* cls;
        const char* text;
        DWORD style;
        RECT r;
    } controls[] = {
        {"Button", "&OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {300, 10, 380, 34}},
        {"Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, {300, 40, 380, 64}},
        {"Button", "Remember me", BS_AUTOCHECKBOX | WS_TABSTOP, {10, 10, 200, 30}},
        {"Button", "Choices", BS_GROUPBOX, {10, 40, 200, 120}},
        {"Button", "One", BS_AUTORADIOBUTTON | WS_GROUP, {20, 60, 190, 80}},
        {"Button", "Two", BS_AUTORADIOBUTTON, {20, 85, 190, 105}},
        {"Static", "Name:", SS_LEFT, {10, 130, 80, 150}},
        {"Edit", "Jane Doe", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, {90, 128, 280, 150}},
        {"ListBox", "", LBS_NOTIFY | WS_BORDER | WS_VSCROLL, {10, 160, 200, 260}},
        {"ScrollBar", "", SBS_HORZ, {210, 240, 380, 256}},
    };
    for (const Control& c : controls)
        CreateWindowExA(0, c.cls, c.text, WS_CHILD | WS_VISIBLE | c.style, c.r.left, c.r.top, c.r.right - c.r.left,
                        c.r.bottom - c.r.top, top, nullptr, nullptr, nullptr);
    for (auto _ : state) {
        RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    DestroyWindow(top);
}
BENCHMARK(BM_PaintControlWindow)->Unit(benchmark::kMicrosecond);

// A dialog with every standard and common control (a report-view list
// view with rows, a tree view, tabs, a toolbar, a status bar, a progress
// bar, a trackbar, an up-down control, ...), repainted whole, headless.
void BM_PaintCommonControlDialog(benchmark::State& state) {
    setenv("CVDESK_DISPLAY", "headless", 0);
    HWND dlg = platform::testing::CreateControlGallery();
    if (!dlg) {
        state.SkipWithError("the control dialog could not be made");
        return;
    }
    platform::testing::PumpUntilIdle();
    for (auto _ : state) {
        RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    DestroyWindow(dlg);
    platform::testing::PumpUntilIdle();
}
BENCHMARK(BM_PaintCommonControlDialog)->Unit(benchmark::kMicrosecond);

}  // namespace
