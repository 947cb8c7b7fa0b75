// The "ListBox" window class (and "ComboLBox", the list of a combo box):
// its window procedure, the LB_ messages and the selection rules.  The items
// live in ListBoxModel, painting in ListBoxPaint.cpp, geometry in
// ListBoxLayout.cpp, the keyboard and mouse in ListBoxInput.cpp.
#include "ListBoxState.h"

#include <platform/user/WindowObject.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace platform::user::listbox {

ListBoxState* StateOf(HWND hwnd) { return reinterpret_cast<ListBoxState*>(GetWindowLongPtrA(hwnd, 0)); }
DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }

bool IsOwnerDraw(DWORD style) { return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
bool HasStrings(DWORD style) { return !IsOwnerDraw(style) || (style & LBS_HASSTRINGS); }
bool IsMultiSel(DWORD style) { return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool IsExtendedSel(DWORD style) { return (style & LBS_EXTENDEDSEL) != 0; }

HWND OwnerOf(const ListBoxState& st) { return GetParent(st.combo ? st.combo : st.hwnd); }
UINT OwnerCtlType(const ListBoxState& st) { return st.combo ? ODT_COMBOBOX : ODT_LISTBOX; }
UINT OwnerCtlId(const ListBoxState& st) { return static_cast<UINT>(GetDlgCtrlID(st.combo ? st.combo : st.hwnd)); }
HWND OwnerItemWindow(const ListBoxState& st) { return st.combo ? st.combo : st.hwnd; }

void Notify(const ListBoxState& st, int code) {
    if (st.combo) {
        SendMessageA(st.combo, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(st.hwnd), code), reinterpret_cast<LPARAM>(st.hwnd));
        return;
    }
    // Running out of memory is told whether or not the list notifies.
    if (!(StyleOf(st.hwnd) & LBS_NOTIFY) && code != LBN_ERRSPACE) return;
    if (HWND parent = GetParent(st.hwnd))
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(st.hwnd), code), reinterpret_cast<LPARAM>(st.hwnd));
}

bool IsSelected(const ListBoxState& st, int index) {
    if (!st.items.Valid(index) || (StyleOf(st.hwnd) & LBS_NOSEL)) return false;
    return IsMultiSel(StyleOf(st.hwnd)) ? st.items.At(index).selected : index == st.current;
}

void SetCaret(ListBoxState& st, int index) {
    if (index == st.caret) return;
    const int old = st.caret;
    st.caret = index;
    if (st.focused) {
        RedrawItemState(st, old, ODA_FOCUS);
        RedrawItemState(st, index, ODA_FOCUS);
    }
}

bool SetCurrent(ListBoxState& st, int index) {
    if (!st.items.Valid(index)) index = -1;
    if (index == st.current) return false;
    const int old = st.current;
    st.current = index;
    RedrawItemState(st, old, ODA_SELECT);
    RedrawItemState(st, index, ODA_SELECT);
    return true;
}

bool SetItemSelected(ListBoxState& st, int index, bool select) {
    if (!st.items.Valid(index) || st.items.At(index).selected == select) return false;
    st.items.At(index).selected = select;
    RedrawItemState(st, index, ODA_SELECT);
    return true;
}

bool SelectOnly(ListBoxState& st, int first, int last) {
    if (first > last) std::swap(first, last);
    bool changed = false;
    for (int i = 0; i < st.items.Count(); ++i) changed |= SetItemSelected(st, i, i >= first && i <= last);
    return changed;
}

namespace {

bool SetRange(ListBoxState& st, int first, int last, bool select) {
    if (first > last) std::swap(first, last);
    first = std::max(first, 0);
    last = std::min(last, st.items.Count() - 1);
    bool changed = false;
    for (int i = first; i <= last; ++i) changed |= SetItemSelected(st, i, select);
    return changed;
}

void SendDeleteItem(const ListBoxState& st, int index) {
    const DWORD style = StyleOf(st.hwnd);
    const Item& item = st.items.At(index);
    // The owner hears of items that carry data, and of every owner-drawn item.
    if (!IsOwnerDraw(style) && item.data == 0) return;
    DELETEITEMSTRUCT d{};
    d.CtlType = OwnerCtlType(st);
    d.CtlID = OwnerCtlId(st);
    d.itemID = static_cast<UINT>(index);
    d.hwndItem = OwnerItemWindow(st);
    d.itemData = item.data;
    if (HWND owner = OwnerOf(st))
        SendMessageA(owner, WM_DELETEITEM, static_cast<WPARAM>(d.CtlID), reinterpret_cast<LPARAM>(&d));
}

int MeasureItem(const ListBoxState& st, int index, ULONG_PTR data) {
    MEASUREITEMSTRUCT m{};
    m.CtlType = OwnerCtlType(st);
    m.CtlID = OwnerCtlId(st);
    m.itemID = static_cast<UINT>(index);
    RECT client{};
    GetClientRect(st.hwnd, &client);
    m.itemWidth = static_cast<UINT>(std::max<LONG>(0, client.right));
    m.itemHeight = static_cast<UINT>(st.itemHeight);
    m.itemData = data;
    if (HWND owner = OwnerOf(st))
        SendMessageA(owner, WM_MEASUREITEM, static_cast<WPARAM>(m.CtlID), reinterpret_cast<LPARAM>(&m));
    return std::clamp(static_cast<int>(m.itemHeight), 1, 255);
}

// How a new item compares with item `index` of a sorted list.
int CompareWith(const ListBoxState& st, const Item& item, int index) {
    const DWORD style = StyleOf(st.hwnd);
    if (HasStrings(style)) return CompareText(item.text, st.items.At(index).text);
    // Owner-drawn lists without strings let the owner order the items: the
    // new item is item 1 (itemID1 -1), the one in the list item 2.
    COMPAREITEMSTRUCT c{};
    c.CtlType = OwnerCtlType(st);
    c.CtlID = OwnerCtlId(st);
    c.hwndItem = OwnerItemWindow(st);
    c.itemID1 = static_cast<UINT>(-1);
    c.itemData1 = item.data;
    c.itemID2 = static_cast<UINT>(index);
    c.itemData2 = st.items.At(index).data;
    c.dwLocaleId = st.locale;
    HWND owner = OwnerOf(st);
    if (!owner) return 1;
    return static_cast<int>(
        SendMessageA(owner, WM_COMPAREITEM, static_cast<WPARAM>(c.CtlID), reinterpret_cast<LPARAM>(&c)));
}

void Shift(int& index, int at, int by) {
    if (index >= at) index += by;
}

void AfterCountChange(ListBoxState& st, int from) {
    if (st.noRedraw) return;
    RECT client{}, rc{};
    GetClientRect(st.hwnd, &client);
    if ((StyleOf(st.hwnd) & LBS_MULTICOLUMN) || !ItemRect(st, std::max(from, st.top), rc)) {
        InvalidateRect(st.hwnd, nullptr, TRUE);
    } else {
        rc.top = std::max<LONG>(rc.top, 0);
        rc.left = 0;
        rc.right = client.right;
        rc.bottom = client.bottom;
        InvalidateRect(st.hwnd, &rc, TRUE);
    }
    UpdateScrollBars(st);
}

LRESULT AddItem(ListBoxState& st, int index, LPARAM lParam, bool sorted) {
    const DWORD style = StyleOf(st.hwnd);
    if (index < -1 || index > st.items.Count()) return LB_ERR;
    try {
        Item item;
        if (HasStrings(style)) item.text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        else item.data = static_cast<ULONG_PTR>(lParam);
        if (sorted && (style & LBS_SORT))
            index = st.items.SortedPosition([&](int i) { return CompareWith(st, item, i); });
        index = st.items.Insert(index, std::move(item));
    } catch (const std::bad_alloc&) {
        Notify(st, LBN_ERRSPACE);
        return LB_ERRSPACE;
    }
    Shift(st.current, index, 1);
    Shift(st.caret, index, 1);
    Shift(st.anchor, index, 1);
    if ((style & LBS_OWNERDRAWVARIABLE))
        st.items.At(index).height = MeasureItem(st, index, st.items.At(index).data);
    AfterCountChange(st, index);
    return index;
}

LRESULT DeleteItem(ListBoxState& st, int index) {
    if (!st.items.Valid(index)) return LB_ERR;
    SendDeleteItem(st, index);
    if (!st.items.Valid(index)) return LB_ERR;  // the owner changed the list meanwhile
    st.items.Erase(index);
    auto fix = [&](int& i) {
        if (i == index) i = -1;
        else if (i > index) --i;
    };
    fix(st.current);
    fix(st.anchor);
    if (st.caret > index || st.caret >= st.items.Count()) --st.caret;
    if (st.top > 0 && st.top >= st.items.Count()) st.top = std::max(0, st.items.Count() - 1);
    AfterCountChange(st, index);
    SetTop(st, st.top);
    return st.items.Count();
}

void ResetContent(ListBoxState& st) {
    // The owner hears of each item leaving, first to last.
    while (st.items.Count() > 0) {
        SendDeleteItem(st, 0);
        st.items.Erase(0);
    }
    st.current = st.caret = st.anchor = -1;
    st.top = 0;
    st.horizontalPos = 0;
    if (!st.noRedraw) InvalidateRect(st.hwnd, nullptr, TRUE);
    UpdateScrollBars(st);
}

LRESULT CopyText(const ListBoxState& st, int index, char* out) {
    if (!st.items.Valid(index)) return LB_ERR;
    if (!HasStrings(StyleOf(st.hwnd))) {
        const ULONG_PTR data = st.items.At(index).data;
        if (out) std::memcpy(out, &data, sizeof(data));
        return sizeof(data);
    }
    const std::string& text = st.items.At(index).text;
    if (out) std::memcpy(out, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

int FindItem(const ListBoxState& st, int start, LPARAM lParam, bool exact) {
    if (HasStrings(StyleOf(st.hwnd)))
        return st.items.Find(lParam ? reinterpret_cast<const char*>(lParam) : "", start, exact);
    return st.items.FindData(static_cast<ULONG_PTR>(lParam), start);
}

void Scroll(ListBoxState& st, bool vertical, WPARAM wParam) {
    const DWORD style = StyleOf(st.hwnd);
    const bool columns = (style & LBS_MULTICOLUMN) != 0;
    if (!vertical && !columns) {
        RECT client{};
        GetClientRect(st.hwnd, &client);
        const int page = std::max<int>(1, client.right);
        const int max = std::max(0, st.horizontalExtent - page);
        int pos = st.horizontalPos;
        switch (LOWORD(wParam)) {
        case SB_LINELEFT: pos -= 8; break;
        case SB_LINERIGHT: pos += 8; break;
        case SB_PAGELEFT: pos -= page; break;
        case SB_PAGERIGHT: pos += page; break;
        case SB_LEFT: pos = 0; break;
        case SB_RIGHT: pos = max; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: pos = HIWORD(wParam); break;
        default: return;
        }
        pos = std::clamp(pos, 0, max);
        if (pos != st.horizontalPos) {
            st.horizontalPos = pos;
            if (!st.noRedraw) InvalidateRect(st.hwnd, nullptr, TRUE);
        }
        UpdateScrollBars(st);
        return;
    }
    if (vertical == columns) return;  // a multi-column list scrolls sideways only
    const int step = columns ? RowsPerPage(st) : 1;
    const int page = columns ? std::max(step, ItemsPerPage(st) - step) : RowsPerPage(st);
    int top = st.top;
    switch (LOWORD(wParam)) {
    case SB_LINEUP: top -= step; break;
    case SB_LINEDOWN: top += step; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = st.items.Count(); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: top = HIWORD(wParam) * step; break;
    default: return;
    }
    SetTop(st, top);
}

LRESULT ListMessage(ListBoxState& st, UINT msg, WPARAM wParam, LPARAM lParam) {
    const DWORD style = StyleOf(st.hwnd);
    const bool multi = IsMultiSel(style);
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    switch (msg) {
    case LB_ADDSTRING: return AddItem(st, -1, lParam, true);
    case LB_INSERTSTRING: return AddItem(st, index, lParam, false);
    case LB_DELETESTRING: return DeleteItem(st, index);
    case LB_RESETCONTENT: ResetContent(st); return LB_OKAY;
    case LB_GETCOUNT: return st.items.Count();
    case LB_GETTEXT: return CopyText(st, index, reinterpret_cast<char*>(lParam));
    case LB_GETTEXTLEN:
        if (!st.items.Valid(index)) return LB_ERR;
        return HasStrings(style) ? static_cast<LRESULT>(st.items.At(index).text.size()) : sizeof(ULONG_PTR);
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
        const int found = FindItem(st, index, lParam, msg == LB_FINDSTRINGEXACT);
        return found < 0 ? LB_ERR : found;
    }
    case LB_SELECTSTRING: {
        if (multi) return LB_ERR;  // documented for single-selection lists only
        const int found = FindItem(st, index, lParam, false);
        if (found < 0) return LB_ERR;
        SetCurrent(st, found);
        SetCaret(st, found);
        EnsureVisible(st, found);
        return found;
    }
    case LB_SETCURSEL:
        if (multi) return LB_ERR;
        SetCurrent(st, index);
        if (st.current >= 0) {
            SetCaret(st, st.current);
            EnsureVisible(st, st.current);
        }
        // -1 clears the selection and still answers LB_ERR, as documented.
        return st.current >= 0 ? st.current : LB_ERR;
    case LB_GETCURSEL:
        if (multi) return std::max(st.caret, 0);
        return st.current >= 0 ? st.current : LB_ERR;
    case LB_SETSEL: {
        if (!multi) return LB_ERR;
        const int which = static_cast<int>(lParam);
        if (which == -1) {
            SetRange(st, 0, st.items.Count() - 1, wParam != 0);
            return LB_OKAY;
        }
        if (!st.items.Valid(which)) return LB_ERR;
        SetItemSelected(st, which, wParam != 0);
        return LB_OKAY;
    }
    case LB_GETSEL:
        if (!st.items.Valid(index)) return LB_ERR;
        return IsSelected(st, index) ? 1 : 0;
    case LB_GETSELCOUNT: return multi ? st.items.SelectedCount() : LB_ERR;
    case LB_GETSELITEMS: {
        if (!multi) return LB_ERR;
        auto* out = reinterpret_cast<INT*>(lParam);
        const std::vector<int> selected = st.items.Selected();
        const int n = std::min(static_cast<int>(selected.size()), std::max(index, 0));
        if (!out && n > 0) return LB_ERR;
        for (int i = 0; i < n; ++i) out[i] = selected[static_cast<size_t>(i)];
        return n;
    }
    case LB_SELITEMRANGE:
        if (!multi) return LB_ERR;
        SetRange(st, LOWORD(lParam), HIWORD(lParam), wParam != 0);
        return LB_OKAY;
    case LB_SELITEMRANGEEX: {
        if (!multi) return LB_ERR;
        const int first = index, last = static_cast<int>(lParam);
        // A range given last-first is taken away rather than added.
        if (first <= last) SetRange(st, first, last, true);
        else SetRange(st, last, first, false);
        return LB_OKAY;
    }
    case LB_SETANCHORINDEX:
        if (!st.items.Valid(index)) return LB_ERR;
        st.anchor = index;
        return LB_OKAY;
    case LB_GETANCHORINDEX: return st.anchor >= 0 ? st.anchor : 0;
    case LB_SETCARETINDEX:
        if (!st.items.Valid(index)) return LB_ERR;
        SetCaret(st, index);
        EnsureVisible(st, index);
        return LB_OKAY;
    case LB_GETCARETINDEX:
        if (!multi && st.current >= 0) return st.current;
        return st.caret >= 0 ? st.caret : 0;
    case LB_SETTOPINDEX:
        if (!st.items.Valid(index) && !(index == 0 && st.items.Count() == 0)) return LB_ERR;
        SetTop(st, index);
        return LB_OKAY;
    case LB_GETTOPINDEX: return st.top;
    case LB_SETITEMDATA:
        if (!st.items.Valid(index)) return LB_ERR;
        st.items.At(index).data = static_cast<ULONG_PTR>(lParam);
        return LB_OKAY;
    case LB_GETITEMDATA:
        if (!st.items.Valid(index)) return LB_ERR;
        return static_cast<LRESULT>(st.items.At(index).data);
    case LB_SETITEMHEIGHT: {
        const int height = LOWORD(lParam);
        if (height <= 0 || height > 255) return LB_ERR;
        if ((style & LBS_OWNERDRAWVARIABLE) && !(style & LBS_MULTICOLUMN)) {
            if (!st.items.Valid(index)) return LB_ERR;
            st.items.At(index).height = height;
        } else {
            st.itemHeight = height;
            ApplyIntegralHeight(st);
        }
        if (!st.noRedraw) InvalidateRect(st.hwnd, nullptr, TRUE);
        UpdateScrollBars(st);
        return LB_OKAY;
    }
    case LB_GETITEMHEIGHT:
        if ((style & LBS_OWNERDRAWVARIABLE) && !(style & LBS_MULTICOLUMN)) {
            if (!st.items.Valid(index)) return st.items.Count() == 0 ? st.itemHeight : LB_ERR;
            return st.items.At(index).height;
        }
        return st.itemHeight;
    case LB_GETITEMRECT: {
        auto* out = reinterpret_cast<RECT*>(lParam);
        RECT rc{};
        if (!out || !ItemRect(st, index, rc)) return LB_ERR;
        *out = rc;
        return 1;
    }
    case LB_ITEMFROMPOINT: {
        bool outside = false;
        const POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
        const int found = ItemFromPoint(st, pt, outside);
        return MAKELONG(found, outside ? 1 : 0);
    }
    case LB_SETTABSTOPS: {
        if (!(style & LBS_USETABSTOPS)) {
            SetLastError(ERROR_LB_WITHOUT_TABSTOPS);
            return FALSE;
        }
        const auto* stops = reinterpret_cast<const INT*>(lParam);
        if (index < 0 || (index > 0 && !stops)) return FALSE;
        st.tabStops.assign(stops, stops + index);
        if (!st.noRedraw) InvalidateRect(st.hwnd, nullptr, TRUE);
        return TRUE;
    }
    case LB_SETCOLUMNWIDTH:
        st.columnWidth = std::max(0, index);
        if (!st.noRedraw) InvalidateRect(st.hwnd, nullptr, TRUE);
        UpdateScrollBars(st);
        return LB_OKAY;
    case LB_SETHORIZONTALEXTENT:
        st.horizontalExtent = std::max(0, index);
        st.horizontalPos = 0;
        if (!st.noRedraw) InvalidateRect(st.hwnd, nullptr, TRUE);
        UpdateScrollBars(st);
        return 0;
    case LB_GETHORIZONTALEXTENT: return st.horizontalExtent;
    case LB_DIR: return AddDirectory(st.hwnd, static_cast<UINT>(wParam), reinterpret_cast<const char*>(lParam));
    case LB_INITSTORAGE:
        try {
            st.items.Reserve(static_cast<size_t>(st.items.Count()) + static_cast<size_t>(wParam));
        } catch (const std::bad_alloc&) {
            return LB_ERRSPACE;
        } catch (const std::length_error&) {
            return LB_ERRSPACE;
        }
        return st.items.Count() + static_cast<int>(wParam);
    case LB_SETLOCALE: {
        const LCID previous = st.locale;
        st.locale = static_cast<LCID>(wParam);
        return static_cast<LRESULT>(previous);
    }
    case LB_GETLOCALE: return static_cast<LRESULT>(st.locale);
    case LB_SETCOUNT: return LB_ERR;  // only LBS_NODATA lists have a count without items
    default: return LB_ERR;
    }
}

LRESULT Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool comboList) {
    if (msg == WM_NCCREATE) {
        delete StateOf(hwnd);
        auto* st = new ListBoxState;
        st->hwnd = hwnd;
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (cs) st->scrollBars = static_cast<DWORD>(cs->style) & (WS_HSCROLL | WS_VSCROLL);
        if (comboList && cs) {
            st->combo = reinterpret_cast<HWND>(cs->lpCreateParams);
            st->dropDown = st->combo && cs->hwndParent != st->combo;  // the desktop's child
        }
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(st));
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    ListBoxState* state = StateOf(hwnd);
    if (!state) return DefWindowProcA(hwnd, msg, wParam, lParam);
    ListBoxState& st = *state;
    if (msg >= LB_ADDSTRING && msg <= LB_ITEMFROMPOINT) return ListMessage(st, msg, wParam, lParam);
    if (st.dropDown) {
        // A press on the drop-down list leaves the activation where it is.
        if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
        if (ComboListMouse(st, msg, wParam, lParam)) return 0;
    }
    LRESULT result = 0;
    if (HandleInput(st, msg, wParam, lParam, result)) return result;

    switch (msg) {
    case WM_CREATE: {
        const DWORD style = StyleOf(hwnd);
        st.noRedraw = (style & LBS_NOREDRAW) != 0;
        st.itemHeight = FontItemHeight(hwnd, nullptr);
        // A fixed owner-drawn list asks its owner once for the item height.
        if (style & LBS_OWNERDRAWFIXED) st.itemHeight = MeasureItem(st, 0, 0);
        ApplyIntegralHeight(st);
        UpdateScrollBars(st);
        return 0;
    }
    case WM_DESTROY:
        ResetContent(st);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_NCDESTROY:
        SetWindowLongPtrA(hwnd, 0, 0);
        delete state;
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_SETFONT: {
        st.font = reinterpret_cast<HFONT>(wParam);
        if (!IsOwnerDraw(StyleOf(hwnd))) st.itemHeight = FontItemHeight(hwnd, st.font);
        ApplyIntegralHeight(st);
        UpdateScrollBars(st);
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case WM_GETFONT: return reinterpret_cast<LRESULT>(st.font);
    case WM_SIZE:
        ApplyIntegralHeight(st);
        SetTop(st, st.top);
        return 0;
    case WM_ERASEBKGND: return 1;  // painting fills the background
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc) Paint(st, dc, &ps.rcPaint);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(st, reinterpret_cast<HDC>(wParam), nullptr);
        return 0;
    case WM_SETREDRAW:
        st.noRedraw = wParam == 0;
        if (!st.noRedraw) {
            UpdateScrollBars(st);
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_VSCROLL: Scroll(st, true, wParam); return 0;
    case WM_HSCROLL: Scroll(st, false, wParam); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return Dispatch(hwnd, msg, wParam, lParam, false);
}
LRESULT CALLBACK ComboLBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return Dispatch(hwnd, msg, wParam, lParam, true);
}

const ATOM registered = RegisterControlClass("ListBox", ListBoxProc, CS_DBLCLKS);
// The list of a combo box keeps the drop-down's shadow-less classic look and
// saves what it covers.
const ATOM registeredComboList = RegisterControlClass("ComboLBox", ComboLBoxProc, CS_DBLCLKS | CS_SAVEBITS);

}  // namespace
}  // namespace platform::user::listbox
