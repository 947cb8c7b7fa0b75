// Drawing a scroll bar in the classic look: arrow buttons, the track (a
// checker of the highlight and face colours while the scroll-bar colour is
// the face colour, as the classic scheme draws it; otherwise the track
// brush), and the thumb as a raised button.  The part being held is drawn
// pressed; disabled arrows are grayed.
#include "ScrollBarParts.h"

#include <array>

namespace platform::user::scrollbar {

namespace {

bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The 8x8 checker of the classic track, as a pattern brush (deleted by the caller).
HBRUSH CreateCheckerBrush() {
    auto bgra = [](COLORREF c) -> DWORD {
        return static_cast<DWORD>(GetBValue(c)) | (static_cast<DWORD>(GetGValue(c)) << 8) |
               (static_cast<DWORD>(GetRValue(c)) << 16) | 0xFF000000u;
    };
    DWORD light = bgra(GetSysColor(COLOR_3DHILIGHT));
    DWORD face = bgra(GetSysColor(COLOR_3DFACE));
    std::array<DWORD, 64> bits{};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            bits[y * 8 + x] = ((x + y) % 2 == 0) ? light : face;
    HBITMAP bitmap = CreateBitmap(8, 8, 1, 32, bits.data());
    if (!bitmap)
        return nullptr;
    HBRUSH brush = CreatePatternBrush(bitmap);
    DeleteObject(bitmap);
    return brush;
}

void FillTrack(HDC hdc, const RECT& r, HBRUSH given) {
    if (IsEmptyRect(r))
        return;
    HBRUSH sysBrush = GetSysColorBrush(COLOR_SCROLLBAR);
    bool classic = (!given || given == sysBrush) && GetSysColor(COLOR_SCROLLBAR) == GetSysColor(COLOR_3DFACE);
    if (classic) {
        if (HBRUSH checker = CreateCheckerBrush()) {
            FillRect(hdc, &r, checker);
            DeleteObject(checker);
            return;
        }
    }
    FillRect(hdc, &r, given ? given : sysBrush);
}

void DrawArrow(HDC hdc, RECT r, UINT kind, bool pressed, bool disabled) {
    if (IsEmptyRect(r))
        return;
    UINT state = kind;
    if (pressed)
        state |= DFCS_PUSHED | DFCS_FLAT;
    if (disabled)
        state |= DFCS_INACTIVE;
    DrawFrameControl(hdc, &r, DFC_SCROLL, state);
}

}  // namespace

void DrawBar(HDC hdc, const Layout& l, const ScrollBarState& s, const DrawState& d) {
    bool upDisabled = d.windowDisabled || (s.disabled & ESB_DISABLE_LTUP) || !IsScrollable(s);
    bool downDisabled = d.windowDisabled || (s.disabled & ESB_DISABLE_RTDN) || !IsScrollable(s);
    DrawArrow(hdc, PartRect(l, Part::LineUp), l.vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT,
              d.pressed == Part::LineUp, upDisabled);
    DrawArrow(hdc, PartRect(l, Part::LineDown), l.vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT,
              d.pressed == Part::LineDown, downDisabled);

    RECT pageUp = PartRect(l, Part::PageUp);
    RECT pageDown = PartRect(l, Part::PageDown);
    if (!l.hasThumb) {
        // The whole track, in one piece.
        RECT track = l.bar;
        if (l.vertical) {
            track.top = l.trackStart;
            track.bottom = l.trackEnd;
        } else {
            track.left = l.trackStart;
            track.right = l.trackEnd;
        }
        FillTrack(hdc, track, d.trackBrush);
        return;
    }
    FillTrack(hdc, pageUp, d.trackBrush);
    FillTrack(hdc, pageDown, d.trackBrush);
    // A page area held down shows dark: the track inverted.
    if (d.pressed == Part::PageUp && !IsEmptyRect(pageUp))
        InvertRect(hdc, &pageUp);
    if (d.pressed == Part::PageDown && !IsEmptyRect(pageDown))
        InvertRect(hdc, &pageDown);

    RECT thumb = PartRect(l, Part::Thumb);
    FillRect(hdc, &thumb, GetSysColorBrush(COLOR_3DFACE));
    DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT);
}

}  // namespace platform::user::scrollbar
