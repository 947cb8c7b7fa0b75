// Waiting for input inside the modal loops of the input code (moving and
// sizing, caption buttons, DragDetect).  Internal to the window layer.
#pragma once
#include <windows.h>

namespace platform::user::input {

enum class Wait { Message, Idle };

// Waits until the thread's queue holds a message.  Headless (no native
// events), input arrives only from code of this process: when none has
// come for `idleMilliseconds`, answers Idle, so that a loop waiting for a
// button release that nobody will inject ends.
Wait WaitForInput(DWORD idleMilliseconds = 1000);

}  // namespace platform::user::input
