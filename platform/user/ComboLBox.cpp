// The drop-down list of a combo box ("ComboLBox", a child of the desktop
// window, which places it in screen coordinates): opening it
// under the combo box (above it when the screen has no room below), the
// mouse captured while it is open, the item under the mouse followed,
// a click on an item that selects and closes, and a click elsewhere that
// closes without selecting.
#include "ComboBoxState.h"
#include "ListBoxState.h"

#include <algorithm>

namespace platform::user {
namespace combo {

void OpenList(ComboState& st) {
    if (st.dropped || !st.list || ComboKind(st.hwnd) == CBS_SIMPLE || !IsWindowEnabled(st.hwnd)) return;
    Notify(st, CBN_DROPDOWN);
    if (!StateOf(st.hwnd) || !IsWindow(st.list)) return;  // the parent destroyed the combo box
    RECT window{};
    GetWindowRect(st.hwnd, &window);
    const int width = std::max<int>(window.right - window.left, st.droppedWidth);
    const LRESULT itemHeight = SendMessageA(st.list, LB_GETITEMHEIGHT, 0, 0);
    const int height = std::max<int>(st.listHeight, static_cast<int>(itemHeight) + 2);
    int y = window.bottom;
    const int screen = GetSystemMetrics(SM_CYSCREEN);
    if (y + height > screen && window.top - height >= 0) y = window.top - height;
    st.notifiedSel = static_cast<int>(SendMessageA(st.list, LB_GETCURSEL, 0, 0));
    if (st.notifiedSel >= 0) SendMessageA(st.list, LB_SETCARETINDEX, static_cast<WPARAM>(st.notifiedSel), 0);
    SetWindowPos(st.list, HWND_TOPMOST, window.left, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    st.dropped = true;
    st.buttonPressed = true;
    st.tracking = false;
    SetCapture(st.list);
    InvalidateRect(st.hwnd, nullptr, FALSE);
}

void CloseList(ComboState& st, bool ok) {
    if (!st.dropped) return;
    st.dropped = false;
    st.tracking = false;
    st.buttonPressed = false;
    if (GetCapture() == st.list) ReleaseCapture();
    SetWindowPos(st.list, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    const int sel = static_cast<int>(SendMessageA(st.list, LB_GETCURSEL, 0, 0));
    if (ok) {
        if (sel != st.notifiedSel) SelectionChangedByUser(st);
        Notify(st, CBN_SELENDOK);
    } else {
        // What the mouse pointed at without a click is not chosen.
        if (sel != st.notifiedSel) SendMessageA(st.list, LB_SETCURSEL, static_cast<WPARAM>(st.notifiedSel), 0);
        Notify(st, CBN_SELENDCANCEL);
    }
    if (ComboState* again = StateOf(st.hwnd); again == &st) {
        InvalidateRect(st.hwnd, nullptr, FALSE);
        Notify(st, CBN_CLOSEUP);
    }
}

}  // namespace combo

namespace listbox {
namespace {

bool InClient(HWND hwnd, POINT pt) {
    RECT rc{};
    GetClientRect(hwnd, &rc);
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

// Follows the mouse over the open list: the item under it is selected
// (the combo box is told when the list closes).
void Hover(ListBoxState& st, POINT pt) {
    if (!InClient(st.hwnd, pt) || st.items.Count() == 0) return;
    bool outside = false;
    const int index = ItemFromPoint(st, pt, outside);
    if (outside) return;
    SetCurrent(st, index);
    SetCaret(st, index);
}

}  // namespace

bool ComboListMouse(ListBoxState& st, UINT msg, WPARAM, LPARAM lParam) {
    combo::ComboState* cs = st.combo ? combo::StateOf(st.combo) : nullptr;
    if (!cs || !cs->dropped) return false;
    const POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    switch (msg) {
    case WM_MOUSEMOVE: Hover(st, pt); return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (InClient(st.hwnd, pt)) {
            Hover(st, pt);
            cs->tracking = true;
            return true;
        }
        // On the list's scroll bar: let the scroll bar track, then take the
        // mouse back.
        POINT screen = pt;
        ClientToScreen(st.hwnd, &screen);
        const LRESULT hit = SendMessageA(st.hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
        if (hit == HTVSCROLL || hit == HTHSCROLL) {
            cs->tracking = false;
            DefWindowProcA(st.hwnd, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
            if (cs->dropped && GetCapture() != st.hwnd) SetCapture(st.hwnd);
            return true;
        }
        combo::CloseList(*cs, false);
        return true;
    }
    case WM_LBUTTONUP:
        if (cs->tracking && InClient(st.hwnd, pt) && st.items.Count() > 0) {
            Hover(st, pt);
            combo::CloseList(*cs, true);
            return true;
        }
        cs->tracking = false;  // released elsewhere (on the arrow that opened it): it stays open
        return true;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != st.hwnd && GetCapture() != st.hwnd) combo::CloseList(*cs, false);
        return true;
    default: return false;
    }
}

}  // namespace listbox
}  // namespace platform::user
