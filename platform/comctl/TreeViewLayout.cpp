// Where the tree view's items are: one row per item whose ancestors are
// all expanded, each row indented by its level, with the +/- box in the
// column before the item, then the state image, the image and the label.
// Hit testing, item rectangles and the scroll bars follow from that.
#include "TreeViewState.h"

#include <algorithm>

namespace platform::comctl::treeview {
namespace {

// Space between the image and the label, and around the label's text.
constexpr int kIconGap = 3;
constexpr int kLabelPad = 2;

// Number of indent steps left of the item. Lines or buttons at the root take an extra column, so
// an item at level 2 has 3 columns with TVS_LINESATROOT plus TVS_HASLINES, and 2 without
// TVS_LINESATROOT.
int Columns(HWND hwnd, const Item* item) {
    const DWORD style = StyleOf(hwnd);
    const bool rootColumn = (style & TVS_LINESATROOT) && (style & (TVS_HASLINES | TVS_HASBUTTONS));
    return LevelOf(item) + (rootColumn ? 1 : 0);
}

// A null list gives 0 by 0, so callers can feed the result straight into a maximum.
SIZE ImageSize(HIMAGELIST images) {
    int cx = 0, cy = 0;
    if (images) ImageList_GetIconSize(images, &cx, &cy);
    return SIZE{cx, cy};
}

}  // namespace

// Height of one unit row, cached in s.itemHeight; 0 there means it must be measured again, as
// ResetFont requests. The tallest of text, image and state image wins: a text height of 16 gives
// 19, then 20 once made even.
int ItemHeight(HWND hwnd, TreeState& s) {
    if (s.itemHeight > 0) return s.itemHeight;
    int height = 16;
    if (HDC dc = GetDC(hwnd)) {
        HGDIOBJ old = SelectObject(dc, s.font ? s.font : DefaultControlFont());
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        // The previous font goes back into the DC before release, so the control's font is not
        // left selected there.
        SelectObject(dc, old);
        ReleaseDC(hwnd, dc);
        height = tm.tmHeight + 3;
    }
    height = std::max({height, static_cast<int>(ImageSize(s.normalImages).cy), static_cast<int>(ImageSize(s.stateImages).cy)});
    // Rows stay of even height unless TVS_NONEVENHEIGHT, so that the
    // dotted lines of one row meet those of the next.
    if ((height & 1) && !(StyleOf(hwnd) & TVS_NONEVENHEIGHT)) ++height;
    s.itemHeight = height;
    return height;
}

// Counts whole units of the base height, not items: an item with integral 2 uses up two. A client
// height of 105 with rows of 16 gives 6.
int VisibleRows(HWND hwnd, TreeState& s) {
    RECT client{};
    GetClientRect(hwnd, &client);
    return std::max(0, static_cast<int>(client.bottom) / ItemHeight(hwnd, s));
}

// The smallest top row from which everything to the end fits on one page. With integrals 1, 1, 2,
// 1 the rowUnits are 0, 1, 2, 4, 5; for a page of 3 the loop stops at row 2, where 5 - 2 = 3 fits.
int MaxTopRow(HWND hwnd, TreeState& s) {
    // Rows must run before rowUnits is read, since it rebuilds both together.
    const auto& rows = Rows(s);
    const int page = std::max(VisibleRows(hwnd, s), 1);
    const int total = s.rowUnits.back();
    int top = 0;
    while (top < static_cast<int>(rows.size()) && total - s.rowUnits[static_cast<size_t>(top)] > page) ++top;
    return top;
}

// Left edge in client coordinates, after scrolling: 3 columns of 19 with an xOffset of 10 give 47.
int ItemX(HWND hwnd, TreeState& s, const Item* item) { return Columns(hwnd, item) * s.indent - s.xOffset; }

// Fetching the text can send TVN_GETDISPINFO, so this call may run code in the parent window. The
// padding counts on both sides: 40 pixels of text give 44.
int LabelWidth(HWND hwnd, TreeState& s, Item* item) {
    const std::string text = TextOf(hwnd, item);
    SIZE size{0, 0};
    if (HDC dc = GetDC(hwnd)) {
        HFONT font = (item->state & TVIS_BOLD) && s.boldFont ? s.boldFont : (s.font ? s.font : DefaultControlFont());
        HGDIOBJ old = SelectObject(dc, font);
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(hwnd, dc);
    }
    return size.cx + 2 * kLabelPad;
}

// Fills the boxes from left to right, each part starting where the one before ended. Returns
// false, leaving boxes untouched, if an ancestor is collapsed. Rows scrolled off the top still
// succeed and get a negative y.
bool BoxesOf(HWND hwnd, TreeState& s, Item* item, ItemBoxes& boxes) {
    const int row = RowOf(s, item);
    if (row < 0) return false;
    const int h = ItemHeight(hwnd, s);
    RECT client{};
    GetClientRect(hwnd, &client);
    const int y = (s.rowUnits[static_cast<size_t>(row)] - s.rowUnits[static_cast<size_t>(s.topRow)]) * h;
    boxes.row = {0, y, std::max(static_cast<int>(client.right), 0), y + h * std::max(item->integral, 1)};
    const int bottom = boxes.row.bottom;
    int x = ItemX(hwnd, s, item);
    // The button sits in the column before x; without such a column its box has no width and
    // cannot be hit.
    boxes.button = Columns(hwnd, item) > 0 ? RECT{x - s.indent, y, x, bottom} : RECT{x, y, x, bottom};
    boxes.stateIcon = {x, y, x, bottom};
    // Bits 12 to 15 of the state hold the state image index, and 0 means none, so the box then
    // stays empty and takes no room.
    if (s.stateImages && (item->state >> 12) & 0xF) {
        x += ImageSize(s.stateImages).cx;
        boxes.stateIcon.right = x;
    }
    boxes.icon = {x, y, x, bottom};
    if (s.normalImages) {
        x += ImageSize(s.normalImages).cx;
        boxes.icon.right = x;
        x += kIconGap;
    }
    boxes.label = {x, y, x + LabelWidth(hwnd, s, item), bottom};
    return true;
}

// Points outside the client area yield only direction flags, which may combine, and no item.
// Inside, the row is found first and then the part of it, tested from left to right.
Item* HitTest(HWND hwnd, TreeState& s, POINT pt, UINT& flags) {
    RECT client{};
    GetClientRect(hwnd, &client);
    flags = 0;
    if (pt.x < client.left) flags |= TVHT_TOLEFT;
    else if (pt.x >= client.right) flags |= TVHT_TORIGHT;
    if (pt.y < client.top) flags |= TVHT_ABOVE;
    else if (pt.y >= client.bottom) flags |= TVHT_BELOW;
    if (flags) return nullptr;
    const auto& rows = Rows(s);
    const int units = s.rowUnits[static_cast<size_t>(s.topRow)] + pt.y / ItemHeight(hwnd, s);
    // Finds the last row starting at or before this unit. With rowUnits 0, 1, 3, 4, unit 2 gives
    // index 2 - 1 = 1, the lower half of a double row. Past the last row, or in an empty tree, the
    // result equals rows.size() and is rejected below.
    const int row = static_cast<int>(std::upper_bound(s.rowUnits.begin(), s.rowUnits.end(), units) - s.rowUnits.begin()) - 1;
    if (row < 0 || row >= static_cast<int>(rows.size())) {
        flags = TVHT_NOWHERE;
        return nullptr;
    }
    Item* item = rows[static_cast<size_t>(row)];
    ItemBoxes boxes{};
    BoxesOf(hwnd, s, item, boxes);
    if (pt.x < boxes.stateIcon.left) {
        const bool onButton = (StyleOf(hwnd) & TVS_HASBUTTONS) && pt.x >= boxes.button.left &&
                              pt.x < boxes.button.right && HasChildren(hwnd, item);
        flags = onButton ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
    } else if (pt.x < boxes.stateIcon.right) {
        flags = TVHT_ONITEMSTATEICON;
    } else if (pt.x < boxes.icon.right) {
        flags = TVHT_ONITEMICON;
    } else if (pt.x >= boxes.label.left && pt.x < boxes.label.right) {
        flags = TVHT_ONITEMLABEL;
    } else if (pt.x < boxes.label.left) {
        flags = TVHT_ONITEMICON;  // the gap after the image belongs to it
    } else {
        flags = TVHT_ONITEMRIGHT;
    }
    return item;
}

void UpdateScrollBars(HWND hwnd, TreeState& s) {
    const DWORD style = StyleOf(hwnd);
    if (style & TVS_NOSCROLL) return;
    const int rows = static_cast<int>(Rows(s).size());
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // Scrolled by rows: the page is what lets the last row come up to the
    // bottom.
    si.nMax = std::max(rows - 1, 0);
    // The largest position Windows allows is nMax - nPage + 1, which this makes equal to
    // MaxTopRow: 10 rows with a MaxTopRow of 6 give nMax 9, page 4 and 9 - 4 + 1 = 6.
    si.nPage = static_cast<UINT>(std::max(rows - MaxTopRow(hwnd, s), 1));
    si.nPos = s.topRow;
    SetScrollInfo(hwnd, SB_VERT, &si, s.redraw);
    if (style & TVS_NOHSCROLL) return;
    // The width of the widest row decides the horizontal range.
    int widest = 0;
    // Walks a copy, because measuring a label can call the parent, which may change the tree and
    // rebuild s.rows. Window and item are therefore looked up again before each row is measured.
    for (Item* item : std::vector<Item*>(Rows(s))) {
        TreeState* now = StateOf(hwnd);
        if (!now || !IsItem(*now, item)) return;
        // Adding xOffset back cancels the scrolling within ItemX, so the range does not depend on
        // the current position.
        const int right = ItemX(hwnd, s, item) + s.xOffset +
                          (s.stateImages && ((item->state >> 12) & 0xF) ? ImageSize(s.stateImages).cx : 0) +
                          (s.normalImages ? ImageSize(s.normalImages).cx + kIconGap : 0) + LabelWidth(hwnd, s, item);
        widest = std::max(widest, right);
    }
    RECT client{};
    GetClientRect(hwnd, &client);
    si.nMax = std::max(widest - 1, 0);
    si.nPage = static_cast<UINT>(std::max(static_cast<int>(client.right), 0));
    si.nPos = s.xOffset;
    SetScrollInfo(hwnd, SB_HORZ, &si, s.redraw);
}

// Out of range values are clamped, and nothing is redrawn when the top row stays the same.
void ScrollTo(HWND hwnd, TreeState& s, int topRow) {
    topRow = std::clamp(topRow, 0, MaxTopRow(hwnd, s));
    if (topRow == s.topRow) return;
    s.topRow = topRow;
    UpdateScrollBars(hwnd, s);
    if (s.redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

void ScrollHorizontally(HWND hwnd, TreeState& s, int xOffset) {
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE;
    int limit = 0;
    // The limit comes from the range UpdateScrollBars last set: nMax 299 and page 200 allow
    // offsets 0 to 100. If the range can't be read, only 0 is allowed.
    if (GetScrollInfo(hwnd, SB_HORZ, &si)) limit = std::max(si.nMax - static_cast<int>(si.nPage) + 1, 0);
    xOffset = std::clamp(xOffset, 0, limit);
    if (xOffset == s.xOffset) return;
    s.xOffset = xOffset;
    UpdateScrollBars(hwnd, s);
    if (s.redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

// Scrolls as little as possible and returns whether the top row moved; an item under a collapsed
// ancestor gives false.
bool ScrollIntoView(HWND hwnd, TreeState& s, Item* item) {
    const int row = RowOf(s, item);
    if (row < 0) return false;
    const int page = std::max(VisibleRows(hwnd, s), 1);
    const int before = s.topRow;
    if (row < s.topRow) {
        ScrollTo(hwnd, s, row);
    } else {
        int top = s.topRow;
        // The unit just below the item. For single rows, a page of 3 and row 4, end is 5 and top
        // goes from 0 to 2. Stopping at the row itself keeps the start of an item taller than the
        // page in view.
        const int end = s.rowUnits[static_cast<size_t>(row) + 1];
        while (top < row && end - s.rowUnits[static_cast<size_t>(top)] > page) ++top;
        ScrollTo(hwnd, s, top);
    }
    return s.topRow != before;
}

// To be called after a change to the tree or its measures. MaxTopRow rebuilds the rows, so the top
// row is valid again even with redraw off; only scroll bars and painting are skipped then.
void Changed(HWND hwnd, TreeState& s) {
    s.rowsDirty = true;
    s.topRow = std::clamp(s.topRow, 0, MaxTopRow(hwnd, s));
    if (!s.redraw) return;
    UpdateScrollBars(hwnd, s);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void InvalidateItem(HWND hwnd, TreeState& s, Item* item) {
    if (!s.redraw) return;
    ItemBoxes boxes{};
    if (BoxesOf(hwnd, s, item, boxes)) InvalidateRect(hwnd, &boxes.row, TRUE);
}

// Rebuilds the bold font as a copy of the current one with another weight. The state owns
// boldFont, so the old one is deleted first; s.font is left alone.
void ResetFont(HWND hwnd, TreeState& s) {
    if (s.boldFont) DeleteObject(s.boldFont);
    s.boldFont = nullptr;
    LOGFONTA lf{};
    if (GetObjectA(s.font ? s.font : DefaultControlFont(), sizeof(lf), &lf)) {
        lf.lfWeight = FW_BOLD;
        s.boldFont = CreateFontIndirectA(&lf);
    }
    // A height set by the caller survives a font change; otherwise 0 makes ItemHeight measure
    // again.
    if (!s.customHeight) s.itemHeight = 0;
    Changed(hwnd, s);
}

}  // namespace platform::comctl::treeview
