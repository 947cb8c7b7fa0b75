// The list box's keyboard and mouse: the caret keys, type-ahead, Space in
// multiple-selection lists, clicks with Shift and Ctrl, drag selection with
// the mouse captured and automatic scrolling, double-clicks, the wheel,
// WM_VKEYTOITEM / WM_CHARTOITEM for LBS_WANTKEYBOARDINPUT, and focus.
// LBN_SELCHANGE is sent for changes the user makes here, never for the
// changes of LB_ messages.
#include "ListBoxState.h"

#include <algorithm>

namespace platform::user::listbox {
namespace {

constexpr UINT_PTR kAutoScrollTimer = 1;
constexpr UINT kAutoScrollMs = 50;

enum class Mods { None, Shift, Ctrl, Both };

Mods ModsFrom(bool shift, bool ctrl) {
    if (shift && ctrl) return Mods::Both;
    if (shift) return Mods::Shift;
    if (ctrl) return Mods::Ctrl;
    return Mods::None;
}

Mods KeyMods() { return ModsFrom(GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0); }

// Moves the caret to `target` as a caret key does, changing the selection
// by the list's rules; returns whether the selection changed.
bool MoveTo(ListBoxState& st, int target, Mods mods) {
    const DWORD style = StyleOf(st.hwnd);
    if (st.items.Count() == 0) return false;
    target = std::clamp(target, 0, st.items.Count() - 1);
    bool changed = false;
    if (style & LBS_NOSEL) {
        SetCaret(st, target);
    } else if (IsExtendedSel(style)) {
        if (mods == Mods::Shift || mods == Mods::Both) {
            if (st.anchor < 0) st.anchor = std::max(st.caret, 0);
            changed = SelectOnly(st, st.anchor, target);
        } else if (mods == Mods::None) {
            changed = SelectOnly(st, target, target);
            st.anchor = target;
        }
        SetCaret(st, target);
    } else if (style & LBS_MULTIPLESEL) {
        SetCaret(st, target);
    } else {
        changed = SetCurrent(st, target);
        SetCaret(st, target);
        st.anchor = target;
    }
    EnsureVisible(st, target);
    return changed;
}

// A click on item `index` with the modifiers of the click.
bool ClickAt(ListBoxState& st, int index, Mods mods) {
    const DWORD style = StyleOf(st.hwnd);
    bool changed = false;
    st.trackSelect = true;
    if (style & LBS_NOSEL) {
        SetCaret(st, index);
    } else if (IsExtendedSel(style)) {
        if (st.anchor < 0) st.anchor = index;
        switch (mods) {
        case Mods::None:
            changed = SelectOnly(st, index, index);
            st.anchor = index;
            break;
        case Mods::Shift: changed = SelectOnly(st, st.anchor, index); break;
        case Mods::Ctrl:
            changed = SetItemSelected(st, index, !st.items.At(index).selected);
            st.anchor = index;
            st.trackSelect = st.items.At(index).selected;
            break;
        case Mods::Both: {
            // The range from the anchor takes the anchor's state; the rest stays.
            const bool select = st.items.Valid(st.anchor) ? st.items.At(st.anchor).selected : true;
            const int lo = std::min(st.anchor, index), hi = std::max(st.anchor, index);
            for (int i = lo; i <= hi; ++i) changed |= SetItemSelected(st, i, select);
            st.trackSelect = select;
            break;
        }
        }
        SetCaret(st, index);
    } else if (style & LBS_MULTIPLESEL) {
        changed = SetItemSelected(st, index, !st.items.At(index).selected);
        st.anchor = index;
        SetCaret(st, index);
    } else {
        changed = SetCurrent(st, index);
        st.anchor = index;
        SetCaret(st, index);
    }
    EnsureVisible(st, index);
    return changed;
}

// The mouse moved to item `index` while the button is held.
bool DragTo(ListBoxState& st, int index, bool ctrl) {
    const DWORD style = StyleOf(st.hwnd);
    if (style & (LBS_NOSEL | LBS_MULTIPLESEL)) return false;
    bool changed = false;
    if (IsExtendedSel(style)) {
        if (st.anchor < 0) st.anchor = index;
        if (ctrl) {
            const int lo = std::min(st.anchor, index), hi = std::max(st.anchor, index);
            for (int i = lo; i <= hi; ++i) changed |= SetItemSelected(st, i, st.trackSelect);
        } else {
            changed = SelectOnly(st, st.anchor, index);
        }
    } else {
        changed = SetCurrent(st, index);
    }
    SetCaret(st, index);
    EnsureVisible(st, index);
    return changed;
}

void TrackMouse(ListBoxState& st, POINT pt, bool ctrl) {
    if (st.items.Count() == 0) return;
    RECT client{};
    GetClientRect(st.hwnd, &client);
    const bool multiColumn = (StyleOf(st.hwnd) & LBS_MULTICOLUMN) != 0;
    const bool beyond = multiColumn ? (pt.x < 0 || pt.x >= client.right) : (pt.y < 0 || pt.y >= client.bottom);
    if (beyond) SetTimer(st.hwnd, kAutoScrollTimer, kAutoScrollMs, nullptr);
    else KillTimer(st.hwnd, kAutoScrollTimer);
    bool outside = false;
    int index = ItemFromPoint(st, pt, outside);
    if (!multiColumn && pt.y >= client.bottom) index = std::min(st.items.Count() - 1, st.top + RowsPerPage(st));
    if (DragTo(st, index, ctrl)) Notify(st, LBN_SELCHANGE);
}

// Searches the list for the letters typed so far.
void TypeAhead(ListBoxState& st, char ch) {
    const DWORD now = GetTickCount();
    if (now - st.typedAt > 2 * GetDoubleClickTime()) st.typed.clear();
    st.typedAt = now;
    st.typed += ch;
    // A first letter looks past the caret item; more letters keep it if it
    // still matches.
    const int start = st.typed.size() == 1 ? st.caret : st.caret - 1;
    int found = st.items.Find(st.typed, start, false);
    if (found < 0 && st.typed.size() > 1) {
        st.typed.assign(1, ch);
        found = st.items.Find(st.typed, st.caret, false);
    }
    if (found >= 0 && MoveTo(st, found, Mods::None)) Notify(st, LBN_SELCHANGE);
}

int KeyTarget(const ListBoxState& st, UINT vk, bool& known) {
    const DWORD style = StyleOf(st.hwnd);
    const int caret = st.caret;
    const int page = std::max(1, ItemsPerPage(st));
    const int rows = RowsPerPage(st);
    const bool columns = (style & LBS_MULTICOLUMN) != 0;
    known = true;
    if (caret < 0 && vk != VK_HOME && vk != VK_END) return 0;
    switch (vk) {
    case VK_UP: return caret - 1;
    case VK_DOWN: return caret + 1;
    case VK_LEFT: return columns ? caret - rows : caret - 1;
    case VK_RIGHT: return columns ? caret + rows : caret + 1;
    case VK_PRIOR: return caret - std::max(1, columns ? page : page - 1);
    case VK_NEXT: return caret + std::max(1, columns ? page : page - 1);
    case VK_HOME: return 0;
    case VK_END: return st.items.Count() - 1;
    default: known = false; return caret;
    }
}

void KeyDown(ListBoxState& st, UINT vk) {
    const DWORD style = StyleOf(st.hwnd);
    if ((style & LBS_WANTKEYBOARDINPUT) && !st.combo) {
        const LRESULT answer = SendMessageA(GetParent(st.hwnd), WM_VKEYTOITEM,
                                            MAKEWPARAM(vk, std::max(st.caret, 0)), reinterpret_cast<LPARAM>(st.hwnd));
        if (answer == -2) return;
        if (answer >= 0 && st.items.Valid(static_cast<int>(answer))) st.caret = static_cast<int>(answer);
    }
    if (st.items.Count() == 0) return;
    const Mods mods = KeyMods();
    if (vk == VK_SPACE && IsMultiSel(style) && !(style & LBS_NOSEL)) {
        const int caret = std::max(st.caret, 0);
        bool changed = false;
        if (IsExtendedSel(style) && mods == Mods::None) {
            changed = SelectOnly(st, caret, caret);
            st.anchor = caret;
        } else if (IsExtendedSel(style) && mods == Mods::Shift) {
            changed = SelectOnly(st, st.anchor < 0 ? caret : st.anchor, caret);
        } else {
            changed = SetItemSelected(st, caret, !st.items.At(caret).selected);
            st.anchor = caret;
        }
        SetCaret(st, caret);
        if (changed) Notify(st, LBN_SELCHANGE);
        return;
    }
    bool known = false;
    const int target = KeyTarget(st, vk, known);
    if (!known) return;
    if (MoveTo(st, target, mods)) Notify(st, LBN_SELCHANGE);
}

void Char(ListBoxState& st, char ch) {
    const DWORD style = StyleOf(st.hwnd);
    if ((style & LBS_WANTKEYBOARDINPUT) && !HasStrings(style) && !st.combo) {
        const LRESULT answer =
            SendMessageA(GetParent(st.hwnd), WM_CHARTOITEM, MAKEWPARAM(static_cast<BYTE>(ch), std::max(st.caret, 0)),
                         reinterpret_cast<LPARAM>(st.hwnd));
        if (answer >= 0 && st.items.Valid(static_cast<int>(answer)) && MoveTo(st, static_cast<int>(answer), Mods::None))
            Notify(st, LBN_SELCHANGE);
        return;
    }
    if (!HasStrings(style)) return;
    if (static_cast<BYTE>(ch) < ' ' || (ch == ' ' && IsMultiSel(style))) return;
    TypeAhead(st, ch);
}

POINT PointOf(LPARAM lParam) {
    return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

void ButtonDown(ListBoxState& st, WPARAM keys, POINT pt, bool doubleClick) {
    if (st.combo) {
        if (GetFocus() != st.combo && !IsChild(st.combo, GetFocus())) SetFocus(st.combo);
    } else if (GetFocus() != st.hwnd) {
        SetFocus(st.hwnd);
    }
    if (st.items.Count() == 0) return;
    bool outside = false;
    const int index = ItemFromPoint(st, pt, outside);
    RECT rc{};
    ItemRect(st, index, rc);
    const bool onItem = pt.y >= rc.top && pt.y < rc.bottom && pt.x >= rc.left && pt.x < rc.right;
    if (!onItem) return;  // below the last item: nothing to select
    const bool changed = ClickAt(st, index, ModsFrom((keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0));
    st.tracking = true;
    SetCapture(st.hwnd);
    if (changed) Notify(st, LBN_SELCHANGE);
    if (doubleClick) Notify(st, LBN_DBLCLK);
}

void EndTracking(ListBoxState& st) {
    if (!st.tracking) return;
    st.tracking = false;
    KillTimer(st.hwnd, kAutoScrollTimer);
    if (GetCapture() == st.hwnd) ReleaseCapture();
}

}  // namespace

bool HandleInput(ListBoxState& st, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (msg) {
    case WM_SETFOCUS:
        st.focused = true;
        RedrawItemState(st, st.caret, ODA_FOCUS);
        Notify(st, LBN_SETFOCUS);
        return true;
    case WM_KILLFOCUS:
        st.focused = false;
        EndTracking(st);
        RedrawItemState(st, st.caret, ODA_FOCUS);
        Notify(st, LBN_KILLFOCUS);
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: ButtonDown(st, wParam, PointOf(lParam), msg == WM_LBUTTONDBLCLK); return true;
    case WM_MOUSEMOVE:
        if (st.tracking && (wParam & MK_LBUTTON)) TrackMouse(st, PointOf(lParam), (wParam & MK_CONTROL) != 0);
        return true;
    case WM_LBUTTONUP: EndTracking(st); return true;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != st.hwnd) {
            st.tracking = false;
            KillTimer(st.hwnd, kAutoScrollTimer);
        }
        return true;
    case WM_TIMER: {
        if (wParam != kAutoScrollTimer) return false;
        if (!st.tracking) {
            KillTimer(st.hwnd, kAutoScrollTimer);
            return true;
        }
        POINT pt{};
        GetCursorPos(&pt);
        ScreenToClient(st.hwnd, &pt);
        RECT client{};
        GetClientRect(st.hwnd, &client);
        const bool columns = (StyleOf(st.hwnd) & LBS_MULTICOLUMN) != 0;
        const int step = columns ? RowsPerPage(st) : 1;
        int target = st.caret;
        if (columns ? pt.x < 0 : pt.y < 0) target = std::max(0, st.top - step);
        else if (columns ? pt.x >= client.right : pt.y >= client.bottom)
            target = std::min(st.items.Count() - 1, st.top + ItemsPerPage(st) - 1 + step);
        else {
            KillTimer(st.hwnd, kAutoScrollTimer);
            return true;
        }
        if (DragTo(st, target, GetKeyState(VK_CONTROL) < 0)) Notify(st, LBN_SELCHANGE);
        return true;
    }
    case WM_MOUSEWHEEL: {
        const int notches = static_cast<SHORT>(HIWORD(wParam)) / WHEEL_DELTA;
        if (notches == 0) return true;
        const bool columns = (StyleOf(st.hwnd) & LBS_MULTICOLUMN) != 0;
        SetTop(st, st.top - notches * (columns ? RowsPerPage(st) : 3));
        return true;
    }
    case WM_KEYDOWN: KeyDown(st, static_cast<UINT>(wParam)); return true;
    case WM_CHAR: Char(st, static_cast<char>(wParam)); return true;
    default: return false;
    }
}

}  // namespace platform::user::listbox
