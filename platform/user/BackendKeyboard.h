// The keyboard as hardware reports it (private to the window layer): the
// set-1 scan code of each virtual key on a US keyboard, which the display
// backends and the test support put into the lParam of key messages.
#pragma once
#include <windows.h>

namespace platform::user {

struct KeyScan {
    UINT scan = 0;          // 0 for keys without a scan code
    bool extended = false;  // the E0-prefixed keys (navigation block, right Ctrl/Alt, ...)
};

// The scan code of a virtual key; the generic VK_SHIFT, VK_CONTROL and
// VK_MENU are the left-hand keys.
PLATFORM_API KeyScan ScanCodeOfVirtualKey(UINT vk);

}  // namespace platform::user
