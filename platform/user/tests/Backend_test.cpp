// Choosing the display backend, and what the headless one does.
#include "../BackendChoice.h"

#include <platform/gdi/DeviceContext.h>
#include <platform/testing.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

using platform::user::BackendKind;
using platform::user::ChooseBackend;

TEST(BackendChoice, FollowsCvdeskDisplayThenTheDisplay) {
    const struct {
        const char* requested;
        bool displayPresent;
        bool sdlStarts;
        BackendKind expected;
        bool sdlTried;
        bool warns;
    } cases[] = {
        {nullptr, false, true, BackendKind::Headless, false, false},   // no display: headless
        {nullptr, true, true, BackendKind::Sdl, true, false},          // a display: sdl
        {"", true, true, BackendKind::Sdl, true, false},               // empty is unset
        {nullptr, true, false, BackendKind::Headless, true, false},    // a display SDL cannot open
        {"headless", true, true, BackendKind::Headless, false, false},
        {"HEADLESS", true, true, BackendKind::Headless, false, false},
        {"sdl", false, true, BackendKind::Sdl, true, false},           // asked for: tried anyway
        {"sdl", true, false, BackendKind::Headless, true, true},       // asked for, cannot start
        {"x11", true, true, BackendKind::Headless, false, true},       // unknown value
    };
    for (const auto& c : cases) {
        bool tried = false;
        const auto choice = ChooseBackend(c.requested, c.displayPresent, [&] {
            tried = true;
            return c.sdlStarts;
        });
        const std::string label = std::string(c.requested ? c.requested : "(unset)") +
                                  (c.displayPresent ? " with display" : " without display");
        EXPECT_EQ(choice.kind, c.expected) << label;
        EXPECT_EQ(tried, c.sdlTried) << label;
        EXPECT_EQ(!choice.warning.empty(), c.warns) << label;
    }
}

TEST(HeadlessBackend, IsTheTestBackendAndShowsNothing) {
    setenv("CVDESK_DISPLAY", "headless", 1);
    auto& backend = platform::user::Backend();
    EXPECT_STREQ(backend.Name(), "headless");
    EXPECT_FALSE(backend.HasNativeEvents());
    EXPECT_FALSE(backend.PumpEvents(50));
    const platform::gdi::DeviceCaps caps = platform::gdi::DisplayCaps();
    const SIZE screen = backend.ScreenSize();
    EXPECT_EQ(screen.cx, caps.horzRes);
    EXPECT_EQ(screen.cy, caps.vertRes);
    platform::user::DesktopContents offered;
    offered.text = "x";
    offered.rtf = "{\\rtf1 x}";
    EXPECT_FALSE(backend.ExportClipboard(offered));
    EXPECT_TRUE(backend.ImportClipboard().Empty());
}

}  // namespace
