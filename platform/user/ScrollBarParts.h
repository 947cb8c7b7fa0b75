// The parts of a scroll bar (internal to the scroll-bar code): where the
// arrows, the track and the thumb are for a bar's rectangle and state, which
// part a point is on, the position a dragged thumb stands for, and drawing
// in the classic look.  Window scroll bars and the SCROLLBAR control share
// all of it.
#pragma once
#include <platform/user/WindowObject.h>

namespace platform::user::scrollbar {

// Moves a rectangle (the layer's own helper: the rectangle functions live
// above this library).
inline void ShiftRect(RECT& r, int dx, int dy) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
}

enum class Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct Layout {
    RECT bar{};
    bool vertical = false;
    // Along the bar's axis, in the coordinates of `bar`: the arrow buttons'
    // length, the track between them, and the thumb on it.
    int arrow = 0;
    int trackStart = 0;
    int trackEnd = 0;
    bool hasThumb = false;
    int thumbStart = 0;
    int thumbEnd = 0;
};

// The largest position the state allows: max - max(page - 1, 0).
int MaxScrollPos(const ScrollBarState& s);
// Whether the range leaves anything to scroll (max - min >= max(page, 1)).
bool IsScrollable(const ScrollBarState& s);
// Puts page and pos back inside the range.
void ClampState(ScrollBarState& s);

// The parts for `bar`, with the thumb at the tracked position while the
// bar is being dragged.
Layout ComputeLayout(const RECT& bar, bool vertical, const ScrollBarState& s);
RECT PartRect(const Layout& l, Part part);
Part HitTest(const Layout& l, POINT pt);
// The position the thumb stands for when its leading edge is at `thumbStart`.
int PositionForThumb(const Layout& l, const ScrollBarState& s, int thumbStart);

struct DrawState {
    Part pressed = Part::None;    // drawn pressed while it is being held
    bool windowDisabled = false;  // the whole bar grayed
    HBRUSH trackBrush = nullptr;  // null: the classic scheme's track
};
void DrawBar(HDC hdc, const Layout& l, const ScrollBarState& s, const DrawState& d);

}  // namespace platform::user::scrollbar
