// Laying out and drawing menus, classic look (private to the menu code).
//
// None of these is called with the user lock held: owner-drawn items send
// WM_MEASUREITEM and WM_DRAWITEM to the owner window.
#pragma once
#include <windows.h>

namespace platform::user::menu {

// The menu font (SPI_GETNONCLIENTMETRICS lfMenuFont), and its bold form
// for default items.  Made once, kept for the process.
HFONT MenuFont(bool bold = false);

// Popup menus.  The border around the items, in pixels.
constexpr int kPopupBorder = 3;
// Lays out the popup's items (rectangles in the popup window's client
// coordinates) and returns the popup window's size.  Owner-drawn items are
// measured once through WM_MEASUREITEM to `owner`.
SIZE LayoutPopup(HMENU menu, HWND owner);
// Draws the whole popup into `dc` (the client area of its window);
// `selected` is the selected item's position or -1.
void DrawPopup(HMENU menu, HDC dc, const RECT& client, int selected, HWND owner);
// Redraws one item of a popup (selection changes).
void DrawPopupItem(HMENU menu, HDC dc, int index, bool selected, HWND owner, UINT odAction);

// The menu bar.  Lays the items out into rows of `width` pixels (item
// rectangles relative to the bar's top-left corner); returns the height.
int LayoutBar(HMENU menu, HWND owner, int width);
// Draws the bar of `hwnd` into `barRect` of a window DC.
void DrawBar(HWND hwnd, HMENU menu, HDC dc, const RECT& barRect);
// The bar's rectangle in window coordinates (where it was last drawn, else
// computed from the client rectangle).
RECT BarRectInWindow(HWND hwnd, HMENU menu);
// Redraws the bar of `hwnd` at once (selection changes in the menu loop).
void RedrawBarNow(HWND hwnd);

// The item of a laid-out menu at `pt` (item coordinates), or -1.
int ItemAt(HMENU menu, POINT pt);

}  // namespace platform::user::menu
