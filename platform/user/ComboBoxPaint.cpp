// Painting of the combo box in the classic look: the sunken edge round the
// field, the drop arrow button (DrawFrameControl DFCS_SCROLLCOMBOBOX), and
// for a drop-down list the selection field: the selected item's text in
// the highlight colours while the combo box has the focus, or WM_DRAWITEM
// with ODS_COMBOBOXEDIT for an owner-drawn one (item -1 when empty).
#include "ComboBoxState.h"

#include <algorithm>
#include <string>

namespace platform::user::combo {
namespace {

void Shrink(RECT& r, int by) {
    r.left += by;
    r.top += by;
    r.right -= by;
    r.bottom -= by;
}

HBRUSH FieldBrush(const ComboState& st, HDC dc, bool disabled) {
    HWND parent = GetParent(st.hwnd);
    const UINT message = disabled ? WM_CTLCOLORSTATIC : WM_CTLCOLORLISTBOX;
    HBRUSH brush = parent ? reinterpret_cast<HBRUSH>(SendMessageA(parent, message, reinterpret_cast<WPARAM>(dc),
                                                                  reinterpret_cast<LPARAM>(st.hwnd)))
                          : nullptr;
    if (!brush) {
        const int back = disabled ? COLOR_3DFACE : COLOR_WINDOW;
        SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(back));
        brush = GetSysColorBrush(back);
    }
    return brush;
}

void PaintField(ComboState& st, HDC dc, const RECT& field, bool disabled) {
    const DWORD style = ComboStyle(st.hwnd);
    HBRUSH brush = FieldBrush(st, dc, disabled);
    FillRect(dc, &field, brush);
    const int sel = st.list ? static_cast<int>(SendMessageA(st.list, LB_GETCURSEL, 0, 0)) : -1;
    RECT item = field;
    Shrink(item, 1);
    const bool highlighted = st.focused && !st.dropped;
    if (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
        DRAWITEMSTRUCT d{};
        d.CtlType = ODT_COMBOBOX;
        d.CtlID = static_cast<UINT>(GetDlgCtrlID(st.hwnd));
        d.itemID = static_cast<UINT>(sel);
        d.itemAction = ODA_DRAWENTIRE;
        d.itemState = ODS_COMBOBOXEDIT | (highlighted ? ODS_SELECTED | ODS_FOCUS : 0) | (disabled ? ODS_DISABLED : 0);
        d.hwndItem = st.hwnd;
        d.hDC = dc;
        d.rcItem = item;
        d.itemData = sel >= 0 ? static_cast<ULONG_PTR>(SendMessageA(st.list, LB_GETITEMDATA, static_cast<WPARAM>(sel), 0)) : 0;
        if (HWND parent = GetParent(st.hwnd))
            SendMessageA(parent, WM_DRAWITEM, static_cast<WPARAM>(d.CtlID), reinterpret_cast<LPARAM>(&d));
        return;
    }
    std::string text;
    if (sel >= 0) {
        const LRESULT length = SendMessageA(st.list, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0);
        if (length > 0) {
            text.assign(static_cast<size_t>(length) + 1, '\0');
            SendMessageA(st.list, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text.data()));
            text.resize(static_cast<size_t>(length));
        }
    }
    if (highlighted) {
        FillRect(dc, &item, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else if (disabled) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    SetBkMode(dc, TRANSPARENT);
    RECT textRect = item;
    textRect.left += 1;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (highlighted) DrawFocusRect(dc, &item);
}

}  // namespace

void Paint(ComboState& st, HDC dc) {
    const int saved = SaveDC(dc);
    SelectObject(dc, st.font ? static_cast<HGDIOBJ>(st.font) : GetStockObject(SYSTEM_FONT));
    RECT client{};
    GetClientRect(st.hwnd, &client);
    const bool disabled = !IsWindowEnabled(st.hwnd);
    const DWORD kind = ComboKind(st.hwnd);
    RECT frame{0, 0, client.right, std::min<LONG>(client.bottom, FieldPartHeight(st))};
    // The border's inside, behind the edit (and round the arrow).
    HBRUSH inside = kind == CBS_DROPDOWNLIST ? nullptr : FieldBrush(st, dc, disabled);
    RECT within = frame;
    Shrink(within, 2);
    if (inside) FillRect(dc, &within, inside);
    DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT);
    if (kind == CBS_DROPDOWNLIST) PaintField(st, dc, FieldRect(st), disabled);
    if (kind != CBS_SIMPLE) {
        RECT button = ButtonRect(st);
        UINT state = DFCS_SCROLLCOMBOBOX;
        if (st.buttonPressed) state |= DFCS_PUSHED | DFCS_FLAT;
        if (disabled) state |= DFCS_INACTIVE;
        DrawFrameControl(dc, &button, DFC_SCROLL, state);
    }
    RestoreDC(dc, saved);
}

}  // namespace platform::user::combo
