// Where the items of a list box lie: item heights, rows and columns, the
// top index, the scroll bars and the integral height of the window.
#include "ListBoxState.h"

#include <algorithm>

namespace platform::user::listbox {
namespace {

RECT Client(const ListBoxState& st) {
    RECT rc{};
    GetClientRect(st.hwnd, &rc);
    return rc;
}

bool Variable(const ListBoxState& st) {
    const DWORD style = StyleOf(st.hwnd);
    return (style & LBS_OWNERDRAWVARIABLE) && !(style & LBS_MULTICOLUMN);
}

int ColumnWidth(const ListBoxState& st) {
    // Without LB_SETCOLUMNWIDTH a column is as wide as the client area.
    if (st.columnWidth > 0) return st.columnWidth;
    return std::max<int>(1, Client(st).right);
}

// Items that fit from `top` down in the client height (variable heights).
int VariableRowsFrom(const ListBoxState& st, int top) {
    const int height = Client(st).bottom;
    int y = 0, rows = 0;
    for (int i = top; i < st.items.Count(); ++i) {
        y += ItemHeightOf(st, i);
        if (y > height) break;
        ++rows;
    }
    return std::max(rows, 1);
}

// The largest top index that still fills the page.
int MaxTop(const ListBoxState& st) {
    const int n = st.items.Count();
    if (n == 0) return 0;
    const DWORD style = StyleOf(st.hwnd);
    if (style & LBS_MULTICOLUMN) {
        const int rows = RowsPerPage(st);
        const int columns = (n + rows - 1) / rows;
        const int shown = std::max(1, static_cast<int>(Client(st).right) / ColumnWidth(st));
        return std::max(0, columns - shown) * rows;
    }
    if (Variable(st)) {
        const int height = Client(st).bottom;
        int y = 0, top = n;
        while (top > 0 && y + ItemHeightOf(st, top - 1) <= height) {
            y += ItemHeightOf(st, top - 1);
            --top;
        }
        return std::min(top, n - 1);
    }
    return std::max(0, n - RowsPerPage(st));
}

}  // namespace

int ItemHeightOf(const ListBoxState& st, int index) {
    if (Variable(st) && st.items.Valid(index)) return std::max(1, st.items.At(index).height);
    return std::max(1, st.itemHeight);
}

int RowsPerPage(const ListBoxState& st) {
    if (Variable(st)) return VariableRowsFrom(st, st.top);
    return std::max(1, static_cast<int>(Client(st).bottom) / std::max(1, st.itemHeight));
}

int ItemsPerPage(const ListBoxState& st) {
    if (StyleOf(st.hwnd) & LBS_MULTICOLUMN)
        return RowsPerPage(st) * std::max(1, static_cast<int>(Client(st).right) / ColumnWidth(st));
    return RowsPerPage(st);
}

bool ItemRect(const ListBoxState& st, int index, RECT& out) {
    if (!st.items.Valid(index)) return false;
    const RECT client = Client(st);
    if (StyleOf(st.hwnd) & LBS_MULTICOLUMN) {
        const int rows = RowsPerPage(st);
        const int column = index / rows - st.top / rows;
        const int width = ColumnWidth(st);
        out.left = column * width;
        out.right = out.left + width;
        out.top = (index % rows) * st.itemHeight;
        out.bottom = out.top + st.itemHeight;
        return true;
    }
    int y = 0;
    if (index >= st.top) {
        for (int i = st.top; i < index; ++i) y += ItemHeightOf(st, i);
    } else {
        for (int i = index; i < st.top; ++i) y -= ItemHeightOf(st, i);
    }
    out.left = -st.horizontalPos;
    out.right = std::max<int>(client.right, st.horizontalExtent) - st.horizontalPos;
    out.top = y;
    out.bottom = y + ItemHeightOf(st, index);
    return true;
}

int ItemFromPoint(const ListBoxState& st, POINT pt, bool& outside) {
    const RECT client = Client(st);
    const int n = st.items.Count();
    outside = pt.x < client.left || pt.x >= client.right || pt.y < client.top || pt.y >= client.bottom;
    if (n == 0) {
        outside = true;
        return 0;
    }
    int index = 0;
    if (StyleOf(st.hwnd) & LBS_MULTICOLUMN) {
        const int rows = RowsPerPage(st);
        const int row = std::clamp(static_cast<int>(pt.y) / std::max(1, st.itemHeight), 0, rows - 1);
        const int column = std::max(0, static_cast<int>(pt.x)) / ColumnWidth(st);
        index = st.top + column * rows + row;
        if (pt.y >= rows * st.itemHeight) outside = true;
    } else if (pt.y < 0) {
        index = std::max(0, st.top - 1);
    } else {
        index = st.top;
        int y = 0;
        while (index < n && y + ItemHeightOf(st, index) <= pt.y) {
            y += ItemHeightOf(st, index);
            ++index;
        }
    }
    if (index >= n) {
        index = n - 1;
        outside = true;
    }
    return index;
}

void SetTop(ListBoxState& st, int top) {
    top = std::clamp(top, 0, MaxTop(st));
    if (StyleOf(st.hwnd) & LBS_MULTICOLUMN) {
        const int rows = RowsPerPage(st);
        top -= top % rows;
    }
    if (top != st.top) {
        st.top = top;
        if (!st.noRedraw) InvalidateRect(st.hwnd, nullptr, TRUE);
    }
    UpdateScrollBars(st);
}

void EnsureVisible(ListBoxState& st, int index) {
    if (!st.items.Valid(index)) return;
    if (index < st.top) {
        SetTop(st, index);
        return;
    }
    if (StyleOf(st.hwnd) & LBS_MULTICOLUMN) {
        const int page = ItemsPerPage(st);
        if (index >= st.top + page) SetTop(st, index - page + RowsPerPage(st));
        return;
    }
    if (Variable(st)) {
        int top = st.top;
        while (top < index && index >= top + VariableRowsFrom(st, top)) ++top;
        SetTop(st, top);
        return;
    }
    const int page = RowsPerPage(st);
    if (index >= st.top + page) SetTop(st, index - page + 1);
}

void UpdateScrollBars(ListBoxState& st) {
    if (st.noRedraw) return;
    const DWORD style = StyleOf(st.hwnd);
    const UINT keep = (style & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0;
    const int n = st.items.Count();
    if (style & LBS_MULTICOLUMN) {
        if (!(st.scrollBars & WS_HSCROLL)) return;
        const int rows = RowsPerPage(st);
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | keep;
        si.nMax = n > 0 ? (n + rows - 1) / rows - 1 : 0;
        si.nPage = static_cast<UINT>(std::max(1, ItemsPerPage(st) / rows));
        si.nPos = st.top / rows;
        SetScrollInfo(st.hwnd, SB_HORZ, &si, TRUE);
        return;
    }
    if (st.scrollBars & WS_VSCROLL) {
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | keep;
        si.nMax = n > 0 ? n - 1 : 0;
        si.nPage = static_cast<UINT>(n > 0 ? RowsPerPage(st) : 0);
        si.nPos = st.top;
        SetScrollInfo(st.hwnd, SB_VERT, &si, TRUE);
    }
    if (st.scrollBars & WS_HSCROLL) {
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | keep;
        si.nMax = std::max(0, st.horizontalExtent - 1);
        si.nPage = static_cast<UINT>(std::max<int>(0, Client(st).right));
        si.nPos = st.horizontalPos;
        SetScrollInfo(st.hwnd, SB_HORZ, &si, TRUE);
    }
}

void ApplyIntegralHeight(ListBoxState& st) {
    const DWORD style = StyleOf(st.hwnd);
    if ((style & LBS_NOINTEGRALHEIGHT) || Variable(st) || st.resizing || st.itemHeight <= 0) return;
    const RECT client = Client(st);
    const int extra = client.bottom % st.itemHeight;
    if (extra == 0 || client.bottom < st.itemHeight) return;
    RECT window{};
    GetWindowRect(st.hwnd, &window);
    st.resizing = true;
    SetWindowPos(st.hwnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top - extra,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    st.resizing = false;
}

}  // namespace platform::user::listbox
