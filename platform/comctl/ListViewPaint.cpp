// Painting of the list view in the classic look: the background colour,
// items with their state image, icon (with its overlay, blended when cut or
// selected) and label with an ellipsis when it does not fit; selected items
// in the highlight colours while the control has the focus and in the
// button face colour when it has not (LVS_SHOWSELALWAYS), the focus
// rectangle, grid lines, sub-items in report view, owner-drawn rows
// (LVS_OWNERDRAWFIXED) and the custom-draw stages.
#include "ListViewState.h"

#include <algorithm>

namespace platform::comctl::listview {
namespace {

// CLR_DEFAULT is looked up on each call, so a changed system colour shows at the next paint; other
// values, CLR_NONE included, pass through unchanged.
COLORREF Resolve(COLORREF c, int sys) { return c == CLR_DEFAULT ? GetSysColor(sys) : c; }

struct Colours {
    COLORREF text;
    COLORREF back;  // CLR_NONE: transparent
};

bool ShowsSelection(const ListViewState& st) {
    return st.focused || (ListStyle(st.hwnd) & LVS_SHOWSELALWAYS);
}

// PaintItem also uses these colours for drop-highlighted items, so a drop target in an unfocused
// control gets the button face pair.
Colours SelectedColours(const ListViewState& st) {
    if (st.focused) return Colours{GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT)};
    return Colours{GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNFACE)};
}

void FillColour(HDC dc, const RECT& rc, COLORREF colour) {
    // CLR_NONE leaves the pixels already there, which is how transparent text and control
    // backgrounds work.
    if (colour == CLR_NONE || rc.right <= rc.left || rc.bottom <= rc.top) return;
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
}

void DrawLabel(HDC dc, const std::string& text, RECT rc, int fmt, COLORREF colour, bool center = false) {
    if (rc.right <= rc.left) return;
    // Two pixels of padding on each side; rc is a copy, so the caller's box keeps its size.
    RECT inner{rc.left + 2, rc.top, rc.right - 2, rc.bottom};
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
    // center overrides the column format; only the icon view passes it.
    if (center) format |= DT_CENTER;
    else if ((fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT) format |= DT_RIGHT;
    else if ((fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER) format |= DT_CENTER;
    SetTextColor(dc, colour);
    // The caller has already filled the cell or label, so the text must not paint a background of
    // its own over it.
    SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &inner, format);
}

void DrawImages(ListViewState& st, HDC dc, int index, const ItemBoxes& boxes, int list, UINT state, bool selected) {
    // The state image: state index n draws image n-1.
    const UINT stateImage = (state & LVIS_STATEIMAGEMASK) >> 12;
    // State index 0 means no state image. Bits 0x2000 shift down to 2 and draw image 1. This part
    // does not depend on the item having an icon.
    if (stateImage > 0 && st.images[LVSIL_STATE]) {
        const SIZE s = ImageSize(st, LVSIL_STATE);
        const int y = boxes.stateIcon.top + (boxes.stateIcon.bottom - boxes.stateIcon.top - s.cy) / 2;
        ImageList_Draw(st.images[LVSIL_STATE], static_cast<int>(stateImage) - 1, dc, boxes.stateIcon.left, y,
                       ILD_TRANSPARENT);
    }
    if (!st.images[list]) return;
    const int image = ItemImage(st, index);
    if (image < 0) return;
    const SIZE s = ImageSize(st, list);
    // The overlay index occupies the same bits (0x0F00) in the item state and in the
    // ImageList_Draw flags, so it is passed on without a shift.
    UINT flags = ILD_TRANSPARENT | (state & LVIS_OVERLAYMASK);
    // Cut and drop-highlighted items blend with or without focus; a plain selection blends only
    // while the control has it.
    if ((selected && st.focused) || (state & (LVIS_CUT | LVIS_DROPHILITED))) flags |= ILD_BLEND50;
    const int x = boxes.icon.left + (list == LVSIL_NORMAL ? 0 : 1);
    const int y = boxes.icon.top + (boxes.icon.bottom - boxes.icon.top - s.cy) / 2;
    ImageList_Draw(st.images[list], image, dc, x, y, flags);
}

// CDIS_SELECTED follows the item's own bit, even when ShowsSelection would hide the highlight,
// while CDIS_FOCUS also needs the control to have the focus.
UINT ItemDrawState(const ListViewState& st, UINT state) {
    UINT out = 0;
    if (state & LVIS_SELECTED) out |= CDIS_SELECTED;
    if ((state & LVIS_FOCUSED) && st.focused) out |= CDIS_FOCUS;
    if (!IsWindowEnabled(st.hwnd)) out |= CDIS_DISABLED;
    return out;
}

void SendDrawItem(ListViewState& st, HDC dc, int index, const RECT& rc, UINT state) {
    DRAWITEMSTRUCT d{};
    d.CtlType = ODT_LISTVIEW;
    d.CtlID = static_cast<UINT>(GetDlgCtrlID(st.hwnd));
    d.itemID = static_cast<UINT>(index);
    d.itemAction = ODA_DRAWENTIRE;
    if (state & LVIS_SELECTED) d.itemState |= ODS_SELECTED;
    if ((state & LVIS_FOCUSED) && st.focused) d.itemState |= ODS_FOCUS;
    if (!IsWindowEnabled(st.hwnd)) d.itemState |= ODS_DISABLED;
    d.hwndItem = st.hwnd;
    d.hDC = dc;
    d.rcItem = rc;
    d.itemData = static_cast<ULONG_PTR>(ItemParam(st, index));
    if (HWND parent = GetParent(st.hwnd))
        SendMessageA(parent, WM_DRAWITEM, static_cast<WPARAM>(d.CtlID), reinterpret_cast<LPARAM>(&d));
}

// One item; `wantItems` is the parent's answer to the paint's CDDS_PREPAINT.
void PaintItem(ListViewState& st, HDC dc, int index, DWORD wantItems, const Colours& normal) {
    ItemBoxes boxes{};
    if (!ItemGeometry(st, index, boxes)) return;
    const View view = ViewOf(st.hwnd);
    const UINT state = StateBits(st, index, 0xFFFF);
    // A drop highlight counts as selected regardless of focus and LVS_SHOWSELALWAYS.
    const bool selected = ((state & LVIS_SELECTED) && ShowsSelection(st)) || (state & LVIS_DROPHILITED);
    // Owner-drawn rows leave here, before the item custom-draw stages, labels and focus rectangle.
    // The saved DC undoes whatever the parent selects or clips while drawing.
    if (view == View::Report && (ListStyle(st.hwnd) & LVS_OWNERDRAWFIXED)) {
        const int saved = SaveDC(dc);
        SendDrawItem(st, dc, index, boxes.bounds, state);
        RestoreDC(dc, saved);
        return;
    }
    NMLVCUSTOMDRAW cd{};
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = boxes.bounds;
    cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(index);
    cd.nmcd.uItemState = ItemDrawState(st, state);
    cd.nmcd.lItemlParam = ItemParam(st, index);
    cd.clrText = normal.text;
    cd.clrTextBk = normal.back;
    DWORD answer = CDRF_DODEFAULT;
    // Unless the parent asked for item notifications, answer stays CDRF_DODEFAULT, which also
    // rules out the sub-item and item post-paint stages below.
    if (wantItems & CDRF_NOTIFYITEMDRAW) {
        answer = SendCustomDraw(st.hwnd, cd.nmcd, CDDS_ITEMPREPAINT);
        if (answer & CDRF_SKIPDEFAULT) return;
        // The parent runs its own code during the notification and may delete items, so the index
        // is checked again before it is used.
        if (!Valid(st, index)) return;
    }
    // Read after the notification, so that colours the parent wrote into cd take effect.
    Colours colours{cd.clrText, cd.clrTextBk};
    const Colours highlight = SelectedColours(st);
    const std::string label = ItemText(st, index, 0);
    const int list = view == View::Icon ? LVSIL_NORMAL : LVSIL_SMALL;

    if (view != View::Report) {
        FillColour(dc, boxes.label, selected ? highlight.back : colours.back);
        DrawImages(st, dc, index, boxes, list, state, selected);
        DrawLabel(dc, label, boxes.label, LVCFMT_LEFT, selected ? highlight.text : colours.text, view == View::Icon);
        if ((state & LVIS_FOCUSED) && st.focused) DrawFocusRect(dc, &boxes.label);
    } else {
        const bool fullRow = (st.exStyle & LVS_EX_FULLROWSELECT) != 0;
        RECT selectBox = boxes.select;
        // The highlight and focus rectangle start at the label, leaving the state image and icon
        // outside them.
        selectBox.left = boxes.label.left;
        for (const ColumnSpan& span : ColumnSpans(st)) {
            const RECT cell{span.left, boxes.bounds.top, span.right, boxes.bounds.bottom};
            if (cell.right <= cell.left) continue;
            const int column = span.column;
            if (column >= ColumnCount(st)) break;  // the parent took columns away meanwhile
            Colours cellColours = colours;
            // Column 0 gets no sub-item notification; it takes its colours from the item stage.
            if (column > 0 && (answer & CDRF_NOTIFYSUBITEMDRAW)) {
                // Each sub-item starts from a fresh copy with the item's colours, so a change made
                // for one cell does not carry over to the next.
                NMLVCUSTOMDRAW sub = cd;
                sub.nmcd.rc = cell;
                sub.iSubItem = column;
                sub.clrText = colours.text;
                sub.clrTextBk = colours.back;
                const DWORD subAnswer = SendCustomDraw(st.hwnd, sub.nmcd, CDDS_ITEMPREPAINT | CDDS_SUBITEM);
                // Skips this cell only; the remaining columns are still painted.
                if (subAnswer & CDRF_SKIPDEFAULT) continue;
                if (!Valid(st, index) || column >= ColumnCount(st)) return;
                cellColours = Colours{sub.clrText, sub.clrTextBk};
            }
            // The clip keeps long icons and labels inside their cell. It has to be undone after
            // each column, because intersecting it with the next cell would leave nothing to draw
            // in.
            const int saved = SaveDC(dc);
            IntersectClipRect(dc, cell.left, cell.top, cell.right, cell.bottom);
            const Column& col = st.columns[static_cast<size_t>(column)];
            if (column == 0) {
                // Order matters: cell background, then highlight, then images and label on top.
                FillColour(dc, cell, cellColours.back);
                RECT hl = selectBox;
                if (fullRow) hl.right = cell.right;
                if (selected) FillColour(dc, hl, highlight.back);
                DrawImages(st, dc, index, boxes, list, state, selected);
                DrawLabel(dc, label, boxes.label, LVCFMT_LEFT, selected ? highlight.text : cellColours.text);
            } else {
                // Without LVS_EX_FULLROWSELECT a selected row is highlighted in column 0 only.
                const bool lit = selected && fullRow;
                FillColour(dc, cell, lit ? highlight.back : cellColours.back);
                RECT text = cell;
                if ((st.exStyle & LVS_EX_SUBITEMIMAGES) && st.images[LVSIL_SMALL] && !IsOwnerData(st)) {
                    const Item& item = st.items[static_cast<size_t>(index)];
                    // subs can be shorter than the column list, so the size is tested before the
                    // element is read; a negative image means none.
                    if (static_cast<size_t>(column) < item.subs.size() && item.subs[static_cast<size_t>(column)].image >= 0) {
                        const SIZE s = ImageSize(st, LVSIL_SMALL);
                        ImageList_Draw(st.images[LVSIL_SMALL], item.subs[static_cast<size_t>(column)].image, dc,
                                       cell.left + 1, cell.top + (cell.bottom - cell.top - s.cy) / 2, ILD_TRANSPARENT);
                        // With a 16-pixel image the text rectangle moves 18 pixels right; the 4
                        // added below and the 2 inside DrawLabel start the text at cell.left + 24,
                        // against cell.left + 6 without an image.
                        text.left += s.cx + 2;
                    }
                }
                DrawLabel(dc, ItemText(st, index, column), RECT{text.left + 4, text.top, text.right - 2, text.bottom},
                          col.fmt, lit ? highlight.text : cellColours.text);
            }
            RestoreDC(dc, saved);
            if (!Valid(st, index)) return;
        }
        // Comes after all cells, since their fills would cover it, and outside the per-cell clip,
        // so that it can span the full row.
        if ((state & LVIS_FOCUSED) && st.focused) {
            RECT focus = selectBox;
            if (fullRow) focus.right = boxes.bounds.right;
            DrawFocusRect(dc, &focus);
        }
    }
    if (answer & CDRF_NOTIFYPOSTPAINT) SendCustomDraw(st.hwnd, cd.nmcd, CDDS_ITEMPOSTPAINT);
}

void PaintGridLines(ListViewState& st, HDC dc, const RECT& area) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
    HGDIOBJ old = SelectObject(dc, pen);
    const int h = RowHeight(st);
    // Lines sit on the last pixel of each row: with area.top 20 and height 18 they fall at 37, 55
    // and so on, continuing below the last item. RowHeight must be positive for the loop to
    // advance.
    for (int y = area.top + h - 1; y < area.bottom; y += h) {
        MoveToEx(dc, area.left, y, nullptr);
        LineTo(dc, area.right, y);
    }
    for (const ColumnSpan& span : ColumnSpans(st)) {
        MoveToEx(dc, span.right - 1, area.top, nullptr);
        LineTo(dc, span.right - 1, area.bottom);
    }
    // The pen must be out of the DC before it is deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}

}  // namespace

void Paint(ListViewState& st, HDC dc) {
    const int saved = SaveDC(dc);
    SelectObject(dc, st.font ? static_cast<HGDIOBJ>(st.font) : DefaultControlFont());
    RECT client{};
    GetClientRect(st.hwnd, &client);
    const COLORREF bk = st.bkColor == CLR_NONE ? CLR_NONE : Resolve(st.bkColor, COLOR_WINDOW);
    FillColour(dc, client, bk);
    NMLVCUSTOMDRAW cd{};
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = client;
    cd.clrText = Resolve(st.textColor, COLOR_WINDOWTEXT);
    cd.clrTextBk = st.textBkColor == CLR_NONE ? CLR_NONE : Resolve(st.textBkColor, COLOR_WINDOW);
    const DWORD answer = SendCustomDraw(st.hwnd, cd.nmcd, CDDS_PREPAINT);
    // The background is already filled at this point; skipping leaves out the items, grid lines
    // and post-paint stage.
    if (answer & CDRF_SKIPDEFAULT) {
        RestoreDC(dc, saved);
        return;
    }
    // Colours the parent set during CDDS_PREPAINT become the starting colours of every item.
    const Colours normal{cd.clrText, cd.clrTextBk};
    const View view = ViewOf(st.hwnd);
    const RECT area = ItemArea(st);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    // An empty list gives last = -1, so neither the cache hint nor the loop runs. Views other than
    // report and list keep the whole range.
    int first = 0, last = Count(st) - 1;
    if (view == View::Report) {
        first = st.top;
        // The extra row covers one cut off at the bottom: 100 pixels with 18-pixel rows give 5 +
        // 1, so top 10 paints rows 10 to 16 if they exist.
        last = std::min(last, st.top + (area.bottom - area.top) / RowHeight(st) + 1);
    } else if (view == View::List) {
        const int rows = RowsPerColumn(st);
        first = st.firstColumn * rows;
        const int visible = static_cast<int>(client.right) / std::max(1, ListColumnWidth(st)) + 1;
        // With 10 rows per column, firstColumn 2, a client width of 300 and columns of 120,
        // visible is 3 and items 20 to 49 are painted.
        last = std::min(last, (st.firstColumn + visible) * rows - 1);
    }
    // Sent before any item is painted, so the parent can load the range before it is asked for
    // single items.
    if (IsOwnerData(st) && first <= last) {
        NMLVCACHEHINT hint{};
        hint.iFrom = first;
        hint.iTo = last;
        SendNotify(st.hwnd, LVN_ODCACHEHINT, &hint.hdr);
    }
    // Count is read again on each pass because a notification may have removed items.
    for (int i = first; i <= last && i < Count(st); ++i) PaintItem(st, dc, i, answer, normal);
    // Grid lines follow the items, whose cell fills would otherwise erase them.
    if (view == View::Report && (st.exStyle & LVS_EX_GRIDLINES)) PaintGridLines(st, dc, area);
    if (answer & CDRF_NOTIFYPOSTPAINT) {
        NMLVCUSTOMDRAW post{};
        post.nmcd.hdc = dc;
        post.nmcd.rc = client;
        SendCustomDraw(st.hwnd, post.nmcd, CDDS_POSTPAINT);
    }
    RestoreDC(dc, saved);
}

void NotifyMeasure(ListViewState& st) {
    if (!(ListStyle(st.hwnd) & LVS_OWNERDRAWFIXED)) return;
    MEASUREITEMSTRUCT m{};
    m.CtlType = ODT_LISTVIEW;
    m.CtlID = static_cast<UINT>(GetDlgCtrlID(st.hwnd));
    // Preset height, kept when the parent does not change it.
    m.itemHeight = static_cast<UINT>(TextHeight(st) + 2);
    RECT client{};
    GetClientRect(st.hwnd, &client);
    m.itemWidth = static_cast<UINT>(std::max<LONG>(0, client.right));
    if (HWND parent = GetParent(st.hwnd))
        SendMessageA(parent, WM_MEASUREITEM, static_cast<WPARAM>(m.CtlID), reinterpret_cast<LPARAM>(&m));
    // Limits the parent's answer: 0 becomes 1 and 5000 becomes 1000.
    st.ownerHeight = std::clamp(static_cast<int>(m.itemHeight), 1, 1000);
}

}  // namespace platform::comctl::listview
