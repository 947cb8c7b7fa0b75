// MessageBeep: the display backend sounds it (the headless backend is silent).
#include <platform/user/DisplayBackend.h>

extern "C" BOOL WINAPI MessageBeep(UINT uType) {
    platform::user::Backend().Beep(uType);
    return TRUE;
}
