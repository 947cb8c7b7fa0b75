// Choosing and making the display backend (private to the window layer).
#pragma once
#include <platform/user/DisplayBackend.h>

#include <functional>
#include <memory>
#include <string>

namespace platform::user {

enum class BackendKind { Headless, Sdl };

struct BackendChoice {
    BackendKind kind = BackendKind::Headless;
    // Why the choice differs from what was asked for (empty when it does not).
    std::string warning;
};

// The rule behind Backend(): `requested` is CVDESK_DISPLAY (null or empty
// when unset), `displayPresent` whether DISPLAY or WAYLAND_DISPLAY is set,
// and `sdlStarts` tries to start SDL's video (called only when sdl is a
// candidate).  "headless" and "sdl" are taken in any case; anything else
// gives headless with a warning, and so does an sdl that cannot start.
PLATFORM_API BackendChoice ChooseBackend(const char* requested, bool displayPresent,
                                         const std::function<bool()>& sdlStarts);

std::unique_ptr<DisplayBackend> MakeHeadlessBackend();
// Null when SDL's video subsystem does not start.
std::unique_ptr<DisplayBackend> MakeSdlBackend();

}  // namespace platform::user
