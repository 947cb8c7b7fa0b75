// The list view's mouse and keyboard: selection by click, Ctrl+click and
// Shift+click ranges, clearing it by a click on empty space, check boxes,
// drags (LVN_BEGINDRAG, LVN_BEGINRDRAG), NM_CLICK/NM_DBLCLK/NM_RCLICK with
// NMITEMACTIVATE, LVN_ITEMACTIVATE, the arrow keys by view, Home/End, Page
// Up/Down, Space, Enter (NM_RETURN), LVN_KEYDOWN, type-ahead by label,
// the wheel, and NM_SETFOCUS/NM_KILLFOCUS.
#include "ListViewState.h"

#include <algorithm>
#include <cstdlib>

namespace platform::comctl::listview {
namespace {

// Turns mouse, keyboard and focus messages into selection changes, scrolling and notifications,
// with HandleInput as the entry. ButtonDown records the press in mouseButton, downPoint and
// downItem and takes the capture. ButtonUp turns that record into a click, or MouseMove turns it
// into a drag, and whichever comes first ends the press. Keys pick a target item and, like clicks,
// go through SelectByUser, which also maintains st.mark, the fixed end of Shift ranges.
// Notifications run the parent's code in the middle of these functions, so items are looked up or
// checked again after many of them.
POINT PointOf(LPARAM lParam) {
    // The halves are signed: while the mouse is captured the pointer may lie left of or above the
    // client area, and 0xFFFB must read as -5, not 65531.
    return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

// GetKeyState gives the key as it was when the current message was queued, so a modifier released
// since then still counts. The high bit means down.
bool Down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

UINT KeyFlags() {
    UINT flags = 0;
    if (Down(VK_MENU)) flags |= LVKF_ALT;
    if (Down(VK_CONTROL)) flags |= LVKF_CONTROL;
    if (Down(VK_SHIFT)) flags |= LVKF_SHIFT;
    return flags;
}

// Returns the parent's answer, which ButtonUp uses for NM_RCLICK. Off an item, iItem stays
// negative and the state and lParam fields stay 0.
LRESULT NotifyActivate(ListViewState& st, UINT code, const LVHITTESTINFO& hit) {
    NMITEMACTIVATE nm{};
    nm.iItem = hit.iItem;
    nm.iSubItem = hit.iSubItem;
    nm.ptAction = hit.pt;
    nm.uKeyFlags = KeyFlags();
    if (Valid(st, hit.iItem)) {
        nm.uNewState = nm.uOldState = StateBits(st, hit.iItem, 0xFFFF);
        nm.lParam = ItemParam(st, hit.iItem);
    }
    return SendNotify(st.hwnd, code, &nm.hdr);
}

LVHITTESTINFO HitAt(ListViewState& st, POINT pt) {
    LVHITTESTINFO hit{};
    hit.pt = pt;
    HitTest(st, hit, ViewOf(st.hwnd) == View::Report);
    return hit;
}

bool SingleSel(const ListViewState& st) { return (ListStyle(st.hwnd) & LVS_SINGLESEL) != 0; }

// The state image index sits in bits 12 to 15, where 1 is unchecked and 2 is checked. State 0x2000
// gives 2 and becomes 1; any other index, 0 included, becomes 2. The change goes through
// ChangeState, so the parent can refuse it.
void ToggleCheck(ListViewState& st, int index) {
    const UINT image = (StateBits(st, index, LVIS_STATEIMAGEMASK) >> 12);
    ChangeState(st, index, INDEXTOSTATEIMAGEMASK(image == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
}

// A selection by a click or a key on `index`.
void SelectByUser(ListViewState& st, int index, bool ctrl, bool shift, bool moveOnly = false) {
    // In a single-selection list Shift is ignored and the click falls through to the Ctrl or plain
    // case. With moveOnly the focus and the mark move while the selection stays as it is.
    if (!Valid(st, index)) return;
    if (moveOnly) {
        SetFocusItem(st, index);
    } else if (shift && !SingleSel(st)) {
        // Deleting the marked item leaves the mark at -1, and the range then shrinks to the
        // clicked item. With mark 3, Shift+click on 7 selects 3 to 7, and a later Shift+click on 1
        // selects 1 to 3.
        const int anchor = Valid(st, st.mark) ? st.mark : index;
        if (ctrl) {
            for (int i = std::min(anchor, index); i <= std::max(anchor, index); ++i)
                ChangeState(st, i, LVIS_SELECTED, LVIS_SELECTED);
        } else {
            SelectOnly(st, anchor, index);
        }
        SetFocusItem(st, index);
        return;  // the mark stays where the range began
    } else if (ctrl) {
        const bool selected = StateBits(st, index, LVIS_SELECTED) != 0;
        ChangeState(st, index, selected ? 0 : LVIS_SELECTED, LVIS_SELECTED);
        SetFocusItem(st, index);
    } else {
        SelectOnly(st, index, index);
        SetFocusItem(st, index);
    }
    st.mark = index;
}

void ButtonDown(ListViewState& st, UINT button, POINT pt, bool doubleClick) {
    // SetFocus sends WM_SETFOCUS at once and so runs the parent's NM_SETFOCUS handler; the hit
    // test comes after it, to see the list as that handler left it.
    if (GetFocus() != st.hwnd) SetFocus(st.hwnd);
    const LVHITTESTINFO hit = HitAt(st, pt);
    const bool ctrl = Down(VK_CONTROL), shift = Down(VK_SHIFT);
    st.deferredSelect = false;
    // Taken before the selection changes below, because ButtonUp needs to know whether the item
    // was selected before this press.
    st.downWasSelected = hit.iItem >= 0 && StateBits(st, hit.iItem, LVIS_SELECTED) != 0;
    if (button == VK_LBUTTON && hit.iItem >= 0 && (hit.flags & LVHT_ONITEMSTATEICON) &&
        (st.exStyle & LVS_EX_CHECKBOXES)) {
        // The check box changes; the click is still told on release.
        ToggleCheck(st, hit.iItem);
        st.mouseButton = button;
        st.downPoint = pt;
        st.downItem = -1;  // nothing to drag
        SetCapture(st.hwnd);
        return;
    }
    if (hit.iItem < 0) {
        // A click on empty space clears the selection (not while extending it).
        if (!ctrl && !shift) SelectOnly(st, -1, -1);
    } else if (button == VK_RBUTTON) {
        // A right press on a selected item keeps the whole selection, so that a context menu can
        // act on all of it.
        if (!StateBits(st, hit.iItem, LVIS_SELECTED)) SelectByUser(st, hit.iItem, false, false);
        else SetFocusItem(st, hit.iItem);
    } else if (!ctrl && !shift && StateBits(st, hit.iItem, LVIS_SELECTED) && !doubleClick) {
        // A press on a selected item may start a drag of the whole
        // selection; it selects the item alone when released.
        SetFocusItem(st, hit.iItem);
        st.mark = hit.iItem;
        st.deferredSelect = true;
    } else {
        SelectByUser(st, hit.iItem, ctrl, shift);
    }
    // Outside the check box branch a double click is not recorded as a press, so the release that
    // follows finds mouseButton 0 and sends no second NM_CLICK.
    if (doubleClick) return;
    st.mouseButton = button;
    st.downPoint = pt;
    st.downItem = hit.iItem;
    SetCapture(st.hwnd);
}

void ButtonUp(ListViewState& st, UINT button, POINT pt) {
    // Ignores a release with no matching press, as after a drag has begun or the capture was lost.
    if (st.mouseButton != button) return;
    st.mouseButton = 0;
    if (GetCapture() == st.hwnd) ReleaseCapture();
    // The item comes from the press point and ptAction from the release point. A press on item 4
    // that slips onto item 5 before release is still a click on item 4.
    const LVHITTESTINFO hit = HitAt(st, st.downPoint);
    if (st.deferredSelect) {
        st.deferredSelect = false;
        if (Valid(st, st.downItem)) SelectOnly(st, st.downItem, st.downItem);
    }
    LVHITTESTINFO at = hit;
    at.pt = pt;
    if (button == VK_LBUTTON) {
        NotifyActivate(st, NM_CLICK, at);
        // In two-click mode the first click only selects, as downWasSelected is false; a later
        // click on the same, still selected item activates it.
        const bool activates = (st.exStyle & LVS_EX_ONECLICKACTIVATE) ||
                               ((st.exStyle & LVS_EX_TWOCLICKACTIVATE) && st.downWasSelected);
        if (activates && hit.iItem >= 0 && !(hit.flags & LVHT_ONITEMSTATEICON)) NotifyActivate(st, LVN_ITEMACTIVATE, at);
    } else {
        // The parent that leaves NM_RCLICK unanswered gets WM_CONTEXTMENU.
        if (!NotifyActivate(st, NM_RCLICK, at)) {
            POINT screen = pt;
            ClientToScreen(st.hwnd, &screen);
            SendMessageA(st.hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(st.hwnd), MAKELPARAM(screen.x, screen.y));
        }
    }
}

// LVS_EX_TRACKSELECT: the item under the resting pointer becomes hot
// (LVN_HOTTRACK, which the parent may refuse with TRUE) and, after the hover
// time, selected.
void HotTrack(ListViewState& st, POINT pt) {
    if (!(st.exStyle & LVS_EX_TRACKSELECT)) return;
    const LVHITTESTINFO hit = HitAt(st, pt);
    NMLISTVIEW nm{};
    nm.iItem = hit.iItem;
    nm.iSubItem = hit.iSubItem;
    nm.ptAction = pt;
    const bool refused = SendNotify(st.hwnd, LVN_HOTTRACK, &nm.hdr) != 0;
    const int hot = refused ? -1 : hit.iItem;
    if (hot != st.hot) {
        InvalidateItem(st, st.hot);
        st.hot = hot;
        InvalidateItem(st, hot);
    }
    if (hot >= 0) {
        // One request yields a single WM_MOUSEHOVER and then lapses, so it is renewed on each move
        // over a hot item. TME_LEAVE brings the WM_MOUSELEAVE that clears st.hot.
        TRACKMOUSEEVENT tme{sizeof(tme), TME_HOVER | TME_LEAVE, st.hwnd, HOVER_DEFAULT};
        TrackMouseEvent(&tme);
    }
}

void MouseMove(ListViewState& st, POINT pt) {
    if (!st.mouseButton) HotTrack(st, pt);
    if (!st.mouseButton || st.downItem < 0) return;
    const int dx = std::abs(pt.x - st.downPoint.x), dy = std::abs(pt.y - st.downPoint.y);
    // Passing the limit on one axis is enough. With a limit of 4, a move of 4 pixels is still a
    // click and 5 starts the drag.
    if (dx <= GetSystemMetrics(SM_CXDRAG) && dy <= GetSystemMetrics(SM_CYDRAG)) return;
    const UINT button = st.mouseButton;
    // The press must end before the notification: the parent may run a whole drag loop inside
    // LVN_BEGINDRAG, and the release must not become a click as well. The button is copied first
    // because it is still needed to choose the code.
    st.mouseButton = 0;
    st.deferredSelect = false;
    if (GetCapture() == st.hwnd) ReleaseCapture();
    NMLISTVIEW nm{};
    nm.iItem = st.downItem;
    nm.ptAction = st.downPoint;
    nm.lParam = ItemParam(st, st.downItem);
    SendNotify(st.hwnd, button == VK_LBUTTON ? LVN_BEGINDRAG : LVN_BEGINRDRAG, &nm.hdr);
}

void DoubleClick(ListViewState& st, UINT button, POINT pt) {
    ButtonDown(st, button, pt, true);
    // Hit tested again because the selection change in ButtonDown runs parent code that may have
    // altered the list.
    const LVHITTESTINFO hit = HitAt(st, pt);
    if (button == VK_LBUTTON) {
        NotifyActivate(st, NM_DBLCLK, hit);
        if (hit.iItem >= 0) NotifyActivate(st, LVN_ITEMACTIVATE, hit);
    } else {
        NotifyActivate(st, NM_RDBLCLK, hit);
    }
}

// Where an arrow key goes from `from` in the present view.
int Neighbour(ListViewState& st, int from, UINT vk) {
    const View view = ViewOf(st.hwnd);
    const int count = Count(st);
    // With no focused item an arrow key starts at the first item, whichever way it points.
    if (from < 0) return count > 0 ? 0 : -1;
    UINT flags = 0;
    switch (vk) {
    case VK_UP: flags = LVNI_ABOVE; break;
    case VK_DOWN: flags = LVNI_BELOW; break;
    case VK_LEFT: flags = LVNI_TOLEFT; break;
    case VK_RIGHT: flags = LVNI_TORIGHT; break;
    default: return from;
    }
    if (view == View::List) {
        // Up and Down run on through the columns; Left and Right move a row across.
        const int rows = RowsPerColumn(st);
        int to = from;
        if (vk == VK_UP) to = from - 1;
        else if (vk == VK_DOWN) to = from + 1;
        else if (vk == VK_LEFT) to = from - rows;
        else to = std::min(from + rows, count - 1);
        return Valid(st, to) ? to : from;
    }
    // This reaches NextItem with a direction flag; -1 means nothing lies that way and the focus
    // stays.
    const int to = static_cast<int>(SendMessageA(st.hwnd, LVM_GETNEXTITEM, static_cast<WPARAM>(from), MAKELPARAM(flags, 0)));
    return to >= 0 ? to : from;
}

int PageTarget(ListViewState& st, int from, bool down) {
    const View view = ViewOf(st.hwnd);
    const int count = Count(st);
    // Must come before the clamp at the end, whose upper bound would otherwise be -1, below its
    // lower bound.
    if (count == 0) return -1;
    int page = CountPerPage(st);
    if (view == View::Icon || view == View::SmallIcon) {
        // A screenful of rows of the grid.
        const SIZE cell = CellSize(st);
        RECT client{};
        GetClientRect(st.hwnd, &client);
        // A 400 by 300 client with 75 by 75 cells gives 5 per row and 4 rows, so a page of 20. The
        // inner max keeps a zero cell size from dividing.
        const int perRow = std::max(1, static_cast<int>(client.right) / std::max<int>(1, cell.cx));
        page = perRow * std::max(1, static_cast<int>(client.bottom) / std::max<int>(1, cell.cy));
    }
    page = std::max(1, page);
    if (view == View::Report) {
        // First to the last (or first) row of the page, then a page on.
        const int bottom = std::min(count - 1, st.top + page - 1);
        // With top 10, page 20 and 100 items, Page Down from 15 goes to 29, and from 29 to 48,
        // which keeps one row of overlap.
        if (down) return from < bottom ? bottom : std::min(count - 1, from + page - 1);
        return from > st.top ? st.top : std::max(0, from - page + 1);
    }
    return std::clamp(from + (down ? page : -page), 0, count - 1);
}

void KeyDown(ListViewState& st, UINT vk) {
    NMLVKEYDOWN nm{};
    nm.wVKey = static_cast<WORD>(vk);
    nm.flags = 0;
    // Sent before the count and focus are read, since the parent may change the list in its
    // handler. Its answer is not used.
    SendNotify(st.hwnd, LVN_KEYDOWN, &nm.hdr);
    const int count = Count(st);
    const int focus = FocusedItem(st);
    const bool ctrl = Down(VK_CONTROL), shift = Down(VK_SHIFT);
    int target = -2;
    switch (vk) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
        if (ViewOf(st.hwnd) == View::Report && (vk == VK_LEFT || vk == VK_RIGHT)) {
            // Report rows have nothing beside them: the view scrolls.
            SendMessageA(st.hwnd, WM_HSCROLL, vk == VK_LEFT ? SB_LINELEFT : SB_LINERIGHT, 0);
            return;
        }
        target = Neighbour(st, focus, vk);
        break;
    case VK_HOME: target = count > 0 ? 0 : -1; break;
    case VK_END: target = count - 1; break;
    // Without a focused item paging starts from item 0. In an empty list the target is -1 and the
    // check after the switch stops it.
    case VK_PRIOR: target = PageTarget(st, std::max(focus, 0), false); break;
    case VK_NEXT: target = PageTarget(st, std::max(focus, 0), true); break;
    case VK_SPACE:
        if (!Valid(st, focus)) return;
        if (st.exStyle & LVS_EX_CHECKBOXES) {
            ToggleCheck(st, focus);
        } else if (ctrl) {
            const bool selected = StateBits(st, focus, LVIS_SELECTED) != 0;
            ChangeState(st, focus, selected ? 0 : LVIS_SELECTED, LVIS_SELECTED);
            st.mark = focus;
        } else {
            SelectByUser(st, focus, false, shift);
        }
        return;
    case VK_RETURN: {
        SendSimpleNotify(st.hwnd, NM_RETURN);
        if (Valid(st, focus)) {
            LVHITTESTINFO hit{};
            hit.iItem = focus;
            NotifyActivate(st, LVN_ITEMACTIVATE, hit);
        }
        return;
    }
    default: return;
    }
    if (!Valid(st, target)) return;
    // Ctrl alone moves the focus without selecting. Ctrl+Shift passes ctrl as false, so a keyboard
    // range replaces the selection where Ctrl+Shift+click adds to it.
    SelectByUser(st, target, false, shift, ctrl && !shift);
    EnsureVisible(st, target, false);
}

void TypeAhead(ListViewState& st, char ch) {
    const DWORD now = static_cast<DWORD>(GetMessageTime());
    // A pause of a second starts a new search; typing the same letter again
    // steps through the items that start with it.
    if (now - st.searchTime > 1000) st.search.clear();
    st.searchTime = now;
    const int focus = FocusedItem(st);
    int found = -1;
    if (st.search.size() == 1 && st.search[0] == ch) {
        found = FindByPrefix(st, st.search, focus + 1);
    } else {
        st.search.push_back(ch);
        // A first letter searches from after the focused item; longer prefixes start at the
        // focused item, so that typing "b" and then "a" can stay on a "ba" label already reached.
        found = FindByPrefix(st, st.search, st.search.size() == 1 ? focus + 1 : std::max(focus, 0));
    }
    // The typed letters are kept after a miss, so further letters extend the same failed prefix
    // until the pause clears it.
    if (found < 0) return;
    SelectByUser(st, found, false, false);
    EnsureVisible(st, found, false);
}

}  // namespace

bool HandleInput(ListViewState& st, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    // The tooltip sees the message before the handlers below can change the list. Middle button
    // messages are relayed too but are then left unhandled.
    if ((msg >= WM_MOUSEFIRST && msg <= WM_MBUTTONDBLCLK) && msg != WM_MOUSEWHEEL) RelayToInfoTip(st, msg, wParam, lParam);
    switch (msg) {
    case WM_LBUTTONDOWN: ButtonDown(st, VK_LBUTTON, PointOf(lParam), false); return true;
    case WM_RBUTTONDOWN: ButtonDown(st, VK_RBUTTON, PointOf(lParam), false); return true;
    case WM_LBUTTONUP: ButtonUp(st, VK_LBUTTON, PointOf(lParam)); return true;
    case WM_RBUTTONUP: ButtonUp(st, VK_RBUTTON, PointOf(lParam)); return true;
    case WM_LBUTTONDBLCLK: DoubleClick(st, VK_LBUTTON, PointOf(lParam)); return true;
    case WM_RBUTTONDBLCLK: DoubleClick(st, VK_RBUTTON, PointOf(lParam)); return true;
    case WM_MOUSEMOVE: MouseMove(st, PointOf(lParam)); return true;
    case WM_CAPTURECHANGED:
        // Once another window has the capture the release may never arrive here, so the press is
        // dropped and later moves start no drag.
        if (reinterpret_cast<HWND>(lParam) != st.hwnd) {
            st.mouseButton = 0;
            st.deferredSelect = false;
        }
        return true;
    case WM_MOUSEHOVER:
        // Hovering over an item that is already selected changes nothing, so a multiple selection
        // survives a resting pointer.
        if ((st.exStyle & LVS_EX_TRACKSELECT) && Valid(st, st.hot) && !st.mouseButton) {
            if (!StateBits(st, st.hot, LVIS_SELECTED)) SelectByUser(st, st.hot, false, false);
        }
        return true;
    case WM_MOUSELEAVE:
        if (st.hot >= 0) {
            InvalidateItem(st, st.hot);
            st.hot = -1;
        }
        return true;
    case WM_KEYDOWN: KeyDown(st, static_cast<UINT>(wParam)); return true;
    case WM_CHAR: {
        const auto ch = static_cast<unsigned char>(wParam);
        // Space is handled as a key in KeyDown and joins a search only once one is under way.
        // Control characters such as Enter and Backspace fall below it and are ignored.
        if (ch > ' ' || (ch == ' ' && !st.search.empty())) TypeAhead(st, static_cast<char>(ch));
        return true;
    }
    case WM_MOUSEWHEEL: {
        UINT lines = 3;
        SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
        // A delta of 240 is 2 notches; at 3 lines each, steps is -6, since rolling forward moves
        // toward the start. List view ignores the line count and goes by notches.
        const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
        if (notches == 0) return true;
        const View view = ViewOf(st.hwnd);
        const int steps = -notches * static_cast<int>(lines);
        if (view == View::Report) ScrollBy(st, 0, steps * RowHeight(st));
        else if (view == View::List) ScrollBy(st, -notches, 0);
        else ScrollBy(st, 0, steps * CellSize(st).cy / 2);
        return true;
    }
    case WM_SETFOCUS:
        // The flag changes before the notification, so a parent that calls back from its handler
        // meets the new state.
        st.focused = true;
        InvalidateRect(st.hwnd, nullptr, TRUE);
        SendSimpleNotify(st.hwnd, NM_SETFOCUS);
        return true;
    case WM_KILLFOCUS:
        st.focused = false;
        InvalidateRect(st.hwnd, nullptr, TRUE);
        SendSimpleNotify(st.hwnd, NM_KILLFOCUS);
        return true;
    default: return false;
    }
}

}  // namespace platform::comctl::listview
