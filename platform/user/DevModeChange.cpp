// WM_DEVMODECHANGE: when a printer's default settings change (the drawing
// layer stores them), every top-level window hears of it with the
// printer's name, as the platform sends it.  The window table starts
// listening when it makes the desktop window: before that there are no
// windows to tell.
#include "WindowTable.h"

#include <platform/gdi/Printers.h>
#include <platform/user/messages.h>

namespace platform::user {
namespace {

// A window that does not answer within this time is left behind.
constexpr UINT kDevModeChangeTimeout = 5000;

void SendDevModeChange(const char* deviceName) {
    SendMessageTimeoutA(HWND_BROADCAST, WM_DEVMODECHANGE, 0,
                        reinterpret_cast<LPARAM>(const_cast<char*>(deviceName)), SMTO_ABORTIFHUNG,
                        kDevModeChangeTimeout, nullptr);
}

}  // namespace

void ListenForPrinterDefaults() { platform::gdi::SetPrinterDefaultsListener(&SendDevModeChange); }

}  // namespace platform::user
