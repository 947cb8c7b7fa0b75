// What the scroll-bar files share besides the bar's parts (internal): the
// state of a bar, window or control, and the tracking of a held mouse.
#pragma once
#include "ScrollBarParts.h"

namespace platform::user::scrollbar {

// The class name of the scroll-bar control.
inline constexpr const char* kControlClass = "ScrollBar";

// SCROLLINFO with or without its last field (nTrackPos).
bool ValidScrollInfoSize(UINT cbSize);
// Applies the fields `si.fMask` names, clamped as the platform does, and
// returns the position after it.
int ApplyScrollInfo(ScrollBarState& s, const SCROLLINFO& si);
// Fills the fields `si.fMask` names; false when it names none.
bool ReadScrollInfo(const ScrollBarState& s, SCROLLINFO& si);

// Whether `w` is a scroll-bar control (its state is its `hscroll`): the
// control's procedure marks its windows from WM_NCCREATE to WM_NCDESTROY.
bool IsControl(const Window& w);
void MarkControl(HWND hwnd, bool control);
// The state of a window's bar (SB_HORZ, SB_VERT) or of a control (SB_CTL);
// null for another bar.  Under the user lock.
ScrollBarState* BarState(Window& w, int bar);
// Whether a window has the bar: shown, or given a state of its own.
bool HasWindowBar(const Window& w, int bar);

// A bar as the tracking code sees it, read under the user lock: its
// state, its rectangle on screen, its direction, and whether its window
// is enabled.  False when the window or bar is gone.
struct BarView {
    ScrollBarState state;
    RECT screen{};
    bool vertical = false;
    bool windowEnabled = true;
};
bool ReadBar(HWND hwnd, int bar, BarView& out);
// GetScrollBarInfo's answer for a window bar or a control (cbSize checked by the caller).
bool FillScrollBarInfo(HWND hwnd, int bar, SCROLLBARINFO& out);
// The part held down on the bar while it is tracked (drawn pressed).
Part PressedPart(HWND hwnd, int bar);
// Draws the bar again now (window bars) or invalidates it (controls).
void RedrawBar(HWND hwnd, int bar);
// Runs the mouse tracking of a press at `screen` on the bar: the modal
// loop with capture that sends WM_HSCROLL / WM_VSCROLL until the button
// is released.
void TrackBar(HWND hwnd, int bar, POINT screen);
// The press-and-hold part of the control's keyboard interface and of
// TrackBar: sends one request to whoever the bar notifies.
void SendScrollRequest(HWND hwnd, int bar, UINT code, int pos);

}  // namespace platform::user::scrollbar
