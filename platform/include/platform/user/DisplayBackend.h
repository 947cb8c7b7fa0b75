// The display backend: the one small interface between the window manager
// and whatever shows its windows (internal to the platform layer).
//
// Nothing above this interface knows which backend runs.  `headless` keeps
// windows in their own surfaces and shows nothing; `sdl` gives every
// visible top-level window a native window decorated by the desktop, shows
// its client area, and turns the desktop's events into input (Inject* in
// WindowObject.h) and window messages.  CVDESK_DISPLAY=headless|sdl
// chooses; without it, sdl when a display is present (DISPLAY or
// WAYLAND_DISPLAY set and SDL starts), else headless.
#pragma once
#include <platform/user/WindowObject.h>

#include <optional>
#include <string>
#include <vector>

namespace platform::user {

// What the desktop's clipboard holds, or is to hold: text (UTF-8), an
// image (a packed DIB) and rich text (RTF, its bytes without the
// terminating zero).  A missing form is one the desktop does not offer.
struct DesktopContents {
    std::optional<std::string> text;
    std::optional<std::vector<BYTE>> image;
    std::optional<std::string> rtf;
    bool Empty() const { return !text && !image && !rtf; }
    bool operator==(const DesktopContents&) const = default;
};

class PLATFORM_API DisplayBackend {
public:
    virtual ~DisplayBackend() = default;

    virtual const char* Name() const = 0;
    // The screen in pixels (headless: the GDI layer's display size).
    virtual SIZE ScreenSize() = 0;

    // Top-level windows.  The backend reads what it needs (rectangles,
    // visibility, text) from the window object under the user lock.
    virtual void TopLevelCreated(HWND hwnd) = 0;
    virtual void TopLevelDestroyed(HWND hwnd) = 0;
    // Shown, hidden, moved, resized, retitled or activated.
    virtual void TopLevelChanged(HWND hwnd) = 0;
    // Pixels of the window's surface changed (WindowSurface::MarkChanged).
    virtual void SurfaceChanged(HWND hwnd) = 0;

    // Native events.  Called only on the backend's thread (the first thread
    // that made a window): waits at most `milliseconds` (0: just polls) for
    // native events, turns them into input and messages, shows the surfaces
    // that changed, and returns whether anything happened.  Headless: never
    // anything; returns at once.
    virtual bool PumpEvents(DWORD milliseconds) = 0;
    // Makes a PumpEvents waiting on the backend's thread return (any thread).
    virtual void Wake() = 0;
    // Whether the backend has native events to pump at all (false: message
    // waits need not call PumpEvents).
    virtual bool HasNativeEvents() const = 0;
    // The thread PumpEvents runs on (0 until set).
    virtual DWORD EventThread() const = 0;

    // The pointer's shape (a cursor of the layer) and position.
    virtual void SetCursorShape(HCURSOR cursor) = 0;
    virtual void WarpPointer(POINT screen) = 0;
    virtual void Beep(UINT type) = 0;

    // The desktop's clipboard.  Exporting replaces what it held with every
    // form given, offered at once (empty text offers no text; with no form
    // at all the desktop's clipboard is left without the old contents) and
    // says whether the desktop took them; importing gives what it offers
    // now, in the forms we read.  Headless: false and nothing.
    virtual bool ExportClipboard(const DesktopContents& contents) = 0;
    virtual DesktopContents ImportClipboard() = 0;
};

// The backend of this process, made on first use.
PLATFORM_API DisplayBackend& Backend();

}  // namespace platform::user
