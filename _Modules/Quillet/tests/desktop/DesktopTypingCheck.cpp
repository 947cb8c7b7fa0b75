// Typing into the rich-text control on a real desktop: the control,
// created from its registered module by CLSID in a top-level window, under
// a virtual X server with the sdl display backend
// (tests/desktop/run_typing_check.sh runs it there and types through the X
// server).  The program prints where the control is on the screen
// ("CONTROL x y"), waits until the text the desktop typed reads "Müller"
// (Windows-1252 in the control), saves a picture of the window as a PNG
// (the path given as the first argument, or quillet_desktop_typing.png in
// the working folder), checks that the picture shows dark text pixels in
// the control's area, prints "PNG <path>" and exits 0.  1 when anything
// fails.
#include <afxctl.h>
#include <afxocc.h>
#include <platform/gdi/ImageCodec.h>
#include <platform/registry_testing.h>
#include <platform/test_paths.h>
#include <platform/testing.h>
#include <platform/text.h>
#include <platform/user/DisplayBackend.h>

#include "shell/QltIds.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr char kExpected[] = "M\xfcller";
constexpr int kControlId = 1001;

// Runs the messages for `milliseconds`, or until `done` says so.
template <class Done>
bool PumpFor(int milliseconds, Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < until) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        if (done()) return true;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return done();
}

std::string ControlText(CWnd& control) {
    CString text;
    control.GetProperty(DISPID_TEXT, VT_BSTR, &text);
    return std::string(text);
}

// How many pixels of the picture inside `area` (picture coordinates) are
// dark, as text in the default black is (the caret adds a few).
int DarkPixels(const platform::gdi::Image& image, RECT area) {
    int dark = 0;
    for (LONG y = std::max<LONG>(area.top, 0); y < area.bottom && y < static_cast<LONG>(image.height); ++y) {
        for (LONG x = std::max<LONG>(area.left, 0); x < area.right && x < static_cast<LONG>(image.width); ++x) {
            const uint8_t* p = image.Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
            if (p[0] < 100 && p[1] < 100 && p[2] < 100) ++dark;
        }
    }
    return dark;
}

int Fail(const char* what) {
    std::fprintf(stderr, "FAILED: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string png = argc > 1 ? argv[1] : "quillet_desktop_typing.png";

    // The control is found in the build's registry, where the build
    // registered its module; the user's registry is a fresh folder.
    const std::filesystem::path userRegistry =
        std::filesystem::temp_directory_path() / ("quillet-typing-" + std::to_string(::getpid()));
    std::filesystem::create_directories(userRegistry);
    ::setenv("CVDESK_REGISTRY_DIR", userRegistry.c_str(), 1);
    ::setenv("CVDESK_MACHINE_REGISTRY_DIR", platform::testing::BuildPath("CVDESK_BUILD_REGISTRY"), 1);
    PlatformRegistryReset();
    struct Cleanup {
        std::filesystem::path dir;
        ~Cleanup() {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    } cleanup{userRegistry};

    if (!AfxOleInit()) return Fail("OLE did not start");
    AfxEnableControlContainer();
    int status = 0;
    {
        CWnd frame;
        CWnd control;
        LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                         reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
        if (!frame.CreateEx(0, cls, "Typing check", WS_OVERLAPPEDWINDOW, CRect(120, 100, 560, 400), nullptr, 0))
            return Fail("the window could not be made");
        if (std::strcmp(platform::user::Backend().Name(), "sdl") != 0) {
            std::fprintf(stderr, "the sdl display backend did not start (got %s)\n", platform::user::Backend().Name());
            frame.DestroyWindow();
            return 1;
        }
        if (!control.CreateControl(CLSID_QLT32Ctrl, nullptr, WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 410, 210), &frame,
                                   kControlId)) {
            frame.DestroyWindow();
            return Fail("the control could not be made by its CLSID");
        }
        frame.ShowWindow(SW_SHOWNORMAL);
        frame.UpdateWindow();
        // Let the native window appear and settle where the desktop put it.
        PumpFor(700, [] { return false; });

        POINT inside{30, 8};
        ::ClientToScreen(control.m_hWnd, &inside);
        std::printf("CONTROL %d %d\n", static_cast<int>(inside.x), static_cast<int>(inside.y));
        std::fflush(stdout);

        const bool typed = PumpFor(20000, [&control] { return ControlText(control) == kExpected; });
        if (!typed) {
            const std::string got = ControlText(control);
            std::fprintf(stderr, "the control holds \"%s\" (%zu bytes):", got.c_str(), got.size());
            for (unsigned char c : got) std::fprintf(stderr, " %02x", c);
            std::fprintf(stderr, "\n");
            status = Fail("the typed text did not arrive");
        }
        // The picture, and the text in it: dark pixels where the control is.
        if (status == 0 && !platform::testing::SaveWindowPng(frame.m_hWnd, png)) status = Fail("no picture was saved");
        if (status == 0) {
            std::ifstream in(png, std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            platform::gdi::Image image;
            if (platform::gdi::DecodePng(bytes, image) != platform::gdi::ImageError::None) {
                status = Fail("the picture is no PNG");
            } else {
                // The control's client area: its border and scroll bars
                // (dark arrows) stay out of the count.
                RECT window{}, area{};
                frame.GetWindowRect(&window);
                control.GetClientRect(&area);
                ::MapWindowPoints(control.m_hWnd, nullptr, reinterpret_cast<POINT*>(&area), 2);
                ::OffsetRect(&area, -window.left, -window.top);
                const int dark = DarkPixels(image, area);
                std::printf("%d dark pixels in the control's area\n", dark);
                if (dark < 40) status = Fail("the picture shows no text in the control");
            }
        }
        control.DestroyWindow();
        frame.DestroyWindow();
        PumpFor(100, [] { return false; });
    }
    AfxOleTerm();
    if (status == 0) std::printf("PNG %s\n", std::filesystem::absolute(png).c_str());
    return status;
}
