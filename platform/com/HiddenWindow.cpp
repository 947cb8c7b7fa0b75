// The hidden windows of OLE's clipboard and drag loop.
#include "OleDataInternal.h"

#include <map>
#include <mutex>
#include <string>

namespace platform::com {

// Registers the window class on first use and creates a zero-sized popup, never made visible here.
// A failed registration is stored as false, so the next call tries again; the static map is shared
// by threads, hence the lock.
HWND CreateHiddenWindow(const char* className, WNDPROC proc) {
    static std::mutex lock;
    static std::map<std::string, bool> registered;
    {
        std::lock_guard guard(lock);
        if (!registered[className]) {
            WNDCLASSA wc{};
            wc.lpfnWndProc = proc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = className;
            registered[className] = RegisterClassA(&wc) != 0;
        }
    }
    return CreateWindowExA(0, className, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleA(nullptr),
                           nullptr);
}

}  // namespace platform::com
