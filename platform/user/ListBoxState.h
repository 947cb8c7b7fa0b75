// The state of one list box window ("ListBox", and the "ComboLBox" list of
// a combo box), kept behind a pointer in its window extra bytes (created
// at WM_NCCREATE, freed at WM_NCDESTROY), and what the files of the list
// box share: geometry (ListBoxLayout.cpp), painting (ListBoxPaint.cpp),
// the keyboard and mouse (ListBoxInput.cpp) and the messages (ListBox.cpp).
#pragma once
#include "ListBoxModel.h"

#include <windows.h>

#include <string>
#include <vector>

namespace platform::user::listbox {

struct ListBoxState {
    HWND hwnd = nullptr;
    ItemList items;
    HFONT font = nullptr;       // WM_SETFONT; null for the system font
    int itemHeight = 0;         // the fixed item height (LB_SETITEMHEIGHT)
    int top = 0;                // LB_SETTOPINDEX
    int caret = -1;             // the item with the focus rectangle
    int anchor = -1;            // where extended selections start
    int current = -1;           // the selected item of a single-selection list
    int columnWidth = 0;        // LBS_MULTICOLUMN
    int horizontalExtent = 0;   // LB_SETHORIZONTALEXTENT
    int horizontalPos = 0;      // pixels scrolled left (columns for LBS_MULTICOLUMN)
    std::vector<INT> tabStops;  // LB_SETTABSTOPS, in dialog template units
    LCID locale = 0x0409;
    bool focused = false;
    bool tracking = false;      // the mouse is captured after a button press
    bool trackSelect = true;    // extended drag: whether the dragged range gets selected
    bool resizing = false;      // integral-height adjustment under way
    bool noRedraw = false;      // LBS_NOREDRAW / WM_SETREDRAW FALSE
    // The scroll bars the list was created with (WS_HSCROLL, WS_VSCROLL).  A
    // bar with nothing to scroll is hidden, which clears its style bit, so
    // the style alone cannot tell whether the list shows it again later.
    DWORD scrollBars = 0;
    std::string typed;          // type-ahead letters so far
    DWORD typedAt = 0;
    // ComboLBox: the combo box the list belongs to (it gets the notifications
    // and its parent the owner-draw questions), and whether it is the
    // drop-down list of a drop-down combo (a child of the desktop).
    HWND combo = nullptr;
    bool dropDown = false;
};

ListBoxState* StateOf(HWND hwnd);
DWORD StyleOf(HWND hwnd);

bool IsOwnerDraw(DWORD style);
bool HasStrings(DWORD style);
bool IsMultiSel(DWORD style);       // LBS_MULTIPLESEL or LBS_EXTENDEDSEL
bool IsExtendedSel(DWORD style);

// The window that answers WM_MEASUREITEM, WM_DRAWITEM, WM_DELETEITEM,
// WM_COMPAREITEM and WM_CTLCOLORLISTBOX: the parent, or the combo box's
// parent.  The control type, id and handle the questions carry.
HWND OwnerOf(const ListBoxState& st);
UINT OwnerCtlType(const ListBoxState& st);
UINT OwnerCtlId(const ListBoxState& st);
HWND OwnerItemWindow(const ListBoxState& st);

// Sends an LBN_ notification (LBS_NOTIFY; always for a combo's list).
void Notify(const ListBoxState& st, int code);

// ---------------------------------------------------------------------------
// Geometry (ListBoxLayout.cpp)
int ItemHeightOf(const ListBoxState& st, int index);
// Whole items that fit in the client area (at least 1).
int RowsPerPage(const ListBoxState& st);
// Items on a page: rows for a single column, rows * whole columns for
// LBS_MULTICOLUMN.
int ItemsPerPage(const ListBoxState& st);
// The item's rectangle in client coordinates (items above the top index
// lie above the client area); false for an index outside the list.
bool ItemRect(const ListBoxState& st, int index, RECT& out);
// The item nearest to a client point and whether the point lies outside
// the item (LB_ITEMFROMPOINT's high word).
int ItemFromPoint(const ListBoxState& st, POINT pt, bool& outside);
// Sets the top index (clipped); scrolls the window and the scroll bars.
void SetTop(ListBoxState& st, int top);
// Scrolls so that the item is on the page.
void EnsureVisible(ListBoxState& st, int index);
void UpdateScrollBars(ListBoxState& st);
// The height the window takes without LBS_NOINTEGRALHEIGHT.
void ApplyIntegralHeight(ListBoxState& st);

// ---------------------------------------------------------------------------
// Painting (ListBoxPaint.cpp)
void Paint(ListBoxState& st, HDC dc, const RECT* clip);
void InvalidateItem(ListBoxState& st, int index);
// An owner-drawn item's change of selection or focus, drawn at once
// (WM_DRAWITEM with ODA_SELECT or ODA_FOCUS); a repaint of the item for
// lists the control draws itself.
void RedrawItemState(ListBoxState& st, int index, UINT action);
// The font's height in the list's DC (the default item height).
int FontItemHeight(HWND hwnd, HFONT font);

// ---------------------------------------------------------------------------
// Selection (ListBox.cpp)
bool IsSelected(const ListBoxState& st, int index);
// Moves the caret (focus rectangle) to `index`, redrawing both items.
void SetCaret(ListBoxState& st, int index);
// Single selection: selects `index` (-1 none); returns whether it changed.
bool SetCurrent(ListBoxState& st, int index);
// Sets one item's flag in a multiple-selection list; returns whether it changed.
bool SetItemSelected(ListBoxState& st, int index, bool select);
// Multiple selection: selects exactly first..last; returns whether anything changed.
bool SelectOnly(ListBoxState& st, int first, int last);

// ---------------------------------------------------------------------------
// Input (ListBoxInput.cpp): true when the message was handled.
bool HandleInput(ListBoxState& st, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

// ---------------------------------------------------------------------------
// LB_DIR (ListBoxDir.cpp): adds the names of the files that match `spec`
// with the DDL_ attributes; returns the index of the last name added, or
// LB_ERR (LB_ERRSPACE when memory runs out).
LRESULT AddDirectory(HWND hwnd, UINT attributes, const char* spec);

// The combo box's handling of the mouse in its pop-up list
// (ComboLBox.cpp): true when the message was taken.
bool ComboListMouse(ListBoxState& st, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace platform::user::listbox
