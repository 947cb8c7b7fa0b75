// Waiting for input in the input code's modal loops.
#include "InputModal.h"

#include <platform/user/DisplayBackend.h>

namespace platform::user::input {

Wait WaitForInput(DWORD idleMilliseconds) {
    MSG peek;
    if (PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE)) return Wait::Message;
    if (Backend().HasNativeEvents()) {
        WaitMessage();
        return Wait::Message;
    }
    const DWORD r = MsgWaitForMultipleObjects(0, nullptr, FALSE, idleMilliseconds, QS_ALLINPUT);
    return r == WAIT_TIMEOUT ? Wait::Idle : Wait::Message;
}

}  // namespace platform::user::input
