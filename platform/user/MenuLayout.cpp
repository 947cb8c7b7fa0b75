// Laying out and drawing menus in the classic look: the menu bar and popup
// menus, with check marks, radio marks, submenu arrows, separators, grayed
// (embossed) text, right-aligned accelerator text, columns, bitmaps and
// owner-drawn items.
#include "MenuLayout.h"

#include "MenuObject.h"

#include <algorithm>
#include <string>
#include <vector>

namespace platform::user::menu {

namespace {

void Shift(RECT* r, int dx, int dy) {
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
}


// Classic spacing of the menu look.
constexpr int kBarItemPadding = 7;    // left and right of a menu-bar item's text
constexpr int kColumnGap = 4;         // between columns of a popup
constexpr int kBarBreakLine = 2;      // the etched line of MFT_MENUBARBREAK

HFONT MakeMenuFont(bool bold) {
    NONCLIENTMETRICSA ncm{};
    ncm.cbSize = sizeof(ncm);
    LOGFONTA lf{};
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0)) {
        lf = ncm.lfMenuFont;
    } else {
        GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    }
    if (bold) lf.lfWeight = FW_BOLD;
    return CreateFontIndirectA(&lf);
}

// A memory DC with the menu font, for measuring.
class MeasureDC {
public:
    MeasureDC() : dc_(CreateCompatibleDC(nullptr)) { old_ = SelectObject(dc_, MenuFont()); }
    ~MeasureDC() {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    HDC get() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// The text before and after the tab (or \a) that separates the accelerator.
std::pair<std::string, std::string> SplitAccel(const std::string& text) {
    std::size_t tab = text.find_first_of("\t\a");
    if (tab == std::string::npos) return {text, std::string()};
    return {text.substr(0, tab), text.substr(tab + 1)};
}

SIZE TextSize(HDC dc, const std::string& text) {
    RECT r{0, 0, 0, 0};
    if (text.empty()) return {0, 0};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    return {r.right - r.left, r.bottom - r.top};
}

bool IsPredefinedBitmap(HBITMAP b) {
    auto v = reinterpret_cast<INT_PTR>(b);
    return b == HBMMENU_CALLBACK || (v >= 1 && v <= 11);
}

SIZE BitmapSize(HBITMAP b) {
    if (!b) return {0, 0};
    if (IsPredefinedBitmap(b)) {
        if (b == HBMMENU_CALLBACK) return {0, 0};
        return {GetSystemMetrics(SM_CXMENUSIZE), GetSystemMetrics(SM_CYMENUSIZE)};
    }
    BITMAP bm{};
    if (!GetObjectA(b, sizeof(bm), &bm)) return {0, 0};
    return {bm.bmWidth, bm.bmHeight};
}

// HBMMENU_SYSTEM: the small icon of the window named in the item's data
// (the maximized MDI child puts its own there), else the application icon.
void DrawWindowIcon(HDC dc, const RECT& into, ULONG_PTR data) {
    HWND window = reinterpret_cast<HWND>(data);
    HICON icon = nullptr;
    if (window && IsWindow(window)) {
        icon = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_SMALL, 0));
        if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrA(window, GCLP_HICONSM));
        if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrA(window, GCLP_HICON));
    }
    if (!icon) icon = LoadIconA(nullptr, IDI_APPLICATION);
    const int cx = GetSystemMetrics(SM_CXSMICON);
    const int cy = GetSystemMetrics(SM_CYSMICON);
    DrawIconEx(dc, into.left + (into.right - into.left - cx) / 2, into.top + (into.bottom - into.top - cy) / 2, icon,
               cx, cy, 0, nullptr, DI_NORMAL);
}

void BlitBitmap(HDC dc, HBITMAP b, const RECT& into, bool invert, ULONG_PTR data = 0) {
    if (!b) return;
    if (b == HBMMENU_SYSTEM) {
        DrawWindowIcon(dc, into, data);
        return;
    }
    if (IsPredefinedBitmap(b)) {
        UINT kind = 0;
        bool caption = true;
        switch (reinterpret_cast<INT_PTR>(b)) {
        case 2: case 9: kind = DFCS_CAPTIONRESTORE; break;
        case 3: case 7: case 11: kind = DFCS_CAPTIONMIN; break;
        case 10: kind = DFCS_CAPTIONMAX; break;
        case 5: case 6: case 8: kind = DFCS_CAPTIONCLOSE; break;
        default: caption = false; break;
        }
        if (caption) {
            RECT r = into;
            UINT state = kind;
            if (b == HBMMENU_MBAR_CLOSE_D || b == HBMMENU_MBAR_MINIMIZE_D) state |= DFCS_INACTIVE;
            DrawFrameControl(dc, &r, DFC_CAPTION, state);
        }
        return;
    }
    SIZE s = BitmapSize(b);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, b);
    int x = into.left + std::max<int>(0, (into.right - into.left - s.cx) / 2);
    int y = into.top + std::max<int>(0, (into.bottom - into.top - s.cy) / 2);
    BitBlt(dc, x, y, std::min<int>(s.cx, into.right - into.left), std::min<int>(s.cy, into.bottom - into.top), mem,
           0, 0, invert ? NOTSRCCOPY : SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
}

// Puts `color` where the w x h picture at the origin of `mem` is black and
// leaves the destination where it is white.  A monochrome picture turns
// into black and white on the way through the text and background colours.
void BlitInColour(HDC dc, int x, int y, int w, int h, HDC mem, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    // PSDPxax: the destination where the source is white, the brush where black.
    BitBlt(dc, x, y, w, h, mem, 0, 0, 0x00B8074A);
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
}

// A menu mark (check, bullet, arrow) in `color`: DrawFrameControl draws it
// black on white; the blit puts the colour where it is black.
void DrawMark(HDC dc, const RECT& r, UINT mark, COLORREF color) {
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return;
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateCompatibleBitmap(dc, w, h);
    HGDIOBJ oldBmp = SelectObject(mem, bmp);
    RECT local{0, 0, w, h};
    DrawFrameControl(mem, &local, DFC_MENU, mark);
    BlitInColour(dc, r.left, r.top, w, h, mem, color);
    SelectObject(mem, oldBmp);
    DeleteObject(bmp);
    DeleteDC(mem);
}

// An item's own check-mark picture (SetMenuItemBitmaps), centred in the
// check column.  A monochrome picture is combined with the menu: its white
// leaves the item's background showing and its black takes the colour of
// the item's text, as the built-in check mark does.  A colour picture is
// copied as it is.
void DrawCheckBitmap(HDC dc, HBITMAP b, const RECT& into, COLORREF color) {
    BITMAP info{};
    if (!GetObjectA(b, sizeof info, &info) || info.bmBitsPixel != 1) {
        BlitBitmap(dc, b, into, false);
        return;
    }
    const int w = std::min<int>(info.bmWidth, into.right - into.left);
    const int h = std::min<int>(info.bmHeight, into.bottom - into.top);
    if (w <= 0 || h <= 0) return;
    const int x = into.left + std::max<int>(0, (into.right - into.left - info.bmWidth) / 2);
    const int y = into.top + std::max<int>(0, (into.bottom - into.top - info.bmHeight) / 2);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, b);
    BlitInColour(dc, x, y, w, h, mem, color);
    SelectObject(mem, old);
    DeleteDC(mem);
}

// Text in the classic states: normal in `color`, or grayed embossed (a
// highlight copy one pixel down-right under the shadow-coloured text).
void DrawMenuText(HDC dc, const std::string& text, RECT r, UINT format, COLORREF color, bool grayed,
                  bool selected) {
    if (text.empty()) return;
    SetBkMode(dc, TRANSPARENT);
    if (grayed && !selected) {
        RECT shifted = r;
        Shift(&shifted, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &shifted, format);
        SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
    } else if (grayed) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    } else {
        SetTextColor(dc, color);
    }
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
}

// What layout works on: a copy of the items taken under the lock.
struct Snapshot {
    std::vector<MenuItem> items;
    HBRUSH background = nullptr;
    DWORD style = 0;
    UINT maxHeight = 0;
    bool ok = false;
};

Snapshot Take(HMENU menu) {
    Snapshot s;
    auto lock = LockUser();
    if (Menu* m = PeekMenu(menu)) {
        s.items = m->items;
        s.background = m->background;
        s.style = m->style;
        s.maxHeight = m->maxHeight;
        s.ok = true;
    }
    return s;
}

// Writes rectangles and measurements back, when the menu still has the
// same items.
void Store(HMENU menu, const std::vector<MenuItem>& items) {
    auto lock = LockUser();
    Menu* m = PeekMenu(menu);
    if (!m || m->items.size() != items.size()) return;
    for (std::size_t i = 0; i < items.size(); ++i) {
        m->items[i].rect = items[i].rect;
        m->items[i].measured = items[i].measured;
        m->items[i].ownerSize = items[i].ownerSize;
    }
}

void MeasureOwnerDrawn(MenuItem& item, HWND owner) {
    if (item.measured) return;
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_MENU;
    mis.itemID = item.id;
    mis.itemHeight = static_cast<UINT>(GetSystemMetrics(SM_CYMENU));
    mis.itemData = item.data;
    if (owner) SendMessageA(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
    item.ownerSize = {static_cast<LONG>(mis.itemWidth), static_cast<LONG>(mis.itemHeight)};
    item.measured = true;
}

int TextItemHeight(HDC dc) {
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    return std::max<int>(tm.tmHeight + 4, GetSystemMetrics(SM_CYMENU) - 2);
}

// The check column: room for the check mark (or the items' own check and
// item bitmaps); MNS_NOCHECK menus keep only a margin for item bitmaps.
int CheckColumnWidth(const std::vector<MenuItem>& items, DWORD style) {
    int w = (style & MNS_NOCHECK) ? 0 : GetSystemMetrics(SM_CXMENUCHECK);
    for (const MenuItem& item : items) {
        if (!(style & MNS_NOCHECK)) {
            w = std::max<int>(w, BitmapSize(item.checked).cx);
            w = std::max<int>(w, BitmapSize(item.unchecked).cx);
        }
        if (!(item.type & MFT_BITMAP) && item.hasText && !item.text.empty()) {
            w = std::max<int>(w, item.itemBitmap == HBMMENU_CALLBACK ? item.ownerSize.cx
                                                                     : BitmapSize(item.itemBitmap).cx);
        }
    }
    return w + 4;
}

int ArrowColumnWidth() { return GetSystemMetrics(SM_CXMENUCHECK) + 4; }

HBRUSH BackgroundBrush(HBRUSH own) {
    return own ? own : GetSysColorBrush(COLOR_MENU);
}

UINT OwnerDrawState(const MenuItem& item, bool selected) {
    UINT s = 0;
    if (selected) s |= ODS_SELECTED;
    if (item.state & MF_GRAYED) s |= ODS_GRAYED;
    if (item.state & MF_DISABLED) s |= ODS_DISABLED;
    if (item.state & MFS_CHECKED) s |= ODS_CHECKED;
    if (item.state & MFS_DEFAULT) s |= ODS_DEFAULT;
    return s;
}

void SendDrawItem(HWND owner, HMENU menu, const MenuItem& item, HDC dc, const RECT& r, UINT action, bool selected) {
    if (!owner) return;
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    dis.itemID = item.id;
    dis.itemAction = action;
    dis.itemState = OwnerDrawState(item, selected);
    dis.hwndItem = reinterpret_cast<HWND>(menu);
    dis.hDC = dc;
    dis.rcItem = r;
    dis.itemData = item.data;
    SendMessageA(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
}

void DrawOnePopupItem(HMENU menu, const Snapshot& snap, std::size_t index, HDC dc, bool selected, HWND owner,
                      UINT odAction) {
    const MenuItem& item = snap.items[index];
    const RECT r = item.rect;
    if (item.type & MFT_OWNERDRAW) {
        FillRect(dc, &r, BackgroundBrush(snap.background));
        SendDrawItem(owner, menu, item, dc, r, odAction, selected);
        return;
    }
    if (item.IsSeparator()) {
        FillRect(dc, &r, BackgroundBrush(snap.background));
        RECT line{r.left + 1, r.top + (r.bottom - r.top) / 2 - 1, r.right - 1, r.top + (r.bottom - r.top) / 2 + 1};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        return;
    }
    const bool grayed = (item.state & MF_GRAYED) != 0;
    if (selected) {
        FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    } else {
        FillRect(dc, &r, BackgroundBrush(snap.background));
    }
    const COLORREF textColor = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    if (item.type & MFT_BITMAP) {
        BlitBitmap(dc, item.bitmap, r, selected, item.data);
        return;
    }
    const int checkCol = CheckColumnWidth(snap.items, snap.style);
    const int arrowCol = ArrowColumnWidth();
    RECT check{r.left, r.top, r.left + checkCol, r.bottom};
    const bool checked = (item.state & MFS_CHECKED) != 0;
    const bool marks = !(snap.style & MNS_NOCHECK);
    HBITMAP own = checked ? item.checked : item.unchecked;
    if (marks && own) {
        DrawCheckBitmap(dc, own, check, grayed && !selected ? GetSysColor(COLOR_3DSHADOW) : textColor);
    } else if (marks && checked) {
        int mark = GetSystemMetrics(SM_CXMENUCHECK);
        RECT m{check.left + (checkCol - mark) / 2, r.top + (r.bottom - r.top - mark) / 2, 0, 0};
        m.right = m.left + mark;
        m.bottom = m.top + mark;
        DrawMark(dc, m, (item.type & MFT_RADIOCHECK) ? DFCS_MENUBULLET : DFCS_MENUCHECK,
                 grayed && !selected ? GetSysColor(COLOR_3DSHADOW) : textColor);
    } else if (item.itemBitmap == HBMMENU_CALLBACK) {
        // The owner draws the bitmap into the check column.
        SendDrawItem(owner, menu, item, dc, check, ODA_DRAWENTIRE, selected);
    } else if (item.itemBitmap) {
        // The item's bitmap takes the check column when there is no mark.
        BlitBitmap(dc, item.itemBitmap, check, false, item.data);
    }
    auto [label, accel] = SplitAccel(item.text);
    HGDIOBJ oldFont = SelectObject(dc, MenuFont((item.state & MFS_DEFAULT) != 0));
    RECT text{r.left + checkCol, r.top, r.right - arrowCol, r.bottom};
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
    DrawMenuText(dc, label, text, format, textColor, grayed, selected);
    if (!accel.empty()) DrawMenuText(dc, accel, text, DT_SINGLELINE | DT_VCENTER | DT_RIGHT, textColor, grayed, selected);
    SelectObject(dc, oldFont);
    if (item.IsPopup()) {
        int mark = GetSystemMetrics(SM_CXMENUCHECK);
        RECT a{r.right - arrowCol + (arrowCol - mark) / 2, r.top + (r.bottom - r.top - mark) / 2, 0, 0};
        a.right = a.left + mark;
        a.bottom = a.top + mark;
        DrawMark(dc, a, DFCS_MENUARROW, grayed && !selected ? GetSysColor(COLOR_3DSHADOW) : textColor);
    }
}

}  // namespace

HFONT MenuFont(bool bold) {
    static HFONT normal = MakeMenuFont(false);
    static HFONT heavy = MakeMenuFont(true);
    return bold ? heavy : normal;
}

SIZE LayoutPopup(HMENU menu, HWND owner) {
    Snapshot snap = Take(menu);
    if (!snap.ok) return {0, 0};
    for (MenuItem& item : snap.items) {
        // Owner-drawn items, and HBMMENU_CALLBACK bitmaps that the owner draws.
        if ((item.type & MFT_OWNERDRAW) || item.itemBitmap == HBMMENU_CALLBACK) MeasureOwnerDrawn(item, owner);
    }
    MeasureDC mdc;
    HDC dc = mdc.get();
    const int textHeight = TextItemHeight(dc);
    const int separatorHeight = GetSystemMetrics(SM_CYMENU) / 2;
    const int checkCol = CheckColumnWidth(snap.items, snap.style);
    const int arrowCol = ArrowColumnWidth();
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    const int accelGap = tm.tmAveCharWidth * 2;

    std::size_t n = snap.items.size();
    std::vector<int> heights(n);
    for (std::size_t i = 0; i < n; ++i) {
        const MenuItem& item = snap.items[i];
        int h = textHeight;
        if (item.type & MFT_OWNERDRAW) h = item.ownerSize.cy;
        else if (item.IsSeparator()) h = separatorHeight;
        else if (item.type & MFT_BITMAP) h = std::max<int>(BitmapSize(item.bitmap).cy, 1);
        if (item.itemBitmap == HBMMENU_CALLBACK && !(item.type & MFT_OWNERDRAW)) h = std::max<int>(h, item.ownerSize.cy);
        heights[i] = h;
    }
    // The tallest a column may be: the screen, or MENUINFO's cyMax.
    int limit = GetSystemMetrics(SM_CYSCREEN);
    if (snap.maxHeight > 0) limit = std::min<int>(limit, static_cast<int>(snap.maxHeight));
    limit -= 2 * kPopupBorder;

    // Columns: a new one starts at each MFT_MENUBREAK / MFT_MENUBARBREAK,
    // and, as the classic menus do with a menu taller than the screen (or
    // than cyMax), where the next item would not fit.
    int x = kPopupBorder;
    int maxBottom = kPopupBorder;
    std::size_t start = 0;
    while (start < n) {
        std::size_t end = start + 1;
        int columnHeight = heights[start];
        while (end < n && !(snap.items[end].type & (MFT_MENUBREAK | MFT_MENUBARBREAK)) &&
               columnHeight + heights[end] <= limit) {
            columnHeight += heights[end];
            ++end;
        }
        if (start > 0 && (snap.items[start].type & MFT_MENUBARBREAK)) x += kBarBreakLine + kColumnGap;
        else if (start > 0) x += kColumnGap;
        int labelW = 0, accelW = 0, ownerW = 0, bitmapW = 0;
        for (std::size_t i = start; i < end; ++i) {
            const MenuItem& item = snap.items[i];
            if (item.type & MFT_OWNERDRAW) {
                ownerW = std::max<int>(ownerW, item.ownerSize.cx);
            } else if (item.type & MFT_BITMAP) {
                bitmapW = std::max<int>(bitmapW, BitmapSize(item.bitmap).cx);
            } else if (!item.IsSeparator()) {
                auto [label, accel] = SplitAccel(item.text);
                HGDIOBJ old = SelectObject(dc, MenuFont((item.state & MFS_DEFAULT) != 0));
                labelW = std::max<int>(labelW, TextSize(dc, label).cx);
                accelW = std::max<int>(accelW, TextSize(dc, accel).cx);
                SelectObject(dc, old);
            }
        }
        int width = checkCol + labelW + (accelW ? accelGap + accelW : 0) + arrowCol;
        // Owner-drawn items get the check mark's width on top of what they
        // asked for, as the classic menus do.
        width = std::max({width, ownerW + checkCol, bitmapW});
        int y = kPopupBorder;
        for (std::size_t i = start; i < end; ++i) {
            snap.items[i].rect = {x, y, x + width, y + heights[i]};
            y += heights[i];
        }
        maxBottom = std::max(maxBottom, y);
        x += width;
        start = end;
    }
    Store(menu, snap.items);
    return {x + kPopupBorder, maxBottom + kPopupBorder};
}

void DrawPopup(HMENU menu, HDC dc, const RECT& client, int selected, HWND owner) {
    Snapshot snap = Take(menu);
    if (!snap.ok) return;
    FillRect(dc, &client, BackgroundBrush(snap.background));
    RECT edge = client;
    DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
    for (std::size_t i = 0; i < snap.items.size(); ++i) {
        const MenuItem& item = snap.items[i];
        if (i > 0 && (item.type & MFT_MENUBARBREAK)) {
            RECT line{item.rect.left - kColumnGap / 2 - kBarBreakLine, client.top + kPopupBorder,
                      item.rect.left - kColumnGap / 2, client.bottom - kPopupBorder};
            DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
        }
        DrawOnePopupItem(menu, snap, i, dc, static_cast<int>(i) == selected, owner, ODA_DRAWENTIRE);
    }
}

void DrawPopupItem(HMENU menu, HDC dc, int index, bool selected, HWND owner, UINT odAction) {
    Snapshot snap = Take(menu);
    if (!snap.ok || index < 0 || static_cast<std::size_t>(index) >= snap.items.size()) return;
    DrawOnePopupItem(menu, snap, static_cast<std::size_t>(index), dc, selected, owner, odAction);
}

int LayoutBar(HMENU menu, HWND owner, int width) {
    Snapshot snap = Take(menu);
    if (!snap.ok) return 0;
    const int rowHeight = GetSystemMetrics(SM_CYMENU);
    MeasureDC mdc;
    HDC dc = mdc.get();
    int x = 0;
    int row = 0;
    std::size_t rowStart = 0;
    int justifyFrom = -1;  // the first right-justified item of the current row
    auto finishRow = [&](std::size_t end) {
        if (justifyFrom < 0) return;
        // MFT_RIGHTJUSTIFY: this item and those after it on the row move to the right end.
        int shift = width - x;
        if (shift > 0) {
            for (std::size_t i = static_cast<std::size_t>(justifyFrom); i < end; ++i) Shift(&snap.items[i].rect, shift, 0);
        }
        justifyFrom = -1;
    };
    for (std::size_t i = 0; i < snap.items.size(); ++i) {
        MenuItem& item = snap.items[i];
        int w = 0;
        if (item.type & MFT_OWNERDRAW) {
            MeasureOwnerDrawn(item, owner);
            w = item.ownerSize.cx;
        } else if (item.type & MFT_BITMAP) {
            w = BitmapSize(item.bitmap).cx + 2;
        } else if (item.IsSeparator()) {
            w = kBarItemPadding;
        } else {
            w = TextSize(dc, SplitAccel(item.text).first).cx + 2 * kBarItemPadding;
        }
        bool breakHere = i > rowStart && ((item.type & (MFT_MENUBREAK | MFT_MENUBARBREAK)) || x + w > width);
        if (breakHere) {
            finishRow(i);
            ++row;
            x = 0;
            rowStart = i;
        }
        if ((item.type & MFT_RIGHTJUSTIFY) && justifyFrom < 0) justifyFrom = static_cast<int>(i);
        item.rect = {x, row * rowHeight, x + w, (row + 1) * rowHeight};
        x += w;
    }
    finishRow(snap.items.size());
    Store(menu, snap.items);
    int height = snap.items.empty() ? rowHeight : (row + 1) * rowHeight;
    auto lock = LockUser();
    if (Menu* m = PeekMenu(menu)) {
        m->barWidth = width;
        m->barHeight = height;
    }
    return height;
}

void DrawBar(HWND hwnd, HMENU menu, HDC dc, const RECT& barRect) {
    int width = barRect.right - barRect.left;
    int selected = -1;
    bool pushed = false;
    bool relayout = false;
    {
        auto lock = LockUser();
        Menu* m = PeekMenu(menu);
        if (!m) return;
        m->barRect = barRect;
        m->barRectKnown = true;
        m->barWindow = hwnd;
        selected = m->barSelected;
        pushed = m->barPushed;
        relayout = m->barWidth != width;
    }
    if (relayout) LayoutBar(menu, hwnd, width);
    Snapshot snap = Take(menu);
    FillRect(dc, &barRect, BackgroundBrush(snap.background));
    HGDIOBJ oldFont = SelectObject(dc, MenuFont());
    for (std::size_t i = 0; i < snap.items.size(); ++i) {
        const MenuItem& item = snap.items[i];
        RECT r = item.rect;
        Shift(&r, barRect.left, barRect.top);
        const bool isSelected = static_cast<int>(i) == selected;
        if (item.type & MFT_OWNERDRAW) {
            SendDrawItem(hwnd, menu, item, dc, r, ODA_DRAWENTIRE, isSelected);
            continue;
        }
        if (item.IsSeparator()) continue;
        if (item.type & MFT_BITMAP) {
            BlitBitmap(dc, item.bitmap, r, false, item.data);
            if (isSelected) DrawEdge(dc, &r, pushed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
            continue;
        }
        RECT text = r;
        if (isSelected) {
            DrawEdge(dc, &r, pushed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
            if (pushed) Shift(&text, 1, 1);
        }
        DrawMenuText(dc, SplitAccel(item.text).first, text, DT_SINGLELINE | DT_VCENTER | DT_CENTER,
                     GetSysColor(COLOR_MENUTEXT), (item.state & MF_GRAYED) != 0, false);
    }
    SelectObject(dc, oldFont);
}

RECT BarRectInWindow(HWND hwnd, HMENU menu) {
    auto lock = LockUser();
    Menu* m = PeekMenu(menu);
    if (m && m->barRectKnown && m->barWindow == hwnd) return m->barRect;
    WindowPtr w = PeekWindowObject(hwnd);
    if (!w) return {};
    // Not drawn yet: the bar sits right above the client area.
    RECT r;
    r.left = w->client.left - w->window.left;
    r.right = w->client.right - w->window.left;
    r.bottom = w->client.top - w->window.top;
    int height = m && m->barHeight ? m->barHeight : GetSystemMetrics(SM_CYMENU);
    r.top = r.bottom - height;
    return r;
}

void RedrawBarNow(HWND hwnd) {
    HMENU menu = GetMenu(hwnd);
    if (!menu) return;
    RECT bar = BarRectInWindow(hwnd, menu);
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    DrawBar(hwnd, menu, dc, bar);
    ReleaseDC(hwnd, dc);
}

int ItemAt(HMENU menu, POINT pt) {
    auto lock = LockUser();
    Menu* m = PeekMenu(menu);
    if (!m) return -1;
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        if (PtInRect(&m->items[i].rect, pt)) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace platform::user::menu

extern "C" LONG WINAPI GetMenuCheckMarkDimensions() {
    return MAKELONG(GetSystemMetrics(SM_CXMENUCHECK), GetSystemMetrics(SM_CYMENUCHECK));
}
