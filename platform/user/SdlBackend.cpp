// The sdl display backend: every visible top-level window is a native
// window through SDL2 (X11 or Wayland).
//
// A window with a caption is decorated by the desktop, and the native
// window shows its client area; a window without one (popup menus, drop-down
// lists, tool tips) is a borderless native window showing its whole window
// rectangle, since its frame is drawn by the layer.  The native windows are
// made, moved and shown on the backend's thread, in PumpEvents, from what
// TopLevelCreated/Changed/Destroyed copied out of the window objects; the
// pixels come from the top-level window's surface.  Desktop events become
// input (Inject*) and window messages.
//
// Locks: the backend's own mutex guards its table of native windows and is
// always taken after the user lock, never before it.  No window procedure,
// message or Inject* call is made while holding it.
#include "Activation.h"
#include "BackendChoice.h"
#include "InputState.h"
#include "SdlBackendBeep.h"
#include "SdlBackendCursor.h"
#include "SdlBackendKeyInput.h"
#include "SdlBackendX11Clipboard.h"

#include <platform/gdi/DeviceContext.h>
#include <platform/text.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace platform::user {
namespace {

// What the backend needs of one top-level window, copied from its object.
struct WindowState {
    bool exists = false;
    bool visible = false;
    bool iconic = false;
    bool zoomed = false;
    bool decorated = false;  // a caption: the desktop draws the frame
    bool resizable = false;
    bool topmost = false;
    bool popup = false;      // WS_POPUP without a caption: menus, drop-down lists, tips
    RECT shown{};            // the shown rectangle on screen
    POINT onSurface{};       // where the shown rectangle starts on the surface
    RECT window{};           // the whole window rectangle on screen
    std::string title;       // UTF-8
    HWND owner = nullptr;    // owned windows stay above their owner
    HICON icon = nullptr;    // WM_SETICON's, else the class's
};

WindowState ReadWindowState(HWND hwnd) {
    WindowState s;
    auto lock = LockUser();
    const WindowPtr w = PeekWindowObject(hwnd);
    if (!w || w->gone) return s;
    s.exists = true;
    s.visible = IsReallyVisible(*w);
    s.iconic = (w->style & WS_MINIMIZE) != 0;
    s.zoomed = (w->style & WS_MAXIMIZE) != 0;
    s.decorated = (w->style & WS_CAPTION) == WS_CAPTION;
    s.resizable = (w->style & WS_THICKFRAME) != 0;
    s.topmost = (w->exStyle & WS_EX_TOPMOST) != 0;
    // A child of the desktop (a combo box's drop-down list) shows as a pop-up.
    s.popup = !s.decorated && (w->style & (WS_POPUP | WS_CHILD)) != 0;
    s.window = w->window;
    if (s.decorated) {
        s.shown = w->client;
        s.onSurface = ClientOriginOnSurface(*w);
    } else {
        s.shown = w->window;
        s.onSurface = POINT{0, 0};
    }
    s.title = AnsiToUtf8(w->text);
    s.owner = w->owner;
    for (HICON candidate : {w->iconBig, w->iconSmall, w->cls ? w->cls->icon : nullptr,
                            w->cls ? w->cls->iconSmall : nullptr}) {
        if (candidate) {
            s.icon = candidate;
            break;
        }
    }
    return s;
}


struct NativeWindow {
    HWND hwnd = nullptr;
    WindowState want;
    SDL_Window* window = nullptr;
    Uint32 id = 0;
    // The native state as we last set it or the desktop last reported it.
    bool shown = false;
    bool iconic = false;
    RECT rect{};
    std::string title;
    HICON icon = nullptr;
    bool presentAll = true;
};

UINT MouseButtonKey(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return VK_LBUTTON;
    case SDL_BUTTON_MIDDLE: return VK_MBUTTON;
    case SDL_BUTTON_RIGHT: return VK_RBUTTON;
    case SDL_BUTTON_X1: return VK_XBUTTON1;
    case SDL_BUTTON_X2: return VK_XBUTTON2;
    default: return 0;
    }
}

class SdlBackend final : public DisplayBackend {
public:
    SdlBackend() {
        wakeEvent_ = SDL_RegisterEvents(1);
        // Keys follow the desktop's keyboard layout.
        keys_.SetKeymap(SdlKeymap(CurrentSdlSymbols()));
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
            screen_ = SIZE{mode.w, mode.h};
            gdi::SetDisplaySize(mode.w, mode.h);
        } else {
            const gdi::DeviceCaps caps = gdi::DisplayCaps();
            screen_ = SIZE{caps.horzRes, caps.vertRes};
        }
        // Images and rich text go to and from an X11 desktop's clipboard
        // over a connection of our own; elsewhere (Wayland) they stay in the
        // layer's clipboard.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && std::strcmp(driver, "x11") == 0) x11Clipboard_ = X11Clipboard::Open();
    }

    const char* Name() const override { return "sdl"; }
    SIZE ScreenSize() override { return screen_; }

    void TopLevelCreated(HWND hwnd) override {
        DWORD expected = 0;
        eventThread_.compare_exchange_strong(expected, GetCurrentThreadId());
        TopLevelChanged(hwnd);
    }

    void TopLevelDestroyed(HWND hwnd) override {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            auto it = windows_.find(hwnd);
            if (it == windows_.end()) return;
            it->second.want.exists = false;
        }
        Wake();
    }

    void TopLevelChanged(HWND hwnd) override {
        WindowState state = ReadWindowState(hwnd);
        {
            std::lock_guard<std::mutex> guard(mutex_);
            NativeWindow& n = windows_[hwnd];
            n.hwnd = hwnd;
            n.want = std::move(state);
        }
        Wake();
    }

    void SurfaceChanged(HWND) override {
        // PumpEvents takes what changed from every shown surface; a waiting
        // event thread only has to notice.
        if (GetCurrentThreadId() != eventThread_.load()) Wake();
    }

    bool PumpEvents(DWORD milliseconds) override {
        DWORD expected = 0;
        eventThread_.compare_exchange_strong(expected, GetCurrentThreadId());
        if (GetCurrentThreadId() != eventThread_.load()) return false;
        SyncNativeWindows();
        Present();

        std::vector<SDL_Event> events;
        SDL_Event e;
        if (milliseconds != 0) {
            const int timeout = milliseconds == INFINITE ? -1 : static_cast<int>(std::min<DWORD>(milliseconds, 0x7FFFFFFF));
            if (SDL_WaitEventTimeout(&e, timeout)) events.push_back(e);
        }
        while (SDL_PollEvent(&e)) events.push_back(e);
        for (size_t i = 0; i < events.size(); ++i) HandleEvent(events, i);
        FinishFocusChanges();

        SyncNativeWindows();
        FollowActivation();
        ApplyCursor();
        Present();
        return !events.empty();
    }

    void Wake() override {
        if (wakePending_.exchange(true)) return;
        SDL_Event e{};
        e.type = wakeEvent_;
        if (SDL_PushEvent(&e) <= 0) wakePending_ = false;
    }

    bool HasNativeEvents() const override { return true; }
    DWORD EventThread() const override { return eventThread_.load(); }

    void SetCursorShape(HCURSOR cursor) override {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            wantedCursor_ = cursor;
            cursorDirty_ = true;
        }
        if (GetCurrentThreadId() == eventThread_.load()) {
            ApplyCursor();
        } else {
            Wake();
        }
    }

    void WarpPointer(POINT screen) override {
        // Into the native window showing that point, so that the pointer
        // lands where the layer thinks it is; elsewhere on the desktop.
        std::lock_guard<std::mutex> guard(mutex_);
        for (auto& [hwnd, n] : windows_) {
            if (!n.window || !n.shown) continue;
            if (screen.x >= n.rect.left && screen.x < n.rect.right && screen.y >= n.rect.top &&
                screen.y < n.rect.bottom) {
                SDL_WarpMouseInWindow(n.window, screen.x - n.rect.left, screen.y - n.rect.top);
                return;
            }
        }
        SDL_WarpMouseGlobal(screen.x, screen.y);
    }

    void Beep(UINT type) override { beeper_.Beep(type); }

    // The desktop clipboard: text alone through SDL, images and rich text
    // (on X11) through our own connection, whose window then serves the
    // text too (one selection has one owner).  SDL's X11 clipboard pumps
    // the event queue while it waits for the selection owner, so both are
    // used on the backend's thread only (or before there is one), which
    // keeps them in step.
    bool ExportClipboard(const DesktopContents& contents) override {
        if (!OnClipboardThread()) return false;
        const std::string text = contents.text.value_or(std::string());
        if (x11Clipboard_ && (contents.image || contents.rtf) &&
            x11Clipboard_->Offer(contents.image.value_or(std::vector<BYTE>()), contents.rtf.value_or(std::string()),
                                 text))
            return true;
        // SDL takes the selection for the text; what we offered is gone.
        if (x11Clipboard_) x11Clipboard_->Withdraw();
        const bool set = SDL_SetClipboardText(text.c_str()) == 0;
        // SDL's Xlib keeps the request in its buffer; asking for the text
        // back is a round trip that sends it, so that an offer of ours made
        // next takes the selection after SDL, not before.
        if (x11Clipboard_ && set) {
            SDL_HasClipboardText();
            x11Clipboard_->TextOwnerTookOver();
        }
        return set;
    }
    DesktopContents ImportClipboard() override {
        DesktopContents contents;
        if (!OnClipboardThread()) return contents;
        bool mayHoldText = true;
        if (x11Clipboard_) {
            X11Selection selection = x11Clipboard_->Read();
            mayHoldText = selection.mayHoldText;
            contents.image = std::move(selection.image);
            contents.rtf = std::move(selection.rtf);
        }
        if (mayHoldText && SDL_HasClipboardText()) {
            if (char* text = SDL_GetClipboardText()) {
                if (*text) contents.text = text;
                SDL_free(text);
            }
        }
        return contents;
    }

private:
    bool OnClipboardThread() const {
        const DWORD thread = eventThread_.load();
        return thread == 0 || thread == GetCurrentThreadId();
    }

    // Makes the native windows match what the window objects want.
    void SyncNativeWindows() {
        std::lock_guard<std::mutex> guard(mutex_);
        for (auto it = windows_.begin(); it != windows_.end();) {
            NativeWindow& n = it->second;
            if (!n.want.exists) {
                if (n.window) {
                    byId_.erase(n.id);
                    if (askedFor_ == n.window) askedFor_ = nullptr;
                    SDL_DestroyWindow(n.window);
                }
                it = windows_.erase(it);
                continue;
            }
            SyncOne(n);
            ++it;
        }
    }

    void SyncOne(NativeWindow& n) {
        const WindowState& want = n.want;
        const int width = std::max<LONG>(1, want.shown.right - want.shown.left);
        const int height = std::max<LONG>(1, want.shown.bottom - want.shown.top);
        if (!n.window) {
            if (!want.visible) return;  // made when first shown
            Uint32 flags = SDL_WINDOW_HIDDEN;
            if (want.resizable && want.decorated) flags |= SDL_WINDOW_RESIZABLE;
            if (!want.decorated) flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR;
            if (want.topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
            // A popup is shown by the desktop as a menu: above its owner,
            // without taking the focus from it.  Where the desktop has no
            // such windows (some Wayland compositors) a plain borderless
            // window does.
            if (want.popup) {
                n.window = SDL_CreateWindow(want.title.c_str(), want.shown.left, want.shown.top, width, height,
                                            flags | SDL_WINDOW_POPUP_MENU);
            }
            if (!n.window) {
                n.window = SDL_CreateWindow(want.title.c_str(), want.shown.left, want.shown.top, width, height, flags);
            }
            if (!n.window) {
                std::fprintf(stderr, "cvdesk: SDL_CreateWindow: %s\n", SDL_GetError());
                n.want.visible = false;
                return;
            }
            n.id = SDL_GetWindowID(n.window);
            if (want.owner) {
                auto owner = windows_.find(want.owner);
                if (owner != windows_.end() && owner->second.window) SDL_SetWindowModalFor(n.window, owner->second.window);
            }
            byId_[n.id] = n.hwnd;
            n.rect = want.shown;
            n.title = want.title;
            n.shown = false;
            n.presentAll = true;
        }
        if (n.icon != want.icon && want.icon) {
            if (SDL_Surface* icon = SurfaceOfIcon(want.icon)) {
                SDL_SetWindowIcon(n.window, icon);
                SDL_FreeSurface(icon);
            }
            n.icon = want.icon;
        }
        if (n.title != want.title) {
            SDL_SetWindowTitle(n.window, want.title.c_str());
            n.title = want.title;
        }
        const LONG nativeWidth = n.rect.right - n.rect.left;
        const LONG nativeHeight = n.rect.bottom - n.rect.top;
        if (!want.iconic && (nativeWidth != width || nativeHeight != height)) {
            SDL_SetWindowSize(n.window, width, height);
            n.presentAll = true;
        }
        if (!want.iconic && (n.rect.left != want.shown.left || n.rect.top != want.shown.top)) {
            SDL_SetWindowPosition(n.window, want.shown.left, want.shown.top);
        }
        if (!want.iconic) n.rect = RECT{want.shown.left, want.shown.top, want.shown.left + width, want.shown.top + height};
        if (want.visible && !n.shown) {
            SDL_ShowWindow(n.window);
            n.shown = true;
            n.presentAll = true;
        } else if (!want.visible && n.shown) {
            SDL_HideWindow(n.window);
            n.shown = false;
        }
        if (want.iconic != n.iconic && n.shown) {
            if (want.iconic) {
                SDL_MinimizeWindow(n.window);
            } else {
                SDL_RestoreWindow(n.window);
            }
            n.iconic = want.iconic;
        }
    }

    // Copies what changed on the shown surfaces into the native windows.
    void Present() {
        std::vector<HWND> shown;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            for (auto& [hwnd, n] : windows_) {
                if (n.window && n.shown) shown.push_back(hwnd);
            }
        }
        for (HWND hwnd : shown) PresentOne(hwnd);
    }

    void PresentOne(HWND hwnd) {
        auto userLock = LockUser();
        const WindowPtr w = PeekWindowObject(hwnd);
        if (!w || w->gone || !w->surface) return;
        const std::optional<RECT> changed = w->surface->TakeChanged();
        std::lock_guard<std::mutex> guard(mutex_);
        auto it = windows_.find(hwnd);
        if (it == windows_.end() || !it->second.window) return;
        NativeWindow& n = it->second;
        if (!changed && !n.presentAll) return;

        SDL_Surface* target = SDL_GetWindowSurface(n.window);
        if (!target) return;
        gdi::PixelBuffer& source = w->surface->Pixels();
        const POINT origin = n.want.onSurface;
        // The part to copy, in the native window's coordinates.
        RECT part{0, 0, target->w, target->h};
        if (!n.presentAll && changed) {
            part.left = std::max<LONG>(part.left, changed->left - origin.x);
            part.top = std::max<LONG>(part.top, changed->top - origin.y);
            part.right = std::min<LONG>(part.right, changed->right - origin.x);
            part.bottom = std::min<LONG>(part.bottom, changed->bottom - origin.y);
        }
        n.presentAll = false;
        // Only what the surface holds.
        part.right = std::min<LONG>(part.right, source.Width() - origin.x);
        part.bottom = std::min<LONG>(part.bottom, source.Height() - origin.y);
        part.left = std::max<LONG>(part.left, -origin.x);
        part.top = std::max<LONG>(part.top, -origin.y);
        if (part.left >= part.right || part.top >= part.bottom) return;

        if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
        const bool sameLayout = source.IsDefault32() && target->format->BytesPerPixel == 4 &&
                                target->format->Rmask == 0x00FF0000 && target->format->Gmask == 0x0000FF00 &&
                                target->format->Bmask == 0x000000FF;
        for (LONG y = part.top; y < part.bottom; ++y) {
            auto* row = static_cast<BYTE*>(target->pixels) + static_cast<size_t>(y) * target->pitch;
            const int sy = y + origin.y;
            if (sameLayout) {
                std::memcpy(row + part.left * 4, source.Row32(sy) + part.left + origin.x,
                            static_cast<size_t>(part.right - part.left) * 4);
                continue;
            }
            for (LONG x = part.left; x < part.right; ++x) {
                const COLORREF c = source.GetColor(x + origin.x, sy);
                const Uint32 pixel = SDL_MapRGB(target->format, GetRValue(c), GetGValue(c), GetBValue(c));
                std::memcpy(row + x * target->format->BytesPerPixel, &pixel, target->format->BytesPerPixel);
            }
        }
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        const SDL_Rect rect{part.left, part.top, part.right - part.left, part.bottom - part.top};
        SDL_UpdateWindowSurfaceRects(n.window, &rect, 1);
    }

    // The window an SDL window id shows and the screen position of the
    // shown rectangle's top-left corner.
    struct Target {
        HWND hwnd = nullptr;
        POINT origin{};
        WindowState state;
        SDL_Window* window = nullptr;
    };
    std::optional<Target> TargetOf(Uint32 id) {
        std::lock_guard<std::mutex> guard(mutex_);
        auto found = byId_.find(id);
        if (found == byId_.end()) return std::nullopt;
        auto it = windows_.find(found->second);
        if (it == windows_.end()) return std::nullopt;
        return Target{it->first, POINT{it->second.want.shown.left, it->second.want.shown.top}, it->second.want,
                      it->second.window};
    }

    void HandleEvent(const std::vector<SDL_Event>& events, size_t index) {
        const SDL_Event& e = events[index];
        if (e.type == wakeEvent_) {
            wakePending_ = false;
            return;
        }
        switch (e.type) {
        case SDL_MOUSEMOTION:
            if (auto t = TargetOf(e.motion.windowID)) {
                InjectMouseMove(POINT{t->origin.x + e.motion.x, t->origin.y + e.motion.y});
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (auto t = TargetOf(e.button.windowID)) {
                const UINT button = MouseButtonKey(e.button.button);
                if (button != 0) {
                    InjectMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN,
                                      POINT{t->origin.x + e.button.x, t->origin.y + e.button.y});
                }
            }
            break;
        case SDL_MOUSEWHEEL:
            if (auto t = TargetOf(e.wheel.windowID)) {
                const POINT pt{t->origin.x + e.wheel.mouseX, t->origin.y + e.wheel.mouseY};
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                const int dy = static_cast<int>(std::lround(e.wheel.preciseY * flip * WHEEL_DELTA));
                const int dx = static_cast<int>(std::lround(e.wheel.preciseX * flip * WHEEL_DELTA));
                if (dy != 0) InjectMouseWheel(dy, false, pt);
                if (dx != 0) InjectMouseWheel(dx, true, pt);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: keys_.Key(events, index); break;
        case SDL_TEXTINPUT: keys_.Text(e.text); break;
        case SDL_KEYMAPCHANGED: keys_.SetKeymap(SdlKeymap(CurrentSdlSymbols())); break;
        case SDL_WINDOWEVENT: HandleWindowEvent(e.window); break;
        case SDL_DROPBEGIN:
            dropping_ = true;
            dropped_.clear();
            break;
        case SDL_DROPFILE:
            if (e.drop.file) {
                dropped_.push_back(AnsiPathFromHost(e.drop.file));
                SDL_free(e.drop.file);
            }
            if (!dropping_) DeliverDrop(e.drop.windowID);
            break;
        case SDL_DROPTEXT:
            if (e.drop.file) SDL_free(e.drop.file);
            break;
        case SDL_DROPCOMPLETE:
            dropping_ = false;
            DeliverDrop(e.drop.windowID);
            break;
        default: break;
        }
    }

    void HandleWindowEvent(const SDL_WindowEvent& we) {
        const std::optional<Target> t = TargetOf(we.windowID);
        if (!t) return;
        const HWND hwnd = t->hwnd;
        switch (we.event) {
        case SDL_WINDOWEVENT_CLOSE:
            // A disabled window (the owner of a modal dialog) takes no
            // input, the desktop's Close included: its dialog comes forward
            // and keeps working, as a click on the disabled window brings it.
            if (input::OutermostDisabled(hwnd) == nullptr) {
                PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            } else {
                MessageBeep(0);
                BringModalForward(hwnd);
            }
            break;
        case SDL_WINDOWEVENT_EXPOSED: {
            std::lock_guard<std::mutex> guard(mutex_);
            auto it = windows_.find(hwnd);
            if (it != windows_.end()) it->second.presentAll = true;
            break;
        }
        case SDL_WINDOWEVENT_MOVED: NativeGeometry(*t, we.data1, we.data2, -1, -1); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: NativeGeometry(*t, INT32_MIN, INT32_MIN, we.data1, we.data2); break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!t->state.iconic) PostMessageA(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (!t->state.zoomed && t->state.resizable) PostMessageA(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            if (t->state.iconic || t->state.zoomed) PostMessageA(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Popups never become the active window, whatever focus the
            // desktop gives them (without a window manager, SDL gives every
            // window it shows the focus, a menu's too); the focus is still
            // the program's.
            focusGained_ = hwnd;
            focusGainedPopup_ = t->state.popup;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focusLost_ = hwnd;
            break;
        default: break;
        }
    }

    // The desktop moved (x, y) or resized (width, height) a native window:
    // the window follows, so that the shown rectangle is where the desktop
    // put it.  What we asked for ourselves comes back as events too; those
    // change nothing.
    void NativeGeometry(const Target& t, int x, int y, int width, int height) {
        RECT shown;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            auto it = windows_.find(t.hwnd);
            if (it == windows_.end()) return;
            NativeWindow& n = it->second;
            if (n.want.iconic) return;
            RECT next = n.rect;
            if (x != INT32_MIN) {
                OffsetRect(&next, x - next.left, y - next.top);
            }
            if (width > 0 && height > 0) {
                next.right = next.left + width;
                next.bottom = next.top + height;
            }
            if (EqualRect(&next, &n.rect)) return;
            n.rect = next;
            n.presentAll = true;
            shown = next;
        }
        // From the shown rectangle back to the window rectangle.
        const WindowState& s = t.state;
        const LONG left = shown.left - (s.shown.left - s.window.left);
        const LONG top = shown.top - (s.shown.top - s.window.top);
        const LONG right = shown.right + (s.window.right - s.shown.right);
        const LONG bottom = shown.bottom + (s.window.bottom - s.shown.bottom);
        DWORD processId = 0;
        const DWORD thread = GetWindowThreadProcessId(t.hwnd, &processId);
        UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
        if (width <= 0) flags |= SWP_NOSIZE;
        if (thread != GetCurrentThreadId()) flags |= SWP_ASYNCWINDOWPOS;
        SetWindowPos(t.hwnd, nullptr, left, top, right - left, bottom - top, flags);
    }


    // Activation follows the desktop's focus.  Focus moving between two of
    // our windows arrives as a loss and a gain in one batch: only the gain
    // counts.  A loss counts only when no window of ours holds the focus
    // then: the user turned to another program.  The desktop's focus on a
    // disabled window (the owner of a modal dialog) activates its dialog.
    void FinishFocusChanges() {
        const HWND gained = focusGained_;
        const HWND lost = focusLost_;
        focusGained_ = nullptr;
        focusLost_ = nullptr;
        DWORD processId = 0;
        if (gained) {
            haveDesktopFocus_ = true;
            if (focusGainedPopup_) return;
            HWND target = gained;
            if (input::OutermostDisabled(gained) != nullptr) {
                BringModalForward(gained);
                return;
            }
            if (GetWindowThreadProcessId(target, &processId) == GetCurrentThreadId() && GetActiveWindow() != target) {
                SetActiveWindow(target);
            }
        } else if (lost && !KeyboardFocusIsOurs() && IsShown(lost)) {
            // (A window we hid or closed loses the focus by our doing; the
            // desktop then gives it to no one, and it goes back to the
            // active window below.)
            haveDesktopFocus_ = false;
            if (GetActiveWindow() == lost) SetActiveWindow(nullptr);
        }
    }

    // The dialog that keeps the input of a disabled window becomes the
    // active window and comes to the top of the desktop.
    void BringModalForward(HWND disabled) {
        const HWND popup = input::EnabledPopupOf(input::RootOf(disabled));
        if (!popup) return;
        if (input::Current().active != popup) input::ActivateWindow(popup, WA_ACTIVE, false);
        raise_ = popup;
    }

    bool IsShown(HWND hwnd) {
        std::lock_guard<std::mutex> guard(mutex_);
        auto it = windows_.find(hwnd);
        return it != windows_.end() && it->second.window && it->second.shown && it->second.want.visible;
    }

    // Whether SDL's keyboard focus is one of our shown native windows.
    bool KeyboardFocusIsOurs() {
        SDL_Window* focus = SDL_GetKeyboardFocus();
        if (!focus) return false;
        std::lock_guard<std::mutex> guard(mutex_);
        for (auto& [hwnd, n] : windows_)
            if (n.window == focus && n.shown) return true;
        return false;
    }

    // The desktop's focus follows the activation, as the platform's
    // activation gives the activated window the keyboard: while the program
    // has the desktop's focus, the native window of the active window asks
    // for it whenever it is elsewhere (on a window that went, which leaves
    // it nowhere without a window manager), unless a shown menu of ours has
    // it, whose keys come to the menu loop all the same.  Asked once for
    // each place the focus is found in, so that a desktop that refuses is
    // not asked again and again.
    void FollowActivation() {
        const HWND raise = raise_;
        raise_ = nullptr;
        if (!haveDesktopFocus_) return;
        const HWND active = input::Current().active;
        SDL_Window* focus = SDL_GetKeyboardFocus();
        SDL_Window* target = nullptr;
        SDL_Window* raised = nullptr;
        bool menuHasFocus = false;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            for (auto& [hwnd, n] : windows_) {
                if (!n.window || !n.shown) continue;
                if (hwnd == active && !n.want.popup) target = n.window;
                if (hwnd == raise) raised = n.window;
                if (n.window == focus && n.want.popup) menuHasFocus = true;
            }
        }
        if (raised) SDL_RaiseWindow(raised);
        if (!target || focus == target || menuHasFocus) {
            askedFor_ = nullptr;
            return;
        }
        if (askedFor_ == target && askedWhileOn_ == focus) return;
        askedFor_ = target;
        askedWhileOn_ = focus;
        SDL_SetWindowInputFocus(target);
    }

    // Files dropped on a native window: WM_DROPFILES to the window under
    // the drop point that accepts files (WS_EX_ACCEPTFILES), or its nearest
    // ancestor that does.
    void DeliverDrop(Uint32 windowId) {
        std::vector<std::string> paths;
        paths.swap(dropped_);
        if (paths.empty()) return;
        const std::optional<Target> t = TargetOf(windowId);
        if (!t || !t->window) return;
        int gx = 0, gy = 0, wx = 0, wy = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        SDL_GetWindowPosition(t->window, &wx, &wy);
        const POINT screen{t->origin.x + (gx - wx), t->origin.y + (gy - wy)};
        HWND target = WindowFromPoint(screen);
        if (!target || GetAncestor(target, GA_ROOT) != t->hwnd) target = t->hwnd;
        while (target && (GetWindowLongA(target, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) == 0) {
            if (target == t->hwnd) {
                target = nullptr;
                break;
            }
            target = GetParent(target);
        }
        if (!target) return;
        POINT client = screen;
        ScreenToClient(target, &client);
        RECT rc{};
        GetClientRect(target, &rc);
        const bool nonClient = client.x < rc.left || client.y < rc.top || client.x >= rc.right || client.y >= rc.bottom;
        HGLOBAL drop = CreateDropFiles(paths, client, nonClient);
        if (drop && !PostMessageA(target, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) GlobalFree(drop);
    }

    void ApplyCursor() {
        HCURSOR cursor;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (!cursorDirty_) return;
            cursorDirty_ = false;
            cursor = wantedCursor_;
        }
        cursors_.Show(cursor);
    }

    SIZE screen_{};
    Uint32 wakeEvent_ = 0;
    std::atomic<bool> wakePending_{false};
    std::atomic<DWORD> eventThread_{0};
    std::mutex mutex_;
    std::map<HWND, NativeWindow> windows_;
    std::map<Uint32, HWND> byId_;
    // Event-thread state.
    SdlKeyInput keys_;
    bool dropping_ = false;
    std::vector<std::string> dropped_;
    HWND focusGained_ = nullptr;
    bool focusGainedPopup_ = false;
    HWND focusLost_ = nullptr;
    bool haveDesktopFocus_ = false;  // one of our native windows holds the desktop's focus
    HWND raise_ = nullptr;           // a window to bring to the top of the desktop
    SDL_Window* askedFor_ = nullptr;     // the native window last asked to take the focus
    SDL_Window* askedWhileOn_ = nullptr; // where the focus was then
    HCURSOR wantedCursor_ = nullptr;
    bool cursorDirty_ = false;
    SdlCursors cursors_;
    SdlBeeper beeper_;
    std::unique_ptr<X11Clipboard> x11Clipboard_;
};

}  // namespace

std::unique_ptr<DisplayBackend> MakeSdlBackend() {
    // The layer handles its own signals and its own last window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A click that activates a window is also a click, as on the platform.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    SDL_StartTextInput();
    return std::make_unique<SdlBackend>();
}

}  // namespace platform::user
