// Backend(): the display backend of this process, chosen once.
#include "BackendChoice.h"

#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace platform::user {

BackendChoice ChooseBackend(const char* requested, bool displayPresent, const std::function<bool()>& sdlStarts) {
    BackendChoice choice;
    const bool asked = requested != nullptr && *requested != '\0';
    if (asked && strcasecmp(requested, "headless") == 0) return choice;
    if (asked && strcasecmp(requested, "sdl") != 0) {
        choice.warning = std::string("CVDESK_DISPLAY=") + requested +
                         " is not a display backend (headless, sdl); using headless";
        return choice;
    }
    if (!asked && !displayPresent) return choice;
    if (sdlStarts && sdlStarts()) {
        choice.kind = BackendKind::Sdl;
        return choice;
    }
    // Without an explicit request a failing SDL simply means no display.
    if (asked) choice.warning = "CVDESK_DISPLAY=sdl: SDL video does not start; using headless";
    return choice;
}

namespace {

bool EnvSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

std::unique_ptr<DisplayBackend> MakeProcessBackend() {
    std::unique_ptr<DisplayBackend> sdl;
    const BackendChoice choice =
        ChooseBackend(std::getenv("CVDESK_DISPLAY"), EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY"), [&sdl] {
            sdl = MakeSdlBackend();
            return sdl != nullptr;
        });
    if (!choice.warning.empty()) std::fprintf(stderr, "cvdesk: %s\n", choice.warning.c_str());
    if (choice.kind == BackendKind::Sdl) return sdl;
    return MakeHeadlessBackend();
}

}  // namespace

DisplayBackend& Backend() {
    // Made on first use and kept for the life of the process (windows may
    // still be torn down by static destructors).
    static DisplayBackend* const backend = MakeProcessBackend().release();
    return *backend;
}

}  // namespace platform::user
