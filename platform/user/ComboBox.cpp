// The "ComboBox" window class: its children (an "Edit" with id 1001 for the
// simple and drop-down styles, the "ComboLBox" list with id 1000: a child
// under the edit for CBS_SIMPLE, a hidden child of the desktop otherwise), the CB_
// messages (most of them handed to the list as their LB_ counterparts),
// focus, the keyboard, and GetComboBoxInfo.
#include "ComboBoxState.h"

#include <platform/user/WindowObject.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace platform::user::combo {

ComboState* StateOf(HWND hwnd) { return reinterpret_cast<ComboState*>(GetWindowLongPtrA(hwnd, 0)); }
DWORD ComboStyle(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
DWORD ComboKind(HWND hwnd) {
    const DWORD kind = ComboStyle(hwnd) & 0x3;
    return kind == 0 ? CBS_SIMPLE : kind;
}

void Notify(const ComboState& st, int code) {
    if (HWND parent = GetParent(st.hwnd))
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(st.hwnd), code), reinterpret_cast<LPARAM>(st.hwnd));
}

int FieldPartHeight(const ComboState& st) { return st.fieldHeight + 6; }

RECT ButtonRect(const ComboState& st) {
    RECT client{};
    GetClientRect(st.hwnd, &client);
    if (ComboKind(st.hwnd) == CBS_SIMPLE) return RECT{client.right, 2, client.right, 2};
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    return RECT{std::max<LONG>(2, client.right - 2 - width), 2, std::max<LONG>(2, client.right - 2),
                FieldPartHeight(st) - 2};
}

RECT FieldRect(const ComboState& st) {
    RECT client{};
    GetClientRect(st.hwnd, &client);
    const RECT button = ButtonRect(st);
    const LONG right = ComboKind(st.hwnd) == CBS_SIMPLE ? client.right - 2 : button.left;
    return RECT{2, 2, std::max<LONG>(2, right), FieldPartHeight(st) - 2};
}

namespace {

bool HasStrings(DWORD style) {
    return !(style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (style & CBS_HASSTRINGS);
}

std::string ItemText(const ComboState& st, int index) {
    if (!HasStrings(ComboStyle(st.hwnd))) return {};
    const LRESULT length = SendMessageA(st.list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(st.list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

int CurrentSel(const ComboState& st) {
    return st.list ? static_cast<int>(SendMessageA(st.list, LB_GETCURSEL, 0, 0)) : -1;
}

int TextHeight(HWND hwnd, HFONT font) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return std::max<int>(1, tm.tmHeight);
}

// Puts the children where the combo's size says.
void Layout(ComboState& st) {
    RECT client{};
    GetClientRect(st.hwnd, &client);
    const RECT field = FieldRect(st);
    if (st.edit)
        SetWindowPos(st.edit, nullptr, field.left + 1, field.top + 1, std::max<LONG>(0, field.right - field.left - 2),
                     std::max<LONG>(0, field.bottom - field.top - 2), SWP_NOZORDER | SWP_NOACTIVATE);
    if (st.list && ComboKind(st.hwnd) == CBS_SIMPLE)
        SetWindowPos(st.list, nullptr, 0, FieldPartHeight(st), client.right,
                     std::max<LONG>(0, client.bottom - FieldPartHeight(st)), SWP_NOZORDER | SWP_NOACTIVATE);
}

// A drop-down combo box is as tall as its field; the height it is given
// beyond that is the height of its list.
void FitHeight(ComboState& st) {
    if (ComboKind(st.hwnd) == CBS_SIMPLE || st.resizing) return;
    RECT window{};
    GetWindowRect(st.hwnd, &window);
    st.resizing = true;
    SetWindowPos(st.hwnd, nullptr, 0, 0, window.right - window.left, FieldPartHeight(st),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    st.resizing = false;
    Layout(st);
}

int MeasureField(ComboState& st) {
    const DWORD style = ComboStyle(st.hwnd);
    int height = TextHeight(st.hwnd, st.font) + 2;
    if (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
        // The owner is asked for the height of the selection field as item -1.
        MEASUREITEMSTRUCT m{};
        m.CtlType = ODT_COMBOBOX;
        m.CtlID = static_cast<UINT>(GetDlgCtrlID(st.hwnd));
        m.itemID = static_cast<UINT>(-1);
        m.itemHeight = static_cast<UINT>(height);
        RECT client{};
        GetClientRect(st.hwnd, &client);
        m.itemWidth = static_cast<UINT>(std::max<LONG>(0, client.right));
        if (HWND parent = GetParent(st.hwnd))
            SendMessageA(parent, WM_MEASUREITEM, static_cast<WPARAM>(m.CtlID), reinterpret_cast<LPARAM>(&m));
        height = std::clamp(static_cast<int>(m.itemHeight), 1, 255);
    }
    return height;
}

LRESULT CALLBACK EditSubclassProc(HWND, UINT, WPARAM, LPARAM);

bool CreateChildren(ComboState& st, const CREATESTRUCTA& cs) {
    const DWORD style = cs.style;
    const DWORD kind = ComboKind(st.hwnd);
    DWORD listStyle = LBS_NOTIFY | LBS_COMBOBOX | WS_VSCROLL | WS_BORDER;
    if (style & CBS_OWNERDRAWFIXED) listStyle |= LBS_OWNERDRAWFIXED;
    if (style & CBS_OWNERDRAWVARIABLE) listStyle |= LBS_OWNERDRAWVARIABLE;
    if (style & CBS_HASSTRINGS) listStyle |= LBS_HASSTRINGS;
    if (style & CBS_SORT) listStyle |= LBS_SORT;
    if (style & CBS_NOINTEGRALHEIGHT) listStyle |= LBS_NOINTEGRALHEIGHT;
    if (style & CBS_DISABLENOSCROLL) listStyle |= LBS_DISABLENOSCROLL;
    if (kind == CBS_SIMPLE) {
        listStyle |= WS_CHILD | WS_VISIBLE;
        st.list = CreateWindowExA(0, "ComboLBox", "", listStyle, 0, FieldPartHeight(st), cs.cx,
                                  std::max(0, cs.cy - FieldPartHeight(st)), st.hwnd,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), cs.hInstance, st.hwnd);
    } else {
        // The drop-down list is a hidden child of the desktop: above every
        // other window while it is shown, placed in screen coordinates.
        listStyle |= WS_CHILD;
        st.list = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "ComboLBox", "", listStyle, 0, 0, cs.cx,
                                  std::max(st.listHeight, st.fieldHeight + 2), GetDesktopWindow(),
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), cs.hInstance, st.hwnd);
    }
    if (!st.list) return false;
    if (kind != CBS_DROPDOWNLIST) {
        DWORD editStyle = WS_CHILD | WS_VISIBLE | ES_LEFT;
        if (style & CBS_AUTOHSCROLL) editStyle |= ES_AUTOHSCROLL;
        if (style & CBS_UPPERCASE) editStyle |= ES_UPPERCASE;
        if (style & CBS_LOWERCASE) editStyle |= ES_LOWERCASE;
        const RECT field = FieldRect(st);
        st.edit = CreateWindowExA(0, "Edit", "", editStyle, field.left + 1, field.top + 1,
                                  std::max<LONG>(0, field.right - field.left - 2),
                                  std::max<LONG>(0, field.bottom - field.top - 2), st.hwnd,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), cs.hInstance, nullptr);
        if (!st.edit) return false;
        st.editProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(st.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditSubclassProc)));
    }
    return true;
}

void GotFocus(ComboState& st) {
    if (st.focused) return;
    st.focused = true;
    if (st.edit) SendMessageA(st.edit, EM_SETSEL, 0, -1);
    InvalidateRect(st.hwnd, nullptr, FALSE);
    Notify(st, CBN_SETFOCUS);
}

void LostFocus(ComboState& st) {
    if (!st.focused) return;
    if (st.dropped) CloseList(st, false);
    st.focused = false;
    if (st.edit) SendMessageA(st.edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    InvalidateRect(st.hwnd, nullptr, FALSE);
    Notify(st, CBN_KILLFOCUS);
}

bool BelongsToCombo(const ComboState& st, HWND other) {
    return other && (other == st.hwnd || other == st.edit || other == st.list);
}

// A key for the combo, from itself or its edit; true when taken.
bool Key(ComboState& st, UINT msg, UINT vk) {
    const DWORD kind = ComboKind(st.hwnd);
    const bool alt = msg == WM_SYSKEYDOWN;
    if (alt) {
        if ((vk == VK_DOWN || vk == VK_UP) && kind != CBS_SIMPLE) {
            if (st.dropped) CloseList(st, true);
            else OpenList(st);
            return true;
        }
        return false;
    }
    switch (vk) {
    case VK_F4:
        if (kind == CBS_SIMPLE) return true;
        if (st.dropped) CloseList(st, true);
        else OpenList(st);
        return true;
    case VK_RETURN:
        if (!st.dropped) return false;
        CloseList(st, true);
        return true;
    case VK_ESCAPE:
        if (!st.dropped) return false;
        CloseList(st, false);
        return true;
    case VK_HOME:
    case VK_END:
        if (st.edit) return false;  // the edit moves its caret
        [[fallthrough]];
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
        if (vk == VK_DOWN && st.extendedUI && !st.dropped && kind != CBS_SIMPLE) {
            OpenList(st);
            return true;
        }
        if (SendMessageA(st.list, LB_GETCOUNT, 0, 0) <= 0) return true;
        if (CurrentSel(st) < 0) {
            // Nothing selected yet: the first key selects the first item
            // (or, with text in the edit, the item it begins).
            int first = 0;
            if (st.edit && vk != VK_END) {
                const int length = GetWindowTextLengthA(st.edit);
                std::string text(static_cast<size_t>(length) + 1, '\0');
                GetWindowTextA(st.edit, text.data(), length + 1);
                text.resize(static_cast<size_t>(length));
                if (!text.empty()) {
                    const LRESULT found = SendMessageA(st.list, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                                       reinterpret_cast<LPARAM>(text.c_str()));
                    if (found >= 0) first = static_cast<int>(found);
                }
            }
            if (vk == VK_END) first = static_cast<int>(SendMessageA(st.list, LB_GETCOUNT, 0, 0)) - 1;
            SendMessageA(st.list, LB_SETCURSEL, static_cast<WPARAM>(first), 0);
            SelectionChangedByUser(st);
            return true;
        }
        // The list moves its selection by its own keys and tells the combo.
        SendMessageA(st.list, WM_KEYDOWN, vk, 0);
        return true;
    default: return false;
    }
}

LRESULT CALLBACK EditSubclassProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND combo = GetParent(edit);
    ComboState* st = combo ? StateOf(combo) : nullptr;
    if (!st || st->edit != edit || !st->editProc) return DefWindowProcA(edit, msg, wParam, lParam);
    const WNDPROC original = st->editProc;
    switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (Key(*st, msg, static_cast<UINT>(wParam))) return 0;
        break;
    case WM_CHAR:
        // Enter and Escape closed the list already.
        if ((wParam == VK_RETURN || wParam == VK_ESCAPE) && (st->dropped || ComboKind(combo) != CBS_SIMPLE)) {
            if (st->dropped) return 0;
        }
        break;
    case WM_GETDLGCODE: {
        LRESULT code = CallWindowProcA(original, edit, msg, wParam, lParam);
        const auto* m = reinterpret_cast<const MSG*>(lParam);
        // While the list is open, Enter and Escape close it rather than
        // reaching the dialog.
        if (st->dropped && m && (m->message == WM_KEYDOWN || m->message == WM_CHAR) &&
            (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_KILLFOCUS: {
        const LRESULT r = CallWindowProcA(original, edit, msg, wParam, lParam);
        if (ComboState* again = StateOf(combo); again && !BelongsToCombo(*again, reinterpret_cast<HWND>(wParam)))
            LostFocus(*again);
        return r;
    }
    case WM_NCDESTROY: {
        SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        st->edit = nullptr;
        return CallWindowProcA(original, edit, msg, wParam, lParam);
    }
    default: break;
    }
    return CallWindowProcA(original, edit, msg, wParam, lParam);
}

void EditTextChanged(ComboState& st) {
    // Typing selects the first item the text begins (none when none does).
    const int length = GetWindowTextLengthA(st.edit);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowTextA(st.edit, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    int found = -1;
    if (!text.empty() && HasStrings(ComboStyle(st.hwnd)))
        found = static_cast<int>(
            SendMessageA(st.list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())));
    SendMessageA(st.list, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
    if (found >= 0) SendMessageA(st.list, LB_SETTOPINDEX, static_cast<WPARAM>(found), 0);
    st.notifiedSel = found;
}

LRESULT SetCurSel(ComboState& st, WPARAM index) {
    const LRESULT r = SendMessageA(st.list, LB_SETCURSEL, index, 0);
    st.notifiedSel = CurrentSel(st);
    ShowSelection(st);
    return r;
}

LRESULT ComboMessage(ComboState& st, UINT msg, WPARAM wParam, LPARAM lParam) {
    const DWORD style = ComboStyle(st.hwnd);
    switch (msg) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        std::string converted;
        if (HasStrings(style) && (style & (CBS_UPPERCASE | CBS_LOWERCASE)) && lParam) {
            converted = reinterpret_cast<const char*>(lParam);
            if (style & CBS_UPPERCASE) CharUpperBuffA(converted.data(), static_cast<DWORD>(converted.size()));
            else CharLowerBuffA(converted.data(), static_cast<DWORD>(converted.size()));
            lParam = reinterpret_cast<LPARAM>(converted.c_str());
        }
        const LRESULT r =
            SendMessageA(st.list, msg == CB_ADDSTRING ? LB_ADDSTRING : LB_INSERTSTRING, wParam, lParam);
        st.notifiedSel = CurrentSel(st);
        return r;
    }
    case CB_DELETESTRING: {
        const int before = CurrentSel(st);
        const LRESULT r = SendMessageA(st.list, LB_DELETESTRING, wParam, lParam);
        st.notifiedSel = CurrentSel(st);
        if (r != LB_ERR && before == static_cast<int>(wParam)) ShowSelection(st);
        else if (ComboKind(st.hwnd) == CBS_DROPDOWNLIST) InvalidateRect(st.hwnd, nullptr, FALSE);
        return r;
    }
    case CB_RESETCONTENT:
        SendMessageA(st.list, LB_RESETCONTENT, 0, 0);
        st.notifiedSel = -1;
        ShowSelection(st);
        return CB_OKAY;
    case CB_GETCOUNT: return SendMessageA(st.list, LB_GETCOUNT, 0, 0);
    case CB_GETLBTEXT: return SendMessageA(st.list, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return SendMessageA(st.list, LB_GETTEXTLEN, wParam, lParam);
    case CB_FINDSTRING: return SendMessageA(st.list, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return SendMessageA(st.list, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
        const LRESULT r = SendMessageA(st.list, LB_SELECTSTRING, wParam, lParam);
        if (r != LB_ERR) {
            st.notifiedSel = CurrentSel(st);
            ShowSelection(st);
        }
        return r;
    }
    case CB_SETCURSEL: return SetCurSel(st, wParam);
    case CB_GETCURSEL: return CurrentSel(st) >= 0 ? CurrentSel(st) : CB_ERR;
    case CB_SETITEMDATA: return SendMessageA(st.list, LB_SETITEMDATA, wParam, lParam);
    case CB_GETITEMDATA: return SendMessageA(st.list, LB_GETITEMDATA, wParam, lParam);
    case CB_SETITEMHEIGHT:
        if (static_cast<int>(static_cast<INT_PTR>(wParam)) == -1) {
            const int height = LOWORD(lParam);
            if (height <= 0 || height > 255) return CB_ERR;
            st.fieldHeight = height;
            if (ComboKind(st.hwnd) == CBS_SIMPLE) Layout(st);
            else FitHeight(st);
            InvalidateRect(st.hwnd, nullptr, TRUE);
            return CB_OKAY;
        }
        return SendMessageA(st.list, LB_SETITEMHEIGHT, wParam, lParam);
    case CB_GETITEMHEIGHT:
        if (static_cast<int>(static_cast<INT_PTR>(wParam)) == -1) return st.fieldHeight;
        return SendMessageA(st.list, LB_GETITEMHEIGHT, wParam, lParam);
    case CB_SHOWDROPDOWN:
        if (ComboKind(st.hwnd) == CBS_SIMPLE) return TRUE;
        if (wParam) OpenList(st);
        else CloseList(st, false);
        return TRUE;
    case CB_GETDROPPEDSTATE: return st.dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
        auto* out = reinterpret_cast<RECT*>(lParam);
        if (!out) return CB_ERR;
        RECT window{};
        GetWindowRect(st.hwnd, &window);
        const int width = std::max<int>(window.right - window.left, st.droppedWidth);
        if (ComboKind(st.hwnd) == CBS_SIMPLE) {
            *out = window;
        } else {
            *out = RECT{window.left, window.top, window.left + width,
                        window.top + FieldPartHeight(st) + std::max(st.listHeight, st.fieldHeight + 2)};
        }
        return TRUE;
    }
    case CB_SETDROPPEDWIDTH: {
        const int width = static_cast<int>(static_cast<INT_PTR>(wParam));
        if (width < 0) return CB_ERR;
        st.droppedWidth = width;
        RECT window{};
        GetWindowRect(st.hwnd, &window);
        return std::max<int>(width, window.right - window.left);
    }
    case CB_GETDROPPEDWIDTH: {
        RECT window{};
        GetWindowRect(st.hwnd, &window);
        return std::max<int>(st.droppedWidth, window.right - window.left);
    }
    case CB_LIMITTEXT:
        if (!st.edit) return CB_ERR;
        SendMessageA(st.edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_SETEDITSEL:
        if (!st.edit) return CB_ERR;
        SendMessageA(st.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lParam))),
                     static_cast<LPARAM>(static_cast<SHORT>(HIWORD(lParam))));
        return TRUE;
    case CB_GETEDITSEL:
        if (!st.edit) return CB_ERR;
        return SendMessageA(st.edit, EM_GETSEL, wParam, lParam);
    case CB_SETEXTENDEDUI: st.extendedUI = wParam != 0; return CB_OKAY;
    case CB_GETEXTENDEDUI: return st.extendedUI ? TRUE : FALSE;
    case CB_GETCOMBOBOXINFO: {
        auto* info = reinterpret_cast<COMBOBOXINFO*>(lParam);
        if (!info || info->cbSize != sizeof(COMBOBOXINFO)) return FALSE;
        info->rcItem = FieldRect(st);
        info->rcButton = ButtonRect(st);
        info->stateButton = ComboKind(st.hwnd) == CBS_SIMPLE ? STATE_SYSTEM_INVISIBLE
                            : st.buttonPressed                 ? STATE_SYSTEM_PRESSED
                                                               : 0;
        info->hwndCombo = st.hwnd;
        info->hwndItem = st.edit ? st.edit : st.hwnd;
        info->hwndList = st.list;
        return TRUE;
    }
    case CB_DIR: {
        const LRESULT r = SendMessageA(st.list, LB_DIR, wParam, lParam);
        st.notifiedSel = CurrentSel(st);
        return r;
    }
    case CB_SETTOPINDEX: return SendMessageA(st.list, LB_SETTOPINDEX, wParam, 0);
    case CB_GETTOPINDEX: return SendMessageA(st.list, LB_GETTOPINDEX, 0, 0);
    case CB_INITSTORAGE: return SendMessageA(st.list, LB_INITSTORAGE, wParam, lParam);
    case CB_SETLOCALE: return SendMessageA(st.list, LB_SETLOCALE, wParam, 0);
    case CB_GETLOCALE: return SendMessageA(st.list, LB_GETLOCALE, 0, 0);
    case CB_SETHORIZONTALEXTENT: return SendMessageA(st.list, LB_SETHORIZONTALEXTENT, wParam, 0);
    case CB_GETHORIZONTALEXTENT: return SendMessageA(st.list, LB_GETHORIZONTALEXTENT, 0, 0);
    default: return CB_ERR;
    }
}

void ChildCommand(ComboState& st, WPARAM wParam, LPARAM lParam) {
    HWND from = reinterpret_cast<HWND>(lParam);
    const int code = static_cast<SHORT>(HIWORD(wParam));
    if (from && from == st.list) {
        switch (code) {
        case LBN_SELCHANGE: SelectionChangedByUser(st); break;
        case LBN_DBLCLK: Notify(st, CBN_DBLCLK); break;
        case LBN_ERRSPACE: Notify(st, CBN_ERRSPACE); break;
        default: break;
        }
        return;
    }
    if (from && from == st.edit) {
        switch (code) {
        case EN_SETFOCUS: GotFocus(st); break;
        case EN_UPDATE:
            if (!st.settingText) Notify(st, CBN_EDITUPDATE);
            break;
        case EN_CHANGE:
            if (st.settingText) break;
            EditTextChanged(st);
            Notify(st, CBN_EDITCHANGE);
            break;
        case EN_ERRSPACE: Notify(st, CBN_ERRSPACE); break;
        default: break;
        }
    }
}

LRESULT CALLBACK ComboProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        delete StateOf(hwnd);
        auto* st = new ComboState;
        st->hwnd = hwnd;
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(st));
        // The scroll bar styles belong to the list, not to the combo box.
        SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(ComboStyle(hwnd) & ~(WS_VSCROLL | WS_HSCROLL)));
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    ComboState* state = StateOf(hwnd);
    if (!state) return DefWindowProcA(hwnd, msg, wParam, lParam);
    ComboState& st = *state;
    if (msg >= CB_GETEDITSEL && msg <= CB_GETCOMBOBOXINFO) return ComboMessage(st, msg, wParam, lParam);

    switch (msg) {
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (!cs) return -1;
        st.fieldHeight = MeasureField(st);
        st.listHeight = std::max(0, cs->cy - FieldPartHeight(st));
        if (!CreateChildren(st, *cs)) return -1;
        FitHeight(st);
        Layout(st);
        return 0;
    }
    case WM_DESTROY:
        if (st.dropped) {
            st.dropped = false;
            if (GetCapture() == st.list) ReleaseCapture();
        }
        if (st.list && ComboKind(hwnd) != CBS_SIMPLE) {
            DestroyWindow(st.list);  // the desktop's child goes with its combo box
            st.list = nullptr;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_NCDESTROY:
        SetWindowLongPtrA(hwnd, 0, 0);
        delete state;
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_WINDOWPOSCHANGING: {
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        // A new height for a drop-down combo box is the height of its list.
        if (wp && !(wp->flags & SWP_NOSIZE) && !st.resizing && ComboKind(hwnd) != CBS_SIMPLE &&
            wp->cy != FieldPartHeight(st)) {
            st.listHeight = std::max(0, wp->cy - FieldPartHeight(st));
            wp->cy = FieldPartHeight(st);
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    case WM_SIZE: Layout(st); InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_SETFONT: {
        st.font = reinterpret_cast<HFONT>(wParam);
        if (st.edit) SendMessageA(st.edit, WM_SETFONT, wParam, lParam);
        if (st.list) SendMessageA(st.list, WM_SETFONT, wParam, lParam);
        if (!(ComboStyle(hwnd) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))) {
            st.fieldHeight = TextHeight(hwnd, st.font) + 2;
            if (ComboKind(hwnd) == CBS_SIMPLE) Layout(st);
            else FitHeight(st);
        }
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case WM_GETFONT: return reinterpret_cast<LRESULT>(st.font);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc) Paint(st, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_PRINTCLIENT: Paint(st, reinterpret_cast<HDC>(wParam)); return 0;
    case WM_ENABLE:
        if (st.edit) EnableWindow(st.edit, wParam != 0);
        if (st.list) EnableWindow(st.list, wParam != 0);
        if (!wParam && st.dropped) CloseList(st, false);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFOCUS:
        if (st.edit) SetFocus(st.edit);
        else GotFocus(st);
        return 0;
    case WM_KILLFOCUS:
        if (!BelongsToCombo(st, reinterpret_cast<HWND>(wParam))) LostFocus(st);
        return 0;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
        const auto* m = reinterpret_cast<const MSG*>(lParam);
        if (st.dropped && m && (m->message == WM_KEYDOWN || m->message == WM_CHAR) &&
            (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (Key(st, msg, static_cast<UINT>(wParam))) return 0;
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_CHAR:
        // The drop-down list types ahead in its list.
        if (!st.edit && static_cast<BYTE>(wParam) >= ' ' && st.list) SendMessageA(st.list, WM_CHAR, wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (GetFocus() != hwnd && !(st.edit && GetFocus() == st.edit)) SetFocus(hwnd);
        const POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
        const RECT button = ButtonRect(st);
        const bool onButton = pt.x >= button.left && pt.x < button.right && pt.y >= button.top && pt.y < button.bottom;
        const DWORD kind = ComboKind(hwnd);
        if (kind != CBS_SIMPLE && (onButton || kind == CBS_DROPDOWNLIST)) {
            if (st.dropped) {
                CloseList(st, false);
            } else {
                OpenList(st);
                st.tracking = st.dropped;
            }
        }
        return 0;
    }
    case WM_MOUSEWHEEL:
        if (!st.dropped && st.list) {
            Key(st, WM_KEYDOWN, static_cast<SHORT>(HIWORD(wParam)) > 0 ? VK_UP : VK_DOWN);
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_COMMAND: ChildCommand(st, wParam, lParam); return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
        // The children's colours are the parent's to choose.
        if (HWND parent = GetParent(hwnd)) return SendMessageA(parent, msg, wParam, lParam);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_SETTEXT: {
        if (st.edit) {
            st.settingText = true;
            const LRESULT r = SendMessageA(st.edit, WM_SETTEXT, wParam, lParam);
            st.settingText = false;
            DefWindowProcA(hwnd, msg, wParam, lParam);
            return r;
        }
        // A drop-down list shows only its items: the text selects the item
        // it names.
        const LRESULT found = SendMessageA(st.list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam);
        if (found < 0) return CB_ERR;
        SetCurSel(st, static_cast<WPARAM>(found));
        DefWindowProcA(hwnd, msg, wParam, lParam);
        return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        if (st.edit) return SendMessageA(st.edit, msg, wParam, lParam);
        const int sel = CurrentSel(st);
        const std::string text = sel >= 0 ? ItemText(st, sel) : std::string();
        if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
        auto* out = reinterpret_cast<char*>(lParam);
        if (!out || wParam == 0) return 0;
        const size_t n = std::min(text.size(), static_cast<size_t>(wParam) - 1);
        std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), out);
        out[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

const ATOM registered = RegisterControlClass("ComboBox", ComboProc, CS_DBLCLKS | CS_PARENTDC);

}  // namespace

void ShowSelection(ComboState& st) {
    const int sel = CurrentSel(st);
    if (st.edit) {
        const std::string text = sel >= 0 ? ItemText(st, sel) : std::string();
        st.settingText = true;
        SendMessageA(st.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        st.settingText = false;
        if (st.focused) SendMessageA(st.edit, EM_SETSEL, 0, -1);
    }
    InvalidateRect(st.hwnd, nullptr, FALSE);
}

void SelectionChangedByUser(ComboState& st) {
    const int sel = CurrentSel(st);
    if (sel == st.notifiedSel) return;
    st.notifiedSel = sel;
    ShowSelection(st);
    Notify(st, CBN_SELCHANGE);
}

}  // namespace platform::user::combo

extern "C" BOOL WINAPI GetComboBoxInfo(HWND hwndCombo, PCOMBOBOXINFO pcbi) {
    if (!platform::user::GetWindowObject(hwndCombo)) return FALSE;  // ERROR_INVALID_WINDOW_HANDLE is set
    char name[32] = {};
    GetClassNameA(hwndCombo, name, sizeof(name));
    if (!pcbi || pcbi->cbSize != sizeof(COMBOBOXINFO) || lstrcmpiA(name, "ComboBox") != 0 ||
        !platform::user::combo::StateOf(hwndCombo)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return static_cast<BOOL>(SendMessageA(hwndCombo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(pcbi)));
}
