// Painting of the header in the classic look: each item a raised button
// (pushed in while the mouse presses it), its bitmap or image, its text with
// an ellipsis when it does not fit, and the sort arrow; owner-drawn items
// through WM_DRAWITEM (ODT_HEADER), and custom draw.
#include "HeaderState.h"

#include <algorithm>

namespace platform::comctl::header {
namespace {

// The sort arrow: a small triangle in the shadow colour, pointing up for
// HDF_SORTUP and down for HDF_SORTDOWN, at the right of the item.
void DrawSortArrow(HDC dc, const RECT& rc, bool up) {
    const int size = 4;
    const int cx = rc.right - 8 - size;
    const int cy = (rc.top + rc.bottom) / 2;
    POINT pts[3];
    if (up) {
        pts[0] = {cx - size, cy + size / 2};
        pts[1] = {cx + size, cy + size / 2};
        pts[2] = {cx, cy - size / 2 - 1};
    } else {
        pts[0] = {cx - size, cy - size / 2};
        pts[1] = {cx + size, cy - size / 2};
        pts[2] = {cx, cy + size / 2 + 1};
    }
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(COLOR_BTNSHADOW));
    Polygon(dc, pts, 3);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

void DrawBitmap(HDC dc, HBITMAP bitmap, int x, const RECT& rc) {
    BITMAP bm{};
    if (!GetObjectA(bitmap, sizeof(bm), &bm)) return;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bitmap);
    const int h = std::min<int>(bm.bmHeight, rc.bottom - rc.top);
    const int w = std::min<int>(bm.bmWidth, std::max<int>(0, rc.right - x));
    BitBlt(dc, x, rc.top + (rc.bottom - rc.top - h) / 2, w, h, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
}

void DrawItemFace(HeaderState& st, HDC dc, int index, RECT rc, bool pressed) {
    // A copy: asking the parent for a callback text may change the items.
    const HeaderItem item = st.items[static_cast<size_t>(index)];
    const DWORD style = HeaderStyle(st.hwnd);
    FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    RECT edge = rc;
    if (pressed) DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT | BF_FLAT);
    else DrawEdge(dc, &edge, (style & HDS_BUTTONS) ? EDGE_RAISED : EDGE_ETCHED,
                  (style & HDS_BUTTONS) ? BF_RECT : (BF_RIGHT | BF_BOTTOM));
    RECT inner{rc.left + 6, rc.top + 2, rc.right - 6, rc.bottom - 2};
    if (pressed) OffsetRect(&inner, 1, 1);
    const int margin = st.bitmapMargin > 0 ? st.bitmapMargin : 3;
    if ((item.fmt & HDF_IMAGE) && st.images) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(st.images, &cx, &cy);
        if (inner.left + cx <= inner.right) {
            ImageList_Draw(st.images, item.image, dc, inner.left, inner.top + (inner.bottom - inner.top - cy) / 2,
                           ILD_TRANSPARENT);
            inner.left += cx + margin;
        }
    }
    if ((item.fmt & HDF_BITMAP) && item.bitmap) {
        BITMAP bm{};
        GetObjectA(item.bitmap, sizeof(bm), &bm);
        if (item.fmt & HDF_BITMAP_ON_RIGHT) {
            DrawBitmap(dc, item.bitmap, inner.right - bm.bmWidth, inner);
            inner.right -= bm.bmWidth + margin;
        } else {
            DrawBitmap(dc, item.bitmap, inner.left, inner);
            inner.left += bm.bmWidth + margin;
        }
    }
    const bool sortUp = (item.fmt & HDF_SORTUP) != 0, sortDown = (item.fmt & HDF_SORTDOWN) != 0;
    if (sortUp || sortDown) {
        RECT arrow{inner.right - 16, rc.top, rc.right, rc.bottom};
        if (arrow.left > inner.left) {
            DrawSortArrow(dc, RECT{rc.left, rc.top, rc.right - (pressed ? -1 : 0), rc.bottom}, sortUp);
            inner.right -= 20;
        }
    }
    // Text shows for string items, and for items given text with no format.
    if ((item.fmt & HDF_STRING) || !(item.fmt & (HDF_BITMAP | HDF_IMAGE | HDF_OWNERDRAW))) {
        const std::string text = DisplayText(st, index);
        UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
        switch (item.fmt & HDF_JUSTIFYMASK) {
        case HDF_RIGHT: format |= DT_RIGHT; break;
        case HDF_CENTER: format |= DT_CENTER; break;
        default: format |= DT_LEFT; break;
        }
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(IsWindowEnabled(st.hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        if (inner.right > inner.left) DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &inner, format);
    }
}

void SendDrawItem(const HeaderState& st, HDC dc, int index, const RECT& rc, bool pressed) {
    DRAWITEMSTRUCT d{};
    d.CtlType = ODT_HEADER;
    d.CtlID = static_cast<UINT>(GetDlgCtrlID(st.hwnd));
    d.itemID = static_cast<UINT>(index);
    d.itemAction = ODA_DRAWENTIRE;
    d.itemState = pressed ? ODS_SELECTED : 0;
    d.hwndItem = st.hwnd;
    d.hDC = dc;
    d.rcItem = rc;
    d.itemData = static_cast<ULONG_PTR>(st.items[static_cast<size_t>(index)].lParam);
    if (HWND parent = GetParent(st.hwnd))
        SendMessageA(parent, WM_DRAWITEM, static_cast<WPARAM>(d.CtlID), reinterpret_cast<LPARAM>(&d));
}

}  // namespace

void Paint(HeaderState& st, HDC dc) {
    const int saved = SaveDC(dc);
    SelectObject(dc, st.font ? static_cast<HGDIOBJ>(st.font) : DefaultControlFont());
    RECT client{};
    GetClientRect(st.hwnd, &client);
    NMCUSTOMDRAW cd{};
    cd.hdc = dc;
    cd.rc = client;
    const DWORD answer = SendCustomDraw(st.hwnd, cd, CDDS_PREPAINT);
    if (answer & CDRF_SKIPDEFAULT) {
        RestoreDC(dc, saved);
        return;
    }
    int x = 0;
    // The order may change while the parent draws: walk a copy.
    const std::vector<int> order = st.order;
    for (int index : order) {
        if (index < 0 || index >= static_cast<int>(st.items.size())) continue;
        const RECT rc{x, 0, x + st.items[static_cast<size_t>(index)].width, client.bottom};
        x = rc.right;
        if (rc.right <= rc.left) continue;
        const bool pressed = st.mode == MouseMode::Pressing && st.mouseItem == index && st.pressedInside;
        // The classic look shows no hot item (HDS_HOTTRACK); custom draw
        // tells it as CDIS_HOT for a parent that wants to.
        DWORD itemAnswer = CDRF_DODEFAULT;
        if (answer & CDRF_NOTIFYITEMDRAW) {
            NMCUSTOMDRAW icd{};
            icd.hdc = dc;
            icd.rc = rc;
            icd.dwItemSpec = static_cast<DWORD_PTR>(index);
            icd.uItemState = (pressed ? CDIS_SELECTED : 0) | (st.hot == index ? CDIS_HOT : 0);
            icd.lItemlParam = st.items[static_cast<size_t>(index)].lParam;
            itemAnswer = SendCustomDraw(st.hwnd, icd, CDDS_ITEMPREPAINT);
            if (index >= static_cast<int>(st.items.size())) break;
        }
        if (!(itemAnswer & CDRF_SKIPDEFAULT)) {
            const int before = SaveDC(dc);
            IntersectClipRect(dc, rc.left, rc.top, rc.right, rc.bottom);
            if (st.items[static_cast<size_t>(index)].fmt & HDF_OWNERDRAW) {
                FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
                SendDrawItem(st, dc, index, rc, pressed);
            } else {
                DrawItemFace(st, dc, index, rc, pressed);
            }
            RestoreDC(dc, before);
        }
        if (itemAnswer & CDRF_NOTIFYPOSTPAINT) {
            NMCUSTOMDRAW post{};
            post.hdc = dc;
            post.rc = rc;
            post.dwItemSpec = static_cast<DWORD_PTR>(index);
            SendCustomDraw(st.hwnd, post, CDDS_ITEMPOSTPAINT);
        }
    }
    // The rest of the bar after the last item is an empty button.
    if (x < client.right) {
        RECT rest{x, 0, client.right, client.bottom};
        FillRect(dc, &rest, GetSysColorBrush(COLOR_BTNFACE));
        const DWORD style = HeaderStyle(st.hwnd);
        DrawEdge(dc, &rest, (style & HDS_BUTTONS) ? EDGE_RAISED : EDGE_ETCHED,
                 (style & HDS_BUTTONS) ? BF_RECT : BF_BOTTOM);
    }
    if (answer & CDRF_NOTIFYPOSTPAINT) {
        NMCUSTOMDRAW post{};
        post.hdc = dc;
        post.rc = client;
        SendCustomDraw(st.hwnd, post, CDDS_POSTPAINT);
    }
    RestoreDC(dc, saved);
}

}  // namespace platform::comctl::header
