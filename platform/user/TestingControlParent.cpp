// ControlParent: the top-level window the control tests make their
// controls in.
#include <platform/testing.h>

namespace platform::testing {

ControlParent::ControlParent(const Options& options) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA existing{};
    if (!GetClassInfoA(instance, options.className, &existing)) {
        WNDCLASSA wc{};
        wc.style = options.classStyle;
        wc.lpfnWndProc = options.proc ? options.proc : DefWindowProcA;
        wc.hInstance = instance;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        wc.lpszClassName = options.className;
        if (!RegisterClassA(&wc)) return;
    }
    const RECT& r = options.at;
    hwnd_ = CreateWindowExA(0, options.className, options.title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, r.left, r.top,
                            r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance, nullptr);
    PumpUntilIdle();
}

ControlParent::~ControlParent() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
    PumpUntilIdle();
}

HWND ControlParent::MakeControl(LPCSTR cls, DWORD style, LPCSTR text, int id, RECT at, DWORD exStyle,
                                HINSTANCE instance) const {
    if (!hwnd_) return nullptr;
    HWND h = CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, at.left, at.top, at.right - at.left,
                             at.bottom - at.top, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             instance, nullptr);
    PumpUntilIdle();
    return h;
}

}  // namespace platform::testing
