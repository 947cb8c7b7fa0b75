// The header's mouse: pressing an item (HDN_ITEMCLICK when released over
// it), double clicks (HDN_ITEMDBLCLICK, HDN_DIVIDERDBLCLICK), dragging a
// divider to resize an item (HDN_BEGINTRACK, which the parent may refuse,
// HDN_TRACK while moving, HDN_ENDTRACK and the change of width), hot
// tracking, the sizing cursor over dividers, and Escape to cancel a drag.
#include "HeaderState.h"

#include <algorithm>

namespace platform::comctl::header {
namespace {

POINT PointOf(LPARAM lParam) {
    // The casts keep the sign: with the mouse captured, a point left of the header can have x -5,
    // which arrives as 65531.
    return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

LRESULT NotifyItem(HeaderState& st, UINT code, int index, int button, HDITEMA* item = nullptr) {
    NMHEADERA nm{};
    nm.iItem = index;
    nm.iButton = button;
    nm.pitem = item;
    return SendNotify(st.hwnd, code, &nm.hdr);
}

LRESULT NotifyWidth(HeaderState& st, UINT code, int index, int width) {
    HDITEMA item{};
    item.mask = HDI_WIDTH;
    item.cxy = width;
    return NotifyItem(st, code, index, 0, &item);
}

// Without HDS_FULLDRAG the classic header shows where the divider goes with
// an inverted line across the parent, and changes the width at the end.
void InvertTrackLine(HeaderState& st, int x) {
    HWND parent = GetParent(st.hwnd);
    if (!parent) return;
    POINT pt{x, 0};
    MapWindowPoints(st.hwnd, parent, &pt, 1);
    RECT client{};
    GetClientRect(parent, &client);
    HDC dc = GetDC(parent);
    // Inverting the same pixels twice restores them, so one call draws the line and a second at
    // the same place removes it.
    PatBlt(dc, pt.x, pt.y, 1, client.bottom - pt.y, DSTINVERT);
    ReleaseDC(parent, dc);
}

// trackLineX remembers the line now on screen so that it can be inverted away before the next is
// drawn; an x of -1 only removes it.
void MoveTrackLine(HeaderState& st, int x) {
    if (st.trackLineX >= 0) InvertTrackLine(st, st.trackLineX);
    st.trackLineX = x;
    if (x >= 0) InvertTrackLine(st, x);
}

// Puts the mouse state back to idle. ReleaseCapture comes last because it sends WM_CAPTURECHANGED
// at once, and HandleInput would end the drag a second time if mode were still set.
void EndMouse(HeaderState& st) {
    MoveTrackLine(st, -1);
    st.mode = MouseMode::None;
    st.mouseItem = -1;
    st.pressedInside = false;
    if (GetCapture() == st.hwnd) ReleaseCapture();
}

// Goes through SetItem, so the parent hears of the change and may refuse it.
void SetWidth(HeaderState& st, int index, int width) {
    HDITEMA item{};
    item.mask = HDI_WIDTH;
    item.cxy = width;
    SetItem(st, index, item);
}

void InvalidateItem(HeaderState& st, int index) {
    RECT rc{};
    if (ItemRect(st, index, rc)) InvalidateRect(st.hwnd, &rc, TRUE);
}

// Starts a drag on a divider, or a press on a face when the header has HDS_BUTTONS. Both take the
// capture, so the moves and the release arrive even outside the window.
void ButtonDown(HeaderState& st, POINT pt) {
    UINT flags = 0;
    const int index = HitTest(st, pt, flags);
    if (index < 0) return;
    if (flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) {
        const int width = st.items[static_cast<size_t>(index)].width;
        if (NotifyWidth(st, HDN_BEGINTRACKA, index, width)) return;  // the parent refuses the drag
        if (index >= static_cast<int>(st.items.size())) return;
        st.mode = MouseMode::Tracking;
        st.mouseItem = index;
        st.trackStartX = pt.x;
        st.trackStartWidth = width;
        st.trackWidth = width;
        SetCapture(st.hwnd);
        if (!(HeaderStyle(st.hwnd) & HDS_FULLDRAG)) {
            RECT rc{};
            ItemRect(st, index, rc);
            MoveTrackLine(st, rc.left + width);
        }
        return;
    }
    if (!(HeaderStyle(st.hwnd) & HDS_BUTTONS)) return;
    st.mode = MouseMode::Pressing;
    st.mouseItem = index;
    st.pressedInside = true;
    SetCapture(st.hwnd);
    InvalidateItem(st, index);
}

void Track(HeaderState& st, POINT pt) {
    const int index = st.mouseItem;
    // Measured from the start of the drag, not from the last move: width 80 grabbed at x 100
    // becomes 110 at x 130, and at x 10 the -10 is held to 0.
    const int width = std::max(0, st.trackStartWidth + pt.x - st.trackStartX);
    if (width == st.trackWidth) return;
    // HDN_TRACK answered non-zero stops the drag where it is.
    if (NotifyWidth(st, HDN_TRACKA, index, width)) {
        // keep is the last width the parent accepted, or the starting one; the refused width is
        // dropped.
        const int keep = st.trackWidth;
        EndMouse(st);
        NotifyWidth(st, HDN_ENDTRACKA, index, keep);
        SetWidth(st, index, keep);
        return;
    }
    // While answering, the parent may have ended the drag or removed items, so both are tested
    // before the width is taken.
    if (st.mode != MouseMode::Tracking || index >= static_cast<int>(st.items.size())) return;
    st.trackWidth = width;
    if (HeaderStyle(st.hwnd) & HDS_FULLDRAG) {
        SetWidth(st, index, width);
    } else {
        RECT rc{};
        ItemRect(st, index, rc);
        MoveTrackLine(st, rc.left + width);
    }
}

void ButtonUp(HeaderState& st, POINT pt) {
    const int index = st.mouseItem;
    if (st.mode == MouseMode::Tracking) {
        // Takes the release point into account, in case no move was sent for it. If the parent
        // stops the drag there, Track has already sent HDN_ENDTRACK and mode is no longer
        // Tracking.
        Track(st, pt);
        if (st.mode != MouseMode::Tracking) return;
        const int width = st.trackWidth;
        EndMouse(st);
        NotifyWidth(st, HDN_ENDTRACKA, index, width);
        // With HDS_FULLDRAG the item normally has this width already and no further change is
        // sent; without it, this is where the width changes.
        if (index < static_cast<int>(st.items.size()) && st.items[static_cast<size_t>(index)].width != width)
            SetWidth(st, index, width);
        return;
    }
    if (st.mode == MouseMode::Pressing) {
        // Read before EndMouse clears it. The click goes out last, with the state idle, so the
        // parent may change the items in its handler.
        const bool inside = st.pressedInside;
        EndMouse(st);
        InvalidateItem(st, index);
        if (inside) NotifyItem(st, HDN_ITEMCLICKA, index, 0);
    }
}

void MouseMove(HeaderState& st, POINT pt) {
    if (st.mode == MouseMode::Tracking) {
        Track(st, pt);
        return;
    }
    UINT flags = 0;
    const int index = HitTest(st, pt, flags);
    if (st.mode == MouseMode::Pressing) {
        // The divider zones count as outside, so letting go there gives no click.
        const bool inside = index == st.mouseItem && (flags & HHT_ONHEADER);
        if (inside != st.pressedInside) {
            st.pressedInside = inside;
            InvalidateItem(st, st.mouseItem);
        }
        return;
    }
    if (HeaderStyle(st.hwnd) & HDS_HOTTRACK) {
        const int hot = (flags & HHT_ONHEADER) ? index : -1;
        if (hot != st.hot) {
            InvalidateItem(st, st.hot);
            st.hot = hot;
            InvalidateItem(st, hot);
        }
        // TrackMouseEvent is good for one WM_MOUSELEAVE, so it is asked for again after a leave,
        // and not on every move.
        if (!st.tracking) {
            TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, st.hwnd, 0};
            st.tracking = TrackMouseEvent(&tme) != FALSE;
        }
    }
}

}  // namespace

bool HandleInput(HeaderState& st, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (msg) {
    case WM_LBUTTONDOWN: ButtonDown(st, PointOf(lParam)); return true;
    case WM_LBUTTONUP: ButtonUp(st, PointOf(lParam)); return true;
    case WM_MOUSEMOVE: MouseMove(st, PointOf(lParam)); return true;
    // The second press of a double click comes as this message in place of WM_LBUTTONDOWN, so it
    // starts neither a press nor a drag.
    case WM_LBUTTONDBLCLK: {
        UINT flags = 0;
        const int index = HitTest(st, PointOf(lParam), flags);
        if (index < 0) return true;
        if (flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) NotifyItem(st, HDN_DIVIDERDBLCLICKA, index, 0);
        else if (HeaderStyle(st.hwnd) & HDS_BUTTONS) NotifyItem(st, HDN_ITEMDBLCLICKA, index, 0);
        return true;
    }
    case WM_RBUTTONUP: SendSimpleNotify(st.hwnd, NM_RCLICK); return true;
    case WM_MOUSELEAVE:
        st.tracking = false;
        if (st.hot >= 0) {
            InvalidateItem(st, st.hot);
            st.hot = -1;
        }
        return true;
    case WM_CAPTURECHANGED:
        // Losing the mouse to another window ends a press or drag without
        // a click or a change.
        if (reinterpret_cast<HWND>(lParam) != st.hwnd && st.mode != MouseMode::None) {
            // Read before the reset below. The header's own calls to ReleaseCapture set mode to
            // None first, so they do not get here.
            const int index = st.mouseItem;
            const bool tracking = st.mode == MouseMode::Tracking;
            MoveTrackLine(st, -1);
            st.mode = MouseMode::None;
            st.mouseItem = -1;
            InvalidateItem(st, index);
            if (tracking) NotifyWidth(st, HDN_ENDTRACKA, index, st.trackWidth);
        }
        return true;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE && st.mode == MouseMode::Tracking) {
            // Escape puts the width back as it was.
            const int index = st.mouseItem;
            const int width = st.trackStartWidth;
            st.mode = MouseMode::None;
            MoveTrackLine(st, -1);
            st.mouseItem = -1;
            if (GetCapture() == st.hwnd) ReleaseCapture();
            NotifyWidth(st, HDN_ENDTRACKA, index, width);
            // With HDS_FULLDRAG the item has followed the mouse and is set back; without it the
            // width is normally still the starting one and no change is sent.
            if (index < static_cast<int>(st.items.size()) && st.items[static_cast<size_t>(index)].width != width)
                SetWidth(st, index, width);
            return true;
        }
        return false;
    case WM_SETCURSOR: {
        if (reinterpret_cast<HWND>(wParam) != st.hwnd || LOWORD(lParam) != HTCLIENT) return false;
        POINT pt{};
        GetCursorPos(&pt);
        ScreenToClient(st.hwnd, &pt);
        UINT flags = 0;
        HitTest(st, pt, flags);
        if (st.mode == MouseMode::Tracking || (flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN))) {
            SetCursor(LoadCursorA(nullptr, IDC_SIZEWE));
            // HeaderProc returns this TRUE without calling DefWindowProcA, which would put the
            // class cursor back.
            result = TRUE;
            return true;
        }
        return false;
    }
    default: return false;
    }
}

}  // namespace platform::comctl::header
