// SDL's keys as the platform's virtual keys (private to the sdl backend).
#pragma once
#include <SDL.h>
#include <windows.h>

namespace platform::user {

struct SdlKey {
    UINT vk = 0;  // 0: a key the platform has no virtual key for
    UINT scan = 0;
    bool extended = false;
};

// The virtual key and scan code of an SDL scancode (the key's position on
// the keyboard, as a US layout names it).
SdlKey VirtualKeyOfSdlScancode(SDL_Scancode scancode);

}  // namespace platform::user
