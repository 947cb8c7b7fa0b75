// Painting the tab control in the classic look: the page beside the tabs
// framed by a raised 2-pixel edge, each tab a raised box open towards the
// page, the selected tab drawn larger and joined to the page (the page's
// top edge is broken under it), buttons (TCS_BUTTONS) raised or, when
// selected, sunken; images and labels, highlighted tabs in COLOR_HIGHLIGHT,
// the focus rectangle on the focused tab, owner-drawn tabs through
// WM_DRAWITEM (ODT_TAB), and the two scroll arrows of a single row.
#include "TabState.h"

#include <algorithm>

namespace platform::comctl::tab {
namespace {

void Fill(HDC dc, RECT r, int sysColor) { FillRect(dc, &r, GetSysColorBrush(sysColor)); }

void PaintContent(HWND hwnd, TabState& s, HDC dc, int index, RECT inner) {
    const TabItem& item = s.items[static_cast<size_t>(index)];
    const DWORD style = StyleOf(hwnd);
    const bool selected = index == s.curSel;
    if (style & TCS_OWNERDRAWFIXED) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_TAB;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        dis.itemID = static_cast<UINT>(index);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (selected ? ODS_SELECTED : 0) | (s.focused && index == s.curFocus ? ODS_FOCUS : 0) |
                        (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
        dis.hwndItem = hwnd;
        dis.hDC = dc;
        dis.rcItem = inner;
        LPARAM data = 0;
        std::copy_n(item.extra.begin(), std::min(item.extra.size(), sizeof(data)), reinterpret_cast<unsigned char*>(&data));
        dis.itemData = static_cast<ULONG_PTR>(data);
        SendMessageA(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    const bool highlighted = (item.state & TCIS_HIGHLIGHTED) != 0;
    if (highlighted) Fill(dc, inner, COLOR_HIGHLIGHT);
    int cx = 0, cy = 0;
    const bool hasImage = s.images && item.image >= 0;
    if (hasImage) ImageList_GetIconSize(s.images, &cx, &cy);
    SIZE text{};
    GetTextExtentPoint32A(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text);
    const int contentWidth = text.cx + (hasImage ? cx + 3 : 0);
    // The image and label are centred together, or the label left with
    // TCS_FORCELABELLEFT (the image then stays at the left edge too).
    int x = (style & (TCS_FORCELABELLEFT | TCS_FORCEICONLEFT))
                ? inner.left + s.padding.cx
                : inner.left + std::max((inner.right - inner.left - contentWidth) / 2, 0);
    if (hasImage) {
        const int iconX = (style & (TCS_FORCEICONLEFT | TCS_FORCELABELLEFT)) ? inner.left + s.padding.cx : x;
        ImageList_Draw(s.images, item.image, dc, iconX, inner.top + (inner.bottom - inner.top - cy) / 2, ILD_TRANSPARENT);
        x = std::max(x, iconX) + cx + 3;
    }
    RECT label{x, inner.top, inner.right, inner.bottom};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(!IsWindowEnabled(hwnd) ? COLOR_GRAYTEXT
                                 : highlighted        ? COLOR_HIGHLIGHTTEXT
                                                      : COLOR_BTNTEXT));
    DrawTextA(dc, item.text.c_str(), static_cast<int>(item.text.size()), &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (s.focused && index == s.curFocus && !(style & TCS_FOCUSNEVER)) {
        RECT focus = inner;
        InflateRect(&focus, -1, -1);
        DrawFocusRect(dc, &focus);
    }
}

// `pageEdge`: the page's side that the tabs touch (its top, or its bottom
// with TCS_BOTTOM).
void PaintTab(HWND hwnd, TabState& s, HDC dc, int index, int pageEdge) {
    const RECT r = DrawnRect(hwnd, s, index);
    const bool selected = index == s.curSel;
    const bool bottom = (StyleOf(hwnd) & TCS_BOTTOM) != 0;
    RECT box = r;
    Fill(dc, box, COLOR_BTNFACE);
    DrawEdge(dc, &box, EDGE_RAISED, BF_LEFT | BF_RIGHT | BF_SOFT | (bottom ? BF_BOTTOM : BF_TOP));
    RECT inner{r.left + 2, r.top, r.right - 2, r.bottom};
    if (bottom) {
        inner.bottom -= 2;
        if (!selected) inner.top = std::max(inner.top, static_cast<LONG>(pageEdge));
    } else {
        inner.top += 2;
        if (!selected) inner.bottom = std::min(inner.bottom, static_cast<LONG>(pageEdge));
    }
    if (selected) {
        // Joined to the page: the page's edge is erased where the tab meets it.
        RECT join{r.left + 1, bottom ? pageEdge - 2 : pageEdge, r.right - 2, bottom ? pageEdge : pageEdge + 2};
        Fill(dc, join, COLOR_BTNFACE);
    }
    PaintContent(hwnd, s, dc, index, inner);
}

void PaintButton(HWND hwnd, TabState& s, HDC dc, int index) {
    RECT r = s.items[static_cast<size_t>(index)].rect;
    const bool down = index == s.curSel || (s.items[static_cast<size_t>(index)].state & TCIS_BUTTONPRESSED);
    Fill(dc, r, COLOR_BTNFACE);
    if (!(StyleOf(hwnd) & TCS_FLATBUTTONS) || down) DrawEdge(dc, &r, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    RECT inner{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    if (down) OffsetRect(&inner, 1, 1);
    PaintContent(hwnd, s, dc, index, inner);
}

}  // namespace

void Paint(HWND hwnd, HDC dc) {
    TabState* s = StateOf(hwnd);
    if (!s || !dc) return;
    if (s->dirty) Layout(hwnd, *s);
    RECT client{};
    GetClientRect(hwnd, &client);
    Fill(dc, client, COLOR_BTNFACE);
    const DWORD style = StyleOf(hwnd);
    HGDIOBJ oldFont = SelectObject(dc, s->font ? s->font : DefaultControlFont());
    const int strip = StripHeight(hwnd, *s);
    const int clipRight = s->arrows ? s->leftArrow.left : client.right;
    const bool bottom = (style & TCS_BOTTOM) != 0;
    const int pageEdge = bottom ? client.bottom - strip : strip;
    if (!(style & TCS_BUTTONS)) {
        RECT page = bottom ? RECT{0, 0, client.right, pageEdge} : RECT{0, strip, client.right, client.bottom};
        DrawEdge(dc, &page, EDGE_RAISED, BF_RECT | BF_SOFT);
    }
    // Tabs behind the scroll arrows are cut off at the arrows.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, 0, 0, clipRight, client.bottom);
    const int count = static_cast<int>(s->items.size());
    if (style & TCS_BUTTONS) {
        for (int i = 0; i < count; ++i) PaintButton(hwnd, *s, dc, i);
    } else {
        for (int i = 0; i < count; ++i)
            if (i != s->curSel) PaintTab(hwnd, *s, dc, i, pageEdge);
        if (s->curSel >= 0 && s->curSel < count) PaintTab(hwnd, *s, dc, s->curSel, pageEdge);
    }
    RestoreDC(dc, saved);
    if (s->arrows) {
        const int last = static_cast<int>(s->items.size()) - 1;
        const bool moreRight = last >= 0 && s->items[static_cast<size_t>(last)].rect.right > s->leftArrow.left;
        RECT left = s->leftArrow, right = s->rightArrow;
        DrawFrameControl(dc, &left, DFC_SCROLL, DFCS_SCROLLLEFT | (s->firstVisible > 0 ? 0 : DFCS_INACTIVE));
        DrawFrameControl(dc, &right, DFC_SCROLL, DFCS_SCROLLRIGHT | (moreRight ? 0 : DFCS_INACTIVE));
    }
    SelectObject(dc, oldFont);
}

}  // namespace platform::comctl::tab
