// Where the parts of a scroll bar are, and what a point or a dragged
// thumb means on it.
#include "ScrollBarParts.h"

#include <algorithm>
#include <cstdint>

namespace platform::user::scrollbar {

namespace {

// a * b / c rounded to the nearest integer, without overflow.
int MulDivRound(std::int64_t a, std::int64_t b, std::int64_t c) {
    if (c == 0)
        return 0;
    std::int64_t n = a * b;
    std::int64_t q = (n >= 0 ? n + c / 2 : n - c / 2) / c;
    return static_cast<int>(q);
}

int AxisOf(const RECT& r, bool vertical, bool end) {
    if (vertical)
        return end ? r.bottom : r.top;
    return end ? r.right : r.left;
}

}  // namespace

int MaxScrollPos(const ScrollBarState& s) {
    std::int64_t pageLess = s.page > 0 ? static_cast<std::int64_t>(s.page) - 1 : 0;
    std::int64_t top = static_cast<std::int64_t>(s.max) - pageLess;
    return static_cast<int>(std::max<std::int64_t>(top, s.min));
}

bool IsScrollable(const ScrollBarState& s) {
    std::int64_t span = static_cast<std::int64_t>(s.max) - s.min;
    return span >= std::max<std::int64_t>(s.page, 1);
}

void ClampState(ScrollBarState& s) {
    // An inverted range is taken as empty at its minimum.
    if (s.max < s.min)
        s.max = s.min;
    std::int64_t span = static_cast<std::int64_t>(s.max) - s.min + 1;
    if (static_cast<std::int64_t>(s.page) > span)
        s.page = static_cast<UINT>(span);
    s.pos = std::clamp(s.pos, s.min, MaxScrollPos(s));
    s.trackPos = std::clamp(s.trackPos, s.min, MaxScrollPos(s));
}

Layout ComputeLayout(const RECT& bar, bool vertical, const ScrollBarState& s) {
    Layout l;
    l.bar = bar;
    l.vertical = vertical;
    int start = AxisOf(bar, vertical, false);
    int end = AxisOf(bar, vertical, true);
    int length = std::max(0, end - start);
    int arrow = GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL);
    if (length < 2 * arrow) {
        // Too short for both arrows at their size: they share the length.
        l.arrow = length / 2;
        l.trackStart = l.trackEnd = start + l.arrow;
        return l;
    }
    l.arrow = arrow;
    l.trackStart = start + arrow;
    l.trackEnd = end - arrow;
    int track = l.trackEnd - l.trackStart;
    // A disabled bar, or one with nothing to scroll, shows no thumb.
    if (!IsScrollable(s) || (s.disabled & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH)
        return l;
    int minThumb = GetSystemMetrics(vertical ? SM_CYVTHUMB : SM_CXHTHUMB);
    int thumb = minThumb;
    if (s.page > 0) {
        std::int64_t span = static_cast<std::int64_t>(s.max) - s.min + 1;
        thumb = std::max(minThumb, MulDivRound(s.page, track, span));
    }
    if (thumb > track)
        return l;  // the track is too short to hold a thumb
    int pos = s.tracking ? s.trackPos : s.pos;
    int top = MaxScrollPos(s);
    pos = std::clamp(pos, s.min, top);
    int offset = MulDivRound(static_cast<std::int64_t>(pos) - s.min, track - thumb,
                             static_cast<std::int64_t>(top) - s.min);
    l.hasThumb = true;
    l.thumbStart = l.trackStart + offset;
    l.thumbEnd = l.thumbStart + thumb;
    return l;
}

RECT PartRect(const Layout& l, Part part) {
    int from = 0, to = 0;
    int start = AxisOf(l.bar, l.vertical, false);
    int end = AxisOf(l.bar, l.vertical, true);
    switch (part) {
    case Part::LineUp:
        from = start;
        to = start + l.arrow;
        break;
    case Part::LineDown:
        from = end - l.arrow;
        to = end;
        break;
    case Part::PageUp:
        from = l.trackStart;
        to = l.hasThumb ? l.thumbStart : l.trackStart;
        break;
    case Part::PageDown:
        from = l.hasThumb ? l.thumbEnd : l.trackEnd;
        to = l.trackEnd;
        break;
    case Part::Thumb:
        if (!l.hasThumb)
            return RECT{};
        from = l.thumbStart;
        to = l.thumbEnd;
        break;
    case Part::None:
        return RECT{};
    }
    RECT r = l.bar;
    if (l.vertical) {
        r.top = from;
        r.bottom = to;
    } else {
        r.left = from;
        r.right = to;
    }
    return r;
}

Part HitTest(const Layout& l, POINT pt) {
    if (pt.x < l.bar.left || pt.x >= l.bar.right || pt.y < l.bar.top || pt.y >= l.bar.bottom)
        return Part::None;
    int a = l.vertical ? pt.y : pt.x;
    if (a < l.trackStart)
        return Part::LineUp;
    if (a >= l.trackEnd)
        return Part::LineDown;
    if (!l.hasThumb)
        return Part::None;
    if (a < l.thumbStart)
        return Part::PageUp;
    if (a < l.thumbEnd)
        return Part::Thumb;
    return Part::PageDown;
}

int PositionForThumb(const Layout& l, const ScrollBarState& s, int thumbStart) {
    int thumb = l.thumbEnd - l.thumbStart;
    int room = (l.trackEnd - l.trackStart) - thumb;
    if (!l.hasThumb || room <= 0)
        return s.min;
    int offset = std::clamp(thumbStart - l.trackStart, 0, room);
    int top = MaxScrollPos(s);
    return s.min + MulDivRound(offset, static_cast<std::int64_t>(top) - s.min, room);
}

}  // namespace platform::user::scrollbar
