// Painting of the list box in the classic look: the background and text
// colours the owner answers to WM_CTLCOLORLISTBOX, selected items in the
// highlight colours, the focus rectangle on the caret item, tab stops, and
// WM_DRAWITEM for owner-drawn lists.
#include "ListBoxState.h"

#include <algorithm>

namespace platform::user::listbox {
namespace {

HBRUSH AskColours(const ListBoxState& st, HDC dc) {
    HBRUSH brush = nullptr;
    if (HWND owner = OwnerOf(st))
        brush = reinterpret_cast<HBRUSH>(SendMessageA(owner, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
                                                      reinterpret_cast<LPARAM>(st.hwnd)));
    if (!brush) {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        brush = GetSysColorBrush(COLOR_WINDOW);
    }
    return brush;
}

UINT ItemState(const ListBoxState& st, int index, bool disabled) {
    UINT state = 0;
    if (IsSelected(st, index)) state |= ODS_SELECTED;
    if (st.focused && index == st.caret) state |= ODS_FOCUS;
    if (disabled) state |= ODS_DISABLED;
    return state;
}

void SendDrawItem(const ListBoxState& st, HDC dc, int index, UINT action, UINT state, const RECT& rc) {
    DRAWITEMSTRUCT d{};
    d.CtlType = OwnerCtlType(st);
    d.CtlID = OwnerCtlId(st);
    d.itemID = static_cast<UINT>(index);
    d.itemAction = action;
    d.itemState = state;
    d.hwndItem = OwnerItemWindow(st);
    d.hDC = dc;
    d.rcItem = rc;
    d.itemData = st.items.Valid(index) ? st.items.At(index).data : 0;
    if (HWND owner = OwnerOf(st))
        SendMessageA(owner, WM_DRAWITEM, static_cast<WPARAM>(d.CtlID), reinterpret_cast<LPARAM>(&d));
}

// Tab stops in pixels: LB_SETTABSTOPS gives dialog template units (a
// quarter of the font's average character width each); without any the
// stops are every 32 units.
std::vector<INT> TabPixels(const ListBoxState& st, HDC dc) {
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    const int unit = std::max<int>(1, tm.tmAveCharWidth);
    std::vector<INT> stops;
    if (st.tabStops.empty()) {
        stops.push_back(32 * unit / 4);
    } else {
        for (INT t : st.tabStops) stops.push_back(t * unit / 4);
    }
    return stops;
}

void DrawTextItem(const ListBoxState& st, HDC dc, int index, const RECT& rc, DWORD style, bool disabled,
                  HBRUSH background, COLORREF text, COLORREF back) {
    const bool selected = IsSelected(st, index);
    if (selected) {
        FillRect(dc, &rc, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_HIGHLIGHTTEXT));
        SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    } else {
        FillRect(dc, &rc, background);
        SetTextColor(dc, disabled ? GetSysColor(COLOR_GRAYTEXT) : text);
        SetBkColor(dc, back);
    }
    const std::string& s = st.items.At(index).text;
    SetBkMode(dc, TRANSPARENT);
    if (style & LBS_USETABSTOPS) {
        const std::vector<INT> stops = TabPixels(st, dc);
        TabbedTextOutA(dc, rc.left + 2, rc.top, s.c_str(), static_cast<int>(s.size()), static_cast<int>(stops.size()),
                       stops.data(), rc.left + 2);
    } else {
        TextOutA(dc, rc.left + 2, rc.top, s.c_str(), static_cast<int>(s.size()));
    }
    if (st.focused && index == st.caret) DrawFocusRect(dc, &rc);
}

}  // namespace

int FontItemHeight(HWND hwnd, HFONT font) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return std::max<int>(1, tm.tmHeight);
}

void Paint(ListBoxState& st, HDC dc, const RECT*) {
    const int saved = SaveDC(dc);
    SelectObject(dc, st.font ? static_cast<HGDIOBJ>(st.font) : GetStockObject(SYSTEM_FONT));
    HBRUSH background = AskColours(st, dc);
    const COLORREF text = GetTextColor(dc), back = GetBkColor(dc);
    RECT client{};
    GetClientRect(st.hwnd, &client);
    FillRect(dc, &client, background);
    const DWORD style = StyleOf(st.hwnd);
    const bool disabled = !IsWindowEnabled(st.hwnd) || (st.combo && !IsWindowEnabled(st.combo));
    const bool ownerDraw = IsOwnerDraw(style);
    // The owner may do anything while it draws: walk by index and re-check.
    for (int i = st.top; i < st.items.Count(); ++i) {
        RECT rc{};
        if (!ItemRect(st, i, rc)) break;
        if (rc.top >= client.bottom || rc.left >= client.right) break;
        if (ownerDraw) {
            const int before = SaveDC(dc);
            SendDrawItem(st, dc, i, ODA_DRAWENTIRE, ItemState(st, i, disabled), rc);
            RestoreDC(dc, before);
        } else {
            DrawTextItem(st, dc, i, rc, style, disabled, background, text, back);
        }
    }
    RestoreDC(dc, saved);
}

void InvalidateItem(ListBoxState& st, int index) {
    if (st.noRedraw) return;
    RECT rc{};
    if (ItemRect(st, index, rc)) InvalidateRect(st.hwnd, &rc, TRUE);
}

void RedrawItemState(ListBoxState& st, int index, UINT action) {
    if (st.noRedraw || !st.items.Valid(index)) return;
    if (!IsOwnerDraw(StyleOf(st.hwnd))) {
        InvalidateItem(st, index);
        return;
    }
    if (!IsWindowVisible(st.hwnd)) return;
    RECT rc{}, client{};
    ItemRect(st, index, rc);
    GetClientRect(st.hwnd, &client);
    if (rc.bottom <= 0 || rc.top >= client.bottom || rc.right <= 0 || rc.left >= client.right) return;
    HDC dc = GetDC(st.hwnd);
    SelectObject(dc, st.font ? static_cast<HGDIOBJ>(st.font) : GetStockObject(SYSTEM_FONT));
    const bool disabled = !IsWindowEnabled(st.hwnd);
    SendDrawItem(st, dc, index, action, ItemState(st, index, disabled), rc);
    ReleaseDC(st.hwnd, dc);
}

}  // namespace platform::user::listbox
