// Where the list view's items are in each view: rows under the header in
// report view, columns of rows in list view, a grid of cells (or the places
// LVM_SETITEMPOSITION gave) in the icon views; hit testing, scrolling and
// the scroll bars, and the geometry messages.
#include "ListViewState.h"

#include <algorithm>

namespace platform::comctl::listview {

namespace {

constexpr int kLabelMargin = 2;  // around a label's text

// Hands back a window DC with the list's font already selected, or the default control font when
// the list has none. The caller must return the DC through ReleaseDC with st.hwnd, as TextHeight
// and TextWidth do.
HDC MeasureDC(const ListViewState& st) {
    HDC dc = GetDC(st.hwnd);
    SelectObject(dc, st.font ? static_cast<HGDIOBJ>(st.font) : DefaultControlFont());
    return dc;
}

// Counts the whole cells along one line of the grid: down a column when the style is
// LVS_ALIGNLEFT, across a row otherwise. A client 320 wide with cells of 75 gives 4. The result is
// at least 1 even for a tiny window, because GridSlot divides by it.
int GridIndexPerLine(ListViewState& st, SIZE cell, bool& columnMajor) {
    RECT client{};
    GetClientRect(st.hwnd, &client);
    columnMajor = (ListStyle(st.hwnd) & LVS_ALIGNMASK) == LVS_ALIGNLEFT;
    if (columnMajor) return std::max(1, static_cast<int>(client.bottom) / std::max<int>(1, cell.cy));
    return std::max(1, static_cast<int>(client.right) / std::max<int>(1, cell.cx));
}

POINT GridSlot(ListViewState& st, int slot) {
    const SIZE cell = CellSize(st);
    bool columnMajor = false;
    const int perLine = GridIndexPerLine(st, cell, columnMajor);
    const int line = slot / perLine, at = slot % perLine;
    if (columnMajor) return POINT{line * cell.cx, at * cell.cy};
    return POINT{at * cell.cx, line * cell.cy};
}

}  // namespace

int TextHeight(const ListViewState& st) {
    HDC dc = MeasureDC(st);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    ReleaseDC(st.hwnd, dc);
    // If the metrics call fails, tm stays zeroed and the height becomes 1 rather than 0.
    return std::max<int>(1, tm.tmHeight);
}

int TextWidth(const ListViewState& st, const std::string& text) {
    HDC dc = MeasureDC(st);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ReleaseDC(st.hwnd, dc);
    return size.cx;
}

// The index is an LVSIL_ value: normal, small or state. An index out of range or a list that isn't
// set gives a zero size, so callers can add the width or compare the height without checking
// first.
SIZE ImageSize(const ListViewState& st, int list) {
    int cx = 0, cy = 0;
    if (list >= 0 && list < 3 && st.images[list]) ImageList_GetIconSize(st.images[list], &cx, &cy);
    return SIZE{cx, cy};
}

int RowHeight(const ListViewState& st) {
    const View view = ViewOf(st.hwnd);
    // The owner's height counts only in report view with LVS_OWNERDRAWFIXED. Every other case
    // takes the tallest of text and images: text 13 high gives 15, and a 16 pixel small image
    // raises that to 17. Both paths give at least 1, which the divisions by row height elsewhere
    // depend on.
    if (view == View::Report && (ListStyle(st.hwnd) & LVS_OWNERDRAWFIXED) && st.ownerHeight > 0) return st.ownerHeight;
    int h = TextHeight(st) + 2;
    h = std::max<int>(h, ImageSize(st, LVSIL_SMALL).cy + 1);
    h = std::max<int>(h, ImageSize(st, LVSIL_STATE).cy + 1);
    return h;
}

int HeaderHeight(const ListViewState& st) {
    // The header's own visibility, not its parent's: a list in a dialog not
    // yet shown lays out as it will look.
    if (!st.header || !(GetWindowLongA(st.header, GWL_STYLE) & WS_VISIBLE)) return 0;
    RECT rc{};
    // The rectangle is in screen coordinates, so only the difference of its edges is used.
    GetWindowRect(st.header, &rc);
    return rc.bottom - rc.top;
}

// The part of the client area that holds items, in client coordinates. A header taller than the
// window leaves the bottom above the top, so callers that divide the height put their own floor
// under the result.
RECT ItemArea(const ListViewState& st) {
    RECT client{};
    GetClientRect(st.hwnd, &client);
    if (ViewOf(st.hwnd) == View::Report) client.top += HeaderHeight(st);
    return client;
}

// Counts whole rows only. The floor of 1 matters because list view finds an item's column and row
// by dividing its index by this number.
int RowsPerColumn(const ListViewState& st) {
    const RECT area = ItemArea(st);
    return std::max(1, static_cast<int>(area.bottom - area.top) / RowHeight(st));
}

int ListColumnWidth(ListViewState& st) {
    // The measured width is not stored, so until an owner width is set each call measures up to
    // 2000 labels again. Keep calls out of loops where one value will do.
    if (st.listColumnWidth > 0) return st.listColumnWidth;
    // Until the owner sets one, the columns are as wide as the widest label
    // (with its images), within 40 to 300 pixels.
    int widest = 0;
    const int count = std::min(Count(st), 2000);  // a virtual list is measured by its first items
    for (int i = 0; i < count; ++i) widest = std::max(widest, TextWidth(st, ItemText(st, i, 0)));
    // A widest label of 90 gives 90 + 4 + 8 = 102, and a small image list of 16 pixels adds 18
    // more, making 120.
    int width = widest + 2 * kLabelMargin + 8;
    if (st.images[LVSIL_SMALL]) width += ImageSize(st, LVSIL_SMALL).cx + 2;
    if (st.images[LVSIL_STATE]) width += ImageSize(st, LVSIL_STATE).cx;
    return std::clamp(width, 40, 300);
}

// The grid step for the icon views. Any view other than View::Icon gets the small icon cell, so
// code that needs the large icon spacing from another view can't call this, and LVM_GETITEMSPACING
// works it out itself.
SIZE CellSize(ListViewState& st) {
    if (ViewOf(st.hwnd) == View::Icon) {
        if (st.iconSpacing.cx > 0 && st.iconSpacing.cy > 0) return st.iconSpacing;
        const SIZE icon = st.images[LVSIL_NORMAL] ? ImageSize(st, LVSIL_NORMAL) : SIZE{32, 32};
        const int cx = std::max<int>(GetSystemMetrics(SM_CXICONSPACING), icon.cx + 8);
        const int cy = icon.cy + 2 * TextHeight(st) + 12;
        // Each axis is decided alone, so an owner who set only the width still gets the default
        // height. With a 32 pixel icon and text 13 high that default is 32 + 26 + 12 = 70.
        return SIZE{st.iconSpacing.cx > 0 ? st.iconSpacing.cx : cx, st.iconSpacing.cy > 0 ? st.iconSpacing.cy : cy};
    }
    // Small icons: the icon and a label of up to 20 average characters.
    const SIZE icon = st.images[LVSIL_SMALL] ? ImageSize(st, LVSIL_SMALL) : SIZE{16, 16};
    int widest = 0;
    const int count = std::min(Count(st), 2000);
    for (int i = 0; i < count; ++i) widest = std::max(widest, TextWidth(st, ItemText(st, i, 0)));
    // The width of "x" serves as the average character. If it is 6, a label of 200 is cut to 120,
    // and one very long name can't stretch every cell.
    widest = std::min(widest, 20 * std::max(1, TextWidth(st, "x")));
    int cx = icon.cx + 2 + widest + 2 * kLabelMargin + 8;
    if (st.images[LVSIL_STATE]) cx += ImageSize(st, LVSIL_STATE).cx;
    // The two extra pixels are the gap between rows; ItemGeometry takes them off again to get the
    // item's own height, so the two must change together.
    return SIZE{std::max(cx, 48), RowHeight(st) + 2};
}

int CountPerPage(ListViewState& st) {
    switch (ViewOf(st.hwnd)) {
    case View::Report: {
        const RECT area = ItemArea(st);
        // Can be 0 when not even one whole row fits under the header. UpdateScrollBars and
        // EnsureVisible raise it to 1 before they use it as a page.
        return std::max(0, static_cast<int>(area.bottom - area.top) / RowHeight(st));
    }
    case View::List: {
        RECT client{};
        GetClientRect(st.hwnd, &client);
        const int columns = std::max(1, static_cast<int>(client.right) / std::max(1, ListColumnWidth(st)));
        return columns * RowsPerColumn(st);
    }
    default: return Count(st);  // the icon views show every item on their page
    }
}

// Gives the cell's corner in view coordinates; ItemGeometry subtracts the scroll origin. A stored
// position counts only while the list owns its items and LVS_AUTOARRANGE is off. Otherwise it is
// passed over, not erased, and the index picks the grid slot.
POINT ItemPosition(ListViewState& st, int index) {
    if (!Valid(st, index)) return POINT{0, 0};
    const bool autoArrange = (ListStyle(st.hwnd) & LVS_AUTOARRANGE) != 0;
    if (!IsOwnerData(st) && !autoArrange && st.items[static_cast<size_t>(index)].placed)
        return st.items[static_cast<size_t>(index)].pos;
    return GridSlot(st, index);
}

// Works out an item's boxes in client coordinates with scrolling applied, so an item out of view
// gets boxes outside the client area. Hit testing, invalidation and the rectangle messages all
// build on it. For an invalid index it returns false and leaves the output as it was.
bool ItemGeometry(ListViewState& st, int index, ItemBoxes& out) {
    if (!Valid(st, index)) return false;
    const View view = ViewOf(st.hwnd);
    const SIZE stateSize = st.images[LVSIL_STATE] ? ImageSize(st, LVSIL_STATE) : SIZE{0, 0};
    out = ItemBoxes{};
    if (view == View::Report || view == View::List) {
        const int h = RowHeight(st);
        RECT first{};
        if (view == View::Report) {
            const RECT area = ItemArea(st);
            // Row st.top sits directly under the header. With a header of 20, rows of 17 and
            // st.top at 10, item 12 starts at 20 + 2 * 17 = 54; items before st.top get smaller
            // values.
            const int y = area.top + (index - st.top) * h;
            // Starts as an empty span at the scrolled left edge, which stands if ColumnSpanOf
            // fills in nothing.
            ColumnSpan c0{0, -st.hscroll, -st.hscroll};
            ColumnSpanOf(st, 0, c0);
            const int total = TotalColumnsWidth(st);
            // The bounds run across all columns, while the icon and label boxes below are cut from
            // column 0 alone.
            out.bounds = RECT{-st.hscroll, y, -st.hscroll + total, y + h};
            first = RECT{c0.left, y, c0.right, y + h};
        } else {
            const int rows = RowsPerColumn(st);
            const int w = ListColumnWidth(st);
            // Items fill a column downwards before the next begins. With 10 rows, firstColumn 1
            // and a width of 120, item 25 is in column 2 at row 5, so x is 120 and y is five row
            // heights.
            const int x = (index / rows - st.firstColumn) * w;
            const int y = (index % rows) * h;
            out.bounds = RECT{x, y, x + w, y + h};
            first = out.bounds;
        }
        // Indent is counted in small image widths: 2 steps with 16 pixel images move the item 32
        // pixels. With no small images a step is one pixel.
        int x = first.left + ItemIndent(st, index) * std::max<int>(1, ImageSize(st, LVSIL_SMALL).cx);
        if (stateSize.cx > 0) {
            out.stateIcon = RECT{x, first.top, x + stateSize.cx, first.bottom};
            x += stateSize.cx;
        } else {
            // A box of no width still records where the state icon would be, and HitTest passes
            // over it.
            out.stateIcon = RECT{x, first.top, x, first.bottom};
        }
        const int iconW = st.images[LVSIL_SMALL] ? ImageSize(st, LVSIL_SMALL).cx + 2 : 0;
        out.icon = RECT{x, first.top, x + iconW, first.bottom};
        x += iconW;
        // When the column is narrower than its icons, the label collapses to no width at the
        // column's right edge instead of turning inside out.
        out.label = RECT{std::min<int>(x, first.right), first.top, first.right, first.bottom};
        if (view == View::List) {
            // A list label is as wide as its text, within its column.
            const int w = TextWidth(st, ItemText(st, index, 0)) + 2 * kLabelMargin;
            out.label.right = std::min<int>(out.label.left + w, first.right);
        }
        // The selection starts at the icon, leaving the indent and the state icon outside it.
        out.select = out.icon;
        out.select.right = out.label.right;
        if (view == View::Report && (st.exStyle & LVS_EX_FULLROWSELECT)) {
            out.select.right = out.bounds.right;
        } else if (view == View::Report) {
            // Without full row select, the report selection hugs the text with two margins on each
            // side but stops at the end of column 0. The label box itself keeps the whole rest of
            // the column.
            const int w = TextWidth(st, ItemText(st, index, 0)) + 4 * kLabelMargin;
            out.select.right = std::min<int>(out.label.left + w, out.label.right);
        }
        // Done last, since the column's full width was needed above. From here the bounds end with
        // the text, so the empty rest of the column is not part of the item.
        if (view == View::List) out.bounds.right = out.label.right;
        return true;
    }
    const POINT p = ItemPosition(st, index);
    // Moves from view to client coordinates. Everything that follows for the icon views is
    // relative to this scrolled corner.
    const int x = p.x - st.origin.x, y = p.y - st.origin.y;
    const SIZE cell = CellSize(st);
    const std::string text = ItemText(st, index, 0);
    const int textH = TextHeight(st);
    if (view == View::Icon) {
        // The label sits centred under the icon on one line, cut with an
        // ellipsis when wider than the cell (the info tip shows it whole).
        const SIZE icon = st.images[LVSIL_NORMAL] ? ImageSize(st, LVSIL_NORMAL) : SIZE{32, 32};
        const int ix = x + (cell.cx - icon.cx) / 2;
        out.icon = RECT{ix, y + 2, ix + icon.cx, y + 2 + icon.cy};
        // The state icon stands to the left of the icon, with their bottom edges level, so it can
        // reach outside the cell when the icon nearly fills it.
        out.stateIcon = RECT{ix - stateSize.cx, out.icon.bottom - stateSize.cy, ix, out.icon.bottom};
        const int w = std::min<int>(TextWidth(st, text) + 2 * kLabelMargin, cell.cx - 2);
        const int lx = x + (cell.cx - w) / 2;
        out.label = RECT{lx, out.icon.bottom + 2, lx + w, out.icon.bottom + 2 + textH + 2};
        UnionRect(&out.bounds, &out.icon, &out.label);
        if (stateSize.cx > 0) UnionRect(&out.bounds, &out.bounds, &out.stateIcon);
        out.select = out.bounds;
        return true;
    }
    const SIZE icon = st.images[LVSIL_SMALL] ? ImageSize(st, LVSIL_SMALL) : SIZE{16, 16};
    const int h = cell.cy - 2;
    int cx = x;
    out.stateIcon = RECT{cx, y, cx + stateSize.cx, y + h};
    cx += stateSize.cx;
    out.icon = RECT{cx, y, cx + icon.cx + 2, y + h};
    cx += icon.cx + 2;
    // The label gets what the icons leave of the cell, less two pixels. Wide icons can make this
    // negative, which is why the label's width is held at 0 or more.
    const int w = std::min<int>(TextWidth(st, text) + 2 * kLabelMargin, x + cell.cx - cx - 2);
    out.label = RECT{cx, y, cx + std::max(0, w), y + h};
    out.bounds = RECT{x, y, out.label.right, y + h};
    out.select = RECT{out.icon.left, y, out.label.right, y + h};
    return true;
}

// Fills in the flags, item and sub-item, and returns the item's index or -1. The results are reset
// first, so stale values from the caller never survive a miss. A point outside the client area
// ends early with direction flags, two of them at a corner.
int HitTest(ListViewState& st, LVHITTESTINFO& info, bool subItems) {
    RECT client{};
    GetClientRect(st.hwnd, &client);
    info.flags = 0;
    info.iItem = -1;
    info.iSubItem = 0;
    const POINT pt = info.pt;
    if (pt.y < client.top) info.flags |= LVHT_ABOVE;
    else if (pt.y >= client.bottom) info.flags |= LVHT_BELOW;
    if (pt.x < client.left) info.flags |= LVHT_TOLEFT;
    else if (pt.x >= client.right) info.flags |= LVHT_TORIGHT;
    if (info.flags) return -1;
    const View view = ViewOf(st.hwnd);
    auto inside = [&](const RECT& r) { return PtInRect(&r, pt) != FALSE; };
    if (view == View::Report) {
        const RECT area = ItemArea(st);
        if (pt.y < area.top) {
            info.flags = LVHT_NOWHERE;
            return -1;
        }
        // Rows are all the same height, so the item comes from a division, not a search. With
        // st.top 10, the area starting at 20 and rows of 17, y = 60 gives 10 + 40 / 17 = 12. Below
        // the last item the index is too large, and ItemGeometry turns it down.
        const int index = st.top + (pt.y - area.top) / RowHeight(st);
        ItemBoxes boxes{};
        if (!ItemGeometry(st, index, boxes) || pt.x >= boxes.bounds.right || pt.x < boxes.bounds.left) {
            info.flags = LVHT_NOWHERE;
            return -1;
        }
        int column = 0;
        for (const ColumnSpan& s : ColumnSpans(st))
            if (pt.x >= s.left && pt.x < s.right) column = s.column;
        // Tested from left to right. The label box reaches the end of column 0, so a click past
        // the text there still counts as the label. Further right, the row answers only to a
        // sub-item test or with full row select.
        if (inside(boxes.stateIcon) && boxes.stateIcon.right > boxes.stateIcon.left) info.flags = LVHT_ONITEMSTATEICON;
        else if (inside(boxes.icon) && boxes.icon.right > boxes.icon.left) info.flags = LVHT_ONITEMICON;
        else if (inside(boxes.label)) info.flags = LVHT_ONITEMLABEL;
        else if (subItems || (st.exStyle & LVS_EX_FULLROWSELECT)) info.flags = LVHT_ONITEMLABEL;
        else {
            info.flags = LVHT_NOWHERE;
            return -1;
        }
        info.iItem = index;
        if (subItems) info.iSubItem = column;
        return index;
    }
    // The icon views paint later items over earlier ones: test the last first.
    const int count = Count(st);
    int first = 0, last = count - 1;
    if (view == View::List) {
        const int rows = RowsPerColumn(st);
        // Items in earlier columns lie left of the client area and can't hold the point, so the
        // search stops at the first column shown.
        first = st.firstColumn * rows;
    }
    for (int k = last; k >= first; --k) {
        ItemBoxes boxes{};
        if (!ItemGeometry(st, k, boxes)) continue;
        if (boxes.stateIcon.right > boxes.stateIcon.left && inside(boxes.stateIcon)) info.flags = LVHT_ONITEMSTATEICON;
        else if (inside(boxes.icon)) info.flags = LVHT_ONITEMICON;
        else if (inside(boxes.label)) info.flags = LVHT_ONITEMLABEL;
        else continue;
        info.iItem = k;
        return k;
    }
    info.flags = LVHT_NOWHERE;
    return -1;
}

void LayoutHeader(ListViewState& st) {
    if (!st.header) return;
    const DWORD style = ListStyle(st.hwnd);
    const bool show = ViewOf(st.hwnd) == View::Report && !(style & LVS_NOCOLUMNHEADER);
    if (!show) {
        if (GetWindowLongA(st.header, GWL_STYLE) & WS_VISIBLE) ShowWindow(st.header, SW_HIDE);
        return;
    }
    RECT client{};
    GetClientRect(st.hwnd, &client);
    // The left edge starts at minus the horizontal scroll, so the header moves along with the
    // columns beneath it. The header control answers HDM_LAYOUT by filling wp with the place and
    // height it wants.
    RECT rc{-st.hscroll, 0, client.right, client.bottom};
    WINDOWPOS wp{};
    HDLAYOUT layout{&rc, &wp};
    SendMessageA(st.header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
    SetWindowPos(st.header, nullptr, wp.x, wp.y, wp.cx, wp.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// Joins the bounds of all items in view coordinates. ItemGeometry gives scrolled boxes, so the
// origin is added back and the result doesn't depend on the scroll position. An empty list gives
// an empty rectangle at 0, 0.
RECT ViewRect(ListViewState& st) {
    RECT view{0, 0, 0, 0};
    for (int i = 0; i < Count(st); ++i) {
        ItemBoxes boxes{};
        ItemGeometry(st, i, boxes);
        OffsetRect(&boxes.bounds, st.origin.x, st.origin.y);
        if (i == 0) view = boxes.bounds;
        else UnionRect(&view, &view, &boxes.bounds);
    }
    return view;
}

// Also the one place that limits the scroll position: callers set st.top, st.hscroll,
// st.firstColumn or st.origin to unchecked values and rely on this call to bring them into range.
void UpdateScrollBars(ListViewState& st) {
    // Showing or hiding a bar changes the client size, and Windows sends the size message before
    // the call returns. The flag stops a nested update if that message leads back here.
    if (st.updatingBars) return;
    st.updatingBars = true;
    const DWORD style = ListStyle(st.hwnd);
    RECT client{};
    GetClientRect(st.hwnd, &client);
    SCROLLINFO h{sizeof(h), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    SCROLLINFO v = h;
    const int count = Count(st);
    switch (ViewOf(st.hwnd)) {
    case View::Report: {
        const int page = std::max(1, CountPerPage(st));
        // The last page stays full: 100 items with a page of 12 stop at st.top 88. The bar agrees,
        // since a range up to 99 with a page of 12 also ends at 99 - 12 + 1 = 88.
        st.top = std::clamp(st.top, 0, std::max(0, count - page));
        v.nMax = std::max(0, count - 1);
        v.nPage = static_cast<UINT>(page);
        v.nPos = st.top;
        const int total = TotalColumnsWidth(st);
        st.hscroll = std::clamp(st.hscroll, 0, std::max(0, total - static_cast<int>(client.right)));
        h.nMax = std::max(0, total - 1);
        h.nPage = static_cast<UINT>(std::max<LONG>(1, client.right));
        h.nPos = st.hscroll;
        break;
    }
    case View::List: {
        const int rows = RowsPerColumn(st);
        // Rounds up so a partly filled last column counts: 25 items in 10 rows need 3 columns.
        // List view scrolls sideways in whole columns, and the vertical bar keeps its empty range.
        const int columns = (count + rows - 1) / rows;
        const int visible = std::max(1, static_cast<int>(client.right) / std::max(1, ListColumnWidth(st)));
        st.firstColumn = std::clamp(st.firstColumn, 0, std::max(0, columns - visible));
        h.nMax = std::max(0, columns - 1);
        h.nPage = static_cast<UINT>(visible);
        h.nPos = st.firstColumn;
        break;
    }
    default: {
        const RECT view = ViewRect(st);
        const int width = std::max<int>(view.right, 0), height = std::max<int>(view.bottom, 0);
        st.origin.x = std::clamp<LONG>(st.origin.x, 0, std::max<LONG>(0, width - client.right));
        st.origin.y = std::clamp<LONG>(st.origin.y, 0, std::max<LONG>(0, height - client.bottom));
        h.nMax = std::max(0, width - 1);
        h.nPage = static_cast<UINT>(std::max<LONG>(1, client.right));
        h.nPos = st.origin.x;
        v.nMax = std::max(0, height - 1);
        v.nPage = static_cast<UINT>(std::max<LONG>(1, client.bottom));
        v.nPos = st.origin.y;
        break;
    }
    }
    // Only the bars are dropped for LVS_NOSCROLL; the positions above have been limited all the
    // same, so scrolling by message still works.
    if (style & LVS_NOSCROLL) {
        ShowScrollBar(st.hwnd, SB_BOTH, FALSE);
    } else {
        SetScrollInfo(st.hwnd, SB_VERT, &v, TRUE);
        SetScrollInfo(st.hwnd, SB_HORZ, &h, TRUE);
    }
    st.updatingBars = false;
    // Comes last so the header is placed with the limited horizontal scroll, not the value the
    // caller asked for.
    LayoutHeader(st);
}

// The units depend on the view: pixels in the icon views and for dx in report view, whole columns
// for dx in list view, where dy is ignored.
void ScrollBy(ListViewState& st, int dx, int dy) {
    switch (ViewOf(st.hwnd)) {
    case View::Report: {
        const int h = RowHeight(st);
        // Whole rows, rounding away from zero.
        const int rows = dy > 0 ? (dy + h - 1) / h : dy < 0 ? -((-dy + h - 1) / h) : 0;
        st.top += rows;
        st.hscroll += dx;
        break;
    }
    case View::List: st.firstColumn += dx; break;  // columns in list view
    default:
        st.origin.x += dx;
        st.origin.y += dy;
        break;
    }
    UpdateScrollBars(st);
    InvalidateRect(st.hwnd, nullptr, TRUE);
}

// Scrolls no further than needed and leaves an item already in view where it is. It returns false
// only for an invalid index.
bool EnsureVisible(ListViewState& st, int index, bool partialOk) {
    if (!Valid(st, index)) return false;
    RECT client{};
    GetClientRect(st.hwnd, &client);
    switch (ViewOf(st.hwnd)) {
    case View::Report: {
        const int page = std::max(1, CountPerPage(st));
        if (index < st.top) st.top = index;
        else if (index >= st.top + page) {
            // A row cut by the bottom edge is enough when allowed.
            const RECT area = ItemArea(st);
            const int y = area.top + (index - st.top) * RowHeight(st);
            // Puts the item on the last whole row: item 30 with a page of 10 gives st.top 21.
            if (!(partialOk && y < area.bottom)) st.top = index - page + 1;
        }
        break;
    }
    case View::List: {
        const int rows = RowsPerColumn(st);
        const int column = index / rows;
        const int visible = std::max(1, static_cast<int>(client.right) / std::max(1, ListColumnWidth(st)));
        if (column < st.firstColumn) st.firstColumn = column;
        else if (column >= st.firstColumn + visible) st.firstColumn = column - visible + 1;
        break;
    }
    default: {
        ItemBoxes boxes{};
        ItemGeometry(st, index, boxes);
        const RECT& b = boxes.bounds;
        // The boxes are in client coordinates, so a negative edge is exactly the distance to
        // scroll back. On the far side the smaller distance wins: in a client 200 wide, an item
        // from 150 to 400 moves by 150, not 200, so its start stays in view.
        if (b.left < 0) st.origin.x += b.left;
        else if (b.right > client.right && !(partialOk && b.left < client.right))
            st.origin.x += std::min<LONG>(b.right - client.right, b.left);
        if (b.top < 0) st.origin.y += b.top;
        else if (b.bottom > client.bottom && !(partialOk && b.top < client.bottom))
            st.origin.y += std::min<LONG>(b.bottom - client.bottom, b.top);
        break;
    }
    }
    UpdateScrollBars(st);
    InvalidateRect(st.hwnd, nullptr, TRUE);
    return true;
}

void OnScroll(ListViewState& st, bool vertical, WPARAM wParam) {
    const View view = ViewOf(st.hwnd);
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
    // The new position is reckoned from what the bar holds, which UpdateScrollBars set last, in
    // the units of the current view: rows, columns or pixels.
    GetScrollInfo(st.hwnd, vertical ? SB_VERT : SB_HORZ, &si);
    int line = 1, page = std::max<int>(1, static_cast<int>(si.nPage));
    if (view == View::Report && !vertical) line = 8;
    if (view == View::Icon || view == View::SmallIcon) line = vertical ? CellSize(st).cy / 2 : CellSize(st).cx / 2;
    int pos = si.nPos;
    switch (LOWORD(wParam)) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_TOP: pos = si.nMin; break;
    // This lies beyond the last reachable position; UpdateScrollBars pulls it back to the last
    // full page.
    case SB_BOTTOM: pos = si.nMax; break;
    case SB_THUMBTRACK:
    // The message carries only 16 bits of position, too few for a list of 100000 rows, so the
    // bar's 32-bit track position is preferred.
    case SB_THUMBPOSITION: pos = si.nTrackPos ? si.nTrackPos : HIWORD(wParam); break;
    default: return;
    }
    switch (view) {
    case View::Report:
        if (vertical) st.top = pos;
        else st.hscroll = pos;
        break;
    case View::List:
        if (!vertical) st.firstColumn = pos;
        break;
    default:
        if (vertical) st.origin.y = pos;
        else st.origin.x = pos;
        break;
    }
    UpdateScrollBars(st);
    InvalidateRect(st.hwnd, nullptr, TRUE);
}

// Snapping rounds a placed item to the nearest grid corner: with cells 75 wide, x = 100 goes to
// (100 + 37) / 75 = 1, so 75, while x = 120 goes to 150. Any other code, or an item never placed,
// sends it back to the slot of its index.
void Arrange(ListViewState& st, UINT code) {
    if (IsOwnerData(st)) return;
    for (Item& item : st.items) {
        if (code == LVA_SNAPTOGRID && item.placed) {
            const SIZE cell = CellSize(st);
            item.pos.x = (item.pos.x + cell.cx / 2) / cell.cx * cell.cx;
            item.pos.y = (item.pos.y + cell.cy / 2) / cell.cy * cell.cy;
        } else {
            item.placed = false;
        }
    }
    UpdateScrollBars(st);
    InvalidateRect(st.hwnd, nullptr, TRUE);
}

// The scroll range follows the new contents even while redrawing is off; only the repaint is held
// back.
void AfterItemsChanged(ListViewState& st) {
    UpdateScrollBars(st);
    if (!st.noRedraw) InvalidateRect(st.hwnd, nullptr, TRUE);
}

void InvalidateItem(ListViewState& st, int index) {
    if (st.noRedraw) return;
    ItemBoxes boxes{};
    if (!ItemGeometry(st, index, boxes)) return;
    RECT rc = boxes.bounds;
    if (ViewOf(st.hwnd) == View::Report) {
        RECT client{};
        GetClientRect(st.hwnd, &client);
        // A report row is repainted across the whole client width, including the space right of
        // the last column.
        rc.left = 0;
        rc.right = client.right;
    }
    InflateRect(&rc, 2, 2);
    InvalidateRect(st.hwnd, &rc, TRUE);
}

LRESULT LayoutMessage(ListViewState& st, UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    // Taken as signed so that -1 survives as -1. LVM_SCROLL uses this same value as its horizontal
    // distance and LVM_APPROXIMATEVIEWRECT as an item count.
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    const View view = ViewOf(st.hwnd);
    switch (msg) {
    case LVM_GETITEMRECT: {
        auto* rc = reinterpret_cast<RECT*>(lParam);
        ItemBoxes boxes{};
        if (!rc || !ItemGeometry(st, index, boxes)) return FALSE;
        // The caller passes the wanted part in the left field of the rectangle that also receives
        // the answer, so it has to be read before anything is written.
        switch (rc->left) {
        case LVIR_BOUNDS: *rc = boxes.bounds; break;
        case LVIR_ICON: *rc = boxes.icon; break;
        case LVIR_LABEL: *rc = boxes.label; break;
        case LVIR_SELECTBOUNDS: *rc = boxes.select; break;
        default: return FALSE;
        }
        return TRUE;
    }
    case LVM_GETSUBITEMRECT: {
        auto* rc = reinterpret_cast<RECT*>(lParam);
        ItemBoxes boxes{};
        if (!rc || view != View::Report || !ItemGeometry(st, index, boxes)) return FALSE;
        // Top carries the sub-item and left the part code; both are copied out because the answer
        // overwrites them.
        const int sub = rc->top, code = rc->left;
        if (sub == 0) {
            // Sub-item 0 stands for the whole item.
            switch (code) {
            case LVIR_BOUNDS: *rc = boxes.bounds; return TRUE;
            case LVIR_ICON: *rc = boxes.icon; return TRUE;
            case LVIR_LABEL: *rc = boxes.label; return TRUE;
            case LVIR_SELECTBOUNDS: *rc = boxes.select; return TRUE;
            default: return FALSE;
            }
        }
        ColumnSpan span{};
        if (sub < 0 || sub >= ColumnCount(st) || !ColumnSpanOf(st, sub, span)) return FALSE;
        RECT cell{span.left, boxes.bounds.top, span.right, boxes.bounds.bottom};
        if (code == LVIR_ICON) {
            // Without sub-item images the icon part is an empty strip at the cell's left edge. The
            // other accepted codes all give the whole cell.
            const int w = (st.exStyle & LVS_EX_SUBITEMIMAGES) && st.images[LVSIL_SMALL] ? ImageSize(st, LVSIL_SMALL).cx : 0;
            cell.right = std::min<int>(cell.left + w, cell.right);
        } else if (code != LVIR_BOUNDS && code != LVIR_LABEL && code != LVIR_SELECTBOUNDS) {
            return FALSE;
        }
        *rc = cell;
        return TRUE;
    }
    case LVM_HITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        return info ? HitTest(st, *info, false) : -1;
    }
    case LVM_SUBITEMHITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        return info ? HitTest(st, *info, view == View::Report) : -1;
    }
    case LVM_ENSUREVISIBLE: return EnsureVisible(st, index, LOWORD(lParam) != 0) ? TRUE : FALSE;
    case LVM_SCROLL:
        ScrollBy(st, index, static_cast<int>(lParam));
        return TRUE;
    case LVM_GETTOPINDEX:
        if (view == View::Report) return st.top;
        // The first item of the leftmost column shown: column 2 with 10 rows gives 20.
        if (view == View::List) return st.firstColumn * RowsPerColumn(st);
        return 0;
    case LVM_GETCOUNTPERPAGE: return CountPerPage(st);
    case LVM_GETORIGIN: {
        auto* pt = reinterpret_cast<POINT*>(lParam);
        if (!pt) return FALSE;
        if (view == View::Report || view == View::List) {
            // The list and report views have no origin to tell.
            pt->x = view == View::Report ? st.hscroll : 0;
            pt->y = 0;
            return FALSE;
        }
        *pt = st.origin;
        return TRUE;
    }
    case LVM_GETVIEWRECT: {
        auto* rc = reinterpret_cast<RECT*>(lParam);
        if (!rc || (view != View::Icon && view != View::SmallIcon)) return FALSE;
        *rc = ViewRect(st);
        OffsetRect(rc, -st.origin.x, -st.origin.y);
        return TRUE;
    }
    case LVM_SETITEMPOSITION:
    case LVM_SETITEMPOSITION32: {
        if (!Valid(st, index) || IsOwnerData(st) || (view != View::Icon && view != View::SmallIcon)) return FALSE;
        POINT pt{};
        if (msg == LVM_SETITEMPOSITION) {
            // The short form packs two signed 16-bit values, and the casts keep a negative
            // coordinate negative. The 32-bit form passes a pointer to a POINT instead.
            pt = POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
        } else {
            const auto* p = reinterpret_cast<const POINT*>(lParam);
            if (!p) return FALSE;
            pt = *p;
        }
        // The old place has to be invalidated before the position changes, as its box can't be
        // worked out afterwards. The second call, after the scroll update, covers the new place.
        InvalidateItem(st, index);
        Item& item = st.items[static_cast<size_t>(index)];
        // Positions are given in client coordinates of the icon's corner;
        // kept in view coordinates.
        item.pos = POINT{pt.x + st.origin.x, pt.y + st.origin.y};
        item.placed = true;
        UpdateScrollBars(st);
        InvalidateItem(st, index);
        return TRUE;
    }
    case LVM_GETITEMPOSITION: {
        auto* pt = reinterpret_cast<POINT*>(lParam);
        ItemBoxes boxes{};
        // The geometry call doubles as the index check. The icon views then answer with the cell's
        // corner, the same point LVM_SETITEMPOSITION takes, not the corner of the bounds.
        if (!pt || !ItemGeometry(st, index, boxes)) return FALSE;
        if (view == View::Icon || view == View::SmallIcon) {
            const POINT p = ItemPosition(st, index);
            *pt = POINT{p.x - st.origin.x, p.y - st.origin.y};
        } else {
            *pt = POINT{boxes.bounds.left, boxes.bounds.top};
        }
        return TRUE;
    }
    case LVM_GETITEMSPACING: {
        ListViewState& s = st;
        const SIZE cell = wParam ? SIZE{CellSize(s).cx, CellSize(s).cy} : SIZE{0, 0};
        if (wParam) return MAKELONG(cell.cx, cell.cy);
        // The icon view's spacing, asked from any view.
        if (view == View::Icon) {
            const SIZE c = CellSize(s);
            return MAKELONG(c.cx, c.cy);
        }
        // Repeats the large icon sums from CellSize, which would give the small icon cell in this
        // view. A change to the defaults there must be made here too.
        const SIZE icon = s.images[LVSIL_NORMAL] ? ImageSize(s, LVSIL_NORMAL) : SIZE{32, 32};
        const int cx = s.iconSpacing.cx > 0 ? s.iconSpacing.cx : std::max<int>(GetSystemMetrics(SM_CXICONSPACING), icon.cx + 8);
        const int cy = s.iconSpacing.cy > 0 ? s.iconSpacing.cy : icon.cy + 2 * TextHeight(s) + 12;
        return MAKELONG(cx, cy);
    }
    case LVM_SETICONSPACING: {
        // The old spacing is read before it is overwritten, in the same packed form
        // LVM_GETITEMSPACING returns.
        const LRESULT old = LayoutMessage(st, LVM_GETITEMSPACING, 0, 0, handled);
        const int cx = static_cast<SHORT>(LOWORD(lParam)), cy = static_cast<SHORT>(HIWORD(lParam));
        // -1 goes back to the default spacing.
        st.iconSpacing.cx = cx < 0 ? 0 : cx;
        // Zero is how the state says no spacing was set, since CellSize uses only values above 0.
        // A zero from the caller therefore also brings back the default.
        st.iconSpacing.cy = cy < 0 ? 0 : cy;
        AfterItemsChanged(st);
        return old;
    }
    case LVM_ARRANGE:
        if (view != View::Icon && view != View::SmallIcon) return FALSE;
        Arrange(st, static_cast<UINT>(wParam));
        return TRUE;
    case LVM_UPDATE:
        if (!Valid(st, index)) return FALSE;
        // With auto-arrange on, this also forgets all stored positions, so every item returns to
        // its index slot.
        if (ListStyle(st.hwnd) & LVS_AUTOARRANGE) Arrange(st, LVA_DEFAULT);
        InvalidateItem(st, index);
        return TRUE;
    case LVM_REDRAWITEMS: {
        const int last = static_cast<int>(lParam);
        if (index < 0 || last < index) return FALSE;
        // The end is cut to the last item, so a range reaching past the list is accepted and its
        // surplus ignored.
        for (int i = index; i <= std::min(last, Count(st) - 1); ++i) InvalidateItem(st, i);
        return TRUE;
    }
    case LVM_GETSTRINGWIDTHA: {
        const auto* text = reinterpret_cast<const char*>(lParam);
        return text ? TextWidth(st, text) : 0;
    }
    case LVM_APPROXIMATEVIEWRECT: {
        RECT client{};
        GetClientRect(st.hwnd, &client);
        const int count = index < 0 ? Count(st) : index;
        // A negative half of lParam means the caller has no size in mind, and the current client
        // size takes its place.
        int w = static_cast<SHORT>(LOWORD(lParam)), h = static_cast<SHORT>(HIWORD(lParam));
        if (w < 0) w = client.right;
        if (h < 0) h = client.bottom;
        const int row = RowHeight(st);
        switch (view) {
        case View::Report: return MAKELONG(TotalColumnsWidth(st), HeaderHeight(st) + count * row);
        case View::List: {
            // A height of 200 with rows of 17 holds 11 rows, so 25 items need 3 columns and the
            // height comes to 11 * 17 = 187.
            const int rows = std::max(1, h / row);
            const int columns = (count + rows - 1) / rows;
            return MAKELONG(columns * ListColumnWidth(st), std::min(count, rows) * row);
        }
        default: {
            const SIZE cell = CellSize(st);
            // A width of 320 with cells of 75 holds 4 per row, so 10 items need 3 rows and the
            // answer is 300 wide. Fewer items than fit in one row narrow it to just those.
            const int perRow = std::max(1, w / std::max<int>(1, cell.cx));
            const int rows = (count + perRow - 1) / perRow;
            return MAKELONG(std::min(count, perRow) * cell.cx, rows * cell.cy);
        }
        }
    }
    default: handled = false; return 0;
    }
}

}  // namespace platform::comctl::listview
