// Shared internals of the painting code: visible regions, the core of
// invalidation and validation, window device contexts and the non-client
// layout.  Private to platform/user.
#pragma once
#include <platform/user/WindowObject.h>
#include <platform/user/painting.h>

#include <vector>

namespace platform::user::paint {

// Client rectangle of `w` in its own client coordinates (0, 0, cx, cy).
inline RECT ClientBox(const Window& w) {
    return RECT{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
}
// Window rectangle of `w` in its own window coordinates (0, 0, cx, cy).
inline RECT WindowBox(const Window& w) { return RECT{0, 0, w.WindowWidth(), w.WindowHeight()}; }
// Offset of the client area from the window's top-left corner.
inline POINT ClientOffset(const Window& w) {
    return POINT{w.client.left - w.window.left, w.client.top - w.window.top};
}

// The pixels of the window's surface a DC of `w` may draw on (surface
// coordinates), under the user lock.  `windowArea` takes the whole window
// rectangle, otherwise the client area; both are clipped by every
// ancestor's client area.  DCX_CLIPCHILDREN leaves out the visible
// children, DCX_CLIPSIBLINGS the visible siblings above the window;
// DCX_PARENTCLIP takes the parent's client area instead.  Empty for
// windows that are not really visible, whose drawing is turned off by
// WM_SETREDRAW, or that LockWindowUpdate locks (unless
// DCX_LOCKWINDOWUPDATE).
gdi::Region VisibleRegion(const Window& w, bool windowArea, DWORD dcxFlags);

// The DCX_CLIP* flags the window's and its class's styles ask for.
DWORD StyleClipFlags(const Window& w);

// The window LockWindowUpdate locked, or null.
HWND LockedWindow();

// Invalidation and validation as RedrawWindow does them (RDW_INVALIDATE,
// RDW_VALIDATE and their companions; RDW_UPDATENOW and RDW_ERASENOW are
// left to UpdateNow).  `clientRgn` is in the window's client coordinates;
// null means the whole window.  Takes the user lock itself and wakes the
// threads whose windows now need painting.
void ApplyRedraw(HWND hwnd, const gdi::Region* clientRgn, UINT flags);
// RDW_UPDATENOW / RDW_ERASENOW: sends the WM_NCPAINT, WM_ERASEBKGND and
// (unless `eraseOnly`) WM_PAINT the window owes now; descends into the
// children as RedrawWindow's flags say (RDW_ALLCHILDREN, RDW_NOCHILDREN).
void UpdateNow(HWND hwnd, UINT flags, bool eraseOnly);

// Window DCs.  `paintRegion` (client coordinates) further restricts the
// DC for BeginPaint.  Returns null with the last error set.
HDC AcquireWindowDC(HWND hwnd, HRGN clip, DWORD flags, const gdi::Region* paintRegion = nullptr);
// Recomputes the visible region of every window DC in use (after a
// window moved, was shown or hidden, or changed its z-order).
void RefreshWindowDCs();
// Releases every DC of `hwnd` (the window is being destroyed).
void ReleaseWindowDCs(HWND hwnd);

// Sends WM_ERASEBKGND for the window's update region now (RDW_ERASENOW,
// BeginPaint): returns whether the window erased it.
bool EraseWithDC(HWND hwnd, HDC hdc);

// Whether WM_NCACTIVATE last drew the window's caption as active.
bool CaptionActive(HWND hwnd);
void SetCaptionActive(HWND hwnd, bool active);
void ForgetCaptionState(HWND hwnd);

}  // namespace platform::user::paint

namespace platform::user::paint {

// DefWindowProc's answers, by concern; each returns true when it handled
// the message.
bool DefCtlColorMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
bool DefPrintMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
bool DefNonClientMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

// The class background brush as a brush to paint with (COLOR_x + 1 values
// become the system colour brush); null when the class has none.
HBRUSH ClassBackgroundBrush(const Window& w);

}  // namespace platform::user::paint
