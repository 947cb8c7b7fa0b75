// Painting the tree view in the classic look: dotted lines joining items to
// their parents and siblings (TVS_HASLINES), the boxed + and - of items
// with children (TVS_HASBUTTONS), state images, images, labels (bold ones
// in a bold face), the selection in COLOR_HIGHLIGHT while the control has
// the focus (COLOR_BTNFACE without it under TVS_SHOWSELALWAYS), the drop
// target highlighted instead of the selection, the hot label of
// TVS_TRACKSELECT, the insertion mark, and the focus rectangle.
// The parent joins in through NM_CUSTOMDRAW (NMTVCUSTOMDRAW).
#include "TreeViewState.h"

#include <algorithm>

namespace platform::comctl::treeview {
namespace {

constexpr int kBoxHalf = 4;  // the +/- box is 9 pixels square

struct Colors {
    COLORREF back;
    COLORREF text;
    COLORREF line;
};

// Dotted lines put a pixel on every other position of the content (not of
// the window), so that they stay joined while the tree scrolls.
void DotsAcross(HDC dc, int x1, int x2, int y, int phase, COLORREF c) {
    for (int x = x1; x <= x2; ++x)
        if (((x + phase) & 1) == 0) SetPixel(dc, x, y, c);
}
void DotsDown(HDC dc, int x, int y1, int y2, int phase, COLORREF c) {
    for (int y = y1; y <= y2; ++y)
        if (((y + phase) & 1) == 0) SetPixel(dc, x, y, c);
}

void Solid(HDC dc, RECT r, COLORREF c) {
    HBRUSH brush = CreateSolidBrush(c);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void PaintLines(HWND hwnd, TreeState& s, HDC dc, Item* item, const ItemBoxes& p, const Colors& colors) {
    if (p.button.right <= p.button.left) return;  // items without a column before them
    const int h = p.row.bottom - p.row.top;
    const int cx = p.button.left + s.indent / 2;
    const int cy = p.row.top + h / 2;
    const int xPhase = s.xOffset, yPhase = s.rowUnits[static_cast<size_t>(s.topRow)] * ItemHeight(hwnd, s);
    DotsAcross(dc, cx, p.button.right - 1, cy, xPhase + cy, colors.line);
    if (item->prev || item->parent != &s.root) DotsDown(dc, cx, p.row.top, cy, yPhase + cx, colors.line);
    if (item->next) DotsDown(dc, cx, cy, p.row.bottom - 1, yPhase + cx, colors.line);
    for (Item* a = item->parent; a && a != &s.root; a = a->parent) {
        if (!a->next) continue;
        const int ax = ItemX(hwnd, s, a) - s.indent + s.indent / 2;
        if (ax < p.button.left) DotsDown(dc, ax, p.row.top, p.row.bottom - 1, yPhase + ax, colors.line);
    }
}

void PaintButton(HDC dc, TreeState& s, const Item* item, const ItemBoxes& p) {
    const int cx = p.button.left + s.indent / 2;
    const int cy = (p.row.top + p.row.bottom) / 2;
    const RECT box{cx - kBoxHalf, cy - kBoxHalf, cx + kBoxHalf + 1, cy + kBoxHalf + 1};
    Solid(dc, box, GetSysColor(COLOR_WINDOW));
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_GRAYTEXT));
    FrameRect(dc, &box, frame);
    DeleteObject(frame);
    const COLORREF sign = GetSysColor(COLOR_WINDOWTEXT);
    Solid(dc, RECT{cx - 2, cy, cx + 3, cy + 1}, sign);
    if (!IsExpanded(item) || (item->state & TVIS_EXPANDPARTIAL)) Solid(dc, RECT{cx, cy - 2, cx + 1, cy + 3}, sign);
}

void PaintItem(HWND hwnd, HDC dc, Item* item, const Colors& colors, DWORD treeAnswer, const RECT* clip) {
    TreeState* s = StateOf(hwnd);
    ItemBoxes p{};
    if (!s || !BoxesOf(hwnd, *s, item, p)) return;
    RECT overlap{};
    if (clip && !IntersectRect(&overlap, &p.row, clip)) return;
    const DWORD style = StyleOf(hwnd);
    const bool selected = (item->state & TVIS_SELECTED) != 0;
    const bool dropTarget = (item->state & TVIS_DROPHILITED) != 0;
    const bool stolen = s->dropHilite && s->dropHilite != item;  // a drop target takes the highlight
    const bool highlight = dropTarget || (selected && s->focused && !stolen);
    const bool grey = !highlight && selected && !stolen && (style & TVS_SHOWSELALWAYS);

    NMTVCUSTOMDRAW cd{};
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = p.row;
    cd.nmcd.dwItemSpec = reinterpret_cast<DWORD_PTR>(item);
    cd.nmcd.lItemlParam = item->lParam;
    cd.nmcd.uItemState = (selected ? CDIS_SELECTED : 0) | (s->focused && s->caret == item ? CDIS_FOCUS : 0) |
                         (IsWindowEnabled(hwnd) ? 0 : CDIS_DISABLED);
    cd.iLevel = LevelOf(item);
    const bool hot = s->hot == item && !highlight;
    cd.nmcd.uItemState |= hot ? CDIS_HOT : 0;
    cd.clrText = highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : hot ? GetSysColor(COLOR_HOTLIGHT) : colors.text;
    cd.clrTextBk = highlight ? GetSysColor(COLOR_HIGHLIGHT) : grey ? GetSysColor(COLOR_BTNFACE) : colors.back;
    DWORD itemAnswer = CDRF_DODEFAULT;
    if (treeAnswer & CDRF_NOTIFYITEMDRAW) {
        itemAnswer = SendCustomDraw(hwnd, cd.nmcd, CDDS_ITEMPREPAINT);
        if (!(s = StateOf(hwnd)) || !IsItem(*s, item)) return;
    }
    if (!(itemAnswer & CDRF_SKIPDEFAULT)) {
        if (style & TVS_HASLINES) PaintLines(hwnd, *s, dc, item, p, colors);
        if ((style & TVS_HASBUTTONS) && p.button.right > p.button.left && HasChildren(hwnd, item))
            PaintButton(dc, *s, item, p);
        if (!(s = StateOf(hwnd)) || !IsItem(*s, item)) return;
        const int h = p.row.bottom - p.row.top;
        const UINT stateImage = (item->state >> 12) & 0xF;
        if (s->stateImages && stateImage) {
            int cx = 0, cy = 0;
            ImageList_GetIconSize(s->stateImages, &cx, &cy);
            ImageList_Draw(s->stateImages, static_cast<int>(stateImage), dc, p.stateIcon.left, p.row.top + (h - cy) / 2,
                           ILD_TRANSPARENT);
        }
        if (s->normalImages) {
            const int index = ImageOf(hwnd, item, selected);
            if (!(s = StateOf(hwnd)) || !IsItem(*s, item)) return;
            int cx = 0, cy = 0;
            ImageList_GetIconSize(s->normalImages, &cx, &cy);
            UINT flags = ILD_TRANSPARENT | (item->state & TVIS_OVERLAYMASK);
            if (item->state & TVIS_CUT) flags |= ILD_BLEND50;
            if (index >= 0) ImageList_Draw(s->normalImages, index, dc, p.icon.left, p.row.top + (h - cy) / 2, flags);
        }
        RECT back = p.label;
        if ((style & TVS_FULLROWSELECT) && !(style & TVS_HASLINES)) back.right = std::max(back.right, p.row.right);
        if (cd.clrTextBk != colors.back) Solid(dc, back, cd.clrTextBk);
        if (!(itemAnswer & CDRF_NEWFONT))
            SelectObject(dc, (item->state & TVIS_BOLD) && s->boldFont ? s->boldFont : (s->font ? s->font : DefaultControlFont()));
        const std::string text = TextOf(hwnd, item);
        if (!(s = StateOf(hwnd)) || !IsItem(*s, item)) return;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, cd.clrText);
        RECT textRect = p.label;
        textRect.left += 2;
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (hot) {
            // The hot label is underlined, as a link is.
            TEXTMETRICA tm{};
            GetTextMetricsA(dc, &tm);
            const int baseline = (p.label.top + p.label.bottom + tm.tmHeight) / 2 - tm.tmDescent + 1;
            Solid(dc, RECT{textRect.left, baseline, p.label.right - 2, baseline + 1}, cd.clrText);
        }
        if (s->focused && s->caret == item)
            DrawFocusRect(dc, &back);
    }
    if (itemAnswer & CDRF_NOTIFYPOSTPAINT) SendCustomDraw(hwnd, cd.nmcd, CDDS_ITEMPOSTPAINT);
}

}  // namespace

void Paint(HWND hwnd, HDC dc, const RECT* clip) {
    TreeState* s = StateOf(hwnd);
    if (!s || !dc) return;
    RECT client{};
    GetClientRect(hwnd, &client);
    Colors colors{};
    colors.back = s->bkColor == CLR_NONE ? GetSysColor(COLOR_WINDOW) : s->bkColor;
    colors.text = !IsWindowEnabled(hwnd) ? GetSysColor(COLOR_GRAYTEXT)
                  : s->textColor == CLR_NONE ? GetSysColor(COLOR_WINDOWTEXT)
                                             : s->textColor;
    colors.line = s->lineColor == CLR_DEFAULT ? GetSysColor(COLOR_GRAYTEXT) : s->lineColor;

    NMTVCUSTOMDRAW cd{};
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = client;
    const DWORD answer = SendCustomDraw(hwnd, cd.nmcd, CDDS_PREPAINT);
    if (!(s = StateOf(hwnd))) return;
    if (answer & CDRF_SKIPDEFAULT) return;
    Solid(dc, clip ? *clip : client, colors.back);
    HGDIOBJ oldFont = SelectObject(dc, s->font ? s->font : DefaultControlFont());
    const int h = ItemHeight(hwnd, *s);
    const std::vector<Item*> rows = Rows(*s);
    const std::vector<int> units = s->rowUnits;
    const int top = std::max(s->topRow, 0);
    for (int r = top; r < static_cast<int>(rows.size()); ++r) {
        if ((units[static_cast<size_t>(r)] - units[static_cast<size_t>(top)]) * h >= client.bottom) break;
        if (!(s = StateOf(hwnd)) || !IsItem(*s, rows[static_cast<size_t>(r)])) break;
        PaintItem(hwnd, dc, rows[static_cast<size_t>(r)], colors, answer, clip);
    }
    SelectObject(dc, oldFont);
    // The insertion mark: a two-pixel line along the item's top or bottom,
    // from its images to the end of its label.
    ItemBoxes mark{};
    if ((s = StateOf(hwnd)) && s->insertMark && BoxesOf(hwnd, *s, s->insertMark, mark)) {
        const int y = s->insertAfter ? mark.row.bottom - 1 : mark.row.top;
        RECT line{mark.stateIcon.left, y - 1, mark.label.right, y + 1};
        Solid(dc, line, s->insertMarkColor == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : s->insertMarkColor);
    }
    if ((answer & CDRF_NOTIFYPOSTPAINT) && StateOf(hwnd)) SendCustomDraw(hwnd, cd.nmcd, CDDS_POSTPAINT);
}

}  // namespace platform::comctl::treeview
